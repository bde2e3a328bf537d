/*
 * Checks the parser of result files against byte images built in memory from a spec, so the
 * expected content is known beforehand. A test fills a ResultSpec, turns it into bytes, in some
 * cases damages, cuts or rearranges them, then parses them and compares the counts and byte ranges
 * found. Positions stored in an image count from 1, while offsets and record indexes in the parsed
 * file count from 0. A parse either succeeds or names the damaged section, and sections read
 * before that point stay usable. The last test goes through the disk instead.
 */
#include "turns/result_file.h"

#include <gtest/gtest.h>

#include "support/result_writer.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::BuildResult;
using test::Damage;
using test::ResultSpec;

// The built image is a temporary that is gone when this returns, yet callers still fetch message
// bytes through the result. The helper therefore relies on the parsed file not pointing into the
// caller's buffer.
ResultRead Parse(const ResultSpec& spec) { return ParseResultFile(BuildResult(spec).bytes); }

// Spans have no equality operator, so ranges are compared as strings. Building from begin and end
// keeps zero bytes inside the data.
std::string Text(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(ResultFileTest, FullExtendedResultIsReadWhole) {
    // The five counts differ (40 ships, 30 planets, 20 starbases, 25 messages, 5 combats), so a
    // section read with another section's count fails below.
    ResultSpec spec = test::FullResultSpec(40, 30, 20, 25, 5);
    // Scores lie flat in the spec, four to a race: race 2 starts at (2 - 1) * 4 = 4, and the
    // fourth score of race 11 is at 10 * 4 + 3 = 43. The parsed file groups them by a race index
    // from 0, hence scores[1] and scores[10] below.
    spec.scores[4] = 31;   // race 2, planets
    spec.scores[43] = 77;  // race 11, starbases
    const auto built = BuildResult(spec);
    const ResultRead read = ParseResultFile(built.bytes);
    ASSERT_TRUE(read.ok()) << read.damage->what;
    const ResultFile& f = read.file;

    EXPECT_TRUE(f.extended);
    EXPECT_EQ(f.subVersion, 1);
    EXPECT_EQ(f.header.gen, built.layout.gen);
    EXPECT_EQ(f.gen.timestamp, spec.timestamp);
    EXPECT_EQ(f.gen.player, 3);
    EXPECT_EQ(f.gen.scores[1].Planets, 31);
    EXPECT_EQ(f.gen.scores[10].Starbases, 77);
    EXPECT_EQ(f.gen.halfA, spec.halfA);
    EXPECT_EQ(f.gen.halfB, spec.halfB);
    EXPECT_EQ(f.gen.turnNumber, 12);
    EXPECT_EQ(f.gen.timestampCheck, 4321);

    EXPECT_EQ(f.ships.count, 40);
    EXPECT_EQ(f.contacts.count, 60);
    EXPECT_EQ(f.planets.count, 30);
    EXPECT_EQ(f.starbases.count, 20);
    EXPECT_EQ(f.combat.count, 5);
    // The last record shows a wrong record size best: an error of one byte would shift record 39
    // by 39 bytes.
    EXPECT_EQ(Text(f.record(f.ships, 39)), Text(spec.ships[39]));
    EXPECT_EQ(Text(f.record(f.planets, 0)), Text(spec.planets[0]));
    EXPECT_EQ(Text(f.record(f.starbases, 19)), Text(spec.starbases[19]));
    EXPECT_EQ(Text(f.record(f.combat, 4)), Text(spec.combats[4]));

    ASSERT_EQ(f.messages.size(), 25u);
    EXPECT_EQ(Text(f.bytes(f.messages[0])), Text(spec.messages[0]));
    EXPECT_EQ(Text(f.bytes(f.messages[24])), Text(spec.messages[24]));
    EXPECT_EQ(f.shipPositions.length, 7992u);

    ASSERT_TRUE(f.kore.has_value());
    EXPECT_TRUE(f.kore->hasExtraContacts());
    EXPECT_EQ(f.kore->extraContactCount, 20);
    EXPECT_EQ(f.kore->extraContacts.length, 20u * 34);
    EXPECT_EQ(Text(f.bytes(f.kore->raceNames)), Text(spec.raceNames));
    EXPECT_EQ(Text(f.bytes(f.kore->minefields)), Text(spec.minefields));
    ASSERT_TRUE(f.skore.has_value());
    // The count covers the objects of the whole result, but this section stores just those beyond
    // 100, so 150 objects leave 50 records of 78 bytes.
    EXPECT_EQ(f.skore->ufoCount, 150);
    EXPECT_EQ(f.skore->ufos.length, 50u * 78);
    ASSERT_TRUE(f.leech.has_value());
    EXPECT_EQ(Text(f.bytes(*f.leech)), Text(*spec.leech));
}

TEST(ResultFileTest, SignatureDecidesFormAndSubVersion) {
    struct Case {
        const char* signature;
        bool extended;
        int subVersion;
    };
    // The extended form needs the exact, case-sensitive start "VER3.5"; the two characters after
    // it give the sub-version. "12" gives 12 and "7 " gives 7, but "x1" gives 0 because it does
    // not start with a digit, and the file still counts as extended.
    const Case cases[] = {
        {"VER3.500", true, 0}, {"VER3.501", true, 1}, {"VER3.512", true, 12}, {"VER3.5x1", true, 0},
        {"VER3.57 ", true, 7}, {"        ", false, 0}, {"VER3.401", false, 0}, {"ver3.501", false, 0},
    };
    for (const Case& c : cases) {
        ResultSpec spec;
        spec.signature = c.signature;
        const ResultRead read = Parse(spec);
        ASSERT_TRUE(read.ok()) << c.signature;
        EXPECT_EQ(read.file.extended, c.extended) << c.signature;
        EXPECT_EQ(read.file.subVersion, c.subVersion) << c.signature;
        EXPECT_EQ(read.file.kore.has_value(), c.extended) << c.signature;
    }
}

TEST(ResultFileTest, OlderResultReadsNoTrailingHeaderPositions) {
    ResultSpec spec;
    spec.signature = "        ";
    const auto built = BuildResult(spec);
    // Index 42 is byte 43 counted from 1. Section data already stands there in the older form, so
    // a parser that looked for more positions after the header would take such data for one, and
    // header.kore would not stay 0.
    ASSERT_EQ(built.bytes[40 + 3 - 1], 0xEE) << "the first section follows the 40-byte header";
    const ResultRead read = ParseResultFile(built.bytes);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.file.header.kore, 0);
    EXPECT_FALSE(read.file.skore.has_value());
    EXPECT_FALSE(read.file.leech.has_value());
}

TEST(ResultFileTest, EmptySectionsAreValid) {
    ResultSpec spec;
    // With a blank tag the Kore part is still there; just its extra contacts are absent, which
    // must read as a range of length 0 and not as damage.
    spec.koreTag = "    ";
    const ResultRead read = Parse(spec);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.file.ships.count, 0);
    EXPECT_EQ(read.file.gen.shipRecordsSum, 0);
    EXPECT_EQ(read.file.gen.planetRecordsSum, 0);
    EXPECT_EQ(read.file.gen.starbaseRecordsSum, 0);
    EXPECT_TRUE(read.file.messages.empty());
    EXPECT_FALSE(read.file.kore->hasExtraContacts());
    EXPECT_EQ(read.file.kore->extraContacts.length, 0u);
}

TEST(ResultFileTest, MessageCountIsCutTo5000AndEmptyTextsAreKept) {
    ResultSpec spec;
    // Message k is the single byte k modulo 256, except message 1, which is empty. If the empty
    // one were dropped, later messages would move down by one and index 4999 would no longer hold
    // 4999 - 19 * 256 = 135.
    for (int k = 0; k < 6000; ++k) spec.messages.push_back(k == 1 ? Bytes{} : Bytes{static_cast<std::uint8_t>(k)});
    const ResultRead read = Parse(spec);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.file.messageCount, 6000);
    ASSERT_EQ(read.file.messages.size(), 5000u);
    EXPECT_EQ(read.file.messages[1].length, 0u);
    EXPECT_EQ(read.file.bytes(read.file.messages[4999])[0], static_cast<std::uint8_t>(4999));
}

TEST(ResultFileTest, ExtraContactsBeyond500AreNotRead) {
    ResultSpec spec;
    for (int i = 0; i < 500; ++i) spec.extraContacts.push_back(test::ContactRecordBytes(i + 1));
    spec.extraContactCount = 600;  // the file holds only 500
    const ResultRead read = Parse(spec);
    ASSERT_TRUE(read.ok());
    // The count is reported as stored, while the byte range stops at the limit: 500 * 34 = 17000
    // bytes.
    EXPECT_EQ(read.file.kore->extraContactCount, 600);
    EXPECT_EQ(read.file.kore->extraContacts.length, 500u * 34);
}

TEST(ResultFileTest, FewObjectsHoldNoRecords) {
    ResultSpec spec;
    // Below 100 there is nothing left for this section, and 90 - 100 = -10 must become an empty
    // range, not a negative length.
    spec.ufoCount = 90;
    const ResultRead read = Parse(spec);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(read.file.skore.has_value());
    EXPECT_EQ(read.file.skore->ufoCount, 90);
    EXPECT_EQ(read.file.skore->ufos.length, 0u);
}

// The objects beyond 100 are used only from a position above 0 and below the
// file's length; the extra block only from a position p with 0 < p < S - 4,
// a length L above 0 and its bytes ending at or before the last byte
// (p + 3 + L <= S). Anything else is skipped and the rest of the result read.
TEST(ResultFileTest, OptionalSectionsPlacedOutOfUseAreSkipped) {
    using test::OptionalPlace;
    ResultSpec spec = test::FullResultSpec(10, 10, 10, 10, 3);
    spec.leech = Bytes{1, 2, 3, 4, 5, 6, 7};
    const auto built = BuildResult(spec);
    // The same built image serves as the source for each place, and Placed returns the changed
    // bytes separately, so one case does not affect the next.
    for (const test::OptionalPlaceCase& c : test::AllOptionalPlaces()) {
        SCOPED_TRACE(test::OptionalPlaceName(c.place));
        const Bytes b = test::Placed(built, c.place);
        const ResultRead read = ParseResultFile(b);
        // A failure is recorded and the loop goes on, where an ASSERT would end the test and hide
        // the results of the remaining places.
        if (!read.ok()) {
            ADD_FAILURE() << ResultSectionName(read.damage->section) << ": " << read.damage->what;
            continue;
        }
        EXPECT_EQ(read.file.ships.count, 10);
        EXPECT_EQ(read.file.messages.size(), 10u);
        EXPECT_EQ(read.file.kore->extraContactCount, 20);
        EXPECT_EQ(read.file.skore.has_value(), c.skoreUsed);
        if (c.skoreUsed && read.file.skore) {
            // A section that starts at the last two bytes has room for its count and nothing more.
            // It carries 90, which calls for no records; 150 would need 50 of them past the end.
            EXPECT_EQ(read.file.skore->ufoCount, c.place == OptionalPlace::SkoreAtLastTwoBytes ? 90 : 150);
        }
        EXPECT_EQ(read.file.leech.has_value(), c.leechUsed);
        if (c.leechUsed && read.file.leech) {
            // Every usable place of the block here ends at the file's last byte.
            const auto length = static_cast<std::size_t>(GetInt32(b, static_cast<std::size_t>(GetInt32(b, 45))));
            // The header holds the block's position at byte 45, and the four bytes at that
            // position hold its length. The parsed offset already lies behind the length field, so
            // offset plus length reaches the file's size.
            EXPECT_EQ(read.file.leech->length, length);
            EXPECT_EQ(read.file.leech->offset + length, b.size());
        }
    }
}

TEST(ResultFileTest, ObjectCountAbove1000ReadsUpTo1000) {
    ResultSpec spec;
    spec.ufoCount = 1200;
    // Records 101 to 1200 are really in the file, 1100 of them, so it is the limit and not the
    // file's end that stops the range at 1000 - 100 = 900 records.
    for (int u = 101; u <= 1200; ++u) spec.moreUfos.push_back(test::UfoRecordBytes(2));
    const ResultRead read = Parse(spec);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.file.skore->ufoCount, 1200);
    EXPECT_EQ(read.file.skore->ufos.length, 900u * 78);
}

TEST(ResultFileTest, ExtraBlockEndingAtTheLastByteIsUsed) {
    ResultSpec spec;
    spec.leech = Bytes{1, 2, 3};
    const auto built = BuildResult(spec);
    // The length field takes bytes p to p + 3 and the three data bytes follow, so p + 3 + 3 = S,
    // the outermost place still accepted. A comparison off by one would skip the block.
    ASSERT_EQ(static_cast<std::size_t>(built.layout.leech) + 3 + 3, built.bytes.size()) << "ends at the last byte";
    const ResultRead read = ParseResultFile(built.bytes);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(read.file.leech.has_value());
    EXPECT_EQ(Text(read.file.bytes(*read.file.leech)), Text(*spec.leech));
}

TEST(ResultFileTest, DamageIsFoundInItsSection) {
    const auto built = BuildResult(test::FullResultSpec(10, 10, 10, 10, 3));
    struct Case {
        Damage damage;
        std::optional<ResultSection> section;  // none: the structure is sound (sums are the unpacker's)
    };
    // A position of 0 is damage for a required section such as the contacts, although it merely
    // skips an optional one. An optional section whose position is usable but whose records are
    // cut off is damage as well.
    const Case cases[] = {
        {Damage::ShipSum, std::nullopt},
        {Damage::PlanetSum, std::nullopt},
        {Damage::StarbaseSum, std::nullopt},
        {Damage::TruncatedShips, ResultSection::Ships},
        {Damage::TruncatedMapObjects, ResultSection::Kore},
        {Damage::NegativeShipCount, ResultSection::Ships},
        {Damage::NegativePlanetCount, ResultSection::Planets},
        {Damage::NegativeMessageCount, ResultSection::Messages},
        {Damage::NegativeMessageLength, ResultSection::Messages},
        {Damage::MessageOutsideFile, ResultSection::Messages},
        {Damage::SectionOutsideFile, ResultSection::Combat},
        {Damage::ZeroSectionPosition, ResultSection::Contacts},
        {Damage::NegativeExtraContacts, ResultSection::Kore},
        {Damage::TruncatedMoreObjects, ResultSection::Skore},
        {Damage::TooShortForHeader, ResultSection::Header},
        {Damage::TooManyPlanets, ResultSection::Planets},
    };
    // Ties the table to the list of damages: a new kind added there fails here until it has its
    // own row.
    ASSERT_EQ(std::size(cases), test::AllDamages().size());
    for (const Case& c : cases) {
        const ResultRead read = ParseResultFile(test::Damaged(built, c.damage));
        // Must be an ASSERT, since the line that compares sections dereferences read.damage.
        ASSERT_EQ(read.damage.has_value(), c.section.has_value()) << test::DamageName(c.damage);
        if (c.section) {
            EXPECT_EQ(read.damage->section, *c.section) << test::DamageName(c.damage);
        }
    }
}

TEST(ResultFileTest, SectionsBeforeTheDamageAreKept) {
    const auto built = BuildResult(test::FullResultSpec(10, 10, 10, 10, 3));
    const ResultRead read = ParseResultFile(test::Damaged(built, Damage::NegativeMessageCount));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.file.ships.count, 10);
    EXPECT_EQ(read.file.starbases.count, 10);
    // Combat is read after the messages, so its count is still 0 although the image holds 3
    // combats. Ships and starbases come before them and keep their records.
    EXPECT_EQ(read.file.combat.count, 0);
}

TEST(ResultFileTest, EveryPrefixOfAResultIsReadSafely) {
    const auto built = BuildResult(test::FullResultSpec(3, 2, 2, 3, 2));
    // Sizes 0, 97, 194 and so on are tried, always short of the full length. A prefix may still
    // parse without damage when the cut falls in the optional extra block, which is then skipped;
    // so the check is that success and a present block do not occur together.
    for (std::size_t size = 0; size < built.bytes.size(); size += 97) {
        const Bytes prefix(built.bytes.begin(), built.bytes.begin() + static_cast<std::ptrdiff_t>(size));
        const ResultRead read = ParseResultFile(prefix);
        EXPECT_FALSE(read.ok() && read.file.leech.has_value()) << size;
    }
}

TEST(ResultFileTest, MissingFileIsReportedNotThrown) {
    test::TempDir dir;
    // The folder is new and empty, so opening fails. The failure comes back as damage of the
    // header, the same way as a file too short to hold one.
    const ResultRead read = ReadResultFile(dir / "PLAYER3.RST");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.damage->section, ResultSection::Header);
}

}  // namespace
}  // namespace vk
