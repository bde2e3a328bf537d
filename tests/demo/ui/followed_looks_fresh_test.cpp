// A window followed looks as one opened fresh: after an order given in any
// window, every other open window shows exactly what it shows when it is
// closed and opened again on the same object. For each order, each window
// that shows an object is opened beside the window that gives it; after the
// order its controls are compared with those of a fresh opening.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chart/ui/chart_ops.h"
#include "chart/ui/frmChartPan.h"
#include "messages/ui/frmNote.h"
#include "messages/ui/frmReadMess.h"
#include "messages/ui/message_ops.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmSurvey.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "shell/shell_state.h"
#include "ships/ui/frmFcode.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmPEnemy.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmPickShip.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmINFO.h"
#include "ships/ui/frmMIssion.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "shell/ui/common_dialogs.h"
#include "messages/ui/frmSendMess.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmBuildSB.h"
#include "starbases/ui/frmLoadTorp.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmMakeTorp.h"
#include "starbases/ui/frmSbase.h"
#include "store/record_access.h"
#include "store/bytes.h"
#include "support/demo_game.h"
#include "support/temp_dir.h"
#include "support/ui/planet_screen_driver.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "tools/ui/frmAuto.h"
#include "tools/ui/frmFind.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace followed_looks_fresh_test {

constexpr int kRace = 1;
const std::int16_t kHome = test::DemoHomePlanet(kRace);        // with the starbase
const std::int16_t kNatives = test::DemoNativePlanet(kRace);   // without one
const std::int16_t kLancer = test::DemoShipId(kRace, test::kDemoTorpedoShip);  // at the home starbase
const std::int16_t kScout = test::DemoShipId(kRace, test::kDemoScout);         // at the home starbase
const std::int16_t kFreighter = test::DemoShipId(kRace, test::kDemoFreighter); // in deep space

// --- what a window shows ---------------------------------------------------------------

// Every control the player sees, with what it shows: captions, texts,
// values, list lines and choices, enabled states.
std::vector<std::string> Snapshot(const platform::Form& window) {
    std::vector<std::string> shown;
    const auto add = [&](const QWidget& w, const QString& what) {
        shown.push_back(w.objectName().toStdString() + ": " + what.toStdString() + (w.isEnabled() ? "" : " (off)"));
    };
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        if (const auto* label = qobject_cast<const QLabel*>(w)) add(*label, label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            add(*button, button->text() + (button->isCheckable() && button->isChecked() ? " [x]" : ""));
        else if (const auto* line = qobject_cast<const QLineEdit*>(w)) add(*line, line->text());
        else if (const auto* text = qobject_cast<const QPlainTextEdit*>(w)) add(*text, text->toPlainText());
        else if (const auto* slider = qobject_cast<const QAbstractSlider*>(w)) add(*slider, QString::number(slider->value()));
        else if (const auto* gauge = qobject_cast<const QProgressBar*>(w)) add(*gauge, QString::number(gauge->value()));
        else if (const auto* combo = qobject_cast<const QComboBox*>(w)) add(*combo, combo->currentText());
        else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            QString lines;
            for (int i = 0; i < list->count(); ++i) lines += list->item(i)->text() + (i == list->currentRow() ? "*|" : "|");
            add(*list, lines);
        }
    }
    return shown;
}

// The lines of `followed` that a fresh opening shows otherwise.
std::string Differences(const std::vector<std::string>& followed, const std::vector<std::string>& fresh) {
    const std::multiset<std::string> a(followed.begin(), followed.end()), b(fresh.begin(), fresh.end());
    std::string text;
    for (const std::string& line : a)
        if (!b.count(line)) text += "\n  followed: " + line;
    for (const std::string& line : b)
        if (!a.count(line)) text += "\n  fresh:    " + line;
    return text;
}

// --- the windows that show an object -----------------------------------------------------------

// A window that shows an object: opened fresh on an object, left as its
// Close leaves it, and the object it shows now (a ship or planet id; 0 for
// a window whose object is the whole race).
struct Window {
    const char* name;
    std::int16_t first;                              // the object it is opened on
    std::function<void(std::int16_t)> open;
    std::function<void()> leave;
    std::function<platform::Form*()> form;           // the window, when it is open
    std::function<std::int16_t()> object;
};

template <class T>
platform::Form* Shown() {
    return T::IsLoaded() && T::Default().isVisible() ? &T::Default() : nullptr;
}

// The ship screen on a ship, as the player reaches it: made current when it
// is not, then the screen's opener.
void OnShipScreen(std::int16_t ship) {
    if (CurrentRecords().CurrentShipId != ship && !ships::MakeShipCurrent(ship)) ADD_FAILURE() << "ship " << ship;
    ships::ShowShipScreen();
}

// The planet made current when it is not.
void OnPlanet(std::int16_t planet) {
    if (CurrentRecords().CurrentPlanetId != planet && !planets::MakePlanetCurrent(planet)) ADD_FAILURE() << "planet " << planet;
}

std::int16_t CurrentShip() { return CurrentRecords().CurrentShipId; }
std::int16_t CurrentPlanet() { return CurrentRecords().CurrentPlanetId; }
std::int16_t NumberIn(const platform::TextBox& box) { return static_cast<std::int16_t>(box.Text().toInt()); }
std::int16_t Whole() { return 0; }

std::vector<Window> Windows() {
    return {
        {"ship screen", kLancer, OnShipScreen, [] { ships::CloseShipScreen(); }, Shown<frmShip>, CurrentShip},
        {"planet screen", kHome, [](std::int16_t id) { OnPlanet(id); planets::ShowPlanetScreen(); },
         [] { planets::ClosePlanetScreen(); }, Shown<frmPlanet>, CurrentPlanet},
        {"starbase screen", kHome, [](std::int16_t id) { OnPlanet(id); starbases::ShowBaseScreen(); },
         [] { starbases::CloseBaseScreen(); }, Shown<frmSbase>, CurrentPlanet},
        {"structures window", kHome, [](std::int16_t id) { OnPlanet(id); planets::OpenStructures(); },
         [] { planets::CloseStructures(); }, Shown<frmBuild>, CurrentPlanet},
        {"survey", kHome, [](std::int16_t id) { OnPlanet(id); planets::ShowSurvey(); }, [] { planets::CloseSurvey(); },
         Shown<frmSurvey>, CurrentPlanet},
        {"mineral report", kHome, [](std::int16_t id) { planets::ShowMineralDetection(id); },
         [] { planets::CloseMineralDetection(); }, Shown<frmMDetect>, [] { return frmMDetect::Default().DetectPlanetId; }},
        {"planet note", kHome, [](std::int16_t id) { messages::ShowNoteWindow(id); },
         [] { frmNote::Default().cmdClose->Press(); }, Shown<frmNote>,
         [] { return NumberIn(*frmNote::Default().txtNumber); }},
        {"ship note", kLancer, [](std::int16_t id) { messages::ShowShipNoteWindow(id); },
         [] { frmNoteS::Default().cmdClose->Press(); }, Shown<frmNoteS>,
         [] { return NumberIn(*frmNoteS::Default().txtNumber); }},
        {"fleet window", kLancer,
         [](std::int16_t id) {
             Shell().Dialog.PickedId = id;
             ShowFleetScreen();
         },
         [] { frmFleet::Default().cmdClose->Press(); }, Shown<frmFleet>,
         [] { return frmFleet::Default().SelectedShip; }},
        {"visual scan", kLancer, [](std::int16_t id) { ships::ShowVisualScan(id); },
         [] { frmVScan::Default().cmdClose->Press(); }, Shown<frmVScan>, [] { return frmVScan::Default().ScannedShipId; }},
        {"transfer list", kLancer,
         [](std::int16_t id) {
             if (CurrentShip() != id) ships::MakeShipCurrent(id);
             ships::ShowTransferList();
         },
         [] { frmINFO::Default().cmdClose->Press(); }, Shown<frmINFO>, CurrentShip},
        {"waypoint window", kLancer,
         [](std::int16_t id) {
             OnShipScreen(id);
             frmShip::Default().cmdLongWP->Press();
         },
         [] { frmWayPoint::Default().cmdClose->Press(); }, Shown<frmWayPoint>, CurrentShip},
        {"chart panel", kHome,
         [](std::int16_t id) {
             chart::ShowStarChart();
             chart::FindOnChart(2, id);
         },
         [] { frmChartPan::Default().cmdClose->Press(); }, Shown<frmChartPan>, [] { return kHome; }},
        {"finder", 0, [](std::int16_t) { tools::ShowFinder(); }, [] { frmFind::Default().cmdClose->Press(); },
         Shown<frmFind>, Whole},
        {"message reader", 0, [](std::int16_t) { messages::ShowMessageReader(); },
         [] { frmReadMess::Default().cmdClose->Press(); }, Shown<frmReadMess>, Whole},
    };
}

// --- the orders ------------------------------------------------------------------------------

struct Order {
    const char* name;
    const char* giver;              // the window that gives it (it is not watched)
    std::function<void()> prepare;  // opens the window that gives it, on its object
    std::function<void()> give;     // gives it as the player does
};

// A modal dialog answered as the player answers it, once it shows.
template <class Dialog>
void Answer(std::function<void(Dialog&)> act) {
    test::WhenShown<Dialog>(std::move(act));
}

void AnswerText(const char* text) {
    test::WhenActivated("frmGetStr", [text] {
        frmGetStr& d = frmGetStr::Default();
        d.txtText->SetText(QString::fromLatin1(text));
        d.cmdEnter->Press();
    });
}

void AnswerNumber(const char* number) {
    test::WhenActivated("frmGetInt", [number] {
        frmGetInt& d = frmGetInt::Default();
        d.number->SetText(QString::fromLatin1(number));
        d.cmdEnter->Press();
    });
}

void AnswerCode(const char* code) {
    Answer<frmFcode>([code](frmFcode& d) {
        d.txtFcode->SetText(QString::fromLatin1(code));
        test::PressKey(d, Qt::Key_Return);
    });
}

void AnswerMission(int line) {
    Answer<frmMIssion>([line](frmMIssion& d) {
        d.lstMissions->SetListIndex(line);
        d.cmdOK->Press();
    });
}

// A cargo window: the row chosen with the arrow keys, one unit moved to the
// left column and one back and one more, then its Close.
template <class CargoWindowT>
void MoveCargo(int row, Qt::Key toward) {
    Answer<CargoWindowT>([row, toward](CargoWindowT& w) {
        for (int r = 1; r < row; ++r) test::PressKey(w, Qt::Key_Down);
        test::PressKey(w, toward);
        w.cmdClose->Press();
    });
}

void OnPlanetScreen(std::int16_t planet) {
    OnPlanet(planet);
    planets::ShowPlanetScreen();
}
void OnBaseScreen() {
    OnPlanet(kHome);
    starbases::ShowBaseScreen();
}
void OnStructures() {
    OnPlanet(kHome);
    planets::OpenStructures();
}
// The fleet window as the ship screen's fleet entry opens it: on the
// current ship's place.
void OnFleet() {
    if (CurrentRecords().CurrentShipId != kLancer) ships::MakeShipCurrent(kLancer);
    Shell().Dialog.PickedId = kLancer;
    ShowFleetScreen();
}

// The fleet window with the line of a ship chosen, as the player clicks it.
void OnFleetLine(std::int16_t ship) {
    OnFleet();
    frmFleet& fleet = frmFleet::Default();
    for (int line = 1; line < fleet.lstShip->ListCount(); ++line)
        if (fleet.lstShip->List(line).startsWith(QStringLiteral("ID %1 ").arg(ship))) fleet.lstShip->SetListIndex(line);
    if (fleet.SelectedShip != ship) ADD_FAILURE() << "ship " << ship << " not in the fleet";
}
void Key(platform::Form& window, char key) { test::TypeChar(window, key); }
frmShip& ShipScreen() { return frmShip::Default(); }
frmPlanet& PlanetScreen() { return frmPlanet::Default(); }
frmSbase& BaseScreen() { return frmSbase::Default(); }

std::vector<Order> Orders() {
    const auto lancer = [] { OnShipScreen(kLancer); };
    const auto home = [] { OnPlanetScreen(kHome); };
    return {
        {"ship screen: warp", "ship screen", lancer, [] { ShipScreen().cbWarp->SetListIndex(7); }},
        {"ship screen: enemy", "ship screen", lancer, [] { ShipScreen().cbEnemy->SetListIndex(2); }},
        {"ship screen: friendly code", "ship screen", lancer,
         [] {
             AnswerCode("xyz");
             Key(ShipScreen(), 'f');
         }},
        {"ship screen: name", "ship screen", lancer,
         [] {
             AnswerText("Renamed");
             Key(ShipScreen(), 'n');
         }},
        {"ship screen: mission", "ship screen", lancer,
         [] {
             AnswerMission(2);
             ShipScreen().lblMIssion_Click();
         }},
        {"ship screen: waypoint", "ship screen", lancer,
         [] {
             platform::PictureBox& map = *ShipScreen().PicMap;
             QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, map.rect().center() + QPoint(30, -20));
         }},
        {"planet-side transporter", "ship screen", lancer,
         [] {
             MoveCargo<frmPTrans>(2, Qt::Key_Right);
             Key(ShipScreen(), 'c');
         }},
        {"ship-side transporter", "ship screen", lancer,
         [] {
             MoveCargo<frmSTrans>(1, Qt::Key_Right);
             test::WhenShown<frmPickShip>([](frmPickShip& picker) {
                 picker.lstShip->SetListIndex(0);
                 picker.cmdOK->Press();
             });
             Key(ShipScreen(), 't');
         }},
        {"jettison", "ship screen", [] { OnShipScreen(kFreighter); },
         [] {
             MoveCargo<frmJettison>(2, Qt::Key_Right);
             Key(ShipScreen(), 'j');
         }},
        {"fleet window: warp", "fleet window", [] { OnFleetLine(kLancer); },
         [] {
             AnswerNumber("3");
             frmFleet::Default().cmdWarp->Press();
         }},
        {"fleet window: enemy", "fleet window", [] { OnFleetLine(kScout); },
         [] {
             Answer<frmPEnemy>([](frmPEnemy& d) { d.cmdE(3).Press(); });
             frmFleet::Default().cmdEnemy->Press();
         }},
        {"fleet window: mission", "fleet window", [] { OnFleetLine(kLancer); },
         [] {
             AnswerMission(3);
             frmFleet::Default().cmdMission->Press();
         }},
        {"fleet window: friendly code", "fleet window", [] { OnFleetLine(kLancer); },
         [] {
             frmFleet& fleet = frmFleet::Default();
             fleet.txtFcode->setFocus();
             fleet.txtFcode->SetText("qqq");
             test::PressKey(fleet, Qt::Key_Return);
         }},
        {"fleet window: waypoint", "fleet window", [] { OnFleetLine(kScout); },
         [] {
             frmFleet& fleet = frmFleet::Default();
             Answer<frmXY>([](frmXY& d) {
                 d.numX->SetText("1500");
                 d.numY->SetText("1600");
                 d.cmdEnter->Press();
             });
             fleet.cmdXY->Press();
             fleet.cmdSet->Press();
         }},
        {"planet screen: colonist tax", "planet screen", home, [] { PlanetScreen().spnCTR->PressUp(); }},
        {"planet screen: native tax", "planet screen", [] { OnPlanetScreen(kNatives); },
         [] { PlanetScreen().spnNTR->PressDown(); }},
        {"planet screen: a mine", "planet screen", home, [] { test::PlanetScreenDriver::ClickCaption(0); }},
        {"planet screen: sell supplies", "planet screen", home, [] { Key(PlanetScreen(), '$'); }},
        {"planet screen: undo the sale", "planet screen",
         [] {
             OnPlanetScreen(kHome);
             Key(PlanetScreen(), '$');
         },
         [] { PlanetScreen().cmdUNDOSELL->Press(); }},
        {"planet screen: friendly code", "planet screen", home,
         [] {
             AnswerCode("pfc");
             Key(PlanetScreen(), 'f');
         }},
        {"planet screen: build a starbase", "planet screen", [] { OnPlanetScreen(kNatives); },
         [] {
             Answer<frmBuildSB>([](frmBuildSB& d) { d.cmdBegin->Press(); });
             Key(PlanetScreen(), 'b');
         }},
        {"structures window: mines", "structures window", OnStructures, [] { frmBuild::Default().cmdMine10->Press(); }},
        {"structures window: sale", "structures window", OnStructures, [] { frmBuild::Default().cmdSell10->Press(); }},
        {"structures window: tax", "structures window", OnStructures,
         [] { frmBuild::Default().vsbCTR->SetValue(frmBuild::Default().vsbCTR->Value() + 3); }},
        {"structures window: undo", "structures window",
         [] {
             OnStructures();
             frmBuild::Default().cmdFactory10->Press();
         },
         [] { frmBuild::Default().cmdUndo->Press(); }},
        {"starbase screen: defence", "starbase screen", OnBaseScreen, [] { Key(BaseScreen(), '0'); }},
        {"starbase screen: tech", "starbase screen", OnBaseScreen, [] { Key(BaseScreen(), 'h'); }},
        {"starbase screen: mission", "starbase screen", OnBaseScreen, [] { BaseScreen().cbPrimOrder->SetListIndex(2); }},
        {"starbase screen: sell supplies", "starbase screen", OnBaseScreen, [] { Key(BaseScreen(), '$'); }},
        {"starbase screen: recycle", "starbase screen", OnBaseScreen,
         [] {
             test::WhenShown<frmPickShip>([](frmPickShip& picker) {
                 picker.lstShip->SetListIndex(0);
                 picker.cmdOK->Press();
             });
             BaseScreen().cbFixRecycle->SetListIndex(1);
             Q_EMIT BaseScreen().cbFixRecycle->activated(1);
         }},
        {"torpedoes and fighters", "starbase screen", OnBaseScreen,
         [] {
             Answer<frmMakeTorp>([](frmMakeTorp& w) {
                 w.cmdB10->Press();
                 w.cmdClose->Press();
             });
             Key(BaseScreen(), 'b');
         }},
        {"loading torpedoes", "starbase screen", OnBaseScreen,
         [] {
             test::WhenShown<frmPickShip>([](frmPickShip& picker) {
                 picker.lstShip->SetListIndex(1);
                 picker.cmdOK->Press();
             });
             Answer<frmLoadTorp>([](frmLoadTorp& w) {
                 w.cmdShip10->Press();
                 w.cmdClose->Press();
             });
             Key(BaseScreen(), 'l');
         }},
        {"ship build order", "starbase screen", OnBaseScreen,
         [] {
             BaseScreen().cbBuildNew->Press();
             frmMakeShip& w = frmMakeShip::Default();
             Q_EMIT w.lblHull(2)->Click();
             Answer<frmMakeEng>([](frmMakeEng& factory) {
                 factory.optE(5)->click();
                 for (int i = 0; i < 2; ++i) test::TypeChar(factory, 'B');
                 test::TypeChar(factory, 'g');
             });
             w.cmdMakeEngine->Press();
             Answer<frmPickEngine>([](frmPickEngine& picker) { picker.cmdType(5)->click(); });
             w.cmdEngine->Press();
             w.cmdBuild->click();
         }},
        {"a part built", "starbase screen", OnBaseScreen,
         [] {
             BaseScreen().cbBuildNew->Press();
             Answer<frmMakeEng>([](frmMakeEng& factory) {
                 factory.optE(5)->click();
                 test::TypeChar(factory, 'B');
                 test::TypeChar(factory, 'g');
             });
             frmMakeShip::Default().cmdMakeEngine->Press();
             frmMakeShip::Default().cmdNoBuild->click();
         }},
        {"automatic commands: zero warp", "automatic commands", [] { tools::ShowAutoCommands(); },
         [] { frmAuto::Default().Command1->Press(); }},
        {"automatic commands: ship codes", "automatic commands", [] { tools::ShowAutoCommands(); },
         [] {
             AnswerCode("aut");
             frmAuto::Default().cmdSFcode->Press();
         }},
        {"automatic commands: colonist taxes", "automatic commands", [] { tools::ShowAutoCommands(); },
         [] {
             frmAuto& w = frmAuto::Default();
             w.numHappy->SetText("0");
             w.optGreat->click();
             w.numSet->SetText("9");
             w.cmdColonists->Press();
         }},
        {"planet note", "planet note", [] { OnPlanet(kHome); messages::ShowNoteWindow(kHome); },
         [] {
             frmNote& note = frmNote::Default();
             note.txtNote->SetText("A note");
             note.cmdSave->Press();
         }},
        {"ship note", "ship note", [] { messages::ShowShipNoteWindow(kLancer); },
         [] {
             frmNoteS& note = frmNoteS::Default();
             note.txtNote->SetText("A note");
             note.cmdSave->Press();
         }},
        {"message written", "message editor", [] { messages::ShowMessageEditor(); },
         [] {
             frmSendMess& editor = frmSendMess::Default();
             editor.cmdR(2).Press();
             editor.txtMess->SetText("Hello");
             editor.cmdNew->Press();
         }},
    };
}

// What an order may change: the working records and the race's files.
struct Given {
    ShipRecord ship;
    PlanetRecord planet;
    StarbaseRecord base;
    std::map<std::string, Bytes> files;
    bool operator==(const Given&) const = default;

    static Given Now(const test::LoadedUniverse& race) {
        const RecordState& records = CurrentRecords();
        return {records.WorkShip, records.WorkPlanet, records.WorkBase, test::SnapshotFolder(race.programFolder())};
    }
};

// --- the table ---------------------------------------------------------------------------------

class FollowedLooksFresh : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        test::Universe universe = test::DemoUniverse(kRace);
        for (PlanetRecord& planet : universe.planets) {
            if (planet.Id != kNatives) continue;
            // Enough to found a starbase.
            planet.Megacredits = 2000;
            planet.Duranium = planet.Tritanium = planet.Molybdenum = 600;
        }
        loaded_ = std::make_unique<test::LoadedUniverse>(universe);
    }
    void TearDown() override {
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
};

TEST_F(FollowedLooksFresh, EveryOpenWindowAfterEveryOrder) {
    for (const Order& order : Orders()) {
        for (const Window& window : Windows()) {
            if (std::string(window.name) == order.giver) continue;
            SCOPED_TRACE(std::string(order.name) + " | " + window.name);
            TearDown();
            SetUp();
            test::ScriptedMsgBox answers({platform::MsgAnswer::Yes});
            window.open(window.first);
            order.prepare();
            test::ProcessEvents();
            platform::Form* watched = window.form();
            if (!watched) { printf("SKIP-before %s | %s\n", order.name, window.name); continue; }
            const Given before = Given::Now(*loaded_);
            order.give();
            test::ProcessEvents();
            EXPECT_FALSE(Given::Now(*loaded_) == before) << "the order was not given";
            watched = window.form();
            if (!watched) { printf("SKIP-after %s | %s\n", order.name, window.name); continue; }
            printf("COMPARED %s | %s\n", order.name, window.name);
            const std::vector<std::string> followed = Snapshot(*watched);
            const std::int16_t object = window.object();
            window.leave();
            test::ProcessEvents();
            window.open(object);
            test::ProcessEvents();
            ASSERT_NE(window.form(), nullptr);
            const std::vector<std::string> fresh = Snapshot(*window.form());
            EXPECT_TRUE(followed == fresh) << Differences(followed, fresh);
        }
    }
}

}  // namespace followed_looks_fresh_test
}  // namespace vk
