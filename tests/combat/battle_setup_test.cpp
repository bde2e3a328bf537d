#include <gtest/gtest.h>

#include "combat/battle.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

using test::VcrSideBuilder;

CombatState StateFor(const VcrRecord& record) {
    CombatState state;
    state.record = record;
    return state;
}

TEST(BattleSetUp, PlacesTheSidesOfAShipBattle) {
    CombatState state = StateFor(test::ShipBattleRecord(42, VcrSideBuilder(), VcrSideBuilder()));
    ASSERT_TRUE(SetUpBattle(state, test::TestCombatRules()));
    EXPECT_EQ(state.RandomIndex, 42);
    EXPECT_EQ(state.side(Side::Left).X, 30);
    EXPECT_EQ(state.side(Side::Right).X, 610);
    EXPECT_EQ(state.side(Side::Right).DrawX, 610);
    EXPECT_EQ(state.Distance, 580);
    EXPECT_EQ(state.BattleRunning, 1);
    EXPECT_EQ(state.StepCount, 0);
}

TEST(BattleSetUp, PlacesThePlanetCloser) {
    CombatState state = StateFor(test::PlanetBattleRecord(0, VcrSideBuilder(), VcrSideBuilder("Planet")));
    ASSERT_TRUE(SetUpBattle(state, test::TestCombatRules()));
    EXPECT_EQ(state.side(Side::Right).X, 570);
    EXPECT_EQ(state.Distance, 540);
}

TEST(BattleSetUp, RefusesASeedOutsideTheTableAndStopsTheBattleBefore) {
    const CombatRules rules = test::TestCombatRules();
    CombatState state = StateFor(test::ShipBattleRecord(5, VcrSideBuilder(), VcrSideBuilder()));
    ASSERT_TRUE(SetUpBattle(state, rules));
    for (std::int32_t seed : {-1, 120, 100000}) {
        state.record.Seed = seed;
        EXPECT_FALSE(SetUpBattle(state, rules)) << seed;
        EXPECT_EQ(state.BattleRunning, 0);
        EXPECT_EQ(state.message, "This is not a valid Pelorin VCR!\nIf the is a Drevik game please use VCR player like Cantrex");
        PlayNextStep(state, rules);
        EXPECT_EQ(state.StepCount, 0) << "no step runs after a refusal";
    }
    for (std::int32_t seed : {0, 119}) {
        state.record.Seed = seed;
        EXPECT_TRUE(SetUpBattle(state, rules)) << seed;
        EXPECT_TRUE(state.message.empty());
    }
}

// Hits are scaled by the mass: a record with a negative mass is damaged and
// refused like a bad seed; a mass of 0 is a light ship like any other.
TEST(BattleSetUp, RefusesANegativeMass) {
    const CombatRules rules = test::TestCombatRules();
    for (const std::int16_t mass : {-1, -2, -32768}) {
        for (const bool left : {true, false}) {
            CombatState state = StateFor(test::ShipBattleRecord(5, VcrSideBuilder(), VcrSideBuilder()));
            (left ? state.record.Left : state.record.Right).Mass = mass;
            EXPECT_FALSE(SetUpBattle(state, rules)) << mass;
            EXPECT_EQ(state.BattleRunning, 0);
            EXPECT_EQ(state.message, DamagedRecordText());
        }
    }
    CombatState light = StateFor(test::ShipBattleRecord(5, VcrSideBuilder(), VcrSideBuilder()));
    light.record.Left.Mass = 0;
    EXPECT_TRUE(SetUpBattle(light, rules));
}

TEST(BattleSetUp, ForgetsTheBeamTypeOfTheBattleBefore) {
    CombatState state = StateFor(test::ShipBattleRecord(5, VcrSideBuilder(), VcrSideBuilder()));
    state.CurrentBeamType = 7;
    ASSERT_TRUE(SetUpBattle(state, test::TestCombatRules()));
    EXPECT_EQ(state.CurrentBeamType, 0);
}

TEST(BattleSetUp, NormalisesWeaponsAndPictures) {
    struct Case {
        VcrSide side;
        std::int16_t torpType, beamType, picture;
    };
    const Case cases[] = {
        {VcrSideBuilder().fighters(4, 10).torpedoes(5, 0, 10), 0, 0, 1},   // bays: no torpedo system
        {VcrSideBuilder().torpedoes(11, 2, 10), 0, 0, 1},                  // unknown system
        {VcrSideBuilder().torpedoes(10, 2, 10), 10, 0, 1},
        {VcrSideBuilder().beams(11, 2), 0, 10, 1},                         // beam types stop at 10
        {VcrSideBuilder().picture(33).mass(700).beams(1, 9), 0, 1, 33},
        {VcrSideBuilder().picture(33).mass(701).beams(1, 6), 0, 1, 152},
        {VcrSideBuilder().picture(33).mass(701).beams(1, 7), 0, 1, 153},
    };
    for (const Case& c : cases) {
        CombatState state = StateFor(test::ShipBattleRecord(1, c.side, VcrSideBuilder()));
        ASSERT_TRUE(SetUpBattle(state, test::TestCombatRules()));
        EXPECT_EQ(state.record.Left.TorpType, c.torpType);
        EXPECT_EQ(state.record.Left.BeamType, c.beamType);
        EXPECT_EQ(state.record.Left.Picture, c.picture);
    }
}

TEST(BattleSetUp, LimitsShieldsAndChargesAFreshSide) {
    CombatState state = StateFor(test::ShipBattleRecord(
        1, VcrSideBuilder().beams(3, 2).shield(100).damage(5), VcrSideBuilder().beams(3, 2).shield(100)));
    ASSERT_TRUE(SetUpBattle(state, test::TestCombatRules()));
    EXPECT_EQ(state.record.Left.Shield, 95);
    EXPECT_EQ(state.record.Right.Shield, 100);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(state.side(Side::Left).BeamCharge[i], 0);
        EXPECT_EQ(state.side(Side::Left).LauncherCharge[i], 0);
        EXPECT_EQ(state.side(Side::Right).BeamCharge[i], 100);
        EXPECT_EQ(state.side(Side::Right).LauncherCharge[i], 30);
    }
}

TEST(BattleSetUp, TakesTheShieldOfUnarmedShipsAndCrewlessPlanets) {
    const CombatRules rules = test::TestCombatRules();
    CombatState ships = StateFor(test::ShipBattleRecord(1, VcrSideBuilder().shield(50), VcrSideBuilder().shield(50)));
    ASSERT_TRUE(SetUpBattle(ships, rules));
    EXPECT_EQ(ships.record.Left.Shield, 0);
    EXPECT_EQ(ships.record.Right.Shield, 0);

    CombatState armedPlanet = StateFor(test::PlanetBattleRecord(
        1, VcrSideBuilder().beams(1, 1).shield(50), VcrSideBuilder().beams(1, 1).shield(50).crew(0)));
    ASSERT_TRUE(SetUpBattle(armedPlanet, rules));
    EXPECT_EQ(armedPlanet.record.Left.Shield, 50);
    EXPECT_EQ(armedPlanet.record.Right.Shield, 0);

    CombatState bareplanet = StateFor(test::PlanetBattleRecord(
        1, VcrSideBuilder().beams(1, 1), VcrSideBuilder().shield(50).crew(10)));
    ASSERT_TRUE(SetUpBattle(bareplanet, rules));
    EXPECT_EQ(bareplanet.record.Right.Shield, 50);
}

TEST(BattleSetUp, SturdyRacesTakeMoreDamage) {
    CombatRules rules = test::TestCombatRules();
    rules.raceKinds[4] = 2;
    CombatState state = StateFor(test::ShipBattleRecord(1, VcrSideBuilder().owner(4), VcrSideBuilder().owner(5)));
    ASSERT_TRUE(SetUpBattle(state, rules));
    EXPECT_EQ(state.side(Side::Left).MaxDamage, 151);
    EXPECT_EQ(state.side(Side::Right).MaxDamage, 100);
    state.record.Left.Owner = 40;  // outside the table: no race kind
    ASSERT_TRUE(SetUpBattle(state, rules));
    EXPECT_EQ(state.side(Side::Left).MaxDamage, 100);
}

TEST(BattleSetUp, ChoosesMusicHiddenSidesAndShieldPictures) {
    CombatRules rules = test::TestCombatRules();
    rules.cloakPictures = {9, 21};
    CombatState state = StateFor(test::ShipBattleRecord(
        1, VcrSideBuilder().owner(3).mass(300).picture(21), VcrSideBuilder().owner(8).mass(300).picture(2)));
    ASSERT_TRUE(SetUpBattle(state, rules));
    EXPECT_EQ(state.BattleMusicSlot, 3);  // equal masses: side 1
    EXPECT_EQ(state.side(Side::Left).Hidden, 1);
    EXPECT_EQ(state.side(Side::Right).Hidden, 0);
    EXPECT_EQ(state.side(Side::Left).ShieldOffset, 100);

    state.record = test::ShipBattleRecord(1, VcrSideBuilder().owner(3).mass(99), VcrSideBuilder().owner(14).mass(400));
    ASSERT_TRUE(SetUpBattle(state, rules));
    EXPECT_EQ(state.BattleMusicSlot, 11);
    EXPECT_EQ(state.side(Side::Left).ShieldOffset, 110);
    EXPECT_EQ(state.side(Side::Right).ShieldOffset, 90);
    EXPECT_EQ(state.side(Side::Left).Hidden, 0);
}

TEST(BattleSetUp, ClearsTheFightersOfTheBattleBefore) {
    const CombatRules rules = test::TestCombatRules();
    CombatState state = StateFor(test::ShipBattleRecord(1, VcrSideBuilder().fighters(20, 30), VcrSideBuilder()));
    ASSERT_TRUE(SetUpBattle(state, rules));
    for (int i = 0; i < 5; ++i) PlayNextStep(state, rules);
    ASSERT_GT(state.side(Side::Left).fightersInSpace(), 0);
    ASSERT_TRUE(SetUpBattle(state, rules));
    EXPECT_EQ(state.side(Side::Left).fightersInSpace(), 0);
    EXPECT_EQ(state.StepCount, 0);
}

}  // namespace
}  // namespace vk
