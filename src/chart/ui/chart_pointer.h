// Where the mouse pointer is on the screen and which window lies under a
// screen point: what the chart's edge auto-scroll asks of the window system.
// Tests install their own.
#pragma once

#include <QPoint>
#include <memory>

class QWidget;

namespace vk {

class ChartPointer {
public:
    virtual ~ChartPointer() = default;
    // The pointer's position in screen pixels.
    virtual QPoint CursorPos() const;
    // The top-level window under a screen point, or nullptr.
    virtual QWidget* WindowAt(QPoint screenPoint) const;
};

// The pointer the chart uses; SetChartPointer(nullptr) restores the real one.
const ChartPointer& CurrentChartPointer();
std::shared_ptr<ChartPointer> SetChartPointer(std::shared_ptr<ChartPointer> pointer);

}  // namespace vk
