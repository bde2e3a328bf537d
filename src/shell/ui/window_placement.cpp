/*
 * Moves windows between the screen and their stored slots, with all measures in twips. On the way
 * in, SlotOnScreen fits a slot to the room on the window's screen before the form is moved or
 * sized; on the way out, the Store functions write the form's present geometry as it stands.
 * Screens are found by a number kept as a property on the form, other windows by object name.
 * ApplyPreferencesToWindows takes four windows along the inward path, and
 * InstallPreferenceWindowHooks hands it to the core.
 */
#include "shell/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <optional>

#include "planets/ui/planet_screen_ops.h"
#include "platform/console_colors.h"
#include "platform/fit.h"
#include "platform/units.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmbutbar.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/config.h"

namespace vk {
namespace {

constexpr const char* kScreenProperty = "vkScreen";

// Any stored state other than maximised opens the window as normal.
platform::WindowState StateOf(const WindowSlot& slot) {
    return slot.State == kWindowMaximised ? platform::WindowState::Maximized : platform::WindowState::Normal;
}

bool HasName(const platform::Form& form, std::string_view name) {
    const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return form.objectName().compare(wanted, Qt::CaseInsensitive) == 0;
}

void EnablePopupHelp(platform::Form* form, bool enabled) {
    if (!form) return;
    if (auto* tips = form->findChild<QWidget*>("Tips1")) tips->setEnabled(enabled);
}

// A form without a cmdNorm button keeps the size it has.
void PressNormalSize(platform::Form& form) {
    if (auto* norm = form.findChild<platform::CommandButton*>("cmdNorm")) norm->Press();
}

}  // namespace

ScreenTwips ScreenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {1024 * platform::kTwipsPerPixel, 768 * platform::kTwipsPerPixel};
    const QSize size = screen->geometry().size();
    return {platform::PixelsToTwips(size.width()), platform::PixelsToTwips(size.height())};
}

// When several loaded windows share the name, the first in LoadedForms order is returned.
platform::Form* FindLoadedForm(std::string_view name) {
    const auto forms = platform::LoadedForms();
    const auto it = std::find_if(forms.begin(), forms.end(), [&](const platform::Form* f) { return HasName(*f, name); });
    return it == forms.end() ? nullptr : *it;
}

int CountLoadedWindows(std::string_view name) {
    const auto forms = platform::LoadedForms();
    return static_cast<int>(std::count_if(forms.begin(), forms.end(), [&](const platform::Form* f) { return HasName(*f, name); }));
}

void SetScreenOf(platform::Form& window, Screen screen) { window.setProperty(kScreenProperty, static_cast<int>(screen)); }

platform::Form* LoadedScreenWindow(Screen screen) {
    for (platform::Form* form : platform::LoadedForms()) {
        // A form that never went through SetScreenOf yields an invalid value, which toInt would
        // turn into 0; without the isValid test it could pass for the screen numbered 0.
        const QVariant owned = form->property(kScreenProperty);
        if (owned.isValid() && owned.toInt() == static_cast<int>(screen)) return form;
    }
    return nullptr;
}

// The cast goes sideways from Form to ScreenParts, so a loaded window that lacks those parts also
// gives nullptr.
ScreenParts* LoadedScreenParts(Screen screen) { return dynamic_cast<ScreenParts*>(LoadedScreenWindow(screen)); }

void HideScreenWindow(Screen screen) {
    if (platform::Form* form = LoadedScreenWindow(screen)) form->Hide();
}

void UnloadScreenWindow(Screen screen) {
    if (platform::Form* form = LoadedScreenWindow(screen)) form->Unload();
}

WindowSlot SlotOnScreen(const platform::Form& form, const WindowSlot& slot, bool withSize) {
    const std::optional<QRect> room = platform::ScreenRoom(form);
    if (!room) return slot;
    const ScreenArea area{platform::PixelsToTwips(room->x()), platform::PixelsToTwips(room->y()),
                          platform::PixelsToTwips(room->width()), platform::PixelsToTwips(room->height())};
    WindowSlot taken = slot;
    // The fit needs a real size to keep the far edges in view. With a stored Width of 0 and a
    // window 9000 wide, 9000 is fitted, yet 0 is handed back below, so PlaceWindow's test against
    // 100 still chooses the default size.
    if (!withSize) {
        taken.Width = form.Width();
        taken.Height = form.Height();
    }
    WindowSlot fitted = FitToArea(taken, area);
    if (!withSize) {
        fitted.Width = slot.Width;
        fitted.Height = slot.Height;
    }
    return fitted;
}

void PlaceWindow(platform::Form& form, const WindowSlot& stored, bool markScreenOpening) {
    form.SetState(StateOf(stored));
    // A maximised window stops here, its stored place and size left unapplied.
    if (form.State() != platform::WindowState::Normal) return;
    const WindowSlot slot = SlotOnScreen(form, stored, stored.Width > 100);
    form.Move(slot.Left, slot.Top);
    if (slot.Width > 100) {
        // PickedId is shared shell state and ends at 0, not at its earlier value, so a dialog
        // result must be read before this runs.
        if (markScreenOpening) Shell().Dialog.PickedId = kPickedIdScreenOpening;
        form.SetHeight(slot.Height);
        form.SetWidth(slot.Width);
        if (markScreenOpening) Shell().Dialog.PickedId = 0;
    } else {
        PressNormalSize(form);
    }
}

ScreenSizeTaken PlaceSizableScreen(platform::Form& form, const WindowSlot& stored, std::int16_t& sizing) {
    form.SetState(StateOf(stored));
    if (form.State() != platform::WindowState::Normal) return {};
    const WindowSlot slot = SlotOnScreen(form, stored, stored.Width > 100);
    form.Move(slot.Left, slot.Top);
    if (slot.Width <= 100) {
        PressNormalSize(form);
        return {};
    }
    // Compared before the setters, after which no difference would remain. The fitted size counts:
    // a stored width of 12000 fitted to 9000 is no change for a window already 9000 wide, if the
    // heights agree.
    const bool changed = form.Height() != slot.Height || form.Width() != slot.Width;
    // Stays raised across both setters, since each can resize the window by itself.
    sizing = 1;
    form.SetHeight(slot.Height);
    form.SetWidth(slot.Width);
    sizing = 0;
    return {true, changed};
}

void RestoreWindowPosition(platform::Form& form, const WindowSlot& slot) {
    const WindowSlot placed = SlotOnScreen(form, slot, false);
    form.Move(placed.Left, placed.Top);
}

void StoreWindowPosition(const platform::Form& form, WindowSlot& slot) {
    slot.Left = form.Left();
    slot.Top = form.Top();
}

void StoreWindowPlacement(const platform::Form& form, WindowSlot& slot) {
    const platform::WindowState state = form.State();
    // A window that is not normal updates only State, so the slot keeps the last normal place and
    // size for its return.
    if (state == platform::WindowState::Normal) {
        StoreWindowPosition(form, slot);
        slot.Width = form.Width();
        slot.Height = form.Height();
    }
    slot.State = static_cast<std::int16_t>(state);
}

void ApplyPreferencesToWindows(const Preferences& prefs) {
    platform::Form& planet = planets::LoadPlanetScreen();
    platform::Form& ship = ships::LoadShipScreen();
    platform::Form& base = starbases::LoadBaseScreen();
    // The race window is loaded here when the last race's Back unloaded it:
    // its timer takes the race's interval and the window its place.
    frmRace& race = frmRace::Default();
    // The tool bar is not loaded just for this; when absent, its null pointer goes through the
    // loop below and EnablePopupHelp skips it.
    platform::Form* bar = frmbutbar::IsLoaded() ? &frmbutbar::Default() : nullptr;

    const bool popupHelp = prefs.PopupHelpOption != kPopupHelpOff;
    for (platform::Form* form : {bar, &planet, &base, &ship}) EnablePopupHelp(form, popupHelp);
    if (prefs.DarkWindowsOption != 0) {
        for (platform::Form* form : {&ship, &planet, &base}) form->SetBackColor(platform::ColorFromValue(0));
    }
    race.server->SetInterval(prefs.GraphicsServerSpeed);

    const WindowPlacementTable& places = prefs.WindowPlacement;
    PlaceWindow(planet, places[kSlotPlanet]);
    PlaceWindow(ship, places[kSlotShip], true);
    PlaceWindow(base, places[kSlotSbase]);
    PlaceWindow(race, places[kSlotRace]);
}

void InstallPreferenceWindowHooks() {
    SetPreferenceWindowHooks({.screenSize = &ScreenSizeTwips, .applyToWindows = &ApplyPreferencesToWindows});
    SetLoadedFormsCounter(&CountLoadedWindows);
}

}  // namespace vk
