// A race whose files cannot be written (an archived game, a copy from
// read-only media): files that are only read are opened for reading, the
// race loads whole, and what cannot be written is named once at the load and
// once when the race is left, with no file changed.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/record_access.h"
#include "store/session.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::Universe;

// Runs `body` as a user who may not write the files of others.
void RunUnprivileged(const std::function<void()>& body) { test::RunAsTestUser(body); }

class ReadOnlyView : public RaceLoadView {
public:
    void showLoadFailure(const std::string& text) override { failures.push_back(text); }
    std::vector<std::string> failures;
};

// The program-wide race load on a universe written into a temporary folder;
// the session and the options are restored afterwards.
class ReadOnlyRaceTest : public ::testing::Test {
protected:
    ReadOnlyRaceTest() : saved_(CurrentSession()), game(dir.makeDir("KRWORK2")) {
        auto& session = CurrentSession();
        session.programFolder = dir.path();
        session.gameFolder = game;
        session.currentSlot = 2;
        SetRaceLoadView(view);
        previousHooks_ = SetNotifyHooks({[this](const std::string& text) { warnings.push_back(text); }, {}, {}, {}});
    }
    ~ReadOnlyRaceTest() override {
        fs::permissions(game, fs::perms::owner_all, fs::perm_options::add);  // so that it can be removed
        CurrentRecords().slots.closeAll();
        SetNotifyHooks(previousHooks_);
        SetRaceLoadView(nullptr);
        CurrentSession() = saved_;
        CurrentPreferences() = Preferences{};
        CurrentRaceColors() = RaceColors{};
        CurrentNotesAuto() = NotesAutoState{};
    }

    // Every file of the game folder read-only, and the folder too unless asked
    // to leave it writable.
    void makeReadOnly(bool folderToo) {
        for (const auto& entry : fs::directory_iterator(game))
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const auto folder = folderToo ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::all;
        fs::permissions(game, folder | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec);
    }

    test::TempDir dir;
    Session saved_;
    fs::path game;
    std::shared_ptr<ReadOnlyView> view = std::make_shared<ReadOnlyView>();
    std::vector<std::string> warnings;
    NotifyHooks previousHooks_;
};

TEST_F(ReadOnlyRaceTest, FilesOnlyReadAreOpenedForReading) {
    Universe::Small(3).write(game, dir.path());
    LoadRaceData(3);
    ASSERT_TRUE(view->failures.empty());
    const auto& slots = CurrentRecords().slots;
    EXPECT_EQ(slots.receivedPlanetFile.access(), FileAccess::Read);
    EXPECT_EQ(slots[DataSlot::PlanetNames].access(), FileAccess::Read);
    for (const auto slot : {DataSlot::Ship, DataSlot::Auto, DataSlot::Notes, DataSlot::Planet, DataSlot::Starbase,
                            DataSlot::Scratch, DataSlot::Checksums}) {
        EXPECT_EQ(slots[slot].access(), FileAccess::ReadWrite) << static_cast<int>(slot);
    }
    EXPECT_TRUE(warnings.empty());
    SavePrefsAndCloseFiles();
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ReadOnlyRaceTest, ReadOnlyFileRefusesWrites) {
    test::WriteFile(game / "X.DAT", Bytes{1, 2, 3});
    RandomAccessFile file;
    ASSERT_TRUE(file.openForReading(game / "X.DAT"));
    EXPECT_FALSE(file.isWritable());
    EXPECT_FALSE(file.write(1, Bytes{9}));
    EXPECT_FALSE(file.writeInt16(10, 5));
    EXPECT_EQ(file.readInt16(2), 0x0302);
    file.close();
    EXPECT_EQ(test::ReadFile(game / "X.DAT"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(file.openForReading(game / "MISSING.DAT"));
    EXPECT_FALSE(fs::exists(game / "MISSING.DAT"));
}

// The whole race read-only: with the player's own files present (in a
// read-only folder, or in one that takes new files), and with them missing
// (the folder cannot take new files either).
TEST_F(ReadOnlyRaceTest, ReadOnlyRaceLoadsWholeAndNamesWhatCannotBeWritten) {
    const std::string loadWarning =
        "These files cannot be written. Changes to them are not kept: NOTES3.DAT, TEMP.DAT, CONTRL3.DAT, "
        "SHIP3.DAT, PDATA3.DAT, BDATA3.DAT, AUTO3.DAT.";
    struct Case {
        const char* what;
        bool playerFiles;
        bool folderReadOnly;
    };
    const Case cases[] = {{"files present", true, true},
                          {"files present, folder writable", true, false},
                          {"player files missing", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(game, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(game)) fs::remove(entry.path());
        Universe::Small(3).write(game, dir.path());
        Preferences stored;
        stored.DarkWindowsOption = 1;
        stored.LastShipShown = 7;
        if (c.playerFiles) {
            // A previous session left every file of the player behind.
            LoadRaceData(3);
            WriteNote(CurrentRecords().slots[DataSlot::Notes], kNoteKindShip, 7, "tow me");
            CurrentNotesAuto().WorkTask.Name = PadText("Fuel run", 30);
            SaveTask(2);
            SavePrefsAndCloseFiles();
            test::WriteFile(game / "PREF3.DAT", PackPreferences(stored));
        }
        makeReadOnly(c.folderReadOnly);
        const auto before = test::SnapshotFolder(game);
        RunUnprivileged([&] {
            CurrentPreferences() = Preferences{};
            warnings.clear();
            view->failures.clear();
            LoadRaceData(3);
            EXPECT_TRUE(view->failures.empty());
            EXPECT_EQ(CurrentRaceTables().raceLoaded, 1);
            EXPECT_EQ(CurrentRaceTables().ships[120].RecordIndex, 3);
            EXPECT_EQ(CurrentRaceTables().planets[20].BaseRecordIndex, 2);
            EXPECT_EQ(CurrentContacts().count, 2);
            EXPECT_EQ(CurrentMapObjects().minefieldCount, 4);
            EXPECT_EQ(CurrentPreferences().DarkWindowsOption, c.playerFiles ? 1 : 0);
            EXPECT_EQ(CurrentPreferences().LastShipShown, c.playerFiles ? 7 : 0);
            EXPECT_EQ(warnings, std::vector<std::string>{loadWarning});
            if (c.playerFiles) {
                EXPECT_EQ(Trim(ReadNote(CurrentRecords().slots[DataSlot::Notes], kNoteKindShip, 7)), "tow me");
            }

            // Changes go nowhere and end nothing.
            auto& records = CurrentRecords();
            records.CurrentShipId = 7;
            ReadShip(2);
            records.WorkShip.FriendlyCode = "abc";
            WriteShipRecord(2);
            ClearShipNote(7);
            WriteShipAutoRecord(7);
            if (c.playerFiles) {
                CurrentNotesAuto().WorkTask = {};
                LoadTask(2);
                EXPECT_EQ(CurrentNotesAuto().WorkTask.Name, PadText("Fuel run", 30));
                warnings.clear();
                SaveTask(2);
                EXPECT_EQ(warnings,
                          std::vector<std::string>{"TASK3.DAT cannot be written. Changes to it are not kept."});
            }

            warnings.clear();
            SavePrefsAndCloseFiles();
            EXPECT_EQ(warnings,
                      std::vector<std::string>{
                          "These files cannot be written. Changes to them are not kept: PREF3.DAT, Color3.DAT."});
            EXPECT_FALSE(records.slots[DataSlot::Ship].isOpen());
            EXPECT_FALSE(records.slots.receivedPlanetFile.isOpen());
        });
        EXPECT_EQ(test::SnapshotFolder(game), before);
    }
}

}  // namespace
}  // namespace vk
