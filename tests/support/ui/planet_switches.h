// Every way a player makes another own planet current from the windows,
// each driven as the player does towards a target planet: the mineral
// report's "p" (opened from the starbase screen when it is open), the planet
// screen's steps and scan-map jump, the starbase screen's steps and jump
// (the screen opened first when it is not), the ship screen's planet, base, cargo,
// structures and survey buttons and its opening on a warship at a base, the
// chart panel's planet, starbase, structures and survey jumps, the finder's
// planet and starbase buttons, and the message reader's planet and starbase
// jumps. A way that cannot reach the target (a starbase jump to a planet
// without a base) does nothing, as for the player.
#pragma once

#include <QApplication>
#include <QMouseEvent>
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
#include "planets/planet_screen.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/auto_press.h"
#include "platform/controls.h"
#include "platform/picture_box.h"
#include "shell/shell_state.h"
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

// What the ways need of the race: the planets the incoming messages are
// about (WritePlanetSwitchMessages), and an own ship at a planet, unarmed
// and armed (0: there is none).
struct PlanetSwitchCast {
    std::vector<std::int16_t> messagePlanets;
    std::function<std::int16_t(std::int16_t planet)> shipAt;
    std::function<std::int16_t(std::int16_t planet)> warshipAt;
};

// A way towards `target`.
struct PlanetSwitch {
    const char* name;
    bool reachesPlanetWithoutBase;  // false: a way that goes only to starbases
    std::function<void(std::int16_t target)> go;
};

// The race's incoming messages: for each planet in turn a planet message
// (number 2i + 1) and a space dock message (2i + 2).
inline void WritePlanetSwitchMessages(const std::filesystem::path& gameFolder, int race,
                                      const std::vector<std::int16_t>& planets) {
    std::vector<std::string> texts;
    for (std::int16_t id : planets) {
        texts.push_back(HostMessage('p', '3', id, "Planet " + std::to_string(id) + " grows"));
        texts.push_back(HostMessage('d', '1', id, "Space dock at " + std::to_string(id)));
    }
    WriteFile(gameFolder / IncomingMessageFileName(race), IncomingMessageFile(texts, MessageTextShift()));
}

namespace planet_switches {

inline const PlanetEntry& Planet(std::int16_t id) { return CurrentRaceTables().planets[static_cast<std::size_t>(id)]; }

// A left mouse button event at (x, y) of a control.
inline void Mouse(QWidget& target, QEvent::Type type, int x, int y) {
    const QPointF at(x, y);
    QMouseEvent event(type, at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// A step that opens a modal window (`form`: the structures window frmBuild,
// the transporter frmPTrans) whose Close is pressed as soon as it shows; the
// structures window already open beside the screens is closed first.
inline void WithModalClosed(const char* form, const std::function<void()>& step) {
    const QString name = QString::fromLatin1(form);
    if (name == QStringLiteral("frmBuild") && frmBuild::IsLoaded() && frmBuild::Default().isVisible())
        frmBuild::Default().cmdClose->Press();
    platform::PressWhenShown(name, QStringLiteral("cmdClose"));
    step();
    platform::CancelAutoPress();
}

// The ship screen on `ship` (nothing when 0), then a key on it.
inline void ShipScreenKey(std::int16_t ship, char key) {
    if (ship <= 0) return;
    ships::MakeShipCurrent(ship);
    ships::ShowShipScreen();
    const auto press = [key] { TypeChar(frmShip::Default(), key); };
    if (key == 'c') WithModalClosed("frmPTrans", press);
    else if (key == 'k') WithModalClosed("frmBuild", press);
    else if (key != 0) press();
}

inline void ReportJump(std::int16_t target) {
    if (IsOpen(Screen::Starbase) && frmSbase::Default().isVisible()) TypeChar(frmSbase::Default(), 'd');
    else planets::ShowMineralDetection(CurrentRecords().CurrentPlanetId);
    if (!frmMDetect::IsLoaded()) return;
    frmMDetect& report = frmMDetect::Default();
    for (int step = 0; step <= kMaxPlanetId && report.DetectPlanetId != target; ++step) PressKey(report, Qt::Key_PageUp);
    TypeChar(report, 'p');
}

inline void PlanetScreenSteps(std::int16_t target) {
    planets::ShowPlanetScreen();
    for (int step = 0; step <= kMaxPlanetId && CurrentRecords().CurrentPlanetId != target; ++step)
        TypeChar(frmPlanet::Default(), '+');
}

// A click on the target on a scan map centred on the current planet.
inline void ClickOnScanMap(platform::PictureBox& map, std::int16_t target) {
    const PlanetEntry& from = Planet(CurrentRecords().CurrentPlanetId);
    const PlanetEntry& to = Planet(target);
    Mouse(map, QEvent::MouseButtonPress, map.ScaleWidth() / 2 + to.X - from.X, map.ScaleHeight() / 2 - (to.Y - from.Y));
}

// A click on the target on the scan map, then a double click.
inline void ScanMapJump(std::int16_t target) {
    planets::ShowPlanetScreen();
    platform::PictureBox& map = *frmPlanet::Default().PicMap;
    ClickOnScanMap(map, target);
    Mouse(map, QEvent::MouseButtonDblClick, map.ScaleWidth() / 2, map.ScaleHeight() / 2);
}

// The starbase screen shown (the tool bar's opener when it is not: from a
// planet without a base it opens on the next base); false when there is none.
inline bool ShowBaseScreenForSwitch() {
    if (!IsOpen(Screen::Starbase) || !frmSbase::Default().isVisible()) starbases::ShowBaseScreen();
    return IsOpen(Screen::Starbase) && frmSbase::Default().isVisible();
}

// Page Up on the starbase screen until the target's base shows, or the steps
// come round to the base they started from.
inline void BaseScreenSteps(std::int16_t target) {
    if (!ShowBaseScreenForSwitch()) return;
    const std::int16_t start = CurrentRecords().CurrentPlanetId;
    for (int step = 0; step <= kMaxPlanetId && CurrentRecords().CurrentPlanetId != target; ++step) {
        PressKey(frmSbase::Default(), Qt::Key_PageUp);
        if (CurrentRecords().CurrentPlanetId == start) return;
    }
}

// A click on the target on the starbase screen's map, then its jump key.
inline void BaseScreenJump(std::int16_t target) {
    if (!ShowBaseScreenForSwitch()) return;
    frmSbase& screen = frmSbase::Default();
    ClickOnScanMap(*screen.PicMap, target);
    TypeChar(screen, 'x');
}

inline void ChartJump(std::int16_t target, platform::CommandButton* frmChartPan::*button) {
    frmChart::Default();
    frmChartPan& panel = frmChartPan::Default();
    panel.Show();
    ProcessEvents();
    ChartViewState& view = CurrentChart().view;
    view.CursorX = Planet(target).X;
    view.CursorY = Planet(target).Y;
    view.SelectedPlanetId = target;
    if (button == &frmChartPan::cmdFact) WithModalClosed("frmBuild", [&] { (panel.*button)->Press(); });
    else (panel.*button)->Press();
}

inline void FinderJump(std::int16_t target, platform::CommandButton* frmFind::*button) {
    tools::ShowFinder();
    frmFind& finder = frmFind::Default();
    finder.optOBJ(2).click();  // planets
    platform::ListBox& list = finder.lstObject->isVisibleTo(&finder) ? *finder.lstObject : *finder.lstObjSort;
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.ItemData(row) == target) list.SetListIndex(row);
    (finder.*button)->Press();
}

inline void ReaderJump(const std::vector<std::int16_t>& planets, std::int16_t target, int which,
                       platform::CommandButton* frmReadMess::*button) {
    int message = 0;
    for (std::size_t i = 0; i < planets.size(); ++i)
        if (planets[i] == target) message = static_cast<int>(2 * i) + which;
    if (message == 0) return;
    messages::ShowMessageReader();
    frmReadMess& reader = frmReadMess::Default();
    reader.vsbMess->SetValue(message);
    reader.vsbMess->SetValue(message);
    if ((reader.*button)->isVisible()) (reader.*button)->Press();
}

}  // namespace planet_switches

inline std::vector<PlanetSwitch> PlanetSwitches(const PlanetSwitchCast& cast) {
    namespace w = planet_switches;
    const auto ship = [cast](char key) {
        return [cast, key](std::int16_t target) { w::ShipScreenKey(cast.shipAt(target), key); };
    };
    const auto chart = [](platform::CommandButton* frmChartPan::*button) {
        return [button](std::int16_t target) { w::ChartJump(target, button); };
    };
    const auto finder = [](platform::CommandButton* frmFind::*button) {
        return [button](std::int16_t target) { w::FinderJump(target, button); };
    };
    const auto reader = [cast](int which, platform::CommandButton* frmReadMess::*button) {
        return [cast, which, button](std::int16_t target) { w::ReaderJump(cast.messagePlanets, target, which, button); };
    };
    return {
        {"the mineral report's p", true, w::ReportJump},
        {"the planet screen's steps", true, w::PlanetScreenSteps},
        {"the planet screen's scan-map jump", true, w::ScanMapJump},
        {"the starbase screen's steps", false, w::BaseScreenSteps},
        {"the starbase screen's jump", false, w::BaseScreenJump},
        {"the ship screen's planet button", true, ship('p')},
        {"the ship screen's base button", false, ship('b')},
        {"the ship screen's cargo button", true, ship('c')},
        {"the ship screen's structures button", true, ship('k')},
        {"the ship screen's survey button", true, ship('q')},
        {"the ship screen opened on a warship at a base", false,
         [cast](std::int16_t target) { w::ShipScreenKey(cast.warshipAt(target), 0); }},
        {"the chart panel's planet jump", true, chart(&frmChartPan::cmdPlanet)},
        {"the chart panel's starbase jump", true, chart(&frmChartPan::cmdSBase)},  // the planet all the same
        {"the chart panel's structures jump", true, chart(&frmChartPan::cmdFact)},
        {"the chart panel's survey jump", true, chart(&frmChartPan::cmdSurvey)},
        {"the finder's planet button", true, finder(&frmFind::cmdPlanet)},
        {"the finder's starbase button", false, finder(&frmFind::cmdSBase)},
        {"the message reader's planet jump", true, reader(1, &frmReadMess::cmdPlanet)},
        {"the message reader's starbase jump", false, reader(2, &frmReadMess::cmdSBase)},
    };
}

}  // namespace vk::test
