/*
 * Puts hooks that append to the recorder's vectors in place of the current ones, and restores
 * those at destruction.
 */
#include "support/run_recorder.h"

namespace vk::test {

RunRecorder::RunRecorder() {
    NotifyHooks hooks;
    hooks.warning = [this](const std::string& text) { warnings.push_back(text); };
    hooks.soundEffect = [this](int slot) { sounds.push_back(slot); };
    previousHooks_ = SetNotifyHooks(hooks);
    previousRunner_ = SetProcessRunner([this](const ProgramRun& run) {
        // Recorded first, so `onRun` already finds this run in `runs`.
        runs.push_back(run);
        if (onRun) onRun(run);
        return RunOutcome{true, 0, {}};
    });
}

RunRecorder::~RunRecorder() {
    SetNotifyHooks(previousHooks_);
    SetProcessRunner(previousRunner_);
}

}  // namespace vk::test
