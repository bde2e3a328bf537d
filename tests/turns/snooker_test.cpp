/*
 * Checks the table in SNOOKER.DAT: 40 slots used in a ring, each with an 18-character timestamp as
 * key and eleven 32-bit values. The first tests call the add and find functions on a temporary
 * folder with a fixed clock and fixed fractions, so the bytes written can be worked out. The
 * LoadEntryTest tests run the program-wide step, which takes folder and timestamp from the
 * session, leaves the values in SnookerValues() and reports by warning or fatal stop. Positions in
 * the file count from 1: the last used slot at 1, keys from 3, values from 723.
 */
#include "turns/snooker.h"

#include <gtest/gtest.h>

#include "store/fatal.h"
#include "store/notify.h"
#include "store/session.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The clock's text goes into the mix of a new entry, so it has to be fixed for the expected values
// to be computable.
const ClockText kClock{"12-14-2026", "09:30:00"};

// A fixed sequence of random fractions.
RandomUnit Sequence(double start = 0.1, double step = 0.05) {
    // The state lives in the returned function, so each call of Sequence() starts again at the
    // same fraction. A test can thus replay the draws that an entry was made from.
    return [value = start, step]() mutable {
        const double v = value;
        value += step;
        if (value >= 1.0) value -= 1.0;
        return v;
    };
}

std::string Stamp(int n) {
    char buf[32];
    // Gives the 18 characters of a key, date and time without a blank between: Stamp(1) is
    // "01-02-202612:00:01". The seconds keep the stamps apart for n below 60, which covers a full
    // table of 40.
    std::snprintf(buf, sizeof buf, "01-%02d-202612:00:%02d", n % 28 + 1, n % 60);
    return buf;
}

std::int32_t ExpectedMix(const std::string& stamp) {
    const std::string text = stamp + kClock.date + kClock.time;
    std::int32_t t = 0;
    // Adds each character's code and its position from 1, modulo 7. The text has 18 + 10 + 8 = 36
    // characters, so the positions alone add 5 * 21 + 1 = 106. The sum is worked out here
    // separately from the code under test.
    for (std::size_t i = 1; i <= text.size(); ++i) t += static_cast<unsigned char>(text[i - 1]) + static_cast<int>(i % 7);
    return t;
}

// The 40 keys of 18 bytes fill bytes 3 to 722, so values start at 723, with 11 * 4 = 44 bytes to a
// slot. The last value of slot 40 is at 723 + 1716 + 40 = 2479 and ends at 2482, the size of a
// full table.
std::size_t ValuePos(int slot, int j) { return 723 + 44 * (slot - 1) + 4 * (j - 1); }

TEST(SnookerTable, FirstEntryOfAFreshTableGoesToSlotTwo) {
    TempDir dir;
    SnookerValueSet values{};
    const std::string stamp = "11-30-202621:15:07";
    ASSERT_EQ(AddSnookerEntry(dir.path(), stamp, kClock, Sequence(), values), SnookerAdd::Added);

    const Bytes file = ReadFile(dir / "SNOOKER.DAT");
    // A new table grows just as far as its entry needs: the last value of slot 2 starts at 723 +
    // 44 + 40 = 807, so the file ends at byte 810 and not at 2482.
    ASSERT_EQ(file.size(), ValuePos(2, 11) + 3);
    EXPECT_EQ(GetInt16(file, 1), 2);
    EXPECT_EQ(GetText(file, 21, 18), stamp);
    EXPECT_EQ(GetText(file, 3, 18), std::string(18, '\0'));  // slot 1 untouched

    auto random = Sequence();
    const std::int32_t t = ExpectedMix(stamp);
    for (int j = 1; j <= 11; ++j) {
        // Each value is a draw scaled to two thousand million, rounded, then combined with the mix
        // by exclusive or. The scaled draw stays within a signed 32-bit number; the first one is
        // 0.1 * 2000000000 = 200000000.
        const auto drawn = static_cast<std::int32_t>(RoundHalfEven(random() * 2000000000.0));
        EXPECT_EQ(values[j - 1], drawn ^ t) << "value " << j;
        EXPECT_EQ(GetInt32(file, ValuePos(2, j)), values[j - 1]);
    }
}

TEST(SnookerTable, KnownTimestampChangesNothing) {
    TempDir dir;
    SnookerValueSet first{};
    AddSnookerEntry(dir.path(), Stamp(1), kClock, Sequence(), first);
    const Bytes before = ReadFile(dir / "SNOOKER.DAT");

    SnookerValueSet values{};
    // The marker 99 and the other start of the sequence would both show if a second entry were
    // made. When the key is known the output is left alone, so a caller that wants the stored
    // values has to use FindSnookerEntry.
    values.fill(99);
    EXPECT_EQ(AddSnookerEntry(dir.path(), Stamp(1), kClock, Sequence(0.7), values), SnookerAdd::AlreadyPresent);
    EXPECT_EQ(ReadFile(dir / "SNOOKER.DAT"), before);
    EXPECT_EQ(values[0], 99);
}

TEST(SnookerTable, SlotsAreUsedRoundRobin) {
    TempDir dir;
    SnookerValueSet values{};
    // The first entry takes slot 2, so entry n takes slot n + 1 up to entry 39 in slot 40, and the
    // fortieth wraps round to slot 1.
    for (int n = 1; n <= 40; ++n) AddSnookerEntry(dir.path(), Stamp(n), kClock, Sequence(), values);
    Bytes file = ReadFile(dir / "SNOOKER.DAT");
    EXPECT_EQ(file.size(), 2482u);
    EXPECT_EQ(GetInt16(file, 1), 1);              // the fortieth entry took slot 1
    EXPECT_EQ(GetText(file, 3, 18), Stamp(40));

    AddSnookerEntry(dir.path(), "99-99-999999:99:99", kClock, Sequence(), values);  // the 41st
    file = ReadFile(dir / "SNOOKER.DAT");
    EXPECT_EQ(GetInt16(file, 1), 2);
    EXPECT_EQ(GetText(file, 21, 18), "99-99-999999:99:99");
    SnookerValueSet found{};
    // Stamp(1) was the first entry, in slot 2, and the 41st has just taken that slot, so its key
    // can no longer be found.
    EXPECT_EQ(FindSnookerEntry(dir.path(), Stamp(1), found), SnookerFind::NoEntry);
}

TEST(SnookerTable, LastUsedWordDecidesTheNextSlot) {
    struct Case {
        int lastUsed;
        int expectedSlot;
    };
    // A last used slot outside 1 to 40 counts as 1, so 0, 41 and -3 lead to slot 2. Within the
    // range the next slot follows, and 40 wraps to 1.
    for (const Case c : {Case{0, 2}, Case{41, 2}, Case{-3, 2}, Case{40, 1}, Case{5, 6}}) {
        TempDir dir;
        Bytes file(2482, 0);
        PutInt16(file, 1, c.lastUsed);
        WriteFile(dir / "SNOOKER.DAT", file);
        SnookerValueSet values{};
        AddSnookerEntry(dir.path(), Stamp(3), kClock, Sequence(), values);
        const Bytes after = ReadFile(dir / "SNOOKER.DAT");
        EXPECT_EQ(GetInt16(after, 1), c.expectedSlot) << "last used " << c.lastUsed;
        EXPECT_EQ(GetText(after, 3 + 18 * (c.expectedSlot - 1), 18), Stamp(3));
    }
}

// A table whose every slot holds an entry, slot `lastUsed` written last;
// slot k holds Stamp(k) with the first value k * 100.
Bytes FullTable(int lastUsed) {
    Bytes file(2482, 0);
    PutInt16(file, 1, lastUsed);
    for (int slot = 1; slot <= 40; ++slot) {
        // Slot 39, for example, has its key at 3 + 18 * 38 = 687 and its first value at 723 + 44 *
        // 38 = 2395.
        PutText(file, 3 + 18 * (slot - 1), 18, Stamp(slot));
        PutInt32(file, ValuePos(slot, 1), slot * 100);
    }
    return file;
}

// Every slot is found, the first, the last and one before it, whichever was
// written last: the entry's values are read and adding it again changes
// nothing.
TEST(SnookerTable, EverySlotIsFoundTheLastOneToo) {
    for (const int slot : {1, 39, 40}) {
        // The second choice is the slot after it, with 40 wrapping to 1, so the entry looked for
        // is once the newest and once the one before the newest.
        for (const int lastUsed : {slot, slot % 40 + 1}) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << ", slot " << lastUsed << " used last");
            TempDir dir;
            WriteFile(dir / "SNOOKER.DAT", FullTable(lastUsed));
            SnookerValueSet values{};
            ASSERT_EQ(FindSnookerEntry(dir.path(), Stamp(slot), values), SnookerFind::Found);
            EXPECT_EQ(values[0], slot * 100);
            EXPECT_EQ(AddSnookerEntry(dir.path(), Stamp(slot), kClock, Sequence(), values), SnookerAdd::AlreadyPresent);
            EXPECT_EQ(ReadFile(dir / "SNOOKER.DAT"), FullTable(lastUsed));
        }
    }
}

TEST(SnookerTable, LowerSlotWinsWhenAKeyRepeats) {
    TempDir dir;
    Bytes file(2482, 0);
    PutInt16(file, 1, 9);
    // The search goes by slot number and not by age: going back from the last used slot 9 would
    // meet slot 7 first and give 700 instead of 400.
    for (int slot : {7, 4}) {
        PutText(file, 3 + 18 * (slot - 1), 18, Stamp(5));
        PutInt32(file, ValuePos(slot, 1), slot * 100);
    }
    WriteFile(dir / "SNOOKER.DAT", file);
    SnookerValueSet values{};
    ASSERT_EQ(FindSnookerEntry(dir.path(), Stamp(5), values), SnookerFind::Found);
    EXPECT_EQ(values[0], 400);
}

TEST(SnookerTable, TailBlockTakesTheLastFortyFourBytes) {
    Bytes turn(100, 0xEE);
    SnookerValueSet values{};
    for (int j = 0; j < 11; ++j) values[j] = -1000 * (j + 1);
    // The block is 11 * 4 = 44 bytes, so in a turn of 100 bytes it overwrites bytes 57 to 100. The
    // buffer must already have its final size, as the block replaces its end and is not appended.
    WriteTurnTailBlock(turn, values);
    for (std::size_t i = 0; i < 56; ++i) ASSERT_EQ(turn[i], 0xEE);
    for (int j = 0; j < 11; ++j) EXPECT_EQ(GetInt32(turn, 57 + 4 * j), values[j]);
}

TEST(SnookerTable, RoundingGoesHalfToEven) {
    // Ties tell this rounding from the usual one, which goes away from zero: 0.5, 2.5 and 76.5
    // would become 1, 3 and 77. The values near 2.5 show that just an exact tie goes to the even
    // side.
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.4999, 2}, {2.5001, 3}, {101.5, 102}, {76.5, 76}};
    for (const auto& [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

// Play: the program-wide step on the session's folder and timestamp.
class LoadEntryTest : public ::testing::Test {
protected:
    // The session, the hooks and the loaded values are shared by the whole program, so each test
    // starts by setting them. Zeroed values let a test see that the load really filled them.
    void SetUp() override {
        CurrentSession().programFolder = dir.path();
        CurrentSession().resultTimestamp = Stamp(8);
        NotifyHooks hooks;
        hooks.warning = [this](const std::string& text) { warnings.push_back(text); };
        previous = SetNotifyHooks(hooks);
        SnookerValues().fill(0);
    }
    // The warning hook holds a pointer to this fixture, so the earlier hooks must be back before
    // the fixture is destroyed. The session is reset because it names the temporary folder.
    void TearDown() override {
        SetNotifyHooks(previous);
        CurrentSession() = Session{};
    }

    TempDir dir;
    NotifyHooks previous;
    std::vector<std::string> warnings;
};

TEST_F(LoadEntryTest, KnownTimestampLoadsItsValues) {
    SnookerValueSet made{};
    AddSnookerEntry(dir.path(), Stamp(8), kClock, Sequence(), made);
    LoadSnookerEntry();
    EXPECT_EQ(SnookerValues(), made);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(LoadEntryTest, UnknownTimestampGetsANewEntryAndAWarning) {
    SnookerValueSet other{};
    AddSnookerEntry(dir.path(), Stamp(9), kClock, Sequence(), other);
    LoadSnookerEntry();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(Stamp(8)), std::string::npos);
    // This load has no fixed clock or fractions passed in, so the new values cannot be foretold.
    // The test compares what was stored with what was loaded: turn files must carry the same
    // values that a later run will find.
    SnookerValueSet stored{};
    ASSERT_EQ(FindSnookerEntry(dir.path(), Stamp(8), stored), SnookerFind::Found);
    EXPECT_EQ(stored, SnookerValues());
}

// The table's round comes to its last slot and wraps: an entry written to
// slot 40 loads without a word, and after it a result with no entry gets a
// new one in slot 1 and one warning, never a stop.
TEST_F(LoadEntryTest, TheLastSlotLoadsAndTheNextEntryWrapsToTheFirst) {
    Bytes file(2482, 0);
    // With 39 as the last used slot the next entry goes to slot 40, without filling the others
    // first.
    PutInt16(file, 1, 39);
    WriteFile(dir / "SNOOKER.DAT", file);
    SnookerValueSet made{};
    ASSERT_EQ(AddSnookerEntry(dir.path(), Stamp(8), kClock, Sequence(), made), SnookerAdd::Added);
    ASSERT_EQ(GetInt16(ReadFile(dir / "SNOOKER.DAT"), 1), 40);
    // Loading twice shows that a load of a known entry writes nothing: the last used slot is still
    // 40 afterwards.
    for (int load = 0; load < 2; ++load) {
        LoadSnookerEntry();
        EXPECT_EQ(SnookerValues(), made);
    }
    EXPECT_EQ(warnings.size(), 0u);
    EXPECT_EQ(GetInt16(ReadFile(dir / "SNOOKER.DAT"), 1), 40) << "no new entry";

    CurrentSession().resultTimestamp = Stamp(9);
    // Under the capture a fatal stop arrives as a FatalStop exception, which is what lets
    // EXPECT_NO_THROW show that there was none.
    FatalCapture capture;
    EXPECT_NO_THROW(LoadSnookerEntry());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(Stamp(9)), std::string::npos);
    const Bytes after = ReadFile(dir / "SNOOKER.DAT");
    EXPECT_EQ(GetInt16(after, 1), 1);
    EXPECT_EQ(GetText(after, 3, 18), Stamp(9));
    EXPECT_EQ(GetText(after, 3 + 18 * 39, 18), Stamp(8)) << "slot 40 kept";
}

TEST_F(LoadEntryTest, MissingTableIsMadeWithTheEntry) {
    // A missing table is an ordinary first run and gets one warning, unlike a damaged one, which
    // ends the program.
    LoadSnookerEntry();
    EXPECT_EQ(warnings.size(), 1u);
    SnookerValueSet stored{};
    EXPECT_EQ(FindSnookerEntry(dir.path(), Stamp(8), stored), SnookerFind::Found);
}

TEST_F(LoadEntryTest, DamagedTableEndsTheProgram) {
    struct Case {
        std::size_t size;
        int lastUsed;
    };
    // Each case has one thing wrong: a file too short, a last used slot of 0 or 77, a file too
    // long. Play is stricter here than AddSnookerEntry, which takes a bad slot number as 1. Being
    // shorter than 2482 bytes is not damage in itself, as the 810-byte table with a single entry
    // in slot 2 loads.
    for (const Case c : {Case{300, 1}, Case{2482, 0}, Case{2482, 77}, Case{3000, 3}}) {
        Bytes file(c.size, 0);
        PutInt16(file, 1, c.lastUsed);
        WriteFile(dir / "SNOOKER.DAT", file);
        const Bytes before = ReadFile(dir / "SNOOKER.DAT");
        FatalCapture capture;
        EXPECT_THROW(LoadSnookerEntry(), FatalStop);
        EXPECT_EQ(capture.last(), "Stale or Damaged game data. Unable to load.");
        EXPECT_EQ(ReadFile(dir / "SNOOKER.DAT"), before);
    }
    EXPECT_TRUE(warnings.empty());
}

// A table that stands there but cannot be read keeps the other games'
// entries: it is never replaced by a new table, and the stop names it.
TEST_F(LoadEntryTest, UnreadableTableIsNeverReplaced) {
    for (const bool huge : {false, true}) {
        SCOPED_TRACE(huge);
        // The first round leaves a folder under the table's name, which has to go before the
        // second can write a file there.
        std::filesystem::remove_all(dir / "SNOOKER.DAT");
        if (huge) {
            std::filesystem::path table = dir / "SNOOKER.DAT";
            WriteFile(table, "x");
            std::filesystem::resize_file(table, std::uintmax_t{1} << 30);  // sparse
        } else {
            std::filesystem::create_directory(dir / "SNOOKER.DAT");
        }
        SnookerValueSet values{};
        // The two functions name the same state differently: adding reports Unreadable, finding
        // reports Damaged. Neither may create or replace the table.
        EXPECT_EQ(AddSnookerEntry(dir.path(), Stamp(8), kClock, Sequence(), values), SnookerAdd::Unreadable);
        EXPECT_EQ(FindSnookerEntry(dir.path(), Stamp(8), values), SnookerFind::Damaged);
        warnings.clear();
        FatalCapture capture;
        EXPECT_THROW(LoadSnookerEntry(), FatalStop);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("SNOOKER.DAT is"), std::string::npos) << warnings[0];
        // The size is asked for just in the round with the file, since file_size fails on a
        // folder.
        EXPECT_EQ(huge ? std::filesystem::file_size(dir / "SNOOKER.DAT") : 0u, huge ? std::uintmax_t{1} << 30 : 0u);
        EXPECT_EQ(std::filesystem::is_directory(dir / "SNOOKER.DAT"), !huge);
    }
}

// A table the player may not read is named with the reason the system gave,
// at Play (which then stops, the table kept) and when results arrive.
TEST_F(LoadEntryTest, TableThePlayerMayNotReadIsNamedWithTheReason) {
    SnookerValueSet made{};
    ASSERT_EQ(AddSnookerEntry(dir.path(), Stamp(8), kClock, Sequence(), made), SnookerAdd::Added);
    // The content is kept now because the table cannot be read once its permissions are changed.
    const Bytes table = ReadFile(dir / "SNOOKER.DAT");
    ASSERT_TRUE(test::PutOdd(dir / "SNOOKER.DAT", test::Odd::Unreadable));
    const std::string said = "The turn authenticity table cannot be read: SNOOKER.DAT cannot be opened "
                             "(Permission denied). It was left as it is.";
    test::RunWithOddForm(test::Odd::Unreadable, dir.path(), [&] {
        FatalCapture capture;
        EXPECT_THROW(LoadSnookerEntry(), FatalStop);
        EXPECT_EQ(capture.last(), "Stale or Damaged game data. Unable to load.");
        EXPECT_EQ(warnings, std::vector<std::string>{said});
        // This function hands the message back to its caller, where Play shows the same text as a
        // warning and then stops.
        EXPECT_EQ(AddCurrentSnookerEntry(), said);
    });
    // Reading is allowed again so that the content can be compared with the copy taken before.
    std::filesystem::permissions(dir / "SNOOKER.DAT", std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadFile(dir / "SNOOKER.DAT"), table);
}

// With no table and a program folder that takes no new file, Play makes an
// entry for this run only and says so: it could not be kept, and a later run
// makes another, so that turn files made then for the same results end with
// other values.
TEST_F(LoadEntryTest, EntryThatCannotBeKeptIsSaidToBeKeptNowhere) {
    const std::filesystem::path program = dir.makeDir("program");
    CurrentSession().programFolder = program;
    // Reading and entering are allowed but writing is not, so the table is seen to be missing, not
    // unreadable, and yet cannot be created.
    std::filesystem::permissions(program, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                              std::filesystem::perms::group_read |
                                              std::filesystem::perms::group_exec |
                                              std::filesystem::perms::others_read |
                                              std::filesystem::perms::others_exec);
    test::HandToTestUser(dir.path());
    // Permission bits do not hold root back, so the steps run as the test user; as root the table
    // would simply be written.
    test::RunAsTestUser([&] {
        const std::string said = "No turn authenticity entry was found for the results of " + Stamp(8) +
                                 ". A new entry was made for this run only: it could not be kept, as SNOOKER.DAT "
                                 "could not be written in the program folder. Turn files made now carry its "
                                 "values; turn files made later for these results will carry other values.";
        std::vector<SnookerValueSet> runs;
        // Clearing the values and warnings makes each round stand for a new run of the program,
        // with nothing remembered from the one before.
        for (int run = 0; run < 2; ++run) {
            SnookerValues().fill(0);
            warnings.clear();
            FatalCapture capture;
            EXPECT_NO_THROW(LoadSnookerEntry());
            EXPECT_EQ(warnings, std::vector<std::string>{said});
            EXPECT_NE(SnookerValues(), SnookerValueSet{}) << "this run's turn files carry the entry's values";
            runs.push_back(SnookerValues());
        }
        EXPECT_NE(runs[0], runs[1]) << "each run makes another entry";
        // The failed write must not leave a partial or temporary file behind either.
        EXPECT_TRUE(std::filesystem::is_empty(CurrentSession().programFolder));
    });
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace vk
