// A window followed looks as one opened fresh: after an order given in any
// window, every other open window shows exactly what it shows when it is
// closed and opened again on the same object, every label, figure, bar, box,
// list and drawing. For each order of the table the demo race is loaded, the
// windows that show an object are opened (as the player opens them), the
// order is given as the player gives it; then each window still open is
// snapshot, left, opened fresh on the object it showed and compared. In the
// runs without a ship composed the player has clicked into a text box of
// some of the windows and typed nothing there: they too show what a fresh
// opening shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "chart/chart_view.h"
#include "chart/ui/frmPickOBJ.h"
#include "messages/ui/frmNote.h"
#include "messages/ui/frmSendMess.h"
#include "messages/ui/message_ops.h"
#include "planets/picture_loaders.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/screen_openers.h"
#include "shell/ui/common_dialogs.h"
#include "ships/ui/frmFcode.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmMIssion.h"
#include "ships/ui/frmPEnemy.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/waypoint_map.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmBuildSB.h"
#include "starbases/ui/frmLoadTorp.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmMakeTorp.h"
#include "starbases/ui/frmSbase.h"
#include "store/record_access.h"
#include "support/ui/held_press.h"
#include "support/ui/planet_screen_driver.h"
#include "support/ui/race_records.h"
#include "support/ui/window_catalogue.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_snapshot.h"
#include "tools/ui/frmAuto.h"

namespace vk {
namespace followed_looks_fresh_test {

using namespace test::catalogue;
using test::TypeChar;

const std::int16_t kHome = test::kDemoHome;        // with the starbase, the scout, the Lancer and the carrier
const std::int16_t kNatives = test::kDemoNatives;  // without a starbase
const std::int16_t kLancer = test::DemoShip(test::kDemoTorpedoShip);

// --- the windows that show an object ---------------------------------------------------------

std::int16_t CurrentShip() { return CurrentRecords().CurrentShipId; }
std::int16_t CurrentPlanet() { return CurrentRecords().CurrentPlanetId; }

// The ship screen on the current ship, as the race window's key opens it.
frmShip& ShipScreenHere() {
    FromRace('s');
    return frmShip::Default();
}

// A window that shows an object: the object it shows now (0 where it shows
// the whole race), and how it is opened fresh on that object: as the
// catalogue opens it when the object is the one its opener reaches, else
// through the windows a player reaches it by from that object.
struct Watched {
    const char* form;
    std::function<std::int16_t()> object;
    std::function<void(std::int16_t)> reopen;
    test::SnapshotOptions options{};
    // How it is opened where the catalogue's opening is not its object's
    // (the chart clicked on an object, a note window put on another note).
    std::function<void()> open{};
    // For a window that keeps the object it was put on (a note window): the
    // current object of that kind, which it follows (see ObjectAfter).
    std::function<std::int16_t()> current{};
};

// Opened fresh on the current object, with that object made current first
// by the switch routine (as a jump from another window makes it current).
std::function<void(std::int16_t)> OnCurrentShip(std::function<void()> open) {
    return [open = std::move(open)](std::int16_t ship) {
        if (CurrentShip() != ship) ships::MakeShipCurrent(ship);
        open();
    };
}
std::function<void(std::int16_t)> OnCurrentPlanet(std::function<void()> open) {
    return [open = std::move(open)](std::int16_t planet) {
        if (CurrentPlanet() != planet) planets::MakePlanetCurrent(planet);
        open();
    };
}
std::function<void(std::int16_t)> AsCatalogued(const char* form) {
    return [form](std::int16_t) { test::CatalogueEntry(form).open(); };
}

std::int16_t Whole() { return 0; }

// The ship clicked on the chart among the objects at the home planet: its
// line picked in the map-object picker.
void ClickChartOnShip(std::int16_t ship) {
    test::WhenFormShown(
        "frmPickOBJ",
        [ship](platform::Form& window) {
            frmPickOBJ& picker = static_cast<frmPickOBJ&>(window);
            test::ActivateWindow(picker);  // its activation fills the list
            const QString line = QStringLiteral("s%1").arg(ship, 3, 10, QLatin1Char('0'));
            int found = -1;
            for (int row = 0; row < picker.lstOBJ->ListCount(); ++row)
                if (picker.lstOBJ->List(row).startsWith(line)) found = row;
            if (found < 0) ADD_FAILURE() << "the picker offers no line of ship " << ship;
            picker.lstOBJ->SetListIndex(found);
            picker.cmdOK->click();
        },
        true);
    ClickChartOnHome();
}


// The line of a ship chosen in the fleet window, as the player clicks it.
void ChooseFleetLine(frmFleet& fleet, std::int16_t ship) {
    for (int line = 1; line < fleet.lstShip->ListCount(); ++line)
        if (fleet.lstShip->List(line).startsWith(QStringLiteral("ID %1 ").arg(ship))) fleet.lstShip->SetListIndex(line);
}

// The fleet window from the ship screen on a ship of the fleet (the current
// one when it stands with the fleet): "s" and the picker's fleet entry; then
// the line chosen.
void FleetOnLineOf(std::int16_t ship) {
    const ShipTable& ships = CurrentRaceTables().ships;
    const auto place = [&](std::int16_t id) { return std::pair(ships[static_cast<std::size_t>(id)].X, ships[static_cast<std::size_t>(id)].Y); };
    if (place(CurrentShip()) != place(ship)) ships::MakeShipCurrent(ship);
    PickShipWhenAsked(0, true);
    TypeChar(ShipScreenHere(), 's');
    if (platform::Form* fleet = test::ShownForm("frmFleet")) ChooseFleetLine(static_cast<frmFleet&>(*fleet), ship);
}

// The hyperjump list and the task window close each other, and a ship
// switch closes both: one of them is opened, after the others, in each run.
const Watched kHyperjumpList{"frmHyper", CurrentShip, OnCurrentShip([] {
                                 TypeChar(ShipScreenHere(), 'o');
                                 Key("frmWayPoint", 'h');
                             })};
const Watched kTaskWindow{"frmTask", CurrentShip, OnCurrentShip([] {
                              TypeChar(ShipScreenHere(), 'o');
                              frmWayPoint& waypoints = frmWayPoint::Default();
                              waypoints.optAW(1).click();
                              waypoints.cmdTask->click();
                          })};

// The note windows on another planet's and another ship's note than the
// current ones, as the finder's and the chart panel's note buttons open
// them; opened after every window whose opening shows the ship or planet
// screen again, which would put them back on the current object's note.
const std::vector<Watched>& NoteWindows() {
    static const std::vector<Watched> windows{
        {"frmNote", [] { return frmNote::Default().PlanetId; }, [](std::int16_t planet) { messages::ShowNoteWindow(planet); },
         {}, [] { messages::ShowNoteWindow(kNatives); }, CurrentPlanet},
        {"frmNoteS", [] { return frmNoteS::Default().ShipId; }, [](std::int16_t ship) { messages::ShowShipNoteWindow(ship); },
         {}, [] { messages::ShowShipNoteWindow(test::DemoShip(test::kDemoCarrier)); }, CurrentShip},
    };
    return windows;
}

const std::vector<Watched>& WatchedWindows() {
    static const std::vector<Watched> windows{
        {"frmShip", CurrentShip, OnCurrentShip([] { ShipScreenHere(); })},
        {"frmPlanet", CurrentPlanet, OnCurrentPlanet([] { FromRace('p'); })},
        {"frmSbase", CurrentPlanet, OnCurrentPlanet([] { FromRace('b'); })},
        {"frmBuild", CurrentPlanet, OnCurrentPlanet([] { FromPlanetScreen('j'); })},
        {"frmSurvey", CurrentPlanet, OnCurrentPlanet([] { FromPlanetScreen('q'); })},
        {"frmMDetect", [] { return frmMDetect::Default().DetectPlanetId; },
         [](std::int16_t planet) { planets::ShowMineralDetection(planet); }},
        {"frmINFO", CurrentShip, OnCurrentShip([] { ShipScreenHere().cmdInfo->click(); })},
        // Its object is the current ship's waypoint it shows: the main one
        // (0) or an automatic one (1..6).
        {"frmWayPoint", [] { return CurrentWaypointState().AuxIndex; },
         [](std::int16_t slot) {
             TypeChar(ShipScreenHere(), 'o');
             if (slot > 0) frmWayPoint::Default().optAW(slot).click();
         }},
        {"frmVScan", [] { return frmVScan::Default().ScannedShipId; },
         [](std::int16_t ship) { ships::ShowVisualScan(ship); }},
        // Its object is the ship clicked on the chart (the Lancer).
        {"frmChartPan", [] { return static_cast<std::int16_t>(CurrentChart().view.SelectedShipId); },
         ClickChartOnShip, {}, [] { ClickChartOnShip(kLancer); }},
        {"frmChart", Whole, AsCatalogued("frmChart"), {.pictures = false}},
        {"frmFind", Whole, AsCatalogued("frmFind")},
        {"frmReadMess", Whole, AsCatalogued("frmReadMess")},
        {"frmSendMess", Whole, AsCatalogued("frmSendMess")},
        {"frmAuto", Whole, AsCatalogued("frmAuto")},
        // Last: opened again away from its place, it needs a ship of the
        // fleet made current first. On the Lancer's line, whose code the
        // ship screen gives.
        {"frmFleet", [] { return frmFleet::Default().SelectedShip; }, FleetOnLineOf, {},
         [] { FleetOnLineOf(kLancer); }},
    };
    return windows;
}

// --- the orders ------------------------------------------------------------------------------

// An order: the window that gives it (not watched), and the order given as
// the player gives it, from the race with the watched windows open.
struct Order {
    const char* name;
    const char* giver;
    std::function<void()> give;
    std::function<void()> before{};  // what the player did before (an order taken back by it)
    bool whileComposing = true;      // false: refused while a ship is composed
};

// A modal dialog answered as the player answers it, once it waits.
void WhenAsked(const char* form, std::function<void(platform::Form&)> answer) {
    test::WhenFormShown(form, std::move(answer), true);
}

void AnswerText(const char* text) {
    WhenAsked("frmGetStr", [text](platform::Form&) {
        frmGetStr& dialog = frmGetStr::Default();
        dialog.txtText->SetText(QString::fromLatin1(text));
        dialog.cmdEnter->click();
    });
}

void AnswerNumber(const char* number) {
    WhenAsked("frmGetInt", [number](platform::Form&) {
        frmGetInt& dialog = frmGetInt::Default();
        dialog.number->SetText(QString::fromLatin1(number));
        dialog.cmdEnter->click();
    });
}

void AnswerCode(const char* code) {
    WhenAsked("frmFcode", [code](platform::Form& dialog) {
        frmFcode::Default().txtFcode->SetText(QString::fromLatin1(code));
        test::PressKey(dialog, Qt::Key_Return);
    });
}

// The coordinate dialog answered with a point typed.
void AnswerPoint(const char* x, const char* y) {
    WhenAsked("frmXY", [x, y](platform::Form&) {
        frmXY& dialog = frmXY::Default();
        dialog.numX->SetText(QString::fromLatin1(x));
        dialog.numY->SetText(QString::fromLatin1(y));
        dialog.cmdEnter->click();
    });
}

// The mission dialog's button of a mission clicked.
void AnswerMission(int mission) {
    WhenAsked("frmMIssion", [mission](platform::Form&) { frmMIssion::Default().cmdMission(mission).click(); });
}

// A cargo window: the row chosen with the arrow keys, one unit moved with
// the arrow key toward a column, then its Close.
void MoveCargo(const char* form, int row, Qt::Key toward) {
    WhenAsked(form, [row, toward](platform::Form& window) {
        for (int r = 1; r < row; ++r) test::PressKey(window, Qt::Key_Down);
        test::PressKey(window, toward);
        window.findChild<platform::CommandButton*>(QStringLiteral("cmdClose"))->click();
    });
}

// The fleet window with the line of a ship chosen, as the player clicks it.
frmFleet& FleetLine(int n) {
    frmFleet& fleet = FleetWindow();
    const std::int16_t ship = test::DemoShip(n);
    ChooseFleetLine(fleet, ship);
    if (fleet.SelectedShip != ship) ADD_FAILURE() << "ship " << ship << " is not in the fleet";
    return fleet;
}

// The upper arrow of a vertical scroll bar, clicked as the player clicks it.
void ClickUpperArrow(QScrollBar& bar) {
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, test::BarPartSpot(bar, test::BarPart::SubArrow));
}

frmBuild& Structures() {
    FromPlanetScreen('j');
    return frmBuild::Default();
}

frmAuto& AutomaticCommands() {
    FromRace('t');
    return frmAuto::Default();
}

// The ship build order window after the hull of slot 2 was clicked, two
// engines of type 5 built in its factory and chosen.
frmMakeShip& ComposedShip() {
    frmMakeShip& order = BuildOrderWindow();
    ClickLabel(*order.lblHull(2));
    WhenAsked("frmMakeEng", [](platform::Form& factory) {
        frmMakeEng::Default().optE(5)->click();
        for (int i = 0; i < 2; ++i) TypeChar(factory, 'B');
        TypeChar(factory, 'g');
    });
    order.cmdMakeEngine->click();
    WhenAsked("frmPickEngine", [](platform::Form&) { frmPickEngine::Default().cmdType(5)->click(); });
    order.cmdEngine->click();
    return order;
}

const std::vector<Order>& Orders() {
    static const std::vector<Order> orders{
        // The ship screen, on the Lancer at the home planet.
        {"ship screen: warp", "frmShip",
         [] {
             frmShip& ship = ShipScreenOn(test::kDemoTorpedoShip);
             ship.cbWarp->SetListIndex(ship.cbWarp->findData(7));
         }},
        {"ship screen: primary enemy", "frmShip",
         [] {
             frmShip& ship = ShipScreenOn(test::kDemoTorpedoShip);
             ship.cbEnemy->SetListIndex(ship.cbEnemy->findData(2));
         }},
        {"ship screen: friendly code", "frmShip",
         [] {
             AnswerCode("xyz");
             TypeChar(ShipScreenOn(test::kDemoTorpedoShip), 'f');
         }},
        {"ship screen: name", "frmShip",
         [] {
             AnswerText("Renamed");
             TypeChar(ShipScreenOn(test::kDemoTorpedoShip), 'n');
         }},
        {"ship screen: mission", "frmShip",
         [] {
             AnswerMission(2);
             ClickLabel(*ShipScreenOn(test::kDemoTorpedoShip).lblMIssion);
         }},
        {"ship screen: waypoint", "frmShip",
         [] {
             platform::PictureBox& map = *ShipScreenOn(test::kDemoTorpedoShip).PicMap;
             // The middle button places the waypoint where it is pressed (the
             // left one would move it onto the planet nearby).
             QTest::mouseClick(&map, Qt::MiddleButton, Qt::NoModifier, map.rect().center() + QPoint(30, -20));
         }},
        // The cargo windows.
        {"planet-side transporter", "frmShip",
         [] {
             MoveCargo("frmPTrans", 2, Qt::Key_Right);
             TypeChar(ShipScreenOn(test::kDemoTorpedoShip), 'c');
         }},
        {"ship-side transporter", "frmShip",
         [] {
             frmShip& ship = ShipScreenOn(test::kDemoTorpedoShip);
             PickShipWhenAsked(test::kDemoCarrier);
             MoveCargo("frmSTrans", 1, Qt::Key_Right);
             TypeChar(ship, 't');
         }},
        {"jettison", "frmShip",
         [] {
             WhenAsked("frmJettison", [](platform::Form& window) {
                 test::PressKey(window, Qt::Key_Down);
                 test::PressKey(window, Qt::Key_Right);
                 frmJettison::Default().cmdSpace->click();
                 frmJettison::Default().cmdClose->click();
             });
             TypeChar(ShipScreenOn(test::kDemoFreighter), 'j');
         }},
        // The fleet window, on the ships at the home planet.
        {"fleet window: warp", "frmFleet",
         [] {
             frmFleet& fleet = FleetLine(test::kDemoTorpedoShip);
             AnswerNumber("3");
             TypeChar(fleet, 'w');
         }},
        {"fleet window: primary enemy", "frmFleet",
         [] {
             frmFleet& fleet = FleetLine(test::kDemoScout);
             WhenAsked("frmPEnemy", [](platform::Form&) { frmPEnemy::Default().cmdE(3).click(); });
             TypeChar(fleet, 'e');
         }},
        {"fleet window: mission", "frmFleet",
         [] {
             frmFleet& fleet = FleetLine(test::kDemoTorpedoShip);
             AnswerMission(3);
             TypeChar(fleet, 'm');
         }},
        {"fleet window: friendly code", "frmFleet",
         [] {
             frmFleet& fleet = FleetLine(test::kDemoTorpedoShip);
             TypeChar(fleet, 'f');
             for (char c : std::string("qqq")) TypeChar(fleet, c);
             test::PressKey(fleet, Qt::Key_Return);
         }},
        {"fleet window: waypoint", "frmFleet",
         [] {
             frmFleet& fleet = FleetLine(test::kDemoScout);
             AnswerPoint("1500", "1600");
             TypeChar(fleet, 'x');
             TypeChar(fleet, '[');
         }},
        {"fleet window: waypoint to the whole fleet", "frmFleet",
         [] {
             frmFleet& fleet = FleetWindow();
             AnswerPoint("1450", "1550");
             TypeChar(fleet, 'x');
             fleet.cmdAppAll->click();
         }},
        // The planet screen.
        {"planet screen: colonist tax", "frmPlanet",
         [] { PlanetScreenOn(kHome).spnCTR->PressUp(); }},
        {"planet screen: native tax", "frmPlanet", [] { PlanetScreenOn(kNatives).spnNTR->PressDown(); }},
        {"planet screen: a mine", "frmPlanet",
         [] {
             PlanetScreenOn(kHome);
             test::PlanetScreenDriver::ClickCaption(0);
         }},
        {"planet screen: supplies sold", "frmPlanet", [] { TypeChar(PlanetScreenOn(kHome), '$'); }},
        {"planet screen: the sale taken back", "frmPlanet", [] { PlanetScreenOn(kHome).cmdUNDOSELL->click(); },
         [] { TypeChar(PlanetScreenOn(kHome), '$'); }, false},
        {"planet screen: friendly code", "frmPlanet",
         [] {
             AnswerCode("pfc");
             TypeChar(PlanetScreenOn(kHome), 'f');
         }},
        {"planet screen: a starbase founded", "frmPlanet",
         [] {
             WhenAsked("frmBuildSB", [](platform::Form&) { frmBuildSB::Default().cmdBegin->click(); });
             TypeChar(PlanetScreenOn(kNatives), 'b');
         },
         [] {
             GivePlanetOrder(kNatives, [](PlanetRecord& planet, StarbaseRecord&) {  // what a starbase costs
                 planet.Megacredits = 2000;
                 planet.Duranium = planet.Tritanium = planet.Molybdenum = 600;
             });
         }},
        // The structures window, on the home planet.
        {"structures window: mines", "frmBuild", [] { Structures().cmdMine10->click(); }},
        {"structures window: supplies sold", "frmBuild", [] { Structures().cmdSell10->click(); }},
        {"structures window: colonist tax", "frmBuild", [] { ClickUpperArrow(*Structures().vsbCTR); }},
        {"structures window: undo", "frmBuild", [] { frmBuild::Default().cmdUndo->click(); },
         [] { Structures().cmdSell10->click(); }},
        // The starbase screen and its windows.
        {"starbase screen: defence", "frmSbase", [] { TypeChar(BaseScreen(), '0'); }},
        {"starbase screen: tech level", "frmSbase",
         [] {
             test::ScriptedMsgBox yes({platform::MsgAnswer::Yes});
             TypeChar(BaseScreen(), 'h');
         }},
        {"starbase screen: mission", "frmSbase", [] { BaseScreen().cbPrimOrder->SetListIndex(2); }},
        {"starbase screen: supplies sold", "frmSbase", [] { TypeChar(BaseScreen(), '$'); }},
        {"starbase screen: friendly code", "frmSbase",
         [] {
             AnswerCode("q9z");
             TypeChar(BaseScreen(), 'f');
         }},
        {"starbase screen: recycle", "frmSbase",
         [] {
             frmSbase& base = BaseScreen();
             PickShipWhenAsked(test::kDemoScout);
             base.cbFixRecycle->SetListIndex(1);
             Q_EMIT base.cbFixRecycle->activated(1);
         }},
        {"torpedoes and fighters", "frmSbase",
         [] {
             WhenAsked("frmMakeTorp", [](platform::Form&) {
                 frmMakeTorp& window = frmMakeTorp::Default();
                 window.cmdB10->click();
                 window.cmdClose->click();
             });
             TypeChar(BaseScreen(), 'b');
         }},
        {"torpedoes loaded", "frmSbase",
         [] {
             PickShipWhenAsked(test::kDemoTorpedoShip);
             WhenAsked("frmLoadTorp", [](platform::Form&) {
                 frmLoadTorp& window = frmLoadTorp::Default();
                 window.cmdShip10->click();
                 window.cmdClose->click();
             });
             TypeChar(BaseScreen(), 'l');
         }},
        {"ship build order", "frmSbase", [] { ComposedShip().cmdBuild->click(); }},
        {"a part built, no ship ordered", "frmSbase",
         [] {
             frmMakeShip& order = BuildOrderWindow();
             WhenAsked("frmMakeEng", [](platform::Form& factory) {
                 frmMakeEng::Default().optE(5)->click();
                 TypeChar(factory, 'B');
                 TypeChar(factory, 'g');
             });
             order.cmdMakeEngine->click();
             order.cmdNoBuild->click();
         }},
        // The automatic commands.
        {"automatic commands: warp 0", "frmAuto", [] { AutomaticCommands().Command1->click(); }},
        {"automatic commands: ship codes", "frmAuto",
         [] {
             AnswerCode("aut");
             AutomaticCommands().cmdSFcode->click();
         }},
        {"automatic commands: colonist taxes", "frmAuto",
         [] {
             frmAuto& automatic = AutomaticCommands();
             automatic.numHappy->SetText("0");
             automatic.optGreat->click();
             automatic.numSet->SetText("9");
             automatic.cmdColonists->click();
         }},
        // Notes and messages.
        {"planet note", "frmNote",
         [] {
             FromPlanetScreen('\'');
             frmNote& note = frmNote::Default();
             note.txtNote->SetText("A note");
             note.cmdSave->click();
         }},
        {"ship note", "frmNoteS",
         [] {
             TypeChar(ShipScreenOn(test::kDemoTorpedoShip), '\'');
             frmNoteS& note = frmNoteS::Default();
             note.txtNote->SetText("A note");
             note.cmdSave->click();
         }},
        {"message written", "frmSendMess",
         [] {
             FromRace('w');
             frmSendMess& editor = frmSendMess::Default();
             editor.cmdR(2).click();
             editor.txtMess->SetText("Hello");
             editor.cmdNew->click();
         }},
    };
    return orders;
}

// --- the boxes entered --------------------------------------------------------------------

// A text box of a watched window that the player clicked into, typing
// nothing: the focus there keeps no text of the window's.
struct EnteredBox {
    const char* form;
    const char* box;
};
constexpr EnteredBox kEnteredBoxes[] = {
    {"frmFleet", "txtFcode"},
    {"frmBuild", "numMine"},
};

// Each box entered, as the player clicks into it, in the windows other than
// the one that gives the order (whose keys would go to the box).
void EnterBoxes(const Order& order) {
    for (const EnteredBox& entered : kEnteredBoxes) {
        if (entered.form == std::string(order.giver)) continue;
        platform::Form* window = test::ShownForm(entered.form);
        QWidget* box = window ? window->findChild<QWidget*>(QLatin1String(entered.box)) : nullptr;
        if (!box) {
            ADD_FAILURE() << entered.form << " " << entered.box << " is not shown to be clicked into";
            continue;
        }
        test::ActivateWindow(*window);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
        EXPECT_EQ(window->focusWidget(), box) << entered.form << " " << entered.box << " took no focus";
    }
}

// --- the table ---------------------------------------------------------------------------

// The watched windows opened, each as the catalogue opens it or on its
// object; each is still open once all are (else the table would not compare
// it).
void OpenWatchedWindows(const std::vector<Watched>& windows) {
    for (const Watched& watched : windows) {
        if (watched.open) watched.open();
        else test::Visit(test::CatalogueEntry(watched.form), [](platform::Form&) {});
    }
    for (const Watched& watched : windows)
        EXPECT_NE(test::ShownForm(watched.form), nullptr) << watched.form << " was closed by the openings after it";
}

// The ship build order window, open on the home starbase while the orders
// are given: the planet's windows then show the money and minerals the
// order holds.
const Watched kComposing{"frmMakeShip", CurrentPlanet, OnCurrentPlanet([] { BuildOrderWindow(); })};

struct Followed {
    const Watched* watched;
    std::int16_t object;
    test::WindowSnapshot shown;
};

// What each open window that keeps its object showed before the order, and
// the current object of its kind then.
struct Kept {
    std::int16_t object;
    std::int16_t current;
};
using KeptObjects = std::map<std::string, Kept>;

KeptObjects KeptBefore(const std::vector<Watched>& windows) {
    KeptObjects kept;
    for (const Watched& watched : windows)
        if (watched.current && test::ShownForm(watched.form)) kept[watched.form] = {watched.object(), watched.current()};
    return kept;
}

// The windows that show no planet and no ship.
bool ShowsNoObject(const Order& order) {
    const std::string giver = order.giver;
    return giver == "frmAuto" || giver == "frmSendMess" || giver == "frmNote" || giver == "frmNoteS";
}

// The object a watched window is on after the order. A note window follows
// every change of the current object of its kind, and the screens of that
// kind (their showing and refresh load the current object's note): an order
// given in a window that shows no object stays on the note it showed unless
// it left another object current.
std::int16_t ObjectAfter(const Order& order, const Watched& watched, const KeptObjects& kept) {
    const auto before = kept.find(watched.form);
    if (before == kept.end() || !ShowsNoObject(order)) return watched.object();
    const std::int16_t current = watched.current();
    return current == before->second.current ? before->second.object : current;
}

// Whether the chart's redraw is waited for: its panel shows a distance the
// redraw measures; the other windows do not show what it draws (the chart's
// own picture is left out of its snapshot). Its timer redraws a few ticks
// after it was asked, which every window's Close asks.
enum class Chart { Waited, NotWaited };

// What the windows show once their timers have done what waits: the
// pictures announced loaded (the race window's timer loads them some ticks
// later) and the open chart redrawn (its timer redraws what was asked).
void TimersSettled(Chart chart) {
    const bool settled = test::WaitFor([chart] {
        const bool chartWaits =
            chart == Chart::Waited && IsOpen(Screen::Chart) && Shell().ChartRedrawPending != 0;
        return !chartWaits && !PictureWaiting(CurrentPictureLoaders(), Openers().structures);
    });
    if (!settled) ADD_FAILURE() << "the chart's redraw or a planet picture still waits";
}

Chart ChartOf(const Watched& watched) {
    const std::string form = watched.form;
    return form == "frmChartPan" ? Chart::Waited : Chart::NotWaited;
}

// What each watched window still open shows.
std::vector<Followed> FollowedWindows(const Order& order, const std::vector<Watched>& windows, const KeptObjects& kept) {
    TimersSettled(Chart::Waited);
    std::vector<Followed> followed;
    for (const Watched& watched : windows) {
        if (watched.form == std::string(order.giver)) continue;
        platform::Form* window = test::ShownForm(watched.form);
        if (!window) continue;  // the order closed it, as its window closes it
        followed.push_back({&watched, ObjectAfter(order, watched, kept), test::SnapshotOf(*window, watched.options)});
    }
    return followed;
}

// Left and opened fresh on the object it showed: what it shows then (a
// window that does not open again shows nothing).
test::WindowSnapshot FreshOpening(const Followed& window) {
    platform::Form* shown = test::ShownForm(window.watched->form);
    if (shown) test::LeaveBy(*shown, test::CatalogueEntry(window.watched->form).ways.front());
    test::ProcessEvents();
    window.watched->reopen(window.object);
    test::ProcessEvents();
    TimersSettled(ChartOf(*window.watched));
    shown = test::ShownForm(window.watched->form);
    return shown ? test::SnapshotOf(*shown, window.watched->options) : test::WindowSnapshot{};
}

// The window's row: what it showed after the order against a fresh opening.
void Compare(const Order& order, const Followed& window) {
    EXPECT_EQ(test::SnapshotDifferences(FreshOpening(window), window.shown), "")
        << order.name << " | " << window.watched->form
        << ": what the window showed after the order, against a fresh opening";
}

// The orders of the table in groups by the windows that give them, each
// group run on its own (so that the test program's shards share them).
struct OrderGroup {
    const char* name;
    std::vector<std::string> givers;
};

const std::vector<OrderGroup>& OrderGroups() {
    static const std::vector<OrderGroup> groups{
        {"ShipScreen", {"frmShip"}},
        {"FleetWindow", {"frmFleet"}},
        {"PlanetScreen", {"frmPlanet"}},
        {"StructuresWindow", {"frmBuild"}},
        {"StarbaseScreen", {"frmSbase"}},
        {"AutomaticCommandsNotesAndMessages", {"frmAuto", "frmNote", "frmNoteS", "frmSendMess"}},
    };
    return groups;
}

bool InGroup(const Order& order, const OrderGroup& group) {
    return std::find(group.givers.begin(), group.givers.end(), order.giver) != group.givers.end();
}

// A run of the table: the orders of a group, with the watched windows open,
// and with a ship composed on the home starbase meanwhile or not.
struct TableRun {
    std::size_t group;
    bool composing;
};

void PrintTo(const TableRun& run, std::ostream* out) {
    *out << OrderGroups()[run.group].name << (run.composing ? " while a ship is composed" : "");
}

std::vector<TableRun> TableRuns() {
    std::vector<TableRun> runs;
    for (bool composing : {false, true})
        for (std::size_t group = 0; group < OrderGroups().size(); ++group) runs.push_back({group, composing});
    return runs;
}

std::string RunName(const ::testing::TestParamInfo<TableRun>& info) {
    return std::string(OrderGroups()[info.param.group].name) + (info.param.composing ? "_WhileAShipIsComposed" : "");
}

// The watched windows of a run, opened in this order: with a ship composed,
// its build order window just before the fleet window, and after the fleet
// window (whose opening passes through the ship picker) the task window, else
// the hyperjump list, so that no other opening closes them; the note windows
// last.
std::vector<Watched> WindowsOf(const TableRun& run) {
    std::vector<Watched> windows = WatchedWindows();
    if (run.composing) windows.insert(windows.end() - 1, kComposing);
    windows.push_back(run.composing ? kTaskWindow : kHyperjumpList);
    windows.insert(windows.end(), NoteWindows().begin(), NoteWindows().end());
    return windows;
}

class FollowedLooksFresh : public ::testing::TestWithParam<TableRun> {
protected:
    test::DemoRace demo;
};

// Every order of the group given with the run's windows open; each of them
// still open afterwards is compared with a fresh opening.
TEST_P(FollowedLooksFresh, EveryOpenWindowShowsWhatAFreshOpeningShows) {
    const TableRun run = GetParam();
    const std::vector<Watched> windows = WindowsOf(run);
    int given = 0;
    for (const Order& order : Orders()) {
        if (!InGroup(order, OrderGroups()[run.group]) || (run.composing && !order.whileComposing)) continue;
        SCOPED_TRACE(order.name);
        ++given;
        demo.Load();
        OpenWatchedWindows(windows);
        if (order.before) order.before();
        if (!run.composing) EnterBoxes(order);
        test::ProcessEvents();
        const test::FolderFiles before = demo.OrdersInForce();
        const KeptObjects kept = KeptBefore(windows);
        order.give();
        test::ProcessEvents();
        test::CancelPendingSteps();
        EXPECT_TRUE(demo.OrdersInForce() != before) << "the order was not given";
        for (const Followed& window : FollowedWindows(order, windows, kept)) Compare(order, window);
    }
    EXPECT_GT(given, 0) << "the group gives no order";
}

INSTANTIATE_TEST_SUITE_P(OrdersByGiver, FollowedLooksFresh, ::testing::ValuesIn(TableRuns()), RunName);

// No order of the table is left out of the runs.
TEST(FollowedLooksFreshTable, EveryOrderIsInAGroup) {
    for (const Order& order : Orders()) {
        const std::vector<OrderGroup>& groups = OrderGroups();
        EXPECT_TRUE(std::any_of(groups.begin(), groups.end(), [&](const OrderGroup& group) { return InGroup(order, group); }))
            << order.name << " (given in " << order.giver << ")";
    }
}

}  // namespace followed_looks_fresh_test
}  // namespace vk
