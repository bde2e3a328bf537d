/*
 * Starts programs through one process-wide starter slot: while the slot holds a function, each
 * start goes to it, and while it is empty Qt starts a detached process.
 */
#include "platform/detached_start.h"

#include <QProcess>
#include <QStringList>
#include <utility>

namespace vk::platform {
namespace {

DetachedStarter& Starter() {
    static DetachedStarter starter;
    return starter;
}

bool StartWithQt(const DetachedStart& start) {
    QStringList arguments;
    for (const std::string& a : start.arguments) arguments << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(start.program.string()), arguments,
                                   QString::fromStdString(start.folder.string()));
}

}  // namespace

// The exchange hands back the previous starter, so a caller can reinstall it afterwards.
DetachedStarter SetDetachedStarter(DetachedStarter starter) { return std::exchange(Starter(), std::move(starter)); }

bool StartDetached(const DetachedStart& start) { return Starter() ? Starter()(start) : StartWithQt(start); }

}  // namespace vk::platform
