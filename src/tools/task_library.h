// The task library as its window edits it: the ten named cargo tasks of the
// race's task file, the eight cargo rows of a task with their direction and
// colours, the amount box's rules, and which task an automatic waypoint of
// the current ship carries.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "store/notes_auto.h"

namespace vk {

inline constexpr int kTaskRows = 8;
inline constexpr std::int32_t kTaskAmountLimit = 32000;

// Captions of the cargo rows 1..8 ("Neutronium" ... "Torps or Fighters").
const std::string& TaskRowCaption(int row);

// Task n (1..10) as the library lists it: a task whose name was never
// written is named "Task" and the number with a blank before it (in memory
// only).
TaskRecord LoadListedTask(const std::filesystem::path& gameFolder, int race, int n);

// Console colour of a row's amount: 10 up, 15 nothing, 12 down.
int AmountColour(std::int32_t amount);
// Colour of the amount box: 10 for "Beam UP", 12 for "Beam Down".
int DirectionColour(bool beamUp);

// What the amount box holds: the whole number (rounded, halves to even)
// without its sign, or nothing for a text that is not a number. A number
// above 32000, however large, is cut and `cutText` is the text the box then
// shows.
struct AmountBox {
    std::optional<std::int32_t> magnitude;
    std::optional<std::string> cutText;
};
AmountBox ReadAmountBox(std::string_view text);

// The stored amount for a magnitude and direction.
std::int16_t SignedAmount(std::int32_t magnitude, bool beamUp);

// The task of automatic waypoint `aux` (1..6) of the record. The main
// waypoint (0) carries no task; a number outside 1..10 is no task (and
// stays in the record until the waypoint is edited).
int TakeWaypointTask(const ShipAutoRecord& record, int aux);
// Sets or clears (task 0) the task of automatic waypoint `aux` (1..6), as
// an edit of the waypoint (EditAutoWaypoint): the task the waypoint holds
// already stores nothing; none over a number no task has stores 0. True
// when stored.
bool SetWaypointTask(ShipAutoRecord& record, int aux, int task);

// The waypoint window's task line after Enter: "Task: " and the 30-character name.
std::string WaypointTaskLine(const TaskRecord& task);

}  // namespace vk
