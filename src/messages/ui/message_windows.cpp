#include "messages/ui/message_windows.h"

#include "shell/race_summary.h"
#include "store/session.h"

namespace vk {

frmReadMess::frmReadMess()
    : FlaggedWindow({.name = "frmReadMess", .caption = "Read Messages", .openFlag = 16, .slot = kSlotReadMess}) {
    lstCategories = new platform::ListBox(this, "lstCategories");
    lstCategories->setGeometry(10, 10, 230, 180);
    cmdRefresh = new platform::CommandButton(this, "cmdRefresh", "&Refresh");
    cmdRefresh->setGeometry(250, 10, 100, 30);
    QObject::connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
}

void frmReadMess::cmdRefresh_Click() {
    const Session& session = CurrentSession();
    const std::int16_t count = ReadCountWord(session.gameFolder, "MDATA" + std::to_string(session.race) + ".DAT");
    lstCategories->Clear();
    lstCategories->AddItem(QStringLiteral("All messages (%1)").arg(count));
}

frmSendMess::frmSendMess()
    : FlaggedWindow({.name = "frmSendMess", .caption = "Write Message", .openFlag = 17, .slot = kSlotSendMess,
                     .close = CloseAction::Hide}) {}

}  // namespace vk
