// The coordinate dialog: a typed universe point or a planet from the list of
// all planets, written into the main waypoint or handed back to its caller
// (the waypoint window's automatic waypoint, the fleet window's point).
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

    std::optional<MapPoint>* Answer = nullptr;  // where Enter puts the point

    void lstPlanet_Click();
    void cmdLock_Click();
    void cmdEnter_Click();
    void cmdCancel_Click();

protected:
    void Form_Activate() override;

private:
    void FillPlanetList();
};

// Shows the dialog modally in a mode ("MainWPX", "AuxX", "FleetX"), at a
// place in twips when given, and returns the point entered; nothing when it
// was cancelled or closed. Only "MainWPX" writes the point itself (the
// current ship's main waypoint); the others leave it to the caller. (The
// fleet screen's point is asked through AskCoordinates.)
std::optional<MapPoint> ShowCoordinateDialog(const char* mode, int left = -1, int top = -1);

}  // namespace vk
