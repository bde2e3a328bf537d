/*
 * Converts between task file records and what a window shows or takes in: captions, colours,
 * amounts and waypoint tasks. ReadAmountBox drops the sign of a typed amount and SignedAmount
 * gives it one again from the direction. TakeWaypointTask and SetWaypointTask refuse the same
 * waypoint numbers.
 */
#include "tools/task_library.h"

#include <algorithm>
#include <cstdlib>

#include "store/bytes.h"
#include "ships/waypoint.h"
#include "store/number_text.h"

namespace vk {

const std::string& TaskRowCaption(int row) {
    static const std::array<std::string, kTaskRows + 1> captions{
        "", "Neutronium", "Duranium", "Tritanium", "Molybdenum", "Supplies", "Colonists", "Megacredits",
        "Torps or Fighters"};
    // A row outside 0..8 is clamped into the array, so -1 gives the empty caption and 9 gives
    // "Torps or Fighters".
    return captions[static_cast<std::size_t>(std::clamp(row, 0, kTaskRows))];
}

TaskRecord LoadListedTask(const std::filesystem::path& gameFolder, int race, int n) {
    TaskRecord task = LoadTask(gameFolder, race, n);
    if (TaskNameNeverWritten(gameFolder, race, n)) task.Name = PadText(NewTaskName(n), task.Name.size());
    return task;
}

int AmountColour(std::int32_t amount) { return amount > 0 ? 10 : amount == 0 ? 15 : 12; }

int DirectionColour(bool beamUp) { return beamUp ? 10 : 12; }

AmountBox ReadAmountBox(std::string_view text) {
    const auto number = WholeNumberInBox(text);
    if (!number) return {};
    const std::int64_t magnitude = std::llabs(*number);
    // Compared in 64 bits before narrowing: "-12" gives 12 with no cut text, "40000" gives 32000
    // and the text "32000".
    if (magnitude > kTaskAmountLimit) return {kTaskAmountLimit, std::to_string(kTaskAmountLimit)};
    return {static_cast<std::int32_t>(magnitude), std::nullopt};
}

std::int16_t SignedAmount(std::int32_t magnitude, bool beamUp) {
    // The clamp keeps the result within 16 bits: 40000 downwards becomes -32000.
    const std::int32_t held = std::clamp(std::abs(magnitude), 0, kTaskAmountLimit);
    return static_cast<std::int16_t>(beamUp ? held : -held);
}

int TakeWaypointTask(const ShipAutoRecord& record, int aux) {
    if (aux < 1 || aux > kAutoWaypoints) return 0;
    const std::int16_t task = record.Task[AutoSlot(aux)];
    return task >= 1 && task <= kTaskCount ? task : 0;
}

bool SetWaypointTask(ShipAutoRecord& record, int aux, int task) {
    if (aux < 1 || aux > kAutoWaypoints) return false;
    const auto chosen = static_cast<std::int16_t>(std::clamp(task, 0, kTaskCount));
    // Compared with the raw stored number, so choosing 0 over a stored 99 still counts as a
    // change.
    if (chosen == record.Task[AutoSlot(aux)]) return false;
    return EditAutoWaypoint(record, aux, [chosen](ShipAutoRecord& r, std::size_t i) { r.Task[i] = chosen; });
}

std::string WaypointTaskLine(const TaskRecord& task) { return "Task: " + task.Name; }

}  // namespace vk
