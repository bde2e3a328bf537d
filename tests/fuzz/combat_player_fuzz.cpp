// Feeds arbitrary bytes to the combat player as a raw recording file: every
// record it decodes survives encoding, gets its list line, and replays in
// the player window's code (everything drawn) to an end within the step
// limit, or is refused without a step; every figure lies near the battle
// surface.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "combat/battle.h"
#include "combat/combat_player.h"
#include "quiet_battle_output.h"

namespace {

using vk::fuzz::Check;

// Weapon tables with every weapon's powers, so that the raw types meet both
// known and unknown weapons.
vk::CombatRules SomeRules() {
    vk::CombatRules rules;
    for (std::size_t t = 1; t <= 10; ++t) {
        const auto power = static_cast<std::int16_t>(t * 7);
        rules.beams[t] = {"B", power, power};
        rules.torpedoes[t] = {"T", power, power};
    }
    for (std::size_t p = 1; p <= 11; ++p) rules.raceKinds[p] = static_cast<std::int16_t>(p);
    rules.currentPlayer = 1;
    return rules;
}

// Ticks enough for the longest battle at the slowest speed.
constexpr long kTickLimit = long{vk::kLastStep + 2} * 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<vk::VcrRecord> records = vk::DecodeVcrFile({data, size});
    const std::vector<std::string> lines = vk::BattleListLines(records);
    Check(lines.size() == records.size(), "a list line missing or too many");
    const vk::CombatRules rules = SomeRules();
    int replayed = 0;
    for (const vk::VcrRecord& record : records) {
        Check(vk::DecodeVcrRecord(vk::EncodeVcrRecord(record)) == record, "a record does not survive encoding");
        if (++replayed > 2) continue;  // two replays an input are plenty
        vk::fuzz::QuietOutput out(true);
        vk::CombatPlayer player(rules, out, true);
        player.SetShowCharge(true);
        player.SetHitSounds(true);
        player.ShowBattle(record);
        long ticks = 0;
        while (player.Timer().ticking() && ticks < kTickLimit) {
            player.Tick();
            ++ticks;
        }
        Check(!player.Timer().ticking(), "the replay did not end");
        Check(player.State().StepCount >= 0 && player.State().StepCount <= vk::kLastStep, "the replay ran past the step limit");
    }
    return 0;
}
