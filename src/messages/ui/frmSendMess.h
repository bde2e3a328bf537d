// The message editor ("Send Messages"): the turn's outgoing messages, one
// shown at a time with its twelve recipient toggles, kept in the outgoing
// message file whenever the player moves to another message, makes a new
// one, deletes one or closes the window.
#pragma once

#include <optional>
#include <string>

#include "messages/message_editor.h"
#include "shell/ui/flagged_window.h"

namespace vk {

class frmSendMess : public FlaggedWindow<frmSendMess> {
public:
    frmSendMess();

    platform::MultiLineTextBox* txtMess;
    platform::ControlArray<platform::CommandButton> cmdR;  // 1..11 races, 12 the host
    platform::CommandButton* cmdAll;
    platform::Label* lblNumber;
    platform::CommandButton* cmdUp;
    platform::CommandButton* cmdDown;
    platform::CommandButton* cmdNew;
    platform::CommandButton* cmdDel;
    platform::CommandButton* cmdSend;
    platform::CommandButton* cmdCopy;
    platform::CommandButton* cmdPaste;
    platform::CommandButton* cmdLoad;

    void cmdR_Click(int index);
    void cmdAll_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdNew_Click();
    void cmdDel_Click();
    void cmdSend_Click();
    void cmdCopy_Click();
    void cmdPaste_Click();
    void cmdLoad_Click();
    void cmdClose_Click() override;
    void txtMess_Change();

    // Starts a new message with a text and a recipient (1..12; 0 none), as
    // cmdLoad does with the shared dialog values.
    void StartMessage(const std::string& text, int recipient);

    const OutgoingEditor& Editor() const { return *editor_; }
    // The box's text as stored (single-byte, CR LF line breaks).
    std::string BoxBytes() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyDown(int& keyCode, int shift) override;

private:
    void LoadOutgoingMessages();
    void ShowMessagePosition();
    void ApplySendRule();
    void PutText(const std::string& text);
    void PutShownMessage();  // the editor's shown message into the box, unchanged
    void FocusText();
    void StoreShown();
    void ReportRefusedWrite();
    void ReportRefusal();  // why no message can be made, in a message box

    std::optional<OutgoingEditor> editor_;
    bool changeGuard_ = false;
};

namespace messageui {
// The reader's Forward: the editor shown with a new message holding the text
// and no recipient.
void ForwardToEditor(const std::string& text);
}  // namespace messageui

}  // namespace vk
