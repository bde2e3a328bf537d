/*
 * Tests the reading of contact records into the contact table, together with the movement vectors,
 * remembered hulls and ship names that depend on them. ContactFixture holds the tables a load
 * writes to and turns its callbacks into a list of cleared notes and a failure count, so a test
 * builds a file, reads it and then inspects the fixture. The vector, hull memory and planet-mark
 * functions are also called directly with tables of cases. ShipLookupTest fills the tables by hand
 * instead of loading them, because it is about which source of a name or hull wins.
 */
#include <gtest/gtest.h>

#include <vector>

#include "store/contacts.h"
#include "store/record_file.h"

namespace vk {
namespace {

// Contact-loading state of a test, with the notes cleared and failures seen.
struct ContactFixture {
    ShipTable ships{};
    ContactTable contacts;
    // Indexed directly by ship id, hence one slot more than the highest id; 0 means no hull is
    // remembered.
    std::vector<std::uint8_t> hullMemory = std::vector<std::uint8_t>(kMaxShipId + 1, 0);
    std::vector<std::int16_t> clearedNotes;
    std::int16_t highestSeen = 0;
    int failures = 0;

    // The callbacks capture this, and a load writes through the target into the fixture's own
    // members, so the fixture must outlive the target.
    ContactLoadTarget target() {
        return {ships, contacts, hullMemory, [this](std::int16_t id) { clearedNotes.push_back(id); }, highestSeen,
                [this] { ++failures; }};
    }
    void read(const std::vector<TargetRecord>& records) {
        auto t = target();
        ReadContactFile(BuildRecordFile<TargetRecord>(std::span(records), DatSignature("0123456789")), t);
    }
};

// Owner, position and name are the same for all contacts, so a test states just the values that
// matter to it. The name is already padded to its 20 characters, as the record stores it, and a
// heading of -1 stands for unknown.
TargetRecord Contact(std::int16_t id, std::int16_t warp, std::int16_t hull, std::int16_t heading) {
    TargetRecord t;
    t.Id = id;
    t.Owner = 6;
    t.Warp = warp;
    t.X = 1200;
    t.Y = 1300;
    t.Hull = hull;
    t.Heading = heading;
    t.Name = "NOVA                ";
    return t;
}

TEST(Contacts, RecordLayout) {
    const TargetRecord t = Contact(513, -2, 45, 359);
    // Seven 16-bit values fill positions 1 to 14 and the 20-character name follows at 15, so the
    // last byte is at position 34. That is why a span of 33 bytes must be rejected rather than
    // decoded with a short name.
    std::array<std::uint8_t, kTargetRecordSize> bytes{};
    EncodeTarget(t, bytes);
    EXPECT_EQ(GetInt16(bytes, 1), 513);
    EXPECT_EQ(GetInt16(bytes, 3), 6);
    EXPECT_EQ(GetInt16(bytes, 5), -2);
    EXPECT_EQ(GetInt16(bytes, 7), 1200);
    EXPECT_EQ(GetInt16(bytes, 9), 1300);
    EXPECT_EQ(GetInt16(bytes, 11), 45);
    EXPECT_EQ(GetInt16(bytes, 13), 359);
    EXPECT_EQ(GetText(bytes, 15, 20), "NOVA                ");
    EXPECT_EQ(DecodeTarget(bytes), t);
    EXPECT_THROW(DecodeTarget(std::span(bytes).first(33)), std::length_error);
}

TEST(Contacts, ScramblingTwiceGivesTheNameBack) {
    const std::string name = "ENTERPRISE NX 01    ";
    // The scrambling is its own inverse, so the same function serves for reading and writing. The
    // inner spaces, the digits and the padding have to survive the round trip as well.
    const std::string scrambled = ScrambleContactName(name);
    EXPECT_NE(scrambled, name);
    EXPECT_EQ(scrambled.size(), 20u);
    EXPECT_EQ(ScrambleContactName(scrambled), name);
}

TEST(Contacts, MovementVectorsOfWorkedExamples) {
    struct Case { std::int16_t warp, hull, heading; std::int16_t dx, dy; };
    // The length is the warp squared, doubled for hulls 44, 45 and 46 here: warp 9 with hull 44
    // gives 81 * 2 = 162. Headings run clockwise from positive y, so 90 is positive x and 180 is
    // negative y. At heading 45 a length of 9 gives 9 * 0.7071 = 6.36 on both axes, stored as 6.
    const Case cases[] = {
        {5, 45, 90, 50, 0},    // double-speed hull
        {5, 15, 90, 25, 0},
        {9, 15, 0, 0, 81},
        {9, 44, 180, 0, -162},
        {7, 46, 270, -98, 0},
        {3, 15, 45, 6, 6},     // 6.36 each
    };
    for (const auto& c : cases) {
        const auto v = MovementVector(c.heading, ContactMoveLength(c.warp, c.hull));
        EXPECT_EQ(v.dx, c.dx) << c.warp << "/" << c.hull << "/" << c.heading;
        EXPECT_EQ(v.dy, c.dy) << c.warp << "/" << c.hull << "/" << c.heading;
    }
}

TEST(Contacts, MovementVectorUsesTheProgramsDegreeFactor) {
    // With the exact factor a full turn would give dx 0; the program's
    // shorter factor leaves a small sideways part at long lengths.
    EXPECT_EQ(MovementVector(360, 10000).dx, -1);
    // The shortfall in the angle shows in the sine but not here, since the cosine hardly changes
    // near a full turn.
    EXPECT_EQ(MovementVector(360, 10000).dy, 10000);
}

TEST(Contacts, FastContactsGetAClampedVectorWhateverTheHeading) {
    // Squaring drops the sign of the warp. The second length is 32768 * 32768 * 2, one more than a
    // signed 32-bit integer holds, so the length has to be computed in 64 bits.
    EXPECT_EQ(ContactMoveLength(200, 15), 40000);
    EXPECT_EQ(ContactMoveLength(-32768, 45), 2147483648LL);
    // Warp 200: 40000 along the heading, each part clamped to 16 bits.
    struct Case { std::int16_t heading, dx, dy; };
    // At heading 30 the y part is 40000 * 0.866 = 34641 and is clamped to 32767, while the x part
    // still fits. With the slightly short degree factor that x part lies just under 20000, so
    // 20000 also shows that parts are rounded, not cut off. The small values 1, 2 and -3 are the
    // same angle error growing with the heading.
    const Case cases[] = {{0, 0, 32767}, {30, 20000, 32767}, {90, 32767, 1}, {180, 2, -32768}, {270, -32768, -3}};
    for (const auto& c : cases) {
        ContactFixture f;
        f.read({Contact(300, 200, 15, c.heading)});
        EXPECT_EQ(f.failures, 0) << c.heading;
        EXPECT_EQ(f.ships[300].WaypointDx, c.dx) << c.heading;
        EXPECT_EQ(f.ships[300].WaypointDy, c.dy) << c.heading;
    }
    // Both parts are about 1.5 thousand million here, so the clamp has to come before the
    // narrowing to 16 bits; narrowing first would leave arbitrary low bits.
    const auto huge = MovementVector(45, ContactMoveLength(-32768, 45));
    EXPECT_EQ(huge.dx, 32767);
    EXPECT_EQ(huge.dy, 32767);
}

TEST(Contacts, LoadingSetsVectorsHighestIdAndHullMemory) {
    ContactFixture f;
    // Values from before the load, which a contact with an unknown heading must leave as they are.
    f.ships[340].WaypointDx = 11;
    f.ships[340].WaypointDy = 12;
    f.hullMemory[300] = 45;  // same hull as before: note kept
    f.hullMemory[310] = 20;  // other hull: note cleared
    // The highest id comes third and a lower one last, so highestSeen has to be a maximum and not
    // simply the last id read.
    f.read({Contact(300, 5, 45, 90), Contact(310, 5, 15, 90), Contact(340, 4, 15, -1), Contact(12, 0, 0, 0)});
    EXPECT_EQ(f.failures, 0);
    EXPECT_EQ(f.contacts.count, 4);
    // The contact table counts from 1, so the third record of the file is entry 3.
    EXPECT_EQ(f.contacts.entries[3].Id, 340);
    EXPECT_EQ(f.highestSeen, 340);
    EXPECT_EQ(f.ships[300].WaypointDx, 50);
    EXPECT_EQ(f.ships[310].WaypointDx, 25);
    EXPECT_EQ(f.ships[340].WaypointDx, 11);  // heading unknown: kept
    EXPECT_EQ(f.ships[340].WaypointDy, 12);
    EXPECT_EQ(f.clearedNotes, (std::vector<std::int16_t>{310, 340}));  // 340: nothing remembered
    EXPECT_EQ(f.hullMemory[310], 15);
    EXPECT_EQ(f.hullMemory[340], 15);
    EXPECT_EQ(f.hullMemory[12], 0);  // hull 0 is not remembered
}

TEST(Contacts, HullMemoryAcrossLoads) {
    std::vector<std::uint8_t> memory(kMaxShipId + 1, 0);
    int cleared = 0;
    const auto clear = [&](std::int16_t) { ++cleared; };
    CheckHullMemory(77, 30, memory, clear);  // first sighting
    CheckHullMemory(77, 30, memory, clear);  // same hull at the next load
    CheckHullMemory(77, 31, memory, clear);  // another hull under the id
    CheckHullMemory(77, 255, memory, clear);  // not checked
    CheckHullMemory(1000, 30, memory, clear);
    // The two clears come from the first sighting, where 0 becomes 30, and from the change to 31.
    // The calls with hull 255 and ship 1000 neither clear a note nor alter the memory.
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(memory[77], 31);
}

// Only a hull 1..254 under a ship id 1..999 is checked and remembered.
TEST(Contacts, HullMemoryTakesHulls1To254OfShips1To999) {
    struct Case {
        std::int16_t id, hull;
        bool checked;
    };
    const Case cases[] = {{77, -1, false}, {77, 0, false},  {77, 1, true},   {77, 254, true}, {77, 255, false},
                          {0, 30, false},  {1, 30, true},   {999, 30, true}, {1000, 30, false}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> memory(kMaxShipId + 1, 0);
        int cleared = 0;
        CheckHullMemory(c.id, c.hull, memory, [&](std::int16_t) { ++cleared; });
        EXPECT_EQ(cleared, c.checked ? 1 : 0) << c.id << "/" << c.hull;
        // Ids outside the vector have no slot to look at; for them the count of clears is the
        // whole check.
        if (c.id >= 0 && c.id <= kMaxShipId) {
            EXPECT_EQ(memory[static_cast<std::size_t>(c.id)], c.checked ? c.hull : 0) << c.id << "/" << c.hull;
        }
    }
}

TEST(Contacts, ContactFilesAreReadAsFarAsTheTableAndTheirWholeRecordsGo) {
    {
        SCOPED_TRACE("id beyond the ship table");
        ContactFixture f;
        f.read({Contact(1200, 5, 15, 90), Contact(300, 5, 15, 90)});
        // The id without a ship entry is reported once, yet the contact is still stored and still
        // raises highestSeen, and the load goes on to the next record.
        EXPECT_EQ(f.failures, 1);
        EXPECT_EQ(f.contacts.count, 2);
        EXPECT_EQ(f.highestSeen, 1200);
        EXPECT_EQ(f.ships[300].WaypointDx, 25);
    }
    {
        // Damaged counts and lengths keep the whole records the count allows;
        // more contacts than the table holds fill it with the first 500, and
        // that is no failure.
        struct Case { const char* what; std::int16_t count; std::size_t size; std::int16_t kept; int failures; };
        // Sizes are the 2-byte count, the whole records and, in most cases, 10 bytes after them. A
        // count of 40 over 3 records keeps 3, because the 10 bytes left do not make a fourth; the
        // cut file ends 20 bytes into its third record and keeps 2.
        const Case cases[] = {
            {"negative count", -1, 2 + 600 * kTargetRecordSize, 0, 1},
            {"500 contacts", 500, 2 + 500 * kTargetRecordSize + 10, 500, 0},
            {"501 contacts", 501, 2 + 501 * kTargetRecordSize + 10, 500, 0},
            {"700 contacts", 700, 2 + 700 * kTargetRecordSize + 10, 500, 0},
            {"2000 contacts", 2000, 2 + 2000 * kTargetRecordSize + 10, 500, 0},
            {"count above the records held", 40, 2 + 3 * kTargetRecordSize + 10, 3, 1},
            {"cut inside the third record", 3, 2 + 2 * kTargetRecordSize + 20, 2, 1},
            {"no count word", 0, 1, 0, 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ContactFixture f;
            Bytes file(c.size, 0);
            // Record k gets id k, so the last id kept equals the number kept. The unknown heading
            // keeps movement vectors out of the test.
            for (std::size_t k = 1; 2 + k * kTargetRecordSize <= c.size; ++k) {
                EncodeTarget(Contact(static_cast<std::int16_t>(k), 1, 15, -1),
                             std::span(file).subspan(2 + (k - 1) * kTargetRecordSize, kTargetRecordSize));
            }
            // The one-byte file has no room for the count word.
            if (c.size >= 2) PutInt16(file, 1, c.count);
            auto t = f.target();
            ReadContactFile(file, t);
            EXPECT_EQ(f.failures, c.failures);
            EXPECT_EQ(f.contacts.count, c.kept);
            // Records past the 500th must not be looked at: with 2000 contacts the highest id seen
            // is still 500.
            EXPECT_EQ(f.highestSeen, c.kept);
            if (c.kept > 0) {
                EXPECT_EQ(f.contacts.entries[static_cast<std::size_t>(c.kept)].Id, c.kept);
            }
        }
    }
}

TEST(Contacts, AppendingStopsAtTheTablesEnd) {
    ContactFixture f;
    // One entry below the capacity of 500, so the first append takes the last place and the second
    // finds the table full.
    f.contacts.count = 499;
    auto t = f.target();
    EXPECT_TRUE(AppendContact(Contact(5, 0, 0, -1), t));
    EXPECT_FALSE(AppendContact(Contact(6, 0, 0, -1), t));
    EXPECT_EQ(f.contacts.count, 500);
    EXPECT_EQ(f.contacts.entries[500].Id, 5);
    EXPECT_EQ(f.failures, 0) << "a contact left out of a full table is no failure";
}

TEST(Contacts, ShipsOnPlanetsAreMarked) {
    ShipTable ships{};
    PlanetTable planets{};
    planets[1] = PlanetEntry{.X = 1000, .Y = 1000};
    planets[500] = PlanetEntry{.X = 2000, .Y = 1500};
    // The mark is 2 for a ship of player 3, whose view is asked for, and 1 for another known
    // owner. Ship 3 misses its planet by one unit in y and stays unmarked, so the position must
    // match exactly.
    ships[1] = ShipEntry{.X = 1000, .Y = 1000, .Owner = 3};
    ships[2] = ShipEntry{.X = 2000, .Y = 1500, .Owner = 4};
    ships[3] = ShipEntry{.X = 2000, .Y = 1501, .Owner = 3};
    ships[999] = ShipEntry{.X = 1000, .Y = 1000, .Owner = 0};  // unknown owner: not marked
    MarkShipsOnPlanets(ships, planets, 3);
    EXPECT_EQ(ships[1].AtPlanetMark, 2);
    EXPECT_EQ(ships[2].AtPlanetMark, 1);
    EXPECT_EQ(ships[3].AtPlanetMark, 0);
    EXPECT_EQ(ships[999].AtPlanetMark, 0);
}

class ShipLookupTest : public ::testing::Test {
protected:
    // Ship 8 has two contacts that differ in name and hull, to show which one is used. Ship 10
    // belongs to the player but the record reader returns nothing for it, which forces the step
    // down to its contact.
    void SetUp() override {
        ships[4].Owner = 3;   // own ship with a record
        ships[8].Owner = 6;   // foreign, seen twice as a contact
        ships[9].Owner = 6;   // foreign, not seen
        ships[10].Owner = 3;  // own owner but no record
        own.Id = 4;
        own.Hull = 44;
        own.Name = "  MY SHIP           ";
        contacts.count = 3;
        contacts.entries[1] = Contact(8, 0, 45, -1);
        contacts.entries[2] = Contact(10, 0, 15, -1);
        contacts.entries[3] = Contact(8, 0, 12, -1);
        contacts.entries[3].Name = "NOVA II             ";
    }
    // Player 3 is the viewer. The callbacks refer to this fixture, and the record reader knows
    // ship 4 alone.
    ShipLookup lookup() {
        return {ships, contacts, 3,
                [this](std::int16_t id) -> std::optional<ShipRecord> {
                    ++reads;
                    return id == 4 ? std::optional(own) : std::nullopt;
                },
                [](std::int16_t owner) { return owner == 6 ? std::string("Racial 6") : std::string("Unknown"); }};
    }
    ShipTable ships{};
    ContactTable contacts;
    ShipRecord own;
    int reads = 0;
};

TEST_F(ShipLookupTest, NamesOwnAndForeignShips) {
    EXPECT_EQ(ShipNameOf(lookup(), 4), "  MY SHIP           ");
    EXPECT_EQ(ShipNameOf(lookup(), 8), "NOVA II             ");  // the last contact wins
    EXPECT_EQ(ShipNameOf(lookup(), 9), "Racial 6 Ship");
    EXPECT_EQ(ShipNameOf(lookup(), 0), "Unknown Ship");
    EXPECT_EQ(ShipNameOf(lookup(), 10), "NOVA                ");  // own owner without a record: its contact
    EXPECT_EQ(ShipNameOf(lookup(), 2000), "Unknown Ship");
    // The display name drops leading blanks and is padded to 20 characters again, whereas
    // ShipNameOf returns the stored text unchanged. A ship with neither record nor contact
    // displays as 20 blanks instead of the made-up owner name.
    EXPECT_EQ(ShipDisplayNameOf(lookup(), 4), "MY SHIP             ");
    EXPECT_EQ(ShipDisplayNameOf(lookup(), 9), std::string(20, ' '));
    EXPECT_EQ(ShipDisplayNameOf(lookup(), 8), "NOVA II             ");
    EXPECT_EQ(ShipOwnerOf(lookup(), 8), 6);
    // An id outside the table gives owner 0, the same as an unknown owner, instead of indexing the
    // table.
    EXPECT_EQ(ShipOwnerOf(lookup(), -1), 0);
}

TEST_F(ShipLookupTest, DoubleSpeedHulls) {
    EXPECT_TRUE(ShipHasDoubleSpeedHullOf(lookup(), 4));   // own record, hull 44
    // The first contact of ship 8 has hull 45, a double-speed hull, so taking the first match
    // would turn this answer round.
    EXPECT_FALSE(ShipHasDoubleSpeedHullOf(lookup(), 8));  // last contact has hull 12
    EXPECT_FALSE(ShipHasDoubleSpeedHullOf(lookup(), 9));
}

}  // namespace
}  // namespace vk
