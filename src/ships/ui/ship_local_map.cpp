/*
 * Turns clicks, arrow keys and button presses on the ship's map into a new waypoint or a newly
 * chosen ship, and paints the matching map. The handlers share two states: WorkShip holds the
 * waypoint as an offset from the ship, and CurrentShipMap holds the pick mode, pick centre, snap
 * request and key guard. A new waypoint goes into WorkShip first, then to the map, the panels and
 * the ship table. Waypoint clicks and arrow keys end by writing the ship record, while the two
 * lock handlers stop at the working ship and the table.
 */
#include "ships/ui/ship_local_map.h"

#include <utility>

#include "chart/chart_view.h"
#include "chart/ui/chart_ops.h"
#include "chart/ui/qt_chart_canvas.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "ships/ship_orders.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"

namespace vk {

namespace {

constexpr int kLockSound = 4;
constexpr int kMarkerFoundSound = 3;
constexpr int kPickAtPoint = 1;
constexpr int kPickRecentre = 2;
constexpr int kPickStart = 0;

ShipRecord& Work() { return CurrentRecords().WorkShip; }
std::int16_t Current() { return CurrentRecords().CurrentShipId; }

void EnablePickButton(bool enabled) { frmShip::Default().cmdX->setEnabled(enabled); }

void ShowNavigation() { ships::ShowShipNavigation(); }

// Draws through the chart's canvas as the box's new picture.
template <class Draw>
void DrawOnMap(platform::PictureBox& map, Draw draw) {
    map.DrawPicture([&](QImage& image) {
        QtChartCanvas canvas(image, map.BackColor(), false);
        draw(canvas);
    });
}

// The scan map drawing under way, if any: its box and its canvas. The
// drawing refreshes the navigation panel at the object on the waypoint, and
// the panel's warp list may ask for the map again from inside (its handler
// redraws the map). That drawing goes whole onto the same canvas and the
// first one then goes on over it, as drawing straight onto the box does: a
// canvas of its own could not paint on an image that is being painted, and
// its drawing would be lost.
struct ScanMapUnderWay {
    const platform::PictureBox* box = nullptr;
    ChartCanvas* canvas = nullptr;
};
ScanMapUnderWay scanMapUnderWay;

// Marks the box's drawing as under way while it lives.
class ScanMapDrawing {
public:
    // The exchange keeps the previous entry in outer_ and the destructor puts it back, so drawings
    // must end in the reverse order of their start. Copying is deleted because a second destructor
    // would restore an entry that is no longer current.
    ScanMapDrawing(const platform::PictureBox& box, ChartCanvas& canvas)
        : outer_(std::exchange(scanMapUnderWay, {&box, &canvas})) {}
    ~ScanMapDrawing() { scanMapUnderWay = outer_; }
    ScanMapDrawing(const ScanMapDrawing&) = delete;
    ScanMapDrawing& operator=(const ScanMapDrawing&) = delete;

private:
    ScanMapUnderWay outer_;
};

// The working ship answers from memory, another shown ship from its record, and a foreign ship
// from its contact; without a contact the answer is false. The id must be a valid index into the
// ship table.
bool DoubleSpeed(std::int16_t id) {
    if (id == Work().Id) return IsDoubleSpeedHull(Work().Hull);
    const ShipEntry& e = CurrentRaceTables().ships[static_cast<std::size_t>(id)];
    if (IsShownShip(CurrentRaceTables(), CurrentPlayer(), id)) {
        // This overwrites WorkShip2, so a caller must not expect that record to survive the
        // question. WorkShip itself is left alone.
        ReadShip2(e.RecordIndex);
        return IsDoubleSpeedHull(CurrentRecords().WorkShip2.Hull);
    }
    const TargetRecord* contact = FindContact(CurrentContacts(), id);
    return contact && IsDoubleSpeedHull(contact->Hull);
}

// Step 1 of the waypoint notification: the map and the navigation panel.
void RedrawMapAndNavigation(platform::PictureBox& map) {
    ships::DrawShipScanMap();
    map.repaint();
    ShowNavigation();
}

void NotifyWaypointWindow() {
    if (IsOpen(Screen::Waypoint)) UpdateWaypointWindow();
}

void NotifyChart() {
    if (chart::ChartShowsWaypoints()) RequestChartRedraw();
}

// Copies the offsets into the current ship's table entry, which would otherwise keep the old
// course. It must run after the last change to WorkShip; without a valid current ship it does
// nothing.
void StoreWaypointInTable() {
    if (!IsShipId(Current())) return;
    ShipEntry& e = CurrentRaceTables().ships[static_cast<std::size_t>(Current())];
    e.WaypointDx = Work().WaypointDx;
    e.WaypointDy = Work().WaypointDy;
}

// Writes the current ship; the open windows follow the order.
void Commit() {
    WriteShownShip();
    shell::FollowOrder();
}

// Offsets count from the ship, not from the map's origin: a ship at (1500, 1500) bound for (1620,
// 1450) stores (120, -50). Both values are narrowed to 16 bits.
void SetWaypointOffset(std::int32_t dx, std::int32_t dy) {
    Work().WaypointDx = static_cast<std::int16_t>(dx);
    Work().WaypointDy = static_cast<std::int16_t>(dy);
}

void PickShipAt(platform::PictureBox& map, Offset offset) {
    ShipMapState& state = CurrentShipMap();
    // The click's offset moves the pick centre, and the search then starts from there. With the
    // centre at (2000, 1800) and an offset of (30, -20), the nearest own ship to (2030, 1780) is
    // taken.
    state.PickCentreX = static_cast<std::int16_t>(state.PickCentreX + offset.dx);
    state.PickCentreY = static_cast<std::int16_t>(state.PickCentreY + offset.dy);
    const RaceTables& tables = CurrentRaceTables();
    std::int16_t chosen = NearestOwnShip(tables.ships, tables.shipCount, CurrentPlayer(), state.PickCentreX, state.PickCentreY);
    if (chosen == 0) return;
    const ShipEntry& at = tables.ships[static_cast<std::size_t>(chosen)];
    // Counted at the found ship's own position rather than at the click, so ships sharing that
    // point lead to the picker, and its answer replaces the nearest one.
    const ShipsAtPoint here = CountShipsAtPoint(tables.ships, tables.shipCount, at.X, at.Y, 1, 1, Current(), CurrentPlayer());
    if (here.count > 1) chosen = ships::PickShip("xjumpX", chosen).ship;
    // Pick mode ends only after the change of ship succeeds. A picker answer of zero or less, or a
    // ship that MakeShipCurrent refuses, leaves the mode on and the button disabled, so the player
    // can click again.
    if (chosen <= 0 || !ships::MakeShipCurrent(chosen)) return;
    state.PickMode = 0;
    EnablePickButton(true);
    RedrawMapAndNavigation(map);
    // The open waypoint window turns to the chosen ship's main waypoint: it
    // shows the course, and sets none.
    if (IsOpen(Screen::Waypoint)) ships::SelectMainWaypoint();
}

}  // namespace

// --- drawing -------------------------------------------------------------------------

void DrawShipScanMapInto(platform::PictureBox& map, WarpCircles circles) {
    RaceTables& tables = CurrentRaceTables();
    if (tables.raceLoaded != 1) return;
    const Preferences& prefs = CurrentPreferences();
    const RaceColors& colours = CurrentRaceColors();
    ScanMapScene scene{tables,
                       colours.PlanetColors,
                       colours.RaceColorTable,
                       CurrentMapObjects(),
                       CurrentPlayer(),
                       Current(),
                       prefs.ShipMapMinesOption != 0,
                       prefs.FillMinefieldsOption != 0,
                       circles,
                       DoubleSpeed,
                       ShowNavigation};
    const auto draw = [&](ChartCanvas& canvas) { DrawScanMap(canvas, Work(), CurrentShipMap().SnapRequest, scene); };
    // A nested request for the same box paints on the canvas already open; another box gets a
    // drawing of its own.
    if (scanMapUnderWay.box == &map) return draw(*scanMapUnderWay.canvas);
    DrawOnMap(map, [&](ChartCanvas& canvas) {
        // The guard lives inside the callback, so the shared pointer is restored before DrawOnMap
        // destroys the canvas it points to.
        const ScanMapDrawing underWay(map, canvas);
        draw(canvas);
    });
}

void DrawShipLocalMap(platform::PictureBox& map, int mode, int x, int y) {
    ShipMapState& state = CurrentShipMap();
    // Taken from the middle of the box, since the pick map is drawn around the pick centre. The
    // start mode ignores it and takes the ship's position instead.
    const Offset offset = OffsetOfPoint(x, y, CentreOf(map.ScaleWidth(), map.ScaleHeight()));
    switch (mode) {
        case kPickStart:
            state.PickCentreX = Work().X;
            state.PickCentreY = Work().Y;
            break;
        // Returns before the pick map is drawn, because a successful pick has just put the scan
        // map into this box.
        case kPickAtPoint: PickShipAt(map, offset); return;
        case kPickRecentre:
            state.PickCentreX = static_cast<std::int16_t>(state.PickCentreX + offset.dx);
            state.PickCentreY = static_cast<std::int16_t>(state.PickCentreY + offset.dy);
            break;
        default: return;
    }
    DrawShipPickMap(map);
}

void DrawShipPickMap(platform::PictureBox& map) {
    const ShipMapState& state = CurrentShipMap();
    DrawOnMap(map, [&](ChartCanvas& canvas) {
        DrawPickMap(canvas, CurrentRaceTables(), CurrentPlayer(), state.PickCentreX, state.PickCentreY);
    });
}

// --- handlers ------------------------------------------------------------------------

void ShipMapMouseDown(platform::PictureBox& map, int button, int shift, int x, int y) {
    const int buttons = EffectiveButtons(button, shift);
    ShipMapState& state = CurrentShipMap();
    // While a ship is being picked, clicks go to the pick map and leave this handler before any
    // waypoint code.
    if (state.PickMode == 1) {
        if (buttons & kLeftButton) DrawShipLocalMap(map, kPickAtPoint, x, y);
        if (buttons & kRightButton) DrawShipLocalMap(map, kPickRecentre, x, y);
        if (buttons & kMiddleButton) DrawShipLocalMap(map, 4, x, y);
        return;
    }
    const Offset clicked = OffsetOfPoint(x, y, CentreOf(map.ScaleWidth(), map.ScaleHeight()));
    const std::pair<int, std::int16_t> blocks[] = {
        {kLeftButton, kSnapToPlanet}, {kRightButton, kSnapToShip}, {kMiddleButton, 0}};
    // The buttons are separate bits, so one event can run several blocks in the listed order. With
    // left and right together, the planet snap is drawn first, then the offset is set back to the
    // click and the ship snap follows.
    for (const auto& [bit, snap] : blocks) {
        if (!(buttons & bit)) continue;
        SetWaypointOffset(clicked.dx, clicked.dy);
        // DrawScanMap receives this request, so it has to be set before the redraw.
        state.SnapRequest = snap;
        RedrawMapAndNavigation(map);
        NotifyWaypointWindow();
        NotifyChart();
    }
    // Stored once after the loop, so the table takes the offset left by the last block and its
    // redraw.
    StoreWaypointInTable();
    NotifyChart();
    Commit();
}

void ShipMapKeyDown(platform::PictureBox& map, int keyCode, int shift) {
    ShipMapState& state = CurrentShipMap();
    // PumpEvents below can deliver another key press before this one is finished; the flag drops
    // it. Each later exit must clear the flag, or the map would ignore the keyboard from then on.
    if (state.KeyBusy == 1) return;
    state.KeyBusy = 1;
    const auto step = ArrowKeyStep(keyCode, shift);
    if (state.PickMode == 1) {
        state.KeyBusy = 0;
        return;
    }
    if (step) {
        StepWaypoint(Work(), *step);
        StoreWaypointInTable();
        RedrawMapAndNavigation(map);
        NotifyWaypointWindow();
        NotifyChart();
        PumpEvents();
    }
    // Reached even when the key gave no step, in which case the ship is written with its waypoint
    // unchanged by this key.
    Commit();
    state.KeyBusy = 0;
}

void ShipMapPickButton(platform::PictureBox& map) {
    // The button stays disabled until PickShipAt completes a choice. The zeros passed below have
    // no effect in the start mode.
    CurrentShipMap().PickMode = 1;
    EnablePickButton(false);
    DrawShipLocalMap(map, kPickStart, 0, 0);
}

void ShipMapLockOnCursor(platform::PictureBox& map) {
    const ChartViewState& cursor = CurrentChart().view;
    if (!CursorLockable(cursor.CursorX, cursor.CursorY)) return;
    PlaySoundEffect(kLockSound);
    // The cursor is a map position, so the ship's own is subtracted: cursor X 1500 with the ship
    // at 1420 gives 80.
    SetWaypointOffset(cursor.CursorX - Work().X, cursor.CursorY - Work().Y);
    RedrawMapAndNavigation(map);
    NotifyWaypointWindow();
    NotifyChart();
    StoreWaypointInTable();
}

void ShipMapLockOnMarker(platform::PictureBox& map) {
    if (CurrentShipMap().PickMode == 1) return;
    const MapObjects& objects = CurrentMapObjects();
    // The search starts at the present waypoint, not at the ship: a ship at X 1000 with an offset
    // of 50 looks around 1050. If no marker is found, the waypoint stays as it was and only a
    // sound is played.
    const auto marker = NearestMarker(objects, Work().X + Work().WaypointDx, Work().Y + Work().WaypointDy);
    if (!marker) {
        PlaySoundEffect(kLockSound);
        return;
    }
    const UfoRecord& m = objects.ufos[static_cast<std::size_t>(*marker)].record;
    SetWaypointOffset(m.X - Work().X, m.Y - Work().Y);
    RedrawMapAndNavigation(map);
    NotifyWaypointWindow();
    StoreWaypointInTable();
    PlaySoundEffect(kMarkerFoundSound);
}

}  // namespace vk
