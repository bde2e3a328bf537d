// The battle area of the player window: its drawing surface, kept in an
// image that the battle display draws on through the chart's canvas, with
// the pictures of both sides (icons, shields, red hit copies, small
// explosions) as image controls over it.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <filesystem>
#include <optional>

#include "chart/ui/qt_chart_canvas.h"
#include "combat/battle_display.h"
#include "platform/controls.h"

namespace vk {

class BattleArea : public QWidget {
public:
    explicit BattleArea(QWidget* parent);

    // The surface to draw on; drawing shows with the next Flush.
    ChartCanvas& Canvas();
    // Ends the drawing so far and shows it (at once when `now`).
    void Flush(bool now);
    // The surface as drawn so far.
    const QImage& Surface();

    // The pictures of one side in the battle area.
    struct SidePictures {
        platform::Image* icon;    // imgIcon1, imgIcon2
        platform::Image* shield;  // imgShield1, imgShield2
        platform::Image* red;     // picRed1, picRed2
        platform::Image* boom;    // imgLittleBoom1, imgLittleBoom2
    };
    SidePictures& side(Side s) { return sides_[Index(s)]; }

    // Places and shows the pictures as the view says.
    void Show(const BattleView& view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    std::optional<QtChartCanvas> canvas_;
    std::array<SidePictures, 2> sides_{};
};

// Where a battle's pictures come from.
struct BattlePictureFolders {
    std::filesystem::path pictures;  // the bitmaps ("qrx<n>.BMP", shields, explosions)
    std::filesystem::path program;   // the picture archive and "TEMP.BMP"
};

// Loads a picture choice into an image control: a file of the picture
// folder, a picture of the archive (copied to TEMP.BMP first), or the
// picture of `icon`. A picture that cannot be had leaves the control as it
// is (emptied first when the choice says so).
void LoadChosenPicture(platform::Image& image, const PictureChoice& choice, const BattlePictureFolders& folders,
                       const platform::Image* icon);

// The red copy of an icon's picture.
QPixmap RedCopyOf(const QPixmap& icon);

// The small explosion over a fighter shot down, drawn once.
QPixmap LittleBoomPicture();

}  // namespace vk
