// The connections a local server holds open, kept under a cap: a program of
// the same user that opens connections and never closes them would
// otherwise use up the process's file descriptors, the server's accept would
// fail and the server would stop listening for good. While the cap is full,
// later connections wait in the server's backlog, and a held one is dropped
// for them once it has ended no line for a while (since it was taken or
// since its last line), or once it has been held for a longer while
// whatever it sends: a burst of companions that connect at once all get
// their turn, and connections that trickle bytes without ever ending a
// line, or that end a line now and then, keep no place from them for long.
// A place given up for one that waits is lent: the connection taken into it
// (or taken while still others wait) gives it up as soon as it has been
// served, so that the places go round as fast as the waiting ones are
// served, and however many connections end a line now and then, one that
// waits gets a place within about the hold limit. A connection held while
// nobody waits keeps its place. The connections carry lines.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtGlobal>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>

class QLocalSocket;

namespace vk::platform {

inline constexpr std::size_t kMaxHeldConnections = 32;
// How long a held connection may go without ending a line (since it was
// taken or since its last line) before it may be dropped for one that
// waits: long enough for a companion on a loaded machine to send its line
// after it has connected.
inline constexpr std::chrono::milliseconds kIdleGrace{5000};
// How long a held connection keeps its place, whatever it sends, once
// others wait (counted since it was taken): past the idle grace, so that a
// companion that sent its line in time still reads its answer.
inline constexpr std::chrono::milliseconds kHoldLimit = 2 * kIdleGrace;
// How many bytes a connection reads ahead of its reader; past that the
// sender waits.
inline constexpr qint64 kReadAhead = 16 * 1024;

// How many connections are held at once, when a held one counts as idle,
// and how long one is held at most while others wait.
struct ConnectionLimits {
    std::size_t cap = kMaxHeldConnections;
    std::chrono::milliseconds idleGrace = kIdleGrace;
    std::chrono::milliseconds holdLimit = kHoldLimit;
};

// Whom a server takes connections from.
enum class Peers { Any, SameUser };

// A local server whose connections read at most kReadAhead bytes ahead,
// also while they wait to be taken. With Peers::SameUser, a connection from
// a process of another user is closed as it is accepted, unread.
class BoundedLocalServer : public QLocalServer {
public:
    explicit BoundedLocalServer(Peers peers, QObject* parent = nullptr) : QLocalServer(parent), peers_(peers) {}

protected:
    void incomingConnection(quintptr socketDescriptor) override;

private:
    Peers peers_;
};

class HeldConnections : public QObject {
public:
    using Taker = std::function<void(QLocalSocket& socket)>;
    // True for a connection whose sender waits for its reader (the reader
    // left what came unread for now): it is never dropped, since what it
    // sent would be lost with it.
    using WaitsForReader = std::function<bool(const QLocalSocket& socket)>;

    // Takes `server`'s connections as they come while fewer than the cap are
    // held, and hands each to `take`. The taker deletes a connection it is
    // done with (deleteLater); that frees its place. `server` listens at
    // `name` and owns this object.
    HeldConnections(QLocalServer& server, QString name, Taker take, ConnectionLimits limits = {},
                    WaitsForReader waitsForReader = {});

    std::size_t Count() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        QPointer<QLocalSocket> socket;
        Clock::time_point taken;
        Clock::time_point lastActive;
        bool lent = false;       // taken while others waited: held only to be served
        bool endedLine = false;  // has ended a line since it was taken
    };

    void TakeWaiting();
    bool DropOne();
    bool MayGo(const QLocalSocket& socket) const;
    bool Served(const Held& held) const;
    Clock::time_point MayGoAt(const Held& held) const;
    void WatchHeldOnes();
    void Touch(QLocalSocket* socket);
    void KeepListening();

    QLocalServer& server_;
    QString name_;
    Taker take_;
    WaitsForReader waitsForReader_;
    ConnectionLimits limits_;
    std::list<Held> held_;  // idle longest first
    QTimer dropCheck_;      // looks again once a held one may be dropped
};

}  // namespace vk::platform
