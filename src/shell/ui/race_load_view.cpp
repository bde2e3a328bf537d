#include "shell/ui/race_load_view.h"

#include <memory>

#include "planets/ui/frmPlanet.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/message_box.h"
#include "ships/ui/frmShip.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "starbases/ui/frmSbase.h"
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
    void showRaceSummary() override { frmRace::Default().ShowScores(); }
    void enableScreenButtons(bool planet, bool ship, bool base) override {
        frmRace& race = frmRace::Default();
        race.cmdPlanet->setEnabled(planet);
        race.cmdShip->setEnabled(ship);
        race.cmdBase->setEnabled(base);
    }
    void focusRaceWindow() override {
        frmRace& race = frmRace::Default();
        race.raise();
        race.activateWindow();
    }
    void setScreenBackColour(std::int32_t colour) override {
        const QColor back = ColorFromValue(colour);
        if (frmShip::IsLoaded()) frmShip::Default().SetBackColor(back);
        if (frmPlanet::IsLoaded()) frmPlanet::Default().SetBackColor(back);
        if (frmSbase::IsLoaded()) frmSbase::Default().SetBackColor(back);
    }
    void showLoadFailure(const std::string& text) override {
        MsgBox(FromAnsi(text), MsgButtons::Ok, MsgIcon::Critical, QString::fromLatin1(kLoadFailureTitle));
    }
};

}  // namespace

std::shared_ptr<RaceLoadView> MakeWindowRaceLoadView() { return std::make_shared<WindowRaceLoadView>(); }

void InstallRaceLoadView() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SetRaceLoadView(MakeWindowRaceLoadView());
}

}  // namespace vk
