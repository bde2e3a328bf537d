// The build workspace: filling and committing it (only into its own
// planet), the cost, tech and affordability rules of one component, the
// build order being composed with its seven words, and a property test that
// random sessions conserve money, minerals and part stocks.
#include "starbases/build_workspace.h"

#include <gtest/gtest.h>

#include <random>

#include "starbases/base_fixture.h"
#include "starbases/build_windows.h"
#include "turns/turn_file.h"

namespace vk {
namespace {

// Covers a build session from opening to the compiled turn. FillBuildWorkspace copies a base's
// part stocks and its planet's money and minerals into a BuildWorkspace; building spends and
// stocks there, and ShipBuildOrder collects the chosen hull and parts. PlaceOrder puts the seven
// words into the base record, and Commit moves the workspace back if the planet still matches. The
// helpers make small records by hand, while later tests load a race and also look at its files.
// WorkspaceSpecs fills hull slots 1 to 16, slot 1 with hull 25 and slot 3 with 31.
SpecTables WorkspaceSpecs() {
    SpecTables specs = test::SpecFileSet::Standard().asTables();
    for (int slot = 1; slot <= 16; ++slot) specs.TrueHullTable[slot] = static_cast<std::int16_t>((21 + slot * 3) % 105 + 1);
    return specs;
}

StarbaseRecord Base(std::int16_t id, std::int16_t tech) {
    StarbaseRecord b;
    b.Id = id;
    b.EngineTech = b.HullTech = b.BeamTech = b.TorpedoTech = tech;
    return b;
}

PlanetRecord WorkspacePlanet(std::int16_t id, std::int32_t amount) {
    PlanetRecord p;
    p.Id = id;
    p.Megacredits = p.Tritanium = p.Duranium = p.Molybdenum = amount;
    return p;
}

// The workspace remembers the planet it was filled from, and a commit needs both the base and the
// planet to carry that id. Base 10 with planet 11 is refused as well as a foreign pair, and so is
// a workspace that was never filled. A refusal leaves both records unchanged, so the stock is
// still 3 before the real commit.
TEST(BuildWorkspace, FilledFromAndCommittedIntoItsOwnPlanetOnly) {
    StarbaseRecord base = Base(10, 5);
    base.EngineStock[8] = 3;
    base.HullStock[19] = 4;
    base.BeamStock[0] = 5;
    base.LauncherStock[9] = 6;
    base.TorpedoStock[2] = 70;
    PlanetRecord planet = WorkspacePlanet(10, 100);
    planet.Duranium = 7;
    BuildWorkspace w = FillBuildWorkspace(base, planet);
    EXPECT_EQ(w.planetId, 10);
    EXPECT_EQ(w.EngineStock[8], 3);
    EXPECT_EQ(w.HullStock[19], 4);
    EXPECT_EQ(w.Duranium, 7);
    w.EngineStock[8] = 9;
    w.Megacredits = 1;

    StarbaseRecord otherBase = Base(11, 5);
    PlanetRecord otherPlanet = WorkspacePlanet(11, 100);
    EXPECT_FALSE(CommitBuildWorkspace(w, otherBase, otherPlanet));
    EXPECT_EQ(otherBase, Base(11, 5));
    EXPECT_EQ(otherPlanet, WorkspacePlanet(11, 100));
    EXPECT_FALSE(CommitBuildWorkspace(w, base, otherPlanet));
    EXPECT_FALSE(CommitBuildWorkspace(BuildWorkspace{}, base, planet));
    EXPECT_EQ(base.EngineStock[8], 3);

    ASSERT_TRUE(CommitBuildWorkspace(w, base, planet));
    EXPECT_EQ(base.EngineStock[8], 9);
    EXPECT_EQ(base.TorpedoStock[2], 70);  // torpedoes are not the workspace's
    EXPECT_EQ(planet.Megacredits, 1);
}

TEST(ComponentRules, CostsTechAndRanges) {
    const SpecTables specs = WorkspaceSpecs();
    const HullSpec& hull = specs.HullSpecTable[25];  // race 3's slot 1
    // A ComponentCost lists megacredits, tritanium, duranium, molybdenum and the tech level. The
    // lookups below that find no such type give no cost at all, which differs from a cost of 0.
    EXPECT_EQ(CostOfComponent(ComponentKind::Hull, 1, specs),
              (ComponentCost{hull.Cost, hull.Tritanium, hull.Duranium, hull.Molybdenum, hull.TechLevel}));
    EXPECT_EQ(CostOfComponent(ComponentKind::Engine, 9, specs), (ComponentCost{45, 9, 18, 27, 9}));
    EXPECT_EQ(CostOfComponent(ComponentKind::Beam, 2, specs), (ComponentCost{6, 2, 3, 4, 2}));
    // A tube costs the launcher, not the torpedo.
    EXPECT_EQ(CostOfComponent(ComponentKind::Launcher, 4, specs), (ComponentCost{8, 4, 5, 6, 4}));
    EXPECT_EQ(CostOfComponent(ComponentKind::Hull, 17, specs), std::nullopt);  // empty slot
    EXPECT_EQ(CostOfComponent(ComponentKind::Hull, 21, specs), std::nullopt);
    EXPECT_EQ(CostOfComponent(ComponentKind::Engine, 10, specs), std::nullopt);
    EXPECT_EQ(CostOfComponent(ComponentKind::Beam, 0, specs), std::nullopt);
    EXPECT_EQ(CostOfComponent(ComponentKind::Launcher, 11, specs), std::nullopt);

    BuildWorkspace w;
    // A type outside its range has a stock of 0 and does not index past the array.
    EXPECT_EQ(StockOf(w, ComponentKind::Engine, 10), 0);
    EXPECT_EQ(StockOf(w, ComponentKind::Hull, -1), 0);
    const ComponentCost beam{6, 2, 3, 4, 2};
    w.Megacredits = 6, w.Tritanium = 2, w.Duranium = 3, w.Molybdenum = 4;
    EXPECT_TRUE(Affordable(w, beam));  // equal amounts suffice
    // Takes one unit from each resource in turn through a member pointer, so a check that ignored
    // one of the four would show.
    for (std::int32_t BuildWorkspace::*field :
         {&BuildWorkspace::Megacredits, &BuildWorkspace::Tritanium, &BuildWorkspace::Duranium,
          &BuildWorkspace::Molybdenum}) {
        BuildWorkspace poorer = w;
        --(poorer.*field);
        EXPECT_FALSE(Affordable(poorer, beam));
    }
    EXPECT_TRUE(TechAllows(beam, 2));
    EXPECT_FALSE(TechAllows(beam, 1));
    EXPECT_EQ(BaseTechFor(Base(1, 7), ComponentKind::Launcher), 7);
}

TEST(ComponentRules, BuildingOneUnit) {
    const SpecTables specs = WorkspaceSpecs();
    BuildWorkspace w;
    w.Megacredits = 10, w.Tritanium = 2, w.Duranium = 3, w.Molybdenum = 4;
    // The beam costs 6, 2, 3 and 4, so megacredits go from 10 to 4 and the minerals to 0. Type 2
    // is counted in BeamStock[1].
    EXPECT_EQ(BuildComponent(w, ComponentKind::Beam, 2, specs, 2), BuildOutcome::Built);
    EXPECT_EQ(w.BeamStock[1], 1);
    EXPECT_EQ(w.Megacredits, 4);
    EXPECT_EQ(w.Tritanium, 0);
    const BuildWorkspace spent = w;
    EXPECT_EQ(BuildComponent(w, ComponentKind::Beam, 2, specs, 2), BuildOutcome::NotAffordable);
    // What is left would not pay for type 3 either, so this answer shows that tech is checked
    // before money.
    EXPECT_EQ(BuildComponent(w, ComponentKind::Beam, 3, specs, 2), BuildOutcome::BeyondTech);
    EXPECT_EQ(BuildComponent(w, ComponentKind::Hull, 18, specs, 10), BuildOutcome::NoSuchType);
    EXPECT_EQ(BuildComponent(w, ComponentKind::Engine, 0, specs, 10), BuildOutcome::NoSuchType);
    EXPECT_EQ(w, spent);

    // A stock at 32767 takes no more, and nothing is spent.
    BuildWorkspace full;
    full.Megacredits = full.Tritanium = full.Duranium = full.Molybdenum = 1000;
    full.EngineStock[0] = kStockLimit;
    const BuildWorkspace before = full;
    EXPECT_EQ(BuildComponent(full, ComponentKind::Engine, 1, specs, 10), BuildOutcome::StockFull);
    EXPECT_EQ(full, before);
    full.EngineStock[0] = kStockLimit - 1;
    EXPECT_EQ(BuildComponent(full, ComponentKind::Engine, 1, specs, 10), BuildOutcome::Built);
    EXPECT_EQ(full.EngineStock[0], kStockLimit);
}

TEST(ShipBuildOrder, KeepingOrReplacingTheOrderUnderConstruction) {
    const SpecTables specs = WorkspaceSpecs();
    const StarbaseBuildOrder old{3, 2, 1, 1, 0, 0, 0};
    StarbaseRecord base = Base(10, 10);
    base.BuildOrder = old;
    PlanetRecord planet = WorkspacePlanet(10, 500);
    EXPECT_TRUE(HasOrderUnderConstruction(base));
    EXPECT_EQ(ExistingOrderText(base, specs), "Hull Type: " + specs.HullSpecTable[31].Name);

    ShipBuildOrder order;
    // Keeping leaves the base's order as it is, and Commit then reports KeptOrder and not Written.
    EXPECT_EQ(order.Open(base, planet, ExistingOrderAnswer::Keep), ShipBuildOrder::Opened::KeptOrder);
    EXPECT_TRUE(order.keepOrder());
    EXPECT_EQ(base.BuildOrder, old);
    EXPECT_EQ(order.Commit(CurrentRecords(), CurrentRaceTables()), ShipBuildOrder::Committed::KeptOrder);

    EXPECT_EQ(order.Open(base, planet, ExistingOrderAnswer::Replace), ShipBuildOrder::Opened::Composing);
    EXPECT_FALSE(order.keepOrder());
    // Replace clears the old order inside Open, before a new one exists. A session that ends
    // without placing an order therefore leaves this base with none.
    EXPECT_EQ(base.BuildOrder, StarbaseBuildOrder{});
    EXPECT_EQ(order.workspace(), FillBuildWorkspace(base, planet));

    // Only the "Build Another" button replaces; the close box keeps.
    EXPECT_EQ(AnswerOf(ExistingOrderButton::BuildAnother), ExistingOrderAnswer::Replace);
    EXPECT_EQ(AnswerOf(ExistingOrderButton::Continue), ExistingOrderAnswer::Keep);
    EXPECT_EQ(AnswerOf(std::nullopt), ExistingOrderAnswer::Keep);
    EXPECT_EQ(ExistingOrderKey('B'), ExistingOrderButton::BuildAnother);
    EXPECT_EQ(ExistingOrderKey('c'), ExistingOrderButton::Continue);
    EXPECT_EQ(ExistingOrderKey('x'), std::nullopt);

    // Without an order the answer is never asked for and does not matter.
    StarbaseRecord fresh = Base(10, 10);
    EXPECT_FALSE(HasOrderUnderConstruction(fresh));
    EXPECT_EQ(order.Open(fresh, planet, ExistingOrderAnswer::Keep), ShipBuildOrder::Opened::Composing);
}

TEST(ShipBuildOrder, HullChoiceClearsThePartsAndBuildShipWritesSevenWords) {
    const SpecTables specs = WorkspaceSpecs();
    StarbaseRecord base = Base(10, 5);
    base.HullStock[0] = 1;  // slot 1: hull 25, tech 6: beyond the base
    base.HullStock[1] = 1;  // slot 2: hull 28, tech 9
    base.HullTech = 9;
    base.HullStock[2] = 0;  // slot 3: hull 31, none in storage
    PlanetRecord planet = WorkspacePlanet(10, 500);
    ShipBuildOrder order;
    // Open copies the stocks into the workspace, so they are set before it. The tech is read from
    // the base passed to ChooseHull, which is why changing HullTech later still takes effect.
    order.Open(base, planet, ExistingOrderAnswer::Replace);
    EXPECT_FALSE(order.ChooseHull(3, base, specs));   // none in storage
    EXPECT_FALSE(order.ChooseHull(17, base, specs));  // empty slot
    EXPECT_FALSE(order.ChooseHull(0, base, specs));
    base.HullTech = 5;
    EXPECT_FALSE(order.ChooseHull(1, base, specs));   // beyond the hull tech
    base.HullTech = 9;
    ASSERT_TRUE(order.ChooseHull(2, base, specs));
    order.TakeEngine(4);
    order.TakeBeams(3, 2);
    order.TakeTubes(5, 1);
    EXPECT_TRUE(order.ChooseHull(2, base, specs));  // the same slot keeps the parts
    // The choice keeps tube count 1 before tube type 5, while the order written below has type 5
    // before count 1. Copying the words straight across would swap them.
    EXPECT_EQ(order.choice(), (ShipOrderChoice{2, 4, 3, 2, 1, 5}));

    // PlaceOrder gets a copy, so base keeps its empty order for the comparison further down.
    StarbaseRecord written = base;
    ASSERT_TRUE(order.PlaceOrder(written));
    EXPECT_EQ(written.BuildOrder, (StarbaseBuildOrder{2, 4, 3, 2, 5, 1, 0}));  // torpedo type before count

    ASSERT_TRUE(order.ChooseHull(1, base, specs));  // another slot clears the parts
    EXPECT_EQ(order.choice(), (ShipOrderChoice{1, 0, 0, 0, 0, 0}));
    StarbaseRecord untouched = base;
    EXPECT_FALSE(order.PlaceOrder(untouched));  // no engine: no order
    EXPECT_EQ(untouched.BuildOrder, base.BuildOrder);
    order.TakeEngine(0);
    order.UndoAll(base, planet);
    EXPECT_EQ(order.choice(), ShipOrderChoice{});
}

TEST(ShipBuildOrder, ACommittedOrderIsWrittenAndReachesTheTurn) {
    test::CargoRace race(test::ShipBuildingUniverse());
    test::SelectBase(test::kHome);
    auto& records = CurrentRecords();
    const SpecTables& specs = CurrentSpecTables();
    ShipBuildOrder order;
    order.Open(records.WorkBase, records.WorkPlanet, ExistingOrderAnswer::Replace);
    // Two engines of type 5 at 25 each take 50 from the 20000, leaving the 19950 checked on disk.
    // The build works on the order's workspace, so the working records keep their stocks until
    // Commit.
    ASSERT_EQ(BuildComponent(order.workspace(), ComponentKind::Engine, 5, specs, records.WorkBase.EngineTech),
              BuildOutcome::Built);
    ASSERT_EQ(BuildComponent(order.workspace(), ComponentKind::Engine, 5, specs, records.WorkBase.EngineTech),
              BuildOutcome::Built);
    ASSERT_TRUE(order.ChooseHull(2, records.WorkBase, specs));
    order.TakeEngine(5);
    order.TakeBeams(1, 2);
    ASSERT_TRUE(order.PlaceOrder(records.WorkBase));
    // Nothing is written while the window is open.
    EXPECT_EQ(test::BaseOnDisk(race.game(), test::kHome).EngineStock[4], 0);
    // Commit moves the workspace into the working records, writes them and clears the choice. The
    // stock on disk still holds both engines: placing an order does not use them up.
    EXPECT_EQ(order.Commit(CurrentRecords(), CurrentRaceTables()), ShipBuildOrder::Committed::Written);
    EXPECT_EQ(order.choice(), ShipOrderChoice{});

    const StarbaseRecord onDisk = test::BaseOnDisk(race.game(), test::kHome);
    EXPECT_EQ(onDisk.EngineStock[4], 2);
    EXPECT_EQ(onDisk.BuildOrder, (StarbaseBuildOrder{2, 5, 1, 2, 0, 0, 0}));
    EXPECT_EQ(test::PlanetOnDisk(race.game(), test::kHome).Megacredits, 20000 - 2 * 25);
    EXPECT_TRUE(test::ChecksumMatches(race.game(), RecordKind::Starbase, test::kHome,
                                      test::BaseBytesOnDisk(race.game(), test::kHome)));

    race.leave();
    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    const test::DecodedCommand* command =
        test::FindCommand(turn, static_cast<int>(TurnCode::BaseSetBuildOrder), test::kHome);
    ASSERT_NE(command, nullptr);
    // The order's words in their stored sequence, two bytes each, so word i starts at payload byte
    // 2 * i.
    const int words[] = {2, 5, 1, 2, 0, 0, 0};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(test::PayloadInt16(command->payload, 2 * i), words[i]) << i;
    EXPECT_NE(test::FindCommand(turn, static_cast<int>(TurnCode::BaseSetEngineStock), test::kHome), nullptr);
}

TEST(ShipBuildOrder, NeverCommitsIntoAnotherPlanet) {
    test::CargoRace race(test::ShipBuildingUniverse());
    test::SelectBase(test::kHome);
    auto& records = CurrentRecords();
    ShipBuildOrder order;
    order.Open(records.WorkBase, records.WorkPlanet, ExistingOrderAnswer::Replace);
    ASSERT_EQ(BuildComponent(order.workspace(), ComponentKind::Beam, 1, CurrentSpecTables(), 10), BuildOutcome::Built);
    // Another base is selected while the order still holds the home planet's workspace, so the ids
    // no longer match. The copies and the snapshot are taken after the switch and therefore show
    // what Commit alone does.
    test::SelectBase(test::kOutpost);
    const StarbaseRecord outpostBase = records.WorkBase;
    const PlanetRecord outpost = records.WorkPlanet;
    const auto before = test::SnapshotFolder(race.game());
    EXPECT_EQ(order.Commit(CurrentRecords(), CurrentRaceTables()), ShipBuildOrder::Committed::OtherPlanet);
    EXPECT_EQ(records.WorkBase, outpostBase);
    EXPECT_EQ(records.WorkPlanet, outpost);
    EXPECT_EQ(test::SnapshotFolder(race.game()), before);
}

// --- conservation over random sessions ---------------------------------------------------------------

struct Totals {
    std::array<std::int64_t, 4> resources{};  // megacredits, tritanium, duranium, molybdenum
};

// Resources plus everything in storage at its price: building only moves value.
Totals Value(const StarbaseRecord& base, std::int64_t mc, std::int64_t tri, std::int64_t dur, std::int64_t mol,
             const SpecTables& specs) {
    Totals t;
    t.resources = {mc, tri, dur, mol};
    for (ComponentKind kind : {ComponentKind::Hull, ComponentKind::Engine, ComponentKind::Beam, ComponentKind::Launcher}) {
        // Filled with an empty planet because just the stocks are used; this lets StockOf do the
        // indexing by kind and type.
        BuildWorkspace stocks = FillBuildWorkspace(base, PlanetRecord{});
        for (int type = 1; type <= ComponentTypeCount(kind); ++type) {
            const auto cost = CostOfComponent(kind, type, specs);
            const std::int64_t n = StockOf(stocks, kind, type);
            // An empty hull slot has no price. Building cannot change its stock, so leaving it out
            // does not disturb the comparison.
            if (!cost) continue;
            t.resources[0] += n * cost->megacredits;
            t.resources[1] += n * cost->tritanium;
            t.resources[2] += n * cost->duranium;
            t.resources[3] += n * cost->molybdenum;
        }
    }
    return t;
}

Totals ValueOf(const StarbaseRecord& base, const PlanetRecord& p, const SpecTables& specs) {
    return Value(base, p.Megacredits, p.Tritanium, p.Duranium, p.Molybdenum, specs);
}

// Values an open session. The workspace's stocks are committed into a copy of the base, so the
// real record stays as it is. The throwaway planet gets the base's id because CommitBuildWorkspace
// refuses when ids differ. Money and minerals are taken from the workspace itself.
Totals ValueOf(const BuildWorkspace& w, const StarbaseRecord& base, const SpecTables& specs) {
    StarbaseRecord stocks = base;
    PlanetRecord none;
    none.Id = stocks.Id;
    CommitBuildWorkspace(w, stocks, none);
    return Value(stocks, w.Megacredits, w.Tritanium, w.Duranium, w.Molybdenum, specs);
}

// Plays 80 random sessions and compares the total value with the value at the very start, both
// after the steps and after the commits. Sessions build on each other, since a commit changes the
// working records that the next one opens.
TEST(ShipBuildOrderProperty, RandomSessionsConserveMoneyMineralsAndStocks) {
    test::CargoRace race(test::ShipBuildingUniverse());
    test::SelectBase(test::kHome);
    auto& records = CurrentRecords();
    const SpecTables& specs = CurrentSpecTables();
    const Totals start = ValueOf(records.WorkBase, records.WorkPlanet, specs);
    // The fixed seed makes a failure repeat. The standard leaves the distribution's method open,
    // so another library may draw other steps.
    std::mt19937 random(20261214);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    constexpr ComponentKind kKinds[] = {ComponentKind::Hull, ComponentKind::Engine, ComponentKind::Beam,
                                        ComponentKind::Launcher};
    constexpr PickerKind kPickers[] = {PickerKind::Engine, PickerKind::Beam, PickerKind::Tube};
    int built = 0, sessions = 0, undos = 0, orders = 0, kept = 0;

    for (int session = 0; session < 80; ++session) {
        const StarbaseRecord openedBase = records.WorkBase;
        const PlanetRecord openedPlanet = records.WorkPlanet;
        ShipBuildOrder order;
        // Keep is drawn one time in four, but has an effect just when an earlier session left an
        // order.
        const auto answer = pick(4) == 0 ? ExistingOrderAnswer::Keep : ExistingOrderAnswer::Replace;
        if (order.Open(records.WorkBase, records.WorkPlanet, answer) == ShipBuildOrder::Opened::KeptOrder) {
            ++kept;
            EXPECT_EQ(order.Commit(CurrentRecords(), CurrentRaceTables()), ShipBuildOrder::Committed::KeptOrder);
            EXPECT_EQ(records.WorkBase, openedBase);
            EXPECT_EQ(records.WorkPlanet, openedPlanet);
            continue;
        }
        ++sessions;
        for (int step = 0; step < 25; ++step) {
            const int action = pick(20);
            // Out of 20 equally likely draws, 9 build a part, 7 choose a hull and parts, 2 undo
            // and 2 end the session.
            if (action < 9) {
                const ComponentKind kind = kKinds[pick(4)];
                const int type = pick(ComponentTypeCount(kind) + 2);  // now and then outside the range
                built += BuildComponent(order.workspace(), kind, type, specs, BaseTechFor(records.WorkBase, kind)) ==
                         BuildOutcome::Built;
            } else if (action < 16) {
                // Two times in three slot 1 or 2 is tried, otherwise 0 to 21, which includes a
                // slot number on either side of the valid 1 to 20.
                order.ChooseHull(pick(3) == 0 ? pick(22) : 1 + pick(2), records.WorkBase, specs);
                const PickerKind picker = pick(2) == 0 ? PickerKind::Engine : kPickers[pick(3)];
                PickerState state{order.choice().SelectedSlot};
                state.addMax = pick(2) == 0;
                const auto result = ClickPickerType(picker, state, pick(11), order.workspace(), specs);
                // If the click settles nothing, the picker is closed and its choice so far is
                // taken. value_or evaluates its argument first, so ClosePicker runs even when the
                // click gave a result.
                const PickerResult picked = result.value_or(ClosePicker(picker, state));
                if (picker == PickerKind::Engine) order.TakeEngine(picked.type);
                if (picker == PickerKind::Beam) order.TakeBeams(picked.type, picked.count);
                if (picker == PickerKind::Tube) order.TakeTubes(picked.type, picked.count);
            } else if (action < 18) {
                ++undos;
                order.UndoAll(records.WorkBase, records.WorkPlanet);
                // Undo goes back to the working records, which still hold the opened amounts
                // because nothing is committed during the steps.
                EXPECT_EQ(order.workspace(), FillBuildWorkspace(records.WorkBase, records.WorkPlanet));
            } else {
                break;  // Build Ship or Do Not Build ends the session
            }
            // Within the session the workspace holds the whole value.
            const Totals now = ValueOf(order.workspace(), records.WorkBase, specs);
            ASSERT_EQ(now.resources, start.resources) << "session " << session << " step " << step;
            const BuildWorkspace& w = order.workspace();
            // The total would also match if a negative balance paid for extra stock, so the
            // amounts are checked on their own.
            ASSERT_GE(std::min({w.Megacredits, w.Tritanium, w.Duranium, w.Molybdenum}), 0);
        }
        if (pick(2) == 0) {  // Build Ship, on a hull and an engine in storage
            order.ChooseHull(2, records.WorkBase, specs);
            PickerState engines{2};
            // The click gives nothing if there are too few engines of type 2. An engine already in
            // the choice then stands, and without one PlaceOrder refuses.
            if (const auto engine = ClickPickerType(PickerKind::Engine, engines, 2, order.workspace(), specs)) {
                order.TakeEngine(engine->type);
            }
            // Adds 1 just when an order is accepted. These orders are what a later session finds
            // under construction.
            orders += order.PlaceOrder(records.WorkBase);
        }
        // A session without an order is written too, because the parts it built have to be stored.
        ASSERT_EQ(order.Commit(CurrentRecords(), CurrentRaceTables()), ShipBuildOrder::Committed::Written);
        // Compared with the first value and not the session's own, so small losses cannot build up
        // unseen.
        ASSERT_EQ(ValueOf(records.WorkBase, records.WorkPlanet, specs).resources, start.resources);
        // The files hold what the working records hold.
        EXPECT_EQ(test::BaseOnDisk(race.game(), test::kHome), records.WorkBase);
        EXPECT_EQ(test::PlanetOnDisk(race.game(), test::kHome), records.WorkPlanet);
    }
    // The lower bounds guard against a run that passes because it hardly reached a branch.
    EXPECT_GT(built, 50);
    EXPECT_GT(sessions, 20);
    EXPECT_GT(undos, 5);
    EXPECT_GT(orders, 5);
    EXPECT_GT(kept, 3);
}

}  // namespace
}  // namespace vk
