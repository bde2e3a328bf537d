#include "platform/held_connections.h"

#include <QLocalSocket>
#include <unistd.h>

#include <algorithm>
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
    idleCheck_.setSingleShot(true);
    connect(&idleCheck_, &QTimer::timeout, this, &HeldConnections::TakeWaiting);
    connect(&server_, &QLocalServer::newConnection, this, &HeldConnections::TakeWaiting);
}

std::size_t HeldConnections::Count() const {
    return static_cast<std::size_t>(
        std::count_if(held_.begin(), held_.end(), [](const Held& held) { return !held.socket.isNull(); }));
}

// Takes the waiting connections while there is room, making room by
// dropping a connection idle past the grace; the rest wait.
void HeldConnections::TakeWaiting() {
    held_.remove_if([](const Held& held) { return held.socket.isNull(); });
    while (server_.hasPendingConnections()) {
        if (held_.size() >= limits_.cap && !DropOneIdle()) break;
        QLocalSocket* socket = server_.nextPendingConnection();
        if (!socket) break;
        held_.push_back({socket, std::chrono::steady_clock::now()});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Touch(socket); });
        // Queued: the place counts as free once the connection is gone.
        connect(socket, &QObject::destroyed, this, &HeldConnections::TakeWaiting, Qt::QueuedConnection);
        take_(*socket);
    }
    WatchIdleOnes();
    KeepListening();
}

// A connection whose sender waits for its reader is never idle.
bool HeldConnections::MayIdle(const QLocalSocket& socket) const {
    return !waitsForReader_ || !waitsForReader_(socket);
}

// Drops the connection idle longest when it has ended no line for the
// grace; true when one went.
bool HeldConnections::DropOneIdle() {
    const auto now = std::chrono::steady_clock::now();
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        QLocalSocket* socket = it->socket;
        if (!socket) {
            held_.erase(it);
            return true;
        }
        if (!MayIdle(*socket)) continue;
        if (now - it->lastActive < limits_.idleGrace) return false;
        held_.erase(it);
        socket->abort();
        socket->deleteLater();
        return true;
    }
    return false;
}

// While connections wait for a full cap, looks again when the connection
// idle longest may be dropped.
void HeldConnections::WatchIdleOnes() {
    if (held_.size() < limits_.cap || !server_.hasPendingConnections()) {
        idleCheck_.stop();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    auto wait = limits_.idleGrace;
    for (const Held& held : held_) {
        if (!held.socket || !MayIdle(*held.socket)) continue;
        wait = std::chrono::duration_cast<std::chrono::milliseconds>(held.lastActive + limits_.idleGrace - now);
        break;
    }
    idleCheck_.start(std::max(wait, std::chrono::milliseconds(0)) + std::chrono::milliseconds(1));
}

// The connection just delivered something: when that ended a line, it is
// idle no more. Bytes of a line not yet ended do not count: a connection
// that trickles a byte now and then and never ends its line gives its place
// up as one that sends nothing does. Runs before the taker reads what came,
// which takes each whole line as it comes.
void HeldConnections::Touch(QLocalSocket* socket) {
    if (!socket->canReadLine()) return;
    const auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& held) { return held.socket == socket; });
    if (it == held_.end()) return;
    it->lastActive = std::chrono::steady_clock::now();
    held_.splice(held_.end(), held_, it);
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
