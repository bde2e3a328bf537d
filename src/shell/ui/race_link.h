// The local socket through which companion programs hand the race window
// command lines: a socket only the current user can reach (the socket and
// the folder it lies in are the user's alone, and a peer of another user is
// dropped), read line by line, one command line per message. The lines
// wait for the main loop, a bounded number at a time: while that many wait
// (a message box left open), the link reads no more and the senders wait.
#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/end_actions.h"
#include "platform/held_connections.h"
#include "platform/private_folder.h"

namespace vk {

inline constexpr int kMaxLinkLine = 1024;  // longer lines are dropped whole
// Lines taken from the connections that wait for the main loop at most.
inline constexpr std::size_t kMaxHeldLinkLines = 64;
// Environment variable naming another socket path (several copies side by side, tests).
inline constexpr const char* kLinkPathVariable = "VORKAND_LINK_SOCKET";

class RaceLink : public QObject {
    Q_OBJECT
public:
    using LineHandler = std::function<void(const QByteArray& line)>;
    // `handler` runs for each line from the main loop (RunAtMainLoop), in
    // the order the lines came: a command that closes the race window
    // neither pulls the socket away under its reader nor the windows away
    // under a handler that lets events run (a screen's load).
    explicit RaceLink(LineHandler handler, platform::ConnectionLimits limits = {});
    ~RaceLink() override;

    // Starts listening at `path` (a stale socket of the user's, left by a
    // copy that ended, is replaced); false when the socket cannot be made or
    // anything else stands there (see MakeRoomForSocket).
    bool Listen(const QString& path);
    QString Path() const;

    // The path in VORKAND_LINK_SOCKET when set, else PathIn the places
    // that the environment names: the single-copy socket's folder.
    static QString DefaultPath();
    // "vorkand-VORKANDRACE" in the socket folder PrivateSocketFolder finds
    // among `places`. Empty, with the reason in `problem`, when none will do.
    static QString PathIn(const platform::SocketPlaces& places, std::string* problem = nullptr);
    // The connections held open now.
    std::size_t HeldCount() const;
    // The lines taken that wait for the main loop or run now.
    std::size_t HeldLines() const;
    // The bytes read from the connections that are no lines taken yet.
    qint64 BytesReadAhead() const;

private:
    void Accept(QLocalSocket& socket);
    void Read(QLocalSocket& socket);
    void Hold(QByteArray line);
    void LineRan();
    // True while the connection's lines wait for the held ones to run.
    bool LeftUnread(const QLocalSocket& socket) const;
    static void DeleteWhenDone(QLocalSocket& socket);

    LineHandler handler_;
    platform::ConnectionLimits limits_;
    std::unique_ptr<QLocalServer> server_;
    std::size_t heldLines_ = 0;
    std::vector<QPointer<QLocalSocket>> unread_;  // left with lines unread while the held lines were full
    platform::HeldConnections* held_ = nullptr;  // owned by the server
    std::optional<platform::EndAction> closeAtEnd_;  // the socket goes however the program ends
};

}  // namespace vk
