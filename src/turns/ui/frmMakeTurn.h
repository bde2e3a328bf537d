// The turn compiler's log window: the last twelve log lines of every compile
// of the program run, shown while Make turn compiles the races.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmMakeTurn : public platform::FormClass<frmMakeTurn> {
    Q_OBJECT
public:
    frmMakeTurn();

    platform::MultiLineTextBox* txtMaketurn;

    // Shows the log lines as they stand and repaints at once.
    void ShowLog(const std::string& text);

protected:
    void Form_Load() override;
};

// Lets every compile's log lines reach the window, loading it when it is not.
void InstallMakeTurnLogWindow();

}  // namespace vk
