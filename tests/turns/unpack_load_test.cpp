#include <gtest/gtest.h>

#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/spec_tables.h"
#include "support/loaded_race.h"
#include "support/result_writer.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"
#include "turns/unpack.h"

namespace vk {
namespace {

struct Counts {
    int ships = 0, bases = 0, contacts = 0, ufos = 0;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.ships << " ships, " << c.bases << " bases, " << c.contacts << " contacts, " << c.ufos << " objects";
}

Counts LoadedCounts(const std::filesystem::path& game, const std::filesystem::path& program,
                    std::vector<std::string>* failures = nullptr) {
    const test::LoadedRace loaded = test::LoadRaceOf(game, program, 2, 3);
    if (failures)
        *failures = loaded.failures;
    else
        EXPECT_TRUE(loaded.failures.empty()) << loaded.failures.front();
    return Counts{loaded.ships, loaded.bases, loaded.contacts, loaded.ufos};
}

// What an unpack leaves is what the race load reads: a full result unpacked
// loads without a failure and fills the tables; after an older result that
// follows it, no map object of the earlier turn is left.
TEST(UnpackThenLoadTest, UnpackedResultsLoad) {
    test::TempDir dir;
    const auto program = dir.path(), game = dir.makeDir("KRWORK2"), results = dir.makeDir("results");
    test::SpecFileSet::Standard().writeAll(program);
    test::ResultSpec spec = test::FullResultSpec(999, 500, 500, 50, 5);
    test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);
    ASSERT_TRUE(UnpackRace(UnpackRequest{results, game, 3, true}, {}).ok());
    EXPECT_EQ(LoadedCounts(game, program), (Counts{999, 500, 80, 150}));

    spec.signature = "        ";
    spec.turnNumber = 13;
    test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);
    ASSERT_TRUE(UnpackRace(UnpackRequest{results, game, 3, true}, {}).ok());
    EXPECT_EQ(LoadedCounts(game, program), (Counts{999, 500, 60, 0}));
}

// A result may list more foreign ships than the race's contact table holds,
// up to every ship id of the game: it unpacks with every one of them in the
// contact file and every other file as a result with few contacts gives, and
// the race loads with a full table, the contacts beyond it left out with one
// failure.
TEST(UnpackThenLoadTest, ContactsBeyondTheTableUnpackAndLoad) {
    test::TempDir dir;
    const auto program = dir.path(), results = dir.makeDir("results");
    test::SpecFileSet::Standard().writeAll(program);
    const test::ResultSpec few = test::FullResultSpec(30, 20, 5, 5, 2);
    const auto fewGame = dir.makeDir("few");
    test::WriteFile(results / "PLAYER3.RST", test::BuildResult(few).bytes);
    ASSERT_TRUE(UnpackRace(UnpackRequest{results, fewGame, 3, true}, {}).ok());
    auto expected = test::SnapshotFolder(fewGame);
    expected.erase("TARGET3.DAT");
    Counts full = LoadedCounts(fewGame, program);
    full.contacts = kMaxContacts;

    const int extras = static_cast<int>(few.extraContacts.size());
    for (const int contacts : {500, 501, 700, 999}) {
        SCOPED_TRACE(std::to_string(contacts) + " contacts");
        test::ResultSpec spec = few;
        spec.contacts.clear();
        for (int id = 1; id <= contacts; ++id) spec.contacts.push_back(test::ContactRecordBytes(id, 1 + id % 11));
        const auto game = dir.makeDir("game" + std::to_string(contacts));
        test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);
        const UnpackOutcome out = UnpackRace(UnpackRequest{results, game, 3, true}, {});
        ASSERT_TRUE(out.ok()) << out.reason;

        auto files = test::SnapshotFolder(game);
        const Bytes target = files["TARGET3.DAT"];
        files.erase("TARGET3.DAT");
        EXPECT_EQ(test::ChangedFiles(expected, files), std::vector<std::string>{});
        EXPECT_EQ(files.size(), expected.size());
        ASSERT_EQ(target.size(), 2u + 34u * static_cast<std::size_t>(contacts) + 10u);
        EXPECT_EQ(GetInt16(target, 1), contacts);
        for (int k = 1; k <= contacts; ++k) {
            const auto at = target.begin() + 2 + 34 * (k - 1);
            ASSERT_EQ(Bytes(at, at + 34), spec.contacts[static_cast<std::size_t>(k - 1)]) << "contact " << k;
        }

        std::vector<std::string> failures;
        const Counts loaded = LoadedCounts(game, program, &failures);
        EXPECT_EQ(loaded, full);
        EXPECT_EQ(failures, std::vector<std::string>(contacts + extras > kMaxContacts ? 1 : 0, kLoadFailureText));
    }
}

}  // namespace
}  // namespace vk
