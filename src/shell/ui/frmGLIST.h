// The game list: eight game slots with their folders, Unpack, Clear and Play.
#pragma once

#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/form.h"
#include "shell/game_list.h"

namespace vk {

// Joins the game list window to a GameList that it owns: the form takes the player's clicks and
// also implements GameListView, the interface through which race colours, ticks, result dates,
// folders and messages are shown. That view is a private base, so other code cannot use the window
// as a GameListView; the class itself has to hand the interface out. Controls and click handlers
// are public, the form events are protected, and the view's overrides are private.
class frmGLIST : public platform::FormClass<frmGLIST>, private GameListView {
    Q_OBJECT
public:
    frmGLIST();
    ~frmGLIST() override;

    platform::ControlArray<platform::CommandButton> cmdGame;  // 1..8
    platform::ControlArray<platform::TextBox> txtGame;        // 1..8
    platform::Panel* panRace;
    platform::Label* Label13;
    platform::ControlArray<platform::CheckBox> chkPlayer;     // 1..11
    platform::CommandButton* cmdRST;
    platform::CommandButton* cmdTRN;
    platform::CommandButton* cmdMatch;
    platform::Label* lblRSTPath;
    platform::Label* lblTRNPath;
    platform::CommandButton* cmdScan;
    platform::CommandButton* cmdUnpack;
    platform::Shape* ledUnpack;
    platform::CommandButton* cmdPlay;
    platform::CommandButton* cmdDel;
    platform::CommandButton* cmdHelp;
    platform::CommandButton* cmdExit;
    platform::Label* Label12;
    platform::Label* lblStatus;
    platform::Label* Label1;
    platform::Label* lblDate;
    platform::Label* lblTime;

    // Dereferences model_ without a test, so model_ must already hold a GameList. The reference is
    // good only as long as the form keeps that object, since model_ is its sole owner.
    GameList& Model() { return *model_; }

    void InitGameSlots();
    void SelectGameSlot(int slot);
    void LoadSlotRecord(int slot);
    void ShowSlotList();
    void SaveSlotRecord(int slot);
    void CheckLocalUniverse();
    void ScanResultFiles();
    void CheckResultDates();

    void cmdGame_Click(int index);
    void chkPlayer_Click(int index);
    void cmdRST_Click();
    void cmdTRN_Click();
    void cmdMatch_Click();
    void cmdScan_Click();
    void cmdDel_Click();
    void cmdPlay_Click();
    void cmdExit_Click();
    void cmdHelp_Click();
    void cmdUnpack_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, platform::UnloadMode mode) override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyPress(int& keyAscii) override;
    bool Form_KeyDown(int& keyCode, int shift) override;

private:
    void ShowRaceColour(int race, RaceTextColour colour) override;
    void ShowRaceTicked(int race, bool ticked) override;
    void ShowResultDates(const ResultDatesShown& shown) override;
    void ShowFolders(const std::string& resultFolder, const std::string& turnFolder) override;
    void ShowMessage(const std::string& text, const std::string& title) override;

    // Result folder (1) or turn folder (0) through the folder dialog.
    void ChooseFolder(int mode);
    void RescanWhenIdle();
    void ShowSlotControls(bool visible);
    // Returned by value, so later clicks do not alter a set of ticks already taken. The array
    // counts from 0, while the chkPlayer boxes are numbered from 1.
    std::array<bool, kSlotRaceCount> Ticks() const;

    std::unique_ptr<GameList> model_;
    bool busy_ = false;  // a scan or the unpack run is going on
};

// "Game List  V" with the program's version.
QString GameListCaption();

}  // namespace vk
