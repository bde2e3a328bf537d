// A window closed together with its companion, in the demo game under a
// window manager with another program's window on the display: the player
// works in the companion (the chart's panel, the combat simulator, the Set
// Waypoint window), goes to the other program and back into it, and closes
// the window it belongs to by the window's close box. Both close, the window
// the player came from is active, and the next key goes to it, never to the
// other program.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <functional>

#include "platform/form.h"
#include "support/ui/window_catalogue.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_manager_close.h"
#include "support/ui/window_manager_focus.h"

namespace vk::companion_close_test {

namespace catalogue = test::catalogue;

struct Pair {
    const char* what;
    const char* window;     // the window the player closes
    const char* companion;  // the window closed with it, where the player works
    std::function<void()> open;
};

const Pair kPairs[] = {
    {"the chart with its panel", "frmChart", "frmChartPan", [] { catalogue::FromRace('c'); }},
    {"the combat player with the simulator", "frmVCR", "frmSIM", [] { catalogue::FromRaceThen('v', "frmVCR", 'i'); }},
    {"the ship screen with Set Waypoint", "frmShip", "frmWayPoint", [] { catalogue::WaypointWindow(); }},
};

struct Closing {
    const char* what;
    std::function<void(platform::Form&)> close;
};

const Closing kClosings[] = {
    {"the close box", [](platform::Form& window) { EXPECT_TRUE(test::CloseByWindowManager(window)); }},
    {"a close from the window system", [](platform::Form& window) { window.close(); }},
};

TEST(CompanionClose, AWindowClosedWithItsActiveCompanionLeavesTheWindowThePlayerCameFromActive) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::DemoRace demo;
    test::OtherProgram other;
    for (const Pair& pair : kPairs) {
        for (const Closing& closing : kClosings) {
            SCOPED_TRACE(std::string(pair.what) + ", " + closing.what);
            demo.Load();
            platform::Form& from = catalogue::RaceWindow();
            ASSERT_TRUE(test::ClickIntoWindow(from));
            pair.open();
            platform::Form& window = catalogue::Shown(pair.window);
            platform::Form& companion = catalogue::Shown(pair.companion);
            ASSERT_TRUE(test::ClickIntoWindow(companion));
            ASSERT_TRUE(other.Click());
            ASSERT_TRUE(test::ClickIntoWindow(companion));
            closing.close(window);
            EXPECT_TRUE(test::WaitFor([&] { return !test::ShownForm(pair.window) && !test::ShownForm(pair.companion); }))
                << pair.window << " or " << pair.companion << " is still shown";
            EXPECT_TRUE(test::KeysGoTo(from)) << "the keys go to " << other.WhereKeysGo();
        }
    }
}

}  // namespace vk::companion_close_test
