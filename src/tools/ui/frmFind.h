// The "Find Object" window: the ships, planets, starbases, minefields, ion
// storms or explosions the race knows of, limited by owner and by the kind's
// filters, in id or name order. A picked line names its object, shows its
// note marker and offers the object's screen, the chart and its notes. The
// window hides when closed and keeps its lists for the next showing.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "shell/ui/flagged_window.h"
#include "tools/find_filters.h"

namespace vk {

class frmFind : public FlaggedWindow<frmFind> {
public:
    frmFind();

    platform::Panel* Frame3D4;
    platform::ControlArray<platform::OptionButton> optOBJ;  // 1..6, the FindKind
    platform::Frame* Frame3D3;
    platform::ComboBox* cmbFind;
    platform::CommandButton* cmdOK;
    platform::Panel* fraRace;
    platform::OptionButton* optMyRace;
    platform::OptionButton* optEnemy;
    platform::OptionButton* optAllRace;
    platform::Panel* fraNumber;
    platform::OptionButton* optName;
    platform::OptionButton* optNumber;
    platform::ListBox* lstObject;   // id order
    platform::ListBox* lstObjSort;  // name order
    platform::Label* lblOBJ;
    platform::Shape* ledNOTE;
    platform::CommandButton* cmdNotes;
    platform::CommandButton* cmdMap;
    platform::CommandButton* cmdSBase;
    platform::CommandButton* cmdPlanet;
    platform::CommandButton* cmdShip;
    platform::CommandButton* cmdShipLoad;  // hidden: the ship list again, after a rename

    FindKind Kind() const { return kind_; }
    std::int16_t SelectedId() const { return selectedId_; }
    OwnerFilter Owner() const { return owner_; }
    int FilterNumber() const { return filterNumber_; }

    void cmdClose_Click() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, platform::UnloadMode mode) override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void BuildControls();
    void Connect();

    void optOBJ_Click(int index);
    void OwnerOption_Click(OwnerFilter owner);
    void cmdOK_Click();
    void cmdShipLoad_Click();
    void lstObject_Click(const platform::ListBox& list);
    void cmdMap_Click();
    void cmdPlanet_Click();
    void cmdSBase_Click();
    void cmdShip_Click();
    void OpenObjectNotes();

    void ResetFindKind();
    void RunFind();
    void ListAllOfKind();
    void SearchKind();
    void ApplySetUp(const FindSetUp& setUp);
    void ShowListing(const FindListing& listing);
    void ShowOrderList(bool byName);
    void KeepChosenObject(platform::ListBox& list);
    void FillFilterList();
    void EnableFindButtons();
    bool NameOrder() const;
    bool OwnPickedPlanet() const;
    void PressIfShown(platform::CommandButton& button);

    FindKind kind_ = FindKind::Ships;
    std::int16_t selectedId_ = 0;
    OwnerFilter owner_ = OwnerFilter::AllRaces;
    int filterNumber_ = kFilterAll;
};

}  // namespace vk
