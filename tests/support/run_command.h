// Runs a program of the build (turnkit) with an argument list, never through
// a shell, and catches its exit status and output; a run that outlasts its
// time limit is killed and reported as timed out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vk::test {

struct CommandRun {
    int exitCode = -1;       // -1 when it did not exit normally
    bool timedOut = false;
    std::string out;
    std::string err;
};

// `args[0]` is the program's path. The output streams go through files in
// `scratch`, which must exist and is left with them. With `asTestUser`, a run
// from root gives up root first (see RunAsTestUser in odd_files.h).
CommandRun RunCommand(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                      unsigned timeoutSeconds = 60, bool asTestUser = false);

}  // namespace vk::test
