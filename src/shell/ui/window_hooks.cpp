#include "shell/ui/window_hooks.h"

#include <QApplication>

#include <cstdio>

#include "platform/end_actions.h"
#include "platform/form.h"
#include "platform/main_loop_queue.h"
#include "shell/sound.h"
#include "shell/ui/frmErr.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "store/fatal.h"
#include "store/notify.h"
#include "store/temporary_files.h"

namespace vk {
namespace {

// The message on one line: its line breaks become " / ".
std::string FatalMessageLine(const std::string& message) {
    std::string line;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
            line += " / ";
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

void InstallWindowHooks() {
    SetFatalHandler([](const std::string& message) {
        // The message also goes to standard error, for logs and scripted runs.
        std::fprintf(stderr, "vorkand: fatal error: %s\n", FatalMessageLine(message).c_str());
        std::fflush(stderr);
        ShowFatalError(message);
        // Only reached when the window could not hold the program.
        platform::EndProgram(kFatalExitCode);
    });
    SetNotifyHooks(NotifyHooks{
        .warning = [](const std::string& text) { shell::ShowWarningWindow(text); },
        .beep = [] { QApplication::beep(); },
        .pumpEvents = [] { platform::RunPendingEvents(); },
        .soundEffect = [](int slot) { PlaySoundSlot(slot, false); },
    });
    InstallPreferenceWindowHooks();
    // An end through EndProgram runs no destructor: the files being written
    // beside the ones they will replace are removed by the end itself.
    static const platform::EndAction removeTemporaries([] { RemoveTemporariesUnderWay(); });
}

}  // namespace vk
