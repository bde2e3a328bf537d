// A mission question left without a choice, on the ship screen, in the
// fleet window and for an automatic waypoint: the mission dialog closed, or
// a tow or an intercept chosen and the question for its ship then left (the
// picker, the number dialog): the mission, its targets and every other order
// stay as they were.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "ships/ui/frmMIssion.h"
#include "ships/ui/frmWayPoint.h"
#include "store/notes_auto.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "support/ui/race_records.h"
#include "support/ui/window_catalogue.h"
#include "support/ui/window_helpers.h"

namespace vk::mission_left_unanswered_test {

constexpr int kNoMission = -1;  // the mission dialog itself is left
constexpr int kTow = 7, kIntercept = 8;

struct Case {
    std::string window;    // "frmShip", "frmFleet" or "frmWayPoint"
    int mission;           // the mission button clicked, or kNoMission
    std::string left;      // the window left without a choice
    const char* way;       // how: a catalogue way word
};

// The ship screen on the Lancer (towing the carrier), the fleet window on
// the scout (intercepting it), or the Lancer's first automatic waypoint
// (intercepting it), as the starting state leaves them.
const test::StartingState& MissionsWithTargets() {
    static const std::vector<test::StartingState> states = test::StartingStates();
    for (const test::StartingState& state : states)
        if (state.name == "missions with targets") return state;
    throw std::logic_error("no starting state with missions and their targets");
}

// The window opened as the player opens it.
void Open(const std::string& window) {
    if (window == "frmShip") test::catalogue::ShipScreenOn(test::kDemoTorpedoShip);
    else if (window == "frmFleet") test::catalogue::FleetWindow();
    else test::catalogue::WaypointWindow().optAW(1).click();
}

// Asks for the mission as the player does: a click on the ship screen's
// mission, the fleet window's "m", the waypoint window's Mission.
void AskMission(const std::string& window) {
    if (window == "frmShip") test::catalogue::ClickLabel(*frmShip::Default().lblMIssion);
    else if (window == "frmFleet") test::catalogue::Key("frmFleet", 'm');
    else test::catalogue::Click("frmWayPoint", "cmdMission");
}

std::string TaskLibrary() { return TaskFileName(CurrentSession().race); }

std::string Row(const Case& c) {
    const std::string chosen = c.mission == kNoMission ? "nothing chosen" : "mission " + std::to_string(c.mission);
    return c.window + ", " + chosen + ", " + c.left + " left by " + c.way;
}

TEST(MissionLeftUnanswered, LeavesTheMissionAndItsTargetsAsTheyWere) {
    const std::vector<Case> cases = {
        {"frmShip", kNoMission, "frmMIssion", "esc"},
        {"frmShip", kNoMission, "frmMIssion", "box"},
        {"frmShip", kTow, "frmPickShip", "box"},
        {"frmShip", kTow, "frmPickShip", "cmdCancel"},
        {"frmShip", kTow, "frmPickShip", "g"},
        {"frmShip", kIntercept, "frmGetInt", "box"},
        {"frmFleet", kNoMission, "frmMIssion", "esc"},
        {"frmFleet", kNoMission, "frmMIssion", "box"},
        {"frmFleet", kTow, "frmGetInt", "box"},
        {"frmFleet", kIntercept, "frmGetInt", "box"},
        {"frmWayPoint", kNoMission, "frmMIssion", "esc"},
        {"frmWayPoint", kNoMission, "frmMIssion", "box"},
        {"frmWayPoint", kTow, "frmGetInt", "box"},
        {"frmWayPoint", kIntercept, "frmGetInt", "box"},
    };
    test::DemoRace demo;
    for (const Case& c : cases) {
        SCOPED_TRACE(Row(c));
        demo.Load(MissionsWithTargets());
        Open(c.window);
        const test::FolderFiles before = demo.OrdersInForce();
        bool left = false;
        if (c.mission != kNoMission) {
            test::WhenFormShown("frmMIssion", [&c](platform::Form&) {
                frmMIssion::Default().cmdMission(c.mission).click();
            }, true);
        }
        test::WhenFormShown(c.left, [&c, &left](platform::Form& question) {
            left = true;
            test::LeaveBy(question, test::catalogue::Ways({c.way}).front());
        }, true);
        AskMission(c.window);
        test::ProcessEvents();
        test::CancelPendingSteps();
        EXPECT_TRUE(left) << c.left << " was never shown";
        test::FolderFiles after = demo.OrdersInForce();
        // The waypoint window lays the task library out (ten empty tasks) where
        // there is none yet: a default, no record of the player's.
        if (!before.count(TaskLibrary())) after.erase(TaskLibrary());
        EXPECT_EQ(test::FileDifferences(before, after), "");
    }
}

// "No Change to Mission" pressed: the ship screen and the fleet window
// leave the mission and its targets as they were; the automatic waypoint
// (intercepting the carrier) loses its mission and its target, and nothing
// else changes.
TEST(MissionLeftUnanswered, NoChangeToMissionKeepsTheShipsMissionAndTakesTheWaypointsOff) {
    struct NoChange {
        std::string window;
        bool waypointCleared;
    };
    const NoChange cases[] = {{"frmShip", false}, {"frmFleet", false}, {"frmWayPoint", true}};
    test::DemoRace demo;
    for (const NoChange& c : cases) {
        SCOPED_TRACE(c.window);
        demo.Load(MissionsWithTargets());
        Open(c.window);
        const test::FolderFiles before = demo.OrdersInForce();
        test::WorkingRecords expected = test::CurrentWorkingRecords();
        ASSERT_EQ(expected.shipAuto.Mission[0], kIntercept);
        ASSERT_GE(expected.shipAuto.MissionTarget[0], 1);
        if (c.waypointCleared) expected.shipAuto.Mission[0] = expected.shipAuto.MissionTarget[0] = 0;
        bool pressed = false;
        test::WhenFormShown("frmMIssion", [&pressed](platform::Form&) {
            pressed = true;
            frmMIssion::Default().cmdMission(0).click();
        }, true);
        AskMission(c.window);
        test::ProcessEvents();
        test::CancelPendingSteps();
        EXPECT_TRUE(pressed) << "the mission dialog was never shown";
        test::FolderFiles after = demo.OrdersInForce();
        if (!before.count(TaskLibrary())) after.erase(TaskLibrary());
        EXPECT_EQ(test::FileDifferences(test::OrdersInForce(before, expected), after), "");
        if (c.waypointCleared) {
            frmWayPoint& waypoints = frmWayPoint::Default();
            EXPECT_EQ(platform::ToAnsi(waypoints.lblMIssion->Caption()), ShipMissionNameShort(0) + " ");
            EXPECT_FALSE(waypoints.lblAuxMission->isVisibleTo(&waypoints)) << "the target still shown";
        }
    }
}

}  // namespace vk::mission_left_unanswered_test
