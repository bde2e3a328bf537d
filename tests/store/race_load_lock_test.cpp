// The game folder's lock and a race load: the loaded race keeps the folder
// locked until its files are closed, so no other run replaces them under the
// open race; a folder another run keeps busy is not loaded from.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "store/folder_lock.h"
#include "store/race_load.h"
#include "store/record_access.h"
#include "support/held_folder.h"
#include "support/loaded_race.h"
#include "support/universe_builder.h"

namespace vk {
namespace race_load_lock_test {

namespace fs = std::filesystem;

// Whether another thread (as another run would) may take the folder's lock now.
bool OthersMayTake(const fs::path& folder) {
    return std::async(std::launch::async, [folder] {
               std::string error;
               return FolderLock::Take(folder, error, std::chrono::milliseconds(0)).has_value();
           }).get();
}

TEST(RaceLoadLockTest, TheLoadedRaceKeepsItsFolderLockedUntilItsFilesAreClosed) {
    const test::LoadedUniverse loaded(test::Universe::Small(3));
    ASSERT_TRUE(CurrentRecords().slots.anyOpen());
    EXPECT_TRUE(HoldsFolderLock(loaded.gameFolder()));
    EXPECT_FALSE(OthersMayTake(loaded.gameFolder()));
    CurrentRecords().slots.closeAll();
    EXPECT_TRUE(OthersMayTake(loaded.gameFolder()));
}

TEST(RaceLoadLockTest, AFolderAnotherRunHoldsIsNamedAndNotLoaded) {
    const test::LoadedUniverse loaded(test::Universe::Small(3));
    const fs::path game = loaded.gameFolder();
    CurrentRecords().slots.closeAll();
    const test::ShortFolderLockWait shortWait;
    const test::FolderHeldElsewhere held(game);
    const test::LoadedRace race = test::LoadRaceOf(game, loaded.programFolder(), 1, 3);
    EXPECT_EQ(race.failures, std::vector<std::string>{FolderBusyMessage(game)});
    EXPECT_EQ(race.ships, 0) << "read from a busy folder";
}

}  // namespace race_load_lock_test
}  // namespace vk
