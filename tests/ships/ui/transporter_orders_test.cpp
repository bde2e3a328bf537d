// The transporters and jettison opened after the player gave the ship
// orders, then left without a move: the orders stand, on the working ship
// and in its records once the ship is left; a cancel of an older transfer
// the player was told of stands too, with no empty order in its place; and
// the ship screen behind a cargo window shows what a fresh opening shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "ships/cargo_fixture.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/ship_orders_check.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/ui/stored_ship.h"
#include "store/notes_auto.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace transporter_orders_test {

constexpr std::int16_t kAtWildPlanet = 12;  // an own ship over the planet nobody owns
constexpr const char* kForeignName = "STRANGER [ 300 ]";

test::Universe Universe() {
    test::Universe u = test::CargoUniverse();
    const auto wild = u.planetPosition(test::kWildPlanet);
    ShipRecord& ship = u.addShip(kAtWildPlanet, wild.X, wild.Y, 15);
    ship.Neutronium = 40;
    ship.Duranium = 30;
    u.setPosition(kAtWildPlanet, {wild.X, wild.Y, ship.Owner, 150});
    // Codes as a write leaves them, so that a fresh opening (after the
    // screen's Close wrote the ship) shows the same code.
    for (ShipRecord& own : u.ships) own.FriendlyCode = "ABC";
    return u;
}

void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// A left click released on a cargo window's arrow grid, at a point in twips.
void ClickGrid(QWidget& window, int xTwips, int yTwips) {
    auto* grid = window.findChild<platform::PictureBox*>("ImgMain");
    ASSERT_NE(grid, nullptr);
    const QPointF at(xTwips / 15.0, yTwips / 15.0);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid, &release);
}

// --- the orders given before a cargo window opens ------------------------------------

frmWayPoint& OpenWaypoints(frmShip& screen) {
    test::TypeChar(screen, 'o');
    return frmWayPoint::Default();
}

// No lock, the main waypoint selected.
frmWayPoint& MainWaypointWithoutLock(frmShip& screen) {
    frmWayPoint& w = OpenWaypoints(screen);
    test::TypeChar(w, 'n');
    test::TypeChar(w, 'm');
    return w;
}

void TypeInto(platform::TextBox& box, const std::string& text) {
    box.setFocus();
    box.SelectAll();
    QTest::keyClicks(&box, QString::fromStdString(text));
}

// `given` tells that the order reached the working ship (a course near a
// planet may have been put onto it).
struct Order {
    const char* what;
    std::function<void(frmShip&)> give;
    std::function<bool(const ShipRecord&, const ShipAutoRecord&)> given;
};

const Order kOrders[] = {
    {"a course by the waypoint window's arrow keys",
     [](frmShip& screen) {
         frmWayPoint& w = MainWaypointWithoutLock(screen);
         for (int i = 0; i < 3; ++i) test::PressKey(w, Qt::Key_Right, Qt::ShiftModifier);
         test::PressKey(w, Qt::Key_Up);
     },
     [](const ShipRecord& s, const ShipAutoRecord&) { return s.WaypointDx != 0 || s.WaypointDy != 0; }},
    {"a course typed into Enter (X,Y)",
     [](frmShip& screen) {
         frmWayPoint& w = MainWaypointWithoutLock(screen);
         const ShipRecord& ship = CurrentRecords().WorkShip;
         const std::string x = std::to_string(ship.X + 77), y = std::to_string(ship.Y - 33);
         test::WhenShown<frmXY>([x, y](frmXY& xy) {
             TypeInto(*xy.numX, x);
             TypeInto(*xy.numY, y);
             xy.cmdEnter->Press();
         });
         test::TypeChar(w, 'e');
     },
     [](const ShipRecord& s, const ShipAutoRecord&) { return s.WaypointDx != 0 || s.WaypointDy != 0; }},
    {"an automatic waypoint switched on and its course",
     [](frmShip& screen) {
         frmWayPoint& w = OpenWaypoints(screen);
         Click(&w.optAW(1));
         Click(w.chkOnOff);
         test::TypeChar(w, 'n');
         test::TypeChar(w, 'm');
         for (int i = 0; i < 2; ++i) test::PressKey(w, Qt::Key_Right, Qt::ShiftModifier);
     },
     [](const ShipRecord& s, const ShipAutoRecord& a) { return s.WaypointDx != 0 && a.On[0] == 1; }},
    {"warp",
     [](frmShip& screen) {
         test::TypeChar(screen, 'w');
         test::PressKey(screen, Qt::Key_Down);
         test::PressKey(screen, Qt::Key_Down);
     },
     [](const ShipRecord& s, const ShipAutoRecord&) { return s.Warp == 7; }},  // from warp 5
    {"mission",
     [](frmShip& screen) {
         auto mission = test::Override(&ships::AskMission, [] { return MissionAnswer{4, 0, 0}; });
         Click(screen.lblMIssion);
     },
     [](const ShipRecord& s, const ShipAutoRecord&) { return s.Mission == 4; }},
    {"friendly code",
     [](frmShip& screen) {
         auto code = test::Override(&ships::AskFriendlyCode,
                                    [](ships::CodeFor, std::string_view, const platform::Form*) {
                                        return std::optional<std::string>("QRS");
                                    });
         test::TypeChar(screen, 'f');
     },
     [](const ShipRecord& s, const ShipAutoRecord&) { return s.FriendlyCode == "QRS"; }},
    {"primary enemy",
     [](frmShip& screen) {
         test::TypeChar(screen, 'e');
         test::PressKey(screen, Qt::Key_Down);
         test::PressKey(screen, Qt::Key_Down);
     },
     [](const ShipRecord& s, const ShipAutoRecord&) { return s.PrimaryEnemy == 2; }},
};

// --- the cargo windows and their openers ----------------------------------------------

enum class Kind { PlanetSide, ShipSide, Jettison };

struct Opener {
    const char* what;
    std::int16_t ship;  // the ship the window is opened for
    Kind kind;
    // Opens the window (modal: the script set up before runs in it).
    std::function<void(frmShip&)> open;
    const char* targetName = nullptr;  // how the ship-side transporter names its ship target
};

// The ship screen's "t" with more than one ship at the point: the picker's choice.
void TransferTo(frmShip& screen, std::int16_t target, const char* text) {
    auto pick = test::Override(&ships::PickShip, [target, text](std::string_view, std::int16_t) {
        return ships::ShipPick{target, false, text};
    });
    test::TypeChar(screen, 't');
}

const Opener kOpeners[] = {
    {"the planet-side transporter by the ship screen's c", test::kFreighter, Kind::PlanetSide,
     [](frmShip& screen) { test::TypeChar(screen, 'c'); }},
    {"the planet-side transporter by the planet screen's T", test::kFreighter, Kind::PlanetSide,
     [](frmShip&) {
         ASSERT_TRUE(planets::MakePlanetCurrent(test::kHomePlanet));
         planets::ShowPlanetScreen();
         test::ProcessEvents();
         auto pick = test::Override(&ships::PickShip, [](std::string_view, std::int16_t) {
             return ships::ShipPick{test::kFreighter};
         });
         Click(frmPlanet::Default().cmdT);
     }},
    {"the ship-side transporter to a foreign ship", test::kFreighter, Kind::ShipSide,
     [](frmShip& screen) { TransferTo(screen, test::kForeign, kForeignName); }, kForeignName},
    {"the ship-side transporter to an own ship", test::kFreighter, Kind::ShipSide,
     [](frmShip& screen) { TransferTo(screen, test::kCarrier, "SHIP 6"); }, "SHIP 6"},
    {"the ship-side transporter to a foreign planet", kAtWildPlanet, Kind::ShipSide,
     [](frmShip& screen) { test::TypeChar(screen, 'c'); }},
    {"jettison", test::kLoner, Kind::Jettison, [](frmShip& screen) { test::TypeChar(screen, 'j'); }},
};

platform::Form* CargoWindowOf(Kind kind) {
    switch (kind) {
        case Kind::PlanetSide: return frmPTrans::IsLoaded() ? &frmPTrans::Default() : nullptr;
        case Kind::ShipSide: return frmSTrans::IsLoaded() ? &frmSTrans::Default() : nullptr;
        case Kind::Jettison: return frmJettison::IsLoaded() ? &frmJettison::Default() : nullptr;
    }
    return nullptr;
}

// Runs a script in the cargo window of a kind once it is shown.
void WhenCargoWindowShown(Kind kind, std::function<void(platform::Form&)> script) {
    switch (kind) {
        case Kind::PlanetSide: test::WhenShown<frmPTrans>([script](frmPTrans& w) { script(w); }); break;
        case Kind::ShipSide: test::WhenShown<frmSTrans>([script](frmSTrans& w) { script(w); }); break;
        case Kind::Jettison: test::WhenShown<frmJettison>([script](frmJettison& w) { script(w); }); break;
    }
}

// --- ways of leaving a cargo window without a move -----------------------------------

enum class Way { Close, KeyG, Escape, CloseBox };
struct WayOut {
    Way way;
    const char* what;
};
constexpr WayOut kWaysOut[] = {
    {Way::Close, "its Close"}, {Way::KeyG, "g"}, {Way::Escape, "Escape"}, {Way::CloseBox, "the close box"}};

// A row chosen with Down, a click between the grid's bands (which only
// shows the row again), then the way out.
void LookAndLeave(platform::Form& w, Way way) {
    test::PressKey(w, Qt::Key_Down);
    ClickGrid(w, 2000, 500);
    switch (way) {
        case Way::Close: Click(w.findChild<platform::CommandButton*>("cmdClose")); break;
        case Way::KeyG: test::TypeChar(w, 'g'); break;
        case Way::Escape: test::TypeKey(w, Qt::Key_Escape, QStringLiteral("\x1b")); break;
        case Way::CloseBox: w.close(); break;
    }
}

class TransporterOrders : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        test::UnloadAllWindows();
        test::ResetProgramState();
    }

    // The race loaded and the ship screen opened on a ship.
    frmShip& Start(const test::Universe& universe, std::int16_t ship) {
        race_.emplace(universe);
        CurrentRecords().CurrentShipId = ship;
        ships::ShowShipScreen();
        return frmShip::Default();
    }
    test::CargoRace& race() { return *race_; }

    // The screen steps to the next ship, which writes the one left.
    void LeaveShip(frmShip& screen, std::int16_t ship) {
        test::TypeChar(screen, '+');
        ASSERT_NE(CurrentRecords().CurrentShipId, ship);
    }

    void End() {
        test::UnloadAllWindows();
        race_.reset();
    }

private:
    std::optional<test::CargoRace> race_;
};

// Every order that can stand when a cargo window opens stands when the window
// is left without a move, by every way out: on the working ship at once, and
// in the ship's records once the ship is left.
TEST_F(TransporterOrders, LeavingACargoWindowWithoutAMoveKeepsEveryOrderGivenBefore) {
    for (const Opener& opener : kOpeners) {
        for (const Order& order : kOrders) {
            for (const WayOut& out : kWaysOut) {
                SCOPED_TRACE(std::string(order.what) + ", then " + opener.what + " left by " + out.what);
                frmShip& screen = Start(Universe(), opener.ship);
                order.give(screen);
                const ShipRecord expected = CurrentRecords().WorkShip;
                const ShipAutoRecord expectedAuto = CurrentNotesAuto().WorkShipAuto;
                ASSERT_TRUE(order.given(expected, expectedAuto)) << test::ShipOrdersSummary(expected, expectedAuto);

                bool shown = false;
                WhenCargoWindowShown(opener.kind, [&](platform::Form& w) {
                    shown = true;
                    LookAndLeave(w, out.way);
                });
                opener.open(screen);
                EXPECT_TRUE(shown);
                const platform::Form* left = CargoWindowOf(opener.kind);
                EXPECT_TRUE(left == nullptr || !left->isVisible());
                test::ExpectShipOrders(CurrentRecords().WorkShip, CurrentNotesAuto().WorkShipAuto, expected,
                                       expectedAuto, "the working ship");

                LeaveShip(screen, opener.ship);
                test::ExpectShipOrders(test::StoredShip(race().game(), test::kCargoRace, opener.ship),
                                       test::StoredShipAuto(opener.ship), expected, expectedAuto,
                                       "the records once the ship was left");
                End();
            }
        }
    }
}

// Transport Safety on, an own ship with 10 kt duranium and a standing order of
// 50 kt: each transporter warns once that the order "has been canceled" and
// shows 60 kt aboard. Left without a move, the cancel stands, on the working
// ship and in its record, and no empty order takes its place. The ship-side
// transporter names the foreign ship as its opener named it, not the notice.
TEST_F(TransporterOrders, ACancelThePlayerWasToldOfStandsWhenTheTransporterIsLeftWithoutAMove) {
    struct Older {
        const char* what;
        PendingTransfer ShipRecord::*order;
        PendingTransfer transfer;
    };
    const Older olders[] = {
        {"an order to a foreign planet", &ShipRecord::PlanetTransfer, {.Duranium = 50, .TargetId = test::kWildPlanet}},
        {"an order to a foreign ship", &ShipRecord::ShipTransfer, {.Duranium = 50, .TargetId = test::kForeign}},
    };
    for (const Opener& opener : kOpeners) {
        if (opener.kind == Kind::Jettison) continue;  // no transfer is cancelled there
        for (const Older& older : olders) {
            for (const WayOut& out : kWaysOut) {
                SCOPED_TRACE(std::string(older.what) + ", then " + opener.what + " left by " + out.what);
                test::Universe universe = Universe();
                for (ShipRecord& ship : universe.ships) {
                    if (ship.Id != opener.ship) continue;
                    ship.Duranium = 10;
                    ship.*older.order = older.transfer;
                }
                frmShip& screen = Start(universe, opener.ship);
                CurrentPreferences().TransportSafetyOption = 1;

                std::string aboard, targetName;
                WhenCargoWindowShown(opener.kind, [&](platform::Form& w) {
                    const char* label = opener.kind == Kind::PlanetSide ? "lblSD" : "lblD1";
                    aboard = w.findChild<platform::Label*>(label)->Caption().toStdString();
                    if (auto* target = w.findChild<platform::Label*>("lblShip2"))
                        targetName = target->Caption().toStdString();
                    LookAndLeave(w, out.way);
                });
                opener.open(screen);
                ASSERT_EQ(race().warnings.size(), 1u);
                EXPECT_NE(race().warnings[0].find("has been canceled"), std::string::npos) << race().warnings[0];
                EXPECT_EQ(aboard, GroupedNumber(60));
                if (opener.targetName) {
                    EXPECT_EQ(targetName.rfind(opener.targetName, 0), 0u) << targetName;
                }

                const auto expectCancelled = [](const ShipRecord& ship, const char* where) {
                    EXPECT_EQ(ship.Duranium, 60) << where;
                    EXPECT_EQ(ship.PlanetTransfer, PendingTransfer{}) << where << ": no order to a planet";
                    EXPECT_EQ(ship.ShipTransfer, PendingTransfer{}) << where << ": no order to a ship";
                };
                expectCancelled(CurrentRecords().WorkShip, "the working ship");
                expectCancelled(test::StoredShip(race().game(), test::kCargoRace, opener.ship), "the record");
                LeaveShip(screen, opener.ship);
                expectCancelled(test::StoredShip(race().game(), test::kCargoRace, opener.ship),
                                "the record once the ship was left");
                End();
            }
        }
    }
}

// --- the ship screen behind a cargo window ------------------------------------------------

// The captions of every label of the ship screen, by name.
std::map<std::string, std::string> ShipScreenTexts() {
    std::map<std::string, std::string> texts;
    for (const platform::Label* label : frmShip::Default().findChildren<platform::Label*>())
        texts[label->objectName().toStdString()] = label->Caption().toStdString();
    return texts;
}

// The ship screen's labels and whether each of its buttons is offered (but
// the loading button, which the screen offers as it opens, by its own check).
std::map<std::string, std::string> ShipScreenTextsAndButtons() {
    auto shown = ShipScreenTexts();
    const frmShip& screen = frmShip::Default();
    for (const platform::CommandButton* button : screen.findChildren<platform::CommandButton*>()) {
        if (button == screen.cmdLoadTorp) continue;
        shown[button->objectName().toStdString()] = std::string(button->isVisibleTo(&screen) ? "shown" : "hidden") +
                                                    (button->isEnabled() ? ", enabled" : ", disabled");
    }
    return shown;
}

std::string Differences(const std::map<std::string, std::string>& shown,
                        const std::map<std::string, std::string>& fresh) {
    std::string text;
    for (const auto& [name, caption] : fresh) {
        const auto it = shown.find(name);
        const std::string was = it == shown.end() ? "(none)" : it->second;
        if (was != caption) text += "\n  " + name + ": shows '" + was + "', a fresh opening '" + caption + "'";
    }
    return text;
}

// Cargo moved aboard or off the ship in each cargo window: the open ship
// screen shows, while the window is open and once it is closed, what the ship
// screen shows when it is opened afresh on the ship (every label; and once
// the window is closed, which of its buttons are offered: a transfer order
// given to a foreign target is only stored then).
TEST_F(TransporterOrders, TheShipScreenBehindACargoWindowShowsWhatAFreshOpeningShows) {
    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.what);
        frmShip& screen = Start(Universe(), opener.ship);
        std::map<std::string, std::string> whileOpen;
        WhenCargoWindowShown(opener.kind, [&](platform::Form& w) {
            // 1000 duranium (or all) toward the target, the planet or space
            // (the planet-side grid's right half loads the ship instead).
            ClickGrid(w, 3000, 500);
            if (opener.kind == Kind::Jettison) test::TypeChar(w, 's');
            whileOpen = ShipScreenTexts();
            Click(w.findChild<platform::CommandButton*>("cmdClose"));
        });
        opener.open(screen);
        const auto afterClosing = ShipScreenTextsAndButtons();

        test::TypeChar(screen, 'g');  // closed, and opened afresh on the same ship
        ASSERT_FALSE(screen.isVisible());
        ships::ShowShipScreen();
        ASSERT_EQ(CurrentRecords().CurrentShipId, opener.ship);
        const auto fresh = ShipScreenTextsAndButtons();
        EXPECT_EQ(Differences(whileOpen, ShipScreenTexts()), "") << "while the cargo window was open";
        EXPECT_EQ(Differences(afterClosing, fresh), "") << "once it was closed";
        End();
    }
}

}  // namespace transporter_orders_test
}  // namespace vk
