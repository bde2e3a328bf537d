// The map-object picker: the objects near the chart cursor, one line each;
// the chosen line becomes the chart's selection.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmPickOBJ : public platform::FormClass<frmPickOBJ> {
    Q_OBJECT
public:
    frmPickOBJ();

    platform::ListBox* lstOBJ;
    platform::CommandButton* cmdOK;
    platform::CommandButton* cmdClose;

    void cmdOK_Click();
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void FillList();
    void ReturnPickedObject();
};

}  // namespace vk
