/*
 * Checks how result files and slot records are read and compared, how work files are removed
 * without reaching outside their folder, and what the command line driver leaves after an unpack.
 * Tests that need files build them in a temporary folder of their own, so they share nothing on
 * disk. The locking test replaces the program-wide notify hooks and must put the earlier ones
 * back. The last test starts a separate process and judges it by its exit code and by the files it
 * wrote.
 */
#include "shell/slot_results.h"

#include <gtest/gtest.h>

#include <chrono>

#include "shell/processes.h"
#include "store/fatal.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "support/result_writer.h"
#include "turns/snooker.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

TEST(SlotResultsTest, CompareTimestamps) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // The codes are 3 for equal, 2 when the second stamp is later, 1 when the first is later and 0
    // when a stamp has the wrong separators. Date and time stand together without a blank. The
    // year has to count before month and day: compared as plain text, 12-31-1999 would come after
    // 01-01-2000. An empty first stamp gives 2, as if it were older than a real one.
    const Case cases[] = {
        {"03-17-199914:05:59", "03-17-199914:05:59", 3},
        {"12-31-199923:59:59", "01-01-200000:00:00", 2},
        {"01-01-200000:00:00", "12-31-199923:59:59", 1},
        {"03-18-199900:00:00", "03-17-199923:59:59", 1},
        {"03-17-199914:05:58", "03-17-199914:05:59", 2},
        {"03-17-199914:06:00", "03-17-199914:05:59", 1},
        {"03/17/199914-05-59", "03-17-199914:05:59", 0},
        {"", "03-17-199914:05:59", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(CompareTimestamps(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(SlotResultsTest, ReadersOfBothTimestamps) {
    test::TempDir dir;
    test::ResultSpec spec;
    spec.timestamp = "05-06-200107:08:09";
    spec.player = 7;
    spec.turnNumber = 42;
    test::WriteFile(dir / "PLAYER7.RST", test::BuildResult(spec).bytes);
    const RstGenInfo info = ReadRstGenInfo(dir / "PLAYER7.RST");
    EXPECT_EQ(info.stamp, "05-06-200107:08:09");
    EXPECT_EQ(info.turn, 42);
    EXPECT_EQ(info.race, 7);

    const RstGenInfo missing = ReadRstGenInfo(dir / "PLAYER8.RST");
    // A missing result is reported through the values: stamp "XXX", turn 0 and a race without a
    // value. Callers can therefore tell it from a real race by has_value().
    EXPECT_EQ(missing.stamp, "XXX");
    EXPECT_EQ(missing.turn, 0);
    EXPECT_FALSE(missing.race.has_value());
    std::filesystem::create_directory(dir / "PLAYER8.RST");  // a folder of that name counts as missing
    EXPECT_FALSE(ReadRstGenInfo(dir / "PLAYER8.RST").race.has_value());

    // A result the program may only read (a read-only result folder) reads as well.
    std::filesystem::permissions(dir / "PLAYER7.RST", std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadRstGenInfo(dir / "PLAYER7.RST").turn, 42);

    // One file is ten bytes long, the other forty bytes of 0xFF. Both must come back with turn 0
    // instead of numbers taken from the damaged content.
    for (const Bytes& damaged : {Bytes(10, 1), Bytes(40, 0xFF)}) {
        test::WriteFile(dir / "PLAYER9.RST", damaged);
        EXPECT_EQ(ReadRstGenInfo(dir / "PLAYER9.RST").turn, 0);
    }

    GenRecord gen;
    gen.Timestamp = "01-02-200303:04:05";
    gen.TurnNumber = 9;
    Bytes bytes(kGenRecordSize);
    EncodeGen(gen, bytes);
    test::WriteFile(dir / "gen4.dat", bytes);
    std::string stamp = "kept";
    std::int16_t turn = -1;
    // The slot number chooses the file, here gen4.dat for slot 4, and both values are returned
    // through the reference arguments.
    ReadSlotGenInfo(dir.path(), 4, stamp, turn);
    EXPECT_EQ(stamp, "01-02-200303:04:05");
    EXPECT_EQ(turn, 9);
    stamp = "kept";
    // There is no gen5.dat. The turn still holds 9 from the read before, so the 0 below shows that
    // a missing record resets the turn while the stamp keeps the caller's text.
    ReadSlotGenInfo(dir.path(), 5, stamp, turn);
    EXPECT_EQ(stamp, "kept");
    EXPECT_EQ(turn, 0);
}

TEST(SlotResultsTest, ALockedResultIsRetriedWithAWaitAndEndsTheProgramAfter5000Failures) {
    test::TempDir dir;
    test::ResultSpec spec;
    spec.player = 2;
    test::WriteFile(dir / "PLAYER2.RST", test::BuildResult(spec).bytes);
    int pumps = 0;
    NotifyHooks hooks;
    hooks.pumpEvents = [&pumps] { ++pumps; };
    const NotifyHooks previous = SetNotifyHooks(hooks);

    int failures = 0;
    const auto start = std::chrono::steady_clock::now();
    // The opener refuses calls 1 to 20, because ++failures > 20 is still false, and really opens
    // the file on call 21. That makes 20 failed tries, hence 20 event pumps, and at least 20
    // milliseconds spent waiting.
    const RstGenInfo info = ReadRstGenInfo(dir / "PLAYER2.RST", [&failures](const fs::path& p, RandomAccessFile& f) {
        return ++failures > 20 && f.openForReading(p);
    });
    EXPECT_EQ(info.race, 2);
    EXPECT_EQ(pumps, 20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));

    FatalCapture fatal;
    int attempts = 0;
    EXPECT_THROW(ReadRstGenInfo(dir / "PLAYER2.RST", [&attempts](const fs::path&, RandomAccessFile&) {
                     ++attempts;
                     return false;
                 }, [] {}),
                 FatalStop);
    EXPECT_EQ(fatal.last(), "File Access (Locking) Error");
    // The limit is passed on the 5001st refusal: 5000 failures are put up with, and the next one
    // raises the fatal stop.
    EXPECT_EQ(attempts, 5001);
    SetNotifyHooks(previous);
}

TEST(SlotResultsTest, DeleteRaceWorkFilesTakesOnlyTheRacesWorkFiles) {
    test::TempDir dir;
    const fs::path work = dir.makeDir("KRWORK1");
    const char* gone[] = {"BDATA3.DAT", "pdata3.dat", "VCR3.DAT", "SHIP3.DAT", "GEN3.DAT", "MDATA3.DAT",
                          "TARGET3.DAT", "SHIPXY3.DAT", "MESS3.DAT"};
    // Near misses that must survive: another extension, another race, and kinds of file that are
    // not on the list. MESS353.DAT also begins with MESS3, so matching on the start of the name
    // would wrongly delete it.
    const char* kept[] = {"SHIP3.DIS", "CONTRL3.DAT", "SHIP4.DAT", "MESS353.DAT", "PREF3.DAT"};
    for (const char* name : gone) test::WriteFile(work / name, "x");
    for (const char* name : kept) test::WriteFile(work / name, "x");
    ASSERT_TRUE(WriteUnpackedFlag(work, 3, 1));
    ASSERT_TRUE(WriteUnpackedFlag(work, 4, 1));
    EXPECT_TRUE(DeleteRaceWorkFiles(work, 3));
    for (const char* name : gone) EXPECT_FALSE(fs::exists(work / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(work / name)) << name;
    // The flags are indexed by race number minus one: race 3 is at index 2 and is cleared, race 4
    // at index 3 keeps its 1.
    EXPECT_EQ(ReadUnpackedFlags(work)[2], 0);
    EXPECT_EQ(ReadUnpackedFlags(work)[3], 1);
}

TEST(SlotResultsTest, RemovalsNeverLeaveTheirFolder) {
    test::TempDir dir;
    const fs::path work = dir.makeDir("KRWORK1");
    const fs::path outside = dir / "PLAYER1.TRN";
    test::WriteFile(outside, "precious");
    fs::create_symlink(outside, work / "PLAYER2.TRN");
    // Names with a parent step, an absolute path or a subfolder are refused before they can reach
    // a file outside the work folder.
    for (const char* name : {"../PLAYER1.TRN", "/etc/passwd", "..", "sub/x"}) EXPECT_FALSE(RemoveFileInFolder(work, name));
    EXPECT_FALSE(RemoveFileInFolder(work, "PLAYER2.TRN"));  // a link is left alone
    EXPECT_TRUE(RemoveFileInFolder(work, "PLAYER9.TRN"));   // nothing there: gone already
    // "precious" has eight characters, so the size shows that the link's target was neither
    // deleted nor emptied.
    EXPECT_EQ(test::ReadFile(outside).size(), 8u);
    EXPECT_TRUE(fs::is_symlink(work / "PLAYER2.TRN"));
}

TEST(SlotResultsTest, ClearKeepsBatchIniPifAndExeFilesAndEmptiesZev) {
    test::TempDir dir;
    const fs::path work = dir.makeDir("KRWORK2");
    const fs::path zev = dir.makeDir("KRWORK2/zev!");
    const fs::path outside = dir / "keep.txt";
    test::WriteFile(outside, "outside");
    // The kept extensions match in either case, as with a.Pif. The file called bat has no dot, so
    // it has no extension and is deleted like ABC.
    for (const char* name : {"UNPROC1.BAT", "x.ini", "a.Pif", "RZ.EXE", "SHIP3.DAT", "ABC", "bat"}) test::WriteFile(work / name, "x");
    test::WriteFile(zev / "note.bat", "x");
    fs::create_symlink(outside, work / "link.dat");
    const ClearReport report = ClearWorkFolder(work);
    EXPECT_TRUE(report.keptFiles);
    EXPECT_FALSE(report.failed);
    for (const char* name : {"UNPROC1.BAT", "x.ini", "a.Pif", "RZ.EXE"}) EXPECT_TRUE(fs::exists(work / name)) << name;
    for (const char* name : {"SHIP3.DAT", "ABC", "bat"}) EXPECT_FALSE(fs::exists(work / name)) << name;
    EXPECT_TRUE(fs::is_directory(zev));
    // The same extension would have saved this file in the work folder itself. Inside zev! the
    // exception does not hold: the contents go and the folder stays.
    EXPECT_FALSE(fs::exists(zev / "note.bat"));
    EXPECT_TRUE(fs::exists(outside));

    const fs::path plain = dir.makeDir("KRWORK3");
    test::WriteFile(plain / "GEN1.DAT", "x");
    // keptFiles is true only when something was spared, so a folder holding just GEN1.DAT reports
    // false and ends up empty.
    EXPECT_FALSE(ClearWorkFolder(plain).keptFiles);
    EXPECT_TRUE(fs::is_empty(plain));
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The driver leaves what the game list leaves for one race: the data files,
// the INIT.TMP flag and the authenticity entry of the result's timestamp.
TEST(SlotResultsTest, TurnkitUnpackAddsTheAuthenticityEntry) {
    test::TempDir dir;
    const fs::path program = dir.makeDir("program"), results = dir.makeDir("results"), game = dir.makeDir("game");
    test::ResultSpec spec = test::FullResultSpec(3, 2, 1, 1, 1);
    spec.player = 6;
    spec.timestamp = "07-08-200109:10:11";
    test::WriteFile(results / "PLAYER6.RST", test::BuildResult(spec).bytes);
    const RunOutcome run = SpawnAndWait(ProgramRun{TURNKIT_PATH, {"unpack", "--program", program.string(), "--results",
                                                                  results.string(), "--game", game.string(), "--race", "6"}});
    // Checked with ASSERT because the exit code and the files say nothing about the driver if it
    // never started; the error text is printed instead.
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadUnpackedFlags(game)[5], 1);
    SnookerValueSet values{};
    // The entry is looked up in the program folder by the result's own timestamp, whereas the
    // unpacked flag above lies in the game folder, at index 5 for race 6.
    EXPECT_EQ(FindSnookerEntry(program, "07-08-200109:10:11", values), SnookerFind::Found);
}

}  // namespace
}  // namespace vk
