// The planet rules every window and the automation share: the most mines,
// factories and defence posts a planet may hold, the forecast change of its
// colonists' and natives' happiness for a tax rate with its bands and words,
// the tax income, and the highest native tax the natives still like.
//
// Everything here is plain arithmetic on values or on a planet record; no
// state, no files. Counts and taxes come as stored (16-bit fields) or wider;
// products are worked out in 64 bits, incomes are exact integer floors.
#pragma once

#include <cstdint>
#include <string_view>

#include "store/records.h"

namespace vk {

// --- structures ----------------------------------------------------------------

enum class StructureKind { Mines, Factories, DefensePosts };

// The most structures of a kind for `clans` colonist clans: the clans
// themselves up to the kind's limit L (200 mines, 100 factories, 50 defence
// posts; no lower bound), above it L + √(clans − L) rounded to the nearest
// whole number with halves to the even one. Saturated to 16 bits.
std::int16_t MaxStructures(StructureKind kind, std::int32_t clans);
// The same with the kind named as the screens name it, exactly: "MINES",
// "FACTORIES" or "SDI"; any other text gives 0.
std::int16_t MaxStructures(std::string_view kind, std::int32_t clans);

// --- happiness forecast ------------------------------------------------------------

// The forecast change of happiness by next turn, a whole number:
// colonists: 1000 − √clans − 80 × tax − |50 − temperature| × 3 − (mines + factories) \ 3,
// natives:   1000 − √natives − 85 × tax − (mines + factories) \ 2 − 50 × (10 − government),
// rounded to the nearest whole number (halves to even), then divided by 100
// truncating toward zero. `temperature` is the stored field (100 minus the
// shown temperature). A negative clan count counts as 0 under the root; the
// result is saturated to 16 bits.
std::int16_t ColonistHappinessChange(std::int32_t clans, std::int32_t tax, std::int32_t temperature,
                                     std::int32_t mines, std::int32_t factories);
std::int16_t NativeHappinessChange(std::int32_t natives, std::int32_t tax, std::int32_t mines,
                                   std::int32_t factories, std::int32_t government);

// The same for a planet record at its own tax rates, or at another rate.
std::int16_t ColonistHappinessChange(const PlanetRecord& planet);
std::int16_t ColonistHappinessChange(const PlanetRecord& planet, std::int32_t tax);
std::int16_t NativeHappinessChange(const PlanetRecord& planet);
std::int16_t NativeHappinessChange(const PlanetRecord& planet, std::int32_t tax);

// The bands of a forecast change: below −5, −5..−1, 0, 1..4, 5 and above.
enum class HappinessBand { Hate, Angry, Undecided, Like, Love };
HappinessBand ForecastBand(std::int16_t change);
// The band's console colour: 12, 12, 14, 11, 10.
int BandColour(HappinessBand band);
// The planet screen's words: "Hate you!", "Angry!", "undecided", "Like you", "Love you!".
std::string_view PlanetScreenBandWord(HappinessBand band);
// The structures window's words: "Hate you!", "Are angry at you!",
// "Are undecided about you", "Like your leadership", "Love you!".
std::string_view StructuresBandWord(HappinessBand band);

// --- taxes and income ----------------------------------------------------------------

inline constexpr std::int16_t kMinimumTax = 0;
inline constexpr std::int16_t kMaximumTax = 100;
// A tax rate held within 0..100.
std::int16_t ClampTax(std::int32_t tax);

// Below this happiness a people pays no tax.
inline constexpr std::int16_t kTaxpayingHappiness = 30;

// The colonists' tax income: ⌊clans × tax ÷ 1000⌋, doubled when `player` is
// race 1, 0 while the colonists' happiness is below 30.
std::int64_t ColonistIncome(const PlanetRecord& planet, std::int16_t player);
// The natives' tax income: ⌊natives × tax × government ÷ 5000⌋, then at most
// the colonist clans, doubled for native race 6, 0 while the natives'
// happiness is below 30, doubled when the planet's owner is race 1.
std::int64_t NativeIncome(const PlanetRecord& planet);

// The highest native tax at which the natives' happiness still rises: one
// below the lowest tax whose forecast change is 0 or less, and 0 when even
// a tax of 0 does not please them.
std::int16_t HighestPleasingNativeTax(const PlanetRecord& planet);

}  // namespace vk
