#include "shell/ui/race_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <cstdio>

#include "platform/private_folder.h"
#include "platform/user_socket.h"

namespace vk {
namespace {

const char* const kPendingProperty = "vkPending";
const char* const kOverlongProperty = "vkOverlong";

// A folder only the user may enter.
bool MakePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    const QString path = PathIn(platform::SocketPlacesFromEnvironment(), &problem);
    if (path.isEmpty()) std::fprintf(stderr, "vorkand: no link socket for companion programs: %s.\n", problem.c_str());
    return path;
}

QString RaceLink::PathIn(const platform::SocketPlaces& places, std::string* problem) {
    const std::string folder = platform::PrivateSocketFolder(places, problem);
    if (folder.empty()) return {};
    return QFile::decodeName(folder.c_str()) + QStringLiteral("/vorkand-VORKANDRACE");
}

std::size_t RaceLink::HeldCount() const { return held_ ? held_->Count() : 0; }

bool RaceLink::Listen(const QString& path) {
    if (path.isEmpty()) return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists() && !MakePrivateFolder(folder)) return false;
    if (!platform::MakeRoomForSocket(path)) return false;  // not ours to replace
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
        if (!platform::PeerIsSameUser(*socket)) {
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
