// The starbase windows' short ways to the program state they work on.
#pragma once

#include <cstdint>

#include "shell/shell_state.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk::starbases_ui {

inline RecordState& Records() { return CurrentRecords(); }
inline RaceTables& Tables() { return CurrentRaceTables(); }
inline std::int16_t Player() { return static_cast<std::int16_t>(CurrentSession().race); }

inline const PlanetEntry& PlanetEntryOf(std::int16_t id) {
    return Tables().planets[static_cast<std::size_t>(IsPlanetId(id) ? id : 0)];
}
// The current planet has a starbase record.
inline bool CurrentHasBase() { return PlanetEntryOf(Records().CurrentPlanetId).BaseRecordIndex > 0; }

}  // namespace vk::starbases_ui
