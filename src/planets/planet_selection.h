// Which planet the planet screen shows and how it moves on: the own planets
// it may show, the choice when nothing (or something it may not show) is
// current, the target of a step of its scroll bar, and the commit and load
// of the current planet's records (planet, automation, starbase).
//
// Only a planet with a record (record number 1 or more) is ever read or
// written; record number 0 means "no record" and is never touched.
#pragma once

#include <cstdint>

#include "store/race_tables.h"
#include "store/record_access.h"

namespace vk {

// The planet has a record in the race's planet file.
bool HasPlanetRecord(const RaceTables& tables, int id);
// An own planet the screen may show: of the player, with a record.
bool IsShownPlanet(const RaceTables& tables, std::int16_t player, int id);

// The planet to show: the current one, or the last one shown when nothing
// is current, while it may be shown; otherwise the highest own planet with
// a record; 0 when the race has none.
std::int16_t ChooseShownPlanet(const RaceTables& tables, std::int16_t player, std::int16_t currentId,
                               std::int16_t lastShown);

// The own planet a move of the scroll bar to `barValue` (0..501) leads to
// from `currentId`: downwards the first own planet below the value,
// wrapping to the highest (a value of 1 takes the highest own planet),
// upwards the first own planet from the value on, wrapping to the lowest;
// 0 when the value is the current planet. Own means of the player; records
// are not looked at.
std::int16_t StepTarget(const PlanetTable& planets, std::int16_t player, int barValue, std::int16_t currentId);

// Writes the current planet's records back with their checksums: the
// starbase (when it has one), the planet and its automation record; nothing
// for a current planet without a record.
void CommitCurrentPlanet(RecordState& records, const RaceTables& tables);
// Makes `id` current and reads its planet, automation and (when it has
// one) starbase record into the working copies; nothing is read for a
// planet without a record (it does not become current either). True when
// it became current. When `id` is already current and its planet is in
// hand, the working records are written first (CommitCurrentPlanet): a
// read again never puts the files' older values over the player's orders.
bool LoadCurrentPlanet(RecordState& records, const RaceTables& tables, std::int16_t id);

}  // namespace vk
