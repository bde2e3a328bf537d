// The combat simulator window, driven as a player drives it: opened from
// the player, its boxes typed into, hulls, races and weapons chosen, a ship
// or a planet battle run with its keys and played by the player.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "combat/battle.h"
#include "combat/combat_rules.h"
#include "combat/simulator.h"
#include "combat/ui/combat_window_fixture.h"
#include "shell/shell_state.h"
#include "store/race_kinds.h"
#include "store/spec_tables.h"
#include "support/ui/list_clicks.h"

namespace vk {
namespace {

// Drives the combat simulator window by keys, clicks and list choices, then compares what its
// boxes show, what its inputs hold and what battle the player receives. Each test opens the
// simulator from the player's button. Typed text and chosen lines end up in the window's
// SimInputs, from which a run builds a VcrRecord that the player window then replays by hand-given
// ticks. Letter keys work as commands when the focus is on a list, so tests move it there after
// typing into a box. A run merely hides the simulator, while closing unloads it.
class SimWindowTest : public test::CombatWindowTest {
protected:
    frmSIM& OpenSimulator() {
        OpenPlayer().cmdSIM->Press();
        return frmSIM::Default();
    }
    // Types `keys` into a box, replacing its text, as the player does.
    static void TypeInto(frmSIM& w, SimBox box, const QString& keys) {
        // Keys typed at the window go to whatever has the focus, and selecting the old text makes
        // the first key replace it rather than add to it.
        w.Box(box).setFocus();
        w.Box(box).SelectAll();
        Type(w, keys);
    }
    static std::string Text(frmSIM& w, SimBox box) { return w.Box(box).Text().toStdString(); }
};

TEST_F(SimWindowTest, OpensFromThePlayerWithItsDefaults) {
    frmSIM& w = OpenSimulator();
    EXPECT_EQ(w.Caption(), "SIM");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(OpenState(Screen::CombatSimulator), ScreenState::Open);
    ASSERT_EQ(w.side(1).lstShips->ListCount(), 105);
    EXPECT_EQ(w.side(2).lstShips->ListCount(), 105);
    EXPECT_TRUE(w.side(1).lstShips->List(4).endsWith("                   ( 5 )"));
    EXPECT_EQ(w.side(1).lstRace->ListCount(), 11);
    EXPECT_EQ(w.side(2).cmbBeam->ListCount(), 10);
    EXPECT_EQ(w.side(1).cmbTorp->ListIndex(), -1) << "the defaults show no choice";
    const std::pair<SimBox, const char*> defaults[] = {
        {SimBox::Damage1, "0"},  {SimBox::Shield2, "100"}, {SimBox::Crew1, "2000"},  {SimBox::Beam2, "10"},
        {SimBox::Torp1, "10"},   {SimBox::Fish2, "900"},   {SimBox::Engine1, "9"},   {SimBox::Bonus, "0"},
        {SimBox::Defense, "0"},  {SimBox::PShield, "100"}, {SimBox::BDefense, "0"}, {SimBox::BBeamTech, "10"},
        {SimBox::BFighters, "60"}};
    for (const auto& [box, text] : defaults) EXPECT_EQ(Text(w, box), text);
    EXPECT_EQ(w.Inputs().side.Left.Owner, 3);
    EXPECT_EQ(w.Inputs().side.Right.Owner, 4);
    // The weapon types are already 10 in the inputs although the combo boxes show no choice.
    EXPECT_EQ(w.Inputs().side.Left.BeamType, 10);
    EXPECT_EQ(w.Inputs().side.Right.TorpType, 10);
    EXPECT_EQ(w.Inputs().side.Left.Crew, 2000);
    EXPECT_TRUE(w.panPlanet->isHidden());
    EXPECT_FALSE(w.panShip2->isHidden());
    EXPECT_EQ(w.chkStarBase->Value(), 1);
    EXPECT_EQ(w.chkPfg->Value(), 0);
}

// What the player types is corrected by the box's rule and stored.
TEST_F(SimWindowTest, TypedNumbersAreHeldToTheBoxesRules) {
    frmSIM& w = OpenSimulator();
    struct Case {
        SimBox box;
        const char* typed;
        const char* shown;
        std::int16_t stored;
    };
    // An out-of-range value is not always moved to the nearest limit: -9999 crew becomes 9000, 950
    // base defense becomes 0 and 101 beam tech becomes 10. Negative damage is allowed, so -20
    // stays, and text that is no number gives the engine box its default 9. No Enter or change of
    // focus follows the typing, so the correction must come with the keys themselves.
    const Case cases[] = {
        {SimBox::Crew1, "12345", "9000", 9000},  {SimBox::Crew2, "9500", "9000", 9000},
        {SimBox::Crew1, "-9999", "9000", 9000},  {SimBox::Bonus, "500", "300", 300},
        {SimBox::Damage1, "200", "150", 150},    {SimBox::Damage2, "-20", "-20", -20},
        {SimBox::BDefense, "950", "0", 0},       {SimBox::BBeamTech, "50", "50", 50},
        {SimBox::BBeamTech, "101", "10", 10},    {SimBox::Engine1, "x", "9", 9},
        {SimBox::Engine2, "4", "4", 4},          {SimBox::Fish1, "77", "77", 77},
        {SimBox::Shield1, "120", "100", 100},
    };
    for (const Case& c : cases) {
        SimInputs inputs = w.Inputs();
        TypeInto(w, c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(Text(w, c.box), c.shown) << c.typed;
        // The inputs are copied again because the copy taken before the typing still holds the old
        // value.
        EXPECT_EQ(SimBoxField(inputs = w.Inputs(), c.box), c.stored) << c.typed;
    }
    w.Box(SimBox::Engine1).SetText(QStringLiteral("0"));  // put there by other means than a key
    EXPECT_EQ(Text(w, SimBox::Engine1), "9");
}

TEST_F(SimWindowTest, ChosenHullRaceAndWeaponsFillTheInputs) {
    frmSIM& w = OpenSimulator();
    const HullSpec& hull = HullSpecOf(CurrentSpecTables(), 7);
    w.side(1).lstShips->SetListIndex(6);
    EXPECT_EQ(w.Inputs().HullLeft, 7);
    EXPECT_EQ(w.side(1).lblHull->text(), QString::fromStdString(hull.Name));
    EXPECT_EQ(w.Inputs().side.Left.BeamCount, std::min<int>(hull.BeamCount, 10));
    EXPECT_EQ(w.Inputs().side.Left.Crew, std::min<int>(hull.Crew, 9000));
    EXPECT_EQ(Text(w, SimBox::Torp1), std::to_string(std::min<int>(hull.TorpedoLaunchers, 10)));
    w.side(2).lstRace->SetListIndex(7);
    w.side(1).cmbBeam->SetListIndex(2);
    w.side(2).cmbTorp->SetListIndex(4);
    EXPECT_EQ(w.Inputs().side.Right.Owner, 8);
    EXPECT_EQ(w.Inputs().side.Left.BeamType, 3);
    EXPECT_EQ(w.Inputs().side.Right.TorpType, 5);
}

// Two different hulls clicked in the two ship lists: each side's boxes show
// its own hull's crew, beams, launchers and ammunition, whichever side was
// chosen last, and each side's inputs hold them.
TEST_F(SimWindowTest, EachSideShowsItsOwnHull) {
    frmSIM& w = OpenSimulator();
    struct Chosen {
        int side;
        int line;  // hull line + 1
        SimBox crew, beams, launchers, ammo;
    };
    const Chosen first{1, 6, SimBox::Crew1, SimBox::Beam1, SimBox::Torp1, SimBox::Fish1};
    const Chosen second{2, 8, SimBox::Crew2, SimBox::Beam2, SimBox::Torp2, SimBox::Fish2};
    const auto hullOf = [](const Chosen& c) -> const HullSpec& { return HullSpecOf(CurrentSpecTables(), c.line + 1); };
    // With equal crews, a box filled from the wrong side's hull would go unnoticed.
    ASSERT_NE(hullOf(first).Crew, hullOf(second).Crew);
    // Both orders are run on the same window, so the second pass also chooses each hull over an
    // earlier choice.
    for (const auto& order : {std::array{first, second}, std::array{second, first}}) {
        for (const Chosen& c : order) test::ClickListLine(*w.side(c.side).lstShips, c.line);
        for (const Chosen& c : order) {
            const SimHullTexts texts = HullBoxTexts(hullOf(c));
            // Comparing addresses works because c refers to the element inside order; a loop by
            // value would call both of them last.
            const std::string what = "side " + std::to_string(c.side) + ", chosen " +
                                     (&c == &order[0] ? "first" : "last");
            EXPECT_EQ(Text(w, c.crew), texts.crew) << what;
            EXPECT_EQ(Text(w, c.beams), texts.beams) << what;
            EXPECT_EQ(Text(w, c.launchers), texts.launchers) << what;
            EXPECT_EQ(Text(w, c.ammo), texts.ammo) << what;
            const VcrSide& side = c.side == 1 ? w.Inputs().side.Left : w.Inputs().side.Right;
            EXPECT_EQ(side.Crew, std::min<int>(hullOf(c).Crew, 9000)) << what;
            EXPECT_EQ(c.side == 1 ? w.Inputs().HullLeft : w.Inputs().HullRight, c.line + 1) << what;
        }
    }
}

// "r" runs the simulation: the simulator hides and the player plays the
// ship battle built from the inputs to the engine's end.
TEST_F(SimWindowTest, ShipBattleIsBuiltAndPlayedByThePlayer) {
    frmSIM& w = OpenSimulator();
    Type(w, QStringLiteral("r"));
    EXPECT_TRUE(w.isVisible()) << "no hulls chosen: nothing happens";
    w.side(1).lstShips->SetListIndex(0);
    w.side(2).lstShips->SetListIndex(1);
    TypeInto(w, SimBox::Damage2, QStringLiteral("55"));

    // The window's run draws from these numbers, and the expected battle is built from the same
    // two, so the two records can be compared. It is built before the run, from a copy of the
    // inputs.
    SetGeneralRandomNumbers({0.25, 0.7});
    SimInputs expectedInputs = w.Inputs();
    const VcrRecord expected = *BuildSimBattle(expectedInputs, CurrentSpecTables(), {0.25, 0.7});
    w.activateWindow();
    // The focus is still in the damage box after the typing; there the R would count as text and
    // not as the run command.
    w.side(1).lstShips->setFocus();
    Type(w, QStringLiteral("R"));
    EXPECT_FALSE(w.isVisible()) << "hidden after a run";
    EXPECT_TRUE(frmSIM::IsLoaded());
    // Hidden is not unloaded: the screen still counts as open, which is what lets the inputs
    // survive until the simulator is shown again.
    EXPECT_EQ(OpenState(Screen::CombatSimulator), ScreenState::Open);

    frmVCR& player = frmVCR::Default();
    const CombatRules rules = CombatRulesFromSpecs(CurrentSpecTables(), CurrentRaceKinds(), 3);
    // The same battle is played without any window, to give the final record and step count that
    // the player's replay has to reach.
    CombatState headless;
    headless.record = expected;
    ASSERT_TRUE(SetUpBattle(headless, rules));
    PlayBattleToEnd(headless, rules);
    // The seed matches the first random number times 100, plus 1: 0.25 gives 26, and the planet
    // battle's 0.5 gives 51.
    EXPECT_EQ(player.Player().State().record.Seed, 26);
    EXPECT_TRUE(player.lstVCR->isHidden());
    ASSERT_TRUE(player.timVCR->Enabled()) << "the handed battle plays at once";
    TickToTheEnd(player);
    EXPECT_EQ(player.Player().State().record, headless.record);
    EXPECT_EQ(player.Player().State().StepCount, headless.StepCount);

    // The simulator shows again with its inputs as they were.
    player.cmdSIM->Press();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Text(w, SimBox::Damage2), "55");
    EXPECT_EQ(w.Inputs().HullRight, 2);
}

// Damage typed into both sides' boxes, run with "r": the battle the player
// is handed keeps at most 10 less a tenth of the damage of each weapon, never
// fewer than none, and plays to its end. A carrier (hull 9: 9 bays, 10
// beams) meets a torpedo ship (hull 7: 7 launchers, 8 beams).
TEST_F(SimWindowTest, HeavyDamageLeavesNoWeaponsAndTheBattleStillPlays) {
    struct Row {
        const char* typed;
        const char* shown;
        std::int16_t bays, carrierBeams, launchers, beams;
    };
    // The tenth is a whole number: 55 takes 5 and leaves 5, 99 takes 9 and leaves 1, 101 takes 10
    // and leaves none. At 149 the sum would be -4, which is held at 0. Typing 999 is first cut to
    // 150 by the box.
    const Row rows[] = {
        {"55", "55", 5, 5, 5, 5},     {"99", "99", 1, 1, 1, 1},     {"101", "101", 0, 0, 0, 0},
        {"149", "149", 0, 0, 0, 0},   {"150", "150", 0, 0, 0, 0},   {"999", "150", 0, 0, 0, 0},
    };
    frmSIM& w = OpenSimulator();
    w.side(1).lstShips->SetListIndex(8);
    w.side(2).lstShips->SetListIndex(6);
    ASSERT_EQ(HullSpecOf(CurrentSpecTables(), 9).FighterBays, 9);
    ASSERT_EQ(HullSpecOf(CurrentSpecTables(), 7).TorpedoLaunchers, 7);
    frmVCR& player = frmVCR::Default();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // From the second row on, the run before has hidden the simulator; the button brings back
        // the same window with both hulls still chosen.
        if (!w.isVisible()) player.cmdSIM->Press();
        TypeInto(w, SimBox::Damage1, QString::fromLatin1(row.typed));
        TypeInto(w, SimBox::Damage2, QString::fromLatin1(row.typed));
        EXPECT_EQ(Text(w, SimBox::Damage2), row.shown);
        w.side(1).lstShips->setFocus();
        SetGeneralRandomNumbers({0.5, 0.1});
        Type(w, QStringLiteral("r"));
        ASSERT_FALSE(w.isVisible()) << "run";

        // The weapon counts are read before the first tick, while the record is still as it was
        // handed over.
        const VcrRecord& handed = player.Player().State().record;
        EXPECT_EQ(handed.Left.Bays, row.bays);
        EXPECT_EQ(handed.Left.BeamCount, row.carrierBeams);
        EXPECT_EQ(handed.Left.Launchers, 0);
        EXPECT_EQ(handed.Right.Bays, 0);
        EXPECT_EQ(handed.Right.Launchers, row.launchers);
        EXPECT_EQ(handed.Right.BeamCount, row.beams);
        TickToTheEnd(player);
        // TickToTheEnd also gives up after 20000 ticks, so the engine is asked whether the battle
        // really ended.
        EXPECT_EQ(player.Player().State().BattleRunning, 0);
    }
}

TEST_F(SimWindowTest, PlanetBattleIsBuiltFromThePlanetInputs) {
    frmSIM& w = OpenSimulator();
    w.side(1).lstShips->SetListIndex(0);
    w.side(1).lstShips->setFocus();
    // This first b comes while the second ship's panel still shows, so it must leave the base box
    // ticked.
    Type(w, QStringLiteral("b"));
    EXPECT_EQ(w.chkStarBase->Value(), 1) << "the base box answers only while the planet shows";
    Type(w, QStringLiteral("p"));
    EXPECT_FALSE(w.panPlanet->isHidden());
    EXPECT_TRUE(w.panShip2->isHidden());
    EXPECT_TRUE(w.side(2).lstRace->isHidden());
    EXPECT_TRUE(w.side(2).lstShips->isHidden());
    w.side(1).lstShips->setFocus();
    Type(w, QStringLiteral("b"));
    EXPECT_EQ(w.chkStarBase->Value(), 0);
    TypeInto(w, SimBox::Defense, QStringLiteral("100"));
    w.side(1).lstShips->setFocus();
    SimInputs inputs = w.Inputs();
    const VcrRecord expected = *BuildSimBattle(inputs, CurrentSpecTables(), {0.5, 0});
    // Defense is 100 and the base is off, so the planet fights with its own strength: beam type 7
    // and 10 fighters, not the base boxes' defaults of 10 and 60.
    EXPECT_EQ(expected.Right.BeamType, 7);
    EXPECT_EQ(expected.Right.BeamCount, 6);
    EXPECT_EQ(expected.Right.Bays, 10);
    EXPECT_EQ(expected.Right.Ammo, 10);
    EXPECT_EQ(expected.Right.Crew, 10);
    EXPECT_EQ(expected.Right.Mass, 200);
    SetGeneralRandomNumbers({0.5});
    Type(w, QStringLiteral("r"));

    // This refers into the player's live record, so the handed values are checked before the ticks
    // below play the battle.
    const VcrSide& planet = frmVCR::Default().Player().State().record.Right;
    EXPECT_EQ(frmVCR::Default().Player().State().record.BattleKind, kPlanetBattle);
    EXPECT_EQ(planet.Name, "Sim Planet");
    EXPECT_EQ(planet.Picture, 1);
    EXPECT_EQ(planet.Damage, 0);
    // The second race list is hidden for a planet, yet its default owner 4 still applies.
    EXPECT_EQ(planet.Owner, 4);
    EXPECT_EQ(frmVCR::Default().Player().State().record.Seed, 51);
    frmVCR& player = frmVCR::Default();
    TickToTheEnd(player);
    EXPECT_EQ(player.Player().State().BattleRunning, 0);
}

TEST_F(SimWindowTest, ClosingLosesTheInputs) {
    frmSIM& w = OpenSimulator();
    TypeInto(w, SimBox::Damage1, QStringLiteral("40"));
    w.side(1).lstShips->setFocus();
    Type(w, QStringLiteral("g"));
    // Pending events are run before asking whether the window is gone. From here on w must not be
    // used, as it refers to the closed window.
    test::ProcessEvents();
    EXPECT_FALSE(frmSIM::IsLoaded());
    EXPECT_EQ(OpenState(Screen::CombatSimulator), ScreenState::Unloaded);
    EXPECT_TRUE(frmVCR::IsLoaded()) << "the player stays";
    frmSIM& again = OpenSimulator();
    // The typed 40 went with the old window, and the new one starts from the default 0.
    EXPECT_EQ(Text(again, SimBox::Damage1), "0");
    again.close();  // the close box
    test::ProcessEvents();
    EXPECT_FALSE(frmSIM::IsLoaded());
    EXPECT_EQ(OpenState(Screen::CombatSimulator), ScreenState::Unloaded);
}

}  // namespace
}  // namespace vk
