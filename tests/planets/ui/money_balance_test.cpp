// Money and supplies are never created or destroyed on the planet screen.
// Seeded random sequences of a few hundred moves (sales of all supplies by
// button and key, undos, structures bought and ten supplies sold by the
// captions, tax spins, steps between the own planets, and a ship build
// order opened, paid from and closed, the structures window's purchases,
// sales, Undo, tax bars and steps, the starbase screen's sale, the ship
// screen's starbase and planet buttons, and the race left and loaded again, all while the
// build order may be open; and, with the starbase screen open or not, its
// defence and tech orders and every way another planet becomes current) run
// through the real windows; after every move each planet's money, plus the
// supplies sold, plus the price of what was bought (and of the parts the
// build order paid for, and of what its own base got) balance with what it
// held at the start, and so does its duranium with the defence its base
// got, in the working record and in the planet file.
//
// A failing sequence names its seed and its moves: rerun it with that seed.
// New moves (another window's orders) are one more row of Moves().
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "planets/supply_sales.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/ui/exit_sequence.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "shell/screen_openers.h"
#include "starbases/base_orders.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmMakeShip.h"
#include "store/number_text.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/records.h"
#include "support/temp_dir.h"
#include "support/ui/planet_screen_driver.h"
#include "support/ui/planet_switches.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

constexpr int kBalanceRace = 3;
constexpr int kMovesPerRun = 300;
constexpr std::uint32_t kSeeds[] = {1, 2, 3, 5, 8, 20261215};
// The own planets of the small universe (10 and 20 have starbases, 20 natives).
constexpr std::int16_t kPlanets[] = {10, 20, 30};
constexpr std::int16_t kShipAtBase = 5;  // at planet 10
// Unarmed ships at planets 20 and 30, and a warship at 20.
std::int16_t ShipAt(std::int16_t planet) { return planet == 10 ? kShipAtBase : planet == 20 ? 50 : 51; }
std::int16_t WarshipAt(std::int16_t planet) { return planet == 20 ? 52 : 0; }

// What a planet started with and what left it other than by a sale.
struct Ledger {
    PlanetRecord start;
    std::optional<StarbaseRecord> base;  // its own base as it started
    std::int64_t spentByOrder = 0;       // parts the ship build order paid for
};

// What a base got since the start, in its planet's megacredits and duranium:
// defence posts (10 and 1 kt each) and tech levels (100 × the level left).
struct BasePrice {
    std::int64_t megacredits = 0;
    std::int64_t duranium = 0;
};
BasePrice PriceOfBaseOrders(const StarbaseRecord& now, const StarbaseRecord& start) {
    const std::int64_t posts = now.Defense - start.Defense;
    BasePrice price{10 * posts, posts};
    for (TechKind kind : kTechKinds)
        for (std::int32_t level = TechLevelOf(start, kind); level < TechLevelOf(now, kind); ++level)
            price.megacredits += TechUpgradeCost(level);
    return price;
}

// The price of the structures built since the start, in megacredits and supplies.
StructurePrice PriceOfBuilt(const PlanetRecord& now, const PlanetRecord& start) {
    StructurePrice total;
    const std::pair<StructureKind, std::int32_t> built[] = {
        {StructureKind::Mines, now.Mines - start.Mines},
        {StructureKind::Factories, now.Factories - start.Factories},
        {StructureKind::DefensePosts, now.DefensePosts - start.DefensePosts},
    };
    for (const auto& entry : built) {
        const StructurePrice unit = PriceOf(entry.first);
        total.megacredits += unit.megacredits * entry.second;
        total.supplies += unit.supplies * entry.second;
    }
    return total;
}

class MoneyBalanceTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        if (frmMakeShip::IsLoaded()) frmMakeShip::UnloadDefault();
        frmBuild::UnloadDefault();
        frmSbase::UnloadDefault();
        frmShip::UnloadDefault();
        frmPlanet::UnloadDefault();
        test::ProcessEvents();
        loaded.reset();
        test::ResetProgramState();
    }

    // Planets 20 and 30 stand within the scan map of each other and of 10.
    static test::Universe MakeUniverse() {
        test::Universe universe = test::Universe::Small(kBalanceRace);
        const test::PlanetXY p10 = universe.planetPosition(10);
        const auto near = [&](int dx, int dy) {
            return test::PlanetXY{static_cast<std::int16_t>(p10.X + dx), static_cast<std::int16_t>(p10.Y + dy)};
        };
        universe.spec.planetXY[20] = near(24, 18);
        universe.spec.planetXY[30] = near(-24, -18);
        for (PlanetRecord& p : universe.planets) {
            p.Supplies = 140 + 37 * p.Id;
            p.Megacredits = 60 + 11 * p.Id;
            p.Duranium = 20 + p.Id;
            p.Colonists = 400 + 5 * p.Id;  // maxima within reach
        }
        for (std::int16_t planet : {20, 30}) {
            const test::PlanetXY at = universe.planetPosition(planet);
            universe.addShip(ShipAt(planet), at.X, at.Y);
            if (WarshipAt(planet) > 0) universe.addShip(WarshipAt(planet), at.X, at.Y).TorpedoLaunchers = 1;
        }
        for (const ShipRecord& ship : universe.ships) universe.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});
        return universe;
    }

    void Load() {
        loaded = std::make_unique<test::LoadedUniverse>(MakeUniverse());
        test::WritePlanetSwitchMessages(loaded->gameFolder(), kBalanceRace, {std::begin(kPlanets), std::end(kPlanets)});
        driver = std::make_unique<test::PlanetScreenDriver>(loaded->gameFolder(), kBalanceRace);
        for (std::int16_t id : kPlanets) {
            planets::MakePlanetCurrent(id);
            ledgers[id].start = CurrentRecords().WorkPlanet;
            ledgers[id].base = StoredBase(id);
        }
        driver->OpenOn(kPlanets[0]);
    }

    // The planet's own base as the base file holds it; nothing without one.
    std::optional<StarbaseRecord> StoredBase(std::int16_t id) const {
        const int k = CurrentRaceTables().planets[static_cast<std::size_t>(id)].BaseRecordIndex;
        if (k <= 0) return std::nullopt;
        const Bytes file = test::ReadFile(loaded->gameFolder() / test::DataFileName("BDATA", kBalanceRace));
        const std::size_t size = RecordTraits<StarbaseRecord>::kSize;
        return DecodeStarbase(std::span<const std::uint8_t>(file).subspan(RecordPosition(size, k) - 1, size));
    }

    static frmPlanet& Screen() { return frmPlanet::Default(); }
    static std::int16_t Current() { return CurrentRecords().CurrentPlanetId; }
    static bool OrderOpen() { return IsOpen(Screen::BuildOrder); }
    static bool HasBase() { return CurrentRaceTables().planets[static_cast<std::size_t>(Current())].BaseRecordIndex > 0; }

    // The planet's true money: the order's workspace holds it while it is open.
    static std::int64_t TrueMoney() {
        return OrderOpen() ? CurrentShipBuildOrder().workspace().Megacredits : CurrentRecords().WorkPlanet.Megacredits;
    }
    static std::int64_t TrueDuranium() {
        return OrderOpen() ? CurrentShipBuildOrder().workspace().Duranium : CurrentRecords().WorkPlanet.Duranium;
    }

    // money + price of what was bought + parts paid + what its base got ==
    // start money + supplies sold, where supplies sold = start supplies −
    // supplies − supplies built into structures; and duranium + the defence
    // its base got == start duranium.
    ::testing::AssertionResult Balances(std::int16_t id, const PlanetRecord& now, std::int64_t money,
                                        std::int64_t duranium, const char* where) const {
        const Ledger& ledger = ledgers.at(id);
        const StructurePrice built = PriceOfBuilt(now, ledger.start);
        const std::optional<StarbaseRecord> base = StoredBase(id);
        const BasePrice forBase = base && ledger.base ? PriceOfBaseOrders(*base, *ledger.base) : BasePrice{};
        const std::int64_t sold = std::int64_t{ledger.start.Supplies} - now.Supplies - built.supplies;
        const std::int64_t left = money + built.megacredits + ledger.spentByOrder + forBase.megacredits;
        const std::int64_t right = std::int64_t{ledger.start.Megacredits} + sold;
        const bool duraniumKept = duranium + forBase.duranium == ledger.start.Duranium;
        if (left == right && duraniumKept && now.Supplies >= 0 && money >= 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << where << " planet " << id << ": money " << money << " + bought " << built.megacredits
               << " + parts " << ledger.spentByOrder << " + its base's orders " << forBase.megacredits << " = " << left
               << ", start money " << ledger.start.Megacredits << " + sold " << sold << " = " << right << " (supplies "
               << now.Supplies << "); duranium " << duranium << " + its base's defence " << forBase.duranium
               << ", start duranium " << ledger.start.Duranium;
    }

    void CheckAll(const std::string& trail) {
        const std::int16_t id = Current();
        // The planet screen's orders spend the working record's money: the
        // screen shows the planet that pays.
        if (IsOpen(Screen::Planet) && Screen().isVisible()) {
            ASSERT_EQ(Screen().lblID->Caption().toStdString(), "# " + StrForm(id)) << trail;
        }
        ASSERT_TRUE(Balances(id, CurrentRecords().WorkPlanet, TrueMoney(), TrueDuranium(), "working record")) << trail;
        const std::int32_t sold = test::PlanetScreenDriver::SuppliesSold(id);
        ASSERT_GE(sold, 0) << trail;
        ASSERT_EQ(Screen().cmdUNDOSELL->isHidden(), sold == 0) << trail;
        if (OrderOpen()) return;  // the file catches up when the order commits
        for (std::int16_t planet : kPlanets) {
            const test::StoredPlanetFields f = driver->Stored(planet);
            ASSERT_TRUE(f.checksumMatches) << "planet " << planet << trail;
            PlanetRecord stored = ledgers.at(planet).start;
            stored.Mines = f.mines;
            stored.Factories = f.factories;
            stored.DefensePosts = f.defense;
            stored.Supplies = f.supplies;
            ASSERT_TRUE(Balances(planet, stored, f.megacredits, f.duranium, "planet file")) << trail;
        }
    }

    struct Move {
        const char* name;
        std::function<void(MoneyBalanceTest&, std::uint32_t roll)> run;
    };

    // The planet screen opened again after a way that hid it (the survey
    // jumps); one left open has followed the switch.
    void ReopenPlanetScreen() const {
        if (!IsOpen(Screen::Planet)) driver->OpenOn(Current());
    }

    static bool BaseScreenShown() { return IsOpen(Screen::Starbase) && frmSbase::Default().isVisible(); }

    static std::vector<Move> Moves() {
        using T = MoneyBalanceTest;
        std::vector<Move> moves = {
            {"sell all", [](T&, std::uint32_t) { Screen().cmdSellAll->Press(); }},
            {"$", [](T&, std::uint32_t) { test::PlanetScreenDriver::Key('$'); }},
            {"undo sell",
             [](T&, std::uint32_t) {
                 test::ScriptedMsgBox refusal({platform::MsgAnswer::Ok});  // while a ship is being built
                 if (!Screen().cmdUNDOSELL->isHidden()) Screen().cmdUNDOSELL->Press();
             }},
            {"mine", [](T&, std::uint32_t) { test::PlanetScreenDriver::ClickCaption(0); }},
            {"factory", [](T&, std::uint32_t) { test::PlanetScreenDriver::ClickCaption(1); }},
            {"defence", [](T&, std::uint32_t) { test::PlanetScreenDriver::ClickCaption(2); }},
            {"sell ten", [](T&, std::uint32_t) { test::PlanetScreenDriver::ClickCaption(7); }},
            {"colonist tax",
             [](T&, std::uint32_t roll) { roll % 2 ? Screen().spnCTR->PressUp() : Screen().spnCTR->PressDown(); }},
            {"native tax",
             [](T&, std::uint32_t roll) { roll % 2 ? Screen().spnNTR->PressUp() : Screen().spnNTR->PressDown(); }},
            {"next planet", [](T&, std::uint32_t roll) { test::PlanetScreenDriver::Key(roll % 2 ? '+' : '-'); }},
            {"open build order",
             [](T&, std::uint32_t) {
                 if (HasBase() && !OrderOpen()) starbases::ShowShipBuildOrder();
             }},
            {"part paid by the order",
             [](T& t, std::uint32_t roll) {
                 if (!OrderOpen() && HasBase()) starbases::ShowShipBuildOrder();
                 if (!OrderOpen()) return;
                 std::int32_t& money = CurrentShipBuildOrder().workspace().Megacredits;
                 const std::int32_t cost = std::min<std::int32_t>(money, static_cast<std::int32_t>(roll % 40));
                 money -= cost;
                 t.ledgers.at(Current()).spentByOrder += cost;
             }},
            {"close build order", [](T&, std::uint32_t) { starbases::CloseBuildOrderWindow(); }},
            // The structures window beside the planet screen.
            {"open structures", [](T&, std::uint32_t) { Screen().cmdB->Press(); }},
            {"structures buy",
             [](T&, std::uint32_t roll) {
                 if (!frmBuild::IsLoaded()) return;
                 frmBuild& w = frmBuild::Default();
                 platform::CommandButton* const buttons[] = {w.cmdMine1,    w.cmdMine5,    w.cmdMine10,
                                                             w.cmdFactory1, w.cmdFactory5, w.cmdFactory10,
                                                             w.cmdDefense1, w.cmdDefense5, w.cmdDefense10};
                 buttons[roll % 9]->Press();
             }},
            {"structures sell",
             [](T&, std::uint32_t roll) {
                 if (!frmBuild::IsLoaded()) return;
                 test::ScriptedMsgBox notEnough({platform::MsgAnswer::Ok});
                 frmBuild& w = frmBuild::Default();
                 platform::CommandButton* const buttons[] = {w.cmdSell1, w.cmdSell10, w.cmdSell100};
                 buttons[roll % 3]->Press();
             }},
            {"structures undo",
             [](T&, std::uint32_t) {
                 if (frmBuild::IsLoaded()) frmBuild::Default().cmdUndo->Press();
             }},
            {"structures tax",
             [](T&, std::uint32_t roll) {
                 if (!frmBuild::IsLoaded()) return;
                 frmBuild& w = frmBuild::Default();
                 platform::VScrollBar& bar = roll % 2 ? *w.vsbCTR : *w.vsbNTR;
                 if (bar.isEnabled()) bar.SetValue(static_cast<int>((roll / 2) % 101));
             }},
            {"structures step",
             [](T&, std::uint32_t roll) {
                 if (!frmBuild::IsLoaded()) return;
                 frmBuild& w = frmBuild::Default();
                 roll % 2 ? w.spnPlanet->PressUp() : w.spnPlanet->PressDown();
             }},
            {"close structures",
             [](T&, std::uint32_t) {
                 if (frmBuild::IsLoaded()) frmBuild::Default().cmdClose->Press();
             }},
            // The starbase and ship screens beside it.
            {"open starbase screen",
             [](T&, std::uint32_t) {
                 if (HasBase()) starbases::ShowBaseScreen();
             }},
            {"starbase $",
             [](T&, std::uint32_t) {
                 if (!IsOpen(Screen::Starbase) && HasBase()) starbases::ShowBaseScreen();
                 if (IsOpen(Screen::Starbase)) frmSbase::Default().cmdSellAll->Press();
             }},
            {"ship screen's starbase button",
             [](T&, std::uint32_t) {
                 ships::MakeShipCurrent(kShipAtBase);
                 ships::ShowShipScreen();
                 frmShip::Default().cmdB->Press();
             }},
            // With the starbase screen hidden or closed, the planet button
            // closes the build order window as its own Close does.
            {"ship screen's planet button",
             [](T&, std::uint32_t roll) {
                 if (roll % 2 && IsOpen(Screen::Starbase)) frmSbase::Default().cmdClose->Press();
                 ships::MakeShipCurrent(kShipAtBase);
                 ships::ShowShipScreen();
                 test::TypeChar(frmShip::Default(), 'p');
             }},
            // Back to the race list and the same race again: every window
            // leaves with the race, the build order committing first.
            {"race change",
             [](T& t, std::uint32_t roll) {
                 UnloadRaceWindows();
                 SavePrefsAndCloseFiles();
                 LoadRaceData(kBalanceRace);
                 t.driver->OpenOn(kPlanets[roll % std::size(kPlanets)]);
             }},
            // The starbase screen's orders, on whatever base it shows.
            {"starbase defence",
             [](T&, std::uint32_t roll) {
                 if (BaseScreenShown()) test::TypeChar(frmSbase::Default(), roll % 2 ? '1' : '0');
             }},
            {"starbase tech",
             [](T&, std::uint32_t roll) {
                 if (!BaseScreenShown()) return;
                 test::ScriptedMsgBox yes({platform::MsgAnswer::Yes});
                 test::TypeChar(frmSbase::Default(), "ehwt"[roll % 4]);
             }},
        };
        // The ways another planet becomes current, each in turn towards
        // either of the two other planets in turn, mostly with the starbase
        // screen open; twice in the list, as there are many ways.
        const Move anotherPlanet{"another planet made current", [](T& t, std::uint32_t roll) {
                                     const std::vector<test::PlanetSwitch> ways = test::PlanetSwitches(Cast());
                                     const std::size_t turn = t.wayTurn++;
                                     const test::PlanetSwitch& way = ways[turn % ways.size()];
                                     if (roll % 4 != 0 && HasBase() && !IsOpen(Screen::Starbase))
                                         starbases::ShowBaseScreen();
                                     const std::int16_t before = Current();
                                     const auto here = static_cast<std::size_t>(
                                         std::find(std::begin(kPlanets), std::end(kPlanets), before) - std::begin(kPlanets));
                                     const std::size_t other = 1 + turn / ways.size() % 2;
                                     way.go(kPlanets[(here + other) % std::size(kPlanets)]);
                                     if (Current() != before) ++t.done[way.name];
                                     t.ReopenPlanetScreen();
                                 }};
        moves.push_back(anotherPlanet);
        moves.push_back(anotherPlanet);
        return moves;
    }

    static test::PlanetSwitchCast Cast() {
        return {{std::begin(kPlanets), std::end(kPlanets)}, ShipAt, WarshipAt};
    }

    // What a move can change: a move that changes it counts as done.
    static std::vector<std::int64_t> Snapshot() {
        const PlanetRecord& p = CurrentRecords().WorkPlanet;
        return {Current(), TrueMoney(), p.Supplies, p.Mines, p.Factories, p.DefensePosts, p.ColonistTax, p.NativeTax,
                test::PlanetScreenDriver::SuppliesSold(Current()), OrderOpen() ? 1 : 0};
    }

    void Run(std::uint32_t seed) {
        std::mt19937 random(seed);
        const std::vector<Move> moves = Moves();
        std::ostringstream trail;
        trail << "\nseed " << seed << ", moves:";
        for (int step = 0; step < kMovesPerRun; ++step) {
            const Move& move = moves[random() % moves.size()];
            const std::uint32_t roll = random();
            trail << " " << move.name;
            const auto before = Snapshot();
            move.run(*this, roll);
            if (Snapshot() != before) ++done[move.name];
            CheckAll(trail.str());
            if (HasFatalFailure()) return;
        }
        starbases::CloseBuildOrderWindow();
        CheckAll(trail.str() + " [closed]");
    }

    platform::HandClock hand;  // no timer ticks by itself (the chart's among them)
    std::unique_ptr<test::LoadedUniverse> loaded;
    std::unique_ptr<test::PlanetScreenDriver> driver;
    std::map<std::int16_t, Ledger> ledgers;
    std::map<std::string, int> done;  // moves that changed something, by name
    std::size_t wayTurn = 0;          // the way of the next planet switch
};

TEST_F(MoneyBalanceTest, RandomOrdersOnThePlanetScreenNeverCreateOrDestroyMoney) {
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        ledgers.clear();
        Load();
        Run(seed);
        if (HasFatalFailure()) return;
    }
    // The sequences did sell, take back and buy, not only try to.
    for (const char* name : {"sell all", "$", "undo sell", "mine", "factory", "defence", "sell ten", "colonist tax",
                             "native tax", "next planet", "open build order", "part paid by the order",
                             "open structures", "structures buy", "structures sell", "structures undo",
                             "structures tax", "structures step", "starbase $",
                             "ship screen's starbase button", "ship screen's planet button", "race change",
                             "starbase defence", "starbase tech", "another planet made current"})
        EXPECT_GT(done[name], 0) << name;
    for (const test::PlanetSwitch& way : test::PlanetSwitches({}))
        EXPECT_GT(done[way.name], 0) << "another planet made current by " << way.name;
}

}  // namespace
}  // namespace vk
