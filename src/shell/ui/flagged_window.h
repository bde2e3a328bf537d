// A window that tells the others it is open through its ScreenOpenFlags entry
// and keeps its place in a WindowPlacement slot: the common base of the small
// windows (finder, automation, tasks, messages, combat, planet windows) that
// the race window and the tool bar open. Its Close button hides it (entry -1)
// or unloads it (entry 0); unloading stores its position and clears the entry.
#pragma once

#include <QObject>

#include <optional>

#include "platform/controls.h"
#include "platform/form.h"
#include "shell/shell_state.h"
#include "shell/ui/window_placement.h"
#include "store/preferences.h"

namespace vk {

enum class CloseAction { Hide, Unload };

struct FlaggedWindowTraits {
    const char* name;
    const char* caption;
    std::optional<Screen> screen = std::nullopt;  // its ScreenOpenFlags entry, when it has one
    int slot = 0;      // WindowPlacement slot; 0 = none
    CloseAction close = CloseAction::Unload;
};

template <class T>
class FlaggedWindow : public platform::FormClass<T> {
public:
    explicit FlaggedWindow(const FlaggedWindowTraits& traits) : platform::FormClass<T>(traits.name), traits_(traits) {
        this->SetCaption(QString::fromLatin1(traits.caption));
        this->resize(360, 200);
        cmdClose = new platform::CommandButton(this, "cmdClose", "&Close");
        cmdClose->setGeometry(250, 160, 100, 30);
        QObject::connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
        if (traits.screen) SetScreenOf(*this, *traits.screen);
    }

    platform::CommandButton* cmdClose;

    virtual void cmdClose_Click() {
        if (traits_.close == CloseAction::Hide) {
            this->Hide();
            SetFlag(ScreenState::Hidden);
        } else {
            this->Unload();
        }
    }

protected:
    void Form_Load() override {
        if (traits_.slot > 0) RestoreWindowPosition(*this, CurrentPreferences().WindowPlacement[traits_.slot]);
    }
    void Form_Unload(int&) override {
        if (traits_.slot > 0) StoreWindowPosition(*this, CurrentPreferences().WindowPlacement[traits_.slot]);
        SetFlag(ScreenState::Unloaded);
    }
    void SetFlag(ScreenState state) {
        if (traits_.screen) SetOpen(*traits_.screen, state);
    }

private:
    FlaggedWindowTraits traits_;
};

}  // namespace vk
