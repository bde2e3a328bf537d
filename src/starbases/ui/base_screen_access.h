// The starbase windows' short ways to the program state they work on.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ansi_text.h"
#include "platform/controls.h"

#include "shell/shell_state.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk::starbases_ui {

inline RecordState& Records() { return CurrentRecords(); }
inline RaceTables& Tables() { return CurrentRaceTables(); }

inline const PlanetEntry& PlanetEntryOf(std::int16_t id) {
    return Tables().planets[static_cast<std::size_t>(IsPlanetId(id) ? id : 0)];
}
// The current planet has a starbase record.
inline bool CurrentHasBase() { return PlanetEntryOf(Records().CurrentPlanetId).BaseRecordIndex > 0; }

// A label's caption from a text of the records' character set.
inline void SetText(platform::Label* label, const std::string& text) { label->SetCaption(platform::PlainCaption(text)); }

// The stored name of an own ship with a record (read into the second buffer).
inline std::string OwnShipName(std::int16_t id) {
    ReadShip2(Records(), Tables().ships[static_cast<std::size_t>(id)].RecordIndex);
    return Records().WorkShip2.Name;
}

}  // namespace vk::starbases_ui
