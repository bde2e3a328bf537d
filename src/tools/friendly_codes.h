// Global friendly-code changes: the codes that carry a meaning of their own
// and are spared on request, the new code made from the typed text, and the
// two batches that give every own planet or every own ship the new code.
#pragma once

#include <string>
#include <string_view>

#include "tools/automation_frame.h"

namespace vk {

// Special planet codes: the 17 whole codes and the four two-letter starts.
bool IsSpecialPlanetCode(std::string_view code);
// Special ship codes: six two-letter starts, "!" first, "j" and two digits,
// and the 26 whole codes.
bool IsSpecialShipCode(std::string_view code);
// Three digits.
bool IsNumericalCode(std::string_view code);

// The new code from the typed text: trimmed, the filler appended, the first
// three characters kept.
inline constexpr std::string_view kPlanetCodeFiller = "AAA";
inline constexpr std::string_view kShipCodeFiller = "   ";
std::string NewFriendlyCode(std::string_view typed, std::string_view filler);

// What the dialog shows the next time after a completed change.
inline constexpr std::string_view kCodeDialogDefault = "AAA";

struct PlanetCodeChange {
    std::string code;            // made with NewFriendlyCode
    bool spareSpecial = true;    // chkEXS
};

struct ShipCodeChange {
    std::string code;
    bool spareSpecial = true;    // chkEXS
    bool spareNumerical = true;  // chkEXN
};

// The batches, after the object windows were closed: each commits the
// current planet or ship, gives the code to every own planet or ship that is
// not spared (spared ones are not written), and restores the selection. A
// planet takes the code as typed, a ship as SetShipFriendlyCode gives it
// (in upper case); a ship's hyperjump mark follows the code written (set
// for "HYP", cleared for any other code).
BatchOutcome ChangePlanetFcodes(AutomationRace& race, const PlanetCodeChange& change);
BatchOutcome ChangeShipFcodes(AutomationRace& race, const ShipCodeChange& change);

}  // namespace vk
