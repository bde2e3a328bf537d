// The real pointer: Qt's cursor position and widget look-up.
#include "chart/ui/chart_pointer.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace vk {

QPoint ChartPointer::CursorPos() const { return QCursor::pos(); }

// Climbs from the innermost widget to its top-level window, so that a caller can compare the
// result with its own form.
QWidget* ChartPointer::WindowAt(QPoint screenPoint) const {
    QWidget* widget = QApplication::widgetAt(screenPoint);
    return widget ? widget->window() : nullptr;
}

namespace {
std::shared_ptr<ChartPointer>& Installed() {
    static std::shared_ptr<ChartPointer> pointer = std::make_shared<ChartPointer>();
    return pointer;
}
}  // namespace

const ChartPointer& CurrentChartPointer() { return *Installed(); }

// Hands back the pointer installed before, so the caller can reinstall it later. A reference from
// CurrentChartPointer must not be kept across this call.
std::shared_ptr<ChartPointer> SetChartPointer(std::shared_ptr<ChartPointer> pointer) {
    auto previous = Installed();
    Installed() = pointer ? std::move(pointer) : std::make_shared<ChartPointer>();
    return previous;
}

}  // namespace vk
