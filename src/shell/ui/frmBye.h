// The goodbye window. Its Close button and the exit sequence meet in a
// handshake on its Tag: whichever comes second ends the program.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmBye : public platform::FormClass<frmBye> {
    Q_OBJECT
public:
    frmBye();

    platform::ControlArray<platform::Label> lblJunk;  // lblJunk(1): the version line
    platform::Label* Label3;
    platform::CommandButton* cmdBye;

    void cmdBye_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;
    void Form_QueryUnload(int& cancel, platform::UnloadMode mode) override;

private:
    void CloseStep();
};

// Exit markers in frmBye's Tag.
inline const QString kByeClosed = QStringLiteral("X");
inline const QString kByeDone = QStringLiteral("Done");

// "Quorvane Version " + the program's version numbers + " for Windows 32 Bit".
QString ByeVersionText();

}  // namespace vk
