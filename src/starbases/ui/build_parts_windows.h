// The ship build order window's modal helpers: the engine, beam and tube
// pickers (choose a type and count from storage, or build one more unit) and
// the hull, engine and weapon factories (build units one at a time). All of
// them work on the program's build order workspace only.
#pragma once

#include <array>
#include <span>

#include "platform/controls.h"
#include "platform/form.h"
#include "starbases/build_windows.h"

namespace vk {

// --- the pickers ----------------------------------------------------------------------------

// One picker window; the three differ by kind (see build_windows.h).
template <class Derived>
class ComponentPicker : public platform::FormClass<Derived> {
public:
    ComponentPicker(PickerKind kind, const char* name, const char* typeButton);

    platform::CommandButton* cmdType(int k) const { return cmdType_.at(static_cast<std::size_t>(k - 1)); }
    platform::Label* lblN(int k) const { return lblN_.at(static_cast<std::size_t>(k - 1)); }
    platform::CommandButton* cmdBuild(int k) const { return cmdBuild_.at(static_cast<std::size_t>(k - 1)); }
    platform::OptionButton* optOne = nullptr;  // none on the engine picker
    platform::OptionButton* optMax = nullptr;
    platform::Label* lblCount = nullptr;
    platform::CommandButton* cmdClose;

    void cmdType_Click(int k);
    void cmdBuild_Click(int k);
    void cmdClose_Click();

    int HullSlot = 0;  // the order's hull slot, taken from PickedId when loading
    PickerResult* Answer = nullptr;  // where the choice goes

protected:
    void Form_Load() override;
    bool Form_KeyPress(int& keyAscii) override;
    void Form_Unload(int& cancel) override;

private:
    void Refresh();
    void Reply(PickerResult result);

    PickerKind kind_;
    PickerState state_;
    bool answered_ = false;
    std::vector<platform::CommandButton*> cmdType_, cmdBuild_;
    std::vector<platform::Label*> lblN_;
};

class frmPickEngine : public ComponentPicker<frmPickEngine> {
public:
    frmPickEngine() : ComponentPicker(PickerKind::Engine, "frmPickEngine", "cmdEngine") {}
};
class frmPickBeam : public ComponentPicker<frmPickBeam> {
public:
    frmPickBeam() : ComponentPicker(PickerKind::Beam, "frmPickBeam", "cmdBeam") {}
};
class frmPickTorp : public ComponentPicker<frmPickTorp> {
public:
    frmPickTorp() : ComponentPicker(PickerKind::Tube, "frmPickTorp", "cmdTorp") {}
};

// Shows the picker of `kind` modally for the order's hull slot; the type
// and count chosen (0 and 0 for none).
PickerResult PickComponent(PickerKind kind, int hullSlot);

// --- the factories --------------------------------------------------------------------------

// What the three factories share: the planet's resources, Build, Help and
// Close with their keys.
struct FactoryControls {
    platform::Label *lblName, *lblTech, *lblCost, *lblEleD, *lblEleT, *lblEleM;
    platform::Label *lblPMC, *lblPeleD, *lblPeleT, *lblPeleM;
    platform::CommandButton *cmdBuild, *cmdHelp, *cmdClose;
};

class frmMakeHull : public platform::FormClass<frmMakeHull>, public FactoryControls {
public:
    frmMakeHull();
    platform::Label* lblHull(int s) const { return lblHull_.at(static_cast<std::size_t>(s - 1)); }
    platform::Image* imgShip;
    platform::Label* lblCHull;
    platform::Label *lblEng, *lblCrew, *lblStore, *lblMass, *lblFuel, *lblCargo, *lblMain, *lblAux, *lblCloak;
    void lblHull_Click(int s);
    void cmdBuild_Click();
    int SelectedSlot = 1;

protected:
    void Form_Load() override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void ShowHullSpec();
    std::array<platform::Label*, kTrueHullSlots> lblHull_{};
};

class frmMakeEng : public platform::FormClass<frmMakeEng>, public FactoryControls {
public:
    frmMakeEng();
    platform::OptionButton* optE(int k) const { return optE_.at(static_cast<std::size_t>(k - 1)); }
    platform::Label* lblN(int k) const { return lblN_.at(static_cast<std::size_t>(k - 1)); }
    platform::Gauge* gagW(int w) const { return gagW_.at(static_cast<std::size_t>(w - 1)); }
    void optE_Click(int k);
    void cmdBuild_Click();
    int SelectedEngine = 0;

protected:
    void Form_Load() override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void ShowEngineSpec();
    std::array<platform::OptionButton*, kEngineCount> optE_{};
    std::array<platform::Label*, kEngineCount> lblN_{};
    std::array<platform::Gauge*, 9> gagW_{};
};

class frmMakeWeap : public platform::FormClass<frmMakeWeap>, public FactoryControls {
public:
    frmMakeWeap();
    platform::OptionButton* optW(int k) const { return optW_.at(static_cast<std::size_t>(k - 1)); }
    platform::Label* lblN(int k) const { return lblN_.at(static_cast<std::size_t>(k - 1)); }
    platform::Label *lblKill, *lblDestroy;
    void optW_Click(int k);
    void cmdBuild_Click();
    WeaponMode Mode = WeaponMode::Tubes;  // set before loading
    int SelectedType = 0;

protected:
    void Form_Load() override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void ShowWeaponSpec();
    std::array<platform::OptionButton*, 10> optW_{};
    std::array<platform::Label*, 10> lblN_{};
};

// Each shown modally over the build order window and unloaded when it returns.
void ShowHullFactory();
void ShowEngineFactory();
void ShowWeaponFactory(WeaponMode mode);

// Shared with the build order window: slot labels, and the workspace's
// resources on the planet and starbase screens after a build.
void ShowHullSlotLabels(std::span<platform::Label* const> labels,
                        const std::array<HullSlotLabel, kTrueHullSlots>& slots);
void ShowWorkspaceOnOtherScreens(const BuildWorkspace& workspace);
// The picture of the picture folder, or an empty one when pictures are off or it is missing.
QPixmap FolderPicture(int number);

}  // namespace vk
