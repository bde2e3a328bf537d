// Key-map tables of window tests: rows of a key and what it does, each key
// pressed as the player presses it (through the focus helpers of
// window_helpers.h) in a window opened as the player opens it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/ui/help_recorder.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

// A key as the player presses it: one that types a character, or one that
// types none (Page Up, Home, the arrows), with the modifiers held.
struct Press {
    char typed = 0;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool textless = false;  // sent without the text QTest would make up for the key
};
constexpr Press Char(char c) { return {c, Qt::Key_unknown, Qt::NoModifier}; }
constexpr Press NamedKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {0, key, modifiers}; }
constexpr Press Escape() { return NamedKey(Qt::Key_Escape); }
// Shift+Tab as the X11 system delivers it: Backtab, Shift held, no text.
constexpr Press ShiftTab() { return {0, Qt::Key_Backtab, Qt::ShiftModifier, true}; }

inline void Send(QWidget& window, const Press& press) {
    if (press.typed) {
        TypeChar(window, press.typed);
    } else if (press.textless) {
        TypeKey(window, press.key, QString(), press.modifiers);
    } else {
        PressKey(window, press.key, press.modifiers);
    }
}

// One key of a window's map: what is done first (if anything), and the
// key's effect, seen right after the press.
template <class Window>
struct KeyRow {
    KeyRow(std::string what_, Press press_, std::function<bool(Window&)> done_,
           std::function<void(Window&)> prepare_ = nullptr)
        : what(std::move(what_)), press(press_), done(std::move(done_)), prepare(std::move(prepare_)) {}

    std::string what;
    Press press;
    std::function<bool(Window&)> done;
    std::function<void(Window&)> prepare;
};

template <class Window>
bool Closed(Window&) {
    return !Window::IsLoaded();
}

// The window that the key hid (or unloaded).
template <class Window>
bool Hidden(Window&) {
    return !Window::IsLoaded() || !Window::Default().isVisible();
}

// A key that asks for help topic `topic`.
template <class Window>
KeyRow<Window> HelpRow(HelpTopicRecorder& help, Press press, std::int32_t topic) {
    return {std::string("help by ") + (press.typed ? std::string(1, press.typed) : std::string("key")), press,
            [&help, topic](Window&) { return help.topics == std::vector<std::int32_t>{topic}; },
            [&help](Window&) { help.topics.clear(); }};
}

// Presses a row's key in a window that is shown and checks its effect.
template <class Window>
void PressRow(Window& window, const KeyRow<Window>& row) {
    if (row.prepare) row.prepare(window);
    Send(window, row.press);
    EXPECT_TRUE(row.done(window)) << row.what;
}

// For each row: opens the modal window with `open`, presses the row's key
// once the window waits for the player (failing the test, and hiding it,
// should it never do), checks the effect, and closes the window by its close
// box when the key left it open.
template <class Window>
void CheckKeys(const std::function<void()>& open, const std::vector<KeyRow<Window>>& rows) {
    for (const KeyRow<Window>& row : rows) {
        SCOPED_TRACE(row.what);
        bool pressed = false;
        WhenModal<Window>([](Window&) { return true; }, [&](Window& w) {
            PressRow(w, row);
            pressed = true;
            if (Window::IsLoaded() && w.isVisible()) w.close();
        });
        open();
        EXPECT_TRUE(pressed);
        EXPECT_FALSE(Window::IsLoaded() && Window::Default().isVisible());
        ProcessEvents();
    }
}

// Opens a modeless window by `show` (an operation that shows it) unless it
// is shown already, and returns it.
template <class Window>
std::function<Window&()> ShownBy(void (*show)()) {
    return [show]() -> Window& {
        if (!Window::IsLoaded() || !Window::Default().isVisible()) show();
        return Window::Default();
    };
}

// The same for a modeless window: `open` shows it and returns it.
template <class Window>
void CheckModelessKeys(const std::function<Window&()>& open, const std::vector<KeyRow<Window>>& rows) {
    for (const KeyRow<Window>& row : rows) {
        SCOPED_TRACE(row.what);
        PressRow(open(), row);
        ProcessEvents();
    }
}

}  // namespace vk::test
