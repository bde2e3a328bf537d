// A window the player closes hands the activation back to the window it was
// opened from; closed as that activation comes, it is freed only once the
// activation has been handled, also where the activated window's handler
// lets events run (the system holds on to the window that had the focus
// until then). A window closed by the player hands the activation to the
// window it was opened from, not to the one the player worked in last.
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

class frmWorkedIn : public platform::FormClass<frmWorkedIn> {
public:
    frmWorkedIn() : FormClass(QStringLiteral("frmWorkedIn")) { resize(160, 100); }
};

std::string ActiveName() {
    const QWidget* active = QApplication::activeWindow();
    return active ? active->objectName().toStdString() : "none";
}

struct Closing {
    const char* what;
    std::function<void(platform::Form&)> close;
};

// The opener shown, another window shown and worked in, the opener worked
// in again and a window opened from it; the player works in the other
// window meanwhile, comes back and closes the opened window.
TEST(ActivationReturn, AWindowClosedByThePlayerLeavesItsOpenerActiveNotTheWindowWorkedInMeanwhile) {
    const Closing closings[] = {
        {"its Close button", [](platform::Form& w) { w.Unload(); }},
        {"its close box", [](platform::Form& w) { w.close(); }},
        {"hidden, as a question answered", [](platform::Form& w) { w.Hide(); }},
    };
    for (const Closing& c : closings) {
        SCOPED_TRACE(c.what);
        frmPumpsOnActivate& opener = frmPumpsOnActivate::Default();
        frmWorkedIn& other = frmWorkedIn::Default();
        opener.Show();
        ASSERT_TRUE(test::ActivateWindow(opener));
        other.Show();
        ASSERT_TRUE(test::ActivateWindow(other));
        ASSERT_TRUE(test::ActivateWindow(opener));
        frmOpenedFrom& opened = frmOpenedFrom::Default();
        opened.Show();
        ASSERT_TRUE(test::ActivateWindow(opened));
        ASSERT_TRUE(test::ActivateWindow(other));
        ASSERT_TRUE(test::ActivateWindow(opened));
        c.close(opened);
        EXPECT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == &opener; }))
            << "active: " << ActiveName();
        frmOpenedFrom::UnloadDefault();
        frmWorkedIn::UnloadDefault();
        frmPumpsOnActivate::UnloadDefault();
        test::ProcessEvents();
    }
}

}  // namespace vk::activation_return_ui_test
