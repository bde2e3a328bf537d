#include "support/run_command.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk::test {

namespace {

namespace fs = std::filesystem;

// The steps of a start that can fail in the child, told to the parent
// through a pipe that the exec closes.
enum class StartStep { OpenOutput, DropRoot, Exec };

struct StartFailure {
    StartStep step;
    int error;  // errno
};

const char* StepName(StartStep step) {
    switch (step) {
        case StartStep::OpenOutput: return "cannot open the output files";
        case StartStep::DropRoot: return "cannot give up root";
        case StartStep::Exec: return "cannot execute";
    }
    return "cannot start";
}

// In the child: tells the parent why the start failed and ends.
[[noreturn]] void FailStart(int reportFd, StartStep step, int exitCode) {
    const StartFailure failure{step, errno};
    [[maybe_unused]] const auto written = ::write(reportFd, &failure, sizeof failure);
    ::_exit(exitCode);
}

// A copy of `program` in a folder of this process that every user may enter
// and run from: the build's own folder may lie where only root may go. Each
// program is copied once a process; on failure the test fails and the
// program's own path is returned.
fs::path RunnableByTestUser(const fs::path& program) {
    static const TempDir folder;
    static std::map<fs::path, fs::path> copies;
    if (const auto found = copies.find(program); found != copies.end()) return found->second;
    constexpr auto kEveryoneRuns = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
    const fs::path copy = folder / (std::to_string(copies.size()) + "-" + program.filename().string());
    std::error_code error;
    fs::permissions(folder.path(), kEveryoneRuns, error);
    if (!error) fs::copy_file(program, copy, fs::copy_options::overwrite_existing, error);
    if (!error) fs::permissions(copy, kEveryoneRuns, error);
    if (error) {
        ADD_FAILURE() << "cannot copy " << program << " for the test user: " << error.message();
        return program;
    }
    return copies[program] = copy;
}

// Reads what the child said about a failed start; empty when the exec
// closed the pipe without a word.
std::string ReadStartError(int reportFd) {
    StartFailure failure{};
    ssize_t got = 0;
    do got = ::read(reportFd, &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof failure)) return {};
    return std::string(StepName(failure.step)) + ": " + std::strerror(failure.error);
}

// Starts the program with its output streams in the two files; its pid, or
// -1 (with `run.startError` set and a failure added) when it did not start.
pid_t Start(const std::vector<std::string>& args, const fs::path& outPath, const fs::path& errPath,
            unsigned timeoutSeconds, bool asTestUser, CommandRun& run) {
    const bool dropRoot = asTestUser && TestsRunAsRoot();
    std::vector<std::string> argv = args.empty() ? std::vector<std::string>{""} : args;
    if (dropRoot) argv[0] = RunnableByTestUser(argv[0]).string();
    std::vector<char*> argp;
    for (auto& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make a pipe: " << std::strerror(errno);
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) FailStart(report[1], StartStep::OpenOutput, 126);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        if (dropRoot && !(::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0))
            FailStart(report[1], StartStep::DropRoot, 125);
        ::alarm(timeoutSeconds);  // survives the exec: a hanging run ends by SIGALRM
        ::execv(argp[0], argp.data());
        FailStart(report[1], StartStep::Exec, 127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "cannot fork to run " << argv.front() << ": " << std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    ::close(report[1]);
    run.startError = ReadStartError(report[0]);
    ::close(report[0]);
    if (!run.startError.empty()) ADD_FAILURE() << argv.front() << ": " << run.startError;
    return pid;
}

// True once the process has ended (it is not waited for).
bool Ended(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// Waits for the program's end and reads what it wrote.
void Finish(pid_t pid, const fs::path& outPath, const fs::path& errPath, CommandRun& run) {
    if (pid > 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.timedOut = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    }
    const Bytes out = ReadFile(outPath), err = ReadFile(errPath);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
}

}  // namespace

CommandRun RunCommand(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                      unsigned timeoutSeconds, bool asTestUser) {
    const std::filesystem::path outPath = scratch / "command-out.txt", errPath = scratch / "command-err.txt";
    CommandRun run;
    const pid_t pid = Start(args, outPath, errPath, timeoutSeconds, asTestUser, run);
    if (pid < 0) return run;
    Finish(pid, outPath, errPath, run);
    return run;
}

StartedCommand::StartedCommand(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                               unsigned timeoutSeconds)
    : outPath_(scratch / "command-out.txt"), errPath_(scratch / "command-err.txt") {
    pid_ = Start(args, outPath_, errPath_, timeoutSeconds, false, run_);
    if (pid_ < 0 || !run_.startError.empty()) finish();  // nothing runs
}

StartedCommand::~StartedCommand() {
    if (finished_) return;
    signal(SIGKILL);
    finish();
}

bool StartedCommand::waitForOutput(const std::string& text, unsigned deadlineSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
    for (;;) {
        const Bytes out = ReadFile(outPath_);
        if (std::string(out.begin(), out.end()).find(text) != std::string::npos) return true;
        if (finished_ || std::chrono::steady_clock::now() >= deadline || Ended(pid_)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void StartedCommand::signal(int signal) const {
    if (!finished_ && pid_ > 0) ::kill(pid_, signal);
}

CommandRun StartedCommand::finish() {
    if (!finished_) Finish(pid_, outPath_, errPath_, run_);
    finished_ = true;
    return run_;
}

}  // namespace vk::test
