#include "shell/ui/race_actions.h"

#include <QProcess>
#include <QStringList>

#include "combat/ui/combat_windows.h"
#include "messages/ui/message_windows.h"
#include "shell/race_summary.h"
#include "shell/shell_state.h"
#include "store/notify.h"
#include "store/session.h"
#include "tools/ui/search_windows.h"

namespace vk {

void OpenMessageReader() {
    frmReadMess& reader = frmReadMess::Default();
    reader.Show();
    reader.cmdRefresh->Press();
    Shell().ScreenOpenFlags[16] = kScreenOpen;
}

void OpenMessageEditor() {
    PlaySoundEffect(7);
    Shell().ScreenOpenFlags[17] = kScreenOpen;
    frmSendMess::Default().Show();
}

void OpenCombatRecorder() {
    Shell().ScreenOpenFlags[18] = kScreenOpen;
    frmVCR::Default().Show();
}

void OpenFinder() {
    frmFind::Default().Show();
    Shell().ScreenOpenFlags[15] = kScreenOpen;
}

void OpenAutomation() { frmAuto::Default().Show(); }

bool StartCompanionTool(const std::string& tool) {
    const Session& session = CurrentSession();
    const auto start = CompanionToolStart(session.programFolder, tool, session.gameFolder, session.race);
    if (!start) return false;
    QStringList arguments;
    for (const std::string& a : start->arguments) arguments << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(start->program.string()), arguments,
                                   QString::fromStdString(session.programFolder.string()));
}

}  // namespace vk
