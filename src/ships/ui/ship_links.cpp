/*
 * Keeps one shared table of hooks for the ship screen and hands out copies with the gaps filled.
 * ShipLinks gives write access to the table itself, while ShipLinksInUse copies it at the call and
 * adds defaults to the copy alone, so a hook installed later shows up in the next copy but not in
 * one already taken. A member with no default below stays empty until someone installs it, and
 * calling an empty std::function throws, so test such a member first.
 */
#include "ships/ui/ship_links.h"

#include "chart/chart_view.h"
#include "chart/ui/frmChartPan.h"
#include "planets/ui/planet_windows.h"
#include "platform/ansi_text.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/screen_procedures.h"
#include "ships/ui/frmFcode.h"
#include "ships/ui/frmMIssion.h"
#include "ships/ui/frmPickShip.h"
#include "tools/ui/search_windows.h"

namespace vk {
namespace {

// Callers name Hook explicitly, because a bare lambda has its own type and deduction from the two
// arguments would then fail.
template <class Hook>
void Default(Hook& hook, Hook fallback) {
    if (!hook) hook = std::move(fallback);
}

}  // namespace

ShipScreenLinks& ShipLinks() {
    static ShipScreenLinks links;
    return links;
}

ShipScreenLinks ShipLinksInUse() {
    ShipScreenLinks links = ShipLinks();
    Default<std::function<std::optional<std::array<std::int32_t, 2>>()>>(links.chartCursor, [] {
        const ChartViewState& view = CurrentChart().view;
        return std::optional<std::array<std::int32_t, 2>>({view.CursorX, view.CursorY});
    });
    // IsLoaded comes first, so the check box is read only while the chart panel is loaded;
    // otherwise the answer is false.
    Default<std::function<bool()>>(links.chartShowsWaypoints,
                                   [] { return frmChartPan::IsLoaded() && frmChartPan::Default().chkWayPoint->Value() == 1; });
    Default<std::function<void()>>(links.showMissionDialog,
                                   [] { frmMIssion::Default().Show(platform::ShowMode::Modal); });
    Default<std::function<void()>>(links.showFriendlyCodeDialog, [] { ShowFriendlyCodeDialog(QStringLiteral("ShipX")); });
    Default<std::function<void(const std::string&)>>(
        links.showShipPicker, [](const std::string& tag) { ShowShipPicker(platform::FromAnsi(tag)); });
    Default<std::function<void()>>(links.showNumberDialog, [] { frmGetInt::Default().Show(platform::ShowMode::Modal); });
    Default<std::function<void()>>(links.showTextDialog, [] { frmGetStr::Default().Show(platform::ShowMode::Modal); });
    Default<std::function<void()>>(links.showFinder, [] { frmFind::Default().Show(); });
    Default<std::function<void()>>(links.unloadTaskWindow, [] { frmTask::UnloadDefault(); });
    Default<std::function<void()>>(links.showSurvey, [] { frmSurvey::Default().Show(); });
    Default<std::function<void()>>(links.showStructures, [] { frmBuild::Default().Show(platform::ShowMode::Modal); });
    Default<std::function<void(int)>>(links.showHelp, [](int topic) { Procedures().ShowHelpContents(topic); });
    Default<std::function<void()>>(links.refreshPlanetScreen, [] { Procedures().RefreshPlanetScreen(); });
    Default<std::function<void()>>(links.refreshBaseScreen, [] { Procedures().RefreshBaseScreen(); });
    return links;
}

}  // namespace vk
