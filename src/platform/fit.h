// Fitting a window's text and size to the room it has: a caption to its
// control, a window to its screen.
#pragma once

#include <QRect>
#include <optional>

class QAbstractButton;
class QWidget;

namespace vk::platform {

// The room a button, check box or option button leaves for its caption.
QRect CaptionRoom(const QAbstractButton& button);
// Whether a button's or label's caption fits the room the control leaves for
// it at the control's font (other controls always fit).
bool CaptionFits(const QWidget& widget);
// Gives the control the font size `points`, or the largest smaller one at
// which its caption still fits (never below 1 point). The control keeps
// `points`: a caption set later through the control's SetCaption is fitted
// at it again, until SetFontSize gives the control a size of its own.
void SetFittingFontSize(QWidget& widget, double points);
// Fits the control's present caption again at the size last asked of
// SetFittingFontSize; nothing for a control never fitted.
void FitCaptionAgain(QWidget& widget);

// The room a window may take on its screen (the screen less its panels), in
// pixels; none where the display has no real screen (the offscreen platform
// of the window tests, whose nominal screen no player sees).
std::optional<QRect> ScreenRoom(const QWidget& window);

// Grows a window's client area where its shown controls reach beyond it, so
// that each lies inside with the margin the leftmost keeps from the left
// edge. (An outer size from the design holds less below a window manager's
// taller title bar.)
void GrowToHoldControls(QWidget& window);

// Widens a window to at least the width its title bar needs to show its
// caption whole beside the window manager's icon and buttons (estimated in
// the program's bold font: the manager's own is not known).
void WidenForCaption(QWidget& window);

}  // namespace vk::platform
