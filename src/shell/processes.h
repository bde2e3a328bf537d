// Starting other programs: batch hooks and companion programs are started
// with an argument list (never a command string for a shell to split), and
// the caller waits while pending window events go on running. Tests
// install a runner that records the runs instead of starting anything.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct ProgramRun {
    std::filesystem::path program;   // a path, or a bare name looked up on the search path
    std::vector<std::string> arguments;
    bool operator==(const ProgramRun&) const = default;
};

struct RunOutcome {
    bool started = false;
    int exitCode = -1;
    std::string error;  // why it could not be started
};

using ProcessRunner = std::function<RunOutcome(const ProgramRun&)>;

// Installs a runner; an empty one restores the real one. Returns the previous.
ProcessRunner SetProcessRunner(ProcessRunner runner);

// Starts the program and waits for its end, letting window events run every
// few milliseconds; the exit code, or the reason it could not start.
RunOutcome RunAndWait(const ProgramRun& run);

// The real runner: posix_spawn, then waitpid checked every 10 ms with window
// events in between.
RunOutcome SpawnAndWait(const ProgramRun& run);

// How a hook file is run: an executable file runs itself; any other file
// (a batch file carried over from another system) runs through "sh" with the
// same arguments.
ProgramRun HookRun(const std::filesystem::path& hook, std::vector<std::string> arguments = {});

// Runs a hook file and waits; when it cannot be started the player is warned
// with its error text and the caller goes on.
RunOutcome RunHook(const std::filesystem::path& hook, std::vector<std::string> arguments = {});

// Runs the hook file `name` of `folder` as RunHook does when the folder has
// one (its name matched without regard to case); otherwise does nothing.
void RunHookIfPresent(const std::filesystem::path& folder, std::string_view name,
                      std::vector<std::string> arguments = {});

// A folder as a command line hands it to another program: its path ending
// with a separator, so that the program can append file names to it.
std::string FolderArgument(const std::filesystem::path& folder);

// The warning text of a program that could not be started.
std::string NotStartedText(const ProgramRun& run, const std::string& error);

}  // namespace vk
