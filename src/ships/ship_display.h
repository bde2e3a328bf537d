// What the ship screen shows for the ship in hand: the texts, colours and
// button states of its data panel and of its navigation panel, worked out
// from the records alone (no window), with the numbers behind them: the
// distance to the waypoint, the mass and the fuel and time estimate.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/number_text.h"
#include "store/race_tables.h"
#include "store/records.h"
#include "store/spec_tables.h"

namespace vk {

// Console colours the panels use.
inline constexpr int kColourLightGreen = 10;
inline constexpr int kColourBrown = 6;
inline constexpr int kColourLightRed = 12;
inline constexpr int kColourYellow = 14;

// The specification entries of the ship in hand (the screen's working copies).
struct ShipSpecsInUse {
    HullSpec hull;
    EngineSpec engine;
    BeamSpec beam;
    TorpedoSpec torpedo;
};

// Where the ship stands among the tables, for both panels.
struct ShipSurroundings {
    const RaceTables& tables;
    std::int16_t player = 0;
    std::int16_t currentShipId = 0;
};

// --- data panel ------------------------------------------------------------

struct ShipPanelTexts {
    std::string name;           // lblName
    std::string id;             // lblID
    std::string specsCaption;   // frSpecs
    std::string fuel;           // lblEleN
    std::string engines;        // lblEngines
    std::string weapons;        // lblWeapons
    std::string bayTitle;       // lblTB; blank for a ship without bays or tubes
    std::string ammoTitle;      // lblNTB; blank for a ship without bays or tubes
    std::string tubes;          // lblTubes
    std::string ammo;           // lblFish
    std::string damage;         // lblDamage
    int damageColour = kColourLightGreen;
    std::string cash;           // lblCash
    std::string crew;           // lblCrew
    std::string colonists;      // lblEleC
    std::string supplies, duranium, tritanium, molybdenum;  // lblEleS, lblEleD, lblEleT, lblEleM
    std::string totalCargo;     // lblTotalCargo
    std::string friendlyCode;   // lblFcode
    std::string mission;        // lblMIssion
    std::string missionTarget;  // lblIdTargetMision
    int enemyIndex = 0;         // cbEnemy; -1 for a value outside the list
    int pictureNumber = 0;      // the hull picture "qrx<n>.BMP"
    bool transferToShip = false;   // cmdT enabled
    bool detectMinerals = false;   // cmdD enabled
    bool transferToPlanet = false; // cmdC enabled
    bool jettison = false;         // cmdJettison enabled
    bool transferPending = false;  // cmdInfo visible
    bool hasNote = false;          // ledNOTE visible
};

// `missionText` is the long text of the ship's mission.
ShipPanelTexts DescribeShipPanel(const ShipRecord& ship, const ShipSpecsInUse& specs, const ShipSurroundings& where,
                                 const std::string& missionText, bool hasNote);

// The cargo total: colonists, ammunition, supplies and the three minerals
// against the hull's room.
std::string TotalCargoText(const ShipRecord& ship, const HullSpec& hull);

// The picture file name of a hull ("qrx" and its number and ".BMP").
std::string HullPictureFileName(int pictureNumber);

// --- navigation panel ------------------------------------------------------

// The distance to the waypoint (DistanceInLightYears of its offset).
using WaypointDistance = LightYearDistance;
WaypointDistance DistanceToWaypoint(std::int16_t dx, std::int16_t dy);

// The hyperjump offer is made for a trip of 340 up to 359 whole light years
// when the code is not exactly "HYP".
bool InHyperjumpRange(std::int64_t whole);
bool OffersHyperjump(const ShipRecord& ship);

// Mass in kilotons: hull, cargo, fuel and weapons; the most it can be.
std::int64_t ShipMass(const ShipRecord& ship, const ShipSpecsInUse& specs);
std::int64_t ShipMaximumMass(const ShipRecord& ship, const ShipSpecsInUse& specs);

enum class TripState { Moving, NotMoving, NoFuel };

struct TripEstimate {
    std::int64_t months = 0;
    std::int64_t fuel = 0;
    TripState state = TripState::Moving;
};
// Months and fuel for a trip of `whole` light years at the ship's warp with
// `mass` kilotons; exact whole-number arithmetic throughout.
TripEstimate EstimateTrip(const ShipRecord& ship, const ShipSpecsInUse& specs, std::int64_t whole, std::int64_t mass,
                          bool hyperjump);

// What the navigation scan needs beside the tables.
struct NavigationSources {
    const ContactTable& contacts;
    const MapObjects& markers;
    const ShipAutoRecord& shipAuto;
    std::optional<std::array<std::int32_t, 2>> chartCursor;  // the chart's cursor, when the chart has one
    std::function<std::string(int planet)> planetName;
    std::function<std::string(int race)> raceAdjective;
    // The stored name of an own ship with a record (read into the second buffer).
    std::function<std::string(std::int16_t shipId)> ownShipName;
};

struct NavigationTexts {
    std::string location;  // lblLocation
    std::string waypoint;  // lblWaypoint
    std::string distance;  // lblDistance
    std::string eta;       // lblETA
    int etaColour = kColourLightGreen;
    std::string burn;      // lblBurn
    std::string mass;      // lblMass
    int warpIndex = 0;     // cbWarp; -1 for a value outside the list
    std::int16_t storedMass = 0;  // the ship's own mass for the ship table (saturated)
    bool scanAtWaypoint = false;   // cmdV enabled
    bool starbaseHere = false;     // cmdB visible
    bool otherOwnShipHere = false; // cmdS visible
    bool ownPlanetHere = false;    // cmdP, cmdFact visible
    bool somethingElseHere = false;// cmdL visible
    bool planetRecordHere = false; // cmdSurvey visible
    bool lockOffered = false;      // cmdLock visible
    bool autoWaypointOn = false;   // ledAuto visible
    TripEstimate trip;
};

NavigationTexts DescribeNavigation(const ShipRecord& ship, const ShipSpecsInUse& specs, const ShipSurroundings& where,
                                   const NavigationSources& sources);

}  // namespace vk
