// The ship screen's texts worked out from the records: data panel, distance,
// mass, fuel and time estimate, the waypoint and location texts and the
// buttons that depend on what shares the ship's place.
#include <gtest/gtest.h>

#include "ships/ship_display.h"
#include "store/bytes.h"

namespace vk {
namespace {

constexpr std::int16_t kDisplayPlayer = 3;

// Sets up ship 5 of player 3 alone at 1000, 1000 together with its specs. The test framework
// builds a new object for each test, so changes to the tables don't carry over into the next one.
class ShipDisplayTest : public ::testing::Test {
protected:
    ShipDisplayTest() {
        tables.shipCount = 200;
        ship.Id = 5;
        ship.Owner = kDisplayPlayer;
        ship.X = 1000;
        ship.Y = 1000;
        ship.Name = PadText("Scout", kShipNameLength);
        ship.FriendlyCode = "abc";
        // The ship's own entry in the table must match its record. The code has to skip it when
        // looking for other ships at the same place.
        entry(5) = {1000, 1000, kDisplayPlayer, 0, 1};
        specs.hull.Name = PadText("SMALL FREIGHTER", 30);
        specs.hull.Mass = 30;
        specs.hull.Cargo = 200;
        specs.hull.FuelTank = 1500;
        specs.hull.PictureNumber = 9;
        specs.engine.Name = PadText("StarDrive 1234567890", 20);
        specs.beam.Name = PadText("Laser", 20);
        specs.beam.Mass = 2;
        specs.torpedo.Name = PadText("  Mark 4 Photon", 20);
        specs.torpedo.LauncherMass = 3;
        // Fuel use is stored from warp 1 upwards, so warp w is found at index w - 1 and warp 9 at
        // index 8. Warp 0 has no value.
        for (int w = 1; w <= 9; ++w) specs.engine.FuelUse[static_cast<std::size_t>(w - 1)] = 100 * w;
    }

    ShipEntry& entry(int id) { return tables.ships[static_cast<std::size_t>(id)]; }
    PlanetEntry& planet(int id) { return tables.planets[static_cast<std::size_t>(id)]; }
    ShipSurroundings where() const { return {tables, kDisplayPlayer, 5}; }
    // The mission text is handed in ready-made, so it reads EXPLORATION whatever ship.Mission
    // says. The mission number still decides which target the panel shows.
    ShipPanelTexts panel(bool note = false) const { return DescribeShipPanel(ship, specs, where(), "EXPLORATION", note); }

    // Builds the sources anew on each call, so a test can change a table and ask again. Names come
    // from small functions whose results show in the text where they were used.
    NavigationTexts navigation() {
        NavigationSources sources{contacts, markers, shipAuto, cursor,
                                  [](int p) { return "Planet" + std::to_string(p); },
                                  [](int race) { return "Race" + std::to_string(race); },
                                  [this](std::int16_t id) { ++namesRead; return PadText(" Own " + std::to_string(id), 20); }};
        return DescribeNavigation(ship, specs, where(), sources);
    }

    RaceTables tables;
    ShipRecord ship;
    ShipSpecsInUse specs;
    ContactTable contacts;
    MapObjects markers;
    ShipAutoRecord shipAuto;
    std::optional<std::array<std::int32_t, 2>> cursor;
    // Counts how often the name of an own ship was fetched, so that a test can notice needless
    // reads.
    int namesRead = 0;
};

TEST(ShipNumberTexts, StrFormHasABlankOrTheSign) {
    EXPECT_EQ(StrForm(5), " 5");
    EXPECT_EQ(StrForm(-5), "-5");
    EXPECT_EQ(PlainForm(45), "45");
}

// One ship with a different amount in nearly every field, so that a text taken from the wrong
// field is noticed. Most numbers have a blank in the place of the sign, but the fuel text has
// none.
TEST_F(ShipDisplayTest, PanelTextsOfAShip) {
    ship.Neutronium = 1234;
    ship.Megacredits = 12345;
    ship.Colonists = 10;
    ship.Supplies = 20;
    ship.Duranium = 1;
    ship.Tritanium = 2;
    ship.Molybdenum = 3;
    ship.Ammunition = 4;
    ship.Crew = 7;
    ship.Mission = 8;
    ship.InterceptTarget = 45;
    ship.PrimaryEnemy = 4;
    const ShipPanelTexts t = panel(true);
    EXPECT_EQ(t.name, ship.Name);
    EXPECT_EQ(t.id, "# 5");
    EXPECT_EQ(t.specsCaption, specs.hull.Name);
    EXPECT_EQ(t.fuel, "1,234 / 1,500 KT");
    // The engine name is cut to 15 characters and gets a blank in front.
    EXPECT_EQ(t.engines, " StarDrive 12345");
    EXPECT_EQ(t.ammo, " 4");
    EXPECT_EQ(t.cash, " 12,345");
    EXPECT_EQ(t.crew, " 7");
    EXPECT_EQ(t.colonists, " 10 clans");
    EXPECT_EQ(t.supplies, " 20 kt");
    EXPECT_EQ(t.molybdenum, " 3 kt");
    // Adds 10 colonists, 20 supplies, 1 + 2 + 3 minerals and 4 ammunition, which makes 40. The
    // 12345 megacredits don't count either.
    EXPECT_EQ(t.totalCargo, " 40 /  200 kt");  // fuel is not cargo
    EXPECT_EQ(t.friendlyCode, " abc");
    EXPECT_EQ(t.mission, " EXPLORATION");
    // Mission 8 shows the intercept target; with mission 7 the same text holds the tow target.
    EXPECT_EQ(t.missionTarget, "45");
    EXPECT_EQ(t.enemyIndex, 4);
    EXPECT_EQ(t.pictureNumber, 9);
    EXPECT_EQ(HullPictureFileName(t.pictureNumber), "qrx9.BMP");
    EXPECT_TRUE(t.hasNote);
    EXPECT_TRUE(t.jettison);  // fuel aboard, no planet
}

TEST_F(ShipDisplayTest, WeaponBayAndTubeTexts) {
    // A beam type without beams, or beams without a type, both read as no main weapon. A single
    // beam or bay is written in the singular with an additional blank in front. Where a ship has
    // bays and launchers, the launchers decide the texts.
    struct Case {
        std::int16_t beamType, beams, bays, launchers;
        const char* weapons;
        const char* tubes;
        const char* bayTitle;
        const char* ammoTitle;
    };
    // Without bays or tubes both captions are blank: nothing of a ship shown before.
    const Case cases[] = {
        {1, 1, 0, 0, "  1 Laser", " No Torpedo Tubes", "", ""},
        {1, 3, 0, 0, " 3 Lasers", " No Torpedo Tubes", "", ""},
        {0, 3, 1, 0, " No Main Weapon", "  1 Fighter Bay", "Bays:", "Fighters:"},
        {1, 0, 4, 0, " No Main Weapon", " 4 Fighter Bays", "Bays:", "Fighters:"},
        {1, 2, 4, 2, " 2 Lasers", " 2 Mark 4 Photon", "Tubes:", "Torpedos:"},
    };
    // The ship is reused, so the four weapon fields are set in each round and the panel is built
    // again from them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapons);
        ship.BeamType = c.beamType;
        ship.BeamCount = c.beams;
        ship.FighterBays = c.bays;
        ship.TorpedoLaunchers = c.launchers;
        const ShipPanelTexts t = panel();
        EXPECT_EQ(t.weapons, c.weapons);
        EXPECT_EQ(t.tubes, c.tubes);
        EXPECT_EQ(t.bayTitle, c.bayTitle);
        EXPECT_EQ(t.ammoTitle, c.ammoTitle);
    }
}

TEST_F(ShipDisplayTest, DamagePictureAndEnemyEdges) {
    ship.Damage = 0;
    EXPECT_EQ(panel().damageColour, kColourLightGreen);
    ship.Damage = 12;
    EXPECT_EQ(panel().damage, " 12%");
    EXPECT_EQ(panel().damageColour, kColourBrown);
    // From here the picture follows the hull number and not the 9 in the specs: hull 104 gives 152
    // and hull 105 gives 153.
    ship.Hull = 104;
    EXPECT_EQ(panel().pictureNumber, 152);
    ship.Hull = 105;
    EXPECT_EQ(panel().pictureNumber, 153);
    ship.PrimaryEnemy = 12;
    // Player 12 is outside the list of enemies, so the index is -1, meaning nothing is selected.
    EXPECT_EQ(panel().enemyIndex, -1);
    ship.Mission = 7;
    ship.TowTarget = 17;
    EXPECT_EQ(panel().missionTarget, "17");
}

// Begins with the ship alone, then adds an own planet and a foreign ship at the same place, and
// finally gives the planet to another player. Transfers to the planet remain possible after that,
// but detecting minerals does not.
TEST_F(ShipDisplayTest, ButtonsFollowThePlace) {
    ship.Neutronium = 0;
    ShipPanelTexts t = panel();
    EXPECT_FALSE(t.jettison);  // no fuel in deep space
    EXPECT_FALSE(t.transferToShip);
    EXPECT_FALSE(t.transferPending);

    planet(9) = {1000, 1000, kDisplayPlayer, 1, 0};
    entry(77) = {1000, 1000, 6};
    ship.Neutronium = 10;
    // A target id is enough to mark a transfer as pending, even with no cargo in the order.
    ship.ShipTransfer.TargetId = 77;
    t = panel();
    EXPECT_TRUE(t.detectMinerals);
    EXPECT_TRUE(t.transferToPlanet);
    EXPECT_FALSE(t.jettison);
    EXPECT_TRUE(t.transferToShip);
    EXPECT_TRUE(t.transferPending);

    planet(9).Owner = 6;
    t = panel();
    EXPECT_FALSE(t.detectMinerals);
    EXPECT_TRUE(t.transferToPlanet);
}

TEST(WaypointDistanceText, HundredthsAlwaysShowTwoDigits) {
    struct Case {
        std::int16_t dx, dy;
        const char* text;
        std::int64_t whole;
    };
    const Case cases[] = {
        {0, 0, "0.00 Light Years", 0}, {3, 4, "5.00 Light Years", 5},   {1, 1, "1.41 Light Years", 1},
        {10, 1, "10.05 Light Years", 10}, {-340, 0, "340.00 Light Years", 340},
    };
    // The offset 10, 1 gives 10.0499, which rounds to 10.05; without the filled-up zero it would
    // read 10.5. The sign of an offset drops out, so -340 is a distance of 340.
    for (const Case& c : cases) {
        const WaypointDistance d = DistanceToWaypoint(c.dx, c.dy);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.whole, c.whole);
    }
}

TEST_F(ShipDisplayTest, MonthsFuelAndArrival) {
    // A month covers warp times warp light years, and the estimate is the whole months plus one:
    // 80 / 81 gives 0 + 1, 81 / 81 gives 1 + 1. Hull 45 covers 162 at warp 9, so 200 light years
    // take 2 months and not 3.
    struct Case {
        const char* what;
        std::int16_t warp, hull, dx, neutronium;
        std::string code;
        const char* eta;
        int colour;
        std::int64_t fuel;
    };
    // Mass 30 + 1000 kt of fuel or less: m10 as computed below.
    const Case cases[] = {
        {"at waypoint", 5, 15, 0, 100, "abc", "At Waypoint", kColourLightGreen, 0},
        {"warp 9, 81 ly", 9, 15, 81, 100, "abc", "2 Months", kColourLightGreen, 0},
        {"warp 9, 80 ly", 9, 15, 80, 100, "abc", "1 Months", kColourLightGreen, 0},
        {"double speed hull", 9, 45, 200, 100, "abc", "2 Months", kColourLightGreen, 0},
        {"warp 0 with a waypoint", 0, 15, 50, 100, "abc", "Not moving", kColourYellow, 0},
        {"hyperjump", 0, 15, 350, 100, "HYP", "1 Months", kColourLightGreen, 50},
        {"hyperjump short of fuel", 1, 15, 350, 40, "HYP", "NEVER!!!", kColourLightRed, 50},
        {"lower-case code is no jump", 1, 15, 350, 100, "hyp", "351 Months", kColourLightGreen, 0},
    };
    // The code HYP at 350 light years replaces the usual estimate: one month and 50 kt of fuel,
    // even at warp 0. With 40 kt aboard the same jump can't be made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ship.Warp = c.warp;
        ship.Hull = c.hull;
        ship.WaypointDx = c.dx;
        ship.Neutronium = c.neutronium;
        ship.FriendlyCode = c.code;
        const NavigationTexts t = navigation();
        EXPECT_EQ(t.eta, c.eta);
        EXPECT_EQ(t.etaColour, c.colour);
        // The fuel is compared where the case names an amount; a 0 in the table means it isn't
        // checked.
        if (c.fuel) {
            EXPECT_EQ(t.trip.fuel, c.fuel);
        }
    }
}

TEST_F(ShipDisplayTest, FuelIsExactWhereSinglePrecisionFellShort) {
    // 81 ly at warp 9 is 1/10000 of a step unit: 100 × 100 of it is exactly
    // one kiloton, and with no fuel aboard the ship never arrives.
    specs.hull.Mass = 1000;
    ship.Warp = 9;
    ship.WaypointDx = 81;
    // Index 8 is warp 9. The mass of 1000 counts as 100 tens, and 100 × 100 / 10000 makes the 1 kt
    // expected below.
    specs.engine.FuelUse[8] = 100;
    ship.Neutronium = 0;
    const NavigationTexts t = navigation();
    EXPECT_EQ(t.trip.fuel, 1);
    EXPECT_EQ(t.burn, "1 kt");
    EXPECT_EQ(t.eta, "NEVER!!!");
    EXPECT_EQ(t.etaColour, kColourLightRed);
}

TEST_F(ShipDisplayTest, FuelTakesTheMassInTensRoundedHalfToEven) {
    // 81 ly at warp 9 with 10000 per unit: the fuel is the mass in tens.
    ship.Warp = 9;
    ship.Hull = 15;
    specs.engine.FuelUse[8] = 10000;
    // 28.5 goes down to 28 and 29.5 up to 30, each to the even neighbour, where ordinary rounding
    // would give 29 for the first. A mass of 4 would round to 0 tens but still costs 1 kt.
    const struct {
        std::int64_t mass, fuel;
    } cases[] = {{287, 29}, {285, 28}, {295, 30}, {284, 28}, {4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mass);
        // Passes the mass in directly, so the result doesn't depend on what the ship carries.
        EXPECT_EQ(EstimateTrip(ship, specs, 81, c.mass, false).fuel, c.fuel);
    }
}

TEST_F(ShipDisplayTest, MassCountsCargoWeaponsAndTheTowedShip) {
    ship.Ammunition = 10;
    ship.Neutronium = 100;
    ship.BeamType = 1;
    ship.BeamCount = 2;
    ship.TorpedoLaunchers = 3;
    ship.Mission = 7;
    ship.TowTarget = 17;
    // The mass of the towed ship comes from its table entry. It counts because mission 7 makes 17
    // the active tow target.
    entry(17).Mass = 500;
    const NavigationTexts t = navigation();
    // 30 + 10 + 100 + 2×2 + 3×3 = 153; with ship 17: 653.
    EXPECT_EQ(t.storedMass, 153);
    // The towed ship adds to the mass shown but not to the stored mass or to the maximum, which is
    // 200 + 30 + 1500 + 4 + 9 = 1743.
    EXPECT_EQ(t.mass, " 653 / 1743 kt");
    EXPECT_EQ(ShipMaximumMass(ship, specs), 200 + 30 + 1500 + 4 + 9);

    // One bay removes the 3 × 3 kt of the launchers, so 153 becomes 144.
    ship.FighterBays = 1;  // launcher mass only without bays
    EXPECT_EQ(ShipMass(ship, specs), 144);
    ship.Neutronium = 32767;
    ship.Tritanium = 32767;
    EXPECT_EQ(ShipMass(ship, specs), 144 - 100 + 32767 + 32767);  // never held in 16 bits
    // The sum is 65578 here. The stored mass has to fit a 16-bit field and therefore stops at
    // 32767, while ShipMass returns the full value.
    EXPECT_EQ(navigation().storedMass, 32767);
}

// Adds objects at 1010, 980 one after another and watches which one names the waypoint. A planet
// wins over a marker, a marker over a ship, and an active intercept over them all. With nothing
// there the text reads Deep Space, and the offset is shown, not the position.
TEST_F(ShipDisplayTest, WaypointTextTakesTheLastMatchInScanOrder) {
    ship.WaypointDx = 10;
    ship.WaypointDy = -20;
    EXPECT_EQ(navigation().waypoint, "Deep Space ( 10 , -20 ) ");
    EXPECT_EQ(navigation().location, "Deep Space ( 1000 , 1000 ) ");

    contacts.count = 2;
    // Contacts are counted from 1, so with a count of 2 this is the last one looked at. Lowering
    // the count to 0 further down hides it although the entry is still filled.
    contacts.entries[2] = TargetRecord{340, 8, 0, 1010, 980, 15, -1, PadText("Raider", 20)};
    NavigationTexts t = navigation();
    EXPECT_EQ(t.waypoint, PadText("Raider", 20) + " ( 10 , -20 ) ");
    EXPECT_TRUE(t.scanAtWaypoint);

    entry(30) = {1010, 980, 6};
    EXPECT_EQ(navigation().waypoint.substr(0, 6), "Raider");  // a contact came first
    contacts.count = 0;
    t = navigation();
    EXPECT_EQ(t.waypoint, "A Race6 ship ( 10 , -20 ) ");
    // A foreign ship that is no contact is named by its race alone and leaves nothing to scan; a
    // contact or an own ship makes the scan available.
    EXPECT_FALSE(t.scanAtWaypoint);

    entry(31) = {1010, 980, kDisplayPlayer, 0, 2};
    t = navigation();
    // The own ship 31 replaces the foreign ship 30 found before it. The blanks around its stored
    // name are removed, unlike those of a contact.
    EXPECT_EQ(t.waypoint, "Own 31 ( 10 , -20 ) ");
    EXPECT_TRUE(t.scanAtWaypoint);
    // One read shows that the name was fetched for the matching own ship and not for the foreign
    // ship 30 or for ship 5 itself.
    EXPECT_EQ(namesRead, 1);

    markers.ufoCount = 1;
    markers.ufos[1].record.Colour = 3;
    markers.ufos[1].record.X = 1010;
    markers.ufos[1].record.Y = 980;
    markers.ufos[1].record.Name = PadText("Wormhole", 20);
    EXPECT_EQ(navigation().waypoint, PadText("Wormhole", 20) + " ( 10 , -20 ) ");

    planet(12) = {1010, 980};
    EXPECT_EQ(navigation().waypoint, "Planet12 ( 10 , -20 ) ");
    ship.InterceptTarget = 31;
    ship.Mission = 8;
    EXPECT_EQ(navigation().waypoint, "INTERCEPT SHIP 31 ( 10 , -20 ) ");
    // The intercept target 31 is still set, so the mission number has to be checked before the
    // target is used.
    ship.Mission = 25;  // an extended mission names no intercept
    EXPECT_EQ(navigation().waypoint, "Planet12 ( 10 , -20 ) ");
}

TEST_F(ShipDisplayTest, NavigationButtonsFollowThePlace) {
    // Ship 5 is in the table at this very place, so these flags stay false only if it doesn't
    // count itself as another ship.
    NavigationTexts t = navigation();
    EXPECT_FALSE(t.starbaseHere || t.otherOwnShipHere || t.ownPlanetHere || t.somethingElseHere ||
                 t.planetRecordHere || t.lockOffered || t.autoWaypointOn);
    planet(9) = {1000, 1000, kDisplayPlayer, 4, 2};
    entry(40) = {1000, 1000, kDisplayPlayer};
    shipAuto.On[3] = 1;
    cursor = std::array<std::int32_t, 2>{701, 3299};
    t = navigation();
    EXPECT_EQ(t.location, "Planet9 ( 1000 , 1000 ) ");
    EXPECT_TRUE(t.starbaseHere && t.otherOwnShipHere && t.ownPlanetHere && t.somethingElseHere &&
                t.planetRecordHere && t.lockOffered && t.autoWaypointOn);
    // With the cursor at x 700 instead of 701 the lock is no longer offered, and ship 40 under
    // another owner stops counting as an own ship.
    cursor = std::array<std::int32_t, 2>{700, 2000};
    entry(40).Owner = 6;
    EXPECT_FALSE(navigation().lockOffered);
    EXPECT_FALSE(navigation().otherOwnShipHere);
    EXPECT_TRUE(navigation().somethingElseHere);
}

// The offer covers distances from 340 to 359 inclusive. A ship whose code is already HYP gets
// none, but lower-case hyp is a different code and doesn't suppress it.
TEST_F(ShipDisplayTest, HyperjumpOfferRange) {
    for (auto [dx, code, offered] : {std::tuple{339, "abc", false}, std::tuple{340, "abc", true},
                                     std::tuple{359, "hyp", true}, std::tuple{355, "HYP", false},
                                     std::tuple{360, "abc", false}}) {
        ship.WaypointDx = static_cast<std::int16_t>(dx);
        ship.FriendlyCode = code;
        EXPECT_EQ(OffersHyperjump(ship), offered) << dx << code;
    }
}

}  // namespace
}  // namespace vk
