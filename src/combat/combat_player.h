// The combat recording player without its window: the list of the turn's
// battles, the replay clock with its three speeds, Play, Pause and Stop, the
// option boxes, and the battle handed over by the simulator. The window
// presses these and copies the view onto its controls; its timer calls
// Tick while Timer() says it ticks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "combat/battle.h"
#include "combat/battle_display.h"

namespace vk {

// One line of the recording list: "<left> versus <right>", with "The Planet "
// before the second name of a planet battle; both names as stored (20
// characters, blanks kept).
std::string BattleListLine(const VcrRecord& record);
std::vector<std::string> BattleListLines(std::span<const VcrRecord> records);

// The turn's recordings in `file`: its complete records (a count beyond
// them, or a cut last record, gives what is whole). A missing file is
// created empty; a file that cannot be read gives no record, and `problem`
// (when given) says why, naming the file.
std::vector<VcrRecord> ReadTurnBattles(const std::filesystem::path& file, std::string* problem = nullptr);
// Record n (1-based) of `file` when the file holds it whole.
std::optional<VcrRecord> ReadTurnBattle(const std::filesystem::path& file, int n);

enum class ReplaySpeed : std::uint8_t { Fast, Slow, VerySlow };

// Ticks before a step (StepDelay) and the speed class the charge bars read.
struct SpeedSetting {
    std::int16_t stepDelay;
    std::int16_t speedClass;
};
SpeedSetting SpeedOf(ReplaySpeed speed);

// The replay clock as the window's timer should run: an interval of 0 gives
// no ticks; 1 asks for the fastest ticks the platform gives.
struct ReplayTimer {
    bool enabled = false;
    int interval = 0;
    bool ticking() const { return enabled && interval > 0; }
};

class CombatPlayer : private CombatObserver {
public:
    // `soundOn`: the program's sound switch when the window loads (it turns
    // radio chatter on).
    CombatPlayer(CombatRules rules, BattleOutput& out, bool soundOn);

    // --- the recording list ---
    void LoadList(const std::filesystem::path& file);
    const std::vector<std::string>& Lines() const { return lines_; }
    // Why the list's file could not be read, one line naming it; empty when it was.
    const std::string& ListProblem() const { return listProblem_; }
    // Picks line `line` (0-based): reads its record and sets the battle up.
    void Pick(int line);

    // --- the replay ---
    // A battle built elsewhere (the simulator): set up and played at once.
    void ShowBattle(const VcrRecord& record);
    void Play();
    void Pause();
    void Stop();
    // One tick of the replay clock; a tick that runs a step ends by
    // presenting what the step drew. A tick that comes while a step runs is
    // dropped, so steps never overlap.
    void Tick();
    // The window closes: the clock stops and the music with it.
    void Close();

    // --- the options ---
    void ChooseSpeed(ReplaySpeed speed);  // an option button clicked
    void SetShowCharge(bool on);
    void SetChatter(bool on);
    void SetHitSounds(bool on);
    void SetSilly(bool on);
    ReplaySpeed SelectedSpeed() const { return selected_; }
    bool ChatterChecked() const { return chatterChecked_; }
    bool HitSoundsChecked() const { return display_.HitSounds == -1; }
    bool ShowChargeChecked() const { return state_.view.ShowCharge == -1; }
    bool SillyChecked() const { return state_.view.silly; }

    const ReplayTimer& Timer() const { return timer_; }
    const BattleView& View() const { return view_; }
    const CombatState& State() const { return state_; }
    const CombatRules& Rules() const { return rules_; }
    std::int16_t StepDelay() const { return stepDelay_; }
    bool Stepping() const { return stepping_; }

private:
    void onCombatEvent(const CombatEvent& event) override;
    void setUp();
    void stopClock();
    void showStatusAndList();

    CombatRules rules_;
    BattleOutput& out_;
    CombatState state_;
    BattleView view_;
    BattleDisplay display_;
    ReplayTimer timer_;
    std::filesystem::path file_;
    std::vector<std::string> lines_;
    std::string listProblem_;
    ReplaySpeed selected_ = ReplaySpeed::Fast;
    std::int16_t stepDelay_ = 0;
    bool chatterChecked_ = true;
    bool stepping_ = false;
};

}  // namespace vk
