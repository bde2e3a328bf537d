// Builds a valid combat record and weapon tables from the input, runs the
// battle to its end and checks what must hold for every battle: it ends
// once, within the step limit, and no fighter is made or lost unseen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "combat/battle.h"
#include "combat/combat_player.h"
#include "support/vcr_builder.h"
#include "quiet_battle_output.h"

namespace {

using vk::CombatEventKind;
using vk::fuzz::Check;
using vk::fuzz::QuietOutput;
using vk::Side;

// Reads numbers from the input; zeros once it runs out.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int next(int lo, int hi) {
        std::uint16_t raw = 0;
        for (int i = 0; i < 2; ++i) raw = static_cast<std::uint16_t>(raw << 8 | (pos_ < size_ ? data_[pos_++] : 0));
        return lo + raw % (hi - lo + 1);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

vk::VcrSide RandomSide(InputReader& in) {
    vk::VcrSide s;
    s.Name = "Fuzz";
    s.Mass = static_cast<std::int16_t>(in.next(-5, 2000));
    s.Damage = static_cast<std::int16_t>(in.next(-10, 160));
    s.Crew = static_cast<std::int16_t>(in.next(-5, 3000));
    s.Id = static_cast<std::int16_t>(in.next(0, 999));
    s.Owner = static_cast<std::int16_t>(in.next(-1, 14));
    s.Picture = static_cast<std::int16_t>(in.next(0, 160));
    s.BeamType = static_cast<std::int16_t>(in.next(-2, 12));
    s.BeamCount = static_cast<std::int16_t>(in.next(-1, 12));
    s.Bays = static_cast<std::int16_t>(in.next(-1, 30));
    s.TorpType = static_cast<std::int16_t>(in.next(-1, 12));
    s.Ammo = static_cast<std::int16_t>(in.next(-5, 400));
    s.Launchers = static_cast<std::int16_t>(in.next(-1, 12));
    s.Shield = static_cast<std::int16_t>(in.next(-10, 120));
    return s;
}

vk::CombatRules RandomRules(InputReader& in) {
    vk::CombatRules rules;
    for (std::size_t t = 1; t <= 10; ++t) {
        rules.beams[t] = {"B", static_cast<std::int16_t>(in.next(0, 120)), static_cast<std::int16_t>(in.next(0, 120))};
        rules.torpedoes[t] = {"T", static_cast<std::int16_t>(in.next(0, 120)), static_cast<std::int16_t>(in.next(0, 120))};
    }
    for (std::size_t p = 1; p <= 11; ++p) rules.raceKinds[p] = static_cast<std::int16_t>(in.next(1, 11));
    rules.cloakPictures = {static_cast<std::int16_t>(in.next(0, 160))};
    rules.currentPlayer = static_cast<std::int16_t>(in.next(1, 11));
    return rules;
}

// Counts the ends of the battle and the fighters each side loses in space.
class Watcher : public vk::CombatObserver {
public:
    void onCombatEvent(const vk::CombatEvent& e) override {
        if (e.kind == CombatEventKind::Ended) ++ends;
        // A fighter shot down again in the same pass (d = 1) was lost once.
        if (e.kind == CombatEventKind::Dogfight && e.d == 0) ++lost[vk::Index(e.side)];
        if (e.kind == CombatEventKind::BeamAtFighter) ++lost[vk::Index(vk::Opponent(e.side))];
    }
    int ends = 0;
    int lost[2] = {0, 0};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The same bytes as a recording file: any count, any length.
    for (const vk::VcrRecord& record : vk::DecodeVcrFile({data, size}))
        Check(vk::DecodeVcrRecord(vk::EncodeVcrRecord(record)) == record, "a record does not survive encoding");

    InputReader in(data, size);
    vk::CombatState state;
    state.record.Seed = in.next(0, 119);
    state.record.BattleKind = static_cast<std::int16_t>(in.next(0, 1));
    state.record.Left = RandomSide(in);
    state.record.Right = RandomSide(in);
    state.view.Chatter = static_cast<std::int16_t>(-in.next(0, 1));
    state.view.ShowCharge = static_cast<std::int16_t>(-in.next(0, 1));
    state.view.SpeedClass = static_cast<std::int16_t>(in.next(0, 3));
    const vk::CombatRules rules = RandomRules(in);
    const vk::VcrRecord start = state.record;

    Watcher watcher;
    if (start.Left.Mass < 0 || start.Right.Mass < 0) {
        // A negative mass is damage: refused, nothing runs.
        Check(!vk::SetUpBattle(state, rules, &watcher) && state.BattleRunning == 0, "a negative mass was accepted");
        return 0;
    }
    Check(vk::SetUpBattle(state, rules, &watcher), "a valid record was refused");
    vk::PlayBattleToEnd(state, rules, &watcher);

    Check(state.BattleRunning == 0, "the battle still runs");
    Check(watcher.ends == 1, "the battle did not end exactly once");
    Check(state.StepCount >= 1 && state.StepCount <= vk::kLastStep, "the battle ran past the step limit");
    Check(state.RandomIndex >= 0 && state.RandomIndex <= 119, "the draw left the combat table");
    for (Side side : {Side::Left, Side::Right}) {
        const vk::VcrSide& was = start.side(side);
        const vk::VcrSide& now = state.record.side(side);
        Check(now.Damage >= was.Damage, "damage went down");
        Check(now.Crew >= 0 || now.Crew == was.Crew, "crew below zero");
        for (int i = 1; i <= vk::kMaxBeams; ++i)
            Check(state.side(side).BeamCharge[i] >= 0 && state.side(side).BeamCharge[i] <= 100, "beam charge out of range");
        if (was.Bays > 0 && was.Launchers <= 0 && was.Ammo >= 0)
            Check(now.Ammo == was.Ammo - watcher.lost[vk::Index(side)], "fighters appeared or vanished");
    }

    // The same record replays the same battle, with or without anyone watching.
    vk::CombatState again;
    again.record = start;
    Check(vk::SetUpBattle(again, rules), "the replay was refused");
    vk::PlayBattleToEnd(again, rules);
    Check(again.StepCount == state.StepCount && again.RandomIndex == state.RandomIndex &&
              again.record == state.record,
          "the replay differs");

    // And so does the player window's replay with everything drawn.
    QuietOutput out;
    vk::CombatPlayer player(rules, out, true);
    player.SetShowCharge(true);
    player.ShowBattle(start);
    while (player.Timer().ticking()) player.Tick();
    Check(player.State().StepCount == state.StepCount && player.State().record == state.record,
          "the player's replay differs");
    return 0;
}
