// The panel's description of every kind of selected object, and which of
// its buttons show.
#include <gtest/gtest.h>

#include "chart/chart_describe.h"
#include "chart/scene_fixture.h"

namespace vk {
namespace {

using test::kPlayer;
using test::SceneFixture;

// The texts of one panel, top to bottom. Cases fill them by position, so their order must match
// the comparisons at the end of the table test: obj against lblOBJ, cls against lblClass, and so
// on.
struct Lines {
    std::string obj, cls, id, speed, info1, info2, info3;
};

// One row of the table test. `set` receives a fresh fixture and a view whose cursor already stands
// at (2000, 2000), and must place the object and select it.
struct DescribeCase {
    const char* name;
    std::function<void(SceneFixture&, ChartViewState&)> set;
    Lines expected;
};

// Stands in for the lookups the description makes outside the scene. The ship lookup ignores the
// id it is given, so every id yields the same Endeavour; a foreign ship described as "Endeavour"
// would therefore mean that the wrong source was asked.
DescribeSources Sources(bool notes = false) {
    DescribeSources s;
    s.ownShip = [](std::int32_t id) {
        ShipRecord r;
        // Padded to 20 characters. The panel's first line is expected to keep the padding, so the
        // comparison includes the trailing blanks.
        r.Name = "Endeavour           ";
        r.Warp = 7;
        r.Hull = 15;
        r.Neutronium = 120;
        r.Damage = 3;
        return std::optional<ShipRecord>(r);
    };
    // Hull 15 has a name of 30 characters with its padding, longer than the panel shows: the own
    // ship case expects it cut after 20, at "Large Deep Space Fre". Any other hull number is a
    // Scout.
    s.hullName = [](std::int32_t hull) { return hull == 15 ? std::string("Large Deep Space Freighter    ") : std::string("Scout"); };
    s.hasNote = [notes](int, std::int32_t) { return notes; };
    return s;
}

TEST(ObjectDescription, TextsOfEveryKind) {
    const DescribeCase cases[] = {
        {"nothing", [](SceneFixture&, ChartViewState&) {}, {"Space. . .", "", "", "", "", "", ""}},
        {"own minefield",
         [](SceneFixture& f, ChartViewState& v) {
             // The fields are x, y, radius, owner and code. Owner 6 gives the race name in front
             // of "Mines"; owner 12 in the next case switches both the name and the class to web
             // mines.
             f.objects.minefields[4] = {2000, 2000, 75, 6, "   "};
             v.SelectedMinefieldId = 4;
         },
         {"Cyborg Mines", " Mines", " ID  4", "", " Radius :  75", "", ""}},
        {"web mines",
         [](SceneFixture& f, ChartViewState& v) {
             f.objects.minefields[4] = {2000, 2000, 75, 12, "   "};
             v.SelectedMinefieldId = 4;
         },
         {"Crystal Web Mines", " Web Mines", " ID  4", "", " Radius :  75", "", ""}},
        {"explosion", [](SceneFixture&, ChartViewState& v) { v.SelectedExplosionId = 2; },
         {" Ship Explosion", " Energy", " ID  2", "", "", "", ""}},
        {"storm 149",
         [](SceneFixture& f, ChartViewState& v) {
             // Voltage 149 and 150 differ by one but change three texts: the strength, the class
             // (disturbance or storm) and the trend. The other storm fields are the same in both
             // cases, so the voltage alone accounts for the difference.
             f.objects.ionStorms[3] = {2000, 2000, 120, 149, 6, 270, 0, 0};
             v.SelectedStormId = 3;
         },
         {"  Strong", " Ion Disturbance", " ID  3", " Warp:  6", " Radius  :  120", " Voltage :  149 Strengthening",
          " Heading :  270"}},
        {"storm 150",
         [](SceneFixture& f, ChartViewState& v) {
             f.objects.ionStorms[3] = {2000, 2000, 120, 150, 6, 270, 0, 0};
             v.SelectedStormId = 3;
         },
         {"  Dangerous", " Ion Storm", " ID  3", " Warp:  6", " Radius  :  120", " Voltage :  150 Weakening",
          " Heading :  270"}},
        {"planet",
         [](SceneFixture& f, ChartViewState& v) {
             f.Planet(12, 2000, 2000, kPlayer);
             f.names[12] = "Vega";
             v.SelectedPlanetId = 12;
         },
         {"Vega", " Planet", " ID  12", "", "", "", ""}},
        {"own ship",
         [](SceneFixture& f, ChartViewState& v) {
             auto& s = f.Ship(8, 2000, 2000, kPlayer);
             // The distance is the length of the waypoint offset: 30 and 40 give the square root
             // of 900 + 1600, which is 50.
             s.WaypointDx = 30;
             s.WaypointDy = 40;
             v.SelectedShipId = 8;
         },
         {"Endeavour           ", " Ship", " ID  8", " Warp:  7", " Large Deep Space Fre", " Fuel:  120   Dist:  50",
          " Damage:  3"}},
        {"foreign ship with a contact",
         [](SceneFixture& f, ChartViewState& v) {
             f.Ship(8, 2000, 2000, 6).Mass = 300;
             // The entry sits at index 2 but carries ship id 8, so the match goes by id and not by
             // position. Warp 9, hull 21 (a Scout here) and the name come from this entry, while
             // the mass comes from the ship itself.
             f.contacts.entries[2] = {8, 6, 9, 2000, 2000, 21, 90, "Raider              "};
             f.contacts.count = 2;
             v.SelectedShipId = 8;
         },
         {"Raider              ", " Enemy Ship", "ID  8", " Warp:  9", " Scout", " Mass:  300", " Race: Cyborg"}},
        {"foreign ship without a contact",
         [](SceneFixture& f, ChartViewState& v) {
             // Without a contact entry the name falls back to the race, and warp and hull become
             // unknown. Mass and race stay, because the ship record holds them.
             f.Ship(8, 2000, 2000, 6).Mass = 300;
             v.SelectedShipId = 8;
         },
         {"Cyborg Ship", " Enemy Ship", "ID  8", " Warp: ?", " Hull: Unknown", " Mass:  300", " Race: Cyborg"}},
        {"marker",
         [](SceneFixture& f, ChartViewState& v) {
             auto& u = f.objects.ufos[6].record;
             u.Colour = 5;
             // The name gets a leading blank in the panel, while the two info texts are passed on
             // unchanged with their padding.
             u.Name = "Wormhole            ";
             u.Info1 = "Stable              ";
             u.Info2 = "Mass 10             ";
             u.Heading = 45;
             u.Warp = 2;
             v.SelectedMarkerId = 6;
         },
         {" Wormhole            ", "Type:  5", " ID  6", "Warp: 2", "Stable              ", "Mass 10             ",
          "Heading:  45"}},
        {"contact",
         [](SceneFixture& f, ChartViewState& v) {
             f.contacts.entries[3] = {45, 7, 0, 2000, 2000, 15, 0, "Bird                "};
             // The selection holds the position in the contact table, 3, whereas the ID shown is
             // the 45 stored in the entry.
             v.SelectedTargetIndex = 3;
         },
         {" Bird                ", "Type:  Target Image", " ID  45", "", "A scan of a ship", "Owner =  7", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFixture f;
        ChartViewState view;
        // Set before the case runs, so that a case could still move the cursor. The coordinate
        // line is built from the cursor and not from the selected object.
        view.CursorX = view.CursorY = 2000;
        c.set(f, view);
        const auto d = DescribeSelection(f.Scene(), view, Sources());
        EXPECT_EQ(d.lblXY, " ( 2000 , 2000 )");
        EXPECT_EQ(d.lblOBJ, c.expected.obj);
        EXPECT_EQ(d.lblClass, c.expected.cls);
        EXPECT_EQ(d.lblID, c.expected.id);
        EXPECT_EQ(d.lblSpeed, c.expected.speed);
        EXPECT_EQ(d.lblInfo1, c.expected.info1);
        EXPECT_EQ(d.lblInfo2, c.expected.info2);
        EXPECT_EQ(d.lblInfo3, c.expected.info3);
    }
}

// Together with 149 and 150 in the table above, these pin both sides of one step and the upper end
// of the scale. From 500 on there is no word, and the result is an empty string.
TEST(ObjectDescription, StormStrengths) {
    EXPECT_EQ(StormStrength(49), "  Harmless");
    EXPECT_EQ(StormStrength(99), "  Moderate");
    EXPECT_EQ(StormStrength(499), "  Very DANGEROUS!");
    EXPECT_EQ(StormStrength(500), "");
}

TEST(ObjectDescription, ButtonsFollowTheSelectionAndWhatStandsAtTheCursor) {
    SceneFixture f;
    // The base record index is what gives the own planet its starbase button. Ship 8 at the same
    // point brings the ship button, although the planet is the selected object.
    f.Planet(12, 2000, 2000, kPlayer).BaseRecordIndex = 1;
    f.Ship(8, 2000, 2000, kPlayer);
    ChartViewState view;
    view.CursorX = view.CursorY = 2000;
    view.SelectedPlanetId = 12;
    auto d = DescribeSelection(f.Scene(), view, Sources(true));
    EXPECT_TRUE(d.cmdPlanet && d.cmdFact && d.cmdSBase && d.cmdShip && d.cmdScan && d.cmdNotes && d.ledNOTE);
    EXPECT_FALSE(d.cmdUp || d.cmdSurvey);
    EXPECT_EQ(d.scanCaption, "Minerals");
    EXPECT_EQ(d.cmdColor, true);

    f.Ship(10, 2000, 2000, 0);  // an empty slot at the cursor is no second ship
    EXPECT_FALSE(DescribeSelection(f.Scene(), view, Sources(true)).cmdUp);
    f.Ship(9, 2000, 2000, 6);
    // The selection ids are separate fields, so the planet's must be cleared before the ship
    // counts as the selected object.
    view.SelectedPlanetId = 0;
    view.SelectedShipId = 9;
    d = DescribeSelection(f.Scene(), view, Sources(false));
    EXPECT_TRUE(d.cmdUp);
    EXPECT_EQ(d.scanCaption, "Scan");
    // The colour button is an optional value: false means "hide it", empty means "leave it as it
    // is". An empty optional does not equal false, so this line also proves that a value was
    // given.
    EXPECT_EQ(d.cmdColor, false);
    EXPECT_FALSE(d.cmdScan);  // no contact record
    EXPECT_FALSE(d.ledNOTE);

    // Nothing selected: scan and notes hidden, colour button untouched, jumps from the cursor.
    view.SelectedShipId = 0;
    d = DescribeSelection(f.Scene(), view, Sources());
    EXPECT_FALSE(d.cmdScan || d.cmdNotes);
    EXPECT_FALSE(d.cmdColor.has_value());
    EXPECT_TRUE(d.cmdPlanet && d.cmdShip);

    // A foreign planet with a record shows the survey button.
    SceneFixture g;
    g.Planet(20, 1500, 1500, 6).PlanetRecordIndex = 4;
    // The cursor has to move along with the new planet, since the jump buttons depend on what
    // stands at the cursor.
    view.CursorX = view.CursorY = 1500;
    view.SelectedPlanetId = 20;
    d = DescribeSelection(g.Scene(), view, Sources());
    EXPECT_TRUE(d.cmdSurvey);
    EXPECT_FALSE(d.cmdPlanet);
}

TEST(ObjectDescription, ADistanceOfOneAndAPlanetNoteWithoutAShip) {
    SceneFixture f;
    auto& s = f.Ship(8, 2000, 2000, kPlayer);
    // An offset of (1, 1) has a length of about 1.41, which the panel shows as the whole number 1.
    s.WaypointDx = 1;
    s.WaypointDy = 1;
    ChartViewState view;
    view.SelectedShipId = 8;
    EXPECT_EQ(DescribeSelection(f.Scene(), view, Sources()).lblInfo2, " Fuel:  120   Dist:  1");
    f.Planet(3, 100, 100, 6);
    view.SelectedShipId = 0;
    view.SelectedPlanetId = 3;
    EXPECT_TRUE(DescribeSelection(f.Scene(), view, Sources(true)).ledNOTE);
}

}  // namespace
}  // namespace vk
