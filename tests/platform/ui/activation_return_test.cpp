// A window the player closes hands the activation back to the window it was
// opened from; closed as that activation comes, it is freed only once the
// activation has been handled, also where the activated window's handler
// lets events run (the system holds on to the window that had the focus
// until then).
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "platform/form.h"
#include "platform/main_loop_queue.h"
#include "support/ui/window_helpers.h"

namespace vk::activation_return_ui_test {

// A window whose activation draws it again and lets events run, as a window
// that lays itself out again when activated does.
class frmPumpsOnActivate : public platform::FormClass<frmPumpsOnActivate> {
public:
    frmPumpsOnActivate() : FormClass(QStringLiteral("frmPumpsOnActivate")) { resize(200, 120); }
    int activations = 0;

protected:
    void Form_Activate() override {
        ++activations;
        update();
        platform::RunPendingEvents();
    }
};

class frmOpenedFrom : public platform::FormClass<frmOpenedFrom> {
public:
    frmOpenedFrom() : FormClass(QStringLiteral("frmOpenedFrom")) { resize(160, 100); }
};

TEST(ActivationReturn, AWindowUnloadedByThePlayerLeavesItsOpenerActiveAndIsFreedAfterThatActivation) {
    frmPumpsOnActivate& from = frmPumpsOnActivate::Default();
    from.Show();
    ASSERT_TRUE(test::ActivateWindow(from));
    frmOpenedFrom& opened = frmOpenedFrom::Default();
    opened.Show();
    ASSERT_TRUE(test::ActivateWindow(opened));
    const int before = from.activations;
    const QPointer<frmOpenedFrom> unloaded(&opened);
    opened.Unload();  // as its Close button does
    EXPECT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == &from; }));
    EXPECT_EQ(from.activations, before + 1);
    test::ProcessEvents();
    EXPECT_TRUE(unloaded.isNull()) << "freed once the activation has been handled";
    from.Unload();
    test::ProcessEvents();
}

}  // namespace vk::activation_return_ui_test
