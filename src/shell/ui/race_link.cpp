#include "shell/ui/race_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <cstdio>

#include "platform/private_folder.h"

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
    std::string problem;
    const QString path =
        PathIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), QDir::tempPath(), &problem);
    if (path.isEmpty()) std::fprintf(stderr, "vorkand: no link socket for companion programs: %s.\n", problem.c_str());
    return path;
}

QString RaceLink::PathIn(const QString& runtimeFolder, const QString& tempFolder, std::string* problem) {
    QString folder = runtimeFolder;
    if (folder.isEmpty()) {
        folder = QFile::decodeName(platform::PrivateTempFolder(QFile::encodeName(tempFolder).toStdString(), problem).c_str());
        if (folder.isEmpty()) return {};
    }
    return folder + QStringLiteral("/vorkand-VORKANDRACE");
}

std::size_t RaceLink::HeldCount() const { return held_ ? held_->Count() : 0; }

bool RaceLink::Listen(const QString& path) {
    if (path.isEmpty()) return false;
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
    held_ = new platform::HeldConnections(*server_, server_->fullServerName());
    closeAtEnd_.emplace(platform::RemovingFile(QFile::encodeName(server_->fullServerName()).toStdString()));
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
        held_->Hold(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

void RaceLink::Read(QLocalSocket* socket) {
    if (socket->bytesAvailable() > 0) held_->Touch(socket);
    QPointer<QLocalSocket> alive(socket);
    QByteArray pending = socket->property(kPendingProperty).toByteArray() + socket->readAll();
    bool overlong = socket->property(kOverlongProperty).toBool();
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
        QByteArray line = pending.left(end);
        pending.remove(0, end + 1);
        if (line.endsWith('\r')) line.chop(1);
        const bool deliver = !overlong && line.size() <= kMaxLinkLine;
        overlong = false;
        // The rest is kept on the socket before the line runs: a command may
        // wait in a message box while the next lines arrive on this socket.
        socket->setProperty(kPendingProperty, pending);
        socket->setProperty(kOverlongProperty, overlong);
        if (deliver) handler_(line);
        if (!alive) return;
        pending = socket->property(kPendingProperty).toByteArray() + socket->readAll();
        overlong = socket->property(kOverlongProperty).toBool();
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
