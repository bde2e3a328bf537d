// Work that replaces a race's files whole, reached while a race is loaded:
// a scripted run (the program's --test-press) names the race list's race
// button and its Unpack or Make turn, each pressed as the list shows. The
// race button loads the race and hides the list; the other press comes
// after it, on the list hidden behind the race window. The loaded race keeps
// its data files open and writes into them as it goes: the work waits with
// the one warning that names the race, and no file of the game folder
// changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/auto_press.h"
#include "shell/slot_results.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/game_slots.h"
#include "store/gen_record.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/demo_game.h"
#include "support/result_writer.h"
#include "support/run_recorder.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/race_list_shown.h"
#include "support/ui/slot_folders.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace slot_work_while_loaded_test {

namespace fs = std::filesystem;

constexpr int kRace = 1;

struct Way {
    const char* button;  // of the race list
    SlotFileWork work;
};

constexpr Way kWays[] = {
    {"cmdUnpack", SlotFileWork::Unpack},
    {"cmdMakeTurn", SlotFileWork::MakeTurns},
};

// Race 1 of the demo in game slot 1, a newer result of it in the slot's
// result folder.
void PrepareSlot(const test::SlotFolders& folders, const fs::path& results, const fs::path& turns) {
    test::DemoUniverse(kRace).write(folders.game, folders.program);
    ASSERT_TRUE(WriteUnpackedFlag(folders.game, kRace, 1));
    GameSlotRecord record = DefaultSlotRecord(1);
    record.ResultFolder = PadText(results.string(), 80);
    record.TurnFolder = PadText(turns.string(), 80);
    record.RacePlayed[kRace - 1] = kRacePlayed;
    ASSERT_TRUE(WriteSlotRecord(folders.program, 1, record));
    CurrentSlotRecord() = record;
    test::ResultSpec result = test::FullResultSpec(3, 2, 1, 1, 1);
    result.player = kRace;
    result.timestamp = "12-15-202615:00:00";  // a day after the demo's turn
    test::WriteFile(results / "PLAYER1.RST", test::BuildResult(result).bytes);
    ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
}

TEST(SlotWorkWhileLoaded, EachWayWaitsWithTheWarningThatNamesTheRace) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.button);
        test::ResetProgramState();
        test::TempDir dir;
        const test::SlotFolders folders = test::UseSlotFolders(dir);
        const fs::path results = dir.makeDir("results");
        const fs::path turns = dir.makeDir("turns");
        PrepareSlot(folders, results, turns);
        if (testing::Test::HasFatalFailure()) return;
        const auto before = test::SnapshotFolder(folders.game);

        test::RunRecorder recorder;
        platform::PressWhenShown(QStringLiteral("frmRacePick"), QStringLiteral("cmdRace"));
        platform::PressWhenShown(QStringLiteral("frmRacePick"), QString::fromLatin1(way.button));
        test::ShowRaceListAsStarted();
        EXPECT_TRUE(test::WaitFor([&] { return !recorder.warnings.empty(); }));
        platform::CancelAutoPress();

        EXPECT_TRUE(frmRace::IsLoaded() && frmRace::Default().isVisible()) << "the race window";
        EXPECT_EQ(recorder.warnings, std::vector<std::string>{RaceStillLoadedText(kRace, way.work)});
        EXPECT_TRUE(recorder.runs.empty());
        auto after = test::SnapshotFolder(folders.game);
        std::erase_if(after, [&before](const auto& file) { return !before.contains(file.first); });  // made by the load
        EXPECT_EQ(test::ChangedFiles(before, after), std::vector<std::string>{});
        EXPECT_TRUE(fs::exists(results / "PLAYER1.RST")) << "the result unpacked";
        EXPECT_TRUE(fs::is_empty(turns)) << "a turn file written";

        test::UnloadAllWindows();
        test::ResetProgramState();
    }
}

}  // namespace slot_work_while_loaded_test
}  // namespace vk
