// The close box of a window's frame under the window manager, as the
// player's click on it acts: the manager is asked to close the window (a
// _NET_CLOSE_WINDOW message to the root window) and sends the window its
// delete request, which the window system refuses while a modal window
// blocks that window. For screenshot tests on X; the xcb functions are the
// ones the platform plugin has loaded.
#pragma once

#include <QGuiApplication>
#include <QWidget>
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/ui/window_helpers.h"

namespace vk::test {
namespace window_manager_close {

template <class Function>
Function* Find(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

using InternAtom = xcb_intern_atom_cookie_t(xcb_connection_t*, std::uint8_t, std::uint16_t, const char*);
using InternAtomReply =
    xcb_intern_atom_reply_t*(xcb_connection_t*, xcb_intern_atom_cookie_t, xcb_generic_error_t**);
using SendEvent = xcb_void_cookie_t(xcb_connection_t*, std::uint8_t, xcb_window_t, std::uint32_t, const char*);
using GetSetup = const xcb_setup_t*(xcb_connection_t*);
using RootsIterator = xcb_screen_iterator_t(const xcb_setup_t*);
using Flush = int(xcb_connection_t*);

}  // namespace window_manager_close

// False when there is no X connection or no xcb library loaded.
inline bool CloseByWindowManager(const QWidget& window) {
    namespace w = window_manager_close;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    auto* intern = w::Find<w::InternAtom>("xcb_intern_atom");
    auto* internReply = w::Find<w::InternAtomReply>("xcb_intern_atom_reply");
    auto* send = w::Find<w::SendEvent>("xcb_send_event");
    auto* setup = w::Find<w::GetSetup>("xcb_get_setup");
    auto* roots = w::Find<w::RootsIterator>("xcb_setup_roots_iterator");
    auto* flush = w::Find<w::Flush>("xcb_flush");
    if (!x11 || !intern || !internReply || !send || !setup || !roots || !flush) return false;
    xcb_connection_t* connection = x11->connection();
    constexpr const char* kCloseWindow = "_NET_CLOSE_WINDOW";
    const auto length = static_cast<std::uint16_t>(std::strlen(kCloseWindow));
    xcb_intern_atom_reply_t* atom = internReply(connection, intern(connection, 0, length, kCloseWindow), nullptr);
    if (!atom) return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(NativeWindowOf(window));
    message.type = atom->atom;
    message.data.data32[1] = 2;  // asked by the player, through the manager's own controls
    std::free(atom);
    const xcb_window_t root = roots(setup(connection)).data->root;
    send(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
         reinterpret_cast<const char*>(&message));
    flush(connection);
    return true;
}

}  // namespace vk::test
