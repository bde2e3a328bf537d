// Entry point of the window tests: one offscreen QApplication for all tests,
// a home folder of their own, no D-Bus session bus started where none runs,
// and the C library's numbers as the program has them.
#include <QApplication>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/c_numbers.h"
#include "platform/session_bus.h"
#include "support/temp_dir.h"

namespace {

// A fresh home folder for the tests while it lives (removed at the end, or
// by a later run when the tests end without unwinding), the user's alone,
// so that nothing they run (the program and the folder for its sockets
// among others) touches the real one.
class TestHome {
public:
    TestHome() {
        try {
            path_ = vk::test::MakeTestFolder("home");
        } catch (const std::exception& error) {
            std::fprintf(stderr, "cannot make a home folder for the tests: %s\n", error.what());
            std::exit(1);
        }
        ::chmod(path_.c_str(), 0700);
        setenv("HOME", path_.c_str(), 1);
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
    vk::platform::UseCNumbers();
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
