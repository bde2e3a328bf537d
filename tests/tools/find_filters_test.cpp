/*
 * Checks the finder, which lists planets, starbases, ships and map objects whole through ListAll
 * or by a numbered filter through Search. Two builders lay out small universes whose coordinates
 * and stocks sit on or beside the limits of the filters. A test loads one of them through
 * LoadedUniverse, then creates a Finder that reads the loaded records, and compares the listing's
 * texts or ids in order. Filter numbers start at 1, so filter n goes with entry n - 1 of
 * FilterTexts.
 */
#include "tools/find_filters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/bytes.h"
#include "store/notes_auto.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

using test::LoadedUniverse;
using test::Universe;

// The race that owns the planets and ships in most tests here. Expected texts such as "The Empire
// of Race 3" and the filters 3 + race for mines and 9 + race for ships depend on it, so a new
// value means new expectations.
constexpr int kFilterPlayer = 3;

// A sum such as p10.X + 90 is an int, and brace initialisation refuses to narrow an int variable
// or sum to a 16-bit field, so the cast has to be explicit.
std::int16_t FilterI16(int v) { return static_cast<std::int16_t>(v); }

// Keeps the order of the listing, so a comparison with its result checks the sorting as well as
// the selection.
std::vector<int> Ids(const FindListing& listing) {
    std::vector<int> ids;
    for (const auto& e : listing.entries) ids.push_back(e.id);
    return ids;
}

// The line texts in listing order; these also show whether the number stands before or after the
// name.
std::vector<std::string> Texts(const FindListing& listing) {
    std::vector<std::string> texts;
    for (const auto& e : listing.entries) texts.push_back(e.text);
    return texts;
}

// A finder over the program's loaded race.
struct Finder {
    // Declared before world because members are initialised in declaration order and the
    // initializer of world reads records. CurrentRecords() is called on construction, so the
    // LoadedUniverse has to exist before the Finder.
    FindRecords records{CurrentRecords()};
    FindWorld world = LoadedFindWorld(records);
};

// --- map objects ------------------------------------------------------------------

// Own planets 10 and 20, own ships 1 and 600 (an id above 500), and
// explosions, storms and minefields around them.
Universe MapObjectUniverse(int race = kFilterPlayer) {
    // The race owns the planets, the ships and minefield 1, so passing 7 turns the same layout
    // into one seen by the race that web mines belong to.
    Universe u(race);
    u.addPlanet(10);
    u.addPlanet(20);
    const auto p10 = u.planetPosition(10);
    u.addShip(1, 1500, 1500);
    u.addShip(600, 3000, 3000);
    auto& m = *u.mapObjects;
    // The index is the object's number in the listings: slot 1 is shown as "( 1 ) Explosion".
    m.explosions[1] = {FilterI16(p10.X + 90), p10.Y};  // 90 from planet 10
    m.explosions[2] = {1599, 1500};               // 99 from ship 1
    m.explosions[3] = {3000, 3250};               // 250 from ship 600
    m.explosions[4] = {0, 5};                      // not present
    m.explosions[5] = {100, 100};                  // far from everything
    m.explosions[6] = {1500, 1600};                // exactly 100 from ship 1
    // The third value is the radius and the fourth the voltage. This storm's centre is 50 from
    // planet 10 and its radius is 60, so the planet is inside.
    m.ionStorms[1] = {p10.X, FilterI16(p10.Y + 50), 60, 50, 0, 0, 0, 0};  // over planet 10
    // Ship 1 is 100 from the centre and the radius is 60, so the storm is near the ship but not
    // over it.
    m.ionStorms[2] = {1500, 1600, 60, 150, 0, 0, 0, 0};              // 100 from ship 1
    m.ionStorms[3] = {3000, 3000, 10, 300, 0, 0, 0, 0};              // over ship 600
    m.ionStorms[4] = {2000, 2000, 40, 0, 0, 0, 0, 0};                // no voltage: not present
    // Position, radius and owner. Ship 1 is at the centre of this field, which must still not
    // count as a threat because the field belongs to the player.
    m.minefields[1] = {1500, 1500, 50, FilterI16(race), "   "};
    // The offset of 30 and 40 from ship 1 makes a distance of 50, equal to the radius, so this
    // entry fixes that the edge belongs to the field.
    m.minefields[2] = {1530, 1540, 50, 12, "   "};  // web mines; ship 1 exactly on its edge
    m.minefields[3] = {3000, 3000, 20, 5, "   "};   // ship 600 inside
    m.minefields[4] = {100, 100, 20, 5, "   "};
    // The only field with owner 7. As it has no radius, a search for the mines of race 7 must come
    // back empty for player 3.
    m.minefields[6] = {200, 200, 0, 7, "   "};      // no radius: not present
    return u;
}

TEST(FindMapObjects, ListAllLinesAndForcedOwners) {
    // Has to stay alive for the whole test, and is therefore a named variable and not a temporary.
    const LoadedUniverse loaded(MapObjectUniverse());
    Finder f;
    // Asks for MyRace and still gets every explosion that is present: explosions have no owner, so
    // the owner choice is overruled. Number 4 is missing because its X is 0.
    EXPECT_EQ(Texts(ListAll(f.world, FindKind::Explosions, OwnerFilter::MyRace, true)),
              (std::vector<std::string>{"( 1 ) Explosion", "( 2 ) Explosion", "( 3 ) Explosion", "( 5 ) Explosion",
                                        "( 6 ) Explosion"}));
    EXPECT_EQ(Texts(ListAll(f.world, FindKind::IonStorms, OwnerFilter::AllRaces, false)),
              (std::vector<std::string>{"( 1 ) Storm v = 50", "( 2 ) Storm v = 150", "( 3 ) Storm v = 300"}));
    // The full list names the owner's empire, whereas Search writes "Racial 3 mine" for the same
    // field. Web mines get their own text in both.
    EXPECT_EQ(Texts(ListAll(f.world, FindKind::Minefields, OwnerFilter::AllRaces, true)),
              (std::vector<std::string>{"( 1 ) The Empire of Race 3", "( 2 ) Web Mine Fields",
                                        "( 3 ) The Empire of Race 5", "( 4 ) The Empire of Race 5"}));
    // For race 3 the web field 2 is not its own, so it goes to the enemy list in the next check.
    // The two lists together give all four present fields.
    EXPECT_EQ(Ids(ListAll(f.world, FindKind::Minefields, OwnerFilter::MyRace, false)), (std::vector<int>{1}));
    EXPECT_EQ(Ids(ListAll(f.world, FindKind::Minefields, OwnerFilter::Enemy, false)), (std::vector<int>{2, 3, 4}));
    // Map objects have no name order.
    EXPECT_FALSE(ListAll(f.world, FindKind::Minefields, OwnerFilter::AllRaces, true).nameOrder);

    // The set-up describes which choices the dialog offers. A forced owner replaces the requested
    // one, and then there is no enemy option to preset.
    const FindSetUp explosions = ListAllSetUp(FindKind::Explosions, OwnerFilter::MyRace);
    EXPECT_EQ(explosions.forcedOwner, OwnerFilter::AllRaces);
    EXPECT_EQ(explosions.raceFrame, false);
    EXPECT_EQ(explosions.enemyOption, std::nullopt);
    EXPECT_EQ(explosions.orderFrame, false);
    // Minefields do have owners, so nothing is forced, the race choice is shown and the enemy
    // option follows the requested filter.
    const FindSetUp mines = ListAllSetUp(FindKind::Minefields, OwnerFilter::Enemy);
    EXPECT_EQ(mines.forcedOwner, std::nullopt);
    EXPECT_EQ(mines.raceFrame, true);
    EXPECT_EQ(mines.enemyOption, true);
    EXPECT_EQ(mines.orderFrame, false);
}

// One search and the complete lines it must give. Since the whole vector is compared, an extra
// object fails the row just like a missing one.
struct FilterRow {
    FindKind kind;
    int filter;
    std::vector<std::string> lines;
};

TEST(FindMapObjects, EveryFilterFindsExactlyItsObjects) {
    const LoadedUniverse loaded(MapObjectUniverse());
    Finder f;
    // The explosion rows fix the limits around ships: filter 2 takes number 2 at distance 99 but
    // not number 6 at exactly 100, while filter 3 reaches to number 3 at 250. For storm 2, filter
    // 4 compares 100² = 10000 with 60² + 100² = 13600 and accepts it, although filter 3, for
    // storms over a ship, does not. Minefield filter 3 leaves out field 1, which holds ship 1 but
    // is the player's own.
    const std::vector<FilterRow> rows{
        {FindKind::Explosions, 2, {"( 2 ) Explosion"}},
        {FindKind::Explosions, 3, {"( 2 ) Explosion", "( 3 ) Explosion", "( 6 ) Explosion"}},
        {FindKind::Explosions, 4, {"( 1 ) Explosion"}},
        {FindKind::Explosions, 5, {"( 1 ) Explosion"}},
        {FindKind::IonStorms, 2, {"( 1 ) Storm v = 50"}},
        {FindKind::IonStorms, 3, {"( 3 ) Storm v = 300"}},
        // R² + 100², not (R + 100)²: storm 2 lies 100 from ship 1.
        {FindKind::IonStorms, 4, {"( 2 ) Storm v = 150", "( 3 ) Storm v = 300"}},
        {FindKind::IonStorms, 5, {"( 1 ) Storm v = 50"}},
        {FindKind::IonStorms, 6, {"( 1 ) Storm v = 50"}},
        {FindKind::IonStorms, 7, {"( 1 ) Storm v = 50"}},
        {FindKind::IonStorms, 8, {"( 1 ) Storm v = 50", "( 2 ) Storm v = 150"}},
        {FindKind::IonStorms, 9, {"( 2 ) Storm v = 150", "( 3 ) Storm v = 300"}},
        {FindKind::IonStorms, 10, {"( 3 ) Storm v = 300"}},
        {FindKind::Minefields, 2, {"( 2 ) Web Mine Fields"}},
        {FindKind::Minefields, 3, {"( 2 ) Web Mine Fields", "( 3 ) Racial 5 mine"}},
        {FindKind::Minefields, 3 + kFilterPlayer, {"( 1 ) Racial 3 mine"}},
        {FindKind::Minefields, 3 + 5, {"( 3 ) Racial 5 mine", "( 4 ) Racial 5 mine"}},
        {FindKind::Minefields, 3 + 7, {}},
    };
    // The trace names the kind and filter of the row, as all rows share one EXPECT line and a
    // failure would otherwise not tell which row it was.
    for (const auto& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(row.kind)) + " filter " + std::to_string(row.filter));
        EXPECT_EQ(Texts(Search(f.world, row.kind, row.filter, false)), row.lines);
    }
}

TEST(FindMapObjects, WebMinesBelongToRaceSeven) {
    // Field 1 takes its owner from the argument and is race 7's by number. Field 2 keeps owner 12
    // and joins it only through the web mine rule.
    const LoadedUniverse loaded(MapObjectUniverse(7));
    Finder f;
    EXPECT_EQ(Ids(ListAll(f.world, FindKind::Minefields, OwnerFilter::MyRace, false)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ids(ListAll(f.world, FindKind::Minefields, OwnerFilter::Enemy, false)), (std::vector<int>{3, 4}));
    // Field 6 also has owner 7, but its radius of 0 keeps it out of this result.
    EXPECT_EQ(Ids(Search(f.world, FindKind::Minefields, 3 + 7, false)), (std::vector<int>{1, 2}));  // "My Mines"
    EXPECT_EQ(Ids(Search(f.world, FindKind::Minefields, 3, false)), (std::vector<int>{3}));          // not a threat
}

TEST(FindMapObjects, FilterTextsFollowThePlayer) {
    // Stands in for the race name lookup. The prefix shows which kind of name was asked for, so an
    // expected "Adj" proves that FilterTexts passes kind 3.
    const auto race = [](int r, int kind) { return (kind == 3 ? "Adj" : "Full") + std::to_string(r); };
    const auto mines = FilterTexts(FindKind::Minefields, 2, race);
    // An ASSERT, because the lines below index the vector and would read past its end if it were
    // shorter. The size is 3 general filters plus 11 races.
    ASSERT_EQ(mines.size(), 14u);
    EXPECT_EQ(mines[0], "All");
    EXPECT_EQ(mines[3], "Adj1 mines");
    // The player's own race loses its name here: race 2 stands at index 3 + 2 - 1 = 4.
    EXPECT_EQ(mines[4], "My Mines");
    EXPECT_EQ(mines[13], "Adj11 mines");
    const auto ships = FilterTexts(FindKind::Ships, 2, race);
    // Nine general filters, twelve race entries at indexes 9 to 20, and two more after them. The
    // minefield list has eleven race entries, so the two layouts can't share one count.
    ASSERT_EQ(ships.size(), 23u);
    EXPECT_EQ(ships[9], "Adj1 Ships");
    EXPECT_EQ(ships[10], "My Ships");
    EXPECT_EQ(ships[20], "Adj12 Ships");  // the race table answers for 12 as it does for any number
    EXPECT_EQ(ships[22], "Enemy next to my ship");
    EXPECT_EQ(FilterTexts(FindKind::Explosions, 2, race)[2], "Less then 300 ly from ship");
    EXPECT_EQ(FilterTexts(FindKind::IonStorms, 2, race).size(), 10u);
    EXPECT_EQ(FilterTexts(FindKind::Planets, 2, race).size(), 12u);
    EXPECT_EQ(FilterTexts(FindKind::Starbases, 2, race).back(), "My ship in orbit");
    // The capital letters differ from kind to kind, so the texts are compared literally.
    EXPECT_EQ(NoMatchText(FindKind::Ships), "Search Results: No matching ships");
    EXPECT_EQ(NoMatchText(FindKind::Minefields), "Search Results: No matching Mines");
    EXPECT_EQ(NoMatchText(FindKind::Explosions), "Search Results: No Matching Explosions");
}

// --- planets, starbases and ships --------------------------------------------------------

// Own planets 10 (starbase building a ship), 20 (starbase, natives), 30, 50
// (starbase), a foreign record of planet 40; own ships 1, 2, 4, 600 and
// foreign ships at and away from them.
Universe RaceUniverse() {
    Universe u(kFilterPlayer);
    // Ships 1 and 4 use hull 1, ship 2 uses hull 2 and ship 600 uses hull 3. Cargo 401 and 400 lie
    // on the two sides of the limit that ship filter 2 applies.
    u.spec.hulls[1].Cargo = 401;
    u.spec.hulls[2].Cargo = 400;
    u.spec.hulls[3].Cargo = 49;
    // Gives the exact position of a planet. The ships meant to be in orbit are placed there.
    const auto at = [&](int planet) { return u.planetPosition(FilterI16(planet)); };

    auto& p10 = u.addPlanet(10);
    // Ten defense posts keep this planet detectible, while planet 50 with 15 is not.
    p10.DefensePosts = 10, p10.Factories = 20, p10.Mines = 10, p10.Colonists = 150, p10.Megacredits = 30;
    p10.Supplies = 5, p10.NativeHappiness = 80, p10.ColonistHappiness = 90, p10.ColonistTax = 7;
    auto& p20 = u.addPlanet(20);
    // 200 mines for 200 clans is the full number, so this planet must not appear under "needs
    // mines". It is the only own planet given natives, and their happiness of 60 puts it under
    // unhappy natives.
    p20.DefensePosts = 20, p20.Factories = 110, p20.Mines = 200, p20.Colonists = 200, p20.Megacredits = 10;
    p20.Supplies = 10, p20.Natives = 5000, p20.NativeRace = 4, p20.NativeHappiness = 60;
    p20.ColonistHappiness = 70, p20.ColonistTax = 0, p20.NativeTax = 11;
    auto& p30 = u.addPlanet(30);
    // One clan more than planet 20, to step just over the point where 200 clans hold 200 mines.
    // The planet has no starbase, but minerals and money for one.
    p30.DefensePosts = 0, p30.Factories = 10, p30.Mines = 30, p30.Colonists = 201, p30.Megacredits = 500;
    p30.Supplies = 400, p30.Tritanium = 402, p30.Duranium = 120, p30.Molybdenum = 340;
    // The native tax of 11 has no natives to apply to; the colonist tax of 11 is what puts this
    // planet under high taxes.
    p30.NativeHappiness = 100, p30.ColonistHappiness = 50, p30.ColonistTax = 11, p30.NativeTax = 11;
    // A record with a foreign owner. Planet and starbase searches are restricted to the player's
    // own, so 40 must not turn up in them.
    u.addPlanet(40).Owner = 5;
    auto& p50 = u.addPlanet(50);
    // With 300 clans, 210 mines are already enough, and the colonist tax of exactly 5 is not under
    // 5%.
    p50.DefensePosts = 15, p50.Factories = 0, p50.Mines = 210, p50.Colonists = 300, p50.Megacredits = 3;
    p50.Supplies = 1, p50.NativeHappiness = 70, p50.ColonistHappiness = 70, p50.ColonistTax = 5;
    // A hull slot other than 0 marks a ship under construction. The other two bases keep the
    // default and form the opposite group.
    u.addStarbase(10).BuildOrder.HullSlot = 2;
    u.addStarbase(20);
    u.addStarbase(50);

    auto& s1 = u.addShip(1, at(10).X, at(10).Y, 1);  // an empty freighter on planet 10
    s1.TorpedoLaunchers = 4, s1.FriendlyCode = "AAA", s1.Warp = 0, s1.Neutronium = 0;
    auto& s2 = u.addShip(2, at(20).X, at(20).Y, 2);
    // The same friendly code as ship 1 in lower case, for the filter that accepts "AAA" only.
    s2.TorpedoLaunchers = 4, s2.FriendlyCode = "aaa", s2.WaypointDx = 10;
    // The one own ship away from the planets, so the filter that finds 1, 2 and 600 must leave it
    // out.
    auto& s4 = u.addShip(4, 100, 200, 1);
    s4.BeamCount = 5, s4.FighterBays = 5, s4.Supplies = 9, s4.Warp = 0;
    auto& s600 = u.addShip(600, at(40).X, at(40).Y, 3);
    s600.FriendlyCode = "123";
    s600.Warp = 9;
    // Enters the own ships in the position table as well. It loops over u.ships and so has to run
    // after the last addShip.
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 100});

    // These foreign ships have a position but no record of their own. Their listing text can
    // therefore come only from the owner number.
    u.setPosition(200, {at(20).X, at(20).Y, 6, 100});  // enemy over own planet 20, beside ship 2
    u.setPosition(301, {at(40).X, at(40).Y, 5, 100});  // at the foreign planet 40, beside ship 600
    // Owner 12 is listed as "Unknown Ship", yet filter 9 + 12 still finds it.
    u.setPosition(400, {3000, 3000, 12, 100});
    u.setPosition(401, {3300, 3300, 4, 100});
    u.setPosition(500, {at(10).X, at(10).Y, 6, 100});  // beside ship 1 on own planet 10
    // The contact supplies a name for ship 500, which is why it is listed as "CONTACT 500" and not
    // as "Racial 6 Ship".
    u.addContact(500, 6, at(10).X, at(10).Y);
    return u;
}

TEST(FindRaceObjects, ListAllLinesInBothOrders) {
    const LoadedUniverse loaded(RaceUniverse());
    Finder f;
    const FindListing own = ListAll(f.world, FindKind::Planets, OwnerFilter::MyRace, false);
    EXPECT_EQ(Texts(own), (std::vector<std::string>{"( 10 ) Planet 10", "( 20 ) Planet 20", "( 30 ) Planet 30",
                                                     "( 50 ) Planet 50"}));
    // All planet numbers are listed, not only the five with a record in this universe.
    EXPECT_EQ(ListAll(f.world, FindKind::Planets, OwnerFilter::AllRaces, false).entries.size(), 500u);
    const FindListing byName = ListAll(f.world, FindKind::Starbases, OwnerFilter::AllRaces, true);
    EXPECT_TRUE(byName.nameOrder);
    EXPECT_EQ(Texts(byName), (std::vector<std::string>{"Planet 10( 10 )", "Planet 20( 20 )", "Planet 50( 50 )"}));

    const FindListing ships = ListAll(f.world, FindKind::Ships, OwnerFilter::AllRaces, false);
    // Own and foreign ships come merged in one ascending sequence: 600 stands after the foreign
    // 500.
    EXPECT_EQ(Ids(ships), (std::vector<int>{1, 2, 4, 200, 301, 400, 401, 500, 600}));
    // The padding of the stored name stays in the text. Made-up names such as "Racial 6 Ship" have
    // none.
    EXPECT_EQ(ships.entries[0].text, "( 1 ) SHIP 1              ");
    EXPECT_EQ(ships.entries[3].text, "( 200 ) Racial 6 Ship");
    EXPECT_EQ(ships.entries[5].text, "( 400 ) Unknown Ship");
    EXPECT_EQ(ships.entries[7].text, "( 500 ) CONTACT 500         ");
    EXPECT_EQ(Ids(ListAll(f.world, FindKind::Ships, OwnerFilter::MyRace, false)), (std::vector<int>{1, 2, 4, 600}));
    EXPECT_EQ(Ids(ListAll(f.world, FindKind::Ships, OwnerFilter::Enemy, false)),
              (std::vector<int>{200, 301, 400, 401, 500}));
    // In name order the number follows the name, and made-up names are sorted together with the
    // real ones.
    const FindListing sorted = ListAll(f.world, FindKind::Ships, OwnerFilter::AllRaces, true);
    EXPECT_EQ(sorted.entries.front().text, "CONTACT 500         ( 500 )");
    EXPECT_EQ(sorted.entries.back().text, "Unknown Ship( 400 )");
}

TEST(FindRaceObjects, NameOrderIgnoresCaseAndKeepsEachId) {
    Universe u = RaceUniverse();
    // Brackets and digits in a name must not be mistaken for the number part: this ship has to
    // keep id 1, not 7.
    u.ships[0].Name = PadText("beta (7) x", kShipNameLength);
    u.ships[1].Name = PadText("Alpha)(", kShipNameLength);
    u.ships[2].Name = PadText("ALPHA", kShipNameLength);
    // Created after the renaming, so that the loaded data contains the new names.
    const LoadedUniverse loaded(u);
    Finder f;
    const FindListing own = ListAll(f.world, FindKind::Ships, OwnerFilter::MyRace, true);
    // "ALPHA" and "Alpha" are equal without case, so the next character decides: a space sorts
    // before a closing bracket. With case respected, "SHIP 600" would come before "beta".
    EXPECT_EQ(Texts(own), (std::vector<std::string>{"ALPHA               ( 4 )", "Alpha)(             ( 2 )",
                                                     "beta (7) x          ( 1 )", "SHIP 600            ( 600 )"}));
    EXPECT_EQ(Ids(own), (std::vector<int>{4, 2, 1, 600}));
}

TEST(FindRaceObjects, EveryFilterFindsExactlyItsObjects) {
    const LoadedUniverse loaded(RaceUniverse());
    Finder f;
    // Ids are enough here because other tests cover the texts. The FilterRow above compares lines
    // instead.
    struct Row {
        FindKind kind;
        int filter;
        std::vector<int> ids;
    };
    // Planet 50 appears under factories but not under defense, though its 15 posts are fewer than
    // the 20 of planet 20, which is listed. So the number of posts alone does not decide filter
    // 10. Ship filter 22 finds foreign ships at own planets, 200 and 500, while filter 23 adds
    // 301, which is beside ship 600 at the foreign planet 40.
    const std::vector<Row> rows{
        {FindKind::Planets, 2, {10, 30}},       // detectible
        {FindKind::Planets, 3, {30}},           // starbase can be built
        {FindKind::Planets, 4, {20}},           // unhappy natives
        {FindKind::Planets, 5, {30}},           // unhappy colonists
        {FindKind::Planets, 6, {10, 20}},       // enemy ship in orbit
        {FindKind::Planets, 7, {30, 50}},       // no own ship in orbit
        {FindKind::Planets, 8, {10, 30}},       // needs mines: 200 clans hold 200, 201 clans 201
        {FindKind::Planets, 9, {10, 30, 50}},   // needs factories
        {FindKind::Planets, 10, {10, 20, 30}},  // needs defense
        {FindKind::Planets, 11, {20}},          // taxes under 5%
        {FindKind::Planets, 12, {20, 30}},      // taxes over 10%: native tax counts only with natives
        {FindKind::Starbases, 2, {10}},
        {FindKind::Starbases, 3, {20, 50}},
        {FindKind::Starbases, 4, {10, 20}},
        {FindKind::Starbases, 5, {50}},  // any ship counts
        {FindKind::Starbases, 6, {10, 20}},
        {FindKind::Ships, 2, {1}},         // cargo 401 with 4 launchers; 400 is not enough
        {FindKind::Ships, 3, {1}},         // "AAA" only, not "aaa"
        {FindKind::Ships, 4, {1, 4}},
        {FindKind::Ships, 5, {1, 4, 600}},
        {FindKind::Ships, 6, {2, 4}},
        {FindKind::Ships, 7, {600}},
        {FindKind::Ships, 8, {1}},
        {FindKind::Ships, 9, {1, 2, 600}},
        {FindKind::Ships, 9 + 3, {1, 2, 4, 600}},  // "My Ships"
        {FindKind::Ships, 9 + 4, {401}},
        {FindKind::Ships, 9 + 5, {301}},
        {FindKind::Ships, 9 + 6, {200, 500}},
        {FindKind::Ships, 9 + 12, {400}},
        {FindKind::Ships, 22, {200, 500}},
        {FindKind::Ships, 23, {200, 301, 500}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(row.kind)) + " filter " + std::to_string(row.filter));
        EXPECT_EQ(Ids(Search(f.world, row.kind, row.filter, false)), row.ids);
    }
    // Search takes the name order flag as ListAll does and then writes the number last.
    EXPECT_EQ(Texts(Search(f.world, FindKind::Planets, 3, true)), (std::vector<std::string>{"Planet 30( 30 )"}));
}

TEST(FindRaceObjects, SearchesReadEachRecordFileOnce) {
    const LoadedUniverse loaded(RaceUniverse());
    Finder f;
    // A copy taken before the search. A reference would change along with the working record and
    // the comparison below would prove nothing.
    const ShipRecord before = CurrentRecords().WorkShip2;
    EXPECT_EQ(Ids(Search(f.world, FindKind::Ships, 4, false)), (std::vector<int>{1, 4}));
    // The records come from one read of the file; the working records are
    // left alone.
    EXPECT_EQ(CurrentRecords().WorkShip2, before);
    // ship() gives a null pointer both for number 0 and for a ship that is not in the records, so
    // callers have to test the result.
    EXPECT_NE(f.records.ship(1), nullptr);
    EXPECT_EQ(f.records.ship(0), nullptr);
    EXPECT_EQ(f.records.ship(5), nullptr);
}

TEST(FindRaceObjects, SetUpOfSearchesAndPlanetKinds) {
    // No universe is loaded here: the set-up follows from the arguments alone. Searches among
    // planets and starbases are held to the player's own, as their filters need full records,
    // while ships leave the owner open.
    EXPECT_EQ(SearchSetUp(FindKind::Planets).forcedOwner, OwnerFilter::MyRace);
    EXPECT_EQ(SearchSetUp(FindKind::Starbases).forcedOwner, OwnerFilter::MyRace);
    EXPECT_EQ(SearchSetUp(FindKind::Ships).forcedOwner, std::nullopt);
    EXPECT_EQ(SearchSetUp(FindKind::Minefields).raceFrame, false);
    // Asking for enemy planets turns into all races. With MyRace the request stands and the enemy
    // option is present but off.
    EXPECT_EQ(ListAllSetUp(FindKind::Planets, OwnerFilter::Enemy).forcedOwner, OwnerFilter::AllRaces);
    EXPECT_EQ(ListAllSetUp(FindKind::Planets, OwnerFilter::MyRace).forcedOwner, std::nullopt);
    EXPECT_EQ(ListAllSetUp(FindKind::Planets, OwnerFilter::MyRace).enemyOption, false);
    EXPECT_EQ(ListAllSetUp(FindKind::Starbases, OwnerFilter::Enemy).raceFrame, false);
    EXPECT_EQ(ListAllSetUp(FindKind::Ships, OwnerFilter::Enemy).forcedOwner, std::nullopt);
}

TEST(FindRaceObjects, PickedTextsAndButtons) {
    const LoadedUniverse loaded(RaceUniverse());
    Finder f;
    // One space is added after the padded name, unlike in the listing lines.
    EXPECT_EQ(PickedObjectText(f.world, FindKind::Ships, 2), "SHIP 2               ( 2 )");
    EXPECT_EQ(PickedObjectText(f.world, FindKind::Starbases, 10), "Planet 10 ( 10 )");
    EXPECT_EQ(PickedObjectText(f.world, FindKind::Minefields, 4), "Mine Field ( 4 )");
    // This universe sets up no storms or explosions, so these texts are made from the kind and
    // number without the object having to exist.
    EXPECT_EQ(PickedObjectText(f.world, FindKind::IonStorms, 1), "Ion Storm ( 1 )");
    EXPECT_EQ(PickedObjectText(f.world, FindKind::Explosions, 50), "Explosion ( 50 )");

    const RaceTables& t = CurrentRaceTables();
    // Number 0 means nothing is picked, and then no button is shown.
    EXPECT_EQ(VisibleFindButtons(t, kFilterPlayer, FindKind::Ships, 0), FindButtons{});
    // An own ship shows the second button, and the foreign ship 200 in the next check loses it.
    // The first and last stay for both.
    EXPECT_EQ(VisibleFindButtons(t, kFilterPlayer, FindKind::Ships, 2), (FindButtons{true, true, false, false, true}));
    EXPECT_EQ(VisibleFindButtons(t, kFilterPlayer, FindKind::Ships, 200), (FindButtons{true, false, false, false, true}));
    EXPECT_EQ(VisibleFindButtons(t, kFilterPlayer, FindKind::Planets, 10), (FindButtons{true, false, true, true, true}));
    // Planet 30 has no starbase, and the fourth button stays hidden even though the kind is
    // Starbases. The record decides, not the kind asked for.
    EXPECT_EQ(VisibleFindButtons(t, kFilterPlayer, FindKind::Starbases, 30), (FindButtons{true, false, true, false, true}));
    EXPECT_EQ(VisibleFindButtons(t, kFilterPlayer, FindKind::Planets, 40), (FindButtons{true, false, false, false, true}));
    // A map object keeps only the last button.
    EXPECT_EQ(VisibleFindButtons(t, kFilterPlayer, FindKind::Minefields, 3), (FindButtons{false, false, false, false, true}));
    EXPECT_EQ(NoteKindOf(FindKind::Ships), kNoteKindShip);
    // A starbase shares the note of its planet, while storms have no note kind at all.
    EXPECT_EQ(NoteKindOf(FindKind::Starbases), kNoteKindPlanet);
    EXPECT_EQ(NoteKindOf(FindKind::IonStorms), std::nullopt);
}

}  // namespace
}  // namespace vk
