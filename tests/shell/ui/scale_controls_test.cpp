/*
 * Checks ScaleControls on a small window of nested controls whose design is 6000 by 3000 twips,
 * 400 by 200 pixels at 15 twips to the pixel. One test scales up and back repeatedly and compares
 * with the geometry read before the first scaling; the other looks at the shared edge of two
 * buttons, then at a minimised window. Both reset the program state before they build the window.
 */
#include <gtest/gtest.h>

#include "platform/units.h"
#include "shell/ui/scale_controls.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

using platform::PlaceTwips;

class ScaledWindow : public platform::Form {
public:
    ScaledWindow() : Form(QStringLiteral("frmScaled")) {
        VSElastic1 = new platform::Panel(this, QStringLiteral("VSElastic1"));
        PlaceTwips(*VSElastic1, 0, 0, 6000, 3000);
        left = new platform::CommandButton(VSElastic1, QStringLiteral("cmdLeft"));
        PlaceTwips(*left, 150, 150, 1500, 450);
        right = new platform::CommandButton(VSElastic1, QStringLiteral("cmdRight"));
        // The left button ends at 150 + 1500 = 1650 twips, just where this one starts, so the two
        // touch by design.
        PlaceTwips(*right, 1650, 150, 1500, 450);
        inner = new platform::Panel(VSElastic1, QStringLiteral("Panel1"));
        PlaceTwips(*inner, 3000, 1500, 2400, 1200);
        label = new platform::Label(inner, QStringLiteral("lblInner"));
        PlaceTwips(*label, 300, 300, 900, 300);
        line = new platform::Line(VSElastic1, QStringLiteral("Line1"));
        // These points are pixels, not twips: at 1.5 times the width, X2 goes from 190 to 285.
        line->SetPoints(10, 100, 190, 100);
        resize(400, 200);
        Load();
    }
    platform::Panel* VSElastic1;
    platform::CommandButton* left;
    platform::CommandButton* right;
    platform::Panel* inner;
    platform::Label* label;
    platform::Line* line;
};

TEST(ScaleControls, ScalesFromTheDesignSoResizingNeverDrifts) {
    test::ResetProgramState();
    ScaledWindow window;
    window.show();
    const QRect designLeft = window.left->geometry();
    const QRect designLabel = window.label->geometry();
    // Several rounds, so that an error carried from one scaling to the next would add up and show.
    for (int round = 0; round < 5; ++round) {
        ScaleControls(9000, 4500, *window.VSElastic1, window);
        EXPECT_EQ(window.VSElastic1->size(), QSize(600, 300));
        EXPECT_EQ(window.inner->geometry(), QRect(300, 150, 240, 120));
        // The design is 20, 20, 60, 20 pixels; a second scaling through the outer panel would put
        // the label at 45, 45.
        EXPECT_EQ(window.label->geometry(), QRect(30, 30, 90, 30));  // scaled once, inside its own panel
        EXPECT_EQ(window.line->X2(), 285);
        ScaleControls(6000, 3000, *window.VSElastic1, window);
        EXPECT_EQ(window.left->geometry(), designLeft);
        EXPECT_EQ(window.label->geometry(), designLabel);
        EXPECT_EQ(window.line->X1(), 10);
    }
    // Pixels are the nearest whole number: 6038 twips are 402.53 pixels, the
    // button's 1510 twips 100.67.
    ScaleControls(6038, 3000, *window.VSElastic1, window);
    EXPECT_EQ(window.VSElastic1->width(), 403);
    EXPECT_EQ(window.left->width(), 101);
}

TEST(ScaleControls, MaximisedTouchingButtonsStayTouchingAndMinimisedIsLeftAlone) {
    test::ResetProgramState();
    ScaledWindow window;
    window.showMaximized();
    // At 5100 the factor is 0.85 and the shared edge falls on 93.5 pixels, so position and width
    // must round to the same edge.
    for (double width : {5100.0, 7777.0, 9000.0, 13333.0}) {
        ScaleControls(width, 3000, *window.VSElastic1, window);
        // QRect's right() is the last pixel inside, hence the + 1.
        EXPECT_EQ(window.left->geometry().right() + 1, window.right->geometry().left()) << width;
    }
    window.showMinimized();
    platform::Form& form = window;
    if (form.State() != platform::WindowState::Minimized) GTEST_SKIP() << "no minimised state offscreen";
    // Read after minimising, so that only changes made by ScaleControls count.
    const QRect before = window.left->geometry();
    const QSize panel = window.VSElastic1->size();
    ScaleControls(1000, 1000, *window.VSElastic1, window);
    EXPECT_EQ(window.left->geometry(), before);
    EXPECT_EQ(window.VSElastic1->size(), panel);
}

}  // namespace
}  // namespace vk
