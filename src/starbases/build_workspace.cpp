/*
 * Lets a starbase's part stocks and its planet's minerals and money be spent on a scratch copy,
 * which reaches the records only on commit. ShipBuildOrder::Open fills the copy through UndoAll;
 * BuildComponent turns its resources into stock, and ChooseHull reads that same stock, so a hull
 * built a moment ago can be picked. PlaceOrder writes the composed order straight into the base
 * record, while stocks and resources wait for Commit. CurrentShipBuildOrder hands out one shared
 * object, which PlanetAsShown reads as well.
 */
#include "starbases/build_workspace.h"

#include <cctype>
#include <span>
#include <type_traits>

#include "planets/planet_selection.h"
#include "shell/shell_state.h"

namespace vk {
namespace {

bool InRange(ComponentKind kind, int type) { return type >= 1 && type <= ComponentTypeCount(kind); }

// The stock array of a kind in a workspace or a base (same layout in both).
template <class Holder>
auto StockSpan(Holder& h, ComponentKind kind) {
    using Element = std::conditional_t<std::is_const_v<Holder>, const std::int16_t, std::int16_t>;
    // Launcher leaves the switch for the return below it, so every path returns a span. A const
    // holder gives a span of const elements.
    switch (kind) {
    case ComponentKind::Hull: return std::span<Element>(h.HullStock);
    case ComponentKind::Engine: return std::span<Element>(h.EngineStock);
    case ComponentKind::Beam: return std::span<Element>(h.BeamStock);
    case ComponentKind::Launcher: break;
    }
    return std::span<Element>(h.LauncherStock);
}

// The fields are filled by position, tritanium before duranium, so reordering ComponentCost would
// mix up the minerals without a compile error. The money is passed separately because a torpedo's
// price is in LauncherCost, not Cost.
template <class Spec>
ComponentCost CostOf(const Spec& spec, std::int16_t megacredits) {
    return {megacredits, spec.Tritanium, spec.Duranium, spec.Molybdenum, spec.TechLevel};
}

// Copies only the four stock arrays, so a commit leaves the base's BuildOrder as PlaceOrder set
// it.
template <class From, class To>
void CopyStocks(const From& from, To& to) {
    to.EngineStock = from.EngineStock;
    to.HullStock = from.HullStock;
    to.BeamStock = from.BeamStock;
    to.LauncherStock = from.LauncherStock;
}

}  // namespace

BuildWorkspace FillBuildWorkspace(const StarbaseRecord& base, const PlanetRecord& planet) {
    BuildWorkspace w;
    CopyStocks(base, w);
    TakePlanetResources(planet, w);
    return w;
}

bool CommitBuildWorkspace(const BuildWorkspace& workspace, StarbaseRecord& base, PlanetRecord& planet) {
    // Tested before the first write, so a refusal leaves both records whole. A workspace that was
    // never filled has planetId 0 and is refused too.
    if (!BelongsTo(workspace, base, planet)) return false;
    CopyStocks(workspace, base);
    GivePlanetResources(workspace, planet);
    return true;
}

// --- one unit of a component -------------------------------------------------------------------

int ComponentTypeCount(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Hull: return kTrueHullSlots;
    case ComponentKind::Engine: return kEngineCount;
    case ComponentKind::Beam: return kBeamCount;
    case ComponentKind::Launcher: break;
    }
    return kTorpedoCount;
}

std::optional<ComponentCost> CostOfComponent(ComponentKind kind, int type, const SpecTables& specs) {
    if (!InRange(kind, type)) return std::nullopt;
    switch (kind) {
    case ComponentKind::Hull: {
        // The slot is only a position in the race's list: the spec is looked up by the hull number
        // found there, and a number below 1 means an empty slot.
        const int hull = TrueHullOf(specs, type);
        if (hull < 1) return std::nullopt;
        const HullSpec& h = HullSpecOf(specs, hull);
        return CostOf(h, h.Cost);
    }
    case ComponentKind::Engine: {
        const EngineSpec& e = EngineSpecOf(specs, type);
        return CostOf(e, e.Cost);
    }
    case ComponentKind::Beam: {
        const BeamSpec& b = BeamSpecOf(specs, type);
        return CostOf(b, b.Cost);
    }
    case ComponentKind::Launcher: break;
    }
    const TorpedoSpec& t = TorpedoSpecOf(specs, type);
    return CostOf(t, t.LauncherCost);
}

std::int16_t BaseTechFor(const StarbaseRecord& base, ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Hull: return base.HullTech;
    case ComponentKind::Engine: return base.EngineTech;
    case ComponentKind::Beam: return base.BeamTech;
    case ComponentKind::Launcher: break;
    }
    return base.TorpedoTech;
}

bool Affordable(const BuildWorkspace& w, const ComponentCost& cost) {
    return cost.megacredits <= w.Megacredits && cost.tritanium <= w.Tritanium && cost.duranium <= w.Duranium &&
           cost.molybdenum <= w.Molybdenum;
}

bool TechAllows(const ComponentCost& cost, std::int16_t baseTech) { return cost.techLevel <= baseTech; }

std::int16_t StockOf(const BuildWorkspace& workspace, ComponentKind kind, int type) {
    // Types count from 1 and the array from 0, so type 3 reads element 2. The range test has to
    // come first because a span does not check its index.
    return InRange(kind, type) ? StockSpan(workspace, kind)[static_cast<std::size_t>(type - 1)] : 0;
}

BuildOutcome BuildComponent(BuildWorkspace& w, ComponentKind kind, int type, const SpecTables& specs,
                            std::int16_t baseTech) {
    // Every refusal comes before the first change, and their order decides the answer: a part both
    // too advanced and too dear reports BeyondTech.
    const std::optional<ComponentCost> cost = CostOfComponent(kind, type, specs);
    if (!cost) return BuildOutcome::NoSuchType;
    if (!TechAllows(*cost, baseTech)) return BuildOutcome::BeyondTech;
    if (!Affordable(w, *cost)) return BuildOutcome::NotAffordable;
    // A cost was found, so the type is in range and the index is valid. The reference makes the
    // increment reach the workspace itself.
    std::int16_t& stock = StockSpan(w, kind)[static_cast<std::size_t>(type - 1)];
    // A stock of 32766 may still grow to 32767; one more would not fit the 16-bit field.
    if (stock >= kStockLimit) return BuildOutcome::StockFull;
    ++stock;
    w.Megacredits -= cost->megacredits;
    w.Tritanium -= cost->tritanium;
    w.Duranium -= cost->duranium;
    w.Molybdenum -= cost->molybdenum;
    return BuildOutcome::Built;
}

// --- the build order being composed --------------------------------------------------------------

bool HasOrderUnderConstruction(const StarbaseRecord& base) { return base.BuildOrder.HullSlot > 0; }

ExistingOrderAnswer AnswerOf(std::optional<ExistingOrderButton> pressed) {
    // An empty optional compares unequal to any button, so closing the dialog without one keeps
    // the order.
    return pressed == ExistingOrderButton::BuildAnother ? ExistingOrderAnswer::Replace : ExistingOrderAnswer::Keep;
}

std::optional<ExistingOrderButton> ExistingOrderKey(char typed) {
    // The cast matters because tolower is undefined for negative values, which a plain char may
    // hold.
    switch (std::tolower(static_cast<unsigned char>(typed))) {
    case 'c': return ExistingOrderButton::Continue;
    case 'b': return ExistingOrderButton::BuildAnother;
    default: return std::nullopt;
    }
}

ShipBuildOrder::Opened ShipBuildOrder::Open(StarbaseRecord& base, const PlanetRecord& planet,
                                            ExistingOrderAnswer answer) {
    // The shared object outlives the window, so a Keep from an earlier opening must be cleared or
    // Commit would go on writing nothing.
    keepOrder_ = false;
    if (HasOrderUnderConstruction(base)) {
        if (answer == ExistingOrderAnswer::Keep) {
            keepOrder_ = true;
            return Opened::KeptOrder;
        }
        base.BuildOrder = StarbaseBuildOrder{};
    }
    UndoAll(base, planet);
    return Opened::Composing;
}

bool ShipBuildOrder::ChooseHull(int slot, const StarbaseRecord& base, const SpecTables& specs) {
    const std::optional<ComponentCost> cost = CostOfComponent(ComponentKind::Hull, slot, specs);
    if (!cost || !TechAllows(*cost, base.HullTech) || StockOf(workspace_, ComponentKind::Hull, slot) <= 0) {
        return false;
    }
    // Clicking the selected slot again keeps the engine, beams and tubes already chosen.
    if (slot != choice_.SelectedSlot) choice_ = ShipOrderChoice{};
    choice_.SelectedSlot = static_cast<std::int16_t>(slot);
    return true;
}

void ShipBuildOrder::TakeEngine(std::int16_t type) { choice_.OrderEngine = type; }

void ShipBuildOrder::TakeBeams(std::int16_t type, std::int16_t count) {
    choice_.OrderBeamType = type;
    choice_.OrderBeamCount = count;
}

void ShipBuildOrder::TakeTubes(std::int16_t type, std::int16_t count) {
    choice_.OrderTorpedoType = type;
    choice_.OrderTorpedoCount = count;
}

// Refilling drops the units built since the last fill and brings back what they cost. The base is
// only read, so an order already placed in it stays.
void ShipBuildOrder::UndoAll(const StarbaseRecord& base, const PlanetRecord& planet) {
    choice_ = ShipOrderChoice{};
    workspace_ = FillBuildWorkspace(base, planet);
}

bool ShipBuildOrder::PlaceOrder(StarbaseRecord& base) const {
    // Beams and tubes may stay 0; only the hull and the engine are required.
    if (choice_.SelectedSlot < 1 || choice_.OrderEngine < 1) return false;
    // Filled by position, with torpedo type before count, although ShipOrderChoice declares them
    // the other way round.
    base.BuildOrder = {choice_.SelectedSlot,     choice_.OrderEngine,      choice_.OrderBeamType,
                       choice_.OrderBeamCount,   choice_.OrderTorpedoType, choice_.OrderTorpedoCount, 0};
    return true;
}

ShipBuildOrder::Committed ShipBuildOrder::Commit(RecordState& records, const RaceTables& tables) {
    if (keepOrder_) return Committed::KeptOrder;
    // The choice is dropped even when the commit is then refused for another planet.
    choice_ = ShipOrderChoice{};
    if (records.CurrentPlanetId != workspace_.planetId ||
        !CommitBuildWorkspace(workspace_, records.WorkBase, records.WorkPlanet)) {
        return Committed::OtherPlanet;
    }
    // Must follow the workspace commit, which is what puts the new amounts into the working
    // records.
    CommitCurrentPlanet(records, tables);
    return Committed::Written;
}

ShipBuildOrder& CurrentShipBuildOrder() {
    static ShipBuildOrder order;
    return order;
}

PlanetRecord PlanetAsShown(const PlanetRecord& planet) {
    PlanetRecord shown = planet;
    const BuildWorkspace& composing = CurrentShipBuildOrder().workspace();
    // The workspace keeps its planetId after the window closes, so the id alone is not enough:
    // without the IsOpen test old amounts could show. Only the copy is changed.
    if (IsOpen(Screen::BuildOrder) && composing.planetId == planet.Id) GivePlanetResources(composing, shown);
    return shown;
}

}  // namespace vk
