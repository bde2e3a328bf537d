// Every way a player makes another own ship current from the windows, each
// driven as the player does towards a target ship that stands with the
// current one at an own planet with a starbase: the ship screen's steps, its
// other-ship button and its scan map's pick, the fleet window's ship button,
// the chart panel's ship jump, the finder's ship button, the message
// reader's ship jump, the planet screen's ship button, ship list and cargo
// transporter (whose ship picker makes its choice current), and the starbase
// screen's ship button. Where two ships stand together the ship picker asks,
// and the player picks the target in it.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart_view.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "messages/message_directory.h"
#include "messages/ui/frmReadMess.h"
#include "messages/ui/message_ops.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/auto_press.h"
#include "platform/controls.h"
#include "platform/picture_box.h"
#include "shell/shell_state.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmPickShip.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "support/message_builder.h"
#include "support/temp_dir.h"
#include "support/ui/window_helpers.h"
#include "tools/ui/frmFind.h"
#include "tools/ui/tool_ops.h"
#include "turns/message_text.h"

namespace vk::test {

// A way towards `target`.
struct ShipSwitch {
    const char* name;
    std::function<void(std::int16_t target)> go;
};

// The race's incoming messages: one ship message about `ship`.
inline void WriteShipSwitchMessage(const std::filesystem::path& gameFolder, int race, std::int16_t ship) {
    const std::vector<std::string> texts{HostMessage('s', '9', ship, "Ship " + std::to_string(ship) + " reports")};
    WriteFile(gameFolder / IncomingMessageFileName(race), IncomingMessageFile(texts, MessageTextShift()));
}

namespace ship_switches {

inline const ShipEntry& Ship(std::int16_t id) { return CurrentRaceTables().ships[static_cast<std::size_t>(id)]; }
inline std::int16_t Current() { return CurrentRecords().CurrentShipId; }

// While it lives: when the ship picker comes, the row of `target` is chosen
// and OK pressed (Cancel when the picker does not list it). A way that
// needs no picker leaves nothing armed behind.
class PickerAnswer {
public:
    explicit PickerAnswer(std::int16_t target)
        : step_(new ActivationStep(QStringLiteral("frmPickShip"), [target] { Answer(target); })) {}
    ~PickerAnswer() { delete step_.data(); }
    PickerAnswer(const PickerAnswer&) = delete;
    PickerAnswer& operator=(const PickerAnswer&) = delete;

private:
    static void Answer(std::int16_t target) {
        frmPickShip& picker = frmPickShip::Default();
        if (!picker.isVisible()) return;
        const QString id = QString::number(target);
        for (int row = 0; row < picker.lstShip->ListCount(); ++row)
            if (picker.lstShip->List(row).contains(id)) picker.lstShip->SetListIndex(row);
        (picker.lstShip->ListIndex() < 0 ? picker.cmdCancel : picker.cmdOK)->Press();
    }
    QPointer<ActivationStep> step_;
};

// The ship screen shown (the tool bar's opener when it is not).
inline frmShip& ShipScreen() {
    if (!IsOpen(Screen::Ship) || !frmShip::Default().isVisible()) ships::ShowShipScreen();
    return frmShip::Default();
}

inline void ShipScreenSteps(std::int16_t target) {
    frmShip& screen = ShipScreen();
    for (int step = 0; step <= kMaxShipId && Current() != target; ++step) TypeChar(screen, '+');
}

inline void ShipScreenOtherShip(std::int16_t target) {
    frmShip& screen = ShipScreen();
    const PickerAnswer answer(target);
    TypeChar(screen, 's');
}

// A left mouse button event at (x, y) of a control.
inline void Click(QWidget& target, int x, int y) {
    const QPointF at(x, y);
    QMouseEvent event(QEvent::MouseButtonPress, at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// "x" starts the pick map on the current ship; a click on the target picks it.
inline void ShipScreenPick(std::int16_t target) {
    frmShip& screen = ShipScreen();
    TypeChar(screen, 'x');
    platform::PictureBox& map = *screen.PicMap;
    const ShipEntry& from = Ship(Current());
    const ShipEntry& to = Ship(target);
    const PickerAnswer answer(target);
    Click(map, map.ScaleWidth() / 2 + to.X - from.X, map.ScaleHeight() / 2 - (to.Y - from.Y));
}

// The fleet window at the current ship's place, the target's row, its Ship button.
inline void FleetShip(std::int16_t target) {
    if (!IsOpen(Screen::Fleet) || !frmFleet::IsLoaded() || !frmFleet::Default().isVisible()) {
        ShowFleetScreen(Current());
    }
    frmFleet& fleet = frmFleet::Default();
    for (std::size_t i = 0; i < fleet.FleetOrder.size(); ++i)
        if (fleet.FleetOrder[i] == target) fleet.lstShip->SetListIndex(static_cast<int>(i) + 1);
    fleet.cmdShip->Press();
}

inline void ChartShip(std::int16_t target) {
    frmChart::Default();
    frmChartPan& panel = frmChartPan::Default();
    panel.Show();
    ProcessEvents();
    ChartViewState& view = CurrentChart().view;
    view.CursorX = Ship(target).X;
    view.CursorY = Ship(target).Y;
    view.SelectedShipId = target;
    panel.cmdShip->Press();
}

inline void FinderShip(std::int16_t target) {
    tools::ShowFinder();
    frmFind& finder = frmFind::Default();
    finder.optOBJ(1).click();  // ships
    platform::ListBox& list = finder.lstObject->isVisibleTo(&finder) ? *finder.lstObject : *finder.lstObjSort;
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.ItemData(row) == target) list.SetListIndex(row);
    finder.cmdShip->Press();
}

// The race's one message is about the target (WriteShipSwitchMessage).
inline void ReaderShip(std::int16_t) {
    messages::ShowMessageReader();
    frmReadMess& reader = frmReadMess::Default();
    reader.vsbMess->SetValue(1);
    if (reader.cmdShip->isVisible()) reader.cmdShip->Press();
}

inline frmPlanet& PlanetScreen() {
    planets::ShowPlanetScreen();
    return frmPlanet::Default();
}

inline void PlanetScreenShipButton(std::int16_t target) {
    frmPlanet& screen = PlanetScreen();
    const PickerAnswer answer(target);
    screen.cmdS->Press();
}

inline void PlanetScreenShipList(std::int16_t target) {
    frmPlanet& screen = PlanetScreen();
    for (int row = 0; row < screen.cbShips->ListCount(); ++row)
        if (screen.cbShips->ItemData(row) == target) screen.cbShips->SetListIndex(row);
}

// The transporter that opens on the picked ship is closed as soon as it shows.
inline void PlanetScreenTransporter(std::int16_t target) {
    frmPlanet& screen = PlanetScreen();
    const PickerAnswer answer(target);
    platform::PressWhenShown(QStringLiteral("frmPTrans"), QStringLiteral("cmdClose"));
    screen.cmdT->Press();
    platform::CancelAutoPress();
}

inline void BaseScreenShipButton(std::int16_t target) {
    if (!IsOpen(Screen::Starbase) || !frmSbase::Default().isVisible()) starbases::ShowBaseScreen();
    const PickerAnswer answer(target);
    frmSbase::Default().cmdShip->Press();
}

}  // namespace ship_switches

inline std::vector<ShipSwitch> ShipSwitches() {
    namespace w = ship_switches;
    return {
        {"the ship screen's steps", w::ShipScreenSteps},
        {"the ship screen's other-ship button", w::ShipScreenOtherShip},
        {"the ship screen's scan-map pick", w::ShipScreenPick},
        {"the fleet window's ship button", w::FleetShip},
        {"the chart panel's ship jump", w::ChartShip},
        {"the finder's ship button", w::FinderShip},
        {"the message reader's ship jump", w::ReaderShip},
        {"the planet screen's ship button", w::PlanetScreenShipButton},
        {"the planet screen's ship list", w::PlanetScreenShipList},
        {"the planet screen's transporter picker", w::PlanetScreenTransporter},
        {"the starbase screen's ship button", w::BaseScreenShipButton},
    };
}

}  // namespace vk::test
