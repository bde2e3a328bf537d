/*
 * Carries out the race load's window steps on the race list, the race window, the tool bar and
 * whichever screens are loaded. InstallRaceLoadView hands the load a shared view, and the load
 * works through the RaceLoadView interface. The view has no state of its own and looks the windows
 * up at each call.
 */
#include "shell/ui/race_load_view.h"

#include <memory>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/message_box.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "store/race_load.h"

namespace vk {

namespace {

using namespace platform;

class WindowRaceLoadView : public RaceLoadView {
public:
    void hideRaceList() override {
        if (frmRacePick::IsLoaded()) frmRacePick::Default().Hide();
    }
    void showRaceWindow() override { frmRace::Default().Show(); }
    void showRaceSummary() override { shell::ShowRaceSummary(); }
    // The race window's screen buttons, and the tool bar's with them.
    void enableScreenButtons(bool planet, bool ship, bool base) override {
        // Both windows get the same three flags so that their buttons agree; the base button is
        // cmdBase on one and cmdSBase on the other.
        frmRace& race = frmRace::Default();
        frmbutbar& bar = frmbutbar::Default();
        race.cmdPlanet->setEnabled(planet);
        bar.cmdPlanet->setEnabled(planet);
        race.cmdShip->setEnabled(ship);
        bar.cmdShip->setEnabled(ship);
        race.cmdBase->setEnabled(base);
        bar.cmdSBase->setEnabled(base);
    }
    void focusRaceWindow() override {
        frmRace& race = frmRace::Default();
        // raise() only changes the stacking order; activateWindow() is what asks for the keyboard
        // focus.
        race.raise();
        race.activateWindow();
    }
    void setScreenBackColour(std::int32_t colour) override {
        const QColor back = ColorFromValue(colour);
        for (const Screen screen : {Screen::Ship, Screen::Planet, Screen::Starbase}) {
            // A screen that is not loaded is passed over and gets no colour from this call.
            if (platform::Form* window = LoadedScreenWindow(screen)) window->SetBackColor(back);
        }
    }
    void showLoadFailure(const std::string& text) override {
        MsgBox(FromAnsi(text), MsgButtons::Ok, MsgIcon::Critical, QString::fromLatin1(kLoadFailureTitle));
    }
};

}  // namespace

std::shared_ptr<RaceLoadView> MakeWindowRaceLoadView() { return std::make_shared<WindowRaceLoadView>(); }

void InstallRaceLoadView() { SetRaceLoadView(MakeWindowRaceLoadView()); }

}  // namespace vk
