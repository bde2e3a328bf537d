// Checks of a ship's orders in the ship window tests: the working ship and
// its automation record against what they should hold, every field, with
// the orders and cargo written out readably in a failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "store/notes_auto.h"
#include "store/record_access.h"
#include "store/records.h"

namespace vk::test {

// A ship's automation record as the race's automation file holds it.
inline ShipAutoRecord StoredShipAuto(std::int16_t id) {
    return ReadShipAuto(CurrentRecords().slots[DataSlot::Auto], id);
}

// The orders and the cargo of a ship and its automation record.
inline std::string ShipOrdersSummary(const ShipRecord& s, const ShipAutoRecord& a) {
    std::string text = "course (" + std::to_string(s.WaypointDx) + "," + std::to_string(s.WaypointDy) + ") warp " +
                       std::to_string(s.Warp) + " mission " + std::to_string(s.Mission) + " enemy " +
                       std::to_string(s.PrimaryEnemy) + " code '" + s.FriendlyCode + "' cargo";
    for (int amount : {s.Neutronium, s.Duranium, s.Tritanium, s.Molybdenum, s.Supplies, s.Colonists, s.Megacredits,
                       s.Ammunition})
        text += " " + std::to_string(amount);
    for (const PendingTransfer& order : {s.PlanetTransfer, s.ShipTransfer})
        text += " | order to " + std::to_string(order.TargetId) + ": duranium " + std::to_string(order.Duranium) +
                " supplies " + std::to_string(order.Supplies);
    for (std::size_t i = 0; i < a.On.size(); ++i)
        text += " | auto " + std::to_string(i + 1) + ": on " + std::to_string(a.On[i]) + " mission " +
                std::to_string(a.Mission[i]) + " code '" + a.FriendlyCode[i] + "'";
    return text;
}

// The ship and its automation record are what was expected, every field.
inline void ExpectShipOrders(const ShipRecord& ship, const ShipAutoRecord& automation, const ShipRecord& expected,
                             const ShipAutoRecord& expectedAuto, const char* where) {
    EXPECT_TRUE(ship == expected && automation == expectedAuto)
        << where << ":\n  " << ShipOrdersSummary(ship, automation) << "\nexpected\n  "
        << ShipOrdersSummary(expected, expectedAuto);
}

}  // namespace vk::test
