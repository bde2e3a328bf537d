// Torpedoes and fighters: building them on the torpedo window's copy with
// undo and commit, and moving them between a base and a ship, with a
// property test that random moves keep base plus ship constant.
#include "starbases/ammunition.h"

#include <gtest/gtest.h>

#include <random>

#include "starbases/base_fixture.h"
#include "store/rule_tables.h"
#include "turns/turn_file.h"

namespace vk {
namespace {

SpecTables Specs() { return test::SpecFileSet::Standard().asTables(); }  // torpedo k: cost k, tech k

// Base and planet share id 10 because the workspace belongs to one planet. Duranium has a default
// since most cases are limited by something else.
AmmunitionWorkspace Copy(std::int32_t tri, std::int32_t mol, std::int32_t mc, std::int32_t dur = 1000) {
    StarbaseRecord base;
    base.Id = 10;
    PlanetRecord planet;
    planet.Id = 10;
    planet.Tritanium = tri;
    planet.Molybdenum = mol;
    planet.Megacredits = mc;
    planet.Duranium = dur;
    AmmunitionWorkspace w;
    FillAmmunitionWorkspace(w, base, planet);
    return w;
}

TEST(AmmunitionBuilding, FightersUpToSixtyAndWhatTheCopyPays) {
    const SpecTables specs = Specs();
    // A fighter costs 100 mc, 3 kt tritanium and 2 kt molybdenum. The order for 100 is cut to the
    // 700 / 100 = 7 that the money allows, and the return value is the number really built.
    AmmunitionWorkspace w = Copy(1000, 1000, 700);  // money for 7 fighters
    EXPECT_EQ(BuildAmmunition(w, 100, 1, specs), 7);
    EXPECT_EQ(w.Fighters, 7);
    EXPECT_EQ(w.Megacredits, 0);
    EXPECT_EQ(w.Tritanium, 1000 - 21);
    EXPECT_EQ(w.Molybdenum, 1000 - 14);
    EXPECT_EQ(w.Duranium, 1000);

    AmmunitionWorkspace near = Copy(1000, 1000, 100000);
    // With 58 fighters in stock only 2 fit under the limit of 60, although the copy could pay for
    // more. At the limit the answer is 0.
    near.Fighters = 58;
    EXPECT_EQ(BuildAmmunition(near, 100, 1, specs), 2);
    EXPECT_EQ(near.Fighters, kMaximumBaseFighters);
    EXPECT_EQ(BuildAmmunition(near, 1, 1, specs), 0);
}

TEST(AmmunitionBuilding, TorpedoesOfBuildableTypes) {
    const SpecTables specs = Specs();
    AmmunitionWorkspace w = Copy(3, 1000, 1000);
    // A refused selection leaves the kind chosen before in place, here the fighters.
    EXPECT_FALSE(SelectAmmunitionKind(w, 6, 5, specs).selected);  // tech 6 above the base's 5
    EXPECT_EQ(w.SelectedKind, kFighterKind);
    const KindSelection first = SelectAmmunitionKind(w, 4, 5, specs);
    EXPECT_TRUE(first.selected);
    // The picture changes only when the selection crosses between fighters and torpedoes, so going
    // from one torpedo type to another keeps it.
    EXPECT_TRUE(first.newPicture);
    EXPECT_FALSE(SelectAmmunitionKind(w, 2, 5, specs).newPicture);  // torpedo to torpedo
    EXPECT_TRUE(SelectAmmunitionKind(w, kFighterKind, 5, specs).newPicture);
    SelectAmmunitionKind(w, 4, 5, specs);
    EXPECT_EQ(BuildAmmunition(w, 10, 5, specs), 3);  // only 3 kt tritanium
    // Stocks count from 0 and types from 1, so type 4 is at index 3. Three of them cost 3 * 4 = 12
    // mc and 3 kt of duranium.
    EXPECT_EQ(w.TorpedoStock[3], 3);
    EXPECT_EQ(w.Megacredits, 1000 - 12);
    EXPECT_EQ(w.Duranium, 1000 - 3);
    // Kinds past the ten torpedo types and negative ones are refused even at tech 10.
    EXPECT_FALSE(SelectAmmunitionKind(w, 0 + 11, 10, specs).selected);
    EXPECT_FALSE(SelectAmmunitionKind(w, -1, 10, specs).selected);

    // A torpedo stock at 32767 takes no more; nothing is spent.
    AmmunitionWorkspace full = Copy(100, 100, 100);
    full.TorpedoStock[0] = 32767;
    SelectAmmunitionKind(full, 1, 10, specs);
    // Comparing the whole workspace shows that neither money nor minerals were taken for a build
    // that yields nothing.
    const AmmunitionWorkspace before = full;
    EXPECT_EQ(BuildAmmunition(full, 100, 10, specs), 0);
    EXPECT_EQ(full, before);

    // A base whose torpedo tech is below every type still builds fighters.
    AmmunitionWorkspace low = Copy(100, 100, 1000);
    for (int k = 1; k <= 10; ++k) EXPECT_FALSE(SelectAmmunitionKind(low, k, 0, specs).selected);
    EXPECT_EQ(BuildAmmunition(low, 1, 0, specs), 1);
    // A selection that the tech no longer allows builds nothing.
    low.SelectedKind = 3;
    // The tech is checked again when building, not just when selecting, so a kind set directly or
    // left over from before cannot get past it.
    EXPECT_EQ(BuildAmmunition(low, 10, 0, specs), 0);
}

TEST(AmmunitionBuilding, DetailsRowsPicturesAndHelp) {
    const SpecTables specs = Specs();
    EXPECT_EQ(DescribeAmmunition(kFighterKind, specs),
              (AmmunitionDetails{"0 kt", "3 kt", "2 kt", "100 mc", "1 gw", "1 gw", true}));
    // The costs follow the table's pattern for type 3, 3 mc and 1 kt of each mineral, and the last
    // field is true for fighters only.
    EXPECT_EQ(DescribeAmmunition(3, specs), (AmmunitionDetails{"1 kt", "1 kt", "1 kt", "3 mc", "12 gw", "15 gw", false}));
    AmmunitionWorkspace w = Copy(0, 0, 0);
    w.TorpedoStock[1] = 42;
    const auto rows = DescribeTorpedoRows(w, 2, specs);
    // Row 1 is type 2, which tech 2 still allows, so it is marked buildable and gets the colours
    // 10 and 14. Type 3 needs tech 3 and gets 8 for both.
    EXPECT_EQ(rows[1], (TorpedoRow{specs.TorpedoSpecTable[2].Name, "42", true, 10, 14}));
    EXPECT_EQ(rows[2], (TorpedoRow{specs.TorpedoSpecTable[3].Name, "0", false, 8, 8}));
    EXPECT_EQ(FighterPictureNumber(1), 34);
    EXPECT_EQ(FighterPictureNumber(4), 82);
    EXPECT_EQ(FighterPictureNumber(11), 145);
    // Race 0 has no picture, which is reported as 0.
    EXPECT_EQ(FighterPictureNumber(0), 0);
    EXPECT_EQ(AmmunitionHelpTopic(w), 123);
    w.SelectedKind = 2;
    EXPECT_EQ(AmmunitionHelpTopic(w), 9);
}

TEST(AmmunitionBuilding, UndoRefillsAndCommitGoesOnlyIntoItsPlanet) {
    test::CargoRace race(test::StarbaseUniverse());
    test::SelectBase(test::kHome);
    auto& records = CurrentRecords();
    const SpecTables& specs = CurrentSpecTables();
    AmmunitionWorkspace w;
    FillAmmunitionWorkspace(w, records.WorkBase, records.WorkPlanet);
    // The freshly filled workspace is kept for comparison, since undo is nothing more than filling
    // it again from the untouched records.
    const AmmunitionWorkspace opened = w;
    EXPECT_EQ(BuildAmmunition(w, 10, records.WorkBase.TorpedoTech, specs), 10);
    FillAmmunitionWorkspace(w, records.WorkBase, records.WorkPlanet);  // Undo
    EXPECT_EQ(w, opened);

    EXPECT_EQ(BuildAmmunition(w, 10, records.WorkBase.TorpedoTech, specs), 10);
    // The copies differ from the originals only in their id, so the refusal can come from nothing
    // but the workspace belonging to another planet. The base must keep its 12 fighters.
    StarbaseRecord otherBase = records.WorkBase;
    otherBase.Id = test::kOutpost;
    PlanetRecord otherPlanet = records.WorkPlanet;
    otherPlanet.Id = test::kOutpost;
    EXPECT_FALSE(CommitAmmunitionWorkspace(w, otherBase, otherPlanet));
    EXPECT_EQ(otherBase.Fighters, 12);

    test::SelectBase(test::kOutpost);
    // The folder is compared as well as the record in memory, because a refused commit must not
    // write anything to disk.
    const auto before = test::SnapshotFolder(race.game());
    EXPECT_FALSE(CommitAmmunitionToRecords(w, records, CurrentRaceTables()));
    EXPECT_EQ(test::SnapshotFolder(race.game()), before);
    EXPECT_EQ(records.WorkBase.Fighters, 0);
    test::SelectBase(test::kHome);
    ASSERT_TRUE(CommitAmmunitionToRecords(w, records, CurrentRaceTables()));
    // The 12 fighters already there and the 10 built make 22, and the 10 cost 1000 of the 5000 mc.
    EXPECT_EQ(records.WorkBase.Fighters, 22);
    EXPECT_EQ(test::BaseOnDisk(race.game(), test::kHome).Fighters, 22);
    EXPECT_EQ(test::PlanetOnDisk(race.game(), test::kHome).Megacredits, 5000 - 1000);
    race.leave();
    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    // The turn must carry the minerals spent as well as the fighters gained, so one command of
    // each sort is looked for.
    EXPECT_NE(test::FindCommand(turn, static_cast<int>(TurnCode::BaseSetFighters), test::kHome), nullptr);
    EXPECT_NE(test::FindCommand(turn, static_cast<int>(TurnCode::PlanetSetMolybdenum), test::kHome), nullptr);
}

// --- loading a ship -------------------------------------------------------------------------------

ShipRecord Ship(std::int16_t bays, std::int16_t launchers, std::int16_t type, std::int16_t ammunition) {
    ShipRecord s;
    s.Id = 7;
    s.FighterBays = bays;
    s.TorpedoLaunchers = launchers;
    s.TorpedoType = type;
    s.Ammunition = ammunition;
    return s;
}

TEST(Loading, WhatAShipCarries) {
    // A torpedo type without launchers counts for nothing, so this ship carries neither kind.
    EXPECT_EQ(LoadingKindOf(Ship(0, 0, 3, 0)).kind, AmmunitionKind::None);
    EXPECT_EQ(LoadingKindOf(Ship(4, 0, 0, 0)).kind, AmmunitionKind::Fighters);
    const LoadingKind both = LoadingKindOf(Ship(4, 2, 3, 0));
    EXPECT_EQ(both.kind, AmmunitionKind::Torpedoes);  // launchers win
    EXPECT_EQ(both.torpedoType, 3);
    // With launchers present, a type outside 1 to 10 gives no kind at all. The ship does not fall
    // back to fighters even when it has bays, which is why both 0 and 4 bays are tried.
    for (std::int16_t bad : {0, 11, -2, 300}) {
        for (std::int16_t bays : {0, 4}) {
            const LoadingKind k = LoadingKindOf(Ship(bays, 2, bad, 5));
            EXPECT_EQ(k.kind, AmmunitionKind::None) << bad;
            EXPECT_TRUE(k.unknownTorpedoType);
        }
    }
    EXPECT_EQ(UnknownTorpedoTypeText(Ship(0, 2, 11, 0)),
              "Ship ID# 7 carries torpedo type 11, which is not in the torpedo table: no torpedoes or fighters can be "
              "loaded.");
    // The flag turns a step of 1 into 100, the key decides the sign, and a key that is neither of
    // the two moves nothing.
    EXPECT_EQ(LoadingKeyAmount(39, false), 1);
    EXPECT_EQ(LoadingKeyAmount(39, true), 100);
    EXPECT_EQ(LoadingKeyAmount(37, false), -1);
    EXPECT_EQ(LoadingKeyAmount(37, true), -100);
    EXPECT_EQ(LoadingKeyAmount(38, true), 0);
}

TEST(Loading, LimitsOfEachDirection) {
    StarbaseRecord base;
    base.Fighters = 55;
    ShipRecord carrier = Ship(4, 0, 0, 200);
    const LoadingKind fighters = LoadingKindOf(carrier);
    // A negative amount goes from ship to base. The base has room for 60 - 55 = 5, so 5 of the 100
    // move and the result keeps the sign.
    EXPECT_EQ(MoveAmmunition(carrier, base, fighters, -100, 1000), -5);
    EXPECT_EQ(base.Fighters, 60);
    EXPECT_EQ(carrier.Ammunition, 195);
    EXPECT_EQ(MoveAmmunition(carrier, base, fighters, -1, 1000), 0);

    ShipRecord small = Ship(4, 0, 0, 0);
    // Fighters take cargo room like minerals do: with 97 kt aboard and a capacity of 100, only 3
    // of the 10 fit, and the next attempt finds no room.
    small.Tritanium = 97;
    EXPECT_EQ(MoveAmmunition(small, base, fighters, 10, 100), 3);  // 3 kt of room
    EXPECT_EQ(small.Ammunition, 3);
    EXPECT_EQ(base.Fighters, 57);
    EXPECT_EQ(MoveAmmunition(small, base, fighters, 10, 100), 0);

    StarbaseRecord store;
    // Index 2 is the stock of type 3, the type this ship carries. All 5 are loaded onto the 2
    // aboard, and unloading is then limited by the 7 the ship has.
    store.TorpedoStock[2] = 5;
    ShipRecord torpedoShip = Ship(0, 4, 3, 2);
    const LoadingKind torpedoes = LoadingKindOf(torpedoShip);
    EXPECT_EQ(MoveAmmunition(torpedoShip, store, torpedoes, 100, 500), 5);
    EXPECT_EQ(torpedoShip.Ammunition, 7);
    EXPECT_EQ(MoveAmmunition(torpedoShip, store, torpedoes, -100, 500), -7);  // to the type's own stock
    EXPECT_EQ(store.TorpedoStock[2], 7);
    EXPECT_EQ(torpedoShip.Ammunition, 0);
    EXPECT_EQ(MoveAmmunition(torpedoShip, store, torpedoes, 0, 500), 0);

    // No count passes 32767: the move is refused whole.
    store.TorpedoStock[2] = 32760;
    // 32760 + 10 would be 32770, so nothing moves. Unlike the limits above, the amount is not cut
    // to the 7 that would fit; asking for exactly 7 reaches 32767 and works.
    torpedoShip.Ammunition = 10;
    EXPECT_EQ(MoveAmmunition(torpedoShip, store, torpedoes, -10, 500), 0);
    EXPECT_EQ(store.TorpedoStock[2], 32760);
    EXPECT_EQ(torpedoShip.Ammunition, 10);
    EXPECT_EQ(MoveAmmunition(torpedoShip, store, torpedoes, -7, 500), -7);

    // Nothing moves for a ship served nothing.
    ShipRecord odd = Ship(0, 2, 12, 5);
    StarbaseRecord any;
    any.Fighters = 10;
    EXPECT_EQ(MoveAmmunition(odd, any, LoadingKindOf(odd), 5, 500), 0);
    EXPECT_EQ(MoveAmmunition(odd, any, LoadingKindOf(odd), -5, 500), 0);
}

TEST(Loading, RandomMovesKeepBasePlusShip) {
    // The fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937 random(4711);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int steps[] = {1, 10, 100, -1, -10, -100};
    for (int trial = 0; trial < 200; ++trial) {
        const bool torpedoShip = pick(0, 1) == 1;
        // A ship gets either launchers or bays, never both, so each trial exercises one kind of
        // ammunition.
        ShipRecord ship = Ship(torpedoShip ? 0 : 3, torpedoShip ? 4 : 0, static_cast<std::int16_t>(pick(1, 10)),
                               static_cast<std::int16_t>(pick(0, 300)));
        ship.Supplies = static_cast<std::int16_t>(pick(0, 200));
        StarbaseRecord base;
        base.Fighters = static_cast<std::int16_t>(pick(0, 60));
        // Stocks may start right up to 32767, so that unloading also meets the refusal for counts
        // that are too large.
        for (auto& stock : base.TorpedoStock) stock = static_cast<std::int16_t>(pick(0, 32767));
        const std::int32_t cargo = pick(0, 600);
        const LoadingKind kind = LoadingKindOf(ship);
        const int total = ship.Ammunition + BaseAmmunition(base, kind);
        const auto others = base.TorpedoStock;
        for (int move = 0; move < 40; ++move) {
            const int amount = steps[pick(0, 5)];
            const int moved = MoveAmmunition(ship, base, kind, amount, cargo);
            ASSERT_LE(std::abs(moved), std::abs(amount));
            // A move may fall short of the request or be nothing, but it never goes the other way.
            ASSERT_TRUE(moved == 0 || (moved > 0) == (amount > 0));
            ASSERT_EQ(ship.Ammunition + BaseAmmunition(base, kind), total);
            ASSERT_GE(ship.Ammunition, 0);
            ASSERT_GE(BaseAmmunition(base, kind), 0);
            if (kind.kind == AmmunitionKind::Fighters) {
                ASSERT_LE(base.Fighters, kMaximumBaseFighters);
            }
            // Room is checked only after something was loaded, because a ship may start overfull:
            // 300 rounds and 200 supplies in a hold of 0 are possible here.
            if (amount > 0 && moved > 0) {
                ASSERT_GE(FreeCargoRoom(cargo, ship), 0);
            }
        }
        for (int k = 1; k <= 10; ++k) {
            // Just the stock of the ship's own torpedo type may have changed. For a fighter ship
            // all ten must be as they were.
            if (kind.kind != AmmunitionKind::Torpedoes || k != kind.torpedoType) {
                EXPECT_EQ(base.TorpedoStock[static_cast<std::size_t>(k - 1)], others[static_cast<std::size_t>(k - 1)]);
            }
        }
    }
}

TEST(Loading, ViewOfTheShipAndBase) {
    const SpecTables specs = Specs();
    ShipRecord ship = Ship(0, 4, 2, 6);
    ship.Hull = 16;
    ship.Name = "Lancer              ";
    ship.Tritanium = 10;
    StarbaseRecord base;
    base.TorpedoStock[1] = 9;
    const LoadingView v = DescribeLoading(ship, base, LoadingKindOf(ship), specs);
    EXPECT_EQ(v.name, "Lancer              ");
    EXPECT_EQ(v.hullName, specs.HullSpecTable[16].Name);
    EXPECT_EQ(v.type, specs.TorpedoSpecTable[2].Name);
    EXPECT_EQ(v.base, "9");
    EXPECT_EQ(v.ship, "6");
    // The 10 kt of tritanium and the 6 torpedoes take 16 off the hull's capacity.
    EXPECT_EQ(v.cargoRoom, std::to_string(specs.HullSpecTable[16].Cargo - 16));
    ShipRecord carrier = Ship(2, 0, 0, 1);
    carrier.Hull = 400;  // outside the hull table: no name, no room
    const LoadingView c = DescribeLoading(carrier, base, LoadingKindOf(carrier), specs);
    EXPECT_EQ(c.type, "Fighters");
    EXPECT_EQ(c.hullName, std::string(30, ' '));
    // An unknown hull counts as a capacity of 0, and the one fighter aboard brings the room to -1.
    // The value is shown as it is and not raised to 0.
    EXPECT_EQ(c.cargoRoom, "-1");
}

TEST(Loading, TheHeldBaseOfAnotherPlanetIsWrittenBackFirst) {
    test::CargoRace race(test::StarbaseUniverse());
    test::SelectBase(test::kOutpost);
    auto& records = CurrentRecords();
    // The order exists only in memory, so it would be lost if the home base were read over it
    // without a write first.
    records.WorkBase.Mission = 2;  // the starbase screen's unsaved order
    records.CurrentPlanetId = test::kHome;  // the ship screen made the home planet current
    ReadPlanet(records, CurrentRaceTables().planets[test::kHome].PlanetRecordIndex);
    // The result tells whether another base was brought in. It is false when the right one is
    // already held.
    EXPECT_TRUE(BringCurrentBaseIn(records, CurrentRaceTables()));
    EXPECT_EQ(records.CurrentPlanetId, test::kHome);
    EXPECT_EQ(records.WorkBase.Id, test::kHome);
    EXPECT_EQ(test::BaseOnDisk(race.game(), test::kOutpost).Mission, 2);
    EXPECT_FALSE(BringCurrentBaseIn(records, CurrentRaceTables()));  // already in hand

    // A current planet without a base keeps the held one; a held base whose
    // planet has no base record is not written.
    records.CurrentPlanetId = test::kColony;
    EXPECT_FALSE(BringCurrentBaseIn(records, CurrentRaceTables()));
    EXPECT_EQ(records.WorkBase.Id, test::kHome);
    records.CurrentPlanetId = test::kHome;
    // The held base is given the id of a planet without a base record. The home base must still be
    // read in, and the unchanged folder shows that nothing was written for the false id.
    records.WorkBase.Id = test::kColony;
    const auto before = test::SnapshotFolder(race.game());
    EXPECT_TRUE(BringCurrentBaseIn(records, CurrentRaceTables()));
    EXPECT_EQ(records.WorkBase.Id, test::kHome);
    EXPECT_EQ(test::SnapshotFolder(race.game()), before);
}

}  // namespace
}  // namespace vk
