// Puts windows where the player left them: the screen size for the geometry
// check, a window placed from its WindowPlacement slot and stored back into
// it, the window part of the preference step, and the base of the planet,
// ship and starbase screens, which keep position, size and state.
#pragma once

#include <QHideEvent>
#include <QSize>
#include <QString>
#include <string_view>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "shell/shell_state.h"
#include "store/preferences.h"

namespace vk {

// The primary screen's size in twips.
ScreenTwips ScreenSizeTwips();

// A loaded window by name (case ignored), or nullptr; the number of them.
// For the core's count of loaded windows; windows address each other
// through operations and screens, not names.
platform::Form* FindLoadedForm(std::string_view name);
int CountLoadedWindows(std::string_view name);

// A window that owns a ScreenOpenFlags entry says which, so that the shell
// can hide, unload or place it by its Screen.
void SetScreenOf(platform::Form& window, Screen screen);
// The loaded window of a screen (the chart window for the chart), or nullptr.
platform::Form* LoadedScreenWindow(Screen screen);
void HideScreenWindow(Screen screen);
void UnloadScreenWindow(Screen screen);

// A stored placement as a window takes it: its place, and with `withSize`
// its Width and Height, fitted to the room the window's screen leaves for
// windows, before the window shows (a window manager fits a window only once
// it is shown, and a display without one never does); without `withSize` the
// place is fitted with the window's present size. Unchanged where the
// display has no real screen (platform::ScreenRoom).
WindowSlot SlotOnScreen(const platform::Form& form, const WindowSlot& slot, bool withSize);

// Places a window that keeps its size: its state becomes the slot's; only
// when that is normal it moves to the slot's Left and Top and takes the
// slot's Height and Width when the Width is above 100, else presses its
// cmdNorm button (its default size); place and size fitted to the screen
// (SlotOnScreen). With markScreenOpening, PickedId is -999 while the size is
// set and 0 afterwards.
void PlaceWindow(platform::Form& form, const WindowSlot& slot, bool markScreenOpening = false);
// Places a screen the player can resize: its state becomes the slot's; when
// that is normal it moves to the slot's Left and Top and takes either the
// stored size fitted to the screen (with `sizing` raised meanwhile, so the
// screen's own resize handler leaves it alone) or, for a slot never sized,
// its default size (cmdNorm).
struct ScreenSizeTaken {
    bool stored = false;   // the slot's Height and Width were set
    bool changed = false;  // ... and differ from the size the window had
};
ScreenSizeTaken PlaceSizableScreen(platform::Form& form, const WindowSlot& slot, std::int16_t& sizing);
// Position-only windows: Left and Top from the slot, fitted to the screen.
void RestoreWindowPosition(platform::Form& form, const WindowSlot& slot);
// Stores Left and Top.
void StoreWindowPosition(const platform::Form& form, WindowSlot& slot);
// Stores Left, Top, Width and Height while the window is normal, and its
// state always.
void StoreWindowPlacement(const platform::Form& form, WindowSlot& slot);

// The window part of the preference step: popup help on the tool bar and the
// three screens, dark backgrounds, the race window's timer interval, and the
// places of the planet, ship, starbase and race windows.
void ApplyPreferencesToWindows(const Preferences& prefs);

// Connects the core's preference step and loaded-window count to the windows.
void InstallPreferenceWindowHooks();

// The members of the planet, ship and starbase screens that the shell and
// the options reach by the screen's Screen.
class ScreenParts {
public:
    virtual ~ScreenParts() = default;
    platform::PictureBox* Tips1 = nullptr;    // popup help
    platform::PictureBox* PicMap = nullptr;   // the scan map
    platform::CommandButton* cmdNorm = nullptr;
    platform::CommandButton* cmdResize = nullptr;  // re-lays the screen out at its text size
};
// The loaded planet, ship or starbase screen, or nullptr.
ScreenParts* LoadedScreenParts(Screen screen);

// The planet, ship and starbase screens: they own a WindowPlacement slot and
// a ScreenOpenFlags entry, carry the popup-help box, the scan map and the
// normal-size and re-layout buttons, and keep their place when they unload.
template <class T>
class PlacedScreen : public platform::FormClass<T>, public ScreenParts {
public:
    struct Traits {
        const char* name;
        int slot;            // WindowPlacement slot
        Screen screen;       // its ScreenOpenFlags entry
        int scaleIndex;      // WindowScalePercents entry
        int defaultWidth;    // twips
        int defaultHeight;   // twips
        bool followsTextSize = true;  // false: its fonts stay at every text size
    };

    explicit PlacedScreen(const Traits& traits) : platform::FormClass<T>(traits.name), traits_(traits) {
        Tips1 = new platform::PictureBox(this, "Tips1");
        PicMap = new platform::PictureBox(this, "PicMap");
        cmdNorm = new platform::CommandButton(this, "cmdNorm", "&Normal size");
        cmdResize = new platform::CommandButton(this, "cmdResize", "Resize");
        cmdResize->setVisible(false);
        SetScreenOf(*this, traits.screen);
        QObject::connect(cmdNorm, &QPushButton::clicked, this, [this] { cmdNorm_Click(); });
        QObject::connect(cmdResize, &QPushButton::clicked, this, [this] { cmdResize_Click(); });
    }

    int LayoutPercent = 100;  // text size of the last re-layout

protected:
    void Form_Load() override {
        if (Shell().Dialog.PickedId != kPickedIdScreenOpening) cmdResize->Press();
    }

    // A screen shown after its text size changed while it was hidden comes
    // up laid out at that size.
    void showEvent(QShowEvent* event) override {
        platform::FormClass<T>::showEvent(event);
        if (traits_.followsTextSize && LayoutPercent != CurrentPreferences().WindowScalePercents[traits_.scaleIndex])
            cmdResize->Press();
    }

    // Hidden by the program (its close button, or the race left while it
    // is open), the screen keeps its place and size for the next load.
    void hideEvent(QHideEvent* event) override {
        platform::FormClass<T>::hideEvent(event);
        if (!event->spontaneous()) StoreWindowPlacement(*this, CurrentPreferences().WindowPlacement[traits_.slot]);
    }

    void Form_Unload(int&) override {
        StoreWindowPlacement(*this, CurrentPreferences().WindowPlacement[traits_.slot]);
        MarkUnloaded(traits_.screen);
    }

    void cmdNorm_Click() {
        this->SetWidth(traits_.defaultWidth);
        this->SetHeight(traits_.defaultHeight);
        TookDefaultSize();
    }

    // The screen's normal-size step calls this once it has given the screen
    // its default size and laid it out.
    void TookDefaultSize() {
        defaultSize_ = this->size();
        defaultPercent_ = TextPercent();
    }
    // For the screen's layout step: a screen still at the default size it
    // was given at another text size (it had no stored size, or "a" was
    // pressed, and nothing sized it since) takes the default size of the
    // present text size instead, as "a" gives it. True when it did: its
    // normal-size step has laid it out then.
    bool RetookDefaultSize() {
        if (!traits_.followsTextSize || this->size() != defaultSize_ || defaultPercent_ == TextPercent()) return false;
        defaultPercent_ = TextPercent();  // the normal-size step's own layout goes ahead
        cmdNorm->Press();
        return true;
    }

    void cmdResize_Click() { LayoutPercent = CurrentPreferences().WindowScalePercents[traits_.scaleIndex]; }

    const Traits& traits() const { return traits_; }

private:
    int TextPercent() const { return CurrentPreferences().WindowScalePercents[traits_.scaleIndex]; }

    Traits traits_;
    QSize defaultSize_;       // the size the last default size came to (none yet: invalid)
    int defaultPercent_ = 0;  // the text size it was taken at
};

}  // namespace vk
