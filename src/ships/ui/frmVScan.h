// The visual scan window ("Deep Space Visual Scan"): one ship at a point of
// the map with its id, hull, race, mass, name, warp, place, heading and
// picture; steps to the next ship there, opens its note and starts the
// external ship viewer.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"
#include "ships/visual_scan.h"

namespace vk {

class frmVScan : public platform::FormClass<frmVScan> {
    Q_OBJECT
public:
    frmVScan();

    platform::Label* lblIDnum;
    platform::Label* lblID;
    platform::Label* lblRace;
    platform::Label* lblMass;
    platform::Label* Label2;
    platform::Label* lblName;
    platform::Label* lblWarp;
    platform::Label* lblX;
    platform::Label* lblY;
    platform::Label* lblHeading;
    platform::Gauge* gagHeading;
    platform::Image* imgShip;
    platform::Shape* ledNOTE;
    platform::CommandButton* cmdUp;
    platform::CommandButton* cmdDATA;
    platform::CommandButton* cmdNotes;
    platform::CommandButton* cmdClose;
    platform::CommandButton* cmdCheck;
    platform::CommandButton* cmdRefresh;

    std::int16_t ScannedShipId = 0;  // the ship the window shows, its own
    std::int16_t ScannedHull = 0;

    // The ship to show from now on (an id outside 1..999 keeps the one shown).
    void ScanShip(std::int16_t id);
    // Shows the scanned ship; false when the window closed.
    bool ShowScannedShip();

    void cmdRefresh_Click();
    void cmdCheck_Click();
    void cmdUp_Click();
    void cmdNotes_Click();
    void cmdDATA_Click();
    void cmdClose_Click();
    // The ship it scans, again as the records show it now.
    void ShowAgain() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void ShowView(const ScannedShipView& view);
    void ShowPicture(int pictureNumber);
};

}  // namespace vk
