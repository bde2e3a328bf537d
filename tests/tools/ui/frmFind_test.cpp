// The "Find Object" window over a loaded race, driven as a player drives it:
// the kind, owner and order options, the filter list with OK and Return,
// picking lines, the keys of its buttons, Escape and the close box; the
// jumps to the ship, planet and starbase screens, the chart and the notes;
// and the windows that open it.
#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chart/ui/chart_ops.h"
#include "chart/ui/frmChartPan.h"
#include "messages/ui/message_ops.h"
#include "planets/planet_selection.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/shell_ops.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/ui/ship_screen_support.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/notes_auto.h"
#include "store/record_access.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "tools/find_filters.h"
#include "tools/ui/frmFind.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace {

// Besides choosing the universe, the number goes into the planet file's name and into the position
// of the race's own line in the filter list.
constexpr int kFindRace = 3;
constexpr int kWarpZero = 4;  // the ship filter "Warp zero"

// Two ships are altered to give the searches something distinct. Ship 7's name holds brackets and
// a "3)" that could be mistaken for an id if the window read ids from the text. Ship 120 stands
// still, and the "Warp zero" search is expected to find it alone.
test::Universe FinderUniverse() {
    test::Universe u = test::Universe::Small(kFindRace);
    for (ShipRecord& ship : u.ships) {
        if (ship.Id == 7) ship.Name = PadText("Tug (old) 3)", kShipNameLength);
        if (ship.Id == 120) ship.Warp = 0;
    }
    return u;
}

// Copies the lines in the order shown, so that a comparison also checks the sorting.
std::vector<std::string> Lines(const platform::ListBox& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.ListCount(); ++i) lines.push_back(list.List(i).toStdString());
    return lines;
}

// The counterpart of Lines for a listing from the core: only the texts are kept, so both sides can
// be compared directly.
std::vector<std::string> Texts(const FindListing& listing) {
    std::vector<std::string> texts;
    for (const FindEntry& entry : listing.entries) texts.push_back(entry.text);
    return texts;
}

// The core's lines for the loaded race.
std::vector<std::string> ExpectedAll(FindKind kind, OwnerFilter owner, bool byName) {
    // The records are read anew for each call, so the result reflects the race as it is now. Tests
    // that rename a ship rely on this and ask for the expected lines after the rename.
    FindRecords records(CurrentRecords());
    return Texts(ListAll(LoadedFindWorld(records), kind, owner, byName));
}

// Takes no owner, unlike ExpectedAll, because a filter search does not use the owner options.
std::vector<std::string> ExpectedSearch(FindKind kind, int filter, bool byName) {
    FindRecords records(CurrentRecords());
    return Texts(Search(LoadedFindWorld(records), kind, filter, byName));
}

// A key typed into a control that has the focus.
void TypeInFind(QWidget& control, Qt::Key key, const QString& text) {
    // The key is sent to the window, so the control has to hold the focus first to be the one
    // typed into.
    control.setFocus();
    test::TypeKey(*control.window(), key, text);
}

// Planet id's friendly code as stored in the race's planet file.
std::string StoredPlanetCode(const std::filesystem::path& gameFolder, std::int16_t id) {
    // Opens the file from the folder separately and does not go through the program's own records,
    // so the code found is the one that really reached the disk.
    const Bytes file = test::ReadFile(gameFolder / test::DataFileName("PDATA", kFindRace));
    const auto index = CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex;
    // Positions count from 1 and offsets into the bytes from 0, hence the subtraction: a record at
    // position 1 starts at byte 0.
    const auto at = RecordPosition(kPlanetRecordSize, index) - 1;
    return DecodePlanet(std::span(file).subspan(at, kPlanetRecordSize)).FriendlyCode;
}

// The key code is the capital's, as Qt numbers its keys, while the text keeps the case given.
// Signs such as the apostrophe have no capital and go through unchanged.
void TypeCharInFind(QWidget& control, char c) {
    TypeInFind(control, static_cast<Qt::Key>(QChar(c).toUpper().unicode()), QString(QChar(c)));
}

class FindWindowTest : public ::testing::Test {
protected:
    // Cleared before loading, so the finder starts unloaded and without the kind, order or choice
    // of an earlier test.
    void SetUp() override {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(FinderUniverse());
    }

    // The windows are unloaded before the universe, since they show its records and the finder
    // also stores its place when it goes.
    void TearDown() override {
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

    // Serves for the first opening and for later ones. A finder that was only hidden comes back as
    // the same window with its state kept, so a test that needs a new one has to unload it first.
    static frmFind& Open() {
        tools::ShowFinder();
        return frmFind::Default();
    }

    // Picks the line of an id in the visible list, as a click does.
    static void Pick(frmFind& find, std::int16_t id) {
        // There are two lists, one in id order and one in name order, and only one of them is
        // visible. The line is found by the id stored with it and not by its text.
        platform::ListBox& list = find.lstObject->isVisibleTo(&find) ? *find.lstObject : *find.lstObjSort;
        for (int row = 0; row < list.ListCount(); ++row) {
            if (list.ItemData(row) == id) {
                list.SetListIndex(row);
                return;
            }
        }
        // FAIL leaves only this helper. The calling test goes on, and its following checks may
        // then fail as well.
        FAIL() << "no line for id " << id;
    }

    static void ChooseFilter(frmFind& find, int filter) { find.cmbFind->SetListIndex(filter - 1); }

    // Asks whether the control would be seen if the finder itself were, so the answer does not
    // depend on the window being hidden at the time. A control inside a hidden frame counts as not
    // shown.
    static bool Shown(const frmFind& find, const QWidget* control) { return control->isVisibleTo(&find); }

    std::unique_ptr<test::LoadedUniverse> loaded_;
};

TEST_F(FindWindowTest, OpensOnAllShipsInIdOrderWithTheShipFilters) {
    frmFind& find = Open();
    EXPECT_TRUE(find.isVisible());
    EXPECT_EQ(find.Caption(), "Find Object");
    EXPECT_EQ(OpenState(Screen::Finder), ScreenState::Open);
    EXPECT_EQ(find.Kind(), FindKind::Ships);
    EXPECT_EQ(find.Owner(), OwnerFilter::AllRaces);

    // The expected lines come from the core's listing, which makes this a check that the window
    // shows them unchanged. The fixed beginning checked below ties them to a real ship.
    const auto all = ExpectedAll(FindKind::Ships, OwnerFilter::AllRaces, false);
    ASSERT_EQ(Lines(*find.lstObject), all);
    ASSERT_GE(all.size(), 5u) << "own ships and contacts";
    EXPECT_EQ(all.front().substr(0, 12), "( 5 ) SHIP 5");
    EXPECT_TRUE(Shown(find, find.lstObject));
    EXPECT_FALSE(Shown(find, find.lstObjSort));
    EXPECT_TRUE(Shown(find, find.fraRace) && Shown(find, find.optEnemy) && Shown(find, find.fraNumber));

    ASSERT_EQ(find.cmbFind->ListCount(), 23);
    EXPECT_EQ(find.cmbFind->List(0), "All");
    EXPECT_EQ(find.cmbFind->List(8 + kFindRace), "My Ships");
    EXPECT_EQ(find.cmbFind->ListIndex(), -1);
    EXPECT_EQ(find.cmbFind->Text(), "");

    // OK with no filter chosen lists every ship again.
    find.cmdOK->Press();
    EXPECT_EQ(Lines(*find.lstObject), all);
    EXPECT_EQ(find.FilterNumber(), kFilterAll);
}

// The filter list takes no typed character: a letter that is none of the
// window's keys chooses no line (as a search would choose "Warp zero").
TEST_F(FindWindowTest, TheFilterListTakesNoTypedCharacters) {
    frmFind& find = Open();
    for (const char typed : {'w', 'W', 'e', '1'}) TypeCharInFind(*find.cmbFind, typed);
    EXPECT_EQ(find.cmbFind->ListIndex(), -1);
    EXPECT_EQ(find.cmbFind->Text().toStdString(), "");
    EXPECT_TRUE(find.isVisible());
}

TEST_F(FindWindowTest, AnOwnerOrOrderChangeRepeatsTheLastSearch) {
    frmFind& find = Open();
    ChooseFilter(find, kWarpZero);
    // Choosing a line does not search yet; Return does. Until then the window goes on showing the
    // earlier list.
    TypeInFind(*find.cmbFind, Qt::Key_Return, "\r");  // Return runs OK
    const auto warpZero = ExpectedSearch(FindKind::Ships, kWarpZero, false);
    ASSERT_EQ(Lines(*find.lstObject), warpZero);
    ASSERT_EQ(warpZero.size(), 1u);
    EXPECT_EQ(warpZero.front().substr(0, 16), "( 120 ) SHIP 120");
    EXPECT_FALSE(Shown(find, find.fraRace)) << "a search does not use the owner options";
    EXPECT_EQ(find.cmbFind->ListIndex(), kWarpZero - 1) << "the filter line is kept";

    // The click reaches the option although its frame is hidden during a search. The choice is
    // remembered without changing the result, and takes effect further down when "All" is listed
    // again.
    find.optMyRace->click();
    EXPECT_EQ(find.Owner(), OwnerFilter::MyRace);
    EXPECT_EQ(find.FilterNumber(), kWarpZero);
    EXPECT_EQ(Lines(*find.lstObject), warpZero) << "the same search, not every own ship";

    find.optName->click();
    EXPECT_TRUE(Shown(find, find.lstObjSort));
    EXPECT_FALSE(Shown(find, find.lstObject));
    EXPECT_EQ(Lines(*find.lstObjSort), ExpectedSearch(FindKind::Ships, kWarpZero, true));
    // Changing the order also empties the list that is no longer shown, so no old lines or choice
    // remain in it.
    EXPECT_EQ(find.lstObject->ListCount(), 0);

    // "All" again: every own ship, since "My race only" is chosen.
    ChooseFilter(find, kFilterAll);
    // The 'o' key runs OK from the result list too. The list now follows the owner chosen earlier,
    // during the search.
    TypeCharInFind(*find.lstObjSort, 'o');
    EXPECT_EQ(Lines(*find.lstObjSort), ExpectedAll(FindKind::Ships, OwnerFilter::MyRace, true));
}

// Return presses the button with the focus; elsewhere (the filter list, a
// result list) it runs OK.
TEST_F(FindWindowTest, ReturnPressesTheFocusedButtonElseOK) {
    struct Case {
        const char* focus;
        bool searched;  // the chosen filter ran
        bool shown;     // the window stays
    };
    const Case cases[] = {
        {"cmbFind", true, true},
        {"lstObject", true, true},
        {"cmdOK", true, true},
        {"cmdClose", false, false},
        {"cmdMap", false, true},  // nothing picked: no chart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        frmFind& find = Open();
        ChooseFilter(find, kWarpZero);
        // The control is found by its object name, which must match the text in the table. The
        // focus is given as by the Tab key, so no click happens that could press the button
        // beforehand.
        find.findChild<QWidget*>(QString::fromLatin1(c.focus))->setFocus(Qt::TabFocusReason);
        test::PressKey(find, Qt::Key_Return);
        test::ProcessEvents();
        // FilterNumber tells which filter was last run, not which line is chosen. In the rows that
        // do not search, "Warp zero" is chosen in the list but the number is still the one for
        // all.
        EXPECT_EQ(find.FilterNumber(), c.searched ? kWarpZero : kFilterAll);
        EXPECT_EQ(find.isVisible(), c.shown);
        EXPECT_NE(OpenState(Screen::Chart), ScreenState::Open);
        // Each row needs a new window. One that was only hidden would keep the filter number of
        // the row before, and the rows expecting no search would fail.
        test::UnloadAllWindows();
    }
}

TEST_F(FindWindowTest, APickedLineGivesItsIdWhateverTheNameHolds) {
    frmFind& find = Open();
    // Both lists are tried because each has its own lines and stored ids. The label must come out
    // the same for either.
    for (const bool byName : {false, true}) {
        (byName ? find.optName : find.optNumber)->click();
        Pick(find, 7);
        EXPECT_EQ(find.SelectedId(), 7) << byName;
        EXPECT_EQ(find.lblOBJ->Caption().toStdString(), "Tug (old) 3)         ( 7 )") << byName;
        EXPECT_TRUE(Shown(find, find.cmdShip) && Shown(find, find.cmdNotes) && Shown(find, find.cmdMap));
        EXPECT_FALSE(Shown(find, find.cmdPlanet) || Shown(find, find.cmdSBase));
    }
    // The name-ordered list keeps its lines without regard to case.
    const auto sorted = Lines(*find.lstObjSort);
    EXPECT_EQ(sorted, ExpectedAll(FindKind::Ships, OwnerFilter::AllRaces, true));
    EXPECT_NE(std::find(sorted.begin(), sorted.end(), "Tug (old) 3)        ( 7 )"), sorted.end());

    // Planets in both orders: planet 20 is 20 either way.
    find.optOBJ(2).click();
    // Ids are shared between kinds: a 7 kept from the ships would now mean planet 7. The choice
    // and the buttons belonging to it therefore have to go.
    EXPECT_EQ(find.SelectedId(), 0) << "a kind change forgets the pick";
    EXPECT_FALSE(Shown(find, find.cmdNotes) || Shown(find, find.cmdMap));
    EXPECT_EQ(Lines(*find.lstObjSort), ExpectedAll(FindKind::Planets, OwnerFilter::AllRaces, true));
    Pick(find, 20);
    EXPECT_EQ(find.SelectedId(), 20);
    find.optNumber->click();
    Pick(find, 20);
    EXPECT_EQ(find.SelectedId(), 20);
    // The three planets cover the cases: 20 is an own planet with a starbase, 30 an own one
    // without, and 1 belongs to someone else. The lines are picked one after another, so each pick
    // must also hide what the former one showed.
    EXPECT_TRUE(Shown(find, find.cmdPlanet) && Shown(find, find.cmdSBase) && Shown(find, find.cmdNotes));
    Pick(find, 30);
    EXPECT_TRUE(Shown(find, find.cmdPlanet));
    EXPECT_FALSE(Shown(find, find.cmdSBase)) << "planet 30 has no starbase";
    Pick(find, 1);
    EXPECT_FALSE(Shown(find, find.cmdPlanet)) << "not an own planet";
}

TEST_F(FindWindowTest, EachKindSetsUpItsFramesAndOwners) {
    frmFind& find = Open();
    struct Case {
        int kind;
        bool raceFrame, enemyOption, orderFrame;
        OwnerFilter owner;
    };
    // The window opens on ships, kind 1, which is why that kind comes last: each row, the first
    // included, is then a real change from another kind and has to set up its frames again.
    const Case cases[] = {
        {4, true, true, false, OwnerFilter::AllRaces},  {5, false, true, false, OwnerFilter::AllRaces},
        {6, false, true, false, OwnerFilter::AllRaces}, {3, false, false, true, OwnerFilter::AllRaces},
        {2, true, false, true, OwnerFilter::AllRaces},  {1, true, true, true, OwnerFilter::AllRaces},
    };
    for (const Case& c : cases) {
        find.optOBJ(c.kind).click();
        const auto kind = static_cast<FindKind>(c.kind);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(find.Kind(), kind);
        EXPECT_EQ(Shown(find, find.fraRace), c.raceFrame);
        EXPECT_EQ(Shown(find, find.fraNumber), c.orderFrame);
        // The option is looked at only while its frame is visible, because a control in a hidden
        // frame counts as not shown. For kinds 5 and 6 the table's value is thus not used.
        if (c.raceFrame) {
            EXPECT_EQ(Shown(find, find.optEnemy), c.enemyOption);
        }
        EXPECT_EQ(find.Owner(), c.owner);
        EXPECT_TRUE(find.optAllRace->Value());
        EXPECT_EQ(Lines(*find.lstObject), ExpectedAll(kind, c.owner, false));
        // Only the number of filters is compared, so any text will do for the names the core asks
        // for.
        EXPECT_EQ(find.cmbFind->ListCount(), static_cast<int>(FilterTexts(kind, kFindRace, [](int, int) {
                                                                   return std::string("x");
                                                               }).size()));
    }
    // Minefields by owner: "My race only" lists the own field alone.
    find.optOBJ(4).click();
    find.optMyRace->click();
    EXPECT_EQ(Lines(*find.lstObject), ExpectedAll(FindKind::Minefields, OwnerFilter::MyRace, false));
    ASSERT_EQ(find.lstObject->ListCount(), 1);
    // Planets force "All races" for "Enemy Only" (they have no such option).
    find.optEnemy->click();
    find.optOBJ(2).click();
    EXPECT_TRUE(find.optAllRace->Value());
    EXPECT_EQ(find.Owner(), OwnerFilter::AllRaces);
}

TEST_F(FindWindowTest, ANoteLightsTheMarkerAndTheNoteKeyOpensTheNotes) {
    RandomAccessFile& notes = CurrentRecords().slots[DataSlot::Notes];
    // The notes are written before the window opens, straight into the race's notes file. One is
    // for a ship and one for a planet, so each kind has a line that lights the marker.
    ASSERT_TRUE(WriteNote(notes, kNoteKindShip, 120, "watch the fuel"));
    ASSERT_TRUE(WriteNote(notes, kNoteKindPlanet, 20, "natives"));
    std::vector<std::pair<char, int>> opened;
    // The replacements note which window was asked for and with which id, and open none. The
    // letter keeps ship and planet notes apart in one list, which also records their order.
    auto ship = test::Override(&messages::ShowShipNoteWindow, [&](std::int16_t id) { opened.emplace_back('s', id); });
    auto planet = test::Override(&messages::ShowNoteWindow, [&](std::int16_t id) { opened.emplace_back('p', id); });

    frmFind& find = Open();
    Pick(find, 120);
    EXPECT_TRUE(Shown(find, find.ledNOTE));
    Pick(find, 5);
    EXPECT_FALSE(Shown(find, find.ledNOTE));
    // Ship 5 has no note yet, but the key must open its note window all the same: the marker only
    // tells whether there is a note to read.
    TypeCharInFind(*find.lstObject, '\'');
    find.optOBJ(3).click();
    Pick(find, 20);
    // Kind 3 lists starbases, and a base shares the note of its planet. The note stored for planet
    // 20 therefore lights the marker here and opens as a planet note.
    EXPECT_TRUE(Shown(find, find.ledNOTE));
    find.cmdNotes->Press();
    find.optOBJ(4).click();
    Pick(find, 1);
    EXPECT_FALSE(Shown(find, find.ledNOTE));
    EXPECT_EQ(find.lblOBJ->Caption(), "Mine Field ( 1 )");
    TypeCharInFind(*find.lstObject, '\'');  // no notes for a minefield
    EXPECT_EQ(opened, (std::vector<std::pair<char, int>>{{'s', 5}, {'p', 20}}));
}

TEST_F(FindWindowTest, ASearchWithoutMatchSaysSoAndOffersNoChart) {
    std::vector<std::pair<int, int>> found;
    auto chart = test::Override(&chart::FindOnChart, [&](std::int16_t kind, std::int32_t id) { found.emplace_back(kind, id); });
    frmFind& find = Open();
    // Ship 300 is a contact of another race. It has no Ship button, and the letter key must
    // respect that too, but it can still be looked up on the chart.
    Pick(find, 300);
    EXPECT_FALSE(Shown(find, find.cmdShip)) << "a foreign ship";
    TypeCharInFind(*find.lstObject, 's');
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Unloaded);
    TypeCharInFind(*find.lstObject, 'Z');
    // The chart is handed the kind as well as the id, since an id alone does not say whether it
    // means a ship or something else.
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{1, 300}}));

    find.optOBJ(6).click();
    ChooseFilter(find, 2);
    TypeCharInFind(*find.cmbFind, 'o');
    EXPECT_EQ(find.lstObject->ListCount(), 0);
    EXPECT_EQ(find.lblOBJ->Caption(), "Search Results: No Matching Explosions");
    EXPECT_FALSE(Shown(find, find.cmdMap));
    TypeCharInFind(*find.lstObject, 'z');
    // The count is still 1 from the ship above, so the key did nothing after a search without a
    // result.
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(FindWindowTest, ClosingHidesAndShowingAgainKeepsEverything) {
    frmFind& find = Open();
    find.optOBJ(2).click();
    find.optName->click();
    Pick(find, 20);
    const auto lines = Lines(*find.lstObjSort);

    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    TypeInFind(*find.lstObjSort, Qt::Key_Home, "");
    EXPECT_EQ(forward, 1) << "Home brings the race window and the tool bar forward";
    TypeInFind(*find.lstObjSort, Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(find.isVisible());
    EXPECT_EQ(OpenState(Screen::Finder), ScreenState::Hidden);
    tools::ShowFinder();
    // The same address shows that the window was hidden and not built again. That is also why the
    // reference taken at the start may be used throughout.
    ASSERT_EQ(&frmFind::Default(), &find);
    EXPECT_TRUE(find.isVisible());
    EXPECT_EQ(find.Kind(), FindKind::Planets);
    EXPECT_EQ(find.SelectedId(), 20);
    EXPECT_EQ(Lines(*find.lstObjSort), lines);
    EXPECT_TRUE(Shown(find, find.cmdPlanet));

    // The close box hides the window just as Escape and the 'g' key do. Only the explicit unload
    // at the end removes it.
    find.close();  // the close box
    test::ProcessEvents();
    ASSERT_TRUE(frmFind::IsLoaded());
    EXPECT_FALSE(find.isVisible());
    EXPECT_EQ(OpenState(Screen::Finder), ScreenState::Hidden);
    tools::ShowFinder();
    TypeCharInFind(*find.lstObjSort, 'g');
    EXPECT_FALSE(find.isVisible());

    // Unloading stores its place and clears its entry.
    find.move(140, 90);
    ASSERT_TRUE(frmFind::UnloadDefault());
    EXPECT_EQ(OpenState(Screen::Finder), ScreenState::Unloaded);
    EXPECT_GT(CurrentPreferences().WindowPlacement[kSlotFind].Left, 0);
}

TEST_F(FindWindowTest, TheShipKeyMakesThePickedShipCurrentOnTheShipScreen) {
    ASSERT_TRUE(IsShipId(CurrentRecords().CurrentShipId) || CurrentRecords().CurrentShipId == 0);
    // Clearing the number first lets ship 5 be made current from a state without a current ship.
    CurrentRecords().CurrentShipId = 0;
    ships::MakeShipCurrent(5);
    // The code is changed only in the copy in memory. It can reach the file only if the switch to
    // ship 120 writes ship 5 back first, which the check on the stored ship looks for.
    CurrentRecords().WorkShip.FriendlyCode = "ZZZ";

    frmFind& find = Open();
    Pick(find, 120);
    TypeCharInFind(*find.lstObject, 's');
    EXPECT_EQ(CurrentRecords().CurrentShipId, 120);
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Open);
    ASSERT_TRUE(frmShip::IsLoaded());
    EXPECT_TRUE(frmShip::Default().isVisible());
    EXPECT_EQ(test::StoredShipOf(loaded_->gameFolder(), kFindRace, 5).FriendlyCode, "ZZZ") << "the ship left is written back";
    EXPECT_EQ(CurrentRecords().WorkShip.Id, 120);
}

TEST_F(FindWindowTest, ThePlanetAndStarbaseKeysSwitchThePlanetTheSafeWay) {
    ASSERT_TRUE(LoadCurrentPlanet(CurrentRecords(), CurrentRaceTables(), 10));
    CurrentRecords().WorkPlanet.FriendlyCode = "qqq";
    // Each closing notes which planet was current at that moment. In the first switch, from 10 to
    // 20, a 10 means the window closed before the change; a 20 would mean it closed too late. The
    // second switch, from 20 back to 10, adds a 20 in the same way.
    std::vector<int> closedAt;
    auto buildOrder = test::Override(&starbases::CloseBuildOrderWindow,
                                     [&] { closedAt.push_back(CurrentRecords().CurrentPlanetId); });

    frmFind& find = Open();
    find.optOBJ(2).click();
    Pick(find, 20);
    TypeCharInFind(*find.lstObject, 'p');
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 20);
    EXPECT_EQ(CurrentRecords().WorkPlanet.Id, 20);
    EXPECT_EQ(OpenState(Screen::Planet), ScreenState::Open);
    EXPECT_EQ(closedAt, std::vector<int>{10}) << "the build order window closes before the planet changes";
    // The code was altered only in WorkPlanet, so finding it in the file proves that the planet
    // being left was stored before the next one was read.
    EXPECT_EQ(StoredPlanetCode(loaded_->gameFolder(), 10), "qqq");

    find.optOBJ(3).click();
    Pick(find, 10);
    TypeCharInFind(*find.lstObject, 'b');
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 10);
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Open);
    EXPECT_EQ(closedAt, (std::vector<int>{10, 20}));

    // To a planet without a base: the starbase screen does not stay on the old base.
    find.optOBJ(2).click();
    Pick(find, 30);
    TypeCharInFind(*find.lstObject, 'p');
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 30);
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Hidden);

    // A foreign planet opens nothing.
    find.optOBJ(2).click();
    Pick(find, 1);
    TypeCharInFind(*find.lstObject, 'p');
    // Both ways are tried, the key and the button itself, because a button that is merely hidden
    // can still be pressed from code.
    find.cmdPlanet->Press();
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 30);
}

TEST_F(FindWindowTest, ARenameOnTheShipScreenReachesTheShipList) {
    frmFind& find = Open();
    // The current ship is set before the ship screen opens, so that the screen shows ship 5 and
    // the rename applies to it.
    CurrentRecords().CurrentShipId = 5;
    frmShip& screen = test::OpenShipScreen();
    auto ask = test::Override(&shell::AskText,
                              [](std::string_view, std::string_view, int) { return std::optional<std::string>("Scout"); });
    // The label's click signal is sent directly, which starts the rename. The replaced question
    // then answers with the new name at once.
    Q_EMIT screen.lblName->Click();
    const auto lines = Lines(*find.lstObject);
    // The finder is not touched after the rename, so new lines here mean the ship screen had the
    // list filled again. The expected lines are worked out only now and include the new name.
    EXPECT_EQ(lines, ExpectedAll(FindKind::Ships, OwnerFilter::AllRaces, false));
    EXPECT_EQ(lines.front().substr(0, 11), "( 5 ) Scout");
}

// A list filled again by an order given elsewhere (a ship renamed on the
// ship screen) or by another owner keeps the object chosen by its id: its
// line is chosen, the label names it as it is now and the Ship button acts
// on it; an object the new list does not hold is chosen no more.
struct Refill {
    // Describes the row in the trace of a failed check; the test does not act on it.
    const char* what;
    bool byName;
    std::int16_t chosen;
    // The rename is done to ship 5 in each case, also when another ship is the chosen one.
    bool rename;  // else the "My Race" owner
    bool kept;
};

TEST_F(FindWindowTest, AFilledAgainListKeepsTheChosenObjectByItsId) {
    // The rows separate the ways a line can shift. In name order ship 5 moves when it becomes
    // "Zebra", so a choice kept by line number would land on another ship. With 120 chosen the
    // lines around it change instead. The contact 300 drops out when only the own race is listed,
    // so its choice has to be cleared.
    const Refill cases[] = {
        {"the renamed ship, id order", false, 5, true, true},
        {"the renamed ship, name order (its line moves)", true, 5, true, true},
        {"another ship, name order", true, 120, true, true},
        {"a contact, the owner narrowed to the race", false, 300, false, false},
    };
    for (const Refill& c : cases) {
        SCOPED_TRACE(c.what);
        frmFind& find = Open();
        find.optOBJ(1).click();
        find.optAllRace->click();
        (c.byName ? find.optName : find.optNumber)->click();
        Pick(find, c.chosen);
        ASSERT_EQ(find.SelectedId(), c.chosen);
        if (c.rename) {
            CurrentRecords().CurrentShipId = 5;
            frmShip& screen = test::OpenShipScreen();
            auto ask = test::Override(&shell::AskText, [](std::string_view, std::string_view, int) {
                return std::optional<std::string>("Zebra");
            });
            Q_EMIT screen.lblName->Click();
        } else {
            find.optMyRace->click();
        }
        platform::ListBox& list = c.byName ? *find.lstObjSort : *find.lstObject;
        ASSERT_TRUE(list.isVisibleTo(&find));
        if (c.kept) {
            ASSERT_GE(list.ListIndex(), 0) << "no line chosen";
            // The stored id of the chosen line is compared, not its position, since the position
            // may change when the list is filled again.
            EXPECT_EQ(list.ItemData(list.ListIndex()), c.chosen);
            EXPECT_EQ(find.SelectedId(), c.chosen);
            FindRecords records(CurrentRecords());
            // The label is compared with the core's text built after the refill, so a label still
            // showing the old name fails here.
            EXPECT_EQ(find.lblOBJ->Caption().toStdString(),
                      PickedObjectText(LoadedFindWorld(records), FindKind::Ships, c.chosen));
            EXPECT_TRUE(Shown(find, find.cmdShip));
        } else {
            EXPECT_EQ(list.ListIndex(), -1);
            // Everything tied to the lost object has to go together: the line, the id, the label
            // and the buttons. An id left behind would let a button act on a ship that is no
            // longer listed.
            EXPECT_EQ(find.SelectedId(), 0);
            EXPECT_TRUE(find.lblOBJ->Caption().isEmpty());
            EXPECT_FALSE(Shown(find, find.cmdShip) || Shown(find, find.cmdMap) || Shown(find, find.cmdNotes));
        }
        // Unloads the finder and the ship screen, so the next row starts without their lists and
        // choices. The new name stays in the race's records, though.
        test::UnloadAllWindows();
    }
}

TEST_F(FindWindowTest, TheRaceWindowTheToolBarAndTheChartPanelOpenIt) {
    // Each opener looks up its window only when it is called, so the three windows are not needed
    // before their turn.
    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"race window", [] { frmRace::Default().cmdFind->Press(); }},
        {"tool bar", [] { frmbutbar::Default().cmdFind->Press(); }},
        {"chart panel", [] { frmChartPan::Default().cmdFind->Press(); }},
    };
    for (const auto& [name, press] : openers) {
        // The finder is closed before each further opener; otherwise it would still be visible
        // from the one before, and the checks would pass even if the button did nothing.
        if (frmFind::IsLoaded()) frmFind::Default().cmdClose->Press();
        press();
        ASSERT_TRUE(frmFind::IsLoaded()) << name;
        EXPECT_TRUE(frmFind::Default().isVisible()) << name;
        EXPECT_EQ(OpenState(Screen::Finder), ScreenState::Open) << name;
        EXPECT_GT(frmFind::Default().lstObject->ListCount(), 0) << name;
    }
}

}  // namespace
}  // namespace vk
