/*
 * Turns a ship record, its specification entries and the tables around it into the strings,
 * colours and switches of two panels, without writing to its inputs. DescribeShipPanel builds the
 * data panel in one pass. DescribeNavigation first lets four scans fill one shared NavigationScan,
 * and their order decides the waypoint text, since a later scan may overwrite an earlier one. It
 * then hands the distance and the mass, a towed ship's included, to EstimateTrip, whose result
 * supplies the time, the burn and the colour. Mass and cargo sums are made in 64 bits.
 */
#include "ships/ship_display.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "store/bytes.h"
#include "store/config.h"

namespace vk {
namespace {

std::string ThousandsTrimmed(std::int64_t value) { return Trim(FormatThousands(value)); }

bool SameSpot(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) { return x1 == x2 && y1 == y2; }

// a / b rounded to the nearest whole number, halves to the even one (b > 0).
std::int64_t DivideRoundingHalfEven(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    std::int64_t r = a % b;
    // Division in C++ cuts toward zero, so a negative a leaves a negative remainder; this moves to
    // the floor quotient with r in 0..b-1, which the rounding test below relies on.
    if (r < 0) {
        r += b;
        --q;
    }
    // A tie moves only an odd quotient: 25 / 10 has q 2 and r 5 and stays 2, while 35 / 10 has q 3
    // and r 5 and becomes 4.
    if (2 * r > b || (2 * r == b && (q % 2 != 0))) ++q;
    return q;
}

std::string BeamText(const ShipRecord& ship, const BeamSpec& beam) {
    // A type without a count, or a count without a type, reads as unarmed.
    if (ship.BeamType <= 0 || ship.BeamCount <= 0) return "No Main Weapon";
    // Trailing blanks must go, or the plural "s" would stand apart from the name.
    const std::string name = TrimRight(beam.Name);
    if (ship.BeamCount == 1) return " 1 " + name;
    return PlainForm(ship.BeamCount) + " " + name + "s";
}

// A ship with neither bays nor tubes has blank captions, never those of the
// ship shown before it.
void DescribeBaysAndTubes(const ShipRecord& ship, const TorpedoSpec& torpedo, ShipPanelTexts& out) {
    out.tubes = " No Torpedo Tubes";
    out.bayTitle.clear();
    out.ammoTitle.clear();
    if (ship.FighterBays > 0) {
        out.bayTitle = "Bays:";
        out.ammoTitle = "Fighters:";
        out.tubes = ship.FighterBays == 1 ? std::string("  1 Fighter Bay")
                                          : " " + PlainForm(ship.FighterBays) + " Fighter Bays";
    }
    // Tested after the bays, so a ship that has both shows its tubes and their captions.
    if (ship.TorpedoLaunchers > 0) {
        out.bayTitle = "Tubes:";
        out.ammoTitle = "Torpedos:";
        out.tubes = " " + PlainForm(ship.TorpedoLaunchers) + " " + Trim(torpedo.Name);
    }
}

std::int64_t WeaponMass(const ShipRecord& ship, const ShipSpecsInUse& specs) {
    std::int64_t mass = std::int64_t{ship.BeamCount} * specs.beam.Mass;
    // Launchers weigh in only for a ship without fighter bays. Both the current and the maximum
    // mass use this sum, so the rule holds on each side of the mass caption.
    if (ship.FighterBays == 0) mass += std::int64_t{ship.TorpedoLaunchers} * specs.torpedo.LauncherMass;
    return mass;
}

// a / b rounded down (b > 0), saturated to 64 bits.
std::int64_t FloorDivide(__int128 a, __int128 b) {
    __int128 q = a / b;
    // Only a negative quotient with a remainder needs the step down: -7 / 2 is cut to -3 and
    // becomes -4.
    if (a % b != 0 && a < 0) --q;
    const __int128 lo = std::numeric_limits<std::int64_t>::min();
    const __int128 hi = std::numeric_limits<std::int64_t>::max();
    // The clamp comes before the cast, because a quotient beyond 64 bits would otherwise lose its
    // high bits.
    return static_cast<std::int64_t>(q < lo ? lo : (q > hi ? hi : q));
}

bool IsDoubleSpeed(std::int16_t hull) { return hull == 44 || hull == 45 || hull == 46; }

int TripColour(TripState state) {
    switch (state) {
        case TripState::Moving: return kColourLightGreen;
        case TripState::NotMoving: return kColourYellow;
        case TripState::NoFuel: return kColourLightRed;
    }
    return kColourLightGreen;
}

std::string EtaText(const TripEstimate& trip, std::int64_t whole) {
    // Tested before the state, so a ship already at its waypoint reads as arrived even at warp 0
    // or when the estimate is NoFuel.
    if (whole == 0) return "At Waypoint";
    switch (trip.state) {
        case TripState::Moving: return PlainForm(trip.months) + " Months";
        case TripState::NotMoving: return "Not moving";
        case TripState::NoFuel: return "NEVER!!!";
    }
    return {};
}

// The marks gathered by the navigation scan.
struct NavigationScan {
    std::string waypointText = "Deep Space";
    std::string locationText = "Deep Space";
    bool found = false;
    bool scanPossible = false;
    bool somethingElseHere = false;
    bool otherOwnShipHere = false;
    bool ownPlanetHere = false;
    bool starbaseHere = false;
    bool planetRecordHere = false;
};

void ScanContacts(const ShipRecord& ship, std::int32_t wx, std::int32_t wy, const ContactTable& contacts,
                  NavigationScan& scan) {
    // The count is clamped before it serves as an index bound; entries are numbered from 1.
    const int count = std::clamp<int>(contacts.count, 0, kMaxContacts);
    for (int k = 1; k <= count; ++k) {
        const TargetRecord& c = contacts.entries[static_cast<std::size_t>(k)];
        // The first contact at the waypoint names it and later ones are passed over. A contact
        // also makes the waypoint scannable.
        if (SameSpot(c.X, c.Y, wx, wy) && !scan.found) {
            scan.waypointText = c.Name;
            scan.found = scan.scanPossible = true;
        }
        if (SameSpot(c.X, c.Y, ship.X, ship.Y)) scan.somethingElseHere = true;
    }
}

void ScanShips(const ShipRecord& ship, std::int32_t wx, std::int32_t wy, const ShipSurroundings& where,
               const NavigationSources& sources, NavigationScan& scan) {
    const int count = std::clamp<int>(where.tables.shipCount, 0, kMaxShipId);
    for (int id = 1; id <= count; ++id) {
        const ShipEntry& s = where.tables.ships[static_cast<std::size_t>(id)];
        // The ship in hand is not left out here, so with a waypoint offset of 0, 0 it can name its
        // own waypoint.
        if (SameSpot(s.X, s.Y, wx, wy) && s.Owner >= 1) {
            if (!scan.found) {
                scan.waypointText = "A " + sources.raceAdjective(s.Owner) + " ship";
                scan.found = true;
            }
            // An own ship with a record replaces the name even when a contact or another ship was
            // found first; with several at the spot, the highest id wins. A foreign ship never
            // enables the scan by itself.
            if (s.Owner == where.player && s.RecordIndex >= 1) {
                scan.waypointText = Trim(sources.ownShipName(static_cast<std::int16_t>(id)));
                scan.scanPossible = true;
            }
        }
        // The ship in hand is in the table too and has to be skipped, or it would count as its own
        // company.
        if (id != where.currentShipId && SameSpot(s.X, s.Y, ship.X, ship.Y)) {
            scan.somethingElseHere = true;
            if (s.Owner == where.player) scan.otherOwnShipHere = true;
        }
    }
}

void ScanMarkers(std::int32_t wx, std::int32_t wy, const MapObjects& markers, NavigationScan& scan) {
    const int count = std::clamp<int>(markers.ufoCount, 0, static_cast<int>(markers.ufos.size()) - 1);
    for (int k = 1; k <= count; ++k) {
        const UfoRecord& u = markers.ufos[static_cast<std::size_t>(k)].record;
        // A marker replaces whatever the contacts and ships wrote, but leaves `found` and
        // `scanPossible` as they were. Entries with colour 0 or below are ignored.
        if (u.Colour > 0 && SameSpot(u.X, u.Y, wx, wy)) scan.waypointText = u.Name;
    }
}

void ScanPlanets(const ShipRecord& ship, std::int32_t wx, std::int32_t wy, const ShipSurroundings& where,
                 const NavigationSources& sources, NavigationScan& scan) {
    for (int p = 1; p <= kMaxPlanetId; ++p) {
        const PlanetEntry& planet = where.tables.planets[static_cast<std::size_t>(p)];
        // Planets are scanned last, so a planet's name wins over a contact, ship or marker at the
        // same point.
        if (SameSpot(planet.X, planet.Y, wx, wy)) scan.waypointText = sources.planetName(p);
        if (SameSpot(planet.X, planet.Y, ship.X, ship.Y)) {
            scan.locationText = sources.planetName(p);
            if (planet.Owner == where.player) scan.ownPlanetHere = true;
            if (planet.BaseRecordIndex > 0) scan.starbaseHere = true;
            if (planet.PlanetRecordIndex > 0) scan.planetRecordHere = true;
        }
    }
}

// Both limits are exclusive: 701 to 3299 passes. CursorLockable in ship_map.cpp tests the same
// range, so the two must change together or the button and the check will disagree.
bool InsideLockArea(std::int32_t v) { return v > 700 && v < 3300; }

}  // namespace

std::string TotalCargoText(const ShipRecord& ship, const HullSpec& hull) {
    // The first term is widened, which carries the whole left-to-right sum in 64 bits. Fuel is
    // left out, as it is set against the tank and not the cargo room.
    const std::int64_t used = std::int64_t{ship.Colonists} + ship.Ammunition + ship.Supplies + ship.Duranium +
                              ship.Tritanium + ship.Molybdenum;
    return FormatThousands(used) + " / " + FormatThousands(hull.Cargo) + " kt";
}

std::string HullPictureFileName(int pictureNumber) { return "qrx" + PlainForm(pictureNumber) + ".BMP"; }

ShipPanelTexts DescribeShipPanel(const ShipRecord& ship, const ShipSpecsInUse& specs, const ShipSurroundings& where,
                                 const std::string& missionText, bool hasNote) {
    ShipPanelTexts out;
    out.name = ship.Name;
    out.id = "#" + StrForm(where.currentShipId);
    out.specsCaption = specs.hull.Name;
    out.fuel = ThousandsTrimmed(ship.Neutronium) + " / " + ThousandsTrimmed(specs.hull.FuelTank) + " KT";
    out.engines = " " + specs.engine.Name.substr(0, std::min<std::size_t>(15, specs.engine.Name.size()));
    out.weapons = " " + BeamText(ship, specs.beam);
    DescribeBaysAndTubes(ship, specs.torpedo, out);
    out.ammo = StrForm(ship.Ammunition);
    out.damage = StrForm(ship.Damage) + "%";
    out.damageColour = ship.Damage == 0 ? kColourLightGreen : kColourBrown;
    out.cash = FormatThousands(ship.Megacredits);
    out.crew = StrForm(ship.Crew);
    out.colonists = FormatThousands(ship.Colonists) + " clans";
    out.supplies = FormatThousands(ship.Supplies) + " kt";
    out.duranium = FormatThousands(ship.Duranium) + " kt";
    out.tritanium = FormatThousands(ship.Tritanium) + " kt";
    out.molybdenum = FormatThousands(ship.Molybdenum) + " kt";
    out.totalCargo = TotalCargoText(ship, specs.hull);
    out.friendlyCode = " " + ship.FriendlyCode;
    // An enemy outside 0..kMaxRace becomes -1, so a damaged value can't select an entry past the
    // end of the list.
    out.enemyIndex = ship.PrimaryEnemy >= 0 && ship.PrimaryEnemy <= kMaxRace ? ship.PrimaryEnemy : -1;
    out.mission = " " + missionText;
    // Only missions 7 and 8 have a target to show; for others the text stays empty.
    if (ship.Mission == 7) out.missionTarget = PlainForm(ship.TowTarget);
    if (ship.Mission == 8) out.missionTarget = PlainForm(ship.InterceptTarget);

    out.pictureNumber = specs.hull.PictureNumber;
    // These two hulls use a fixed picture in place of the number in their specification.
    if (ship.Hull == 104) out.pictureNumber = 152;
    if (ship.Hull == 105) out.pictureNumber = 153;

    const int shipCount = std::clamp<int>(where.tables.shipCount, 0, kMaxShipId);
    for (int id = 1; id <= shipCount; ++id) {
        const ShipEntry& s = where.tables.ships[static_cast<std::size_t>(id)];
        if (id != where.currentShipId && SameSpot(s.X, s.Y, ship.X, ship.Y)) out.transferToShip = true;
    }
    bool atPlanet = false;
    bool ownPlanet = false;
    for (int p = 1; p <= kMaxPlanetId; ++p) {
        const PlanetEntry& planet = where.tables.planets[static_cast<std::size_t>(p)];
        if (!SameSpot(planet.X, planet.Y, ship.X, ship.Y)) continue;
        atPlanet = true;
        if (planet.Owner == where.player) ownPlanet = true;
    }
    // Detecting minerals needs a planet of the player's own, whereas a transfer works at any
    // planet.
    out.detectMinerals = ownPlanet;
    out.transferToPlanet = atPlanet;
    // Jettison needs at least 1 unit of fuel and open space: any planet at the spot, own or
    // foreign, rules it out.
    out.jettison = ship.Neutronium >= 1 && !atPlanet;
    out.transferPending = ship.ShipTransfer.TargetId > 0 || ship.PlanetTransfer.TargetId > 0;
    out.hasNote = hasNote;
    return out;
}

WaypointDistance DistanceToWaypoint(std::int16_t dx, std::int16_t dy) { return DistanceInLightYears(dx, dy); }

bool InHyperjumpRange(std::int64_t whole) { return whole >= 340 && whole < 360; }

bool OffersHyperjump(const ShipRecord& ship) {
    // The counterpart of the test in DescribeNavigation: in range without the code the jump is
    // offered, in range with it the trip is estimated as a jump.
    return InHyperjumpRange(DistanceToWaypoint(ship.WaypointDx, ship.WaypointDy).whole) && ship.FriendlyCode != "HYP";
}

std::int64_t ShipMass(const ShipRecord& ship, const ShipSpecsInUse& specs) {
    // The ship's own mass only; DescribeNavigation adds a towed ship afterwards.
    return std::int64_t{specs.hull.Mass} + ship.Ammunition + ship.Molybdenum + ship.Neutronium + ship.Tritanium +
           ship.Duranium + ship.Colonists + ship.Supplies + WeaponMass(ship, specs);
}

std::int64_t ShipMaximumMass(const ShipRecord& ship, const ShipSpecsInUse& specs) {
    return std::int64_t{specs.hull.Cargo} + specs.hull.Mass + specs.hull.FuelTank + WeaponMass(ship, specs);
}

TripEstimate EstimateTrip(const ShipRecord& ship, const ShipSpecsInUse& specs, std::int64_t whole, std::int64_t mass,
                          bool hyperjump) {
    TripEstimate trip;
    if (hyperjump) {
        trip.fuel = 50;
        trip.months = 1;
    } else {
        // The table starts at warp 1, hence the - 1. A warp outside 1..9 has no entry and counts
        // as burning nothing.
        const std::int64_t perUnit = ship.Warp >= 1 && ship.Warp <= 9 ? specs.engine.FuelUse[ship.Warp - 1] : 0;
        // Mass counts in tens, at least 1: 245 gives 24, 255 gives 26, and 3 gives 1 instead of 0.
        const std::int64_t m10 = std::max<std::int64_t>(1, DivideRoundingHalfEven(mass, 10));
        std::int64_t speed = std::int64_t{ship.Warp} * ship.Warp;
        if (IsDoubleSpeed(ship.Hull)) speed *= 2;
        if (speed > 0) {
            // One month is added even when the division is exact: 162 light years at warp 9 are
            // 162 / 81 + 1 = 3 months.
            trip.months = whole / speed + 1;
            // whole / speed / 10000 * m10 * perUnit, rounded down, exactly.
            trip.fuel = FloorDivide(static_cast<__int128>(whole) * m10 * perUnit, static_cast<__int128>(speed) * 10000);
        } else if (whole > 0) {
            trip.state = TripState::NotMoving;
        }
    }
    // Last, so that it overrides the other states and also covers the jump, which needs 50 units.
    // Fuel exactly equal to the need is enough.
    if (trip.fuel > ship.Neutronium) trip.state = TripState::NoFuel;
    return trip;
}

NavigationTexts DescribeNavigation(const ShipRecord& ship, const ShipSpecsInUse& specs, const ShipSurroundings& where,
                                   const NavigationSources& sources) {
    const std::int32_t wx = std::int32_t{ship.X} + ship.WaypointDx;
    const std::int32_t wy = std::int32_t{ship.Y} + ship.WaypointDy;
    NavigationScan scan;
    ScanContacts(ship, wx, wy, sources.contacts, scan);
    ScanShips(ship, wx, wy, where, sources, scan);
    ScanMarkers(wx, wy, sources.markers, scan);
    ScanPlanets(ship, wx, wy, where, sources, scan);
    // Set after the scans so that it replaces their text. Missions from 20 up keep the scanned
    // name even if an intercept target is still stored.
    if (ship.InterceptTarget > 0 && ship.Mission < 20) scan.waypointText = "INTERCEPT SHIP" + StrForm(ship.InterceptTarget);

    NavigationTexts out;
    out.waypoint = scan.waypointText + " ( " + PlainForm(ship.WaypointDx) + " , " + PlainForm(ship.WaypointDy) + " ) ";
    out.location = scan.locationText + " ( " + PlainForm(ship.X) + " , " + PlainForm(ship.Y) + " ) ";

    const WaypointDistance distance = DistanceToWaypoint(ship.WaypointDx, ship.WaypointDy);
    out.distance = distance.text;
    out.warpIndex = ship.Warp >= 0 && ship.Warp <= 9 ? ship.Warp : -1;
    const bool hyperjump = InHyperjumpRange(distance.whole) && ship.FriendlyCode == "HYP";

    std::int64_t mass = ShipMass(ship, specs);
    // Must be taken before the towed mass is added, since the ship table holds the ship's own
    // mass. A ship of 300 towing one of 250 stores 300, but its fuel is worked out for 550.
    out.storedMass = SaturateToInt16(mass);
    if (ship.Mission == 7 && ship.TowTarget > 0 && ship.TowTarget <= kMaxShipId)
        mass += where.tables.ships[static_cast<std::size_t>(ship.TowTarget)].Mass;

    out.trip = EstimateTrip(ship, specs, distance.whole, mass, hyperjump);
    out.eta = EtaText(out.trip, distance.whole);
    out.etaColour = TripColour(out.trip.state);
    out.burn = PlainForm(out.trip.fuel) + " kt";
    out.mass = " " + PlainForm(mass) + " / " + PlainForm(ShipMaximumMass(ship, specs)) + " kt";

    out.scanAtWaypoint = scan.scanPossible;
    out.starbaseHere = scan.starbaseHere;
    out.otherOwnShipHere = scan.otherOwnShipHere;
    out.ownPlanetHere = scan.ownPlanetHere;
    out.somethingElseHere = scan.somethingElseHere;
    out.planetRecordHere = scan.planetRecordHere;
    // Without a chart cursor the first test already gives false, and the empty optional is never
    // read.
    out.lockOffered = sources.chartCursor && InsideLockArea((*sources.chartCursor)[0]) &&
                      InsideLockArea((*sources.chartCursor)[1]);
    out.autoWaypointOn = std::any_of(sources.shipAuto.On.begin(), sources.shipAuto.On.end(), [](auto on) { return on == 1; });
    return out;
}

}  // namespace vk
