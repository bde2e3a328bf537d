// The message reader ("Read Messages"): the categories that hold messages,
// the messages of one category by number and subject, and one message at a
// time with its picture, its sound, the old-message mark and the buttons
// that jump to the ship, planet, starbase or chart position it is about.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "messages/message_directory.h"
#include "messages/message_view.h"
#include "shell/ui/flagged_window.h"

namespace vk {

class frmReadMess : public FlaggedWindow<frmReadMess> {
public:
    frmReadMess();

    platform::Label* lblPick;
    platform::Label* lblMessNum;
    platform::Label* lblOld;
    platform::ListBox* lstMess;
    platform::MultiLineTextBox* txtMess;
    platform::VScrollBar* vsbMess;
    platform::Panel* panMess;
    platform::Image* imgMess;
    platform::CommandButton* cmdShip;
    platform::CommandButton* cmdPlanet;
    platform::CommandButton* cmdSBase;
    platform::CommandButton* cmdMap;
    platform::CommandButton* cmdCopy;
    platform::CommandButton* cmdForward;
    platform::CommandButton* cmdSubject;
    platform::CommandButton* cmdList;
    platform::CommandButton* cmdPrevMess;
    platform::CommandButton* cmdPrev;
    platform::CommandButton* cmdNext;
    platform::CommandButton* cmdNextMess;
    platform::CommandButton* cmdRefresh;  // pressed by the openers

    // 1 category list, 2 message list, 3 one message shown.
    std::int16_t ReaderMode = 1;
    int CurrentCategory = 1;
    std::array<int, kMessageCategoryCount + 1> CategoryCounts{};
    std::vector<int> CategoryLineMap;  // category of each line of the category list
    int MessageCount = 0;              // N as last read
    int SenderIndex = 0;
    int ObjectNumber = 0;
    MessageObjectKind ObjectKind = MessageObjectKind::None;

    void cmdRefresh_Click();
    void cmdSubject_Click() { cmdRefresh_Click(); }
    void cmdList_Click();
    void cmdNext_Click() { StepList(1); }
    void cmdPrev_Click() { StepList(-1); }
    void cmdNextMess_Click() { StepCategory(true); }
    void cmdPrevMess_Click() { StepCategory(false); }
    void cmdCopy_Click();
    void cmdForward_Click();
    void cmdMap_Click();
    void cmdShip_Click();
    void cmdPlanet_Click();
    void cmdSBase_Click();
    void cmdClose_Click() override;
    void vsbMess_Change();
    void lstMess_DblClick();

    // The text shown (single-byte, CR LF line breaks).
    const std::string& ShownText() const { return shownText_; }

protected:
    void Form_Activate() override;
    bool Form_KeyDown(int& keyCode, int shift) override;

private:
    MessageDirectory ReadDirectory() const;
    void ListSelectedCategory();
    void ListCurrentCategory(const MessageDirectory& directory);
    void FillMessageList(const MessageDirectory& directory, int category);
    void ShowSelectedMessage();
    void ShowMessage(const MessageDirectory& directory, int k);
    void ReadMessageCategory(const MessageDirectory& directory, int k);
    void ShowMessageView();
    void ShowMedia(const MessageMedia& media);
    void ShowButtons();
    void SetCurrentCategory(int category);
    void StepList(int step);
    void StepCategory(bool next);
    bool PlanetMessage() const;

    bool scrollGuard_ = false;
    std::string shownText_;
};

}  // namespace vk
