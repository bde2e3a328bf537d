// The ship screen over a loaded race: the texts it shows, stepping with the
// keys and the spin control, orders written into SHIP<n>.DAT with their
// checksums and carried into a compiled turn, and the faults it must not
// have (a dialog closed without a choice, a remembered ship without a
// record, the ghosting stop).
#include <gtest/gtest.h>

#include "shell/shell_state.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/shell_ops.h"
#include "ships/cargo_sessions.h"
#include "ships/ship_display.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/bytes.h"
#include "store/fatal.h"
#include "store/notes_auto.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/rule_tables.h"
#include "store/config.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/turn_fixture.h"
#include "support/turn_reader.h"
#include "chart/ui/chart_ops.h"
#include "planets/ui/frmMDetect.h"
#include "support/ui/help_recorder.h"
#include "support/ui/key_table.h"
#include "support/ui/layout_checks.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "tools/ui/search_windows.h"
#include "tools/ui/tool_ops.h"
#include "ship_screen_support.h"
#include "turns/maketurn.h"

namespace vk {
namespace {

// The universes of these tests belong to this race. The same number picks the data files read back
// and the race of the compiled turn, so it must not differ between them.
constexpr int kShipRace = 3;

// Runs the ship screen over a small race on disk. A test describes a Universe, calls Load, then
// Open, and sends keys to the one default frmShip. Results are checked twice: in the captions, and
// in the files read back from the game folder. The tables, preferences and windows are global to
// the program, hence the reset on both sides of each test.
class ShipScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    // The window goes first, then its pending events, then the universe, so that nothing still on
    // screen works on records already released. Some tests unload the screen themselves, so
    // UnloadDefault has to return true with nothing loaded as well.
    void TearDown() override {
        EXPECT_TRUE(frmShip::UnloadDefault());
        test::ProcessEvents();
        loaded.reset();
        Reset();
    }

    static void Reset() { test::ResetProgramState(); }

    // The assignment builds the new universe before it destroys the one held. A test that loads
    // more than once therefore calls loaded.reset() and Reset() first, so that the old one's
    // clean-up cannot run after the new one is set up.
    void Load(const test::Universe& universe) { loaded = std::make_unique<test::LoadedUniverse>(universe); }

    static frmShip& Open() { return test::OpenShipScreen(); }
    // Keys go to the default instance, so a test that sends them to another window must use the
    // helpers directly.
    static void Key(char c) { test::TypeChar(frmShip::Default(), c); }

    static std::string Text(const platform::Label* label) { return label->Caption().toStdString(); }
    std::int16_t Current() const { return CurrentRecords().CurrentShipId; }

    // Read from disk on each call, so that a check sees what an order really wrote and not the
    // working copy in memory.
    Bytes ShipFile() const { return test::ReadFile(loaded->gameFolder() / test::DataFileName("SHIP", kShipRace)); }
    Bytes ChecksumFile() const { return test::ReadFile(loaded->gameFolder() / test::DataFileName("CONTRL", kShipRace)); }

    // Ship record k as stored, and whether CONTRL holds its byte sum.
    ShipRecord StoredShip(int k, bool* sumMatches = nullptr) const {
        // k is a record index as RecordOf gives it, not a ship id. It must not be 0, which stands
        // for a ship without a record.
        const Bytes ships = ShipFile();
        const auto bytes = test::ShipRecordBytes(ships, k);
        const ShipRecord ship = DecodeShip(bytes);
        if (sumMatches) {
            const Bytes sums = ChecksumFile();
            // The place of the sum follows from the ship's id, which is why the record is decoded
            // first; the record itself is found by its index. Without a place for that id the
            // answer is false.
            const auto at = ChecksumPosition(RecordKind::Ship, ship.Id);
            *sumMatches = at && *at + 3 <= sums.size() &&
                          GetInt32(sums, *at) == static_cast<std::int32_t>(ByteSum(bytes));
        }
        return ship;
    }

    // The table is indexed by ship id. The result is 0 for a ship known only by its position, so
    // callers that go on to StoredShip need a ship with a record.
    int RecordOf(std::int16_t id) const { return CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex; }

    // Owns the race on disk and gives the folders for it. Must outlive the open screen.
    std::unique_ptr<test::LoadedUniverse> loaded;
};

// The small universe holds ships 5, 7 and 120 in that order. The screen opens on 120, and each
// minus key goes one id down, so the test meets a ship at its waypoint, a towing ship and a ship
// at a planet.
TEST_F(ShipScreenTest, OpensOnTheHighestOwnShipAndShowsItsTexts) {
    test::Universe universe = test::Universe::Small(kShipRace);
    universe.ships[1].Neutronium = 1000;  // the tug
    Load(universe);
    frmShip& screen = Open();
    EXPECT_EQ(screen.Caption(), "Starships");
    EXPECT_EQ(Current(), 120);
    EXPECT_EQ(Text(screen.lblID), "# 120");
    // The name keeps its stored length: 8 characters and 12 blanks make 20.
    EXPECT_EQ(Text(screen.lblName), "SHIP 120            ");
    EXPECT_EQ(Text(screen.lblFcode), " abc");
    // The tank size is not written out here: it comes from the hull spec that showing the ship put
    // into the working tables.
    EXPECT_EQ(Text(screen.lblEleN), "40 / " + Trim(FormatThousands(CurrentSpecTables().WorkHullSpec.FuelTank)) + " KT");
    EXPECT_EQ(screen.cbWarp->ListIndex(), 5);
    EXPECT_EQ(Text(screen.lblDistance), "0.00 Light Years");
    EXPECT_EQ(Text(screen.lblETA), "At Waypoint");
    // Showing a ship is enough to remember it; no order was given here.
    EXPECT_EQ(CurrentPreferences().LastShipShown, 120);

    // The towing ship: double-speed hull at warp 5, 50 light years to go.
    Key('-');
    ASSERT_EQ(Current(), 7);
    EXPECT_EQ(Text(screen.lblIdTargetMision), "5");
    // The waypoint is stored as an offset from the ship: 30 and -40 give the square root of 900 +
    // 1600, which is 50.
    EXPECT_EQ(Text(screen.lblDistance), "50.00 Light Years");
    EXPECT_EQ(Text(screen.lblWaypoint), "Deep Space ( 30 , -40 ) ");
    EXPECT_EQ(Text(screen.lblLocation), "Deep Space ( 1500 , 1500 ) ");
    // Warp 5 covers 5 x 5 = 25 light years a month, and this hull doubles that to 50. The months
    // are the whole part of 50 / 50, plus 1, which is 2.
    EXPECT_EQ(Text(screen.lblETA), "2 Months");
    EXPECT_EQ(Text(screen.lblMIssion), " " + ShipMissionName(7));

    // The ship at planet 10, where the race has a starbase.
    Key('-');
    ASSERT_EQ(Current(), 5);
    EXPECT_TRUE(screen.cmdC->isEnabled());
    EXPECT_TRUE(screen.cmdD->isEnabled());
    EXPECT_FALSE(screen.cmdJettison->isEnabled());
    EXPECT_FALSE(screen.cmdB->isHidden());
    EXPECT_FALSE(screen.cmdP->isHidden());
    // Only the part before the coordinates is compared. If the caption had no " (", find would
    // return npos and substr the whole text, so the check would still compare something sensible.
    EXPECT_EQ(Text(screen.lblLocation).substr(0, Text(screen.lblLocation).find(" (")), GetPlanetName(10));
}

// Goes through ships::ShowShipScreen, the call the rest of the program uses, instead of the test
// helper behind Open. Besides the window it must set the open state and choose a ship.
TEST_F(ShipScreenTest, TheScreenOpenerUsesTheseProcedures) {
    Load(test::Universe::Small(kShipRace));
    ships::ShowShipScreen();
    frmShip& screen = frmShip::Default();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Open);
    EXPECT_EQ(Current(), 120);
    EXPECT_EQ(Text(screen.lblID), "# 120");
    EXPECT_EQ(Text(screen.lblDistance), "0.00 Light Years");
}

TEST_F(ShipScreenTest, StepsBothWaysWithWrap) {
    Load(test::Universe::Small(kShipRace));
    frmShip& screen = Open();
    struct Step {
        std::function<void()> act;
        std::int16_t expected;
    };
    // The screen opens on 120, the highest id, so the first plus wraps to 5. Up on the spin
    // control does the same as plus, and down the same as minus; the list crosses the end in both
    // directions: 120 to 5, and 5 back to 120.
    const std::vector<Step> steps = {
        {[] { Key('+'); }, 5},  {[] { Key('+'); }, 7},   {[&] { screen.spnShip->PressUp(); }, 120},
        {[&] { screen.spnShip->PressUp(); }, 5}, {[] { Key('-'); }, 120}, {[&] { screen.spnShip->PressDown(); }, 7},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Current(), s.expected);
        // StrForm puts a blank before the number, which gives "# 120" for 120.
        EXPECT_EQ(Text(screen.lblID), "#" + StrForm(s.expected));
        // The working copy has to change together with the current id, because orders are taken
        // from it when they are written.
        EXPECT_EQ(CurrentRecords().WorkShip.Id, s.expected);
    }
}

// Follows five orders for ship 120 all the way: through the lists, the mission label and the keys
// into its record and checksum, then through the turn compiler into the commands of the turn file.
TEST_F(ShipScreenTest, OrdersLandInTheShipFileAndTheTurn) {
    Load(test::Universe::Small(kShipRace));
    frmShip& screen = Open();
    // The three dialogs are replaced by fixed answers, so no modal window waits for a player.
    auto mission = test::Override(&ships::AskMission, [] { return MissionAnswer{5, 0, 0}; });
    auto name = test::Override(&shell::AskText, [](std::string_view, std::string_view, int) {
        return std::optional<std::string>("Caf\xE9 Explorer");
    });
    auto askedCode = test::Override(&ships::AskFriendlyCode,
                                    [](ships::CodeFor, std::string_view, const platform::Form*) {
                                        return std::optional<std::string>("XYZ");
                                    });

    // In both lists the row number is the value stored: row 9 is warp 9, row 4 is race 4.
    screen.cbWarp->SetListIndex(9);
    screen.cbEnemy->SetListIndex(4);
    screen.lblMIssion_Click();
    Key('n');
    Key('f');

    bool sumMatches = false;
    // Read once after all five orders, so the sum has to be right after the last write and no
    // later order may have undone an earlier one.
    const ShipRecord stored = StoredShip(RecordOf(120), &sumMatches);
    EXPECT_TRUE(sumMatches);
    EXPECT_EQ(stored.Warp, 9);
    EXPECT_EQ(stored.PrimaryEnemy, 4);
    EXPECT_EQ(stored.Mission, 5);
    EXPECT_EQ(stored.Name, PadText("Caf\xE9 Explorer", kShipNameLength));
    EXPECT_EQ(stored.FriendlyCode, "XYZ");
    // 13 characters and 7 blanks: the caption shows the name padded to 20, as stored.
    EXPECT_EQ(screen.lblName->Caption(), QString::fromUtf8("Caf\u00E9 Explorer       "));

    test::RaceFolderFixture fixture;
    fixture.race = kShipRace;
    // The turn is compiled from the game folder itself, so the general file goes there first, made
    // for the same race as the ship file.
    test::WriteFile(loaded->gameFolder() / test::DataFileName("GEN", kShipRace), fixture.genFile());
    const auto turns = loaded->programFolder() / "turns";
    std::filesystem::create_directories(turns);
    MakeTurnRequest request;
    request.workFolder = loaded->gameFolder();
    request.turnFolder = turns;
    request.race = kShipRace;
    request.trailer = {667, 13, Bytes(208, 0), Bytes(204, 0)};
    // A constant in place of chance makes the compiled turn the same on each run.
    request.random = [] { return 0.3; };
    MakeTurnState compiler;
    ASSERT_EQ(MakeTurnFile(request, compiler), MakeTurnOutcome::Written);
    std::string error;
    const auto turn = test::DecodeTurn(test::ReadFile(turns / test::DataFileName("PLAYER", kShipRace, ".TRN")), &error);
    // Has to stop the test: the checks below read through turn. The decoder's own message explains
    // a failure.
    ASSERT_TRUE(turn) << error;
    // Returns the payload of the one command with this code. Only ship 120 was given orders, so a
    // second command or another id is an error. EXPECT is used because a fatal assertion cannot
    // return from a lambda that yields a value; the empty payload keeps commands[0] from being
    // read when there is none.
    const auto payloadOf = [&](TurnCode code) {
        const auto commands = turn->withCode(static_cast<int>(code));
        EXPECT_EQ(commands.size(), 1u) << static_cast<int>(code);
        if (commands.empty()) return Bytes{};
        EXPECT_EQ(commands[0].id, 120);
        return commands[0].payload;
    };
    EXPECT_EQ(test::PayloadInt16(payloadOf(TurnCode::ShipSetWarp), 0), 9);
    EXPECT_EQ(test::PayloadInt16(payloadOf(TurnCode::ShipSetPrimaryEnemy), 0), 4);
    EXPECT_EQ(test::PayloadInt16(payloadOf(TurnCode::ShipSetMission), 0), 5);
    EXPECT_EQ(test::PayloadText(payloadOf(TurnCode::ShipSetName), 0, 20), stored.Name);
    EXPECT_EQ(test::PayloadText(payloadOf(TurnCode::ShipSetFriendlyCode), 0, 3), "XYZ");
}

// A key the screen acts on is its one action: the enemy or warp list that
// has the focus keeps what the player chose with it, on the screen and in
// the stored record ("g" and "d" are no search for a race's adjective,
// "w" none for the next warp, Home no jump to the first row). Keys the
// screen leaves alone (Down) still reach the list.
TEST_F(ShipScreenTest, KeysTheScreenActsOnLeaveTheFocusedListsAsThePlayerSetThem) {
    test::Universe universe = test::Universe::Small(kShipRace);
    // Entry n belongs to race n, so entry 0 stays blank. "Dweller" (2) and "Gorbie" (7) are there
    // for the keys d and g: a list that searched by first letter would leave the chosen row 4 or 5
    // for them, and the stored enemy would show it.
    const char* adjectives[] = {"",      "Aleph", "Dweller", "Marsh",   "Cobalt", "Bronze",
                                "Fern",  "Gorbie", "Ivory", "Jade",    "Kestrel", "Lark"};
    for (int race = 1; race <= kMaxRace; ++race) universe.spec.raceAdjective[race] = adjectives[race];
    ShipRecord& atPlanet = universe.ships[0];  // ship 5, at the own planet 10
    // The cases rely on this ship being first in the small universe; stop here if that changes.
    ASSERT_EQ(atPlanet.Id, 5);
    atPlanet.Warp = 0;
    atPlanet.PrimaryEnemy = 4;
    int forward = 0;
    // acted is a function, not a value, because it has to be asked after the keys were sent.
    struct Case {
        const char* keys;
        std::vector<test::Press> presses;
        int enemy;  // the warp stays 0 throughout
        std::function<bool()> acted;
    };
    // In the first case e puts the focus on the enemy list at row 4, Down moves it to 5, and g
    // must then hide the screen without moving the row to 7. The second w must leave the focus on
    // the warp list and its row at 0.
    const Case cases[] = {
        {"e Down g", {test::Char('e'), test::NamedKey(Qt::Key_Down), test::Char('g')}, 5,
         [] { return !frmShip::Default().isVisible(); }},
        {"w w", {test::Char('w'), test::Char('w')}, 4,
         [] { return QApplication::focusWidget() == frmShip::Default().cbWarp; }},
        {"e d", {test::Char('e'), test::Char('d')}, 4, [] { return frmMDetect::IsLoaded(); }},
        {"E Home", {test::Char('E'), test::NamedKey(Qt::Key_Home)}, 4, [&] { return forward == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Load(universe);
        frmShip& screen = Open();
        // The screen opens on ship 120, so ship 5 has to be chosen before the keys are sent.
        ASSERT_TRUE(ships::MakeShipCurrent(5));
        // The counter is shared by all the cases and captured by reference, so it starts again for
        // each.
        forward = 0;
        auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
        for (const test::Press& press : c.presses) test::Send(screen, press);
        // Without this the test would also pass if the key were simply swallowed.
        EXPECT_TRUE(c.acted()) << "the key's own action";
        EXPECT_EQ(screen.cbWarp->ListIndex(), 0);
        EXPECT_EQ(screen.cbEnemy->ListIndex(), c.enemy);
        const ShipRecord stored = StoredShip(RecordOf(5));
        EXPECT_EQ(stored.Warp, 0);
        EXPECT_EQ(stored.PrimaryEnemy, c.enemy);
        // Takes everything down in the order TearDown uses, so that the next case starts from
        // fresh files and not from the enemy the last one stored.
        frmMDetect::UnloadDefault();
        EXPECT_TRUE(frmShip::UnloadDefault());
        test::ProcessEvents();
        loaded.reset();
        Reset();
    }
}

TEST_F(ShipScreenTest, MissionDialogClosedWithoutAChoiceChangesNothing) {
    Load(test::Universe::Small(kShipRace));
    frmShip& screen = Open();
    Key('-');
    ASSERT_EQ(Current(), 7);  // tows ship 5
    int opened = 0;
    auto mission = test::Override(&ships::AskMission, [&] {
        ++opened;
        return MissionAnswer{};  // closed without a choice
    });
    // The answer has to come from the value the dialog returns. None of these left-over values,
    // not even 7, which is also the ship's mission, may be taken for a choice.
    for (std::int16_t leftOver : {0, 9, 7}) {
        Shell().Dialog.PickedId = leftOver;  // whatever an earlier dialog left
        screen.lblMIssion_Click();
        const ShipRecord stored = StoredShip(RecordOf(7));
        EXPECT_EQ(stored.Mission, 7);
        EXPECT_EQ(stored.TowTarget, 5);
        EXPECT_EQ(CurrentRecords().WorkShip.TowTarget, 5);
    }
    // Shows that each click did ask, so the record did not stay the same just because nothing
    // happened.
    EXPECT_EQ(opened, 3);
}

// Mission 7 takes its target from the ship picker, mission 8 from the number dialog. Ship 8 is
// added at the place of ship 7, so that there is something to tow.
TEST_F(ShipScreenTest, TowAndInterceptGoThroughThePickerAndTheNumberDialog) {
    test::Universe universe = test::Universe::Small(kShipRace);
    universe.addShip(8, 1500, 1500);  // beside the tug
    universe.setPosition(8, {1500, 1500, kShipRace, 100});
    Load(universe);
    frmShip& screen = Open();
    Key('-');
    ASSERT_EQ(Current(), 8);
    std::vector<std::string> tags;
    // The picker is given a tag for the purpose and the id of the ship whose surroundings it
    // lists.
    auto picker = test::Override(&ships::PickShip, [&](std::string_view tag, std::int16_t around) {
        tags.push_back(std::string(tag));
        EXPECT_EQ(around, 8) << "the tug's place";
        return ships::ShipPick{7};
    });
    std::int16_t chosenMission = 7;
    auto mission = test::Override(&ships::AskMission, [&] { return MissionAnswer{chosenMission, 0, 0}; });
    screen.lblMIssion_Click();
    EXPECT_EQ(tags, std::vector<std::string>{"towX"});
    EXPECT_EQ(StoredShip(RecordOf(8)).TowTarget, 7);
    EXPECT_EQ(Text(screen.lblIdTargetMision), "7");

    chosenMission = 8;
    // The target of an intercept may be anywhere, so it is asked for by number. Checking the
    // prompt shows that this is the question reached.
    auto number = test::Override(&shell::AskNumber, [](std::string_view prompt, std::int16_t) {
        EXPECT_EQ(prompt, "Enter Ship ID to Intercept");
        return std::optional<std::int16_t>(120);
    });
    screen.lblMIssion_Click();
    const ShipRecord stored = StoredShip(RecordOf(8));
    EXPECT_EQ(stored.Mission, 8);
    EXPECT_EQ(stored.InterceptTarget, 120);
    // The new mission drops the target of the old one: ship 7 is no longer towed.
    EXPECT_EQ(stored.TowTarget, 0);
    // An intercept also sets the waypoint, as an offset from the ship to its target: from (1500,
    // 1500) to ship 120 at (1600, 1400) is 100 and -100.
    EXPECT_EQ(stored.WaypointDx, 100);
    EXPECT_EQ(stored.WaypointDy, -100);
    EXPECT_EQ(Text(screen.lblWaypoint), "INTERCEPT SHIP 120 ( 100 , -100 ) ");
}

TEST_F(ShipScreenTest, ARememberedShipWithoutARecordIsNeverShown) {
    test::Universe universe = test::Universe::Small(kShipRace);
    Load(universe);
    // Own, known from the position file, but not in the ship file.
    CurrentRaceTables().ships[50] = {1700, 1700, kShipRace, 100, 0};
    // Makes sure the entry set by hand really is a ship without a record; otherwise the rest would
    // prove nothing.
    ASSERT_EQ(RecordOf(50), 0);
    FatalCapture fatal;
    // Ship 50 could come back in two ways, and both are tried: as the current ship, and, with no
    // current ship, as the one remembered in the preferences. Either way the screen has to fall
    // back on the highest ship with a record.
    CurrentRecords().CurrentShipId = 50;
    Open();
    EXPECT_EQ(Current(), 120);
    CurrentRecords().CurrentShipId = 0;
    CurrentPreferences().LastShipShown = 50;
    ships::RefreshShipScreen();
    EXPECT_EQ(Current(), 120);
    // Four steps each way over three ships pass the whole round and its wrap, so the gap between 7
    // and 120, where 50 would stand, is crossed in both directions.
    for (int i = 0; i < 8; ++i) {
        Key(i < 4 ? '+' : '-');
        EXPECT_NE(Current(), 50);
    }
    EXPECT_EQ(fatal.count(), 0);
}

TEST_F(ShipScreenTest, EveryShipOfAFullRaceTakesAnOrderWithoutGhosting) {
    test::Universe universe(kShipRace);
    std::vector<std::int16_t> ids;
    for (int n = 0; n < 60; ++n) {
        // The ids rise from 3 in steps of 16 up to 3 + 59 x 16 = 947, so ids is already in the
        // order in which the plus key visits the ships.
        const auto id = static_cast<std::int16_t>(3 + n * 16);
        const auto x = static_cast<std::int16_t>(1000 + (n % 7) * 10);
        ShipRecord& ship = universe.addShip(id, x, 1200, static_cast<std::int16_t>(1 + n % 100));
        // Ships with 0, 1 and 2 launchers take turns, and a torpedo type is set only where there
        // are launchers.
        ship.TorpedoLaunchers = static_cast<std::int16_t>(n % 3);
        ship.TorpedoType = static_cast<std::int16_t>(n % 3 ? 2 : 0);
        universe.setPosition(id, {x, 1200, kShipRace, 100});
        ids.push_back(id);
    }
    universe.addPlanet(10);
    universe.addStarbase(10);
    Load(universe);
    FatalCapture fatal;
    frmShip& screen = Open();
    auto mission = test::Override(&ships::AskMission, [] { return MissionAnswer{3, 0, 0}; });
    for (std::size_t n = 0; n < ids.size(); ++n) {
        // The screen opens on the highest id, 947, so the first plus wraps to ids[0] and step n
        // lands on ids[n].
        Key('+');
        const std::int16_t id = Current();
        EXPECT_EQ(id, ids[n]);
        // The values change from ship to ship, so an order written into a neighbour's record would
        // show. For n = 25 it is warp 5 and enemy 1.
        screen.cbWarp->SetListIndex(static_cast<int>(n % 10));
        screen.cbEnemy->SetListIndex(static_cast<int>(n % 12));
        screen.lblMIssion_Click();
        bool sum = false;
        const ShipRecord stored = StoredShip(RecordOf(id), &sum);
        EXPECT_TRUE(sum) << id;
        EXPECT_EQ(stored.Warp, static_cast<std::int16_t>(n % 10)) << id;
        EXPECT_EQ(stored.PrimaryEnemy, static_cast<std::int16_t>(n % 12)) << id;
        EXPECT_EQ(stored.Mission, 3) << id;
    }
    // Each order above writes a record and its sum; a fault reported on the way is caught here
    // with its last message.
    EXPECT_EQ(fatal.count(), 0) << fatal.last();
}

TEST_F(ShipScreenTest, HyperjumpOfferSetsTheCodeOnYes) {
    test::Universe universe = test::Universe::Small(kShipRace);
    // A jump length away, with the warp at 0 so that the order is seen to raise it.
    universe.ships[2].WaypointDx = 350;  // ship 120
    universe.ships[2].Warp = 0;
    universe.ships[2].Neutronium = 100;
    Load(universe);
    // Has to exist before the screen opens, because the question is asked while the ship is first
    // shown.
    test::ScriptedMsgBox answers({platform::MsgAnswer::Yes});
    frmShip& screen = Open();
    ASSERT_EQ(answers.requests().size(), 1u);
    EXPECT_EQ(answers.requests()[0].prompt.toStdString(),
              "Possible Hyperjump detected.\r\nShould we set your friendly code to HYP?");
    const ShipRecord stored = StoredShip(RecordOf(120));
    EXPECT_EQ(stored.FriendlyCode, "HYP");
    EXPECT_EQ(stored.Warp, 1);
    // The race table has to carry the mark too, not just the ship record the code.
    EXPECT_EQ(CurrentRaceTables().ships[120].HyperjumpMark, kHyperjumpMark);
    // A jump takes one month whatever the warp. Reckoned in the usual way, 350 light years at warp
    // 1 would come to 351.
    EXPECT_EQ(Text(screen.lblETA), "1 Months");
    EXPECT_EQ(Text(screen.lblBurn), "50 kt");
    EXPECT_EQ(screen.cbWarp->ListIndex(), 1);
}

TEST_F(ShipScreenTest, HyperjumpOfferDeclinedIsAskedOnceAndChangesNothing) {
    test::Universe universe = test::Universe::Small(kShipRace);
    // The offer is not limited to exactly 350: 345 brings it up as well. Filling in the warp list
    // while the ship is shown must not bring up the question a second time.
    universe.ships[2].WaypointDx = 345;  // ship 120, warp 5: the warp list changes when it is shown
    universe.ships[2].Neutronium = 1000;
    universe.spec.engines[5].FuelUse.fill(1);
    Load(universe);
    test::ScriptedMsgBox answers({platform::MsgAnswer::No});
    frmShip& screen = Open();
    EXPECT_EQ(answers.requests().size(), 1u);
    EXPECT_EQ(StoredShip(RecordOf(120)).FriendlyCode, "abc");
    EXPECT_EQ(CurrentRaceTables().ships[120].HyperjumpMark, 0);
    // 25 is warp 5 squared. 345 / 25 is 13.8; the whole part, 13, plus 1 gives 14.
    EXPECT_EQ(Text(screen.lblETA), "14 Months");  // 345 / 25 + 1
}

TEST_F(ShipScreenTest, LoadButtonOnlyAtAnOwnStarbaseForArmedShips) {
    test::Universe universe = test::Universe::Small(kShipRace);
    universe.ships[0].TorpedoLaunchers = 2;  // ship 5, at planet 10 with its starbase
    universe.ships[0].TorpedoType = 3;
    Load(universe);
    // Opens on ship 120, which is not at the starbase, so the button starts hidden.
    frmShip& screen = Open();
    EXPECT_TRUE(screen.cmdLoadTorp->isHidden());
    int shown = 0;
    auto loading = test::Override(&starbases::ShowLoadTorpedoes, [&] { ++shown; });
    Key('+');
    ASSERT_EQ(Current(), 5);
    EXPECT_FALSE(screen.cmdLoadTorp->isHidden());
    EXPECT_TRUE(screen.cmdLoadTorp->isEnabled());
    // The ship's planet becomes the current one along with it, ready for the loading window.
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 10);
    Key('r');
    EXPECT_EQ(shown, 1);
    Key('+');
    EXPECT_TRUE(screen.cmdLoadTorp->isHidden());
    // The key follows the button: on ship 7, where it is hidden, r opens nothing and the count
    // stays at 1.
    Key('r');
    EXPECT_EQ(shown, 1);
}

// A command aimed at another ship looks at how many fit it at the same place. With one it goes
// straight there; with several it asks the picker first, with a tag of its own.
TEST_F(ShipScreenTest, ButtonsReachTheOtherWindowsWithTheirParameters) {
    test::Universe universe = test::Universe::Small(kShipRace);
    universe.addShip(8, 1500, 1500);  // beside the tug, own
    universe.setPosition(8, {1500, 1500, kShipRace, 100});
    universe.addContact(301, 6, 1500, 1500);
    universe.setPosition(301, {1500, 1500, 6, 100});
    Load(universe);
    frmShip& screen = Open();
    std::vector<std::string> calls;
    auto picker = test::Override(&ships::PickShip, [&](std::string_view tag, std::int16_t) {
        calls.push_back("picker " + std::string(tag));
        // An empty pick is a cancel, after which neither the transfer nor the scan may be called.
        return ships::ShipPick{};  // cancelled
    });
    auto transfer = test::Override(&ships::ShowShipTransporter, [&](std::int16_t target, const std::string& text) {
        calls.push_back("ship transfer " + std::to_string(target) + " " + text);
    });
    auto scan = test::Override(&ships::ShowVisualScan, [&](std::int16_t id) { calls.push_back("scan " + std::to_string(id)); });
    test::HelpTopicRecorder help;

    Key('-');  // ship 8: the tug 7 and contact 301 share its place
    ASSERT_EQ(Current(), 8);
    EXPECT_FALSE(screen.cmdS->isHidden());
    EXPECT_FALSE(screen.cmdL->isHidden());
    Key('T');  // two others there: the picker, cancelled
    Key('l');
    // Contact 301 is foreign and does not count here, so ship 7 is the only choice and becomes
    // current without the picker.
    Key('s');  // one other own ship: straight to it
    EXPECT_EQ(Current(), 7);
    Key('?');
    // Exactly two entries: both cancelled picks led no further, and the step to ship 7 asked
    // nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"picker StransX", "picker vscanslX"}));
    EXPECT_EQ(help.topics, std::vector<std::int32_t>{67});

    // A foreign ship beside ship 5, known by its owner only.
    calls.clear();
    Key('-');
    ASSERT_EQ(Current(), 5);
    // Replaces entry 8, which puts that ship beside ship 5 and gives it to race 6. The screen
    // worked out its neighbours before this change, so it is refreshed before the key is sent.
    CurrentRaceTables().ships[8] = {CurrentRecords().WorkShip.X, CurrentRecords().WorkShip.Y, 6};
    ships::RefreshShipScreen();
    Key('t');
    EXPECT_EQ(calls.size(), 1u);
    // The check above does not stop the test, so calls[0] is read only if it is there.
    if (!calls.empty()) {
        EXPECT_EQ(calls[0], "ship transfer 8 " + RaceName(6, 1) + " [ 8 ]");
    }
}

// Nothing is replaced here: the keys have to reach the real finder, task and ship windows.
TEST_F(ShipScreenTest, WithoutHooksTheWindowsThatExistOpen) {
    Load(test::Universe::Small(kShipRace));
    frmShip& screen = Open();
    Key('*');
    ASSERT_TRUE(frmFind::IsLoaded());
    EXPECT_TRUE(frmFind::Default().isVisible());
    EXPECT_EQ(OpenState(Screen::Finder), ScreenState::Open);
    frmTask::Default().Show();
    SetOpen(Screen::Task, ScreenState::Open);
    Key('g');
    EXPECT_FALSE(frmTask::IsLoaded());
    EXPECT_FALSE(screen.isVisible());
    // TearDown unloads only the ship screen, so the finder is closed here.
    EXPECT_TRUE(frmFind::UnloadDefault());
}

TEST_F(ShipScreenTest, EscapeHidesAndUnloadsCompanions) {
    Load(test::Universe::Small(kShipRace));
    frmShip& screen = Open();
    int unloaded = 0;
    auto task = test::Override(&tools::UnloadTaskWindow, [&] {
        ++unloaded;
        MarkUnloaded(Screen::Task);
    });
    OpenWaypointWindow();
    ASSERT_TRUE(frmWayPoint::IsLoaded());
    SetOpen(Screen::Waypoint, ScreenState::Open);
    SetOpen(Screen::Task, ScreenState::Open);
    // With the chart open, leaving the ship screen has to ask for a redraw.
    SetOpen(Screen::Chart, ScreenState::Open);
    test::PressKey(screen, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    // The ship screen is only hidden and can be shown again, while its companions are unloaded.
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Hidden);
    EXPECT_EQ(OpenState(Screen::Waypoint), ScreenState::Unloaded);
    EXPECT_EQ(OpenState(Screen::Task), ScreenState::Unloaded);
    EXPECT_FALSE(frmWayPoint::IsLoaded());
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
}

TEST_F(ShipScreenTest, LayoutKeepsTheMinimumAndTheRightColumn) {
    Load(test::Universe::Small(kShipRace));
    frmShip& screen = Open();
    screen.cmdNorm->Press();
    EXPECT_GE(screen.Width(), 10800 - 15);
    EXPECT_GE(screen.Height(), 10800 - 15);
    // Both sizes are below the minimum, so the screen has to grow again by itself; the events are
    // processed first so that the resize has been handled before it is measured.
    screen.SetWidth(6000);
    screen.SetHeight(6000);
    test::ProcessEvents();
    EXPECT_GE(screen.Width(), 8000 - 15);
    EXPECT_GE(screen.Height(), 10800 - 15);
    // QRect::right() is the last pixel inside the frame, so the first + 1 gives its outer edge and
    // the second the one pixel left free beside it.
    for (QWidget* frame : {static_cast<QWidget*>(screen.frSpecs), static_cast<QWidget*>(screen.frButtons)})
        EXPECT_EQ(frame->geometry().right() + 1 + 1, screen.ScaleWidth());
    // Map and button column share the width with two pixels to spare, so neither can grow without
    // the other giving way.
    EXPECT_EQ(screen.PicMap->width() + screen.frButtons->width() + 2, screen.ScaleWidth());
}

TEST_F(ShipScreenTest, FollowsItsTextSizeWithEveryCaptionFitting) {
    Load(test::Universe::Small(kShipRace));
    frmShip& screen = Open();
    // Both measures are taken before any scaling, and each later size is compared with them, not
    // with the size before it.
    const double designPoints = screen.cmdD->font().pointSizeF();
    const int designColumn = screen.frButtons->y() + screen.frButtons->height();
    // Ends with 100 after 200, so a screen that multiplied its current size instead of starting
    // from the design would be found out.
    for (int percent : {150, 200, 100}) {
        // Changing the preference alone does nothing to the open window; the button applies it.
        CurrentPreferences().WindowScalePercents[2] = static_cast<std::int16_t>(percent);
        screen.cmdResize->Press();
        test::ProcessEvents();
        const double f = percent / 100.0;
        EXPECT_NEAR(screen.cmdD->font().pointSizeF(), designPoints * f, 0.01) << percent;
        // Two pixels are allowed for the rounding of the scaled frames above.
        EXPECT_NEAR(screen.frButtons->y() + screen.frButtons->height(), designColumn * f, 2.0) << percent;
        EXPECT_EQ(screen.LayoutPercent, percent);
        // The column of frames fits the window, along its right edge.
        EXPECT_LE(screen.frButtons->y() + screen.frButtons->height(), screen.ScaleHeight()) << percent;
        EXPECT_EQ(screen.frSpecs->geometry().right() + 1 + 1, screen.ScaleWidth()) << percent;
        const test::Faults faults = test::ControlFaults(screen);
        EXPECT_TRUE(faults.empty()) << percent << " %\n" << test::Lines(faults);
    }
}

TEST_F(ShipScreenTest, TheChartKeyBringsTheChartToTheFront) {
    Load(test::Universe::Small(kShipRace));
    Open();
    std::vector<std::string> calls;
    // Neither call opens a real chart, which is why its state is set by hand before the second
    // key. The order matters: the ship is looked up first, then the chart comes forward.
    auto find = test::Override(&chart::FindOnChart, [&](std::int16_t kind, std::int32_t id) {
        calls.push_back("find " + std::to_string(kind) + " " + std::to_string(id));
    });
    auto forward = test::Override(&chart::BringChartForward, [&] { calls.push_back("forward"); });
    Key('z');
    SetOpen(Screen::Chart, ScreenState::Open);
    Key('Z');  // already open: the chart comes forward all the same
    const std::string ship = std::to_string(Current());
    EXPECT_EQ(calls, (std::vector<std::string>{"find 1 " + ship, "forward", "find 1 " + ship, "forward"}));
}

// The caption (or "(hidden)") of every label of a window, in the order
// the window made them, with the caption of each frame.
std::vector<std::string> ShownTexts(const QWidget& window) {
    std::vector<std::string> texts;
    for (const platform::Label* label : window.findChildren<platform::Label*>()) {
        // isVisibleTo asks whether the label would show if the window did, so a label inside a
        // hidden frame counts as hidden, and a window that is itself not shown does not make all
        // of them so.
        texts.push_back(label->objectName().toStdString() + "=" +
                        (label->isVisibleTo(&window) ? label->Caption().toStdString() : "(hidden)"));
    }
    for (const platform::Frame* frame : window.findChildren<platform::Frame*>())
        texts.push_back(frame->objectName().toStdString() + "=" + frame->Caption().toStdString());
    return texts;
}

// The entries where two lists of texts differ, each as "shown / expected".
std::vector<std::string> Differences(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
    std::vector<std::string> differences;
    // Runs to the end of the longer list, so an extra or missing entry is reported against
    // "(none)" and not passed over.
    for (std::size_t i = 0; i < std::max(shown.size(), expected.size()); ++i) {
        const std::string a = i < shown.size() ? shown[i] : "(none)";
        const std::string b = i < expected.size() ? expected[i] : "(none)";
        if (a != b) differences.push_back(a + " / " + b);
    }
    return differences;
}

// What the ship screen and the waypoint window show of a ship owes nothing
// to the ship shown before it: neither the leg length of that ship's
// automatic waypoint beside Enter (X,Y) nor its weapon captions; what does
// not apply to a ship is blank.
TEST_F(ShipScreenTest, NoFigureOfTheShipShownBeforeStaysOnTheScreens) {
    // One sort of ship, with the two weapon captions it must show; empty strings are for ships
    // those captions do not apply to.
    struct Kind {
        const char* what;
        std::int16_t id;
        const char* bayTitle;
        const char* ammoTitle;
    };
    // A constexpr value can be used in the lambda below without being captured.
    constexpr std::int16_t kFreighter = 10;
    const Kind kinds[] = {
        {"freighter with automatic waypoint 1", kFreighter, "", ""},
        {"carrier", 20, "Bays:", "Fighters:"},
        {"torpedo ship", 30, "Tubes:", "Torpedos:"},
        {"beam ship", 40, "", ""},
    };
    const auto universe = [] {
        test::Universe u(kShipRace);
        u.addShip(kFreighter, 1000, 1000);
        ShipRecord& carrier = u.addShip(20, 1100, 1000);
        carrier.FighterBays = 4;
        carrier.Ammunition = 12;
        // The carrier's record is complete before the next ship is added, since adding one may
        // move the records and leave the earlier reference dangling.
        ShipRecord& torpedoes = u.addShip(30, 1200, 1000);
        torpedoes.TorpedoLaunchers = 3;
        torpedoes.TorpedoType = 2;
        torpedoes.Ammunition = 9;
        ShipRecord& beams = u.addShip(40, 1300, 1000);
        beams.BeamType = 1;
        beams.BeamCount = 2;
        for (ShipRecord& ship : u.ships) {
            ship.FriendlyCode = "ABC";  // as the program writes it again: in upper case
            u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});
        }
        return u;
    };
    // `first` on the ship screen with its automatic waypoint 1 viewed in the
    // waypoint window and the main view back; then `then` made current.
    const auto show = [&](std::int16_t first, std::int16_t then) {
        loaded.reset();
        Reset();
        Load(universe());
        // Reads the freighter's record and its automatic orders into the working copies;
        // WriteCurrentShip below stores them. Only afterwards is the ship to show chosen, so the
        // change cannot land on another ship.
        ReadShipIntoWorking(kFreighter);
        ShipAutoRecord& automatic = CurrentNotesAuto().WorkShipAuto;
        automatic.On[0] = 1;
        // 36 light years from the freighter at (1000, 1000), so there is a leg length to show.
        // Element 0 is automatic waypoint 1.
        automatic.X[0] = 1036;
        automatic.Y[0] = 1000;
        WriteCurrentShip();
        CurrentRecords().CurrentShipId = first;
        Open();
        Key('o');
        frmWayPoint& waypoints = frmWayPoint::Default();
        waypoints.optAW(1).click();
        // Only the freighter has this waypoint. If its leg were not shown now, finding it gone
        // later would prove nothing.
        if (first == kFreighter) {
            EXPECT_TRUE(waypoints.lblAuxDX->isVisibleTo(&waypoints)) << "the leg shown";
        }
        waypoints.optMain->click();
        EXPECT_TRUE(ships::MakeShipCurrent(then));
        test::ProcessEvents();
        EXPECT_EQ(Current(), then);
    };
    const auto texts = [] {
        std::vector<std::string> shown = ShownTexts(frmShip::Default());
        // The prefix tells the windows apart where a label has the same name in both.
        for (std::string& text : ShownTexts(frmWayPoint::Default())) shown.push_back("frmWayPoint." + text);
        return shown;
    };
    for (const Kind& kind : kinds) {
        // The reference: the same steps with no other ship before it, so the two runs differ only
        // in the ship shown first.
        show(kind.id, kind.id);
        const std::vector<std::string> alone = texts();
        for (const Kind& before : kinds) {
            SCOPED_TRACE(std::string(kind.what) + " after the " + before.what);
            show(before.id, kind.id);
            const frmShip& screen = frmShip::Default();
            EXPECT_EQ(Text(screen.lblTB), kind.bayTitle);
            EXPECT_EQ(Text(screen.lblNTB), kind.ammoTitle);
            EXPECT_FALSE(frmWayPoint::Default().lblAuxDX->isVisibleTo(&frmWayPoint::Default()))
                << "no leg length beside Enter (X,Y)";
            // Compares all labels and frames of both windows, so a left-over in one that has no
            // check of its own is found too.
            EXPECT_EQ(Differences(texts(), alone), std::vector<std::string>{}) << "shown / shown alone";
        }
    }
}

// A scan of a foreign ship at the same place, "z" (which leaves the shared
// dialog value on this ship, as the chart does), then a new warp: the scan
// still shows the foreign ship, and a scan of this ship shows its new warp.
TEST_F(ShipScreenTest, ANewWarpLeavesAScanOfAnotherShipOnThatShip) {
    // The three warps differ: 6 for the own ship, 9 for the foreign one and 8 for the new order,
    // so the caption tells whose warp the scan shows.
    test::Universe universe(kShipRace);
    universe.addShip(12, 1200, 1300).Warp = 6;
    universe.setPosition(12, {1200, 1300, kShipRace, 150});
    universe.addContact(40, 6, 1200, 1300).Warp = 9;
    universe.setPosition(40, {1200, 1300, 6, 0});
    Load(universe);
    frmShip& screen = Open();
    ASSERT_EQ(Current(), 12);
    auto find = test::Override(&chart::FindOnChart, [](std::int16_t, std::int32_t id) {
        Shell().Dialog.PickedId = static_cast<std::int16_t>(id);
    });
    auto forward = test::Override(&chart::BringChartForward, [] {});
    // Only one other ship is here, so the scan opens on it without the picker.
    Key('l');
    ASSERT_TRUE(frmVScan::IsLoaded());
    frmVScan& scan = frmVScan::Default();
    ASSERT_EQ(scan.ScannedShipId, 40);
    Key('z');
    // The shared value now names this ship while the scan shows ship 40. A screen that took the
    // scanned ship from it would repaint the wrong one below.
    ASSERT_EQ(Shell().Dialog.PickedId, 12);
    screen.cbWarp->SetListIndex(8);
    EXPECT_EQ(CurrentRecords().WorkShip.Warp, 8);
    EXPECT_EQ(scan.ScannedShipId, 40) << "the scan of the foreign ship";
    EXPECT_EQ(Text(scan.lblWarp), "Warp: 9") << "the foreign ship's warp";

    // The scan window is the same one as before, so scan stays valid and only its ship changes.
    ships::ShowVisualScan(12);
    screen.cbWarp->SetListIndex(3);
    EXPECT_EQ(scan.ScannedShipId, 12);
    EXPECT_EQ(Text(scan.lblWarp), "Warp: 3") << "a scan of this ship shows its new warp";
    frmVScan::UnloadDefault();
}

}  // namespace
}  // namespace vk
