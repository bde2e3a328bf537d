#include <gtest/gtest.h>

#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/spec_tables.h"
#include "support/result_writer.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"
#include "turns/unpack.h"

namespace vk {
namespace {

class FailureView : public RaceLoadView {
public:
    void showLoadFailure(const std::string& text) override { failures.push_back(text); }
    std::vector<std::string> failures;
};

struct Counts {
    int ships = 0, bases = 0, contacts = 0, ufos = 0;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.ships << " ships, " << c.bases << " bases, " << c.contacts << " contacts, " << c.ufos << " objects";
}

Counts LoadedCounts(const std::filesystem::path& game, const std::filesystem::path& program) {
    RaceTables tables;
    RecordState records;
    ContactTable contacts;
    MapObjects mapObjects;
    SpecTables specTables;
    NotesAutoState notes;
    std::vector<std::uint8_t> hullMemory(kMaxShipId + 1, 0);
    FailureView view;
    RaceLoadEnv env{game, program, 2, tables, records, contacts, mapObjects, specTables, notes, hullMemory, {},
                    view, {}};
    LoadRace(env, 3);
    records.slots.closeAll();

    EXPECT_TRUE(view.failures.empty()) << view.failures.front();
    return Counts{tables.shipCount, tables.baseCount, contacts.count, mapObjects.ufoCount};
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

}  // namespace
}  // namespace vk
