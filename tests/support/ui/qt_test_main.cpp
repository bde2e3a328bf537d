// Entry point of the window tests: one offscreen QApplication for all tests,
// a home folder of their own, and no D-Bus session bus started where none
// runs.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/session_bus.h"

namespace {

// A fresh home folder for the tests while it lives (removed at the end), so
// that nothing they run (the program and the folder for its sockets among
// others) touches the real one.
class TestHome {
public:
    TestHome() {
        const char* temp = std::getenv("TMPDIR");
        std::string folder = std::string(temp && temp[0] == '/' ? temp : "/tmp") + "/vorkand-home-XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) {
            std::fprintf(stderr, "cannot make a home folder for the tests in %s\n", folder.c_str());
            std::exit(1);
        }
        path_ = folder;
        setenv("HOME", folder.c_str(), 1);
        unsetenv("XDG_STATE_HOME");
    }
    ~TestHome() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

private:
    std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const TestHome home;
    vk::platform::StartNoSessionBus();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
