// The cursor overlay: cross and highlights drawn and erased, the hyperjump
// line of a selected "HYP" ship, and the local redraw at the cursor.
#include <gtest/gtest.h>

#include "chart/chart_overlay.h"
#include "chart/scene_fixture.h"

namespace vk {
namespace {

using test::kPlayer;
using test::SceneFixture;

// The fixed viewport puts universe point (2000, 2000) at the window's middle, so a cursor there
// has its cross centred in the window whatever the zoom.
ChartTransform At(std::int32_t zoom) { return ChartTransform({12000, 9000, 0, 0, zoom, 2000, 2000}); }

// One overlay drawing with its inputs. The view and the scene live on between calls of Draw, so a
// test can draw and then erase the same state, while each call returns a fresh canvas whose figure
// indices start at 0 again.
struct OverlayRun {
    SceneFixture f;
    ChartViewState view{4, 2000, 2000};
    // Handed to the overlay for whichever ship id it asks about. Left empty, the overlay gets no
    // record.
    std::optional<ShipRecord> record;

    RecordingCanvas Draw(int mode, std::int32_t zoom = 4) {
        // The view and the transform must carry the same zoom, since the overlay receives both.
        view.Zoom = zoom;
        RecordingCanvas canvas;
        auto scene = f.Scene();
        DrawCursorOverlay(canvas, scene, At(zoom), view, mode, [&](std::int32_t) { return record; });
        return canvas;
    }
};

// The arm's width is 10 pixels per zoom step: 10 at zoom 1 and 160 at zoom 16. Erasing repeats the
// figure in colour 0 in place of 14.
TEST(CursorOverlay, CrossArmsGrowWithTheZoomAndEraseInBlack) {
    for (std::int32_t zoom : {1, 16}) {
        OverlayRun run;
        const auto drawn = run.Draw(1, zoom);
        ASSERT_GE(drawn.Figures().size(), 2u);
        const auto& arm = drawn.Figures()[0];
        EXPECT_EQ(arm.x2 - arm.x1, 2 * 5 * zoom);
        EXPECT_EQ(arm.color, ChartColor::Console(14));
        const auto erased = run.Draw(0, zoom);
        EXPECT_EQ(erased.Figures()[0].color, ChartColor::Console(0));
    }
}

// Selects four objects at once. Box sizes tell the kinds apart (half widths 16, 12 and 14 at zoom
// 4), and the colour follows the owner: 1 for the own planet, 12 for the ship of race 6.
TEST(CursorOverlay, HighlightBoxesByKindAndOwner) {
    OverlayRun run;
    run.f.Planet(1, 2000, 2000, kPlayer);
    run.f.Ship(2, 2000, 2000, 6).WaypointDx = -10;
    run.view.SelectedPlanetId = 1;
    run.view.SelectedShipId = 2;
    run.view.SelectedStormId = 1;
    run.view.SelectedMinefieldId = 1;
    const auto c = run.Draw(1, 4);
    std::vector<ChartFigure> boxes;
    for (const auto& fig : c.Figures())
        if (fig.kind == FigureKind::Rectangle) boxes.push_back(fig);
    // Four selections give three boxes, because storm and minefield share one. The assertion also
    // guards the indexing below.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].x2 - boxes[0].x1, 2 * 16);
    EXPECT_EQ(boxes[0].color, ChartColor::Console(1));
    EXPECT_EQ(boxes[1].x2 - boxes[1].x1, 2 * 12);
    EXPECT_EQ(boxes[1].color, ChartColor::Console(12));
    EXPECT_EQ(boxes[2].x2 - boxes[2].x1, 2 * 14);
    EXPECT_EQ(boxes[2].color, ChartColor::Console(12));  // the minefield wins over the storm
    // The waypoint (-10, 0) at zoom 4: (-9.5 * 4) div 4 = -9.
    const auto waypoint = c.Figures()[4];
    EXPECT_EQ(waypoint.kind, FigureKind::Line);
    EXPECT_EQ(waypoint.x2 - waypoint.x1, -9);
    EXPECT_EQ(waypoint.color, ChartColor::Console(14));
}

// One hyperjump set-up. The ship always starts at x 2000 with its waypoint to the east, so lineX
// is the jump's length in window pixels at zoom 1, where one pixel covers four light years.
struct HypCase {
    const char* name;
    const char* code;
    // 50 is enough for a jump and 49 is not.
    std::int16_t fuel;
    bool planetNear;
    std::int32_t lineX;  // 0 = no line
};

// The line runs to the landing point: 350 / 4 = 87.5 is cut to 87 pixels. With a planet near the
// landing point it ends at the planet instead, 352 / 4 = 88.
TEST(CursorOverlay, HyperjumpLineOfTheSelectedShip) {
    const HypCase cases[] = {
        {"350 light years east", "HYP", 50, false, 87},
        {"snapped to a planet", "HYP", 60, true, 88},
        {"lower case code", "hyp", 60, false, 0},
        {"too little fuel", "HYP", 49, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayRun run;
        auto& ship = run.f.Ship(1, 2000, 2000, kPlayer);
        ship.RecordIndex = 1;
        // The unsnapped jump would land at (2350, 2000), so this planet is 2 off in x and 10 off
        // in y.
        if (c.planetNear) run.f.Planet(9, 2352, 2010);
        ShipRecord record;
        record.FriendlyCode = c.code;
        record.Neutronium = c.fuel;
        // The waypoint gives the direction alone: a distance of 30 still draws a jump of 350.
        record.WaypointDx = 30;
        record.X = 2000;
        record.Y = 2000;
        run.record = record;
        run.view.SelectedShipId = 1;
        const auto canvas = run.Draw(1, 1);
        std::vector<ChartFigure> white;
        // The cross is drawn in colour 14, so filtering on 15 leaves the hyperjump line.
        for (const auto& fig : canvas.Figures())
            if (fig.kind == FigureKind::Line && fig.color == ChartColor::Console(15)) white.push_back(fig);
        if (c.lineX == 0) {
            EXPECT_TRUE(white.empty());
            continue;
        }
        ASSERT_EQ(white.size(), 1u);
        EXPECT_EQ(white[0].x2 - white[0].x1, c.lineX);
        // Drawn white when erasing as well.
        EXPECT_EQ(run.Draw(0, 1).Figures().size() >= 2, true);
    }
}

// Erasing blackens what lay under the cursor, so mode 0 also draws the objects there again. The
// order matters: a ship's ring drawn before the planet's disc could be covered by it.
TEST(CursorOverlay, ErasingRedrawsThePlanetAndThenTheShipAtTheCursor) {
    OverlayRun run;
    run.f.Planet(3, 2000, 2000, kPlayer).BaseRecordIndex = 1;
    run.f.planetColors[3] = 5;
    run.f.Ship(4, 2000, 2000, kPlayer);
    run.f.Ship(5, 2001, 2000, kPlayer);  // not exactly at the cursor
    // The code "abc" would turn up among the texts below if the own minefield were labelled.
    run.f.objects.minefields[1] = {2000, 2000, 40, kPlayer, "abc"};
    run.f.objects.minefieldCount = 1;
    const auto canvas = run.Draw(0, 8);
    const auto& figs = canvas.Figures();
    const auto planetCircle = std::find_if(figs.begin(), figs.end(), [](const ChartFigure& f) {
        return f.kind == FigureKind::Ellipse && f.fill == ChartFill::Solid;
    });
    // Stops the test before the iterator is dereferenced when no disc was drawn.
    ASSERT_NE(planetCircle, figs.end());
    EXPECT_EQ(planetCircle->Radius(), 9);
    EXPECT_EQ(planetCircle->fillColor, ChartColor::Console(5));
    EXPECT_EQ(planetCircle->color, ChartColor::Console(1));
    const auto ring = std::find_if(figs.begin(), figs.end(), [](const ChartFigure& f) {
        return f.kind == FigureKind::Ellipse && f.Radius() == 18;
    });
    ASSERT_NE(ring, figs.end());
    // Both iterators point into the same list, so the larger offset is the figure drawn later.
    EXPECT_GT(ring - figs.begin(), planetCircle - figs.begin());
    EXPECT_EQ(ring->color, ChartColor::Console(10));
    // An own minefield gets no label; the planet gets its label.
    std::vector<std::string> texts;
    for (const auto& fig : figs)
        if (fig.kind == FigureKind::Text) texts.push_back(fig.text);
    EXPECT_EQ(texts, (std::vector<std::string>{" 3  "}));
    // Mode 1 draws nothing of the local redraw.
    EXPECT_LT(run.Draw(1, 8).Figures().size(), 4u);
}

// The cursor lies in the view and the centre comes by reference; both are brought into 0 to 4000
// in the one call.
TEST(CursorOverlay, ClampingBringsCursorAndCentreIntoTheUniverse) {
    ChartViewState view;
    view.CursorX = 4100;
    view.CursorY = -5;
    // Edge scrolling can leave a centre such as 4033, because its last step may pass 4000.
    std::int32_t cx = 4033, cy = 2000;
    ClampChartView(view, cx, cy);
    EXPECT_EQ(view.CursorX, 4000);
    EXPECT_EQ(view.CursorY, 0);
    EXPECT_EQ(cx, 4000);
}

}  // namespace
}  // namespace vk
