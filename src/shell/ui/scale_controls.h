// ScaleControls: stretches the controls inside a window's panel to a new
// panel size, descending into nested panels. Each control's geometry when
// the panel was first scaled is its design geometry; every later call
// scales from it, so repeated resizing never drifts.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

// newWidth and newHeight in twips. A minimised window is left untouched.
void ScaleControls(double newWidth, double newHeight, platform::Panel& container, platform::Form& window);

// Takes the panel's present layout as its design geometry at the next call
// (after the window has rearranged its controls in code).
void ForgetDesignGeometry(platform::Panel& container);

}  // namespace vk
