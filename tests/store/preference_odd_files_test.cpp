// Odd things in place of a race's colour and preference files: the race load
// names the file in one warning, clears no ship note (the hull memory of an
// unread colour file is unknown), and leaving the race rewrites neither that
// file nor anything else of the program and game folders.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/config.h"
#include "store/files.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/record_access.h"
#include "store/session.h"
#include "support/odd_files.h"
#include "support/universe_builder.h"

namespace vk {
namespace preference_odd_files_test {
namespace {

namespace fs = std::filesystem;
using test::Odd;

// The forms that cannot be read as a colour or preference file (an empty
// file is a valid one: it takes the defaults).
constexpr Odd kUnreadableForms[] = {Odd::Folder, Odd::Fifo, Odd::DanglingLink, Odd::HugeSparse, Odd::Unreadable};

constexpr int kRace = 3;
constexpr int kNotedShips[] = {5, 7, 300};  // two own ships and a contact

// Race 3 loaded and left once, so that its colour file remembers the hulls
// of its ships, and those ships given notes.
class PreferenceOddFilesTest : public ::testing::Test {
protected:
    PreferenceOddFilesTest() {
        for (const int id : kNotedShips)
            WriteNote(CurrentRecords().slots[DataSlot::Notes], kNoteKindShip, id, "remember " + std::to_string(id));
        SavePrefsAndCloseFiles();
    }
    ~PreferenceOddFilesTest() override {
        CurrentPreferences() = Preferences{};
        CurrentRaceColors() = RaceColors{};
        CurrentUnreadPreferenceFiles() = UnreadPreferenceFiles{};
    }

    // Loads and leaves the race; the warnings said meanwhile.
    std::vector<std::string> loadAndLeave() {
        std::vector<std::string> warnings;
        NotifyHooks recorder;
        recorder.warning = [&warnings](const std::string& text) { warnings.push_back(text); };
        const NotifyHooks previous = SetNotifyHooks(recorder);
        LoadRaceData(kRace);
        for (const int id : kNotedShips)
            EXPECT_EQ(Trim(ReadNote(CurrentRecords().slots[DataSlot::Notes], kNoteKindShip, id)),
                      "remember " + std::to_string(id));
        SavePrefsAndCloseFiles();
        SetNotifyHooks(previous);
        return warnings;
    }

    // Each unreadable form of `name` is named once, and nothing changes.
    void runTable(const std::string& name) {
        const fs::path file = ResolveFile(loaded.gameFolder(), name);
        ASSERT_TRUE(fs::exists(file));
        test::ForEachOddForm(loaded.programFolder(), file, kUnreadableForms, [&](Odd) {
            const std::vector<std::string> warnings = loadAndLeave();
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].find(name), 0u) << warnings[0];
            EXPECT_NE(warnings[0].find("it is left as it is"), std::string::npos) << warnings[0];
        });
    }

    test::LoadedUniverse loaded{test::Universe::Small(kRace)};
};

TEST_F(PreferenceOddFilesTest, ReadableFilesKeepTheNotesAndSayNothing) {
    EXPECT_TRUE(loadAndLeave().empty());
}

TEST_F(PreferenceOddFilesTest, AnUnreadableColourFileIsNamedAndKept) { runTable(ColorFileName(kRace)); }

TEST_F(PreferenceOddFilesTest, AnUnreadablePreferenceFileIsNamedAndKept) { runTable(PreferencesFileName(kRace)); }

// An end while the load waits in the unreadable colour file's warning (a
// log-out, say) saves what the race holds then: the preference file, not
// read yet, keeps the player's options instead of taking the defaults, and
// so it does when the race loaded before it had an unread one.
TEST_F(PreferenceOddFilesTest, AnEndInTheColourWarningLeavesThePreferenceFileAsItIs) {
    const fs::path preferences = ResolveFile(loaded.gameFolder(), PreferencesFileName(kRace));
    Preferences own;
    own.PopupHelpOption = 1;
    own.FleetShipNames = 1;
    const fs::path colors = ResolveFile(loaded.gameFolder(), ColorFileName(kRace));
    fs::remove(colors);
    ASSERT_TRUE(test::PutOdd(colors, Odd::Folder));

    for (const bool earlierRaceHadAnUnreadFile : {false, true}) {
        SCOPED_TRACE(earlierRaceHadAnUnreadFile ? "after a race with an unread file" : "after a readable race");
        ASSERT_TRUE(WriteFileAtomic(preferences, PackPreferences(own)));
        const std::optional<Bytes> before = ReadWholeFile(preferences);
        CurrentUnreadPreferenceFiles() = {earlierRaceHadAnUnreadFile ? "PREF1.DAT is a folder" : "", ""};
        std::optional<Bytes> afterTheEnd;
        NotifyHooks endInWarning;
        endInWarning.warning = [&](const std::string&) {
            if (afterTheEnd) return;
            std::int16_t loadedNow = CurrentRaceTables().raceLoaded;
            SavePreferenceFiles(CurrentPreferences(), CurrentRaceColors(), loaded.gameFolder(), kRace, loadedNow,
                                CurrentUnreadPreferenceFiles());
            afterTheEnd = ReadWholeFile(preferences);
        };
        const NotifyHooks previous = SetNotifyHooks(endInWarning);
        LoadRaceData(kRace);
        SetNotifyHooks(previous);
        SavePrefsAndCloseFiles();
        ASSERT_TRUE(afterTheEnd);
        EXPECT_EQ(afterTheEnd, before);
    }
}

// A colour file that is not there gives the defaults without a word, and the
// file is written when the race is left.
TEST_F(PreferenceOddFilesTest, AMissingColourFileTakesTheDefaults) {
    const fs::path file = ResolveFile(loaded.gameFolder(), ColorFileName(kRace));
    fs::remove(file);
    RaceColors colors;
    EXPECT_EQ(LoadColors(colors, loaded.gameFolder(), kRace), "");
    EXPECT_EQ(colors, ReadColorBytes(std::nullopt, kRace));
    LoadRaceData(kRace);
    EXPECT_TRUE(CurrentUnreadPreferenceFiles().colors.empty());
    SavePrefsAndCloseFiles();
    EXPECT_TRUE(fs::exists(file));
}

}  // namespace
}  // namespace preference_odd_files_test
}  // namespace vk
