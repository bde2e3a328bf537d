// The coordinate dialog as it first opens lists every planet, whether or
// not it is ever made active (another program may hold the activation).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include "ships/ui/frmXY.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/records.h"
#include "support/ui/window_catalogue.h"
#include "support/ui/window_helpers.h"

namespace vk::coordinate_dialog_opening_test {

// While it lives and is on, the dialog's windows are never made active.
class ActivationWithheld : public QObject {
public:
    explicit ActivationWithheld(bool on) : on_(on) { qApp->installEventFilter(this); }
    ~ActivationWithheld() override { qApp->removeEventFilter(this); }
    ActivationWithheld(const ActivationWithheld&) = delete;
    ActivationWithheld& operator=(const ActivationWithheld&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        return on_ && event->type() == QEvent::WindowActivate && watched->objectName() == QLatin1String("frmXY");
    }

private:
    bool on_;
};

TEST(CoordinateDialogOpening, ListsEveryPlanetAtItsFirstOpening) {
    test::DemoRace demo;
    for (const bool withheld : {true, false}) {
        SCOPED_TRACE(withheld ? "never made active" : "made active");
        demo.Load();
        const ActivationWithheld activation(withheld);
        int lines = -1;
        test::WhenFormShown("frmXY", [&lines](platform::Form& dialog) {
            test::ProcessEvents();
            lines = frmXY::Default().lstPlanet->ListCount();
            dialog.close();
        }, true);
        EXPECT_EQ(ships::AskCoordinates(), std::nullopt);
        test::CancelPendingSteps();
        EXPECT_EQ(lines, kMaxPlanetId);
    }
}

}  // namespace vk::coordinate_dialog_opening_test
