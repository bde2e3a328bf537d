// Shared steps of the ship window tests: the ship screen opened as the
// screen opener opens it, and a ship as stored.
#pragma once

#include <filesystem>
#include <span>

#include "shell/shell_state.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/rule_tables.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/universe_builder.h"

namespace vk::test {

// What the screen opener does, for the ship in CurrentShipId.
inline frmShip& OpenShipScreen() {
    Shell().Dialog.PickedId = kPickedIdScreenOpening;
    frmShip& screen = frmShip::Default();
    screen.Show();
    screen.setButtonLoadTorps(false);
    screen.checkIfLoadButtonMaybeEnabled();
    Shell().Dialog.PickedId = 0;
    SetOpen(Screen::Ship, ScreenState::Open);
    ships::RefreshShipScreen();
    ships::DrawShipScanMap();
    ships::ShowShipNavigation();
    return screen;
}

// Ship record k of a ship file's bytes.
// Empty for a record the file does not hold (decoding it then throws).
inline std::span<const std::uint8_t> ShipRecordBytes(const Bytes& file, int k) {
    if (k < 1 || RecordPosition(kShipRecordSize, k) - 1 + kShipRecordSize > file.size()) return {};
    return std::span(file).subspan(RecordPosition(kShipRecordSize, k) - 1, kShipRecordSize);
}

// Ship id's record as stored in race `race`'s ship file.
inline ShipRecord StoredShipOf(const std::filesystem::path& gameFolder, int race, std::int16_t id) {
    const Bytes file = ReadFile(gameFolder / DataFileName("SHIP", race));
    return DecodeShip(ShipRecordBytes(file, CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex));
}

}  // namespace vk::test
