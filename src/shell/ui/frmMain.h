// The start-up window: loading it runs the start-up sequence (folders, the
// picture check, the splash picture, the start-up checks, the screens loaded
// in advance); then Start opens the game list and Exit ends the program.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmMain : public platform::FormClass<frmMain> {
    Q_OBJECT
public:
    frmMain();

    platform::Label* lblLoading;
    platform::Image* imgBMP;
    platform::Label* Label1;
    platform::Label* lbl1;
    platform::Label* lbl2;
    platform::Label* Label2;
    platform::Label* csLabel1;
    platform::Label* Label3;
    platform::CommandButton* cmdStart;
    platform::CommandButton* cmdExit;

    void cmdStart_Click();
    void cmdExit_Click();

    // True once the start-up sequence has finished.
    bool IsReady() const { return ready_; }

protected:
    void Form_Load() override;
    bool Form_KeyPress(int& keyAscii) override;
    void Form_QueryUnload(int& cancel, platform::UnloadMode mode) override;

public:
    // Loads the planet, ship and starbase screens and the race window once
    // for the run, hidden, while PickedId is -999.
    static void LoadScreensInAdvance();

private:
    void PlaceInTheMiddle();
    void SetFolders();
    void ShowSplashPicture();
    void BecomeReady();

    bool ready_ = false;
};

// Exit code of the program ended by the start-up window's Exit.
inline constexpr int kExitCodeNormal = 0;

}  // namespace vk
