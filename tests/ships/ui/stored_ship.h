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

// Ship `id` of a ship file's bytes, its checksum checked against the bytes
// of the checksum file; for reading many ships from one reading of the files.
inline ShipRecord StoredShip(const Bytes& shipFile, const Bytes& sums, std::int16_t id) {
    const int k = CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex;
    const std::size_t at = static_cast<std::size_t>(k - 1) * kShipRecordSize + 2;
    EXPECT_GE(shipFile.size(), at + kShipRecordSize);
    if (k < 1 || shipFile.size() < at + kShipRecordSize) return {};
    const ShipRecord ship = DecodeShip(std::span(shipFile).subspan(at, kShipRecordSize));
    const std::size_t sumAt = *ChecksumPosition(RecordKind::Ship, id);
    if (sums.size() >= sumAt + 3 && GetInt32(sums, sumAt) != 0) {
        EXPECT_EQ(GetInt32(sums, sumAt), RecordChecksum(ship)) << "checksum of ship " << id;
    }
    return ship;
}

inline ShipRecord StoredShip(const std::filesystem::path& gameFolder, int race, std::int16_t id) {
    return StoredShip(ReadFile(gameFolder / DataFileName("SHIP", race)),
                      ReadFile(gameFolder / DataFileName("CONTRL", race)), id);
}

}  // namespace vk::test
