/*
 * Checks the fixed byte layout of the records by encoding and decoding them against images
 * assembled by hand. The Raw helper writes words and texts at explicit offsets, so a codec that
 * swapped two fields in both directions would still be caught, which a plain round trip would not
 * do. Later tests cover text padding and cutting, refusal of short buffers and the bytes beyond a
 * record. Offsets here count from 0, unlike the positions in a record file.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "store/bytes.h"
#include "store/records.h"

namespace vk {
namespace {

// Test-side byte layout, written independently of the codecs: little-endian
// words at 0-based offsets and texts copied byte for byte.
struct Raw {
    // The image starts as zeros, and the writers go through at(), so an offset beyond the record
    // throws instead of spoiling memory.
    explicit Raw(std::size_t size) : bytes(size, 0) {}
    // Low byte first; a negative value keeps its two's complement form, so -12 is stored as F4 FF.
    // Returning the object lets a whole record be written as one chain.
    Raw& i16(std::size_t at, int v) {
        bytes.at(at) = static_cast<std::uint8_t>(v & 0xFF);
        bytes.at(at + 1) = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        return *this;
    }
    Raw& i32(std::size_t at, std::int32_t v) {
        // The value is made unsigned before the shift so that negative numbers give their plain
        // bit pattern: 100000 is 0x000186A0 and is stored as A0 86 01 00.
        for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    // Neither pads nor ends the text: bytes after it keep what they held, so a test wanting blanks
    // must write them.
    Raw& text(std::size_t at, std::string_view t) {
        for (std::size_t i = 0; i < t.size(); ++i) bytes.at(at + i) = static_cast<std::uint8_t>(t[i]);
        return *this;
    }
    Bytes bytes;
};

// Copies the fixed-size array into a Bytes, so that it can be compared directly with a Raw image.
template <class Record>
Bytes Encoded(const Record& r) {
    const auto a = EncodeToArray(r);
    return Bytes(a.begin(), a.end());
}

TEST(ShipRecordCodec, EveryFieldAtItsOffset) {
    ShipRecord s;
    s.Id = 601; s.Owner = 7; s.FriendlyCode = "a1Z"; s.Warp = 9; s.WaypointDx = -12; s.WaypointDy = 340;
    s.X = 2010; s.Y = 1980; s.EngineType = 8; s.Hull = 105; s.BeamType = 10; s.BeamCount = 6;
    s.FighterBays = 3; s.TorpedoType = 4; s.Ammunition = 120; s.TorpedoLaunchers = 2; s.Mission = 999;
    s.PrimaryEnemy = 11; s.TowTarget = 998; s.Damage = 150; s.Crew = 1800; s.Colonists = 32767;
    // Fills the name field exactly, so neither padding nor cutting takes part here; the byte above
    // 127 shows that characters pass through unchanged.
    s.Name = "Quiet Heron \xE9tude #9";  // 20 bytes, one of them above 127
    s.Neutronium = 1; s.Tritanium = 2; s.Duranium = 3; s.Molybdenum = 4; s.Supplies = 5;
    s.PlanetTransfer = {10, 11, 12, 13, 14, 15, 500};
    s.ShipTransfer = {20, 21, 22, 23, 24, 25, 999};
    s.InterceptTarget = 42; s.Megacredits = -32768;

    // The last word sits at 105 and ends the record at 107 bytes. The three-byte code at 4 puts
    // the words after it at odd offsets, so the fields cannot be read as an aligned struct.
    Raw raw(kShipRecordSize);
    raw.i16(0, 601).i16(2, 7).text(4, "a1Z").i16(7, 9).i16(9, -12).i16(11, 340).i16(13, 2010).i16(15, 1980)
        .i16(17, 8).i16(19, 105).i16(21, 10).i16(23, 6).i16(25, 3).i16(27, 4).i16(29, 120).i16(31, 2)
        .i16(33, 999).i16(35, 11).i16(37, 998).i16(39, 150).i16(41, 1800).i16(43, 32767)
        .text(45, "Quiet Heron \xE9tude #9").i16(65, 1).i16(67, 2).i16(69, 3).i16(71, 4).i16(73, 5)
        .i16(75, 10).i16(77, 11).i16(79, 12).i16(81, 13).i16(83, 14).i16(85, 15).i16(87, 500)
        .i16(89, 20).i16(91, 21).i16(93, 22).i16(95, 23).i16(97, 24).i16(99, 25).i16(101, 999)
        .i16(103, 42).i16(105, -32768);

    EXPECT_EQ(Encoded(s), raw.bytes);
    EXPECT_EQ(DecodeShip(raw.bytes), s);
}

TEST(PlanetRecordCodec, EveryFieldAtItsOffsetOwnerBeforeId) {
    PlanetRecord p;
    p.Owner = 3; p.Id = 499; p.FriendlyCode = "xyz"; p.Mines = 210; p.Factories = 150; p.DefensePosts = 77;
    // Values such as 100000 and 2000000000 do not fit in 16 bits, so a codec that treated these
    // four-byte fields as words would fail.
    p.Neutronium = 100000; p.Tritanium = 2; p.Duranium = 3; p.Molybdenum = 4; p.Colonists = 70000;
    p.Supplies = 6; p.Megacredits = 2000000000; p.GroundNeutronium = 8; p.GroundTritanium = 9;
    p.GroundDuranium = 10; p.GroundMolybdenum = -1; p.DensityNeutronium = 12; p.DensityTritanium = 13;
    p.DensityDuranium = 14; p.DensityMolybdenum = 15; p.ColonistTax = 16; p.NativeTax = 17;
    p.ColonistHappiness = -18; p.NativeHappiness = 19; p.NativeGovernment = 20; p.Natives = 21000;
    p.NativeRace = 10; p.Temperature = 100; p.BuildBase = 1;

    // The owner comes first and the id second, the reverse of the ship record. The last word at 83
    // ends the record at 85 bytes.
    Raw raw(kPlanetRecordSize);
    raw.i16(0, 3).i16(2, 499).text(4, "xyz").i16(7, 210).i16(9, 150).i16(11, 77).i32(13, 100000).i32(17, 2)
        .i32(21, 3).i32(25, 4).i32(29, 70000).i32(33, 6).i32(37, 2000000000).i32(41, 8).i32(45, 9).i32(49, 10)
        .i32(53, -1).i16(57, 12).i16(59, 13).i16(61, 14).i16(63, 15).i16(65, 16).i16(67, 17).i16(69, -18)
        .i16(71, 19).i16(73, 20).i32(75, 21000).i16(79, 10).i16(81, 100).i16(83, 1);

    EXPECT_EQ(Encoded(p), raw.bytes);
    EXPECT_EQ(DecodePlanet(raw.bytes), p);
}

TEST(StarbaseRecordCodec, SeventyEightWordsInOrder) {
    // Every word of the record gets its own value: word w holds 1000 + w.
    Raw raw(kStarbaseRecordSize);
    // Word w lies at byte 2 * w, so a value names its own offset: 1067 is word 67, at byte 134.
    for (int w = 0; w < 78; ++w) raw.i16(2 * static_cast<std::size_t>(w), 1000 + w);

    const StarbaseRecord b = DecodeStarbase(raw.bytes);
    EXPECT_EQ(b.Id, 1000);
    EXPECT_EQ(b.Owner, 1001);
    EXPECT_EQ(b.Defense, 1002);
    EXPECT_EQ(b.Damage, 1003);
    EXPECT_EQ(b.EngineTech, 1004);
    EXPECT_EQ(b.HullTech, 1005);
    EXPECT_EQ(b.BeamTech, 1006);
    EXPECT_EQ(b.TorpedoTech, 1007);
    // The first and last values give each length: 1008 to 1016 is nine engine entries, 1017 to
    // 1036 is twenty hull entries.
    EXPECT_EQ(b.EngineStock.front(), 1008);   // offset 16
    EXPECT_EQ(b.EngineStock.back(), 1016);
    EXPECT_EQ(b.HullStock.front(), 1017);     // offset 34
    EXPECT_EQ(b.HullStock.back(), 1036);
    EXPECT_EQ(b.BeamStock.front(), 1037);     // offset 74
    EXPECT_EQ(b.LauncherStock.front(), 1047); // offset 94
    EXPECT_EQ(b.TorpedoStock.front(), 1057);  // offset 114
    EXPECT_EQ(b.TorpedoStock.back(), 1066);
    EXPECT_EQ(b.Fighters, 1067);              // offset 134
    EXPECT_EQ(b.ShipyardShip, 1068);
    EXPECT_EQ(b.ShipyardAction, 1069);
    EXPECT_EQ(b.Mission, 1070);
    EXPECT_EQ(b.BuildOrder, (StarbaseBuildOrder{1071, 1072, 1073, 1074, 1075, 1076, 1077}));  // offset 142
    // Encoding back also covers the array elements not checked one by one above.
    EXPECT_EQ(Encoded(b), raw.bytes);
}

TEST(SmallRecordCodecs, TransferBuildOrderAndPositionEntry) {
    Raw transfer(kPendingTransferSize);
    transfer.i16(0, 1).i16(2, 2).i16(4, 3).i16(6, 4).i16(8, 5).i16(10, 6).i16(12, 77);
    const PendingTransfer t{1, 2, 3, 4, 5, 6, 77};
    EXPECT_EQ(DecodeTransfer(transfer.bytes), t);
    Bytes out(kPendingTransferSize);
    EncodeTransfer(t, out);
    EXPECT_EQ(out, transfer.bytes);

    Raw order(kStarbaseBuildOrderSize);
    order.i16(0, 20).i16(2, 9).i16(4, 10).i16(6, 8).i16(8, 3).i16(10, 5).i16(12, 0);
    const StarbaseBuildOrder o{20, 9, 10, 8, 3, 5, 0};
    EXPECT_EQ(DecodeBuildOrder(order.bytes), o);
    // The buffer still holds the transfer from above, which differs from this order in each of its
    // seven words, so a field left unwritten would show.
    EncodeBuildOrder(o, out);
    EXPECT_EQ(Bytes(out.begin(), out.end()), order.bytes);

    Raw entry(kShipPositionEntrySize);
    entry.i16(0, 4000).i16(2, -5).i16(4, 12).i16(6, 1234);
    const ShipPositionEntry e{4000, -5, 12, 1234};
    EXPECT_EQ(DecodeShipPosition(entry.bytes), e);
    EXPECT_EQ(Encoded(e), entry.bytes);
}

TEST(RecordTexts, EncodersPadAndCutByBytes) {
    ShipRecord s;
    s.FriendlyCode = "hy";                            // two letters: one blank follows
    s.Name = "A name far longer than twenty bytes";  // cut at 20, next field untouched
    // The two bytes differ, so the checks on 65 and 66 prove both the byte order and that the long
    // name did not spill over.
    s.Neutronium = 0x0102;
    const Bytes b = Encoded(s);
    EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 7), "hy ");
    EXPECT_EQ(std::string(b.begin() + 45, b.begin() + 65), "A name far longer th");
    EXPECT_EQ(b[65], 0x02);
    EXPECT_EQ(b[66], 0x01);

    PlanetRecord p;
    // An empty code is stored as three blanks, not as zeros.
    p.FriendlyCode = "";
    const Bytes pb = Encoded(p);
    EXPECT_EQ(std::string(pb.begin() + 4, pb.begin() + 7), "   ");
}

TEST(RecordTexts, DecodersKeepStoredBytesAsTheyAre) {
    Raw raw(kShipRecordSize);
    // The explicit length 3 is needed: built from the bare literal, the string would end at the
    // NUL after "a".
    raw.text(4, std::string("a\0b", 3)).text(45, "trailing blanks     ");
    const ShipRecord s = DecodeShip(raw.bytes);
    EXPECT_EQ(s.FriendlyCode, std::string("a\0b", 3));
    EXPECT_EQ(s.Name, "trailing blanks     ");
    // Because decoding neither trims blanks nor stops at a NUL, encoding the result gives back the
    // same bytes.
    EXPECT_EQ(Encoded(s), raw.bytes);
}

TEST(RecordCodecs, ShortBuffersAreRefused) {
    // One byte short is enough to be refused, for reading and, below, for the output buffer of an
    // encoder.
    const Bytes shortShip(kShipRecordSize - 1, 0);
    EXPECT_THROW(DecodeShip(shortShip), std::length_error);
    Bytes shortOut(kPlanetRecordSize - 1, 0);
    EXPECT_THROW(EncodePlanet(PlanetRecord{}, shortOut), std::length_error);
    EXPECT_THROW(DecodeStarbase(Bytes(10, 0)), std::length_error);
}

TEST(RecordCodecs, LongerBuffersUseOnlyTheRecordsBytes) {
    // The filler 0xEE differs from the zeros of a default field, so a write past the record's end
    // would be seen in the byte checked below.
    Bytes buffer(kShipRecordSize + 5, 0xEE);
    ShipRecord s;
    s.Id = 5;
    EncodeShip(s, buffer);
    EXPECT_EQ(buffer[kShipRecordSize], 0xEE);
    EXPECT_EQ(DecodeShip(buffer), s);
}

}  // namespace
}  // namespace vk
