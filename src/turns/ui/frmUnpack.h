// The unpacker's log window: the last twelve lines of the unpack log in the
// text box txtUNPACK, shown while the game list unpacks.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmUnpack : public platform::FormClass<frmUnpack> {
    Q_OBJECT
public:
    frmUnpack();

    platform::MultiLineTextBox* txtUNPACK;

    // Shows the log's text and repaints at once.
    void ShowLog(const QString& text);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
};

// Connects the unpacker to this window: every unpack shows it and every log
// line appears in it. The game list unloads it after its unpack run.
void InstallUnpackWindow();

}  // namespace vk
