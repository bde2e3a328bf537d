// One running copy per user and program folder: the first copy listens on a
// local socket that only its user can reach; a later start asks it to come
// forward and ends.
#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/end_actions.h"
#include "platform/held_connections.h"

class QLocalServer;
class QLocalSocket;

namespace vk::platform {

class SingleCopy : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,      // this is the running copy now
        Second,     // another copy runs and was asked to come forward
        Unguarded,  // the socket could not be set up; this copy runs unguarded
    };

    explicit SingleCopy(QObject* parent = nullptr, ConnectionLimits limits = {});
    ~SingleCopy() override;

    // The socket's name for this user and program folder, in the folder
    // that SocketFolder gives; empty (the reason in `problem` when asked)
    // without one.
    static QString ServerName(const std::filesystem::path& programFolder, std::string* problem = nullptr);

    Claim ClaimFor(const std::filesystem::path& programFolder);
    // The connections held open now.
    std::size_t HeldCount() const;

Q_SIGNALS:
    // A later start asked this copy to come forward.
    void ComeForward();

private:
    void Answer(QLocalSocket& socket);
    void HandleRequest(QLocalSocket& socket);

    ConnectionLimits limits_;
    QLocalServer* server_ = nullptr;
    HeldConnections* held_ = nullptr;  // owned by the server
    std::optional<EndAction> closeAtEnd_;  // the socket goes however the program ends
};

// Brings the program's windows forward: restores minimised ones, raises the
// visible ones and activates the one the player used last.
void BringProgramForward();

}  // namespace vk::platform
