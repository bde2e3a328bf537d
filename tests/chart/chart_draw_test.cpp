// The full chart redraw on a recording canvas: the order of the layers and
// each layer's figures, colours and labels at the zoom factors that differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "chart/chart_draw.h"
#include "chart/scene_fixture.h"

namespace vk {
namespace chart_draw_test {

using test::SceneFixture;
using test::kPlayer;

// Pixel of a universe point in the 12000 x 9000 twip window around (2000, 2000).
ChartPoint Px(std::int32_t zoom, std::int32_t x, std::int32_t y) {
    // At zoom 4 one universe unit is one pixel, at zoom 8 two. Window y grows downwards while
    // universe y grows upwards, so vertical differences change sign.
    return ChartTransform({12000, 9000, 0, 0, zoom, 2000, 2000}).ToWindow(x, y);
}

// Keeps drawing order, which lets callers compare a whole layer or pick its last rings by counting
// from the end.
std::vector<std::int32_t> Radii(const std::vector<ChartFigure>& figures) {
    std::vector<std::int32_t> r;
    for (const auto& f : figures)
        if (f.kind == FigureKind::Ellipse) r.push_back(f.Radius());
    return r;
}

// Labels in drawing order. An empty label still counts as an entry if the canvas recorded one.
std::vector<std::string> Texts(const std::vector<ChartFigure>& figures) {
    std::vector<std::string> t;
    for (const auto& f : figures)
        if (f.kind == FigureKind::Text) t.push_back(f.text);
    return t;
}

TEST(ChartDraw, LayersComeInTheirFixedOrderAndSwitchedOffOnesAreLeftOut) {
    SceneFixture f;
    RecordingCanvas all;
    f.Draw(all, 4);
    EXPECT_EQ(all.Layers(), (std::vector<std::string>{"set-up", "grid", "minefields", "ion storms", "hyperjump rings",
                                                      "explosions", "markers", "planets", "ships", "contacts",
                                                      "measuring marks"}));
    // The background must be cleared before any layer paints, or the clear would wipe out figures
    // already drawn.
    EXPECT_EQ(all.Figures().front().kind, FigureKind::Clear);

    // Resetting the switches drops the grid, minefields, ion storms and explosions. The remaining
    // layers do not depend on these switches and must still appear in the same order.
    f.layers = {};
    RecordingCanvas none;
    const auto result = f.Draw(none, 4, 500, 4000);
    EXPECT_EQ(none.Layers(), (std::vector<std::string>{"set-up", "hyperjump rings", "markers", "planets", "ships",
                                                       "contacts", "measuring marks"}));
    // The centre (500, 4000) lies beyond both ends of the scroll range, so the reported positions
    // are held at 900 and 3100. A centre of 2000 comes back unchanged in the failing layer test.
    EXPECT_EQ(result.scrollX, 900);
    EXPECT_EQ(result.scrollY, 3100);
}

// The grid lines of a drawing: the x of each vertical line and the y of each
// horizontal one, in window pixels, in drawing order.
struct GridLines {
    std::vector<std::int32_t> xs;
    std::vector<std::int32_t> ys;
    // Lets whole grids be compared in one expectation. Both lists must agree in content and order,
    // so a missing, extra or swapped line fails.
    bool operator==(const GridLines&) const = default;
};

// GoogleTest finds this function through the namespace of its argument and uses it in failure
// messages. It must stay in the same namespace as GridLines, or the message falls back to a
// generic dump.
void PrintTo(const GridLines& grid, std::ostream* out) {
    *out << "vertical at x";
    for (const std::int32_t x : grid.xs) *out << ' ' << x;
    *out << ", horizontal at y";
    for (const std::int32_t y : grid.ys) *out << ' ' << y;
}

GridLines GridOf(const RecordingCanvas& canvas) {
    GridLines grid;
    for (const auto& line : canvas.InLayer("grid", FigureKind::Line)) {
        // Equal x at both ends marks a vertical line; everything else in this layer is taken as
        // horizontal.
        if (line.x1 == line.x2) grid.xs.push_back(line.x1);
        else grid.ys.push_back(line.y1);
    }
    return grid;
}

// The lines every 100 light years from `first` to `last` (universe
// coordinates) as the view around (cx, cy) places them.
GridLines ExpectedGrid(std::int32_t zoom, std::int32_t cx, std::int32_t cy, std::pair<std::int32_t, std::int32_t> xs,
                       std::pair<std::int32_t, std::int32_t> ys) {
    const ChartTransform view({12000, 9000, 0, 0, zoom, cx, cy});
    GridLines grid;
    // Both ends are included: 1700 to 2300 gives seven lines. The other coordinate passed to
    // ToWindow is arbitrary, because just the x of the result is kept here and just the y below.
    for (std::int32_t x = xs.first; x <= xs.second; x += 100) grid.xs.push_back(view.ToWindow(x, 0).x);
    for (std::int32_t y = ys.first; y <= ys.second; y += 100) grid.ys.push_back(view.ToWindow(0, y).y);
    return grid;
}

TEST(ChartDraw, GridCoversOnlyTheMiddleSquareInsideTheVisibleRange) {
    SceneFixture f;
    RecordingCanvas canvas;
    f.Draw(canvas, 4);
    const auto lines = canvas.InLayer("grid", FigureKind::Line);
    // At zoom 4 around (2000, 2000) the view spans x 1601 to 2399 and y 1713 to 2287, and the
    // multiples of 100 inside it are the lines counted here.
    ASSERT_EQ(lines.size(), 7u + 5u);  // x 1700..2300, y 1800..2200
    EXPECT_EQ(lines.front().color, ChartColor::Console(8));
    // The first vertical line is cut to the visible range instead of running the grid's full
    // height. It starts at the lower edge, universe y 1713, and ends at the upper one, 2287.
    const auto bottom = Px(4, 1700, 1713), top = Px(4, 1700, 2287);
    EXPECT_EQ(lines.front().x1, bottom.x);
    EXPECT_EQ(lines.front().y1, bottom.y);
    EXPECT_EQ(lines.front().y2, top.y);

    RecordingCanvas outside;
    // The grid covers 1000 to 3000 in both directions. At zoom 16 the view around (300, 300)
    // reaches about a hundred units each way, so it never touches the grid.
    f.Draw(outside, 16, 300, 300);
    EXPECT_TRUE(outside.InLayer("grid", FigureKind::Line).empty());
}

// The 12000 x 9000 twip window sees 399 light years left and right of its
// centre and 287 above and below at zoom 4, 1599 and 1149 at zoom 1. A line
// on the view's edge is drawn: the player sees it at the window's border.
TEST(ChartDraw, GridLinesOnTheViewsEdgeAreDrawn) {
    struct Row {
        const char* name;
        std::int32_t zoom, cx, cy;
        std::pair<std::int32_t, std::int32_t> xs, ys;  // first and last line drawn
        std::size_t vertical, horizontal;                // how many
    };
    // Each centre puts an edge exactly on a line: 2099 - 399 = 1700, 1901 + 399 = 2300, 1913 + 287
    // = 2200 and 2087 - 287 = 1800. In the two corner rows, 1399 - 399 and 1287 - 287 both give
    // 1000, and 2601 + 399 and 2713 + 287 both give 3000. At zoom 1 the view is larger than the
    // grid, so the grid's own limits decide.
    const Row rows[] = {
        {"the left edge on x 1700", 4, 2099, 2000, {1700, 2400}, {1800, 2200}, 8, 5},
        {"the right edge on x 2300", 4, 1901, 2000, {1600, 2300}, {1800, 2200}, 8, 5},
        {"the top edge on y 2200", 4, 2000, 1913, {1700, 2300}, {1700, 2200}, 7, 6},
        {"the bottom edge on y 1800", 4, 2000, 2087, {1700, 2300}, {1800, 2300}, 7, 6},
        {"the left and bottom edges on the grid's own", 4, 1399, 1287, {1000, 1700}, {1000, 1500}, 8, 6},
        {"the right and top edges on the grid's own", 4, 2601, 2713, {2300, 3000}, {2500, 3000}, 8, 6},
        {"the whole grid at zoom 1", 1, 2000, 2000, {1000, 3000}, {1000, 3000}, 21, 21},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneFixture f;
        RecordingCanvas canvas;
        f.Draw(canvas, row.zoom, row.cx, row.cy);
        const GridLines drawn = GridOf(canvas);
        // The counts are written out in the table and not derived from its ranges, so a mistyped
        // range cannot agree with itself. They also make a missing edge line show up as a plain
        // number.
        EXPECT_EQ(drawn.xs.size(), row.vertical);
        EXPECT_EQ(drawn.ys.size(), row.horizontal);
        EXPECT_EQ(drawn, ExpectedGrid(row.zoom, row.cx, row.cy, row.xs, row.ys));
    }
}

TEST(ChartDraw, MinefieldColoursLabelsAndVisibility) {
    SceneFixture f;
    auto& m = f.objects.minefields;
    // Fields are x, y, radius, owner and code. The seven fields cover own, foreign and web mines,
    // one that only reaches into the view, and two that must be skipped.
    m[1] = {2000, 2000, 40, kPlayer, "abc"};
    m[2] = {2010, 2010, 30, 6, "   "};
    m[3] = {2020, 1990, 20, 12, "web"};
    m[4] = {1500, 2000, 120, 6, "   "};  // centre outside, reaches in at zoom 4
    m[5] = {2000, 2000, 0, 6, "   "};    // no radius
    m[6] = {2000, 2000, 10, 0, "   "};   // no owner
    m[7] = {2030, 2000, 10, 6, "   "};   // same colour as 4: no change
    // Ids start at 1 and the count is the last id in use. Fields 5 and 6 are inside the count, so
    // their absence from the drawing comes from their radius and owner.
    f.objects.minefieldCount = 7;
    f.fillMines = true;

    RecordingCanvas z4;
    f.Draw(z4, 4);
    const auto circles = z4.InLayer("minefields", FigureKind::Ellipse);
    // Fields 1, 2, 3, 4 and 7 remain. Number 4 counts because 1500 + 120 = 1620 lies past the
    // view's left edge at 1601.
    ASSERT_EQ(circles.size(), 5u);
    EXPECT_EQ(circles[0].color, ChartColor::Console(10));
    EXPECT_EQ(circles[1].color, ChartColor::Console(12));
    EXPECT_EQ(circles[2].color, ChartColor::Console(13));
    EXPECT_EQ(circles[2].fillColor, ChartColor::Console(13));
    EXPECT_EQ(circles[0].fill, ChartFill::CrossHatch);
    EXPECT_EQ(circles[0].Radius(), 40);
    // Labels depend on the zoom: there are none at 4, and the same scene has them at 8.
    EXPECT_TRUE(Texts(z4.InLayer("minefields")).empty());
    // The storm layer after it starts transparent again.
    EXPECT_EQ(z4.InLayer("hyperjump rings").size(), 0u);

    RecordingCanvas z8;
    f.Draw(z8, 8);
    // There are four labels for five circles at zoom 4. The view now begins near x 1801, so field
    // 4, which reaches 1620, has dropped out; the last "Cyborg" belongs to field 7.
    EXPECT_EQ(Texts(z8.InLayer("minefields")), (std::vector<std::string>{"Fcode: abc", "Cyborg", "Web Mines", "Cyborg"}));
    const auto label = z8.InLayer("minefields", FigureKind::Text).front();
    const auto p = Px(8, 2000, 2000);
    // The label starts 30 pixels left of the centre and 40 below it, window y growing downwards.
    EXPECT_EQ(label.x1, p.x - 30);
    EXPECT_EQ(label.y1, p.y + 40);
}

TEST(ChartDraw, WebMinesShowTheirCodeToPlayerSeven) {
    MinefieldRecord web{0, 0, 10, 12, "xyz"};
    // Owner 12 marks web mines. Player 7 reads their code as if they were the player's own, while
    // player 3 gets the general text; for other foreign fields the race name handed in is the
    // label.
    EXPECT_EQ(MinefieldLabel(web, 7, ""), "Fcode: xyz");
    EXPECT_EQ(MinefieldLabel(web, 3, ""), "Web Mines");
    MinefieldRecord foreign{0, 0, 10, 5, "xyz"};
    EXPECT_EQ(MinefieldLabel(foreign, 3, "Bird"), "Bird");
}

TEST(ChartDraw, StormsWithVoltageNamesAndHeadings) {
    SceneFixture f;
    // The last two values are the storm's movement, used for the heading line. The third and
    // fourth are radius and voltage.
    f.objects.ionStorms[1] = {2000, 2000, 50, 149, 0, 0, 8, -6};
    f.objects.ionStorms[2] = {2100, 2100, 30, 150, 0, 0, 0, 0};
    f.objects.ionStorms[3] = {2100, 2100, 30, 0, 0, 0, 0, 0};  // no voltage
    f.objects.ionStorms[4] = {2050, 2050, 30, 200, 0, 0, 0, 0};
    f.objects.ionStormCount = 4;
    // Storm names are records of 20 characters, found by storm number: record 1 is all x, record 2
    // holds a name padded on both sides, record 3 is all y, and record 4 has 5 characters of its
    // 20.
    f.stormFile = std::string(20, 'x') + "  Alpha storm       " + std::string(20, 'y') + "short";
    RecordingCanvas canvas;
    f.Draw(canvas, 8);
    const auto circles = canvas.InLayer("ion storms", FigureKind::Ellipse);
    // Storm 3 has no voltage and is passed over, although it lies within the count.
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(circles[0].color, ChartColor::Console(14));
    EXPECT_EQ(circles[0].fillColor, ChartColor::Console(6));
    // Radius 50 at two pixels a unit.
    EXPECT_EQ(circles[0].Radius(), 100);
    // Storm 4's name record is cut short: an empty name, and the layers after it are drawn.
    EXPECT_EQ(Texts(canvas.InLayer("ion storms")), (std::vector<std::string>{"V= 149 ", "V= 150 Alpha storm", "V= 200 "}));
    // Storm 1 moves by (8, -6). At zoom 8 that is 16 pixels to the right and, because universe y
    // points up, 12 pixels down.
    const auto heading = canvas.InLayer("ion storms", FigureKind::Line).front();
    const auto p = Px(8, 2000, 2000);
    EXPECT_EQ(heading.x2 - heading.x1, 16);
    EXPECT_EQ(heading.y2 - heading.y1, 12);
    EXPECT_EQ(heading.x1, p.x);
    EXPECT_EQ(heading.color, ChartColor::Console(14));
}

TEST(ChartDraw, AMissingStormFileGivesEmptyNames) {
    EXPECT_EQ(StormNameTable().Name(1), "");
    // Even with a full name record, voltage 149 gives no name and 150 does. That is also why storm
    // 1 above has a bare label despite its record of x.
    EXPECT_EQ(StormLabelName(StormNameTable(std::string(20, 'a')), 1, 149), "");
    EXPECT_EQ(StormLabelName(StormNameTable(std::string(20, 'a')), 1, 150), std::string(20, 'a'));
    // The table holds one record, so slot 51 lies past its data. Such a request must return an
    // empty name and not read beyond the text.
    EXPECT_EQ(StormNameTable(std::string(20, 'a')).Name(51), "");
}

// A canvas whose text fails in one layer, as a broken name or font would.
class FailingTextCanvas : public RecordingCanvas {
public:
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override {
        // Throws in the middle of the layer, after the storm's circle has been recorded. Outside
        // that layer the call goes on to the recording canvas as usual.
        if (failLayer_) throw std::runtime_error("text failed");
        RecordingCanvas::Text(x, y, text);
    }
    void BeginLayer(std::string_view name) override {
        // Decided anew at every layer start, so the failure ends by itself when the next layer
        // begins.
        failLayer_ = name == "ion storms";
        RecordingCanvas::BeginLayer(name);
    }

private:
    bool failLayer_ = false;
};

TEST(ChartDraw, AFailingLayerIsAbandonedAndEveryLaterLayerStillDrawn) {
    SceneFixture f;
    f.objects.ionStorms[1] = {2000, 2000, 50, 149, 0, 0, 0, 0};
    // The second storm shows that the layer is given up at the first error: it never gets its
    // circle.
    f.objects.ionStorms[2] = {2010, 2000, 50, 149, 0, 0, 0, 0};
    f.objects.ionStormCount = 2;
    f.Planet(1, 2000, 2000);
    f.marks = {1990, 2000, 2010, 2000};
    FailingTextCanvas canvas;
    auto scene = f.Scene();
    // Zoom 8 matters here, because the storm labels must be drawn for the canvas to throw.
    const auto result = DrawChart(canvas, scene, ChartTransform({12000, 9000, 0, 0, 8, 2000, 2000}), f.rings, f.marks);
    EXPECT_EQ(result.failedLayers, 1);
    // One circle for two storms: storm 1's circle was drawn, its label threw, and the rest of the
    // layer was skipped. What was drawn before the error stays on the canvas.
    EXPECT_EQ(canvas.InLayer("ion storms", FigureKind::Ellipse).size(), 1u);
    EXPECT_EQ(canvas.InLayer("planets", FigureKind::Pixel).size(), 1u);
    // The distance is worked out with the measuring marks, the last layer, so its presence shows
    // that the drawing ran through to the end.
    EXPECT_EQ(result.distanceText, " 20");
    EXPECT_EQ(result.scrollX, 2000);
}

// Expected sizes in pixels at one zoom factor. Explosion, marker and mark are half widths, the
// rings, `pr`, starbase and orbit values are radii, and `font` is the font size.
struct ZoomSizes {
    std::int32_t zoom;
    std::int32_t explosion, marker;
    std::int32_t ring340, ring350, ring360;
    std::int32_t pr;
    double font;
    std::int32_t starbase, orbitOwn, orbitForeign, mark;
};

// The rows follow simple rules in whole numbers: planet radius zoom + 2, starbase ring 2 * zoom +
// 1, own and foreign orbit rings one and two pixels wider than that. Hyperjump radii are scaled by
// zoom / 4 and rounded down, so 350 at zoom 1 is 87.5 and becomes 87. The font size is 10 + zoom /
// 2 and keeps its half.
const ZoomSizes kZoomSizes[] = {
    {1, 3, 4, 85, 87, 90, 3, 10.5, 3, 4, 5, 2},          {2, 4, 5, 170, 175, 180, 4, 11, 5, 6, 7, 3},
    {4, 7, 7, 340, 350, 360, 6, 12, 9, 10, 11, 5},       {8, 12, 10, 680, 700, 720, 10, 14, 17, 18, 19, 8},
    {12, 17, 13, 1020, 1050, 1080, 14, 16, 25, 26, 27, 11}, {16, 22, 16, 1360, 1400, 1440, 18, 18, 33, 34, 35, 14},
};

TEST(ChartDraw, FigureSizesAtEachZoom) {
    for (const auto& z : kZoomSizes) {
        SCOPED_TRACE(z.zoom);
        SceneFixture f;
        f.objects.explosions[1] = {2001, 2001};
        f.objects.explosionCount = 1;
        f.objects.ufos[1].record.Colour = 3;
        f.objects.ufos[1].record.X = 2002;
        f.objects.ufos[1].record.Y = 1999;
        f.objects.ufoCount = 1;
        f.rings.Add(3500, 500);  // far outside: drawn all the same
        // Owner and base record together bring the starbase ring. Ship 1 shares this planet's
        // position and ship 2 that of planet 2, which gives one own and one foreign orbit ring.
        f.Planet(1, 2000, 2000, kPlayer).BaseRecordIndex = 1;
        f.Planet(2, 2003, 2003);
        f.Ship(1, 2000, 2000, kPlayer);
        f.Ship(2, 2003, 2003, 6);
        // Just the first mark is set; the second stays at (0, 0) and adds no lines, hence the two
        // lines expected below.
        f.marks = {2001, 2002, 0, 0};
        RecordingCanvas canvas;
        f.Draw(canvas, z.zoom);

        const auto boom = canvas.InLayer("explosions", FigureKind::Line);
        ASSERT_EQ(boom.size(), 4u);
        // An explosion is four lines through its point, and the first is a full width across,
        // twice the half width in the table.
        EXPECT_EQ(boom[0].x2 - boom[0].x1, 2 * z.explosion);
        EXPECT_EQ(boom[0].color, ChartColor::Console(4));
        const auto box = canvas.InLayer("markers", FigureKind::Rectangle);
        ASSERT_EQ(box.size(), 1u);
        // The rectangle is recorded from its right side to its left, so the difference is taken as
        // x1 - x2.
        EXPECT_EQ(box[0].x1 - box[0].x2, 2 * z.marker);
        // Drawing order, not size order: the 350 ring comes first, then 340 and 360.
        EXPECT_EQ(Radii(canvas.InLayer("hyperjump rings")), (std::vector<std::int32_t>{z.ring350, z.ring340, z.ring360}));
        const auto cross = canvas.InLayer("hyperjump rings", FigureKind::Line);
        // The cross in the middle of the rings does not scale; it is 20 pixels wide at every zoom
        // in the table.
        EXPECT_EQ(cross[0].x2 - cross[0].x1, 20);
        const auto planets = Radii(canvas.InLayer("planets"));
        EXPECT_EQ(planets.front(), z.pr);
        EXPECT_NE(std::find(planets.begin(), planets.end(), z.starbase), planets.end());
        EXPECT_EQ(canvas.InLayer("planets", FigureKind::Pixel).size(), 2u);
        // Ships are drawn by ascending id, so the own ring precedes the foreign one.
        EXPECT_EQ(Radii(canvas.InLayer("ships")), (std::vector<std::int32_t>{z.orbitOwn, z.orbitForeign}));
        const auto mark = canvas.InLayer("measuring marks", FigureKind::Line);
        ASSERT_EQ(mark.size(), 2u);
        EXPECT_EQ(mark[0].x2 - mark[0].x1, 2 * z.mark);
        EXPECT_EQ(canvas.FontSize(), z.font);
        EXPECT_EQ(ChartFontSize(z.zoom), z.font);
        EXPECT_EQ(PlanetRadius(z.zoom), z.pr);
    }
}

TEST(ChartDraw, ExplosionsAndMarkersOnTheEdgeOfTheRangeAreNotDrawn) {
    SceneFixture f;
    // The visible range here is 1601 to 2399. Explosions and markers need to lie strictly inside
    // it, unlike grid lines, which are drawn on the edge too.
    f.objects.explosions[1] = {1601, 2000};  // Xmin at zoom 4
    f.objects.explosions[2] = {0, 2000};
    f.objects.explosionCount = 2;
    f.objects.ufos[1].record.Colour = 3;
    f.objects.ufos[1].record.X = 2399;  // Xmax
    f.objects.ufos[1].record.Y = 2000;
    f.objects.ufoCount = 1;
    RecordingCanvas canvas;
    f.Draw(canvas, 4);
    EXPECT_TRUE(canvas.InLayer("explosions", FigureKind::Line).empty());
    EXPECT_TRUE(canvas.InLayer("markers", FigureKind::Line).empty());
}

TEST(ChartDraw, MarkersColoursRadiusLimitHeadingsAndLabels) {
    SceneFixture f;
    // Returns a reference to the entry, so a case can add a movement after the common fields are
    // filled. The position is shifted by the marker's number to keep the markers apart.
    auto marker = [&](int i, std::int16_t colour, std::int16_t radius) -> UfoEntry& {
        auto& u = f.objects.ufos[static_cast<std::size_t>(i)];
        u.record.Colour = colour;
        u.record.X = static_cast<std::int16_t>(2000 + i);
        u.record.Y = 2000;
        u.record.Radius = radius;
        u.record.Name = "Wormhole            ";
        return u;
    };
    // Colour 20 is beyond the palette and is drawn as 15. Marker 2 has colour 0 and is skipped
    // altogether, radius and label included.
    marker(1, 20, 5000).MoveDx = 10;
    marker(2, 0, 50);
    marker(3, 5, 4);
    marker(4, 5, 5);
    f.objects.ufoCount = 4;
    RecordingCanvas canvas;
    f.Draw(canvas, 8);
    const auto boxes = canvas.InLayer("markers", FigureKind::Rectangle);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].color, ChartColor::Console(15));
    EXPECT_EQ(boxes[1].color, ChartColor::Console(5));
    // Drawing writes the limit back into the record: 5000 becomes 3000 and stays so after the
    // call. The circle then measures 6000 pixels at zoom 8.
    EXPECT_EQ(f.objects.ufos[1].record.Radius, 3000);
    // Radius 4 draws no circle and radius 5 does, so markers 1 and 4 remain, with 3000 * 2 and 5 *
    // 2 pixels.
    EXPECT_EQ(Radii(canvas.InLayer("markers")), (std::vector<std::int32_t>{6000, 10}));
    // The second label belongs to marker 3, since marker 2 was skipped. The number in it is the
    // marker's slot, not a running count.
    EXPECT_EQ(Texts(canvas.InLayer("markers")).at(1), "( 3 ) Wormhole            ");
    const auto heading = canvas.InLayer("markers", FigureKind::Line).at(4);
    EXPECT_EQ(heading.color, ChartColor::Console(12));
    // A movement of 10 units at two pixels each.
    EXPECT_EQ(heading.x2 - heading.x1, 20);
}

TEST(ChartDraw, PlanetMarksColoursAndLabels) {
    SceneFixture f;
    f.Planet(1, 2000, 2000, kPlayer);             // own, colour 0
    f.Planet(2, 2050, 2000, 6);                   // foreign, colour 5, note
    f.Planet(3, 2100, 2000, kPlayer).BaseRecordIndex = 2;
    f.planetColors[2] = 5;
    // Notes are counted from 0 while planets are counted from 1, so index 1 is the note of planet
    // 2.
    f.notes[1] = 'X';
    f.names[1] = "Vega";
    f.tables.nativeRaceMap[3] = 4;
    f.tables.nativeRaceMap[1] = 10;  // no name for code 10
    f.plot.PlotMode = 2;
    // A plot ring appears for a threshold that is above zero and reached by the planet's value.
    // Planet 3 with 300 reaches 100 at index 1 and exactly 300 at index 3; planet 1 with 99
    // reaches neither. The zero thresholds give no ring, though 300 exceeds them.
    f.plot.PlotThresholds = {0, 100, 0, 300, 0, 0, 0, 0};
    f.plot.PlotValue[3] = 300;
    f.plot.PlotValue[1] = 99;

    RecordingCanvas z4;
    f.Draw(z4, 4);
    const auto planets = z4.InLayer("planets");
    // Planets are drawn by id, and planet 1 takes five figures: three rings around and inside the
    // centre pixel are told apart by their position in this list, so adding a figure shifts every
    // index below.
    std::vector<ChartFigure> own1(planets.begin(), planets.begin() + 5);
    EXPECT_EQ(own1[0].kind, FigureKind::Ellipse);
    EXPECT_EQ(own1[0].Radius(), 6);
    EXPECT_EQ(own1[0].color, ChartColor::Console(1));
    EXPECT_EQ(own1[0].fill, ChartFill::Transparent);
    EXPECT_EQ(own1[1].Radius(), 4);
    EXPECT_EQ(own1[1].color, ChartColor::Console(15));
    EXPECT_EQ(own1[2].kind, FigureKind::Pixel);
    EXPECT_EQ(own1[2].color, kPlanetCentreColor);
    EXPECT_EQ(own1[3].Radius(), 4);
    EXPECT_EQ(own1[4].Radius(), 3);
    EXPECT_EQ(own1[4].color, ChartColor::Console(1));

    const auto note = z4.InLayer("planets", FigureKind::Rectangle);
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].color, ChartColor::Console(6));
    EXPECT_EQ(note[0].x2 - note[0].x1, 2 * 9);
    // Index 6 follows from the order: planet 1 uses 0 to 4 and the note box of planet 2 is 5,
    // drawn before the planet's own circle.
    const auto foreign = planets[6];
    EXPECT_EQ(foreign.kind, FigureKind::Ellipse);
    EXPECT_EQ(foreign.color, ChartColor::Console(7));
    EXPECT_EQ(foreign.fill, ChartFill::Solid);
    // The colour chosen for the planet fills the circle, while the outline keeps the foreign
    // colour 7.
    EXPECT_EQ(foreign.fillColor, ChartColor::Console(5));

    const auto base = z4.InLayer("planets", FigureKind::FilledRectangle);
    ASSERT_EQ(base.size(), 1u);
    const auto p3 = Px(4, 2100, 2000);
    // The base mark is a filled square that begins 6 pixels left of the centre and 6 below it, and
    // ends at the centre's x.
    EXPECT_EQ(base[0].x1, p3.x - 6);
    EXPECT_EQ(base[0].y1, p3.y + 6);
    EXPECT_EQ(base[0].x2, p3.x);
    EXPECT_EQ(base[0].color, ChartColor::Console(11));
    const auto radii = Radii(planets);
    // Planet 3: its starbase ring (9) and the plot rings of thresholds 1 and 3: 6 + 2k + 4.
    EXPECT_EQ(std::vector<std::int32_t>(radii.end() - 3, radii.end()), (std::vector<std::int32_t>{9, 12, 16}));
    EXPECT_TRUE(Texts(planets).empty());

    RecordingCanvas z8;
    f.Draw(z8, 8);
    // Planets without a name keep their number and the two blanks after it. The native race
    // follows planet 3's label; planet 1 has code 10, which has no name, so nothing is added for
    // it.
    EXPECT_EQ(Texts(z8.InLayer("planets")), (std::vector<std::string>{" 1  Vega", " 2  ", " 3  ", "Avian"}));
    const auto labels = z8.InLayer("planets", FigureKind::Text);
    EXPECT_EQ(labels[0].color, ChartColor::Console(10));
    EXPECT_EQ(labels[1].color, ChartColor::Console(7));
    EXPECT_EQ(labels[3].color, ChartColor::Console(9));
    EXPECT_EQ(labels[3].x1, Px(8, 2100, 2000).x + 20);
}

TEST(ChartDraw, ShipsWaypointsOrbitRingsAndContacts) {
    SceneFixture f;
    f.Planet(1, 2050, 2050);
    auto& own = f.Ship(1, 2000, 2000, kPlayer);
    own.WaypointDx = 10;
    own.WaypointDy = -10;
    f.Ship(2, 2010, 2000, kPlayer);  // no waypoint
    auto& foreign = f.Ship(3, 2050, 2050, 6);
    foreign.WaypointDx = -8;
    foreign.WaypointDy = 4;
    f.Ship(4, 2050, 2050, kPlayer);
    f.Ship(5, 0, 0, 0);  // empty slot
    // A contact's fields start with ship id and owner. Entry 1 repeats ship 3, which the ship
    // layer has drawn, so it must not be drawn again; entry 3 is dropped for its missing owner.
    f.contacts.entries[1] = {3, 6, 0, 2050, 2050, 1, -1, ""};   // already a ship
    f.contacts.entries[2] = {400, 7, 0, 2050, 2050, 1, -1, ""};  // on planet 1
    f.contacts.entries[3] = {401, 0, 0, 2060, 2050, 1, -1, ""};  // no owner
    f.contacts.count = 3;
    RecordingCanvas canvas;
    f.Draw(canvas, 4);
    const auto lines = canvas.InLayer("ships", FigureKind::Line);
    // Ship 1: cross and its waypoint line; ship 2 cross; ship 3 cross and heading; ship 4 cross.
    ASSERT_EQ(lines.size(), 3u + 2u + 3u + 2u);
    // Own waypoints are taken half a unit further, then scaled down: (-9.5 * 4) div 4 = -9.
    EXPECT_EQ(lines[2].x2 - lines[2].x1, 10);
    // The half unit is added in the positive direction on both axes: +10 becomes 10.5 and is cut
    // to 10, while -10 becomes -9.5 and is cut to -9. The sign is reversed here because window y
    // points down.
    EXPECT_EQ(lines[2].y2 - lines[2].y1, 9);
    EXPECT_EQ(lines[2].color, ChartColor::Console(kPlayer + 1));
    EXPECT_EQ(lines[5].x2 - lines[5].x1, 2 * 8);  // foreign arm pr + 2
    // A foreign heading is used as it is, without the half unit: (-8, 4) gives 8 pixels left and 4
    // up.
    EXPECT_EQ(lines[7].x2 - lines[7].x1, -8);
    EXPECT_EQ(lines[7].y2 - lines[7].y1, -4);
    EXPECT_EQ(lines[7].color, ChartColor::Console(7));
    const auto rings = canvas.InLayer("ships", FigureKind::Ellipse);
    // Ships 3 and 4 stand on planet 1 and get a ring each; ships 1 and 2 are in open space and get
    // none.
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].Radius(), 11);
    EXPECT_EQ(rings[0].color, ChartColor::Console(7));
    EXPECT_EQ(rings[1].Radius(), 10);
    EXPECT_EQ(rings[1].color, ChartColor::Console(kPlayer + 1));

    const auto contact = canvas.InLayer("contacts");
    // The three figures all belong to contact 400: its cross of two lines and, because it stands
    // on planet 1, a ring of the same radius as a foreign ship's.
    ASSERT_EQ(contact.size(), 3u);
    EXPECT_EQ(contact[0].color, ChartColor::Console(8));
    EXPECT_EQ(contact[2].Radius(), 11);
}

// One ship at (2000, 2000) with a waypoint offset, at most one planet, and the ship's stored
// search result before and after drawing. A mark of 1000 means that no search has been made, 10000
// that none was found, and 10000 plus an id names the planet.
struct HyperCase {
    const char* name;
    std::int16_t dx, dy;
    std::int16_t planetX, planetY;
    std::int16_t markBefore;
    std::int16_t markAfter;
    std::int32_t lineDx, lineDy;  // in universe units (zoom 4: pixels)
};

TEST(ChartDraw, HyperjumpLinesAndTheirMark) {
    // The jump point lies 350 units along the waypoint's direction, so (100, 0) leads to (2350,
    // 2000). A planet there counts as near by its squared distance: (2360, 2010) gives 100 + 100 =
    // 200 and is refused, (2364, 2001) gives 196 + 1 = 197 and is taken. In the last row a planet
    // stands exactly on the jump point, yet the stored 10000 stays, which shows that no new search
    // was made.
    const HyperCase cases[] = {
        {"waypoint too near", 20, 0, 0, 0, 1000, 1000, 0, 0},
        {"snaps to a planet 10 from the jump point", 100, 0, 2350, 2010, 1000, 10007, 350, 10},
        {"no planet near", 0, 100, 2600, 2600, 1000, 10000, 0, 350},
        {"a planet 200 away, squared, is not near", 100, 0, 2360, 2010, 1000, 10000, 350, 0},
        {"a planet 197 away, squared, is", 100, 0, 2364, 2001, 1000, 10007, 364, 1},
        {"a cached planet is used without searching", 100, 0, 2350, 2010, 10007, 10007, 350, 10},
        {"a cached none", 0, -30, 2000, 1650, 10000, 10000, 0, -350},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFixture f;
        // A planet x of 0 in the table means that the case has no planet.
        if (c.planetX) f.Planet(7, c.planetX, c.planetY);
        auto& ship = f.Ship(1, 2000, 2000, kPlayer);
        ship.RecordIndex = 1;
        ship.HyperjumpMark = c.markBefore;
        ship.WaypointDx = c.dx;
        ship.WaypointDy = c.dy;
        // With waypoint lines off, the ship layer holds the two lines of the cross and, where one
        // is due, the hyperjump line at index 2.
        f.layers.waypoints = false;
        RecordingCanvas canvas;
        f.Draw(canvas, 4);
        // The result is read from the ship table, because drawing stores what it found there for
        // the next redraw.
        EXPECT_EQ(f.tables.ships[1].HyperjumpMark, c.markAfter);
        const auto lines = canvas.InLayer("ships", FigureKind::Line);
        if (c.lineDx == 0 && c.lineDy == 0) {
            EXPECT_EQ(lines.size(), 2u);
            // With no jump line there is no third entry to look at.
            continue;
        }
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2].color, ChartColor::Console(15));
        EXPECT_EQ(lines[2].x2 - lines[2].x1, c.lineDx);
        // Taken as y1 - y2 to turn the window's downward y back into universe direction.
        EXPECT_EQ(lines[2].y1 - lines[2].y2, c.lineDy);
    }
}

TEST(ChartDraw, MeasuringMarksJoinAndGiveTheDistance) {
    SceneFixture f;
    // Two points, A and B, as x and y pairs. The offset (30, 40) gives the distance 50.
    f.marks = {2000, 2000, 2030, 2040};
    RecordingCanvas canvas;
    auto result = f.Draw(canvas, 4);
    const auto lines = canvas.InLayer("measuring marks", FigureKind::Line);
    // Two lines of a cross for each mark and one that joins them, in the colours 1, 2 and 3
    // checked below.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].color, ChartColor::Console(1));
    EXPECT_EQ(lines[2].color, ChartColor::Console(2));
    EXPECT_EQ(lines[4].color, ChartColor::Console(3));
    EXPECT_EQ(result.distanceText, " 50");

    f.marks.MarkBX = 3900;  // off the screen: no line, the text stays
    RecordingCanvas off;
    result = f.Draw(off, 4);
    EXPECT_EQ(off.InLayer("measuring marks", FigureKind::Line).size(), 2u);
    // An empty optional, as opposed to an empty text, tells the caller to leave the displayed
    // distance alone.
    EXPECT_FALSE(result.distanceText.has_value());
}

TEST(ChartDraw, LongRunsOfOneColourCostNoColourChanges) {
    SceneFixture few, many;
    for (int i = 1; i <= 200; ++i) {
        // The fields lie side by side from x 1701 to 1900, all inside the view at zoom 4, so each
        // of them is really drawn. The cast is needed because an int may not narrow inside braces.
        many.objects.minefields[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(1700 + i), 2000, 5, 6, "   "};
    }
    many.objects.minefieldCount = 200;
    few.objects.minefields[1] = {1701, 2000, 5, 6, "   "};
    few.objects.minefieldCount = 1;
    RecordingCanvas a, b;
    few.Draw(a, 4);
    many.Draw(b, 4);
    // Comparing 200 fields with one shows that a colour is set when it changes and not once per
    // figure. An extra change per field would raise the second count.
    EXPECT_EQ(a.DrawColorChanges(), b.DrawColorChanges());
    EXPECT_EQ(a.FillColorChanges(), b.FillColorChanges());
}

TEST(ChartDraw, PositionIndexFindsTheLowestPlanetAtAPoint) {
    PlanetTable planets{};
    planets[4] = {100, 200};
    // Two planets share a point on purpose; the lower id, 4, must win whatever order the index is
    // built in.
    planets[9] = {100, 200};
    planets[10] = {-5, 7};
    const PlanetPositionIndex index(planets);
    EXPECT_EQ(index.PlanetAt(100, 200), 4);
    EXPECT_EQ(index.PlanetAt(-5, 7), 10);
    // Zero is the answer for "no planet here", which works because planet ids start at 1.
    EXPECT_EQ(index.PlanetAt(100, 201), 0);
}

TEST(ChartDraw, LabelTexts) {
    EXPECT_EQ(SpacedNumber(5), " 5");
    // A number that is not negative carries a blank where the minus sign would stand. The labels
    // with numbers above owe their leading blank to this.
    EXPECT_EQ(SpacedNumber(-5), "-5");
    EXPECT_EQ(StormLabel(149, ""), "V= 149 ");
    EXPECT_EQ(MarkerLabel(3, "Name"), "( 3 ) Name");
    EXPECT_EQ(PlanetLabel(12, "Terra"), " 12  Terra");
    EXPECT_EQ(NativeRaceText(8), "Ghipsoldal");
    // Code 10 has no text, so callers get an empty string and have to leave the label out.
    EXPECT_EQ(NativeRaceText(10), "");
    EXPECT_EQ(DistanceText({0, 0, 3, 4}), " 5");
    EXPECT_EQ(DistanceText({0, 0, 1, 1}), " 1");
    // The length of (5, 5) is about 7.07 and is shown as 7, in the same whole units as the panel's
    // distance.
    EXPECT_EQ(DistanceText({0, 0, 5, 5}), " 7");
}

}  // namespace chart_draw_test
}  // namespace vk
