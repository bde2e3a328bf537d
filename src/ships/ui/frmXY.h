// The coordinate dialog: a typed universe point or a planet from the list of
// all planets, written as the caller's mode says (the main waypoint, the
// automatic waypoint shown, or a point handed back to the fleet window).
#pragma once

#include <optional>

#include "platform/controls.h"
#include "ships/waypoint.h"
#include "platform/form.h"

namespace vk {

class frmXY : public platform::FormClass<frmXY> {
    Q_OBJECT
public:
    frmXY();

    platform::Label* Label1;
    platform::TextBox* numX;
    platform::Label* Label2;
    platform::TextBox* numY;
    platform::TextBox* numPlanet;
    platform::CommandButton* cmdLock;
    platform::ListBox* lstPlanet;
    platform::CommandButton* cmdEnter;
    platform::CommandButton* cmdCancel;

    std::optional<MapPoint>* Answer = nullptr;  // mode "FleetX": where Enter puts the point

    void lstPlanet_Click();
    void cmdLock_Click();
    void cmdEnter_Click();
    void cmdCancel_Click();

protected:
    void Form_Activate() override;

private:
    void FillPlanetList();
};

// Shows the dialog modally in a mode ("MainWPX", "AuxX"), at a place in
// twips when given; returns when it has closed. (The fleet screen's point is
// asked through AskCoordinates.)
void ShowCoordinateDialog(const char* mode, int left = -1, int top = -1);

}  // namespace vk
