// Odd things in place of each data file the race load reads whole or opens at
// random positions (and of the preference, task and unpacked-flags files read
// with it): the load ends promptly, stops with the missing-file text that
// names a required file or shows its failure box, and leaves every file of
// the folders as it was; a dangling link never creates its target.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "store/fatal.h"
#include "store/gen_record.h"
#include "store/notes_auto.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/record_access.h"
#include "store/spec_tables.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

class SilentView : public RaceLoadView {
public:
    void showLoadFailure(const std::string& text) override { failures.push_back(text); }
    std::vector<std::string> failures;
};

// How one load in a child process ended.
enum Ending { kLoaded = 0, kFailureBox = 1, kFatal = 2 };

// Loads race 3 in a child process, so that a load that hangs or crashes
// fails the test instead of ending it; a fatal stop's text goes to `fatalText`.
// With the load come the reads of its preferences, of a task and of the
// unpacked flags.
int LoadInChild(const fs::path& game, const fs::path& program, const fs::path& fatalText) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(30);
        RaceTables tables;
        RecordState records;
        ContactTable contacts;
        MapObjects mapObjects;
        SpecTables spec;
        NotesAutoState notes;
        std::vector<std::uint8_t> hullMemory(kMaxShipId + 1, 0);
        SilentView view;
        RaceLoadSteps steps;
        steps.preferenceFile = [&game] {
            Preferences prefs;
            LoadPreferences(prefs, game, 3, {1024 * 15, 768 * 15});
        };
        RaceLoadEnv env{game, program, 2, tables, records, contacts, mapObjects, spec, notes, hullMemory, {}, view, steps};
        FatalCapture capture;
        try {
            LoadRace(env, 3);
            LoadTask(game, 3, 1);
            ReadUnpackedFlags(game);
        } catch (const FatalStop&) {
            test::WriteFile(fatalText, capture.last());
            ::_exit(kFatal);
        }
        ::_exit(view.failures.empty() ? kLoaded : kFailureBox);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RaceLoadOddFiles, EachEndsPromptlyAndChangesNothing) {
    test::TempDir dir;
    const fs::path root = dir.makeDir("root"), pristine = dir.path() / "pristine";
    const fs::path game = dir.makeDir("root/KRWORK2"), program = dir.makeDir("root/program");
    const fs::path fatalText = dir.path() / "fatal.txt";
    test::Universe::Small(3).write(game, program);
    ASSERT_EQ(LoadInChild(game, program, fatalText), kLoaded);  // creates what a load creates
    fs::copy(root, pristine, fs::copy_options::recursive);

    struct Row {
        const char* name;
        bool required;  // a required file stops the load with its name
        bool written;   // the load writes it, so only what is not a file is put there
        bool inProgram = false;
    };
    const Row rows[] = {
        {"SHIPXY3.DAT", true, false}, {"SHIP3.DAT", true, false},   {"PDATA3.DAT", true, false},
        {"PDATA3.DIS", true, false},  {"BDATA3.DAT", true, false},  {"TARGET3.DAT", true, false},
        {"SKORE3.DAT", false, false}, {"RN.DAT", false, false},     {"KORE3.DAT", false, false},
        {"PREF3.DAT", false, false},  {"TASK3.DAT", false, false},  {"INIT.TMP", false, false},
        {"NOTES3.DAT", false, true},  {"AUTO3.DAT", false, true},   {"TEMP.DAT", false, true},
        {"CONTRL3.DAT", false, true}, {"PLANET.NM", false, false, true},
    };
    for (const Row& row : rows) {
        for (const test::Odd odd : test::kOdds) {
            if (row.written && (odd == test::Odd::HugeSparse || odd == test::Odd::Empty)) continue;
            SCOPED_TRACE(std::string(row.name) + " as a " + test::OddName(odd));
            fs::remove_all(root);
            fs::copy(pristine, root, fs::copy_options::recursive);
            ASSERT_TRUE(test::PutOdd((row.inProgram ? program : game) / row.name, odd));
            const auto before = test::SnapshotEntries(root);
            fs::remove(fatalText);
            const int ending = LoadInChild(game, program, fatalText);
            ASSERT_GE(ending, 0) << "the load hung or crashed";
            EXPECT_EQ(test::SnapshotEntries(root), before);
            if (row.required && odd != test::Odd::HugeSparse && odd != test::Odd::Empty) {
                ASSERT_EQ(ending, kFatal);
                const Bytes text = test::ReadFile(fatalText);
                EXPECT_EQ(std::string(text.begin(), text.end()), MissingFileText(row.name));
            }
        }
    }
}

}  // namespace
}  // namespace vk
