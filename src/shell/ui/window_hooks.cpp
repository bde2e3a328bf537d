#include "shell/ui/window_hooks.h"

#include <QApplication>

#include "platform/form.h"
#include "shell/ui/frmErr.h"
#include "shell/ui/frmWarning.h"
#include "shell/ui/window_placement.h"
#include "store/fatal.h"
#include "store/notify.h"

namespace vk {

void InstallWindowHooks() {
    SetFatalHandler([](const std::string& message) {
        ShowFatalError(message);
        // Only reached when the window could not hold the program.
        platform::EndProgram(kFatalExitCode);
    });
    SetNotifyHooks(NotifyHooks{
        .warning = [](const std::string& text) { ShowWarningWindow(text); },
        .beep = [] { QApplication::beep(); },
        .pumpEvents = [] { QCoreApplication::processEvents(); },
    });
    InstallPreferenceWindowHooks();
}

}  // namespace vk
