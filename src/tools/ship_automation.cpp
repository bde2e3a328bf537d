/*
 * Carries out the automatic waypoints of the ships. For each own ship the run takes the first
 * active entry: away from its point, the ship is given a course there; at the point, the entry's
 * cargo task runs, its orders are applied, and the entry is deleted or moved to the end of the
 * list. An arrival is followed by another pass, since the next entry may already be met. The work
 * goes through the shared work records of ship, planet, base, hull and automation, so the current
 * ship and planet are committed before the run and restored after it.
 */
#include "tools/ship_automation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "ships/ship_orders.h"
#include "store/race_tables.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

// Turns the 1-based number of an entry or torpedo type into an array index; k must be at least 1,
// as 0 would wrap to a huge index.
std::size_t Slot(int k) { return static_cast<std::size_t>(k - 1); }

// Saturates instead of wrapping: 40000 becomes 32767.
std::int16_t ToInt16(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

// The least of the limits, never below 0.
std::int32_t Movable(std::initializer_list<std::int64_t> limits) {
    // For example, limits of 40, 25 and 300 give 25, while a limit of -4, such as a store already
    // over its maximum, gives 0, so a transfer never turns round. The upper clamp keeps the amount
    // within a 16-bit ship field.
    const std::int64_t least = std::min(limits);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(least, 0, std::numeric_limits<std::int16_t>::max()));
}

// One kind of cargo as a task, a ship, a planet and a transfer order name it.
struct CargoKind {
    // The member pointers let one loop serve several kinds of cargo. The ship's fields are 16 bits
    // wide and the planet's 32, which is why the two sides are clamped differently.
    TaskAmount amount;
    std::int16_t ShipRecord::*ship;
    std::int32_t PlanetRecord::*planet;
    std::int16_t PendingTransfer::*unload;  // nullptr: no transfer order carries it
};

constexpr CargoKind kNeutronium{kTaskNeutronium, &ShipRecord::Neutronium, &PlanetRecord::Neutronium,
                                &PendingTransfer::Neutronium};
constexpr CargoKind kDuranium{kTaskDuranium, &ShipRecord::Duranium, &PlanetRecord::Duranium,
                              &PendingTransfer::Duranium};
constexpr CargoKind kTritanium{kTaskTritanium, &ShipRecord::Tritanium, &PlanetRecord::Tritanium,
                               &PendingTransfer::Tritanium};
constexpr CargoKind kMolybdenum{kTaskMolybdenum, &ShipRecord::Molybdenum, &PlanetRecord::Molybdenum,
                                &PendingTransfer::Molybdenum};
constexpr CargoKind kSupplies{kTaskSupplies, &ShipRecord::Supplies, &PlanetRecord::Supplies,
                              &PendingTransfer::Supplies};
constexpr CargoKind kColonists{kTaskColonists, &ShipRecord::Colonists, &PlanetRecord::Colonists,
                               &PendingTransfer::Colonists};
// Having no field in a transfer order, this kind must stay out of the loops that dereference
// `unload`; those list their six kinds themselves instead of using kBeamOrder.
constexpr CargoKind kMegacredits{kTaskMegacredits, &ShipRecord::Megacredits, &PlanetRecord::Megacredits, nullptr};

// The order in which cargo is beamed down and up at an own planet.
constexpr std::array<CargoKind, 7> kBeamOrder{kNeutronium, kDuranium, kTritanium, kMolybdenum,
                                              kSupplies,   kColonists, kMegacredits};

// The sign gives the direction: a negative amount goes down from the ship, a positive one comes
// up, and 0 moves nothing.
std::int32_t AmountOf(const TaskRecord& task, TaskAmount amount) { return task.Amounts[amount]; }

// Moves `a` (0 or more) from the ship to the planet, or back with a < 0.
void MoveDown(ShipRecord& ship, PlanetRecord& planet, const CargoKind& kind, std::int32_t a) {
    // Checks neither stock nor room, so the caller must have limited `a` first. With a = -5 the
    // ship gains 5 and the planet loses 5.
    ship.*kind.ship = ToInt16(ship.*kind.ship - a);
    planet.*kind.planet = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{planet.*kind.planet} + a, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

// The torpedo type a ship fires, 0 when it has no launchers or no known type.
int TorpedoTypeOf(const ShipRecord& ship) {
    if (ship.TorpedoLaunchers <= 0) return 0;
    // Types outside 1 to 10 become 0, which the callers take as "move nothing"; this also keeps
    // the index into the base's torpedo stock valid.
    return ship.TorpedoType >= 1 && ship.TorpedoType <= 10 ? ship.TorpedoType : 0;
}

// Puts a planet transfer order's amounts back into the cargo and clears it.
void ReturnPlanetTransfer(ShipRecord& ship) {
    PendingTransfer& order = ship.PlanetTransfer;
    // Negative amounts in the order count as 0, so they cannot take cargo from the ship.
    for (const CargoKind& kind : {kNeutronium, kDuranium, kTritanium, kMolybdenum, kColonists, kSupplies})
        ship.*kind.ship = ToInt16(ship.*kind.ship + std::max<std::int32_t>(order.*kind.unload, 0));
    order = PendingTransfer{};
}

// Fighter bays decide first: a hull with bays moves fighters even if the ship has launchers too.
// What the base has no room for stays aboard, because the ship is reduced only by the amount the
// base took.
void BeamDownAmmunition(ShipRecord& ship, StarbaseRecord& base, const HullSpec& hull, std::int32_t asked) {
    std::int32_t a = Movable({asked, ship.Ammunition});
    if (hull.FighterBays > 0) {
        a = Movable({a, kStarbaseFighterLimit - base.Fighters});
        base.Fighters = ToInt16(base.Fighters + a);
    } else if (const int type = TorpedoTypeOf(ship)) {
        std::int16_t& store = base.TorpedoStock[Slot(type)];
        a = Movable({a, std::numeric_limits<std::int16_t>::max() - store});
        store = ToInt16(store + a);
    } else {
        // Without bays or a known torpedo type there is no store to fill, so the ammunition stays
        // aboard.
        return;
    }
    ship.Ammunition = ToInt16(ship.Ammunition - a);
}

void BeamUpAmmunition(ShipRecord& ship, StarbaseRecord& base, const HullSpec& hull, std::int32_t asked) {
    // Ammunition is limited by the free cargo room, worked out here from the ship as it stands
    // after the earlier moves.
    std::int32_t a = Movable({asked, FreeCargoRoom(hull.Cargo, ship)});
    if (hull.FighterBays > 0) {
        a = Movable({a, base.Fighters});
        base.Fighters = ToInt16(base.Fighters - a);
    } else if (const int type = TorpedoTypeOf(ship)) {
        std::int16_t& store = base.TorpedoStock[Slot(type)];
        a = Movable({a, store});
        store = ToInt16(store - a);
    } else {
        return;
    }
    ship.Ammunition = ToInt16(ship.Ammunition + a);
}

// How much of a kind beams up: the amount asked within the room aboard and
// the planet's stock.
std::int32_t UpLimit(const ShipRecord& ship, const PlanetRecord& planet, const HullSpec& hull, const CargoKind& kind,
                     std::int32_t asked) {
    // Fuel is limited by the tank and money by a fixed limit; the other kinds share the cargo
    // room. That room is worked out anew on each call, so kinds earlier in kBeamOrder are served
    // first.
    std::int64_t room = 0;
    if (kind.amount == kTaskNeutronium) room = std::int64_t{hull.FuelTank} - ship.Neutronium;
    else if (kind.amount == kTaskMegacredits) room = kShipMegacreditLimit - std::int64_t{ship.Megacredits};
    else room = FreeCargoRoom(hull.Cargo, ship);
    return Movable({asked, room, planet.*kind.planet});
}

}  // namespace

// --- automatic waypoints -----------------------------------------------------------

int FirstActiveEntry(const ShipAutoRecord& record) {
    // The order in the list is the priority; 0 means that no entry is switched on. The number
    // returned is 1-based.
    for (int k = 1; k <= kAutoWaypoints; ++k)
        if (record.On[Slot(k)] == 1) return k;
    return 0;
}

bool ArrivedAt(const ShipAutoRecord& record, int k, const ShipRecord& ship) {
    // Only an exact match counts; one unit beside the point is not an arrival.
    return record.X[Slot(k)] == ship.X && record.Y[Slot(k)] == ship.Y;
}

namespace {

// The eight fields of entry `from` copied into entry `to`.
void CopyEntry(ShipAutoRecord& r, std::size_t to, const ShipAutoRecord& source, std::size_t from) {
    // `source` may be the same record as `r`, which is how entries are shifted within a list. A
    // field added to the entries must be copied here too, or it would stay behind when they move.
    r.On[to] = source.On[from];
    r.X[to] = source.X[from];
    r.Y[to] = source.Y[from];
    r.Mission[to] = source.Mission[from];
    r.MissionTarget[to] = source.MissionTarget[from];
    r.FriendlyCode[to] = source.FriendlyCode[from];
    r.Task[to] = source.Task[from];
    r.PopDelete[to] = source.PopDelete[from];
}

void MoveUpAfter(ShipAutoRecord& record, int k) {
    // Runs upward so that each entry is read before it is overwritten. The last entry is left
    // standing twice, and the caller has to fill that slot.
    for (int j = k; j < kAutoWaypoints; ++j) CopyEntry(record, Slot(j), record, Slot(j + 1));
}

}  // namespace

void DeleteAutoEntry(ShipAutoRecord& record, int k) {
    if (k < 1 || k > kAutoWaypoints) return;
    MoveUpAfter(record, k);
    // Entry 0 of a fresh record serves as the blank that closes the list.
    CopyEntry(record, Slot(kAutoWaypoints), ShipAutoRecord{}, 0);
}

// Entries A B C D rotated at 2 become A C D B, if the list had four.
void RotateAutoEntry(ShipAutoRecord& record, int k) {
    if (k < 1 || k > kAutoWaypoints) return;
    // The copy is needed because moving the others up overwrites entry k.
    const ShipAutoRecord kept = record;
    MoveUpAfter(record, k);
    CopyEntry(record, Slot(kAutoWaypoints), kept, Slot(k));
}

void ApplyEntryOrders(ShipRecord& ship, const ShipAutoRecord& record, int k) {
    const std::int16_t mission = record.Mission[Slot(k)];
    // An entry without a mission changes nothing at all: its friendly code is ignored as well.
    if (mission <= 0) return;
    ship.Mission = mission;
    if (mission == kMissionTow) ship.TowTarget = record.MissionTarget[Slot(k)];
    if (mission == kMissionIntercept) ship.InterceptTarget = record.MissionTarget[Slot(k)];
    const std::string code = Trim(record.FriendlyCode[Slot(k)]);
    // A blank code in the entry leaves the ship's present code alone.
    if (!code.empty()) SetShipFriendlyCode(ship, code);
}

CourseOffset AutoCourse(std::int32_t dx, std::int32_t dy) {
    // Differences beyond 16 bits are cut to that range before the scaling.
    dx = ToInt16(dx);
    dy = ToInt16(dy);
    if (std::abs(dx) <= kAutoCourseLimit && std::abs(dy) <= kAutoCourseLimit)
        return {static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy)};
    // The longer axis sets the factor, so the direction is kept, apart from rounding, and the
    // longer axis lands on the limit. With dx at twice the limit and dy at the limit, f is 2 and
    // the course is the limit by half of it.
    const float f = static_cast<float>(std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy)) /
                    static_cast<float>(kAutoCourseLimit);
    // Halves go to the even number (the default rounding mode).
    const auto scaled = [f](std::int32_t v) { return ToInt16(std::lrint(static_cast<float>(v) / f)); };
    return {scaled(dx), scaled(dy)};
}

bool IsTaskNumber(int task) { return task >= 1 && task <= kTaskCount; }

// --- cargo tasks ------------------------------------------------------------------

void UnloadAtForeignPlanet(ShipRecord& ship, std::int16_t planetId, const TaskRecord& task) {
    // An order for another planet is first taken back aboard, as the ship holds just one planet
    // order. An order for this same planet is kept and added to.
    if (ship.PlanetTransfer.TargetId != planetId) ReturnPlanetTransfer(ship);
    PendingTransfer& order = ship.PlanetTransfer;
    order.TargetId = planetId;
    for (const CargoKind& kind : {kNeutronium, kDuranium, kTritanium, kMolybdenum, kColonists, kSupplies}) {
        const std::int32_t amount = AmountOf(task, kind.amount);
        // Nothing can be loaded here, so positive amounts are passed over.
        if (amount >= 0) continue;
        // Limited by the amount asked, the stock aboard and what the order's field can still hold.
        // Asked for 50 with 30 aboard and 10 already in the order, a is 30: the ship keeps 0 and
        // the order holds 40.
        const std::int32_t a = Movable({-std::int64_t{amount}, ship.*kind.ship,
                                        std::numeric_limits<std::int16_t>::max() - std::int64_t{order.*kind.unload}});
        ship.*kind.ship = ToInt16(ship.*kind.ship - a);
        order.*kind.unload = ToInt16(order.*kind.unload + a);
    }
}

void BeamAtOwnPlanet(ShipRecord& ship, PlanetRecord& planet, StarbaseRecord* base, const HullSpec& hull,
                     const TaskRecord& task) {
    // Everything goes down before anything comes up, so that the room freed by unloading can be
    // used by the loads that follow.
    for (const CargoKind& kind : kBeamOrder) {
        const std::int32_t amount = AmountOf(task, kind.amount);
        if (amount < 0) MoveDown(ship, planet, kind, Movable({-std::int64_t{amount}, ship.*kind.ship}));
    }
    const std::int32_t ammunition = AmountOf(task, kTaskAmmunition);
    if (base && ammunition < 0) BeamDownAmmunition(ship, *base, hull, -ammunition);

    for (const CargoKind& kind : kBeamOrder) {
        const std::int32_t amount = AmountOf(task, kind.amount);
        // The minus sign turns the move round: the amount leaves the planet and enters the ship.
        if (amount > 0) MoveDown(ship, planet, kind, -UpLimit(ship, planet, hull, kind, amount));
    }
    // Comes last, so ammunition gets only the room that the other cargo has left.
    if (base && ammunition > 0) BeamUpAmmunition(ship, *base, hull, ammunition);
}

// --- the run --------------------------------------------------------------------------

namespace {

// The lowest planet id at the point, 0 when none stands there.
int PlanetAt(const PlanetTable& planets, std::int16_t x, std::int16_t y) {
    for (int id = 1; id <= kMaxPlanetId; ++id)
        if (planets[Index(id)].X == x && planets[Index(id)].Y == y) return id;
    return 0;
}

// Handles one ship after another in the shared work records. A single instance serves the whole
// run, so a task loaded for one ship is reused for the next.
class ShipRun {
public:
    ShipRun(AutomationRace& race, BatchWrites& writes) : race_(race), records_(race.records), writes_(writes) {}

    // All passes of ship `id` (an own ship).
    void runShip(int id) {
        const RandomAccessFile& autoFile = records_.slots[DataSlot::Auto];
        ShipAutoRecord& automation = race_.notes.WorkShipAuto;
        // `automation` refers to the shared work record, so deleting or rotating entries changes
        // it in place; shipAuto() is later handed only the ship's id.
        automation = ReadShipAuto(autoFile, id);
        // The limit is needed because a rotated entry stays active: if it is the only one, it is
        // first again in the next pass and the ship is still at its point.
        for (int passes = 1; passes <= kMaxArrivalsPerRun && !writes_.stopped(); ++passes) {
            const int k = FirstActiveEntry(automation);
            if (k == 0) return;
            const int recordIndex = race_.tables.ships[Index(id)].RecordIndex;
            records_.CurrentShipId = static_cast<std::int16_t>(id);
            ReadShip(records_, recordIndex);
            // Has to be loaded before arrive(), whose cargo limits come from this hull.
            race_.spec.WorkHullSpec = HullSpecOf(race_.spec, records_.WorkShip.Hull);
            const bool arrived = ArrivedAt(automation, k, records_.WorkShip);
            if (arrived) arrive(automation, k);
            else aim(id, automation, k);
            // The automation list is written only after the ship's write has succeeded, so a
            // failed write does not use up an entry in the file.
            if (!writes_.ship(recordIndex)) return;
            writes_.shipAuto(id);
            // Once the ship is aimed there is nothing more to do, since its position does not
            // change during the run. After an arrival the loop goes on: with two entries at the
            // ship's point and a third elsewhere, it arrives twice and then aims, if the pass
            // limit allows.
            if (!arrived) return;
        }
    }

private:
    void arrive(ShipAutoRecord& automation, int k) {
        runCargoTask(automation.Task[Slot(k)]);
        ApplyEntryOrders(records_.WorkShip, automation, k);
        // Must be the last step, because it shifts the list and k would then name another entry. A
        // PopDelete of 0 deletes the entry; any other value sends it to the end.
        if (automation.PopDelete[Slot(k)] == 0) DeleteAutoEntry(automation, k);
        else RotateAutoEntry(automation, k);
    }

    void aim(int id, const ShipAutoRecord& automation, int k) {
        ShipRecord& ship = records_.WorkShip;
        const CourseOffset course = AutoCourse(std::int32_t{automation.X[Slot(k)]} - ship.X,
                                               std::int32_t{automation.Y[Slot(k)]} - ship.Y);
        ship.WaypointDx = course.dx;
        ship.WaypointDy = course.dy;
        // The ship table keeps its own copy of the waypoint, so both are set together; otherwise
        // the table would still show the old course.
        race_.tables.ships[Index(id)].WaypointDx = course.dx;
        race_.tables.ships[Index(id)].WaypointDy = course.dy;
    }

    void runCargoTask(int task) {
        // Also guards the index into tasks_. An entry without a valid task still has its orders
        // applied by arrive().
        if (!IsTaskNumber(task)) return;
        ShipRecord& ship = records_.WorkShip;
        const int planetId = PlanetAt(race_.tables.planets, ship.X, ship.Y);
        // In open space no cargo moves, yet the arrival counts and the entry is used up.
        if (planetId == 0) return;
        race_.notes.WorkTask = loadTask(task);
        if (race_.transportSafety) CancelPendingTransfers(ship, records_.CurrentShipId);  // quietly
        if (!IsOwnPlanet(race_, planetId)) {
            UnloadAtForeignPlanet(ship, static_cast<std::int16_t>(planetId), race_.notes.WorkTask);
            return;
        }
        beamAtOwnPlanet(planetId);
    }

    void beamAtOwnPlanet(int planetId) {
        const PlanetEntry& entry = race_.tables.planets[Index(planetId)];
        records_.CurrentPlanetId = static_cast<std::int16_t>(planetId);
        ReadPlanet(records_, entry.PlanetRecordIndex);
        // A base record index of 0 or less means no base; ammunition amounts are then ignored.
        const bool atBase = entry.BaseRecordIndex > 0;
        if (atBase) ReadBase(records_, entry.BaseRecordIndex);
        BeamAtOwnPlanet(records_.WorkShip, records_.WorkPlanet, atBase ? &records_.WorkBase : nullptr,
                        race_.spec.WorkHullSpec, race_.notes.WorkTask);
        // The moves have changed both sides, so the planet, and the base if there is one, are
        // written here, while runShip() writes the ship.
        writes_.planet(entry.PlanetRecordIndex);
        if (atBase) writes_.starbase(entry.BaseRecordIndex);
    }

    // A task as the file holds it; each is read once per run, since nothing
    // changes the library while the run goes on.
    const TaskRecord& loadTask(int task) {
        auto& kept = tasks_[static_cast<std::size_t>(task)];
        if (!kept) kept = LoadTask(race_.gameFolder, race_.player, task);
        return *kept;
    }

    AutomationRace& race_;
    RecordState& records_;
    BatchWrites& writes_;
    // One slot more than there are tasks, so the task number is the index and slot 0 stays empty.
    std::array<std::optional<TaskRecord>, kTaskCount + 1> tasks_;
};

}  // namespace

BatchOutcome RunShipAutoTasks(AutomationRace& race, const BatchProgress& progress) {
    // Blank tasks in place of a library that could not be read would move
    // nothing and still count as done.
    if (std::string problem = TaskFileProblem(race.gameFolder, race.player); !problem.empty())
        return {false, problem + ": the ship automation did not run."};
    BatchWrites writes(race, kBatchShips | kBatchPlanets | kBatchStarbases | kBatchAutomation);
    if (writes.stopped()) return writes.outcome();
    // Ship and planet are both committed first, as the run reads other records over either of
    // them.
    const std::int16_t rememberedShip = CommitCurrentShip(race, writes);
    const std::int16_t rememberedPlanet = CommitCurrentPlanet(race, writes, false);
    ShipRun run(race, writes);
    for (int id = 1; id <= kMaxShipId && !writes.stopped(); ++id) {
        // Called for every id reached, owned or not, so the caller sees an even count up to
        // kMaxShipId unless the run stops.
        if (progress) progress(id);
        if (IsOwnShip(race, id)) run.runShip(id);
    }
    // Also reached when the writes stopped midway, so the earlier selection returns in that case
    // too.
    RestoreCurrentShip(race, rememberedShip);
    RestoreCurrentPlanet(race, rememberedPlanet);
    return writes.outcome();
}

}  // namespace vk
