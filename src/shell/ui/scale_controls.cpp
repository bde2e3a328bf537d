/*
 * Resizes a panel and the controls in it from a remembered design geometry. ScaleControls gathers
 * the nested controls into a list, has ScaleLayout work out their new places in twips, and applies
 * these in pixels in the same order. The design geometry lies in a dynamic property of each
 * widget, written when first asked for and dropped by ForgetDesignGeometry.
 */
#include "shell/ui/scale_controls.h"

#include <QRectF>
#include <QVariant>
#include <cmath>
#include <vector>

#include "platform/units.h"
#include "shell/scaling.h"

namespace vk {

using namespace platform;

namespace {

constexpr const char* kDesignProperty = "vkDesignTwips";

double Twips(int pixels) { return PixelsToTwips(pixels); }
int Pixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// The four numbers are two end points for a line, but position and size for other widgets, so a
// rectangle must be read together with its ScaledKind.
ControlRect CurrentRect(const QWidget& widget) {
    if (const auto* line = qobject_cast<const Line*>(&widget)) {
        return {Twips(line->X1()), Twips(line->Y1()), Twips(line->X2()), Twips(line->Y2())};
    }
    const QRect g = widget.geometry();
    return {Twips(g.x()), Twips(g.y()), Twips(g.width()), Twips(g.height())};
}

// The design geometry, taken from the present one the first time.
ControlRect DesignRect(QWidget& widget) {
    const QVariant stored = widget.property(kDesignProperty);
    if (stored.isValid()) {
        const QRectF r = stored.toRectF();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    const ControlRect now = CurrentRect(widget);
    // The QRectF merely carries four numbers: for a line, its width and height hold the second end
    // point.
    widget.setProperty(kDesignProperty, QRectF(now.a, now.b, now.c, now.d));
    return now;
}

// The two vectors run in step: controls[i] describes widgets[i].
struct Gathered {
    std::vector<QWidget*> widgets;
    std::vector<DesignControl> controls;
};

// The controls of a panel in their order, nested panels' contents after
// each panel's own entry.
void Gather(QWidget& panel, int container, Gathered& out) {
    for (QObject* child : panel.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A child passed over here is not descended into either, so what it contains keeps its
        // place.
        if (!widget || widget->isWindow() || !dynamic_cast<Control*>(widget)) continue;
        const ScaledKind kind = qobject_cast<Panel*>(widget) ? ScaledKind::Panel
                                : qobject_cast<Line*>(widget) ? ScaledKind::Line
                                                              : ScaledKind::Other;
        out.widgets.push_back(widget);
        out.controls.push_back({kind, container, DesignRect(*widget)});
        // size() - 1 is the entry just pushed, so a panel at index 2 gives its children container
        // 2. The outermost panel has no entry; its children carry -1.
        if (kind == ScaledKind::Panel) Gather(*widget, static_cast<int>(out.widgets.size()) - 1, out);
    }
}

// Placed by its edges in pixels, so that controls whose edges touch in
// twips still touch on the screen.
void PlaceByEdges(QWidget& widget, const ControlRect& r) {
    const int left = Pixels(r.a);
    const int top = Pixels(r.b);
    // The size is the difference of two rounded edges. Edges at pixels 10.4 and 20.6 give 10 and
    // 21, a width of 11, where rounding the width 10.2 itself would give 10 and leave a gap to a
    // neighbour starting at 20.6.
    widget.setGeometry(left, top, std::max(0, Pixels(r.a + r.c) - left), std::max(0, Pixels(r.b + r.d) - top));
}

void Apply(QWidget& widget, ScaledKind kind, const ControlRect& r) {
    if (kind == ScaledKind::Line) {
        static_cast<Line&>(widget).SetPoints(Pixels(r.a), Pixels(r.b), Pixels(r.c), Pixels(r.d));
    } else {
        PlaceByEdges(widget, r);
    }
}

ScaledWindowState StateOf(const Form& window) {
    switch (window.State()) {
    case WindowState::Minimized: return ScaledWindowState::Minimised;
    case WindowState::Maximized: return ScaledWindowState::Maximised;
    default: return ScaledWindowState::Normal;
    }
}

}  // namespace

void ScaleControls(double newWidth, double newHeight, Panel& container, Form& window) {
    const ScaledWindowState state = StateOf(window);
    // Leaves before DesignRect runs, so that the geometry of a minimised window is not stored as
    // the design.
    if (state == ScaledWindowState::Minimised) return;
    const ControlRect panel = DesignRect(container);
    Gathered gathered;
    Gather(container, -1, gathered);
    const auto placed = ScaleLayout(gathered.controls, {panel.c, panel.d}, {newWidth, newHeight}, state);
    if (!placed) return;
    container.resize(std::max(0, Pixels(newWidth)), std::max(0, Pixels(newHeight)));
    for (std::size_t i = 0; i < gathered.widgets.size(); ++i) Apply(*gathered.widgets[i], gathered.controls[i].kind, (*placed)[i]);
}

// Setting an invalid QVariant removes a dynamic property. findChildren searches the whole tree, so
// the controls of nested panels forget theirs too.
void ForgetDesignGeometry(Panel& container) {
    container.setProperty(kDesignProperty, QVariant());
    for (QWidget* widget : container.findChildren<QWidget*>()) widget->setProperty(kDesignProperty, QVariant());
}

}  // namespace vk
