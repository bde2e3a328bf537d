// Control scaling as plain geometry: the controls inside a panel, each with
// its design geometry in twips, are placed for a new panel size. Scaling
// always starts from the design geometry, so resizing back and forth never
// drifts.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace vk {

enum class ScaledKind {
    Panel,  // a three-dimensional panel: its contents are scaled with it
    Line,   // scaled by its end points
    Other,  // any other control (frames and pictures too; their contents stay)
};

enum class ScaledWindowState { Normal, Minimised, Maximised };

// Left, Top, Width, Height in twips; a line's X1, Y1, X2, Y2.
struct ControlRect {
    double a = 0, b = 0, c = 0, d = 0;
    bool operator==(const ControlRect&) const = default;
};

struct DesignControl {
    ScaledKind kind = ScaledKind::Other;
    int container = -1;  // index of the panel it lies in; -1 = the panel being scaled
    ControlRect design;
};

struct PanelSize {
    double width = 0;
    double height = 0;
};

// The new geometry of every control, in the order given; nothing when the
// window is minimised. Panels take Left x fx and Top x fy and their size
// times the factors; lines their end points times the factors; other
// controls, in a maximised window, whole-number edges at the nearest whole
// number to edge x f + 0.5 (halves to even), so that touching controls stay
// touching; in a normal window Width x fx + 0.5, Left x fx + 0.5 (likewise
// Top and Height), unrounded.
std::optional<std::vector<ControlRect>> ScaleLayout(std::span<const DesignControl> controls, PanelSize design,
                                                    PanelSize wanted, ScaledWindowState state);

}  // namespace vk
