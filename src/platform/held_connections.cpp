#include "platform/held_connections.h"

#include <QLocalSocket>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/user_socket.h"

namespace vk::platform {

// The peer is checked while the connection is surely open: it may end
// before it is taken. The base makes the connection as the server's child
// and queues it; it reads nothing before the event loop's next turn.
void BoundedLocalServer::incomingConnection(quintptr socketDescriptor) {
    if (peers_ == Peers::SameUser && !PeerIsSameUser(static_cast<qintptr>(socketDescriptor))) {
        ::close(static_cast<int>(socketDescriptor));
        return;
    }
    const QObjectList before = children();
    QLocalServer::incomingConnection(socketDescriptor);
    for (QObject* child : children()) {
        auto* socket = qobject_cast<QLocalSocket*>(child);
        if (socket && !before.contains(child)) socket->setReadBufferSize(kReadAhead);
    }
}

HeldConnections::HeldConnections(QLocalServer& server, QString name, Taker take, ConnectionLimits limits,
                                 WaitsForReader waitsForReader)
    : QObject(&server),
      server_(server),
      name_(std::move(name)),
      take_(std::move(take)),
      waitsForReader_(std::move(waitsForReader)),
      limits_(limits) {
    limits_.cap = std::max<std::size_t>(limits_.cap, 1);
    dropCheck_.setSingleShot(true);
    connect(&dropCheck_, &QTimer::timeout, this, &HeldConnections::TakeWaiting);
    connect(&server_, &QLocalServer::newConnection, this, &HeldConnections::TakeWaiting);
}

std::size_t HeldConnections::Count() const {
    return static_cast<std::size_t>(
        std::count_if(held_.begin(), held_.end(), [](const Held& held) { return !held.socket.isNull(); }));
}

// Takes the waiting connections while there is room, making room by
// dropping a held connection that may go (see DropOne); the rest wait.
void HeldConnections::TakeWaiting() {
    held_.remove_if([](const Held& held) { return held.socket.isNull(); });
    while (server_.hasPendingConnections()) {
        const bool full = held_.size() >= limits_.cap;
        if (full && !DropOne()) break;
        QLocalSocket* socket = server_.nextPendingConnection();
        if (!socket) break;
        const auto now = Clock::now();
        const bool lent = full || server_.hasPendingConnections();
        held_.push_back({socket, now, now, lent, socket->canReadLine()});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Touch(socket); });
        // Queued: the place counts as free once the connection is gone.
        connect(socket, &QObject::destroyed, this, &HeldConnections::TakeWaiting, Qt::QueuedConnection);
        take_(*socket);
    }
    WatchHeldOnes();
    KeepListening();
}

// A connection whose sender waits for its reader never goes.
bool HeldConnections::MayGo(const QLocalSocket& socket) const {
    return !waitsForReader_ || !waitsForReader_(socket);
}

// True when `held` holds a lent place and has been served: it has ended a
// line, and the taker has taken every whole line of it and has nothing
// left to send it.
bool HeldConnections::Served(const Held& held) const {
    const QLocalSocket& socket = *held.socket;
    return held.lent && held.endedLine && MayGo(socket) && !socket.canReadLine() && socket.bytesToWrite() == 0;
}

// When `held` may go for one that waits: once it has been served in a lent
// place, once it has ended no line for the grace, or once it has been held
// for the hold limit, whichever comes first.
HeldConnections::Clock::time_point HeldConnections::MayGoAt(const Held& held) const {
    if (Served(held)) return held.taken;
    return std::min(held.lastActive + limits_.idleGrace, held.taken + limits_.holdLimit);
}

// Drops a held connection that may go by now: the one idle longest past the
// grace, else one served in a lent place, else the one held longest past
// the hold limit; true when a place is free.
bool HeldConnections::DropOne() {
    held_.remove_if([](const Held& held) { return held.socket.isNull(); });
    if (held_.size() < limits_.cap) return true;
    const auto now = Clock::now();
    // The list runs from the idle longest.
    auto chosen = std::find_if(held_.begin(), held_.end(), [&](const Held& held) {
        return MayGo(*held.socket) && now - held.lastActive >= limits_.idleGrace;
    });
    if (chosen == held_.end()) {
        chosen = std::find_if(held_.begin(), held_.end(), [&](const Held& held) { return Served(held); });
    }
    if (chosen == held_.end()) {
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            const bool past = MayGo(*it->socket) && now - it->taken >= limits_.holdLimit;
            if (past && (chosen == held_.end() || it->taken < chosen->taken)) chosen = it;
        }
    }
    if (chosen == held_.end()) return false;
    QLocalSocket* socket = chosen->socket;
    held_.erase(chosen);
    socket->abort();
    socket->deleteLater();
    return true;
}

// While connections wait for a full cap, looks again when the first held
// one may go; while every one waits for its reader, after the grace.
void HeldConnections::WatchHeldOnes() {
    if (held_.size() < limits_.cap || !server_.hasPendingConnections()) {
        dropCheck_.stop();
        return;
    }
    const auto now = Clock::now();
    std::optional<Clock::time_point> first;
    for (const Held& held : held_) {
        if (!held.socket || !MayGo(*held.socket)) continue;
        first = first ? std::min(*first, MayGoAt(held)) : MayGoAt(held);
    }
    const auto wait = first ? std::chrono::ceil<std::chrono::milliseconds>(*first - now) : limits_.idleGrace;
    dropCheck_.start(std::max(wait, std::chrono::milliseconds(0)) + std::chrono::milliseconds(1));
}

// The connection just delivered something: when that ended a line, it is
// idle no more. Bytes of a line not yet ended do not count: a connection
// that trickles a byte now and then and never ends its line gives its place
// up as one that sends nothing does. Runs before the taker reads what came,
// which takes each whole line as it comes; a lent place is looked at again
// once the taker has read.
void HeldConnections::Touch(QLocalSocket* socket) {
    if (!socket->canReadLine()) return;
    const auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& held) { return held.socket == socket; });
    if (it == held_.end()) return;
    it->lastActive = Clock::now();
    it->endedLine = true;
    held_.splice(held_.end(), held_, it);
    if (it->lent && server_.hasPendingConnections()) dropCheck_.start(0);
}

// An accept that fails (no file descriptor left) makes the server close; it
// listens again as soon as it can.
void HeldConnections::KeepListening() {
    // A server closed on purpose reports no error and stays closed.
    if (server_.isListening() || server_.serverError() == QAbstractSocket::UnknownSocketError) return;
    // A server that took the name meanwhile keeps it.
    if (MakeRoomForSocket(name_)) server_.listen(name_);
}

}  // namespace vk::platform
