/*
 * Turns a file of recorded battles into a list and replays one of them step by step. Pick or
 * ShowBattle puts a record into the shared state and sets the battle up; Play arms the timer, and
 * Tick counts sub-ticks until a step is due, then lets the engine run it on that state. The engine
 * reports back through onCombatEvent, which may stop the clock before it hands the event to the
 * display, and finishStep closes the drawing of the step. LoadList has to run before Pick, because
 * Pick reads the file whose path was remembered there.
 */
#include "combat/combat_player.h"

#include "store/files.h"

namespace vk {

std::string BattleListLine(const VcrRecord& record) {
    const std::string right = record.BattleKind == kPlanetBattle ? "The Planet " + record.Right.Name : record.Right.Name;
    return record.Left.Name + " versus " + right;
}

std::vector<std::string> BattleListLines(std::span<const VcrRecord> records) {
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (const VcrRecord& record : records) lines.push_back(BattleListLine(record));
    return lines;
}

namespace {

// The read result goes to `outcome` on failure as well, so a caller can tell a missing file from
// an unreadable one. It is moved out only after decoding, which still needs the bytes.
std::optional<std::vector<VcrRecord>> ReadWholeRecords(const std::filesystem::path& file, FileRead* outcome) {
    FileRead read = ReadFileChecked(file, kDataFileReadLimit);
    std::optional<std::vector<VcrRecord>> records;
    if (read.bytes) records = DecodeVcrFile(*read.bytes);
    if (outcome) *outcome = std::move(read);
    return records;
}

}  // namespace

std::vector<VcrRecord> ReadTurnBattles(const std::filesystem::path& file, std::string* problem) {
    FileRead read;
    std::optional<std::vector<VcrRecord>> records = ReadWholeRecords(file, &read);
    if (records) return std::move(*records);
    // A missing file is no problem to report: it is created and `problem` stays untouched.
    if (read.missing) WriteFileAtomic(file, std::span<const std::uint8_t>{});
    else if (problem) *problem = std::move(read.error);
    return {};
}

std::optional<VcrRecord> ReadTurnBattle(const std::filesystem::path& file, int n) {
    const std::optional<std::vector<VcrRecord>> records = ReadWholeRecords(file, nullptr);
    // With three records, n = 3 gives index 2, while 0 and 4 give nothing.
    if (!records || n < 1 || n > static_cast<int>(records->size())) return std::nullopt;
    return (*records)[static_cast<std::size_t>(n - 1)];
}

SpeedSetting SpeedOf(ReplaySpeed speed) {
    switch (speed) {
        // The first number is the ticks to wait before a step: 0 steps on every tick, 3 on every
        // fourth and 6 on every seventh.
        case ReplaySpeed::Fast: return {0, 3};
        case ReplaySpeed::Slow: return {3, 2};
        case ReplaySpeed::VerySlow: return {6, 1};
    }
    return {0, 3};
}

// The display is built from the state, rules and view, so those members must stay declared before
// it.
CombatPlayer::CombatPlayer(CombatRules rules, BattleOutput& out, bool soundOn)
    : rules_(std::move(rules)), out_(out), display_(state_, rules_, view_, out) {
    if (soundOn) state_.view.Chatter = 1;
}

// --- the recording list ---------------------------------------------------------

void CombatPlayer::LoadList(const std::filesystem::path& file) {
    file_ = file;
    listProblem_.clear();
    const std::vector<VcrRecord> records = ReadTurnBattles(file, &listProblem_);
    lines_ = BattleListLines(records);
    // The last record becomes the current one but is not set up here. An empty or unreadable file
    // leaves the earlier record in place.
    if (!records.empty()) state_.record = records.back();
}

// A line beyond the records held leaves the current record as it is; the
// set-up runs all the same.
void CombatPlayer::Pick(int line) {
    if (std::optional<VcrRecord> record = ReadTurnBattle(file_, line + 1)) state_.record = *record;
    state_.StepCount = 0;
    state_.SubTick = 0;
    setUp();
}

// The set-up's drawing (an empty area, the stars, the lamps) shows at once:
// nothing of the battle shown before stays.
void CombatPlayer::setUp() {
    // The player passes itself as observer, so events of the set-up reach onCombatEvent before
    // this call returns.
    SetUpBattle(state_, rules_, this);
    display_.finishStep();
}

// --- the replay -------------------------------------------------------------------

// The clock starts only when the battle could be set up: a refused record
// leaves nothing to play.
void CombatPlayer::ShowBattle(const VcrRecord& record) {
    state_.record = record;
    state_.SubTick = 0;
    state_.StepCount = 0;
    setUp();
    if (state_.BattleRunning != 1) return;
    timer_.enabled = true;
    Play();
}

// Also resumes after Pause: StepCount is kept, and only the wait for the next step starts afresh.
// When no battle is running, just the option values are renewed.
void CombatPlayer::Play() {
    state_.SubTick = 0;
    if (state_.BattleRunning == 1) {
        timer_ = {true, 1};
        view_.listVisible = false;
        for (Side s : {Side::Left, Side::Right})
            if (state_.side(s).Hidden != 1) view_.side(s).icon.visible = true;
        // Slot 0 silences whatever is playing, as in Close, before the battle's own music starts.
        out_.PlayMusic(0);
        out_.PlayMusic(state_.BattleMusicSlot);
    }
    state_.view.SpeedClass = SpeedOf(selected_).speedClass;
    state_.view.Chatter = chatterChecked_ ? -1 : 0;
}

void CombatPlayer::Pause() {
    if (state_.BattleRunning == 1) timer_ = {false, 0};
    showStatusAndList();
}

// The battle state and step count stay as they are, so a later Play carries on from the step
// reached.
void CombatPlayer::Stop() { showStatusAndList(); }

void CombatPlayer::showStatusAndList() {
    for (SideView& v : view_.sides) {
        v.statusVisible = true;
        v.icon.visible = false;
        v.shield.visible = false;
        v.red.visible = false;
    }
    view_.listVisible = true;
    timer_.enabled = false;
    out_.PlayMusic(0);
}

void CombatPlayer::Tick() {
    if (stepping_ || state_.BattleRunning != 1) return;
    stepping_ = true;
    ++state_.SubTick;
    // With a delay of 3, SubTick runs 1, 2, 3, and the fourth tick passes the delay and resets it
    // to 0.
    if (state_.SubTick > stepDelay_) {
        ++state_.StepCount;
        view_.clock = StepClockText(state_.StepCount);
        state_.SubTick = 0;
    }
    // The increment above moves SubTick off 0, so 0 here means that the delay has just run out.
    if (state_.SubTick == 0) {
        CombatStep(state_, rules_, this);
        // This bounds the length of a replay: at kLastStep the battle is closed before the step's
        // drawing is finished.
        if (state_.StepCount >= kLastStep) EndBattle(state_, rules_, this);
        display_.finishStep();
    }
    stepping_ = false;
}

void CombatPlayer::Close() {
    timer_.enabled = false;
    out_.PlayMusic(0);
}

void CombatPlayer::stopClock() { timer_.enabled = false; }

// The clock stops when a battle ends and when a record is refused.
void CombatPlayer::onCombatEvent(const CombatEvent& event) {
    // An ending can arrive in the middle of a step; Tick still goes on to finishStep, so the
    // closing pictures are presented.
    if (event.kind == CombatEventKind::Ending || event.kind == CombatEventKind::Refused) stopClock();
    display_.onCombatEvent(event);
}

// --- the options --------------------------------------------------------------------

void CombatPlayer::ChooseSpeed(ReplaySpeed speed) {
    // SubTick is not reset, so a change from the slowest to the fastest speed steps on the very
    // next tick.
    selected_ = speed;
    stepDelay_ = SpeedOf(speed).stepDelay;
    state_.view.SpeedClass = SpeedOf(speed).speedClass;
}

// On is stored as -1, and ShowChargeChecked compares with exactly that value, so a 1 would read as
// unchecked.
void CombatPlayer::SetShowCharge(bool on) { state_.view.ShowCharge = on ? -1 : 0; }

void CombatPlayer::SetChatter(bool on) {
    chatterChecked_ = on;
    state_.view.Chatter = on ? -1 : 0;
}

void CombatPlayer::SetHitSounds(bool on) { display_.HitSounds = on ? -1 : 0; }

void CombatPlayer::SetSilly(bool on) { state_.view.silly = on; }

}  // namespace vk
