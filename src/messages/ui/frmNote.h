// The note windows: frmNote keeps a planet's two note lines, frmNoteS a
// ship's note. Other windows open one on an object by putting its id into
// the window's Tag (or leaving the Tag empty for the current object) and
// pressing its load button; they press save, then load again, when they
// switch to another object while the window is open.
#pragma once

#include <cstdint>

#include "shell/ui/flagged_window.h"

namespace vk {

class frmNote : public FlaggedWindow<frmNote> {
public:
    frmNote();

    platform::TextBox* txtNote;
    platform::TextBox* txtNote2;
    platform::TextBox* txtNumber;
    platform::CommandButton* cmdLoadP;
    platform::CommandButton* cmdSave;
    platform::CommandButton* cmdClear1;
    platform::CommandButton* cmdClear2;

    std::int16_t PlanetId = 0;  // the planet shown

    void cmdLoadP_Click();
    void cmdSave_Click();
    void cmdClose_Click() override;
    void txtNumber_Change();

protected:
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyDown(int& keyCode, int shift) override;

private:
    void ShowPlanet(int id);
    bool numberGuard_ = false;
};

class frmNoteS : public FlaggedWindow<frmNoteS> {
public:
    frmNoteS();

    platform::TextBox* txtNote;
    platform::TextBox* txtNumber;
    platform::CommandButton* cmdLoad;
    platform::CommandButton* cmdSave;
    platform::CommandButton* cmdClear;

    std::int16_t ShipId = 0;  // the ship shown

    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdClose_Click() override;
    void txtNumber_Change();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyDown(int& keyCode, int shift) override;

private:
    void ShowShip(int id);
    bool numberGuard_ = false;
};

}  // namespace vk
