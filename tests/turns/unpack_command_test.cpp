/*
 * Runs the turnkit program as a separate process and checks its exit code, its output and the
 * files it leaves or keeps. The unpacking tests build a result file, write it to the results
 * folder and run the unpack command on it. Two of them then run maketurn on the same game folder,
 * which shows whether the unpacked data can really be answered with a turn. The fixture supplies
 * new folders for each test, and its args() turns them into the command line.
 */
#include <gtest/gtest.h>

#include "store/bytes.h"
#include "support/result_writer.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/turn_reader.h"

namespace vk {
namespace {

using test::CommandRun;

CommandRun RunTurnkit(std::vector<std::string> args, const std::filesystem::path& folder) {
    args.insert(args.begin(), TURNKIT_PATH);
    return test::RunCommand(args, folder);
}

class UnpackCommandTest : public ::testing::Test {
protected:
    // The folders are read at the time of the call, so a test that assigns new ones to the members
    // gets them in its next command. The race is text so that malformed numbers can be passed too.
    std::vector<std::string> args(const std::string& race) const {
        return {"unpack", "--program", program.string(), "--results", results.string(),
                "--game",  game.string(), "--race", race};
    }
    // Must stay declared ahead of the folders below: members are initialised in declaration order,
    // and those call dir.makeDir.
    test::TempDir dir;
    std::filesystem::path program = dir.makeDir("program"), results = dir.makeDir("results"),
                          game = dir.makeDir("game");
};

// Holds 3 ships, 2 planets and 1 starbase, the counts that the expected log lines repeat. The
// player has to agree with the PLAYER4.RST name that the tests write it under.
test::ResultSpec RaceFourResult() {
    test::ResultSpec spec = test::FullResultSpec(3, 2, 1, 1, 1);
    spec.player = 4;
    return spec;
}

TEST_F(UnpackCommandTest, UnpacksAndPrintsTheLog) {
    test::WriteFile(results / "PLAYER4.RST", test::BuildResult(RaceFourResult()).bytes);
    const CommandRun run = RunTurnkit(args("4"), dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, " \nSearching for RST files\nUNPACKING: " + (results / "PLAYER4.RST").string() +
                           "\nLooking for  3 ships.\nLooking for  2 planets...\nLooking for  1 starbases...\n"
                           "Searching for message files\n 1 found\nVersion 3.5 RST file detected\n"
                           "Deleting RST file\n \n");
    // Two bytes, 107 for each of the three ships and ten more: 333 in all.
    EXPECT_EQ(test::ReadFile(game / "SHIP4.DAT").size(), 2u + 3 * 107 + 10);
    EXPECT_FALSE(std::filesystem::exists(results / "PLAYER4.RST"));
}

TEST_F(UnpackCommandTest, FailuresGiveOneLineAndANonZeroExit) {
    const auto built = test::BuildResult(RaceFourResult());
    // One damaged file serves the whole table of cases. None of the runs may delete it, which the
    // check after the loop confirms.
    test::WriteFile(results / "PLAYER4.RST", test::Damaged(built, test::Damage::PlanetSum));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The malformed races are ones a lenient parser would take for 4: it would stop at the "x" or
    // skip the blank or the plus sign. The last case bypasses args() because args() always
    // supplies --program.
    const Case cases[] = {
        {args("4"), "turnkit unpack: ERROR! : Player  4's .RST file is unsanitary...\n"},
        {args("5"), "turnkit unpack: no result file PLAYER5.RST\n"},
        {args("12"), "turnkit unpack: --race must be a number from 1 to 11\n"},
        {args("4x"), "turnkit unpack: --race must be a number from 1 to 11\n"},
        {args(" 4"), "turnkit unpack: --race must be a number from 1 to 11\n"},
        {args("+4"), "turnkit unpack: --race must be a number from 1 to 11\n"},
        {args(""), "turnkit unpack: --race must be a number from 1 to 11\n"},
        {{"unpack", "--race", "4"}, "turnkit unpack: missing --program\n"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunTurnkit(c.args, dir.path());
        EXPECT_NE(run.exitCode, 0) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_TRUE(std::filesystem::exists(results / "PLAYER4.RST"));
}

// A result of race 3 that the race could not load or answer with a turn (a
// ship, planet or starbase numbered outside its table, or given twice with
// different bytes and the sums right) is refused with the record named,
// nothing unpacked and the result kept; race 4 beside it unpacks and gets its
// turn, and race 3 is left without a current turn rather than stopping the
// compile.
TEST_F(UnpackCommandTest, ResultThatCouldNotBeAnsweredIsRefusedAndOtherRacesGetTheirTurns) {
    struct Case {
        // A pointer to member picks the list of the result that the extra record is appended to,
        // so one table covers ships, planets and starbases.
        std::vector<Bytes> test::ResultSpec::*records;
        Bytes record;
        const char* named;
    };
    using Spec = test::ResultSpec;
    // The "twice" cases rely on the base result already holding a ship 2 and a planet 2; the extra
    // arguments make the added record's bytes differ from those.
    const Case cases[] = {
        {&Spec::planets, test::PlanetRecordBytes(600), "planet 600"},
        {&Spec::planets, test::PlanetRecordBytes(0), "planet 0"},
        {&Spec::starbases, test::StarbaseRecordBytes(600), "starbase 600"},
        {&Spec::ships, test::ShipRecordBytes(1000), "ship 1000"},
        {&Spec::ships, test::ShipRecordBytes(2, 3, "AGAIN"), "ship 2 twice"},
        {&Spec::planets, test::PlanetRecordBytes(2, 5), "planet 2 twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Each case gets its own folders, and the fixture's members are pointed at them so that
        // args() follows. Files left by one case therefore cannot satisfy the checks of the next.
        const std::filesystem::path folder = dir.makeDir(c.named);
        program = dir.makeDir(std::string(c.named) + "/program");
        results = dir.makeDir(std::string(c.named) + "/results");
        game = dir.makeDir(std::string(c.named) + "/game");
        const std::filesystem::path turns = dir.makeDir(std::string(c.named) + "/turns");
        test::ResultSpec bad = test::FullResultSpec(3, 2, 1, 1, 1);
        (bad.*c.records).push_back(c.record);
        const Bytes badBytes = test::BuildResult(bad).bytes;
        test::WriteFile(results / "PLAYER3.RST", badBytes);
        test::WriteFile(results / "PLAYER4.RST", test::BuildResult(RaceFourResult()).bytes);

        const auto gameBefore = test::SnapshotFolder(game);
        const CommandRun refused = RunTurnkit(args("3"), folder);
        EXPECT_NE(refused.exitCode, 0);
        // The newline after the name makes the match run to the end of the line, so a longer
        // number or further words would not pass.
        EXPECT_NE(refused.err.find(std::string("turnkit unpack: ERROR! : PLAYER3.RST holds ") + c.named + "\n"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(test::ChangedFiles(gameBefore, test::SnapshotFolder(game)), std::vector<std::string>{});
        EXPECT_TRUE(test::ReadFile(results / "PLAYER3.RST") == badBytes) << "the result file kept";

        const CommandRun unpacked = RunTurnkit(args("4"), folder);
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
        // Race 3 goes first and has nothing unpacked, so its compile exits with 1. Race 4 then
        // compiles from the same game folder, showing that the refusal did not affect it.
        for (const int race : {3, 4}) {
            const CommandRun compiled =
                RunTurnkit({"maketurn", "--program", program.string(), "--game", game.string(), "--turns",
                            turns.string(), "--race", std::to_string(race)},
                           folder);
            EXPECT_EQ(compiled.exitCode, race == 4 ? 0 : 1) << race << ": " << compiled.err;
        }
        EXPECT_FALSE(std::filesystem::exists(turns / "PLAYER3.TRN"));
        const auto turn = test::DecodeTurn(test::ReadFile(turns / "PLAYER4.TRN"));
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->race, 4);
    }
}

// A result that sees more foreign ships than the race keeps unpacks whole,
// the log naming how many are beyond the race's 500, and is answered with a
// turn as any other.
TEST_F(UnpackCommandTest, ResultWithMoreContactsThanTheRaceKeepsIsAnsweredWithATurn) {
    struct Case {
        int contacts;
        std::string beyond;  // the log line; empty: none
    };
    // The number named is the contacts less 500: none at 500 itself, 1 with the singular wording
    // at 501, and 1500 at 2000.
    const Case cases[] = {
        {500, ""},
        {501, "1 contact beyond the 500 a race keeps\n"},
        {700, "200 contacts beyond the 500 a race keeps\n"},
        {2000, "1500 contacts beyond the 500 a race keeps\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.contacts) + " contacts");
        test::ResultSpec spec = RaceFourResult();
        // Both lists are emptied so that the result holds exactly the contacts added below.
        spec.contacts.clear();
        spec.extraContacts.clear();
        // The first argument runs from 1 to 999 and then starts again, so larger cases repeat it:
        // k = 1 gives 1 and 2, k = 1000 gives 1 and 11. Unlike a ship of the race's own given
        // twice, such a repeat must not get the result refused.
        for (int k = 1; k <= c.contacts; ++k)
            spec.contacts.push_back(test::ContactRecordBytes(1 + (k - 1) % 999, 1 + k % 11));
        test::WriteFile(results / "PLAYER4.RST", test::BuildResult(spec).bytes);
        const CommandRun unpacked = RunTurnkit(args("4"), dir.path());
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
        const std::string ships = "Looking for  3 ships.\n";
        // The pieces are joined into one search text, so with no line expected the planets line
        // must directly follow the ships line, and otherwise the contacts line must stand between
        // them.
        EXPECT_NE(unpacked.out.find(ships + c.beyond + "Looking for  2 planets...\n"), std::string::npos)
            << unpacked.out;
        const Bytes target = test::ReadFile(game / "TARGET4.DAT");
        // The file keeps every contact, including those beyond 500. For 700 the count reads 700
        // and the size is 2 + 34 * 700 + 10 = 23812 bytes.
        EXPECT_EQ(GetInt16(target, 1), c.contacts);
        EXPECT_EQ(target.size(), 2 + 34 * static_cast<std::size_t>(c.contacts) + 10);

        const std::filesystem::path turns = dir.makeDir("turns" + std::to_string(c.contacts));
        const CommandRun compiled = RunTurnkit({"maketurn", "--program", program.string(), "--game", game.string(),
                                                "--turns", turns.string(), "--race", "4"},
                                               dir.path());
        EXPECT_EQ(compiled.exitCode, 0) << compiled.err;
        EXPECT_EQ(compiled.out, "race 4: turn file written\n");
    }
}

// Every command reads its numbers the same strict way: digits only, no blank,
// no plus sign, nothing after them.
TEST_F(UnpackCommandTest, EveryCommandRefusesLooseNumbers) {
    // Nothing is unpacked in this test and this file is not created, so the commands could also
    // fail for want of data. That is why the error text must mention a number, besides the exit
    // code being non-zero.
    const std::filesystem::path vcr = game / "VCR3.DAT";
    for (const std::string bad : {"3x", " 3", "+3", "3 ", "0x3", ""}) {
        const std::vector<std::string> commands[] = {
            {"maketurn", "--program", program.string(), "--game", game.string(), "--turns", game.string(), "--race", bad},
            {"battle", "--program", program.string(), "--vcr", vcr.string(), "--record", bad},
        };
        for (const auto& command : commands) {
            const CommandRun run = RunTurnkit(command, dir.path());
            EXPECT_NE(run.exitCode, 0) << command[0] << " '" << bad << "'";
            EXPECT_NE(run.err.find("number"), std::string::npos) << command[0] << " '" << bad << "': " << run.err;
        }
    }
}

}  // namespace
}  // namespace vk
