// Starting hooks and companion programs with an argument list, and waiting.
#include "shell/processes.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "store/files.h"
#include "store/notify.h"

// POSIX leaves it to the program to declare this; SpawnAndWait hands it on so that the child gets
// the same environment.
extern char** environ;

namespace vk {

namespace fs = std::filesystem;

namespace {

// An empty runner means that RunAndWait starts real processes.
ProcessRunner& InstalledRunner() {
    static ProcessRunner runner;
    return runner;
}

// The regular-file test is needed because access also grants X_OK on folders that may be searched.
bool IsExecutableFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

// Returns the runner that was installed, so a caller can put it back afterwards; an empty one
// restores real processes.
ProcessRunner SetProcessRunner(ProcessRunner runner) {
    ProcessRunner previous = std::move(InstalledRunner());
    InstalledRunner() = std::move(runner);
    return previous;
}

RunOutcome RunAndWait(const ProgramRun& run) {
    if (InstalledRunner()) return InstalledRunner()(run);
    return SpawnAndWait(run);
}

RunOutcome SpawnAndWait(const ProgramRun& run) {
    const std::string program = run.program.string();
    std::vector<std::string> words;
    words.reserve(run.arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `words`, which must not be changed or resized until the
    // spawn call has returned.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    RunOutcome outcome;
    pid_t pid = 0;
    // A bare name such as the "sh" of HookRun is looked up on PATH; a name with a slash is taken
    // as a path.
    const bool searchPath = program.find('/') == std::string::npos;
    const int error = searchPath ? ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                                 : ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        outcome.error = std::strerror(error);
        return outcome;
    }
    outcome.started = true;
    // Polls instead of blocking in waitpid, so PumpEvents keeps running while the child works. A
    // result of 0 means that it still runs; an interrupted call is simply tried again.
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // A normal end gives the program's own code; a signal gives 128 plus its number, so signal
        // 9 becomes 137.
        if (done == pid) {
            // A program that could not be executed after the fork ends with 127.
            outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return outcome;
        }
        if (done < 0 && errno != EINTR) {
            outcome.error = std::strerror(errno);
            return outcome;
        }
        PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A hook without execute permission is run as a shell script: hook h with argument a becomes sh h
// a, and the script sees a as its first parameter.
ProgramRun HookRun(const fs::path& hook, std::vector<std::string> arguments) {
    if (IsExecutableFile(hook)) return ProgramRun{hook, std::move(arguments)};
    std::vector<std::string> shellArguments{hook.string()};
    shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
    return ProgramRun{"sh", std::move(shellArguments)};
}

std::string NotStartedText(const ProgramRun& run, const std::string& error) {
    return "The program " + run.program.string() + " could not be started: " + error;
}

// Only a failed start is warned of; a hook's non-zero exit code is left to the caller.
RunOutcome RunHook(const fs::path& hook, std::vector<std::string> arguments) {
    const ProgramRun run = HookRun(hook, std::move(arguments));
    RunOutcome outcome = RunAndWait(run);
    if (!outcome.started) ShowWarning(NotStartedText(run, outcome.error));
    return outcome;
}

// A missing hook is passed over silently, and the outcome of one that ran is dropped.
void RunHookIfPresent(const fs::path& folder, std::string_view name, std::vector<std::string> arguments) {
    if (!FileExistsNoCase(folder, name)) return;
    RunHook(ResolveFile(folder, name), std::move(arguments));
}

std::string FolderArgument(const std::filesystem::path& folder) {
    std::string text = folder.string();
    // Adds the slash only where it is missing: /a/b becomes /a/b/, while /a/b/ stays.
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

}  // namespace vk
