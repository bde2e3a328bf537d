// Activation as the window manager gives it, for screenshot tests on X:
// another program's window (xmessage, a process of its own) that the player
// clicks, a window made active through the manager as the player's click on
// it makes it (a _NET_ACTIVE_WINDOW request from the user), and where the X
// server sends the next key (the input focus). The xcb functions are the
// ones the platform plugin has loaded.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_manager_close.h"

namespace vk::test {
namespace window_manager_focus {

using window_manager_close::Find;
using GetProperty = xcb_get_property_cookie_t(xcb_connection_t*, std::uint8_t, xcb_window_t, xcb_atom_t, xcb_atom_t,
                                              std::uint32_t, std::uint32_t);
using GetPropertyReply = xcb_get_property_reply_t*(xcb_connection_t*, xcb_get_property_cookie_t,
                                                   xcb_generic_error_t**);
using PropertyValue = void*(const xcb_get_property_reply_t*);
using PropertyLength = int(const xcb_get_property_reply_t*);
using GetInputFocus = xcb_get_input_focus_cookie_t(xcb_connection_t*);
using GetInputFocusReply = xcb_get_input_focus_reply_t*(xcb_connection_t*, xcb_get_input_focus_cookie_t,
                                                        xcb_generic_error_t**);
using GetWindowAttributes = xcb_get_window_attributes_cookie_t(xcb_connection_t*, xcb_window_t);
using GetWindowAttributesReply = xcb_get_window_attributes_reply_t*(xcb_connection_t*,
                                                                    xcb_get_window_attributes_cookie_t,
                                                                    xcb_generic_error_t**);

inline xcb_connection_t* Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t Root() {
    auto* setup = Find<window_manager_close::GetSetup>("xcb_get_setup");
    auto* roots = Find<window_manager_close::RootsIterator>("xcb_setup_roots_iterator");
    return setup && roots && Connection() ? roots(setup(Connection())).data->root : XCB_NONE;
}

inline xcb_atom_t Atom(const char* name) {
    auto* intern = Find<window_manager_close::InternAtom>("xcb_intern_atom");
    auto* internReply = Find<window_manager_close::InternAtomReply>("xcb_intern_atom_reply");
    if (!intern || !internReply || !Connection()) return XCB_NONE;
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    xcb_intern_atom_reply_t* reply = internReply(Connection(), intern(Connection(), 0, length, name), nullptr);
    if (!reply) return XCB_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The value of a property of a window as bytes (empty when it has none).
inline std::string Property(xcb_window_t window, const char* name) {
    auto* get = Find<GetProperty>("xcb_get_property");
    auto* reply = Find<GetPropertyReply>("xcb_get_property_reply");
    auto* value = Find<PropertyValue>("xcb_get_property_value");
    auto* length = Find<PropertyLength>("xcb_get_property_value_length");
    if (!get || !reply || !value || !length || !Connection()) return {};
    xcb_get_property_reply_t* got =
        reply(Connection(), get(Connection(), 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    if (!got) return {};
    std::string bytes(static_cast<const char*>(value(got)), static_cast<std::size_t>(length(got)));
    std::free(got);
    return bytes;
}

// A property holding window ids (WINDOW or its list).
inline std::vector<xcb_window_t> WindowsIn(xcb_window_t window, const char* name) {
    const std::string bytes = Property(window, name);
    std::vector<xcb_window_t> windows(bytes.size() / sizeof(xcb_window_t));
    std::memcpy(windows.data(), bytes.data(), windows.size() * sizeof(xcb_window_t));
    return windows;
}

}  // namespace window_manager_focus

// The window the window manager holds active (none: XCB_NONE).
inline xcb_window_t ManagersActiveWindow() {
    namespace w = window_manager_focus;
    const auto windows = w::WindowsIn(w::Root(), "_NET_ACTIVE_WINDOW");
    return windows.empty() ? XCB_NONE : windows.front();
}

// The window the X server sends the next key to.
inline xcb_window_t InputFocus() {
    namespace w = window_manager_focus;
    auto* get = w::Find<w::GetInputFocus>("xcb_get_input_focus");
    auto* reply = w::Find<w::GetInputFocusReply>("xcb_get_input_focus_reply");
    if (!get || !reply || !w::Connection()) return XCB_NONE;
    xcb_get_input_focus_reply_t* focus = reply(w::Connection(), get(w::Connection()), nullptr);
    if (!focus) return XCB_NONE;
    const xcb_window_t window = focus->focus;
    std::free(focus);
    return window;
}

// Asks the window manager to make the window active as the player's click
// on it does (a request from the user, which the manager grants). False
// without an X connection.
inline bool ActivateByWindowManager(xcb_window_t window) {
    namespace w = window_manager_focus;
    auto* send = w::Find<window_manager_close::SendEvent>("xcb_send_event");
    auto* flush = w::Find<window_manager_close::Flush>("xcb_flush");
    if (!send || !flush || !w::Connection()) return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = w::Atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;  // from the user
    message.data.data32[1] = XCB_CURRENT_TIME;
    send(w::Connection(), 0, w::Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
         reinterpret_cast<const char*>(&message));
    flush(w::Connection());
    return true;
}

// Whether the window is mapped with all its ancestors (the manager has
// framed and shown it): only then can it take the focus.
inline bool IsViewable(xcb_window_t window) {
    namespace w = window_manager_focus;
    auto* get = w::Find<w::GetWindowAttributes>("xcb_get_window_attributes");
    auto* reply = w::Find<w::GetWindowAttributesReply>("xcb_get_window_attributes_reply");
    if (!get || !reply || !w::Connection() || window == XCB_NONE) return false;
    xcb_get_window_attributes_reply_t* attributes = reply(w::Connection(), get(w::Connection(), window), nullptr);
    if (!attributes) return false;
    const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

// Asks the window manager to make the window active as the player's click
// does, and asks again every half second until `done` holds or the time
// allowed is up: a manager still taking the window on, or an activation
// another request had on its way, can leave one request without effect,
// as a player's click that did not take is clicked again.
// The window is asked for anew each time: a change of its flags under way
// gives it another X window.
inline bool ActivateByWindowManagerUntil(const std::function<xcb_window_t()>& window, const std::function<bool()>& done) {
    constexpr int kAgainMs = 500;
    QElapsedTimer clock;
    clock.start();
    do {
        if (!ActivateByWindowManager(window())) return false;
        if (WaitFor(done, kAgainMs)) return true;
    } while (clock.elapsed() < kWaitMs);
    return done();
}

inline bool ActivateByWindowManagerUntil(xcb_window_t window, const std::function<bool()>& done) {
    return ActivateByWindowManagerUntil([window] { return window; }, done);
}

// The window's X window as it is now.
inline xcb_window_t XWindowOf(const QWidget& window) { return static_cast<xcb_window_t>(NativeWindowOf(window)); }

// Where the player works, as the X server and the window manager see it:
// the window that holds the input focus and that the manager holds active.
inline bool HoldsTheFocus(xcb_window_t window) {
    return window != XCB_NONE && InputFocus() == window && ManagersActiveWindow() == window;
}

// Waits until the program's keys and the X server's both go to the window.
inline bool KeysGoTo(QWidget& window) {
    return WaitFor([&] { return QApplication::activeWindow() == &window && HoldsTheFocus(XWindowOf(window)); });
}

// Which window of the program the next key goes to, in words: its name,
// else the X window's number.
inline std::string WindowWithTheKeys() {
    const xcb_window_t focus = InputFocus();
    for (platform::Form* form : platform::LoadedForms())
        if (form->isVisible() && XWindowOf(*form) == focus) return form->objectName().toStdString();
    const QWidget* active = QApplication::activeWindow();
    return "X window " + std::to_string(focus) + " (active here: " +
           (active ? active->objectName().toStdString() : "none") + ")";
}

// Makes our window the active one through the window manager, as the
// player's click on it does, and waits until the program and the X server
// both have it so.
inline bool ClickIntoWindow(QWidget& window) {
    return ActivateByWindowManagerUntil([&] { return XWindowOf(window); }, [&] {
        return QApplication::activeWindow() == &window && HoldsTheFocus(XWindowOf(window));
    });
}

// Another program's window on the display: an xmessage of its own process,
// found among the window manager's clients by its unique title.
class OtherProgram {
public:
    OtherProgram() {
        title_ = QStringLiteral("Another program %1").arg(QCoreApplication::applicationPid());
        process_.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), title_, QStringLiteral("-xrm"),
                                                    QStringLiteral("*input: true"), QStringLiteral("Another program")});
        // Found among the manager's clients and shown in its frame.
        WaitFor([&] { return (window_ = Find()) != XCB_NONE && IsViewable(window_); });
    }
    ~OtherProgram() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Its window, once the window manager shows it (XCB_NONE before).
    xcb_window_t window() const { return window_; }

    // The player clicks into it: the manager makes it active and the
    // program's windows lose the activation. False (the test failed) when
    // that never happens.
    bool Click() {
        if (window_ == XCB_NONE) {
            ADD_FAILURE() << "the other program's window never came";
            return false;
        }
        if (ActivateByWindowManagerUntil(
                window_, [&] { return HoldsTheFocus(window_) && QApplication::activeWindow() == nullptr; }))
            return true;
        ADD_FAILURE() << "the other program's window never became active (the keys go to " << WindowWithTheKeys()
                      << ")";
        return false;
    }

    // Which window the next key goes to, in words: this program, a window of
    // ours by name, else the X window's number.
    std::string WhereKeysGo() const { return InputFocus() == window_ ? "the other program" : WindowWithTheKeys(); }

private:
    xcb_window_t Find() const {
        namespace w = window_manager_focus;
        for (const xcb_window_t client : w::WindowsIn(w::Root(), "_NET_CLIENT_LIST"))
            if (w::Property(client, "WM_NAME") == title_.toStdString()) return client;
        return XCB_NONE;
    }

    QProcess process_;
    QString title_;
    xcb_window_t window_ = XCB_NONE;
};

}  // namespace vk::test
