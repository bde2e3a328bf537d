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
    // Once the window manager-less server has mapped and painted it.
    const QImage shot = test::GrabWhen(form, [](const QImage& s) { return s.pixelColor(100, 75) == QColor(0, 0, 255); });
    EXPECT_EQ(shot.pixelColor(100, 75), QColor(0, 0, 255));
    form.Unload();
}

}  // namespace
}  // namespace vk
