/*
 * Feeds the readers of the two map object files with files built in memory and checks the tables
 * they fill. MapFixture passes the bytes on, holds the tables and counts the failures reported
 * through a callback. The second file continues the object table of the first from slot 101. The
 * last part needs no files: it places minefields and planets directly, lets AssignMinefieldCodesTo
 * hand out friendly codes, and compares the result with a plain search over all planets. Table
 * slots and ids count from 1.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "store/map_objects.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

using test::ExtraObjectFile;
using test::MapObjectFile;

// The tables one map file is read into, with a counter for reported failures. Several reads may
// share a fixture, and then they work on the same tables. The hull memory has one entry more than
// the highest ship id so that an id can be its index.
struct MapFixture {
    ShipTable ships{};
    ContactTable contacts;
    MapObjects objects;
    std::vector<std::uint8_t> hullMemory = std::vector<std::uint8_t>(kMaxShipId + 1, 0);
    std::int16_t highestSeen = 0;
    int failures = 0;

    void readKore(const Bytes& file) {
        // The target hands the reader the fixture's own tables, so ships, contacts, hulls and the
        // highest id seen can be checked here after the read.
        ContactLoadTarget target{ships, contacts, hullMemory, {}, highestSeen, [this] { ++failures; }};
        ReadMapObjectFile(file, objects, target);
    }
    void readSkore(const Bytes& file) { ReadExtraObjectFile(file, objects, [this] { ++failures; }); }
};

// An object with every field filled. The unused fields get different non-zero numbers, so the
// comparison after encoding and decoding notices if one is lost or swapped. The texts are padded
// to their full length because that is how they come back from a record.
UfoRecord Ufo(std::int16_t colour, std::int16_t x, std::int16_t y, std::int16_t warp, std::int16_t heading) {
    UfoRecord u;
    u.Colour = colour;
    u.Name = PadText("Object", kUfoTextLength);
    u.Info1 = PadText("info one", kUfoTextLength);
    u.Info2 = PadText("info two", kUfoTextLength);
    u.X = x;
    u.Y = y;
    u.Warp = warp;
    u.Heading = heading;
    u.Unused1 = 7;
    u.Unused2 = 8;
    u.Radius = 25;
    u.Unused3 = 9;
    return u;
}

// Positions in a record count from 1: the colour takes bytes 1 and 2, three texts of 20 follow,
// and the numbers go on from 63. The first two unused numbers are not checked by position, only by
// the decoded record being equal.
TEST(MapObjects, RecordLayouts) {
    const UfoRecord u = Ufo(3, 1000, 2000, 4, 90);
    std::array<std::uint8_t, kUfoRecordSize> bytes{};
    EncodeUfo(u, bytes);
    EXPECT_EQ(GetInt16(bytes, 1), 3);
    EXPECT_EQ(GetText(bytes, 3, 20), u.Name);
    EXPECT_EQ(GetText(bytes, 23, 20), u.Info1);
    EXPECT_EQ(GetText(bytes, 43, 20), u.Info2);
    EXPECT_EQ(GetInt16(bytes, 63), 1000);
    EXPECT_EQ(GetInt16(bytes, 65), 2000);
    EXPECT_EQ(GetInt16(bytes, 67), 4);
    EXPECT_EQ(GetInt16(bytes, 69), 90);
    EXPECT_EQ(GetInt16(bytes, 75), 25);
    EXPECT_EQ(GetInt16(bytes, 77), 9);
    EXPECT_EQ(DecodeUfo(bytes), u);

    std::array<std::uint8_t, kIonStormRecordSize> storm{};
    // Only the first six numbers of a storm are stored, low byte first, which makes 12 bytes. The
    // last two are its movement, worked out when the file is read. In the same way a minefield's
    // friendly code is not part of its 8 bytes.
    EncodeIonStorm({1, 2, 3, 4, 5, 6, 0, 0}, storm);
    EXPECT_EQ(storm, (std::array<std::uint8_t, 12>{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}));
    std::array<std::uint8_t, kMinefieldRecordSize> field{};
    EncodeMinefield({-1, 2, 3, 12, "   "}, field);
    EXPECT_EQ(field, (std::array<std::uint8_t, 8>{0xFF, 0xFF, 2, 0, 3, 0, 12, 0}));
}

TEST(MapObjects, MinefieldsAreClampedAndCounted) {
    MapObjectFile kore;
    kore.minefields[1] = {-5, 12000, 3500, 3, "   "};
    kore.minefields[2] = {100, 200, 30, 13, "   "};    // owner out of range: empty
    kore.minefields[7] = {300, 400, 40, 12, "   "};    // web mines
    kore.minefields[9] = {300, 400, 40, 0, "   "};     // no owner: not counted
    MapFixture f;
    f.readKore(kore.bytes());
    // Position and radius are moved to the nearest limit: -5 to 0, 12000 to 10000 and 3500 to
    // 3000. An owner outside its range is treated differently and empties the whole record.
    EXPECT_EQ(f.objects.minefields[1], (MinefieldRecord{0, 10000, 3000, 3, "   "}));
    EXPECT_EQ(f.objects.minefields[2], (MinefieldRecord{0, 0, 0, 0, "   "}));
    EXPECT_EQ(f.objects.minefields[7].Owner, 12);
    // The count is the highest slot with an owner, not the number of minefields: slots 1 and 7 are
    // in use and the count is 7.
    EXPECT_EQ(f.objects.minefieldCount, 7);
}

TEST(MapObjects, IonStormsAreCheckedAndMove) {
    MapObjectFile kore;
    kore.ionStorms[1] = {2000, 2000, 100, 50, 4, 90, 0, 0};
    kore.ionStorms[2] = {2000, 2000, 100, 50, 31, 90, 0, 0};   // warp out of range: only the voltage stays
    kore.ionStorms[3] = {2000, 2000, 100, 0, 4, 90, 0, 0};     // no voltage: not counted
    kore.ionStorms[4] = {-3, 20000, 4000, 3001, 2, 45, 0, 0};  // voltage out of range
    kore.ionStorms[5] = {500, 600, 10, 5, 3, 0, 0, 0};
    MapFixture f;
    f.readKore(kore.bytes());
    // The movement is the warp squared along the heading. Warp 4 at heading 90 moves 16 in X and
    // nothing in Y; storm 5, with warp 3 at heading 0, moves 9 in Y.
    EXPECT_EQ(f.objects.ionStorms[1], (IonStormRecord{2000, 2000, 100, 50, 4, 90, 16, 0}));
    EXPECT_EQ(f.objects.ionStorms[2], (IonStormRecord{0, 0, 0, 50, 0, 0, 0, 0}));
    EXPECT_EQ(f.objects.ionStorms[4], (IonStormRecord{0, 0, 0, 3001, 0, 0, 0, 0}));
    EXPECT_EQ(f.objects.ionStorms[5].MoveDy, 9);
    EXPECT_EQ(f.objects.ionStormCount, 5);
    // With storm 5 gone, the same tables are read into again and the count must drop from 5 to 1.
    // Storms 2 and 4 keep a voltage but were refused, so they do not raise it.
    kore.ionStorms.erase(5);
    f.readKore(kore.bytes());
    EXPECT_EQ(f.objects.ionStormCount, 1);
}

TEST(MapObjects, ExplosionsAndObjects) {
    MapObjectFile kore;
    kore.explosions[1] = {100, 200};
    kore.explosions[3] = {0, 200};  // not counted
    kore.explosions[50] = {-1, 11000};
    kore.ufos[1] = Ufo(2, -10, 10001, 60, 90);
    kore.ufos[4] = Ufo(1, 1000, 1000, -60, 0);
    kore.ufos[5] = Ufo(0, 1000, 1000, 3, 0);  // colour 0: slot not in use
    MapFixture f;
    f.readKore(kore.bytes());
    // Slot 50 does not raise the count either: its X of -1 becomes 0, and an explosion at X 0 is
    // not counted although its record is kept.
    EXPECT_EQ(f.objects.explosionCount, 1);
    EXPECT_EQ(f.objects.explosions[50], (ExplosionRecord{0, 10000}));
    const auto& first = f.objects.ufos[1];
    EXPECT_EQ(first.record.X, 0);
    EXPECT_EQ(first.record.Y, 10000);
    // Warp is limited to 54 in both directions, and the movement uses the limited value: 54 * 54 =
    // 2916. Squaring drops the sign, so the object with warp -54 moves forward along its heading
    // too.
    EXPECT_EQ(first.record.Warp, 54);
    EXPECT_EQ(first.MoveDx, 2916);
    EXPECT_EQ(first.MoveDy, 0);
    EXPECT_EQ(f.objects.ufos[4].record.Warp, -54);
    EXPECT_EQ(f.objects.ufos[4].MoveDy, 2916);  // warp squared
    // The highest slot with a colour counts, so the gap at slots 2 and 3 does not matter.
    EXPECT_EQ(f.objects.ufoCount, 4);
}

TEST(MapObjects, EmptyOrMissingFileGivesEmptyTables) {
    MapFixture f;
    // A file without bytes is an ordinary case and not a failure: the reader returns with all
    // counts at zero.
    f.readKore({});
    EXPECT_EQ(f.objects.minefieldCount, 0);
    EXPECT_EQ(f.objects.ionStormCount, 0);
    EXPECT_EQ(f.objects.explosionCount, 0);
    EXPECT_EQ(f.objects.ufoCount, 0);
    EXPECT_EQ(f.contacts.count, 0);
    EXPECT_EQ(f.failures, 0);
}

// A contact whose numbers are all within their ranges, so a test only changes the fields it wants
// refused.
TargetRecord Extra(std::int16_t id, std::string name) {
    TargetRecord t;
    t.Id = id;
    t.Owner = 4;
    t.Warp = 6;
    t.X = 1500;
    t.Y = 1600;
    t.Hull = 30;
    t.Heading = 90;
    t.Name = PadText(name, kShipNameLength);
    return t;
}

TEST(MapObjects, ExtraContactsFollowTheContactFile) {
    MapObjectFile kore;
    kore.extraContacts = {Extra(400, "ALPHA"), Extra(401, "BETA"), Extra(402, "GAMMA")};
    // Every number of this contact except the hull is out of range. Such a number becomes 0 and is
    // not moved to the nearest limit as in the other tables, while the hull and the name stay.
    TargetRecord wild = Extra(1500, "WILD");
    wild.Owner = 13;
    wild.Warp = 10;
    wild.X = 6000;
    wild.Y = -5001;
    wild.Heading = 361;
    kore.extraContacts.push_back(wild);
    MapFixture f;
    // Ten contacts are taken as already loaded, so the four from this file must go to slots 11 to
    // 14.
    f.contacts.count = 10;
    f.readKore(kore.bytes());
    EXPECT_EQ(f.failures, 0);
    ASSERT_EQ(f.contacts.count, 14);
    EXPECT_EQ(f.contacts.entries[11].Name, PadText("ALPHA", 20));  // unscrambled
    EXPECT_EQ(f.contacts.entries[13].Id, 402);
    EXPECT_EQ(f.contacts.entries[14], (TargetRecord{0, 0, 0, 0, 0, 30, 0, PadText("WILD", 20)}));
    // The contact with id 1500 takes a slot but must not raise the highest id seen.
    EXPECT_EQ(f.highestSeen, 402);
    // A contact with a valid id also fills the ship table: warp 6 at heading 90 gives 36 in X.
    EXPECT_EQ(f.ships[401].WaypointDx, 36);
    EXPECT_EQ(f.hullMemory[402], 30);
}

TEST(MapObjects, ExtraContactCountsOutsideTheirRangeAddNothing) {
    // The file holds one good contact each time, so it is the announced count alone that keeps it
    // out. A count of this kind is not reported as a failure.
    for (const std::int32_t announced : {0, 451, -3}) {
        MapObjectFile kore;
        kore.extraContacts = {Extra(400, "ALPHA")};
        kore.announcedContacts = announced;
        MapFixture f;
        f.readKore(kore.bytes());
        EXPECT_EQ(f.contacts.count, 0) << announced;
        EXPECT_EQ(f.failures, 0);
    }
}

TEST(MapObjects, ExtraContactsAreReadAsFarAsTheFileHoldsThem) {
    MapObjectFile kore;
    kore.extraContacts = {Extra(400, "ALPHA"), Extra(401, "BETA")};
    // Five are announced and two are there: the reader takes the whole records it finds and stops.
    kore.announcedContacts = 5;
    MapFixture f;
    f.readKore(kore.bytes());
    EXPECT_EQ(f.contacts.count, 2);
    EXPECT_EQ(f.contacts.entries[2].Id, 401);
    Bytes cut = kore.bytes();
    cut.resize(cut.size() - 1);  // the second record is no longer whole
    MapFixture g;
    g.readKore(cut);
    EXPECT_EQ(g.contacts.count, 1);
}

// The contact table keeps its first 500: the extra contacts beyond it are
// left out, and that is no failure.
TEST(MapObjects, ExtraContactsBeyondTheContactTableAreLeftOut) {
    MapObjectFile kore;
    kore.extraContacts = {Extra(400, "A"), Extra(401, "B"), Extra(402, "C")};
    MapFixture f;
    // Leaves room for one contact, so of the three in the file only id 400 gets in.
    f.contacts.count = 499;
    f.readKore(kore.bytes());
    EXPECT_EQ(f.contacts.count, 500);
    EXPECT_EQ(f.contacts.entries[500].Id, 400);
    EXPECT_EQ(f.failures, 0);
}

TEST(MapObjects, ExtraObjectFile) {
    {
        SCOPED_TRACE("101 objects in a short file are read");
        ExtraObjectFile skore;
        skore.objects = {Ufo(6, 100, 200, 2, 90)};
        const Bytes bytes = skore.bytes();
        // A head of 105 bytes and one record of 78.
        EXPECT_EQ(bytes.size(), 183u);
        MapFixture f;
        // The first file left three objects, yet the new one goes to slot 101 and the count jumps
        // there. The second file does not append to the end of the first.
        f.objects.ufoCount = 3;
        f.readSkore(bytes);
        EXPECT_EQ(f.objects.ufoCount, 101);
        EXPECT_EQ(f.objects.ufos[101].record.Colour, 6);
        EXPECT_EQ(f.objects.ufos[101].MoveDx, 4);
    }
    {
        SCOPED_TRACE("102 objects");
        ExtraObjectFile skore;
        skore.objects = {Ufo(6, 100, 200, 2, 90), Ufo(7, 300, 20000, 1, 0)};
        MapFixture f;
        f.readSkore(skore.bytes());
        EXPECT_EQ(f.objects.ufoCount, 102);
        EXPECT_EQ(f.objects.ufos[102].record.Y, 10000);
    }
    {
        // Damaged counts keep the whole records the table allows and fail the step.
        struct Case { const char* what; std::int16_t announced; int objects; std::size_t size; int kept; };
        // The announced number includes the 100 slots of the first file. 105 announced means five
        // objects, and with three held the count ends at 103. The cut file has 105 + 156 + 40
        // bytes, so two records are whole and the third is dropped. With 901 objects the last
        // finds no slot. A size of 0 leaves the file uncut.
        const Case cases[] = {
            {"105 announced, 3 held", 105, 3, 0, 103},
            {"cut inside the third object", 103, 3, 105 + 78 * 2 + 40, 102},
            {"1001 objects", 1001, 901, 0, 1000},
            {"far more than the table", 30000, 902, 0, 1000},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ExtraObjectFile skore;
            skore.objects.assign(static_cast<std::size_t>(c.objects), Ufo(6, 100, 200, 2, 90));
            skore.announced = c.announced;
            Bytes bytes = skore.bytes();
            if (c.size > 0) bytes.resize(c.size);
            MapFixture f;
            f.readSkore(bytes);
            // One failure for the file, however many records are missing or left over.
            EXPECT_EQ(f.failures, 1);
            EXPECT_EQ(f.objects.ufoCount, c.kept);
            // The last object kept must be complete, with its movement worked out: warp 2 gives 4.
            EXPECT_EQ(f.objects.ufos[static_cast<std::size_t>(c.kept)].MoveDx, 4);
        }
    }
    {
        SCOPED_TRACE("another tag or no objects beyond 100");
        ExtraObjectFile wrongTag;
        wrongTag.tag = "no000";
        wrongTag.objects = {Ufo(6, 100, 200, 2, 90)};
        ExtraObjectFile hundred;
        hundred.minimumSize = 400;
        // The three files are read into one fixture, so a zero count at the end shows that none of
        // them added anything.
        MapFixture f;
        f.readSkore(wrongTag.bytes());
        f.readSkore(hundred.bytes());
        f.readSkore({});
        EXPECT_EQ(f.objects.ufoCount, 0);
        EXPECT_EQ(f.failures, 0);
    }
    {
        SCOPED_TRACE("a full table of 1000 objects");
        ExtraObjectFile skore;
        // The 900 objects fill slots 101 to 1000 exactly. This is the last size without a failure;
        // one object more is among the damaged cases above.
        skore.objects.assign(900, Ufo(1, 10, 10, 0, 0));
        MapFixture f;
        f.readSkore(skore.bytes());
        EXPECT_EQ(f.failures, 0);
        EXPECT_EQ(f.objects.ufoCount, 1000);
    }
}

// Planets and minefields on a line, so the distances can be read off the X values. Each code names
// the planet it came from, and the calls that fetch codes are counted by planet.
class MinefieldCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        planets[10] = PlanetEntry{.X = 1000, .Y = 1000, .Owner = 3, .PlanetRecordIndex = 1};
        planets[11] = PlanetEntry{.X = 1100, .Y = 1000, .Owner = 3, .PlanetRecordIndex = 2};
        planets[12] = PlanetEntry{.X = 1050, .Y = 1000, .Owner = 4, .PlanetRecordIndex = 0};  // not ours
        planets[13] = PlanetEntry{.X = 3000, .Y = 3000, .Owner = 7, .PlanetRecordIndex = 3};
        // Planet 12 is only 10 away but belongs to another race, so planet 10 at 40 wins over
        // planet 11 at 60.
        objects.minefields[1] = {1040, 1000, 10, 3, "   "};   // nearest own: 10
        objects.minefields[2] = {1050, 1000, 10, 3, "   "};   // tie: the first planet reached wins
        objects.minefields[3] = {1090, 1000, 10, 3, "   "};   // 11
        objects.minefields[4] = {1000, 1000, 10, 4, "old"};   // another race's: untouched
        objects.minefields[5] = {3000, 3000, 10, 12, "web"};  // web mines
    }
    void assign(std::int16_t race) {
        AssignMinefieldCodesTo(objects, planets, race, [this](std::int16_t id) {
            ++reads[id];
            return "c" + std::to_string(id);
        });
    }
    PlanetTable planets{};
    MapObjects objects;
    std::map<std::int16_t, int> reads;
};

TEST_F(MinefieldCodeTest, OwnMinefieldsTakeTheNearestOwnPlanetsCode) {
    assign(3);
    EXPECT_EQ(objects.minefields[1].FriendlyCode, "c10");
    EXPECT_EQ(objects.minefields[2].FriendlyCode, "c10");
    EXPECT_EQ(objects.minefields[3].FriendlyCode, "c11");
    EXPECT_EQ(objects.minefields[4].FriendlyCode, "old");
    EXPECT_EQ(objects.minefields[5].FriendlyCode, "web");
    // Two minefields take their code from planet 10, but it is fetched only once.
    EXPECT_EQ(reads, (std::map<std::int16_t, int>{{10, 1}, {11, 1}}));  // each planet read once
}

TEST_F(MinefieldCodeTest, WebMinesBelongToRaceSeven) {
    assign(7);
    EXPECT_EQ(objects.minefields[5].FriendlyCode, "c13");
    EXPECT_EQ(objects.minefields[1].FriendlyCode, "   ");
}

TEST_F(MinefieldCodeTest, FarOrMissingPlanetsLeaveTheCode) {
    // From here the own planets, moved to X -10000, are 20000 away in X and 9000 in Y. That is
    // 481000000 squared, beyond the limit of 200000000 used in the plain search below.
    objects.minefields[1] = {10000, 10000, 10, 3, "xyz"};  // farther than the search reaches
    planets[10].X = -10000;
    planets[11].X = -10000;
    assign(3);
    EXPECT_EQ(objects.minefields[1].FriendlyCode, "xyz");
    // Planet 11 no longer has an owner, which leaves planet 10 as the nearest own one. It has no
    // record to take a code from, and the minefield must keep its code.
    planets[11].Owner = 0;
    planets[10].X = 1000;
    objects.minefields[3].FriendlyCode = "kpt";
    planets[10].PlanetRecordIndex = 0;
    assign(3);
    EXPECT_EQ(objects.minefields[3].FriendlyCode, "kpt");  // nearest own has no record
}

// The nearest own planet by trying every own planet for every minefield, in
// id order: what the search must give on any universe.
std::map<int, std::string> CodesByTryingEveryPlanet(const MapObjects& objects, const PlanetTable& planets,
                                                    std::int16_t race) {
    // Holds only the minefields that are due a code, so a missing entry means the code must stay
    // as it was.
    std::map<int, std::string> codes;
    for (int m = 1; m <= kMaxMinefields; ++m) {
        const auto& field = objects.minefields[static_cast<std::size_t>(m)];
        if (race == 0 || !(field.Owner == race || (field.Owner == 12 && race == 7))) continue;
        // The square of the diagonal of a map of 10000 by 10000. The comparison is strict, so a
        // planet at exactly this distance is not taken, and of several at equal distance the
        // lowest id stays.
        std::int64_t best = 200000000;
        int nearest = 0;
        for (int id = 1; id <= kMaxPlanetId; ++id) {
            const auto& planet = planets[static_cast<std::size_t>(id)];
            if (planet.Owner != race) continue;
            // Squares are formed in 64 bits because planets may lie far off the map: a difference
            // of 50000 squared no longer fits in 32 signed bits.
            const std::int64_t dx = planet.X - field.X;
            const std::int64_t dy = planet.Y - field.Y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                nearest = id;
            }
        }
        // The record is checked after the nearest planet is chosen. Checked earlier, the search
        // would pass on to the next planet and give a code where none is due.
        if (nearest > 0 && planets[static_cast<std::size_t>(nearest)].PlanetRecordIndex > 0)
            codes[m] = "c" + std::to_string(nearest);
    }
    return codes;
}

// Full tables of minefields and planets drawn at random on a small map, so
// that many planets stand at equal distances from a field, some on one
// point, some far off the map; some planets without an own record.
TEST(MinefieldCodeSearchTest, GivesWhatTryingEveryPlanetGivesOnFullTables) {
    // A fixed seed, so a round that fails comes up again with the same tables when the test is
    // repeated with the same library.
    std::mt19937 random(20261216);
    const auto draw = [&](int low, int high) {
        return static_cast<std::int16_t>(std::uniform_int_distribution<int>(low, high)(random));
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Race 7 has every fourth round for certain, because only there do web mines take codes.
        const std::int16_t race = round % 4 == 0 ? 7 : draw(1, 11);
        // With a spread of 20 there are just 441 points on the map, so ties and shared points are
        // common; with 10000 the planets lie far apart and ties are rare.
        const int spread = round % 3 == 0 ? 20 : (round % 3 == 1 ? 400 : 10000);
        PlanetTable planets{};
        for (int id = 1; id <= kMaxPlanetId; ++id) {
            auto& planet = planets[static_cast<std::size_t>(id)];
            planet.X = draw(0, spread);
            planet.Y = draw(0, spread);
            if (id % 50 == 0) planet.X = draw(-20000, 20000);
            planet.Owner = draw(0, 3) == 0 ? draw(1, 11) : race;
            planet.PlanetRecordIndex = draw(0, 9) == 0 ? 0 : static_cast<std::int16_t>(id);
        }
        MapObjects objects;
        for (int m = 1; m <= kMaxMinefields; ++m) {
            // About one field in five gets any owner, none included; the others are split between
            // the race itself and web mines.
            const std::int16_t owner = draw(0, 4) == 0 ? draw(0, 12) : (draw(0, 1) ? race : std::int16_t{12});
            objects.minefields[static_cast<std::size_t>(m)] = {draw(0, spread), draw(0, spread), 10, owner, "   "};
        }
        AssignMinefieldCodesTo(objects, planets, race, [](std::int16_t id) { return "c" + std::to_string(id); });
        std::map<int, std::string> given;
        // Only fields whose blanks were replaced are collected, so a code handed out without cause
        // makes the maps differ just as a missing one does.
        for (int m = 1; m <= kMaxMinefields; ++m)
            if (objects.minefields[static_cast<std::size_t>(m)].FriendlyCode != "   ")
                given[m] = objects.minefields[static_cast<std::size_t>(m)].FriendlyCode;
        // The plain search can run after the assignment because it looks at owners and positions
        // and never at the codes.
        EXPECT_EQ(given, CodesByTryingEveryPlanet(objects, planets, race));
    }
}

}  // namespace
}  // namespace vk
