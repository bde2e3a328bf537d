// Where no session bus runs the program names one that is none, so that
// libdbus starts no bus of its own; where one runs, nothing changes.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "platform/session_bus.h"
#include "support/temp_dir.h"
#include "support/user_sockets.h"

namespace vk {
namespace session_bus_test {

namespace fs = std::filesystem;

// Each row hands the function a made-up environment through a callback, so the test sets no real
// variable. An expected nullopt means that the address is to be left as it is.
TEST(SessionBus, OnlyWhereNoBusRunsIsOneThatIsNoneNamed) {
    test::TempDir dir;
    const fs::path withBus = dir.makeDir("with-bus");
    ASSERT_TRUE(test::PutStaleSocket(withBus / "bus"));
    const fs::path withFile = dir.makeDir("with-file");
    // Same entry name as the socket above, so the two folders differ in the kind of file and not
    // in whether "bus" exists.
    test::WriteFile(withFile / "bus", "no socket");
    const fs::path empty = dir.makeDir("empty");
    struct Row {
        const char* what;
        std::optional<std::string> address;
        std::optional<std::string> runtime;
        std::optional<std::string> expected;
    };
    // A non-empty address settles the row whatever the runtime folder holds. An empty one counts
    // as unset: with withBus the socket is found and nothing is set, while without a runtime
    // folder kNoSessionBus is expected.
    const Row rows[] = {
        {"a bus named", "unix:path=/run/user/1000/bus", std::nullopt, std::nullopt},
        {"a bus named, and one in the runtime folder", "unix:abstract=/tmp/dbus-x", withBus.string(), std::nullopt},
        {"a bus in the runtime folder", std::nullopt, withBus.string(), std::nullopt},
        {"an empty name, a bus in the runtime folder", "", withBus.string(), std::nullopt},
        {"nothing", std::nullopt, std::nullopt, platform::kNoSessionBus},
        {"an empty name", "", std::nullopt, platform::kNoSessionBus},
        {"a runtime folder without a bus", std::nullopt, empty.string(), platform::kNoSessionBus},
        {"a file for the bus in the runtime folder", std::nullopt, withFile.string(), platform::kNoSessionBus},
        {"an empty runtime folder's name", std::nullopt, "", platform::kNoSessionBus},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both names are always in the map. A nullopt value stands for an unset variable, which
        // the rows keep apart from one set to an empty string.
        const std::map<std::string, std::optional<std::string>> environment{
            {"DBUS_SESSION_BUS_ADDRESS", row.address}, {"XDG_RUNTIME_DIR", row.runtime}};
        const auto lookup = [&](const char* name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            // Any other name reads as unset too.
            return found == environment.end() ? std::nullopt : found->second;
        };
        EXPECT_EQ(platform::SessionBusAddressToSet(lookup), row.expected);
    }
}

}  // namespace session_bus_test
}  // namespace vk
