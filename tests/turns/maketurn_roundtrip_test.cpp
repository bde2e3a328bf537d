// A result unpacked, orders given through the record writers, the turn
// compiled and read back with the independent turn reader.
#include <gtest/gtest.h>

#include "store/gen_record.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/records.h"
#include "support/record_builders.h"
#include "support/result_writer.h"
#include "support/temp_dir.h"
#include "support/turn_fixture.h"
#include "support/turn_reader.h"
#include "turns/maketurn.h"
#include "turns/unpack.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::PayloadInt16;
using test::PayloadInt32;
using test::PayloadText;

constexpr int kRace = 4;

class RoundTrip : public ::testing::Test {
protected:
    RoundTrip() : results(dir.makeDir("results")), work(dir.makeDir("work")), turns(dir.makeDir("turns")) {}

    // The race's result, unpacked into the work folder.
    void Unpacked() {
        test::ResultSpec spec;
        spec.player = kRace;
        for (int id = 1; id <= 3; ++id) spec.ships.push_back(test::ShipRecordBytes(id, kRace, "SHIP"));
        // The order of these lists gives the record numbers by which the tests address them:
        // planet 9 comes third, so it is record 3.
        spec.planets = {test::PlanetRecordBytes(1, kRace), test::PlanetRecordBytes(2, kRace),
                        test::PlanetRecordBytes(9, kRace + 1)};  // a foreign planet in the file
        spec.starbases = {test::StarbaseRecordBytes(1, kRace)};
        test::WriteFile(results / "PLAYER4.RST", test::BuildResult(spec).bytes);
        const UnpackOutcome outcome = UnpackRace(UnpackRequest{results, work, kRace, false}, [](const std::string&) {});
        // ASSERT macros need a function that returns void, so the record read below is left in gen
        // for the tests.
        ASSERT_TRUE(outcome.ok()) << outcome.reason;
        RandomAccessFile file;
        ASSERT_TRUE(file.open(GenFilePath(work, kRace)));
        gen = ReadGenFields(file, kAllGenFields);
        EXPECT_EQ(gen.Timestamp, spec.timestamp);
    }

    // Fixed values let a test work out the result: 667 and 13 go into its own computation of the
    // turn's sum, the shift 13 matches the one the message file is written with, and the tail
    // squares 0, 1, 4 up to 100 all differ, so a swapped entry would show.
    MakeTurnRequest Request() const {
        MakeTurnRequest rq;
        rq.workFolder = work;
        rq.turnFolder = turns;
        rq.race = kRace;
        rq.trailer = {667, 13, Bytes(208, 0), Bytes(204, 0)};
        rq.messageShift = 13;
        rq.random = [] { return 0.3; };
        for (int j = 0; j < 11; ++j) rq.tail[j] = j * j;
        return rq;
    }

    // Must stay ahead of the three paths, because the constructor calls dir.makeDir to initialise
    // them.
    test::TempDir dir;
    fs::path results;
    fs::path work;
    fs::path turns;
    GenRecord gen;
};

// An unchanged starbase still sends its build order, code 53, while the untouched ships and
// planets send nothing.
TEST_F(RoundTrip, FreshUnpackCompilesToItsBuildOrdersOnly) {
    Unpacked();
    MakeTurnState compiler;
    ASSERT_EQ(MakeTurnFile(Request(), compiler), MakeTurnOutcome::Written);
    const auto turn = test::DecodeTurn(test::ReadFile(turns / "PLAYER4.TRN"));
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->codes(), std::vector<int>{53});
}

TEST_F(RoundTrip, OrdersGivenOnScreenArriveAsCommands) {
    Unpacked();
    // Declared outside the block because the count the turn must carry depends on what the builder
    // put into the planet.
    std::int16_t factories = 0;
    {
        RecordState state;
        test::OpenRecordSlots(state, work, kRace);
        // Ship 2 (record 2): new waypoint, mission and name.
        state.CurrentShipId = 2;
        ReadShip(state, 2);
        state.WorkShip.WaypointDx = -25;
        state.WorkShip.WaypointDy = 40;
        state.WorkShip.Mission = 5;
        state.WorkShip.Name = PadText("Explorer", kShipNameLength);
        WriteShipRecord(state, 2);
        // Planet 1: more factories and a starbase order; the foreign planet is
        // changed too, by some other hand.
        state.CurrentPlanetId = 1;
        ReadPlanet(state, 1);
        factories = static_cast<std::int16_t>(state.WorkPlanet.Factories + 10);
        state.WorkPlanet.Factories = factories;
        state.WorkPlanet.BuildBase = 1;
        WritePlanetRecord(state, 1);
        state.CurrentPlanetId = 9;
        // ReadPlanet and WritePlanetRecord take the record number, 3, while CurrentPlanetId holds
        // the planet's id, 9. The list of codes expected below has no command for this change.
        ReadPlanet(state, 3);
        state.WorkPlanet.Mines = 99;
        WritePlanetRecord(state, 3);
        // Starbase 1: a ship to build.
        state.CurrentPlanetId = 1;
        ReadBase(state, 1);
        state.WorkBase.BuildOrder.HullSlot = 3;
        state.WorkBase.BuildOrder.EngineType = 7;
        WriteStarbaseRecord(state, 1);
        // The slots are closed before the password is written and the compile reads the folder.
        state.slots.closeAll();
    }
    // A new password and a message to race 2.
    RandomAccessFile genFile;
    ASSERT_TRUE(genFile.open(GenFilePath(work, kRace)));
    gen.NewPasswordFlag = kNewPasswordWaiting;
    // The length 10 is given because the text holds zero bytes: two letters, two control bytes and
    // six zeros. Without it the string would end at the first zero, after four characters.
    gen.NewPassword = std::string("pw\x05\x06\0\0\0\0\0\0", 10);
    ASSERT_TRUE(WriteGenFields(genFile, gen, {GenField::NewPasswordFlag, GenField::NewPassword}));
    genFile.close();
    // The second of the twelve marks is 1, so the message goes to race 2 alone. The 13 must equal
    // messageShift in Request.
    test::WriteFile(work / "MESS354.DAT", test::OutgoingMessageFile({{true, "010000000000", "Peace?", 600}}, 13));

    MakeTurnState compiler;
    ASSERT_EQ(MakeTurnFile(Request(), compiler), MakeTurnOutcome::Written);

    std::string error;
    const auto turn = test::DecodeTurn(test::ReadFile(turns / "PLAYER4.TRN"), &error);
    ASSERT_TRUE(turn) << error;
    EXPECT_EQ(turn->race, kRace);
    EXPECT_EQ(turn->timestamp, gen.Timestamp);
    EXPECT_EQ(turn->checkWord, gen.TimestampCheck);
    // Ship 2 comes first (waypoint 3, mission 4, name 7), then planet 1 (factories 23, starbase
    // 34), the ship its starbase builds (53), the password (61) and the message (60). The indexes
    // used below rest on this order.
    ASSERT_EQ(turn->codes(), (std::vector<int>{3, 4, 7, 23, 34, 53, 61, 60}));
    EXPECT_EQ(turn->commands[0].id, 2);
    EXPECT_EQ(PayloadInt16(turn->commands[0].payload, 0), -25);
    EXPECT_EQ(PayloadInt16(turn->commands[0].payload, 2), 40);
    EXPECT_EQ(PayloadInt16(turn->commands[1].payload, 0), 5);
    EXPECT_EQ(PayloadText(turn->commands[2].payload, 0, 20), PadText("Explorer", 20));
    EXPECT_EQ(turn->commands[3].id, 1);
    EXPECT_EQ(PayloadInt16(turn->commands[3].payload, 0), factories);
    EXPECT_EQ(turn->commands[5].id, 1);
    EXPECT_EQ(PayloadInt16(turn->commands[5].payload, 0), 3);
    EXPECT_EQ(PayloadInt16(turn->commands[5].payload, 2), 7);
    EXPECT_EQ(PayloadText(turn->commands[6].payload, 0, 10), gen.NewPassword);
    EXPECT_EQ(PayloadInt16(turn->commands[7].payload, 0), kRace);
    EXPECT_EQ(PayloadInt16(turn->commands[7].payload, 2), 2);
    EXPECT_EQ(turn->signature, "VER3.500");
    EXPECT_EQ(turn->sum, test::ComputeTurnSum(test::ReadFile(turns / "PLAYER4.TRN"), turn->trailerStart,
                                              gen.Timestamp, 667, 13));
    for (int j = 0; j < 11; ++j) EXPECT_EQ(turn->tail[j], j * j);
    const Bytes lock = test::ReadFile(work / "TEMPLOCK.DAT");
    ASSERT_GE(lock.size(), 16u);
    // A race's sum takes four bytes from position 4 * (race - 1) + 1, so race 4 has 13 to 16;
    // hence the size check before it.
    EXPECT_EQ(GetInt32(lock, 13), turn->sum);
}

// The first and last number of every table (ships 1 and 999, planets and
// starbases 1 and 500, a foreign planet beside them, contacts 0 and 999):
// the result unpacks, and the turn carries the orders of every ship.
TEST_F(RoundTrip, ResultWithTheEdgeNumbersOfEveryTableIsAnsweredWithATurn) {
    test::ResultSpec spec;
    spec.player = kRace;
    for (const int id : {1, 2, 999}) spec.ships.push_back(test::ShipRecordBytes(id, kRace, "SHIP"));
    spec.planets = {test::PlanetRecordBytes(1, kRace), test::PlanetRecordBytes(9, kRace + 1),
                    test::PlanetRecordBytes(500, kRace)};
    spec.starbases = {test::StarbaseRecordBytes(1, kRace), test::StarbaseRecordBytes(500, kRace)};
    spec.contacts = {test::ContactRecordBytes(0), test::ContactRecordBytes(999)};
    test::WriteFile(results / "PLAYER4.RST", test::BuildResult(spec).bytes);
    const UnpackOutcome outcome = UnpackRace(UnpackRequest{results, work, kRace, false}, [](const std::string&) {});
    ASSERT_TRUE(outcome.ok()) << outcome.reason;
    // Every ship gets a new waypoint in its bytes: 10 + its id to the east.
    Bytes ships = test::ReadFile(work / "SHIP4.DAT");
    for (std::size_t k = 0; k < spec.ships.size(); ++k) {
        // Positions count from 1 and a two-byte count leads the file, so the first record starts
        // at 3. A record begins with its id, and the waypoint words lie 9 and 11 bytes after that.
        // Ship 999 gets 10 + 999 = 1009.
        const std::size_t record = 3 + k * kShipRecordSize;
        PutInt16(ships, record + 9, static_cast<std::int16_t>(10 + GetInt16(ships, record)));
        PutInt16(ships, record + 11, -20);
    }
    test::WriteFile(work / "SHIP4.DAT", ships);
    MakeTurnState compiler;
    ASSERT_EQ(MakeTurnFile(Request(), compiler), MakeTurnOutcome::Written);
    const Bytes log = test::ReadFile(work / "MT4.TXT");
    EXPECT_EQ(std::string(log.begin(), log.end()).find("checksum"), std::string::npos) << "no sum is missed";

    std::string error;
    const auto decoded = test::DecodeTurn(test::ReadFile(turns / "PLAYER4.TRN"), &error);
    ASSERT_TRUE(decoded) << error;
    std::vector<int> waypoints;
    for (const auto& command : decoded->commands) {
        // The two starbases add commands of code 53, so only the waypoint commands are collected.
        if (command.code == 3) waypoints.push_back(command.id);
    }
    EXPECT_EQ(waypoints, (std::vector<int>{1, 2, 999}));
}

}  // namespace
}  // namespace vk
