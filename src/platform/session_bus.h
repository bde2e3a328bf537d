// Where no D-Bus session bus runs, the program starts none: libdbus, which
// Qt's platform theme, menus and accessibility bridge use under X, would
// otherwise launch a bus of its own (dbus-launch and dbus-daemon, with
// ~/.dbus/) that outlives the program.
#pragma once

#include <optional>
#include <string>

#include "platform/display_check.h"

namespace vk::platform {

// The address that names no bus: libdbus knows no such transport and starts
// nothing for it.
inline constexpr const char* kNoSessionBus = "disabled:";

// The session bus address to set before Qt starts, given the environment:
// none where a session bus is named (DBUS_SESSION_BUS_ADDRESS) or stands at
// the user's "$XDG_RUNTIME_DIR/bus", which libdbus finds by itself; else
// kNoSessionBus.
std::optional<std::string> SessionBusAddressToSet(const EnvironmentLookup& environment);

// Sets that address in this process's environment, where there is one: to
// be called before the QApplication is made. The programs that this one
// starts inherit it.
void StartNoSessionBus();

}  // namespace vk::platform
