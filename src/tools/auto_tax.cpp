/*
 * Turns two typed numbers into a tax rule and sets its rate on the race's own planets whose
 * colonists or natives meet it. ApplyAutoTax commits the current planet first, because the loop
 * reuses the one work record for each planet it visits, and restores that planet afterwards. The
 * batch object can stop the loop early and supplies the outcome.
 */
#include "tools/auto_tax.h"

#include <algorithm>

#include "planets/planet_rules.h"
#include "store/number_text.h"

namespace vk {
namespace {

constexpr std::int64_t kLowestThreshold = -300;
constexpr std::int64_t kHighestThreshold = 100;

}  // namespace

std::optional<TaxRule> ReadTaxRule(bool greaterThan, std::string_view threshold, std::string_view rate) {
    const auto happy = WholeNumberInBox(threshold, kLowestThreshold, kHighestThreshold);
    const auto set = WholeNumberInBox(rate, kMinimumTax, kMaximumTax);
    if (!happy || !set) return std::nullopt;
    return TaxRule{greaterThan, static_cast<std::int16_t>(*happy), static_cast<std::int16_t>(*set)};
}

bool TaxRuleApplies(const TaxRule& rule, std::int16_t happiness) {
    // Both comparisons are strict: with threshold 70, happiness 70 meets neither form of the rule,
    // while 71 meets "greater than".
    return rule.greaterThan ? happiness > rule.threshold : happiness < rule.threshold;
}

BatchOutcome ApplyAutoTax(AutomationRace& race, TaxMode mode, const TaxRule& rule) {
    BatchWrites writes(race, kBatchPlanets | kBatchStarbases | kBatchAutomation);
    if (writes.stopped()) return writes.outcome();
    const std::int16_t remembered = CommitCurrentPlanet(race, writes);
    // A reference to the shared work record, so it shows whichever planet was read last.
    PlanetRecord& planet = race.records.WorkPlanet;
    for (int id = 1; id <= kMaxPlanetId && !writes.stopped(); ++id) {
        if (!IsOwnPlanet(race, id)) continue;
        const int k = race.tables.planets[static_cast<std::size_t>(id)].PlanetRecordIndex;
        race.records.CurrentPlanetId = static_cast<std::int16_t>(id);
        ReadPlanet(race.records, k);
        if (mode == TaxMode::Colonists) {
            if (TaxRuleApplies(rule, planet.ColonistHappiness)) planet.ColonistTax = rule.rate;
        } else if (planet.Natives > 0 && planet.NativeRace > 0 && TaxRuleApplies(rule, planet.NativeHappiness)) {
            planet.NativeTax = rule.rate;
        }
        writes.planet(k);
    }
    RestoreCurrentPlanet(race, remembered);
    return writes.outcome();
}

}  // namespace vk
