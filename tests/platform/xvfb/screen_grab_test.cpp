// A real X window on the virtual X server: shown, painted and grabbed back.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include "platform/form.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

class frmGrabProbe : public platform::FormClass<frmGrabProbe> {
public:
    frmGrabProbe() : FormClass("frmGrabProbe") {}
};

TEST(ScreenGrab, AShownWindowPaintsItsBackColourOnTheScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    auto& form = frmGrabProbe::Default();
    form.SetBackColor(QColor(0, 0, 255));
    form.resize(200, 150);
    form.Show();
    ASSERT_TRUE(test::WaitFor([&] { return form.isVisible(); }));
    test::WaitFor([] { return false; }, 300);  // let the window manager-less server map and paint it
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(form.winId()).toImage();
    EXPECT_EQ(shot.pixelColor(100, 75), QColor(0, 0, 255));
    form.Unload();
}

}  // namespace
}  // namespace vk
