// Waypoint rules as tables: snapping, limits, the hyperjump band, the
// automatic waypoints' slots, the texts, the task library's first fill, and
// the waypoint map drawn on a recording canvas.
#include "ships/waypoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "ships/cargo_fixture.h"
#include "ships/waypoint_map.h"
#include "store/bytes.h"
#include "store/config.h"
#include "store/map_objects.h"
#include "support/comma_locale.h"
#include "turns/snooker.h"

namespace vk {
namespace {

// The id is used directly as the table index, and ids not listed keep zeroed coordinates, so a
// test names just the planets it cares about.
PlanetTable Planets(std::initializer_list<std::tuple<int, int, int>> list) {
    PlanetTable planets{};
    for (auto [id, x, y] : list) planets[static_cast<std::size_t>(id)] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    return planets;
}

TEST(WaypointSnap, NearestPlanetByTheRulesOfTheBox) {
    struct Case {
        const char* what;
        PlanetTable planets;
        MapPoint box, target;
        std::int16_t want;
    };
    // In the first row both planets lie 10 from the target, so the id alone decides. The two
    // middle rows pull box and target apart: 1201 is only 11 from the target 1190 but 201 from the
    // box centre 1000, so it is refused, while 1150 is 150 from the target 1300 but inside the
    // box, so it is taken. A result of 0 means no planet.
    const Case cases[] = {
        {"equal rounded distance: the lower id", Planets({{7, 1010, 1000}, {3, 990, 1000}}), {1000, 1000}, {1000, 1000}, 3},
        {"nearer wins", Planets({{3, 1020, 1000}, {7, 1005, 1000}}), {1000, 1000}, {1000, 1000}, 7},
        {"201 from the ship in x is never taken", Planets({{4, 1201, 1000}}), {1000, 1000}, {1190, 1000}, 0},
        {"exactly 200 is inside the box", Planets({{4, 1200, 1000}}), {1000, 1000}, {1000, 1000}, 4},
        {"the box is around the ship, not the waypoint", Planets({{4, 1150, 1000}}), {1000, 1000}, {1300, 1000}, 4},
        {"nothing around", Planets({}), {1000, 1000}, {1000, 1000}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestPlanet(c.planets, c.box, c.target), c.want) << c.what;
}

TEST(WaypointSnap, NearestShipLeavesForeignShipsOnPlanetsOut) {
    // Ship 2 gets the very coordinates of planet 10, which is what puts it on the planet.
    PlanetTable planets = Planets({{10, 1050, 1000}});
    ShipTable ships{};
    ships[2] = {1050, 1000, 8};   // foreign, on planet 10
    ships[4] = {1060, 1000, 3};   // own, in space
    ships[5] = {1000, 1000, 3};   // the current ship
    // Ship 2 is 1 from the target (1051, 1000) and ship 4 is 9 from it, so ship 4 can win only
    // because the last argument leaves out foreign ships on planets.
    EXPECT_EQ(NearestShip(ships, 5, planets, 3, {1000, 1000}, {1051, 1000}, true), 4);
    EXPECT_EQ(NearestShip(ships, 5, planets, 3, {1000, 1000}, {1051, 1000}, false), 2);  // the automatic view's rule
    EXPECT_EQ(NearestShip(ships, 5, planets, 3, {1000, 1000}, {1003, 1000}, true), 5);   // back onto the ship itself
    ships[2].Owner = 3;  // an own ship on a planet is a target
    EXPECT_EQ(NearestShip(ships, 5, planets, 3, {1000, 1000}, {1051, 1000}, true), 2);
}

TEST(WaypointLimits, OffsetsAndCoordinates) {
    // Each pair is the input and the expected result. The limit itself must pass unchanged, and
    // one step beyond it is pulled back to it.
    const std::pair<int, int> offsets[] = {{-300, -250}, {-250, -250}, {0, 0}, {250, 250}, {251, 250}};
    for (auto [in, out] : offsets) EXPECT_EQ(ClampWaypointOffset(in), out) << in;
    const std::pair<int, int> coordinates[] = {{4000, 3500}, {3500, 3500}, {-5, 0}, {100, 100}};
    for (auto [in, out] : coordinates) EXPECT_EQ(ClampCoordinate(in), out) << in;
    EXPECT_EQ(SnapDistance(3, 4), 5);
    // A tie goes to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. Rounding halves
    // upwards would give 3 for the first.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
}

// Above 3500 is 3500 and below 0 is 0 however many digits are typed; a box
// without a number counts as 0.
TEST(WaypointLimits, TypedCoordinatesOfAnyLength) {
    const std::string nines40(40, '9');
    const std::string digits400 = "1" + std::string(399, '0');
    // The rows 12.5 and 13.5 show that typed fractions also round ties to even, giving 12 and 14.
    // A text counts only if all of it is a plain decimal number apart from blanks around it: 12abc
    // is 0 and not 12, and inf, nan and 0x10, which the C library's strtod accepts, are 0 as well.
    const std::pair<std::string, std::int32_t> rows[] = {
        {"100", 100},
        {" 3500 ", 3500},
        {"3500.4", 3500},
        {"12.5", 12},
        {"13.5", 14},
        {"3501", 3500},
        {"999999999", 3500},
        {"1000000000", 3500},              // 10 digits
        {"9999999999", 3500},              // 10 digits
        {"12345678901", 3500},             // 11 digits
        {"99999999999999999999", 3500},    // 20 digits
        {"+" + nines40, 3500},             // 40 digits
        {digits400, 3500},                 // beyond what a double holds
        {"1e99", 3500},
        {"-5", 0},
        {"-9999999999", 0},
        {"-" + nines40, 0},
        {"-" + digits400, 0},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"12abc", 0},
        {"inf", 0},
        {"-infinity", 0},
        {"nan", 0},
        {"+-5", 0},
        {".", 0},
        {"0x10", 0},
        {"12,5", 0},
    };
    // Cutting the message to 45 characters keeps a failure of the 400-digit rows readable.
    for (const auto& [in, out] : rows) EXPECT_EQ(TypedCoordinate(in), out) << in.substr(0, 45);
}

// The C library's number parsing follows the decimal sign of the locale, so a reader built on it
// could stop at the point in 12.5 once a comma locale is set.
TEST(WaypointLimits, TypedNumbersReadAlikeUnderADecimalCommaLocale) {
    test::ExpectReadAlikeUnderCommaLocale(
        [](const std::string& text) { return TypedCoordinate(text); });
}

TEST(Hyperjump, TheBandAndItsCorners) {
    struct Case {
        int dx, dy;
        bool listed;
        std::optional<MapPoint> offset;
    };
    // When the straight offset misses the band, corners 2 away on both axes are tried. For (340,
    // 0) the corner (342, -2) is about 342.006 away and fits; for (361, 0) the corner (359, -2) is
    // about 359.006 away. From (363, 0) even the nearest corners are more than 360 away, so there
    // is no offset.
    const Case cases[] = {
        {350, 0, true, MapPoint{350, 0}},
        {340, 0, true, MapPoint{342, -2}},   // 340.0 is outside; a corner is inside
        {361, 0, true, MapPoint{359, -2}},   // the first corner in the band
        {363, 0, false, std::nullopt},
        {200, 0, false, std::nullopt},
        {0, -355, true, MapPoint{0, -355}},
    };
    for (const Case& c : cases) {
        PlanetTable planets{};
        // Every other planet stays at (0, 0), about 1414 from the start point (1000, 1000), so
        // only planet 12 can come near the band.
        planets[12] = {static_cast<std::int16_t>(1000 + c.dx), static_cast<std::int16_t>(1000 + c.dy)};
        const auto targets = HyperjumpTargets(planets, {1000, 1000});
        EXPECT_EQ(targets == std::vector<std::int16_t>{12}, c.listed) << c.dx << "," << c.dy;
        EXPECT_EQ(HyperjumpOffset(c.dx, c.dy), c.offset) << c.dx << "," << c.dy;
    }
    // Both ends of the band are exclusive, so exactly 340 and exactly 360 are out.
    EXPECT_FALSE(InHyperjumpBand(340.0f));
    EXPECT_FALSE(InHyperjumpBand(360.0f));
    EXPECT_EQ(HyperjumpLine(12, "Vega"), "(012) Vega");
    // The planet's id is read back out of the text of the list line, so the format above and this
    // parser must change together. Without a number the answer is 0.
    EXPECT_EQ(HyperjumpLinePlanet("(012) Vega"), 12);
    EXPECT_EQ(HyperjumpLinePlanet("(500) X"), 500);
    EXPECT_EQ(HyperjumpLinePlanet("(x"), 0);
}

TEST(WaypointTexts, LabelsAndListLines) {
    EXPECT_EQ(WaypointXYText({1234, 56}), "X:  1234   Y:  56");
    EXPECT_EQ(PlanetAtWaypointText("Vega", 12), "Vega  ( 12 )");
    // The name keeps its padding blanks. The last argument picks the brackets, round for true and
    // square for false, and the expected mass goes through FormatThousands so that the test does
    // not fix the grouping sign.
    EXPECT_EQ(ShipAtWaypointText("SHIP 6              ", 6, 1500, true), "SHIP 6                ( 6 ) " + FormatThousands(std::int64_t{1500}) + "kt");
    EXPECT_EQ(ShipAtWaypointText("Race", 300, 100, false), "Race  [ 300 ] " + FormatThousands(std::int64_t{100}) + "kt");
    const std::string line = PlanetListLine("Vega                ", 12);
    EXPECT_EQ(line, "Vega                 ( 12 )");
    // As with the hyperjump lines, the id is recovered from the line itself, and a line without a
    // number gives 0.
    EXPECT_EQ(PlanetListLinePlanet(line), 12);
    EXPECT_EQ(PlanetListLinePlanet("no number"), 0);
    EXPECT_EQ(NewTaskName(1), "Task  1");
    EXPECT_EQ(NewTaskName(10), "Task  10");
}

TEST(AutoWaypoints, SlotsCentresCodesAndTargets) {
    ShipAutoRecord record;
    record.X = {0, 1500, 0, 500, 0, 0};
    record.Y = {0, 1600, 0, 2000, 0, 0};
    // Slots count from 1 and the arrays from 0, so index 1 is slot 2 at (1500, 1600), the only
    // slot switched on.
    record.On[1] = 1;
    // Slot 1 has no slot before it, so the point passed in is the answer. The search from slot 4
    // passes over slot 3, which is off, and stops at slot 2.
    EXPECT_EQ(PreviousWaypoint(record, 1, {900, 900}), (MapPoint{900, 900}));
    EXPECT_EQ(PreviousWaypoint(record, 4, {900, 900}), (MapPoint{1500, 1600}));
    EXPECT_EQ(AutoMapCentre(record, 2, {900, 900}), (MapPoint{1500, 1600}));
    EXPECT_EQ(AutoMapCentre(record, 4, {900, 900}), (MapPoint{1500, 1600}));  // 500 is below 701

    // The fields get values other than their cleared ones first, so that the checks after the
    // clearing prove each was really reset.
    record.Mission[1] = 8;
    record.FriendlyCode[1] = "xyz";
    record.Task[1] = 3;
    record.PopDelete[1] = 1;
    // Clearing moves the slot to the point passed in and not to (0, 0), and the friendly code
    // becomes three blanks, not an empty string.
    ClearAutoWaypoint(record, 2, {1111, 2222});
    EXPECT_EQ(record.On[1], 0);
    EXPECT_EQ(record.X[1], 1111);
    EXPECT_EQ(record.Y[1], 2222);
    EXPECT_EQ(record.Mission[1], 0);
    EXPECT_EQ(record.FriendlyCode[1], "   ");
    EXPECT_EQ(record.Task[1], 0);
    EXPECT_EQ(record.PopDelete[1], 0);

    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, \x05b would be the single character 0x5B. The bytes 0x05 and 0xF5 each become A and
    // the letter stays.
    EXPECT_EQ(CleanFriendlyCode(std::string("\x05" "b\xF5")), "AbA");
    const std::string invalid = "Warning: The ID Number that you gave is not a valid ship ID.  The ship ID's range from 1 to 999.";
    // The arguments are the target, the ship's own id and whether it tows. The ids 0 and 1000 lie
    // just outside the range, and an empty text means the target is accepted.
    EXPECT_EQ(AutoTargetWarning(0, 5, true), invalid);
    EXPECT_EQ(AutoTargetWarning(1000, 5, false), invalid);
    EXPECT_EQ(AutoTargetWarning(5, 5, true), "This ship can not TOW itself!");
    EXPECT_EQ(AutoTargetWarning(5, 5, false), "This ship can not intercept itself!");
    EXPECT_EQ(AutoTargetWarning(999, 5, true), "");
    // Target 0 stands for the ship itself, so its own id 5 comes back.
    EXPECT_EQ(ExtendedMissionTarget(0, 5), 5);
    EXPECT_EQ(ExtendedMissionTarget(7, 5), 7);
}

TEST(TaskLibrary, ANewRaceGetsTenNamedTasks) {
    test::TempDir dir;
    ASSERT_TRUE(EnsureTaskLibrary(dir.path(), 4));
    const Bytes file = test::ReadFile(dir / "TASK4.DAT");
    ASSERT_EQ(file.size(), 10 * kTaskSize + 2);  // records 1..10 after two bytes
    // Offsets count from 1 and the first two bytes come before the records, so record n starts at
    // 3 + (n - 1) * kTaskSize. The name fills 30 bytes, which puts the first amount of record 1 at
    // 3 + 30.
    EXPECT_EQ(GetText(file, 3 + 9 * kTaskSize, 30), PadText("Task  10", 30));
    EXPECT_EQ(GetInt16(file, 3 + 30), 0);  // the amounts are 0
    EXPECT_EQ(LoadTask(dir.path(), 4, 1).Name, PadText("Task  1", 30));
    EXPECT_EQ(LoadTask(dir.path(), 4, 10).Name, PadText("Task  10", 30));
    TaskRecord mine;
    mine.Name = PadText("Ore run", 30);
    // Record 3 is changed so that a second fill, which would put its default name back, could not
    // go unnoticed.
    ASSERT_TRUE(SaveTask(dir.path(), 4, 3, mine));
    ASSERT_TRUE(EnsureTaskLibrary(dir.path(), 4));  // an existing library stays as it is
    EXPECT_EQ(LoadTask(dir.path(), 4, 3).Name, mine.Name);
}

// Whether the canvas holds a line, or a circle, in a console colour.
bool HasLine(const RecordingCanvas& canvas, int x1, int y1, int x2, int y2, int colour) {
    // The end points must match in the order they were drawn, so the same line drawn from the
    // other end does not count.
    for (const ChartFigure& f : canvas.Figures())
        if (f.kind == FigureKind::Line && f.x1 == x1 && f.y1 == y1 && f.x2 == x2 && f.y2 == y2 &&
            f.color == ChartColor::Console(colour))
            return true;
    return false;
}

bool HasCircle(const RecordingCanvas& canvas, int x, int y, int radius, int colour) {
    for (const ChartFigure& f : canvas.Figures())
        if (f.kind == FigureKind::Ellipse && f.CentreX() == x && f.CentreY() == y && f.Radius() == radius &&
            f.color == ChartColor::Console(colour))
            return true;
    return false;
}

TEST(WaypointMap, ModeZeroSnapsTheMainWaypointAndTheShipTableFollows) {
    test::CargoRace race;
    race.selectShip(test::kLoner);  // at (1111, 1222)
    // This is a reference, so after the second selectShip below it shows the freighter's record.
    auto& records = CurrentRecords();
    const auto home = CurrentRaceTables().planets[test::kHomePlanet];
    RecordingCanvas canvas(kWaypointMapSize, kWaypointMapSize);
    const MapPoint nearHome{home.X + 3, home.Y - 2};
    // The planet lies 3 and 2 from the waypoint but is snapped to only if it is also within 200 of
    // the ship, so the checks on the snap depend on where the fixture puts the home planet.
    const bool homeInBox = std::abs(home.X - 1111) <= 200 && std::abs(home.Y - 1222) <= 200;
    // The waypoint is stored as an offset from the ship, so the ship's position is taken off
    // first.
    SetMainWaypointOffset(nearHome.x - 1111, nearHome.y - 1222);

    auto labels = UpdateWaypointInfo(1, WaypointLock::Planet, true, canvas);
    EXPECT_EQ(MainWaypoint(), nearHome);  // mode 1 never moves it
    EXPECT_FALSE(labels.objectName);
    EXPECT_EQ(labels.xy, WaypointXYText(nearHome));
    // The ship stands at the canvas centre (200, 200) at one pixel per light year. Y grows upwards
    // on the map and downwards on the canvas, hence the minus.
    EXPECT_TRUE(HasLine(canvas, 200, 200, 200 + nearHome.x - 1111, 200 - (nearHome.y - 1222), 14));

    labels = UpdateWaypointInfo(0, WaypointLock::Planet, true, canvas);
    if (homeInBox) {
        EXPECT_EQ(MainWaypoint(), (MapPoint{home.X, home.Y}));
        ASSERT_TRUE(labels.objectName);
    }
    // The snap changes the work record, and the race's ship table must carry the same offset or
    // the two would disagree about where the ship is going.
    const auto& entry = CurrentRaceTables().ships[test::kLoner];
    EXPECT_EQ(entry.WaypointDx, records.WorkShip.WaypointDx);
    EXPECT_EQ(entry.WaypointDy, records.WorkShip.WaypointDy);
    EXPECT_EQ(CurrentWaypointState().WaypointMapCenterX, 1111);

    // The ship snap: an own ship is named with its record's name and mass.
    race.selectShip(test::kFreighter);
    // The waypoint lies 4 beside the freighter, so the snap brings it back onto the ship and the
    // offset becomes 0.
    SetMainWaypointOffset(4, 0);
    labels = UpdateWaypointInfo(0, WaypointLock::Ship, true, canvas);
    EXPECT_EQ(records.WorkShip.WaypointDx, 0);
    ASSERT_TRUE(labels.objectName);
    // Finding the text at position 0 with rfind is a starts-with test, which leaves the padding,
    // id and mass after it open.
    EXPECT_EQ(labels.objectName->rfind("SHIP 5", 0), 0u);
}

TEST(WaypointMap, AForeignShipWithoutContactIsNamedByItsRaceAndBigMarkersAreCut) {
    test::CargoRace race;
    race.selectShip(test::kLoner);  // at (1111, 1222)
    auto& tables = CurrentRaceTables();
    tables.ships[301] = {1121, 1222, 7, 250};
    // The count is only ever raised, so entries already in the table stay within it.
    tables.shipCount = std::max<std::int16_t>(tables.shipCount, 301);
    auto& objects = CurrentMapObjects();
    objects.ufos[1].record.Colour = 5;
    objects.ufos[1].record.X = 1150;
    objects.ufos[1].record.Y = 1250;
    objects.ufos[1].record.Radius = 5000;
    objects.ufoCount = std::max<std::int16_t>(objects.ufoCount, 1);
    // This puts the waypoint at (1120, 1222), 1 from the foreign ship and 9 from the current one,
    // so the foreign ship is the nearest.
    SetMainWaypointOffset(9, 0);
    RecordingCanvas canvas(kWaypointMapSize, kWaypointMapSize);
    const auto labels = UpdateWaypointInfo(0, WaypointLock::Ship, true, canvas);
    EXPECT_EQ(MainWaypoint(), (MapPoint{1121, 1222}));
    ASSERT_TRUE(labels.objectName);
    EXPECT_EQ(*labels.objectName, ShipAtWaypointText(RaceName(7, 1), 301, 250, false));
    // The limit is written into the record itself, not just applied to the drawn circle.
    EXPECT_EQ(objects.ufos[1].record.Radius, 3000);
    // The centre is 200 + (1150 - 1111) = 239 across and 200 - (1250 - 1222) = 172 down.
    EXPECT_TRUE(HasCircle(canvas, 239, 172, 3000, 5));
}

TEST(WaypointMap, TheAutomaticViewSnapsItsSlotAndMeasuresItsLeg) {
    test::CargoRace race;
    race.selectShip(test::kFreighter);
    const auto home = CurrentRaceTables().planets[test::kHomePlanet];
    auto& record = CurrentNotesAuto().WorkShipAuto;
    // Slots 1 and 3 are on and slot 2 between them is off, so the leg of slot 3 has to start at
    // slot 1.
    record.On = {1, 0, 1, 0, 0, 0};
    record.X = {static_cast<std::int16_t>(home.X + 30), 0, static_cast<std::int16_t>(home.X + 5), 0, 0, 0};
    record.Y = {home.Y, 0, static_cast<std::int16_t>(home.Y + 40), 0, 0, 0};
    auto& state = CurrentWaypointState();
    // AuxIndex counts from 1: 3 selects the slot held at index 2. Centring the map on the home
    // planet puts that planet at canvas point (200, 200).
    state.AuxIndex = 3;
    state.WaypointMapCenterX = home.X;
    state.WaypointMapCenterY = home.Y;
    RecordingCanvas canvas(kWaypointMapSize, kWaypointMapSize);
    auto labels = ShowWaypointMap(WaypointLock::None, AutoWaypointDraw::Placed, canvas);
    EXPECT_FALSE(labels.objectName);
    ASSERT_TRUE(labels.autoLeg);
    // Slot 1 is at (30, 0) and slot 3 at (5, 40) from the home planet, so the leg spans 25 by 40,
    // about 47.17, and is cut down to 47.
    EXPECT_EQ(*labels.autoLeg, SignedText(static_cast<std::int64_t>(std::floor(std::hypot(25, 40)))) + " ly");
    EXPECT_EQ(labels.autoCaptionColour[2], 12);
    EXPECT_EQ(labels.autoCaptionColour[3], 10);
    // With the same offsets slot 1 is drawn at (230, 200) and slot 3 at (205, 160).
    EXPECT_TRUE(HasLine(canvas, 230, 200, 205, 160, 10));  // the route skips slot 2, which is off
    EXPECT_EQ(labels.x, "X : " + SignedText(home.X + 5));

    // Only shown, the waypoint stays where it is and names nothing; placed,
    // it moves onto the planet, which it names, also when shown again.
    labels = ShowWaypointMap(WaypointLock::Planet, AutoWaypointDraw::Shown, canvas);
    EXPECT_EQ(record.X[2], home.X + 5);
    EXPECT_EQ(record.Y[2], home.Y + 40);
    EXPECT_FALSE(labels.objectName);
    labels = ShowWaypointMap(WaypointLock::Planet, AutoWaypointDraw::Placed, canvas);
    EXPECT_EQ(record.X[2], home.X);
    EXPECT_EQ(record.Y[2], home.Y);
    ASSERT_TRUE(labels.objectName);
    const auto named = labels.objectName;
    labels = ShowWaypointMap(WaypointLock::Planet, AutoWaypointDraw::Shown, canvas);
    EXPECT_EQ(labels.objectName, named);
}

}  // namespace
}  // namespace vk
