// After each of the starbase screen's orders (defence posts, tech levels,
// the shipyard order, the mission, the supply sale, torpedoes and fighters,
// the ship build order built or not) every figure the screen shows is the
// one the records hold: defence, damage, fighters, the four tech levels and
// their bars, the four minerals, the money and the supplies. An order that
// takes minerals shows the minerals left, not the stock before it. The
// planet's other open windows (the mineral report on it and the survey)
// follow each of those orders too, the planet screen closed or open.
#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "planets/planet_detail.h"
#include "planets/survey_report.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/frmSurvey.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/message_box.h"
#include "shell/shell_state.h"
#include "ships/ui/frmFcode.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/base_fixture.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmMakeTorp.h"
#include "starbases/ui/frmSbase.h"
#include "store/record_access.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace base_screen_figures_test {

// The number a label shows, its group separators and words left out
// ("MC:  1,480" is 1480, " 280 kT" is 280); nothing when it shows none.
std::optional<std::int64_t> Shown(const platform::Label& label) {
    std::string digits;
    bool negative = false;
    for (char c : platform::ToAnsi(label.Caption())) {
        if (c >= '0' && c <= '9') digits += c;
        else if (c == '-' && digits.empty()) negative = true;
    }
    if (digits.empty()) return std::nullopt;
    const std::int64_t value = std::stoll(digits);
    return negative ? -value : value;
}

const PlanetRecord& Planet() { return CurrentRecords().WorkPlanet; }
const StarbaseRecord& Base() { return CurrentRecords().WorkBase; }

// A figure of the screen and the record field it shows.
struct Figure {
    const char* name;
    platform::Label* frmSbase::*label;
    std::function<std::int64_t()> stored;
};

std::vector<Figure> Figures() {
    return {
        {"defence", &frmSbase::lblDefense, [] { return Base().Defense; }},
        {"damage", &frmSbase::lblDamage, [] { return Base().Damage; }},
        {"fighters", &frmSbase::lblFighters, [] { return Base().Fighters; }},
        {"hull tech", &frmSbase::lblHtech, [] { return Base().HullTech; }},
        {"engine tech", &frmSbase::lblEtech, [] { return Base().EngineTech; }},
        {"beam tech", &frmSbase::lblWtech, [] { return Base().BeamTech; }},
        {"torpedo tech", &frmSbase::lblTtech, [] { return Base().TorpedoTech; }},
        {"neutronium", &frmSbase::lblEleN, [] { return Planet().Neutronium; }},
        {"duranium", &frmSbase::lblEleD, [] { return Planet().Duranium; }},
        {"tritanium", &frmSbase::lblEleT, [] { return Planet().Tritanium; }},
        {"molybdenum", &frmSbase::lblEleM, [] { return Planet().Molybdenum; }},
        {"money", &frmSbase::lblMoney, [] { return Planet().Megacredits; }},
        {"supplies", &frmSbase::lblEleS, [] { return Planet().Supplies; }},
    };
}

// An order as the player gives it on the screen, and the record field it changes.
struct Order {
    const char* name;
    std::function<void(frmSbase&)> give;
    std::function<std::int64_t()> changed;
};

void Answered(platform::MsgAnswer answer, const std::function<void()>& step) {
    test::ScriptedMsgBox answers({answer});
    step();
}

// Ten fighters and fifty torpedoes of type 2 in the ammunition window, closed by its Close.
void BuildAmmunition(frmSbase& screen) {
    test::WhenShown<frmMakeTorp>([](frmMakeTorp& w) {
        w.cmdB10->Press();
        Q_EMIT w.lblTorp(2)->Click();
        w.cmdB100->Press();
        w.cmdClose->Press();
    });
    test::TypeChar(screen, 'b');
}

// A ship of hull slot 2 with engines of type 5 built for it, and the
// supplies sold meanwhile on the starbase screen; the build order window
// checked while it is open, then its Build.
void OrderShip(frmSbase& screen, const std::function<void()>& whileComposing) {
    screen.cbBuildNew->Press();
    frmMakeShip& w = frmMakeShip::Default();
    Q_EMIT w.lblHull(2)->Click();
    test::WhenShown<frmMakeEng>([](frmMakeEng& factory) {
        factory.optE(5)->click();
        for (int i = 0; i < 2; ++i) test::TypeChar(factory, 'B');
        test::TypeChar(factory, 'g');
    });
    w.cmdMakeEngine->Press();
    test::WhenShown<frmPickEngine>([](frmPickEngine& picker) { picker.cmdType(5)->click(); });
    w.cmdEngine->Press();
    test::TypeChar(screen, '$');
    whileComposing();
    w.cmdBuild->click();
}

// An engine of type 5 built in the build order window, which stays open. An
// order under construction is cancelled first ("Build Another Ship Instead").
void ComposeAnEngine(frmSbase& screen) {
    if (Base().BuildOrder.HullSlot > 0)
        test::WhenShown<frmCancelShip>([](frmCancelShip& question) { question.cmdBuild->click(); });
    screen.cbBuildNew->Press();
    test::WhenShown<frmMakeEng>([](frmMakeEng& factory) {
        factory.optE(5)->click();
        test::TypeChar(factory, 'B');
        test::TypeChar(factory, 'g');
    });
    frmMakeShip::Default().cmdMakeEngine->Press();
}

// The engine, then the window's Do Not Build: the engine stays in the base's
// storage and the planet pays for it.
void OrderNoShip(frmSbase& screen) {
    ComposeAnEngine(screen);
    frmMakeShip::Default().cmdNoBuild->click();
}

// The starbase screen's orders; `whileComposing` runs while the ship build
// order window is open.
std::vector<Order> Orders(const std::function<void()>& whileComposing) {
    const auto yes = [](char key) {
        return [key](frmSbase& s) { Answered(platform::MsgAnswer::Yes, [&] { test::TypeChar(s, key); }); };
    };
    return {
        {"a defence post (1)", [](frmSbase& s) { test::TypeChar(s, '1'); }, [] { return Base().Defense; }},
        {"ten defence posts (0)", [](frmSbase& s) { test::TypeChar(s, '0'); }, [] { return Base().Defense; }},
        {"a hull tech level (h)", yes('h'), [] { return Base().HullTech; }},
        {"an engine tech level (e)", yes('e'), [] { return Base().EngineTech; }},
        {"a beam tech level (w)", yes('w'), [] { return Base().BeamTech; }},
        {"a torpedo tech level (t)", yes('t'), [] { return Base().TorpedoTech; }},
        {"a tech level by its bar",
         [](frmSbase& s) {
             Answered(platform::MsgAnswer::Yes, [&] { s.scrollEngines->SetValue(s.scrollEngines->Value() + 1); });
         },
         [] { return Base().EngineTech; }},
        {"the shipyard's recycle order",
         [](frmSbase& s) {
             auto pick = test::Override(&ships::PickShip, [](std::string_view, std::int16_t) {
                 return ships::ShipPick{test::kFreighter};
             });
             s.cbFixRecycle->SetListIndex(1);
             Q_EMIT s.cbFixRecycle->activated(1);
         },
         [] { return Base().ShipyardAction; }},
        {"the base's mission", [](frmSbase& s) { s.cbPrimOrder->SetListIndex(2); }, [] { return Base().Mission; }},
        {"the supply sale ($)", [](frmSbase& s) { test::TypeChar(s, '$'); }, [] { return Planet().Supplies; }},
        {"torpedoes and fighters (b)", BuildAmmunition, [] { return Base().Fighters; }},
        {"a ship build order", [whileComposing](frmSbase& s) { OrderShip(s, whileComposing); },
         [] { return Base().BuildOrder.HullSlot; }},
        {"a ship build order not built", OrderNoShip, [] { return Planet().Megacredits; }},
    };
}

class BaseScreenFigures : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void TearDown() override { Unload(); }

    // The race loaded with the starbase screen open on the home base (the
    // planet screen opened before it when `withPlanetScreen`).
    void Load(bool withPlanetScreen = false) {
        test::ResetProgramState();
        test::Universe universe = test::ShipBuildingUniverse();
        StarbaseRecord& home = universe.starbases[0];
        home.HullTech = home.BeamTech = home.TorpedoTech = 8;  // room for the tech orders
        universe.starbases[0].Damage = 7;
        universe.starbases[0].Defense = 20;
        universe.planets[0].Neutronium = 321;
        universe.planets[0].Supplies = 400;
        race = std::make_unique<test::CargoRace>(universe);
        test::SelectBase(test::kHome);
        if (withPlanetScreen) {
            planets::ShowPlanetScreen();
            test::ProcessEvents();
            ASSERT_TRUE(IsOpen(Screen::Planet));
        }
        starbases::ShowBaseScreen();
        test::ProcessEvents();
    }
    void Unload() {
        test::UnloadAllWindows();
        test::ProcessEvents();
        race.reset();
        test::ResetProgramState();
    }

    // Every figure the screen shows is the working records' (`when` names the moment).
    static void ExpectFiguresAsRecorded(const std::string& when) {
        const frmSbase& screen = frmSbase::Default();
        for (const Figure& figure : Figures())
            EXPECT_EQ(Shown(*(screen.*figure.label)), figure.stored()) << figure.name << ", " << when;
        const StarbaseRecord& base = Base();
        EXPECT_EQ(screen.scrollHulls->Value(), base.HullTech) << when;
        EXPECT_EQ(screen.scrollEngines->Value(), base.EngineTech) << when;
        EXPECT_EQ(screen.scrollWeapon->Value(), base.BeamTech) << when;
        EXPECT_EQ(screen.scrollTorpedoes->Value(), base.TorpedoTech) << when;
    }

    // The open mineral report on the planet shows the planet's figures as
    // `planet` holds them (`values`: those only), and the open survey its
    // four surface minerals.
    static void ExpectPlanetWindowsShow(const PlanetRecord& planet, const std::string& when,
                                        const std::vector<DetailValue>& values = AllDetailValues()) {
        ASSERT_TRUE(IsOpen(Screen::MineralDetect));
        const frmMDetect& report = frmMDetect::Default();
        ASSERT_EQ(report.DetectPlanetId, test::kHome);
        const DetailTexts expected = DescribeDetectedPlanet(planet);
        for (DetailValue v : values)
            EXPECT_EQ(report.Value(v).Caption().toStdString(), expected[v])
                << "the report's " << kDetailValueNames[v] << ", " << when;
        ASSERT_TRUE(IsOpen(Screen::Survey));
        const frmSurvey& survey = frmSurvey::Default();
        const SurveyMineral minerals[] = {SurveyMineral::Neutronium, SurveyMineral::Duranium, SurveyMineral::Tritanium,
                                          SurveyMineral::Molybdenum};
        for (std::size_t m = 0; m < kSurveyMinerals; ++m)
            EXPECT_EQ(Shown(*survey.minerals[m].surface), SurfaceAmount(planet, minerals[m]))
                << "the survey's mineral " << m << ", " << when;
    }

    static std::vector<DetailValue> AllDetailValues() {
        std::vector<DetailValue> all;
        for (std::size_t v = 0; v < kDetailValueCount; ++v) all.push_back(static_cast<DetailValue>(v));
        return all;
    }

    std::unique_ptr<test::CargoRace> race;
};

// Gives each order on the starbase screen, checks that it changed its
// field, then checks what `expect` checks.
void GiveEach(const std::vector<Order>& orders, const std::function<void(const Order&)>& expect) {
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        const std::int64_t before = order.changed();
        order.give(frmSbase::Default());
        test::ProcessEvents();
        EXPECT_NE(order.changed(), before) << "the order was given";
        expect(order);
    }
}

// The starbase screen's money and minerals are those of the ship build
// order's workspace.
void ExpectScreenShowsWorkspace() {
    const BuildWorkspace& w = CurrentShipBuildOrder().workspace();
    const frmSbase& screen = frmSbase::Default();
    EXPECT_EQ(Shown(*screen.lblMoney), w.Megacredits);
    EXPECT_EQ(Shown(*screen.lblEleD), w.Duranium);
    EXPECT_EQ(Shown(*screen.lblEleT), w.Tritanium);
    EXPECT_EQ(Shown(*screen.lblEleM), w.Molybdenum);
}

// The planet screen closed (as the player leaves it beside the starbase
// screen) and open: after each order of the starbase screen and its build
// windows, the open report and survey show what the planet now holds; while
// a ship is composed, what the order's workspace holds.
TEST_F(BaseScreenFigures, ThePlanetsOpenWindowsFollowEachOrder) {
    for (bool withPlanetScreen : {false, true}) {
        SCOPED_TRACE(withPlanetScreen ? "the planet screen open" : "the planet screen closed");
        Unload();
        Load(withPlanetScreen);
        if (HasFatalFailure()) return;
        planets::ShowSurvey();
        test::TypeChar(frmSbase::Default(), 'd');  // the report, on the base's planet
        test::ProcessEvents();
        ExpectPlanetWindowsShow(Planet(), "at the opening");
        const std::vector<Order> orders = Orders([] {
            const BuildWorkspace& w = CurrentShipBuildOrder().workspace();
            PlanetRecord composing = Planet();
            composing.Megacredits = w.Megacredits;
            composing.Duranium = w.Duranium;
            composing.Tritanium = w.Tritanium;
            composing.Molybdenum = w.Molybdenum;
            ExpectPlanetWindowsShow(composing, "while a ship is composed",
                                    {kDetailMegacredits, kDetailDuranium, kDetailTritanium, kDetailMolybdenum});
        });
        GiveEach(orders, [&](const Order& order) {
            ExpectPlanetWindowsShow(Planet(), std::string("after ") + order.name);
        });
    }
}

// The planet screen's supply sale ("$") while a ship is composed: the
// screen then shows what the order's workspace holds, the sale's money in it.
TEST_F(BaseScreenFigures, ThePlanetScreensSaleWhileAShipIsComposedShowsTheWorkspace) {
    Unload();
    Load(true);
    if (HasFatalFailure()) return;
    ComposeAnEngine(frmSbase::Default());
    ASSERT_EQ(OpenState(Screen::BuildOrder), ScreenState::Open);
    const BuildWorkspace& w = CurrentShipBuildOrder().workspace();
    const std::int32_t before = w.Megacredits;
    test::TypeChar(frmPlanet::Default(), '$');
    ASSERT_GT(w.Megacredits, before) << "the sale was made";
    ExpectScreenShowsWorkspace();
    EXPECT_EQ(Shown(*frmSbase::Default().lblEleS), Planet().Supplies);
    frmMakeShip::Default().cmdNoBuild->click();
    test::ProcessEvents();
    ExpectFiguresAsRecorded("after the order's Do Not Build");
}

// Every caption of the screen's labels.
std::vector<std::string> Captions(const frmSbase& screen) {
    std::vector<std::string> captions;
    for (const platform::Label* label : screen.findChildren<platform::Label*>())
        captions.push_back(label->objectName().toStdString() + " " + label->Caption().toStdString());
    return captions;
}

// The structures window opened beside the screen (the planet screen's
// structures button): its sale and its Undo show on the screen, every
// caption as the screen's refresh shows it.
TEST_F(BaseScreenFigures, TheStructuresWindowsSaleAndUndoShowOnTheScreen) {
    Unload();
    Load(true);
    if (HasFatalFailure()) return;
    QTest::mouseClick(frmPlanet::Default().cmdB, Qt::LeftButton);
    test::ProcessEvents();
    ASSERT_TRUE(frmBuild::IsLoaded() && frmBuild::Default().isVisible());
    frmBuild& structures = frmBuild::Default();
    frmSbase& screen = frmSbase::Default();
    for (platform::CommandButton* button : {structures.cmdSell10, structures.cmdUndo}) {
        const std::string name = button->objectName().toStdString();
        SCOPED_TRACE(name);
        const std::int32_t supplies = Planet().Supplies;
        QTest::mouseClick(button, Qt::LeftButton);
        test::ProcessEvents();
        ASSERT_NE(Planet().Supplies, supplies) << "the order was given";
        ExpectFiguresAsRecorded("after " + name);
        const std::vector<std::string> followed = Captions(screen);
        starbases::RefreshBaseScreen();
        EXPECT_EQ(followed, Captions(screen));
    }
}

// The planet's friendly code given on the starbase screen ("f", the code
// typed over the one shown, Return): the open planet screen shows it at once.
TEST_F(BaseScreenFigures, TheCodeGivenOnTheStarbaseScreenShowsOnThePlanetScreen) {
    Unload();
    Load(true);
    if (HasFatalFailure()) return;
    const std::string before = Planet().FriendlyCode;
    test::WhenShown<frmFcode>([](frmFcode& dialog) {
        test::ActivateWindow(dialog);
        test::PressKey(dialog, Qt::Key_End);
        test::PressKey(dialog, Qt::Key_Home, Qt::ShiftModifier);
        for (char c : std::string("q9z")) test::TypeChar(dialog, c);
        test::PressKey(dialog, Qt::Key_Return);
    });
    test::TypeChar(frmSbase::Default(), 'f');
    test::ProcessEvents();
    ASSERT_NE(Planet().FriendlyCode, before) << "the code was given";
    EXPECT_EQ(frmPlanet::Default().lblFcode->Caption().toStdString(), " " + Planet().FriendlyCode);
}

TEST_F(BaseScreenFigures, EveryFigureIsTheRecordsAfterEachOrder) {
    const std::vector<Order> orders = Orders([] {
        // Meanwhile the screen shows what the order's workspace holds.
        ExpectScreenShowsWorkspace();
    });
    ExpectFiguresAsRecorded("at the opening");
    GiveEach(orders, [](const Order& order) { ExpectFiguresAsRecorded(std::string("after ") + order.name); });
}

}  // namespace base_screen_figures_test
}  // namespace vk
