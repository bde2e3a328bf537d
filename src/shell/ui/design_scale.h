// A window's controls at their design places and font, scaled as one to a
// text size: a caption that fits at the design size fits at any factor.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace vk {

namespace platform {
class Form;
}

// The factor for a text size in percent (0 counts as 100), as far as the
// screen's height lets a column of `designHeight` pixels at 100 % grow with
// it (and never below one half).
double ScreenCappedTextFactor(const platform::Form& window, int percent, int designHeight);

// A screen's default outer size, in twips, at a text factor: its design size
// grown with the factor, and never so narrow that the map left of its column
// of frames (`columnWidth` pixels wide at the design size) is narrower than
// at the design size. The screen's room and the column's height are the
// caller's layout step's.
QSize DefaultScreenSize(QSize designTwips, int columnWidth, double factor);

// The least width, in pixels, of a screen's map left of its column of
// frames, as the layout step sizes the window: the map's width at the design
// size (`designMap`) where the column, now `column` pixels wide, grew beyond
// its design width `designColumn` (a text size above the normal one), and
// never less than what stands over the map reaches (`over`, 0 for nothing).
int LeastMapWidth(int designMap, int designColumn, int column, int over);

class DesignScale {
public:
    // Takes every control's current place and the window's font as the design.
    void Record(QWidget& window);
    // Places every recorded control at its design place times `factor` and
    // gives the window its design font times `factor`. Nothing changes when
    // the factor is the one last applied.
    void Apply(QWidget& window, double factor);
    double Factor() const { return factor_; }

private:
    struct Place {
        QPointer<QWidget> widget;
        QRect rect;
    };
    std::vector<Place> places_;
    double points_ = 0;
    double factor_ = 1;
};

}  // namespace vk
