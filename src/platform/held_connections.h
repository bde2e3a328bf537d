// The connections a local server holds open, kept under a cap: a program of
// the same user that opens connections and never closes them would
// otherwise use up the process's file descriptors, the server's accept would
// fail and the server would stop listening for good.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <list>

class QLocalServer;
class QLocalSocket;

namespace vk::platform {

inline constexpr std::size_t kMaxHeldConnections = 32;

class HeldConnections : public QObject {
public:
    // `server` listens at `name`; both outlive this object.
    HeldConnections(QLocalServer& server, QString name, std::size_t cap = kMaxHeldConnections);

    // Takes a connection just accepted; past the cap, the connections idle
    // longest are dropped. Listens again when the server has stopped.
    void Hold(QLocalSocket* socket);
    // The connection just delivered something: it is idle no more.
    void Touch(QLocalSocket* socket);
    std::size_t Count() const;

private:
    void KeepListening();

    QLocalServer& server_;
    QString name_;
    std::size_t cap_;
    std::list<QPointer<QLocalSocket>> held_;  // idle longest first
};

}  // namespace vk::platform
