/*
 * Draws from one state shared by the whole process and built at first use: while a fixed list is
 * set, its numbers are handed out in turn, so {0.2, 0.7} gives 0.2, 0.7, 0.2; otherwise the engine
 * supplies them.
 */
#include "shell/general_random.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace vk {

namespace {

struct GeneralRandomState {
    std::mt19937 engine{static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::vector<double> fixed;
    std::size_t next = 0;
};

GeneralRandomState& State() {
    static GeneralRandomState state;
    return state;
}

}  // namespace

double GeneralRandom() {
    GeneralRandomState& s = State();
    if (!s.fixed.empty()) return s.fixed[s.next++ % s.fixed.size()];
    return std::uniform_real_distribution<double>(0.0, 1.0)(s.engine);
}

void SetGeneralRandomNumbers(std::vector<double> numbers) {
    State().fixed = std::move(numbers);
    State().next = 0;
}

}  // namespace vk
