// The cargo model shared by the transporters and the jettison window: two
// columns of cargo with their limits and a move between them that keeps
// their sum, the mouse grid and arrow keys that choose a move, and the
// number texts of the cargo windows. Plain values, no program state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chart/chart_draw.h"
#include "store/records.h"
#include "store/spec_tables.h"

namespace vk {

// The rows of the cargo windows, top to bottom.
enum CargoRow : int {
    kRowNeutronium = 1,
    kRowDuranium = 2,
    kRowTritanium = 3,
    kRowMolybdenum = 4,
    kRowSupplies = 5,
    kRowColonists = 6,
    kRowMegacredits = 7,
    kRowAmmunition = 8,  // torpedoes or fighters
};
inline constexpr int kCargoRowCount = 8;

inline constexpr std::int32_t kNoLimit = 2147483647;
inline constexpr std::int32_t kMegacreditLimit = 10000;  // on a ship, an own target ship, the jettison column
inline constexpr std::int32_t kOrderLimit = 3000;        // cargo and neutronium of a transfer order
inline constexpr std::int32_t kSpaceLimit = 9000;        // cargo and neutronium of the jettison column

// Which room a row fills: the fuel tank, the cargo hold, or the purse.
enum class RoomKind { Fuel, Cargo, Megacredits };
RoomKind RoomKindOf(int row);
bool IsCargoRoomRow(int row);  // rows 2..6 and 8
bool IsCargoRow(int row);      // 1..8

// One side of a cargo window: the eight amounts and what the side can hold.
struct CargoColumn {
    std::array<std::int32_t, kCargoRowCount + 1> amount{};  // index = row; entry 0 unused
    std::int32_t maxFuel = kNoLimit;
    std::int32_t maxCargo = kNoLimit;
    std::int32_t maxMegacredits = kNoLimit;

    std::int32_t& operator[](int row) { return amount.at(static_cast<std::size_t>(row)); }
    std::int32_t operator[](int row) const { return amount.at(static_cast<std::size_t>(row)); }
    bool operator==(const CargoColumn&) const = default;
};

// What takes cargo room: duranium, tritanium, molybdenum, supplies,
// colonists and ammunition.
std::int64_t CargoLoad(const CargoColumn& column);
// The room left for a row; below 0 for an overloaded side.
std::int64_t RoomFor(const CargoColumn& column, int row);

// Moves up to n of a row from one side to the other: never more than the
// giving side holds nor more than the receiving side has room for. A side
// at or over its limit takes nothing; nothing goes below 0. Returns what
// moved (0..n).
std::int32_t MoveCargo(CargoColumn& from, CargoColumn& to, int row, std::int32_t n);
// A signed step between a ship and the other column: above 0 into the
// ship, below 0 out of it. Returns what moved, signed the same way.
std::int32_t StepCargo(CargoColumn& ship, CargoColumn& other, int row, std::int32_t step);

// --- columns of the records ---------------------------------------------------

// A ship's hold: fuel tank and cargo of its hull, megacredits up to 10000.
CargoColumn ShipColumn(const ShipRecord& ship, const HullSpec& hull);
void StoreShipColumn(const CargoColumn& column, ShipRecord& ship);
// A planet's surface stock (rows 1..7), without limits.
CargoColumn PlanetColumn(const PlanetRecord& planet);
void StorePlanetColumn(const CargoColumn& column, PlanetRecord& planet);
// A transfer order as a column (rows 1..6), limited to 3000 each for cargo
// and neutronium; the order takes no megacredits.
CargoColumn OrderColumn(const PendingTransfer& order);
void StoreOrderColumn(const CargoColumn& column, PendingTransfer& order, std::int16_t targetId);
// The empty jettison column.
CargoColumn SpaceColumn();

// --- choosing a move ----------------------------------------------------------

// The arrow grid between the columns, positions in twips from its top-left
// corner. The step is positive toward the left column: +1, +10, +100, +1000
// on the left half, -1000, -100, -10, -1 on the right; 0 outside the bands.
int GridStep(double xTwips);
// The row 1..8 of a position, 0 outside the rows.
int GridRow(double yTwips);
// The top of a row's band in twips.
int GridRowTop(int row);
inline constexpr int kGridWidth = 4350;
inline constexpr int kGridHeight = 2960;

// Key codes and the shift state of the windows' key-down events.
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kShiftAlone = 1;

// What an arrow key does to the selected row and which step it asks for.
struct ArrowKeyAction {
    int row = 1;           // the selected row afterwards
    bool moved = false;    // the row changed
    std::int32_t step = 0; // the step of the move, 0 = none
};
// Left gives `leftStep` (1 or -1 by the window's sides), Right its opposite;
// Up and Down change the row within 1..lastRow; Shift alone multiplies the
// step by 100. A selected row of 0 counts as row 1.
ArrowKeyAction ArrowKey(int keyCode, int shift, int selectedRow, int lastRow, int leftStep);

// --- texts --------------------------------------------------------------------

// SpacedNumber (" 12", "-3") is the chart's.
std::string GroupedNumber(std::int64_t value);  // "1,234 "
// "<free> / <capacity>" for the Max Cargo labels, both spaced.
std::string CargoCapacityText(std::int32_t hullCargo, std::int32_t ammunition);
// The ship screen's label of a row and its text for `ship` (lblEleN .. lblFish).
const char* ShipScreenLabelName(int row);
std::string ShipScreenCargoText(int row, std::int32_t amount, std::int32_t fuelTank);

// A label of another window and its text for a row's planet amount: the
// planet screen (lblEleN .. lblMoney) and the mineral detection window
// (lblN .. lblmc). Colonists show as people, the clans with "00".
struct LabelText {
    const char* label = "";
    std::string text;
};
LabelText PlanetScreenCargoLabel(int row, std::int32_t amount);
LabelText MineralDetectCargoLabel(int row, std::int32_t amount);

// The pending transfer of a ship as the active transfers list shows it.
struct TransferSummary {
    std::string status;
    std::string target;
    std::array<std::string, 6> amounts;  // neutronium, duranium, tritanium, molybdenum, supplies, colonists
};
TransferSummary DescribeTransfer(const ShipRecord& ship);

}  // namespace vk
