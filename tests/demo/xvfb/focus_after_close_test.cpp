// The focus back where the player was, in the demo game under a window
// manager with another program's window on the display: the player opens a
// question or a window from a window, types, clicks into the other program
// and back into the question or window, and closes it by its key (Return,
// Escape). The window the player came from is then active, and the next key
// goes to it, never to the other program.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <functional>

#include "platform/form.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmMIssion.h"
#include "support/demo_game.h"
#include "support/ui/window_catalogue.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_manager_focus.h"

namespace vk::focus_after_close_test {

namespace catalogue = test::catalogue;

struct Case {
    const char* what;
    const char* window;    // the question or window the player closes
    const char* cameFrom;  // the window the player opened it from
    bool modal;
    std::function<void()> open;  // as the player opens it, from the race loaded
    const char* typed;           // what the player types into it first
    Qt::Key closing;
};

// The fleet window at the home planet, its mission asked ("m") and the tow
// chosen: the tow's ship is asked for next.
void TowPrompt() {
    frmFleet& fleet = catalogue::FleetWindow();
    test::WhenFormShown("frmMIssion", [](platform::Form& mission) {
        test::ActivateWindow(mission);
        static_cast<frmMIssion&>(mission).cmdMission(7).click();
    }, true);
    test::TypeChar(fleet, 'm');
}

const Case kCases[] = {
    {"the ship's name (Enter Data)", "frmGetStr", "frmShip", true,
     [] { test::TypeChar(catalogue::ShipScreenOn(test::kDemoTorpedoShip), 'n'); }, "Lancer II", Qt::Key_Return},
    {"the friendly-code question", "frmFcode", "frmShip", true,
     [] { test::TypeChar(catalogue::ShipScreenOn(test::kDemoTorpedoShip), 'f'); }, "abc", Qt::Key_Return},
    {"the tow prompt", "frmGetInt", "frmFleet", true, &TowPrompt, "5", Qt::Key_Return},
    {"the coordinate dialog", "frmXY", "frmFleet", true, [] { test::TypeChar(catalogue::FleetWindow(), 'x'); },
     "1000\r1000\r", Qt::Key_Return},
    {"the structures window", "frmBuild", "frmPlanet", false, [] { catalogue::FromPlanetScreen('j'); }, "", Qt::Key_Escape},
    {"the survey", "frmSurvey", "frmPlanet", false, [] { catalogue::FromPlanetScreen('q'); }, "", Qt::Key_Escape},
    {"the waypoint window", "frmWayPoint", "frmShip", false, [] { catalogue::WaypointWindow(); }, "", Qt::Key_Escape},
    {"the ship screen", "frmShip", "frmRace", false, [] { catalogue::FromRace('s'); }, "", Qt::Key_Escape},
    {"a planet's note", "frmNote", "frmPlanet", false, [] { catalogue::FromPlanetScreen('\''); }, "seen", Qt::Key_Escape},
};

// The player types into the window, clicks into the other program and back
// into the window, and presses the key that closes it.
void TypeLeaveComeBackAndClose(platform::Form& window, const Case& c, test::OtherProgram& other) {
    if (!test::ClickIntoWindow(window)) ADD_FAILURE() << c.window << " never became active";
    for (const char* typed = c.typed; *typed; ++typed) {
        if (*typed == '\r') test::PressKey(window, Qt::Key_Return);
        else test::TypeChar(window, *typed);
    }
    if (!other.Click() || !test::ClickIntoWindow(window)) ADD_FAILURE() << c.window << " was not made active again";
    test::PressKey(window, c.closing);
}

TEST(FocusAfterClose, TheWindowThePlayerCameFromIsActiveAfterAQuestionOrWindowLeftForAnotherProgram) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::DemoRace demo;
    test::OtherProgram other;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        demo.Load();
        const auto walk = [&c, &other](platform::Form& window) { TypeLeaveComeBackAndClose(window, c, other); };
        {
            const test::UnansweredModalWatch watch;
            if (c.modal) test::WhenFormShown(c.window, walk, true);
            c.open();
            if (!c.modal) walk(catalogue::Shown(c.window));
            test::ProcessEvents();
            test::CancelPendingSteps();
        }
        EXPECT_EQ(test::ShownForm(c.window), nullptr) << c.window << " is still shown";
        platform::Form* from = test::ShownForm(c.cameFrom);
        ASSERT_NE(from, nullptr) << c.cameFrom << " is not shown";
        EXPECT_TRUE(test::KeysGoTo(*from)) << "the keys go to " << other.WhereKeysGo();
    }
}

}  // namespace vk::focus_after_close_test
