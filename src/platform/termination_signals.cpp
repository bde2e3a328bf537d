/*
 * Carries end signals from an asynchronous handler to the Qt event loop through a non-blocking
 * pipe. The constructor builds the pipe and its notifier before it installs the handlers, and the
 * destructor undoes this in reverse. The file-wide writeEnd links handler and object, and also
 * marks that a watcher exists.
 */
#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/end_watchdog.h"

namespace vk::platform {
namespace {

// The pipe's writing end, for the handler; -1 while nobody watches.
volatile std::sig_atomic_t writeEnd = -1;

// Runs on whichever thread the system picked: only asks for the end and
// writes one byte.
extern "C" void NoteSignal(int signalNumber) {
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    RequestEnd();
    const int fd = writeEnd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // On a full pipe the write fails instead of blocking the interrupted thread; the end is
        // already requested by then.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// Lets the calling thread receive the signals even when it was started with
// them blocked.
void UnblockHere() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : TerminationSignals::kSignals) sigaddset(&set, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (writeEnd >= 0 || ::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "vorkand: cannot watch for the end signals; they end the program at once.\n");
        return;
    }
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);
    // Set before any handler is installed, so the first signal caught finds the pipe.
    writeEnd = pipe_[1];
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], nullptr, &previous_[i]);
        // With SA_SIGINFO the handler is not held in sa_handler, so such a signal counts as not
        // ignored.
        caught_[i] = (previous_[i].sa_flags & SA_SIGINFO) != 0 || previous_[i].sa_handler != SIG_IGN;
        if (caught_[i]) sigaction(kSignals[i], &action, nullptr);
    }
    UnblockHere();
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    watching_ = true;
}

bool TerminationSignals::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application sees other objects' events too; those pass through.
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance()) return false;
    RequestEnd();
    Q_EMIT Arrived(SIGTERM);
    return true;
}

TerminationSignals::~TerminationSignals() {
    if (watching_) {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (caught_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
        }
        writeEnd = -1;
        ForgetEndRequest();
    }
    delete notifier_;  // before its pipe closes
    for (const int fd : pipe_) {
        if (fd >= 0) ::close(fd);
    }
}

void TerminationSignals::ReadPipe() {
    // Reads until the pipe is empty: waiting bytes 1 and 15 give Arrived(1), then Arrived(15).
    unsigned char byte = 0;
    while (::read(pipe_[0], &byte, 1) == 1) Q_EMIT Arrived(byte);
}

}  // namespace vk::platform
