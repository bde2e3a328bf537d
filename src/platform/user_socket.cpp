/*
 * Tries Unix sockets without waiting and judges who is behind them by user id. QuickConnection
 * connects once in its constructor and keeps either a descriptor or the reason for the failure.
 * MakeRoomForSocket uses such a connection as a probe and removes a socket only when the probe
 * shows that nobody listens.
 */
#include "platform/user_socket.h"

#include <QFile>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vk::platform {
namespace {

ConnectResult ResultOfError(int error) {
    switch (error) {
        case EAGAIN: return ConnectResult::QueueFull;
        case ECONNREFUSED: return ConnectResult::NoListener;
        case ENOENT: return ConnectResult::Missing;
        default: return ConnectResult::Failed;
    }
}

}  // namespace

QuickConnection::QuickConnection(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must be shorter than sun_path, so that the zeroed address still ends it with a zero
    // byte. A name that does not fit leaves the result at Failed.
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    int outcome = 0;
    do {
        outcome = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (outcome != 0 && errno == EINTR);
    if (outcome == 0) {
        result_ = ConnectResult::Connected;
        descriptor_ = fd;
        return;
    }
    // The error is read before close, which may set errno itself.
    result_ = ResultOfError(errno);
    ::close(fd);
}

QuickConnection::~QuickConnection() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

int QuickConnection::TakeDescriptor() {
    // Once taken, the descriptor is the caller's to close; the destructor then finds -1.
    const int fd = descriptor_;
    descriptor_ = -1;
    return fd;
}

bool SomeoneMayListen(ConnectResult result) {
    return result != ConnectResult::NoListener && result != ConnectResult::Missing;
}

bool PeerIsSameUser(const QLocalSocket& socket) { return PeerIsSameUser(socket.socketDescriptor()); }

bool PeerIsSameUser(qintptr descriptor) {
#ifdef __linux__
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return false;
    }
    return credentials.uid == ::getuid();
#else
    return true;
#endif
}

bool MakeRoomForSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // lstat looks at a link itself, not at its target, so a link to a socket fails the next test
    // and stays.
    if (::lstat(name.constData(), &info) != 0) return errno == ENOENT;
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid()) return false;
    // A server whose queue is full listens all the same: its socket stays.
    if (SomeoneMayListen(QuickConnection(path).Result())) return false;
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

}  // namespace vk::platform
