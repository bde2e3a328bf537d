#include "platform/desktop_help.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/hourglass.h"
#include "platform/message_box.h"

namespace vk::platform {

// The desktop's viewers keep no state to synchronise with.
void DesktopHelp::Sync(const std::filesystem::path&) {}

// The viewers a desktop offers for help files take no topic number, so every
// command opens the file itself.
void DesktopHelp::Command(const std::filesystem::path& helpFile, std::int32_t, std::int32_t) {
    Hourglass busy;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(helpFile.string())));
}

void DesktopHelp::ReportMissing(const std::filesystem::path& helpFile) {
    MsgBox(QStringLiteral("The help file %1 is missing.").arg(QString::fromStdString(helpFile.string())),
           MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Help"));
}

}  // namespace vk::platform
