// The fleet screen over a loaded race: its list in battle order, the orders
// written into SHIP<n>.DAT with their checksums (the current ship left as it
// was), the warp question with every answer of the number dialog, the
// friendly code box, pasting waypoints, keys and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "shell/shell_state.h"
#include "shell/ui/common_dialogs.h"
#include "ships/fleet.h"
#include "ships/ui/frmFleet.h"
#include "chart/ui/chart_ops.h"
#include "shell/ui/frmWarning.h"
#include "shell/ui/shell_ops.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "platform/clipboard.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/bytes.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/records.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/spec_tables.h"
#include "support/ui/list_clicks.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"
#include "ships/ui/stored_ship.h"

namespace vk {
namespace {

constexpr int kRace = 3;

class FleetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        test::Universe u(kRace);
        const std::pair<std::int16_t, const char*> codes[] = {{7, "010"}, {8, "002"}, {9, "ABC"}, {10, "1 2"},
                                                              {11, "000"}};
        for (const auto& [id, code] : codes) u.addShip(id, 1000, 1000).FriendlyCode = code;
        u.addShip(20, 1500, 1500).FriendlyCode = "cur";
        u.addShip(21, 1600, 1500);
        for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 100});
        u.setPosition(12, {1000, 1000, kRace, 100});  // own ship known by its position only
        u.addContact(30, 6, 1000, 1000);
        u.setPosition(30, {1000, 1000, 6, 100});
        loaded = std::make_unique<test::LoadedUniverse>(u);
        CurrentRecords().CurrentShipId = 20;
        ReadShip(RecordOf(20));
    }

    void TearDown() override {
        frmFleet::UnloadDefault();
        frmGetInt::UnloadDefault();
        test::ProcessEvents();
        loaded.reset();
        Reset();
    }

    static void Reset() { test::ResetProgramState(); }

    static int RecordOf(std::int16_t id) { return CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex; }

    // What the ship screen does to open the fleet on ship `id`.
    frmFleet& Open(std::int16_t id) {
        ShowFleetScreen(id);
        return frmFleet::Default();
    }

    ShipRecord Stored(std::int16_t id) const { return test::StoredShip(loaded->gameFolder(), kRace, id); }

    static void Select(frmFleet& fleet, std::int16_t id) {
        for (std::size_t i = 0; i < fleet.FleetOrder.size(); ++i)
            if (fleet.FleetOrder[i] == id) fleet.lstShip->SetListIndex(static_cast<int>(i) + 1);
        ASSERT_EQ(fleet.SelectedShip, id);
    }

    static void Key(frmFleet& fleet, char c) { test::TypeChar(fleet, c); }

    // The current ship and its working copy are as they were before an order.
    static void ExpectCurrentShipKept() {
        EXPECT_EQ(CurrentRecords().CurrentShipId, 20);
        EXPECT_EQ(CurrentRecords().WorkShip.Id, 20);
    }

    std::unique_ptr<test::LoadedUniverse> loaded;
};

TEST_F(FleetWindowTest, ListsTheOwnShipsAtThePointInBattleOrder) {
    frmFleet& fleet = Open(7);
    EXPECT_EQ(fleet.Caption(), "Fleet");
    EXPECT_EQ(OpenState(Screen::Fleet), ScreenState::Open);
    EXPECT_EQ(fleet.FleetOrder, (std::vector<std::int16_t>{11, 8, 7, 9, 10}));
    ASSERT_EQ(fleet.lstShip->ListCount(), 6);
    EXPECT_EQ(fleet.lstShip->List(0).toStdString(), FleetHeaderLine({}));
    EXPECT_TRUE(fleet.lstShip->List(1).startsWith("ID 11  000 5 "));
    EXPECT_EQ(fleet.lstShip->ListIndex(), 1);
    EXPECT_EQ(fleet.SelectedShip, 11);
    EXPECT_EQ(fleet.txtFcode->Text(), "000");

    fleet.lstShip->SetListIndex(0);
    EXPECT_EQ(fleet.lstShip->ListIndex(), 1) << "the header line selects the first ship";
    Select(fleet, 9);
    fleet.chkSName->SetValue(1);
    EXPECT_EQ(CurrentPreferences().FleetShipNames, -1);
    EXPECT_TRUE(fleet.lstShip->List(3).startsWith("ID 7   SHIP 7"));
    EXPECT_EQ(fleet.SelectedShip, 9) << "the selection survives the rebuild";

    ShowFleetScreen(20);
    EXPECT_EQ(fleet.FleetOrder, std::vector<std::int16_t>{20}) << "a fleet of one, on the new ship's point";
    EXPECT_EQ(fleet.SelectedShip, 20);

    Key(fleet, 'g');
    EXPECT_EQ(OpenState(Screen::Fleet), ScreenState::Unloaded);
    EXPECT_EQ(CurrentPreferences().FleetShipNames, -1);
}

// Every route out of the number dialog: an answer 0..9 is written, anything
// else (closed without an answer, out of range) leaves the ship as it was.
TEST_F(FleetWindowTest, TheWarpButtonAsksForTheWarpAndWritesOnlyZeroToNine) {
    struct Case {
        std::optional<std::int16_t> answer;  // nothing: closed without an answer
        std::int16_t stored;
    };
    const Case cases[] = {{std::nullopt, 5}, {0, 0}, {9, 9}, {3, 3}, {10, 3}, {137, 3},
                          {2000, 3}, {-1, 3}, {32000, 3}, {-666, 3}};
    frmFleet& fleet = Open(7);
    Select(fleet, 8);
    std::string prompt;
    for (const Case& c : cases) {
        auto number = test::Override(&shell::AskNumber, [&](std::string_view asked, std::int16_t) {
            prompt = std::string(asked);
            return c.answer;
        });
        Shell().Dialog.PickedId = 137;  // what an earlier dialog may have left
        Key(fleet, 'w');
        EXPECT_EQ(Stored(8).Warp, c.stored) << (c.answer ? *c.answer : -9999);
        ExpectCurrentShipKept();
    }
    EXPECT_EQ(prompt, "Enter Warp Factor (0-9)");
    EXPECT_TRUE(fleet.lstShip->List(2).startsWith("ID 8   002 3 "));
}

TEST_F(FleetWindowTest, TheNumberDialogAnswersOnEnterOnly) {
    frmFleet& fleet = Open(7);
    Select(fleet, 7);
    const auto answer = [](const QString& typed, bool enter) {
        test::WhenModal<frmGetInt>(
            [](frmGetInt& dialog) { return dialog.lblText->Caption() == "Enter Warp Factor (0-9)"; },
            [typed, enter](frmGetInt& dialog) {
                dialog.number->SetText(typed);
                if (enter) dialog.cmdEnter->Press();
                else dialog.close();
            });
    };
    answer("7", true);
    fleet.cmdWarp->Press();
    EXPECT_EQ(Stored(7).Warp, 7);
    answer("2", false);
    fleet.cmdWarp->Press();
    EXPECT_EQ(Stored(7).Warp, 7) << "closed without Enter";
    answer("25", true);
    fleet.cmdWarp->Press();
    EXPECT_EQ(Stored(7).Warp, 7) << "out of range";
    ExpectCurrentShipKept();
}

// The warp question opens on the selected ship's warp (5), selected, so that
// typing replaces it: Escape or Enter without typing gives no order (the
// ship file stays as it was, byte for byte); a warp typed is given.
TEST_F(FleetWindowTest, TheWarpQuestionOpensOnTheShipsWarpAndLeftUntypedChangesNothing) {
    struct Case {
        const char* what;
        const char* typed;
        Qt::Key last;
        std::int16_t warp;
    };
    const Case cases[] = {
        {"Escape", "", Qt::Key_Escape, 5},
        {"Enter", "", Qt::Key_Return, 5},
        {"7 typed, Enter", "7", Qt::Key_Return, 7},  // the last: the warp is 7 then
    };
    const auto shipFile = [this] { return test::ReadFile(loaded->gameFolder() / test::DataFileName("SHIP", kRace)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmFleet& fleet = Open(7);
        Select(fleet, 8);
        ASSERT_EQ(Stored(8).Warp, 5);
        const Bytes before = shipFile();
        QString shown, selected;
        test::WhenModal<frmGetInt>(
            [](frmGetInt& dialog) { return dialog.lblText->Caption() == "Enter Warp Factor (0-9)"; },
            [&](frmGetInt& dialog) {
                shown = dialog.number->Text();
                selected = dialog.number->selectedText();
                for (const char* t = c.typed; *t != '\0'; ++t) test::TypeChar(dialog, *t);
                test::PressKey(dialog, c.last);
            });
        Key(fleet, 'w');
        EXPECT_EQ(shown.toStdString(), "5");
        EXPECT_EQ(selected.toStdString(), "5") << "typing does not replace the warp shown";
        EXPECT_EQ(Stored(8).Warp, c.warp);
        if (c.warp == 5) {
            EXPECT_TRUE(shipFile() == before) << "a record was written";
        }
        ExpectCurrentShipKept();
    }
}

TEST_F(FleetWindowTest, MissionsWithTowAndInterceptTargets) {
    frmFleet& fleet = Open(7);
    Select(fleet, 9);
    std::int16_t mission = 7, typed = 10;
    auto missions = test::Override(&ships::AskMission, [&] { return MissionAnswer{mission, 0, 0}; });
    auto numbers = test::Override(&shell::AskNumber, [&](std::string_view, std::int16_t) { return std::optional<std::int16_t>(typed); });
    fleet.cmdMission->Press();
    EXPECT_EQ(Stored(9).Mission, 7);
    EXPECT_EQ(Stored(9).TowTarget, 10);
    ExpectCurrentShipKept();

    typed = 21;  // known, elsewhere
    test::WhenModal<frmWarning>([](frmWarning& warning) { return !warning.lblText->Caption().isEmpty(); },
                                [](frmWarning& warning) {
                                    EXPECT_EQ(warning.lblText->Caption(), "Ship ID#21 is not in the area");
                                    warning.cmdClose->Press();
                                });
    fleet.cmdMission->Press();
    EXPECT_EQ(Stored(9).Mission, 0);
    EXPECT_EQ(Stored(9).TowTarget, 0);

    mission = 8;
    typed = 30;
    fleet.cmdMission->Press();
    EXPECT_EQ(Stored(9).InterceptTarget, 30);
    EXPECT_EQ(Stored(9).WaypointDx, 0);
    mission = 8;
    typed = 21;
    SetOpen(Screen::Chart, ScreenState::Open);
    auto waypoints = test::Override(&chart::ChartShowsWaypoints, [] { return true; });
    fleet.cmdMission->Press();
    EXPECT_EQ(Stored(9).WaypointDx, 600);
    EXPECT_EQ(Stored(9).WaypointDy, 500);
    EXPECT_EQ(CurrentRaceTables().ships[9].WaypointDx, 600);
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
    EXPECT_FALSE(fleet.lblMIssion->Caption().isEmpty());
    ExpectCurrentShipKept();
}

TEST_F(FleetWindowTest, CopyPasteAndApplyToAllSetWaypoints) {
    frmFleet& fleet = Open(7);
    Select(fleet, 7);
    Key(fleet, '[');
    EXPECT_EQ(Stored(7).WaypointDx, 0) << "nothing copied yet";
    std::optional<MapPoint> point = MapPoint{1100, 950};
    auto coordinates = test::Override(&ships::AskCoordinates, [&] { return point; });
    Key(fleet, 'x');
    EXPECT_EQ(fleet.lblXY->Caption(), "( 1100 , 950 )");
    point.reset();
    Key(fleet, 'x');
    EXPECT_EQ(fleet.CopiedWaypointX, 1100) << "Cancel keeps the copied waypoint";

    Key(fleet, '[');
    EXPECT_EQ(Stored(7).WaypointDx, 100);
    EXPECT_EQ(Stored(7).WaypointDy, -50);
    Select(fleet, 8);
    Key(fleet, ']');
    EXPECT_EQ(fleet.lblXY->Caption(), "( 1000 , 1000 )");
    Select(fleet, 7);
    Key(fleet, ']');
    fleet.cmdAppAll->Press();
    for (std::int16_t id : {7, 8, 9, 10, 11}) {
        EXPECT_EQ(Stored(id).WaypointDx, 100) << id;
        EXPECT_EQ(Stored(id).WaypointDy, -50) << id;
    }
    EXPECT_EQ(Stored(20).WaypointDx, 0);
    ExpectCurrentShipKept();
}

TEST_F(FleetWindowTest, AFriendlyCodeTypedIsWrittenAndReordersTheList) {
    frmFleet& fleet = Open(7);
    Select(fleet, 9);
    ASSERT_TRUE(test::ActivateWindow(fleet));
    fleet.txtFcode->setFocus();  // the player clicks into the code box
    ASSERT_TRUE(test::WaitFor([&] { return fleet.TypingFcode == 1; }));
    fleet.txtFcode->SetText({});
    Key(fleet, 'g');
    EXPECT_TRUE(frmFleet::IsLoaded() && fleet.isVisible()) << "keys are the box's while the code is typed";
    EXPECT_EQ(fleet.txtFcode->Text(), "g");
    fleet.txtFcode->SetText("001");
    test::PressKey(fleet, Qt::Key_Return);
    EXPECT_EQ(Stored(9).FriendlyCode, "001");
    EXPECT_EQ(fleet.FleetOrder, (std::vector<std::int16_t>{11, 9, 8, 7, 10}));
    EXPECT_EQ(fleet.SelectedShip, 9);

    // Typed, then another line clicked: the code goes to the ship selected before.
    fleet.txtFcode->SelectAll();
    for (char c : std::string("999")) Key(fleet, c);
    fleet.lstShip->setFocus();  // the player clicks into the list
    ASSERT_TRUE(test::WaitFor([&] { return fleet.TypingFcode == 0; }));
    Select(fleet, 11);
    EXPECT_EQ(Stored(9).FriendlyCode, "999");
    EXPECT_EQ(Stored(11).FriendlyCode, "000");
    ExpectCurrentShipKept();
}

// Ship 21's code, "abc" as the host stored it: entered as the box shows it,
// it leaves the ship as it was; a code typed is given in upper case.
TEST_F(FleetWindowTest, ATypedCodeIsGivenInUpperCaseAndTheCodeShownStays) {
    frmFleet& fleet = Open(21);
    ASSERT_EQ(fleet.txtFcode->Text(), "abc");
    ASSERT_TRUE(test::ActivateWindow(fleet));
    Key(fleet, 'f');  // into the code box, its text selected
    ASSERT_TRUE(test::WaitFor([&] { return fleet.TypingFcode == 1; }));
    test::PressKey(fleet, Qt::Key_Return);
    EXPECT_EQ(Stored(21).FriendlyCode, "abc") << "entered as shown";

    fleet.txtFcode->SetText({});
    for (char c : std::string("x1z")) Key(fleet, c);
    test::PressKey(fleet, Qt::Key_Return);
    EXPECT_EQ(Stored(21).FriendlyCode, "X1Z");
    EXPECT_EQ(fleet.txtFcode->Text(), "X1Z");
    ExpectCurrentShipKept();
}

// A code typed and then a click on another line: the code goes to the ship
// chosen before, and the line clicked is the ship the player saw there, not
// the one the new code's order puts under the pointer.
TEST_F(FleetWindowTest, AClickAfterATypedCodeChoosesTheShipClicked) {
    frmFleet& fleet = Open(7);
    ASSERT_EQ(fleet.FleetOrder, (std::vector<std::int16_t>{11, 8, 7, 9, 10}));
    Select(fleet, 9);
    ASSERT_TRUE(test::ActivateWindow(fleet));
    Key(fleet, 'f');  // into the code box, its text selected
    ASSERT_TRUE(test::WaitFor([&] { return fleet.TypingFcode == 1; }));
    for (char c : std::string("001")) Key(fleet, c);
    test::ClickListLine(*fleet.lstShip, 3);  // ship 7's line
    ASSERT_TRUE(test::WaitFor([&] { return fleet.TypingFcode == 0; }));
    test::ProcessEvents();
    EXPECT_EQ(Stored(9).FriendlyCode, "001");
    EXPECT_EQ(Stored(7).FriendlyCode, "010");
    EXPECT_EQ(fleet.FleetOrder, (std::vector<std::int16_t>{11, 9, 8, 7, 10}));
    EXPECT_EQ(fleet.SelectedShip, 7);
    EXPECT_EQ(fleet.lstShip->ListIndex(), 4) << "its line, in the new order";
    EXPECT_EQ(fleet.txtFcode->Text().toStdString(), "010");
    ExpectCurrentShipKept();
}

// A code the box shows but the player did not type is no order: the focus
// passing through the box leaves the code another window gave the ship
// meanwhile, and the box shows that code once the window is active again.
TEST_F(FleetWindowTest, TheFocusPassingThroughTheCodeBoxGivesNoOrder) {
    frmFleet& fleet = Open(7);
    Select(fleet, 9);
    ASSERT_TRUE(test::ActivateWindow(fleet));
    Key(fleet, 'f');  // into the code box; nothing typed
    ASSERT_TRUE(test::WaitFor([&] { return fleet.TypingFcode == 1; }));
    const auto otherWindowGivesCode = [](const char* code) {
        EditShipAsCurrent(9, kRace, [code](ShipRecord& ship) { ship.FriendlyCode = code; });
    };
    otherWindowGivesCode("HYP");
    QWidget other;
    other.show();
    ASSERT_TRUE(test::ActivateWindow(other));
    ASSERT_TRUE(test::ActivateWindow(fleet));
    EXPECT_EQ(fleet.txtFcode->Text().toStdString(), "HYP") << "the box follows the ship";

    otherWindowGivesCode("XYZ");
    test::ClickListLine(*fleet.lstShip, 3);  // ship 7's line
    ASSERT_TRUE(test::WaitFor([&] { return fleet.TypingFcode == 0; }));
    test::ProcessEvents();
    EXPECT_EQ(Stored(9).FriendlyCode, "XYZ");
    EXPECT_EQ(fleet.SelectedShip, 7);
    ExpectCurrentShipKept();
}

// Control characters in the code box, typed and pasted: a typed one becomes
// a blank or does its key's work (Return takes the code, Escape closes, Delete
// deletes), so only a valid code is written; a pasted one is refused (a beep,
// the text selected, the focus kept) by Return and by leaving the box, and
// nothing of the program or game folder changes.
TEST_F(FleetWindowTest, ControlCharactersTypedOrPastedIntoTheCodeBoxNeverReachTheShip) {
    using Entry = std::function<void(frmFleet&)>;
    const auto typed = [](Qt::Key key, QString text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) -> Entry {
        return [=](frmFleet& fleet) {
            Key(fleet, 'A');
            test::TypeKey(fleet, key, text, modifiers);
            if (!frmFleet::IsLoaded() || frmFleet::Default().IsUnloaded()) return;
            if (QApplication::focusWidget() != fleet.txtFcode) {  // Tab went on to the next control
                ASSERT_TRUE(test::WaitFor([&] { return fleet.TypingFcode == 0; }));
                return;
            }
            Key(fleet, 'B');
            test::PressKey(fleet, Qt::Key_Return);
        };
    };
    const auto pasted = [](QChar control) -> Entry {
        return [=](frmFleet& fleet) {
            int beeps = 0;
            NotifyHooks counting;
            counting.beep = [&] { ++beeps; };
            const NotifyHooks previous = SetNotifyHooks(counting);
            const QString held = fleet.txtFcode->Text();
            platform::SetClipboardText(QStringLiteral("A") + control + QStringLiteral("B"));
            test::PressKey(fleet, Qt::Key_Insert, Qt::ShiftModifier);  // the system's paste key
            EXPECT_EQ(fleet.txtFcode->Text(), held) << "the paste is refused as it comes";
            SetNotifyHooks(previous);
            EXPECT_EQ(beeps, 0);
            EXPECT_TRUE(frmFleet::IsLoaded() && fleet.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), fleet.txtFcode) << "the box keeps the focus";
            EXPECT_EQ(fleet.FcodeChanged, 0);
            fleet.lstShip->setFocus();  // the player clicks into the list: the box is left
            ASSERT_TRUE(test::WaitFor([&] { return fleet.TypingFcode == 0; }));
            EXPECT_EQ(fleet.FcodeChanged, 0);
            test::PressKey(fleet, Qt::Key_Escape);
        };
    };
    struct Row {
        const char* name;
        Entry enter;
        std::optional<std::string> written;  // nothing: every file stays as it was
    };
    const Row rows[] = {
        // Ctrl+@ types the character 0, which is no character at all.
        {"NUL typed", typed(Qt::Key_At, QString(QChar(0)), Qt::ControlModifier), "AB "},
        // Tab goes on to the next control: no character, and nothing written yet.
        {"TAB typed", typed(Qt::Key_Tab, QStringLiteral("\t")), std::nullopt},
        {"CR typed", typed(Qt::Key_Return, QStringLiteral("\r")), "A  "},
        {"LF typed", typed(Qt::Key_J, QStringLiteral("\n"), Qt::ControlModifier), "A B"},
        {"ESC typed", typed(Qt::Key_Escape, QStringLiteral("\x1b")), std::nullopt},
        {"DEL typed", typed(Qt::Key_Delete, QStringLiteral("\x7f")), "AB "},
        {"NUL pasted", pasted(QChar(0)), std::nullopt},
        {"TAB pasted", pasted(QChar('\t')), std::nullopt},
        {"CR pasted", pasted(QChar('\r')), std::nullopt},
        {"LF pasted", pasted(QChar('\n')), std::nullopt},
        {"ESC pasted", pasted(QChar(0x1b)), std::nullopt},
        {"DEL pasted", pasted(QChar(0x7f)), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        const auto before = test::SnapshotFolder(loaded->programFolder());
        const std::filesystem::path shipFile = loaded->gameFolder() / test::DataFileName("SHIP", kRace);
        const std::string shipFileName = std::filesystem::relative(shipFile, loaded->programFolder()).string();
        const std::string sumFileName =
            std::filesystem::relative(loaded->gameFolder() / test::DataFileName("CONTRL", kRace), loaded->programFolder())
                .string();
        frmFleet& fleet = Open(7);
        Select(fleet, 9);
        Key(fleet, 'f');  // into the code box, its text selected
        ASSERT_EQ(QApplication::focusWidget(), fleet.txtFcode);
        ASSERT_TRUE(test::WaitFor([&] { return fleet.TypingFcode == 1; }));
        row.enter(fleet);
        if (HasFatalFailure()) return;
        const auto after = test::SnapshotFolder(loaded->programFolder());
        if (!row.written) {
            EXPECT_EQ(test::ChangedFiles(before, after), std::vector<std::string>{});
            continue;
        }
        // Ship 9's code and its checksum changed, nothing else.
        EXPECT_EQ(Stored(9).FriendlyCode, *row.written);
        Bytes expected = before.at(shipFileName);
        const std::size_t at = static_cast<std::size_t>(RecordOf(9) - 1) * kShipRecordSize + 2;
        const auto record = std::span(expected).subspan(at, kShipRecordSize);
        ShipRecord ship = DecodeShip(record);
        ship.FriendlyCode = *row.written;
        EncodeShip(ship, record);
        EXPECT_TRUE(after.at(shipFileName) == expected) << "SHIP file holds more than the new code";
        EXPECT_EQ(test::ChangedFiles(before, after), (std::vector<std::string>{sumFileName, shipFileName}));
        ExpectCurrentShipKept();
    }
}

TEST_F(FleetWindowTest, EnemyAndTheOptionKeys) {
    frmFleet& fleet = Open(7);
    Select(fleet, 10);
    SetOpen(Screen::Ship, ScreenState::Open);
    auto enemy = test::Override(&ships::AskPrimaryEnemy, [] { return std::optional<std::int16_t>(6); });
    Key(fleet, 'e');
    EXPECT_EQ(Stored(10).PrimaryEnemy, 6);
    EXPECT_EQ(fleet.lblEnemy->Caption().toStdString(), RaceName(6, 3));
    EXPECT_FALSE(frmShip::IsLoaded()) << "the ship screen shows another ship: it is left alone";
    ExpectCurrentShipKept();

    Key(fleet, 'h');
    EXPECT_EQ(fleet.chkHName->Value(), 1);
    EXPECT_TRUE(fleet.lstShip->List(0).contains("[Hull Type]"));
    Key(fleet, 'l');
    EXPECT_DOUBLE_EQ(fleet.lstShip->font().pointSizeF(), 10);
    Key(fleet, 'L');
    EXPECT_DOUBLE_EQ(fleet.lstShip->font().pointSizeF(), 8.25);
    Key(fleet, 'n');
    fleet.Unload();
    EXPECT_EQ(CurrentPreferences().FleetHullNames, -1);
    EXPECT_EQ(CurrentPreferences().FleetShipNames, -1);
    EXPECT_EQ(CurrentPreferences().FleetLargeText, 0);
}

// Home brings the race windows forward and is nothing else: the list with
// the focus keeps the ship selected (its first line would select another
// ship for the next order).
TEST_F(FleetWindowTest, HomeLeavesTheSelectedShipInTheFocusedList) {
    frmFleet& fleet = Open(7);
    Select(fleet, 9);
    ASSERT_TRUE(test::ActivateWindow(fleet));
    fleet.lstShip->setFocus();
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    const int row = fleet.lstShip->ListIndex();
    test::PressKey(fleet, Qt::Key_Home);
    EXPECT_EQ(forward, 1);
    EXPECT_EQ(fleet.lstShip->ListIndex(), row);
    EXPECT_EQ(fleet.SelectedShip, 9);
}

// The code box takes its editing keys: Home, End and the arrows move in the
// code, and the window's Home (the race windows forward) is for when the
// box does not have the focus.
TEST_F(FleetWindowTest, HomeAndTheArrowsMoveInTheCodeBox) {
    frmFleet& fleet = Open(7);
    Select(fleet, 9);
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    Key(fleet, 'f');  // into the code box, its text selected
    ASSERT_EQ(QApplication::focusWidget(), fleet.txtFcode);
    Key(fleet, '1');
    Key(fleet, '2');
    test::PressKey(fleet, Qt::Key_Home);
    Key(fleet, '3');
    EXPECT_EQ(fleet.txtFcode->Text().toStdString(), "312");
    test::PressKey(fleet, Qt::Key_End);
    test::PressKey(fleet, Qt::Key_Left);
    test::PressKey(fleet, Qt::Key_Backspace);
    EXPECT_EQ(fleet.txtFcode->Text().toStdString(), "32");
    EXPECT_EQ(forward, 0);
    test::PressKey(fleet, Qt::Key_Return);
    EXPECT_EQ(Stored(9).FriendlyCode, "32 ");
    ExpectCurrentShipKept();
}

TEST_F(FleetWindowTest, TheFleetAndTheScanOpenOnTheShipGiven) {
    ShowFleetScreen(8);
    ASSERT_TRUE(frmFleet::IsLoaded());
    EXPECT_EQ(frmFleet::Default().FleetOrder.size(), 5u);
    ships::RefreshFleetScreen();
    EXPECT_EQ(frmFleet::Default().FleetOrder.size(), 5u) << "the open list is built again";
    ships::ShowVisualScan(20);
    ASSERT_TRUE(frmVScan::IsLoaded());
    EXPECT_EQ(frmVScan::Default().ScannedShipId, 20);
    EXPECT_EQ(OpenState(Screen::VisualScan), ScreenState::Open);
    ships::ShowVisualScan(7);
    EXPECT_EQ(frmVScan::Default().ScannedShipId, 7);
    frmVScan::UnloadDefault();
}

TEST_F(FleetWindowTest, TheShipButtonMakesTheChosenShipCurrent) {
    int opened = 0;
    auto screen = test::Override(&ships::ShowShipScreen, [&] { ++opened; });
    frmFleet& fleet = Open(7);
    Select(fleet, 10);
    Key(fleet, 's');
    EXPECT_EQ(CurrentRecords().CurrentShipId, 10);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(frmShip::IsLoaded() && frmShip::Default().isVisible());
    test::PressKey(fleet, Qt::Key_Escape);
    EXPECT_FALSE(frmFleet::IsLoaded() && !frmFleet::Default().IsUnloaded());
}

}  // namespace
}  // namespace vk
