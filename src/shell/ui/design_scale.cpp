/*
 * Scales a window's controls and font together, and works out window sizes and factors to go with
 * them. Record must run before Apply, which multiplies the recorded design values rather than the
 * current ones, so rounding errors do not build up over repeated changes.
 */
#include "shell/ui/design_scale.h"

#include <QGroupBox>
#include <algorithm>
#include <cmath>

#include "platform/controls.h"
#include "platform/fit.h"
#include "platform/form.h"
#include "platform/units.h"

namespace vk {

namespace {

// A widget the window places itself: a child of the window or of one of its
// frames and panels, not a part of a composite control (a spin button's
// arrows) nor one a layout places.
bool PlacedByWindow(const QWidget& widget, const QWidget& window) {
    const QWidget* parent = widget.parentWidget();
    if (widget.isWindow() || !parent || parent->layout()) return false;
    return parent == &window || qobject_cast<const QGroupBox*>(parent) || qobject_cast<const platform::Panel*>(parent);
}

}  // namespace

void DesignScale::Record(QWidget& window) {
    places_.clear();
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (PlacedByWindow(*widget, window)) places_.push_back({widget, widget->geometry()});
    }
    points_ = window.font().pointSizeF();
    factor_ = 1;
}

void DesignScale::Apply(QWidget& window, double factor) {
    if (factor <= 0 || factor == factor_) return;
    factor_ = factor;
    QFont scaled = window.font();
    scaled.setPointSizeF(points_ * factor);
    window.setFont(scaled);
    const auto at = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    for (const Place& place : places_) {
        // The pointer turns null when its widget is deleted after Record.
        if (!place.widget) continue;
        const QRect r = place.rect;
        place.widget->setGeometry(at(r.x()), at(r.y()), at(r.width()), at(r.height()));
    }
}

QSize DefaultScreenSize(QSize designTwips, int columnWidth, double factor) {
    const auto scaled = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    const int designWidth = platform::TwipsToPixels(designTwips.width());
    // The second term wins when shrinking: at factor 0.5, a width of 800 with a column of 200
    // gives 700 rather than 400, keeping the map's 600. At 1.5 the first gives 1200 against 900.
    const int width = std::max(scaled(designWidth), designWidth - columnWidth + scaled(columnWidth));
    return {platform::PixelsToTwips(width), scaled(designTwips.height())};
}

int LeastMapWidth(int designMap, int designColumn, int column, int over) {
    return std::max(column > designColumn ? designMap : 0, over);
}

double ScreenCappedTextFactor(const platform::Form& window, int percent, int designHeight) {
    double factor = (percent > 0 ? percent : 100) / 100.0;
    if (const auto room = platform::ScreenRoom(window)) {
        const QMargins frame = window.FrameMargins();
        const int frameHeight = frame.top() + frame.bottom();
        // With a room of 1000, a frame of 36 and a design height of 800, the cap is 960 / 800 =
        // 1.2, so 150 percent becomes 1.2.
        factor = std::min(factor, (room->height() - frameHeight - 4) / static_cast<double>(designHeight));
    }
    // The floor comes last, so it holds even where the screen has less room.
    return std::max(0.5, factor);
}

}  // namespace vk
