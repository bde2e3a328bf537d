/*
 * Lists the planets that HyperjumpTargets finds for the current ship's position and turns the
 * chosen line into the ship's main waypoint. The planet is read back from the text of the line, so
 * no separate table of ids is kept beside the list. Setting a course stores the waypoint offset
 * first, then refreshes the ship screen and the chart, and finally presses Close, which unloads
 * the window.
 */
#include "ships/ui/frmHyper.h"

#include <cctype>

#include "platform/ansi_text.h"
#include "platform/escape_close.h"
#include "shell/shell_state.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/waypoint_map.h"
#include "store/notify.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/spec_tables.h"

namespace vk {

using namespace platform;

namespace {

constexpr int kSoundCourseSet = 2;

}  // namespace

frmHyper::frmHyper() : FormClass(QStringLiteral("frmHyper")) {
    KeyPreview = true;
    platform::CloseOnEscape(*this);
    SetCaption(QStringLiteral("HYP Calculation"));
    lstPlanet = new ListBox(this, "lstPlanet");
    lblNO = new Label(this, "lblNO", QStringLiteral("No planets in hyperjump range"));
    cmdEnter = new CommandButton(this, "cmdEnter", QStringLiteral("&Set Course"));
    cmdClose = new CommandButton(this, "cmdClose", QStringLiteral("Close"));
    lstPlanet->setGeometry(10, 10, 260, 220);
    lblNO->setGeometry(10, 10, 260, 20);
    lblNO->setVisible(false);
    cmdEnter->setGeometry(10, 240, 120, 28);
    cmdClose->setGeometry(150, 240, 120, 28);
    setFixedSize(280, 278);
    connect(lstPlanet, &ListBox::DblClick, this, [this] { cmdEnter->Press(); });
    connect(cmdEnter, &QPushButton::clicked, this, &frmHyper::cmdEnter_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmHyper::cmdClose_Click);
}

// The flag is set even if no planet is found, so a later activation does not search again. The
// list and lblNO share the same corner of the window, and exactly one of them is left visible.
void frmHyper::BuildList() {
    built_ = true;
    lstPlanet->Clear();
    lstPlanet->setVisible(true);
    lblNO->setVisible(false);
    const auto& ship = CurrentRecords().WorkShip;
    // Each line carries its planet in its text; cmdEnter_Click gets the id back with
    // HyperjumpLinePlanet, so the two formats must stay in step.
    for (std::int16_t planet : HyperjumpTargets(CurrentRaceTables().planets, {ship.X, ship.Y}))
        lstPlanet->AddItem(FromAnsi(HyperjumpLine(planet, GetPlanetName(planet))));
    if (lstPlanet->ListCount() == 0) {
        lblNO->setVisible(true);
        lstPlanet->setVisible(false);
    }
}

// The list is built once per opening, from the ship's position then.
void frmHyper::Form_Activate() {
    if (!built_) BuildList();
    Shell().WindowActivatedFlag = 1;
}

void frmHyper::cmdEnter_Click() {
    const int line = lstPlanet->ListIndex();
    // With no line chosen the index is below 0 and the planet becomes 0, which skips the course
    // and goes straight to closing.
    const std::int16_t planet = line < 0 ? 0 : HyperjumpLinePlanet(ToAnsi(lstPlanet->List(line)));
    if (planet > 0) {
        const auto& ship = CurrentRecords().WorkShip;
        const auto& entry = CurrentRaceTables().planets[static_cast<std::size_t>(planet)];
        const std::int32_t dx = entry.X - ship.X, dy = entry.Y - ship.Y;
        // The waypoint is stored relative to the ship. If HyperjumpOffset gives no value, the
        // plain distance is used and the waypoint falls on the planet itself: from 1000,1000 to a
        // planet at 1200,1270 that is 200,270.
        const MapPoint offset = HyperjumpOffset(dx, dy).value_or(MapPoint{dx, dy});
        SetMainWaypointOffset(offset.x, offset.y);
        ships::UpdateWaypointInfo(1);
        // The ship screen shows the new course; its navigation offers the
        // friendly code "HYP" at hyperjump distance.
        ships::DrawShipScanMap();
        ships::ShowShipNavigation();
        CopyOffsetsToShipTable();
        RequestChartRedraw();
        PlaySoundEffect(kSoundCourseSet);
    }
    if (IsLoaded() && !IsUnloaded()) cmdClose->Press();
}

void frmHyper::cmdClose_Click() {
    RequestChartRedraw();
    Unload();
}

bool frmHyper::Form_KeyPress(int& keyAscii) {
    // Enter counts as "s", and capitals work like small letters; any key not handled here returns
    // false.
    const int key = keyAscii == 13 ? 's' : std::tolower(keyAscii);
    if (key == 's') cmdEnter->Press();
    else if (key == 'g') cmdClose->Press();
    else return false;
    return true;
}

}  // namespace vk
