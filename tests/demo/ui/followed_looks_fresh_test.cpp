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
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmINFO.h"
#include "ships/ui/frmMIssion.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "shell/ui/common_dialogs.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/record_access.h"
#include "support/demo_game.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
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

struct Window {
    const char* name;
    std::function<void()> open;              // opens it fresh on its object
    std::function<void()> leave;             // closes it as its Close does
    std::function<platform::Form*()> form;   // the window, when it is open
};

// The ship screen on a ship, as the player reaches it: made current when it
// is not, then the screen's opener.
void OnShipScreen(std::int16_t ship) {
    if (CurrentRecords().CurrentShipId != ship && !ships::MakeShipCurrent(ship)) ADD_FAILURE() << "ship " << ship;
    ships::ShowShipScreen();
}

template <class T>
platform::Form* Shown() {
    return T::IsLoaded() && T::Default().isVisible() ? &T::Default() : nullptr;
}

// The planet made current when it is not.
void OnPlanet(std::int16_t planet) {
    if (CurrentRecords().CurrentPlanetId != planet && !planets::MakePlanetCurrent(planet)) ADD_FAILURE() << "planet " << planet;
}

std::vector<Window> Windows() {
    return {
        {"ship screen", [] { OnShipScreen(kLancer); }, [] { ships::CloseShipScreen(); }, Shown<frmShip>},
        {"planet screen", [] { OnPlanet(kHome); planets::ShowPlanetScreen(); },
         [] { planets::ClosePlanetScreen(); }, Shown<frmPlanet>},
        {"starbase screen", [] { OnPlanet(kHome); starbases::ShowBaseScreen(); },
         [] { starbases::CloseBaseScreen(); }, Shown<frmSbase>},
        {"structures window", [] { OnPlanet(kHome); planets::OpenStructures(); },
         [] { planets::CloseStructures(); }, Shown<frmBuild>},
        {"survey", [] { OnPlanet(kHome); planets::ShowSurvey(); }, [] { planets::CloseSurvey(); }, Shown<frmSurvey>},
        {"mineral report", [] { planets::ShowMineralDetection(kHome); }, [] { planets::CloseMineralDetection(); },
         Shown<frmMDetect>},
        {"planet note", [] { OnPlanet(kHome); messages::ShowNoteWindow(kHome); },
         [] { frmNote::Default().cmdClose->Press(); }, Shown<frmNote>},
        {"ship note", [] { messages::ShowShipNoteWindow(kLancer); }, [] { frmNoteS::Default().cmdClose->Press(); },
         Shown<frmNoteS>},
        {"fleet window",
         [] {
             Shell().Dialog.PickedId = kLancer;
             ShowFleetScreen();
         },
         [] { frmFleet::Default().cmdClose->Press(); }, Shown<frmFleet>},
        {"visual scan", [] { ships::ShowVisualScan(kScout); }, [] { frmVScan::Default().cmdClose->Press(); },
         Shown<frmVScan>},
        {"transfer list", [] { ships::ShowTransferList(); }, [] { frmINFO::Default().cmdClose->Press(); },
         Shown<frmINFO>},
        {"waypoint window", [] { OnShipScreen(kLancer); frmShip::Default().cmdLongWP->Press(); },
         [] { frmWayPoint::Default().cmdClose->Press(); }, Shown<frmWayPoint>},
        {"chart panel", [] { chart::ShowStarChart(); chart::FindOnChart(2, kHome); },
         [] { frmChartPan::Default().cmdClose->Press(); }, Shown<frmChartPan>},
        {"finder", [] { tools::ShowFinder(); }, [] { frmFind::Default().cmdClose->Press(); }, Shown<frmFind>},
        {"message reader", [] { messages::ShowMessageReader(); }, [] { frmReadMess::Default().cmdClose->Press(); },
         Shown<frmReadMess>},
    };
}

// --- the orders ------------------------------------------------------------------------------

struct Order {
    const char* name;
    const char* giver;              // the window that gives it (it is not watched)
    std::function<void()> prepare;  // opens the window that gives it, on its object
    std::function<void()> give;     // gives it as the player does
};

std::vector<Order> Orders() {
    return {
        {"ship screen: warp", "ship screen", [] { OnShipScreen(kLancer); },
         [] { frmShip::Default().cbWarp->SetListIndex(7); }},
        {"ship screen: enemy", "ship screen", [] { OnShipScreen(kLancer); },
         [] { frmShip::Default().cbEnemy->SetListIndex(2); }},
        {"ship screen: friendly code", "ship screen", [] { OnShipScreen(kLancer); },
         [] {
             test::WhenShown<frmFcode>([](frmFcode& d) {
                 d.txtFcode->SetText("xyz");
                 test::PressKey(d, Qt::Key_Return);
             });
             test::TypeChar(frmShip::Default(), 'f');
         }},
        {"ship screen: name", "ship screen", [] { OnShipScreen(kLancer); },
         [] {
             test::WhenActivated("frmGetStr", [] {
                 frmGetStr& d = frmGetStr::Default();
                 d.txtText->SetText("Renamed");
                 d.cmdEnter->Press();
             });
             test::TypeChar(frmShip::Default(), 'n');
         }},
        {"ship screen: mission", "ship screen", [] { OnShipScreen(kLancer); },
         [] {
             test::WhenShown<frmMIssion>([](frmMIssion& d) {
                 d.lstMissions->SetListIndex(2);
                 d.cmdOK->Press();
             });
             frmShip::Default().lblMIssion_Click();
         }},
        {"planet screen: colonist tax", "planet screen", [] { OnPlanet(kHome); planets::ShowPlanetScreen(); },
         [] { frmPlanet::Default().spnCTR->PressUp(); }},
        {"planet screen: sell supplies", "planet screen", [] { OnPlanet(kHome); planets::ShowPlanetScreen(); },
         [] { test::TypeChar(frmPlanet::Default(), '$'); }},
        {"structures window: mines", "structures window", [] { OnPlanet(kHome); planets::OpenStructures(); },
         [] { frmBuild::Default().cmdMine10->Press(); }},
        {"starbase screen: defence", "starbase screen", [] { OnPlanet(kHome); starbases::ShowBaseScreen(); },
         [] { test::TypeChar(frmSbase::Default(), '0'); }},
    };
}

// --- the table ---------------------------------------------------------------------------------

class FollowedLooksFresh : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(test::DemoUniverse(kRace));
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
            window.open();
            order.prepare();
            test::ProcessEvents();
            platform::Form* watched = window.form();
            if (!watched) { printf("SKIP-before %s | %s\n", order.name, window.name); continue; }
            order.give();
            test::ProcessEvents();
            watched = window.form();
            if (!watched) { printf("SKIP-after %s | %s\n", order.name, window.name); continue; }
            printf("COMPARED %s | %s\n", order.name, window.name);
            const std::vector<std::string> followed = Snapshot(*watched);
            window.leave();
            test::ProcessEvents();
            window.open();
            test::ProcessEvents();
            ASSERT_NE(window.form(), nullptr);
            const std::vector<std::string> fresh = Snapshot(*window.form());
            EXPECT_TRUE(followed == fresh) << Differences(followed, fresh);
        }
    }
}

}  // namespace followed_looks_fresh_test
}  // namespace vk
