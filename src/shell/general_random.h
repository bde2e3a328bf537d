// The program's general random generator: uniform numbers 0 <= r < 1 for
// cosmetic choices (star backgrounds, explosion pictures, some sounds) and
// the simulator's seed; no battle's outcome depends on it. Seeded once from
// the clock when first used.
#pragma once

#include <vector>

namespace vk {

double GeneralRandom();

// Tests: the numbers GeneralRandom gives from now on, in turn and repeated;
// an empty list returns to the clock-seeded generator.
void SetGeneralRandomNumbers(std::vector<double> numbers);

}  // namespace vk
