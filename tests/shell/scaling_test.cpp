#include <gtest/gtest.h>

#include "shell/scaling.h"

namespace vk {
namespace {

using K = ScaledKind;
using S = ScaledWindowState;

struct ScaleCase {
    const char* what;
    S state;
    PanelSize wanted;  // the panel is 1000 x 500 by design
    DesignControl control;
    ControlRect expected;
};

TEST(ScaleLayout, OneControlByTheRulesOfEachState) {
    const ScaleCase cases[] = {
        // Maximised, factor 1: an even edge stays, an odd one moves up by one.
        {"max factor 1", S::Maximised, {1000, 500}, {K::Other, -1, {15, 30, 15, 30}}, {16, 30, 14, 30}},
        {"max factor 2", S::Maximised, {2000, 1000}, {K::Other, -1, {100, 200, 300, 400}}, {200, 400, 600, 800}},
        // right 2 x 1.5 + 0.5 = 3.5 -> 4; bottom 4 x 1.5 + 0.5 = 6.5 -> 6.
        {"max halves to even", S::Maximised, {1500, 750}, {K::Other, -1, {1, 3, 1, 1}}, {2, 5, 2, 1}},
        // Normal: each value times its factor plus a half, unrounded.
        {"normal factor 1", S::Normal, {1000, 500}, {K::Other, -1, {15, 30, 15, 30}}, {15.5, 30.5, 15.5, 30.5}},
        {"normal factor 1.5 by 0.5", S::Normal, {1500, 250}, {K::Other, -1, {100, 200, 300, 400}},
         {150.5, 100.5, 450.5, 200.5}},
        // Lines: end points only, no half.
        {"line", S::Maximised, {2000, 1500}, {K::Line, -1, {10, 20, 30, 40}}, {20, 60, 60, 120}},
        {"line normal", S::Normal, {500, 500}, {K::Line, -1, {10, 20, 30, 40}}, {5, 20, 15, 40}},
        // Panels: position and size times the factors, no half.
        {"panel", S::Normal, {1500, 1000}, {K::Panel, -1, {15, 30, 100, 50}}, {22.5, 60, 150, 100}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignControl controls[] = {c.control};
        const auto placed = ScaleLayout(controls, {1000, 500}, c.wanted, c.state);
        ASSERT_TRUE(placed.has_value());
        EXPECT_EQ(placed->at(0), c.expected);
    }
}

TEST(ScaleLayout, TouchingControlsStayTouchingInAMaximisedWindow) {
    const DesignControl controls[] = {
        {K::Other, -1, {0, 0, 1003, 517}},
        {K::Other, -1, {1003, 0, 997, 517}},
        {K::Other, -1, {0, 517, 1003, 483}},
    };
    for (double f : {0.37, 1.0, 1.337, 1.5, 2.71}) {
        SCOPED_TRACE(f);
        const auto placed = ScaleLayout(controls, {2000, 1000}, {2000 * f, 1000 * f}, S::Maximised);
        ASSERT_TRUE(placed);
        const auto& [a, b, c] = std::tie((*placed)[0], (*placed)[1], (*placed)[2]);
        EXPECT_EQ(a.a + a.c, b.a);  // a's right edge is b's left edge
        EXPECT_EQ(a.b + a.d, c.b);  // a's bottom edge is c's top edge
    }
}

TEST(ScaleLayout, NestedPanelsScaleTheirOwnContentsOnce) {
    const DesignControl controls[] = {
        {K::Other, -1, {10, 10, 100, 100}},   // 0: in the outer panel
        {K::Panel, -1, {200, 100, 400, 200}},  // 1: nested panel
        {K::Other, 1, {10, 20, 100, 50}},      // 2: inside panel 1
        {K::Panel, 1, {200, 100, 100, 50}},    // 3: nested in panel 1
        {K::Line, 3, {0, 0, 100, 50}},         // 4: inside panel 3
    };
    const auto placed = ScaleLayout(controls, {1000, 500}, {2000, 1500}, S::Normal);
    ASSERT_TRUE(placed);
    EXPECT_EQ((*placed)[0], (ControlRect{20.5, 30.5, 200.5, 300.5}));
    EXPECT_EQ((*placed)[1], (ControlRect{400, 300, 800, 600}));
    EXPECT_EQ((*placed)[2], (ControlRect{20.5, 60.5, 200.5, 150.5}));
    EXPECT_EQ((*placed)[3], (ControlRect{400, 300, 200, 150}));
    EXPECT_EQ((*placed)[4], (ControlRect{0, 0, 200, 150}));
}

TEST(ScaleLayout, AMinimisedWindowIsLeftAlone) {
    const DesignControl controls[] = {{K::Other, -1, {10, 10, 100, 100}}};
    EXPECT_FALSE(ScaleLayout(controls, {1000, 500}, {2000, 1000}, S::Minimised).has_value());
}

TEST(ScaleLayout, AnEmptyDesignSizeKeepsTheFactorAtOne) {
    const DesignControl controls[] = {{K::Panel, -1, {10, 10, 0, 0}}, {K::Other, 0, {1, 1, 2, 2}}};
    const auto placed = ScaleLayout(controls, {0, 0}, {2000, 1000}, S::Normal);
    ASSERT_TRUE(placed);
    EXPECT_EQ((*placed)[1], (ControlRect{1.5, 1.5, 2.5, 2.5}));
}

}  // namespace
}  // namespace vk
