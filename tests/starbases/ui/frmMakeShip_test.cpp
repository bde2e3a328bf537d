// The ship build order window reached from the starbase screen and driven as
// a player drives it: hull slots, the part pickers and factories by buttons
// and keys, Undo All, Build Ship and Do Not Build, the keep-or-replace
// dialog, and the order reaching the files and the compiled turn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "shell/shell_state.h"
#include "shell/ui/window_placement.h"
#include "starbases/base_fixture.h"
#include "starbases/build_windows.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/number_text.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

std::string MakeShipText(const platform::Label* label) { return platform::ToAnsi(label->Caption()); }
QColor Fore(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
QColor Back(const QWidget* w) { return w->palette().color(QPalette::Window); }
// "#rrggbb", so that a failed comparison names the colours.
std::string ColourName(const QColor& c) { return c.name().toStdString(); }

void Click(platform::Label* label) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(label, &release);
}

void Key(platform::Form& form, char c) { test::TypeChar(form, c); }

using test::WhenShown;

class BuildOrderWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        for (auto unload : {&frmMakeShip::UnloadDefault, &frmSbase::UnloadDefault}) unload(platform::UnloadMode::Code);
        test::ProcessEvents();
        race.reset();
        test::ResetProgramState();
    }

    // The starbase screen's "Build Ship" button on the home base.
    frmMakeShip& Open(const test::Universe& universe = test::ShipBuildingUniverse()) {
        race = std::make_unique<test::CargoRace>(universe);
        test::SelectBase(test::kHome);
        starbases::ShowBaseScreen();
        frmSbase::Default().cbBuildNew->Press();
        return frmMakeShip::Default();
    }

    const std::filesystem::path& game() const { return race->game(); }
    static const SpecTables& Specs() { return CurrentSpecTables(); }
    static const BuildWorkspace& Workspace() { return CurrentShipBuildOrder().workspace(); }

    std::unique_ptr<test::CargoRace> race;
};

TEST_F(BuildOrderWindowTest, OpensFromTheStarbaseScreenWithTheSlotsAndNoHull) {
    frmMakeShip& w = Open();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.Caption(), "Build Starships");
    EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Open);
    EXPECT_EQ(LoadedScreenWindow(Screen::BuildOrder), &w);  // the exit sequence finds it
    EXPECT_EQ(MakeShipText(w.lblHullName), "No Hull Selected");
    EXPECT_EQ(MakeShipText(w.lblMass), "---");
    EXPECT_TRUE(w.lblHullCount->isHidden());
    EXPECT_FALSE(w.cmdBuild->isEnabled());
    EXPECT_FALSE(w.cmdEngine->isEnabled());
    const auto slots = DescribeOrderHullSlots(Workspace(), 10, 0, Specs());
    for (int s = 1; s <= kTrueHullSlots; ++s) {
        const auto& slot = slots[static_cast<std::size_t>(s - 1)];
        if (slot.caption) {
            EXPECT_EQ(MakeShipText(w.lblHull(s)), *slot.caption) << s;
        }
        if (slot.foreColour) {
            EXPECT_EQ(Fore(w.lblHull(s)), platform::ConsoleColor(*slot.foreColour)) << s;
        }
    }
    EXPECT_EQ(Fore(w.lblHull(2)), platform::ConsoleColor(10));  // two in storage

    // A slot without a hull in storage cannot be chosen; slot 2 can.
    ASSERT_EQ(Workspace().HullStock[2], 0);
    if (TrueHullOf(Specs(), 3) > 0) {
        Click(w.lblHull(3));
        EXPECT_EQ(CurrentShipBuildOrder().choice().SelectedSlot, 0);
    }
    Click(w.lblHull(2));
    EXPECT_EQ(CurrentShipBuildOrder().choice().SelectedSlot, 2);
    EXPECT_EQ(Back(w.lblHull(2)), platform::ConsoleColor(7));
    EXPECT_EQ(MakeShipText(w.lblHullCount), " 2 hulls in storage");
    EXPECT_EQ(MakeShipText(w.lblHullName), HullSpecOf(Specs(), TrueHullOf(Specs(), 2)).Name);
    EXPECT_TRUE(w.cmdEngine->isEnabled());
    EXPECT_FALSE(w.cmdBuild->isEnabled());
    EXPECT_EQ(MakeShipText(w.lblEngine), HullLimit(PickerKind::Engine, 2, Specs()) < 2 ? "Needs Engine" : "Needs Engines");
}

// Hulls below, at and above the base's hull tech of 10, with and without one
// in storage: only a hull above the tech is dark grey (8), in the order
// window and in the hull factory; one at the tech is built and chosen.
TEST_F(BuildOrderWindowTest, AHullAtTheBaseTechIsColouredAsWithinIt) {
    struct Row {
        std::int16_t techLevel, stock;
        int orderColour, factoryColour;  // 10 light green, 6 brown, 8 dark grey
    };
    const Row rows[] = {
        {9, 1, 10, 10}, {10, 1, 10, 10}, {11, 1, 8, 8},
        {9, 0, 6, 10},  {10, 0, 6, 10},  {11, 0, 8, 8},
    };
    constexpr int kSlots = static_cast<int>(std::size(rows));
    test::Universe universe = test::ShipBuildingUniverse();
    ASSERT_EQ(universe.starbases[0].HullTech, 10);
    for (int slot = 1; slot <= kSlots; ++slot) {
        const Row& row = rows[slot - 1];
        universe.spec.trueHulls[test::kCargoRace][slot] = static_cast<std::int16_t>(slot);  // hull number = slot
        universe.spec.hulls[static_cast<std::size_t>(slot)].TechLevel = row.techLevel;
        universe.starbases[0].HullStock[static_cast<std::size_t>(slot - 1)] = row.stock;
    }
    frmMakeShip& w = Open(universe);
    for (int slot = 1; slot <= kSlots; ++slot)
        EXPECT_EQ(ColourName(Fore(w.lblHull(slot))), ColourName(platform::ConsoleColor(rows[slot - 1].orderColour)))
            << "order window, slot " << slot;

    WhenShown<frmMakeHull>([&](frmMakeHull& factory) {
        for (int slot = 1; slot <= kSlots; ++slot)
            EXPECT_EQ(ColourName(Fore(factory.lblHull(slot))),
                      ColourName(platform::ConsoleColor(rows[slot - 1].factoryColour)))
                << "hull factory, slot " << slot;
        Click(factory.lblHull(5));  // at the tech, none in storage
        EXPECT_TRUE(factory.cmdBuild->isEnabled());
        Key(factory, 'b');
        Key(factory, 'g');
    });
    w.cmdMakeHull->Press();
    EXPECT_EQ(Workspace().HullStock[4], 1);
    EXPECT_EQ(ColourName(Fore(w.lblHull(5))), ColourName(platform::ConsoleColor(10)));
    Click(w.lblHull(2));  // at the tech, in storage: chosen
    EXPECT_EQ(CurrentShipBuildOrder().choice().SelectedSlot, 2);
    Click(w.lblHull(3));  // above the tech: refused
    EXPECT_EQ(CurrentShipBuildOrder().choice().SelectedSlot, 2);
}

// The whole order from the window: engines built in the factory, chosen in
// the picker, beams added one by one, Build Ship; the seven words reach the
// base file and the compiled turn and the engines are paid.
TEST_F(BuildOrderWindowTest, BuildShipWritesTheOrderThatReachesTheTurn) {
    frmMakeShip& w = Open();
    Click(w.lblHull(2));
    const int engines = HullLimit(PickerKind::Engine, 2, Specs());
    const int beams = std::min(2, HullLimit(PickerKind::Beam, 2, Specs()));
    ASSERT_GE(beams, 1);
    const std::int32_t engineCost = EngineSpecOf(Specs(), 5).Cost;

    WhenShown<frmMakeEng>([engines](frmMakeEng& factory) {
        EXPECT_EQ(factory.Caption(), "Build Engines");
        factory.optE(5)->click();
        EXPECT_EQ(factory.SelectedEngine, 5);
        for (int i = 0; i < engines; ++i) Key(factory, 'B');
        Key(factory, 'g');
    });
    w.cmdMakeEngine->Press();
    EXPECT_FALSE(frmMakeEng::IsLoaded());
    EXPECT_EQ(Workspace().EngineStock[4], engines);
    EXPECT_EQ(Workspace().Megacredits, 20000 - engines * engineCost);

    WhenShown<frmPickEngine>([](frmPickEngine& picker) {
        EXPECT_EQ(picker.Caption(), "Engines");
        EXPECT_EQ(Fore(picker.lblN(5)), platform::ConsoleColor(10));
        picker.cmdType(5)->click();
    });
    w.cmdEngine->Press();
    EXPECT_FALSE(frmPickEngine::IsLoaded());
    EXPECT_TRUE(w.cmdBuild->isEnabled());
    EXPECT_EQ(MakeShipText(w.lblEngine), StrForm(engines) + " " + EngineSpecOf(Specs(), 5).Name);

    WhenShown<frmPickBeam>([beams](frmPickBeam& picker) {
        Key(picker, 'o');
        for (int i = 0; i < 5; ++i) picker.cmdType(1)->click();
        EXPECT_EQ(MakeShipText(picker.lblCount), PlainForm(beams));  // stops at the stock and the mounts
        Key(picker, 'g');
    });
    w.cmdBeam->Press();
    EXPECT_EQ(CurrentShipBuildOrder().choice().OrderBeamCount, beams);

    // Nothing is written while the window is open.
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).EngineStock[4], 0);
    w.cmdBuild->click();
    EXPECT_FALSE(frmMakeShip::IsLoaded());
    EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Unloaded);
    const StarbaseRecord onDisk = test::BaseOnDisk(game(), test::kHome);
    EXPECT_EQ(onDisk.BuildOrder, (StarbaseBuildOrder{2, 5, 1, static_cast<std::int16_t>(beams), 0, 0, 0}));
    EXPECT_EQ(onDisk.EngineStock[4], engines);
    EXPECT_EQ(test::PlanetOnDisk(game(), test::kHome).Megacredits, 20000 - engines * engineCost);
    EXPECT_FALSE(MakeShipText(frmSbase::Default().lbHull).empty());  // the starbase screen shows the order

    ASSERT_TRUE(frmSbase::UnloadDefault());
    race->leave();
    const test::DecodedTurn turn = test::CompileCargoTurn(game());
    const test::DecodedCommand* command =
        test::FindCommand(turn, static_cast<int>(TurnCode::BaseSetBuildOrder), test::kHome);
    ASSERT_NE(command, nullptr);
    const int words[] = {2, 5, 1, beams, 0, 0, 0};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(test::PayloadInt16(command->payload, 2 * i), words[i]) << i;
}

// An order under construction: "c", the close box and Continue keep it with
// nothing written; "b" then Do Not Build writes the seven words as 0.
TEST_F(BuildOrderWindowTest, KeepingOrReplacingTheOrderUnderConstruction) {
    test::Universe universe = test::ShipBuildingUniverse();
    universe.starbases[0].BuildOrder = {1, 2, 0, 0, 0, 0, 0};
    const std::vector<std::function<void(frmCancelShip&)>> keeps = {
        [](frmCancelShip& d) { Key(d, 'C'); },
        [](frmCancelShip& d) { d.close(); },
        [](frmCancelShip& d) { d.cmdContinue->click(); },
    };
    race = std::make_unique<test::CargoRace>(universe);
    test::SelectBase(test::kHome);
    starbases::ShowBaseScreen();
    const Bytes before = test::BaseBytesOnDisk(game(), test::kHome);
    for (const auto& keep : keeps) {
        WhenShown<frmCancelShip>([keep](frmCancelShip& d) {
            EXPECT_EQ(d.Caption(), "Warning");
            EXPECT_EQ(MakeShipText(d.lblShip), "Hull Type: " + HullSpecOf(CurrentSpecTables(), TrueHullOf(CurrentSpecTables(), 1)).Name);
            keep(d);
        });
        frmSbase::Default().cbBuildNew->Press();
        EXPECT_FALSE(frmMakeShip::IsLoaded());
        EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Unloaded);
        EXPECT_EQ(CurrentRecords().WorkBase.BuildOrder.HullSlot, 1);
    }
    starbases::CloseBuildOrderWindow();
    EXPECT_EQ(test::BaseBytesOnDisk(game(), test::kHome), before);

    WhenShown<frmCancelShip>([](frmCancelShip& d) { Key(d, 'b'); });
    frmSbase::Default().cbBuildNew->Press();
    ASSERT_TRUE(frmMakeShip::IsLoaded());
    EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Open);
    frmMakeShip::Default().cmdNoBuild->click();
    EXPECT_FALSE(frmMakeShip::IsLoaded());
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).BuildOrder, StarbaseBuildOrder{});
}

// Parts built in the factories and pickers: Undo All takes them back without
// writing; Do Not Build keeps what was paid for; the close box commits too.
TEST_F(BuildOrderWindowTest, UndoAllDoNotBuildAndTheCloseBox) {
    frmMakeShip& w = Open();
    const BuildWorkspace opened = Workspace();
    WhenShown<frmMakeHull>([](frmMakeHull& factory) {
        EXPECT_EQ(factory.Caption(), "Build Hull");
        EXPECT_EQ(factory.SelectedSlot, 1);
        Click(factory.lblHull(2));
        EXPECT_EQ(Back(factory.lblHull(2)), platform::ConsoleColor(7));
        factory.cmdBuild->click();
        Key(factory, 'b');
        EXPECT_EQ(MakeShipText(factory.lblStore), "4");
        factory.cmdClose->click();
    });
    w.cmdMakeHull->Press();
    EXPECT_EQ(Workspace().HullStock[1], 4);
    EXPECT_EQ(MakeShipText(w.lblHull(2)), Trim(HullSpecOf(Specs(), TrueHullOf(Specs(), 2)).Name));

    race->sounds.clear();
    w.cmdUndo->click();
    EXPECT_EQ(Workspace(), opened);
    EXPECT_EQ(race->sounds, std::vector<int>{12});
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).HullStock[1], 2);

    WhenShown<frmMakeWeap>([](frmMakeWeap& factory) {
        EXPECT_EQ(factory.Caption(), "Build Torpedo Tubes");
        Key(factory, 'b');  // no type yet: nothing
        EXPECT_EQ(Workspace().LauncherStock[0], 0);
        factory.optW(1)->click();
        EXPECT_EQ(MakeShipText(factory.lblCost), PlainForm(TorpedoSpecOf(CurrentSpecTables(), 1).LauncherCost));
        Key(factory, 'b');
        EXPECT_EQ(MakeShipText(factory.lblN(1)), "1");
        Key(factory, 'g');
    });
    w.cmdMakeTorp->Press();
    const std::int32_t tube = TorpedoSpecOf(Specs(), 1).LauncherCost;
    EXPECT_EQ(Workspace().Megacredits, 20000 - tube);
    w.cmdNoBuild->click();
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).LauncherStock[0], 1);
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).BuildOrder, StarbaseBuildOrder{});
    EXPECT_EQ(test::PlanetOnDisk(game(), test::kHome).Megacredits, 20000 - tube);

    // The close box commits as well.
    frmSbase::Default().cbBuildNew->Press();
    WhenShown<frmPickBeam>([](frmPickBeam& picker) {
        picker.cmdBuild(1)->click();
        EXPECT_EQ(MakeShipText(picker.lblN(1)), "3");
        picker.close();
    });
    Click(frmMakeShip::Default().lblHull(2));
    frmMakeShip::Default().cmdBeam->Press();
    EXPECT_EQ(MakeShipText(frmMakeShip::Default().lblBeam), "Needed");  // closed without a choice
    frmMakeShip::Default().close();
    EXPECT_FALSE(frmMakeShip::IsLoaded());
    EXPECT_EQ(test::BaseOnDisk(game(), test::kHome).BeamStock[0], 3);
}

// A stock at the 16-bit limit is not raised and nothing is paid; the engine
// factory's gauges show the selected engine's fuel use.
TEST_F(BuildOrderWindowTest, StockLimitAndFuelGauges) {
    test::Universe universe = test::ShipBuildingUniverse();
    universe.starbases[0].EngineStock[0] = kStockLimit;
    frmMakeShip& w = Open(universe);
    WhenShown<frmMakeEng>([](frmMakeEng& factory) {
        EXPECT_EQ(factory.SelectedEngine, 1);
        const EngineSpec& e = EngineSpecOf(CurrentSpecTables(), 1);
        for (int warp = 1; warp <= 9; ++warp)
            EXPECT_EQ(factory.gagW(warp)->Value(), FuelGauge(e.FuelUse[static_cast<std::size_t>(warp - 1)])) << warp;
        Key(factory, 'b');
        EXPECT_EQ(MakeShipText(factory.lblN(1)), PlainForm(kStockLimit));
        Key(factory, 'g');
    });
    w.cmdMakeEngine->Press();
    EXPECT_EQ(Workspace().EngineStock[0], kStockLimit);
    EXPECT_EQ(Workspace().Megacredits, 20000);
}

// The engine picker for a hull needing more engines than stored: red and not
// choosable until built; the tube picker takes the most at once (Add Max is
// preset), one per click after "o".
TEST_F(BuildOrderWindowTest, PickerColoursBuildsAndAddModes) {
    test::Universe universe = test::ShipBuildingUniverse();
    universe.starbases[0].LauncherStock[0] = 3;
    frmMakeShip& w = Open(universe);
    Click(w.lblHull(2));
    const int engines = HullLimit(PickerKind::Engine, 2, Specs());
    const int tubes = HullLimit(PickerKind::Tube, 2, Specs());
    if (engines >= 1) {
        WhenShown<frmPickEngine>([engines](frmPickEngine& picker) {
            EXPECT_EQ(Fore(picker.lblN(5)), platform::ConsoleColor(12));
            EXPECT_FALSE(picker.cmdType(5)->isEnabled());
            for (int i = 0; i < engines; ++i) picker.cmdBuild(5)->click();
            EXPECT_EQ(Fore(picker.lblN(5)), platform::ConsoleColor(10));
            EXPECT_TRUE(picker.cmdType(5)->isEnabled());
            Key(picker, 'g');  // closed without a choice
        });
        w.cmdEngine->Press();
        EXPECT_EQ(Workspace().EngineStock[4], engines);
        EXPECT_EQ(race->sounds.back(), 7);
        EXPECT_EQ(CurrentShipBuildOrder().choice().OrderEngine, 0);
        EXPECT_FALSE(w.cmdBuild->isEnabled());
    }
    if (tubes >= 1 && w.cmdTorp->isVisible()) {
        WhenShown<frmPickTorp>([](frmPickTorp& picker) {
            EXPECT_TRUE(picker.optMax->Value());
            picker.cmdType(1)->click();
        });
        w.cmdTorp->Press();
        EXPECT_EQ(CurrentShipBuildOrder().choice().OrderTorpedoCount, std::min(3, tubes));
        WhenShown<frmPickTorp>([](frmPickTorp& picker) {
            Key(picker, 'o');
            picker.cmdType(1)->click();
            EXPECT_EQ(MakeShipText(picker.lblCount), "1");
            picker.cmdClose->click();
        });
        w.cmdTorp->Press();
        EXPECT_EQ(CurrentShipBuildOrder().choice().OrderTorpedoCount, 1);
    }
}

}  // namespace
}  // namespace vk
