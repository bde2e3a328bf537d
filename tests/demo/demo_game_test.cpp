#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "combat/vcr_record.h"
#include "messages/message_directory.h"
#include "messages/message_view.h"
#include "shell/game_slots.h"
#include "ships/ship_orders.h"
#include "starbases/build_workspace.h"
#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/race_kinds.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "support/demo_game.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "turns/message_text.h"

namespace vk {
namespace demo_game_test {

namespace fs = std::filesystem;

class FailureView : public RaceLoadView {
public:
    void showLoadFailure(const std::string& text) override { failures.push_back(text); }
    std::vector<std::string> failures;
};

// The demo laid out in a fresh program folder, the session on its game slot;
// unpackAndLoad unpacks one race's result with turnkit and loads the race.
class DemoGame : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteDemoGame(program_);
        slot_ = ReadSlotRecord(program_, test::kDemoSlot);
        results_ = FolderFromText(slot_.ResultFolder).value_or(fs::path());
        game_ = SlotWorkFolder(program_, test::kDemoSlot);
        CurrentSession().programFolder = program_;
        CurrentSession().gameFolder = game_;
        CurrentSession().currentSlot = test::kDemoSlot;
        ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
        SetRaceLoadView(view_);
    }
    void TearDown() override {
        CurrentRecords().slots.closeAll();
        SetRaceLoadView(nullptr);
        CurrentSession() = saved_;
    }

    void unpackAndLoad(int race) {
        CurrentRecords().slots.closeAll();
        const test::CommandRun run = test::RunCommand(
            {TURNKIT_PATH, "unpack", "--program", program_.string(), "--results", results_.string(), "--game",
             game_.string(), "--race", std::to_string(race)},
            dir_.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        LoadRaceData(static_cast<std::int16_t>(race));
        ASSERT_TRUE(view_->failures.empty()) << view_->failures.front();
    }

    const Session saved_ = CurrentSession();
    test::TempDir dir_;
    const fs::path program_ = dir_.path();
    GameSlotRecord slot_;
    fs::path results_, game_;
    std::shared_ptr<FailureView> view_ = std::make_shared<FailureView>();
};

// The record of an own planet or starbase, read from the race's files.
PlanetRecord OwnPlanet(std::int16_t id) {
    ReadPlanetB(CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex);
    return CurrentRecords().WorkPlanet2;
}
StarbaseRecord OwnBase(std::int16_t id) {
    ReadBase2(CurrentRaceTables().planets[static_cast<std::size_t>(id)].BaseRecordIndex);
    return CurrentRecords().WorkBase2;
}
ShipRecord OwnShip(std::int16_t id) {
    ReadShip2(CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex);
    return CurrentRecords().WorkShip2;
}
std::vector<ShipRecord> OwnShips(int race) {
    std::vector<ShipRecord> ships;
    for (int n = 1; n <= test::kDemoShipCount; ++n) ships.push_back(OwnShip(test::DemoShipId(race, n)));
    return ships;
}

// The planets hold minerals on the surface and in the ground; colonists and
// natives are happy.
void ExpectRichHappyPlanets(int race) {
    for (const std::int16_t id : {test::DemoHomePlanet(race), test::DemoNativePlanet(race)}) {
        SCOPED_TRACE(id);
        const PlanetRecord planet = OwnPlanet(id);
        for (const std::int32_t kt : {planet.Neutronium, planet.Tritanium, planet.Duranium, planet.Molybdenum,
                                      planet.GroundNeutronium, planet.GroundTritanium, planet.GroundDuranium,
                                      planet.GroundMolybdenum})
            EXPECT_GT(kt, 0);
        EXPECT_GT(planet.Colonists, 0);
        EXPECT_EQ(HappinessText(planet.ColonistHappiness), " happy");
    }
    const PlanetRecord natives = OwnPlanet(test::DemoNativePlanet(race));
    EXPECT_GT(natives.Natives, 0);
    EXPECT_EQ(HappinessText(natives.NativeHappiness), " happy");
}

// The home starbase has tech, parts and hulls in storage, torpedoes and
// fighters, and the planet the money and minerals to build a whole new ship
// (a hull of the first slot with its engines and tubes) on top.
void ExpectStarbaseThatCanBuild(int race) {
    const std::int16_t home = test::DemoHomePlanet(race);
    ASSERT_GT(CurrentRaceTables().planets[static_cast<std::size_t>(home)].BaseRecordIndex, 0);
    const StarbaseRecord base = OwnBase(home);
    const auto held = [](const auto& stock) { return std::count_if(stock.begin(), stock.end(), [](auto n) { return n > 0; }); };
    EXPECT_GT(held(base.HullStock), 0);
    EXPECT_GT(held(base.EngineStock), 0);
    EXPECT_GT(held(base.BeamStock), 0);
    EXPECT_GT(held(base.LauncherStock), 0);
    EXPECT_GT(held(base.TorpedoStock), 0);
    EXPECT_GT(base.Fighters, 0);

    const SpecTables& specs = CurrentSpecTables();
    const HullSpec& hull = HullSpecOf(specs, TrueHullOf(specs, 1));
    EXPECT_GT(hull.TorpedoLaunchers, 0) << "the first hull offers the tube picker";
    BuildWorkspace workspace = FillBuildWorkspace(base, OwnPlanet(home));
    const auto build = [&](ComponentKind kind, int type, int count) {
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(BuildComponent(workspace, kind, type, specs, BaseTechFor(base, kind)), BuildOutcome::Built)
                << static_cast<int>(kind) << " type " << type;
    };
    build(ComponentKind::Hull, 1, 1);
    build(ComponentKind::Engine, 5, hull.EngineCount);
    build(ComponentKind::Launcher, 3, hull.TorpedoLaunchers);
}

// One own ship with torpedo tubes and one with fighter bays can load at the
// home starbase, two own ships share a place, a freighter with cargo waits in
// deep space.
void ExpectShipsForEveryShipWindow(int race) {
    const std::vector<ShipRecord> ships = OwnShips(race);
    const std::int16_t home = test::DemoHomePlanet(race);
    const auto loadsAtHome = [&](auto armed) {
        return std::any_of(ships.begin(), ships.end(), [&](const ShipRecord& ship) {
            return armed(ship) && ship.Ammunition > 0 &&
                   LoadingPlanet(ship, CurrentRaceTables().planets, static_cast<std::int16_t>(race)) == home;
        });
    };
    EXPECT_TRUE(loadsAtHome([](const ShipRecord& ship) { return ship.TorpedoLaunchers > 0 && ship.TorpedoType > 0; }));
    EXPECT_TRUE(loadsAtHome([](const ShipRecord& ship) { return ship.FighterBays > 0; }));
    std::set<std::pair<int, int>> places;
    for (const ShipRecord& ship : ships) places.insert({ship.X, ship.Y});
    EXPECT_LT(places.size(), ships.size()) << "two own ships at one place";
    EXPECT_TRUE(std::any_of(ships.begin(), ships.end(), [&](const ShipRecord& ship) {
        const ShipEntry& entry = CurrentRaceTables().ships[static_cast<std::size_t>(ship.Id)];
        return entry.AtPlanetMark == 0 && ship.Tritanium + ship.Duranium + ship.Molybdenum + ship.Colonists > 0;
    })) << "a ship with cargo in deep space";
}

// For the finder: an explosion, an ion storm and minefields of several owners.
void ExpectMapObjects(int race) {
    const MapObjects& objects = CurrentMapObjects();
    EXPECT_EQ(objects.minefields[static_cast<std::size_t>(race)].Owner, race);
    std::set<int> owners;
    for (const MinefieldRecord& field : objects.minefields)
        if (field.Radius > 0) owners.insert(field.Owner);
    EXPECT_GE(owners.size(), test::kDemoRaces.size());
    EXPECT_GE(objects.ionStormCount, 1);
    EXPECT_EQ(objects.ionStorms[1].Radius, 120);
    EXPECT_GE(objects.explosionCount, 1);
}

// The incoming messages: from the host, about planets and ships, from another
// race; some with a picture of the pictures folder, some with jumps to a
// ship, a planet, a starbase and the chart.
void ExpectMessages(int race, const fs::path& game, const fs::path& pictures) {
    const MessageDirectory messages = MessageDirectory::Read(game, race, MessageTextShift());
    ASSERT_EQ(messages.count(), static_cast<int>(test::DemoMessages(race).size()));
    const auto counts = messages.countCategories();
    for (const char* category : {"Alien Races", "Host", "Combat", "Planets", "Mine Laying", "Explosions", "Ships",
                                 "Ion Storms", "Space dock"}) {
        int c = 1;
        while (MessageCategoryName(c) != category) ++c;
        EXPECT_GT(counts[static_cast<std::size_t>(c)], 0) << category;
    }
    MessageMediaSettings settings;
    settings.pictureFolder = pictures;
    settings.programFolder = pictures.parent_path();
    settings.currentPlayer = race;
    settings.raceKinds = DefaultRaceKinds();
    int pictured = 0;
    JumpButtons offered;
    for (int k = 1; k <= messages.count(); ++k) {
        const MessageHeader header = ParseMessageHeader(messages.text(k));
        EXPECT_TRUE(header.valid) << messages.text(k);
        const MessageMedia media = ChooseMessageMedia(messages.category(k), header, settings);
        if (!media.picture.empty()) ++pictured;
        const JumpButtons jumps = ChooseJumpButtons(media.objectKind, header.objectNumber, race, CurrentRaceTables(),
                                                    CurrentMapObjects());
        offered.ship |= jumps.ship;
        offered.planet |= jumps.planet;
        offered.starbase |= jumps.starbase;
        offered.chart |= jumps.chart;
    }
    EXPECT_GE(pictured, 3);
    EXPECT_EQ(offered, (JumpButtons{true, true, true, true}));
}

// The combat recording: ship against ship and against a planet, with
// torpedoes and fighters, every battle one of the race's own.
void ExpectBattles(int race, const fs::path& game) {
    std::string problem;
    const auto battles = ReadVcrFile(game / VcrFileName(race), &problem);
    ASSERT_TRUE(battles.has_value()) << problem;
    EXPECT_EQ(*battles, test::DemoBattles(race));
    const auto any = [&](auto holds) { return std::any_of(battles->begin(), battles->end(), holds); };
    EXPECT_TRUE(any([](const VcrRecord& b) { return b.BattleKind == kShipBattle; }));
    EXPECT_TRUE(any([](const VcrRecord& b) { return b.BattleKind == kPlanetBattle; }));
    EXPECT_TRUE(any([](const VcrRecord& b) { return b.Left.Launchers > 0 && b.Left.Ammo > 0; }));
    EXPECT_TRUE(any([](const VcrRecord& b) { return b.Left.Bays > 0 || b.Right.Bays > 0; }));
    for (const VcrRecord& battle : *battles) EXPECT_TRUE(battle.Left.Owner == race || battle.Right.Owner == race);
}

// The demo game's slot names the game, its folders and races; its results
// unpack with turnkit and each race then loads without a failure: its own
// ships and planets, the other races' ships as contacts, the minefields and
// the storm.
TEST_F(DemoGame, EveryRaceUnpacksAndLoads) {
    EXPECT_EQ(LoadSettings(program_).number(kSpecFileSumKey, kBuiltInSpecFileSum), SpecFileCheckSum(program_));
    EXPECT_EQ(TrimRight(slot_.GameName), test::kDemoGameName);
    EXPECT_EQ(results_, program_ / "results");
    EXPECT_EQ(FolderFromText(slot_.TurnFolder), program_ / "turns");
    ASSERT_TRUE(fs::is_directory(game_));
    for (int race : test::kDemoRaces) {
        SCOPED_TRACE(race);
        EXPECT_TRUE(slot_.plays(race));
        unpackAndLoad(race);
        EXPECT_FALSE(fs::exists(results_ / ("PLAYER" + std::to_string(race) + ".RST")));
        const test::Universe universe = test::DemoUniverse(race);
        for (const auto& ship : universe.ships) {
            EXPECT_EQ(GetShipOwner(ship.Id), race) << ship.Id;
            EXPECT_EQ(GetShipName(ship.Id), ship.Name) << ship.Id;
        }
        for (const auto& planet : universe.planets) EXPECT_EQ(CurrentRaceTables().planets[planet.Id].Owner, race);
        EXPECT_EQ(CurrentContacts().count, static_cast<int>(universe.contacts.size()));
    }
}

// Each race's unpacked files hold what every window of the program needs to
// show something: minerals, a starbase that can build, ships to load, a fleet
// and cargo in space, map objects, messages and battles.
TEST_F(DemoGame, EveryRaceHoldsWhatEveryWindowShows) {
    const fs::path pictures = dir_.makeDir("bmp");
    for (int n = 0; n <= 300; ++n) test::WriteFile(pictures / ("qrx" + std::to_string(n) + ".bmp"), Bytes{});
    for (int race : test::kDemoRaces) {
        SCOPED_TRACE(race);
        unpackAndLoad(race);
        ExpectRichHappyPlanets(race);
        ExpectStarbaseThatCanBuild(race);
        ExpectShipsForEveryShipWindow(race);
        ExpectMapObjects(race);
        ExpectMessages(race, game_, pictures);
        ExpectBattles(race, game_);
    }
}

}  // namespace demo_game_test
}  // namespace vk
