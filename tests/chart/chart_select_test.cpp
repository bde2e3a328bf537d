// Selection at a point: the hit thresholds of each kind, single hits and
// cursor snapping, the picker's lines and a picked line, and the panel's
// selection moves.
#include <gtest/gtest.h>

#include "chart/chart_select.h"
#include "chart/scene_fixture.h"

namespace vk {
namespace {

using test::kPlayer;
using test::SceneFixture;

// The hit counts and found ids are indexed by object kind; these casts turn the scoped enum into
// plain indices.
constexpr int kPlanets = static_cast<int>(ChartObjectKind::Planet);
constexpr int kShips = static_cast<int>(ChartObjectKind::Ship);
constexpr int kMines = static_cast<int>(ChartObjectKind::Minefield);

// Distances are compared as squares, so no root is taken: (12, 5) gives 144 + 25 = 169 and hits,
// (11, 7) gives 121 + 49 = 170 and misses.
TEST(ChartSelect, PlanetDistancesAtZoomFour) {
    struct Case {
        std::int16_t dx, dy;
        bool hit;
    };
    // The threshold at zoom 4 is 170, squared: 169 hits, 170 itself does not.
    const Case cases[] = {{13, 13, false}, {9, 9, true},   {12, 5, true},
                          {13, 0, true},   {10, 10, false}, {11, 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        SceneFixture f;
        // The y offset is subtracted, so the cases also cover planets on the lower side of the
        // point.
        f.Planet(7, static_cast<std::int16_t>(2000 + c.dx), static_cast<std::int16_t>(2000 - c.dy));
        const auto hits = LeftClickHits(f.Scene(), {2000, 2000}, 4, 0);
        EXPECT_EQ(hits.count[kPlanets], c.hit ? 1 : 0);
    }
    // The thresholds fall as the zoom grows and fit 210 - 10 * zoom: 200 at zoom 1, 170 at zoom 4,
    // 50 at zoom 16.
    EXPECT_EQ(ClickThreshold(1), 200);
    EXPECT_EQ(ClickThreshold(16), 50);
}

// A minefield is hit as a square around its centre, with half side 50 here, and the distance
// counts from the square's border. Point (2055, 2052) lies 5 and 2 outside, and the root of 29 is
// 5.39; point (2054, 2054) lies 4 and 4 outside, and the root of 32 is 5.66. A point inside has
// distance 0.
TEST(ChartSelect, MinefieldSquareDistanceAndModifierKeys) {
    SceneFixture f;
    f.objects.minefields[1] = {2000, 2000, 50, 6, "   "};
    f.objects.minefieldCount = 1;
    const auto scene = f.Scene();
    EXPECT_EQ(LeftClickHits(scene, {2055, 2052}, 4, 0).count[kMines], 1);  // 5.39 rounds to 5
    EXPECT_EQ(LeftClickHits(scene, {2054, 2054}, 4, 0).count[kMines], 0);  // 5.66 rounds to 6
    EXPECT_EQ(LeftClickHits(scene, {2010, 2010}, 4, 0).count[kMines], 1);
    EXPECT_EQ(LeftClickHits(scene, {2010, 2010}, 4, 1).count[kMines], 0);  // shift held
    // Hiding the mine layer also takes minefields out of the hits. The scene is fetched again
    // below so that it reflects the change.
    f.layers.mines = false;
    EXPECT_EQ(LeftClickHits(f.Scene(), {2010, 2010}, 4, 0).count[kMines], 0);
}

// Owner 0 marks an empty slot, even when the slot has a position at the point. Both the click and
// the picker must pass over it, or the count would be 2 and the single hit lost.
TEST(ChartSelect, EmptyShipSlotsAreNeverCounted) {
    SceneFixture f;
    f.Ship(3, 2000, 2000, 0);
    f.Ship(4, 2000, 2000, 6);
    const auto hits = LeftClickHits(f.Scene(), {2000, 2000}, 4, 0);
    EXPECT_EQ(hits.count[kShips], 1);
    EXPECT_EQ(hits.found[kShips], 4);
    const auto lines = PickerLines(f.Scene(), {2000, 2000}, [](std::int32_t id) { return "Ship " + std::to_string(id); });
    EXPECT_EQ(lines, (std::vector<std::string>{"s004  Ship 4"}));
}

// One hit of a kind selects that object, and different kinds can be selected together. The squared
// distances are 34 for the planet and 32 for the ship, both below 170.
TEST(ChartSelect, SingleHitsSelectAndTheCursorSnapsShipFirst) {
    SceneFixture f;
    f.Planet(7, 2005, 2003);
    f.Ship(9, 2004, 2004, 6);
    ChartViewState view;
    view.CursorX = 2000;
    view.CursorY = 2000;
    SelectSingleHits(view, LeftClickHits(f.Scene(), {2000, 2000}, 4, 0));
    EXPECT_EQ(view.SelectedPlanetId, 7);
    EXPECT_EQ(view.SelectedShipId, 9);
    SnapCursorToSelection(view, f.Scene());
    // 2004 is the ship's x; snapping to the planet would give 2005.
    EXPECT_EQ(view.CursorX, 2004);
}

// The foreign planet and ship are well within reach, so their owner is the one thing that keeps
// them out of the counts.
TEST(ChartSelect, RightClickCountsOnlyOwnPlanetsAndShips) {
    SceneFixture f;
    f.Planet(1, 2000, 2000, 6);
    f.Ship(1, 2000, 2000, kPlayer);
    f.Ship(2, 2001, 2000, 7);
    const auto hits = RightClickHits(f.Scene(), {2000, 2000}, 4);
    EXPECT_EQ(hits.count[kPlanets], 0);
    EXPECT_EQ(hits.count[kShips], 1);
    EXPECT_EQ(hits.Total(), 1);
}

// Puts one object of each kind near the point and checks line order and format: a kind letter,
// three digits, then the text. Slots used here are not the first ones, so the counts must reach
// their index. Names padded with blanks keep the padding.
TEST(ChartSelect, PickerLinesOfEveryKind) {
    SceneFixture f;
    f.Planet(7, 2010, 2000);
    f.names[7] = "Vega";
    f.Ship(42, 2000, 2010, 6);
    // The centre is 30 away, but with a radius of 20 the field's border is 10 away, which is in
    // reach.
    f.objects.minefields[3] = {2030, 2000, 20, 6, "   "};
    f.objects.minefieldCount = 3;
    f.objects.ionStorms[2] = {2000, 2050, 45, 10, 0, 0, 0, 0};
    f.objects.explosions[1] = {2001, 2001};
    f.objects.ufos[5].record.Colour = 2;
    f.objects.ufos[5].record.X = 2002;
    f.objects.ufos[5].record.Y = 1999;
    f.objects.ufos[5].record.Name = "Wormhole            ";
    f.objects.ufoCount = 5;
    // The line shows slot 3 after the letter and the ship's id 45 in the text; the two numbers
    // must not be mixed up.
    f.contacts.entries[3] = {45, 7, 3, 2003, 2003, 15, 90, "Bird of prey        "};
    // This contact has the id of ship 42, which is already listed from the ship table, so it gets
    // no second line.
    f.contacts.entries[1] = {42, 6, 3, 2000, 2010, 15, 90, "Held as a ship      "};
    f.contacts.count = 3;
    const auto lines = PickerLines(f.Scene(), {2000, 2000}, [](std::int32_t) { return std::string("Reaper"); });
    EXPECT_EQ(lines, (std::vector<std::string>{"p007  Vega", "s042  Reaper", "m003   Mine Field", "i002   Ion Storm",
                                               "x001   Explosion", "u005  Wormhole            ",
                                               "t003 ID: 45 Bird of prey        "}));
    // The picker reaches further than a click: squared distance below 285.
    SceneFixture far;
    far.Planet(1, 2016, 2000);
    // The planet is 16 away, squared 256: below the picker's 285 but above the click's 200 at zoom
    // 1. The name reader can stay empty because the scene has no ship.
    EXPECT_EQ(PickerLines(far.Scene(), {2000, 2000}, {}).size(), 1u);
    EXPECT_EQ(LeftClickHits(far.Scene(), {2000, 2000}, 1, 0).Total(), 0);
}

// The letter chooses the selection field and the three digits give its value; the "45" later in
// the line is ignored. An accepted line clears the earlier selection first, while a refused one
// leaves it as it was.
TEST(ChartSelect, PickedLinesSelectByLetterAndNumber) {
    ChartViewState view;
    view.SelectedPlanetId = 4;
    EXPECT_TRUE(ApplyPickedLine(view, "t003 ID: 45 Name"));
    EXPECT_EQ(view.SelectedTargetIndex, 3);
    EXPECT_EQ(view.SelectedPlanetId, 0);
    EXPECT_TRUE(ApplyPickedLine(view, "m012   Mine Field"));
    EXPECT_EQ(view.SelectedMinefieldId, 12);
    EXPECT_EQ(view.SelectedTargetIndex, 0);
    EXPECT_FALSE(ApplyPickedLine(view, "u000  Far marker"));
    EXPECT_EQ(view.SelectedMinefieldId, 12);
    EXPECT_EQ(PickerNumber(7), "007");
    EXPECT_EQ(PickerNumber(42), "042");
    // Three digits are all a line has room for, and 1000 comes out as "000".
    EXPECT_EQ(PickerNumber(1000), "000");
}

// The search goes upwards from the selected id and starts over after the last one: from 9 it comes
// round to 5. Ship 12 stands elsewhere and is passed over. With no ship at the cursor the answer
// is 0.
TEST(ChartSelect, NextShipAtTheCursorWraps) {
    SceneFixture f;
    f.Ship(5, 1500, 1500, kPlayer);
    f.Ship(9, 1500, 1500, 6);
    f.Ship(12, 1600, 1500, 6);
    ChartViewState view;
    view.CursorX = view.CursorY = 1500;
    view.SelectedShipId = 9;
    EXPECT_EQ(NextShipAtCursor(f.Scene(), view), 5);
    view.SelectedShipId = 5;
    EXPECT_EQ(NextShipAtCursor(f.Scene(), view), 9);
    view.CursorX = 1700;
    EXPECT_EQ(NextShipAtCursor(f.Scene(), view), 0);
}

TEST(ChartSelect, NextShipAtTheCursorSkipsEmptySlotsAndEndsAtTheLastShip) {
    SceneFixture f;
    f.Ship(5, 1500, 1500, kPlayer);
    f.Ship(7, 1500, 1500, 0);  // an empty slot that still holds a position
    f.Ship(9, 1500, 1500, 6);
    f.Ship(20, 1600, 1600, 6);
    f.tables.ships[600].X = f.tables.ships[600].Y = 1500;  // beyond the last ship of the table
    // With an owner and a matching position, this slot is kept out by the table's last ship id
    // alone. A search through every slot would answer 600 after ship 9 instead of wrapping to 5.
    f.tables.ships[600].Owner = 6;
    ChartViewState view;
    view.CursorX = view.CursorY = 1500;
    view.SelectedShipId = 5;
    EXPECT_EQ(NextShipAtCursor(f.Scene(), view), 9);
    view.SelectedShipId = 9;
    EXPECT_EQ(NextShipAtCursor(f.Scene(), view), 5);
    EXPECT_EQ(ShipsStandingAt(f.Scene(), 1500, 1500), 2);
    // Only empty slots at the cursor: nothing to pick.
    view.CursorX = view.CursorY = 0;
    view.SelectedShipId = 0;
    EXPECT_EQ(NextShipAtCursor(f.Scene(), view), 0);
    EXPECT_EQ(ShipsStandingAt(f.Scene(), 0, 0), 0);
}

// Each expected x is 4 more than the point centred on. The cursor (1500, 1500) is used as it is,
// while (500, 1000) gives the universe's middle. A selected planet goes before the cursor, and a
// minefield goes before a planet that is still selected.
TEST(ChartSelect, CentringOnTheSelection) {
    SceneFixture f;
    f.Planet(2, 1200, 1800);
    f.objects.minefields[1] = {2500, 2600, 10, 6, "   "};
    ChartViewState view;
    view.CursorX = 500;
    view.CursorY = 1000;
    EXPECT_EQ(CentreForSelection(f.Scene(), view), (ChartPoint{2004, 2000}));
    view.CursorX = view.CursorY = 1500;
    EXPECT_EQ(CentreForSelection(f.Scene(), view), (ChartPoint{1504, 1500}));
    view.SelectedPlanetId = 2;
    EXPECT_EQ(CentreForSelection(f.Scene(), view), (ChartPoint{1204, 1800}));
    view.SelectedMinefieldId = 1;
    EXPECT_EQ(CentreForSelection(f.Scene(), view), (ChartPoint{2504, 2600}));
}

// Kind 3 is a planet: its id replaces the ship selection, and both cursor and centre move to it.
// The selected marker survives the change.
TEST(ChartSelect, TakingOverAnObjectChosenElsewhere) {
    SceneFixture f;
    f.Planet(8, 1300, 1700);
    ChartViewState view;
    view.SelectedMarkerId = 3;
    view.SelectedShipId = 2;
    std::int32_t cx = 2000, cy = 2000;
    EXPECT_TRUE(TakeOverFoundObject(view, f.Scene(), 3, 8, cx, cy));
    EXPECT_EQ(view.SelectedPlanetId, 8);
    EXPECT_EQ(view.SelectedShipId, 0);
    EXPECT_EQ(view.SelectedMarkerId, 3);
    EXPECT_EQ(cx, 1300);
    EXPECT_EQ(view.CursorY, 1700);
    // An unknown kind returns false and leaves the centre alone, yet the earlier planet selection
    // is cleared all the same.
    EXPECT_FALSE(TakeOverFoundObject(view, f.Scene(), 9, 8, cx, cy));
    EXPECT_EQ(view.SelectedPlanetId, 0);
    EXPECT_EQ(cx, 1300);
}

}  // namespace
}  // namespace vk
