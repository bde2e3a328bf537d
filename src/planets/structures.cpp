/*
 * Applies purchases, supply sales and undo directly to a planet record, and turns trial tax rates
 * and typed goals into what the window shows or stores. StructuresUndo compares the planet with
 * the state last noted, so each action has to run as Follow, then the change, then Note. The
 * forecast works on a copy and leaves the record alone.
 */
#include "planets/structures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "planets/supply_sales.h"
#include "store/number_text.h"

namespace vk {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

ChartColor BandColourOf(std::int16_t change) { return ChartColor::Console(BandColour(ForecastBand(change))); }

void ShowBand(std::int16_t change, ControlState& rate, ControlState& words) {
    rate.foreColour = BandColourOf(change);
    words.foreColour = BandColourOf(change);
    words.caption = std::string(StructuresBandWord(ForecastBand(change)));
}

std::string PointsText(std::int16_t happiness) { return "H. Pts.: " + StrForm(happiness); }

}  // namespace

// --- purchases and sales -------------------------------------------------------------

std::int16_t& StructureCount(PlanetRecord& planet, StructureKind kind) {
    switch (kind) {
        case StructureKind::Mines: return planet.Mines;
        case StructureKind::Factories: return planet.Factories;
        case StructureKind::DefensePosts: break;
    }
    return planet.DefensePosts;
}

std::int16_t StructureCount(const PlanetRecord& planet, StructureKind kind) {
    switch (kind) {
        case StructureKind::Mines: return planet.Mines;
        case StructureKind::Factories: return planet.Factories;
        case StructureKind::DefensePosts: break;
    }
    return planet.DefensePosts;
}

// Count and funds are tested again before each unit, so a partial purchase is normal and neither
// fund goes below zero. If a unit cost 4 megacredits and 1 supply, n = 3 with 10 megacredits and 5
// supplies would buy 2 and leave 2 and 3.
int BuyStructures(PlanetRecord& planet, StructureKind kind, int n) {
    const StructurePrice price = PriceOf(kind);
    std::int16_t& count = StructureCount(planet, kind);
    int bought = 0;
    while (n > 0 && count < MaxStructures(kind, planet.Colonists) && planet.Megacredits >= price.megacredits &&
           planet.Supplies >= price.supplies) {
        ++count;
        planet.Megacredits -= price.megacredits;
        planet.Supplies -= price.supplies;
        --n;
        ++bought;
    }
    return bought;
}

bool SellSupplies(PlanetRecord& planet, int n) {
    // A negative n would pass the stock test and run the sale backwards, so it is refused first.
    if (n < 0 || planet.Supplies < n) return false;
    // The limit is tested by subtraction because the sum itself could overflow: for n = 100, a
    // planet holding more than 2147483547 megacredits is refused.
    if (planet.Megacredits > std::numeric_limits<std::int32_t>::max() - n) return false;
    planet.Megacredits += n;
    planet.Supplies -= n;
    return true;
}

// --- undo --------------------------------------------------------------------------------

StructuresSnapshot TakeStructuresSnapshot(const PlanetRecord& planet, std::int32_t suppliesSold) {
    // The values are matched to the fields of StructuresSnapshot by position, so both orders must
    // change together; swapped counts of the same type would still compile.
    return {planet.Megacredits, planet.Supplies,    planet.Mines,     planet.Factories,
            planet.DefensePosts, planet.ColonistTax, planet.NativeTax, suppliesSold};
}

void RestoreStructuresSnapshot(const StructuresSnapshot& s, PlanetRecord& planet, std::int32_t& suppliesSold) {
    planet.Megacredits = s.Megacredits;
    planet.Supplies = s.Supplies;
    planet.Mines = s.Mines;
    planet.Factories = s.Factories;
    planet.DefensePosts = s.Defense;
    planet.ColonistTax = s.ColonistTax;
    planet.NativeTax = s.NativeTax;
    suppliesSold = s.SuppliesSold;
}

void StructuresUndo::Take(std::int16_t planetId, const PlanetRecord& planet, std::int32_t suppliesSold) {
    planetId_ = planetId;
    snapshot_ = TakeStructuresSnapshot(planet, suppliesSold);
    left_ = snapshot_;
}

// The id is compared as well because two planets can hold equal values. On a mismatch the present
// state becomes the new snapshot, and earlier changes can no longer be undone.
bool StructuresUndo::Follow(std::int16_t planetId, const PlanetRecord& planet, std::int32_t suppliesSold) {
    if (planetId == planetId_ && TakeStructuresSnapshot(planet, suppliesSold) == left_) return false;
    Take(planetId, planet, suppliesSold);
    return true;
}

// Only left_ moves on; snapshot_ stays as the undo target. Without this call the next Follow would
// take the window's own change for an outside one and drop the undo.
void StructuresUndo::Note(const PlanetRecord& planet, std::int32_t suppliesSold) {
    left_ = TakeStructuresSnapshot(planet, suppliesSold);
}

// Taken at 100 megacredits and noted at 90 after a purchase, the planet returns to 100. Had
// another window then spent 20, Follow would retake the snapshot at 70 and the planet would stay
// at 70.
void StructuresUndo::Restore(std::int16_t planetId, PlanetRecord& planet, std::int32_t& suppliesSold) {
    Follow(planetId, planet, suppliesSold);
    RestoreStructuresSnapshot(snapshot_, planet, suppliesSold);
    left_ = snapshot_;
}

// --- texts ---------------------------------------------------------------------------------

std::string StructuresMoneyText(std::int64_t megacredits) { return ThousandsForm(megacredits) + " mc"; }
std::string StructuresSuppliesText(std::int64_t supplies) { return ThousandsForm(supplies) + " kt"; }
std::string StructuresIdText(std::int16_t planetId) { return "ID " + StrForm(planetId); }

// --- forecast --------------------------------------------------------------------------------

BuildForecastView DescribeBuildForecast(const PlanetRecord& planet, std::int16_t colonistTax, std::int16_t nativeTax,
                                        std::int16_t player) {
    BuildForecastView view;
    // The income functions read the rates from the record, while the happiness functions take the
    // rate as an argument; the copy carries the trial rates without touching the planet.
    PlanetRecord taxed = planet;
    taxed.ColonistTax = colonistTax;
    taxed.NativeTax = nativeTax;
    ShowBand(ColonistHappinessChange(planet, colonistTax), view.lblCTR, view.lblCLove);
    view.lblNHappy.caption = PointsText(planet.NativeHappiness);
    view.lblCHappy.caption = PointsText(planet.ColonistHappiness);
    view.lblCEst.caption = ThousandsForm(ColonistIncome(taxed, player)) + " mc";
    const bool natives = planet.Natives > 0;
    if (natives) {
        ShowBand(NativeHappinessChange(planet, nativeTax), view.lblNTR, view.lblNLove);
        view.lblNEst.caption = ThousandsForm(NativeIncome(taxed)) + " mc";
        // Set only with natives; otherwise the field stays empty and the scroll bar is merely
        // hidden below.
        view.vsbNTR.enabled = true;
    }
    view.lblNEst.visible = view.lblNLove.visible = view.lblNHappy.visible = natives;
    view.Label12.visible = view.lblNTR.visible = view.vsbNTR.visible = natives;
    return view;
}

// --- automatic build goals ---------------------------------------------------------------------

bool ReadsAsNumber(std::string_view text) { return NumberInBox(text).has_value(); }

// Only the characters are checked, not their order, so "5-" passes and "12a" does not. The cast is
// needed because isspace is undefined for negative char values.
bool IsNumberInTheMaking(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return IsDigit(c) || std::isspace(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.' ||
               c == 'e' || c == 'E';
    });
}

std::string TypedGoalText(std::string_view text) { return IsNumberInTheMaking(text) ? std::string(text) : "0"; }

// "950" gives 900 and "-" gives 0; the range keeps the result within 16 bits.
std::int16_t GoalFromText(std::string_view text) {
    return static_cast<std::int16_t>(WholeNumberInBox(text, 0, kGoalMaximum).value_or(0));
}

}  // namespace vk
