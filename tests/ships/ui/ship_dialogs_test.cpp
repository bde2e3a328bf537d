// The mission dialog, the friendly-code dialog, the enemy picker and the
// ship picker as the player uses them, over a loaded race.
#include <gtest/gtest.h>

#include <QTimer>

#include <optional>
#include <string>
#include <utility>

#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "shell/shell_state.h"
#include "shell/ui/window_placement.h"
#include "ships/ship_picker.h"
#include "ships/ui/frmFcode.h"
#include "ships/ui/frmMIssion.h"
#include "ships/ui/frmPEnemy.h"
#include "ships/ui/frmPickShip.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/bytes.h"
#include "store/config.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/rule_tables.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "ship_screen_support.h"

namespace vk {
namespace {

// Drives the four dialogs the way a player would, mostly through modal calls that return only once
// the window is answered. A test therefore first arms WhenShown, then makes the call; the armed
// action runs inside the waiting call, presses the buttons, and the call's result is checked
// afterwards. The fixture loads a small race with several ships gathered at planet 10, so that the
// pickers have candidates. Effects are checked in the working copy in CurrentRecords and in the
// ship record read back from the game folder, because an order can reach one without the other.
constexpr int kDialogRace = 3;

// Runs `act` on a window once it is shown and `ready` holds, while a modal
// showing waits.
template <class Window>
void WhenShown(std::function<bool(Window&)> ready, std::function<void(Window&)> act) {
    // The timer has no parent and outlives this function, so its lambda holds copies of `ready`
    // and `act`. An action that captures a test's locals by reference relies on the modal call
    // returning before those locals go out of scope.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, ready, act] {
        // IsLoaded is asked first, so Default() is reached only for a window that is already
        // loaded. While a check fails the timer keeps polling, so `ready` can be asked many times
        // and must have no side effects.
        if (!Window::IsLoaded() || !Window::Default().isVisible() || !ready(Window::Default())) return;
        // Stopped before `act` runs: an action that lets events through would otherwise be entered
        // again at the next 5 ms tick.
        timer->stop();
        timer->deleteLater();
        act(Window::Default());
    });
    timer->start(5);
}

class ShipDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        test::Universe universe = test::Universe::Small(kDialogRace);
        // Three own ships at one place (ship 5 at planet 10) and a foreign one.
        const auto p10 = universe.planetPosition(10);
        // The bays make ship 6 the single candidate when fighters are loaded from ship 5, which
        // the picker test relies on.
        universe.addShip(6, p10.X, p10.Y).FighterBays = 2;
        universe.addShip(9, p10.X, p10.Y);
        // The four values are x, y, owner race and mass; the mass appears again at the end of a
        // picker row, 120 for ship 6 and 90 for ship 250.
        universe.setPosition(6, {p10.X, p10.Y, kDialogRace, 120});
        universe.setPosition(9, {p10.X, p10.Y, kDialogRace, 1300});
        universe.setPosition(250, {p10.X, p10.Y, 8, 90});
        // Built after the last change to the universe, since the tests read the ships from this
        // loaded copy.
        loaded = std::make_unique<test::LoadedUniverse>(universe);
        sounds.clear();
        // The hook captures this fixture, so TearDown has to put the previous hooks back before
        // the fixture is destroyed.
        previousHooks = SetNotifyHooks({.soundEffect = [this](int slot) { sounds.push_back(slot); }});
    }
    void TearDown() override {
        SetNotifyHooks(previousHooks);
        // The braced list is built in full before the first check, so all five windows are
        // unloaded even when one of them reports false.
        for (bool done : {frmShip::UnloadDefault(), frmMIssion::UnloadDefault(), frmFcode::UnloadDefault(),
                          frmPEnemy::UnloadDefault(), frmPickShip::UnloadDefault()})
            EXPECT_TRUE(done);
        // Events still queued by the closed windows run here, while the race they belong to is
        // still loaded.
        test::ProcessEvents();
        loaded.reset();
        Reset();
    }
    static void Reset() { test::ResetProgramState(); }

    // The screen opener takes no ship number; it shows the current ship, so the id must be set
    // first.
    static frmShip& OpenShipScreenOn(std::int16_t id) {
        CurrentRecords().CurrentShipId = id;
        return test::OpenShipScreen();
    }

    // Reads the record from the game folder, so it proves that an order was written and not merely
    // held in the working copy.
    ShipRecord StoredShip(std::int16_t id) const { return test::StoredShipOf(loaded->gameFolder(), kDialogRace, id); }

    std::unique_ptr<test::LoadedUniverse> loaded;
    NotifyHooks previousHooks;
    std::vector<int> sounds;
};

void Key(frmShip& screen, char c) { test::TypeChar(screen, c); }

std::string Caption(const platform::CommandButton& b) { return platform::ToAnsi(b.Caption()); }

TEST_F(ShipDialogsTest, MissionButtonsFollowTheShipAndTheRaceKind) {
    // The lookup answers kind 7 for any race, and the working ship gets hull 15 and no torpedo
    // launchers, before the dialog is made. The captions and disabled buttons expected below
    // belong to this combination.
    SetRaceKindLookup([](std::int16_t) -> std::int16_t { return 7; });
    CurrentRecords().WorkShip.TorpedoLaunchers = 0;
    CurrentRecords().WorkShip.Hull = 15;
    frmMIssion& dialog = frmMIssion::Default();
    dialog.Show();
    EXPECT_EQ(dialog.Caption(), "Ship Mission");
    EXPECT_EQ(Caption(dialog.cmdMission(0)), "No Change to Mission");
    EXPECT_EQ(Caption(dialog.cmdMission(1)), "Special");
    EXPECT_FALSE(dialog.cmdMission(3).isEnabled());
    EXPECT_EQ(Caption(dialog.cmdMission(9)), "LAY WEB MINES");
    EXPECT_FALSE(dialog.cmdMission(9).isEnabled());
    EXPECT_TRUE(dialog.cmdMission(10).isHidden());
    EXPECT_FALSE(dialog.IsExtendedOpen());

    dialog.cmdMission(4).Press();
    // The answer outlives the showing: pressing a mission button hides the window, and the caller
    // reads the choice from it afterwards.
    ASSERT_TRUE(dialog.Answer.has_value());
    EXPECT_EQ(dialog.Answer->mission, 4);
    EXPECT_EQ(dialog.Answer->intercept, 0);  // a standard mission has no arguments
    EXPECT_EQ(dialog.Answer->tow, 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ShipDialogsTest, ExtendedMissionsFromTheFileWithClamps) {
    // Race 3 sees three of the four lines: "/3" admits Escort, while "/5" keeps Spy out. In the
    // listed text the markers "*" and "#" become a blank and the race suffix is dropped. "*"
    // lights the intercept lamp, "#" the tow lamp.
    test::WriteFile(loaded->gameFolder() / "Mission.ini",
                    std::string_view(" 25 Hunt*\r\n31 Escort#/3\r\n40 Spy/5\r\n12 Low\r\n"));
    frmMIssion& dialog = frmMIssion::Default();
    dialog.Show();
    dialog.cmdExt->Press();
    ASSERT_TRUE(dialog.IsExtendedOpen());
    ASSERT_EQ(dialog.lstMissions->ListCount(), 3);
    EXPECT_EQ(dialog.lstMissions->List(0), " 25 Hunt ");
    EXPECT_EQ(dialog.lstMissions->List(1), "31 Escort ");

    dialog.lstMissions->SetListIndex(0);
    EXPECT_EQ(dialog.numMission1->Text(), "25");
    EXPECT_FALSE(dialog.ledIntercept->isHidden());
    EXPECT_TRUE(dialog.ledTow->isHidden());
    dialog.lstMissions->SetListIndex(1);
    EXPECT_EQ(dialog.numMission1->Text(), "31");
    EXPECT_TRUE(dialog.ledIntercept->isHidden());
    EXPECT_FALSE(dialog.ledTow->isHidden());
    // Puts back a value that differs from the last pick, 31, so that an untouched field can be
    // told from one filled by the list.
    dialog.numMission1->SetText("25");
    dialog.lstMissions->SetListIndex(2);  // "12 Low": below 20, the field stays
    EXPECT_EQ(dialog.numMission1->Text(), "25");

    // Text that is not a number turns into "0" as soon as it is set, before OK is pressed.
    dialog.numMission2->SetText("abc");
    EXPECT_EQ(dialog.numMission2->Text(), "0");
    struct Case {
        const char *mission, *intercept, *tow;
        std::int16_t picked, number, number2;
    };
    // The mission is held to 20..999 and both arguments to 0..999: "0" gives 20, "1500" gives 999,
    // "-4" gives 0 and an empty field gives 0. The twenty-digit mission exceeds even a 64-bit
    // integer and must still end at 999 instead of wrapping.
    const Case cases[] = {
        {"0", "1500", "-4", 20, 999, 0},
        {"99999999999999999999", "3", "7", 999, 3, 7},
        {"25", "", "12", 25, 0, 12},
    };
    for (const Case& c : cases) {
        dialog.Show();
        dialog.numMission1->SetText(c.mission);
        dialog.numMission2->SetText(c.intercept);
        dialog.numMission3->SetText(c.tow);
        dialog.cmdOK->Press();
        ASSERT_TRUE(dialog.Answer.has_value()) << c.mission;
        EXPECT_EQ(dialog.Answer->mission, c.picked) << c.mission;
        EXPECT_EQ(dialog.Answer->intercept, c.number);
        EXPECT_EQ(dialog.Answer->tow, c.number2);
        // The clamped number is also written back to the field, so the dialog shows what it
        // answered.
        EXPECT_EQ(dialog.numMission1->Text(), QString::number(c.picked));
        EXPECT_FALSE(dialog.isVisible());
    }
    dialog.Show();
    // The button is a toggle. The extended part stayed open through the hiding and showing in the
    // loop, so this one press closes it.
    dialog.cmdExt->Press();
    EXPECT_FALSE(dialog.IsExtendedOpen());
    EXPECT_FALSE(dialog.lstMissions->isEnabled());
}

TEST_F(ShipDialogsTest, ExtendedMissionOrderReachesTheShip) {
    frmShip& screen = OpenShipScreenOn(7);
    WhenShown<frmMIssion>([](frmMIssion&) { return true; }, [](frmMIssion& d) {
        // Pressed only when the extended part is closed, since a press on an open one would shut
        // it.
        if (!d.IsExtendedOpen()) d.cmdExt->Press();
        d.numMission1->SetText("25");
        d.numMission2->SetText("3");
        d.numMission3->SetText("7");
        d.cmdOK->Press();
    });
    screen.lblMIssion_Click();
    const ShipRecord stored = StoredShip(7);
    EXPECT_EQ(stored.Mission, 25);
    EXPECT_EQ(stored.InterceptTarget, 3);
    EXPECT_EQ(stored.TowTarget, 7);
    EXPECT_EQ(screen.lblMIssion->Caption().toStdString(), " " + ShipMissionName(25));
}

TEST_F(ShipDialogsTest, FriendlyCodeModes) {
    frmShip& screen = OpenShipScreenOn(7);
    struct Case {
        const char* typed;
        const char* code;
        std::int16_t mark;
    };
    // On the ship screen the code is stored in capitals and padded to three characters, "ab"
    // becoming "AB ". The order of the cases matters: "hyp" sets the hyperjump mark, and the
    // second code must clear it again.
    for (const Case& c : {Case{"hyp", "HYP", kHyperjumpMark}, Case{"ab", "AB ", 0}}) {
        WhenShown<frmFcode>([](frmFcode&) { return true; }, [c](frmFcode& d) {
            EXPECT_EQ(d.Caption(), "Friendly Code");
            d.txtFcode->SetText(c.typed);
            test::PressKey(d, Qt::Key_Return);
        });
        Key(screen, 'f');
        EXPECT_EQ(StoredShip(7).FriendlyCode, c.code);
        EXPECT_EQ(CurrentRaceTables().ships[7].HyperjumpMark, c.mark);
        EXPECT_EQ(screen.lblFcode->Caption().toStdString(), std::string(" ") + c.code);
    }

    // The dialog shows the code given and returns the code typed; it writes
    // no record itself.
    WhenShown<frmFcode>([](frmFcode& d) { return d.txtFcode->Text() == "abc"; },
                        [](frmFcode& d) { d.txtFcode->SetText("zzz"); d.cmdEnter->Press(); });
    // The answer keeps its small letters even for a ship, so the capitals seen above are made by
    // the ship screen's own handling, after the dialog has returned.
    EXPECT_EQ(ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", nullptr), std::optional<std::string>("zzz"));
    EXPECT_EQ(CurrentRecords().WorkShip.FriendlyCode, "AB ");

    // Planet, starbase and automatic waypoint codes keep the case, padded to
    // three; the automation window gets the text as typed; Cancel gives nothing.
    const std::pair<ships::CodeFor, const char*> padded[] = {
        {ships::CodeFor::Planet, "pQ "}, {ships::CodeFor::Starbase, "pQ "}, {ships::CodeFor::AutoWaypoint, "pQ "},
        {ships::CodeFor::AutoCommands, "pQ"}};
    for (const auto& [target, code] : padded) {
        WhenShown<frmFcode>([](frmFcode&) { return true; }, [](frmFcode& d) { d.txtFcode->SetText("pQ"); d.cmdEnter->Press(); });
        EXPECT_EQ(ships::AskFriendlyCode(target, "", nullptr), std::optional<std::string>(code)) << code;
    }
    for (const ships::CodeFor target : {ships::CodeFor::AutoCommands, ships::CodeFor::Planet}) {
        WhenShown<frmFcode>([](frmFcode&) { return true; }, [](frmFcode& d) { d.cmdCancel->Press(); });
        EXPECT_EQ(ships::AskFriendlyCode(target, "abc", nullptr), std::nullopt);
    }
    WhenShown<frmFcode>([](frmFcode&) { return true; }, [](frmFcode& d) { d.close(); });
    EXPECT_EQ(ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", nullptr), std::nullopt) << "the close box";
}

// A code that came in with a paste holding a control character is refused:
// the dialog stays with the text selected until the code is mended.
TEST_F(ShipDialogsTest, FriendlyCodeDialogRefusesControlCharacters) {
    // A tab, a carriage return and a character of code 1. The hex escape ends before "zz" because
    // z is no hex digit.
    for (const char* pasted : {"a\tb", "x\ry", "\x01zz"}) {
        bool stayed = false;
        // One action does both steps, because WhenShown fires once: the first Enter must be
        // refused, the second, with "ok", lets the waiting call return.
        WhenShown<frmFcode>([](frmFcode&) { return true; }, [&](frmFcode& d) {
            d.txtFcode->SetText(pasted);
            d.cmdEnter->Press();
            stayed = frmFcode::IsLoaded() && d.isVisible() && d.txtFcode->SelLength() == d.txtFcode->Text().size();
            d.txtFcode->SetText("ok");
            d.cmdEnter->Press();
        });
        EXPECT_EQ(ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", nullptr), std::optional<std::string>("ok "));
        EXPECT_TRUE(stayed) << pasted;
    }
}

TEST_F(ShipDialogsTest, FriendlyCodeDialogStaysOnTheScreen) {
    frmShip& screen = OpenShipScreenOn(7);
    // Leaves 1500 twips to the right of the ship screen's left edge, too little for the dialog
    // beside it. The dialog then goes to the left edge of the screen and keeps the ship screen's
    // top of 600.
    screen.Move(ScreenSizeTwips().width - 1500, 600);
    WhenShown<frmFcode>([](frmFcode&) { return true; }, [](frmFcode& d) {
        EXPECT_EQ(d.Left(), 0);
        EXPECT_EQ(d.Top(), 600);
        d.cmdCancel->Press();
    });
    ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", &screen);
}

TEST_F(ShipDialogsTest, EnemyPickerButtonsAndKeys) {
    // Letters work in either case. Key 27 is Escape and yields no answer, which differs from 'x',
    // whose answer 0 is a real choice, the "None" button.
    const std::pair<int, std::optional<std::int16_t>> keys[] = {{'A', 10}, {'a', 10},          {'-', 11},
                                                                {'x', 0},  {27, std::nullopt}, {'4', 4}};
    // A value that none of the answers below equals, so the last check would notice a picker that
    // wrote its choice into the record.
    CurrentRecords().WorkShip.PrimaryEnemy = 7;
    for (const auto& [pressed, enemy] : keys) {
        const int key = pressed;  // clang before 16 cannot capture a structured binding
        WhenShown<frmPEnemy>([](frmPEnemy&) { return true; }, [key](frmPEnemy& picker) {
            EXPECT_EQ(picker.Caption(), "Primary Enemy");
            EXPECT_EQ(Caption(picker.cmdE(0)), "None");
            EXPECT_EQ(Caption(picker.cmdE(6)), RaceName(6, 1));
            test::TypeChar(picker, static_cast<char>(key));
        });
        EXPECT_EQ(ships::AskPrimaryEnemy(), enemy) << key;
        EXPECT_FALSE(frmPEnemy::IsLoaded());
        test::ProcessEvents();
    }
    WhenShown<frmPEnemy>([](frmPEnemy&) { return true; }, [](frmPEnemy& picker) { picker.cmdE(3).Press(); });
    EXPECT_EQ(ships::AskPrimaryEnemy(), std::optional<std::int16_t>(3));
    WhenShown<frmPEnemy>([](frmPEnemy&) { return true; }, [](frmPEnemy& picker) { picker.close(); });
    EXPECT_EQ(ships::AskPrimaryEnemy(), std::nullopt) << "the close box";
    EXPECT_EQ(CurrentRecords().WorkShip.PrimaryEnemy, 7) << "the caller stores the choice";
}

TEST_F(ShipDialogsTest, PickerDecidesAtOnceWithNoneOrOneCandidate) {
    OpenShipScreenOn(7);  // alone at its place
    // No candidate: the answer is ship 0, with sound slot 1 played in place of a dialog.
    EXPECT_EQ(ships::PickShip("towX", 7).ship, 0);
    EXPECT_EQ(sounds.back(), 1);

    // Puts a ship of race 6 with mass 80 at ship 7's place, directly in the tables; the ship count
    // is raised to take in number 450.
    CurrentRaceTables().ships[450] = {1500, 1500, 6, 80};
    CurrentRaceTables().shipCount = 450;
    // No WhenShown is armed, so a picker that opened for this single candidate would leave the
    // test waiting. The target text is the short form, without the race number and mass of a list
    // row.
    const ships::ShipPick transfer = ships::PickShip("StransX");
    EXPECT_EQ(transfer.ship, 450);
    EXPECT_EQ(transfer.target, RaceName(6, 1) + "[ 450 ]");

    EXPECT_EQ(ships::PickShip("f", 7).ship, 0);  // an unknown mode finds nobody
}

TEST_F(ShipDialogsTest, PickerListsRowsAndAnswersTheChosenShip) {
    OpenShipScreenOn(5);
    std::vector<std::string> rows;
    // Waits for the rows as well as the window, since choosing index 2 in a list not yet filled
    // would select nothing.
    WhenShown<frmPickShip>([](frmPickShip& p) { return p.lstShip->ListCount() > 0; }, [&](frmPickShip& p) {
        for (int i = 0; i < p.lstShip->ListCount(); ++i) rows.push_back(platform::ToAnsi(p.lstShip->List(i)));
        EXPECT_TRUE(p.cmdFleet->isHidden());
        p.lstShip->SetListIndex(2);
        test::TypeChar(p, 'O');
    });
    const ships::ShipPick chosen = ships::PickShip("StransX");
    ASSERT_EQ(rows.size(), 3u);
    // Own ships show name and id, foreign ones only race name and id; both rows begin with the
    // owner's number and end with the mass. Ship 5, which gives the cargo, is not among the three
    // rows.
    EXPECT_EQ(rows[0], " 3 : " + PadText("SHIP 6", 20) + " ( 6 )  120");
    EXPECT_EQ(rows[2], " 8 : " + RaceName(8, 1) + "[ 250 ] 90");
    EXPECT_EQ(chosen.ship, 250);
    EXPECT_EQ(chosen.target, rows[2]);

    // Jumping lists every own ship there, the current one too; "f" is the fleet order.
    WhenShown<frmPickShip>([](frmPickShip& p) { return p.lstShip->ListCount() > 0; }, [&](frmPickShip& p) {
        // Again three rows, but different ones: the current ship 5 has come in and the foreign
        // ship 250 has dropped out.
        EXPECT_EQ(p.lstShip->ListCount(), 3);
        const std::int16_t mass = CurrentRaceTables().ships[5].Mass;  // as the screen last worked it out
        EXPECT_EQ(platform::ToAnsi(p.lstShip->List(0)), PadText("SHIP 5", 20) + " ( 5 ) " + FormatThousands(mass));
        EXPECT_FALSE(p.cmdFleet->isHidden());
        test::TypeChar(p, 'f');
    });
    const ships::ShipPick fleet = ships::PickShip("xjump2X", 5);
    // A fleet order names no single ship, so callers must test the flag before reading ship 0 as a
    // cancelled pick.
    EXPECT_TRUE(fleet.fleetOrder);
    EXPECT_EQ(fleet.ship, 0);

    EXPECT_EQ(ships::PickShip("loadftX", 5).ship, 6);  // ship 6 alone has bays
}

TEST_F(ShipDialogsTest, CancelledPickerKeepsTheShipThatTheScreenShows) {
    frmShip& screen = OpenShipScreenOn(5);
    ASSERT_FALSE(screen.cmdS->isHidden());
    WhenShown<frmPickShip>([](frmPickShip& p) { return p.lstShip->ListCount() > 0; },
                           [](frmPickShip& p) { test::TypeChar(p, 'g'); });
    Key(screen, 's');
    EXPECT_EQ(CurrentRecords().CurrentShipId, 5);
    // The warp order goes to whichever record is current. Had the cancelled picker left a listed
    // ship there, ship 6 or 9 would take warp 8; both must keep 5.
    screen.cbWarp->SetListIndex(8);
    EXPECT_EQ(StoredShip(5).Warp, 8);
    EXPECT_EQ(StoredShip(6).Warp, 5);
    EXPECT_EQ(StoredShip(9).Warp, 5);

    // The planet-side transporter's picker reads the rows into the second
    // buffer: cancelling leaves the shown ship current.
    ASSERT_TRUE(planets::MakePlanetCurrent(10));
    WhenShown<frmPickShip>([](frmPickShip& p) { return p.lstShip->ListCount() > 0; }, [](frmPickShip& p) {
        EXPECT_EQ(p.lstShip->ListCount(), 3);
        EXPECT_EQ(CurrentRecords().CurrentShipId, 5);
        p.cmdCancel->Press();
    });
    EXPECT_EQ(ships::PickShip("PtransX").ship, 0);
    EXPECT_EQ(CurrentRecords().CurrentShipId, 5);
    // The id and the working record have to agree; a mismatch would store one ship's data under
    // another's number. The warp order that follows confirms it on the stored ships.
    EXPECT_EQ(CurrentRecords().WorkShip.Id, 5);
    screen.cbWarp->SetListIndex(3);
    EXPECT_EQ(StoredShip(5).Warp, 3);
    EXPECT_EQ(StoredShip(9).Warp, 5);

    // OK makes the chosen ship current.
    WhenShown<frmPickShip>([](frmPickShip& p) { return p.lstShip->ListCount() > 0; }, [](frmPickShip& p) {
        // Index 1 is ship 6, because the shown ship 5 is listed too.
        p.lstShip->SetListIndex(1);
        p.cmdOK->Press();
    });
    EXPECT_EQ(ships::PickShip("PtransX").ship, 6);
    EXPECT_EQ(CurrentRecords().CurrentShipId, 6);
    EXPECT_EQ(CurrentRecords().WorkShip.Id, 6);
}

}  // namespace
}  // namespace vk
