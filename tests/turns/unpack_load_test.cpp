#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/spec_tables.h"
#include "support/loaded_race.h"
#include "support/result_writer.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"
#include "turns/result_file.h"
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

// A result at the bounds of the race's tables unpacks and then loads without
// a failure, the race playable and saved as any other: more contacts than
// the contact table holds are unpacked whole as the host sent them, the load
// keeps the first 500 (the contact list's, then the map objects' extra ones)
// and the log names how many are beyond them; objects beyond the object
// table are left out by the unpack, and contacts at any warp are taken
// (their vectors are clamped).
TEST(UnpackThenLoadTest, ResultThatUnpacksLoadsWithoutAFailure) {
    test::TempDir dir;
    const auto program = dir.path(), results = dir.makeDir("results");
    test::SpecFileSet::Standard().writeAll(program);
    // The k-th listed contact and the k-th extra one, told apart by ship id.
    const auto listedId = [](int k) { return 1 + (k - 1) % kMaxShipId; };
    const auto extraId = [](int k) { return kMaxShipId - (k - 1) % 99; };
    const auto contacts = [=](int listed, int extra) {
        return [=](test::ResultSpec& spec) {
            spec.contacts.clear();
            for (int k = 1; k <= listed; ++k) spec.contacts.push_back(test::ContactRecordBytes(listedId(k), 1 + k % 11));
            spec.extraContacts.clear();
            for (int k = 1; k <= extra; ++k) spec.extraContacts.push_back(test::ContactRecordBytes(extraId(k)));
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
        int loadedContacts = 0, loadedObjects = 0;
        const char* beyond = nullptr;  // the log line on the contacts the race does not keep
    };
    const Case cases[] = {
        {"500 contacts", contacts(500, 0), 500, 150},
        {"450 contacts and 50 extra", contacts(450, 50), 500, 150},
        {"501 contacts", contacts(501, 0), 500, 150, "1 contact beyond the 500 a race keeps"},
        {"500 contacts and 1 extra", contacts(500, 1), 500, 150, "1 contact beyond the 500 a race keeps"},
        {"700 contacts", contacts(700, 0), 500, 150, "200 contacts beyond the 500 a race keeps"},
        {"2000 contacts", contacts(2000, 0), 500, 150, "1500 contacts beyond the 500 a race keeps"},
        {"300 contacts and 450 extra", contacts(300, 450), 500, 150, "250 contacts beyond the 500 a race keeps"},
        {"1000 objects", objects(1000), 80, 1000},
        {"1001 objects", objects(1001), 80, 1000},
        {"warps whose square fits 16 bits or not", atWarps({181, 182, -182, 32767, -32768}), 25, 150},
    };
    const test::ResultSpec few = test::FullResultSpec(30, 20, 5, 5, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResultSpec spec = few;
        c.build(spec);
        const auto game = dir.makeDir(c.what);
        test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);
        std::vector<std::string> log;
        const UnpackOutcome out =
            UnpackRace(UnpackRequest{results, game, 3, true}, [&log](const std::string& line) { log.push_back(line); });
        ASSERT_TRUE(out.ok()) << out.reason;
        const auto beyondLines = std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("beyond the 500") != std::string::npos;
        });
        if (c.beyond) {
            EXPECT_NE(std::find(log.begin(), log.end(), c.beyond), log.end());
            EXPECT_EQ(beyondLines, 1);
        } else {
            EXPECT_EQ(beyondLines, 0);
        }

        // The contact file and the map-object file hold every contact as sent.
        const Bytes target = test::ReadFile(game / "TARGET3.DAT");
        ASSERT_EQ(target.size(), 2 + rst::kContactSize * spec.contacts.size() + kSignatureSize);
        EXPECT_EQ(GetInt16(target, 1), static_cast<int>(spec.contacts.size()));
        for (std::size_t k = 0; k < spec.contacts.size(); ++k)
            ASSERT_EQ(Bytes(target.begin() + static_cast<std::ptrdiff_t>(2 + rst::kContactSize * k),
                            target.begin() + static_cast<std::ptrdiff_t>(2 + rst::kContactSize * (k + 1))),
                      spec.contacts[k])
                << "contact " << k + 1;
        const Bytes kore = test::ReadFile(game / "KORE3.DAT");
        EXPECT_EQ(GetInt32(kore, kore::kContactCount), static_cast<std::int32_t>(spec.extraContacts.size()));
        for (std::size_t k = 0; k < spec.extraContacts.size(); ++k) {
            const std::size_t at = kore::ContactPosition(static_cast<int>(k) + 1) - 1;
            ASSERT_EQ(Bytes(kore.begin() + static_cast<std::ptrdiff_t>(at),
                            kore.begin() + static_cast<std::ptrdiff_t>(at + rst::kContactSize)),
                      spec.extraContacts[k])
                << "extra contact " << k + 1;
        }

        const test::LoadedRace loaded = test::LoadRaceOf(game, program, 2, 3);
        EXPECT_EQ(loaded.failures, std::vector<std::string>{});
        EXPECT_EQ(loaded.raceLoaded, 1) << "the race is playable and saved";
        EXPECT_EQ((Counts{loaded.ships, loaded.bases, loaded.contacts, loaded.ufos}),
                  (Counts{999, 5, c.loadedContacts, c.loadedObjects}));
        constexpr auto kTable = static_cast<std::size_t>(kMaxContacts);
        if (c.beyond || spec.contacts.size() + spec.extraContacts.size() == kTable) {
            // The table keeps the first 500: the contact list's, then the extra ones.
            std::vector<std::int16_t> kept;
            for (int k = 1; k <= static_cast<int>(spec.contacts.size()) && kept.size() < kTable; ++k)
                kept.push_back(static_cast<std::int16_t>(listedId(k)));
            for (int k = 1; k <= static_cast<int>(spec.extraContacts.size()) && kept.size() < kTable; ++k)
                kept.push_back(static_cast<std::int16_t>(extraId(k)));
            EXPECT_EQ(loaded.contactIds, kept);
        }
    }
}

}  // namespace
}  // namespace vk
