// Records, for one test, the warnings shown, the sound effects played and
// the programs started (none is really started: each "runs" with exit 0).
#pragma once

#include <string>
#include <vector>

#include "shell/processes.h"
#include "store/notify.h"

namespace vk::test {

class RunRecorder {
public:
    RunRecorder();
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    std::vector<std::string> warnings;
    std::vector<int> sounds;
    std::vector<ProgramRun> runs;

private:
    NotifyHooks previousHooks_;
    ProcessRunner previousRunner_;
};

}  // namespace vk::test
