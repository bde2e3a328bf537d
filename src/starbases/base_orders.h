// The starbase screen's orders on the working records of the current planet
// and its base: buying tech levels and defence, the shipyard order, the
// primary order (starbase mission), selling supplies, the money labels, the
// choice of a ship at the base, and writing the base's records back.
//
// Everything here is plain arithmetic on the records handed in; the screen
// shows the texts, asks the questions and plays the sounds, and writes the
// base's records with CommitCurrentPlanet (planets/planet_selection.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/records.h"

namespace vk {

struct BuildWorkspace;

inline constexpr std::int16_t kTechLevelMaximum = 10;
inline constexpr std::int16_t kMaximumBaseDefense = 200;
inline constexpr int kBaseMissionCount = 7;  // missions 0..6
// The sound of a refused order.
inline constexpr int kRefusedSound = 1;
// The sound of a sale of supplies (and of the visual scan).
inline constexpr int kSaleSound = 14;

// --- money and supplies labels ---------------------------------------------------------

// "MC: " and the thousands form ("MC:  12,345").
std::string BaseMoneyText(std::int64_t megacredits);
// "Sup: " and the thousands form.
std::string BaseSuppliesText(std::int64_t supplies);

// --- whose money ------------------------------------------------------------------------

// A base spends only its own planet's money and minerals: the base record is
// that planet's (the same id, 1 or more).
bool BaseOfPlanet(const StarbaseRecord& base, const PlanetRecord& planet);
// The starbase screen's orders may act: the base the screen shows
// (`shownBase`, a planet id) is the current planet's, which has a starbase
// record, and the working base and planet records are both that planet's.
bool BaseOrdersReachShownBase(std::int16_t shownBase, const RecordState& records, const RaceTables& tables);

// --- tech levels -------------------------------------------------------------------------

enum class TechKind { Engines, Hulls, Beams, Torpedoes };
inline constexpr std::array<TechKind, 4> kTechKinds{TechKind::Engines, TechKind::Hulls, TechKind::Beams,
                                                    TechKind::Torpedoes};

std::int16_t TechLevelOf(const StarbaseRecord& base, TechKind kind);
// The title of the upgrade question: "Engine Tech", "Hull Tech", "Beam Weapon Tech", "Torpedo Tech".
std::string_view TechTitle(TechKind kind);
// The key that buys a level: 'e', 'h', 'w', 't'; nothing for another character.
std::optional<TechKind> TechKindOfKey(char key);

// What one more level costs at `level`: level × 100 megacredits (worked
// out wide, so no level of a damaged record wraps to a small cost).
std::int32_t TechUpgradeCost(std::int32_t level);

// The first step of an upgrade: either the refusal for too little money
// ("Not enough money.", for hulls without the full stop), or the question
// to ask ("Tech Upgrade Cost  300mc  Do you wish to spend this?") under the
// kind's title.
struct TechOffer {
    TechKind kind = TechKind::Engines;
    std::int16_t level = 0;  // the level the offer was made at
    bool affordable = false;
    std::int32_t cost = 0;
    std::string title;  // the question's title; empty for the refusal
    std::string text;   // the refusal or the question
};
TechOffer OfferTechUpgrade(const StarbaseRecord& base, const PlanetRecord& planet, TechKind kind);

// The player said Yes: one level bought with its cost taken from the
// planet's megacredits, or refused (sound 1, nothing changes) when the level
// is already the maximum or lies below 1, the money no longer covers it, or
// the base is not the planet's own.
bool BuyTechLevel(StarbaseRecord& base, PlanetRecord& planet, TechKind kind);
// The player said Yes to the offer: the level it named bought at the cost it
// named (as BuyTechLevel buys), or refused when the offer was a refusal or
// the base's level is no longer the one it was made at.
bool BuyOfferedTechLevel(StarbaseRecord& base, PlanetRecord& planet, const TechOffer& offer);

// What a tech scroll bar moved to `value` asks for: back to the level (not
// above it), or the offer of one level (above it).
enum class TechBarAction { BackToLevel, OfferLevel };
TechBarAction TechBarChange(int value, std::int16_t level);

// --- defence -----------------------------------------------------------------------------

// +1 costs 10 megacredits and 1 kt duranium, +10 costs 100 and 10 kt; the
// defence never passes 200. False (nothing changes) when refused. Any other
// step is refused, and so is a base that is not the planet's own.
bool BuyDefense(StarbaseRecord& base, PlanetRecord& planet, int step);
// Both defence buttons may be pressed while the defence is below 200.
bool DefenseButtonsEnabled(const StarbaseRecord& base);

// --- shipyard order ----------------------------------------------------------------------

enum class ShipyardChoice { Fix, Recycle, Reset };
// The shipyard combo box's entries "Fix", "Recycle", "Reset", in that order.
inline constexpr std::array<std::string_view, 3> kShipyardEntries{"Fix", "Recycle", "Reset"};
// The entry chosen by its text; nothing for a text that is not an entry.
std::optional<ShipyardChoice> ShipyardChoiceOf(std::string_view text);

// Ships of the player standing on the planet: none, exactly one, or several
// (the picker then opens on the highest id).
struct ShipChoice {
    std::int16_t count = 0;
    std::int16_t ship = 0;  // the one ship, or the highest id of several
    bool needsPicker() const { return count > 1; }
};
ShipChoice OwnShipsAt(const RaceTables& tables, std::int16_t player, std::int16_t planetId);

// Fix or recycle `ship`: nothing changes (false) unless it is an own ship
// with a record. Reset clears the order whatever `ship` is.
bool SetShipyardOrder(StarbaseRecord& base, ShipyardChoice choice, std::int16_t ship, const ShipTable& ships);

// The shipyard labels for the base's order: the combo box's text ("Fix" or
// "Recycle"; nothing leaves it), lblFixRecycle ("Fix/Crew", "Recycle" or
// empty) and lblShipname (the ordered ship's stored name, blanks kept, for
// an own ship with a record whatever the action; else empty).
struct ShipyardLabels {
    std::optional<std::string> comboText;
    std::string action;
    std::string shipName;
    bool operator==(const ShipyardLabels&) const = default;
};
ShipyardLabels DescribeShipyard(const StarbaseRecord& base, const ShipTable& ships,
                                const std::function<std::string(std::int16_t shipId)>& ownShipName);

// --- primary order -----------------------------------------------------------------------

// The names of missions 0..6 in order (the mission list and the mission
// picker's buttons).
std::array<std::string, kBaseMissionCount> BaseMissionList();
// The list index of a mission, -1 for a value outside 0..6.
int BaseMissionIndex(const StarbaseRecord& base);
// Takes a list index as the mission; false (no change) outside 0..6.
bool SetBaseMission(StarbaseRecord& base, int index);

// --- supplies ----------------------------------------------------------------------------

// Sells all but 100 supplies (all of them when there are 100 or fewer) for
// one megacredit each; the sale is counted in `suppliesSold` and, while the
// ship build order is open, added to its workspace as well. Returns how many
// were sold (0 for a planet without supplies).
std::int32_t SellBaseSupplies(PlanetRecord& planet, std::int32_t& suppliesSold, BuildWorkspace* openOrder);

}  // namespace vk
