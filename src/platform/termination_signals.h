// SIGTERM, SIGHUP and SIGINT (log-out, shut-down, a closed terminal, Ctrl+C)
// turned into a Qt signal raised from the event loop: the system's handler
// only asks for the end (RequestEnd, which starts the end's deadline) and
// writes the signal's number to a pipe, whichever thread it runs on, and the
// main thread reads it when its event loop runs (a modal window's loop too),
// so the program can leave its work in order before it ends. A signal that
// was ignored when the watch began (a start under nohup) stays ignored. The
// desktop's session manager ends a program at log-out by asking the
// application to quit instead: that request is taken as SIGTERM.
#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace vk::platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

    // Catches the signals from now on, those not ignored (one watcher at a
    // time), and lets the calling thread receive them.
    explicit TerminationSignals(QObject* parent = nullptr);
    // The signals get back the handling they had before; an end asked for
    // is forgotten.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up (the signals then
    // keep their ordinary meaning).
    bool Watching() const { return watching_; }

    // Turns the application's quit request into Arrived(SIGTERM) and keeps
    // it from ending the event loop with the program's work undone.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // One of kSignals came; raised once for every signal received.
    void Arrived(int signalNumber);

private:
    void ReadPipe();

    std::array<int, 2> pipe_{-1, -1};
    std::array<struct sigaction, kSignals.size()> previous_{};
    std::array<bool, kSignals.size()> caught_{};  // false: ignored, left so
    QSocketNotifier* notifier_ = nullptr;
    bool watching_ = false;
};

}  // namespace vk::platform
