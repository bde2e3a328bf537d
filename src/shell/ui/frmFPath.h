// The folder dialog "Set Path": a drive list, a folder tree and the result
// or turn files of the folder shown. PickedId in: 1 = result files, other =
// turn files; out: -13 = OK (DialogText holds the folder), 0 = Cancel.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmFPath : public platform::FormClass<frmFPath> {
    Q_OBJECT
public:
    frmFPath();

    platform::DriveList* Drive1;
    platform::FolderList* Dir1;
    platform::ListBox* lstFiles;
    platform::Label* lblRST;
    platform::Label* lblTRN;
    platform::CommandButton* cmdOK;
    platform::CommandButton* cmdCancel;
    platform::CommandButton* cmdHelp;

    int Mode() const { return mode_; }  // 1 result files, 0 turn files

    void ListPathFiles();
    void Drive1_Change();
    void Dir1_Change();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;

private:
    int mode_ = 0;
};

}  // namespace vk
