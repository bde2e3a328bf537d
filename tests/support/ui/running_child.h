// A program started as a child process for tests that act while it runs:
// its output (standard output and error together) is read as it comes, the
// test waits on conditions with a time limit, and a child still running at
// the end of the test is killed.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vk::test {

class RunningChild {
public:
    RunningChild(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program, arguments);
    }
    ~RunningChild() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(kKillWaitMs);
    }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    // Reads the output while it waits for the condition; false when the
    // child ended or the time ran out first.
    bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (process_.state() == QProcess::NotRunning || clock.elapsed() > milliseconds) return false;
            process_.waitForReadyRead(100);
            output_ += process_.readAll().toStdString();
        }
        return true;
    }

    // Waits until `text` has come `times` times.
    bool WaitForOutput(const std::string& text, int times, int milliseconds) {
        return WaitUntil([&] { return Count(text) >= times; }, milliseconds);
    }

    // Sends the signal; true when the child has ended within the time.
    bool SignalWithin(int signalNumber, int milliseconds) {
        ::kill(static_cast<pid_t>(process_.processId()), signalNumber);
        return WaitForEnd(milliseconds);
    }

    // Waits for the child's end; true when it ended within the time.
    bool WaitForEnd(int milliseconds) {
        const bool ended = process_.state() == QProcess::NotRunning || process_.waitForFinished(milliseconds);
        output_ += process_.readAll().toStdString();
        return ended;
    }

    pid_t ProcessId() const { return static_cast<pid_t>(process_.processId()); }

    // The exit code of a child that ended normally, else -1.
    int ExitCode() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }

    int Count(const std::string& text) const {
        int count = 0;
        for (auto at = output_.find(text); at != std::string::npos; at = output_.find(text, at + 1)) ++count;
        return count;
    }

    const std::string& output() const { return output_; }

private:
    static constexpr int kKillWaitMs = 10000;
    QProcess process_;
    std::string output_;
};

// The child keeps its sockets in `folder` (its XDG_RUNTIME_DIR, made for the
// user alone, the link socket's own variable removed), where a test finds
// what it leaves behind.
inline QProcessEnvironment WithRuntimeFolder(QProcessEnvironment environment, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(folder.string()));
    environment.remove(QStringLiteral("VORKAND_LINK_SOCKET"));
    return environment;
}

// The names in a folder (none when it is missing).
inline std::vector<std::string> EntryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace vk::test
