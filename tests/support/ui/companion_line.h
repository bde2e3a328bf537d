// A companion program's side of the race link: one command line handed over
// on a connection of its own.
#pragma once

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

namespace vk::test {

inline bool SendCompanionLine(const QString& socketPath, const QByteArray& line) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(5000)) return false;
    socket.write(line + "\n");
    const bool written = socket.waitForBytesWritten(5000);
    socket.disconnectFromServer();
    return written;
}

}  // namespace vk::test
