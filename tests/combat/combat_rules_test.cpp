/*
 * Checks how the combat rules are built from the specification tables, a race kind table and the
 * current player, and what their lookups answer outside their range. The tests edit a standard
 * file set, turn it into tables and compare the resulting rules with the edits. An unknown race
 * kind reads as 0, an unknown owner as "Unknown", and a negative weapon power as 0.
 */
#include <gtest/gtest.h>

#include <utility>

#include "combat/combat_rules.h"
#include "store/spec_tables.h"
#include "support/spec_builder.h"

namespace vk {
namespace {

TEST(CombatRules, RaceKindOutsideTheTableIsNone) {
    CombatRules rules;
    EXPECT_EQ(rules.raceKind(4), 4);
    EXPECT_EQ(rules.raceKind(-1), 0);
    EXPECT_EQ(rules.raceKind(13), 0);
}

TEST(CombatRules, TakenFromTheSpecificationTables) {
    test::SpecFileSet files = test::SpecFileSet::Standard();
    // The four powers differ, so swapping kill with damage or beams with torpedoes would show.
    files.beams[4].KillPower = 11;
    files.beams[4].DamagePower = 22;
    files.torpedoes[6].KillPower = 33;
    files.torpedoes[6].DamagePower = 44;
    files.hulls[21].PictureNumber = 121;  // a cloaking hull
    files.hulls[20].PictureNumber = 120;  // not one
    const SpecTables specs = files.asTables();
    RaceKindTable kinds = DefaultRaceKinds();
    kinds[2] = 5;
    const CombatRules rules = CombatRulesFromSpecs(specs, kinds, 7);
    EXPECT_EQ(rules.beams[4].KillPower, 11);
    EXPECT_EQ(rules.beams[4].DamagePower, 22);
    EXPECT_EQ(rules.beams[4].Name, TrimRight(files.beams[4].Name));
    EXPECT_EQ(rules.torpedoes[6].KillPower, 33);
    EXPECT_EQ(rules.torpedoes[6].DamagePower, 44);
    // The lookup goes by the picture number, 121, and not by the hull's index, 21.
    EXPECT_TRUE(rules.isCloakPicture(121));
    EXPECT_FALSE(rules.isCloakPicture(120));
    EXPECT_EQ(rules.raceKind(2), 5);
    EXPECT_EQ(rules.currentPlayer, 7);
    EXPECT_EQ(rules.raceName(3), "The Empire of Race 3");
    EXPECT_EQ(rules.raceName(0), "Unknown");
    EXPECT_EQ(rules.raceName(12), "Unknown");
}

// The sides' race names at the edges of the players' numbers: the first and
// the last player by name, the numbers just outside "Unknown".
TEST(CombatRules, RaceNamesFromTheFirstPlayerToTheLast) {
    // The file set is a temporary that ends with this statement, while the rules are still read
    // below.
    const CombatRules rules = CombatRulesFromSpecs(test::SpecFileSet::Standard().asTables(), DefaultRaceKinds(), 1);
    const std::pair<std::int16_t, const char*> rows[] = {
        {0, "Unknown"}, {1, "The Empire of Race 1"}, {11, "The Empire of Race 11"}, {12, "Unknown"}};
    for (const auto& [owner, name] : rows) EXPECT_EQ(rules.raceName(owner), name) << "owner " << owner;
}

TEST(CombatRules, NegativeWeaponPowersCountAsNothing) {
    test::SpecFileSet files = test::SpecFileSet::Standard();
    files.beams[2].KillPower = -5;
    files.beams[2].DamagePower = -32768;
    files.torpedoes[3].KillPower = -1;
    // A positive power beside a negative one stays 9: each power is held to 0 on its own, without
    // clearing the whole weapon.
    files.torpedoes[3].DamagePower = 9;
    const CombatRules rules = CombatRulesFromSpecs(files.asTables(), DefaultRaceKinds(), 1);
    EXPECT_EQ(rules.beams[2].KillPower, 0);
    EXPECT_EQ(rules.beams[2].DamagePower, 0);
    EXPECT_EQ(rules.torpedoes[3].KillPower, 0);
    EXPECT_EQ(rules.torpedoes[3].DamagePower, 9);
}

}  // namespace
}  // namespace vk
