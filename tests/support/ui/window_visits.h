// Visiting windows in the screenshot tests: the faults of a shown window once
// the window manager has framed and settled it, of a dialog shown modally, of
// a window shown and then closed, and a second start of the test program at
// a display scale of 1.5 on a 1920 x 1080 screen.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "platform/form.h"
#include "store/preferences.h"
#include "support/ui/layout_checks.h"
#include "support/ui/picture_buttons.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

// Set in the second start of a test program that visits at a display scale.
inline constexpr const char* kScaledRun = "VORKAND_SCALED_RUN";

inline bool InScaledRun() { return qEnvironmentVariableIsSet(kScaledRun); }

// At a display scale above 1, a window's frame in device pixels would not
// fit a 1920 x 1080 screen.
inline Faults TooLargeForFullHd(const QWidget& window) {
    const QRect frame = ActualFrame(window);
    const double ratio = window.devicePixelRatioF();
    if (ratio <= 1 || (frame.width() * ratio <= 1920.5 && frame.height() * ratio <= 1080.5)) return {};
    return {Name(window) + ": frame " + RectText(frame) + " at scale " + std::to_string(ratio) +
            " is larger than 1920x1080"};
}

// The layout faults of a shown window, the screen size it needs at a display
// scale, its picture buttons without a picture or a name, and whether it
// opened over `opener` when one is given.
inline Faults ShownWindowFaults(const QWidget& window, const QWidget* opener) {
    Faults faults = LayoutFaults(window);
    const auto add = [&](const Faults& more) { faults.insert(faults.end(), more.begin(), more.end()); };
    add(TooLargeForFullHd(window));
    add(PictureButtonFaults(window));
    if (opener) add(OpensOutsideParent(window, *opener));
    return faults;
}

// The faults of a shown window once the window manager has framed and
// settled it (a busy display server gives no false fault; a real one stays).
inline Faults Settled(const QWidget& window, const QWidget* opener = nullptr) {
    WaitForFrame(window);
    WaitFor([&] { return ShownWindowFaults(window, opener).empty(); });
    return ShownWindowFaults(window, opener);
}

// Faults that name a control get the window's name in front.
inline Faults Named(const QWidget& window, Faults faults) {
    const std::string name = Name(window);
    for (std::string& fault : faults)
        if (fault.rfind(name, 0) != 0) fault = name + " " + fault;
    return faults;
}

// A dialog shown modally by `show`: its faults are taken once it is active,
// then it is closed by its close box.
inline Faults DialogFaults(const char* form, const QWidget* opener, const std::function<void()>& show) {
    Faults faults;
    bool seen = false;
    WhenActivated(QString::fromLatin1(form), [&] {
        for (platform::Form* window : platform::LoadedForms()) {
            if (window->objectName() != QLatin1String(form) || !window->isVisible()) continue;
            seen = true;
            faults = Named(*window, Settled(*window, opener));
            window->close();
        }
    });
    show();
    ProcessEvents();
    if (!seen) faults.push_back(std::string(form) + ": never shown");
    return faults;
}

// Takes the faults a visit finds.
using Note = std::function<void(const Faults&)>;

// The faults of a window shown without waiting for it, opened by `opener`
// when it is a dialog; then it goes.
inline Faults WindowFaults(platform::Form& window, const QWidget* opener = nullptr) {
    Faults faults = Named(window, Settled(window, opener));
    if (!window.isVisible()) faults.push_back(Name(window) + ": never shown");
    window.Unload();
    ProcessEvents();
    return faults;
}

// Runs the one test `testName` ("Suite.Test") of this program again in a
// second start at a display scale of 1.5, on a virtual display of
// 1920 x 1080 (the scale is read when a program starts); the test passes
// when that run does.
inline void ExpectPassesAtDisplayScaleOneAndAHalf(const char* testName) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    env.insert(QString::fromLatin1(kScaledRun), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(VORKAND_SOURCE_DIR "/scripts/on-virtual-display.sh"),
              {QStringLiteral("1920x1080"), QCoreApplication::applicationFilePath(),
               QStringLiteral("--gtest_filter=") + QString::fromLatin1(testName)});
    ASSERT_TRUE(run.waitForFinished(600000));
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

inline constexpr int kLargeTextSize = 200;  // the "Large" end of the options' text-size bars

// Runs `visit` with every window's text size in the options at each of
// `percents`; the faults it noted, one line each with the size in front.
inline std::string VisitAtTextSizes(std::initializer_list<int> percents, const std::function<void(const Note&)>& visit) {
    std::string report;
    for (int percent : percents) {
        for (auto& size : CurrentPreferences().WindowScalePercents) size = static_cast<std::int16_t>(percent);
        visit([&](const Faults& faults) {
            for (const std::string& fault : faults) report += std::to_string(percent) + " %: " + fault + "\n";
        });
    }
    return report;
}

}  // namespace vk::test

// The two screenshot tests of a visiting fixture, whose VisitAll(percents)
// returns the faults it found: at the normal and Large text sizes, and (in a
// second start of the program) at a display scale of 1.5.
#define VORKAND_VISIT_AT_EACH_SIZE(Fixture)                                                              \
    TEST_F(Fixture, AtTheNormalAndTheLargeTextSize) {                                                    \
        if (::vk::test::InScaledRun()) GTEST_SKIP() << "the scaled run visits only at its scale";        \
        EXPECT_EQ(VisitAll({100, ::vk::test::kLargeTextSize}), "");                                      \
    }                                                                                                    \
    TEST_F(Fixture, AtADisplayScaleOfOneAndAHalf) {                                                      \
        if (!::vk::test::InScaledRun()) {                                                                \
            ::vk::test::ExpectPassesAtDisplayScaleOneAndAHalf(#Fixture ".AtADisplayScaleOfOneAndAHalf"); \
            return;                                                                                      \
        }                                                                                                \
        ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 1.5);                                                 \
        EXPECT_EQ(VisitAll({100}), "");                                                                  \
    }
