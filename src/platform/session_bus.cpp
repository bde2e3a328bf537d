#include "platform/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vk::platform {
namespace {

// True when `path` is a socket of this user's, as libdbus requires of the
// bus it finds in the runtime folder.
bool IsOwnSocket(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace

std::optional<std::string> SessionBusAddressToSet(const EnvironmentLookup& environment) {
    const std::optional<std::string> named = environment("DBUS_SESSION_BUS_ADDRESS");
    if (named && !named->empty()) return std::nullopt;
    const std::optional<std::string> runtime = environment("XDG_RUNTIME_DIR");
    if (runtime && !runtime->empty() && IsOwnSocket(*runtime + "/bus")) return std::nullopt;
    return std::string(kNoSessionBus);
}

void StartNoSessionBus() {
    if (const std::optional<std::string> address = SessionBusAddressToSet(ProcessEnvironment)) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
    }
}

}  // namespace vk::platform
