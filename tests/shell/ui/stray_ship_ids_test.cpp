// A race whose ship file (and its received twin, so that no order stands)
// holds ship ids beside its own ships that the ship table has no place for,
// as a result the unpacker lets through with its warning gives it: the load
// shows one failure box for each, the race window opens, and the player
// opens the ship, planet and starbase screens and the chart and goes Back.
// Presses that reach the race list and the race window while a failure box
// waits (the race's button again, then every screen) act on the race as
// loaded, never on a load half done. Leaving ends nothing, and every file
// of the game folder is as it was.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "store/fatal.h"
#include "store/gen_record.h"
#include "store/race_load.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/demo_game.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/race_list_shown.h"
#include "support/ui/slot_folders.h"
#include "support/ui/window_helpers.h"
#include "turns/maketurn.h"

namespace vk {
namespace stray_ship_ids_test {

namespace fs = std::filesystem;

constexpr int kRace = 1;

struct Row {
    const char* name;
    std::vector<std::int16_t> ids;  // the ship file's records in order
    int failures;                   // ids the ship table has no place for
};

const Row kRows[] = {
    {"none", {5, 17}, 0},
    {"one at the end", {5, 17, 1000}, 1},
    {"two at the end", {5, 17, -1, 1000}, 2},
    {"one at the start", {-1, 5, 17}, 1},
    {"one in the middle", {5, 1000, 17}, 1},
    {"id 0", {5, 17, 0}, 0},
    {"id 32767", {5, 17, 32767}, 1},
    {"three among them", {32767, 5, 0, 17, -1}, 2},
};

// Race 1 of the demo with its ship records given the row's ids (their
// friendly codes in upper case), and its
// checksum file holding every record's sum, so that a record written back
// as it was leaves every file as it was.
void WriteRace(const fs::path& game, const fs::path& program, const std::vector<std::int16_t>& ids) {
    test::Universe universe = test::DemoUniverse(kRace);
    const std::vector<ShipRecord> demo = universe.ships;
    universe.ships.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        universe.ships.push_back(demo[i % demo.size()]);
        universe.ships.back().Id = ids[i];
        // A code in lower case is written back in upper case once a ship
        // is written twice: not what this looks at.
        universe.ships.back().FriendlyCode = WrittenCodeInUpperCase(universe.ships.back().FriendlyCode);
    }
    universe.write(game, program);
    ASSERT_TRUE(WriteUnpackedFlag(game, kRace, 1));
    std::array<Bytes, 3> current;
    std::array<std::span<const std::uint8_t>, 3> spans;
    const char* stems[] = {"SHIP", "PDATA", "BDATA"};
    for (std::size_t i = 0; i < current.size(); ++i) {
        current[i] = test::ReadFile(game / test::DataFileName(stems[i], kRace));
        spans[i] = current[i];
    }
    Bytes sums;
    FixChecksums(spans, sums);
    test::WriteFile(game / test::DataFileName("CONTRL", kRace), sums);
}

// The race window's screens, as the player opens them.
void OpenEveryScreen() {
    frmRace& race = frmRace::Default();
    for (platform::CommandButton* button : {race.cmdShip, race.cmdPlanet, race.cmdBase, race.cmdChart}) {
        button->Press();
        test::ProcessEvents();
    }
}

// While the first failure box waits, the race's button is pressed again and
// every screen of the race window opened; the boxes are answered OK.
class PressesDuringTheBoxes {
public:
    PressesDuringTheBoxes() {
        previous_ = platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& request) {
            prompts.push_back(request.prompt.toStdString());
            if (!acted_) {
                acted_ = true;
                frmRacePick::Default().cmdRace(kRace).Press();
                if (frmRace::IsLoaded() && frmRace::Default().isVisible()) OpenEveryScreen();
            }
            return platform::MsgAnswer::Ok;
        });
    }
    ~PressesDuringTheBoxes() { platform::SetMsgBoxResponder(std::move(previous_)); }
    PressesDuringTheBoxes(const PressesDuringTheBoxes&) = delete;
    PressesDuringTheBoxes& operator=(const PressesDuringTheBoxes&) = delete;

    std::vector<std::string> prompts;

private:
    platform::MsgBoxResponder previous_;
    bool acted_ = false;
};

TEST(StrayShipIds, TheRaceIsPlayedAndLeftWithEveryScreenOpenedAndNothingChanges) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        test::ResetProgramState();
        platform::HandClock hand;
        test::TempDir dir;
        const test::SlotFolders folders = test::UseSlotFolders(dir);
        WriteRace(folders.game, folders.program, row.ids);
        ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
        test::ShowRaceListAsStarted();
        const auto before = test::SnapshotFolder(folders.game);

        test::EndProgramRecorder ends;
        FatalCapture fatal;
        {
            PressesDuringTheBoxes boxes;
            try {
                frmRacePick::Default().cmdRace(kRace).Press();
                test::ProcessEvents();
                OpenEveryScreen();
                frmRace::Default().cmdBack->Press();
                test::ProcessEvents();
            } catch (const FatalStop&) {
                // reported by the capture
            }
            EXPECT_EQ(boxes.prompts, std::vector<std::string>(static_cast<std::size_t>(row.failures), kLoadFailureText));
        }
        EXPECT_EQ(fatal.count(), 0) << fatal.last();
        EXPECT_EQ(ends.codes(), std::vector<int>{});
        EXPECT_FALSE(frmRace::IsLoaded());
        EXPECT_FALSE(CurrentRecords().slots[DataSlot::Planet].isOpen());

        auto after = test::SnapshotFolder(folders.game);
        std::erase_if(after, [&before](const auto& file) { return !before.contains(file.first); });
        EXPECT_EQ(test::ChangedFiles(before, after), std::vector<std::string>{});

        test::UnloadAllWindows();
        test::ResetProgramState();
    }
}

}  // namespace stray_ship_ids_test
}  // namespace vk
