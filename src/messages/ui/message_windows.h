// The message reader and the message editor, as far as the race window and
// the tool bar open them.
#pragma once

#include "shell/ui/flagged_window.h"

namespace vk {

class frmReadMess : public FlaggedWindow<frmReadMess> {
public:
    frmReadMess();
    platform::CommandButton* cmdRefresh;  // fills the message categories
    platform::ListBox* lstCategories;
    void cmdRefresh_Click();
};

class frmSendMess : public FlaggedWindow<frmSendMess> {
public:
    frmSendMess();
};

}  // namespace vk
