// Checks that keep the program's local sockets among the processes of one
// user: whose process is at the other end of a connection, whether a copy
// listens at a socket's path, and what may be cleared away where a socket
// is to listen.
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

// What a connect to a local socket's path finds at once, without waiting.
enum class ConnectResult {
    Connected,   // a server listens and took the connection
    QueueFull,   // a server listens, but its queue of connections to take is full
    NoListener,  // a socket stands there that nobody listens on (left by a program that ended)
    Missing,     // nothing stands there
    Failed,      // anything else (no access, not a socket, ...)
};

// A connection to the socket at `path`, made at once. Owns the connected
// descriptor (non-blocking, closed on exec) until it is taken.
class QuickConnection {
public:
    explicit QuickConnection(const QString& path);
    ~QuickConnection();
    QuickConnection(const QuickConnection&) = delete;
    QuickConnection& operator=(const QuickConnection&) = delete;

    ConnectResult Result() const { return result_; }
    // Hands the descriptor of a connection made over to the caller; -1 when none was.
    int TakeDescriptor();

private:
    ConnectResult result_ = ConnectResult::Failed;
    int descriptor_ = -1;
};

// True when a server may listen at a socket that gave `result`: only a
// socket that refuses for want of a listener, or none, says that nobody is
// there.
bool SomeoneMayListen(ConnectResult result);

// Makes room for a socket to listen at `path`: true when nothing stands
// there, or when a socket of this user's that nobody listens on (left by a
// copy that ended) stood there and was removed. Anything else is left as it
// is and gives false: a file or folder, a link, another user's socket, a
// socket that a server listens on (also one whose queue is full).
bool MakeRoomForSocket(const QString& path);

}  // namespace vk::platform
