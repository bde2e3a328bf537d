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

    // Starts listening at `path` (a stale socket of a copy that ended is
    // replaced); false when the socket cannot be made or another running
    // copy listens there.
    bool Listen(const QString& path);
    QString Path() const;

    // The path in VORKAND_LINK_SOCKET when set, else "vorkand-VORKANDRACE" in
    // the user's runtime folder (or a folder of the user's own below the
    // temporary folder).
    static QString DefaultPath();

private:
    void Accept();
    void Read(QLocalSocket* socket);

    LineHandler handler_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace vk
