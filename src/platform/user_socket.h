// Checks that keep the program's local sockets among the processes of one
// user: whose process is at the other end of a connection, and what may be
// cleared away where a socket is to listen.
#pragma once

#include <QString>
#include <QtGlobal>

class QLocalSocket;

namespace vk::platform {

// True when the process at the other end of the connected `socket` runs as
// the same user as this program (always where the system cannot tell).
bool PeerIsSameUser(const QLocalSocket& socket);
// The same for a connected socket's descriptor.
bool PeerIsSameUser(qintptr descriptor);

// Makes room for a socket to listen at `path`: true when nothing stands
// there, or when a socket of this user's that nobody answers (left by a copy
// that ended) stood there and was removed. Anything else is left as it is
// and gives false: a file or folder, a link, another user's socket, a
// socket that answers.
bool MakeRoomForSocket(const QString& path);

}  // namespace vk::platform
