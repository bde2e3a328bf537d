// The "Auto Commands" window over a loaded race, driven as a player drives
// it: its three pages with their boxes and buttons, Start and the letter
// keys, Escape and the close box; each batch closes the object windows
// first and leaves its changes in the race's files.
#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "messages/ui/frmNote.h"
#include "messages/ui/message_ops.h"
#include "planets/planet_selection.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/message_box.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/shell_ops.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "support/temp_dir.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "tools/ui/frmAuto.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace {

// The loaded universe is built for this race, and the ship data file is looked up under the same
// number. Both uses must agree, or a test would look for the file of a race that was not loaded.
constexpr int kRace = 3;
// The batch tests loop over these ids and expect the same result on each one, so the list must
// name planets the loaded race owns. The ids also index the race's planet table in StoredPlanet.
constexpr std::int16_t kOwnPlanets[] = {10, 20, 30};

// The planets all start with equal stocks, so one expected value fits every own planet. The
// expectations depend on these numbers: the build rows subtract from 5000 megacredits and 500
// supplies, and the tax rows compare 90 points with thresholds on both sides of it, such as 50 and
// 100. A change here means working out those tables again.
test::Universe AutoUniverse() {
    test::Universe u = test::Universe::Small(kRace);
    for (PlanetRecord& planet : u.planets) {
        planet.Megacredits = 5000;
        planet.Supplies = 500;
        planet.ColonistHappiness = 90;
        planet.ColonistTax = 2;
    }
    // With this code on planet 10 the global code test can tell a spared planet from a changed
    // one: planet 10 keeps "DMP" while planet 20 takes the typed code.
    u.planets[0].FriendlyCode = "DMP";  // planet 10: a special code
    return u;
}

// The key goes to the window and not straight to the control, so the focus has to be moved first.
// In this way the window's own letter keys get their chance even while a text box has the focus.
void Type(QWidget& control, Qt::Key key, const QString& text) {
    control.setFocus();
    test::TypeKey(*control.window(), key, text);
}

// Qt numbers its letter keys by the capital letter, so 'w' is sent as Key_W with the text "w".
// Digits and signs have no capital and keep their code: '3' is Key_3. The text keeps the case
// given, which lets a test send 'B' and 'b' as different texts of one key.
void TypeChar(QWidget& control, char c) {
    Type(control, static_cast<Qt::Key>(QChar(c).toUpper().unicode()), QString(QChar(c)));
}

// The windows the batches close, in the order they were asked to.
class ClosedWindows {
public:
    // While this object lives, a batch that closes one of these windows only adds a name to the
    // log. Each replacement captures this, so the object has to stay where it was built for as
    // long as the replacements are in place.
    ClosedWindows()
        : structures_(test::Override(&planets::CloseStructures, [this] { log_.push_back("structures"); })),
          planet_(test::Override(&planets::ClosePlanetScreen, [this] { log_.push_back("planet"); })),
          transporter_(test::Override(&ships::ClosePlanetTransporter, [this] { log_.push_back("transporter"); })),
          ship_(test::Override(&ships::CloseShipScreen, [this] { log_.push_back("ship"); })),
          base_(test::Override(&starbases::CloseBaseScreen, [this] { log_.push_back("starbase"); })),
          survey_(test::Override(&planets::CloseSurvey, [this] { log_.push_back("survey"); })),
          detect_(test::Override(&planets::CloseMineralDetection, [this] { log_.push_back("detect"); })) {}

    // Emptying the log on reading makes each check cover just the closings since the previous one.
    // A test can also call it and drop the result, to forget steps it does not care about.
    std::vector<std::string> take() { return std::exchange(log_, {}); }

private:
    // Declared before the replacements on purpose: members are destroyed in reverse order, so the
    // log outlives each function that writes to it.
    std::vector<std::string> log_;
    test::Replacement<void> structures_, planet_, transporter_, ship_, base_, survey_, detect_;
};

// The tests compare these lists as whole vectors, so the order counts as well as the names. This
// one is expected of the goal, building, tax and planet code batches; the next one, with the ship
// screen between transporter and starbase, of the batches that change ships.
const std::vector<std::string> kWithoutShip = {"structures", "planet", "transporter", "starbase", "survey", "detect"};
const std::vector<std::string> kWithShip = {"structures", "planet", "transporter", "ship", "starbase", "survey", "detect"};

class AutoWindowTest : public ::testing::Test {
protected:
    // The state is reset before loading so that nothing an earlier test left in the program's
    // globals, such as an open window's entry or a current ship, reaches this one.
    void SetUp() override {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(AutoUniverse());
    }

    // The order mirrors the set-up backwards. Windows go first, while the records they show are
    // still loaded; then the universe goes, and last the global state.
    void TearDown() override {
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

    // Goes through the race window's button, as a player does. The check is an EXPECT because an
    // ASSERT returns without a value and so cannot stand in a function that returns a reference.
    static frmAuto& Open() {
        frmRace::Default().cmdAuto->Press();
        EXPECT_TRUE(frmAuto::IsLoaded());
        return frmAuto::Default();
    }

    // Reads the record back through the open data file and not from WorkPlanet, so a change that
    // stayed in memory does not pass. The id selects a row in the race's table, that row gives the
    // record's index, and RecordPosition turns the index into a place in the file.
    static PlanetRecord StoredPlanet(int id) {
        return DecodePlanet(CurrentRecords().slots[DataSlot::Planet].read(
            RecordPosition(kPlanetRecordSize, CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex),
            kPlanetRecordSize));
    }
    // The same route as StoredPlanet, through the ship table and the ship file. The current ship
    // is neither used nor changed.
    static ShipRecord StoredShip(int id) {
        return DecodeShip(CurrentRecords().slots[DataSlot::Ship].read(
            RecordPosition(kShipRecordSize, CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex),
            kShipRecordSize));
    }
    // Goals need no table: the planet id itself selects the record in the auto file.
    static AutoBuildRecord StoredGoals(int id) { return ReadAutoBuild(CurrentRecords().slots[DataSlot::Auto], id); }

    // Takes the content of the game folder's files by name. Comparing two results shows a change
    // in any of those files, and at() with a file name picks out one of them.
    std::map<std::string, Bytes> Files() const { return test::SnapshotFolder(loaded_->gameFolder()); }

    std::unique_ptr<test::LoadedUniverse> loaded_;
};

// Both rounds make the same checks, and each ends with changed boxes, an Escape and a new opening.
// Round 0 looks at the window opened from the race window, round 1 at the one opened from the tool
// bar after everything was altered, so a value carried over from the first window would show up
// there.
TEST_F(AutoWindowTest, EveryOpeningStartsFromTheDesignValues) {
    frmAuto& window = Open();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Fetched anew in each round because Escape unloads the window. The reference taken before
        // the loop belongs to the first window and must not be used after that.
        frmAuto& w = frmAuto::Default();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.SSTab1->Tab(), 0);
        EXPECT_EQ(w.SSTab1->TabCaption(2), "Taxes");
        for (const auto* box : {w.chkShip, w.chkPlanet, w.chkMine, w.chkFactory, w.chkDefense, w.chkEXS, w.chkEXN}) {
            EXPECT_EQ(box->Value(), 1) << box->objectName().toStdString();
            EXPECT_TRUE(box->isEnabled());
        }
        EXPECT_EQ(w.numHappy->Text(), "70");
        EXPECT_EQ(w.numSet->Text(), "7");
        EXPECT_EQ(w.numMine->Text(), "");
        EXPECT_EQ(w.numFactory->Text(), "");
        EXPECT_EQ(w.numDefense->Text(), "");
        EXPECT_FALSE(w.optGreat->Value() || w.optLess->Value());
        EXPECT_EQ(w.lblThan->Caption(), "If happy points");
        EXPECT_FALSE(w.gag->isVisibleTo(&w));

        // Change everything, then leave by Escape.
        w.SSTab1->SetTab(2);
        w.optGreat->click();
        EXPECT_EQ(w.lblThan->Caption(), "If happy points greater than:");
        w.optLess->click();
        EXPECT_EQ(w.lblThan->Caption(), "If happy points less than:");
        w.numHappy->SetText("12");
        w.numMine->SetText("5");
        TypeChar(*w.numSet, 'w');  // unchecks chkShip, and is only that: the box keeps its text
        EXPECT_EQ(w.chkShip->Value(), 0);
        EXPECT_EQ(w.numSet->Text(), "7");
        // A digit is no window key, so it reaches the box and is added behind the 7, while the 'w'
        // before it was taken by the window.
        TypeChar(*w.numSet, '3');
        EXPECT_EQ(w.numSet->Text(), "73");
        Type(*w.numSet, Qt::Key_Escape, "\x1b");
        // Pending events are run before the check, so that work the closing left in the event
        // queue is done by then.
        test::ProcessEvents();
        EXPECT_FALSE(frmAuto::IsLoaded());
        frmbutbar::Default().cmdAuto->Press();
        ASSERT_TRUE(frmAuto::IsLoaded());
    }
    (void)window;
}

TEST_F(AutoWindowTest, ThePlanetBoxGreysTheBuildingBoxesAndKeepsTheirChecks) {
    frmAuto& w = Open();
    // One building box is unchecked beforehand so that the three differ. If greying the boxes set
    // or cleared their checks, either this 0 or the 1 of chkMine would change.
    w.chkFactory->SetValue(0);
    TypeChar(*w.cmdStart, 'B');
    EXPECT_EQ(w.chkPlanet->Value(), 0);
    for (const auto* box : {w.chkMine, w.chkFactory, w.chkDefense}) EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(w.chkFactory->Value(), 0);
    EXPECT_EQ(w.chkMine->Value(), 1);
    TypeChar(*w.cmdStart, 'b');
    for (const auto* box : {w.chkMine, w.chkFactory, w.chkDefense}) EXPECT_TRUE(box->isEnabled());

    int forward = 0;
    // The replacement counts the calls in place of moving real windows. Home is pressed inside a
    // check box to show that the window handles the key wherever the focus is, and that the boxes
    // keep their values.
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    Type(*w.chkMine, Qt::Key_Home, "");
    EXPECT_EQ(forward, 1);
    EXPECT_EQ(w.chkFactory->Value(), 0);
}

TEST_F(AutoWindowTest, StartRunsTheShipsBeforeTheBuildingAndOnlyWhatIsChecked) {
    ClosedWindows closed;
    frmAuto& w = Open();
    const auto before = Files();

    w.chkShip->SetValue(0);
    w.chkPlanet->SetValue(0);
    w.cmdStart->Press();
    EXPECT_TRUE(w.gag->isVisibleTo(&w));
    // With both runs unchecked Start must not even close a window. The snapshot was taken with the
    // window already open, so whatever opening it may write does not count here.
    EXPECT_TRUE(closed.take().empty());
    EXPECT_EQ(Files(), before) << "nothing checked, nothing written";

    // Goals first (Set Globals), then Start with the building alone.
    w.SSTab1->SetTab(1);
    w.numMine->SetText("30");
    w.numFactory->SetText("abc");
    EXPECT_EQ(w.numFactory->Text(), "0") << "a goal box keeps no text that is not a number";
    w.numFactory->SetText("40");
    w.numDefense->SetText("25");
    w.cmdSetALL->Press();
    EXPECT_EQ(closed.take(), kWithoutShip);
    // The last three values are the mine, factory and defense goals, in the order of the boxes.
    // The first stays 0 because no goal box feeds it.
    for (const auto id : kOwnPlanets) EXPECT_EQ(StoredGoals(id), (AutoBuildRecord{0, 30, 40, 25})) << id;

    // Taken after the goals were set, so the comparison below covers only what Start does. The
    // ship box is still unchecked from the first step.
    const auto shipsBefore = Files().at(test::DataFileName("SHIP", kRace));
    w.chkPlanet->SetValue(1);
    // The letter is typed into a number box to show that it starts the run from there as well and
    // is not taken as text.
    TypeChar(*w.numDefense, 's');
    EXPECT_EQ(closed.take(), kWithoutShip);
    EXPECT_EQ(Files().at(test::DataFileName("SHIP", kRace)), shipsBefore) << "no ship touched";
    for (const auto id : kOwnPlanets) {
        // The planets began with 10 mines, 20 factories and no defense posts, and their stocks
        // cover the whole difference, so each count ends exactly on its goal.
        const PlanetRecord planet = StoredPlanet(id);
        EXPECT_EQ(planet.Mines, 30) << id;
        EXPECT_EQ(planet.Factories, 40) << id;
        EXPECT_EQ(planet.DefensePosts, 25) << id;
    }
    EXPECT_EQ(w.gag->Value(), 0);

    // Both: the ship run closes the ship screen too, and comes first.
    w.chkShip->SetValue(1);
    w.cmdStart->Press();
    // The expected log is the ship run's seven closings followed by the building run's six. The
    // two lists differ at "ship", so a building run that came first would give another sequence.
    auto both = kWithShip;
    both.insert(both.end(), kWithoutShip.begin(), kWithoutShip.end());
    EXPECT_EQ(closed.take(), both);
}

// The building boxes as the player leaves them, and what each own planet
// holds after Start: it starts with 10 mines, 20 factories, no defense
// posts, 500 supplies and 5000 megacredits, its goals 30, 40 and 25.
struct BuildBoxesRow {
    // Also used as the test's name in the suite, so it has to be unique and made of letters and
    // digits only, as GoogleTest demands of parameter names.
    const char* name;
    bool mines, factories, defense;
    std::int16_t minesAfter, factoriesAfter, defenseAfter;
    std::int32_t suppliesAfter, megacreditsAfter;
};

// The prices can be read from the rows with one box: 20 mines take 20 supplies and 80 megacredits,
// 20 factories 20 and 60, 25 defense posts 25 and 250. The other rows add these up. With all three
// checked 65 supplies and 390 megacredits are spent, which leaves 435 and 4610.
const BuildBoxesRow kBuildBoxesRows[] = {
    {"None", false, false, false, 10, 20, 0, 500, 5000},
    {"Mines", true, false, false, 30, 20, 0, 480, 4920},
    {"Factories", false, true, false, 10, 40, 0, 480, 4940},
    {"Defense", false, false, true, 10, 20, 25, 475, 4750},
    {"MinesFactories", true, true, false, 30, 40, 0, 460, 4860},
    {"MinesDefense", true, false, true, 30, 20, 25, 455, 4670},
    {"FactoriesDefense", false, true, true, 10, 40, 25, 455, 4690},
    {"All", true, true, true, 30, 40, 25, 435, 4610},
};

// A row is named by its checked boxes in test output.
void PrintTo(const BuildBoxesRow& row, std::ostream* os) { *os << row.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AutoBuildBoxesTest : public AutoWindowTest, public ::testing::WithParamInterface<BuildBoxesRow> {};

// The player types the goals and sets them for all planets, unchecks the
// ship run and the building boxes not wanted, and presses Start: exactly the
// checked kinds are built, paid for with the planet's money and supplies.
TEST_P(AutoBuildBoxesTest, StartBuildsExactlyTheCheckedKinds) {
    const BuildBoxesRow& row = GetParam();
    frmAuto& w = Open();
    w.SSTab1->SetTab(1);
    for (const auto& [box, goal] : {std::pair{w.numMine, "30"}, {w.numFactory, "40"}, {w.numDefense, "25"}}) {
        for (const char* c = goal; *c != '\0'; ++c) TypeChar(*box, *c);
    }
    w.cmdSetALL->click();
    // These are assertions because the rows rest on them: setting goals stores the goals but
    // builds nothing, so what Start builds is counted from the original 10, 20 and 0.
    for (const auto id : kOwnPlanets) {
        const PlanetRecord planet = StoredPlanet(id);
        ASSERT_EQ(StoredGoals(id), (AutoBuildRecord{0, 30, 40, 25})) << id;
        ASSERT_EQ(planet.Mines, 10) << id;
        ASSERT_EQ(planet.Factories, 20) << id;
        ASSERT_EQ(planet.DefensePosts, 0) << id;
    }

    w.SSTab1->SetTab(0);
    // The box opens checked, so one click clears it. The building boxes below work the same way:
    // only the unwanted ones are clicked, and the value is then checked for both cases.
    w.chkShip->click();
    for (const auto& [box, wanted] : {std::pair{w.chkMine, row.mines}, {w.chkFactory, row.factories},
                                      {w.chkDefense, row.defense}}) {
        if (!wanted) box->click();
        ASSERT_EQ(box->Value(), wanted ? 1 : 0) << box->objectName().toStdString();
    }
    w.cmdStart->click();

    for (const auto id : kOwnPlanets) {
        SCOPED_TRACE(id);
        const PlanetRecord planet = StoredPlanet(id);
        EXPECT_EQ(planet.Mines, row.minesAfter);
        EXPECT_EQ(planet.Factories, row.factoriesAfter);
        EXPECT_EQ(planet.DefensePosts, row.defenseAfter);
        EXPECT_EQ(planet.Supplies, row.suppliesAfter);
        EXPECT_EQ(planet.Megacredits, row.megacreditsAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCombination, AutoBuildBoxesTest, ::testing::ValuesIn(kBuildBoxesRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AutoWindowTest, TaxesZeroWarpAndSellFlagsReachTheFiles) {
    ClosedWindows closed;
    // Planet 20 is made current first because the tax batch has to visit other planets too. The
    // checks after it show that the player's choice is put back.
    ASSERT_TRUE(LoadCurrentPlanet(CurrentRecords(), CurrentRaceTables(), 20));
    frmAuto& w = Open();
    w.SSTab1->SetTab(2);
    w.optGreat->click();
    w.numHappy->SetText("50");
    w.numSet->SetText("9");
    w.cmdColonists->Press();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(closed.take(), kWithoutShip);
    for (const auto id : kOwnPlanets) EXPECT_EQ(StoredPlanet(id).ColonistTax, 9) << id;
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 20) << "the current planet comes back";
    // WorkPlanet is the copy in memory. If it were not read again it would still hold the old rate
    // of 2 while the file holds 9.
    EXPECT_EQ(CurrentRecords().WorkPlanet.ColonistTax, 9) << "and its records are read again";

    w.bBot->Press();  // natives, then colonists
    // The combined button does two full runs, and each closes the six windows for itself, which
    // makes twelve entries.
    EXPECT_EQ(closed.take().size(), 2 * kWithoutShip.size());

    w.SSTab1->SetTab(1);
    w.cmdAutoSellON->Press();
    for (const auto id : kOwnPlanets) EXPECT_EQ(StoredGoals(id).SellSuppliesFlag, 1) << id;
    w.cmdAutoSellOFF->Press();
    for (const auto id : kOwnPlanets) EXPECT_EQ(StoredGoals(id).SellSuppliesFlag, 0) << id;
    closed.take();

    w.SSTab1->SetTab(0);
    w.Command1->Press();
    EXPECT_EQ(closed.take(), kWithShip);
    for (const int id : {5, 7, 120}) EXPECT_EQ(StoredShip(id).Warp, 0) << id;
    EXPECT_EQ(CurrentRecords().CurrentShipId, 120) << "the highest own ship stays current";
}

// Goals typed key by key into the emptied boxes stand as typed, a number
// half typed included ("-", "1e"); only a letter makes a box "0". Set ALL
// takes what each text stands for: a negative goal 0, one above 1000 1000.
TEST_F(AutoWindowTest, GoalsTypedKeyByKeyStandUntilTheyAreSet) {
    ClosedWindows closed;
    frmAuto& w = Open();
    w.SSTab1->SetTab(1);
    // For each box the keys to type and the text expected after each of them. There must be one
    // entry in shown for each key, since at() throws on a missing one. After Set ALL, "-7" counts
    // as 0, "2e3" is 2000 and is cut to 1000, and "5x" has become "0".
    struct Typed {
        platform::TextBox* box;
        const char* keys;
        std::vector<const char*> shown;  // after each key
    };
    const Typed typed[] = {
        {w.numMine, "-7", {"-", "-7"}},
        {w.numFactory, "2e3", {"2", "2e", "2e3"}},
        {w.numDefense, "5x", {"5", "0"}},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.keys);
        t.box->setFocus();
        t.box->selectAll();
        for (std::size_t k = 0; t.keys[k] != 0; ++k) {
            TypeChar(*t.box, t.keys[k]);
            EXPECT_EQ(t.box->Text().toStdString(), t.shown.at(k)) << "after " << t.keys[k];
        }
    }
    w.cmdSetALL->Press();
    for (const auto id : kOwnPlanets) EXPECT_EQ(StoredGoals(id), (AutoBuildRecord{0, 0, 1000, 0})) << id;
}

namespace frmAuto_test {

// What the player types over the whole of a box: the box clicked into, its
// text selected, the keys typed.
void TypeOver(platform::TextBox& box, const char* keys) {
    // Selecting comes after the focus change, so that the first key replaces the whole old text
    // whatever the focus change did to the selection.
    box.setFocus(Qt::MouseFocusReason);
    box.selectAll();
    for (const char* key = keys; *key != 0; ++key) TypeChar(box, *key);
}

}  // namespace frmAuto_test

// A goal beyond what its box takes, however large, reads as the nearer end
// of 0..1000: 1e10 and eleven nines as 5000 do, far below 0 as 0.
TEST_F(AutoWindowTest, AGoalBeyondItsBoxIsTheNearerLimit) {
    ClosedWindows closed;
    frmAuto& w = Open();
    w.SSTab1->SetTab(1);
    // The in-range 12 stands between the two groups to show that an ordinary goal passes
    // unchanged, and that the zeros after it are newly stored. "1e999" is more than a double can
    // hold and must still count as too large, not as text without a number.
    const std::pair<const char*, std::int16_t> typed[] = {
        {"5000", 1000}, {"1e10", 1000}, {"99999999999", 1000}, {"1e999", 1000},
        {"12", 12},     {"-1e10", 0},   {"-99999999999", 0},
    };
    for (const auto& [keys, goal] : typed) {
        SCOPED_TRACE(keys);
        frmAuto_test::TypeOver(*w.numFactory, keys);
        // The box keeps the typed text as it is. The limit applies when the goals are set, not
        // while the player types.
        ASSERT_EQ(w.numFactory->Text().toStdString(), keys);
        w.cmdSetALL->Press();
        for (const auto id : kOwnPlanets) EXPECT_EQ(StoredGoals(id).FactoriesGoal, goal) << id;
    }
}

// A threshold or a rate beyond what its box takes (-300..100, 0..100),
// however large, reads as the nearer end, and the run acts on it without a
// beep. Every own planet is at 90 points.
TEST_F(AutoWindowTest, ATaxBoxBeyondItsRangeIsTheNearerLimit) {
    ClosedWindows closed;
    int beeps = 0;
    NotifyHooks counting;
    counting.beep = [&] { ++beeps; };
    // The hooks are shared by the whole program, so the former ones are kept and put back at the
    // end of the test.
    const NotifyHooks previous = SetNotifyHooks(counting);
    frmAuto& w = Open();
    w.SSTab1->SetTab(2);
    struct Row {
        bool greater;
        const char* threshold;
        const char* rate;
        std::int16_t tax;  // every own planet's colonist tax after the run
    };
    // The rows build on each other, since the tax stays in the files between runs. "500" below
    // counts as 100, and 90 is less, so the tax becomes 9. "-1e10" above counts as -300, and 90 is
    // more, so it becomes 6. In the row with threshold "1e10" nothing qualifies, and the expected
    // 5 is what the row before left. Moving a row can therefore change the expected values.
    const Row rows[] = {
        {false, "500", "9", 9},          {false, "1e10", "8", 8}, {false, "99999999999", "7", 7},
        {true, "-1e10", "6", 6},         {true, "-99999999999", "5", 5},
        {true, "1e10", "4", 5},          // 90 is not above 100
        {true, "50", "1e10", 100},       {true, "50", "-99999999999", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.threshold) + " " + row.rate);
        (row.greater ? w.optGreat : w.optLess)->click();
        frmAuto_test::TypeOver(*w.numHappy, row.threshold);
        frmAuto_test::TypeOver(*w.numSet, row.rate);
        ASSERT_EQ(w.numHappy->Text().toStdString(), row.threshold);
        ASSERT_EQ(w.numSet->Text().toStdString(), row.rate);
        w.cmdColonists->Press();
        EXPECT_EQ(beeps, 0);
        for (const auto id : kOwnPlanets) EXPECT_EQ(StoredPlanet(id).ColonistTax, row.tax) << id;
    }
    SetNotifyHooks(previous);
}

TEST_F(AutoWindowTest, GlobalCodesAskFirstForPlanetsAndCloseFirstForShips) {
    ClosedWindows closed;
    // An empty answer stands for a cancelled dialog. The replacement reads this variable by
    // reference on each call, so the test changes the player's reply by assigning to it.
    std::optional<std::string> answer;
    std::vector<std::string> asked;
    auto dialog = test::Override(&ships::AskFriendlyCode,
                                 [&](ships::CodeFor target, std::string_view shown, const platform::Form* asker) {
                                     asked.push_back(std::string(shown));
                                     EXPECT_EQ(target, ships::CodeFor::AutoCommands);
                                     EXPECT_EQ(asker, &frmAuto::Default());
                                     return answer;
                                 });
    frmAuto& w = Open();
    const auto before = Files();

    TypeChar(*w.cmdStart, 'c');  // cancelled: nothing closed, nothing written
    TypeChar(*w.cmdStart, 'F');  // cancelled: the windows are closed already
    // The two cancelled commands together leave one list. Planet codes ask before closing and so
    // add nothing; ship codes close first and so leave the full list with the ship screen.
    EXPECT_EQ(closed.take(), kWithShip);
    EXPECT_EQ(Files(), before);

    answer = "xy";
    w.cmdPFcode->Press();
    EXPECT_EQ(closed.take(), kWithoutShip);
    EXPECT_EQ(StoredPlanet(10).FriendlyCode, "DMP") << "special codes are spared";
    // The two-letter answer is filled up to three characters on its way to the file.
    EXPECT_EQ(StoredPlanet(20).FriendlyCode, "xyA");

    w.chkEXS->SetValue(0);
    answer = "HYP";
    w.cmdSFcode->Press();
    for (const int id : {5, 7, 120}) EXPECT_EQ(StoredShip(id).FriendlyCode, "HYP") << id;
    // Four dialogs were opened, two cancelled and two answered, and each offered the same text.
    // Neither "xy" nor "HYP" is offered the next time.
    EXPECT_EQ(asked, (std::vector<std::string>(4, "AAA")));
}

TEST_F(AutoWindowTest, AFailedWriteIsReportedAndChangesNothing) {
    frmAuto& w = Open();
    // Opening the same file again for reading only makes writes fail while reads still work, so
    // the batch can read its ships and fails only when it stores them.
    RandomAccessFile& ships = CurrentRecords().slots[DataSlot::Ship];
    const auto path = ships.path();
    ships.close();
    ASSERT_TRUE(ships.openForReading(path));
    const auto before = Files();
    // The scripted box answers Ok by itself and keeps each request, so the test does not wait for
    // a player and can check that exactly one message came.
    test::ScriptedMsgBox box({platform::MsgAnswer::Ok});
    w.Command1->Press();
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_EQ(box.requests()[0].prompt.toStdString(),
              "This file cannot be written, so nothing was changed: " + test::DataFileName("SHIP", kRace) + ".");
    EXPECT_EQ(Files(), before);
}

TEST_F(AutoWindowTest, ClosingAsksTheOpenChartToRedraw) {
    frmAuto& w = Open();
    w.SSTab1->SetTab(1);
    w.cmdCloses(1).Press();
    test::ProcessEvents();
    EXPECT_FALSE(frmAuto::IsLoaded());
    EXPECT_EQ(Shell().ChartRedrawPending, 0) << "the chart is not open";

    // Only the chart's entry is marked open; no chart window is built. That is enough for the
    // closing code to ask for a redraw, and the mark is taken back at the end.
    MarkOpen(Screen::Chart);
    Open().close();  // the close box
    test::ProcessEvents();
    EXPECT_FALSE(frmAuto::IsLoaded());
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
    MarkUnloaded(Screen::Chart);
    (void)w;
}

// Ship 120 and planet 20 current, the note windows open on ship 7 and on
// planet 30: after every batch of the window both still show those notes,
// and the current ship and planet are those of before.
TEST_F(AutoWindowTest, EveryBatchLeavesTheNoteWindowsOnTheirNotes) {
    // The fixed answer lets the two code batches run to their end without a dialog.
    auto code = test::Override(&ships::AskFriendlyCode, [](ships::CodeFor, std::string_view, const platform::Form*) {
        return std::optional<std::string>("abc");
    });
    // The current ship and planet differ from those in the note windows. A batch that steps
    // through the ships or planets and drags the notes along, or forgets to restore the current
    // ones, is therefore noticed.
    ASSERT_TRUE(ships::MakeShipCurrent(120));
    ASSERT_TRUE(planets::MakePlanetCurrent(20));
    messages::ShowShipNoteWindow(7);
    messages::ShowNoteWindow(30);
    frmAuto& w = Open();
    // The tax page opens with neither comparison chosen, so one is picked here for the tax batches
    // further down.
    w.optGreat->click();
    // Each button is listed with the number of its page, which is brought to the front before the
    // click, as a player would have to do.
    const std::pair<int, platform::CommandButton*> batches[] = {
        {0, w.cmdStart},     {0, w.cmdPFcode},       {0, w.cmdSFcode},  {0, w.Command1},
        {1, w.cmdSetZero},   {1, w.cmdSetALL},       {1, w.cmdAutoSellON}, {1, w.cmdAutoSellOFF},
        {2, w.cmdColonists}, {2, w.cmdNatives},      {2, w.bBot},
    };
    for (const auto& [page, button] : batches) {
        SCOPED_TRACE(button->objectName().toStdString());
        w.SSTab1->SetTab(page);
        button->click();
        test::ProcessEvents();
        ASSERT_TRUE(frmNoteS::IsLoaded() && frmNoteS::Default().isVisible());
        ASSERT_TRUE(frmNote::IsLoaded() && frmNote::Default().isVisible());
        EXPECT_EQ(frmNoteS::Default().ShipId, 7);
        EXPECT_EQ(frmNoteS::Default().Caption().toStdString(), "Ship: ID  7");
        EXPECT_EQ(frmNote::Default().PlanetId, 30);
        EXPECT_EQ(CurrentRecords().CurrentShipId, 120);
        EXPECT_EQ(CurrentRecords().CurrentPlanetId, 20);
    }
}

}  // namespace
}  // namespace vk
