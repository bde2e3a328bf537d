// What the ship-building windows show, worked out from the build workspace
// and the specification tables alone (no window): the build order window's
// hull slots and design labels, the keep-or-replace dialog's text, the
// component pickers' lists and their choice, and the factories' figures.
// Colours are console colour indexes; numbers are plain unless a text says
// it has a leading blank (the Str form).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "starbases/build_workspace.h"
#include "store/records.h"
#include "store/spec_tables.h"

namespace vk {

// --- the build order window -----------------------------------------------------------------

// The race picture of the window ("qrx" + number + ".bmp"); 0 for a player
// outside 1..11.
int BuildWindowRacePicture(int player);

// One hull slot label. A slot without a hull keeps its caption and fore
// colour (nothing); the back colour marks the selected slot (7) or not (0).
struct HullSlotLabel {
    std::optional<std::string> caption;
    std::optional<int> foreColour;
    int backColour = 0;
    bool operator==(const HullSlotLabel&) const = default;
};

// The build order window's slots: dark grey (8) above the base's hull tech,
// light green (10) with hulls in storage, brown (6) without.
std::array<HullSlotLabel, kTrueHullSlots> DescribeOrderHullSlots(const BuildWorkspace& workspace,
                                                                 std::int16_t hullTech, std::int16_t selectedSlot,
                                                                 const SpecTables& specs);

// The design labels and part buttons for the order being composed.
struct ShipDesignView {
    std::string hullName;                  // lblHullName
    std::string hullCount;                 // lblHullCount
    std::optional<bool> hullCountVisible;  // nothing = as it is
    std::string mass, maxFuel, maxCargo, maxTube, maxBeam, tech, engineCount;
    std::string engine, beam, torpedo;     // lblEngine, lblBeam, lblTorp
    bool engineEnabled = false, beamEnabled = false, torpedoEnabled = false;
    bool torpedoVisible = true;
    bool buildEnabled = false;             // cmdBuild
    bool operator==(const ShipDesignView&) const = default;
};
ShipDesignView DescribeShipDesign(const ShipOrderChoice& choice, const BuildWorkspace& workspace,
                                  const SpecTables& specs);

// The hull picture of a race hull slot; 0 for an empty slot.
int HullPictureOfSlot(int slot, const SpecTables& specs);

// The keep-or-replace dialog's line about the order under construction:
// "Hull Type: " and the ordered hull's 30-character name.
std::string ExistingOrderText(const StarbaseRecord& base, const SpecTables& specs);

// --- the component pickers ------------------------------------------------------------------

enum class PickerKind { Engine, Beam, Tube };

ComponentKind ComponentOf(PickerKind kind);
std::string_view PickerCaption(PickerKind kind);  // "Engines", "Beam Weapons", "Torpedo Tubes"
int PickerBuildSound(PickerKind kind);             // 7, 5, 13

// The most of a type the order's hull takes: its engines, beam mounts or
// torpedo launchers; 0 for a slot without a hull.
int HullLimit(PickerKind kind, int hullSlot, const SpecTables& specs);

struct ComponentPickerRow {
    std::string typeCaption;          // the type's name
    std::string stock;                // lblN, plain
    bool typeEnabled = false;
    std::optional<int> stockColour;   // engines: 10 when the hull's engines are in storage, else 12
    bool buildEnabled = false;
    bool operator==(const ComponentPickerRow&) const = default;
};
// Engine picker: a type may be chosen when its stock covers the hull's
// engines; beam and tube pickers: when any is in storage. Build is enabled
// within the base's tech when the workspace can pay one unit.
std::vector<ComponentPickerRow> DescribePicker(PickerKind kind, const BuildWorkspace& workspace, const StarbaseRecord& base,
                                      const SpecTables& specs, int hullSlot);

struct PickerState {
    int hullSlot = 0;
    std::int16_t chosenType = 0;
    std::int16_t chosenCount = 0;
    bool addMax = true;  // Add Max is preset; "o" and "m" switch
};

// The picker's answer: the type and the count (0 and 0 = nothing chosen).
struct PickerResult {
    std::int16_t type = 0;
    std::int16_t count = 0;
    bool operator==(const PickerResult&) const = default;
};

// A click on a type: the engine picker and Add Max answer at once (the
// window closes); Add One adds one up to the limit and stays open. A type
// that may not be chosen changes nothing.
std::optional<PickerResult> ClickPickerType(PickerKind kind, PickerState& state, int type,
                                            const BuildWorkspace& workspace, const SpecTables& specs);
// The close button: the type and count reached by Add One clicks, else
// nothing chosen. The engine picker always answers nothing.
PickerResult ClosePicker(PickerKind kind, const PickerState& state);

// --- the factories ----------------------------------------------------------------------------

// The workspace's resources under "Planet" as the factories show them.
struct PlanetResourceLabels {
    std::string megacredits, duranium, tritanium, molybdenum;  // lblPMC, lblPeleD, lblPeleT, lblPeleM
    bool operator==(const PlanetResourceLabels&) const = default;
};

// "One" .. "Ten"; empty for any other number.
std::string EngineCountWord(int n);

struct HullFactoryView {
    bool cloakVisible = false;
    std::string tech, engines, crew, store, name;
    std::string mass, fuel, cargo, cost, duranium, tritanium, molybdenum;
    PlanetResourceLabels planet;
    std::string main, aux;
    std::array<HullSlotLabel, kTrueHullSlots> slots{};
    bool buildEnabled = false;
    int picture = 0;  // "qrx" + number + ".BMP"; 0 for none
};
// The hull factory on race hull slot `selectedSlot`: slots dark grey (8)
// above the hull tech, light green (10) when affordable, else light red (12).
HullFactoryView DescribeHullFactory(int selectedSlot, const BuildWorkspace& workspace, std::int16_t hullTech,
                                    const SpecTables& specs);

// A type of the engine or weapon factory's list.
struct FactoryOption {
    std::string caption;
    std::string stock;
    bool enabled = false;
    bool operator==(const FactoryOption&) const = default;
};

// Spec figures of the selected type (empty while none is selected).
struct ComponentFigures {
    std::string name, tech, cost, duranium, tritanium, molybdenum;
    std::string kill, destroy;  // weapons only
    bool operator==(const ComponentFigures&) const = default;
};

// The gauge of a fuel use: ÷ 500 rounded (halves to even), held to 0..150.
int FuelGauge(std::int32_t fuelUse);

struct EngineFactoryView {
    std::array<FactoryOption, kEngineCount> options{};
    std::array<int, 9> gauges{};  // warp 1..9 of the selected engine
    ComponentFigures figures;
    PlanetResourceLabels planet;
    bool buildEnabled = false;
};
EngineFactoryView DescribeEngineFactory(int selectedEngine, const BuildWorkspace& workspace,
                                        std::int16_t engineTech, const SpecTables& specs);

enum class WeaponMode { Tubes = 0, Beams = 1 };
struct WeaponFactoryView {
    std::string caption;  // "Build Beam Weapons" or "Build Torpedo Tubes"
    std::array<FactoryOption, 10> options{};
    ComponentFigures figures;
    PlanetResourceLabels planet;
    bool buildEnabled = false;
};
// `selectedType` 0: nothing selected, the figures empty and Build disabled.
WeaponFactoryView DescribeWeaponFactory(WeaponMode mode, int selectedType, const BuildWorkspace& workspace,
                                        const StarbaseRecord& base, const SpecTables& specs);

}  // namespace vk
