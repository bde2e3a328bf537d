#include "platform/user_socket.h"

#include <QFile>
#include <QLocalSocket>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/socket.h>
#endif

namespace vk::platform {
namespace {

constexpr int kAnswerWaitMs = 200;

bool SomeoneAnswers(const QString& path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool answered = probe.waitForConnected(kAnswerWaitMs);
    probe.abort();
    return answered;
}

}  // namespace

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
    if (::lstat(name.constData(), &info) != 0) return errno == ENOENT;
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid() || SomeoneAnswers(path)) return false;
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

}  // namespace vk::platform
