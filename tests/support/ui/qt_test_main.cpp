// Entry point of the window tests: one offscreen QApplication for all tests,
// a home folder of their own, no D-Bus session bus started where none runs,
// the C library's numbers as the program has them, and a drawing that went
// nowhere failing the test that made it.
#include <QApplication>
#include <QString>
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

// Qt's painter warns of a drawing it did not make: a second painter on an
// image that is being painted, a call on a painter that never began. The
// test that made it fails, named with the first such warning (one lost
// drawing makes many); every message still goes on to Qt's handler.
QtMessageHandler qtMessageHandler = nullptr;
const ::testing::TestInfo* failedForLostDrawing = nullptr;

void FailOnLostDrawing(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (message.startsWith(QLatin1String("QPainter::")) && (!test || test != failedForLostDrawing)) {
        failedForLostDrawing = test;
        ADD_FAILURE() << "a drawing went nowhere: " << message.toStdString();
    }
    if (qtMessageHandler) qtMessageHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const TestHome home;
    vk::platform::StartNoSessionBus();
    QApplication app(argc, argv);
    qtMessageHandler = qInstallMessageHandler(FailOnLostDrawing);
    vk::platform::UseCNumbers();
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
