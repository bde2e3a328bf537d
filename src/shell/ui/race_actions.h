// What the race window's and the tool bar's buttons do beyond the screen
// openers: open the message reader and editor, the combat recorder, the
// object finder and the automation window, and start a companion tool.
#pragma once

#include <string>

namespace vk {

void OpenMessageReader();   // frmReadMess, refreshed; entry 16
void OpenMessageEditor();   // sound 7; entry 17; frmSendMess
void OpenCombatRecorder();  // entry 18; frmVCR
void OpenFinder();          // frmFind; entry 15
void OpenAutomation();      // frmAuto

// Starts a companion tool of the program folder without waiting, with the
// game folder and "/" + race as its arguments; false when it is missing or
// cannot be started.
bool StartCompanionTool(const std::string& tool);

}  // namespace vk
