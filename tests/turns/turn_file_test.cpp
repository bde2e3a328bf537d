/*
 * Checks the bytes of a turn file in two steps: changed ship, planet and starbase records become
 * commands, and the commands become a file. The Compile and Append functions add to a
 * TurnCommands, which holds the command bodies end to end and the position where each starts.
 * BuildTurnFile then puts the header, position table, bodies and trailer together, and a test
 * reads fixed places or hands the bytes to DecodeTurn. Two ways of counting meet here: GetInt16,
 * GetInt32, GetText and the stored positions count from 1, while SetInt16At, SetInt32At, SetTextAt
 * and PayloadInt16 count from 0.
 */
#include "turns/turn_file.h"

#include <gtest/gtest.h>

#include "support/turn_fixture.h"
#include "support/turn_reader.h"

namespace vk {
namespace {

using test::DecodeTurn;
using test::DecodedTurn;
using test::FixtureBase;
using test::FixturePlanet;
using test::FixtureShip;
using test::PayloadInt16;
using test::SetInt16At;
using test::SetInt32At;
using test::SetTextAt;

// Ten characters of date and eight of time with nothing between them, which fill the 18-byte stamp
// field at position 7 exactly.
const std::string kTurnStamp = "11-30-202621:15:07";

// The two blocks get different fill bytes, so a swapped or shifted block shows up in the layout
// test.
TurnTrailerValues Trailer() {
    TurnTrailerValues v;
    v.sumStart = 667;
    v.sumMultiplier = 13;
    v.blockA = Bytes(208, 0xA1);
    v.blockB = Bytes(204, 0xB2);
    return v;
}

TurnFiller Filler(std::uint8_t code = 100) {
    TurnFiller f;
    f.fill(code);
    return f;
}

// Eleven different values, so a wrong order shows; the largest, 11000033, still fits 32 bits.
SnookerValueSet Tail() {
    SnookerValueSet t{};
    for (int j = 0; j < 11; ++j) t[j] = 1000003 * (j + 1);
    return t;
}

// A failed decode is reported here and gives an empty turn, so the caller's ASSERT on the codes
// stops the test before it indexes the commands.
DecodedTurn Decode(const Bytes& bytes) {
    std::string error;
    auto turn = DecodeTurn(bytes, &error);
    EXPECT_TRUE(turn) << error;
    return turn.value_or(DecodedTurn{});
}

// The codes come back in the order the commands were written, so a comparison with a vector checks
// order and duplicates too.
std::vector<int> ShipCodes(const Bytes& current, const Bytes& received) {
    TurnCommands commands;
    CompileShipCommands(commands, current, received);
    std::vector<int> codes;
    for (std::int32_t pos : commands.positions()) codes.push_back(GetInt16(commands.bodies(), pos));
    return codes;
}

// The 600 bytes are a 28-byte header and a 572-byte trailer: version 8, block A 208, filler 100,
// sum 4, a zero number 4, block B 204 and eleven numbers 44. With no commands the trailer starts
// at position 29, directly after the header.
TEST(TurnFileLayout, NoCommandsGiveTheSixHundredByteFile) {
    const TurnFileImage image = BuildTurnFile({3, kTurnStamp, -2}, TurnCommands{}, Trailer(), Filler(77), Tail());
    const Bytes& f = image.bytes;
    ASSERT_EQ(f.size(), 600u);
    EXPECT_EQ(GetInt16(f, 1), 3);
    EXPECT_EQ(GetInt32(f, 3), 0);
    EXPECT_EQ(GetText(f, 7, 18), kTurnStamp);
    EXPECT_EQ(GetInt16(f, 25), 0);
    EXPECT_EQ(GetInt16(f, 27), -2);
    EXPECT_EQ(GetText(f, 29, 8), "VER3.500");
    // Here p is a position counted from 1, as in the Get calls, so the byte index is p - 1.
    for (std::size_t p = 37; p < 37 + 208; ++p) ASSERT_EQ(f[p - 1], 0xA1) << p;
    for (std::size_t p = 245; p < 345; ++p) ASSERT_EQ(f[p - 1], 77) << p;
    EXPECT_EQ(GetInt32(f, 345), image.sum);
    EXPECT_EQ(GetInt32(f, 349), 0);
    for (std::size_t p = 353; p < 353 + 204; ++p) ASSERT_EQ(f[p - 1], 0xB2) << p;
    for (int j = 0; j < 11; ++j) EXPECT_EQ(GetInt32(f, 557 + 4 * j), Tail()[j]);
    EXPECT_EQ(image.sum, test::ComputeTurnSum(f, 29, kTurnStamp, 667, 13));
}

TEST(TurnFileLayout, SumCoversHeaderToFillerOnly) {
    TurnCommands commands;
    // An unchanged base still gives its build order, so the summed file has a command in it.
    CompileBaseCommands(commands, FixtureBase(7, 3), FixtureBase(7, 3));
    TurnTrailerValues values = Trailer();
    const TurnFileImage a = BuildTurnFile({3, kTurnStamp, 1}, commands, values, Filler(), Tail());
    values.blockB = Bytes(204, 0x00);
    const TurnFileImage b = BuildTurnFile({3, kTurnStamp, 1}, commands, values, Filler(), SnookerValueSet{});
    EXPECT_EQ(a.sum, b.sum);  // block B and the tail block are not covered
    // The start value goes into the sum once, and the multiplier scales the total of the stamp's
    // character codes. Start 668 therefore adds 1, and multiplier 14 adds that total once more;
    // the start is set back first so that only one value differs at a time.
    values.sumStart = 668;
    EXPECT_EQ(BuildTurnFile({3, kTurnStamp, 1}, commands, values, Filler(), Tail()).sum, a.sum + 1);
    values.sumStart = 667;
    values.sumMultiplier = 14;
    std::int32_t codes = 0;
    for (unsigned char c : kTurnStamp) codes += c;
    EXPECT_EQ(BuildTurnFile({3, kTurnStamp, 1}, commands, values, Filler(), Tail()).sum, a.sum + codes);
}

// The parts written one after the other are the assembled file, with and
// without commands.
TEST(TurnFileLayout, PartsJoinedAreTheAssembledFile) {
    TurnCommands commands;
    // The same parts object serves both rounds, so the second also shows that nothing of the first
    // build stays in it.
    TurnFileParts parts;
    for (int round = 0; round < 2; ++round) {
        const TurnFileImage image = BuildTurnFile({3, kTurnStamp, 1}, commands, Trailer(), Filler(), Tail());
        BuildTurnFile({3, kTurnStamp, 1}, commands, Trailer(), Filler(), Tail(), parts);
        Bytes joined;
        for (const auto part : parts.spans()) joined.insert(joined.end(), part.begin(), part.end());
        EXPECT_EQ(joined, image.bytes);
        EXPECT_EQ(parts.sum, image.sum);
        // Commands are added after the comparison, so round 0 compares a file without commands and
        // round 1 one with them.
        CompileShipCommands(commands, FixtureShip(12, 3), FixtureShip(13, 4));
        CompileBaseCommands(commands, FixtureBase(7, 3), FixtureBase(7, 3));
    }
}

TEST(TurnFileLayout, PositionTablePointsAtEveryCodeWord) {
    TurnCommands commands;
    Bytes ship = FixtureShip(12, 3);
    Bytes changed = ship;
    SetTextAt(changed, 45, 20, "RENAMED");
    SetInt16At(changed, 7, 9);
    CompileShipCommands(commands, changed, ship);
    CompileBaseCommands(commands, FixtureBase(40, 3), FixtureBase(40, 3));
    const std::uint8_t password[10] = {'p', 'a', 's', 's', 0, 0, 0, 0, 0, 0};
    AppendPasswordCommand(commands, password);
    AppendMessageCommand(commands, 600, 3, 12, "hello");

    const Bytes f = AssembleTurnFile({3, kTurnStamp, 5}, commands);
    const std::size_t nc = commands.count();
    ASSERT_EQ(nc, 5u);
    EXPECT_EQ(GetInt32(f, 3), 5);
    EXPECT_EQ(f[28], 0);
    // The table starts at position 30, after the zero byte at 29, with four bytes per command.
    // Five commands put the first body at 30 + 20 = 50, and the next ones at 56, 80, 98 and 112.
    std::size_t expected = 30 + 4 * nc;
    // Whole body lengths, code word included: the warp command is code, id and value, 6 bytes; the
    // name command is 4 + 20. The five-letter message still takes the full 608.
    const std::size_t lengths[] = {6, 24, 18, 14, 608};
    const int codes[] = {2, 7, 53, 61, 60};
    for (std::size_t k = 0; k < nc; ++k) {
        const auto entry = static_cast<std::size_t>(GetInt32(f, 30 + 4 * k));
        EXPECT_EQ(entry, expected) << "command " << k + 1;
        EXPECT_EQ(GetInt16(f, entry), codes[k]);
        expected += lengths[k];
    }
    // After the loop, expected is the position just past the last body, 112 + 608 = 720, so the
    // file without a trailer has 719 bytes.
    EXPECT_EQ(f.size(), expected - 1);
}

TEST(ShipCommands, EachFieldGivesItsCommand) {
    struct Case {
        std::size_t offset;
        int code;
    };
    // Fields of several words appear twice, to show that a change at either end gives the one
    // command: 9 and 11 for the waypoint, 75 and 85 for the first and last of six transfer
    // amounts.
    const Case cases[] = {{7, 2},   {9, 3},   {11, 3},  {33, 4},  {35, 5},  {37, 6},  {75, 8},  {85, 8},
                          {89, 9},  {99, 9},  {103, 10}, {65, 11}, {67, 12}, {69, 13}, {71, 14}, {73, 15},
                          {43, 16}, {29, 17}, {105, 18}};
    const Bytes received = FixtureShip(21, 3);
    for (const Case& c : cases) {
        Bytes current = received;
        // Both calls mean the same word, since the setter counts from 0 and the getter from 1.
        // Adding 3 makes it differ whatever the fixture holds.
        SetInt16At(current, c.offset, GetInt16(received, c.offset + 1) + 3);
        EXPECT_EQ(ShipCodes(current, received), std::vector<int>{c.code}) << "offset " << c.offset;
    }
    EXPECT_TRUE(ShipCodes(received, received).empty());
}

TEST(ShipCommands, PayloadsComeFromTheCurrentRecord) {
    const Bytes received = FixtureShip(21, 3);
    Bytes current = received;
    SetTextAt(current, 4, 3, "ABC");  // only the case differs
    SetInt16At(current, 9, -40);
    SetInt16At(current, 11, 33);
    // Six amounts and then the target at offset 87; the command carries all seven words.
    for (int i = 0; i < 7; ++i) SetInt16At(current, 75 + 2 * i, 10 + i);
    SetTextAt(current, 45, 20, "Renamed");

    TurnCommands commands;
    CompileShipCommands(commands, current, received);
    AppendPasswordCommand(commands, std::array<std::uint8_t, 10>{});
    const DecodedTurn turn = Decode(BuildTurnFile({3, kTurnStamp, 0}, commands, Trailer(), Filler(), Tail()).bytes);
    ASSERT_EQ(turn.codes(), (std::vector<int>{1, 3, 7, 8, 61}));
    // Only the first four commands are ship commands with the ship's id; the fifth is the
    // password.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(turn.commands[k].id, 21);
    EXPECT_EQ(test::PayloadText(turn.commands[0].payload, 0, 3), "ABC");
    EXPECT_EQ(PayloadInt16(turn.commands[1].payload, 0), -40);
    EXPECT_EQ(PayloadInt16(turn.commands[1].payload, 2), 33);
    EXPECT_EQ(test::PayloadText(turn.commands[2].payload, 0, 20), PadText("Renamed", 20));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(PayloadInt16(turn.commands[3].payload, 2 * i), 10 + i);
}

// A target is sent along with changed amounts but is not compared itself, so changing it alone
// must give no command.
TEST(ShipCommands, TransferTargetAloneIsNoOrder) {
    const Bytes received = FixtureShip(21, 3);
    Bytes current = received;
    SetInt16At(current, 87, 55);   // planet transfer target
    SetInt16At(current, 101, 66);  // ship transfer target
    EXPECT_TRUE(ShipCodes(current, received).empty());
}

TEST(PlanetCommands, FieldsAndTheBuildBaseWord) {
    struct Case {
        std::size_t offset;
        int width;
        int code;
    };
    const Case cases[] = {{7, 2, 22},  {9, 2, 23},  {11, 2, 24}, {13, 4, 25}, {17, 4, 26}, {21, 4, 27},
                          {25, 4, 28}, {29, 4, 29}, {33, 4, 30}, {37, 4, 31}, {65, 2, 32}, {67, 2, 33}};
    const Bytes received = FixturePlanet(77, 3);
    for (const Case& c : cases) {
        Bytes current = received;
        // 123456 does not fit 16 bits, so a four-byte field cut to its low word would fail the
        // check below.
        if (c.width == 2) SetInt16At(current, c.offset, 99);
        else SetInt32At(current, c.offset, 123456);
        TurnCommands commands;
        CompilePlanetCommands(commands, current, received);
        ASSERT_EQ(commands.count(), 1u) << c.offset;
        EXPECT_EQ(GetInt16(commands.bodies(), 1), c.code);
        EXPECT_EQ(GetInt16(commands.bodies(), 3), 77);
        EXPECT_EQ(c.width == 2 ? GetInt16(commands.bodies(), 5) : GetInt32(commands.bodies(), 5),
                  c.width == 2 ? 99 : 123456);
    }

    Bytes building = received;
    SetInt16At(building, 83, 1);
    SetTextAt(building, 4, 3, "PFC");
    TurnCommands commands;
    // The build base command is code and id with no payload, hence 4 bytes. It depends on the word
    // at offset 83 in the current record, not on a difference.
    CompilePlanetCommands(commands, building, building);  // same word in the received copy: still sent
    EXPECT_EQ(commands.count(), 1u);
    EXPECT_EQ(commands.bodies().size(), 4u);
    // This call appends to the same list: one command from before plus two new ones makes three,
    // and index 1 is the first new one.
    CompilePlanetCommands(commands, building, received);
    EXPECT_EQ(commands.count(), 3u);  // friendly code 21, then 34
    EXPECT_EQ(GetInt16(commands.bodies(), commands.positions()[1]), 21);
}

TEST(BaseCommands, BuildOrderAlwaysAndTorpedoTechLast) {
    const Bytes received = FixtureBase(9, 3);
    Bytes current = received;
    // One changed engine count sends the whole array of nine words, 18 bytes, with the unchanged
    // zeros included.
    SetInt16At(current, 16 + 2 * 4, 2);  // one engine kind
    SetInt16At(current, 14, 3);          // torpedo tech
    SetInt16At(current, 4, 50);          // defense
    for (int w = 0; w < 7; ++w) SetInt16At(current, 142 + 2 * w, w + 1);
    TurnCommands commands;
    CompileBaseCommands(commands, current, received);
    const DecodedTurn turn = Decode(BuildTurnFile({3, kTurnStamp, 0}, commands, Trailer(), Filler(), Tail()).bytes);
    ASSERT_EQ(turn.codes(), (std::vector<int>{40, 44, 53, 54}));
    const Bytes& engines = turn.commands[1].payload;
    ASSERT_EQ(engines.size(), 18u);
    for (int e = 0; e < 9; ++e) EXPECT_EQ(PayloadInt16(engines, 2 * e), e == 4 ? 2 : 0);
    for (int w = 0; w < 7; ++w) EXPECT_EQ(PayloadInt16(turn.commands[2].payload, 2 * w), w + 1);

    struct Case {
        std::size_t offset;
        int code;
        std::size_t length;
    };
    // The offsets 34 + 38 and 94 + 18 are the last words of the hull and launcher arrays. Torpedo
    // tech is not listed because its command follows the build order, while this loop expects the
    // changed field first.
    const Case stock[] = {{8, 41, 2},   {10, 42, 2},   {12, 43, 2},   {34 + 38, 45, 40}, {74, 46, 20},
                          {94 + 18, 47, 20}, {114, 48, 20}, {134, 49, 2}, {136, 50, 2},  {138, 51, 2}, {140, 52, 2}};
    for (const Case& c : stock) {
        Bytes changed = received;
        SetInt16At(changed, c.offset, 17);
        TurnCommands one;
        CompileBaseCommands(one, changed, received);
        ASSERT_EQ(one.count(), 2u) << c.offset;
        EXPECT_EQ(GetInt16(one.bodies(), 1), c.code);
        // The second body starts after the first one's code, id and payload: for the hull stock
        // that is 1 + 4 + 40 = 45.
        EXPECT_EQ(one.positions()[1], static_cast<std::int32_t>(5 + c.length));
    }
}

TEST(MessageCommand, CarriesSenderRecipientAndSixHundredBytes) {
    TurnCommands commands;
    // The text fills its field completely, so a lost last character or an added end mark would
    // show.
    AppendMessageCommand(commands, 600, 3, 12, std::string(600, 'z'));
    ASSERT_EQ(commands.bodies().size(), 608u);
    EXPECT_EQ(GetInt16(commands.bodies(), 1), 60);
    EXPECT_EQ(GetInt16(commands.bodies(), 3), 600);
    EXPECT_EQ(GetInt16(commands.bodies(), 5), 3);
    EXPECT_EQ(GetInt16(commands.bodies(), 7), 12);
    EXPECT_EQ(GetText(commands.bodies(), 9, 600), std::string(600, 'z'));
}

TEST(TurnFiller, CodesRoundHalfToEvenWithinRange) {
    // The code is 64 plus the random number times 100, rounded. The halves show the rule: 12.5
    // goes down to 12 and gives 76, 37.5 goes up to 38 and gives 102. 0.9999 rounds to 100, so 164
    // can occur.
    const std::pair<double, int> cases[] = {{0.0, 64}, {0.5, 114}, {0.125, 76}, {0.375, 102}, {0.9999, 164}};
    for (const auto& [random, code] : cases) {
        const TurnFiller f = MakeTurnFiller([r = random] { return r; });
        EXPECT_EQ(f[0], code) << random;
        EXPECT_EQ(f[99], code);
    }
}

}  // namespace
}  // namespace vk
