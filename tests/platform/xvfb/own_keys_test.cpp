// Under a window manager, a window that itself holds the keyboard focus (no
// control of it takes the focus, as on the star chart) sees its own keys once
// the window manager has made it the active window, after another window of
// the program had the focus.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/form.h"
#include "support/ui/own_keys_probe.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace own_keys_test {

// The window that had the focus before, with a text box holding it.
class frmFocusBefore : public platform::FormClass<frmFocusBefore> {
public:
    frmFocusBefore() : FormClass(QStringLiteral("frmFocusBefore")) {
        resize(240, 160);
        txtTyped = new platform::TextBox(this, QStringLiteral("txtTyped"));
        txtTyped->setGeometry(10, 10, 100, 20);
    }
    platform::TextBox* txtTyped;
};

TEST(OwnKeys, AWindowThatHoldsTheFocusItselfSeesItsOwnKeys) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    frmFocusBefore& before = frmFocusBefore::Default();
    before.Show();
    ASSERT_TRUE(test::ActivateWindow(before));
    before.txtTyped->setFocus();
    test::ExpectTheWindowSeesItsOwnKeys();
    EXPECT_TRUE(before.txtTyped->Text().isEmpty()) << "no key went to the window that had the focus before";
    before.Unload();
    test::ProcessEvents();
}

}  // namespace own_keys_test
}  // namespace vk
