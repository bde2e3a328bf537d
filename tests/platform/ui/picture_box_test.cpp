#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

#include "platform/console_colors.h"
#include "platform/picture_box.h"

namespace vk::platform {
namespace {

class PictureBoxTest : public ::testing::Test {
protected:
    PictureBoxTest() : box(&parent, "picMap") {
        box.resize(400, 300);
        box.SetBackColor(ConsoleColor(0));
    }
    QWidget parent;
    PictureBox box;
};

TEST_F(PictureBoxTest, ManyPrimitivesLandOnTheirPixels) {
    // A grid of 100 vertical and horizontal lines in grey, 100 filled boxes,
    // 100 single pixels, then shapes on top whose pixels are checked.
    box.ForeColor = ConsoleColor(8);
    for (int x = 0; x < 400; x += 4) box.Line(x, 0, x, 299);
    for (int y = 0; y < 300; y += 3) box.Line(0, y, 399, y);
    for (int i = 0; i < 100; ++i) box.FilledBox(i * 4 + 1, 150, i * 4 + 2, 151, ConsoleColor(i % 16));
    for (int i = 0; i < 100; ++i) box.PSet(i * 4 + 1, 200, ConsoleColor(14));

    box.FillStyle = FillStyle::Solid;
    box.FillColor = ConsoleColor(10);
    box.Circle(100, 100, 20, ConsoleColor(12));
    box.FillStyle = FillStyle::Transparent;
    box.Box(300, 20, 340, 60, ConsoleColor(9));
    box.DrawWidth = 3;
    box.Line(200, 250, 260, 250, ConsoleColor(13));
    box.DrawWidth = 1;

    EXPECT_EQ(box.Point(8, 10), ConsoleColor(8));        // a grid line
    EXPECT_EQ(box.Point(9, 10), ConsoleColor(0));        // between grid lines
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(box.Point(i * 4 + 2, 151), ConsoleColor(i % 16)) << i;
        EXPECT_EQ(box.Point(i * 4 + 1, 200), ConsoleColor(14)) << i;
    }
    EXPECT_EQ(box.Point(100, 100), ConsoleColor(10));    // inside the filled circle
    EXPECT_EQ(box.Point(120, 100), ConsoleColor(12));    // on its outline
    EXPECT_EQ(box.Point(300, 40), ConsoleColor(9));      // left side of the box
    EXPECT_EQ(box.Point(340, 60), ConsoleColor(9));      // its far corner
    EXPECT_EQ(box.Point(321, 41), ConsoleColor(0));      // the box is not filled
    EXPECT_EQ(box.Point(230, 251), ConsoleColor(13));    // the wide line
    EXPECT_FALSE(box.Point(400, 0).isValid());           // outside
}

TEST_F(PictureBoxTest, DeviceContextCallsDrawOnTheSameSurface) {
    box.ForeColor = ConsoleColor(14);
    box.FillColor = ConsoleColor(6);
    box.FillStyle = FillStyle::Solid;
    DeviceContext dc = box.GetDC();
    Ellipse(dc, 50, 50, 91, 91);
    SetPixel(dc, 10, 10, 0x0000FF);  // stored colour value: red
    TextOutA(dc, 150, 150, "Caf\xE9");
    EXPECT_EQ(box.Point(70, 70), ConsoleColor(6));
    EXPECT_EQ(box.Point(50, 70), ConsoleColor(14));
    EXPECT_EQ(box.Point(49, 70), ConsoleColor(0));
    EXPECT_EQ(box.Point(91, 70), ConsoleColor(0));  // right edge excluded
    EXPECT_EQ(box.Point(10, 10), QColor(255, 0, 0));
    bool textDrawn = false;
    for (int y = 150; y < 170 && !textDrawn; ++y)
        for (int x = 150; x < 190 && !textDrawn; ++x) textDrawn = box.Point(x, y) == ConsoleColor(14);
    EXPECT_TRUE(textDrawn);
}

TEST_F(PictureBoxTest, ClsClearsAndTheDrawingSurvivesAResize) {
    box.PSet(5, 5, ConsoleColor(15));
    box.resize(500, 400);
    EXPECT_EQ(box.Point(5, 5), ConsoleColor(15));
    EXPECT_EQ(box.Point(450, 350), ConsoleColor(0));
    box.CurrentX = 7;
    box.Cls();
    EXPECT_EQ(box.Point(5, 5), ConsoleColor(0));
    EXPECT_EQ(box.CurrentX, 0);
}

// A picture drawn whole replaces what was drawn before, lands on the box's
// own image (the same memory at every drawing) and shows at once.
TEST_F(PictureBoxTest, APictureDrawnWholeReplacesTheDrawingOnTheBoxsOwnImage) {
    box.PSet(20, 20, ConsoleColor(15));
    box.CurrentX = 7;
    std::vector<const uchar*> memory;
    for (const int colour : {12, 10}) {
        box.DrawPicture([&](QImage& image) {
            EXPECT_EQ(image.size(), QSize(400, 300));
            EXPECT_EQ(image.pixelColor(20, 20), ConsoleColor(0)) << "the box is cleared first";
            image.setPixelColor(5, 5, ConsoleColor(colour));
            memory.push_back(image.constBits());
        });
        EXPECT_EQ(box.Point(5, 5), ConsoleColor(colour));
        EXPECT_EQ(box.Point(20, 20), ConsoleColor(0));
    }
    EXPECT_EQ(box.CurrentX, 0);
    EXPECT_EQ(memory[0], memory[1]) << "drawn on the box's own image, not a new one";
    EXPECT_EQ(memory[1], box.Picture().constBits());
}

// A box without an area is handed a picture a pixel wide and keeps its image.
TEST_F(PictureBoxTest, ABoxWithoutAnAreaIsHandedAPixelWidePicture) {
    box.resize(0, 300);
    QSize handed;
    box.DrawPicture([&](QImage& image) {
        handed = image.size();
        image.fill(ConsoleColor(12));
    });
    EXPECT_EQ(handed, QSize(1, 300));
    EXPECT_EQ(box.Picture().size(), QSize(400, 300));
    EXPECT_EQ(box.Point(0, 0), ConsoleColor(12));
}

TEST_F(PictureBoxTest, HatchedFillLeavesGaps) {
    box.FillStyle = FillStyle::DiagonalCross;
    box.FillColor = ConsoleColor(12);
    box.Circle(200, 150, 60, ConsoleColor(12));
    int red = 0, black = 0;
    for (int x = 180; x < 220; ++x) (box.Point(x, 150) == ConsoleColor(12) ? red : black)++;
    EXPECT_GT(red, 0);
    EXPECT_GT(black, 0);
}

// A whole universe of primitives, as the chart draws it (its speed is
// measured in bench/ui/picture_box_bench.cpp): the last pixel drawn is on
// the picture.
TEST_F(PictureBoxTest, AWholeUniverseOfPrimitivesLandsOnThePicture) {
    for (int i = 0; i < 5000; ++i) {
        const int x = (i * 37) % 400, y = (i * 53) % 300;
        box.Circle(x, y, 3, ConsoleColor(i % 16));
        box.Line(x, y, x + 5, y - 5, ConsoleColor(12));
        box.Pixel(x, y, ConsoleColor(15));
    }
    const int x = (4999 * 37) % 400, y = (4999 * 53) % 300;
    EXPECT_EQ(box.Point(x, y), ConsoleColor(15));
}

}  // namespace
}  // namespace vk::platform
