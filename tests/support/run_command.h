// Runs a program of the build (turnkit) with an argument list, never through
// a shell, and catches its exit status and output; a run that outlasts its
// time limit is killed and reported as timed out, and a program that cannot
// be started fails the calling test with the reason.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vk::test {

struct CommandRun {
    int exitCode = -1;       // -1 when it did not exit normally
    bool timedOut = false;
    std::string startError;  // why the program could not be started; empty when it ran
    std::string out;
    std::string err;
};

// `args[0]` is the program's path. The output streams go through files in
// `scratch`, which must exist and is left with them. With `asTestUser`, a run
// from root gives up root first (see RunAsTestUser in odd_files.h) and runs a
// copy of the program in a folder that user may enter, so that it starts
// wherever the build lies (a clone in a folder only root may enter too).
// A failed start (the output files, giving up root, the exec) adds a failure
// to the calling test naming the step and the system's reason.
CommandRun RunCommand(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                      unsigned timeoutSeconds = 60, bool asTestUser = false);

// A program started as RunCommand starts it, left running while the test
// looks at its output and may end it with a signal; finish() waits for its
// end (whatever ends it) and catches its status and output. The destructor
// of one not finished kills it and waits for it.
class StartedCommand {
public:
    StartedCommand(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                   unsigned timeoutSeconds = 60);
    ~StartedCommand();
    StartedCommand(const StartedCommand&) = delete;
    StartedCommand& operator=(const StartedCommand&) = delete;

    // True once its standard output holds `text`; false when it ended, or
    // `deadlineSeconds` passed, without it.
    bool waitForOutput(const std::string& text, unsigned deadlineSeconds = 30);
    // Sends `signal` to it (while it has not been waited for).
    void signal(int signal) const;
    CommandRun finish();

private:
    std::filesystem::path outPath_, errPath_;
    int pid_ = -1;
    bool finished_ = false;
    CommandRun run_;
};

}  // namespace vk::test
