// The planet screen's money orders without a window: selling the supplies
// for megacredits and taking such a sale back, buying single structures
// from the captions of the structures frame and the small sale of ten
// supplies. Every function changes only the planet record (and the sale
// count and build workspace money it is handed); writing the records is
// the caller's.
//
// Nothing here creates or destroys value: after any sequence of these
// orders, money + supplies + the price of every structure bought equals
// what the planet held before (a sale or undo that would pass the 32-bit
// range sells or takes back only what still fits).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "planets/planet_rules.h"
#include "store/records.h"

namespace vk {

// What one structure costs: megacredits and supplies.
struct StructurePrice {
    std::int32_t megacredits = 0;
    std::int32_t supplies = 0;
    bool operator==(const StructurePrice&) const = default;
};
// A mine 4 megacredits, a factory 3, a defence post 10; one supply each.
StructurePrice PriceOf(StructureKind kind);

// Above this many supplies the sale of all supplies leaves this many.
inline constexpr std::int32_t kSuppliesKeptBySale = 100;
// The small sale: this many supplies for as many megacredits.
inline constexpr std::int32_t kSmallSaleSupplies = 10;

// How many supplies the sale of all supplies sells: all of them up to 100,
// all but 100 above (101 sells 1, 100 sells 100); 0 for none or fewer.
std::int32_t SupplySaleAmount(std::int32_t supplies);

// Sells the supplies by SupplySaleAmount, one megacredit each: the planet's
// money grows and its supplies shrink by the amount, `suppliesSold` counts
// it and, while the ship build order window is open, its workspace money
// (`openOrderMoney`, else null) grows by it as well. Returns the amount.
std::int32_t SellAllSupplies(PlanetRecord& planet, std::int32_t& suppliesSold, std::int32_t* openOrderMoney);

// Takes back sold supplies as far as the megacredits still cover them:
// u = the smaller of the money and `suppliesSold`, moved from money back to
// supplies. Refused (nullopt, nothing changes) while the ship build order
// window is open. Returns u.
std::optional<std::int32_t> UndoSupplySale(PlanetRecord& planet, std::int32_t& suppliesSold, bool buildOrderOpen);

// The refusal's message box.
inline constexpr std::string_view kUndoRefusedTitle = "Can Not Undo Now";
inline constexpr std::string_view kUndoRefusedText = "Can not undo sell while you\rare building a ship";

// The captions of the structures frame a click acts on.
enum class CaptionOrder { None, BuyMine, BuyFactory, BuyDefense, SmallSale };
// The order behind caption label `index` (0 "Mines", 1 "Factories",
// 2 "Defences", 7 "Supplies"); None for every other caption.
CaptionOrder CaptionOrderOf(int index);

// One click on a caption: buys one structure when the planet is below its
// maximum for its colonist clans and has the megacredits and a supply, or
// sells ten supplies for ten megacredits (not counted as a sale that can be
// taken back) when it has ten. True when the planet changed.
bool ApplyCaptionOrder(PlanetRecord& planet, CaptionOrder order);

}  // namespace vk
