/*
 * Trades supplies and megacredits one for one and buys structures, editing a planet record in
 * place. CaptionOrderOf turns a caption index into an order for ApplyCaptionOrder, which runs the
 * small sale or a purchase. SellAllSupplies and UndoSupplySale work as a pair through the caller's
 * suppliesSold count: one raises it, the other lowers it. Their amounts are worked out in 64 bits
 * and cut to what the 32-bit fields can take before anything moves.
 */
#include "planets/supply_sales.h"

#include <algorithm>
#include <limits>

namespace vk {
namespace {

constexpr std::int64_t kMostInt32 = std::numeric_limits<std::int32_t>::max();

// How much more a 32-bit amount can take (0 when it is at the top).
std::int64_t Headroom(std::int32_t value) { return std::max<std::int64_t>(0, kMostInt32 - value); }

// Moves `amount` between two 32-bit stores; the caller has made sure it fits.
void Move(std::int32_t& from, std::int32_t& to, std::int32_t amount) {
    from -= amount;
    to += amount;
}

// Pairs a kind with the record field that counts it, so that Buy needs no switch of its own.
struct Purchase {
    StructureKind kind;
    std::int16_t PlanetRecord::*count;
};

std::optional<Purchase> PurchaseOf(CaptionOrder order) {
    switch (order) {
        case CaptionOrder::BuyMine: return Purchase{StructureKind::Mines, &PlanetRecord::Mines};
        case CaptionOrder::BuyFactory: return Purchase{StructureKind::Factories, &PlanetRecord::Factories};
        case CaptionOrder::BuyDefense: return Purchase{StructureKind::DefensePosts, &PlanetRecord::DefensePosts};
        case CaptionOrder::None:
        case CaptionOrder::SmallSale: break;
    }
    return std::nullopt;
}

bool Buy(PlanetRecord& planet, const Purchase& purchase) {
    const StructurePrice price = PriceOf(purchase.kind);
    std::int16_t& count = planet.*(purchase.count);
    // All tests come before the first change, so a refused purchase leaves the record untouched.
    if (count >= MaxStructures(purchase.kind, planet.Colonists)) return false;
    if (planet.Megacredits < price.megacredits || planet.Supplies < price.supplies || planet.Supplies <= 0) return false;
    ++count;
    planet.Megacredits -= price.megacredits;
    planet.Supplies -= price.supplies;
    return true;
}

bool SellTen(PlanetRecord& planet) {
    if (planet.Supplies < kSmallSaleSupplies || Headroom(planet.Megacredits) < kSmallSaleSupplies) return false;
    Move(planet.Supplies, planet.Megacredits, kSmallSaleSupplies);
    return true;
}

}  // namespace

StructurePrice PriceOf(StructureKind kind) {
    switch (kind) {
        case StructureKind::Mines: return {4, 1};
        case StructureKind::Factories: return {3, 1};
        case StructureKind::DefensePosts: break;
    }
    // Defence posts leave the switch to reach this price, as would a value outside the enum.
    return {10, 1};
}

std::int32_t SupplySaleAmount(std::int32_t supplies) {
    if (supplies <= 0) return 0;
    return supplies > kSuppliesKeptBySale ? supplies - kSuppliesKeptBySale : supplies;
}

std::int32_t SellAllSupplies(PlanetRecord& planet, std::int32_t& suppliesSold, std::int32_t* openOrderMoney) {
    std::int64_t amount = SupplySaleAmount(planet.Supplies);
    // The tightest limit wins: with 500 supplies the sale wants 400, but money 150 below the
    // 32-bit top cuts it to 150.
    amount = std::min({amount, Headroom(planet.Megacredits), Headroom(suppliesSold)});
    if (openOrderMoney) amount = std::min(amount, Headroom(*openOrderMoney));
    const auto n = static_cast<std::int32_t>(amount);
    Move(planet.Supplies, planet.Megacredits, n);
    suppliesSold += n;
    if (openOrderMoney) *openOrderMoney += n;
    return n;
}

std::optional<std::int32_t> UndoSupplySale(PlanetRecord& planet, std::int32_t& suppliesSold, bool buildOrderOpen) {
    if (buildOrderOpen) return std::nullopt;
    std::int64_t amount = std::min(planet.Megacredits, suppliesSold);
    // A negative money or count becomes 0 here. With 30 megacredits and 50 sold, 30 go back and
    // suppliesSold keeps 20 for a later undo.
    amount = std::clamp<std::int64_t>(amount, 0, Headroom(planet.Supplies));
    const auto u = static_cast<std::int32_t>(amount);
    Move(planet.Megacredits, planet.Supplies, u);
    suppliesSold -= u;
    return u;
}

CaptionOrder CaptionOrderOf(int index) {
    switch (index) {
        case 0: return CaptionOrder::BuyMine;
        case 1: return CaptionOrder::BuyFactory;
        case 2: return CaptionOrder::BuyDefense;
        case 7: return CaptionOrder::SmallSale;
        default: break;
    }
    return CaptionOrder::None;
}

bool ApplyCaptionOrder(PlanetRecord& planet, CaptionOrder order) {
    // Taken out first because PurchaseOf gives nothing for the small sale; None falls through to
    // false.
    if (order == CaptionOrder::SmallSale) return SellTen(planet);
    const auto purchase = PurchaseOf(order);
    return purchase && Buy(planet, *purchase);
}

}  // namespace vk
