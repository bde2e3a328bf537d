// Odd things in place of each file the unpacker, the turn compiler and the
// battle driver read: a folder, a FIFO, a dangling link, a huge sparse file
// and an empty file. Every run ends promptly with an error that names the
// file, and every other file of the folders is left as it was.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "store/bytes.h"
#include "store/files.h"
#include "support/odd_files.h"
#include "support/result_writer.h"
#include "support/run_command.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"
#include "support/turn_fixture.h"
#include "support/turn_reader.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

using test::Odd;
using test::kOdds;

// One file a command reads, and the odd forms it may take without an error
// (an empty file where an empty file is a valid one).
struct Row {
    const char* folder;  // "program", "results" or "game"
    const char* name;
    std::set<Odd> accepted;
    const char* emptyText = nullptr;  // what an empty file is refused with, when not its name
    bool unreadable = false;          // also as a file the command may not read
};

class OddFilesTest : public ::testing::Test {
protected:
    fs::path folder(const std::string& name) const { return root / name; }

    // Runs the command once per row and odd form on a fresh copy of the
    // prepared folders; `ignored` names files a refused run may still write.
    void runTable(const std::vector<std::string>& command, const std::vector<Row>& rows,
                  const std::set<std::string>& ignored = {}) {
        const fs::path pristine = dir.makeDir("pristine");
        fs::copy(root, pristine, fs::copy_options::recursive);
        for (const Row& row : rows) {
            for (const Odd odd : test::kOddsAndUnreadable) {
                if (odd == Odd::Unreadable && !row.unreadable) continue;
                SCOPED_TRACE(std::string(row.name) + " as a " + test::OddName(odd));
                fs::remove_all(root);
                fs::copy(pristine, root, fs::copy_options::recursive);
                ASSERT_TRUE(test::PutOdd(folder(row.folder) / row.name, odd));
                const bool asTestUser = odd == Odd::Unreadable;
                if (asTestUser) test::HandToTestUser(root);
                auto before = test::SnapshotEntries(root);
                const test::CommandRun run = test::RunCommand(command, scratch, 30, asTestUser);
                ASSERT_FALSE(run.timedOut);
                ASSERT_GE(run.exitCode, 0) << "crashed: " << run.err;
                if (row.accepted.count(odd)) {
                    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
                    continue;
                }
                EXPECT_NE(run.exitCode, 0) << run.out;
                const std::string said = odd == Odd::Empty && row.emptyText ? row.emptyText : row.name;
                EXPECT_NE((run.out + run.err).find(said), std::string::npos) << run.out << run.err;
                auto after = test::SnapshotEntries(root);
                for (const std::string& name : ignored) before.erase(name), after.erase(name);
                EXPECT_EQ(after, before);
            }
        }
    }

    test::TempDir dir;
    fs::path root = dir.makeDir("root");
    fs::path scratch = dir.makeDir("scratch");
    fs::path program = dir.makeDir("root/program");
    fs::path results = dir.makeDir("root/results");
    fs::path game = dir.makeDir("root/game");
};

TEST_F(OddFilesTest, Unpacker) {
    test::ResultSpec spec = test::FullResultSpec(20, 10, 5, 5, 2);
    spec.raceNames = Bytes(682, 'N');  // so RACE.NM is read and written over
    // A first unpack leaves the files a second one reads back.
    test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);
    const std::vector<std::string> command = {TURNKIT_PATH, "unpack", "--program", program.string(), "--results",
                                              results.string(), "--game", game.string(), "--race", "3"};
    ASSERT_EQ(test::RunCommand(command, scratch).exitCode, 0);
    spec.turnNumber = 13;
    test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);

    const std::set<Odd> empty = {Odd::Empty};
    runTable(command, {
                          {"results", "PLAYER3.RST", {}},
                          {"game", "CONTRL3.DAT", empty},
                          {"game", "MDATA3.DAT", empty},
                          {"game", "SHIPXY3.DAT", empty},
                          {"game", "RACE.NM", empty},
                          // Written in place, never read whole: any regular file will do.
                          {"game", "INIT.TMP", {Odd::Empty, Odd::HugeSparse}},
                          // An empty file holds no setting and no switch: the defaults.
                          {"program", "vorkand.ini", empty, nullptr, true},
                          {"game", "RN.DAT", empty, nullptr, true},
                      });
}

TEST_F(OddFilesTest, TurnCompiler) {
    test::RaceFolderFixture fixture;
    fixture.ships = {test::FixtureShip(5, 3)};
    fixture.planets = {test::FixturePlanet(17, 3)};
    fixture.write(game);
    const std::vector<std::string> command = {TURNKIT_PATH, "maketurn", "--program", program.string(), "--game",
                                              game.string(), "--turns", results.string(), "--race", "3"};
    // A first compile makes the authenticity entry, the lock and the turn.
    ASSERT_EQ(test::RunCommand(command, scratch).exitCode, 0);

    const std::set<Odd> empty = {Odd::Empty};
    runTable(command,
             {
                 {"game", "CONTRL3.DAT", empty},
                 {"game", "SHIP3.DAT", {}},
                 {"game", "SHIP3.DIS", {}},
                 {"game", "PDATA3.DAT", {}},
                 {"game", "PDATA3.DIS", {}},
                 {"game", "BDATA3.DAT", {}},
                 {"game", "BDATA3.DIS", {}},
                 {"game", "GEN3.DAT", {}},
                 {"game", "MESS353.DAT", empty},
                 {"game", "TEMPLOCK.DAT", empty},
                 // Readable but too short: the table's own damage stop.
                 {"program", "SNOOKER.DAT", {}, "Stale or Damaged game data", true},
                 {"program", "vorkand.ini", empty, nullptr, true},
             },
             {"game/MT3.TXT"});
}

// A value of vorkand.ini that cannot be read as its key takes it, a file
// saved as UTF-16, a line that is not key=value and a key the program does
// not know stop the unpacker and the compiler as an unreadable file does,
// naming the key and the text or the line, and change nothing; a value with
// a sign, a comment or a tab after it, behind a byte-order mark or on a line
// ended by CR alone, is the host's value.
TEST_F(OddFilesTest, SettingsNotReadAsWrittenStopUnpackerAndCompiler) {
    test::WriteFile(results / "PLAYER3.RST", test::BuildResult(test::FullResultSpec(20, 10, 5, 5, 2)).bytes);
    const fs::path work = dir.makeDir("root/work");
    test::RaceFolderFixture fixture;
    fixture.ships = {test::FixtureShip(5, 3)};
    fixture.write(work);
    const std::vector<std::vector<std::string>> commands = {
        {TURNKIT_PATH, "unpack", "--program", program.string(), "--results", results.string(), "--game",
         game.string(), "--race", "3"},
        {TURNKIT_PATH, "maketurn", "--program", program.string(), "--game", work.string(), "--turns",
         results.string(), "--race", "3"},
    };
    const std::string mark = "\xEF\xBB\xBF";
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("host.turn_sum_start=700\r\n")) utf16 += std::string{c, '\0'};
    const std::pair<std::string, std::string> refused[] = {
        {"host.turn_sum_start=700.0   # our host", "vorkand.ini gives host.turn_sum_start \"700.0\""},
        {"host.turn_sum_start=abc", "vorkand.ini gives host.turn_sum_start \"abc\""},
        {"host.turn_sum_start=", "vorkand.ini gives host.turn_sum_start \"\""},
        {"host.turn_sum_start=4294967296", "vorkand.ini gives host.turn_sum_start \"4294967296\""},
        {"host.message_text_shift=-5", "vorkand.ini gives host.message_text_shift \"-5\""},
        {"host.message_text_shift=99999999999999999999",
         "vorkand.ini gives host.message_text_shift \"99999999999999999999\""},
        {mark + "host.turn_sum_start=abc", "vorkand.ini gives host.turn_sum_start \"abc\""},
        {utf16, "vorkand.ini is saved as UTF-16"},
        {"# ours\nhost.turn_sum_start: 700", "vorkand.ini line 2 \"host.turn_sum_start: 700\" is not key=value"},
        {"[host]\rhost.turn_sum_start=700", "vorkand.ini line 1 \"[host]\" is not key=value"},
        {"# ours\rhost.turn_sum_multipler=13", "vorkand.ini line 2 \"host.turn_sum_multipler=13\" gives a key"},
    };
    for (const auto& [text, said] : refused) {
        test::WriteFile(program / "vorkand.ini", text + "\n");
        for (const auto& command : commands) {
            SCOPED_TRACE(command[1] + " with " + said);
            const auto before = test::SnapshotEntries(root);
            const test::CommandRun run = test::RunCommand(command, scratch, 30);
            EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
            EXPECT_NE(run.err.find("cannot be read: " + said), std::string::npos) << run.err;
            EXPECT_EQ(test::SnapshotEntries(root), before);
        }
    }
    const std::string taken[] = {"host.turn_sum_start=+700   # our host\n", "host.turn_sum_start=700\t\n",
                                 "host.turn_sum_start= 0x2bc \n", mark + "host.turn_sum_start=700\n",
                                 "# ours\rhost.turn_sum_start=700\r"};
    for (const std::string& text : taken) {
        SCOPED_TRACE(text);
        test::WriteFile(program / "vorkand.ini", text);
        ASSERT_EQ(test::RunCommand(commands[1], scratch, 30).exitCode, 0);
        const Bytes file = test::ReadFile(results / "PLAYER3.TRN");
        const auto turn = test::DecodeTurn(file);
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->sum, test::ComputeTurnSum(file, turn->trailerStart, turn->timestamp, 700, 13));
    }
}

// A count word below 0 makes MESS353.DAT a damaged file: the compiler
// refuses the race naming it and changes nothing but its log. Counts within
// the file, 0 (no messages) and counts beyond the messages it holds (those
// are empty and send nothing) compile; a file cut after its first message
// sends that message alone.
TEST_F(OddFilesTest, TurnCompilerRefusesOnlyAMessageCountBelowZero) {
    test::RaceFolderFixture fixture;
    fixture.ships = {test::FixtureShip(5, 3)};
    fixture.messages = {{true, "010000000000", "Peace?"}, {true, "000010000000", "War!"}};
    fixture.write(game);
    const std::vector<std::string> command = {TURNKIT_PATH, "maketurn", "--program", program.string(), "--game",
                                              game.string(), "--turns", results.string(), "--race", "3"};
    ASSERT_EQ(test::RunCommand(command, scratch).exitCode, 0);
    const fs::path path = game / "MESS353.DAT";
    const Bytes twoMessages = test::ReadFile(path);

    struct CountRow {
        int count;
        std::size_t size;  // bytes kept of the file
        bool refused;
        std::vector<int> recipients;  // of the message commands sent
    };
    const std::size_t all = twoMessages.size();
    const CountRow rows[] = {{2, all, false, {2, 5}},     {1, all, false, {2}},       {0, all, false, {}},
                        {-1, all, true, {}},         {-32768, all, true, {}},    {3, all, false, {2, 5}},
                        {100, all, false, {2, 5}},   {13616, all, false, {2, 5}}, {13617, all, false, {2, 5}},
                        {32766, all, false, {2, 5}}, {32767, all, false, {2, 5}}, {2, 635, false, {2}},
                        {2, 636, false, {2}},        {1, 635, false, {2}},       {2, 20, false, {}}};
    for (const CountRow& row : rows) {
        SCOPED_TRACE("count " + std::to_string(row.count) + " over " + std::to_string(row.size) + " bytes");
        Bytes bytes(twoMessages.begin(), twoMessages.begin() + static_cast<std::ptrdiff_t>(row.size));
        PutInt16(bytes, 1, row.count);
        test::WriteFile(path, bytes);
        fs::remove(results / "PLAYER3.TRN");
        auto before = test::SnapshotEntries(root);
        const test::CommandRun run = test::RunCommand(command, scratch, 30);
        ASSERT_FALSE(run.timedOut);
        if (!row.refused) {
            EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
            std::string error;
            const auto turn = test::DecodeTurn(test::ReadFile(results / "PLAYER3.TRN"), &error);
            ASSERT_TRUE(turn) << error;
            std::vector<int> recipients;
            for (const auto& c : turn->withCode(60)) recipients.push_back(test::PayloadInt16(c.payload, 2));
            EXPECT_EQ(recipients, row.recipients);
            continue;
        }
        EXPECT_NE(run.exitCode, 0) << run.out;
        const std::string said = "MESS353.DAT is damaged (count " + std::to_string(row.count) + ", holds 2)";
        EXPECT_NE((run.out + run.err).find(said), std::string::npos) << run.out << run.err;
        auto after = test::SnapshotEntries(root);
        before.erase("game/MT3.TXT");
        after.erase("game/MT3.TXT");
        EXPECT_EQ(after, before);
    }
}

// In a slot's work folder the compiler takes the game's name from the slot
// table: a table that cannot be read stops it before anything is written.
TEST_F(OddFilesTest, TurnCompilerInASlotFolder) {
    const fs::path work = dir.makeDir("root/program/KRWORK2");
    test::RaceFolderFixture fixture;
    fixture.ships = {test::FixtureShip(5, 3)};
    fixture.planets = {test::FixturePlanet(17, 3)};
    fixture.write(work);
    test::WriteFile(program / "GAMESTAT.DAT", Bytes(1651, ' '));
    const std::vector<std::string> command = {TURNKIT_PATH, "maketurn", "--program", program.string(), "--game",
                                              work.string(), "--turns", results.string(), "--race", "3"};
    ASSERT_EQ(test::RunCommand(command, scratch).exitCode, 0);
    runTable(command, {{"program", "GAMESTAT.DAT", {Odd::Empty}, nullptr, true}}, {"program/KRWORK2/MT3.TXT"});
}

TEST_F(OddFilesTest, BattleDriver) {
    test::SpecFileSet::Standard().writeSpecFiles(program);
    const VcrRecord duel = test::ShipBattleRecord(7, test::VcrSideBuilder("Hammer").owner(3).beams(6, 4),
                                                  test::VcrSideBuilder("Anvil").owner(5).fighters(6, 20));
    test::WriteVcrFile(game / "VCR3.DAT", std::vector<VcrRecord>{duel});
    const std::vector<std::string> command = {TURNKIT_PATH, "battle", "--program", program.string(), "--vcr",
                                              (game / "VCR3.DAT").string(), "--record", "1"};
    ASSERT_EQ(test::RunCommand(command, scratch).exitCode, 0);

    runTable(command, {
                          {"game", "VCR3.DAT", {}},
                          {"program", "BEAMSPEC.DAT", {}},
                          {"program", "TORPSPEC.DAT", {}},
                          {"program", "HULLSPEC.DAT", {}},
                          {"game", "FRIDAY.DAT", {Odd::Empty}},  // an empty race table: every race plain
                      });
}

}  // namespace
}  // namespace vk
