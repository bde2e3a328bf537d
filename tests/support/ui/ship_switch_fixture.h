// The fixture of the ship-switch tests: two own ships at an own planet with
// a starbase (or 400 ly apart), the ship left and the target, and the check
// that a way of switching keeps every open ship window on the new ship (or
// closes it: the hyperjump list, the task window) and changes no record of
// either. The ship screen's program runs every way; each other window's
// program runs its own ways with it.
#pragma once

#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <string>
#include "messages/ui/frmNote.h"
#include "messages/ui/message_ops.h"
#include "platform/controls.h"
#include "shell/shell_state.h"
#include "ships/cargo_transfer.h"
#include "ships/ship_orders.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmINFO.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/notes_auto.h"
#include "store/number_text.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/records.h"
#include "support/ui/program_state.h"
#include "support/ui/ship_switches.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "tools/ui/frmTask.h"
#include "ships/ui/stored_ship.h"

namespace vk::test {
namespace ship_switch_fixture {


constexpr int kRace = 3;
constexpr std::int16_t kHere = 10;    // own planet with a starbase where both ships stand
constexpr std::int16_t kNear = 11;    // 50 ly east of it
constexpr std::int16_t kJump = 12;    // 350 ly south of it: in the hyperjump band
constexpr std::int16_t kLeft = 50;    // current as the switch starts
constexpr std::int16_t kTarget = 60;  // the ship every way makes current
constexpr int kChosenTask = 3;     // chosen in the task window for the ship left
// The target's course ends 30 ly east, nearer planet 11 than its own planet:
// a lock on planets would snap it onto planet 11.
constexpr std::int16_t kTargetDx = 30;

// Both ships at planet 10, or the target 400 ly away from it (`apart`).
inline Universe SwitchUniverse(bool apart) {
    Universe u(kRace);
    const PlanetXY home = u.planetPosition(kHere);
    const auto at = [&](int dx, int dy) {
        return PlanetXY{static_cast<std::int16_t>(home.X + dx), static_cast<std::int16_t>(home.Y + dy)};
    };
    u.spec.planetXY[kNear] = at(50, 0);
    u.spec.planetXY[kJump] = at(0, -350);
    u.addPlanet(kHere);
    u.addStarbase(kHere);
    ShipRecord& left = u.addShip(kLeft, home.X, home.Y);
    left.WaypointDy = -20;
    left.FriendlyCode = "LFT";  // as the program writes it again: in upper case
    left.PlanetTransfer = PendingTransfer{.Supplies = 5, .TargetId = kHere};
    const PlanetXY targetAt = apart ? at(400, 400) : home;
    ShipRecord& target = u.addShip(kTarget, targetAt.X, targetAt.Y);
    target.WaypointDx = kTargetDx;
    target.FriendlyCode = "TGT";
    for (const ShipRecord& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});
    return u;
}

// A ship record's fields, readable where two differ.
inline std::string Transfer(const PendingTransfer& t) {
    return std::to_string(t.Neutronium) + "," + std::to_string(t.Tritanium) + "," + std::to_string(t.Duranium) + "," +
           std::to_string(t.Molybdenum) + "," + std::to_string(t.Colonists) + "," + std::to_string(t.Supplies) + "->" +
           std::to_string(t.TargetId);
}
inline std::string Fields(const ShipRecord& s) {
    const auto n = [](const char* name, int value) { return std::string(name) + "=" + std::to_string(value) + " "; };
    return n("id", s.Id) + n("owner", s.Owner) + "code='" + s.FriendlyCode + "' " + n("warp", s.Warp) +
           n("dx", s.WaypointDx) + n("dy", s.WaypointDy) + n("x", s.X) + n("y", s.Y) + n("engine", s.EngineType) +
           n("hull", s.Hull) + n("beam", s.BeamType) + n("beams", s.BeamCount) + n("bays", s.FighterBays) +
           n("torp", s.TorpedoType) + n("ammo", s.Ammunition) + n("tubes", s.TorpedoLaunchers) + n("mission", s.Mission) +
           n("enemy", s.PrimaryEnemy) + n("tow", s.TowTarget) + n("damage", s.Damage) + n("crew", s.Crew) +
           n("colonists", s.Colonists) + "name='" + s.Name + "' " + n("n", s.Neutronium) + n("t", s.Tritanium) +
           n("d", s.Duranium) + n("m", s.Molybdenum) + n("supplies", s.Supplies) + "planet:" + Transfer(s.PlanetTransfer) +
           " ship:" + Transfer(s.ShipTransfer) + " " + n("intercept", s.InterceptTarget) + n("mc", s.Megacredits);
}

// The way of switching of that name.
inline ShipSwitch ShipSwitchNamed(const std::string& name) {
    for (const ShipSwitch& way : ShipSwitches())
        if (name == way.name) return way;
    ADD_FAILURE() << "no way of switching named " << name;
    return {"", [](std::int16_t) {}};
}

// What the waypoint window shows as the switch starts.
enum class WaypointView { Main, Auto1 };

struct StoredShips {
    std::string left, target;
    ShipAutoRecord leftAuto, targetAuto;
};

class ShipSwitchFixture : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void TearDown() override { Unload(); }

    void Load(bool apart = false) {
        ResetProgramState();
        loaded_ = std::make_unique<LoadedUniverse>(SwitchUniverse(apart));
        WriteShipSwitchMessage(loaded_->gameFolder(), kRace, kTarget);
        ASSERT_TRUE(ships::MakeShipCurrent(kLeft));
    }
    void Unload() {
        UnloadAllWindows();
        loaded_.reset();
        ResetProgramState();
    }

    std::string Stored(std::int16_t id) const { return Fields(StoredShip(loaded_->gameFolder(), kRace, id)); }
    static ShipAutoRecord StoredAuto(std::int16_t id) {
        return ReadShipAuto(CurrentRecords().slots[DataSlot::Auto], id);
    }
    StoredShips Both() const { return {Stored(kLeft), Stored(kTarget), StoredAuto(kLeft), StoredAuto(kTarget)}; }

    // The ship screen on the ship left with the waypoint window (its view,
    // the task window opened on automatic waypoint 1 with a task chosen but
    // not entered, and the hyperjump list), the visual scan of that ship,
    // its transfer list, the fleet window and its note.
    static void OpenShipWindows(WaypointView view) {
        ships::ShowShipScreen();
        frmShip& screen = frmShip::Default();
        ASSERT_EQ(screen.lblID->Caption().toStdString(), "#" + StrForm(kLeft));
        TypeChar(screen, 'o');
        ASSERT_TRUE(frmWayPoint::IsLoaded());
        frmWayPoint& waypoints = frmWayPoint::Default();
        waypoints.optAW(1).click();
        waypoints.cmdTask->Press();
        ASSERT_TRUE(frmTask::IsLoaded());
        Q_EMIT frmTask::Default().taskl(kChosenTask).Click();
        if (view == WaypointView::Main) waypoints.optMain->click();
        waypoints.cmdHyper->Press();
        ASSERT_TRUE(frmHyper::IsLoaded());
        frmHyper& hyper = frmHyper::Default();
        ASSERT_TRUE(WaitFor([&] { return hyper.lstPlanet->ListCount() > 0; }));
        ships::ShowVisualScan(kLeft);
        ships::ShowTransferList();
        ShowFleetScreen(kLeft);
        messages::ShowShipNoteWindow(kLeft);
        ProcessEvents();
        ASSERT_TRUE(frmHyper::IsLoaded()) << "nothing but the switch closes the list";
    }

    // Every open ship window shows the target, or is closed.
    static void ExpectWindowsOnTarget() {
        if (IsOpen(Screen::Ship) && frmShip::Default().isVisible()) {
            EXPECT_EQ(frmShip::Default().lblID->Caption().toStdString(), "#" + StrForm(kTarget));
        }
        EXPECT_FALSE(frmHyper::IsLoaded() && frmHyper::Default().isVisible()) << "the list built for the ship left";
        EXPECT_FALSE(frmTask::IsLoaded() && frmTask::Default().isVisible()) << "the task window of the ship left";
        EXPECT_NE(OpenState(Screen::Task), ScreenState::Open) << "the task window of the ship left";
        if (IsOpen(Screen::VisualScan) && frmVScan::IsLoaded()) {
            EXPECT_EQ(frmVScan::Default().ScannedShipId, kTarget);
        }
        if (frmINFO::IsLoaded() && frmINFO::Default().isVisible()) {
            const TransferSummary shown = DescribeTransfer(CurrentRecords().WorkShip);
            EXPECT_EQ(frmINFO::Default().lblStatus->Caption().toStdString(), shown.status);
            EXPECT_EQ(frmINFO::Default().lblTarget->Caption().toStdString(), shown.target);
        }
        if (IsOpen(Screen::ShipNote) && frmNoteS::IsLoaded()) {
            EXPECT_EQ(frmNoteS::Default().ShipId, kTarget);
        }
    }

    // An order the hyperjump list still open is given: its Set Course.
    static void SetCourseInAnOpenHyperjumpList() {
        if (!frmHyper::IsLoaded()) return;
        frmHyper& hyper = frmHyper::Default();
        if (hyper.lstPlanet->ListCount() > 0) hyper.lstPlanet->SetListIndex(0);
        ScriptedMsgBox no({platform::MsgAnswer::No, platform::MsgAnswer::No});
        hyper.cmdEnter->Press();
    }

    // An order the task window still open is given: its Enter.
    static void EnterInAnOpenTaskWindow() {
        if (frmTask::IsLoaded() && frmTask::Default().isVisible()) frmTask::Default().cmdEnter->Press();
    }

    // The waypoint window's main view without a lock, one step east: the
    // target's course.
    static void OrderInTheWaypointWindow() {
        if (!frmWayPoint::IsLoaded() || !frmWayPoint::Default().isVisible()) return;
        frmWayPoint& waypoints = frmWayPoint::Default();
        waypoints.optMain->click();
        waypoints.optNone->click();
        ScriptedMsgBox no({platform::MsgAnswer::No});
        PressKey(waypoints, Qt::Key_Right);
    }

    // `way` with every ship window open on the ship left: the windows then
    // show the target or are closed; the switch changes no record of either
    // ship (the ship left as written, the target as read, and as written
    // once left); the waypoint window's order goes to the target alone.
    void ExpectWindowsFollow(const ShipSwitch& way, WaypointView view) {
        Unload();
        Load();
        if (HasFatalFailure()) return;
        OpenShipWindows(view);
        if (HasFatalFailure()) return;
        const StoredShips start = Both();
        const ShipRecord targetAtStart = StoredShip(loaded_->gameFolder(), kRace, kTarget);
        way.go(kTarget);
        ProcessEvents();
        ASSERT_EQ(CurrentRecords().CurrentShipId, kTarget);
        ExpectWindowsOnTarget();
        EXPECT_EQ(Stored(kLeft), start.left) << "the ship left";
        EXPECT_EQ(StoredAuto(kLeft), start.leftAuto) << "the ship left";
        EXPECT_EQ(Fields(CurrentRecords().WorkShip), start.target) << "the target as current";
        EXPECT_EQ(CurrentNotesAuto().WorkShipAuto, start.targetAuto) << "the target as current";
        WriteShownShip();
        EXPECT_EQ(Stored(kTarget), start.target) << "the target once left";
        EXPECT_EQ(StoredAuto(kTarget), start.targetAuto) << "the target once left";

        SetCourseInAnOpenHyperjumpList();
        EnterInAnOpenTaskWindow();
        const bool ordered = frmWayPoint::IsLoaded() && frmWayPoint::Default().isVisible();
        OrderInTheWaypointWindow();
        WriteShownShip();
        EXPECT_EQ(Stored(kLeft), start.left) << "an order after the switch";
        EXPECT_EQ(StoredAuto(kLeft), start.leftAuto) << "an order after the switch";
        EXPECT_EQ(StoredAuto(kTarget), start.targetAuto) << "no task of the ship left on the target";
        ShipRecord expected = targetAtStart;
        if (ordered) expected.WaypointDx = static_cast<std::int16_t>(kTargetDx + 1);
        EXPECT_EQ(Stored(kTarget), Fields(expected)) << "the order in the waypoint window";
    }

    // The ways of those names, each with the waypoint window on either view.
    void ExpectWaysFollow(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            for (WaypointView view : {WaypointView::Main, WaypointView::Auto1}) {
                SCOPED_TRACE(std::string(name) +
                             (view == WaypointView::Main ? ", main waypoint shown" : ", automatic waypoint 1 shown"));
                ExpectWindowsFollow(ShipSwitchNamed(name), view);
            }
        }
    }

    std::unique_ptr<LoadedUniverse> loaded_;
    platform::HandClock hand_;  // no timer ticks by itself meanwhile
};

}  // namespace ship_switch_fixture
using ship_switch_fixture::ShipSwitchFixture;
}  // namespace vk::test
