// The local socket through which companion programs hand the race window
// command lines: a socket only the current user can reach (the socket and
// the folder it lies in are the user's alone, and a peer of another user is
// dropped), read line by line, one command line per message.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/end_actions.h"
#include "platform/held_connections.h"
#include "platform/private_folder.h"

class QLocalServer;
class QLocalSocket;

namespace vk {

inline constexpr int kMaxLinkLine = 1024;  // longer lines are dropped whole
// Environment variable naming another socket path (several copies side by side, tests).
inline constexpr const char* kLinkPathVariable = "VORKAND_LINK_SOCKET";

class RaceLink : public QObject {
    Q_OBJECT
public:
    using LineHandler = std::function<void(const QByteArray& line)>;
    explicit RaceLink(LineHandler handler, QObject* parent = nullptr);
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

private:
    void Accept();
    void Read(QLocalSocket* socket);

    LineHandler handler_;
    std::unique_ptr<QLocalServer> server_;
    platform::HeldConnections* held_ = nullptr;  // owned by the server
    std::optional<platform::EndAction> closeAtEnd_;  // the socket goes however the program ends
};

}  // namespace vk
