/*
 * Checks the planet layer: a DataManager built over the loaded records hands out Planet objects
 * that hold current values beside the received ones. The tests buy, sell and undo on planet 10 of
 * a small universe, whose stock is set so that each limit can be worked out by hand. Sales are
 * also counted in the shared race tables, and changed planets reach the data file when the manager
 * is destroyed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "store/planet_layer.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

class PlanetLayerTest : public ::testing::Test {
protected:
    // 300 colonists give round limits, and 20 megacredits run out before the supplies or the mine
    // limit do. The method is static because it runs in the initializer of loaded_ and needs
    // nothing of the fixture.
    static test::Universe MakeUniverse() {
        test::Universe u = test::Universe::Small(3);
        for (PlanetRecord& p : u.planets) {
            if (p.Id == 10) {
                p.Colonists = 300;
                p.Megacredits = 20;
                p.Supplies = 50;
                p.Mines = 5;
                p.Factories = 100;
            }
        }
        return u;
    }
    test::LoadedUniverse loaded_{MakeUniverse()};
};

TEST_F(PlanetLayerTest, TheRaceLoadMakesAnEmptyLayer) {
    ASSERT_NE(CurrentDataManager(), nullptr);
    // The load creates the manager but does not yet fill it with planets.
    EXPECT_FALSE(CurrentDataManager()->Filled());
}

TEST_F(PlanetLayerTest, PlanetsHoldCurrentAndReceivedValuesAndBuildWithinLimits) {
    DataManager manager(CurrentRecords());
    auto& planets = manager.Planets();
    ASSERT_EQ(planets.count(10), 1u);
    Planet& p = planets.at(10);
    EXPECT_EQ(p.id(), 10);
    EXPECT_EQ(p.playerNumber(), 3);
    EXPECT_EQ(p.MaxMines(), 210);        // 200 + sqrt(100)
    EXPECT_EQ(p.MaxFactories(), 114);    // 100 + sqrt(200) = 114.1
    EXPECT_EQ(p.MaxDefences(), 66);      // 50 + sqrt(250) = 65.8, rounded
    EXPECT_EQ(p.BuyMines(10), 5);        // 20 megacredits pay for five
    EXPECT_EQ(p.Mines(), 10);
    EXPECT_EQ(p.MinesInitial(), 5);
    EXPECT_EQ(p.InStoreMoney(), 0);
    // Nine are asked for, but 10 mines less the 5 received leaves five to take back. Their full
    // price of 20 megacredits returns.
    EXPECT_EQ(p.UndoMines(9), 5);        // only those built since receipt
    EXPECT_EQ(p.InStoreMoney(), 20);
    EXPECT_EQ(p.InStoreSupplies(), 50);
    // The sale is cut to the 50 supplies in store, at one megacredit each: 20 + 50 = 70.
    EXPECT_EQ(p.sellSupplies(80), 50);
    EXPECT_EQ(p.InStoreMoney(), 70);
    EXPECT_EQ(p.UndoSellSupplies(), 50);
    EXPECT_EQ(p.InStoreSupplies(), 50);
    p.SetFriendlyCode("ab");
    // Codes are padded with blanks to three characters.
    EXPECT_EQ(p.friendlyCode(), "ab ");
    EXPECT_NE(p.friendlyCodeInitial(), "ab ");  // the received value stays
    p.SetTaxRateColonist(7);
    EXPECT_EQ(p.taxRateColonist(), 7);
    EXPECT_TRUE(p.Changed());
}

TEST_F(PlanetLayerTest, SalesFollowThePlanetScreensRulesAndCountWhereItCountsThem) {
    DataManager manager(CurrentRecords());
    Planet& p = manager.Planets().at(10);
    p.SetInStoreSupplies(250);
    // A reference into the shared tables, so the test sees each sale counted and can also change
    // the count as the planet screen would.
    std::int32_t& counted = CurrentRaceTables().planets[10].SuppliesSold;
    EXPECT_EQ(p.SellAllSupplies(), 150);  // 100 stay
    EXPECT_EQ(p.SellAllSupplies(), 100);  // at 100 all go
    EXPECT_EQ(p.SellAllSupplies(), 0);
    EXPECT_EQ(counted, 250);
    EXPECT_EQ(p.InStoreMoney(), 270);
    p.SetInStoreMoney(30);                  // spent elsewhere
    // 250 are counted as sold, but 30 megacredits buy back just 30, leaving 220 counted.
    EXPECT_EQ(p.UndoSellSupplies(), 30);    // only what the money covers
    EXPECT_EQ(counted, 220);
    EXPECT_EQ(p.InStoreSupplies(), 30);
    counted = 0;                            // the planet screen took the rest back
    p.SetInStoreMoney(500);
    // With the count at 0 there is nothing to undo, however much money there is.
    EXPECT_EQ(p.UndoSellSupplies(), 0);
    EXPECT_EQ(p.sellSupplies(-4), 0);
    p.SetInStoreMoney(std::numeric_limits<std::int32_t>::max() - 3);
    EXPECT_EQ(p.sellSupplies(20), 3);       // never past the 32-bit range
    EXPECT_EQ(counted, 3);
}

TEST_F(PlanetLayerTest, ReleasingTheManagerSavesChangedPlanetsWithTheirChecksum) {
    {
        // The inner scope ends the manager's life here, and its destructor does the saving; the
        // reads below must come after that.
        DataManager manager(CurrentRecords());
        manager.Planets().at(10).SetInStoreMoney(1234);
    }
    RecordState& records = CurrentRecords();
    records.CurrentPlanetId = 10;
    ReadPlanet(records, CurrentRaceTables().planets[10].PlanetRecordIndex);
    EXPECT_EQ(records.WorkPlanet.Megacredits, 1234);
    const auto position = ChecksumPosition(RecordKind::Planet, 10);
    ASSERT_TRUE(position);
    EXPECT_EQ(records.slots[DataSlot::Checksums].readInt32(*position), RecordChecksum(records.WorkPlanet));
}

TEST_F(PlanetLayerTest, AManagerNeverAskedWritesNothing) {
    const Bytes before = ReadWholeFile(loaded_.gameFolder() / "PDATA3.DAT").value();
    // Planets() is not called on these managers, so making the layer again must leave the planet
    // file byte for byte the same.
    CreatePlanetLayer();
    CreatePlanetLayer();
    EXPECT_EQ(ReadWholeFile(loaded_.gameFolder() / "PDATA3.DAT").value(), before);
}

}  // namespace
}  // namespace vk
