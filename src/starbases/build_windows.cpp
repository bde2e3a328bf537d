/*
 * Works out the texts, colours and enabled states of the ship-building windows from the build
 * workspace, the base's tech levels and the specification tables. The shared helpers at the top
 * hold the common rules: SlotLabels walks the hull slots, PickerTypeEnabled decides whether a type
 * can be chosen, and BuildableNow decides whether a unit can be built. The views are returned by
 * value and the workspace is only read. Just the Add One and Add Max choice has a memory:
 * ClickPickerType updates the caller's PickerState, and ClosePicker later turns it into an answer.
 */
#include "starbases/build_windows.h"

#include <algorithm>
#include <cmath>

#include "store/bytes.h"
#include "store/number_text.h"
#include "store/rule_tables.h"
#include "store/console_colors.h"

namespace vk {
namespace {

// The upper end of the gauge in FuelGauge, reached by a fuel use of 75000, as 75000 / 500 = 150.
constexpr int kGaugeTop = 150;

// Indexed directly by player number; the entry at 0 only fills the place so that player 1 finds
// the second one. BuildWindowRacePicture checks the range before indexing.
constexpr int kRacePictures[] = {0, 21, 48, 52, 71, 83, 93, 94, 115, 126, 138, 151};

// Two steps: the race's slot gives a hull number, and that gives the specification. An empty slot
// is not caught here, so code that needs a real hull tests TrueHullOf first.
const HullSpec& HullOfSlot(int slot, const SpecTables& specs) { return HullSpecOf(specs, TrueHullOf(specs, slot)); }

// "<n> <one>" for 1, "<Str n> <many>" otherwise.
std::string Counted(int n, std::string_view one, std::string_view many) {
    // The literal " 1 " carries the same leading blank that StrForm gives, so singular and plural
    // line up: " 1 Fighter Bay", " 3 Fighter Bays".
    return n == 1 ? " 1 " + std::string(one) : StrForm(n) + " " + std::string(many);
}

// "Needed", or the count with a leading blank, a blank and the part's name.
std::string PartText(std::int16_t type, std::int16_t count, const std::string& name) {
    // The type alone decides. A chosen type with count 0 still shows its count and name rather
    // than "Needed".
    return type > 0 ? StrForm(count) + " " + name : "Needed";
}

// One slot label whose fore colour a rule picks; slots without a hull stay.
template <class Colour>
std::array<HullSlotLabel, kTrueHullSlots> SlotLabels(int selectedSlot, const SpecTables& specs, Colour colour) {
    std::array<HullSlotLabel, kTrueHullSlots> labels{};
    for (int s = 1; s <= kTrueHullSlots; ++s) {
        HullSlotLabel& label = labels[static_cast<std::size_t>(s - 1)];
        // Set before the check for a hull, so an empty slot can still be marked as selected. Slots
        // count from 1 and the array from 0.
        label.backColour = s == selectedSlot ? kLightGrey : kBlack;
        // Caption and fore colour stay empty, which tells the window to leave them alone. It also
        // means that the colour rule is called only for slots with a hull and may look up the
        // specification freely.
        if (TrueHullOf(specs, s) < 1) continue;
        label.caption = Trim(HullOfSlot(s, specs).Name);
        label.foreColour = colour(s);
    }
    return labels;
}

PlanetResourceLabels PlainResources(const BuildWorkspace& w) {
    // Filled by position: the order must follow the fields of PlanetResourceLabels.
    return {PlainForm(w.Megacredits), PlainForm(w.Duranium), PlainForm(w.Tritanium), PlainForm(w.Molybdenum)};
}

// The cost is passed separately because the specs keep it in different fields: engines and beams
// use Cost, torpedo tubes LauncherCost. The last two values, kill and destroy, stay empty for the
// weapon factory to fill in.
template <class Spec>
ComponentFigures PlainFigures(const Spec& spec, std::int16_t cost) {
    return {spec.Name, PlainForm(spec.TechLevel), PlainForm(cost), PlainForm(spec.Duranium),
            PlainForm(spec.Tritanium), PlainForm(spec.Molybdenum), {}, {}};
}

// True when one unit is within the tech level and the workspace can pay for it. For hulls the type
// is the race's slot, not the hull number. A type without a cost is refused before the cost is
// read.
bool BuildableNow(ComponentKind kind, int type, const BuildWorkspace& w, std::int16_t tech, const SpecTables& specs) {
    const std::optional<ComponentCost> cost = CostOfComponent(kind, type, specs);
    return cost && TechAllows(*cost, tech) && Affordable(w, *cost);
}

// An engine type must be in storage in the full number the hull needs: with two engines on the
// hull, a stock of 1 is not enough. For beams and tubes one in storage will do, since fewer than
// the limit may be mounted.
bool PickerTypeEnabled(PickerKind kind, int type, const BuildWorkspace& w, const SpecTables& specs, int hullSlot) {
    const std::int16_t stock = StockOf(w, ComponentOf(kind), type);
    return kind == PickerKind::Engine ? stock >= HullLimit(kind, hullSlot, specs) : stock != 0;
}

std::string PickerTypeName(PickerKind kind, int type, const SpecTables& specs) {
    switch (kind) {
    case PickerKind::Engine: return EngineSpecOf(specs, type).Name;
    case PickerKind::Beam: return BeamSpecOf(specs, type).Name;
    case PickerKind::Tube: break;
    }
    return TorpedoSpecOf(specs, type).Name;
}

}  // namespace

// --- the build order window -----------------------------------------------------------------------

int BuildWindowRacePicture(int player) { return player >= 1 && player <= kMaxRace ? kRacePictures[player] : 0; }

std::array<HullSlotLabel, kTrueHullSlots> DescribeOrderHullSlots(const BuildWorkspace& workspace,
                                                                 std::int16_t hullTech, std::int16_t selectedSlot,
                                                                 const SpecTables& specs) {
    return SlotLabels(selectedSlot, specs, [&](int s) {
        // Tech is tested before stock, so a hull above the base's tech is dark grey even when some
        // are in storage.
        if (hullTech < HullOfSlot(s, specs).TechLevel) return kDarkGrey;
        return StockOf(workspace, ComponentKind::Hull, s) > 0 ? kLightGreen : kBrown;
    });
}

ShipDesignView DescribeShipDesign(const ShipOrderChoice& choice, const BuildWorkspace& workspace,
                                  const SpecTables& specs) {
    ShipDesignView v;
    // Without a hull the figures become dashes, and the part buttons and Build keep their default
    // of disabled.
    if (choice.SelectedSlot < 1 || TrueHullOf(specs, choice.SelectedSlot) < 1) {
        v.hullCountVisible = false;
        v.mass = v.maxFuel = v.maxCargo = v.maxTube = v.maxBeam = v.tech = v.engineCount = "---";
        v.hullName = "No Hull Selected";
        return v;
    }
    const HullSpec& h = HullOfSlot(choice.SelectedSlot, specs);
    const std::int16_t n = StockOf(workspace, ComponentKind::Hull, choice.SelectedSlot);
    v.hullCount = n == 1 ? " 1 hull in storage" : StrForm(n) + " hulls in storage";
    // With none in storage the value stays empty, so the label keeps its visibility; only the
    // branch without a hull hides it.
    if (n > 0) v.hullCountVisible = true;
    v.hullName = h.Name;
    v.mass = PlainForm(h.Mass);
    v.maxFuel = PlainForm(h.FuelTank);
    v.maxCargo = PlainForm(h.Cargo);
    v.tech = PlainForm(h.TechLevel);
    v.engineCount = PlainForm(h.EngineCount);

    v.maxTube = StrForm(h.TorpedoLaunchers);
    v.torpedoEnabled = h.TorpedoLaunchers >= 1;
    if (v.torpedoEnabled) {
        // Shown only if the hull has launchers; otherwise the text stays empty unless the fighter
        // bays fill it below.
        v.torpedo = PartText(choice.OrderTorpedoType, choice.OrderTorpedoCount,
                             TorpedoSpecOf(specs, choice.OrderTorpedoType).Name);
    }
    v.maxBeam = StrForm(h.BeamCount);
    v.beamEnabled = h.BeamCount >= 1;
    if (v.beamEnabled) {
        v.beam = PartText(choice.OrderBeamType, choice.OrderBeamCount, BeamSpecOf(specs, choice.OrderBeamType).Name);
    }
    // Must follow the torpedo block, because bays replace its text and hide the torpedo button.
    // torpedoEnabled keeps the value that the launcher count gave it.
    if (h.FighterBays > 0) {
        v.torpedoVisible = false;
        v.torpedo = Counted(h.FighterBays, "Fighter Bay", "Fighter Bays");
    }
    v.engineEnabled = true;
    // The engine is the only part that Build waits for. Beams or tubes still marked "Needed" do
    // not hold it back, so a ship can be ordered without weapons.
    if (choice.OrderEngine == 0) {
        v.engine = h.EngineCount < 2 ? "Needs Engine" : "Needs Engines";
    } else {
        v.buildEnabled = true;
        v.engine = StrForm(h.EngineCount) + " " + EngineSpecOf(specs, choice.OrderEngine).Name;
    }
    return v;
}

int HullPictureOfSlot(int slot, const SpecTables& specs) {
    return TrueHullOf(specs, slot) > 0 ? HullOfSlot(slot, specs).PictureNumber : 0;
}

std::string ExistingOrderText(const StarbaseRecord& base, const SpecTables& specs) {
    // The name is joined as stored, without the Trim that DescribeBuildOrder applies.
    return "Hull Type: " + HullOfSlot(base.BuildOrder.HullSlot, specs).Name;
}

// --- the component pickers -------------------------------------------------------------------------

ComponentKind ComponentOf(PickerKind kind) {
    // Stock, tech and cost are all looked up by component kind, so this mapping must agree with
    // HullLimit and PickerTypeName, which switch on the picker kind. Here as there, Tube leaves
    // the switch and is answered by the last return.
    switch (kind) {
    case PickerKind::Engine: return ComponentKind::Engine;
    case PickerKind::Beam: return ComponentKind::Beam;
    case PickerKind::Tube: break;
    }
    return ComponentKind::Launcher;
}

std::string_view PickerCaption(PickerKind kind) {
    switch (kind) {
    case PickerKind::Engine: return "Engines";
    case PickerKind::Beam: return "Beam Weapons";
    case PickerKind::Tube: break;
    }
    return "Torpedo Tubes";
}

int PickerBuildSound(PickerKind kind) {
    switch (kind) {
    case PickerKind::Engine: return 7;
    case PickerKind::Beam: return 5;
    case PickerKind::Tube: break;
    }
    return 13;
}

int HullLimit(PickerKind kind, int hullSlot, const SpecTables& specs) {
    // An empty slot takes no parts. For engines the limit is the stock a type must reach; for
    // beams and tubes it is the highest count that can be chosen.
    if (TrueHullOf(specs, hullSlot) < 1) return 0;
    const HullSpec& h = HullOfSlot(hullSlot, specs);
    switch (kind) {
    case PickerKind::Engine: return h.EngineCount;
    case PickerKind::Beam: return h.BeamCount;
    case PickerKind::Tube: break;
    }
    return h.TorpedoLaunchers;
}

std::vector<ComponentPickerRow> DescribePicker(PickerKind kind, const BuildWorkspace& workspace, const StarbaseRecord& base,
                                      const SpecTables& specs, int hullSlot) {
    const ComponentKind component = ComponentOf(kind);
    const std::int16_t tech = BaseTechFor(base, component);
    std::vector<ComponentPickerRow> rows;
    for (int k = 1; k <= ComponentTypeCount(component); ++k) {
        ComponentPickerRow row;
        row.typeCaption = PickerTypeName(kind, k, specs);
        row.stock = PlainForm(StockOf(workspace, component, k));
        // Choosing and building are independent: a type in storage can be chosen though the base
        // lacks the tech for it, and a type with no stock may still be buildable.
        row.typeEnabled = PickerTypeEnabled(kind, k, workspace, specs, hullSlot);
        // Beam and tube rows leave the colour empty, so it is set only where the hull's engine
        // count matters.
        if (kind == PickerKind::Engine) row.stockColour = row.typeEnabled ? kLightGreen : kLightRed;
        row.buildEnabled = BuildableNow(component, k, workspace, tech, specs);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<PickerResult> ClickPickerType(PickerKind kind, PickerState& state, int type,
                                            const BuildWorkspace& workspace, const SpecTables& specs) {
    const ComponentKind component = ComponentOf(kind);
    // The same rule that enables the rows, so a click on a disabled type leaves the state
    // untouched. The range is tested before the stock is looked up.
    if (type < 1 || type > ComponentTypeCount(component) ||
        !PickerTypeEnabled(kind, type, workspace, specs, state.hullSlot)) {
        return std::nullopt;
    }
    const auto k = static_cast<std::int16_t>(type);
    // The count is 0 because the number of engines is fixed by the hull; DescribeShipDesign reads
    // it from EngineCount.
    if (kind == PickerKind::Engine) return PickerResult{k, 0};
    // Limited by both the hull and the stock: with 6 launchers and 4 tubes in storage, the most is
    // 4.
    const auto most = static_cast<std::int16_t>(
        std::min<int>(HullLimit(kind, state.hullSlot, specs), StockOf(workspace, component, type)));
    // Compared before chosenType is overwritten, as counts of different types must not add up.
    // After three clicks on type 2, a first click on type 5 gives a count of 1.
    if (k != state.chosenType) state.chosenCount = 0;
    state.chosenType = k;
    if (state.addMax) {
        state.chosenCount = most;
        return PickerResult{k, most};
    }
    // At the limit a further click changes nothing. The empty answer keeps the window open, and
    // the count is handed over by ClosePicker.
    if (state.chosenCount < most) ++state.chosenCount;
    return std::nullopt;
}

PickerResult ClosePicker(PickerKind kind, const PickerState& state) {
    // Both a type and a count of at least 1 are needed; otherwise the answer is type 0 and count
    // 0. Engines are answered by the click itself, so closing their picker chooses nothing.
    if (kind == PickerKind::Engine || state.chosenType < 1 || state.chosenCount < 1) return {};
    return {state.chosenType, state.chosenCount};
}

// --- the factories ---------------------------------------------------------------------------------

std::string EngineCountWord(int n) {
    static constexpr std::string_view kWords[] = {"One", "Two", "Three", "Four", "Five",
                                                  "Six", "Seven", "Eight", "Nine", "Ten"};
    // The range test guards the index n - 1; 0 or 11 gives an empty text.
    return n >= 1 && n <= 10 ? std::string(kWords[n - 1]) : std::string();
}

HullFactoryView DescribeHullFactory(int selectedSlot, const BuildWorkspace& workspace, std::int16_t hullTech,
                                    const SpecTables& specs) {
    HullFactoryView v;
    // Both numbers are needed below: specification, cloak and picture go by the hull number, while
    // stock and BuildableNow go by the race's slot.
    const int hull = TrueHullOf(specs, selectedSlot);
    const HullSpec& h = HullSpecOf(specs, hull);
    const auto kt = [](std::int64_t n) { return StrForm(n) + " kt"; };
    v.cloakVisible = HullCanCloak(static_cast<std::int16_t>(hull)) != 0;
    v.tech = StrForm(h.TechLevel);
    v.engines = EngineCountWord(h.EngineCount);
    v.crew = PlainForm(h.Crew);
    v.store = PlainForm(StockOf(workspace, ComponentKind::Hull, selectedSlot));
    v.name = h.Name;
    v.mass = kt(h.Mass);
    v.fuel = kt(h.FuelTank);
    v.cargo = kt(h.Cargo);
    v.cost = StrForm(h.Cost) + " mc";
    v.duranium = kt(h.Duranium);
    v.tritanium = kt(h.Tritanium);
    v.molybdenum = kt(h.Molybdenum);
    v.planet = {StrForm(workspace.Megacredits) + " mc", kt(workspace.Duranium), kt(workspace.Tritanium),
                kt(workspace.Molybdenum)};
    v.main = h.BeamCount < 1 ? " No main Weapon" : Counted(h.BeamCount, "beam weapon", "beam weapons");
    v.aux = h.TorpedoLaunchers < 1 ? " No aux weapon" : Counted(h.TorpedoLaunchers, "torp tube", "torp tubes");
    // Runs after the launcher text and replaces it, so a hull with bays shows its bays even if it
    // has tubes as well.
    if (h.FighterBays > 0) v.aux = Counted(h.FighterBays, "fighter bay", "fighter bays");
    v.slots = SlotLabels(selectedSlot, specs, [&](int s) {
        // BuildableNow would refuse these hulls too, but testing tech first keeps the two reasons
        // apart: grey for too little tech, red for too few resources.
        if (HullOfSlot(s, specs).TechLevel > hullTech) return kDarkGrey;
        return BuildableNow(ComponentKind::Hull, s, workspace, hullTech, specs) ? kLightGreen : kLightRed;
    });
    v.buildEnabled = BuildableNow(ComponentKind::Hull, selectedSlot, workspace, hullTech, specs);
    v.picture = hull > 0 ? h.PictureNumber : 0;
    return v;
}

int FuelGauge(std::int32_t fuelUse) {
    // A use of 1250 gives 2.5 and rounds to 2, while 1750 gives 3.5 and rounds to 4, under the
    // default rounding mode. Clamping happens before the cast, so 100000 gives 200 and ends at
    // 150, and a negative use ends at 0.
    return static_cast<int>(std::clamp(std::nearbyint(fuelUse / 500.0), 0.0, double(kGaugeTop)));
}

EngineFactoryView DescribeEngineFactory(int selectedEngine, const BuildWorkspace& workspace,
                                        std::int16_t engineTech, const SpecTables& specs) {
    EngineFactoryView v;
    for (int k = 1; k <= kEngineCount; ++k) {
        const EngineSpec& e = EngineSpecOf(specs, k);
        // An option is enabled by tech alone; whether the resources suffice shows only in
        // buildEnabled for the selected engine.
        v.options[static_cast<std::size_t>(k - 1)] = {e.Name + " ", PlainForm(StockOf(workspace, ComponentKind::Engine, k)),
                                                      e.TechLevel <= engineTech};
    }
    v.planet = PlainResources(workspace);
    // The list and the planet's resources are already filled and stay useful without a selection.
    // The gauges stay at 0, the figures empty and Build disabled.
    if (selectedEngine < 1 || selectedEngine > kEngineCount) return v;
    const EngineSpec& e = EngineSpecOf(specs, selectedEngine);
    // Index 0 holds warp 1, so gauge w belongs to warp w + 1.
    for (std::size_t w = 0; w < v.gauges.size(); ++w) v.gauges[w] = FuelGauge(e.FuelUse[w]);
    v.figures = PlainFigures(e, e.Cost);
    v.buildEnabled = BuildableNow(ComponentKind::Engine, selectedEngine, workspace, engineTech, specs);
    return v;
}

WeaponFactoryView DescribeWeaponFactory(WeaponMode mode, int selectedType, const BuildWorkspace& workspace,
                                        const StarbaseRecord& base, const SpecTables& specs) {
    const bool beams = mode == WeaponMode::Beams;
    // Tube mode works with launchers, not with torpedoes as ammunition: stock, tech and cost all
    // follow this component.
    const ComponentKind component = beams ? ComponentKind::Beam : ComponentKind::Launcher;
    const std::int16_t tech = BaseTechFor(base, component);
    WeaponFactoryView v;
    v.caption = beams ? "Build Beam Weapons" : "Build Torpedo Tubes";
    for (int k = 1; k <= 10; ++k) {
        const std::string& name = beams ? BeamSpecOf(specs, k).Name : TorpedoSpecOf(specs, k).Name;
        const std::int16_t level = beams ? BeamSpecOf(specs, k).TechLevel : TorpedoSpecOf(specs, k).TechLevel;
        const std::int16_t stock = StockOf(workspace, component, k);
        // The selected type's stock is plain and the others have the leading blank, so the texts
        // change with the selection even when the stock does not.
        v.options[static_cast<std::size_t>(k - 1)] = {name + "  ", k == selectedType ? PlainForm(stock) : StrForm(stock),
                                                      level <= tech};
    }
    v.planet = PlainResources(workspace);
    // The figures can only be read for types 1 to 10. Any other selection returns with the list
    // and the resources filled and Build disabled.
    if (selectedType < 1 || selectedType > 10) return v;
    if (beams) {
        const BeamSpec& b = BeamSpecOf(specs, selectedType);
        v.figures = PlainFigures(b, b.Cost);
        v.figures.kill = PlainForm(b.KillPower);
        v.figures.destroy = PlainForm(b.DamagePower);
    } else {
        const TorpedoSpec& t = TorpedoSpecOf(specs, selectedType);
        // The price is that of the launcher, while kill and destroy are the figures of the torpedo
        // it fires.
        v.figures = PlainFigures(t, t.LauncherCost);
        v.figures.kill = PlainForm(t.KillPower);
        v.figures.destroy = PlainForm(t.DamagePower);
    }
    v.buildEnabled = BuildableNow(component, selectedType, workspace, tech, specs);
    return v;
}

}  // namespace vk
