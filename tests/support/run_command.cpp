#include "support/run_command.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk::test {

CommandRun RunCommand(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                      unsigned timeoutSeconds, bool asTestUser) {
    const std::filesystem::path outPath = scratch / "command-out.txt", errPath = scratch / "command-err.txt";
    std::vector<std::string> argv = args;
    std::vector<char*> argp;
    for (auto& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    CommandRun run;
    const pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) ::_exit(126);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        if (asTestUser && ::geteuid() == 0 &&
            !(::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)) {
            ::_exit(125);
        }
        ::alarm(timeoutSeconds);  // survives the exec: a hanging run ends by SIGALRM
        ::execv(argp[0], argp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.timedOut = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    const Bytes out = ReadFile(outPath), err = ReadFile(errPath);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
}

}  // namespace vk::test
