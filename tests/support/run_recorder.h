// Records, for one test, the warnings shown, the sound effects played and
// the programs started (none is really started: each "runs" with exit 0).
#pragma once

#include <functional>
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
    // Called at each program's "run", for a test that looks at the files then.
    std::function<void(const ProgramRun&)> onRun;

private:
    NotifyHooks previousHooks_;
    ProcessRunner previousRunner_;
};

}  // namespace vk::test
