// The battle area: the surface the display draws on and the pictures of
// the sides over it.
#include <gtest/gtest.h>

#include "combat/ui/battle_area.h"
#include "platform/console_colors.h"
#include "support/temp_dir.h"
#include "support/ui/battle_pictures.h"

namespace vk {
namespace {

// Draws through the battle area's canvas and reads the pixels back, places the side pictures from
// a view, and loads such pictures from files, archives or another image. Drawing lands in a 640 by
// 256 image, which is read here after Present; Show then moves, shows or hides the picture widgets
// that lie over it. The canvas also gathers the box of what was drawn until TakeDrawn hands it out
// and empties it. Loading works apart from the area, on bare images and temporary folders.
TEST(BattleArea, DrawsOnItsSurfaceAndPlacesThePictures) {
    QWidget window;
    BattleArea area(&window);
    EXPECT_EQ(area.size(), QSize(640, 256));
    ChartCanvas& canvas = area.Canvas();
    canvas.Clear();
    canvas.Line(10, 135, 300, 125, ChartColor::Console(12));
    canvas.FilledRectangle(100, 222, 201, 223, ChartColor::Console(10));
    area.Present();
    const QImage& surface = area.Surface();
    EXPECT_EQ(surface.pixelColor(150, 222), platform::ConsoleColor(10));
    EXPECT_EQ(surface.pixelColor(10, 135), platform::ConsoleColor(12));
    EXPECT_EQ(surface.pixelColor(5, 5), QColor(Qt::black));

    // Two pictures are marked visible; the right icon keeps the view's default and must therefore
    // stay hidden.
    BattleView view;
    view.side(Side::Left).icon = {10, 100, true};
    view.side(Side::Right).shield = {560, 90, true};
    area.Show(view);
    EXPECT_EQ(area.side(Side::Left).icon->pos(), QPoint(10, 100));
    EXPECT_FALSE(area.side(Side::Left).icon->isHidden());
    EXPECT_FALSE(area.side(Side::Right).shield->isHidden());
    EXPECT_TRUE(area.side(Side::Right).icon->isHidden());
    EXPECT_EQ(area.side(Side::Left).icon->objectName(), "imgIcon1");
    EXPECT_EQ(area.side(Side::Right).red->objectName(), "picRed2");
}

// The area's canvas keeps the box of what it drew since it was last asked,
// a pixel of pen beyond each figure, within the surface.
TEST(BattleArea, CanvasKeepsTheBoxOfWhatItDrew) {
    QImage image(640, 256, QImage::Format_RGB32);
    BattleCanvas canvas(image);
    EXPECT_TRUE(canvas.TakeDrawn().isEmpty());
    canvas.SetDrawColor(ChartColor::Console(10));
    EXPECT_TRUE(canvas.TakeDrawn().isEmpty()) << "a colour draws nothing";
    canvas.Line(300, 120, 280, 100, ChartColor::Console(12));
    canvas.Circle(113, 210, 5);
    // The line spans 280 to 300 by 100 to 120, the circle 108 to 118 by 205 to 215. One pixel of
    // pen around both gives 107,99 to 301,216, even though the line was drawn from its far corner
    // backwards.
    EXPECT_EQ(canvas.TakeDrawn(), QRect(QPoint(107, 99), QPoint(301, 216)));
    EXPECT_TRUE(canvas.TakeDrawn().isEmpty()) << "taken";
    canvas.Pixel(0, 255, ChartColor::Console(15));
    // The pen box around 0,255 would run from -1,254 to 1,256; cutting off column -1 and row 256
    // leaves 2 by 2 pixels.
    EXPECT_EQ(canvas.TakeDrawn(), QRect(0, 254, 2, 2)) << "cut to the surface";
    canvas.FilledRectangle(100, 222, 201, 223, ChartColor::Console(10));
    canvas.Clear();
    // Clear touches every pixel, so its box takes in the rectangle drawn just before.
    EXPECT_EQ(canvas.TakeDrawn(), image.rect());
}

TEST(BattleArea, ChosenPicturesFromTheFoldersAndTheArchive) {
    test::TempDir dir;
    const BattlePictureFolders folders{dir / "bmp", dir.path()};
    test::WriteBattlePictures(folders.pictures, folders.program, 20, 40);
    platform::Image status(nullptr, "imgShip1"), icon(nullptr, "imgIcon2"), copy(nullptr, "imgShip2");

    LoadChosenPicture(status, {PictureChoice::From::File, "QRX20.BMP", 0, false, 1}, folders, nullptr);
    EXPECT_EQ(status.pixmap().size(), QSize(100, 80)) << "found without regard to case";
    LoadChosenPicture(status, {PictureChoice::From::File, "qrx99.bmp", 0, false, 2}, folders, nullptr);
    EXPECT_EQ(status.pixmap().size(), QSize(100, 80)) << "a missing file keeps the picture";
    LoadChosenPicture(status, {PictureChoice::From::File, "qrx99.bmp", 0, true, 3}, folders, nullptr);
    EXPECT_FALSE(status.HasPicture()) << "unless it was to be emptied first";

    // An archive picture goes by number, not by file name, and leaves TEMP.BMP behind in the
    // program folder.
    LoadChosenPicture(icon, {PictureChoice::From::SecondArchive, {}, 40, false, 4}, folders, nullptr);
    EXPECT_EQ(icon.pixmap().size(), QSize(40, 30));
    EXPECT_TRUE(std::filesystem::exists(dir / "TEMP.BMP"));
    // The other side's icon passes through the same file: it is read afresh.
    platform::Image other(nullptr, "imgIcon1");
    LoadChosenPicture(other, {PictureChoice::From::FirstArchive, {}, 20, false, 6}, folders, nullptr);
    ASSERT_TRUE(other.HasPicture());
    EXPECT_NE(other.pixmap().toImage(), icon.pixmap().toImage());
    LoadChosenPicture(copy, {PictureChoice::From::Icon, {}, 0, false, 5}, folders, &icon);
    EXPECT_EQ(copy.pixmap().size(), QSize(40, 30));

    const QImage red = RedCopyOf(icon.pixmap()).toImage();
    const QImage original = icon.pixmap().toImage();
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            // The mask drops the alpha byte, so black is judged by red, green and blue alone.
            // Black stays black and every other colour becomes console colour 12.
            const bool black = (original.pixel(x, y) & 0xFFFFFFu) == 0;
            ASSERT_EQ(red.pixelColor(x, y), black ? QColor(Qt::black) : platform::ConsoleColor(12)) << x << "," << y;
        }
}

}  // namespace
}  // namespace vk
