// Automatic taxes: the colonist or native tax rate of every own planet set
// where the planet's happiness lies above, or below, a threshold.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tools/automation_frame.h"

namespace vk {

enum class TaxMode : int { Colonists = 0, Natives = 1 };

struct TaxRule {
    bool greaterThan = false;  // else the less-than rule
    std::int16_t threshold = 70;
    std::int16_t rate = 7;
};

// The rule from the page's boxes: the threshold held to -300..100, the rate
// to 0..100, both rounded (halves to even); nothing when either box holds no
// number.
std::optional<TaxRule> ReadTaxRule(bool greaterThan, std::string_view threshold, std::string_view rate);

// True when the happiness passes the rule (both comparisons strict).
bool TaxRuleApplies(const TaxRule& rule, std::int16_t happiness);

// Sets the rate on every own planet the rule picks (natives only where the
// planet has native clans of a race) and writes every own planet's record.
BatchOutcome ApplyAutoTax(AutomationRace& race, TaxMode mode, const TaxRule& rule);

}  // namespace vk
