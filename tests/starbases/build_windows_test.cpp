// What the ship-building windows show: the build order window's hull slots
// and design labels, the component pickers' lists and choices, and the
// factories' figures, gauges and enabled Build buttons.
#include "starbases/build_windows.h"

#include <gtest/gtest.h>

#include "support/spec_builder.h"

namespace vk {
namespace {

// Checks what the ship-building windows would show by comparing the view structures that the
// Describe functions return. The fixture sets three hull slots and a planet with ample money and
// minerals; a test then changes stock, money or specs and describes the window again. Slots and
// component types count from 1, while stock arrays and view rows count from 0, so type 3 is row 2
// and stock entry 2. BuildComponent spends from the same workspace, so the order of building and
// describing matters.
class BuildWindowsTest : public ::testing::Test {
protected:
    BuildWindowsTest() : specs(test::SpecFileSet::Standard().asTables()) {
        // Slot 1: a two-engine beam hull with 4 mounts; slot 2: a carrier;
        // slot 3: a one-engine torpedo hull of tech 6; slot 4 empty.
        specs.TrueHullTable = {};
        specs.TrueHullTable[1] = 11;
        specs.TrueHullTable[2] = 12;
        specs.TrueHullTable[3] = 13;
        HullSpec& cruiser = specs.HullSpecTable[11];
        cruiser.Name = "CRUISER                       ";
        cruiser.EngineCount = 2;
        cruiser.BeamCount = 4;
        cruiser.TorpedoLaunchers = 0;
        cruiser.FighterBays = 0;
        cruiser.TechLevel = 2;
        cruiser.Cost = 100;
        cruiser.Tritanium = 10;
        cruiser.Duranium = 20;
        cruiser.Molybdenum = 30;
        HullSpec& carrier = specs.HullSpecTable[12];
        carrier.Name = "CARRIER                       ";
        carrier.EngineCount = 4;
        carrier.TorpedoLaunchers = 4;
        carrier.FighterBays = 2;
        carrier.TechLevel = 4;
        HullSpec& scout = specs.HullSpecTable[13];
        scout.EngineCount = 1;
        scout.TorpedoLaunchers = 1;
        scout.FighterBays = 0;
        scout.BeamCount = 0;
        scout.TechLevel = 6;
        base.Id = 10;
        base.HullTech = 5;
        base.EngineTech = base.BeamTech = base.TorpedoTech = 5;
        workspace.planetId = 10;
        workspace.Megacredits = 1000;
        workspace.Tritanium = workspace.Duranium = workspace.Molybdenum = 500;
    }

    SpecTables specs;
    StarbaseRecord base;
    BuildWorkspace workspace;
};

// A label holds the caption, the text colour and the background colour, which is 7 for the
// selected slot. The caption drops the trailing blanks of the table name. An empty slot gives no
// caption and no text colour rather than blank ones, so a caller can leave its control as it is.
TEST_F(BuildWindowsTest, OrderHullSlotsByTechAndStorage) {
    workspace.HullStock[0] = 1;
    const auto slots = DescribeOrderHullSlots(workspace, base.HullTech, 1, specs);
    EXPECT_EQ(slots[0], (HullSlotLabel{"CRUISER", 10, 7}));  // in storage, selected
    EXPECT_EQ(slots[1], (HullSlotLabel{"CARRIER", 6, 0}));   // none in storage
    EXPECT_EQ(slots[2].foreColour, 8);                       // beyond the hull tech
    EXPECT_EQ(slots[3], (HullSlotLabel{std::nullopt, std::nullopt, 0}));  // empty slot: untouched
    EXPECT_EQ(BuildWindowRacePicture(1), 21);
    EXPECT_EQ(BuildWindowRacePicture(11), 151);
    EXPECT_EQ(BuildWindowRacePicture(12), 0);
    EXPECT_EQ(HullPictureOfSlot(1, specs), specs.HullSpecTable[11].PictureNumber);
    EXPECT_EQ(HullPictureOfSlot(4, specs), 0);
}

// A hull at exactly the base's hull tech counts as within it in both hull
// lists; only a hull above it is dark grey (8). The order window then tells
// storage (10 light green, else 6 brown), the factory what the planet pays
// for (10, else 12 light red).
TEST_F(BuildWindowsTest, HullsAtTheBaseTechAreWithinItInBothLists) {
    struct Row {
        std::int16_t techLevel, stock;
        int orderColour, factoryColour;
    };
    // Stock moves the order window between 10 and 6 but leaves the factory at 10. Above the tech
    // both show 8, whatever the stock.
    const Row rows[] = {
        {4, 1, 10, 10}, {5, 1, 10, 10}, {6, 1, 8, 8},  // below, at and above tech 5, one in storage
        {4, 0, 6, 10},  {5, 0, 6, 10},  {6, 0, 8, 8},  // the same with none in storage
    };
    // The rows are written for tech 5, so a changed fixture stops here instead of failing row by
    // row.
    ASSERT_EQ(base.HullTech, 5);
    specs.TrueHullTable = {};
    for (int slot = 1; slot <= static_cast<int>(std::size(rows)); ++slot) {
        const Row& row = rows[slot - 1];
        const int hull = 20 + slot;
        specs.TrueHullTable[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(hull);
        // Hulls 21 to 26 are copies of the cruiser that differ in tech alone. They cost 100 and
        // the planet has 1000, so money does not decide the factory's colours here.
        specs.HullSpecTable[static_cast<std::size_t>(hull)] = specs.HullSpecTable[11];
        specs.HullSpecTable[static_cast<std::size_t>(hull)].TechLevel = row.techLevel;
        workspace.HullStock[static_cast<std::size_t>(slot - 1)] = row.stock;
    }
    const auto order = DescribeOrderHullSlots(workspace, base.HullTech, 0, specs);
    const HullFactoryView factory = DescribeHullFactory(2, workspace, base.HullTech, specs);
    for (int slot = 1; slot <= static_cast<int>(std::size(rows)); ++slot) {
        const auto at = static_cast<std::size_t>(slot - 1);
        EXPECT_EQ(order[at].foreColour, rows[at].orderColour) << "order window, slot " << slot;
        EXPECT_EQ(factory.slots[at].foreColour, rows[at].factoryColour) << "hull factory, slot " << slot;
    }
    EXPECT_TRUE(factory.buildEnabled) << "a hull at the base's tech can be built";
    EXPECT_FALSE(DescribeHullFactory(3, workspace, base.HullTech, specs).buildEnabled);
}

TEST_F(BuildWindowsTest, DesignLabels) {
    ShipDesignView none = DescribeShipDesign({}, workspace, specs);
    EXPECT_EQ(none.hullName, "No Hull Selected");
    EXPECT_EQ(none.mass, "---");
    EXPECT_EQ(none.engineCount, "---");
    EXPECT_EQ(none.hullCountVisible, false);
    EXPECT_FALSE(none.engineEnabled || none.beamEnabled || none.torpedoEnabled || none.buildEnabled);
    EXPECT_TRUE(none.torpedoVisible);

    workspace.HullStock[0] = 1;
    // Without parts the labels ask for what the hull has room for: the plural Needs Engines for
    // two, Needed for beams, and nothing for torpedoes, because the cruiser has no tubes.
    ShipDesignView v = DescribeShipDesign({1, 0, 0, 0, 0, 0}, workspace, specs);
    EXPECT_EQ(v.hullName, "CRUISER                       ");
    EXPECT_EQ(v.hullCount, " 1 hull in storage");
    EXPECT_EQ(v.hullCountVisible, true);
    EXPECT_EQ(v.engineCount, "2");
    EXPECT_EQ(v.maxBeam, " 4");
    EXPECT_EQ(v.maxTube, " 0");
    EXPECT_EQ(v.engine, "Needs Engines");
    EXPECT_EQ(v.beam, "Needed");
    EXPECT_EQ(v.torpedo, "");
    EXPECT_TRUE(v.beamEnabled);
    EXPECT_FALSE(v.torpedoEnabled);
    EXPECT_FALSE(v.buildEnabled);

    // The choice lists slot, engine type, beam type and count, then tube count before tube type.
    // The 2 in front of the engine name comes from the hull, which fixes the number of engines.
    v = DescribeShipDesign({1, 7, 3, 4, 0, 0}, workspace, specs);
    EXPECT_EQ(v.engine, " 2 " + specs.EngineSpecTable[7].Name);
    EXPECT_EQ(v.beam, " 4 " + specs.BeamSpecTable[3].Name);
    EXPECT_TRUE(v.buildEnabled);

    workspace.HullStock[1] = 3;
    // The choice holds two tubes of type 5, yet the carrier's two bays decide the label. Visible
    // and enabled are separate flags: torpedoVisible turns false while torpedoEnabled stays true.
    v = DescribeShipDesign({2, 0, 0, 0, 2, 5}, workspace, specs);
    EXPECT_EQ(v.hullCount, " 3 hulls in storage");
    EXPECT_FALSE(v.torpedoVisible);  // bays win over tubes
    EXPECT_TRUE(v.torpedoEnabled);
    EXPECT_EQ(v.torpedo, " 2 Fighter Bays");
    specs.HullSpecTable[12].FighterBays = 1;
    EXPECT_EQ(DescribeShipDesign({2, 0, 0, 0, 0, 0}, workspace, specs).torpedo, " 1 Fighter Bay");

    v = DescribeShipDesign({3, 0, 0, 0, 2, 5}, workspace, specs);
    EXPECT_EQ(v.engine, "Needs Engine");
    EXPECT_EQ(v.torpedo, " 2 " + specs.TorpedoSpecTable[5].Name);
    EXPECT_FALSE(v.beamEnabled);
    EXPECT_EQ(v.beam, "");
    // A hull slot without a hull shows no hull.
    EXPECT_EQ(DescribeShipDesign({4, 1, 1, 1, 1, 1}, workspace, specs).hullName, "No Hull Selected");
}

TEST_F(BuildWindowsTest, BeamPickerAddMaxAndAddOne) {
    workspace.BeamStock[1] = 2;
    workspace.BeamStock[2] = 3;
    // With Add Max one click takes as many as fit and are in storage: the cruiser has 4 mounts and
    // type 2 has 2 in stock, so the count is 2. The returned value is the finished choice.
    PickerState state{1};
    EXPECT_EQ(ClickPickerType(PickerKind::Beam, state, 2, workspace, specs), (PickerResult{2, 2}));

    PickerState one{1};
    // Without Add Max a click adds one and returns nothing, since the choice is still open;
    // ClosePicker hands it over. Five clicks stop at 3, the stock of type 3, below the 4 mounts.
    // Changing to type 2 starts again at 1, and a type without stock leaves the choice alone.
    one.addMax = false;
    for (int click = 0; click < 5; ++click) EXPECT_EQ(ClickPickerType(PickerKind::Beam, one, 3, workspace, specs), std::nullopt);
    EXPECT_EQ(one.chosenCount, 3);
    ClickPickerType(PickerKind::Beam, one, 2, workspace, specs);
    EXPECT_EQ(one.chosenType, 2);
    EXPECT_EQ(one.chosenCount, 1);
    EXPECT_EQ(ClosePicker(PickerKind::Beam, one), (PickerResult{2, 1}));
    EXPECT_EQ(ClickPickerType(PickerKind::Beam, one, 5, workspace, specs), std::nullopt);  // none in storage
    EXPECT_EQ(one.chosenType, 2);
    EXPECT_EQ(ClosePicker(PickerKind::Beam, PickerState{1}), PickerResult{});
}

TEST_F(BuildWindowsTest, PickerRowsFollowStorageTechAndMoney) {
    std::vector<ComponentPickerRow> rows = DescribePicker(PickerKind::Beam, workspace, base, specs, 1);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].typeCaption, specs.BeamSpecTable[1].Name);
    EXPECT_EQ(rows[0].stock, "0");
    EXPECT_FALSE(rows[0].typeEnabled);
    EXPECT_TRUE(rows[4].buildEnabled);   // tech 5
    EXPECT_FALSE(rows[5].buildEnabled);  // tech 6
    EXPECT_EQ(rows[0].stockColour, std::nullopt);

    // Building one enables its type; types the workspace can no longer pay are disabled.
    ASSERT_EQ(BuildComponent(workspace, ComponentKind::Beam, 1, specs, base.BeamTech), BuildOutcome::Built);
    // Six megacredits pay for type 2 at exactly 6 but not for type 3 at 9. Type 1 can be chosen
    // because one is in storage, which is separate from being able to build more.
    workspace.Megacredits = 6;
    rows = DescribePicker(PickerKind::Beam, workspace, base, specs, 1);
    EXPECT_TRUE(rows[0].typeEnabled);
    EXPECT_EQ(rows[0].stock, "1");
    EXPECT_TRUE(rows[1].buildEnabled);   // costs 6
    EXPECT_FALSE(rows[2].buildEnabled);  // costs 9

    // Two engines for the cruiser: one in storage is red and cannot be chosen.
    workspace.Megacredits = 1000;
    // Engines are taken as a full set for the hull. One of type 3 is short of the cruiser's two,
    // so the click returns nothing; the second one, built below, makes the type selectable.
    workspace.EngineStock[2] = 1;
    PickerState engines{1};
    rows = DescribePicker(PickerKind::Engine, workspace, base, specs, 1);
    EXPECT_EQ(rows[2].stockColour, 12);
    EXPECT_FALSE(rows[2].typeEnabled);
    EXPECT_EQ(ClickPickerType(PickerKind::Engine, engines, 3, workspace, specs), std::nullopt);
    ASSERT_EQ(BuildComponent(workspace, ComponentKind::Engine, 3, specs, base.EngineTech), BuildOutcome::Built);
    rows = DescribePicker(PickerKind::Engine, workspace, base, specs, 1);
    EXPECT_EQ(rows[2].stockColour, 10);
    // The count stays 0 because the hull fixes the number of engines. The click already delivers
    // the choice, so closing this picker afterwards gives an empty result.
    EXPECT_EQ(ClickPickerType(PickerKind::Engine, engines, 3, workspace, specs), (PickerResult{3, 0}));
    EXPECT_EQ(ClosePicker(PickerKind::Engine, engines), PickerResult{});

    // An engine that cannot be paid leaves the cheaper ones after it alone.
    specs.EngineSpecTable[1].Cost = 5000;
    rows = DescribePicker(PickerKind::Engine, workspace, base, specs, 1);
    EXPECT_FALSE(rows[0].buildEnabled);
    EXPECT_TRUE(rows[1].buildEnabled);

    // Tubes: Add Max is preset.
    workspace.LauncherStock[0] = 5;
    // Slot 3 has one tube, so 1 of the 5 launchers in storage is taken.
    PickerState tubes{3};
    EXPECT_EQ(ClickPickerType(PickerKind::Tube, tubes, 1, workspace, specs), (PickerResult{1, 1}));
    EXPECT_EQ(PickerCaption(PickerKind::Tube), "Torpedo Tubes");
    EXPECT_EQ(PickerBuildSound(PickerKind::Beam), 5);
    EXPECT_EQ(HullLimit(PickerKind::Engine, 4, specs), 0);
}

TEST_F(BuildWindowsTest, HullFactory) {
    // Set to exactly the cruiser's price, to show that equal amounts suffice and that one build
    // brings the planet down to zero.
    workspace.Megacredits = 100;
    workspace.Tritanium = 10;
    workspace.Duranium = 20;
    workspace.Molybdenum = 30;
    HullFactoryView v = DescribeHullFactory(1, workspace, base.HullTech, specs);
    EXPECT_EQ(v.name, "CRUISER                       ");
    EXPECT_EQ(v.engines, "Two");
    EXPECT_EQ(v.tech, " 2");
    EXPECT_EQ(v.cost, " 100 mc");
    EXPECT_EQ(v.duranium, " 20 kt");
    EXPECT_EQ(v.planet.megacredits, " 100 mc");
    EXPECT_EQ(v.planet.molybdenum, " 30 kt");
    EXPECT_EQ(v.main, " 4 beam weapons");
    EXPECT_EQ(v.aux, " No aux weapon");
    EXPECT_EQ(v.store, "0");
    EXPECT_EQ(v.slots[0].foreColour, 10);
    EXPECT_EQ(v.slots[0].backColour, 7);
    EXPECT_TRUE(v.buildEnabled);

    // Exactly the cost of one hull: built once, then light red and disabled.
    ASSERT_EQ(BuildComponent(workspace, ComponentKind::Hull, 1, specs, base.HullTech), BuildOutcome::Built);
    // The view does not follow the workspace, so it is described again after the build. Tech 2 is
    // still within 5; the 12 comes from the spent resources.
    v = DescribeHullFactory(1, workspace, base.HullTech, specs);
    EXPECT_EQ(v.store, "1");
    EXPECT_EQ(v.slots[0].foreColour, 12);
    EXPECT_FALSE(v.buildEnabled);

    // A carrier shows its bays, not its tubes; a hull beyond the tech is grey with Build disabled.
    workspace.Megacredits = workspace.Tritanium = workspace.Duranium = workspace.Molybdenum = 5000;
    v = DescribeHullFactory(2, workspace, base.HullTech, specs);
    EXPECT_EQ(v.aux, " 2 fighter bays");
    EXPECT_EQ(v.slots[1].backColour, 7);
    EXPECT_EQ(v.slots[0].backColour, 0);
    v = DescribeHullFactory(3, workspace, base.HullTech, specs);
    EXPECT_EQ(v.slots[2].foreColour, 8);
    EXPECT_FALSE(v.buildEnabled);
    EXPECT_EQ(v.aux, " 1 torp tube");
    EXPECT_EQ(v.main, " No main Weapon");
    // The number words reach ten; 0 and 11 give an empty text.
    EXPECT_EQ(EngineCountWord(10), "Ten");
    EXPECT_EQ(EngineCountWord(11), "");
    EXPECT_EQ(EngineCountWord(0), "");
}

TEST_F(BuildWindowsTest, EngineFactoryGauges) {
    EngineSpec& e = specs.EngineSpecTable[2];
    e.FuelUse[4] = 750;
    e.FuelUse[0] = 250;
    e.FuelUse[8] = 200000;
    const EngineFactoryView v = DescribeEngineFactory(2, workspace, base.EngineTech, specs);
    // The gauge values fit a division by 500 with halves going to the even number: 750 gives 1.5
    // and shows 2, 250 gives 0.5 and shows 0, 1250 gives 2.5 and shows 2. By that scale 200000
    // would be 400. A negative use shows 0.
    EXPECT_EQ(v.gauges[4], 2);
    EXPECT_EQ(v.gauges[0], 0);
    EXPECT_EQ(v.gauges[8], 150);  // beyond the scale: held at its top
    EXPECT_EQ(v.options[0].caption, specs.EngineSpecTable[1].Name + " ");
    EXPECT_TRUE(v.options[4].enabled);
    EXPECT_FALSE(v.options[5].enabled);
    EXPECT_EQ(v.figures.cost, "10");
    EXPECT_EQ(v.planet.megacredits, "1000");
    EXPECT_TRUE(v.buildEnabled);
    EXPECT_EQ(FuelGauge(-400), 0);
    EXPECT_EQ(FuelGauge(1250), 2);
}

TEST_F(BuildWindowsTest, WeaponFactory) {
    workspace.LauncherStock[3] = 2;
    // Type 0 means that nothing is selected: the figures are empty and Build is off, but the
    // options still show stock and tech. The stock has a leading blank here and none once type 4
    // is selected.
    WeaponFactoryView v = DescribeWeaponFactory(WeaponMode::Tubes, 0, workspace, base, specs);
    EXPECT_EQ(v.caption, "Build Torpedo Tubes");
    EXPECT_EQ(v.figures, ComponentFigures{});
    EXPECT_FALSE(v.buildEnabled);
    EXPECT_EQ(v.options[3].stock, " 2");
    EXPECT_EQ(v.options[3].caption, specs.TorpedoSpecTable[4].Name + "  ");
    EXPECT_FALSE(v.options[5].enabled);
    v = DescribeWeaponFactory(WeaponMode::Tubes, 4, workspace, base, specs);
    EXPECT_EQ(v.figures.cost, "8");  // the launcher cost, not the torpedo cost
    EXPECT_EQ(v.figures.kill, "16");
    EXPECT_EQ(v.options[3].stock, "2");
    EXPECT_TRUE(v.buildEnabled);
    // The mode picks the spec table, so the number 3 now means a beam type.
    v = DescribeWeaponFactory(WeaponMode::Beams, 3, workspace, base, specs);
    EXPECT_EQ(v.caption, "Build Beam Weapons");
    EXPECT_EQ(v.figures.destroy, "12");
    EXPECT_EQ(v.figures.name, specs.BeamSpecTable[3].Name);
}

}  // namespace
}  // namespace vk
