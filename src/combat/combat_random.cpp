/*
 * Draws a battle's chances from a fixed table: the caller's index moves on one entry, and the
 * value there is scaled into the asked range. That index is the only state, so the same seed and
 * the same order of draws give the same results.
 */
#include "combat/combat_random.h"

#include <cmath>

namespace vk {

const std::array<std::int32_t, kCombatRandomCount + 1> kCombatRandomTable{
    0,  // not used
    411, 357, 534, 387, 227, 197, 406, 449, 728, 39,
    467, 133, 708, 893, 7,   693, 760, 826, 43,  154,
    495, 632, 776, 866, 523, 468, 660, 327, 40,  367,
    625, 607, 879, 280, 616, 580, 252, 604, 288, 665,
    152, 12,  984, 782, 809, 57,  361, 459, 882, 138,
    985, 764, 817, 752, 239, 958, 789, 682, 43,  712,
    539, 243, 427, 867, 751, 166, 122, 572, 779, 955,
    562, 870, 513, 622, 638, 357, 128, 43,  730, 223,
    575, 280, 471, 262, 426, 765, 989, 945, 878, 840,
    550, 9,   139, 566, 323, 608, 760, 208, 306, 604,
    100, 121, 303, 699, 448, 918, 609, 103, 803, 706,
    132, 612, 439, 696, 33,  395, 312, 167, 741,
};

std::int16_t CombatRandom(std::int32_t& randomIndex, std::int16_t lo, std::int16_t hi) {
    ++randomIndex;
    // An index of 119 becomes 120 and wraps to 1; a negative one also restarts at 1.
    if (randomIndex > kCombatRandomCount || randomIndex < 1) randomIndex = 1;
    // From index 0, a draw of 1 to 20 reads 411: 411 * 19 = 7809, which rounds to 8, plus 1 gives
    // 9.
    const std::int32_t product = kCombatRandomTable[static_cast<std::size_t>(randomIndex)] * (hi - lo);
    // product / 1000 + 0.5 rounded down; for a product of 0 or more the whole-number
    // form gives exactly what the floating-point form gives.
    if (product >= 0) return static_cast<std::int16_t>((product + 500) / 1000 + lo);
    // Integer division cuts towards zero, so a negative product needs floor: -700 must give -1,
    // not 0.
    return static_cast<std::int16_t>(std::floor(product / 1000.0 + 0.5 + lo));
}

}  // namespace vk
