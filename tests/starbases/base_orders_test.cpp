// The starbase screen's orders: tech upgrades with their questions and
// costs, defence, shipyard and mission orders, supply sales, the money
// labels, and what the orders write and the compiled turn carries.
#include "starbases/base_orders.h"

#include <gtest/gtest.h>

#include <functional>

#include "starbases/base_fixture.h"
#include "planets/planet_selection.h"
#include "starbases/build_workspace.h"
#include "turns/turn_file.h"

namespace vk {
namespace {

// The id is fixed at 10 to match BaseWithTech, because the orders compare the two ids and refuse a
// base that is not the planet's own. With differing ids the purchases below would fail for that
// reason instead of the one under test.
PlanetRecord Planet(std::int32_t megacredits, std::int32_t duranium = 0) {
    PlanetRecord p;
    p.Id = 10;
    p.Megacredits = megacredits;
    p.Duranium = duranium;
    return p;
}

// All four techs get the same level, so one expected cost holds for whichever kind a test loops
// over. Defence, stocks and shipyard keep their defaults.
StarbaseRecord BaseWithTech(std::int16_t level) {
    StarbaseRecord b;
    b.Id = 10;
    b.EngineTech = b.HullTech = b.BeamTech = b.TorpedoTech = level;
    return b;
}

// The comparison is exact, including the two spaces after the colon. 999 and 1000 stand on either
// side of the first separator, and 1234567 shows that it repeats every three digits.
TEST(BaseMoneyTexts, ThousandsForm) {
    EXPECT_EQ(BaseMoneyText(999), "MC:  999");
    EXPECT_EQ(BaseMoneyText(1000), "MC:  1,000");
    EXPECT_EQ(BaseMoneyText(1234567), "MC:  1,234,567");
    EXPECT_EQ(BaseSuppliesText(12345), "Sup:  12,345");
}

// A step costs 100 mc times the present level, so level 3 asks for 300. The pair 300 and 299 puts
// the limit exactly at the cost: having just enough is enough.
TEST(TechUpgrade, QuestionTitlesAndRefusals) {
    struct Case {
        TechKind kind;
        std::string title, refusal;
    };
    // The hull refusal has no full stop while the other three do. The texts are compared whole, so
    // sharing one refusal string between the kinds would break this test.
    const Case cases[] = {{TechKind::Engines, "Engine Tech", "Not enough money."},
                          {TechKind::Hulls, "Hull Tech", "Not enough money"},
                          {TechKind::Beams, "Beam Weapon Tech", "Not enough money."},
                          {TechKind::Torpedoes, "Torpedo Tech", "Not enough money."}};
    for (const Case& c : cases) {
        const TechOffer offer = OfferTechUpgrade(BaseWithTech(3), Planet(300), c.kind);
        EXPECT_TRUE(offer.affordable);
        EXPECT_EQ(offer.cost, 300);
        EXPECT_EQ(offer.title, c.title);
        EXPECT_EQ(offer.text, "Tech Upgrade Cost  300mc  Do you wish to spend this?");
        // One mc short turns the offer into a refusal: the reason takes the place of the question
        // in the text, and the title stays empty.
        const TechOffer refused = OfferTechUpgrade(BaseWithTech(3), Planet(299), c.kind);
        EXPECT_FALSE(refused.affordable);
        EXPECT_EQ(refused.text, c.refusal);
        EXPECT_TRUE(refused.title.empty());
    }
    // An unassigned key gives no kind at all rather than falling back to one of the four.
    EXPECT_EQ(TechKindOfKey('h'), TechKind::Hulls);
    EXPECT_EQ(TechKindOfKey('t'), TechKind::Torpedoes);
    EXPECT_EQ(TechKindOfKey('x'), std::nullopt);
}

TEST(TechUpgrade, YesBuysOneLevelUpToTheMaximum) {
    StarbaseRecord base = BaseWithTech(3);
    PlanetRecord planet = Planet(300);
    EXPECT_TRUE(BuyTechLevel(base, planet, TechKind::Hulls));
    EXPECT_EQ(base.HullTech, 4);
    EXPECT_EQ(planet.Megacredits, 0);
    // Only the tech that was asked for rises; the others stay at 3.
    EXPECT_EQ(base.EngineTech, 3);

    // Level 10 is still asked about (cost 1000), then refused.
    StarbaseRecord top = BaseWithTech(kTechLevelMaximum);
    // 5000 mc covers the 1000 asked, so the refusal can only come from the level limit. That limit
    // is applied on buying and not on offering, and a refused purchase must leave the money alone.
    PlanetRecord rich = Planet(5000);
    EXPECT_TRUE(OfferTechUpgrade(top, rich, TechKind::Beams).affordable);
    EXPECT_EQ(OfferTechUpgrade(top, rich, TechKind::Beams).cost, 1000);
    EXPECT_FALSE(BuyTechLevel(top, rich, TechKind::Beams));
    EXPECT_EQ(top.BeamTech, 10);
    EXPECT_EQ(rich.Megacredits, 5000);

    // From 1 to 10: nine steps, 4500 in all.
    StarbaseRecord fresh = BaseWithTech(1);
    // The steps cost 100 + 200 + ... + 900 = 4500, so the purse runs out just as the limit is
    // reached. The loop relies on BuyTechLevel returning false at the end; a purchase that
    // reported success without raising the level would keep it running.
    PlanetRecord purse = Planet(4500);
    while (BuyTechLevel(fresh, purse, TechKind::Engines)) {
    }
    EXPECT_EQ(fresh.EngineTech, 10);
    EXPECT_EQ(purse.Megacredits, 0);

    // Money spent elsewhere after the question was answered.
    StarbaseRecord poor = BaseWithTech(5);
    // Level 5 costs 500, so 499 is one short. BuyTechLevel has to check the money itself and
    // cannot rely on an earlier offer.
    PlanetRecord little = Planet(499);
    EXPECT_FALSE(BuyTechLevel(poor, little, TechKind::Torpedoes));
    EXPECT_EQ(poor.TorpedoTech, 5);
}

// Yes buys what its question named: the level it was asked at, at that
// cost; once the base has moved on (another answer bought the level
// meanwhile) the same question buys nothing, and a refusal buys nothing.
TEST(TechUpgrade, YesBuysTheLevelItsQuestionNamed) {
    // The offer is kept and used twice on purpose. The first Yes takes the base from 2 to 3 and
    // the money from 5000 to 4800. The second still names level 2, so it buys nothing, although
    // 4800 would easily pay the 300 for the next step.
    for (TechKind kind : kTechKinds) {
        StarbaseRecord base = BaseWithTech(2);
        PlanetRecord planet = Planet(5000);
        const TechOffer offer = OfferTechUpgrade(base, planet, kind);
        EXPECT_EQ(offer.cost, 200);
        EXPECT_TRUE(BuyOfferedTechLevel(base, planet, offer));
        EXPECT_EQ(TechLevelOf(base, kind), 3);
        EXPECT_EQ(planet.Megacredits, 4800);
        EXPECT_FALSE(BuyOfferedTechLevel(base, planet, offer));
        EXPECT_EQ(TechLevelOf(base, kind), 3);
        EXPECT_EQ(planet.Megacredits, 4800);
        // The refusal is made with a planet of 299 mc against a cost of 300, but answered with the
        // one holding 4800. The money would suffice there, so it is the refused offer itself that
        // must block the purchase.
        const TechOffer refusal = OfferTechUpgrade(base, Planet(299), kind);
        EXPECT_FALSE(BuyOfferedTechLevel(base, planet, refusal));
        EXPECT_EQ(planet.Megacredits, 4800);
    }
}

// Levels below 1 can only come from a damaged record. At 100 mc per level, level 0 would be free
// and level -3 would cost -300, which would pay the planet for upgrading; both must be refused
// with the 1000 mc untouched.
TEST(TechUpgrade, DamagedLevelsNeitherWrapNorPay) {
    for (std::int16_t level : {0, -3}) {
        StarbaseRecord base = BaseWithTech(level);
        PlanetRecord planet = Planet(1000);
        EXPECT_FALSE(BuyTechLevel(base, planet, TechKind::Engines)) << level;
        EXPECT_EQ(planet.Megacredits, 1000);
    }
    // 400 × 100 does not wrap to a small 16-bit cost.
    EXPECT_EQ(TechUpgradeCost(400), 40000);
    // In a signed 16-bit value 40000 would turn into -25536, and 30000 mc would then seem to be
    // enough. Computed in full width, the cost stays out of reach.
    EXPECT_FALSE(OfferTechUpgrade(BaseWithTech(400), Planet(30000), TechKind::Hulls).affordable);
}

// The first argument is the bar's new position, the second the base's level. Positions at or below
// the level send the bar back, so scrolling down can't lower a tech.
TEST(TechUpgrade, ScrollBarOffersOnlyAboveTheLevel) {
    EXPECT_EQ(TechBarChange(7, 3), TechBarAction::OfferLevel);
    EXPECT_EQ(TechBarChange(3, 3), TechBarAction::BackToLevel);
    EXPECT_EQ(TechBarChange(2, 3), TechBarAction::BackToLevel);
}

// Each point of defence costs 10 mc and 1 duranium, up to 200 points. An order is all or nothing:
// at 195 a step of 10 would reach 205 and is refused whole, not cut down to 5.
TEST(BaseDefense, LimitsAndCosts) {
    struct Case {
        std::int16_t defense;
        std::int32_t money, duranium;
        int step;
        bool bought;
    };
    // Each limit is tried from both sides: 190 + 10 lands exactly on 200, while 99 mc or 9
    // duranium is one short for a step of 10. The last case has plenty of both and fails only
    // because a step must be 1 or 10.
    const Case cases[] = {
        {195, 1000, 100, 10, false}, {195, 1000, 100, 1, true},  {190, 1000, 100, 10, true},
        {200, 1000, 100, 1, false},  {200, 1000, 100, 10, false}, {199, 1000, 100, 1, true},
        {0, 9, 100, 1, false},       {0, 10, 1, 1, true},         {0, 1000, 0, 1, false},
        {0, 99, 100, 10, false},     {0, 100, 9, 10, false},      {0, 100, 10, 10, true},
        {0, 1000, 100, 5, false},
    };
    for (const Case& c : cases) {
        StarbaseRecord base = BaseWithTech(1);
        base.Defense = c.defense;
        PlanetRecord planet = Planet(c.money, c.duranium);
        EXPECT_EQ(BuyDefense(base, planet, c.step), c.bought) << c.defense << " +" << c.step;
        // With nothing bought this is 0, so the same three checks also prove that a refused order
        // changes neither base nor planet.
        const int paid = c.bought ? c.step : 0;
        EXPECT_EQ(base.Defense, c.defense + paid);
        EXPECT_EQ(planet.Megacredits, c.money - 10 * paid);
        EXPECT_EQ(planet.Duranium, c.duranium - paid);
    }
    StarbaseRecord base;
    base.Defense = 199;
    // The buttons depend on the limit and not on whether each step would succeed: at 199 they are
    // enabled although +10 would be refused.
    EXPECT_TRUE(DefenseButtonsEnabled(base));
    base.Defense = 200;
    EXPECT_FALSE(DefenseButtonsEnabled(base));
}

// A base pays only with its own planet's money and minerals: an order on a
// base that is not the planet's own is refused and changes nothing.
TEST(BaseOrdersWhoseMoney, ABaseNeverSpendsAnotherPlanetsMoney) {
    struct Case {
        const char* order;
        std::function<bool(StarbaseRecord&, PlanetRecord&)> give;
    };
    const Case orders[] = {
        {"defence +1", [](StarbaseRecord& b, PlanetRecord& p) { return BuyDefense(b, p, 1); }},
        {"defence +10", [](StarbaseRecord& b, PlanetRecord& p) { return BuyDefense(b, p, 10); }},
        {"engine tech", [](StarbaseRecord& b, PlanetRecord& p) { return BuyTechLevel(b, p, TechKind::Engines); }},
        {"hull tech", [](StarbaseRecord& b, PlanetRecord& p) { return BuyTechLevel(b, p, TechKind::Hulls); }},
        {"beam tech", [](StarbaseRecord& b, PlanetRecord& p) { return BuyTechLevel(b, p, TechKind::Beams); }},
        {"torpedo tech", [](StarbaseRecord& b, PlanetRecord& p) { return BuyTechLevel(b, p, TechKind::Torpedoes); }},
    };
    struct Pair {
        std::int16_t base, planet;
        bool own;
    };
    // Equal ids are not sufficient: in the last pair both are 0, which names no planet, and the
    // base still doesn't count as the planet's own.
    const Pair pairs[] = {{10, 10, true}, {20, 10, false}, {10, 20, false}, {0, 10, false}, {0, 0, false}};
    for (const Case& order : orders) {
        for (const Pair& pair : pairs) {
            StarbaseRecord base = BaseWithTech(3);
            base.Id = pair.base;
            // 1000 mc and 30 duranium cover every order in the list (a tech step from 3 costs 300,
            // ten defence points cost 100 mc and 10 duranium), so a refusal can only come from the
            // ids.
            PlanetRecord planet = Planet(1000, 30);
            planet.Id = pair.planet;
            const StarbaseRecord baseBefore = base;
            EXPECT_EQ(BaseOfPlanet(base, planet), pair.own) << pair.base << " " << pair.planet;
            EXPECT_EQ(order.give(base, planet), pair.own) << order.order << ", base " << pair.base << ", planet " << pair.planet;
            // An accepted order is meant to change the records, so the checks for unchanged values
            // apply to refused pairs only.
            if (pair.own) continue;
            EXPECT_EQ(planet.Megacredits, 1000) << order.order << ", base " << pair.base << ", planet " << pair.planet;
            EXPECT_EQ(planet.Duranium, 30) << order.order;
            EXPECT_EQ(base.Defense, baseBefore.Defense) << order.order;
            for (TechKind kind : kTechKinds) EXPECT_EQ(TechLevelOf(base, kind), 3) << order.order;
        }
    }
}

// The screen's orders act only while the base it shows is the current
// planet's own and the working records are that planet's.
TEST(BaseOrdersWhoseMoney, TheScreensOrdersNeedItsBaseToBeTheCurrentPlanets) {
    RaceTables tables;
    tables.planets[10].BaseRecordIndex = 1;
    tables.planets[10].PlanetRecordIndex = 1;
    tables.planets[20].PlanetRecordIndex = 2;  // no starbase
    tables.planets[30].BaseRecordIndex = 2;
    tables.planets[30].PlanetRecordIndex = 3;
    struct Case {
        const char* what;
        std::int16_t shown, current, workPlanet, workBase;
        bool allowed;
    };
    // Four ids have to agree: the base shown, the current planet, the working planet and the
    // working base. In the last case they all do, and only the missing base record of planet 20
    // leads to the refusal.
    const Case cases[] = {
        {"the base shown is current", 10, 10, 10, 10, true},
        {"another base shown", 10, 30, 30, 30, false},
        {"a planet without a base current", 10, 20, 20, 10, false},
        {"nothing shown yet", 0, 10, 10, 10, false},
        {"the working base of another planet", 10, 10, 10, 30, false},
        {"the working planet of another planet", 10, 10, 30, 10, false},
        {"shown and current without a base record", 20, 20, 20, 20, false},
    };
    for (const Case& c : cases) {
        RecordState records;
        records.CurrentPlanetId = c.current;
        records.WorkPlanet.Id = c.workPlanet;
        records.WorkBase.Id = c.workBase;
        EXPECT_EQ(BaseOrdersReachShownBase(c.shown, records, tables), c.allowed) << c.what;
    }
}

TEST(Shipyard, FixRecycleAndResetWithTheirLabels) {
    RaceTables tables;
    tables.ships[45] = {100, 100, 3, 0, 2};
    tables.ships[46] = {100, 100, 6, 0, 0};
    // Names come padded to a fixed width, here "SHIP 45" plus 13 spaces for 20 characters. The
    // labels are expected to hand the name on untrimmed.
    const auto name = [](std::int16_t id) { return "SHIP " + std::to_string(id) + std::string(13, ' '); };
    StarbaseRecord base;
    EXPECT_EQ(ShipyardChoiceOf("Fix"), ShipyardChoice::Fix);
    EXPECT_EQ(ShipyardChoiceOf("Recycle"), ShipyardChoice::Recycle);
    EXPECT_EQ(ShipyardChoiceOf("Reset"), ShipyardChoice::Reset);
    EXPECT_EQ(ShipyardChoiceOf("Build new"), std::nullopt);

    EXPECT_TRUE(SetShipyardOrder(base, ShipyardChoice::Fix, 45, tables.ships));
    EXPECT_EQ(base.ShipyardShip, 45);
    EXPECT_EQ(base.ShipyardAction, 1);
    EXPECT_EQ(DescribeShipyard(base, tables.ships, name), (ShipyardLabels{"Fix", "Fix/Crew", name(45)}));
    EXPECT_TRUE(SetShipyardOrder(base, ShipyardChoice::Recycle, 45, tables.ships));
    EXPECT_EQ(DescribeShipyard(base, tables.ships, name), (ShipyardLabels{"Recycle", "Recycle", name(45)}));
    // A refused order must leave the previous one standing, so ship 45 with action 2 (recycle)
    // survives each of these ids.
    for (std::int16_t notOwn : {46, 0, 1000, -1}) {
        EXPECT_FALSE(SetShipyardOrder(base, ShipyardChoice::Fix, notOwn, tables.ships)) << notOwn;
        EXPECT_EQ(base.ShipyardShip, 45);
        EXPECT_EQ(base.ShipyardAction, 2);
    }
    // Reset goes through with ship 0, which Fix has just refused: it needs no ship and clears both
    // fields.
    EXPECT_TRUE(SetShipyardOrder(base, ShipyardChoice::Reset, 0, tables.ships));
    EXPECT_EQ(base.ShipyardShip, 0);
    EXPECT_EQ(base.ShipyardAction, 0);
    EXPECT_EQ(DescribeShipyard(base, tables.ships, name), (ShipyardLabels{std::nullopt, "", ""}));

    // The ordered ship is named for any action; a foreign or unknown one is not.
    base.ShipyardShip = 45;
    EXPECT_EQ(DescribeShipyard(base, tables.ships, name), (ShipyardLabels{std::nullopt, "", name(45)}));
    base.ShipyardShip = 46;
    base.ShipyardAction = 7;
    EXPECT_EQ(DescribeShipyard(base, tables.ships, name), (ShipyardLabels{std::nullopt, "", ""}));
    base.ShipyardShip = 4000;
    EXPECT_EQ(DescribeShipyard(base, tables.ships, name).shipName, "");
}

// Ships 5 and 9 count. Ship 12 is at the same point but foreign, and ship 14 is own but one unit
// away, so the position must match exactly.
TEST(Shipyard, OwnShipsAtThePlanet) {
    RaceTables tables;
    tables.planets[10] = {100, 100, 3, 1, 1};
    tables.ships[5] = {100, 100, 3, 0, 1};
    tables.ships[9] = {100, 100, 3, 0, 2};
    tables.ships[12] = {100, 100, 6, 0, 0};
    tables.ships[14] = {101, 100, 3, 0, 3};
    // This is the highest ship id to look at, not the number of entries filled in; a value of 4
    // would hide all four ships.
    tables.shipCount = 14;
    const ShipChoice two = OwnShipsAt(tables, 3, 10);
    EXPECT_EQ(two.count, 2);
    // With several matches the highest id is given, and needsPicker tells the caller that the
    // player has to choose. Once ship 9 changes owner, 5 is the single match and no picker is
    // needed.
    EXPECT_EQ(two.ship, 9);
    EXPECT_TRUE(two.needsPicker());
    tables.ships[9].Owner = 6;
    EXPECT_EQ(OwnShipsAt(tables, 3, 10).ship, 5);
    EXPECT_FALSE(OwnShipsAt(tables, 3, 10).needsPicker());
    EXPECT_EQ(OwnShipsAt(tables, 3, 0).count, 0);
    EXPECT_EQ(OwnShipsAt(tables, 3, 501).count, 0);
}

// The position in the list is the mission number stored in the record, so reordering the entries
// would change what existing bases do. A choice outside 0 to 6 is refused and keeps the old
// mission, while a stored 9 reads as -1, no entry.
TEST(BaseMissions, ListIndexAndChoice) {
    const auto list = BaseMissionList();
    EXPECT_EQ(list[0], "None");
    EXPECT_EQ(list[3], "Load Torps Onto Ships");
    EXPECT_EQ(list[6], "Force a surrender");
    StarbaseRecord base;
    base.Mission = 4;
    EXPECT_EQ(BaseMissionIndex(base), 4);
    EXPECT_TRUE(SetBaseMission(base, 0));
    EXPECT_EQ(base.Mission, 0);
    for (int bad : {-1, 7}) {
        EXPECT_FALSE(SetBaseMission(base, bad));
        EXPECT_EQ(base.Mission, 0);
    }
    base.Mission = 9;
    EXPECT_EQ(BaseMissionIndex(base), -1);
}

TEST(SellSupplies, AllButAHundredAndTheOpenOrderGetsTheProceeds) {
    struct Case {
        std::int32_t supplies, sold;
    };
    // Above 100 a hundred units stay behind, so 350 sells 250 and 101 sells 1. At exactly 100 the
    // whole hundred goes, and a negative stock sells nothing.
    for (const Case& c : {Case{100, 100}, Case{101, 1}, Case{0, 0}, Case{350, 250}, Case{-5, 0}}) {
        PlanetRecord planet = Planet(40);
        planet.Supplies = c.supplies;
        std::int32_t soldSoFar = 3;
        BuildWorkspace workspace;
        // The starting sums 40, 3 and 7 all differ, so the checks show that the proceeds, 1 mc per
        // unit, are added to each of them and don't overwrite any or copy one to another.
        workspace.Megacredits = 7;
        EXPECT_EQ(SellBaseSupplies(planet, soldSoFar, &workspace), c.sold) << c.supplies;
        EXPECT_EQ(planet.Supplies, c.supplies - c.sold);
        EXPECT_EQ(planet.Megacredits, 40 + c.sold);
        EXPECT_EQ(soldSoFar, 3 + c.sold);
        EXPECT_EQ(workspace.Megacredits, 7 + c.sold);
    }
    PlanetRecord planet = Planet(0);
    planet.Supplies = 150;
    std::int32_t sold = 0;
    // Without an open build order there is no workspace to credit, and the sale to the planet
    // works all the same.
    EXPECT_EQ(SellBaseSupplies(planet, sold, nullptr), 50);
}

// The orders of one visit reach the starbase file at their offsets with
// their checksums, and the compiled turn carries one command per change.
TEST(BaseOrdersOnDisk, RecordsChecksumsAndTurnCommands) {
    test::CargoRace race(test::StarbaseUniverse());
    test::SelectBase(test::kHome);
    // These are references into the current records, not copies. The orders have to change the
    // very records that CommitCurrentPlanet writes; with copies the files would keep their old
    // values.
    auto& records = CurrentRecords();
    StarbaseRecord& base = records.WorkBase;
    PlanetRecord& planet = records.WorkPlanet;
    ASSERT_TRUE(BuyTechLevel(base, planet, TechKind::Engines));
    ASSERT_TRUE(BuyTechLevel(base, planet, TechKind::Hulls));
    ASSERT_TRUE(BuyTechLevel(base, planet, TechKind::Beams));
    ASSERT_TRUE(BuyTechLevel(base, planet, TechKind::Torpedoes));
    ASSERT_TRUE(BuyDefense(base, planet, 10));
    ASSERT_TRUE(SetShipyardOrder(base, ShipyardChoice::Recycle, test::kCarrier, CurrentRaceTables().ships));
    ASSERT_TRUE(SetBaseMission(base, 5));
    std::int32_t sold = 0;
    SellBaseSupplies(planet, sold, nullptr);
    // Until this call the orders exist in the working records only, so the files may be read only
    // after it.
    CommitCurrentPlanet(CurrentRecords(), CurrentRaceTables());

    const Bytes bytes = test::BaseBytesOnDisk(race.game(), test::kHome);
    ASSERT_EQ(bytes.size(), kStarbaseRecordSize);
    EXPECT_EQ(test::FieldAt(bytes, 4), 30);        // defence
    EXPECT_EQ(test::FieldAt(bytes, 8), 2);         // engine tech
    EXPECT_EQ(test::FieldAt(bytes, 10), 4);        // hull tech
    EXPECT_EQ(test::FieldAt(bytes, 12), 2);        // beam tech
    EXPECT_EQ(test::FieldAt(bytes, 14), 2);        // torpedo tech
    EXPECT_EQ(test::FieldAt(bytes, 136), test::kCarrier);  // shipyard ship
    EXPECT_EQ(test::FieldAt(bytes, 138), 2);       // recycle
    EXPECT_EQ(test::FieldAt(bytes, 140), 5);       // mission
    EXPECT_TRUE(test::ChecksumMatches(race.game(), RecordKind::Starbase, test::kHome, bytes));
    const Bytes planetBytes = test::PlanetBytesOnDisk(race.game(), test::kHome);
    EXPECT_TRUE(test::ChecksumMatches(race.game(), RecordKind::Planet, test::kHome, planetBytes));
    // 5000 - 100 - 300 - 100 - 100 (tech) - 100 (defence) + 150 supplies sold
    EXPECT_EQ(test::PlanetOnDisk(race.game(), test::kHome).Megacredits, 4450);

    // The race is left before compiling, and the compile is given nothing but the game directory,
    // so the commands found below come from what was saved.
    race.leave();
    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    // Duranium and supplies were never ordered directly: they change because ten defence points
    // cost 10 duranium and because supplies were sold, and each needs its own command.
    for (TurnCode code : {TurnCode::BaseSetDefense, TurnCode::BaseSetEngineTech, TurnCode::BaseSetHullTech,
                          TurnCode::BaseSetBeamTech, TurnCode::BaseSetTorpedoTech, TurnCode::BaseSetShipyardShip,
                          TurnCode::BaseSetShipyardAction, TurnCode::BaseSetMission, TurnCode::PlanetSetMegacredits,
                          TurnCode::PlanetSetSupplies, TurnCode::PlanetSetDuranium}) {
        EXPECT_NE(test::FindCommand(turn, static_cast<int>(code), test::kHome), nullptr) << static_cast<int>(code);
    }
    // Untouched values send nothing: the home base holds 12 fighters, but their number did not
    // change, and the outpost received no orders.
    EXPECT_EQ(test::FindCommand(turn, static_cast<int>(TurnCode::BaseSetFighters), test::kHome), nullptr);
    EXPECT_EQ(test::FindCommand(turn, static_cast<int>(TurnCode::BaseSetDefense), test::kOutpost), nullptr);
}

}  // namespace
}  // namespace vk
