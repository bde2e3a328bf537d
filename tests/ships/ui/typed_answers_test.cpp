// What the player types into the ship windows' boxes and questions stands
// while another window is active: the ship's new name, the ship to tow, the
// fleet's friendly code and a coordinate are typed, activation goes to another program's
// window (or another window of the program) and back, and Enter gives the
// typed text to the ship.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>

#include "shell/ui/common_dialogs.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/records.h"
#include "support/ui/activation_switch.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "ship_screen_support.h"

namespace vk::typed_answers_test {

constexpr int kRace = 3;
constexpr std::int16_t kTug = 7;     // at (1500,1500)
constexpr std::int16_t kBeside = 8;  // at the tug's point

class TypedAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        test::Universe u = test::Universe::Small(kRace);
        u.addShip(kBeside, 1500, 1500, 15).FriendlyCode = "ABC";
        u.setPosition(kBeside, {1500, 1500, kRace, 150});
        loaded = std::make_unique<test::LoadedUniverse>(u);
        MakeCurrent(kTug);
    }
    void TearDown() override {
        test::UnloadAllWindows();
        test::ProcessEvents();
        loaded.reset();
        test::ResetProgramState();
    }

    static void MakeCurrent(std::int16_t id) {
        CurrentRecords().CurrentShipId = id;
        ReadShip(CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex);
    }
    ShipRecord Stored(std::int16_t id) const { return test::StoredShipOf(loaded->gameFolder(), kRace, id); }

    // The fleet as the ship screen opens it, on the tug's point, the ship
    // `id` chosen in its list.
    static frmFleet& OpenFleet(std::int16_t id) {
        ShowFleetScreen(kTug);
        frmFleet& fleet = frmFleet::Default();
        for (std::size_t i = 0; i < fleet.FleetOrder.size(); ++i)
            if (fleet.FleetOrder[i] == id) fleet.lstShip->SetListIndex(static_cast<int>(i) + 1);
        EXPECT_EQ(fleet.SelectedShip, id);
        return fleet;
    }

    static void Type(QWidget& window, const char* text) {
        for (const char* c = text; *c; ++c) test::TypeChar(window, *c);
    }

    // Types `text` into the question's box once it waits for an answer,
    // switches activation to `away` and back, and presses Enter.
    template <class Dialog>
    static void AnswerAfterASwitch(const QString& prompt, QWidget& away, const char* text) {
        test::WhenModal<Dialog>([prompt](Dialog& dialog) { return dialog.lblText->Caption() == prompt; },
                                [&away, text](Dialog& dialog) {
                                    Type(dialog, text);
                                    ASSERT_TRUE(test::SwitchActivationAwayAndBack(dialog, away));
                                    test::PressKey(dialog, Qt::Key_Return);
                                });
    }

    std::unique_ptr<test::LoadedUniverse> loaded;
    test::OtherProgramWindow other;
};

// The ship screen's rename ("n"): the default name is shown selected, so
// the typed name takes its place.
TEST_F(TypedAnswers, TheNewNameStandsThroughAnotherProgram) {
    frmShip& screen = test::OpenShipScreen();
    AnswerAfterASwitch<frmGetStr>("Enter the new ship name for this vessel:", other.window(), "RENAMED");
    test::TypeChar(screen, 'n');
    EXPECT_EQ(Stored(kTug).Name.substr(0, 8), "RENAMED ");
}

// The fleet's mission "Try to TOW" asks for the ship to tow; the number box
// starts from "0", selected by the player before typing.
TEST_F(TypedAnswers, TheShipToTowStandsThroughAnotherProgram) {
    frmFleet& fleet = OpenFleet(kTug);
    auto mission = test::Override(&ships::AskMission, [] { return MissionAnswer{7, 0, 0}; });
    test::WhenModal<frmGetInt>([](frmGetInt& dialog) { return dialog.lblText->Caption() == "Enter Ship ID to Tow"; },
                               [this](frmGetInt& dialog) {
                                   dialog.number->selectAll();
                                   Type(dialog, "8");
                                   ASSERT_TRUE(test::SwitchActivationAwayAndBack(dialog, other.window()));
                                   EXPECT_EQ(dialog.number->Text().toStdString(), "8");
                                   test::PressKey(dialog, Qt::Key_Return);
                               });
    test::TypeChar(fleet, 'm');
    EXPECT_EQ(Stored(kTug).Mission, 7);
    EXPECT_EQ(Stored(kTug).TowTarget, kBeside);
}

// The fleet's friendly code box, left for another program's window and for
// another window of the program (the ship screen).
TEST_F(TypedAnswers, TheFleetsFriendlyCodeStandsThroughAnotherWindow) {
    frmShip& screen = test::OpenShipScreen();
    const std::pair<const char*, QWidget*> aways[] = {{"another program", &other.window()},
                                                      {"the ship screen", &screen}};
    const char* codes[] = {"123", "456"};
    for (std::size_t i = 0; i < std::size(aways); ++i) {
        SCOPED_TRACE(aways[i].first);
        frmFleet& fleet = OpenFleet(kBeside);
        test::TypeChar(fleet, 'f');  // into the code box, its text selected
        ASSERT_EQ(QApplication::focusWidget(), fleet.txtFcode);
        Type(fleet, codes[i]);
        ASSERT_TRUE(test::SwitchActivationAwayAndBack(fleet, *aways[i].second));
        EXPECT_EQ(fleet.txtFcode->Text().toStdString(), codes[i]);
        test::PressKey(fleet, Qt::Key_Return);
        EXPECT_EQ(Stored(kBeside).FriendlyCode, codes[i]);
        EXPECT_EQ(CurrentRecords().CurrentShipId, kTug) << "the current ship stays";
        frmFleet::UnloadDefault();
        test::ProcessEvents();
    }
}

// The fleet's "Enter X,Y": the coordinate being typed when another program
// becomes active goes on being typed in its box afterwards (the focus stays
// there, its text not selected to be typed over).
TEST_F(TypedAnswers, TheCoordinateBeingTypedStandsThroughAnotherProgram) {
    frmFleet& fleet = OpenFleet(kTug);
    test::WhenModal<frmXY>([](frmXY& dialog) { return QApplication::focusWidget() == dialog.numX; },
                           [this](frmXY& dialog) {
                               Type(dialog, "1234");
                               test::PressKey(dialog, Qt::Key_Return);  // on to Y
                               test::ProcessEvents();                   // its text selected
                               Type(dialog, "23");
                               ASSERT_TRUE(test::SwitchActivationAwayAndBack(dialog, other.window()));
                               test::ProcessEvents();
                               EXPECT_EQ(QApplication::focusWidget(), dialog.numY);
                               Type(dialog, "45");
                               EXPECT_EQ(dialog.numX->Text().toStdString(), "1234");
                               EXPECT_EQ(dialog.numY->Text().toStdString(), "2345");
                               test::PressKey(dialog, Qt::Key_Return);  // on to Enter
                               test::PressKey(dialog, Qt::Key_Return);  // presses it
                           });
    test::TypeChar(fleet, 'x');
    EXPECT_EQ(fleet.CopiedWaypointX, 1234);
    EXPECT_EQ(fleet.CopiedWaypointY, 2345);
}

}  // namespace vk::typed_answers_test
