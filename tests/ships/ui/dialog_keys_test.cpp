// Return and Escape pressed through each dialog as a player presses them:
// Return presses the dialog's default button (or the button that has the
// focus), Escape acts as Cancel or the close box wherever the dialog gives it
// no meaning of its own. Each row opens one dialog the way its callers do,
// presses the keys once it is active and reads the dialog's answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_view.h"
#include "chart/ui/frmPickOBJ.h"
#include "chart/ui/frmPlotMineral.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/form.h"
#include "shell/shell_state.h"
#include "shell/ui/frmFPath.h"
#include "shell/ui/shell_ops.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmSBMission.h"
#include "store/record_access.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace dialog_keys_test {

struct Press {
    Qt::Key key;
    QString text;
};
const Press kReturn{Qt::Key_Return, QStringLiteral("\r")};
const Press kEscape{Qt::Key_Escape, QStringLiteral("\x1b")};
const Press kTab{Qt::Key_Tab, QStringLiteral("\t")};
Press Typed(char c) { return {Qt::Key_unknown, QString(QLatin1Char(c))}; }

std::string Shown(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "nothing"; }
template <class N>
std::string Shown(const std::optional<N>& number) {
    return number ? std::to_string(*number) : "nothing";
}

platform::Form* ShownForm(const QString& name) {
    for (platform::Form* form : platform::LoadedForms())
        if (form->objectName() == name && form->isVisible()) return form;
    return nullptr;
}

// A dialog its callers show modally and read through the program's state.
template <class Dialog>
std::string ShownModally() {
    Dialog::Default().Show(platform::ShowMode::Modal);
    Dialog::UnloadDefault();
    return "closed";
}

// A window that is not modal: shown, then waited for until the keys (or the
// close box after them) have closed it.
std::string UntilClosed(const char* form, const std::function<void()>& show) {
    show();
    const bool closed = test::WaitFor([form] { return ShownForm(QString::fromLatin1(form)) == nullptr; });
    return closed ? "closed" : "open";
}

// The planet (with its starbase, when it has one) and the ship orbiting it
// become current, as the planet and starbase screens leave them.
void AtPlanet(std::int16_t planetId, std::int16_t shipId = 0) {
    planets::MakePlanetCurrent(planetId);
    if (shipId == 0) return;
    CurrentRecords().CurrentShipId = shipId;
    ships::RefreshShipScreen();
}

// The order under construction of planet 10's starbase.
std::string AskAboutOrder() {
    AtPlanet(10);
    CurrentRecords().WorkBase.BuildOrder.HullSlot = 1;
    return AskAboutExistingOrder() == ExistingOrderAnswer::Keep ? "keep" : "replace";
}

std::string PickEngine() {
    AtPlanet(10);
    return std::to_string(PickComponent(PickerKind::Engine, 1).type);
}

// Whether the planet is ordered a starbase once the dialog is closed.
std::string FoundStarbase() {
    AtPlanet(30);
    starbases::ShowStarbaseFounding();
    return std::to_string(CurrentRecords().WorkPlanet.BuildBase);
}

struct DialogCase {
    const char* what;
    const char* form;
    std::function<std::string()> ask;  // shows the dialog as its callers do; its answer as text
    std::vector<Press> keys;
    std::string answer;
    bool staysOpen = false;  // the keys leave it open: its close box ends it then
};

class DialogKeys : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(test::Universe::Small(3));
        CurrentRecords().CurrentShipId = 0;  // the refresh takes the highest own ship
        ships::RefreshShipScreen();
    }
    void TearDown() override {
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

private:
    std::unique_ptr<test::LoadedUniverse> loaded_;
};

TEST_F(DialogKeys, ReturnAndEscapeThroughEachDialog) {
    const std::vector<DialogCase> cases = {
        {"number: Return", "frmGetInt", [] { return Shown(shell::AskNumber("How many?")); },
         {Typed('4'), Typed('2'), kReturn}, "42"},
        {"number: Escape answers as Return", "frmGetInt", [] { return Shown(shell::AskNumber("How many?")); },
         {Typed('7'), kEscape}, "7"},
        {"number: typing replaces the number shown", "frmGetInt", [] { return Shown(shell::AskNumber("Warp?", 5)); },
         {Typed('7'), kReturn}, "7"},
        {"number: Escape answers the number shown", "frmGetInt", [] { return Shown(shell::AskNumber("Warp?", 5)); },
         {kEscape}, "5"},
        {"text: Return", "frmGetStr", [] { return Shown(shell::AskText("Name?", "Nomad", 20)); },
         {kReturn}, "\"Nomad\""},
        {"text: Escape is Cancel", "frmGetStr", [] { return Shown(shell::AskText("Name?", "Nomad", 20)); },
         {Typed('x'), kEscape}, "nothing"},
        {"password: Escape is Cancel", "frmNewPass",
         [] { return std::to_string(static_cast<int>(shell::AskNewPassword())); }, {kEscape}, "0"},
        {"warning: Return on its button", "frmWarning", [] { shell::ShowWarningWindow("Careful"); return std::string("closed"); },
         {kReturn}, "closed"},
        {"warning: Escape", "frmWarning", [] { shell::ShowWarningWindow("Careful"); return std::string("closed"); },
         {kEscape}, "closed"},
        {"friendly code: Return", "frmFcode",
         [] { return Shown(ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", nullptr)); }, {kReturn}, "\"abc\""},
        {"friendly code: Return on the focused Cancel", "frmFcode",
         [] { return Shown(ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", nullptr)); }, {kTab, kTab, kReturn},
         "nothing"},
        {"friendly code: Return on the focused Help", "frmFcode",
         [] { return Shown(ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", nullptr)); }, {kTab, kReturn},
         "nothing", true},
        {"friendly code: Escape types a blank", "frmFcode",
         [] { return Shown(ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", nullptr)); }, {kEscape}, "nothing",
         true},
        {"coordinates: the third Return closes", "frmXY",
         [] {
             const auto point = ships::AskCoordinates();
             return point ? std::to_string(point->x) + "," + std::to_string(point->y) : "nothing";
         },
         {Typed('1'), Typed('0'), Typed('0'), kReturn, Typed('2'), Typed('0'), Typed('0'), kReturn, kReturn}, "100,200"},
        {"coordinates: Escape is Cancel", "frmXY",
         [] { return ships::AskCoordinates() ? "a point" : "nothing"; }, {Typed('1'), kEscape}, "nothing"},
        {"mission: Escape chooses nothing", "frmMIssion",
         [] {
             const auto answer = ships::AskMission();
             return answer ? "mission " + std::to_string(answer->mission) : "nothing";
         },
         {kEscape}, "nothing"},
        {"primary enemy: Escape chooses nothing", "frmPEnemy", [] { return Shown(ships::AskPrimaryEnemy()); },
         {kEscape}, "nothing"},
        {"primary enemy: another key chooses none", "frmPEnemy", [] { return Shown(ships::AskPrimaryEnemy()); },
         {Typed('x')}, "0"},
        {"password: Return takes the entry, then its confirmation", "frmNewPass",
         [] { return std::to_string(static_cast<int>(shell::AskNewPassword())); },
         {Typed('a'), Typed('b'), kReturn, Typed('a'), Typed('b'), kReturn}, "1"},
        {"folder: Escape closes as its close box, choosing no folder", "frmFPath",
         [] {
             Shell().Dialog.PickedId = 1;
             ShownModally<frmFPath>();
             return std::to_string(Shell().Dialog.PickedId);
         },
         {kEscape}, "1"},
        {"object picker: Return chooses as OK", "frmPickOBJ", [] { return ShownModally<frmPickOBJ>(); }, {kReturn},
         "closed"},
        {"object picker: Escape closes as Close", "frmPickOBJ", [] { return ShownModally<frmPickOBJ>(); },
         {kEscape}, "closed"},
        {"resource plot: Escape closes as its close box, computing nothing", "frmPlotMineral",
         [] {
             ShownModally<frmPlotMineral>();
             return std::to_string(CurrentChart().plot.PlotMode);
         },
         {kEscape}, "9"},
        {"map options: Escape closes as its close box", "frmOptionMap",
         [] { return UntilClosed("frmOptionMap", [] { shell::ShowMapOptions(); }); }, {kEscape}, "closed"},
        {"colours: Escape closes as its close box", "frmColor",
         [] { return UntilClosed("frmColor", [] { shell::ShowColourPalette(shell::PaletteFor::MapOptions); }); },
         {kEscape}, "closed"},
        {"planet friendly code: Return", "frmFcode",
         [] { return Shown(ships::AskFriendlyCode(ships::CodeFor::Planet, "abc", nullptr)); }, {kReturn}, "\"abc\""},
        {"order under construction: Return on the focused Continue", "frmCancelShip", AskAboutOrder, {kReturn},
         "keep"},
        {"order under construction: Escape keeps it", "frmCancelShip", AskAboutOrder, {kEscape}, "keep"},
        {"engine picker: Escape is its Close", "frmPickEngine", PickEngine, {kEscape}, "0"},
        {"hull factory: Escape is its Close", "frmMakeHull", [] { AtPlanet(10); ShowHullFactory(); return std::string("closed"); },
         {kEscape}, "closed"},
        {"torpedo building: Escape as the close box", "frmMakeTorp",
         [] { AtPlanet(10); starbases::ShowAmmunitionBuilding(); return std::string("closed"); }, {kEscape}, "closed"},
        {"starbase founding: Escape is Cancel", "frmBuildSB", FoundStarbase, {kEscape}, "0"},
        {"starbase mission: Escape chooses nothing", "frmSBMission", [] { AtPlanet(10); return Shown(AskBaseMission()); },
         {kEscape}, "nothing"},
        {"loading fighters: Escape as the close box", "frmLoadTorp",
         [] {
             AtPlanet(10, 5);
             CurrentRecords().WorkShip.FighterBays = 2;  // a carrier orbiting the base
             starbases::ShowLoadTorpedoes();
             return std::string("closed");
         },
         {kEscape}, "closed"},
        {"planet transporter: Escape as the close box", "frmPTrans",
         [] {
             AtPlanet(10, 5);
             ships::ShowPlanetTransporter();
             return std::to_string(static_cast<int>(OpenState(Screen::PlanetTransfer)));
         },
         {kEscape}, "0"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        bool stayedOpen = false;
        test::WhenActivated(QString::fromLatin1(c.form), [&c, &stayedOpen] {
            test::ProcessEvents();  // what the activation set off (a box selecting its text) has run
            for (const Press& press : c.keys) {
                platform::Form* form = ShownForm(QString::fromLatin1(c.form));
                if (!form) break;
                test::TypeKey(*form, press.key, press.text);
                test::ProcessEvents();
            }
            if (platform::Form* form = ShownForm(QString::fromLatin1(c.form))) {
                stayedOpen = true;
                form->close();  // the close box
            }
        });
        EXPECT_EQ(c.ask(), c.answer);
        EXPECT_EQ(stayedOpen, c.staysOpen);
        // A dialog that only hid itself is unloaded: the next row opens it anew.
        for (platform::Form* form : platform::LoadedForms())
            if (form->objectName() == QLatin1String(c.form)) form->Unload();
        test::ProcessEvents();
    }
}

}  // namespace dialog_keys_test
}  // namespace vk
