/*
 * Computes new control geometry for a resized panel from the design geometry alone. ScaleLayout
 * derives the two factors and starts Scaler at the outermost container; Scaler then descends into
 * each nested panel it meets, and the window state picks the rounding for ordinary controls.
 */
#include "shell/scaling.h"

#include <cmath>

#include "turns/snooker.h"

namespace vk {
namespace {

// A factor over a size of 0 leaves the size as it is.
double Factor(double wanted, double design) { return design == 0 ? 1.0 : wanted / design; }

// Scale writes by index, so `result` must already hold one entry per control. Each control names a
// single container and is therefore placed at most once per layout.
struct Scaler {
    std::span<const DesignControl> controls;
    ScaledWindowState state;
    std::vector<ControlRect> result;

    // Every control of `container`, in order; a nested panel's contents by
    // the call for that panel, with the factor of its own new size.
    void Scale(int container, double fx, double fy) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const DesignControl& control = controls[i];
            if (control.container != container) continue;
            const ControlRect& r = control.design;
            switch (control.kind) {
            case ScaledKind::Panel:
                result[i] = {r.a * fx, r.b * fy, r.c * fx, r.d * fy};
                // The factors equal fx and fy again, except for a panel with no width or height,
                // whose contents keep their design measure in that direction.
                Scale(static_cast<int>(i), Factor(r.c * fx, r.c), Factor(r.d * fy, r.d));
                break;
            case ScaledKind::Line:
                result[i] = {r.a * fx, r.b * fy, r.c * fx, r.d * fy};
                break;
            case ScaledKind::Other:
                result[i] = state == ScaledWindowState::Maximised ? ByEdges(r, fx, fy) : Stretched(r, fx, fy);
                break;
            }
        }
    }

    // Width comes from the rounded edges, not from scaling the width. At factor 1.5 a control from
    // 100 to 201 gets left 150 and right 302, width 152; a neighbour starting at 201 also gets
    // left 302, so no gap opens.
    static ControlRect ByEdges(const ControlRect& r, double fx, double fy) {
        const double right = RoundHalfEven(RoundHalfEven(r.a + r.c) * fx + 0.5);
        const double bottom = RoundHalfEven(RoundHalfEven(r.b + r.d) * fy + 0.5);
        const double left = RoundHalfEven(r.a * fx + 0.5);
        const double top = RoundHalfEven(r.b * fy + 0.5);
        return {left, top, right - left, bottom - top};
    }

    static ControlRect Stretched(const ControlRect& r, double fx, double fy) {
        return {r.a * fx + 0.5, r.b * fy + 0.5, r.c * fx + 0.5, r.d * fy + 0.5};
    }
};

}  // namespace

std::optional<std::vector<ControlRect>> ScaleLayout(std::span<const DesignControl> controls, PanelSize design,
                                                    PanelSize wanted, ScaledWindowState state) {
    if (state == ScaledWindowState::Minimised) return std::nullopt;
    Scaler scaler{controls, state, {}};
    // Starting from the design geometry leaves a control unchanged when the descent never reaches
    // it, such as one lying in a control that is not a panel.
    for (const DesignControl& control : controls) scaler.result.push_back(control.design);
    scaler.Scale(-1, Factor(wanted.width, design.width), Factor(wanted.height, design.height));
    return scaler.result;
}

}  // namespace vk
