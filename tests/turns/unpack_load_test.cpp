#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

Counts LoadedCounts(const std::filesystem::path& game, const std::filesystem::path& program) {
    const test::LoadedRace loaded = test::LoadRaceOf(game, program, 2, 3);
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

// A result at the bounds of the race's tables either unpacks and then loads
// without a failure, or is refused with nothing unpacked: more contacts than
// the contact table holds (the contact list and the map objects' extra ones
// together) are refused; objects beyond the object table are left out by the
// unpack, and contacts at any warp are taken (their vectors are clamped).
TEST(UnpackThenLoadTest, ResultThatUnpacksLoadsWithoutAFailure) {
    test::TempDir dir;
    const auto program = dir.path(), results = dir.makeDir("results");
    test::SpecFileSet::Standard().writeAll(program);
    const auto contacts = [](int listed, int extra) {
        return [=](test::ResultSpec& spec) {
            spec.contacts.clear();
            for (int id = 1; id <= listed; ++id) spec.contacts.push_back(test::ContactRecordBytes(id, 1 + id % 11));
            spec.extraContacts.assign(static_cast<std::size_t>(extra), test::ContactRecordBytes(700));
        };
    };
    const auto objects = [](int count) {
        return [=](test::ResultSpec& spec) {
            spec.ufoCount = static_cast<std::int16_t>(count);
            spec.moreUfos.assign(static_cast<std::size_t>(count - 100), test::UfoRecordBytes(4));
        };
    };
    const auto atWarps = [](std::vector<int> warps) {
        return [=](test::ResultSpec& spec) {
            spec.contacts.clear();
            for (const int warp : warps) {
                Bytes contact = test::ContactRecordBytes(static_cast<int>(spec.contacts.size()) + 1);
                PutInt16(contact, 5, warp);
                spec.contacts.push_back(contact);
            }
        };
    };
    struct Case {
        const char* what;
        std::function<void(test::ResultSpec&)> build;
        bool refused;
        int loadedContacts = 0, loadedObjects = 0;
    };
    const Case cases[] = {
        {"500 contacts", contacts(500, 0), false, 500, 150},
        {"450 contacts and 50 extra", contacts(450, 50), false, 500, 150},
        {"501 contacts", contacts(501, 0), true, 0, 0},
        {"500 contacts and 1 extra", contacts(500, 1), true, 0, 0},
        {"1000 objects", objects(1000), false, 80, 1000},
        {"1001 objects", objects(1001), false, 80, 1000},
        {"warps whose square fits 16 bits or not", atWarps({181, 182, -182, 32767, -32768}), false, 25, 150},
    };
    const test::ResultSpec few = test::FullResultSpec(30, 20, 5, 5, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResultSpec spec = few;
        c.build(spec);
        const auto game = dir.makeDir(c.what);
        const Bytes result = test::BuildResult(spec).bytes;
        test::WriteFile(results / "PLAYER3.RST", result);
        const UnpackOutcome out = UnpackRace(UnpackRequest{results, game, 3, true}, {});
        if (c.refused) {
            EXPECT_EQ(out.status, UnpackStatus::Damaged);
            EXPECT_TRUE(test::SnapshotFolder(game).empty()) << "no file but the folder's lock";
            EXPECT_TRUE(test::ReadFile(results / "PLAYER3.RST") == result) << "the result file kept";
            continue;
        }
        ASSERT_TRUE(out.ok()) << out.reason;
        EXPECT_EQ(LoadedCounts(game, program), (Counts{999, 5, c.loadedContacts, c.loadedObjects}));
    }
}

}  // namespace
}  // namespace vk
