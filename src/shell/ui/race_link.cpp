#include "shell/ui/race_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/main_loop_queue.h"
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

// Takes the next line that came whole from `socket`, without its end, into
// `line`; false when none has. What the socket read is taken over only when
// no whole line is left of what was taken before, so that what waits stays
// within the socket's read buffer and a line: emptying that buffer makes
// the socket read on. A line longer than kMaxLinkLine is dropped whole.
bool TakeLine(QLocalSocket& socket, QByteArray& line) {
    QByteArray pending = socket.property(kPendingProperty).toByteArray();
    socket.setProperty(kPendingProperty, QVariant());  // not shared: the lines come off its front in place
    bool overlong = socket.property(kOverlongProperty).toBool();
    bool found = false;
    for (qsizetype end = pending.indexOf('\n'); !found; end = pending.indexOf('\n')) {
        if (end < 0) {
            if (socket.bytesAvailable() > 0) {
                pending += socket.readAll();
                continue;
            }
            if (pending.size() > kMaxLinkLine) {
                // The rest of this line is dropped up to its end.
                pending.clear();
                overlong = true;
            }
            break;
        }
        line = pending.left(end);
        pending.remove(0, end + 1);
        if (line.endsWith('\r')) line.chop(1);
        found = !overlong && line.size() <= kMaxLinkLine;
        overlong = false;
    }
    socket.setProperty(kPendingProperty, pending);
    socket.setProperty(kOverlongProperty, overlong);
    return found;
}

}  // namespace

RaceLink::RaceLink(LineHandler handler, platform::ConnectionLimits limits)
    : handler_(std::move(handler)), limits_(limits) {}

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

std::size_t RaceLink::HeldLines() const { return heldLines_; }

qint64 RaceLink::BytesReadAhead() const {
    if (!server_) return 0;
    qint64 bytes = 0;
    for (const QLocalSocket* socket : server_->findChildren<QLocalSocket*>())
        bytes += socket->bytesAvailable() + socket->property(kPendingProperty).toByteArray().size();
    return bytes;
}

bool RaceLink::Listen(const QString& path) {
    if (path.isEmpty()) return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists() && !MakePrivateFolder(folder)) return false;
    if (!platform::MakeRoomForSocket(path)) return false;  // not ours to replace
    server_ = std::make_unique<platform::BoundedLocalServer>(platform::Peers::SameUser);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        server_.reset();
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    held_ = new platform::HeldConnections(
        *server_, server_->fullServerName(), [this](QLocalSocket& socket) { Accept(socket); }, limits_,
        [this](const QLocalSocket& socket) { return LeftUnread(socket); });
    closeAtEnd_.emplace(platform::RemovingFile(QFile::encodeName(server_->fullServerName()).toStdString()));
    return true;
}

QString RaceLink::Path() const { return server_ ? server_->fullServerName() : QString(); }

void RaceLink::Accept(QLocalSocket& socket) {
    connect(&socket, &QLocalSocket::readyRead, this, [this, &socket] { Read(socket); });
    connect(&socket, &QLocalSocket::disconnected, this, [&socket] { DeleteWhenDone(socket); });
    Read(socket);
}

// Takes the lines that came whole while fewer than the most are held; the
// rest stays unread, and the sender waits once the connection's read-ahead
// is full.
void RaceLink::Read(QLocalSocket& socket) {
    QByteArray line;
    while (heldLines_ < kMaxHeldLinkLines) {
        if (!TakeLine(socket, line)) {
            DeleteWhenDone(socket);
            return;
        }
        Hold(std::move(line));
    }
    if (!LeftUnread(socket)) unread_.emplace_back(&socket);
}

void RaceLink::Hold(QByteArray line) {
    ++heldLines_;
    platform::RunAtMainLoop([link = QPointer<RaceLink>(this), line = std::move(line)] {
        if (!link) return;
        link->handler_(line);
        if (link) link->LineRan();
    });
}

bool RaceLink::LeftUnread(const QLocalSocket& socket) const {
    return std::find(unread_.begin(), unread_.end(), &socket) != unread_.end();
}

// A held line has run: the connections left unread are read on.
void RaceLink::LineRan() {
    --heldLines_;
    std::vector<QPointer<QLocalSocket>> unread = std::exchange(unread_, {});
    for (const QPointer<QLocalSocket>& socket : unread) {
        if (socket) Read(*socket);
    }
}

// A connection the sender closed goes once no whole line of it is left.
void RaceLink::DeleteWhenDone(QLocalSocket& socket) {
    if (socket.state() != QLocalSocket::UnconnectedState) return;
    if (!socket.canReadLine() && !socket.property(kPendingProperty).toByteArray().contains('\n')) socket.deleteLater();
}

}  // namespace vk
