// Which planet the screen shows and where a step leads: the choice when the
// current or remembered planet may not be shown, the scroll bar's targets
// with their wrap, and the commit and load of a planet's records.
#include <gtest/gtest.h>

#include <functional>

#include "planets/planet_selection.h"
#include "store/bytes.h"
#include "store/notes_auto.h"
#include "store/record_file.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

constexpr std::int16_t kSelectingPlayer = 3;

RaceTables Owning(std::initializer_list<int> own, std::initializer_list<int> withoutRecord = {}) {
    RaceTables t{};
    std::int16_t record = 1;
    for (int id : own) t.planets[static_cast<std::size_t>(id)] = {0, 0, kSelectingPlayer, record++, 0, 0};
    for (int id : withoutRecord) t.planets[static_cast<std::size_t>(id)] = {0, 0, kSelectingPlayer, 0, 0, 0};
    return t;
}

TEST(PlanetChoice, CurrentThenRememberedThenTheHighestOwn) {
    RaceTables t = Owning({5, 17, 230}, {300});
    t.planets[40] = {0, 0, 6, 4, 0, 0};  // a record of another race
    struct Case {
        std::int16_t current, last, chosen;
    };
    const Case cases[] = {
        {17, 5, 17},  {0, 5, 5},     {0, 0, 230},   {40, 5, 230},  // foreign current: the scan, not the remembered one
        {0, 40, 230}, {300, 5, 230}, {0, 300, 230},  // own without a record is never kept
        {-3, 5, 230}, {501, 5, 230}, {0, 999, 230},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseShownPlanet(t, kSelectingPlayer, c.current, c.last), c.chosen) << c.current << " / " << c.last;
    EXPECT_EQ(ChooseShownPlanet(Owning({}, {300}), kSelectingPlayer, 0, 300), 0) << "no own planet with a record";
    EXPECT_FALSE(IsShownPlanet(t, kSelectingPlayer, 300));
    EXPECT_FALSE(IsShownPlanet(t, kSelectingPlayer, 40));
    EXPECT_TRUE(IsShownPlanet(t, kSelectingPlayer, 17));
    EXPECT_TRUE(HasPlanetRecord(t, 40));
    EXPECT_FALSE(HasPlanetRecord(t, 0));
}

TEST(PlanetStep, TargetsWrapBothWays) {
    const RaceTables t = Owning({5, 17, 230});
    struct Case {
        std::int16_t current;
        int bar;
        std::int16_t target;
    };
    const Case cases[] = {
        {17, 18, 230}, {230, 231, 5}, {5, 4, 230},  // "+", "+" with wrap, "-" with wrap
        {17, 16, 5},   {230, 229, 17},
        {500, 501, 0},                  // 501 is read as 500: the current planet, no target
        {17, 17, 0},
        {17, 1, 230},                   // the bar at 1 takes the highest own planet
        {17, 0, 230},                   // 0 is read as 1
        {17, 250, 5},                   // up from 250: none to 500, wrap from 1
        {230, 100, 17},
    };
    for (const Case& c : cases) EXPECT_EQ(StepTarget(t.planets, kSelectingPlayer, c.bar, c.current), c.target) << c.current << " to " << c.bar;
    const RaceTables single = Owning({1});
    EXPECT_EQ(StepTarget(single.planets, kSelectingPlayer, 1, 7), 1) << "planet 1 is reached at 1 when it is the only one";
    const RaceTables only = Owning({17});
    EXPECT_EQ(StepTarget(only.planets, kSelectingPlayer, 18, 17), 17) << "the only planet finds itself again";
}

// Neighbouring own planets and the ends of the id range: a step lands on the
// planet right beside the current one, planet 1 and 500 included.
TEST(PlanetStep, ReachesTheNeighbourNextToItAndBothEnds) {
    const RaceTables t = Owning({1, 2, 16, 17, 499, 500});
    struct Case {
        std::int16_t current;
        int bar;
        std::int16_t target;
    };
    const Case cases[] = {
        {17, 16, 16},   {16, 17, 17},    // "-" and "+" to the planet right beside
        {16, 15, 2},    {2, 3, 16},      // over the gap between them
        {1, 2, 2},      {2, 1, 500},     // up from planet 1; the bar at 1 takes the highest
        {1, 0, 0},                       // 0 is read as 1: the current planet, no target
        {500, 499, 499}, {499, 500, 500}, {17, 18, 499},
        {500, 501, 0},                   // 501 is read as 500: no target
    };
    for (const Case& c : cases) EXPECT_EQ(StepTarget(t.planets, kSelectingPlayer, c.bar, c.current), c.target) << c.current << " to " << c.bar;
    const RaceTables lowest = Owning({1, 16});
    EXPECT_EQ(StepTarget(lowest.planets, kSelectingPlayer, 15, 16), 1) << "planet 1 right below the gap";
    const RaceTables pair = Owning({499, 500});
    EXPECT_EQ(StepTarget(pair.planets, kSelectingPlayer, 498, 499), 500) << "down from the lowest wraps to 500";
}

class PlanetRecords : public ::testing::Test {
protected:
    void SetUp() override {
        test::Universe u = test::Universe::Small(kSelectingPlayer);
        loaded = std::make_unique<test::LoadedUniverse>(u);
        CurrentRecords().CurrentPlanetId = 0;
    }
    void TearDown() override { loaded.reset(); }

    Bytes File(const char* stem) const { return test::ReadFile(loaded->gameFolder() / test::DataFileName(stem, kSelectingPlayer)); }
    PlanetRecord StoredPlanet(int id) const {
        const Bytes file = File("PDATA");
        const int k = CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex;
        return DecodePlanet(std::span(file).subspan(RecordPosition(kPlanetRecordSize, k) - 1, kPlanetRecordSize));
    }
    StarbaseRecord StoredBase(int id) const {
        const Bytes file = File("BDATA");
        const int k = CurrentRaceTables().planets[static_cast<std::size_t>(id)].BaseRecordIndex;
        return DecodeStarbase(std::span(file).subspan(RecordPosition(kStarbaseRecordSize, k) - 1, kStarbaseRecordSize));
    }
    std::int32_t StoredSum(RecordKind kind, int id) const { return GetInt32(File("CONTRL"), *ChecksumPosition(kind, id)); }

    std::unique_ptr<test::LoadedUniverse> loaded;
};

TEST_F(PlanetRecords, LoadsThenCommitsPlanetAutomationAndStarbase) {
    RecordState& r = CurrentRecords();
    const RaceTables& t = CurrentRaceTables();
    ASSERT_TRUE(LoadCurrentPlanet(r, t, 20));
    EXPECT_EQ(r.CurrentPlanetId, 20);
    EXPECT_EQ(r.WorkPlanet.Id, 20);
    EXPECT_EQ(r.WorkBase.Id, 20);
    r.WorkPlanet.ColonistTax = 42;
    r.WorkBase.Defense = 77;
    CurrentNotesAuto().WorkAutoBuild.MinesGoal = 321;
    CommitCurrentPlanet(r, t);
    EXPECT_EQ(StoredPlanet(20).ColonistTax, 42);
    EXPECT_EQ(StoredSum(RecordKind::Planet, 20), RecordChecksum(r.WorkPlanet));
    EXPECT_EQ(StoredSum(RecordKind::Starbase, 20), RecordChecksum(r.WorkBase));
    RandomAccessFile& autoFile = r.slots[DataSlot::Auto];
    EXPECT_EQ(ReadAutoBuild(autoFile, 20).MinesGoal, 321);
}

// The current planet read again keeps the orders in hand on each of its
// records, the planet's, its starbase's and its automation's: they are
// written with their sums before the files are read.
TEST_F(PlanetRecords, ReadAgainTheCurrentPlanetKeepsTheOrdersOnEachOfItsRecords) {
    RecordState& r = CurrentRecords();
    const RaceTables& t = CurrentRaceTables();
    ASSERT_TRUE(LoadCurrentPlanet(r, t, 20));
    ASSERT_EQ(r.WorkBase.Id, 20);
    struct Row {
        const char* record;
        std::function<void()> order;
        std::function<bool()> inHand;
        std::function<bool()> stored;
    };
    const Row rows[] = {
        {"planet", [&] { r.WorkPlanet.ColonistTax = 42; }, [&] { return r.WorkPlanet.ColonistTax == 42; },
         [&] {
             return StoredPlanet(20).ColonistTax == 42 && StoredSum(RecordKind::Planet, 20) == RecordChecksum(r.WorkPlanet);
         }},
        {"starbase", [&] { r.WorkBase.Defense = 77; }, [&] { return r.WorkBase.Defense == 77; },
         [&] {
             return StoredBase(20).Defense == 77 && StoredSum(RecordKind::Starbase, 20) == RecordChecksum(r.WorkBase);
         }},
        {"automation", [] { CurrentNotesAuto().WorkAutoBuild.MinesGoal = 321; },
         [] { return CurrentNotesAuto().WorkAutoBuild.MinesGoal == 321; },
         [&] { return ReadAutoBuild(r.slots[DataSlot::Auto], 20).MinesGoal == 321; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        row.order();
        ASSERT_TRUE(LoadCurrentPlanet(r, t, 20));
        EXPECT_TRUE(row.inHand());
        EXPECT_TRUE(row.stored());
    }
}

TEST_F(PlanetRecords, APlanetWithoutARecordIsNeverReadNorWritten) {
    RecordState& r = CurrentRecords();
    const RaceTables& t = CurrentRaceTables();
    ASSERT_TRUE(LoadCurrentPlanet(r, t, 30));
    const Bytes before = File("PDATA");
    EXPECT_FALSE(LoadCurrentPlanet(r, t, 77)) << "planet 77 has no record";
    EXPECT_EQ(r.CurrentPlanetId, 30);
    r.CurrentPlanetId = 77;
    CommitCurrentPlanet(r, t);  // nothing to write
    EXPECT_EQ(File("PDATA"), before);
    r.CurrentPlanetId = 0;
    CommitCurrentPlanet(r, t);
    EXPECT_EQ(File("PDATA"), before);
}

}  // namespace
}  // namespace vk
