#include "ships/ui/ship_window_parts.h"

#include "shell/shell_state.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/ship_links.h"

namespace vk::shipui {

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

void RunOr(const std::function<void()>& hook, const std::function<void()>& fallback) { Run(hook ? hook : fallback); }

int LowerKey(int keyAscii) { return keyAscii >= 'A' && keyAscii <= 'Z' ? keyAscii + ('a' - 'A') : keyAscii; }

void BringRaceWindowsForward() {
    for (const char* name : {"frmRace", "frmbutbar"}) {
        platform::Form* form = FindLoadedForm(name);
        if (form && form->isVisible()) form->raise();
    }
}

platform::CommandButton* ButtonAt(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* button = new platform::CommandButton(parent, name, caption);
    button->setGeometry(place);
    return button;
}

platform::Label* LabelAt(QWidget* parent, const char* name, QRect place, const QString& caption) {
    auto* label = new platform::Label(parent, name, caption);
    label->setGeometry(place);
    return label;
}

}  // namespace vk::shipui

namespace vk {

void InstallShipWindowLinks() {
    ShipScreenLinks& links = ShipLinks();
    const auto fill = [](std::function<void()>& hook, void (*entry)()) {
        if (!hook) hook = entry;
    };
    fill(links.showVisualScan, &ShowVisualScan);
    fill(links.refreshVisualScan, &RefreshVisualScan);
    fill(links.showFleet, &ShowFleetScreen);
    fill(links.refreshFleet, &RefreshFleetScreen);
}

}  // namespace vk
