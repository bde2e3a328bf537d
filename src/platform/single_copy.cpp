#include "platform/single_copy.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QFile>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/form.h"
#include "platform/held_connections.h"
#include "platform/main_loop_queue.h"
#include "platform/private_folder.h"
#include "platform/user_socket.h"

namespace vk::platform {
namespace {

constexpr int kAnswerTimeoutMs = 3000;
const QByteArray kRequest = "forward\n";
const QByteArray kReply = "ok\n";

QString CanonicalFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(folder, error);
    return QString::fromStdString((error ? folder : canonical).string());
}

// How often a later start tries again while the first copy's queue is
// full, and how long it waits between tries.
constexpr int kFullQueueTries = 20;
constexpr int kFullQueuePauseMs = 50;

// What a later start found at the single-copy socket.
enum class Found {
    Copy,    // a copy of this user's listens there (it was asked to come forward when it could be reached)
    NoCopy,  // nobody listens there, or a program of another user does
};

// True when the socket file at `name` is this user's.
bool SocketIsOwn(const QString& name) {
    struct stat info {};
    return ::lstat(QFile::encodeName(name).constData(), &info) == 0 && info.st_uid == ::geteuid();
}

// Asks the copy at the other end of the connected `descriptor` to come
// forward, when it is a copy of this user's. The first copy answers at once
// and comes forward once it is back at its main loop; a copy that does not
// answer in time still counts as running.
Found AskOverConnection(int descriptor) {
    QLocalSocket socket;
    if (!socket.setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        return Found::Copy;
    }
    if (!PeerIsSameUser(socket)) {
        socket.abort();
        return Found::NoCopy;
    }
    socket.write(kRequest);
    socket.waitForBytesWritten(kAnswerTimeoutMs);
    if (socket.bytesAvailable() < kReply.size()) socket.waitForReadyRead(kAnswerTimeoutMs);
    socket.disconnectFromServer();
    return Found::Copy;
}

// Whether a copy of this user's listens at `name`; one that can be reached
// is asked to come forward. A socket that another user's program listens on
// is no copy of ours, and is told nothing. A queue full of connections
// (a program that floods it, or a copy that is stuck) means that a copy
// listens: it is tried again for a while, and counts as running if it stays
// full, as long as the socket is this user's.
Found AskFirstCopy(const QString& name) {
    for (int attempt = 0; attempt < kFullQueueTries; ++attempt) {
        QuickConnection connection(name);
        switch (connection.Result()) {
            case ConnectResult::Connected: return AskOverConnection(connection.TakeDescriptor());
            case ConnectResult::QueueFull: break;
            case ConnectResult::NoListener:
            case ConnectResult::Missing:
            case ConnectResult::Failed: return Found::NoCopy;
        }
        ::usleep(kFullQueuePauseMs * 1000);
    }
    if (!SocketIsOwn(name)) return Found::NoCopy;
    std::fprintf(stderr,
                 "vorkand: the running copy takes no connection now (its queue is full); "
                 "it was not asked to come forward.\n");
    return Found::Copy;
}

}  // namespace

SingleCopy::SingleCopy(QObject* parent, ConnectionLimits limits) : QObject(parent), limits_(limits) {}

SingleCopy::~SingleCopy() {
    if (server_) server_->close();
}

QString SingleCopy::ServerName(const std::filesystem::path& programFolder, std::string* problem) {
    // The same folder as the race link's (see SocketFolder).
    const QString folder = QFile::decodeName(SocketFolder(problem).c_str());
    if (folder.isEmpty()) return {};
    const QByteArray hash =
        QCryptographicHash::hash(CanonicalFolder(programFolder).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return folder + QStringLiteral("/vorkand-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

SingleCopy::Claim SingleCopy::ClaimFor(const std::filesystem::path& programFolder) {
    std::string problem;
    const QString name = ServerName(programFolder, &problem);
    if (name.isEmpty()) {
        std::fprintf(stderr, "vorkand: no private folder for the single-copy socket (%s); going on.\n",
                     problem.c_str());
        return Claim::Unguarded;
    }
    if (AskFirstCopy(name) == Found::Copy) return Claim::Second;
    // No copy of ours listens: a socket left by a copy that ended abnormally
    // goes away before this copy listens; anything else at the name (a live
    // socket among it) is left as it is, and this copy runs unguarded.
    if (!MakeRoomForSocket(name)) {
        std::fprintf(stderr, "vorkand: something that is not ours stands at %s; going on unguarded.\n",
                     QFile::encodeName(name).constData());
        return Claim::Unguarded;
    }
    server_ = new BoundedLocalServer(Peers::Any, this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        std::fprintf(stderr, "vorkand: cannot watch for a second start (%s); going on.\n",
                     server_->errorString().toLocal8Bit().constData());
        delete server_;
        server_ = nullptr;
        return Claim::Unguarded;
    }
    held_ = new HeldConnections(*server_, name, [this](QLocalSocket& socket) { Answer(socket); }, limits_);
    closeAtEnd_.emplace(RemovingFile(QFile::encodeName(server_->fullServerName()).toStdString()));
    return Claim::First;
}

std::size_t SingleCopy::HeldCount() const { return held_ ? held_->Count() : 0; }

void SingleCopy::Answer(QLocalSocket& socket) {
    connect(&socket, &QLocalSocket::disconnected, &socket, &QObject::deleteLater);
    connect(&socket, &QLocalSocket::readyRead, this, [this, &socket] { HandleRequest(socket); });
    if (socket.bytesAvailable() > 0) HandleRequest(socket);
    // A connection that ended while it waited to be taken has said all it
    // will: it gives its place up at once.
    if (socket.state() == QLocalSocket::UnconnectedState) socket.deleteLater();
}

// Reads the request once it is complete; anything else closes the socket.
void SingleCopy::HandleRequest(QLocalSocket& socket) {
    if (socket.bytesAvailable() < kRequest.size() && !socket.canReadLine()) return;
    const QByteArray request = socket.read(kRequest.size());
    if (request == kRequest) {
        // Comes forward from the main loop: a handler that lets events run
        // (a window's load) finishes first.
        RunAtMainLoop([copy = QPointer<SingleCopy>(this)] {
            if (copy) Q_EMIT copy->ComeForward();
        });
        socket.write(kReply);
        socket.flush();
    }
    socket.disconnectFromServer();
}

void BringProgramForward() {
    Form* last = nullptr;
    for (Form* form : LoadedForms()) {
        if (!form->isVisible()) continue;
        if (form->isMinimized()) form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
        form->raise();
        last = form;
    }
    QWidget* target = QApplication::activeWindow() ? QApplication::activeWindow() : last;
    if (target) {
        target->raise();
        target->activateWindow();
    }
}

}  // namespace vk::platform
