// What every control of a window has besides its Qt widget: a Tag text, its
// index in a control array, and key handlers; control arrays indexed as the
// windows index them (lblName(1..11)); the focus mark of every control
// (focus_mark.h); the repeat that stops when a window opens (held_repeat.h);
// and the "noloopX" marker under which code sets a control's value without
// its change handler reacting.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/focus_mark.h"
#include "platform/held_repeat.h"

namespace vk::platform {

class Control {
public:
    // Every control, of whatever kind, shows the focus when it holds it; a
    // control held repeating is let go when a window opens.
    Control() {
        MarkFocusedControls();
        LetGoOfRepeatsWhenWindowsOpen();
    }
    virtual ~Control() = default;

    QString Tag;
    int Index = -1;  // index in its control array; -1 when not in one

    // Key events of the control (after the window's key preview). Setting
    // the code to 0 swallows the key; a changed character is typed instead.
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;
};

inline const QString kNoLoopTag = QStringLiteral("noloopX");

// True while code is setting the control's value: its change handler returns.
inline bool IsNoLoop(const Control& control) { return control.Tag == kNoLoopTag; }

// Marks a control "noloopX" for the guard's lifetime and restores its Tag.
class NoLoop {
public:
    explicit NoLoop(Control& control) : control_(control), previous_(control.Tag) { control.Tag = kNoLoopTag; }
    ~NoLoop() { control_.Tag = previous_; }
    NoLoop(const NoLoop&) = delete;
    NoLoop& operator=(const NoLoop&) = delete;

private:
    Control& control_;
    QString previous_;
};

// Controls of one kind that share a name, addressed by index. The controls
// belong to their Qt parent; the array only finds them.
template <class C>
class ControlArray {
public:
    void Add(int index, C* control) {
        control->Index = index;
        items_[index] = control;
    }
    // The control at an index; std::out_of_range for an index not loaded.
    C& operator()(int index) const {
        auto it = items_.find(index);
        if (it == items_.end()) throw std::out_of_range("control array element " + std::to_string(index) + " does not exist");
        return *it->second;
    }
    C* Find(int index) const {
        auto it = items_.find(index);
        return it == items_.end() ? nullptr : it->second;
    }
    bool Contains(int index) const { return items_.count(index) != 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::map<int, C*> items_;
};

}  // namespace vk::platform
