// Feeds arbitrary bytes to the ship automation as raw automation, task,
// ship, planet, starbase and hull records. The automation and task records
// survive packing; the waypoint list keeps its six entries when one is
// deleted or moved last; and the cargo tasks, on records whose amounts are
// not negative, move goods between ship and planet without making or losing
// any, and leave no amount below zero.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tools/ship_automation.h"
#include "tools/task_library.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Consecutive slices of the input, zeros once it runs out.
class Slices {
public:
    explicit Slices(std::span<const std::uint8_t> input) : input_(input) {}
    vk::Bytes next(std::size_t size) {
        vk::Bytes out(size, 0);
        const std::size_t n = std::min(size, input_.size() - std::min(at_, input_.size()));
        std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(std::min(at_, input_.size())), n, out.begin());
        at_ += size;
        return out;
    }

private:
    std::span<const std::uint8_t> input_;
    std::size_t at_ = 0;
};

// The value's low bits: never negative, and small enough that no sum overflows.
template <class T>
T NotNegative(T value, T mask) {
    return static_cast<T>(value & mask);
}

void NotNegativeShip(vk::ShipRecord& s) {
    for (std::int16_t* v : {&s.Neutronium, &s.Duranium, &s.Tritanium, &s.Molybdenum, &s.Supplies, &s.Colonists,
                            &s.Megacredits, &s.Ammunition})
        *v = NotNegative<std::int16_t>(*v, 0x0FFF);
}

void NotNegativePlanet(vk::PlanetRecord& p) {
    for (std::int32_t* v : {&p.Neutronium, &p.Duranium, &p.Tritanium, &p.Molybdenum, &p.Supplies, &p.Colonists,
                            &p.Megacredits})
        *v = NotNegative<std::int32_t>(*v, 0x3FFFFFFF);
}

std::int64_t Total(const vk::ShipRecord& s, const vk::PlanetRecord& p, std::int16_t vk::ShipRecord::*ship,
                   std::int32_t vk::PlanetRecord::*planet) {
    return std::int64_t{s.*ship} + p.*planet;
}

void CheckWaypoints(vk::ShipAutoRecord record, const vk::ShipRecord& ship) {
    Require(vk::UnpackShipAuto(vk::PackShipAuto(record)) == record);
    const int first = vk::FirstActiveEntry(record);
    Require(first >= 0 && first <= vk::kAutoWaypoints);
    for (int k = 1; k <= vk::kAutoWaypoints; ++k) {
        (void)vk::ArrivedAt(record, k, ship);
        (void)vk::TakeWaypointTask(record, k);
        vk::ShipRecord ordered = ship;
        vk::ApplyEntryOrders(ordered, record, k);
    }
    vk::ShipAutoRecord rotated = record;
    vk::RotateAutoEntry(rotated, std::max(first, 1));
    vk::ShipAutoRecord deleted = record;
    vk::DeleteAutoEntry(deleted, std::max(first, 1));
    Require(deleted.On[vk::kAutoWaypoints - 1] == 0);
    const vk::CourseOffset course = vk::AutoCourse(record.X[0] - ship.X, record.Y[0] - ship.Y);
    Require(std::abs(course.dx) <= 32767 && std::abs(course.dy) <= 32767);
}

void CheckCargo(vk::ShipRecord ship, vk::PlanetRecord planet, vk::StarbaseRecord base, const vk::HullSpec& hull,
                const vk::TaskRecord& task) {
    NotNegativeShip(ship);
    NotNegativePlanet(planet);
    using S = vk::ShipRecord;
    using P = vk::PlanetRecord;
    struct Kind {
        std::int16_t S::*ship;
        std::int32_t P::*planet;
    };
    const Kind kinds[] = {{&S::Neutronium, &P::Neutronium}, {&S::Duranium, &P::Duranium},
                          {&S::Tritanium, &P::Tritanium},   {&S::Molybdenum, &P::Molybdenum},
                          {&S::Supplies, &P::Supplies},     {&S::Colonists, &P::Colonists},
                          {&S::Megacredits, &P::Megacredits}};
    vk::ShipRecord after = ship;
    vk::PlanetRecord planetAfter = planet;
    vk::BeamAtOwnPlanet(after, planetAfter, &base, hull, task);
    for (const Kind& kind : kinds) {
        Require(Total(after, planetAfter, kind.ship, kind.planet) == Total(ship, planet, kind.ship, kind.planet));
        Require(after.*kind.ship >= 0 && planetAfter.*kind.planet >= 0);
    }
    Require(after.Ammunition >= 0);
    vk::ShipRecord unloaded = ship;
    vk::UnloadAtForeignPlanet(unloaded, 17, task);
    for (const Kind& kind : kinds) Require(unloaded.*kind.ship >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Slices in({data, size});
    const vk::ShipAutoRecord automation = vk::UnpackShipAuto(in.next(vk::kShipAutoSize));
    const vk::TaskRecord task = vk::UnpackTask(in.next(vk::kTaskSize));
    Require(vk::UnpackTask(vk::PackTask(task)) == task);
    const vk::ShipRecord ship = vk::DecodeShip(in.next(vk::kShipRecordSize));
    const vk::PlanetRecord planet = vk::DecodePlanet(in.next(vk::kPlanetRecordSize));
    const vk::StarbaseRecord base = vk::DecodeStarbase(in.next(vk::kStarbaseRecordSize));
    const vk::HullSpec hull = vk::DecodeHullSpec(in.next(vk::HullSpec::kSize)).value_or(vk::HullSpec{});
    CheckWaypoints(automation, ship);

    // Raw records, negative amounts and all: nothing but defined behaviour.
    vk::ShipRecord rawShip = ship;
    vk::PlanetRecord rawPlanet = planet;
    vk::StarbaseRecord rawBase = base;
    vk::BeamAtOwnPlanet(rawShip, rawPlanet, &rawBase, hull, task);
    vk::BeamAtOwnPlanet(rawShip, rawPlanet, nullptr, hull, task);
    vk::UnloadAtForeignPlanet(rawShip, 3, task);

    CheckCargo(ship, planet, base, hull, task);
    return 0;
}
