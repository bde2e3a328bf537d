// The battle area of the player window: its drawing surface, kept in an
// image that the battle display draws on through the chart's canvas, with
// the pictures of both sides (icons, shields, red hit copies, small
// explosions) as image controls over it. Presenting shows at once what was
// drawn and where the pictures changed since the last present, and only
// that.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "chart/ui/qt_chart_canvas.h"
#include "combat/battle_display.h"
#include "platform/controls.h"

namespace vk {

// The chart canvas on the battle area's image, keeping the box of what it
// drew (the drawing state changes nothing on the image).
class BattleCanvas : public ChartCanvas {
public:
    explicit BattleCanvas(QImage& image) : image_(image) {}

    std::int32_t PixelWidth() const override { return image_.width(); }
    std::int32_t PixelHeight() const override { return image_.height(); }
    void Clear() override;
    void SetDrawColor(ChartColor color) override { painter().SetDrawColor(color); }
    void SetFillStyle(ChartFill style) override { painter().SetFillStyle(style); }
    void SetFillColor(ChartColor color) override { painter().SetFillColor(color); }
    void SetFontSize(double points) override { painter().SetFontSize(points); }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) override;
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) override;
    void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void Pixel(std::int32_t x, std::int32_t y, ChartColor color) override;
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override;

    // Ends the drawing so far, so that the image can be read or painted.
    void End() { painter_.reset(); }
    // The box drawn in since the last call (within the image), emptied.
    QRect TakeDrawn();

private:
    QtChartCanvas& painter();
    // The figure's box, a pixel of pen beyond its corners, joins the drawn box.
    void Touch(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    QImage& image_;
    std::optional<QtChartCanvas> painter_;
    QRect drawn_;
};

class BattleArea : public QWidget {
public:
    explicit BattleArea(QWidget* parent);

    // The surface to draw on; drawing shows with the next Present.
    ChartCanvas& Canvas() { return canvas_; }
    // Shows at once, and alone, what was drawn and where the pictures
    // changed since the last present.
    void Present();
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

    // Places and shows the pictures as the view says; where they changed
    // shows with the next Present.
    void Show(const BattleView& view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    BattleCanvas canvas_{image_};
    QRegion changedPlaces_;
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
