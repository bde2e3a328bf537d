// The starbase screen over a loaded race, driven as a player drives it: the
// texts it shows, closing by Escape, "g" and the close box with the base
// written, the tech, defence, shipyard, mission and supply orders reaching
// the files and the compiled turn, stepping from base to base, the jumps to
// the other windows, the scan map's point and the mission picker.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTimer>
#include <functional>

#include "chart/ui/chart_ops.h"
#include "messages/ui/message_ops.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/base_fixture.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/shell_ops.h"
#include "starbases/base_map.h"
#include "starbases/base_screen.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_order_windows.h"
#include "starbases/ui/frmSBMission.h"
#include "starbases/ui/frmSbase.h"
#include "store/number_text.h"
#include "store/rule_tables.h"
#include "support/ui/help_recorder.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

using platform::MsgAnswer;

// Turns the caption into an ANSI std::string, so the checks can compare it with literals and use
// find and size on it.
std::string SbaseText(const platform::Label* label) { return platform::ToAnsi(label->Caption()); }

// A press of a mouse button on the scan map, as the player's mouse gives it.
void ClickMap(frmSbase& screen, Qt::MouseButton button, int x, int y) {
    // The event takes the point in the map's own coordinates and again as a global position;
    // mapToGlobal derives the second from the first so that the two agree.
    const QPointF at(x, y);
    // On a press Qt counts the pressed button among those held, so `button` is given twice; the
    // release below names it once and passes NoButton, since nothing is held any more. sendEvent
    // delivers at once, so the effects of a click can be checked as soon as this helper returns.
    QMouseEvent press(QEvent::MouseButtonPress, at, screen.PicMap->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(screen.PicMap, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, screen.PicMap->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(screen.PicMap, &release);
}

using test::WhenShown;

// The outpost stands 30 light years east of the home planet, within the map.
test::Universe NearOutpostUniverse() {
    // The position is changed in the universe before a race is made from it, so it has to be
    // passed to Load. The cast is needed because home.X + 30 is an int, which the braces would
    // refuse to narrow.
    test::Universe u = test::StarbaseUniverse();
    const auto home = u.planetPosition(test::kHome);
    u.spec.planetXY[test::kOutpost] = {static_cast<std::int16_t>(home.X + 30), home.Y};
    return u;
}

// Each test starts from a reset program state, calls Load to make the race and then Open to show
// the screen. `race` is null until Load has run, so game() and the sound list must not be used
// before it.
class BaseScreenWindowTest : public ::testing::Test {
protected:
    // The race is not made here, because several tests change the universe first and hand their
    // own to Load.
    void SetUp() override { test::ResetProgramState(); }
    // The order matters: the screen is unloaded while the race it shows still exists, queued
    // events then run, and only after that do the race and the program state go. A test that has
    // already unloaded the screen skips the first step.
    void TearDown() override {
        if (frmSbase::IsLoaded()) {
            EXPECT_TRUE(frmSbase::UnloadDefault());
        }
        test::ProcessEvents();
        race.reset();
        test::ResetProgramState();
    }

    void Load(const test::Universe& universe = test::StarbaseUniverse()) {
        race = std::make_unique<test::CargoRace>(universe);
    }

    // The race window's Starbase button with `planet` current.
    static frmSbase& Open(std::int16_t planet = test::kHome) {
        // Selecting comes first because the screen opens on the current planet. The reference
        // stays usable while the screen is merely hidden, so tests call Open again and keep their
        // old one; after an unload it must not be used. If `planet` has no base, another base is
        // shown.
        test::SelectBase(planet);
        starbases::ShowBaseScreen();
        return frmSbase::Default();
    }

    // Takes the keys that type a character. Case does not matter for those tried both ways here,
    // such as "g" and "x".
    static void Key(char c) { test::TypeChar(frmSbase::Default(), c); }
    // Takes the keys that have no character to type, such as Page Up and Home, by their Qt code.
    static void KeyCode(Qt::Key key) { test::PressKey(frmSbase::Default(), key); }

    const std::filesystem::path& game() const { return race->game(); }
    // The id of the planet whose base is shown, which is how the tests see where a step or jump
    // has landed.
    static std::int16_t Current() { return CurrentRecords().CurrentPlanetId; }

    std::unique_ptr<test::CargoRace> race;
};

TEST_F(BaseScreenWindowTest, OpensOnTheBaseWithItsTexts) {
    Load();
    frmSbase& screen = Open();
    ASSERT_TRUE(screen.isVisible());
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Open);
    EXPECT_EQ(screen.Caption(), "Starbase");
    EXPECT_EQ(SbaseText(screen.lblPlanet), "Star base " + GetPlanetName(test::kHome));
    // The number is formatted with a leading space where a minus sign would stand, so "# "
    // followed by " 10" gives two spaces. The same space leads the defence, fighter and tech
    // texts.
    EXPECT_EQ(SbaseText(screen.lblID), "#  10");
    EXPECT_EQ(SbaseText(screen.lblDefense), " 20");
    EXPECT_EQ(SbaseText(screen.lblDamage), " 0");
    EXPECT_EQ(SbaseText(screen.lblFighters), " 12");
    EXPECT_EQ(SbaseText(screen.lblHtech), " 3");
    EXPECT_EQ(SbaseText(screen.lblEtech), " 1");
    // A leading space and then the three-character friendly code "10 ", whose trailing blank is
    // kept.
    EXPECT_EQ(SbaseText(screen.lblFcode), " 10 ");
    EXPECT_EQ(SbaseText(screen.lblEleN), "500 kT");
    EXPECT_EQ(SbaseText(screen.lblEleT), "600 kT");
    EXPECT_EQ(SbaseText(screen.lblEleD), "1000 kT");
    EXPECT_EQ(SbaseText(screen.lblEleM), "500 kT");
    EXPECT_EQ(SbaseText(screen.lblMoney), "MC: " + ThousandsForm(5000));
    EXPECT_EQ(SbaseText(screen.lblEleS), "Sup: " + ThousandsForm(250));
    // Checks the grouping against a literal, since the line with ThousandsForm would pass whatever
    // that function returned. "MC: " fills positions 0 to 3 and the sign's space position 4, so
    // the digits start at 5.
    EXPECT_EQ(SbaseText(screen.lblMoney).find("5,000"), 5u);
    EXPECT_EQ(screen.scrollHulls->Value(), 3);
    EXPECT_EQ(screen.scrollEngines->Value(), 1);
    // The list index is the mission number itself, 0 to 6, so tests set an index and expect the
    // same number in the record.
    EXPECT_EQ(screen.cbPrimOrder->ListCount(), 7);
    EXPECT_EQ(screen.cbPrimOrder->ListIndex(), 0);
    EXPECT_EQ(platform::ToAnsi(screen.cbPrimOrder->List(0)), BaseMissionName(0));
    // Two own ships with fighter bays at the base; the point lies on the base's own planet.
    EXPECT_FALSE(screen.cmdShip->isHidden());
    EXPECT_TRUE(screen.cmdLoadTorp->isEnabled());
    EXPECT_TRUE(screen.cmdD10->isEnabled());
    EXPECT_TRUE(screen.cmdV->isEnabled());
    // There is nowhere to jump while the map's point lies on the base's own planet.
    EXPECT_FALSE(screen.cmdX->isEnabled());
    EXPECT_EQ(SbaseText(screen.lblScan), Trim(GetPlanetName(test::kHome)));
    EXPECT_EQ(SbaseText(screen.lblDistance), "0.00 Light Years");
    EXPECT_TRUE(test::ShowsSomething(screen.PicMap->Picture())) << "the map is drawn on the box";
    EXPECT_EQ(screen.cmdClose->toolTip(), "Goodbye");
    EXPECT_EQ(screen.cmdSellAll->toolTip(), "Sell all but 100 supplies");
    EXPECT_EQ(screen.cmdD10->toolTip(), "Increase starbase defense by 10");
    // The frames stand in a column at the right edge; the map fills the rest.
    EXPECT_LE(screen.frOrders->geometry().right(), screen.ScaleWidth() - 1);
    EXPECT_LT(screen.PicMap->geometry().right(), screen.frOrders->x());
    // At 15 twips to a pixel, 8000 twips are 533.3 pixels; 533 whole pixels give 7995. The height
    // of 11025 is exactly 735 pixels and stays as it is.
    EXPECT_EQ(screen.Width(), 7995);  // the least size, 8000 x 11025 twips in whole pixels
    EXPECT_EQ(screen.Height(), 11025);
}

TEST_F(BaseScreenWindowTest, AWindowMadeSmallerGrowsBackAndTheOpenChartRedraws) {
    Load();
    frmSbase& screen = Open();
    // 12000 twips are exactly 800 pixels, so this size comes back without rounding. The placement
    // is stored by the resize, which is why events run before it is read.
    screen.Move(0, 0, 12000, 12000);
    test::ProcessEvents();
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotSbase].Width, 12000);
    // Only the recorded state is set, with no chart window opened. The pending flag is then
    // cleared, so a 1 found later must come from the resize.
    MarkOpen(Screen::Chart);
    Shell().ChartRedrawPending = 0;
    screen.SetWidth(3000);
    test::ProcessEvents();
    EXPECT_EQ(screen.Width(), 7995);  // back to the least size
    // Only the side below its least size is corrected; the height given earlier is kept.
    EXPECT_EQ(screen.Height(), 12000);
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
    EXPECT_LT(screen.PicMap->geometry().right(), screen.frOrders->x());
    // Takes the chart's state back before the keys below are tried, as no window stands behind it.
    MarkUnloaded(Screen::Chart);

    // "a" gives the normal size; "s" does nothing at a base without ships.
    Key('a');
    // "a" brings the height down from 12000, so it sets the normal size and does not just enforce
    // the least one.
    EXPECT_EQ(screen.Height(), 11025);
    Key('+');
    ASSERT_EQ(Current(), test::kOutpost);
    // isHidden asks about the button's own flag, whereas isVisible would also be false if only its
    // window were hidden.
    EXPECT_TRUE(screen.cmdShip->isHidden());
    Key('s');
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Unloaded);
}

TEST_F(BaseScreenWindowTest, APlanetWithoutABaseShowsTheNextBaseUpwards) {
    Load();
    frmSbase& screen = Open(15);  // no record: nothing is written for it
    // The search goes upwards from 15 and meets the base at 20 before any other, although the one
    // at 10 is nearer to the start of the list.
    EXPECT_EQ(Current(), test::kOutpost);
    EXPECT_EQ(SbaseText(screen.lblID), "#  20");
    EXPECT_TRUE(screen.cmdShip->isHidden());
    EXPECT_FALSE(screen.cmdLoadTorp->isEnabled());
    screen.cmdClose->Press();

    Open(test::kColony);  // past 500 the search wraps to 1
    // Planet 30 has no base and neither has any planet above it, so the search starts over at 1
    // and first meets the base at 10.
    EXPECT_EQ(Current(), test::kHome);
    EXPECT_FALSE(screen.cmdShip->isHidden());
}

// The three ways out end differently: Escape and "G" leave the screen loaded but hidden, while the
// close box unloads it. Each part sets another mission, so the value on disk can only come from
// the closing just made.
TEST_F(BaseScreenWindowTest, EscapeGAndTheCloseBoxWriteTheBase) {
    Load();
    frmSbase& screen = Open();
    screen.cbPrimOrder->SetListIndex(3);
    // The event carries both the key code and the escape character, as a real key press does.
    test::TypeKey(screen, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Hidden);
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).Mission, 3);

    Open();
    // The screen shows the stored mission again when it is reopened.
    EXPECT_EQ(screen.cbPrimOrder->ListIndex(), 3);
    screen.cbPrimOrder->SetListIndex(4);
    Key('G');
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Hidden);
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).Mission, 4);

    Open();
    screen.cbPrimOrder->SetListIndex(5);
    // Read before closing, because `screen` refers to a window that is gone once the close box has
    // been handled.
    const int width = screen.Width();
    screen.close();
    test::ProcessEvents();
    EXPECT_FALSE(frmSbase::IsLoaded());
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Unloaded);
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).Mission, 5);
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotSbase].Width, width);
}

// The window being loaded and its recorded screen state are kept apart, so both are checked before
// and after.
TEST_F(BaseScreenWindowTest, ClosingClosesTheBuildOrderWindowFirst) {
    Load();
    frmSbase& screen = Open();
    screen.cbBuildNew->Press();
    ASSERT_TRUE(frmMakeShip::IsLoaded());
    EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Open);
    screen.cmdClose->Press();
    EXPECT_FALSE(frmMakeShip::IsLoaded());
    EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Unloaded);
}

TEST_F(BaseScreenWindowTest, TechLevelsAreBoughtAfterTheQuestion) {
    Load();
    frmSbase& screen = Open();
    {
        // The object supplies the answers in order and records each question. Each case has its
        // own block, so its questions are counted from zero and its answers end with it.
        test::ScriptedMsgBox answers({MsgAnswer::Yes});
        Key('h');
        ASSERT_EQ(answers.requests().size(), 1u);
        // The price is the present level times 100: going from hull tech 3 to 4 costs 300, which
        // takes the money from 5000 to 4700.
        EXPECT_EQ(answers.requests()[0].prompt, "Tech Upgrade Cost  300mc  Do you wish to spend this?");
        EXPECT_EQ(answers.requests()[0].title, "Hull Tech");
        EXPECT_EQ(answers.requests()[0].buttons, platform::MsgButtons::YesNo);
    }
    EXPECT_EQ(SbaseText(screen.lblHtech), " 4");
    EXPECT_EQ(SbaseText(screen.lblMoney), "MC: " + ThousandsForm(4700));
    // Reads the raw record to check that the level lies at offset 10 and that the stored checksum
    // was brought up to date with the change.
    const Bytes bytes = test::BaseBytesOnDisk(game(), test::kHome);
    EXPECT_EQ(test::FieldAt(bytes, 10), 4);  // hull tech
    EXPECT_TRUE(test::ChecksumMatches(game(), RecordKind::Starbase, test::kHome, bytes));
    // The money belongs to the planet record, so a purchase has to write two records, the base's
    // and the planet's.
    EXPECT_EQ(test::PlanetOnDisk(game(), test::kHome).Megacredits, 4700);

    // No: the bar moved to 7 goes back to the level, nothing is bought.
    {
        test::ScriptedMsgBox answers({MsgAnswer::No});
        // Moving the bar asks the question by itself. Putting it back to 1 moves it a second time,
        // and the count of one shows that this does not ask again.
        screen.scrollEngines->SetValue(7);
        EXPECT_EQ(answers.requests().size(), 1u);
    }
    EXPECT_EQ(screen.scrollEngines->Value(), 1);
    EXPECT_EQ(CurrentRecords().WorkBase.EngineTech, 1);
    // Dragged to 7 and Yes: one level.
    {
        test::ScriptedMsgBox answers({MsgAnswer::Yes});
        screen.scrollEngines->SetValue(7);
    }
    // The position of the bar only says that a level is wanted: from 1 to 7 still buys one level,
    // at the price of one.
    EXPECT_EQ(CurrentRecords().WorkBase.EngineTech, 2);
    // Lowering a level is undone.
    screen.scrollHulls->SetValue(1);
    // No answers are scripted at this point, so the bar must return to 4 without a question.
    EXPECT_EQ(screen.scrollHulls->Value(), 4);
    EXPECT_EQ(CurrentRecords().WorkBase.HullTech, 4);

    // Too little money: the refusal, nothing asked.
    CurrentRecords().WorkPlanet.Megacredits = 50;
    // No answer is needed because the refusal is only a notice, but it is recorded like a
    // question. With torpedo tech at 1 the next level costs 100, and the planet holds 50.
    test::ScriptedMsgBox answers({});
    Key('t');
    ASSERT_EQ(answers.requests().size(), 1u);
    EXPECT_EQ(answers.requests()[0].prompt, "Not enough money.");
    EXPECT_EQ(CurrentRecords().WorkBase.TorpedoTech, 1);
}

TEST_F(BaseScreenWindowTest, TheTopLevelIsStillOfferedButNotSold) {
    Load();
    frmSbase& screen = Open();
    // Set directly in the working copy, so the level on disk at the end also shows that the copy
    // was written.
    CurrentRecords().WorkBase.BeamTech = 10;
    // Cleared so that the comparison below sees only the sounds of this one key.
    race->sounds.clear();
    {
        test::ScriptedMsgBox answers({MsgAnswer::Yes});
        Key('w');
        ASSERT_EQ(answers.requests().size(), 1u);
        EXPECT_EQ(answers.requests()[0].prompt, "Tech Upgrade Cost  1000mc  Do you wish to spend this?");
    }
    // After the Yes, the purchase is refused by a sound alone; the single recorded request above
    // shows that no second message appears.
    EXPECT_EQ(race->sounds, std::vector<int>{kRefusedSound});
    EXPECT_EQ(CurrentRecords().WorkBase.BeamTech, 10);
    EXPECT_EQ(CurrentRecords().WorkPlanet.Megacredits, 5000);
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).BeamTech, 10);  // written unchanged
    EXPECT_EQ(SbaseText(screen.lblMoney), "MC: " + ThousandsForm(5000));
}

TEST_F(BaseScreenWindowTest, WithNoBaseLeftTheScreenHidesAndTheBuildWindowCloses) {
    Load();
    frmSbase& screen = Open();
    screen.cbBuildNew->Press();
    ASSERT_TRUE(frmMakeShip::IsLoaded());
    // A record index of 0 means that a planet has no base. Both bases of this universe are taken
    // away, so the refresh has none to move on to.
    for (std::int16_t id : {test::kHome, test::kOutpost}) CurrentRaceTables().planets[id].BaseRecordIndex = 0;
    starbases::RefreshBaseScreen();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Hidden);
    EXPECT_FALSE(frmMakeShip::IsLoaded());
    // The search that finds nothing leaves the current planet where it was.
    EXPECT_EQ(Current(), test::kHome);
}

// The Starbase button writes the current planet's base back before it looks
// for a base to show: a race that has just lost its last base (the home
// planet taken, the outpost's base destroyed) still gets its edit on disk,
// and no screen opens.
TEST_F(BaseScreenWindowTest, ARaceWithoutBasesStillHasTheCurrentBaseWritten) {
    Load();
    test::SelectBase(test::kHome);
    // Changed in the working copy only, so the file can hold 3 at the end only if opening the
    // screen wrote it.
    CurrentRecords().WorkBase.Mission = 3;
    auto& planets = CurrentRaceTables().planets;
    // Gives some other race from 1 to 11, whichever race is loaded: race 3 yields 4, and race 11
    // wraps round to 1. The planet keeps its base record, so ownership alone rules it out for the
    // screen.
    planets[test::kHome].Owner = static_cast<std::int16_t>(CurrentSession().race % 11 + 1);
    planets[test::kOutpost].BaseRecordIndex = 0;
    starbases::ShowBaseScreen();
    EXPECT_NE(OpenState(Screen::Starbase), ScreenState::Open);
    // Holds both when the window was never loaded and when it was loaded without being shown;
    // reading the default window before asking IsLoaded could create one.
    EXPECT_FALSE(frmSbase::IsLoaded() && frmSbase::Default().isVisible());
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).Mission, 3);
}

// "0" adds ten and "1" adds one, like the two buttons. Each successful order is written at once,
// without closing the screen.
TEST_F(BaseScreenWindowTest, DefenceButtonsAndKeysStopAtTwoHundred) {
    Load();
    frmSbase& screen = Open();
    Key('0');
    EXPECT_EQ(SbaseText(screen.lblDefense), " 30");
    Key('1');
    EXPECT_EQ(SbaseText(screen.lblDefense), " 31");
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).Defense, 31);
    // Each unit of defence costs 10 megacredits and 1 duranium, so the eleven bought here take 110
    // and 11.
    EXPECT_EQ(test::PlanetOnDisk(game(), test::kHome).Megacredits, 5000 - 110);
    EXPECT_EQ(test::PlanetOnDisk(game(), test::kHome).Duranium, 1000 - 11);

    CurrentRecords().WorkBase.Defense = 195;
    race->sounds.clear();
    screen.cmdD10->Press();
    // Ten more would make 205. The order is refused as a whole and is not cut down to the 5 that
    // would still fit.
    EXPECT_EQ(CurrentRecords().WorkBase.Defense, 195);
    EXPECT_EQ(race->sounds, std::vector<int>{kRefusedSound});
    // Five presses reach 200, and the sixth must leave it there.
    for (int i = 0; i < 6; ++i) screen.cmdDefense->Press();
    EXPECT_EQ(CurrentRecords().WorkBase.Defense, 200);
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).Defense, 200);
    // The refresh disables both; the keys then do nothing.
    starbases::RefreshBaseScreen();
    EXPECT_FALSE(screen.cmdD10->isEnabled());
    EXPECT_FALSE(screen.cmdDefense->isEnabled());
    // Drops the sounds of the presses above, so the empty list below shows that the keys do not
    // even give the refusal sound.
    race->sounds.clear();
    Key('1');
    Key('0');
    EXPECT_TRUE(race->sounds.empty());
}

TEST_F(BaseScreenWindowTest, ShipyardOrderWithThePickerAndReset) {
    Load();
    frmSbase& screen = Open();
    // Collects the mode text of each call of the picker; the list is compared once, after the
    // first choice.
    std::vector<std::string> modes;
    // Replaces the ship picker for as long as `pick` lives, so no dialog opens and the freighter
    // is chosen at once.
    auto pick = test::Override(&ships::PickShip, [&](std::string_view mode, std::int16_t around) {
        modes.emplace_back(mode);
        EXPECT_EQ(around, test::kCarrier);  // the highest own ship there
        return ships::ShipPick{test::kFreighter};
    });
    // Setting the index does not make Qt emit `activated`, which belongs to a choice by the user,
    // so the signal is sent by hand. The mission list needs no such step: its tests only set the
    // index.
    const auto choose = [&](int index) {
        screen.cbFixRecycle->SetListIndex(index);
        Q_EMIT screen.cbFixRecycle->activated(index);
    };
    // Entry 1 is "Recycle" and stores action 2, entry 0 is "Fix/Crew" and stores action 1, and
    // entry 2 clears the order. The stored number is therefore not the list index.
    choose(1);
    EXPECT_EQ(modes, std::vector<std::string>{"sbaseX"});
    EXPECT_EQ(SbaseText(screen.lblFixRecycle), "Recycle");
    EXPECT_EQ(SbaseText(screen.lblShipname), test::ShipOnDisk(game(), test::kFreighter).Name);
    // The name keeps the full twenty characters of the ship record and is not trimmed for the
    // label.
    EXPECT_EQ(SbaseText(screen.lblShipname).size(), 20u);
    EXPECT_EQ(CurrentRecords().WorkBase.ShipyardShip, test::kFreighter);
    EXPECT_EQ(CurrentRecords().WorkBase.ShipyardAction, 2);
    screen.cmdClose->Press();
    const Bytes bytes = test::BaseBytesOnDisk(game(), test::kHome);
    // The ship and the action lie side by side in the raw record, at offsets 136 and 138, and
    // closing the screen writes them.
    EXPECT_EQ(test::FieldAt(bytes, 136), test::kFreighter);
    EXPECT_EQ(test::FieldAt(bytes, 138), 2);

    Open();
    EXPECT_EQ(SbaseText(screen.lblFixRecycle), "Recycle");
    EXPECT_EQ(platform::ToAnsi(screen.cbFixRecycle->Text()), "Recycle");
    // The reset has to clear the ship together with the action, so that neither label has anything
    // to show.
    choose(2);
    EXPECT_EQ(CurrentRecords().WorkBase.ShipyardShip, 0);
    EXPECT_EQ(CurrentRecords().WorkBase.ShipyardAction, 0);
    EXPECT_EQ(SbaseText(screen.lblFixRecycle), "");
    EXPECT_EQ(SbaseText(screen.lblShipname), "");

    // The picker closed without a choice leaves the order alone.
    auto none = test::Override(&ships::PickShip, [](std::string_view, std::int16_t) { return ships::ShipPick{}; });
    // Entry 0 would set action 1, but an empty pick must stop before anything is stored, so the
    // action stays 0 from the reset.
    choose(0);
    EXPECT_EQ(CurrentRecords().WorkBase.ShipyardAction, 0);
}

// Each sale turns supplies into megacredits one for one. From 250 the first sale takes 150 and
// leaves 100, which makes 5150 megacredits.
TEST_F(BaseScreenWindowTest, SellingSuppliesKeepsAHundred) {
    Load();
    frmSbase& screen = Open();
    race->sounds.clear();
    Key('$');
    EXPECT_EQ(race->sounds, std::vector<int>{kSaleSound});
    EXPECT_EQ(CurrentRecords().WorkPlanet.Supplies, 100);
    EXPECT_EQ(SbaseText(screen.lblEleS), "Sup: " + ThousandsForm(100));
    EXPECT_EQ(SbaseText(screen.lblMoney), "MC: " + ThousandsForm(5150));
    // The race table counts the supplies sold, apart from the records that hold the supplies and
    // the money.
    EXPECT_EQ(CurrentRaceTables().planets[test::kHome].SuppliesSold, 150);
    EXPECT_EQ(test::PlanetOnDisk(game(), test::kHome).Supplies, 100);
    // The hundred is kept only while there is more than that: at exactly 100 a second sale takes
    // the rest.
    Key('$');
    EXPECT_EQ(CurrentRecords().WorkPlanet.Supplies, 0);
    race->sounds.clear();
    Key('$');
    // With nothing left to sell the key is ignored, without a sale sound or a refusal.
    EXPECT_TRUE(race->sounds.empty());
}

// With two bases, a step either way lands on the other one, so this checks that each key and
// button steps and that each base is written and read. The next test tells the directions apart.
TEST_F(BaseScreenWindowTest, StepsBetweenTheBasesBothWaysAndWraps) {
    Load();
    frmSbase& screen = Open();
    // Set only on the screen, so the step itself must carry it to disk before the other base is
    // read over it.
    screen.cbPrimOrder->SetListIndex(2);
    KeyCode(Qt::Key_PageUp);
    EXPECT_EQ(Current(), test::kOutpost);
    EXPECT_EQ(SbaseText(screen.lblID), "#  20");
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).Mission, 2);  // the base left is written
    EXPECT_EQ(screen.cbPrimOrder->ListIndex(), 0);
    Key('+');
    EXPECT_EQ(Current(), test::kHome);
    // The 2 is read back from the stored base, after the outpost had shown its own 0.
    EXPECT_EQ(screen.cbPrimOrder->ListIndex(), 2);
    KeyCode(Qt::Key_PageDown);
    EXPECT_EQ(Current(), test::kOutpost);
    Key('-');
    EXPECT_EQ(Current(), test::kHome);
    screen.spnBase->PressDown();
    EXPECT_EQ(Current(), test::kOutpost);
    screen.spnBase->PressUp();
    EXPECT_EQ(Current(), test::kHome);

    // Stepping closes the build order window before the next base is read.
    screen.cbBuildNew->Press();
    ASSERT_TRUE(frmMakeShip::IsLoaded());
    Key('+');
    EXPECT_FALSE(frmMakeShip::IsLoaded());
}

TEST_F(BaseScreenWindowTest, StepsOntoTheBaseRightBesideAndBasesAtPlanetsOneAndFiveHundred) {
    test::Universe universe = test::StarbaseUniverse();  // bases at 10 and 20, none at 30
    // Together with the two already there, the bases stand at 1, 10, 11, 20 and 500: two direct
    // neighbours, and both ends of the planet range.
    for (std::int16_t id : {1, 11, 500}) {
        universe.addPlanet(id);
        universe.addStarbase(id);
    }
    Load(universe);
    frmSbase& screen = Open(test::kHome);
    ASSERT_EQ(Current(), test::kHome);
    const auto plus = [] { Key('+'); };
    const auto minus = [] { Key('-'); };
    const auto pageUp = [] { KeyCode(Qt::Key_PageUp); };
    const auto pageDown = [] { KeyCode(Qt::Key_PageDown); };
    // Holds the key to press, its name for the failure message, and the planet expected
    // afterwards.
    struct Step {
        std::function<void()> press;
        const char* name;
        std::int16_t expected;
    };
    // Each step starts from where the one before it ended, so the rows cannot be reordered. From
    // 10 the path is 11, 10, 1, 500, 20, 500, 1, 10, 1.
    const Step steps[] = {
        {plus, "+", 11},  {minus, "-", 10},                 // the base right above and back
        {minus, "-", 1},  {minus, "-", 500},                // down to planet 1, then across the wrap
        {pageDown, "Page Down", 20},                        // the colony at 30 has no base
        {pageUp, "Page Up", 500}, {plus, "+", 1},           // up across the wrap onto planet 1
        {pageUp, "Page Up", 10},  {pageDown, "Page Down", 1},
    };
    for (const Step& step : steps) {
        // Taken before the key is pressed, because the message must name the planet the step came
        // from.
        const std::int16_t left = Current();
        step.press();
        // A wrong landing ends the test here, since every later row counts on this position.
        ASSERT_EQ(Current(), step.expected) << step.name << " from " << left;
        EXPECT_EQ(SbaseText(screen.lblID), "# " + StrForm(step.expected));
        // The working record must have changed along with the current planet; otherwise later
        // orders would go to the base just left.
        EXPECT_EQ(CurrentRecords().WorkBase.Id, step.expected);
    }
}

TEST_F(BaseScreenWindowTest, TheBuildOrderSummaryFollowsTheBase) {
    test::Universe universe = test::StarbaseUniverse();
    // Finds the home base in either of the first two places, so the order of the list does not
    // matter. It is a reference into `universe`, and the order must be filled in before Load makes
    // the race from it.
    StarbaseRecord& home = universe.starbases[0].Id == test::kHome ? universe.starbases[0] : universe.starbases[1];
    home.BuildOrder.HullSlot = 1;
    home.BuildOrder.EngineType = 1;
    home.BuildOrder.BeamCount = 0;
    Load(universe);
    frmSbase& screen = Open();
    // The expected texts are worked out from the record as loaded, so this checks that the screen
    // passes them on, not how they are worded.
    const BuildOrderSummary expected = DescribeBuildOrder(CurrentRecords().WorkBase.BuildOrder, CurrentSpecTables());
    // Without an order the texts would have nothing to show, and comparing them would prove
    // little.
    ASSERT_TRUE(expected.ordered);
    EXPECT_EQ(SbaseText(screen.lbHull), expected.hull);
    EXPECT_EQ(SbaseText(screen.lbEngins), expected.engine);
    EXPECT_EQ(platform::ToAnsi(screen.imgBuild->toolTip()), expected.toolTip);
    Key('+');
    // The outpost has no build order, so the texts, the tool tip and the picture left by the home
    // base must all be cleared.
    EXPECT_EQ(SbaseText(screen.lbHull), "");
    EXPECT_TRUE(screen.imgBuild->toolTip().isEmpty());
    EXPECT_FALSE(screen.imgBuild->HasPicture());
}

TEST_F(BaseScreenWindowTest, JumpsToTheOtherWindows) {
    Load();
    frmSbase& screen = Open();
    // The replacements below note their name and arguments here in the order they are called, so
    // one comparison checks which window each key opens and with which id.
    std::vector<std::string> calls;
    auto pick = test::Override(&ships::PickShip, [&](std::string_view mode, std::int16_t) {
        calls.push_back("pick " + std::string(mode));
        return ships::ShipPick{test::kFreighter};
    });
    auto scan = test::Override(&ships::ShowVisualScan, [&](std::int16_t id) { calls.push_back("scan " + std::to_string(id)); });
    auto chart = test::Override(&chart::FindOnChart, [&](std::int16_t kind, std::int32_t id) {
        calls.push_back("chart " + std::to_string(kind) + " " + std::to_string(id));
    });
    auto note = test::Override(&messages::ShowNoteWindow, [&](std::int16_t id) { calls.push_back("note " + std::to_string(id)); });
    auto mineral = test::Override(&planets::ShowMineralDetection, [&](std::int16_t id) {
        calls.push_back("mineral " + std::to_string(id));
    });
    auto structures = test::Override(&planets::ShowStructures, [&] { calls.push_back("structures"); });
    auto planet = test::Override(&planets::RefreshPlanetScreen, [&] { calls.push_back("planet"); });
    auto code = test::Override(&ships::AskFriendlyCode,
                               [&](ships::CodeFor target, std::string_view shown, const platform::Form*) {
                                   EXPECT_EQ(target, ships::CodeFor::Starbase);
                                   // The code is passed on with its trailing blank, all three
                                   // characters of it.
                                   EXPECT_EQ(shown, "10 ");
                                   return std::optional<std::string>("xyz");
                               });
    test::HelpTopicRecorder help;

    // "v" accounts for the first two entries, as it asks for a ship and then scans it: the
    // freighter, whose id is 5. The chart button and the next four keys add one entry each, and
    // "?" goes to the help recorder.
    Key('v');
    screen.cmdChart->Press();
    Key('\'');
    Key('d');
    Key('j');
    Key('p');
    Key('?');
    EXPECT_EQ(calls, (std::vector<std::string>{"pick vscanpX", "scan 5", "chart 3 10", "note 10", "mineral 10",
                                               "structures", "planet"}));
    EXPECT_EQ(help.topics, std::vector<std::int32_t>{66});
    // The planet screen counts as open even though its refresh is replaced here.
    EXPECT_EQ(OpenState(Screen::Planet), ScreenState::Open);

    Key('f');
    EXPECT_EQ(SbaseText(screen.lblFcode), " xyz");
    // The friendly code is part of the planet record and is written as soon as it is given.
    EXPECT_EQ(test::PlanetOnDisk(game(), test::kHome).FriendlyCode, "xyz");

    // "s": the ship screen on the ship chosen among the two at the base.
    calls.clear();
    auto shipRefresh = test::Override(&ships::RefreshShipScreen, [&] { calls.push_back("ship"); });
    // The scan map and the navigation are replaced by nothing, so that opening the ship screen
    // leaves only its refresh in the list.
    auto shipMap = test::Override(&ships::DrawShipScanMap, [] {});
    auto shipNav = test::Override(&ships::ShowShipNavigation, [] {});
    Key('s');
    // Each use of the picker has a mode text of its own: "xjumpX" here, "vscanpX" for the scan and
    // "loadftX" for loading.
    EXPECT_EQ(calls, (std::vector<std::string>{"pick xjumpX", "ship"}));
    EXPECT_EQ(CurrentRecords().CurrentShipId, test::kFreighter);
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Open);

    // "l": the loading window for the chosen ship.
    calls.clear();
    int loads = 0;
    auto loading = test::Override(&starbases::ShowLoadTorpedoes, [&] { ++loads; });
    Key('l');
    // Loading also goes to the ship screen on the chosen ship before its window opens.
    EXPECT_EQ(calls, (std::vector<std::string>{"pick loadftX", "ship"}));
    EXPECT_EQ(loads, 1);
    // "b": the torpedo window, after which the money shows as the screen's
    // refresh shows it.
    int builds = 0;
    auto building = test::Override(&starbases::ShowAmmunitionBuilding, [&] { ++builds; });
    Key('b');
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(SbaseText(screen.lblMoney), "MC:  5,000");
}

TEST_F(BaseScreenWindowTest, HomeBringsTheRaceWindowsForward) {
    Load();
    Open();
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    KeyCode(Qt::Key_Home);
    EXPECT_EQ(forward, 1);
}

TEST_F(BaseScreenWindowTest, TheMapPointGoesToAnotherBase) {
    Load(NearOutpostUniverse());
    frmSbase& screen = Open();
    // The point starts on the home planet, so both the button and its key must do nothing.
    EXPECT_FALSE(screen.cmdX->isEnabled());
    Key('x');
    EXPECT_EQ(Current(), test::kHome);

    // A left click near the outpost puts the point on it.
    const int x = screen.PicMap->ScaleWidth() / 2 + 28;
    const int y = screen.PicMap->ScaleHeight() / 2 + 1;
    ClickMap(screen, Qt::LeftButton, x, y);
    EXPECT_EQ(Openers().scan.ScanPointDx, 30);
    EXPECT_EQ(Openers().scan.ScanPointDy, 0);
    EXPECT_EQ(SbaseText(screen.lblScan), Trim(GetPlanetName(test::kOutpost)));
    EXPECT_EQ(SbaseText(screen.lblDistance), "30.00 Light Years");
    ASSERT_TRUE(screen.cmdX->isEnabled());
    // The jump goes to this remembered planet, which is set when the point falls on another base.
    EXPECT_EQ(CurrentStarbaseScreen().JumpTargetPlanet, test::kOutpost);
    // Set just before the jump, to show that the base being left is written as it is when
    // stepping.
    screen.cbPrimOrder->SetListIndex(6);
    Key('X');
    EXPECT_EQ(Current(), test::kOutpost);
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).Mission, 6);
    // The offsets count from the base shown, so after the jump the point starts again at the
    // middle, on the new base.
    EXPECT_EQ(Openers().scan.ScanPointDx, 0);
    EXPECT_EQ(SbaseText(screen.lblID), "#  20");

    // The middle button presses the jump when it is enabled.
    ClickMap(screen, Qt::LeftButton, screen.PicMap->ScaleWidth() / 2 - 29, screen.PicMap->ScaleHeight() / 2);
    // Seen from the outpost the home planet lies 30 to the left, so a click at 29 to the left was
    // drawn onto it.
    ASSERT_TRUE(screen.cmdX->isEnabled());
    // Where the middle button is pressed does not matter: the corner at 0, 0 still jumps to the
    // planet chosen by the left click.
    ClickMap(screen, Qt::MiddleButton, 0, 0);
    EXPECT_EQ(Current(), test::kHome);
}

// On the base's own planet the jump button is off, and stays off when the
// screen is shown again (the structures window opened and closed): it never
// goes to the base the map pointed at before.
TEST_F(BaseScreenWindowTest, TheJumpGoesOnlyToTheBaseAtThePoint) {
    Load(NearOutpostUniverse());
    frmSbase& screen = Open();
    const int midX = screen.PicMap->ScaleWidth() / 2;
    const int midY = screen.PicMap->ScaleHeight() / 2;
    // Gives the jump a target first; without one, the checks below would pass even if an old
    // target were kept.
    ClickMap(screen, Qt::LeftButton, midX + 28, midY + 1);
    ASSERT_TRUE(screen.cmdX->isEnabled());
    ClickMap(screen, Qt::LeftButton, midX, midY);
    ASSERT_EQ(Openers().scan.ScanPointDx, 0);
    ASSERT_FALSE(screen.cmdX->isEnabled());
    // Set up before the key is pressed, so that the structures window is closed by its own "g"
    // once it shows. The real window is used here because its opening and closing make the
    // starbase screen show itself again.
    WhenShown<frmBuild>([](frmBuild& structures) { test::TypeChar(structures, 'g'); });
    Key('j');
    test::ProcessEvents();
    ASSERT_FALSE(frmBuild::IsLoaded() && frmBuild::Default().isVisible());
    EXPECT_FALSE(screen.cmdX->isEnabled()) << "the point still lies on the base's own planet";
    // The key and the middle button both reach the jump, so both are tried while it is disabled.
    Key('x');
    ClickMap(screen, Qt::MiddleButton, 0, 0);
    EXPECT_EQ(Current(), test::kHome);
    EXPECT_EQ(SbaseText(screen.lblID), "#  10");
}

// The mission and the shipyard order given on the screen stay the base's
// whichever way the planet screen then shows the planet (opened by the
// planet key or the race window's Planets button, or showing the base again
// by its starbase key): the file holds them after the screen's Escape, the
// screen opened again shows them and the compiled turn carries them.
TEST_F(BaseScreenWindowTest, TheBasesOrdersSurviveThePlanetScreen) {
    // `planetScreenFirst` is needed for the last way, whose key is typed into the planet screen
    // and so requires that screen to be open beforehand.
    struct Way {
        const char* name;
        bool planetScreenFirst;
        std::function<void()> go;
    };
    const Way ways[] = {
        {"the starbase screen's planet key", false, [] { Key('p'); }},
        {"the race window's Planets button", false, [] { frmRace::Default().cmdPlanet->Press(); }},
        {"the planet screen's starbase key", true, [] { test::TypeChar(frmPlanet::Default(), 'b'); }},
    };
    const std::string refuel = BaseMissionName(1);
    // Every pass makes its own race and clears everything at its end, because SetUp and TearDown
    // run only once for the whole test.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Load();
        if (way.planetScreenFirst) {
            test::SelectBase(test::kHome);
            planets::ShowPlanetScreen();
        }
        frmSbase& screen = Open();
        ASSERT_EQ(Current(), test::kHome);
        {
            auto pick = test::Override(&ships::PickShip, [](std::string_view, std::int16_t) {
                return ships::ShipPick{test::kFreighter};
            });
            screen.cbPrimOrder->SetListIndex(1);
            // Entry 0 is "Fix/Crew", stored as action 1. The picker is replaced only within this
            // block, since the rest of the pass picks no ship.
            screen.cbFixRecycle->SetListIndex(0);
            Q_EMIT screen.cbFixRecycle->activated(0);
        }
        const std::string freighter = SbaseText(screen.lblShipname);
        ASSERT_EQ(SbaseText(screen.lblFixRecycle), "Fix/Crew");
        ASSERT_FALSE(freighter.empty());

        way.go();
        test::ProcessEvents();
        ASSERT_TRUE(IsOpen(Screen::Planet));
        // Compares the text of the chosen entry, so a refilled list would have to show the same
        // mission again and not merely keep its index.
        EXPECT_EQ(platform::ToAnsi(screen.cbPrimOrder->List(screen.cbPrimOrder->ListIndex())), refuel);
        // Goes to the starbase screen although the planet screen is open by now, because closing
        // it is what must not write older orders over the new ones.
        KeyCode(Qt::Key_Escape);
        const StarbaseRecord stored = test::BaseOnDisk(game(), test::kHome);
        EXPECT_EQ(stored.Mission, 1);
        EXPECT_EQ(stored.ShipyardAction, 1);
        EXPECT_EQ(stored.ShipyardShip, test::kFreighter);

        Open();
        EXPECT_EQ(screen.cbPrimOrder->ListIndex(), 1);
        EXPECT_EQ(SbaseText(screen.lblFixRecycle), "Fix/Crew");
        EXPECT_EQ(SbaseText(screen.lblShipname), freighter);
        // Both screens are closed and the starbase screen unloaded before the race is left; the
        // turn is then compiled from the files, so it shows what was really stored.
        Key('g');
        frmPlanet::Default().cmdClose->Press();
        ASSERT_TRUE(frmSbase::UnloadDefault());
        race->leave();
        const test::DecodedTurn turn = test::CompileCargoTurn(game());
        for (TurnCode code : {TurnCode::BaseSetMission, TurnCode::BaseSetShipyardAction, TurnCode::BaseSetShipyardShip})
            EXPECT_NE(test::FindCommand(turn, static_cast<int>(code), test::kHome), nullptr) << static_cast<int>(code);

        // Windows go before the race they show, as in TearDown. After the last pass TearDown finds
        // no screen loaded and a null race, for which reset does nothing.
        test::UnloadAllWindows();
        race.reset();
        test::ResetProgramState();
    }
}

TEST_F(BaseScreenWindowTest, ACompiledTurnCarriesTheOrdersGivenOnTheScreen) {
    Load();
    frmSbase& screen = Open();
    {
        // One Yes for each of the two tech questions, engine first and beam second; raising the
        // defence asks nothing.
        test::ScriptedMsgBox answers({MsgAnswer::Yes, MsgAnswer::Yes});
        Key('e');
        Key('w');
    }
    Key('0');
    screen.cbPrimOrder->SetListIndex(5);
    Key('g');
    ASSERT_TRUE(frmSbase::UnloadDefault());
    race->leave();
    const test::DecodedTurn turn = test::CompileCargoTurn(game());
    for (TurnCode code : {TurnCode::BaseSetDefense, TurnCode::BaseSetEngineTech, TurnCode::BaseSetBeamTech,
                          TurnCode::BaseSetMission, TurnCode::PlanetSetMegacredits, TurnCode::PlanetSetDuranium}) {
        EXPECT_NE(test::FindCommand(turn, static_cast<int>(code), test::kHome), nullptr) << static_cast<int>(code);
    }
    // Hull tech was not bought, so the turn must hold no command for it: only what changed is
    // sent.
    EXPECT_EQ(test::FindCommand(turn, static_cast<int>(TurnCode::BaseSetHullTech), test::kHome), nullptr);
}

TEST_F(BaseScreenWindowTest, TheMissionPickerSetsTheBasesMission) {
    Load();
    Open();
    // Starts from a mission other than the one picked, so that the 0 found afterwards is a real
    // change.
    CurrentRecords().WorkBase.Mission = 4;
    // Prepared before the dialog is asked for, because AskBaseMission returns only once an answer
    // has been given.
    WhenShown<frmSBMission>([](frmSBMission& dialog) { dialog.cmdMission(0)->Press(); });
    // The result is the number of the button pressed. Mission 0 is a proper answer and must not be
    // confused with the empty result of a dialog that was closed.
    EXPECT_EQ(AskBaseMission(), 0);
    EXPECT_EQ(CurrentRecords().WorkBase.Mission, 0);
    CurrentRecords().WorkBase.Mission = 4;
    WhenShown<frmSBMission>([](frmSBMission& dialog) {
        EXPECT_EQ(dialog.Caption(), "Starbase Mission");
        EXPECT_EQ(platform::ToAnsi(dialog.cmdMission(6)->Caption()), BaseMissionName(6));
        dialog.close();
    });
    // Closing the dialog gives no value and leaves the mission at 4.
    EXPECT_EQ(AskBaseMission(), std::nullopt);
    EXPECT_EQ(CurrentRecords().WorkBase.Mission, 4);
}

}  // namespace
}  // namespace vk
