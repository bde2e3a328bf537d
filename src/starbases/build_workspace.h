// Ship building at the current starbase: the scratch copy of the base's part
// storage and the planet's minerals and money that the ship build order
// window, its pickers and its factories share, the cost, tech and
// affordability rules of building one hull, engine, beam weapon or torpedo
// tube, and the build order being composed with its seven words.
//
// The workspace belongs to the planet it was filled for: its commit never
// reaches the records of another planet. A stock held in a 16-bit field
// never passes 32767: a build that would take it there is refused and
// nothing is spent.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/records.h"
#include "store/spec_tables.h"

namespace vk {

inline constexpr std::int16_t kStockLimit = 32767;

struct BuildWorkspace {
    std::array<std::int16_t, kEngineCount> EngineStock{};       // engine type k at k - 1
    std::array<std::int16_t, kTrueHullSlots> HullStock{};       // race hull slot s at s - 1
    std::array<std::int16_t, kBeamCount> BeamStock{};           // beam type k at k - 1
    std::array<std::int16_t, kTorpedoCount> LauncherStock{};    // torpedo system k at k - 1
    std::int32_t Duranium = 0;
    std::int32_t Tritanium = 0;
    std::int32_t Molybdenum = 0;
    std::int32_t Megacredits = 0;
    std::int16_t planetId = 0;  // the planet it was filled for; 0 = never filled

    bool operator==(const BuildWorkspace&) const = default;
};

// What both building workspaces (ships' parts, torpedoes and fighters) share:
// the planet's minerals and money copied in and back, and the test that a
// base and a planet are the ones a workspace was filled for.
template <class Workspace>
void TakePlanetResources(const PlanetRecord& planet, Workspace& w) {
    w.Duranium = planet.Duranium;
    w.Tritanium = planet.Tritanium;
    w.Molybdenum = planet.Molybdenum;
    w.Megacredits = planet.Megacredits;
    w.planetId = planet.Id;
}
template <class Workspace>
void GivePlanetResources(const Workspace& w, PlanetRecord& planet) {
    planet.Duranium = w.Duranium;
    planet.Tritanium = w.Tritanium;
    planet.Molybdenum = w.Molybdenum;
    planet.Megacredits = w.Megacredits;
}
template <class Workspace>
bool BelongsTo(const Workspace& w, const StarbaseRecord& base, const PlanetRecord& planet) {
    return w.planetId >= 1 && base.Id == w.planetId && planet.Id == w.planetId;
}

// The workspace of a base and its planet (bound to the planet's id).
BuildWorkspace FillBuildWorkspace(const StarbaseRecord& base, const PlanetRecord& planet);
// Copies the workspace's stocks into the base and its minerals and money
// into the planet. False, and nothing changes, unless base and planet both
// belong to the planet the workspace was filled for.
bool CommitBuildWorkspace(const BuildWorkspace& workspace, StarbaseRecord& base, PlanetRecord& planet);

// --- one unit of a component -------------------------------------------------------------

enum class ComponentKind { Hull, Engine, Beam, Launcher };

// Types of a kind: hull slots 1..20, engines 1..9, beams and tubes 1..10.
int ComponentTypeCount(ComponentKind kind);

struct ComponentCost {
    std::int32_t megacredits = 0;
    std::int32_t tritanium = 0;
    std::int32_t duranium = 0;
    std::int32_t molybdenum = 0;
    std::int16_t techLevel = 0;
    bool operator==(const ComponentCost&) const = default;
};

// The cost and tech level of one unit; nothing for a type outside its kind's
// range or a hull slot without a hull. A tube costs its launcher cost.
std::optional<ComponentCost> CostOfComponent(ComponentKind kind, int type, const SpecTables& specs);
// The base's tech level for the kind.
std::int16_t BaseTechFor(const StarbaseRecord& base, ComponentKind kind);
// Each of the four costs at most what the workspace holds.
bool Affordable(const BuildWorkspace& workspace, const ComponentCost& cost);
// The kind's tech level at most the base's.
bool TechAllows(const ComponentCost& cost, std::int16_t baseTech);

// The workspace's stock of a type; 0 outside the kind's range.
std::int16_t StockOf(const BuildWorkspace& workspace, ComponentKind kind, int type);

enum class BuildOutcome { Built, NoSuchType, BeyondTech, NotAffordable, StockFull };
// Builds one unit into the workspace's stock, paid from its minerals and
// money; anything but Built changes nothing.
BuildOutcome BuildComponent(BuildWorkspace& workspace, ComponentKind kind, int type, const SpecTables& specs,
                            std::int16_t baseTech);

// --- the build order being composed -------------------------------------------------------

// The window's own choice (all 0 when it opens).
struct ShipOrderChoice {
    std::int16_t SelectedSlot = 0;      // race hull slot 1..20, 0 = none
    std::int16_t OrderEngine = 0;
    std::int16_t OrderBeamType = 0;
    std::int16_t OrderBeamCount = 0;
    std::int16_t OrderTorpedoCount = 0;
    std::int16_t OrderTorpedoType = 0;
    bool operator==(const ShipOrderChoice&) const = default;
};

// A ship is under construction when the order's hull slot is above 0.
bool HasOrderUnderConstruction(const StarbaseRecord& base);

// The answer of the "Warning" dialog about the order under construction:
// only "Build Another Ship Instead" replaces it; every other way of closing
// the dialog keeps it.
enum class ExistingOrderAnswer { Keep, Replace };
// The dialog's buttons: "&Continue Building Current Ship" and "&Build
// Another Ship Instead".
enum class ExistingOrderButton { Continue, BuildAnother };
// The answer of however the dialog closed: nothing for its close box.
ExistingOrderAnswer AnswerOf(std::optional<ExistingOrderButton> pressed);
// The dialog's keys, in any case: "c" Continue, "b" Build Another.
std::optional<ExistingOrderButton> ExistingOrderKey(char typed);

class ShipBuildOrder {
public:
    enum class Opened { Composing, KeptOrder };
    // Opens on the current base and planet. With an order under
    // construction, Keep leaves everything as it is (and the later commit
    // writes nothing); otherwise the order's seven words become 0. Then the
    // choice is cleared and the workspace filled.
    Opened Open(StarbaseRecord& base, const PlanetRecord& planet, ExistingOrderAnswer answer);

    // A hull slot click: taken only for a slot with a hull within the base's
    // hull tech and in storage. Another slot than the selected one clears
    // the engine, beam and tube choices. False when nothing happened.
    bool ChooseHull(int slot, const StarbaseRecord& base, const SpecTables& specs);

    // The pickers' answers (type 0 clears that part of the order).
    void TakeEngine(std::int16_t type);
    void TakeBeams(std::int16_t type, std::int16_t count);
    void TakeTubes(std::int16_t type, std::int16_t count);

    // Undo All: the choice cleared and the workspace filled again from the
    // working records (nothing has been written).
    void UndoAll(const StarbaseRecord& base, const PlanetRecord& planet);

    // Build Ship: with a hull and an engine chosen, the order's seven words
    // (slot, engine, beam type, beam count, torpedo type, tube count, 0);
    // false and nothing written without them.
    bool PlaceOrder(StarbaseRecord& base) const;

    // Closing the window, any way: the workspace goes into the working
    // records of its planet and the planet's records are written; the choice
    // is cleared. Nothing at all after the order was kept, or when the
    // current planet is not the workspace's.
    enum class Committed { Written, KeptOrder, OtherPlanet };
    Committed Commit(RecordState& records, const RaceTables& tables);

    BuildWorkspace& workspace() { return workspace_; }
    const BuildWorkspace& workspace() const { return workspace_; }
    const ShipOrderChoice& choice() const { return choice_; }
    bool keepOrder() const { return keepOrder_; }

private:
    BuildWorkspace workspace_;
    ShipOrderChoice choice_;
    bool keepOrder_ = false;
};

// The program's one build order (its workspace is the true stock, minerals
// and money of the current base while the build order window is open).
ShipBuildOrder& CurrentShipBuildOrder();

// The planet as the windows show it: while a ship is composed for it (the
// ship build order window is open) the order's workspace holds its minerals
// and money, and those show.
PlanetRecord PlanetAsShown(const PlanetRecord& planet);

}  // namespace vk
