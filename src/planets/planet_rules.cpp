/*
 * Computes structure limits, happiness forecasts, tax incomes and the best native tax from plain
 * values. The happiness overloads taking a PlanetRecord feed its fields to the value versions,
 * which build a score and hand it to ChangeFromScore; ForecastBand sorts the result into a band
 * whose colour and words come from TextOf. HighestPleasingNativeTax reuses the native forecast by
 * trying tax rates in turn. Nothing is stored, so a caller can ask about another tax rate without
 * changing the planet.
 */
#include "planets/planet_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "store/number_text.h"

namespace vk {
namespace {

std::int64_t StructureLimit(StructureKind kind) {
    switch (kind) {
        case StructureKind::Mines: return 200;
        case StructureKind::Factories: return 100;
        case StructureKind::DefensePosts: return 50;
    }
    return 0;
}

double RootOfClans(std::int64_t clans) { return std::sqrt(static_cast<double>(std::max<std::int64_t>(clans, 0))); }

// x rounded (halves to even), then divided by 100 toward zero.
std::int16_t ChangeFromScore(double x) {
    // Rounding comes first, so 99.5 becomes 100 and gives 1, while rounded scores from -99 to 99
    // give 0 and land in the Undecided band.
    const double rounded = std::nearbyint(x);
    return SaturateToInt16(static_cast<std::int64_t>(std::trunc(rounded / 100.0)));
}

// a ÷ b rounded down (b > 0).
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
    // C++ division truncates toward zero, so a negative inexact quotient needs one less: -1 over
    // 1000 gives 0 and is lowered to -1.
    std::int64_t q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

struct BandText {
    std::string_view planetScreen;
    std::string_view structures;
    int colour;
};

BandText TextOf(HappinessBand band) {
    switch (band) {
        case HappinessBand::Hate: return {"Hate you!", "Hate you!", 12};
        case HappinessBand::Angry: return {"Angry!", "Are angry at you!", 12};
        case HappinessBand::Undecided: return {"undecided", "Are undecided about you", 14};
        case HappinessBand::Like: return {"Like you", "Like your leadership", 11};
        case HappinessBand::Love: return {"Love you!", "Love you!", 10};
    }
    return {"", "", 0};
}

}  // namespace

std::int16_t MaxStructures(StructureKind kind, std::int32_t clans) {
    const std::int64_t limit = StructureLimit(kind);
    if (clans <= limit) return SaturateToInt16(clans);
    // 300 clans allow 200 + √100 = 210 mines. Smaller counts have returned above, so the root
    // never sees a negative number.
    return RoundToInt16(static_cast<double>(limit) + std::sqrt(static_cast<double>(clans - limit)));
}

std::int16_t MaxStructures(std::string_view kind, std::int32_t clans) {
    if (kind == "MINES") return MaxStructures(StructureKind::Mines, clans);
    if (kind == "FACTORIES") return MaxStructures(StructureKind::Factories, clans);
    if (kind == "SDI") return MaxStructures(StructureKind::DefensePosts, clans);
    return 0;
}

std::int16_t ColonistHappinessChange(std::int32_t clans, std::int32_t tax, std::int32_t temperature,
                                     std::int32_t mines, std::int32_t factories) {
    // The distance from 50 is the same for the stored and the shown temperature: 70 stored is 30
    // shown, and both cost 60 points.
    const std::int64_t climate = std::abs(50 - std::int64_t{temperature}) * 3;
    const std::int64_t structures = (std::int64_t{mines} + factories) / 3;
    return ChangeFromScore(1000.0 - RootOfClans(clans) - 80.0 * tax - static_cast<double>(climate) -
                           static_cast<double>(structures));
}

std::int16_t NativeHappinessChange(std::int32_t natives, std::int32_t tax, std::int32_t mines,
                                   std::int32_t factories, std::int32_t government) {
    const std::int64_t structures = (std::int64_t{mines} + factories) / 2;
    // A government of 5 costs 250 points; above 10 the term turns negative and raises the score.
    const std::int64_t rule = 50 * (10 - std::int64_t{government});
    return ChangeFromScore(1000.0 - RootOfClans(natives) - 85.0 * tax - static_cast<double>(structures) -
                           static_cast<double>(rule));
}

std::int16_t ColonistHappinessChange(const PlanetRecord& planet, std::int32_t tax) {
    return ColonistHappinessChange(planet.Colonists, tax, planet.Temperature, planet.Mines, planet.Factories);
}
std::int16_t ColonistHappinessChange(const PlanetRecord& planet) {
    return ColonistHappinessChange(planet, planet.ColonistTax);
}
std::int16_t NativeHappinessChange(const PlanetRecord& planet, std::int32_t tax) {
    return NativeHappinessChange(planet.Natives, tax, planet.Mines, planet.Factories, planet.NativeGovernment);
}
std::int16_t NativeHappinessChange(const PlanetRecord& planet) { return NativeHappinessChange(planet, planet.NativeTax); }

HappinessBand ForecastBand(std::int16_t change) {
    if (change < -5) return HappinessBand::Hate;
    if (change < 0) return HappinessBand::Angry;
    if (change == 0) return HappinessBand::Undecided;
    if (change < 5) return HappinessBand::Like;
    return HappinessBand::Love;
}

int BandColour(HappinessBand band) { return TextOf(band).colour; }
std::string_view PlanetScreenBandWord(HappinessBand band) { return TextOf(band).planetScreen; }
std::string_view StructuresBandWord(HappinessBand band) { return TextOf(band).structures; }

std::int16_t ClampTax(std::int32_t tax) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(tax, kMinimumTax, kMaximumTax)); }

std::int64_t ColonistIncome(const PlanetRecord& planet, std::int16_t player) {
    if (planet.ColonistHappiness < kTaxpayingHappiness) return 0;
    // The floor comes before the doubling: 1999 clans at tax 1 give 1, hence 2 for race 1 and not
    // 3.
    const std::int64_t income = FloorDivide(std::int64_t{planet.Colonists} * planet.ColonistTax, 1000);
    return player == 1 ? 2 * income : income;
}

std::int64_t NativeIncome(const PlanetRecord& planet) {
    std::int64_t income =
        FloorDivide(std::int64_t{planet.Natives} * planet.NativeTax * planet.NativeGovernment, 5000);
    // The cap applies before the doublings, so the income can exceed the clan count. With 500 from
    // the natives and 300 clans, native race 6 brings 600, and an owner of race 1 makes it 1200.
    income = std::min<std::int64_t>(income, planet.Colonists);
    if (planet.NativeRace == 6) income *= 2;
    if (planet.NativeHappiness < kTaxpayingHappiness) income = 0;
    if (planet.Owner == 1) income *= 2;
    return income;
}

std::int16_t HighestPleasingNativeTax(const PlanetRecord& planet) {
    // The score falls by 85 per tax point, so the first rate that fails to please ends the search;
    // no higher one can please again.
    std::int16_t tax = kMinimumTax;
    while (tax < kMaximumTax && NativeHappinessChange(planet, tax) > 0) ++tax;
    // The loop stops one past the answer, or at 0 when no rate pleases; the clamp then turns -1
    // into 0.
    return ClampTax(tax - 1);
}

}  // namespace vk
