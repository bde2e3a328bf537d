#include "platform/held_connections.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>

namespace vk::platform {

HeldConnections::HeldConnections(QLocalServer& server, QString name, std::size_t cap)
    : QObject(&server), server_(server), name_(std::move(name)), cap_(std::max<std::size_t>(cap, 1)) {}

void HeldConnections::Hold(QLocalSocket* socket) {
    held_.remove_if([](const QPointer<QLocalSocket>& held) { return held.isNull(); });
    held_.emplace_back(socket);
    connect(socket, &QLocalSocket::disconnected, this, &HeldConnections::KeepListening);
    while (held_.size() > cap_) {
        QPointer<QLocalSocket> oldest = held_.front();
        held_.pop_front();
        if (!oldest) continue;
        oldest->abort();
        oldest->deleteLater();
    }
    KeepListening();
}

void HeldConnections::Touch(QLocalSocket* socket) {
    const auto it = std::find(held_.begin(), held_.end(), socket);
    if (it != held_.end()) held_.splice(held_.end(), held_, it);
}

std::size_t HeldConnections::Count() const {
    return static_cast<std::size_t>(
        std::count_if(held_.begin(), held_.end(), [](const QPointer<QLocalSocket>& held) { return !held.isNull(); }));
}

// An accept that fails (no file descriptor left) makes the server close; it
// listens again as soon as it can.
void HeldConnections::KeepListening() {
    // A server closed on purpose reports no error and stays closed.
    if (server_.isListening() || server_.serverError() == QAbstractSocket::UnknownSocketError) return;
    QLocalServer::removeServer(name_);
    server_.listen(name_);
}

}  // namespace vk::platform
