// The waypoint window: the current ship's main waypoint and its six
// automatic waypoints on a map of 401 by 401 light years, with the lock
// onto planets or ships, typed coordinates, the automatic waypoints'
// missions, codes, tasks and repeat choice, and the hyperjump list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QImage>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "ships/waypoint_map.h"

namespace vk {

class frmWayPoint : public platform::FormClass<frmWayPoint> {
    Q_OBJECT
public:
    frmWayPoint();

    platform::PictureBox* picMap;  // the map; its mouse is the window's
    platform::Panel* panWP;
    platform::OptionButton* optMain;
    platform::ControlArray<platform::OptionButton> optAW;  // 1..6
    platform::Panel* PanLock;
    platform::OptionButton* optNone;
    platform::OptionButton* optPlanet;
    platform::OptionButton* optShip;
    platform::CommandButton* cmdMainXY;
    platform::Label* lblXY;
    platform::Label* lblOBJNAME;
    platform::Label* lblAuxDX;
    platform::Panel* panAUX;
    platform::CheckBox* chkOnOff;
    platform::Shape* shpONOFF;
    platform::Label* lblWPN;
    platform::Label* lblX;
    platform::Label* lblY;
    platform::CommandButton* cmdXY;
    platform::CommandButton* cmdMission;
    platform::Label* lblMIssion;
    platform::Label* lblAuxMission;
    platform::CommandButton* cmdFcode;
    platform::Label* lblFcode;
    platform::CommandButton* cmdTask;
    platform::Label* lblTask;
    platform::Panel* Panel3D1;
    platform::OptionButton* optPOP;
    platform::OptionButton* optDEL;
    platform::CommandButton* cmdLock;
    platform::CommandButton* cmdClear;
    platform::CommandButton* cmdHyper;
    platform::CommandButton* cmdUpdateScroll;
    platform::CommandButton* cmdClose;
    platform::Timer* Timer1;

    void ShowWaypointSlot(std::int16_t k);
    // Draws the main view and fills its labels (UpdateWaypointInfo).
    void ShowMainWaypoint(std::int16_t mode);
    // Draws the automatic view and fills its labels (ShowWaypointMap); only
    // a waypoint the player has just placed moves onto a planet or ship.
    void ShowAutoWaypoint(AutoWaypointDraw draw = AutoWaypointDraw::Shown);
    WaypointLock Lock() const;

    void chkOnOff_Click();
    void cmdMainXY_Click();
    void cmdXY_Click();
    void cmdMission_Click();
    void cmdFcode_Click();
    void cmdTask_Click();
    void cmdLock_Click();
    void cmdClear_Click();
    void cmdHyper_Click();
    void cmdUpdateScroll_Click();
    void cmdClose_Click();
    void Timer1_Timer();
    // A mouse button on the map, in pixels.
    void Form_MouseDown(int button, int shift, double x, double y);
    // The current ship's waypoint it shows (the main one or an automatic
    // one), again as the records hold it, where the player looks at it;
    // nothing snaps.
    void ShowAgain() override;
    // The task line of automatic waypoint k (and the selected task), as an
    // open task window edits it or the library holds it.
    void ShowAutoTask(int k);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;
    void Form_Unload(int& cancel) override;

private:
    enum class TaskWindow { Follows, Stays };
    // The main view drawn and labelled, the hyperjump list left as it is.
    void DrawMainWaypoint(std::int16_t mode);
    void CentreAutoMap(std::int16_t k);
    void ShowAutoSlot(std::int16_t k, TaskWindow task);
    void AfterMainWaypointChange();
    void ShowPlanetAt(MapPoint point);
    void SetOnOffLamp(bool on);
    void ShowAutoLeg(const std::optional<std::string>& leg);
    // An edit of the automatic waypoint shown (EditAutoWaypoint): true when stored.
    bool EditShownWaypoint(const std::function<void(ShipAutoRecord&, std::size_t)>& edit);
    // After a dialog: the window still shows slot k of the ship (the dialog
    // did not see it closed or another ship made current).
    bool StillShows(std::int16_t ship, std::int16_t k) const;
    // Draws on the map's image through the chart's canvas, then shows it.
    template <class Draw>
    auto DrawMap(Draw draw);
    QImage map_;
    int blinkPhase_ = 0;
    bool keyBusy_ = false;
    // The automatic view's map centred by the player (a right click, a typed
    // point) since the window last centred it.
    bool mapMoved_ = false;
    bool taskLibraryReported_ = false;
};

// Opens the waypoint window for the current ship (the ship screen's cmdLongWP).
void OpenWaypointWindow();
// The loaded window shows the current ship at the waypoint it shows (its
// cmdUpdateScroll).
void UpdateWaypointWindow();

}  // namespace vk
