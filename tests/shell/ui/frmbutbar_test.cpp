/*
 * Drives the tool bar window through its real buttons, keys and events, and checks its layout, its
 * saved place and how it trades places with the race window and the race list. Preferences feed
 * the bar in two ways: set before the bar is first asked for, they shape its loading; changed
 * later, they need LayoutButtonBar or a click in the options window to show. Most tests reach a
 * visible bar by flipping from a shown race window, and the fixture puts windows and preferences
 * back so that no test inherits another's state.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include <functional>

#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/race_link.h"
#include "shell/ui/window_placement.h"
#include "store/preferences.h"
#include "support/temp_dir.h"
#include "support/ui/help_recorder.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        // Set before a race window can load, so the link path lies inside this test's own
        // temporary folder.
        qputenv(kLinkPathVariable, QByteArray::fromStdString((dir_.path() / "link" / "race").string()));
        saved_ = CurrentPreferences();
    }
    // Windows go first and the preferences last: leaving the race writes the bar's place into
    // WindowPlacement, and a later write would outlive the restore.
    void TearDown() override {
        frmbutbar::UnloadDefault();
        frmRace::UnloadDefault();
        frmRacePick::UnloadDefault();
        for (platform::Form* form : platform::LoadedForms()) form->Hide();
        test::ProcessEvents();
        CurrentPreferences() = saved_;
    }
    // The race window shown, then flipped to the tool bar.
    frmbutbar& FlipToBar() {
        frmRace& race = frmRace::Default();
        race.Show();
        race.cmdFlip->Press();
        test::ProcessEvents();
        return frmbutbar::Default();
    }

    test::TempDir dir_;
    Preferences saved_;
};

TEST_F(ToolBarTest, NoButtonReachesIntoTheNextInEitherLayout) {
    frmbutbar& bar = frmbutbar::Default();
    // 0 lays the buttons in a row, so width is the size checked below; 1 stacks them, so height
    // is.
    for (std::int16_t orientation : {0, 1}) {
        CurrentPreferences().ToolBarOrientation = orientation;
        bar.LayoutButtonBar();
        // Fifteen buttons give fourteen neighbouring pairs, the last being 13 and 14.
        for (int i = 0; i + 1 < 15; ++i) {
            const QRect button = bar.ButtonAt(i)->geometry();
            const QRect next = bar.ButtonAt(i + 1)->geometry();
            EXPECT_FALSE(button.intersects(next)) << orientation << ": button " << i;
            EXPECT_GE(orientation == 0 ? button.width() : button.height(), 30) << orientation << ": button " << i;
        }
    }
}

TEST_F(ToolBarTest, BothLayoutsPlaceTheButtonsInTwips) {
    // Set before Default() loads the bar, which lays itself out while loading; the switch to 1
    // below needs an explicit layout because the bar is loaded by then.
    CurrentPreferences().ToolBarOrientation = 0;
    frmbutbar& bar = frmbutbar::Default();
    EXPECT_EQ(bar.Caption(), "Quorvane 3.5");
    EXPECT_EQ(bar.cmdPlanet->geometry(), QRect(platform::TwipsToPixels(510), 0, platform::TwipsToPixels(525),
                                               platform::TwipsToPixels(495)));
    EXPECT_NEAR(bar.Width(), 7885, platform::kTwipsPerPixel / 2);  // whole pixels
    CurrentPreferences().ToolBarOrientation = 1;
    bar.LayoutButtonBar();
    EXPECT_EQ(bar.Caption(), "KR");
    // In twips the last button ends at 6640 + 480 = 7120, inside the bar's height of 7500.
    EXPECT_EQ(bar.cmdExit->geometry(), QRect(0, platform::TwipsToPixels(6640), platform::TwipsToPixels(495),
                                             platform::TwipsToPixels(480)));
    EXPECT_EQ(bar.Height(), 7500);
}

TEST_F(ToolBarTest, ToolTipsAndTheSavedPlacePulledOntoTheScreen) {
    // Only the coordinate off the screen is corrected: Left -11 becomes 0, while Top 900 is kept.
    CurrentPreferences().WindowPlacement[kSlotButBar] = {.Left = -11, .Top = 900};
    frmbutbar& bar = frmbutbar::Default();
    EXPECT_EQ(bar.Left(), 0);
    EXPECT_EQ(bar.Top(), 900);
    EXPECT_EQ(bar.cmdSBase->toolTip(), "StarBase");
    EXPECT_EQ(bar.cmdFlip->toolTip(), "Toggle between tool bar and main race window");
    EXPECT_EQ(bar.cmdExit->toolTip(), "Good bye");
    EXPECT_TRUE(bar.cmdRivlet->toolTip().isEmpty());
    // Asked relative to the bar, because the bar itself is never shown here and isVisible() would
    // be false for every button.
    EXPECT_FALSE(bar.cmdRivlet->isVisibleTo(&bar));
}

TEST_F(ToolBarTest, FlipButtonsSwapTheHubs) {
    frmbutbar& bar = FlipToBar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FALSE(frmRace::Default().isVisible());
    bar.cmdFlip->Press();
    test::ProcessEvents();
    EXPECT_TRUE(frmRace::Default().isVisible());
    // IsLoaded comes first because Default() would load the bar again; unloaded and hidden both
    // pass.
    EXPECT_FALSE(frmbutbar::IsLoaded() && frmbutbar::Default().isVisible());
}

TEST_F(ToolBarTest, KeysPressTheirButtonsAndEscapeLeavesTheRace) {
    frmbutbar& bar = FlipToBar();
    // A key acts through its button, so with the ship button disabled S must open nothing.
    bar.cmdShip->setEnabled(false);
    test::TypeKey(bar, Qt::Key_S, "s");
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Unloaded);
    test::TypeKey(bar, Qt::Key_O, "o");  // the score button does nothing
    test::TypeKey(bar, Qt::Key_F, "F");
    EXPECT_EQ(OpenState(Screen::Finder), ScreenState::Open);
    test::HelpTopicRecorder help;
    test::TypeKey(bar, Qt::Key_Question, "?");
    EXPECT_EQ(help.topics, std::vector<std::int32_t>{60});
    bar.Move(1230, 450);
    test::ProcessEvents();
    test::TypeKey(bar, Qt::Key_Escape, QString(QChar(27)));
    test::ProcessEvents();
    // Escape unloads both the bar and the race window, so `bar` must not be used from here on.
    EXPECT_FALSE(frmbutbar::IsLoaded());
    EXPECT_FALSE(frmRace::IsLoaded());
    EXPECT_TRUE(frmRacePick::Default().isVisible());
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotButBar].Left, 1230);
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotButBar].Top, 450);
}

TEST_F(ToolBarTest, ItsOptionsButtonOpensTheOptionsWhoseBarSettingsLayItOutAgain) {
    // Both start at 0 so that each click below is a real change; a box already ticked would be
    // cleared by its click.
    CurrentPreferences().ToolBarOrientation = 0;
    CurrentPreferences().ToolBarOnTopOption = 0;
    frmbutbar& bar = FlipToBar();
    bar.cmdOPT->Press();
    ASSERT_TRUE(frmOptions::IsLoaded());
    frmOptions& options = frmOptions::Default();
    EXPECT_TRUE(options.isVisible());
    options.optV->click();
    EXPECT_EQ(bar.Caption(), "KR");
    EXPECT_EQ(bar.Height(), 7500);
    options.chkBarTop->click();
    EXPECT_TRUE(bar.windowFlags() & Qt::WindowStaysOnTopHint);
    options.optH->click();
    EXPECT_EQ(bar.Caption(), "Quorvane 3.5");
    // TearDown unloads only the bar, the race window and the race list; this one would merely be
    // hidden.
    frmOptions::UnloadDefault();
}

TEST_F(ToolBarTest, StaysOnTopOnlyAfterALayoutWhileShown) {
    CurrentPreferences().ToolBarOnTopOption = 1;
    frmbutbar& bar = FlipToBar();
    EXPECT_TRUE(bar.windowFlags() & Qt::WindowStaysOnTopHint);
    CurrentPreferences().ToolBarOnTopOption = 0;
    bar.Hide();
    EXPECT_TRUE(bar.windowFlags() & Qt::WindowStaysOnTopHint);  // nothing changes while hidden
    bar.Show();
    // The changed preference reaches the window flag through a layout made while the bar is
    // visible.
    bar.LayoutButtonBar();
    EXPECT_FALSE(bar.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ToolBarTest, ActivatedWhileAnotherHubIsShownItCloses) {
    const struct {
        const char* hub;
        std::function<void()> show;
    } cases[] = {
        {"race window", [] { frmRace::Default().Show(); }},
        {"race list", [] { frmRacePick::Default().Show(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hub);
        frmbutbar& bar = FlipToBar();
        // Leaves c.show() alone to decide which other hub is up when the bar is activated.
        frmRace::Default().Hide();
        c.show();
        // Cleared so that the 1 found afterwards can only come from this activation.
        Shell().WindowActivatedFlag = 0;
        bar.activateWindow();
        // activateWindow() is only a request to the window system, so the event is also sent
        // directly.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&bar, &activate);
        test::ProcessEvents();
        EXPECT_FALSE(frmbutbar::IsLoaded());
        EXPECT_EQ(Shell().WindowActivatedFlag, 1);
        frmRacePick::Default().Hide();
    }
}

}  // namespace
}  // namespace vk
