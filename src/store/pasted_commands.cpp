#include "store/pasted_commands.h"

#include <charconv>

#include "store/notes_auto.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/records.h"

namespace vk {
namespace {

std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return line.substr(first - 1, std::min(last, line.size()) - first + 1);
}

bool IsOwnShip(int id) { return IsShipId(id) && CurrentRaceTables().ships[id].RecordIndex > 0; }

void ReadOwnShip(RecordState& records, int id) {
    records.CurrentShipId = static_cast<std::int16_t>(id);
    ReadShip(records, CurrentRaceTables().ships[id].RecordIndex);
    ReadShipAuto(id);
}

void WriteOwnShip(RecordState& records, int id) {
    WriteShipRecord(records, CurrentRaceTables().ships[id].RecordIndex);
    WriteShipAutoRecord(id);
}

void ApplyShipLine(const ShipLine& line, PastedCommandView& view) {
    RecordState& records = CurrentRecords();
    const int current = records.CurrentShipId;
    if (IsOwnShip(current)) WriteOwnShip(records, current);
    view.closeShipOrderWindows();

    ReadOwnShip(records, line.shipId);
    ShipRecord& ship = records.WorkShip;
    ship.WaypointDx = line.waypointDx;
    ship.WaypointDy = line.waypointDy;
    ship.Mission = line.mission;
    ship.InterceptTarget = line.interceptTarget;
    ship.TowTarget = line.towTarget;
    ship.Warp = line.warp;
    ship.PrimaryEnemy = line.primaryEnemy;
    ship.FriendlyCode = line.friendlyCode;
    ship.Name = line.name;
    ShipEntry& entry = CurrentRaceTables().ships[line.shipId];
    entry.WaypointDx = line.waypointDx;
    entry.WaypointDy = line.waypointDy;
    WriteOwnShip(records, line.shipId);

    records.CurrentShipId = static_cast<std::int16_t>(current);
    if (IsOwnShip(current)) {
        ReadOwnShip(records, current);
        view.refreshShipWindows();
    }
}

}  // namespace

std::optional<std::int16_t> ParseShortField(std::string_view field) {
    const auto first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    field = field.substr(first, field.find_last_not_of(' ') - first + 1);
    // One sign at most: "+" before the digits is dropped, and what follows
    // must then start with a digit ("+-5" is no number).
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        if (field.empty() || field.front() < '0' || field.front() > '9') return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::optional<ShipLine> ParseShipLine(std::string_view line) {
    if (line.size() < kShipLineMinimum) return std::nullopt;
    ShipLine parsed;
    struct Field {
        std::size_t first, last;
        std::int16_t ShipLine::*member;
    };
    static constexpr Field kFields[] = {
        {4, 8, &ShipLine::waypointDx},       {9, 13, &ShipLine::waypointDy}, {14, 16, &ShipLine::shipId},
        {17, 19, &ShipLine::mission},        {20, 22, &ShipLine::interceptTarget},
        {23, 25, &ShipLine::towTarget},      {26, 28, &ShipLine::warp},      {29, 31, &ShipLine::primaryEnemy},
    };
    for (const Field& f : kFields) {
        const auto value = ParseShortField(Columns(line, f.first, f.last));
        if (!value) return std::nullopt;
        parsed.*f.member = *value;
    }
    parsed.friendlyCode = std::string(Columns(line, 32, 34));
    parsed.name = std::string(Columns(line, 35, kShipLineLength));
    parsed.name.resize(kShipNameLength, ' ');
    if (HasControlCharacter(parsed.friendlyCode) || HasControlCharacter(parsed.name)) return std::nullopt;
    return parsed;
}

PastedResult RunPastedCommand(const std::string& text, PastedCommandView& view) {
    const std::string_view command = std::string_view(text).substr(0, 3);
    if (command == "ORM") {
        view.showText(text);
        return PastedResult::Shown;
    }
    if (command == "NOT") {
        BuildNoteIndex();
        return PastedResult::NotesIndexed;
    }
    if (command == "BOO") {
        view.pressBack();
        return PastedResult::Back;
    }
    if (command == "SS1") {
        const auto line = ParseShipLine(text);
        if (!line || !IsOwnShip(line->shipId)) return PastedResult::Rejected;
        ApplyShipLine(*line, view);
        return PastedResult::ShipChanged;
    }
    return PastedResult::Nothing;
}

}  // namespace vk
