// A copy of the program run as a child process offscreen (no sound device)
// that keeps running while the test looks at its output.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>

namespace vk::test {

class RunningProgram {
public:
    RunningProgram(const QString& program, const QStringList& arguments,
                   QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program, arguments);
    }
    ~RunningProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Waits until the output holds every text.
    bool WaitForOutput(const QStringList& texts, int milliseconds = 15000) {
        return WaitUntil(milliseconds, [&] {
            return std::all_of(texts.begin(), texts.end(), [&](const QString& t) { return output_.contains(t.toUtf8()); });
        });
    }
    // Waits until the output holds `text` at least `times` times.
    bool WaitForCount(const QString& text, int times, int milliseconds = 60000) {
        return WaitUntil(milliseconds, [&] { return output_.count(text.toUtf8()) >= times; });
    }
    bool Running() const { return process_.state() == QProcess::Running; }
    const QByteArray& Output() const { return output_; }

private:
    template <class Condition>
    bool WaitUntil(int milliseconds, Condition done) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            output_ += process_.readAll();
            if (done()) return true;
            if (process_.state() == QProcess::NotRunning) return false;
            process_.waitForReadyRead(100);
        }
        output_ += process_.readAll();
        return done();
    }

    QProcess process_;
    QByteArray output_;
};

}  // namespace vk::test
