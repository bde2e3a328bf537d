// A seeded random adversary of the ship windows: sequences of switches of
// the current ship by every way, orders (course, warp, mission, friendly
// code, enemy, name, automatic waypoints, fleet orders, cargo in each
// transporter) and every ship window opened and left by every way at random
// moments. After every step each own ship's record and automation record
// (the working copies where the ship is current) and each own planet's
// record are checked against a model of the orders the player gave and was
// told of: no order undone, none added.
//
// VORKAND_RANDOM_SEQUENCES sets how many sequences run (seeds 1, 2, ...,
// shared out among the test's four blocks; VORKAND_RANDOM_FIRST_SEED starts
// elsewhere), VORKAND_RANDOM_STEPS their length, and VORKAND_RANDOM_SEED
// runs the one sequence of that seed (--gtest_filter='*RandomOrders*'). A
// failing sequence prints its seed, the step it failed at and the steps
// before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "chart/chart_view.h"
#include "chart/local_map.h"
#include "planets/ui/frmPlanet.h"
#include "platform/ansi_text.h"
#include "platform/message_box.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/frmWarning.h"
#include "ships/ship_map.h"
#include "ships/ui/frmFcode.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmMIssion.h"
#include "ships/ui/frmPEnemy.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmPickShip.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/ship_orders_check.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/ui/stored_ship.h"
#include "ships/waypoint.h"
#include "messages/ui/frmReadMess.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/number_text.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/records.h"
#include "store/session.h"
#include "support/ui/program_state.h"
#include "support/ui/ship_switch_fixture.h"
#include "support/ui/ship_switches.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk::test {
namespace random_orders_test {

// --- the universe ------------------------------------------------------------------------

constexpr int kRace = 3;
constexpr std::int16_t kHome = 10;           // own, with a starbase
constexpr std::int16_t kColony = 20;         // own, without a starbase
constexpr std::int16_t kNearPlanet = 11;     // the deep-space ships stand 36 ly from it
constexpr std::int16_t kForeignPlanet = 44;  // nobody's
constexpr std::int16_t kFreighter = 5;       // at home: cargo, fighter bays, towing the carrier
constexpr std::int16_t kCarrier = 6;         // at home: fighter bays
constexpr std::int16_t kTender = 7;          // at home: intercepting the foreign ship there
constexpr std::int16_t kSettler = 8;         // at the colony: colonists
constexpr std::int16_t kWarship = 9;         // in deep space near planet 11: torpedoes
constexpr std::int16_t kLander = 12;         // over the foreign planet, with an order to hand it duranium
constexpr std::int16_t kScout = 14;          // beside the warship
constexpr std::int16_t kTrader = 15;         // in deep space beside a foreign ship, with an order to it
constexpr std::int16_t kForeignAtHome = 300;
constexpr std::int16_t kForeignInSpace = 301;
constexpr std::int16_t kOwnShips[] = {kFreighter, kCarrier, kTender, kSettler, kWarship, kLander, kScout, kTrader};
constexpr std::int16_t kOwnPlanets[] = {kHome, kColony};
constexpr PlanetXY kTraderPlace{1700, 1300};
constexpr std::int16_t kMessageShip = kWarship;  // the race's one message is about it
constexpr int kMarkers = 2;                      // near the deep-space ships

Universe RandomOrdersUniverse() {
    Universe u(kRace);
    const PlanetXY home = u.planetPosition(kHome);
    const PlanetXY colony = u.planetPosition(kColony);
    const PlanetXY foreign = u.planetPosition(kForeignPlanet);
    const PlanetXY near = u.planetPosition(kNearPlanet);
    const PlanetXY deep{static_cast<std::int16_t>(near.X + 30), static_cast<std::int16_t>(near.Y - 20)};

    ShipRecord& freighter = u.addShip(kFreighter, home.X, home.Y, 15);
    freighter.Duranium = 120;
    freighter.Tritanium = 30;
    freighter.Supplies = 50;
    freighter.Colonists = 20;
    freighter.Megacredits = 950;
    freighter.Ammunition = 10;
    freighter.FighterBays = 3;
    freighter.Mission = 7;
    freighter.TowTarget = kCarrier;
    ShipRecord& carrier = u.addShip(kCarrier, home.X, home.Y, 18);
    carrier.Molybdenum = 40;
    carrier.Megacredits = 200;
    carrier.Ammunition = 20;
    carrier.FighterBays = 6;
    carrier.WaypointDx = 40;
    carrier.WaypointDy = -30;
    carrier.PrimaryEnemy = 2;
    ShipRecord& tender = u.addShip(kTender, home.X, home.Y, 15);
    tender.Duranium = 30;
    tender.Supplies = 100;
    tender.Warp = 0;
    tender.Mission = 8;
    tender.InterceptTarget = kForeignAtHome;
    ShipRecord& settler = u.addShip(kSettler, colony.X, colony.Y, 15);
    settler.Colonists = 80;
    settler.Supplies = 30;
    settler.Megacredits = 120;
    settler.Mission = 6;
    ShipRecord& warship = u.addShip(kWarship, deep.X, deep.Y, 16);
    warship.TorpedoLaunchers = 6;
    warship.TorpedoType = 2;
    warship.Ammunition = 5;
    warship.Duranium = 60;
    warship.WaypointDx = -36;
    warship.WaypointDy = 20;
    warship.Mission = 4;
    u.addShip(kScout, deep.X, deep.Y, 15).Tritanium = 15;
    ShipRecord& lander = u.addShip(kLander, foreign.X, foreign.Y, 15);
    lander.Duranium = 10;
    lander.PlanetTransfer = PendingTransfer{.Duranium = 50, .TargetId = kForeignPlanet};
    ShipRecord& trader = u.addShip(kTrader, kTraderPlace.X, kTraderPlace.Y, 16);
    trader.Tritanium = 25;
    trader.Supplies = 20;
    trader.ShipTransfer = PendingTransfer{.Tritanium = 15, .Supplies = 5, .TargetId = kForeignInSpace};
    // Codes as a write leaves them (in upper case), so that no write changes one.
    for (ShipRecord& ship : u.ships) ship.FriendlyCode = "S" + std::to_string(10 + ship.Id);
    for (const ShipRecord& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});

    u.addContact(kForeignAtHome, 8, home.X, home.Y);
    u.setPosition(kForeignAtHome, {home.X, home.Y, 8, 100});
    u.addContact(kForeignInSpace, 8, kTraderPlace.X, kTraderPlace.Y);
    u.setPosition(kForeignInSpace, {kTraderPlace.X, kTraderPlace.Y, 8, 120});
    PlanetRecord& homePlanet = u.addPlanet(kHome);
    homePlanet.Neutronium = 500;
    homePlanet.Duranium = 1000;
    homePlanet.Supplies = 250;
    homePlanet.Megacredits = 700;
    u.addStarbase(kHome);
    PlanetRecord& colonyPlanet = u.addPlanet(kColony);
    colonyPlanet.Supplies = 40;
    colonyPlanet.Megacredits = 90;
    colonyPlanet.Tritanium = 300;
    for (int m = 1; m <= kMarkers; ++m) {
        UfoRecord& marker = u.mapObjects->ufos[m];
        marker.Colour = 5;
        marker.X = static_cast<std::int16_t>(deep.X + 40 * m);
        marker.Y = static_cast<std::int16_t>(deep.Y + 30);
    }
    return u;
}

// --- the model of the orders given -------------------------------------------------------

// What each own ship's record and automation record, and each own planet's
// record, hold after the orders the player gave and was told of.
struct Orders {
    std::map<std::int16_t, ShipRecord> ships;
    std::map<std::int16_t, ShipAutoRecord> autos;
    std::map<std::int16_t, PlanetRecord> planets;
};

// The cargo rows of the records, as the cargo windows number them.
std::int16_t* ShipRow(ShipRecord& ship, int row) {
    std::int16_t* fields[] = {nullptr,        &ship.Neutronium, &ship.Duranium,    &ship.Tritanium, &ship.Molybdenum,
                              &ship.Supplies, &ship.Colonists,  &ship.Megacredits, &ship.Ammunition};
    return fields[row];
}
std::int32_t* PlanetRow(PlanetRecord& planet, int row) {
    std::int32_t* fields[] = {nullptr,           &planet.Neutronium, &planet.Duranium,  &planet.Tritanium,
                              &planet.Molybdenum, &planet.Supplies,  &planet.Colonists, &planet.Megacredits};
    return fields[row];
}
std::int16_t* OrderRow(PendingTransfer& order, int row) {
    std::int16_t* fields[] = {nullptr,           &order.Neutronium, &order.Duranium, &order.Tritanium,
                              &order.Molybdenum, &order.Supplies,   &order.Colonists};
    return fields[row];
}
constexpr int kOrderRows = 6;  // neutronium .. colonists

bool HoldsCargo(PendingTransfer order) {
    for (int row = 1; row <= kOrderRows; ++row)
        if (*OrderRow(order, row) > 0) return true;
    return false;
}

// Older transfer orders cancelled: their cargo back aboard, no order left.
void CancelTransfers(ShipRecord& ship) {
    for (int row = 1; row <= kOrderRows; ++row) {
        const int back = *ShipRow(ship, row) + *OrderRow(ship.PlanetTransfer, row) + *OrderRow(ship.ShipTransfer, row);
        *ShipRow(ship, row) = static_cast<std::int16_t>(std::clamp(back, -32768, 32767));
    }
    ship.PlanetTransfer = PendingTransfer{};
    ship.ShipTransfer = PendingTransfer{};
}

// A course or point moved by an arrow key, `step` light years.
void MoveByArrow(std::int16_t& x, std::int16_t& y, Qt::Key key, int step) {
    if (key == Qt::Key_Left) x = static_cast<std::int16_t>(x - step);
    if (key == Qt::Key_Right) x = static_cast<std::int16_t>(x + step);
    if (key == Qt::Key_Up) y = static_cast<std::int16_t>(y + step);
    if (key == Qt::Key_Down) y = static_cast<std::int16_t>(y - step);
}

std::string AutoText(const ShipAutoRecord& a) {
    std::string text;
    for (std::size_t i = 0; i < a.On.size(); ++i)
        text += " | " + std::to_string(i + 1) + ": on " + std::to_string(a.On[i]) + " (" + std::to_string(a.X[i]) +
                "," + std::to_string(a.Y[i]) + ") mission " + std::to_string(a.Mission[i]) + "/" +
                std::to_string(a.MissionTarget[i]) + " code '" + a.FriendlyCode[i] + "' task " +
                std::to_string(a.Task[i]) + " repeat " + std::to_string(a.PopDelete[i]);
    return text;
}

std::string PlanetText(PlanetRecord p) {
    std::string text = "owner " + std::to_string(p.Owner) + " code '" + p.FriendlyCode + "' cargo";
    for (int row = 1; row <= 7; ++row) text += " " + std::to_string(*PlanetRow(p, row));
    return text;
}

// Whether a lock moves a waypoint placed at `target` onto `to`: the planet
// or ship nearest to it around `boxCentre` (the ship for its course).
bool SnapsTo(MapPoint boxCentre, MapPoint target, MapPoint to) {
    const RaceTables& tables = CurrentRaceTables();
    if (const std::int16_t p = NearestPlanet(tables.planets, boxCentre, target)) {
        const PlanetEntry& planet = tables.planets[static_cast<std::size_t>(p)];
        if (planet.X == to.x && planet.Y == to.y) return true;
    }
    if (const std::int16_t id =
            NearestShip(tables.ships, tables.shipCount, tables.planets, CurrentPlayer(), boxCentre, target, true)) {
        const ShipEntry& ship = tables.ships[static_cast<std::size_t>(id)];
        if (ship.X == to.x && ship.Y == to.y) return true;
    }
    return false;
}

// --- answering the modal windows ----------------------------------------------------------

// Answers the modal windows of a step: each by the script the step gave for
// its name, once; a script runs from an event of its own, so that the
// windows it opens in turn are answered too. A modal window without a
// script, or one its script leaves open, is hidden and named in
// `unexpected` (while a way of switching answers its own picker, only after
// a while).
class ModalAnswers : public QObject {
public:
    ModalAnswers() {
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start(5);
    }
    void Expect(const std::string& form, std::function<void(platform::Form&)> script) {
        scripts_[form] = std::move(script);
    }
    void Clear() { scripts_.clear(); }
    bool Expected(const std::string& form) const { return scripts_.count(form) > 0; }

    std::vector<std::string> unexpected;
    bool handsOff = false;

private:
    void Poll() {
        auto* form = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible()) waiting_ = nullptr;  // the next showing waits afresh
        if (!form || !form->isVisible() || running_.count(form) > 0) return;
        const std::string name = form->objectName().toStdString();
        const auto it = scripts_.find(name);
        if (it == scripts_.end()) return HideUnexpected(*form, name);
        std::function<void(platform::Form&)> script = std::move(it->second);
        scripts_.erase(it);
        running_.insert(form);
        QTimer::singleShot(0, this, [this, guard = QPointer<platform::Form>(form), form, name, script] {
            if (guard) script(*guard);
            running_.erase(form);
            if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard.data()) {
                unexpected.push_back(name + " left open");
                guard->Hide();
            }
        });
    }
    void HideUnexpected(platform::Form& form, const std::string& name) {
        if (waiting_ != &form) {
            waiting_ = &form;
            since_.start();
        }
        if (handsOff && since_.elapsed() < 5000) return;
        unexpected.push_back(name);
        form.Hide();
    }

    QTimer timer_;
    std::map<std::string, std::function<void(platform::Form&)>> scripts_;
    std::set<platform::Form*> running_;
    platform::Form* waiting_ = nullptr;
    QElapsedTimer since_;
};

// --- the player's hands -----------------------------------------------------------------

// A click as the player's: the window comes forward first (a window manager
// activates a window on the press), the button goes down and up on the
// control, and the window's events run before the player's next act.
void Click(QWidget* control) {
    if (!ActivateWindow(*control->window())) return;
    QTest::mouseClick(control, Qt::LeftButton);
    ProcessEvents();
}

// A mouse button pressed at a point of a picture box.
void PressAt(platform::PictureBox& box, int x, int y, Qt::MouseButton button) {
    const QPointF at(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, at, box.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
}

// A left click released on a cargo window's arrow grid, at a point in twips.
void ClickGrid(platform::Form& window, int xTwips, int yTwips) {
    auto* grid = window.findChild<platform::PictureBox*>("ImgMain");
    if (!grid) return;
    const QPointF at(xTwips / 15.0, yTwips / 15.0);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid, &release);
}

// Typed into the box with the focus, once it has selected its text as it
// does when it gets the focus.
void TypeText(QWidget& window, const std::string& text) {
    ProcessEvents();
    if (QWidget* target = KeyTarget(window)) QTest::keyClicks(target, QString::fromStdString(text));
}

void PressEscape(QWidget& window) { TypeKey(window, Qt::Key_Escape, QStringLiteral("\x1b")); }

constexpr Qt::Key kArrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};

std::string KeyName(Qt::Key key, bool shift) {
    const char* names[] = {"Left", "Right", "Up", "Down"};
    const auto at = std::find(std::begin(kArrows), std::end(kArrows), key) - std::begin(kArrows);
    return std::string(names[at]) + (shift ? " with Shift" : "");
}

bool Shown(const char* formName) {
    for (const platform::Form* form : platform::LoadedForms())
        if (form->objectName() == QLatin1String(formName) && form->isVisible()) return true;
    return false;
}

// A number as a cargo label shows it ("1,234 ").
std::int32_t ShownNumber(const platform::Label& label) {
    std::string digits;
    for (QChar c : label.Caption())
        if (c.isDigit() || c == QLatin1Char('-')) digits += c.toLatin1();
    return digits.empty() || digits == "-" ? 0 : std::stoi(digits);
}

// The ways out of a window.
enum class WayOut { CloseButton, OwnKey, Escape, CloseBox };
constexpr const char* kWayNames[] = {"its Close", "g", "Escape", "the close box"};

void Leave(platform::Form& window, WayOut way) {
    switch (way) {
        case WayOut::CloseButton:
            if (auto* close = window.findChild<platform::CommandButton*>("cmdClose"); close && close->isVisible())
                Click(close);
            break;
        case WayOut::OwnKey: TypeChar(window, 'g'); break;
        case WayOut::Escape: PressEscape(window); break;
        case WayOut::CloseBox: window.close(); break;
    }
}

// The ship picker's ways out without a choice (Escape does nothing there).
void LeavePicker(frmPickShip& picker, int way) {
    switch (way) {
        case 0: Click(picker.cmdCancel); break;
        case 1: TypeChar(picker, 'c'); break;
        case 2: TypeChar(picker, 'g'); break;
        default: picker.close(); break;
    }
}

// The ship a picker row names in its brackets: "( 5 )", "[ 300 ]".
std::int16_t RowShip(const QString& row) {
    const int open = std::max(row.lastIndexOf(QLatin1Char('(')), row.lastIndexOf(QLatin1Char('[')));
    const int close = std::max(row.lastIndexOf(QLatin1Char(')')), row.lastIndexOf(QLatin1Char(']')));
    return open < 0 || close < open ? 0
                                    : static_cast<std::int16_t>(row.mid(open + 1, close - open - 1).trimmed().toInt());
}

// The picker's row of a ship chosen, and OK.
void PickRowOf(frmPickShip& picker, std::int16_t id) {
    for (int row = 0; row < picker.lstShip->ListCount(); ++row)
        if (RowShip(picker.lstShip->List(row)) == id) picker.lstShip->SetListIndex(row);
    Click(picker.cmdOK);
}

// The warning window's text, read and closed.
void ReadWarning(platform::Form& form, std::string& text) {
    auto& warning = static_cast<frmWarning&>(form);
    text = platform::ToAnsi(warning.lblText->Caption());
    Click(warning.cmdClose);
}

// A point typed into the coordinate dialog, X, Return, Y.
void TypePoint(frmXY& dialog, int x, int y) {
    TypeText(dialog, std::to_string(x));
    PressKey(dialog, Qt::Key_Return);
    TypeText(dialog, std::to_string(y));
}

// --- one sequence --------------------------------------------------------------------------

class Sequence {
public:
    Sequence(unsigned seed, int steps) : seed_(seed), steps_(steps), random_(seed) {}
    // Runs the sequence; false (with the test failed) when a check failed.
    bool Run();

private:
    // --- set-up and checks
    void Start();
    void End();
    void ReadOrdersFromFiles();
    PlanetRecord StoredPlanet(std::int16_t id) const;
    std::string Differences(bool overlayWorking) const;
    bool Check(const char* when, bool overlayWorking = true);
    void Fail(const std::string& text);
    void Log(const std::string& text) { log_.back() += text; }

    // --- chance
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    template <class T>
    T OneOf(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Pick(static_cast<int>(items.size())))];
    }
    WayOut AnyWayOut() { return static_cast<WayOut>(Pick(4)); }
    Qt::Key AnyArrow() { return kArrows[Pick(4)]; }
    std::string AnyCode() { return RandomText(3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"); }
    std::string RandomText(int length, const std::string& letters);

    // --- what the player sees
    static std::int16_t Current() { return CurrentRecords().CurrentShipId; }
    static const ShipEntry& Entry(std::int16_t id) { return CurrentRaceTables().ships[static_cast<std::size_t>(id)]; }
    static bool SamePlace(std::int16_t a, std::int16_t b) { return Entry(a).X == Entry(b).X && Entry(a).Y == Entry(b).Y; }
    static std::vector<std::int16_t> OwnShipsAt(std::int16_t id, bool withItself);
    static std::int16_t OwnPlanetAt(std::int16_t id);
    ShipRecord& Model(std::int16_t id) { return orders_.ships.at(id); }
    ShipAutoRecord& ModelAuto(std::int16_t id) { return orders_.autos.at(id); }
    void CancelOlderOrders(std::int16_t id, const char* where);

    // --- the steps
    void Step();
    void SwitchShip();
    std::vector<ShipSwitch> WaysTo(std::int16_t target) const;
    void GiveWarp();
    void GiveEnemy();
    void ExpectMission(int& chosen);
    void ExpectNumber(std::int16_t number);
    void GiveMission();
    void TakeMissionTarget(std::int16_t id, int mission, std::int16_t intercept, std::int16_t towed);
    void GiveFriendlyCode();
    void Rename();
    void MoveCourseOnTheMap();
    void UseShipMapLocks();
    void ClickShipMap();
    void UseWaypointWindow();
    void WaypointWindowStep(frmWayPoint& window);
    void MainCourseByArrows(frmWayPoint& window);
    void MainCourseTyped(frmWayPoint& window);
    void AutomaticWaypointStep(frmWayPoint& window);
    void UseHyperjumpList();
    void UseFleetWindow();
    void FleetMission(std::int16_t id);
    void FleetCourse(frmFleet& fleet, std::int16_t id);
    void UseCargoWindow();
    void UsePlanetTransporter(bool fromPlanetScreen);
    void UseShipTransporter(std::int16_t target, char key);
    void UseJettison();
    void CargoMoves(platform::Form& window);
    void OpenLookingWindow();
    void CloseAWindow();

    unsigned seed_;
    int steps_;
    std::mt19937 random_;
    std::unique_ptr<LoadedUniverse> loaded_;
    Orders orders_;
    std::vector<std::string> log_;
    std::vector<std::string> warnings_;
    std::unique_ptr<ModalAnswers> answers_;
    platform::MsgBoxResponder previousResponder_;
    NotifyHooks previousHooks_;
    int step_ = 0;  // the step running, 0 before the first
    bool failed_ = false;
    bool safety_ = false;  // Transport Safety
};

std::vector<std::int16_t> Sequence::OwnShipsAt(std::int16_t id, bool withItself) {
    std::vector<std::int16_t> ships;
    for (std::int16_t other : kOwnShips)
        if ((withItself || other != id) && SamePlace(id, other)) ships.push_back(other);
    return ships;
}

std::int16_t Sequence::OwnPlanetAt(std::int16_t id) {
    for (std::int16_t p : kOwnPlanets) {
        const PlanetEntry& planet = CurrentRaceTables().planets[static_cast<std::size_t>(p)];
        if (planet.X == Entry(id).X && planet.Y == Entry(id).Y) return p;
    }
    return 0;
}

std::string Sequence::RandomText(int length, const std::string& letters) {
    std::string text;
    for (int i = 0; i < length; ++i) text += letters[static_cast<std::size_t>(Pick(static_cast<int>(letters.size())))];
    return text;
}

void Sequence::Fail(const std::string& text) {
    if (failed_) return;
    failed_ = true;
    std::string steps;
    for (const std::string& line : log_) steps += "\n  " + line;
    ADD_FAILURE() << "seed " << seed_ << ", step " << step_ << " (Transport Safety " << (safety_ ? "on" : "off")
                  << "; replay with VORKAND_RANDOM_SEED=" << seed_ << "): " << text << "\nsteps:" << steps;
}

// A fresh program on the universe, warnings and questions answered as the
// model takes them, the ship screen open on a ship of the seed's choice.
void Sequence::Start() {
    ResetProgramState();
    loaded_ = std::make_unique<LoadedUniverse>(RandomOrdersUniverse());
    WriteShipSwitchMessage(loaded_->gameFolder(), kRace, kMessageShip);
    safety_ = seed_ % 2 == 1;
    CurrentPreferences().TransportSafetyOption = safety_ ? 1 : 0;
    // The ship screen at its least size: its map is drawn at every order.
    CurrentPreferences().WindowPlacement[kSlotShip] = WindowSlot{0, 0, 8000, 10800, kWindowNormal};
    previousHooks_ = SetNotifyHooks({.warning = [this](const std::string& text) {
        warnings_.push_back(text);
        Log(" [told: " + text + "]");
    }});
    // The hyperjump question is answered either way; Yes is an order.
    previousResponder_ = platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& request) {
        const std::string prompt = request.prompt.toStdString();
        if (prompt.find("Hyperjump") == std::string::npos || !Chance(50)) {
            Log(" [asked '" + prompt + "': no]");
            return platform::EscapeAnswer(request.buttons);
        }
        Log(" [asked HYP for ship " + std::to_string(Current()) + ": Yes]");
        ShipRecord& ship = Model(Current());
        ship.FriendlyCode = "HYP";
        if (ship.Warp == 0) ship.Warp = 1;
        return platform::MsgAnswer::Yes;
    });
    answers_ = std::make_unique<ModalAnswers>();
    ReadOrdersFromFiles();
    const std::int16_t first = kOwnShips[Pick(static_cast<int>(std::size(kOwnShips)))];
    log_.push_back("start on ship " + std::to_string(first));
    ships::MakeShipCurrent(first);
    ships::ShowShipScreen();
    ProcessEvents();
}

void Sequence::End() {
    answers_.reset();
    UnloadAllWindows();
    platform::SetMsgBoxResponder(std::move(previousResponder_));
    SetNotifyHooks(previousHooks_);
    loaded_.reset();
    ResetProgramState();
}

void Sequence::ReadOrdersFromFiles() {
    for (std::int16_t id : kOwnShips) {
        orders_.ships[id] = StoredShip(loaded_->gameFolder(), kRace, id);
        orders_.autos[id] = StoredShipAuto(id);
    }
    for (std::int16_t id : kOwnPlanets) orders_.planets[id] = StoredPlanet(id);
}

PlanetRecord Sequence::StoredPlanet(std::int16_t id) const {
    const int k = CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex;
    const Bytes file = ReadFile(loaded_->gameFolder() / DataFileName("PDATA", kRace));
    const std::size_t at = static_cast<std::size_t>(k - 1) * kPlanetRecordSize + 2;
    if (k < 1 || file.size() < at + kPlanetRecordSize) return {};
    return DecodePlanet(std::span(file).subspan(at, kPlanetRecordSize));
}

// Each record against the model: the working ship and planet where they
// are current (`overlayWorking`), the files otherwise.
std::string Sequence::Differences(bool overlayWorking) const {
    std::string text;
    const RecordState& records = CurrentRecords();
    const Bytes shipFile = ReadFile(loaded_->gameFolder() / DataFileName("SHIP", kRace));
    const Bytes sums = ReadFile(loaded_->gameFolder() / DataFileName("CONTRL", kRace));
    for (std::int16_t id : kOwnShips) {
        const bool working = overlayWorking && records.CurrentShipId == id && records.WorkShip.Id == id;
        const ShipRecord ship = working ? records.WorkShip : StoredShip(shipFile, sums, id);
        const ShipAutoRecord automation = working ? CurrentNotesAuto().WorkShipAuto : StoredShipAuto(id);
        const std::string where = (working ? "the working ship " : "the record of ship ") + std::to_string(id);
        if (!(ship == orders_.ships.at(id)))
            text += "\n" + where + ":\n    holds    " + ship_switch_fixture::Fields(ship) + "\n    expected " +
                    ship_switch_fixture::Fields(orders_.ships.at(id));
        if (!(automation == orders_.autos.at(id)))
            text += "\n" + where + ", automation:\n    holds   " + AutoText(automation) + "\n    expected" +
                    AutoText(orders_.autos.at(id));
    }
    for (std::int16_t id : kOwnPlanets) {
        const bool working = overlayWorking && records.CurrentPlanetId == id && records.WorkPlanet.Id == id;
        const PlanetRecord planet = working ? records.WorkPlanet : StoredPlanet(id);
        if (!(planet == orders_.planets.at(id)))
            text += std::string("\n") + (working ? "the working planet " : "the record of planet ") +
                    std::to_string(id) + ":\n    holds    " + PlanetText(planet) + "\n    expected " +
                    PlanetText(orders_.planets.at(id));
    }
    return text;
}

bool Sequence::Check(const char* when, bool overlayWorking) {
    for (const std::string& name : answers_->unexpected) Fail("an unexpected window: " + name);
    answers_->unexpected.clear();
    if (failed_) return false;
    const std::string differences = Differences(overlayWorking);
    if (!differences.empty()) Fail(std::string(when) + ", the records differ from the orders given:" + differences);
    return !failed_;
}

bool Sequence::Run() {
    // A failure of a shared check (a record's checksum) names the sequence too.
    SCOPED_TRACE("seed " + std::to_string(seed_) + ", replay with VORKAND_RANDOM_SEED=" + std::to_string(seed_));
    Start();
    bool ok = Check("at the start");
    for (int n = 1; ok && n <= steps_; ++n) {
        step_ = n;
        log_.push_back(std::to_string(n) + ". ship " + std::to_string(Current()) + ":");
        Step();
        answers_->Clear();
        ProcessEvents();
        ok = Check("after the last step");
    }
    if (ok) {
        // The current ship written as a switch writes it: the files alone hold every order.
        log_.push_back("end: the current ship written");
        ships::MakeShipCurrent(Current());
        ProcessEvents();
        ok = Check("once the current ship was written", false);
    }
    End();
    return ok;
}

// Transport Safety (or a transfer between own ships): the older orders are
// cancelled as the transporter opens, and the player is told of each one
// that held cargo.
void Sequence::CancelOlderOrders(std::int16_t id, const char* where) {
    ShipRecord& ship = Model(id);
    const bool toBeTold = HoldsCargo(ship.PlanetTransfer) || HoldsCargo(ship.ShipTransfer);
    CancelTransfers(ship);
    const auto told = [id](const std::string& warning) {
        return warning.find("has been canceled") != std::string::npos &&
               warning.find("ship ID# " + StrForm(id) + " ") != std::string::npos;
    };
    if (toBeTold && std::none_of(warnings_.begin(), warnings_.end(), told))
        Fail(std::string(where) + " cancelled the older orders of ship " + std::to_string(id) + " without a word");
}

// --- the steps -------------------------------------------------------------------------------

void Sequence::Step() {
    struct Kind {
        int weight;
        void (Sequence::*run)();
    };
    static const Kind kinds[] = {
        {14, &Sequence::SwitchShip},        {5, &Sequence::GiveWarp},           {4, &Sequence::GiveEnemy},
        {5, &Sequence::GiveMission},        {4, &Sequence::GiveFriendlyCode},   {3, &Sequence::Rename},
        {6, &Sequence::MoveCourseOnTheMap}, {5, &Sequence::UseShipMapLocks},   {16, &Sequence::UseWaypointWindow},
        {8, &Sequence::UseFleetWindow},     {14, &Sequence::UseCargoWindow},   {12, &Sequence::OpenLookingWindow},
        {10, &Sequence::CloseAWindow},
    };
    int total = 0;
    for (const Kind& kind : kinds) total += kind.weight;
    int chosen = Pick(total);
    for (const Kind& kind : kinds) {
        if (chosen < kind.weight) return (this->*kind.run)();
        chosen -= kind.weight;
    }
}

// --- switches

// The ways of switching that reach `target` from the current ship.
std::vector<ShipSwitch> Sequence::WaysTo(std::int16_t target) const {
    const std::int16_t from = Current();
    // The planet and starbase screens show the current planet.
    const std::int16_t planet = CurrentRecords().CurrentPlanetId;
    const bool atPlanet = planet != 0 && OwnPlanetAt(target) == planet;
    const auto reaches = [&](const std::string& way) {
        if (way == "the ship screen's other-ship button") return SamePlace(from, target);
        if (way == "the ship screen's scan-map pick")  // inside the map
            return std::abs(Entry(target).X - Entry(from).X) <= 80 && std::abs(Entry(target).Y - Entry(from).Y) <= 150;
        if (way == "the fleet window's ship button") {
            if (!Shown("frmFleet")) return SamePlace(from, target);
            const auto& fleet = frmFleet::Default().FleetOrder;
            return std::find(fleet.begin(), fleet.end(), target) != fleet.end();
        }
        // An open reader, its scroll bar on the one message, does not show it again.
        if (way == "the message reader's ship jump") return target == kMessageShip && !Shown("frmReadMess");
        // The planet screen's ship list acts when another line is chosen.
        if (way == "the planet screen's ship list" && frmPlanet::IsLoaded()) {
            const platform::ComboBox& list = *frmPlanet::Default().cbShips;
            if (list.ListIndex() >= 0 && list.ItemData(list.ListIndex()) == target) return false;
        }
        if (way.rfind("the planet screen's", 0) == 0) return atPlanet;
        if (way == "the starbase screen's ship button") return atPlanet && planet == kHome;
        return true;
    };
    std::vector<ShipSwitch> ways;
    for (const ShipSwitch& way : ShipSwitches())
        if (reaches(way.name)) ways.push_back(way);
    return ways;
}

void Sequence::SwitchShip() {
    std::vector<std::int16_t> targets;
    for (std::int16_t id : kOwnShips)
        if (id != Current()) targets.push_back(id);
    const std::int16_t target = OneOf(targets);
    const ShipSwitch way = OneOf(WaysTo(target));
    Log(" to ship " + std::to_string(target) + " by " + way.name);
    answers_->handsOff = true;  // the way answers its own picker
    way.go(target);
    answers_->handsOff = false;
    ProcessEvents();
    // The transporter the planet screen's picker opens and closes is set up for the target.
    if (safety_ && std::string(way.name) == "the planet screen's transporter picker")
        CancelOlderOrders(target, "the planet-side transporter");
    if (Current() != target)
        Fail("the way did not make ship " + std::to_string(target) + " current (ship " + std::to_string(Current()) +
             " is)");
}

// --- the ship screen's orders

// The warp list with the focus ("w"), a few presses: each one an order of
// its own, which the hyperjump question may follow.
void Sequence::GiveWarp() {
    frmShip& screen = ship_switches::ShipScreen();
    ShipRecord& ship = Model(Current());
    TypeChar(screen, 'w');
    const int presses = Between(1, 3);
    const bool down = Chance(50);
    Log(" warp list " + std::to_string(presses) + (down ? " down" : " up"));
    for (int i = 0; i < presses; ++i) {
        ship.Warp = static_cast<std::int16_t>(std::clamp(ship.Warp + (down ? 1 : -1), 0, 9));
        PressKey(screen, down ? Qt::Key_Down : Qt::Key_Up);
    }
}

void Sequence::GiveEnemy() {
    frmShip& screen = ship_switches::ShipScreen();
    ShipRecord& ship = Model(Current());
    TypeChar(screen, 'e');
    const int presses = Between(1, 3);
    const bool down = Chance(50);
    Log(" enemy list " + std::to_string(presses) + (down ? " down" : " up"));
    for (int i = 0; i < presses; ++i) PressKey(screen, down ? Qt::Key_Down : Qt::Key_Up);
    ship.PrimaryEnemy = static_cast<std::int16_t>(std::clamp(ship.PrimaryEnemy + (down ? presses : -presses), 0, 11));
}

// The mission dialog answered by one of the missions it offers, "No Change
// to Mission" among them, or now and then closed (no change either).
void Sequence::ExpectMission(int& chosen) {
    answers_->Expect("frmMIssion", [this, &chosen](platform::Form& form) {
        auto& dialog = static_cast<frmMIssion&>(form);
        if (Chance(5)) {
            dialog.close();
            return;
        }
        std::vector<int> offered;
        for (int m = 0; m <= 15; ++m)
            if (dialog.cmdMission(m).isEnabled() && dialog.cmdMission(m).isVisible()) offered.push_back(m);
        chosen = OneOf(offered);
        Click(&dialog.cmdMission(chosen));
    });
}

// The number dialog answered with a number typed and Return.
void Sequence::ExpectNumber(std::int16_t number) {
    answers_->Expect("frmGetInt", [number](platform::Form& dialog) {
        TypeText(dialog, std::to_string(number));
        PressKey(dialog, Qt::Key_Return);
    });
}

// The mission label: Try to INTERCEPT asks for a ship's number, Try to TOW
// picks a ship at the same place (by itself when there is one).
void Sequence::GiveMission() {
    frmShip& screen = ship_switches::ShipScreen();
    const std::int16_t id = Current();
    int chosen = 0;
    ExpectMission(chosen);
    const std::int16_t intercept =
        OneOf(std::vector<std::int16_t>{kFreighter, kWarship, kTrader, kForeignAtHome, kForeignInSpace, id, 998, 0});
    ExpectNumber(intercept);
    std::int16_t towed = 0;
    const bool cancelTow = Chance(25);
    answers_->Expect("frmPickShip", [this, &towed, cancelTow](platform::Form& form) {
        auto& picker = static_cast<frmPickShip&>(form);
        if (cancelTow || picker.lstShip->ListCount() == 0) return LeavePicker(picker, Pick(4));
        const int row = Pick(picker.lstShip->ListCount());
        picker.lstShip->SetListIndex(row);
        towed = RowShip(picker.lstShip->List(row));
        Click(picker.cmdOK);
    });
    Click(screen.lblMIssion);
    Log(" mission " + std::to_string(chosen));
    if (chosen == 7 && answers_->Expected("frmPickShip")) {
        // The picker chose by itself: the one ship here, or none.
        std::vector<std::int16_t> here;
        for (int other = 1; other <= kMaxShipId; ++other)
            if (other != id && Entry(static_cast<std::int16_t>(other)).Owner > 0 &&
                SamePlace(static_cast<std::int16_t>(other), id))
                here.push_back(static_cast<std::int16_t>(other));
        towed = here.size() == 1 ? here.front() : 0;
    }
    if (chosen > 0) TakeMissionTarget(id, chosen, intercept, towed);
}

// The ship screen's mission: the targets its mission does not use are
// cleared; a tow or intercept target that is refused leaves no mission; a
// tow whose picker gave no ship (left, or none there) changes nothing.
void Sequence::TakeMissionTarget(std::int16_t id, int mission, std::int16_t intercept, std::int16_t towed) {
    if (mission == 7 && towed == 0) {
        Log(", no ship");
        return;
    }
    ShipRecord& ship = Model(id);
    ship.Mission = static_cast<std::int16_t>(mission);
    ship.InterceptTarget = 0;
    ship.TowTarget = 0;
    if (mission == 8) {
        Log(", ship " + std::to_string(intercept));
        if (!IsShipId(intercept) || Entry(intercept).Owner <= 0 || intercept == id) {
            ship.Mission = 0;
            return;
        }
        ship.InterceptTarget = intercept;
        ship.WaypointDx = static_cast<std::int16_t>(Entry(intercept).X - Entry(id).X);
        ship.WaypointDy = static_cast<std::int16_t>(Entry(intercept).Y - Entry(id).Y);
    }
    if (mission == 7) {
        Log(", ship " + std::to_string(towed));
        if (towed > 0 && towed != id && SamePlace(towed, id)) ship.TowTarget = towed;
        else ship.Mission = 0;
    }
}

// "f": a code typed and entered (upper case), or the dialog cancelled.
void Sequence::GiveFriendlyCode() {
    frmShip& screen = ship_switches::ShipScreen();
    const std::int16_t id = Current();
    const std::string code = Chance(10) ? "HYP" : AnyCode();
    const int way = Pick(4);  // Return, Enter, Cancel, the close box
    answers_->Expect("frmFcode", [&](platform::Form& form) {
        auto& dialog = static_cast<frmFcode&>(form);
        TypeText(dialog, code);
        if (way == 0) PressKey(dialog, Qt::Key_Return);
        else if (way == 1) Click(dialog.cmdEnter);
        else if (way == 2) Click(dialog.cmdCancel);
        else dialog.close();
    });
    Log(" code '" + code + "' " + (way < 2 ? "entered" : "cancelled"));
    if (way < 2) Model(id).FriendlyCode = code;  // before the questions that may follow the order
    TypeChar(screen, 'f');
}

// "n": a name typed and entered, or the dialog cancelled.
void Sequence::Rename() {
    frmShip& screen = ship_switches::ShipScreen();
    const std::int16_t id = Current();
    const std::string name = "NAME " + RandomText(Between(1, 12), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    const int way = Pick(5);  // Return, Enter, Cancel, Escape, the close box
    answers_->Expect("frmGetStr", [&](platform::Form& form) {
        auto& dialog = static_cast<frmGetStr&>(form);
        TypeText(dialog, name);
        if (way == 0) PressKey(dialog, Qt::Key_Return);
        else if (way == 1) Click(dialog.cmdEnter);
        else if (way == 2) Click(dialog.cmdCancel);
        else if (way == 3) PressEscape(dialog);
        else dialog.close();
    });
    TypeChar(screen, 'n');
    Log(" name '" + name + "' " + (way < 2 ? "entered" : "cancelled"));
    if (way < 2) Model(id).Name = PadText(name, kShipNameLength);
}

// The ship screen's map with the focus, an arrow key (with Shift: 10 ly);
// a course beyond 999 ly stays.
void Sequence::MoveCourseOnTheMap() {
    frmShip& screen = ship_switches::ShipScreen();
    ShipRecord& ship = Model(Current());
    const Qt::Key key = AnyArrow();
    const bool shift = Chance(40);
    screen.PicMap->setFocus();
    PressKey(screen, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
    Log(" map arrow " + KeyName(key, shift));
    const bool picking = CurrentShipMap().PickMode == 1;
    if (!picking && std::abs(ship.WaypointDx) <= 999 && std::abs(ship.WaypointDy) <= 999)
        MoveByArrow(ship.WaypointDx, ship.WaypointDy, key, shift ? 10 : 1);
}

// The ship screen's own locks, which write nothing yet: "i" onto the
// chart's cursor inside the universe's lock range, "u" onto the marker
// nearest to the course within 100 ly; or a click on its map.
void Sequence::UseShipMapLocks() {
    frmShip& screen = ship_switches::ShipScreen();
    ShipRecord& ship = Model(Current());
    if (CurrentShipMap().PickMode == 1) return Log(" (the map picks a ship)");
    switch (Pick(3)) {
        case 0: {
            const ChartViewState& view = CurrentChart().view;
            const std::int32_t cx = view.CursorX, cy = view.CursorY;
            TypeChar(screen, 'i');
            Log(" i (onto the chart's cursor at " + std::to_string(cx) + "," + std::to_string(cy) + ")");
            if (cx <= 700 || cx >= 3300 || cy <= 700 || cy >= 3300) return;
            ship.WaypointDx = static_cast<std::int16_t>(cx - ship.X);
            ship.WaypointDy = static_cast<std::int16_t>(cy - ship.Y);
            return;
        }
        case 1: {
            TypeChar(screen, 'u');
            Log(" u (onto a marker)");
            const std::int32_t wx = ship.X + ship.WaypointDx, wy = ship.Y + ship.WaypointDy;
            std::int64_t best = 100 * 100;
            for (int m = 1; m <= kMarkers; ++m) {
                const UfoRecord& marker = CurrentMapObjects().ufos[static_cast<std::size_t>(m)].record;
                const std::int64_t dx = marker.X - wx, dy = marker.Y - wy;
                if (dx * dx + dy * dy >= best) continue;
                best = dx * dx + dy * dy;
                ship.WaypointDx = static_cast<std::int16_t>(marker.X - ship.X);
                ship.WaypointDy = static_cast<std::int16_t>(marker.Y - ship.Y);
            }
            return;
        }
        default: return ClickShipMap();
    }
}

// A click on the ship screen's map: the middle button puts the course
// there, the left one there or onto a planet in view, the right one onto a
// ship. The model takes what the map then shows.
void Sequence::ClickShipMap() {
    platform::PictureBox& map = *ship_switches::ShipScreen().PicMap;
    ShipRecord& ship = Model(Current());
    const int x = Between(0, map.ScaleWidth() - 1), y = Between(0, map.ScaleHeight() - 1);
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const char* names[] = {"left", "right", "middle"};
    const int which = Pick(3);
    PressAt(map, x, y, buttons[which]);
    Log(std::string(" map ") + names[which] + " click at " + std::to_string(x) + "," + std::to_string(y));
    const MapCentre centre = CentreOf(map.ScaleWidth(), map.ScaleHeight());
    const ShipRecord& work = CurrentRecords().WorkShip;
    const std::int32_t wx = work.X + work.WaypointDx, wy = work.Y + work.WaypointDy;
    bool onto = work.WaypointDx == x - centre.cw && work.WaypointDy == centre.ch - y;
    const RaceTables& tables = CurrentRaceTables();
    for (int p = 1; which == 0 && p <= kMaxPlanetId; ++p)
        onto |= tables.planets[static_cast<std::size_t>(p)].X == wx && tables.planets[static_cast<std::size_t>(p)].Y == wy;
    for (int s = 1; which == 1 && s <= kMaxShipId; ++s)
        onto |= Entry(static_cast<std::int16_t>(s)).Owner > 0 && Entry(static_cast<std::int16_t>(s)).X == wx &&
                Entry(static_cast<std::int16_t>(s)).Y == wy;
    if (!onto)
        return Fail("the map click put the course at " + std::to_string(wx) + "," + std::to_string(wy) +
                    ", neither where it was clicked nor onto a planet or ship");
    ship.WaypointDx = work.WaypointDx;
    ship.WaypointDy = work.WaypointDy;
}

// --- the waypoint window

void Sequence::UseWaypointWindow() {
    frmShip& screen = ship_switches::ShipScreen();
    if (!Shown("frmWayPoint")) {
        TypeChar(screen, 'o');
        Log(" waypoint window opened by o;");
    }
    if (!frmWayPoint::IsLoaded()) return Fail("o did not open the waypoint window");
    frmWayPoint& window = frmWayPoint::Default();
    const int actions = Between(1, 3);
    for (int i = 0; i < actions && Shown("frmWayPoint") && !failed_; ++i) {
        if (i > 0) Check("inside a step of the waypoint window");
        WaypointWindowStep(window);
    }
}

void Sequence::WaypointWindowStep(frmWayPoint& window) {
    switch (Pick(9)) {
        case 0: {
            // A lock chosen moves nothing.
            const char key = "nps"[Pick(3)];
            TypeChar(window, key);
            return Log(std::string(" lock key ") + key);
        }
        case 1:
        case 2: return MainCourseByArrows(window);
        case 3: return MainCourseTyped(window);
        case 4:
        case 5: return AutomaticWaypointStep(window);
        case 6: return UseHyperjumpList();
        case 7:
            TypeChar(window, 'm');
            return Log(" main view (m)");
        default: {
            const WayOut way = AnyWayOut();
            Log(std::string(" waypoint window left by ") + kWayNames[static_cast<int>(way)]);
            return Leave(window, way);
        }
    }
}

// An arrow in the main view, Shift pressed first as the player does: the
// course moves, onto the planet or ship nearest by the lock, and is
// limited to 250 ly.
void Sequence::MainCourseByArrows(frmWayPoint& window) {
    if (!window.optMain->Value()) {
        TypeChar(window, 'm');
        Log(" main view (m);");
    }
    const Qt::Key key = AnyArrow();
    const bool shift = Chance(40);
    if (shift) PressKey(window, Qt::Key_Shift);
    ShipRecord& ship = Model(Current());
    std::int16_t dx = ship.WaypointDx, dy = ship.WaypointDy;
    MoveByArrow(dx, dy, key, shift ? 10 : 1);
    const bool locked = window.Lock() != WaypointLock::None;
    PressKey(window, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
    Log(" waypoint arrow " + KeyName(key, shift));
    const ShipRecord& work = CurrentRecords().WorkShip;
    const std::int16_t limitedDx = ClampWaypointOffset(dx), limitedDy = ClampWaypointOffset(dy);
    if (!locked || (work.WaypointDx == limitedDx && work.WaypointDy == limitedDy)) {
        ship.WaypointDx = limitedDx;
        ship.WaypointDy = limitedDy;
        return;
    }
    const MapPoint now{work.X + work.WaypointDx, work.Y + work.WaypointDy};
    if (!SnapsTo({work.X, work.Y}, {work.X + dx, work.Y + dy}, now))
        return Fail("the waypoint window's arrow with a lock put the course at " + std::to_string(now.x) + "," +
                    std::to_string(now.y) + ", neither where it was placed nor on the planet or ship nearest to that");
    ship.WaypointDx = work.WaypointDx;
    ship.WaypointDy = work.WaypointDy;
    Log(" (locked onto " + std::to_string(now.x) + "," + std::to_string(now.y) + ")");
}

// "e": a point typed into the coordinate dialog, entered or cancelled.
void Sequence::MainCourseTyped(frmWayPoint& window) {
    if (!window.optMain->Value()) {
        TypeChar(window, 'm');
        Log(" main view (m);");
    }
    ShipRecord& ship = Model(Current());
    const int x = ship.X + Between(-300, 300), y = ship.Y + Between(-300, 300);
    const int way = Pick(5);  // Return twice, Enter, Cancel, Escape, the close box
    answers_->Expect("frmXY", [&](platform::Form& form) {
        auto& dialog = static_cast<frmXY&>(form);
        TypePoint(dialog, x, y);
        if (way == 0) PressKey(dialog, Qt::Key_Return), PressKey(dialog, Qt::Key_Return);
        else if (way == 1) Click(dialog.cmdEnter);
        else if (way == 2) Click(dialog.cmdCancel);
        else if (way == 3) PressEscape(dialog);
        else dialog.close();
    });
    TypeChar(window, 'e');
    Log(" Enter (X,Y) " + std::to_string(x) + "," + std::to_string(y) + (way < 2 ? " entered" : " cancelled"));
    if (way >= 2) return;
    ship.WaypointDx = static_cast<std::int16_t>(x - ship.X);
    ship.WaypointDy = static_cast<std::int16_t>(y - ship.Y);
}

// An automatic waypoint shown, then one of its orders: on or off, moved by
// an arrow without a lock, its mission ("No Change to Mission" takes it off),
// code or typed point, repeat or delete, cleared, or all of them cleared.
void Sequence::AutomaticWaypointStep(frmWayPoint& window) {
    const std::int16_t id = Current();
    int slot = CurrentWaypointState().AuxIndex;
    if (slot < 1 || window.optMain->Value() || Chance(30)) {
        slot = Between(1, kAutoWaypoints);
        Click(&window.optAW(slot));
        Log(" automatic waypoint " + std::to_string(slot) + " shown;");
    }
    ShipAutoRecord& automation = ModelAuto(id);
    const std::size_t i = AutoSlot(slot);
    ShipRecord& ship = Model(id);
    switch (Pick(7)) {
        case 0: {
            Click(window.chkOnOff);
            const bool on = automation.On[i] != 1;
            automation.On[i] = on ? 1 : 0;
            Log(on ? " switched on" : " switched off");
            if (!on) return;
            // The automatic waypoints take over from the course.
            ship.WaypointDx = 0;
            ship.WaypointDy = 0;
            if (automation.X[i] != 0) return;
            automation.X[i] = ship.X;
            automation.Y[i] = ship.Y;
            return;
        }
        case 1: {
            const Qt::Key key = AnyArrow();
            const bool shift = Chance(40);
            if (window.Lock() != WaypointLock::None) {
                TypeChar(window, 'n');
                Log(" no lock (n);");
            }
            PressKey(window, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
            MoveByArrow(automation.X[i], automation.Y[i], key, shift ? 10 : 1);
            // A point of the universe: below 0 it stays at 0.
            automation.X[i] = std::max<std::int16_t>(0, automation.X[i]);
            automation.Y[i] = std::max<std::int16_t>(0, automation.Y[i]);
            return Log(" arrow " + KeyName(key, shift));
        }
        case 2: {
            const int m = OneOf(std::vector<int>{0, 1, 2, 4, 5, 6, 11, 12, 13, 14, 15});
            answers_->Expect("frmMIssion", [m](platform::Form& form) {
                Click(&static_cast<frmMIssion&>(form).cmdMission(m));
            });
            Click(window.cmdMission);
            Log(" its mission " + std::to_string(m));
            // "No Change to Mission" (0) takes the mission off.
            automation.Mission[i] = static_cast<std::int16_t>(m);
            automation.MissionTarget[i] = 0;
            return;
        }
        case 3: {
            const std::string code = AnyCode();
            const bool enter = Chance(70);
            answers_->Expect("frmFcode", [&](platform::Form& form) {
                auto& dialog = static_cast<frmFcode&>(form);
                TypeText(dialog, code);
                Click(enter ? dialog.cmdEnter : dialog.cmdCancel);
            });
            Click(window.cmdFcode);
            if (enter) automation.FriendlyCode[i] = code;
            return Log(" its code '" + code + (enter ? "' entered" : "' cancelled"));
        }
        case 4: {
            const int x = ship.X + Between(-200, 200), y = ship.Y + Between(-200, 200);
            const bool enter = Chance(70);
            answers_->Expect("frmXY", [&](platform::Form& form) {
                auto& dialog = static_cast<frmXY&>(form);
                TypePoint(dialog, x, y);
                Click(enter ? dialog.cmdEnter : dialog.cmdCancel);
            });
            Click(window.cmdXY);
            Log(" its (x,y) " + std::to_string(x) + "," + std::to_string(y) + (enter ? " entered" : " cancelled"));
            if (!enter) return;
            automation.X[i] = static_cast<std::int16_t>(x);
            automation.Y[i] = static_cast<std::int16_t>(y);
            return;
        }
        case 5: {
            const bool repeat = Chance(50);
            Click(repeat ? window.optPOP : window.optDEL);
            automation.PopDelete[i] = repeat ? 1 : 0;
            return Log(repeat ? " repeat when completed" : " delete when completed");
        }
        default: {
            const bool all = Chance(30);
            TypeChar(window, all ? 'a' : 'c');
            for (int k = 1; k <= kAutoWaypoints; ++k)
                if (all || k == slot) ClearAutoWaypoint(automation, k, {ship.X, ship.Y});
            return Log(all ? " all cleared (a)" : " cleared (c)");
        }
    }
}

// The hyperjump list from the waypoint window: a course set to one of its
// planets, or the list left.
void Sequence::UseHyperjumpList() {
    TypeChar(frmWayPoint::Default(), 'h');
    if (!Shown("frmHyper")) return Log(" h: no hyperjump list");
    frmHyper& hyper = frmHyper::Default();
    WaitFor([&] { return hyper.lstPlanet->ListCount() > 0 || hyper.lblNO->isVisible(); });
    if (hyper.lstPlanet->ListCount() == 0 || Chance(50)) {
        const WayOut way = AnyWayOut();
        Log(std::string(" hyperjump list left by ") + kWayNames[static_cast<int>(way)]);
        return Leave(hyper, way);
    }
    const int line = Pick(hyper.lstPlanet->ListCount());
    hyper.lstPlanet->SetListIndex(line);
    const std::int16_t planet = HyperjumpLinePlanet(platform::ToAnsi(hyper.lstPlanet->List(line)));
    Log(" hyperjump list: course to planet " + std::to_string(planet));
    ShipRecord& ship = Model(Current());
    const PlanetEntry& entry = CurrentRaceTables().planets[static_cast<std::size_t>(planet)];
    const std::int32_t dx = entry.X - ship.X, dy = entry.Y - ship.Y;
    const MapPoint offset = HyperjumpOffset(dx, dy).value_or(MapPoint{dx, dy});
    ship.WaypointDx = static_cast<std::int16_t>(offset.x);
    ship.WaypointDy = static_cast<std::int16_t>(offset.y);
    if (Chance(50)) TypeChar(hyper, 's');
    else Click(hyper.cmdEnter);
}

// --- the fleet window: orders to the ship chosen in its list, or to all

void Sequence::UseFleetWindow() {
    if (!Shown("frmFleet")) {
        // The ship picker's fleet button, where other own ships stand.
        if (OwnShipsAt(Current(), false).size() < 2) return Log(" no fleet window here");
        answers_->Expect("frmPickShip", [](platform::Form& picker) { TypeChar(picker, 'f'); });
        TypeChar(ship_switches::ShipScreen(), 's');
        Log(" s, the picker's fleet button;");
        if (!Shown("frmFleet")) return Fail("the picker's fleet button opened no fleet window");
    }
    frmFleet& fleet = frmFleet::Default();
    if (fleet.FleetOrder.empty()) return Log(" an empty fleet");
    const int line = Between(1, static_cast<int>(fleet.FleetOrder.size()));
    Click(fleet.lstShip);  // the list takes the focus
    fleet.lstShip->SetListIndex(line);
    ProcessEvents();
    const std::int16_t id = fleet.SelectedShip;
    Log(" fleet line " + std::to_string(line) + " (ship " + std::to_string(id) + "):");
    if (orders_.ships.count(id) == 0) return Fail("the fleet window chose no own ship");
    ShipRecord& ship = Model(id);
    switch (Pick(5)) {
        case 0: {
            const auto warp = static_cast<std::int16_t>(Between(0, 11));  // 10 and 11 are refused
            ExpectNumber(warp);
            Log(" warp " + std::to_string(warp));
            if (warp <= 9) ship.Warp = warp;  // before the questions that may follow the order
            TypeChar(fleet, 'w');
            return;
        }
        case 1: {
            // The enemy picker: digits, "a" or "0" race 10, "b" or "-" race 11, any other key none.
            const char key = "0123456789ab-x"[Pick(14)];
            answers_->Expect("frmPEnemy", [key](platform::Form& dialog) { TypeChar(dialog, key); });
            TypeChar(fleet, 'e');
            Log(std::string(" enemy key ") + key);
            ship.PrimaryEnemy = static_cast<std::int16_t>(key >= '1' && key <= '9'   ? key - '0'
                                                          : key == '0' || key == 'a' ? 10
                                                          : key == '-' || key == 'b' ? 11
                                                                                     : 0);
            return;
        }
        case 2: return FleetMission(id);
        case 3: {
            const std::string code = AnyCode();
            TypeChar(fleet, 'f');
            TypeText(fleet, code);
            Log(" code '" + code + "'");
            ship.FriendlyCode = code;  // before the questions that may follow the order
            PressKey(fleet, Qt::Key_Return);
            return;
        }
        default: return FleetCourse(fleet, id);
    }
}

// The fleet window's mission: "No Change to Mission" changes nothing; every
// other mission but tow and intercept clears the intercept target, and a
// tow or intercept asks for the ship's number.
void Sequence::FleetMission(std::int16_t id) {
    int chosen = 0;
    ExpectMission(chosen);
    const std::int16_t target =
        OneOf(std::vector<std::int16_t>{kFreighter, kCarrier, kTender, kWarship, kForeignAtHome, id, 998, 0});
    ExpectNumber(target);
    std::string warning;
    answers_->Expect("frmWarning", [&warning](platform::Form& form) { ReadWarning(form, warning); });
    TypeChar(frmFleet::Default(), 'm');
    Log(" mission " + std::to_string(chosen));
    if (!warning.empty()) Log(" [warned: " + warning + "]");
    if (chosen <= 0) return;
    ShipRecord& ship = Model(id);
    ship.Mission = static_cast<std::int16_t>(chosen);
    if (chosen != 7 && chosen != 8) ship.InterceptTarget = 0;
    if (chosen != 7 && chosen != 8) return;
    Log(", ship " + std::to_string(target));
    const bool known = IsShipId(target) && target != id && Entry(target).Owner > 0;
    if (chosen == 7) ship.TowTarget = known && SamePlace(target, id) ? target : 0;
    if (chosen == 8) ship.InterceptTarget = known ? target : 0;
    if (chosen == 8 && known) {
        ship.WaypointDx = static_cast<std::int16_t>(Entry(target).X - ship.X);
        ship.WaypointDy = static_cast<std::int16_t>(Entry(target).Y - ship.Y);
    }
    if ((chosen == 7 && ship.TowTarget == 0) || (chosen == 8 && ship.InterceptTarget == 0)) ship.Mission = 0;
}

// A point copied from the chosen ship or typed, then given to the chosen
// ship ("[") or to every ship of the fleet (Apply to All).
void Sequence::FleetCourse(frmFleet& fleet, std::int16_t id) {
    if (Chance(50)) {
        TypeChar(fleet, ']');
        Log(" waypoint copied;");
    } else {
        const int x = Model(id).X + Between(-200, 200), y = Model(id).Y + Between(-200, 200);
        answers_->Expect("frmXY", [x, y](platform::Form& form) {
            auto& dialog = static_cast<frmXY&>(form);
            TypePoint(dialog, x, y);
            Click(dialog.cmdEnter);
        });
        TypeChar(fleet, 'x');
        Log(" point " + std::to_string(x) + "," + std::to_string(y) + " typed;");
    }
    const bool all = Chance(30);
    if (all) Click(fleet.cmdAppAll);
    else TypeChar(fleet, '[');
    Log(all ? " Apply to All" : " pasted");
    if (fleet.CopiedWaypointX < 1) return;
    for (std::int16_t member : all ? fleet.FleetOrder : std::vector<std::int16_t>{id}) {
        ShipRecord& ship = Model(member);
        ship.WaypointDx = static_cast<std::int16_t>(fleet.CopiedWaypointX - ship.X);
        ship.WaypointDy = static_cast<std::int16_t>(fleet.CopiedWaypointY - ship.Y);
    }
}

// --- the cargo windows

constexpr const char* kPlanetColumn[] = {"", "lblPN", "lblPD", "lblPT", "lblPM", "lblPS", "lblPC", "lblPMC", ""};
constexpr const char* kShipColumnAtPlanet[] = {"",      "lblSN", "lblSD",  "lblST", "lblSM",
                                               "lblSS", "lblSC", "lblSMC", ""};
constexpr const char* kLeftColumn[] = {"", "lblN1", "lblD1", "lblT1", "lblM1", "lblS1", "lblC1", "lblMC1", "lblF1"};
constexpr const char* kRightColumn[] = {"", "lblN2", "lblD2", "lblT2", "lblM2", "lblS2", "lblC2", "lblMC2", "lblF2"};
constexpr int kPlanetSideRows = 7;

// The rows of a column that a window shows.
std::vector<int> ShownRows(platform::Form& window, const char* const names[]) {
    std::vector<int> rows;
    for (int row = 1; row <= 8; ++row)
        if (auto* label = window.findChild<platform::Label*>(names[row]); label && label->isVisibleTo(&window))
            rows.push_back(row);
    return rows;
}

// What a column of a cargo window shows, row by row.
std::map<int, std::int32_t> Column(platform::Form& window, const char* const names[], const std::vector<int>& rows) {
    std::map<int, std::int32_t> shown;
    for (int row : rows)
        if (auto* label = window.findChild<platform::Label*>(names[row])) shown[row] = ShownNumber(*label);
    return shown;
}

void Sequence::UseCargoWindow() {
    frmShip& screen = ship_switches::ShipScreen();
    const std::int16_t id = Current();
    const std::int16_t ownPlanet = OwnPlanetAt(id);
    const PlanetEntry& foreign = CurrentRaceTables().planets[kForeignPlanet];
    const bool atForeign = Entry(id).X == foreign.X && Entry(id).Y == foreign.Y;
    const std::int16_t shown = CurrentRecords().CurrentPlanetId;  // the planet screen's planet
    enum Way { PlanetSide, FromPlanetScreen, ShipSide, ToForeignPlanet, Jettison };
    std::vector<Way> ways;
    if (ownPlanet != 0) ways.push_back(PlanetSide);
    if (shown == kHome || shown == kColony) ways.push_back(FromPlanetScreen);
    if (atForeign) ways.push_back(ToForeignPlanet);
    if (!OwnShipsAt(id, false).empty() || id == kTrader || ownPlanet == kHome) ways.push_back(ShipSide);
    if (ownPlanet == 0 && !atForeign && screen.cmdJettison->isEnabled()) ways.push_back(Jettison);
    if (ways.empty()) return Log(" no cargo window here");
    switch (OneOf(ways)) {
        case PlanetSide: return UsePlanetTransporter(false);
        case FromPlanetScreen: return UsePlanetTransporter(true);
        case ToForeignPlanet: return UseShipTransporter(static_cast<std::int16_t>(-kForeignPlanet), 'c');
        case Jettison: return UseJettison();
        case ShipSide: {
            std::vector<std::int16_t> targets = OwnShipsAt(id, false);
            if (id == kTrader) targets.push_back(kForeignInSpace);
            if (ownPlanet == kHome) targets.push_back(kForeignAtHome);
            return UseShipTransporter(OneOf(targets), 't');
        }
    }
}

// A few moves or none: clicks anywhere on the arrow grid (between its
// bands too), arrow keys with and without Shift.
void Sequence::CargoMoves(platform::Form& window) {
    const int moves = Pick(4);
    for (int m = 0; m < moves; ++m) {
        if (Chance(60)) {
            const int x = Between(0, kGridWidth), y = Between(0, kGridHeight);
            ClickGrid(window, x, y);
            Log(" grid click at " + std::to_string(x) + "," + std::to_string(y));
        } else {
            const Qt::Key key = AnyArrow();
            const bool shift = Chance(30);
            PressKey(window, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
            Log(" " + KeyName(key, shift));
        }
    }
}

// The planet-side transporter, by the ship screen's c at an own planet, or
// by the planet screen's T with a ship of that planet picked (which makes
// it current). What it shows as it opens is what the orders hold (after
// the cancel of Transport Safety); what it shows once moved is what the
// records hold once it is left.
void Sequence::UsePlanetTransporter(bool fromPlanetScreen) {
    std::int16_t id = Current();
    std::int16_t planetId = OwnPlanetAt(id);
    if (fromPlanetScreen) {
        planetId = CurrentRecords().CurrentPlanetId;
        std::vector<std::int16_t> here;
        for (std::int16_t ship : kOwnShips)
            if (OwnPlanetAt(ship) == planetId) here.push_back(ship);
        if (here.empty()) return Log(" no ship at the planet screen's planet");
        id = OneOf(here);
        answers_->Expect("frmPickShip", [id](platform::Form& picker) { PickRowOf(static_cast<frmPickShip&>(picker), id); });
        Log(" planet " + std::to_string(planetId) + " screen's T, ship " + std::to_string(id) + ":");
    } else {
        Log(" c, the planet-side transporter at planet " + std::to_string(planetId) + ":");
    }
    bool opened = false;
    answers_->Expect("frmPTrans", [&, id, planetId](platform::Form& window) {
        opened = true;
        if (safety_) CancelOlderOrders(id, "the planet-side transporter");
        ShipRecord& ship = Model(id);
        PlanetRecord& planet = orders_.planets.at(planetId);
        std::vector<int> rows;
        for (int row = 1; row <= kPlanetSideRows; ++row) rows.push_back(row);
        const auto shipAtStart = Column(window, kShipColumnAtPlanet, rows);
        const auto planetAtStart = Column(window, kPlanetColumn, rows);
        for (int row : rows)
            if (shipAtStart.at(row) != *ShipRow(ship, row) || planetAtStart.at(row) != *PlanetRow(planet, row))
                return Fail("the planet-side transporter opened with row " + std::to_string(row) + " at ship " +
                            std::to_string(shipAtStart.at(row)) + ", planet " + std::to_string(planetAtStart.at(row)) +
                            "; the orders given hold " + std::to_string(*ShipRow(ship, row)) + ", " +
                            std::to_string(*PlanetRow(planet, row)));
        CargoMoves(window);
        if (Chance(15)) {
            Click(static_cast<frmPTrans&>(window).cmdSellAll);
            Log(" Sell Supplies");
        }
        const auto shipNow = Column(window, kShipColumnAtPlanet, rows);
        const auto planetNow = Column(window, kPlanetColumn, rows);
        if (shipNow != shipAtStart || planetNow != planetAtStart) {
            for (int row : rows) {
                *ShipRow(ship, row) = static_cast<std::int16_t>(shipNow.at(row));
                *PlanetRow(planet, row) = planetNow.at(row);
            }
        }
        const WayOut way = AnyWayOut();
        Log(std::string(" left by ") + kWayNames[static_cast<int>(way)]);
        Leave(window, way);
    });
    if (fromPlanetScreen) Click(ship_switches::PlanetScreen().cmdT);
    else TypeChar(ship_switches::ShipScreen(), 'c');
    if (!opened) Fail("the planet-side transporter did not open");
}

// The ship-side transporter to an own ship (both ships' older orders
// cancelled), to a foreign ship or to a foreign planet (an order), by "t"
// (the picker choosing the target where there are several) or "c".
void Sequence::UseShipTransporter(std::int16_t target, char key) {
    const std::int16_t id = Current();
    const bool planet = target < 0;
    const bool ownTarget =
        !planet && std::find(std::begin(kOwnShips), std::end(kOwnShips), target) != std::end(kOwnShips);
    Log(std::string(" ") + key + ", the ship-side transporter to " +
        (planet ? "planet " + std::to_string(-target) : "ship " + std::to_string(target)) + ":");
    answers_->Expect("frmPickShip", [target](platform::Form& picker) {
        PickRowOf(static_cast<frmPickShip&>(picker), target);
    });
    bool opened = false;
    answers_->Expect("frmSTrans", [&, id, target](platform::Form& window) {
        opened = true;
        if (safety_ || ownTarget) CancelOlderOrders(id, "the ship-side transporter");
        if (ownTarget) CancelOlderOrders(target, "the ship-side transporter (for its target)");
        ShipRecord& ship = Model(id);
        const std::vector<int> shipRows = ShownRows(window, kLeftColumn);
        const std::vector<int> targetRows = ShownRows(window, kRightColumn);
        const auto shipAtStart = Column(window, kLeftColumn, shipRows);
        const auto targetAtStart = Column(window, kRightColumn, targetRows);
        for (int row : shipRows)
            if (shipAtStart.at(row) != *ShipRow(ship, row))
                return Fail("the ship-side transporter opened with row " + std::to_string(row) + " at " +
                            std::to_string(shipAtStart.at(row)) + " aboard; the orders given hold " +
                            std::to_string(*ShipRow(ship, row)));
        CargoMoves(window);
        const auto shipNow = Column(window, kLeftColumn, shipRows);
        const auto targetNow = Column(window, kRightColumn, targetRows);
        if (shipNow != shipAtStart || targetNow != targetAtStart) {
            for (int row : shipRows) *ShipRow(ship, row) = static_cast<std::int16_t>(shipNow.at(row));
            PendingTransfer& order = planet ? ship.PlanetTransfer : ship.ShipTransfer;
            for (int row : targetRows) {
                if (ownTarget) *ShipRow(Model(target), row) = static_cast<std::int16_t>(targetNow.at(row));
                else if (row <= kOrderRows) *OrderRow(order, row) = static_cast<std::int16_t>(targetNow.at(row));
            }
            if (!ownTarget) order.TargetId = static_cast<std::int16_t>(planet ? -target : target);
        }
        const WayOut way = AnyWayOut();
        Log(std::string(" left by ") + kWayNames[static_cast<int>(way)]);
        Leave(window, way);
    });
    TypeChar(ship_switches::ShipScreen(), key);
    if (!opened) Fail("the ship-side transporter did not open");
}

// Jettison: moves into space, thrown away with "s" (what the ship keeps is
// its cargo from then on), and what is left in space put back aboard when
// the window is left.
void Sequence::UseJettison() {
    const std::int16_t id = Current();
    Log(" j, jettison:");
    bool opened = false;
    answers_->Expect("frmJettison", [&, id](platform::Form& window) {
        opened = true;
        const std::vector<int> rows = ShownRows(window, kLeftColumn);
        for (int round = 0; round < 2; ++round) {
            CargoMoves(window);
            if (!Chance(40)) continue;
            TypeChar(window, 's');
            const auto ship = Column(window, kLeftColumn, rows);
            for (int row : rows) *ShipRow(Model(id), row) = static_cast<std::int16_t>(ship.at(row));
            Log(" s (thrown into space)");
        }
        const WayOut way = AnyWayOut();
        Log(std::string(" left by ") + kWayNames[static_cast<int>(way)]);
        Leave(window, way);
    });
    TypeChar(ship_switches::ShipScreen(), 'j');
    if (!opened) Fail("jettison did not open");
}

// --- windows that only look

void Sequence::OpenLookingWindow() {
    frmShip& screen = ship_switches::ShipScreen();
    switch (Pick(9)) {
        case 0:
            // The scan of a ship here (the picker when there are several, left or answered).
            answers_->Expect("frmPickShip", [this](platform::Form& form) {
                auto& picker = static_cast<frmPickShip&>(form);
                if (Chance(25) || picker.lstShip->ListCount() == 0) return LeavePicker(picker, Pick(4));
                picker.lstShip->SetListIndex(Pick(picker.lstShip->ListCount()));
                Click(picker.cmdOK);
            });
            TypeChar(screen, 'l');
            return Log(" l (visual scan here)");
        case 1:
            answers_->Expect("frmPickShip", [](platform::Form& form) { Click(static_cast<frmPickShip&>(form).cmdOK); });
            TypeChar(screen, 'v');
            return Log(" v (visual scan at the waypoint)");
        case 2:
            if (!screen.cmdInfo->isVisible()) return Log(" no transfer list offered");
            Click(screen.cmdInfo);
            return Log(" the transfer list");
        case 3:
            // The picker of the own ships here, left by one of its ways.
            if (OwnShipsAt(Current(), false).size() < 2) return Log(" no picker here");
            answers_->Expect("frmPickShip", [this](platform::Form& form) {
                LeavePicker(static_cast<frmPickShip&>(form), Pick(4));
            });
            TypeChar(screen, 's');
            return Log(" s, the picker left");
        case 4: TypeChar(screen, '\''); return Log(" ' (the ship's note)");
        case 5: TypeChar(screen, 'z'); return Log(" z (the chart)");
        case 6:
            if (!screen.cmdP->isVisible()) return Log(" no planet screen here");
            TypeChar(screen, 'p');
            return Log(" p (the planet screen)");
        case 7:
            if (!screen.cmdB->isVisible()) return Log(" no starbase screen here");
            TypeChar(screen, 'b');
            return Log(" b (the starbase screen)");
        default:
            TypeChar(screen, 'o');
            if (!Shown("frmWayPoint")) return Log(" o");
            TypeChar(frmWayPoint::Default(), 'h');
            return Log(" o, h (the hyperjump list)");
    }
}

// One of the open windows left by one of its ways.
void Sequence::CloseAWindow() {
    const char* names[] = {"frmShip",  "frmWayPoint", "frmHyper", "frmVScan", "frmINFO",     "frmFleet", "frmNoteS",
                           "frmPlanet", "frmSbase",   "frmChart", "frmChartPan", "frmFind", "frmReadMess"};
    std::vector<platform::Form*> open;
    for (platform::Form* form : platform::LoadedForms())
        for (const char* name : names)
            if (form->objectName() == QLatin1String(name) && form->isVisible()) open.push_back(form);
    if (open.empty()) return Log(" no window open to leave");
    platform::Form* form = OneOf(open);
    const WayOut way = AnyWayOut();
    Log(" " + form->objectName().toStdString() + " left by " + kWayNames[static_cast<int>(way)]);
    Leave(*form, way);
}

// --- the runs -----------------------------------------------------------------------------

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// How many sequences run by default: four blocks, each a test of its own so
// that the test program's shards share them; fewer under the sanitizers,
// where each step costs several times as much.
#ifdef VORKAND_SANITIZED
constexpr int kDefaultSequences = 25;
#else
constexpr int kDefaultSequences = 100;
#endif
constexpr int kDefaultSteps = 40;
constexpr int kBlocks = 4;

class RandomOrders : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    platform::HandClock hand_;  // no timer of the program ticks by itself meanwhile
};

TEST_P(RandomOrders, NoOrderIsUndoneOrAddedBySwitchesOrdersAndWindows) {
    const int block = GetParam();
    const int steps = FromEnvironment("VORKAND_RANDOM_STEPS", kDefaultSteps);
    if (const char* seed = std::getenv("VORKAND_RANDOM_SEED"); seed && *seed) {
        if (block != 0) GTEST_SKIP() << "the one seed runs in the first block";
        Sequence(static_cast<unsigned>(std::strtoul(seed, nullptr, 10)), steps).Run();
        return;
    }
    const int sequences = FromEnvironment("VORKAND_RANDOM_SEQUENCES", kDefaultSequences);
    const int first = FromEnvironment("VORKAND_RANDOM_FIRST_SEED", 1);
    int failed = 0;
    for (int n = first + sequences * block / kBlocks; n < first + sequences * (block + 1) / kBlocks && failed < 3; ++n)
        if (!Sequence(static_cast<unsigned>(n), steps).Run()) ++failed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomOrders, ::testing::Range(0, kBlocks));

}  // namespace random_orders_test
}  // namespace vk::test
