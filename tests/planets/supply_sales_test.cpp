// The money orders of the planet screen on a bare planet record: selling
// all but 100 supplies, taking a sale back as far as the money covers it,
// buying one structure per caption click up to the maximum and only while
// it is paid for, and the small sale of ten supplies.
#include <gtest/gtest.h>

#include <limits>

#include "planets/supply_sales.h"

namespace vk {
namespace {

// Upper end of the range for money and supplies; the tests start a few units below it to reach the
// limit with small amounts.
constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

// The clans matter only where structures are bought, since they set the maximum; the sale tests
// leave them at the default.
PlanetRecord SupplyPlanet(std::int32_t supplies, std::int32_t money, std::int32_t clans = 1000) {
    PlanetRecord p;
    p.Id = 7;
    p.Supplies = supplies;
    p.Megacredits = money;
    p.Colonists = clans;
    return p;
}

TEST(SupplySale, SellsAllButAHundred) {
    struct Case {
        std::int32_t supplies, sold;
    };
    // Above 100 supplies the sale stops at 100, but at 100 or fewer it takes everything: 101 sells
    // 1, while 100 sells 100. A negative stock sells nothing. The count starts at 3 to show that a
    // sale adds to it instead of replacing it.
    for (const Case c : {Case{250, 150}, Case{101, 1}, Case{100, 100}, Case{1, 1}, Case{0, 0}, Case{-5, 0}}) {
        EXPECT_EQ(SupplySaleAmount(c.supplies), c.sold) << c.supplies;
        PlanetRecord p = SupplyPlanet(c.supplies, 40);
        std::int32_t sold = 3;
        EXPECT_EQ(SellAllSupplies(p, sold, nullptr), c.sold);
        EXPECT_EQ(p.Supplies, c.supplies - c.sold);
        EXPECT_EQ(p.Megacredits, 40 + c.sold);
        EXPECT_EQ(sold, 3 + c.sold);
    }
}

TEST(SupplySale, TwoSalesOf250LeaveNothingAndTheOpenOrderGetsTheMoneyToo) {
    PlanetRecord p = SupplyPlanet(250, 0);
    std::int32_t sold = 0;
    // It starts apart from the planet's 0 mc, so 650 and then 750 prove that the proceeds are
    // added to the open order's money, not copied from the planet.
    std::int32_t workspace = 500;
    EXPECT_EQ(SellAllSupplies(p, sold, &workspace), 150);
    EXPECT_EQ(p.Supplies, 100);
    EXPECT_EQ(workspace, 650);
    EXPECT_EQ(SellAllSupplies(p, sold, &workspace), 100);
    EXPECT_EQ(p.Supplies, 0);
    EXPECT_EQ(p.Megacredits, 250);
    EXPECT_EQ(sold, 250);
    EXPECT_EQ(workspace, 750);
}

TEST(SupplySale, NeverPassesThe32BitRange) {
    PlanetRecord p = SupplyPlanet(1000, kMost - 5);
    std::int32_t sold = 0;
    // The rule would sell 900, but the money has room for 5, so the sale shrinks to fit.
    // SellSupplies, in contrast, refuses an amount that does not fit.
    EXPECT_EQ(SellAllSupplies(p, sold, nullptr), 5);
    EXPECT_EQ(p.Megacredits, kMost);
    EXPECT_EQ(p.Supplies, 995);
    EXPECT_EQ(SellAllSupplies(p, sold, nullptr), 0);

    PlanetRecord q = SupplyPlanet(kMost - 2, 50);
    sold = 10;
    // Here the supplies set the limit: ten were sold and 50 mc would cover them, but there is room
    // for two. The other eight stay in the count.
    EXPECT_EQ(UndoSupplySale(q, sold, false), 2);
    EXPECT_EQ(q.Supplies, kMost);
    EXPECT_EQ(q.Megacredits, 48);
    EXPECT_EQ(sold, 8);
}

TEST(SupplySaleUndo, TakesBackWhatTheMoneyStillCovers) {
    PlanetRecord p = SupplyPlanet(250, 0);
    std::int32_t sold = 0;
    SellAllSupplies(p, sold, nullptr);
    ASSERT_EQ(sold, 150);
    p.Megacredits = 20;  // spent elsewhere
    // The undo takes the smaller of the count sold and the money left: 20 of 150. The remaining
    // 130 stay open and can be taken back once there is money again, as the second call shows.
    EXPECT_EQ(UndoSupplySale(p, sold, false), 20);
    EXPECT_EQ(p.Supplies, 120);
    EXPECT_EQ(p.Megacredits, 0);
    EXPECT_EQ(sold, 130);

    p.Megacredits = 1000;
    EXPECT_EQ(UndoSupplySale(p, sold, false), 130);
    EXPECT_EQ(p.Supplies, 250);
    EXPECT_EQ(p.Megacredits, 870);
    EXPECT_EQ(sold, 0);
    // With nothing left to take back the answer is 0, which is not the empty result of a refusal.
    EXPECT_EQ(UndoSupplySale(p, sold, false), 0);
}

TEST(SupplySaleUndo, IsRefusedWhileAShipIsBeingBuilt) {
    PlanetRecord p = SupplyPlanet(0, 300);
    const PlanetRecord before = p;
    std::int32_t sold = 200;
    // The 300 mc would cover all 200 supplies, so the flag alone causes the refusal. Callers can
    // tell it from an undo that moved nothing by the empty optional.
    EXPECT_EQ(UndoSupplySale(p, sold, true), std::nullopt);
    EXPECT_EQ(p, before);
    EXPECT_EQ(sold, 200);
}

TEST(CaptionOrders, TheCaptionsThatAct) {
    EXPECT_EQ(CaptionOrderOf(0), CaptionOrder::BuyMine);
    EXPECT_EQ(CaptionOrderOf(1), CaptionOrder::BuyFactory);
    EXPECT_EQ(CaptionOrderOf(2), CaptionOrder::BuyDefense);
    EXPECT_EQ(CaptionOrderOf(7), CaptionOrder::SmallSale);
    for (int other : {-1, 3, 4, 5, 6, 8, 9, 10, 11}) EXPECT_EQ(CaptionOrderOf(other), CaptionOrder::None) << other;
    // The price holds the money first, then the supplies.
    EXPECT_EQ(PriceOf(StructureKind::Mines), (StructurePrice{4, 1}));
    EXPECT_EQ(PriceOf(StructureKind::Factories), (StructurePrice{3, 1}));
    EXPECT_EQ(PriceOf(StructureKind::DefensePosts), (StructurePrice{10, 1}));
}

TEST(CaptionOrders, BuyOneUnitPerClickUntilTheFirstThatCannotBePaid) {
    struct Case {
        CaptionOrder order;
        std::int16_t PlanetRecord::*count;
        std::int32_t price;
        std::int32_t clans;  // the maximum for them
        std::int16_t most;
    };
    // The maximum is a base plus the root of the clans above it, rounded down: 200 + 10 for 300
    // clans, 100 + 7 for 150 and 50 + 3 for 60.
    const Case cases[] = {
        {CaptionOrder::BuyMine, &PlanetRecord::Mines, 4, 300, 210},
        {CaptionOrder::BuyFactory, &PlanetRecord::Factories, 3, 150, 107},
        {CaptionOrder::BuyDefense, &PlanetRecord::DefensePosts, 10, 60, 53},
    };
    for (const Case& c : cases) {
        // One below the maximum with the price and one supply: the last one is bought, then nothing.
        PlanetRecord p = SupplyPlanet(1, c.price, c.clans);
        p.*c.count = static_cast<std::int16_t>(c.most - 1);
        EXPECT_TRUE(ApplyCaptionOrder(p, c.order));
        EXPECT_EQ(p.*c.count, c.most);
        EXPECT_EQ(p.Megacredits, 0);
        EXPECT_EQ(p.Supplies, 0);
        PlanetRecord rich = p;
        // Plenty of both goods leaves the maximum as the one possible reason for the refusal.
        rich.Megacredits = rich.Supplies = 1000;
        const PlanetRecord atMaximum = rich;
        EXPECT_FALSE(ApplyCaptionOrder(rich, c.order));
        EXPECT_EQ(rich, atMaximum);

        // Money for exactly three: three clicks buy, the fourth does nothing.
        PlanetRecord q = SupplyPlanet(50, 3 * c.price + c.price - 1, c.clans);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(ApplyCaptionOrder(q, c.order));
        const PlanetRecord broke = q;
        EXPECT_FALSE(ApplyCaptionOrder(q, c.order));
        EXPECT_EQ(q, broke);
        EXPECT_EQ(q.*c.count, 3);
        EXPECT_EQ(q.Supplies, 47);

        // Money but no supplies: nothing.
        PlanetRecord dry = SupplyPlanet(0, 1000, c.clans);
        EXPECT_FALSE(ApplyCaptionOrder(dry, c.order));
        EXPECT_EQ(dry.*c.count, 0);
    }
}

TEST(CaptionOrders, TheSmallSaleSellsTenAndIsNoUndoableSale) {
    PlanetRecord p = SupplyPlanet(25, 5);
    // This order takes no count of supplies sold, so UndoSupplySale does not learn of it and
    // cannot take it back.
    EXPECT_TRUE(ApplyCaptionOrder(p, CaptionOrder::SmallSale));
    EXPECT_EQ(p.Supplies, 15);
    EXPECT_EQ(p.Megacredits, 15);
    EXPECT_TRUE(ApplyCaptionOrder(p, CaptionOrder::SmallSale));
    PlanetRecord nine = SupplyPlanet(9, 5);
    const PlanetRecord before = nine;
    // Nine supplies are not sold as a smaller lot; the order acts on ten or not at all.
    EXPECT_FALSE(ApplyCaptionOrder(nine, CaptionOrder::SmallSale));
    EXPECT_EQ(nine, before);
    PlanetRecord full = SupplyPlanet(50, kMost - 9);
    EXPECT_FALSE(ApplyCaptionOrder(full, CaptionOrder::SmallSale));  // ten more would pass the range
    EXPECT_FALSE(ApplyCaptionOrder(p, CaptionOrder::None));
}

}  // namespace
}  // namespace vk
