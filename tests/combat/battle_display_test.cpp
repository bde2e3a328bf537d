// What the player window shows of a battle: labels, pictures and the
// figures drawn on its surface, from the engine's events.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/battle_display.h"
#include "store/rule_tables.h"
#include "support/battle_output.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

using test::VcrSideBuilder;

// Console colour numbers, used to pick recorded lines and boxes by colour.
constexpr int kRed = 12, kGreen = 10, kWhite = 15, kBlack = 0;

// A battle with its display on a recording output.
struct Shown {
    // Puts the record into the state and runs set-up with the display attached, so labels,
    // pictures and surface are already filled when a test gets the object. A constructor can't use
    // ASSERT, so the outcome is kept in ok for the test to check. The random values feed the
    // recording output; the single default 0.5 makes every picture and star position predictable.
    explicit Shown(const VcrRecord& record, CombatRules r = test::TestCombatRules(), std::vector<double> randoms = {0.5})
        : rules(std::move(r)), out(std::move(randoms)), display(state, rules, view, out) {
        state.record = record;
        ok = SetUpBattle(state, rules, &display);
    }
    // The engine reports its events to the display while the step is played; finishStep then
    // closes the step on the display side. Both are needed for one complete step.
    void step() {
        PlayNextStep(state, rules, &display);
        display.finishStep();
    }
    // Stops early if the battle ends first. As n is compared with the step count, runTo(59)
    // followed by runTo(60) plays exactly one more step.
    void runTo(int n) {
        while (state.BattleRunning == 1 && state.StepCount < n) step();
    }
    void runToEnd() {
        while (state.BattleRunning == 1) step();
    }
    // A reference into the live view: what it shows changes with the next step.
    const SideView& left() const { return view.side(Side::Left); }
    const SideView& right() const { return view.side(Side::Right); }

    // The order of these members matters. The display is constructed from the state, rules, view
    // and output, so it has to come after them.
    CombatRules rules;
    CombatState state;
    BattleView view;
    test::RecordingBattleOutput out;
    BattleDisplay display;
    bool ok = false;
};


// Compares the end points in the order they were drawn, so a line drawn the other way round
// doesn't match. Colour is not looked at; callers pass a list already picked by colour.
bool HasLine(const std::vector<ChartFigure>& lines, int x1, int y1, int x2, int y2) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const ChartFigure& f) { return f.x1 == x1 && f.y1 == y1 && f.x2 == x2 && f.y2 == y2; });
}

// A number that isn't negative gets a leading blank where a minus sign would stand, as in \" 100
// %\" against \"-5 %\". Distances are shown a hundredfold: 580 becomes 58000.
TEST(BattleTexts, NumberForms) {
    EXPECT_EQ(StepClockText(12), " [ 12 ]");
    EXPECT_EQ(DistanceText(580), "[ 58000 ]");
    EXPECT_EQ(PercentText(100), " 100 %");
    EXPECT_EQ(PercentText(-5), "-5 %");
}

TEST(BattleTexts, StatusLabelsFollowTheRecord) {
    CombatState state;
    state.record = test::PlanetBattleRecord(1, VcrSideBuilder().torpedoes(3, 2, 17).crew(55).damage(7).shield(80),
                                            VcrSideBuilder().crew(99).fighters(0, 12));
    SideLabels left, right;
    // Marker texts: if they survive the update, the label was left alone rather than written with
    // the same value.
    right.crew = "set-up text";
    right.torps = "kept";
    UpdateStatusLabels(left, state, Side::Left);
    UpdateStatusLabels(right, state, Side::Right);
    EXPECT_EQ(left.shields, " 80 %");
    EXPECT_EQ(left.damage, " 7 %");
    EXPECT_EQ(left.crew, "55");
    EXPECT_EQ(left.torps, "17");
    EXPECT_EQ(right.crew, "set-up text") << "a planet's crew label keeps what set-up gave it";
    EXPECT_EQ(right.torps, "kept") << "no launchers and no bays: the label keeps its text";
    // The same record read as a ship battle: now the second side's crew label is written too, with
    // 99.
    state.record.BattleKind = kShipBattle;
    UpdateStatusLabels(right, state, Side::Right);
    EXPECT_EQ(right.crew, "99");
}

TEST(BattleTexts, IconFollowsAfloatSidesOnly) {
    struct Case {
        std::int16_t owner, damage, distance, kind;
        Side side;
        bool follows;
    };
    // The cases sit around the limits. Owner 3 stops at damage 100, while owner 2 still follows at
    // 120 but no longer at 150. At distance 30 the icon no longer follows, at 31 it does, and the
    // planet's side of a planet battle doesn't follow even when undamaged enough and far off.
    const Case cases[] = {
        {3, 99, 100, kShipBattle, Side::Left, true},   {3, 100, 100, kShipBattle, Side::Left, false},
        {2, 120, 100, kShipBattle, Side::Left, true},  {3, 120, 100, kShipBattle, Side::Left, false},
        {2, 150, 100, kShipBattle, Side::Left, false}, {3, 10, 30, kShipBattle, Side::Left, false},
        {3, 10, 31, kShipBattle, Side::Right, true},   {3, 10, 100, kPlanetBattle, Side::Right, false},
    };
    for (const Case& c : cases) {
        CombatState state;
        state.record.BattleKind = c.kind;
        state.record.side(c.side).Owner = c.owner;
        state.record.side(c.side).Damage = c.damage;
        state.Distance = c.distance;
        EXPECT_EQ(IconFollowsSide(state, c.side), c.follows) << c.owner << " " << c.damage << " " << c.distance;
    }
}

// The shield picture goes by mass: small up to 99, medium from 100 to 399, large from 400, with
// the last letter naming the side. The explosion picture goes by a random draw between 0 and 1.
TEST(BattlePictures, FileNames) {
    EXPECT_EQ(StatusPictureFile(33), "qrx33.BMP");
    EXPECT_EQ(ShieldPictureFile(Side::Left, 99), "sshl.bmp");
    EXPECT_EQ(ShieldPictureFile(Side::Left, 100), "mshl.bmp");
    EXPECT_EQ(ShieldPictureFile(Side::Right, 399), "mshr.bmp");
    EXPECT_EQ(ShieldPictureFile(Side::Right, 400), "lshr.bmp");
    EXPECT_EQ(ExplosionPictureFile(0.1), "qrx51.bmp");
    EXPECT_EQ(ExplosionPictureFile(0.3), "expl2.bmp");
    EXPECT_EQ(ExplosionPictureFile(0.99), "expl6.bmp");
}

TEST(BattlePictures, RedCopyKeepsBlackAndPaintsTheRest) {
    // The second pixel is almost black but still painted, so only exact black counts as
    // background. The fourth is black with zero alpha and must come through with its alpha
    // unchanged.
    std::vector<std::uint32_t> pixels{0xFF000000u, 0xFF010000u, 0xFFFFFFFFu, 0x00000000u, 0xFF00FF00u};
    RedCopy(pixels, 0xFFFF0000u);
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{0xFF000000u, 0xFFFF0000u, 0xFFFF0000u, 0x00000000u, 0xFFFF0000u}));
}

TEST(BattleSetUp, LabelsPicturesAndLamps) {
    const VcrRecord record = test::ShipBattleRecord(
        5, VcrSideBuilder("Left Ship           ").id(57).owner(3).beams(4, 3).torpedoes(6, 2, 10).shield(100).mass(150),
        VcrSideBuilder("Right Ship          ").id(8).owner(11).fighters(4, 30).torpedoes(5, 0, 30).picture(40).mass(500));
    Shown s(record);
    ASSERT_TRUE(s.ok);
    const SideLabels& l = s.left().labels;
    EXPECT_EQ(l.name, "Left Ship           ");
    EXPECT_EQ(l.race, "Race 3");
    EXPECT_EQ(l.id, "ID# 57");
    EXPECT_EQ(l.beamType, "Beam 4");
    EXPECT_EQ(l.beams, "3");
    EXPECT_EQ(l.fish, "Torps: ");
    EXPECT_EQ(l.torpType, "Torpedo 6");
    EXPECT_EQ(l.torps, "10");
    EXPECT_EQ(l.shields, " 100 %");
    EXPECT_EQ(l.crew, "100");
    const SideLabels& r = s.right().labels;
    EXPECT_EQ(r.fish, "Fighters: ");
    EXPECT_EQ(r.torpType, "") << "a carrier has no torpedo system";
    EXPECT_EQ(r.torps, "30");
    EXPECT_EQ(r.shields, " 0 %");
    EXPECT_EQ(s.view.crewCaption, "Crew: ");
    EXPECT_FALSE(s.view.listVisible);

    EXPECT_EQ(s.left().icon, (SpritePlace{10, 100, true}));
    EXPECT_EQ(s.right().icon, (SpritePlace{590, 100, true}));
    EXPECT_EQ(s.left().iconPicture.from, PictureChoice::From::FirstArchive);
    EXPECT_EQ(s.left().iconPicture.number, 1);
    EXPECT_EQ(s.right().iconPicture.from, PictureChoice::From::SecondArchive);
    EXPECT_EQ(s.right().iconPicture.number, 40);
    EXPECT_EQ(s.right().statusPicture.file, "qrx40.BMP");
    EXPECT_EQ(s.left().shieldPicture.file, "mshl.bmp");
    EXPECT_EQ(s.right().shieldPicture.file, "lshr.bmp");

    // The surface is cleared, 100 stars go into the battle area, and side 1's
    // two launchers show green lamps (charged 30 by the full shield).
    ASSERT_FALSE(s.out.canvas.Figures().empty());
    EXPECT_EQ(s.out.canvas.Figures().front().kind, FigureKind::Clear);
    // With each draw at 0.5, all the stars land on the one point (320, 105), so they can be
    // counted by position.
    int stars = 0;
    for (const ChartFigure& f : s.out.canvas.Figures())
        if (f.kind == FigureKind::Pixel && f.color == ChartColor::Console(kWhite) && f.x1 == 320 && f.y1 == 105) ++stars;
    EXPECT_EQ(stars, 100);
    std::vector<ChartFigure> lamps;
    for (const ChartFigure& f : s.out.canvas.Figures())
        if (f.kind == FigureKind::Ellipse) lamps.push_back(f);
    // Two launchers with five circles each make ten; the carrier has no launchers and adds none.
    ASSERT_EQ(lamps.size(), 10u);
    // i / 5 is the launcher and i % 5 the circle: 0 to 4 lie at x 113 with radius 1 to 5, and 5 to
    // 9 at x 126.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lamps[i].CentreX(), 100 + 13 * (1 + i / 5));
        EXPECT_EQ(lamps[i].CentreY(), 210);
        EXPECT_EQ(lamps[i].Radius(), 1 + i % 5);
        EXPECT_EQ(lamps[i].color, ChartColor::Console(kGreen));
    }
}

TEST(BattleSetUp, PlanetBattleShowsThePlanetPicture) {
    Shown s(test::PlanetBattleRecord(1, VcrSideBuilder().beams(1, 1), VcrSideBuilder("Home").id(96).beams(1, 1)));
    ASSERT_TRUE(s.ok);
    const std::string planet = "qrx" + std::to_string(PlanetPictureNo(96)) + ".BMP";
    EXPECT_EQ(s.right().statusPicture.file, planet);
    EXPECT_EQ(s.right().iconPicture.file, planet);
    // A planet's picture starts at 550, 40 to the left of where a ship's icon starts on that side.
    EXPECT_EQ(s.right().icon, (SpritePlace{550, 100, true}));
    EXPECT_EQ(s.view.crewCaption, "");
    EXPECT_EQ(s.right().labels.crew, "") << "set-up empties the second crew label; a planet's is never filled";
}

TEST(BattleSetUp, RefusedRecordShowsItsLabelsAndTheMessage) {
    // A first, valid battle leaves 33 % in the damage label; the refused record that follows lets
    // the test tell refreshed labels from stale ones.
    Shown earlier(test::ShipBattleRecord(1, VcrSideBuilder().damage(33), VcrSideBuilder()));
    VcrRecord bad = test::ShipBattleRecord(120, VcrSideBuilder("Bad").beams(11, 2), VcrSideBuilder());
    earlier.state.record = bad;
    earlier.view.listVisible = true;
    // Forgets the first set-up's figures, so that the single Clear found below belongs to the
    // refused one.
    earlier.out.canvas.Reset();
    EXPECT_FALSE(SetUpBattle(earlier.state, earlier.rules, &earlier.display));
    EXPECT_EQ(earlier.out.messages, std::vector<std::string>{InvalidSeedText()});
    EXPECT_EQ(earlier.left().labels.name, "Bad");
    EXPECT_EQ(earlier.left().labels.beamType, "Beam 10") << "beam type 11 became 10 before the seed check";
    EXPECT_EQ(earlier.left().labels.damage, " 33 %") << "the status numbers are not refreshed";
    EXPECT_TRUE(earlier.view.listVisible) << "set-up stopped before hiding the list";
    ASSERT_EQ(earlier.out.canvas.Figures().size(), 1u);
    EXPECT_EQ(earlier.out.canvas.Figures()[0].kind, FigureKind::Clear);
}

TEST(BattleSetUp, CloakedSideStartsHidden) {
    CombatRules rules = test::TestCombatRules();
    // Picture 44 is what makes the left ship a cloaked one; the right ship keeps another picture
    // and is visible from the start.
    rules.cloakPictures = {44};
    Shown s(test::ShipBattleRecord(1, VcrSideBuilder().picture(44).mass(2000), VcrSideBuilder().mass(2000)), rules);
    EXPECT_FALSE(s.left().icon.visible);
    EXPECT_FALSE(s.left().statusVisible);
    EXPECT_TRUE(s.right().statusVisible);
    s.runTo(59);
    EXPECT_FALSE(s.left().statusVisible);
    // Taken between steps 59 and 60, so the difference counts only the step in which the ship
    // appears: eight blinks of two presents each, plus one for the step.
    const int before = s.out.presents;
    s.runTo(60);
    EXPECT_TRUE(s.left().statusVisible);
    EXPECT_TRUE(s.left().icon.visible);
    EXPECT_EQ(s.out.presents - before, 16 + 1) << "the icon blinks eight times; the step shows at its end";
}

// Side 1's beam: two red lines from its drawn position to the enemy's,
// shown once, then erased; the bars of its beams redrawn.
TEST(BattleDrawing, BeamShotFlashesAndRedrawsTheBars) {
    CombatRules rules = test::TestCombatRules();
    // A weak beam against a heavy ship with a large crew: the battle must still be running after
    // the shot, as one more step is played at the end.
    rules.beams[10] = {"Lance", 0, 1};
    Shown s(test::ShipBattleRecord(1, VcrSideBuilder().beams(10, 2).shield(100),
                                   VcrSideBuilder().mass(2000).crew(3000).shield(50).beams(10, 1)),
            rules);
    int step = 0;
    // Plays until the first red line turns up; the check on BattleRunning keeps a battle without a
    // shot from looping forever.
    while (s.state.BattleRunning == 1 && s.out.Lines(kRed).empty()) {
        s.step();
        step = s.state.StepCount;
    }
    // Read before another step is played, since the expected line ends are worked out from the
    // positions at the time of the shot.
    const std::int16_t from = s.state.side(Side::Left).DrawX, to = s.state.side(Side::Right).DrawX;
    const std::vector<ChartFigure> red = s.out.Lines(kRed);
    ASSERT_GE(red.size(), 2u);
    EXPECT_TRUE(HasLine(red, from + 15, 135, to + 10, 125)) << step;
    EXPECT_TRUE(HasLine(red, from + 15, 115, to + 10, 125));
    EXPECT_TRUE(HasLine(s.out.Lines(kBlack), from + 15, 135, to + 10, 125)) << "erased after it was shown";
    EXPECT_TRUE(s.right().shield.visible) << "the enemy's shield shows for this step";
    EXPECT_EQ(s.right().shield.top, 90);
    // Shield and icon take turns: while the shield shows the icon is hidden, and the next step
    // swaps them back.
    EXPECT_FALSE(s.right().icon.visible);
    const std::vector<ChartFigure> bars = s.out.Boxes(kRed);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars[0].x1, 100);
    EXPECT_EQ(bars[0].y1, 222);
    EXPECT_EQ(bars[0].x2, 201);
    EXPECT_EQ(bars[0].y2, 223);
    s.step();
    EXPECT_FALSE(s.right().shield.visible);
    EXPECT_TRUE(s.right().icon.visible);
}

TEST(BattleDrawing, ChargeBarsShowEachBeamsCharge) {
    Shown s(test::ShipBattleRecord(1, VcrSideBuilder().beams(1, 2), VcrSideBuilder().beams(1, 1)));
    s.state.view = {1, -1, 0, false};
    s.step();
    const std::vector<ChartFigure> green = s.out.Boxes(kGreen);
    // Two bars for the left side and one for the right, recorded in that order. Left bars start at
    // x 100 and right bars at 420, each as long as its beam's charge; beams count from 1.
    ASSERT_EQ(green.size(), 3u);
    EXPECT_EQ(green[0].x2, 100 + s.state.side(Side::Left).BeamCharge[1]);
    EXPECT_EQ(green[1].y1, 225);
    EXPECT_EQ(green[2].x1, 420);
    EXPECT_EQ(green[2].x2, 420 + s.state.side(Side::Right).BeamCharge[1]);
}

// A torpedo flies in frames 20 apart, each shown once and erased; a miss
// with a low draw drifts up, never above y 3.
TEST(BattleDrawing, TorpedoFramesAndDrift) {
    CombatState state;
    state.record = test::ShipBattleRecord(1, VcrSideBuilder(), VcrSideBuilder());
    const CombatRules rules = test::TestCombatRules();
    BattleView view;
    test::RecordingBattleOutput out;
    BattleDisplay display(state, rules, view, out);
    // The event is handed straight to the display, without set-up or engine, so only the flight's
    // own figures are recorded.
    display.onCombatEvent({CombatEventKind::TorpedoFlight, Side::Left, 46, 620, -1, 0});
    // From 46 in steps of 20 the last frame within 620 is at 606: (606 - 46) / 20 + 1 = 29. Each
    // frame has four strokes, hence the 29 * 4 coloured lines and as many black ones.
    EXPECT_EQ(out.presents, 29);
    const std::vector<ChartFigure> red = out.Lines(kRed);
    const std::vector<ChartFigure> white = out.Lines(kWhite);
    EXPECT_EQ(red.size() + white.size(), 29u * 4);
    EXPECT_EQ(out.Lines(kBlack).size(), 29u * 4);
    EXPECT_TRUE(HasLine(red, 46, 113, 46, 134)) << "first frame: the upright stroke in red";
    EXPECT_TRUE(HasLine(white, 66, 112, 66, 133)) << "second frame: colours swapped, one higher";

    // A fresh output starts the count of presents at zero again.
    test::RecordingBattleOutput back;
    BattleDisplay other(state, rules, view, back);
    other.onCombatEvent({CombatEventKind::TorpedoFlight, Side::Right, 574, 30, 0, 1});
    // (574 - 34) / 20 + 1 = 28; the next frame would be at 14, past the target at 30.
    EXPECT_EQ(back.presents, 28) << "574 down to 34 in steps of 20";
}

// Fighters are triangles in their row, redrawn where they are each step.
TEST(BattleDrawing, FightersAreDrawnAndErased) {
    Shown s(test::ShipBattleRecord(60, VcrSideBuilder().fighters(20, 2), VcrSideBuilder().mass(2000).crew(3000)));
    s.step();
    const SideBattleState& left = s.state.side(Side::Left);
    ASSERT_EQ(left.FighterState[1], kFighterOutbound);
    // Copied, because left refers to the live state and the next step may change the position; the
    // erasing is checked at the old place.
    const int x = left.FighterX[1];
    const std::vector<ChartFigure> green = s.out.Lines(kGreen);
    EXPECT_TRUE(HasLine(green, x - 20, 28, x - 20, 34)) << "the base";
    // The tip lies 3 to the right of the base and halfway down it, at 31 between 28 and 34.
    EXPECT_TRUE(HasLine(green, x - 20, 28, x - 17, 31)) << "pointing right, at the enemy";
    s.step();
    EXPECT_TRUE(HasLine(s.out.Lines(kBlack), x - 20, 28, x - 20, 34)) << "erased before it moves on";
}

TEST(BattleEnd, ExplosionPictureAndCaptureBeam) {
    CombatRules rules = test::TestCombatRules();
    // Strong enough for one hit to destroy a ship of mass 79, so the battle ends in an explosion.
    // The draw 0.3 selects expl2.bmp.
    rules.beams[10] = {"Lance", 0, 1000};
    Shown s(test::ShipBattleRecord(1, VcrSideBuilder().beams(10, 1).shield(100), VcrSideBuilder().mass(79)), rules,
            {0.3});
    s.runToEnd();
    EXPECT_EQ(s.view.message, "The Battle is Over");
    EXPECT_EQ(s.right().iconPicture.file, "expl2.bmp");
    EXPECT_TRUE(s.right().iconPicture.clearFirst);
    EXPECT_EQ(s.right().statusPicture.from, PictureChoice::From::Icon);
    EXPECT_FALSE(s.right().icon.visible) << "gone with the debris sound";
    EXPECT_TRUE(s.left().icon.visible);
    EXPECT_EQ(s.out.SoundCount(9), 1);
    EXPECT_EQ(s.out.SoundCount(1 + 54), 1) << "the winner's sound";
    EXPECT_EQ(s.out.music.back(), 0);

    // The second ship has no crew from the start, so it ends captured instead of blown up.
    Shown taken(test::ShipBattleRecord(3, VcrSideBuilder().beams(1, 1), VcrSideBuilder().crew(0)));
    taken.runToEnd();
    // The capture line is drawn 20 to the left of both drawn positions, level at y 110.
    const int from = taken.state.side(Side::Left).DrawX - 20, to = taken.state.side(Side::Right).DrawX - 20;
    EXPECT_TRUE(HasLine(taken.out.Lines(kWhite), from, 110, to, 110));
    EXPECT_TRUE(HasLine(taken.out.Lines(kBlack), from, 110, to, 110)) << "taken away after the sound";
    EXPECT_EQ(taken.view.message, "We have captured the enemy!!!");
}

TEST(BattleEnd, BeatenPlanetShowsTheSmallExplosion) {
    CombatRules rules = test::TestCombatRules();
    rules.beams[10] = {"Lance", 0, 1000};
    Shown s(test::PlanetBattleRecord(1, VcrSideBuilder().beams(10, 1).shield(100),
                                     VcrSideBuilder("Planet").mass(79).crew(5)),
            rules);
    std::vector<SpritePlace> booms;
    // The explosion is hidden again and moved to (1, 200) by the end of the battle, so its places
    // have to be collected each time the display presents.
    s.out.onPresent = [&] {
        if (s.right().boom.visible) booms.push_back(s.right().boom);
    };
    s.runToEnd();
    ASSERT_FALSE(booms.empty());
    // 570 - 50 = 520.
    EXPECT_EQ(booms.back(), (SpritePlace{520, 107, true})) << "at the planet, drawn at 570";
    EXPECT_EQ(s.out.SoundCount(9), 1);
    EXPECT_EQ(s.right().iconPicture.from, PictureChoice::From::File) << "the planet keeps its picture";
    EXPECT_FALSE(s.right().boom.visible);
    EXPECT_EQ(s.right().boom.left, 1);
    EXPECT_EQ(s.right().boom.top, 200);
}

TEST(BattleSounds, HitSoundsFollowTheOptionAndTheGeneralRandom) {
    CombatState state;
    state.record = test::ShipBattleRecord(1, VcrSideBuilder(), VcrSideBuilder());
    const CombatRules rules = test::TestCombatRules();
    BattleView view;
    // Scripted draws make the choice of sounds repeatable, so exact sound numbers can be expected.
    test::RecordingBattleOutput out({0.1, 0.1, 0.99, 0.99});
    BattleDisplay display(state, rules, view, out);
    display.onCombatEvent({CombatEventKind::HullHit, Side::Left, 5, 2});
    EXPECT_EQ(out.sounds, (std::vector<std::pair<int, bool>>{{21, true}, {29, true}}));
    display.HitSounds = 0;
    display.onCombatEvent({CombatEventKind::HullHit, Side::Left, 5, 2});
    // Still the two sounds of the first hit: with the option at 0 the same event adds none.
    EXPECT_EQ(out.sounds.size(), 2u);
}

}  // namespace
}  // namespace vk
