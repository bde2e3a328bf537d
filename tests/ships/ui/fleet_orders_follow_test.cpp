// The fleet window's orders go to the ship chosen in its list and to no
// other: with the ship screen, the waypoint window, the transfer list and a
// visual scan open on the current ship (which holds orders not yet written)
// and a fleet order given to another ship, the current ship stays current
// with its own orders, and every open window shows what it would show were
// it opened now.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/message_box.h"
#include "shell/ui/shell_ops.h"
#include "ships/ship_orders.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmINFO.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/ui/stored_ship.h"
#include "store/notes_auto.h"
#include "store/record_access.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/ship_switch_fixture.h"
#include "support/ui/window_face.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace fleet_orders_follow_test {
namespace {

using test::ship_switch_fixture::Fields;

constexpr int kRace = 3;
constexpr std::int16_t kCurrent = 50;   // the ship the screens show
constexpr std::int16_t kOrdered = 60;   // the fleet's ship given the orders
constexpr std::int16_t kTowed = 61;     // with both, to be towed
constexpr std::int16_t kNear = 62;      // 100 ly east, to be intercepted
constexpr std::int16_t kJump = 63;      // 350 ly south: at hyperjump distance
constexpr std::int16_t kWarpOfCurrent = 3;  // chosen on the ship screen, not yet written

test::Universe FleetUniverse() {
    test::Universe u(kRace);
    const test::PlanetXY home = u.planetPosition(10);
    u.addPlanet(10);
    ShipRecord& current = u.addShip(kCurrent, home.X, home.Y);
    current.WaypointDy = -20;
    current.FriendlyCode = "CUR";
    u.addShip(kOrdered, home.X, home.Y).FriendlyCode = "ORD";
    u.addShip(kTowed, home.X, home.Y).FriendlyCode = "TOW";
    u.addShip(kNear, static_cast<std::int16_t>(home.X + 100), home.Y).FriendlyCode = "NEA";
    u.addShip(kJump, home.X, static_cast<std::int16_t>(home.Y - 350)).FriendlyCode = "JMP";
    for (const ShipRecord& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});
    return u;
}

// What the dialogs of an order answer.
struct Answers {
    MissionAnswer mission{};
    std::optional<std::int16_t> number;  // the number dialog: a tow or intercept target, a warp
    std::int16_t enemy = 0;
    std::vector<platform::MsgAnswer> questions;
};

Answers MissionAnswered(MissionAnswer mission, std::optional<std::int16_t> number = std::nullopt,
                        std::vector<platform::MsgAnswer> questions = {}) {
    Answers answers;
    answers.mission = mission;
    answers.number = number;
    answers.questions = std::move(questions);
    return answers;
}
Answers NumberAnswered(std::int16_t number) {
    Answers answers;
    answers.number = number;
    return answers;
}
Answers EnemyAnswered(std::int16_t enemy) {
    Answers answers;
    answers.enemy = enemy;
    return answers;
}

// An order of the fleet window to the ship chosen in its list.
struct FleetOrder {
    const char* name;
    std::int16_t ship;
    Answers answers;
    std::function<void(frmFleet&)> give;
    std::function<void(ShipRecord&)> expected;  // what the order makes of the ship's record
    bool wholeFleet = false;                    // the current ship, in the fleet, takes it too
};

void Key(frmFleet& fleet, char c) { test::TypeChar(fleet, c); }

const std::vector<FleetOrder>& Orders() {
    static const std::vector<FleetOrder> orders{
        {"a mission", kOrdered, MissionAnswered({1, 0, 0}), [](frmFleet& f) { Key(f, 'm'); },
         [](ShipRecord& s) { s.Mission = 1; }},
        {"no change of mission", kOrdered, MissionAnswered({0, 0, 0}), [](frmFleet& f) { Key(f, 'm'); },
         [](ShipRecord&) {}},
        {"tow", kOrdered, MissionAnswered({7, 0, 0}, kTowed), [](frmFleet& f) { Key(f, 'm'); },
         [](ShipRecord& s) {
             s.Mission = 7;
             s.TowTarget = kTowed;
         }},
        {"intercept", kOrdered, MissionAnswered({8, 0, 0}, kNear), [](frmFleet& f) { Key(f, 'm'); },
         [](ShipRecord& s) {
             s.Mission = 8;
             s.InterceptTarget = kNear;
             s.WaypointDx = 100;
         }},
        {"intercept at hyperjump distance, HYP taken", kOrdered,
         MissionAnswered({8, 0, 0}, kJump, {platform::MsgAnswer::Yes}),
         [](frmFleet& f) { Key(f, 'm'); },
         [](ShipRecord& s) {
             s.Mission = 8;
             s.InterceptTarget = kJump;
             s.WaypointDy = -350;
             s.FriendlyCode = "HYP";
         }},
        {"intercept at hyperjump distance, HYP refused", kOrdered,
         MissionAnswered({8, 0, 0}, kJump, {platform::MsgAnswer::No}),
         [](frmFleet& f) { Key(f, 'm'); },
         [](ShipRecord& s) {
             s.Mission = 8;
             s.InterceptTarget = kJump;
             s.WaypointDy = -350;
         }},
        {"an extended mission", kOrdered, MissionAnswered({25, kNear, kTowed}), [](frmFleet& f) { Key(f, 'm'); },
         [](ShipRecord& s) {
             s.Mission = 25;
             s.InterceptTarget = kNear;
             s.TowTarget = kTowed;
         }},
        {"an enemy", kOrdered, EnemyAnswered(6), [](frmFleet& f) { Key(f, 'e'); },
         [](ShipRecord& s) { s.PrimaryEnemy = 6; }},
        {"a warp", kOrdered, NumberAnswered(7), [](frmFleet& f) { Key(f, 'w'); }, [](ShipRecord& s) { s.Warp = 7; }},
        {"a waypoint typed (30 ly east, 40 north) and pasted", kOrdered, {},
         [](frmFleet& f) {
             Key(f, 'x');
             Key(f, '[');
         },
         [](ShipRecord& s) {
             s.WaypointDx = 30;
             s.WaypointDy = 40;
         }},
        {"a waypoint typed and given to the whole fleet", kOrdered, {},
         [](frmFleet& f) {
             Key(f, 'x');
             f.cmdAppAll->click();
         },
         [](ShipRecord& s) {
             s.WaypointDx = 30;
             s.WaypointDy = 40;
         },
         true},
        {"a friendly code typed", kOrdered, {},
         [](frmFleet& f) {
             Key(f, 'f');
             for (char c : std::string("HYP")) Key(f, c);
             test::PressKey(f, Qt::Key_Return);
         },
         [](ShipRecord& s) { s.FriendlyCode = "HYP"; }},
        {"a warp to the current ship itself", kCurrent, NumberAnswered(7), [](frmFleet& f) { Key(f, 'w'); },
         [](ShipRecord& s) { s.Warp = 7; }},
    };
    return orders;
}

class FleetOrdersFollow : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void TearDown() override { Unload(); }

    void Load() {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(FleetUniverse());
        ASSERT_TRUE(ships::MakeShipCurrent(kCurrent));
        home_ = CurrentRaceTables().ships[kCurrent];
    }
    void Unload() {
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

    ShipRecord Stored(std::int16_t id) const { return test::StoredShip(loaded_->gameFolder(), kRace, id); }

    // The windows a fresh opening shows: the ship screen with its waypoint
    // window, the visual scan of the ship given the order, the transfer
    // list, and the fleet window at the ships' place.
    static void OpenShipWindows() {
        ships::ShowShipScreen();
        test::TypeChar(frmShip::Default(), 'o');
        ASSERT_TRUE(frmWayPoint::IsLoaded());
        ships::ShowVisualScan(kOrdered);
        ships::ShowTransferList();
        ShowFleetScreen(kCurrent);
        test::ProcessEvents();
    }

    static std::vector<std::pair<std::string, std::vector<std::string>>> Faces() {
        std::vector<std::pair<std::string, std::vector<std::string>>> faces;
        const auto add = [&faces](const char* name, QWidget& window) {
            faces.emplace_back(name, test::WindowFace(window));
        };
        add("ship screen", frmShip::Default());
        add("waypoint window", frmWayPoint::Default());
        add("visual scan", frmVScan::Default());
        add("transfer list", frmINFO::Default());
        std::vector<std::string> lines;
        const platform::ListBox& list = *frmFleet::Default().lstShip;
        for (int i = 0; i < list.ListCount(); ++i) lines.push_back(list.List(i).toStdString());
        faces.emplace_back("fleet list", lines);
        return faces;
    }

    // The open windows, then the same windows closed and opened again.
    void ExpectWindowsAsOpenedNow() {
        const auto kept = Faces();
        WriteShownShip();  // what the ship screen's Close writes
        for (platform::Form* form : platform::LoadedForms()) form->Unload();
        test::ProcessEvents();
        ASSERT_EQ(CurrentRecords().CurrentShipId, kCurrent);
        OpenShipWindows();
        if (HasFatalFailure()) return;
        const auto fresh = Faces();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(test::FaceDifferences(kept[i].second, fresh[i].second), std::vector<std::string>{})
                << kept[i].first << ", kept open | opened now";
        }
    }

    void ExpectOrderFollowed(const FleetOrder& order) {
        SCOPED_TRACE(order.name);
        Unload();
        Load();
        if (HasFatalFailure()) return;
        OpenShipWindows();
        if (HasFatalFailure()) return;
        // Orders of the current ship not yet written: a warp and a course.
        frmShip::Default().cbWarp->SetListIndex(kWarpOfCurrent);
        frmWayPoint& waypoints = frmWayPoint::Default();
        waypoints.optNone->click();
        test::PressKey(waypoints, Qt::Key_Right);
        waypoints.optPlanet->click();
        ShipRecord current = CurrentRecords().WorkShip;
        ASSERT_EQ(current.Warp, kWarpOfCurrent);
        ASSERT_EQ(current.WaypointDx, 1);
        const ShipAutoRecord currentAuto = CurrentNotesAuto().WorkShipAuto;
        ShipRecord ordered = Stored(order.ship);

        const Answers& a = order.answers;
        auto missions = test::Override(&ships::AskMission, [&a] { return a.mission; });
        auto numbers = test::Override(&shell::AskNumber, [&a](std::string_view, std::int16_t) { return a.number; });
        auto enemies = test::Override(&ships::AskPrimaryEnemy, [&a] { return std::optional<std::int16_t>(a.enemy); });
        auto points = test::Override(&ships::AskCoordinates, [this] {
            return std::optional<MapPoint>(MapPoint{home_.X + 30, home_.Y + 40});
        });
        test::ScriptedMsgBox questions(a.questions);
        frmFleet& fleet = frmFleet::Default();
        ASSERT_TRUE(test::ActivateWindow(fleet));
        for (std::size_t i = 0; i < fleet.FleetOrder.size(); ++i)
            if (fleet.FleetOrder[i] == order.ship) fleet.lstShip->SetListIndex(static_cast<int>(i) + 1);
        ASSERT_EQ(fleet.SelectedShip, order.ship);
        fleet.lstShip->setFocus();
        order.give(fleet);
        test::ProcessEvents();
        EXPECT_EQ(questions.requests().size(), a.questions.size()) << "the questions of the order";

        EXPECT_EQ(CurrentRecords().CurrentShipId, kCurrent);
        if (order.ship == kCurrent || order.wholeFleet) order.expected(current);
        EXPECT_EQ(Fields(CurrentRecords().WorkShip), Fields(current)) << "the current ship with its own orders";
        EXPECT_TRUE(CurrentNotesAuto().WorkShipAuto == currentAuto) << "its automatic waypoints";
        if (order.ship != kCurrent) {
            order.expected(ordered);
            EXPECT_EQ(Fields(Stored(order.ship)), Fields(ordered)) << "the ship given the order";
        }
        ExpectWindowsAsOpenedNow();
        EXPECT_EQ(Fields(Stored(kCurrent)), Fields(current)) << "the current ship as written";
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
    ShipEntry home_{};
    platform::HandClock hand_;  // no timer ticks by itself meanwhile
};

TEST_F(FleetOrdersFollow, EveryOpenWindowShowsTheCurrentShipAfterEveryFleetOrder) {
    for (const FleetOrder& order : Orders()) {
        ExpectOrderFollowed(order);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace fleet_orders_follow_test
}  // namespace vk
