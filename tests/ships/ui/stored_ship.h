// Reads a ship record back from the race's SHIP<n>.DAT and checks that the
// checksum file holds its byte sum (a record never written has no entry,
// or a zero one, and is not checked).
#pragma once

#include <gtest/gtest.h>

#include "store/bytes.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"

namespace vk::test {

inline ShipRecord StoredShip(const std::filesystem::path& gameFolder, int race, std::int16_t id) {
    const int k = CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex;
    const Bytes file = ReadFile(gameFolder / DataFileName("SHIP", race));
    const std::size_t at = static_cast<std::size_t>(k - 1) * kShipRecordSize + 2;
    EXPECT_GE(file.size(), at + kShipRecordSize);
    if (k < 1 || file.size() < at + kShipRecordSize) return {};
    const ShipRecord ship = DecodeShip(std::span(file).subspan(at, kShipRecordSize));
    const Bytes sums = ReadFile(gameFolder / DataFileName("CONTRL", race));
    const std::size_t sumAt = *ChecksumPosition(RecordKind::Ship, id);
    if (sums.size() >= sumAt + 3 && GetInt32(sums, sumAt) != 0) {
        EXPECT_EQ(GetInt32(sums, sumAt), RecordChecksum(ship)) << "checksum of ship " << id;
    }
    return ship;
}

}  // namespace vk::test
