#include "shell/ui/race_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef __linux__
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vk {
namespace {

const char* const kPendingProperty = "vkPending";
const char* const kOverlongProperty = "vkOverlong";

// True when the peer runs as the same user as this program (always where
// the system cannot tell).
bool PeerIsSameUser(const QLocalSocket& socket) {
#ifdef __linux__
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return false;
    }
    return credentials.uid == getuid();
#else
    return true;
#endif
}

// A folder only the user may enter.
bool MakePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool IsSocket(const QString& path) {
#ifdef __linux__
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
#else
    return true;
#endif
}

bool SomeoneListens(const QString& path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool answered = probe.waitForConnected(200);
    probe.abort();
    return answered;
}

}  // namespace

RaceLink::RaceLink(LineHandler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}

RaceLink::~RaceLink() {
    if (server_) server_->close();
}

QString RaceLink::DefaultPath() {
    const QString chosen = qEnvironmentVariable(kLinkPathVariable);
    if (!chosen.isEmpty()) return chosen;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath() + QStringLiteral("/vorkand-user");
    return folder + QStringLiteral("/vorkand-VORKANDRACE");
}

bool RaceLink::Listen(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists() && !MakePrivateFolder(folder)) return false;
    if (QFileInfo::exists(path)) {
        if (!IsSocket(path) || SomeoneListens(path)) return false;  // not ours to replace
        QLocalServer::removeServer(path);  // left behind by a copy that ended
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        server_.reset();
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    connect(server_.get(), &QLocalServer::newConnection, this, &RaceLink::Accept);
    return true;
}

QString RaceLink::Path() const { return server_ ? server_->fullServerName() : QString(); }

void RaceLink::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

void RaceLink::Read(QLocalSocket* socket) {
    QByteArray pending = socket->property(kPendingProperty).toByteArray() + socket->readAll();
    bool overlong = socket->property(kOverlongProperty).toBool();
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
        QByteArray line = pending.left(end);
        pending.remove(0, end + 1);
        if (line.endsWith('\r')) line.chop(1);
        if (!overlong && line.size() <= kMaxLinkLine) handler_(line);
        overlong = false;
    }
    if (pending.size() > kMaxLinkLine) {
        // The rest of this line is dropped up to its end.
        pending.clear();
        overlong = true;
    }
    socket->setProperty(kPendingProperty, pending);
    socket->setProperty(kOverlongProperty, overlong);
}

}  // namespace vk
