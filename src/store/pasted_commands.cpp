#include "store/pasted_commands.h"

#include <algorithm>
#include <cstdint>
#include <string>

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number as written in decimal: its sign and its digits (leading zeros
// dropped), scaled by a power of ten.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

// Far beyond any power of ten that still leaves a 16-bit value or a fraction
// worth rounding, far below overflow when digit counts are added to it.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

// Reads the digits at `at` into `number`, each a place after the point
// when `fraction`; the count of digits read.
std::size_t ReadDigits(std::string_view text, std::size_t& at, bool fraction, DecimalNumber& number) {
    std::size_t count = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++count) {
        if (!number.digits.empty() || text[at] != '0') number.digits += text[at];
        if (fraction) --number.exponent;
    }
    return count;
}

// The power of ten after an "e" at `at`: an optional sign and digits; false
// when no digit follows.
bool ReadExponent(std::string_view text, std::size_t& at, std::int64_t& exponent) {
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at == text.size() || !IsDigit(text[at])) return false;
    std::int64_t value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) value = std::min(value * 10 + (text[at] - '0'), kExponentLimit);
    exponent = negative ? -value : value;
    return true;
}

// The whole text as one decimal number: an optional sign, digits with an
// optional point and fraction (at least one digit in all), an optional
// exponent ("e" or "E", an optional sign, digits). Nothing for anything else.
std::optional<DecimalNumber> ReadDecimal(std::string_view text) {
    DecimalNumber number;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) number.negative = text[at++] == '-';
    std::size_t digits = ReadDigits(text, at, false, number);
    if (at < text.size() && text[at] == '.') digits += ReadDigits(text, ++at, true, number);
    if (digits == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::int64_t exponent = 0;
        if (!ReadExponent(text, ++at, exponent)) return std::nullopt;
        number.exponent += exponent;
    }
    if (at != text.size()) return std::nullopt;
    return number;
}

// The number rounded to the nearest whole number, a half going to the even
// neighbour; nothing when that lies beyond 16 bits.
std::optional<std::int16_t> RoundToShort(const DecimalNumber& number) {
    const std::string& digits = number.digits;
    if (digits.empty()) return 0;
    // The count of digits before the point; past five the value is 100000 or more.
    const std::int64_t whole = static_cast<std::int64_t>(digits.size()) + number.exponent;
    if (whole > 5) return std::nullopt;
    std::int32_t value = 0;
    for (std::int64_t i = 0; i < whole; ++i) {
        const auto at = static_cast<std::size_t>(i);
        value = value * 10 + (at < digits.size() ? digits[at] - '0' : 0);
    }
    // The first digit after the point, and whether any digit but 0 follows it.
    const std::size_t point = whole < 0 ? 0 : static_cast<std::size_t>(whole);
    const int firstFraction = whole >= 0 && point < digits.size() ? digits[point] - '0' : 0;
    const bool moreFraction =
        point + 1 < digits.size() && digits.find_first_not_of('0', point + 1) != std::string::npos;
    if (firstFraction > 5 || (firstFraction == 5 && (moreFraction || value % 2 != 0))) ++value;
    if (number.negative) value = -value;
    if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    return static_cast<std::int16_t>(value);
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
    if (first == std::string_view::npos) return 0;
    field = field.substr(first, field.find_last_not_of(' ') - first + 1);
    const auto number = ReadDecimal(field);
    if (!number) return 0;
    return RoundToShort(*number);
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
