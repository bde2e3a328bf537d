/*
 * Does the cargo arithmetic behind the transfer windows and turns their clicks, keys and amounts
 * into steps and text. Records are copied into a CargoColumn, which adds limits to the amounts;
 * StepCargo and MoveCargo shift amounts between two columns, and the Store functions copy them
 * back through the same field tables. Rows fall into three kinds of room: fuel and megacredits
 * have limits of their own, and the other rows share one cargo limit. The functions keep no state
 * between calls, so callers must store changed columns themselves.
 */
#include "ships/cargo_transfer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "store/config.h"

namespace vk {
namespace {

// These rows share maxCargo. The list must agree with RoomKindOf: a cargo row missing here would
// take up no room in CargoLoad.
constexpr int kCargoRoomRows[] = {kRowDuranium, kRowTritanium, kRowMolybdenum, kRowSupplies, kRowColonists,
                                  kRowAmmunition};

std::int32_t LimitOf(const CargoColumn& column, RoomKind kind) {
    switch (kind) {
        case RoomKind::Fuel: return column.maxFuel;
        case RoomKind::Megacredits: return column.maxMegacredits;
        case RoomKind::Cargo: break;
    }
    return column.maxCargo;
}

// Clamps instead of wrapping, so 40000 is stored as 32767 and not as a negative amount.
std::int16_t ToInt16(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

// One band of the arrow grid: inclusive twips and what it stands for.
struct Band {
    int from;
    int to;
    int value;
};

// Positive steps bring cargo to the ship, negative ones take it away. The gaps between bands,
// among them the wide one from 1551 to 2829, give 0 and so move nothing.
constexpr Band kStepBands[] = {
    {0, 425, 1},        {445, 800, 10},     {820, 1160, 100},  {1180, 1550, 1000},
    {2830, 3200, -1000}, {3220, 3560, -100}, {3580, 3920, -10}, {3940, 4350, -1},
};
constexpr Band kRowBands[] = {
    {0, 320, 1},       {340, 700, 2},     {720, 1070, 3},    {1090, 1490, 4},
    {1510, 1880, 5},   {1900, 2270, 6},   {2290, 2630, 7},   {2650, 2960, 8},
};

int BandValue(const Band (&bands)[8], double twips) {
    // Written as a negated range test so that NaN, which fails every comparison, also gives 0. It
    // also keeps lround within what a long can hold.
    if (!(twips > -1e6 && twips < 1e6)) return 0;
    // Rounding settles the edges: 425.4 becomes 425 and still hits the first step band, while
    // 425.5 becomes 426 and falls into the gap.
    const long rounded = std::lround(twips);
    for (const Band& band : bands)
        if (rounded >= band.from && rounded <= band.to) return band.value;
    return 0;
}

}  // namespace

// Any other number, even one that is no row, comes out as Cargo; IsCargoRoomRow therefore tests
// IsCargoRow as well.
RoomKind RoomKindOf(int row) {
    if (row == kRowNeutronium) return RoomKind::Fuel;
    if (row == kRowMegacredits) return RoomKind::Megacredits;
    return RoomKind::Cargo;
}

bool IsCargoRow(int row) { return row >= 1 && row <= kCargoRowCount; }
bool IsCargoRoomRow(int row) { return IsCargoRow(row) && RoomKindOf(row) == RoomKind::Cargo; }

std::int64_t CargoLoad(const CargoColumn& column) {
    // Summed in 64 bits, as six 32-bit amounts could overflow a 32-bit total.
    std::int64_t load = 0;
    for (int row : kCargoRoomRows) load += column[row];
    return load;
}

// For a cargo row the load of all cargo rows counts, not just the row's own: with a limit of 200
// and 150 loaded in total, each of them has room for 50. The result is negative for an overloaded
// column.
std::int64_t RoomFor(const CargoColumn& column, int row) {
    const RoomKind kind = RoomKindOf(row);
    const std::int64_t used = kind == RoomKind::Cargo ? CargoLoad(column) : column[row];
    return static_cast<std::int64_t>(LimitOf(column, kind)) - used;
}

std::int32_t MoveCargo(CargoColumn& from, CargoColumn& to, int row, std::int32_t n) {
    if (!IsCargoRow(row) || n <= 0) return 0;
    // The smallest of the wish, the stock and the room decides: asking for 100 with 60 in stock
    // and room for 40 moves 40. An overloaded target or a negative stock gives 0 or less and is
    // turned away below.
    const std::int64_t moved = std::min<std::int64_t>({n, from[row], RoomFor(to, row)});
    if (moved <= 0) return 0;
    from[row] -= static_cast<std::int32_t>(moved);
    to[row] += static_cast<std::int32_t>(moved);
    return static_cast<std::int32_t>(moved);
}

std::int32_t StepCargo(CargoColumn& ship, CargoColumn& other, int row, std::int32_t step) {
    if (step > 0) return MoveCargo(other, ship, row, step);
    // The smallest 32-bit number has no positive counterpart, so negating it would overflow; it is
    // treated as no step. A step of -30 with enough stock and room returns -30.
    if (step < 0 && step != std::numeric_limits<std::int32_t>::min()) return -MoveCargo(ship, other, row, -step);
    return 0;
}

namespace {

// Where each row lives in the records.
template <class Record, class Field>
struct RowField {
    int row;
    Field Record::*field;
};
// ColumnOf and StoreColumn both walk these tables, so one entry covers reading and writing. A row
// absent from a table, such as ammunition for planets or megacredits for orders, is neither read
// nor written.
constexpr RowField<ShipRecord, std::int16_t> kShipFields[] = {
    {kRowNeutronium, &ShipRecord::Neutronium}, {kRowDuranium, &ShipRecord::Duranium},
    {kRowTritanium, &ShipRecord::Tritanium},   {kRowMolybdenum, &ShipRecord::Molybdenum},
    {kRowSupplies, &ShipRecord::Supplies},     {kRowColonists, &ShipRecord::Colonists},
    {kRowMegacredits, &ShipRecord::Megacredits}, {kRowAmmunition, &ShipRecord::Ammunition}};
constexpr RowField<PlanetRecord, std::int32_t> kPlanetFields[] = {
    {kRowNeutronium, &PlanetRecord::Neutronium}, {kRowDuranium, &PlanetRecord::Duranium},
    {kRowTritanium, &PlanetRecord::Tritanium},   {kRowMolybdenum, &PlanetRecord::Molybdenum},
    {kRowSupplies, &PlanetRecord::Supplies},     {kRowColonists, &PlanetRecord::Colonists},
    {kRowMegacredits, &PlanetRecord::Megacredits}};
constexpr RowField<PendingTransfer, std::int16_t> kOrderFields[] = {
    {kRowNeutronium, &PendingTransfer::Neutronium}, {kRowDuranium, &PendingTransfer::Duranium},
    {kRowTritanium, &PendingTransfer::Tritanium},   {kRowMolybdenum, &PendingTransfer::Molybdenum},
    {kRowSupplies, &PendingTransfer::Supplies},     {kRowColonists, &PendingTransfer::Colonists}};

template <class Record, class Field, std::size_t N>
CargoColumn ColumnOf(const Record& record, const RowField<Record, Field> (&fields)[N]) {
    CargoColumn column;
    // Rows without a table entry keep the default of a new CargoColumn.
    for (const auto& f : fields) column[f.row] = record.*f.field;
    return column;
}

template <class Record, class Field, std::size_t N>
void StoreColumn(const CargoColumn& column, Record& record, const RowField<Record, Field> (&fields)[N]) {
    for (const auto& f : fields) {
        // Ship and order fields are 16 bits wide and get clamped; planet fields take the 32-bit
        // amount unchanged. The column itself is not altered by the clamp.
        if constexpr (std::is_same_v<Field, std::int16_t>) record.*f.field = ToInt16(column[f.row]);
        else record.*f.field = column[f.row];
    }
}

}  // namespace

// The caller must pass the specification of this ship's own hull, because every later room check
// on the column relies on these limits.
CargoColumn ShipColumn(const ShipRecord& ship, const HullSpec& hull) {
    CargoColumn column = ColumnOf(ship, kShipFields);
    column.maxFuel = hull.FuelTank;
    column.maxCargo = hull.Cargo;
    column.maxMegacredits = kMegacreditLimit;
    return column;
}

void StoreShipColumn(const CargoColumn& column, ShipRecord& ship) { StoreColumn(column, ship, kShipFields); }

// Sets no limits, so a planet's column works with the CargoColumn defaults.
CargoColumn PlanetColumn(const PlanetRecord& planet) { return ColumnOf(planet, kPlanetFields); }

void StorePlanetColumn(const CargoColumn& column, PlanetRecord& planet) { StoreColumn(column, planet, kPlanetFields); }

CargoColumn OrderColumn(const PendingTransfer& order) {
    CargoColumn column = ColumnOf(order, kOrderFields);
    column.maxFuel = kOrderLimit;
    column.maxCargo = kOrderLimit;
    // An order has no megacredits field; a limit of 0 leaves no room, so MoveCargo cannot put any
    // there.
    column.maxMegacredits = 0;
    return column;
}

void StoreOrderColumn(const CargoColumn& column, PendingTransfer& order, std::int16_t targetId) {
    // Replaces all six amounts rather than adding to them. A target id above 0 is what makes
    // DescribeTransfer show the order as active.
    StoreColumn(column, order, kOrderFields);
    order.TargetId = targetId;
}

CargoColumn SpaceColumn() {
    CargoColumn column;
    column.maxFuel = kSpaceLimit;
    column.maxCargo = kSpaceLimit;
    column.maxMegacredits = kMegacreditLimit;
    return column;
}

int GridStep(double xTwips) { return BandValue(kStepBands, xTwips); }
int GridRow(double yTwips) { return BandValue(kRowBands, yTwips); }

// Inverse of GridRow for a row's upper edge: row 3 gives 720. An unknown row gives 0, which is
// also the top of row 1.
int GridRowTop(int row) {
    for (const Band& band : kRowBands)
        if (band.value == row) return band.from;
    return 0;
}

ArrowKeyAction ArrowKey(int keyCode, int shift, int selectedRow, int lastRow, int leftStep) {
    ArrowKeyAction action;
    // With nothing selected the keys act from row 1, so a first Down lands on row 2 if lastRow
    // allows it, and a first Up stays on row 1 with `moved` unset.
    action.row = selectedRow == 0 ? 1 : selectedRow;
    switch (keyCode) {
        case kKeyLeft: action.step = leftStep; break;
        case kKeyRight: action.step = -leftStep; break;
        case kKeyUp:
            if (action.row > 1) {
                --action.row;
                action.moved = true;
            }
            break;
        case kKeyDown:
            if (action.row < lastRow) {
                ++action.row;
                action.moved = true;
            }
            break;
        default: break;
    }
    // An exact comparison, so Shift held with another modifier does not multiply. With a leftStep
    // of 1, Shift and Right give -100.
    if (shift == kShiftAlone) action.step *= 100;
    return action;
}

std::string GroupedNumber(std::int64_t value) { return FormatThousands(value); }

std::string CargoCapacityText(std::int32_t hullCargo, std::int32_t ammunition) {
    // Subtracts in 64 bits to rule out overflow. A hull of 200 with 30 ammunition shows 170 out of
    // 200.
    return SpacedNumber(static_cast<std::int64_t>(hullCargo) - ammunition) + " / " + SpacedNumber(hullCargo);
}

const char* ShipScreenLabelName(int row) {
    static constexpr const char* kNames[] = {"",        "lblEleN", "lblEleD", "lblEleT", "lblEleM",
                                             "lblEleS", "lblEleC", "lblCash", "lblFish"};
    // The row test guards the array index; the table needs one entry per row plus the empty one at
    // 0.
    return IsCargoRow(row) ? kNames[row] : "";
}

std::string ShipScreenCargoText(int row, std::int32_t amount, std::int32_t fuelTank) {
    const std::string grouped = GroupedNumber(amount);
    switch (row) {
        case kRowNeutronium: return grouped + " / " + GroupedNumber(fuelTank) + " KT";
        case kRowColonists: return grouped + " clans";
        case kRowMegacredits:
        case kRowAmmunition: return grouped;
        default: return grouped + " kt";
    }
}

namespace {

// Multiplies by 100 in the text by appending two zeros, so 25 clans read as 2500 people and large
// counts cannot overflow. The temporary string behind the view lives until FormatThousands has
// returned.
std::string PeopleText(std::int32_t clans) { return FormatThousands(std::string_view(SpacedNumber(clans) + "00")); }

}  // namespace

LabelText PlanetScreenCargoLabel(int row, std::int32_t amount) {
    static constexpr const char* kNames[] = {"", "lblEleN", "lblEleD", "lblEleT", "lblEleM", "lblEleS", "lblPop", "lblMoney"};
    // Ammunition is refused as well: the table ends at megacredits, so a higher row would read
    // past it.
    if (row < kRowNeutronium || row > kRowMegacredits) return {};
    if (row == kRowColonists) return {kNames[row], PeopleText(amount)};
    return {kNames[row], GroupedNumber(amount) + (row == kRowMegacredits ? " MC" : "")};
}

LabelText MineralDetectCargoLabel(int row, std::int32_t amount) {
    static constexpr const char* kNames[] = {"", "lblN", "lblD", "lblT", "lblM", "lblS", "lblC", "lblmc"};
    if (row < kRowNeutronium || row > kRowMegacredits) return {};
    if (row == kRowColonists) return {kNames[row], PeopleText(amount)};
    // Only supplies and megacredits carry a unit here; fuel and the minerals are bare numbers.
    const char* unit = row == kRowSupplies ? " kt" : row == kRowMegacredits ? " mc" : "";
    return {kNames[row], GroupedNumber(amount) + unit};
}

TransferSummary DescribeTransfer(const ShipRecord& ship) {
    TransferSummary summary;
    const auto fill = [&](const PendingTransfer& order, const char* status, const char* kind) {
        summary.status = status;
        summary.target = "Ship #" + SpacedNumber(ship.Id) + kind + SpacedNumber(order.TargetId);
        // The order of this list fixes which amount lands in which place of the summary, and it
        // must have at least as many entries as summary.amounts.
        const std::int16_t amounts[] = {order.Neutronium, order.Duranium, order.Tritanium,
                                        order.Molybdenum, order.Supplies, order.Colonists};
        for (std::size_t i = 0; i < summary.amounts.size(); ++i) summary.amounts[i] = std::to_string(amounts[i]);
    };
    // The ship order is looked at first, so when both orders have a target only the ship-to-ship
    // one is described.
    if (ship.ShipTransfer.TargetId > 0) {
        fill(ship.ShipTransfer, "Ship to ship transfer", " to Ship #");
    } else if (ship.PlanetTransfer.TargetId > 0) {
        fill(ship.PlanetTransfer, "Ship to planet transfer", " to Planet #");
    } else {
        summary.status = "No transfers are active";
        summary.amounts.fill(" 0");
    }
    return summary;
}

}  // namespace vk
