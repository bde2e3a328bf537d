#include <gtest/gtest.h>

#include <memory>

#include "shell/game_slots.h"
#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "support/demo_game.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

class FailureView : public RaceLoadView {
public:
    void showLoadFailure(const std::string& text) override { failures.push_back(text); }
    std::vector<std::string> failures;
};

// The demo game's slot names the game, its folders and races; its results unpack with turnkit and each race then loads without a
// failure: its own ships and planets, the other races' ships as contacts,
// the minefields and the storm.
TEST(DemoGame, EveryRaceUnpacksAndLoads) {
    test::TempDir dir;
    const fs::path program = dir.path();
    test::WriteDemoGame(program);
    EXPECT_EQ(LoadSettings(program).number(kSpecFileSumKey, kBuiltInSpecFileSum), SpecFileCheckSum(program));
    const GameSlotRecord slot = ReadSlotRecord(program, test::kDemoSlot);
    EXPECT_EQ(TrimRight(slot.GameName), test::kDemoGameName);
    const fs::path results = FolderFromText(slot.ResultFolder).value_or(fs::path());
    EXPECT_EQ(results, program / "results");
    EXPECT_EQ(FolderFromText(slot.TurnFolder), program / "turns");
    const fs::path game = SlotWorkFolder(program, test::kDemoSlot);
    ASSERT_TRUE(fs::is_directory(game));

    const Session saved = CurrentSession();
    CurrentSession().programFolder = program;
    CurrentSession().gameFolder = game;
    CurrentSession().currentSlot = 1;
    ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
    auto view = std::make_shared<FailureView>();
    SetRaceLoadView(view);
    for (int race : test::kDemoRaces) {
        SCOPED_TRACE(race);
        EXPECT_TRUE(slot.plays(race));
        const test::CommandRun run = test::RunCommand(
            {TURNKIT_PATH, "unpack", "--program", program.string(), "--results", results.string(), "--game",
             game.string(), "--race", std::to_string(race)},
            dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_FALSE(fs::exists(results / ("PLAYER" + std::to_string(race) + ".RST")));

        const test::Universe universe = test::DemoUniverse(race);
        LoadRaceData(static_cast<std::int16_t>(race));
        EXPECT_TRUE(view->failures.empty()) << view->failures.front();
        for (const auto& ship : universe.ships) {
            EXPECT_EQ(GetShipOwner(ship.Id), race) << ship.Id;
            EXPECT_EQ(GetShipName(ship.Id), ship.Name) << ship.Id;
        }
        for (const auto& planet : universe.planets) EXPECT_EQ(CurrentRaceTables().planets[planet.Id].Owner, race);
        EXPECT_EQ(CurrentContacts().count, static_cast<int>(universe.contacts.size()));
        EXPECT_EQ(CurrentMapObjects().minefields[race].Owner, race);
        EXPECT_GE(CurrentMapObjects().minefieldCount, static_cast<int>(test::kDemoRaces.size()));
        EXPECT_EQ(CurrentMapObjects().ionStorms[1].Radius, 120);
        CurrentRecords().slots.closeAll();
    }
    SetRaceLoadView(nullptr);
    CurrentSession() = saved;
}

}  // namespace
}  // namespace vk
