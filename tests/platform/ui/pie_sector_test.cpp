// Arcs and pie sectors with negative angles: what the angles mean and where
// a drawn sector lands on a picture box.
#include <gtest/gtest.h>

#include <QWidget>
#include <numbers>

#include "platform/console_colors.h"
#include "platform/picture_box.h"
#include "platform/pie_sector.h"

namespace vk::platform {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

TEST(PieSector, NegativeAnglesDrawRadiiAndUseTheirMagnitude) {
    const ArcGeometry sliver = DescribeArc(-1.52, -1.578);
    EXPECT_TRUE(sliver.Closed());
    EXPECT_DOUBLE_EQ(sliver.start, 1.52);
    EXPECT_NEAR(sliver.span, 0.058, 1e-12);

    // A start beyond the end wraps through 0.
    const ArcGeometry half = DescribeArc(-4.7085, -1.578);
    EXPECT_DOUBLE_EQ(half.start, 4.7085);
    EXPECT_NEAR(half.span, 1.578 + kTurn - 4.7085, 1e-12);

    const ArcGeometry open = DescribeArc(0.5, 1.0);
    EXPECT_FALSE(open.radiusAtStart);
    EXPECT_FALSE(open.radiusAtEnd);
    EXPECT_FALSE(open.Closed());
    EXPECT_DOUBLE_EQ(open.span, 0.5);

    const ArcGeometry oneRadius = DescribeArc(0.5, -1.0);
    EXPECT_FALSE(oneRadius.radiusAtStart);
    EXPECT_TRUE(oneRadius.radiusAtEnd);
}

class SectorOnABox : public ::testing::Test {
protected:
    SectorOnABox() : box(&parent, "picN") {
        box.resize(105, 97);
        box.SetBackColor(ConsoleColor(0));
    }
    QWidget parent;
    PictureBox box;
};

TEST_F(SectorOnABox, AFullGaugeSectorFillsTheRightHalf) {
    box.FillStyle = FillStyle::Solid;
    box.FillColor = ConsoleColor(12);
    box.Arc(55, 47, 43, -4.7085, -1.578, ConsoleColor(12));
    EXPECT_EQ(box.Point(85, 47), ConsoleColor(12));  // 3 o'clock
    EXPECT_EQ(box.Point(60, 17), ConsoleColor(12));  // just right of the top
    EXPECT_EQ(box.Point(60, 77), ConsoleColor(12));  // just right of the bottom
    EXPECT_EQ(box.Point(25, 47), ConsoleColor(0));   // 9 o'clock stays empty
    EXPECT_EQ(box.Point(99, 47), ConsoleColor(0));   // outside the radius
}

TEST_F(SectorOnABox, AQuarterSectorAndAnUnfilledArc) {
    box.FillStyle = FillStyle::Solid;
    box.FillColor = ConsoleColor(10);
    // From about 42 degrees up to the top: the upper right, above the diagonal.
    box.Arc(55, 47, 43, -0.7346, -1.578, ConsoleColor(10));
    EXPECT_EQ(box.Point(60, 20), ConsoleColor(10));
    EXPECT_EQ(box.Point(85, 45), ConsoleColor(0));  // below the start radius
    EXPECT_EQ(box.Point(60, 70), ConsoleColor(0));

    // A plain arc is not filled, whatever the fill state.
    box.Cls();
    box.Arc(55, 47, 43, 0.2, 1.2, ConsoleColor(9));
    EXPECT_EQ(box.Point(70, 35), ConsoleColor(0));
}

TEST_F(SectorOnABox, CrossHatchLeavesGapsInTheSector) {
    box.FillStyle = FillStyle::DiagonalCross;
    box.FillColor = ConsoleColor(14);
    box.Arc(55, 47, 43, -4.7085, -1.578, ConsoleColor(14));
    int filled = 0, empty = 0;
    for (int y = 30; y < 64; ++y)
        for (int x = 65; x < 85; ++x) (box.Point(x, y) == ConsoleColor(14) ? filled : empty)++;
    EXPECT_GT(filled, 40);
    EXPECT_GT(empty, 200);
}

}  // namespace
}  // namespace vk::platform
