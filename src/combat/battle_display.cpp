/*
 * Draws a battle from the events its engine reports, mixing strokes painted on a canvas with
 * sprites whose place and visibility are kept in a BattleView. onCombatEvent hands each event to a
 * handler, which reads the current CombatState, changes canvas or view, and calls Present where a
 * frame must be seen at once. Flash lines and some explosions queue their own removal, which runs
 * at a later event or in finishStep, so finishStep has to follow the events of a step. Random
 * numbers come from BattleOutput and leave the battle's own draws untouched.
 */
#include "combat/battle_display.h"

#include <algorithm>
#include <cmath>

#include "store/number_text.h"
#include "store/rule_tables.h"
#include "store/console_colors.h"

namespace vk {

namespace {


constexpr int kStarCount = 100;
constexpr std::int16_t kIconTop = 100;
constexpr std::int16_t kExplosionTop = 85;
constexpr int kBlinks = 8;
constexpr int kDebrisSound = 45;
constexpr int kDogfightSound = 23;

// The charge bars of beam i and the lamps of launcher i.
constexpr int BarLeft(Side s) { return s == Side::Left ? 100 : 420; }
constexpr int BarTop(int beam) { return 219 + 3 * beam; }
constexpr int LampX(Side s, int launcher) { return (s == Side::Left ? 100 : 400) + 13 * launcher; }
constexpr int kLampY = 210;
constexpr int FighterRow(int slot) { return 8 * slot + 20; }

ChartColor Colour(int index) { return ChartColor::Console(index); }

// The lamp colour of a launcher at set-up.
int SetUpLampColour(std::int16_t charge) {
    // A launcher starting at charge 0 gets a red lamp and one starting at 30 a green one; yellow
    // is left for 15 to 28.
    if (charge < 15) return kLightRed;
    if (charge >= 29) return kLightGreen;
    return kYellow;
}

}  // namespace

std::string StepClockText(std::int16_t step) { return " [" + StrForm(step) + " ]"; }
std::string DistanceText(std::int16_t distance) { return "[" + StrForm(distance) + "00 ]"; }
std::string PercentText(std::int16_t value) { return StrForm(value) + " %"; }

SideLabels SetUpLabels(const CombatState& state, const CombatRules& rules, Side side) {
    const VcrSide& r = state.record.side(side);
    SideLabels labels;
    labels.name = r.Name;
    labels.race = rules.raceName(r.Owner);
    labels.id = "ID#" + StrForm(r.Id);
    if (r.Bays > 0) labels.fish = "Fighters: ";
    // Bays win over launchers: a side with bays is labelled with fighters even if its torpedo type
    // is valid. The range test also guards the table index.
    if (r.TorpType >= 1 && r.TorpType <= 10 && r.Bays == 0) {
        labels.fish = "Torps: ";
        labels.torpType = rules.torpedoes[static_cast<std::size_t>(r.TorpType)].Name;
    }
    labels.beams = std::to_string(r.BeamCount);
    if (r.BeamType >= 1 && r.BeamType <= 10) labels.beamType = rules.beams[static_cast<std::size_t>(r.BeamType)].Name;
    return labels;
}

void UpdateStatusLabels(SideLabels& labels, const CombatState& state, Side side) {
    const VcrSide& r = state.record.side(side);
    labels.shields = PercentText(r.Shield);
    labels.damage = PercentText(r.Damage);
    if (side == Side::Left || state.record.BattleKind == kShipBattle) labels.crew = std::to_string(r.Crew);
    if (r.Launchers > 0 || r.Bays > 0) labels.torps = std::to_string(r.Ammo);
}

// The fixed 100 and 150 here do not follow the side's maximum damage.
bool IconFollowsSide(const CombatState& state, Side side) {
    if (side == Side::Right && state.record.BattleKind != kShipBattle) return false;
    const VcrSide& r = state.record.side(side);
    // With damage 120 a side of owner 2 still counts as afloat, while one of another owner does
    // not and its icon stops where it was.
    const bool afloat = r.Damage < 100 || (r.Damage < 150 && r.Owner == 2);
    return afloat && state.Distance > 30;
}

std::string StatusPictureFile(std::int16_t picture) { return "qrx" + std::to_string(picture) + ".BMP"; }

std::string ShieldPictureFile(Side side, std::int16_t mass) {
    const char* size = mass < 100 ? "s" : (mass < 400 ? "m" : "l");
    return std::string(size) + "sh" + (side == Side::Left ? "l" : "r") + ".bmp";
}

std::string ExplosionPictureFile(double random) {
    // A draw of 0.5 gives 3 and expl3.bmp, and one of 0.1 gives 0 and qrx51.bmp. The clamp keeps a
    // draw of exactly 1 at 6.
    const int n = std::clamp(static_cast<int>(7 * random), 0, 6);
    return n == 0 ? "qrx51.bmp" : "expl" + std::to_string(n) + ".bmp";
}

void RedCopy(std::span<std::uint32_t> pixels, std::uint32_t colour) {
    // The top byte is masked off for the test, so black stays as it is whatever that byte holds;
    // each other pixel is overwritten whole, top byte included.
    for (std::uint32_t& p : pixels)
        if ((p & 0x00FFFFFFu) != 0) p = colour;
}

// --- the display --------------------------------------------------------------

BattleDisplay::BattleDisplay(const CombatState& state, const CombatRules& rules, BattleView& view, BattleOutput& out)
    : state_(state), rules_(rules), view_(view), out_(out) {}

void BattleDisplay::choose(PictureChoice& choice, PictureChoice::From from, std::string file, std::int16_t number,
                           bool clearFirst) {
    // The serial grows with each choice, so choosing the same file twice still yields a different
    // value.
    choice = {from, std::move(file), number, clearFirst, ++serial_};
}

void BattleDisplay::onCombatEvent(const CombatEvent& e) {
    // Queued erasures run before the new event draws. Sounds and shields are let through without
    // that, so a beam line stays on screen while a shield appears and sounds play.
    if (e.kind != CombatEventKind::Sound && e.kind != CombatEventKind::ShieldShown) runPending();
    switch (e.kind) {
        case CombatEventKind::SetUp: return setUp();
        case CombatEventKind::Refused: return refused();
        case CombatEventKind::Status: return updateStatus();
        case CombatEventKind::PictureCleared: return pictureCleared(e.side, e.a);
        case CombatEventKind::SideRevealed: return reveal(e.side);
        case CombatEventKind::Sound: return sound(e.a, e.b == 1);
        case CombatEventKind::BeamShot: return beamShot(e.side, e.b, e.c);
        case CombatEventKind::ShieldShown: return shieldShown(e.side);
        case CombatEventKind::HitFlash: return hitFlash(e.side, e.a);
        case CombatEventKind::HullHit: return hullHit(e.side, e.a, e.b);
        case CombatEventKind::ChargeBars: return chargeBars(e.side);
        case CombatEventKind::LauncherLamp: return launcherLamp(e.side, e.a, e.b);
        case CombatEventKind::TorpedoFlight: return torpedoFlight(e.side, e.a, e.b, e.c);
        case CombatEventKind::FighterLaunched: return;  // drawn when the fighters move
        case CombatEventKind::FightersMoved: return fightersMoved();
        case CombatEventKind::FighterStrike: return fighterStrike(e.side, e.a, e.b, e.c);
        case CombatEventKind::Dogfight: return dogfight(e.side, e.a, e.b, e.c, e.d == 1);
        case CombatEventKind::BeamAtFighter: return beamAtFighter(e.side, e.b, e.c);
        case CombatEventKind::Distance: view_.distance = DistanceText(e.a); return;
        case CombatEventKind::Ending: return ending();
        case CombatEventKind::CaptureBeam: return captureBeam(e.a, e.b);
        case CombatEventKind::SideDestroyed: return sideDestroyed(e.side, e.a == 1);
        case CombatEventKind::BeatenFighterShot: return beatenFighterShot(e.side, e.a, e.b);
        case CombatEventKind::Ended: return ended();
    }
}

void BattleDisplay::finishStep() {
    // The last flash lines of a step may have no later event to remove them, so they are taken
    // away here before the closing frame is shown.
    runPending();
    out_.Present();
}

// --- set-up -------------------------------------------------------------------

// What set-up shows before it looks at the seed: the labels, an empty
// battle area, and the sides that start hidden hidden.
void BattleDisplay::fillSetUpLabels() {
    for (Side s : {Side::Left, Side::Right}) {
        SideLabels& labels = side(s).labels;
        SideLabels fresh = SetUpLabels(state_, rules_, s);
        // Fresh labels lack shields, damage and crew, so old texts are carried over; after a
        // refusal they stay, while setUp overwrites them through updateStatus. The right crew is
        // not carried: for a planet nothing would replace it, and the last ship's crew would
        // remain.
        fresh.damage = labels.damage;
        fresh.shields = labels.shields;
        if (s == Side::Left) fresh.crew = labels.crew;
        labels = fresh;
        if (battle(s).Hidden == 1) side(s).statusVisible = false;
        side(s).icon.visible = battle(s).Hidden != 1;
    }
    view_.message.clear();
    view_.distance.clear();
    view_.crewCaption = state_.record.BattleKind == kPlanetBattle ? "" : "Crew: ";
    out_.Canvas().Clear();
    // The canvas is blank now, so the records of drawn fighters must go too, or the next
    // fightersMoved would paint black over the new stars.
    for (auto& row : fighters_) row.fill({});
    pending_.clear();
    exploding_ = -1;
}

// Every picture of the battle is chosen afresh and emptied first: a picture
// that cannot be taken shows nothing, never the one of the battle before.
void BattleDisplay::setUp() {
    fillSetUpLabels();
    updateStatus();
    const VcrRecord& r = state_.record;
    SideView& left = side(Side::Left);
    SideView& right = side(Side::Right);
    using From = PictureChoice::From;
    if (r.BattleKind == kPlanetBattle) {
        // A planet's picture number is derived from its id, not from the record's Picture, and one
        // file serves as both status picture and icon. Ships take the icon by number from an
        // archive, the left side from the first and the right from the second.
        const std::string planet = StatusPictureFile(PlanetPictureNo(r.Right.Id));
        choose(right.statusPicture, From::File, planet, 0, true);
        choose(right.iconPicture, From::File, planet, 0, true);
    } else {
        choose(right.statusPicture, From::File, StatusPictureFile(r.Right.Picture), 0, true);
        choose(right.iconPicture, From::SecondArchive, {}, r.Right.Picture, true);
    }
    choose(left.statusPicture, From::File, StatusPictureFile(r.Left.Picture), 0, true);
    choose(left.iconPicture, From::FirstArchive, {}, r.Left.Picture, true);
    for (Side s : {Side::Left, Side::Right}) {
        SideView& v = side(s);
        // Set here without asking IconFollowsSide, since updateStatus does not move a planet and
        // its icon would keep the place of the battle before.
        v.icon.left = static_cast<std::int16_t>(battle(s).DrawX - 20);
        v.icon.top = kIconTop;
        choose(v.shieldPicture, From::File, ShieldPictureFile(s, r.side(s).Mass), 0, true);
        v.boom.visible = false;
    }
    view_.listVisible = false;
    stars();
    lamps(Side::Left);
    lamps(Side::Right);
}

void BattleDisplay::refused() {
    // A refused record shows its names and an empty area but gets no new pictures, stars or lamps.
    fillSetUpLabels();
    out_.ShowMessage(state_.message);
}

void BattleDisplay::stars() {
    ChartCanvas& canvas = out_.Canvas();
    for (int i = 0; i < kStarCount; ++i) {
        // Two named draws fix that x is drawn before y; as arguments of one call their order would
        // be unspecified.
        const double rx = out_.Random();
        const double ry = out_.Random();
        canvas.Pixel(static_cast<std::int32_t>(rx * kBattleAreaWidth), static_cast<std::int32_t>(ry * kBattleAreaHeight),
                     Colour(kWhite));
    }
}

void BattleDisplay::lamps(Side s) {
    const VcrSide& r = state_.record.side(s);
    if (r.Ammo <= 0) return;
    const int launchers = std::clamp<int>(r.Launchers, 0, kMaxLaunchers);
    for (int i = 1; i <= launchers; ++i) launcherLamp(s, i, SetUpLampColour(battle(s).LauncherCharge[i]));
}

// --- status -------------------------------------------------------------------

void BattleDisplay::updateStatus() {
    for (Side s : {Side::Left, Side::Right}) {
        if (IconFollowsSide(state_, s)) {
            side(s).icon.left = static_cast<std::int16_t>(battle(s).DrawX - 20);
            side(s).icon.top = kIconTop;
        }
        UpdateStatusLabels(side(s).labels, state_, s);
    }
}

void BattleDisplay::pictureCleared(Side s, int what) {
    SideView& v = side(s);
    switch (what) {
        // The shield and the red hit picture hide the icon when they appear, so taking either away
        // brings it back; the explosion in case 3 never hid it.
        case 1: v.shield.visible = false; v.icon.visible = true; break;
        case 2: v.red.visible = false; v.icon.visible = true; break;
        case 3: v.boom.visible = false; break;
        default: break;
    }
}

void BattleDisplay::reveal(Side s) {
    SideView& v = side(s);
    // Each round presents both states, so the icon blinks over 16 frames and ends visible. The
    // status picture, hidden at set-up, follows with the next frame.
    for (int i = 0; i < kBlinks; ++i) {
        v.icon.visible = false;
        out_.Present();
        v.icon.visible = true;
        out_.Present();
    }
    v.statusVisible = true;
}

void BattleDisplay::sound(int slot, bool wait) {
    // The debris sound is the cue for the exploding ship to vanish. That frame goes out before the
    // sound is started, and exploding_ is reset so a second debris sound hides nothing.
    if (slot == kDebrisSound && exploding_ >= 0) {
        side(static_cast<Side>(exploding_)).icon.visible = false;
        exploding_ = -1;
        out_.Present();
    }
    out_.PlaySound(slot, wait);
}

// --- beams and hits ----------------------------------------------------------

void BattleDisplay::beamShot(Side s, int from, int to) {
    // Both strokes meet at row 125. A left shot from 100 to 200 draws from (115, 135) and (115,
    // 115) to (210, 125).
    const int x = s == Side::Left ? from + 15 : from + 5;
    const int tx = s == Side::Left ? to + 10 : to + 17;
    flashLine(x, 135, tx, 125, kLightRed);
    flashLine(x, 115, tx, 125, kLightRed);
    out_.Present();
}

void BattleDisplay::shieldShown(Side s) {
    SideView& v = side(s);
    v.shield.left = static_cast<std::int16_t>(battle(s).DrawX - 20);
    v.shield.top = battle(s).ShieldOffset;
    v.icon.visible = false;
    v.shield.visible = true;
}

void BattleDisplay::hitFlash(Side s, int left) {
    SideView& v = side(s);
    v.red.left = static_cast<std::int16_t>(left);
    v.red.top = kIconTop;
    v.icon.visible = false;
    v.red.visible = true;
}

// Now and then a hit that breaks through, or one that costs crew, is heard.
void BattleDisplay::hullHit(Side s, int explosive, int kill) {
    if (HitSounds != -1) return;
    const double hitChance = s == Side::Left ? 0.2 : 0.1;
    if (explosive > 3 && out_.Random() < hitChance) out_.PlaySound(out_.Random() < 0.15 ? 21 : 33, true);
    if (kill > 0 && out_.Random() > 0.95) {
        // About one crew hit in 20 is heard: slot 29 in 40 percent of these, and 30 and 31 in 30
        // percent each, as the second test sees only the remaining 60 percent.
        int slot = 31;
        if (out_.Random() > 0.6) slot = 29;
        else if (out_.Random() > 0.5) slot = 30;
        out_.PlaySound(slot, true);
    }
}

void BattleDisplay::chargeBars(Side s) {
    ChartCanvas& canvas = out_.Canvas();
    const int beams = std::clamp<int>(state_.record.side(s).BeamCount, 0, kMaxBeams);
    const int x = BarLeft(s);
    for (int i = 1; i <= beams; ++i) {
        // The red bar at full length wipes the previous state, then the charge is laid over it:
        // charge 40 leaves green up to x + 40 and red beyond.
        canvas.FilledRectangle(x, BarTop(i), x + 101, BarTop(i) + 1, Colour(kLightRed));
        canvas.FilledRectangle(x, BarTop(i), x + battle(s).BeamCharge[i], BarTop(i) + 1, Colour(kLightGreen));
    }
}

void BattleDisplay::launcherLamp(Side s, int launcher, int colour) {
    ChartCanvas& canvas = out_.Canvas();
    canvas.SetDrawColor(Colour(colour));
    canvas.SetFillStyle(ChartFill::Transparent);
    for (int r = 1; r <= 5; ++r) canvas.Circle(LampX(s, launcher), kLampY, r);
}

// --- torpedoes ------------------------------------------------------------------

// The torpedo flies in frames 20 apart, a star of four strokes whose colours
// swap from frame to frame; each frame shows once and is erased.
void BattleDisplay::torpedoFlight(Side s, int from, int to, int drift) {
    const int step = s == Side::Left ? 20 : -20;
    // The end is inclusive: from 100 to 150 a left torpedo shows at 100, 120 and 140, and nothing
    // is shown if the start already lies past the end.
    const auto before = [&](int x) { return s == Side::Left ? x <= to : x >= to; };
    int y = 120;
    bool firstScheme = true;
    for (int x = from; before(x); x += step) {
        const int straight = firstScheme ? kLightRed : kWhite;
        const int diagonal = firstScheme ? kWhite : kLightRed;
        const auto strokes = [&](int a, int b) {
            line(x, y - 7, x, y + 14, a);
            line(x - 7, y, x + 7, y, a);
            line(x - 7, y - 7, x + 7, y + 7, b);
            line(x - 7, y + 7, x + 7, y - 7, b);
        };
        strokes(straight, diagonal);
        out_.Present();
        // The lambda reads y by reference, so the erasing has to come before the drift moves y;
        // otherwise the old star would stay.
        strokes(kBlack, kBlack);
        y = std::clamp(y + drift, 3, 190);
        firstScheme = !firstScheme;
    }
}

// --- fighters -------------------------------------------------------------------

void BattleDisplay::drawFighter(std::int16_t x, int slot, bool pointsRight, int colour) {
    const int y = FighterRow(slot);
    // The base edge stands at x - 20 and the tip 3 columns to either side. Repeating the call in
    // black erases the fighter only with the same x, slot and direction.
    const int tipX = pointsRight ? x - 17 : x - 23;
    line(x - 20, y, x - 20, y + 6, colour);
    line(x - 20, y, tipX, y + 3, colour);
    line(x - 20, y + 6, tipX, y + 3, colour);
}

void BattleDisplay::forgetFighter(Side s, int slot) { fighters_[Index(s)][static_cast<std::size_t>(slot)] = {}; }

// Every fighter drawn is erased, then each in space is drawn where it now
// is: outbound fighters point at the enemy, returning ones home.
void BattleDisplay::fightersMoved() {
    // The state already holds the new positions, so erasing works from what was recorded when
    // drawing. Old fighters go before any new one is drawn, or an erasure could cut into a fighter
    // of the other side in the same row.
    for (auto& row : fighters_)
        for (int k = 1; k <= kFighterSlots; ++k) {
            DrawnFighter& f = row[static_cast<std::size_t>(k)];
            if (f.drawn) drawFighter(f.x, k, f.pointsRight, kBlack);
            f = {};
        }
    struct Kind {
        Side side;
        std::int16_t state;
        bool pointsRight;
        int colour;
    };
    static constexpr std::array<Kind, 4> kOrder{{
        {Side::Right, kFighterOutbound, false, kYellow},
        {Side::Left, kFighterOutbound, true, kLightGreen},
        {Side::Right, kFighterReturning, true, kYellow},
        {Side::Left, kFighterReturning, false, kLightGreen},
    }};
    // Where two fighters overlap in a row, the later kind in kOrder lies on top.
    for (int k = 1; k <= kFighterSlots; ++k)
        for (const Kind& kind : kOrder) {
            const SideBattleState& b = battle(kind.side);
            if (b.FighterState[k] != kind.state) continue;
            drawFighter(b.FighterX[k], k, kind.pointsRight, kind.colour);
            fighters_[Index(kind.side)][static_cast<std::size_t>(k)] = {true, b.FighterX[k], kind.pointsRight};
        }
}

void BattleDisplay::fighterStrike(Side s, int slot, int x, int enemyX) {
    flashLine(x - 20, FighterRow(slot), enemyX - 20, 110, kLightRed);
    out_.Present();
    if (out_.Random() > 0.75) {
        // k runs from 0 to 4 and 0 stays silent, so with the 1 in 4 chance above about one strike
        // in five is heard, in slots 24 to 27.
        const int k = static_cast<int>(5 * out_.Random());
        if (k >= 1 && k <= 4) out_.PlaySound(23 + k, false);
    }
}

void BattleDisplay::dogfight(Side loser, int leftSlot, int rightSlot, int x, bool again) {
    const int lost = loser == Side::Left ? leftSlot : rightSlot;
    // The line is erased within this handler rather than queued, as it changes colour between two
    // frames: it turns green when the right side loses and stays red when the left does.
    line(x - 20, FighterRow(leftSlot), x - 20, FighterRow(rightSlot), kLightRed);
    out_.Present();
    line(x - 20, FighterRow(leftSlot), x - 20, FighterRow(rightSlot), loser == Side::Left ? kLightRed : kLightGreen);
    out_.Present();
    if (out_.Random() > 0.9) out_.PlaySound(kDogfightSound, false);
    SpritePlace& boom = side(loser).boom;
    boom = {static_cast<std::int16_t>(x - 30), static_cast<std::int16_t>(8 * lost + 5), true};
    out_.Present();
    out_.Canvas().FilledRectangle(x - 23, FighterRow(lost), x - 17, FighterRow(lost) + 6, Colour(kBlack));
    // With again set the record stays, so the next fightersMoved still erases this fighter at its
    // drawn place.
    if (!again) forgetFighter(loser, lost);
    line(x - 20, FighterRow(leftSlot), x - 20, FighterRow(rightSlot), kBlack);
}

void BattleDisplay::beamAtFighter(Side s, int slot, int x) {
    const Side enemy = Opponent(s);
    const int from = battle(s).DrawX - 20;
    const int y = FighterRow(slot);
    flashLine(from, 135, x - 20, y, kLightRed);
    flashLine(from, 115, x - 20, y, kLightRed);
    out_.Canvas().FilledRectangle(x - 23, y, x + 17, y + 6, Colour(kBlack));
    forgetFighter(enemy, slot);
    side(enemy).boom = {static_cast<std::int16_t>(x - 30), static_cast<std::int16_t>(y - 15), true};
    out_.Present();
}

// --- the end --------------------------------------------------------------------

void BattleDisplay::ending() {
    for (SideView& v : view_.sides) {
        v.red.visible = false;
        v.icon.visible = true;
        v.shield.visible = false;
    }
    out_.PlayMusic(0);
}

void BattleDisplay::captureBeam(int from, int to) {
    flashLine(from, 110, to, 110, kWhite);
    out_.Present();
}

void BattleDisplay::beatenFighterShot(Side s, int slot, int x) {
    // Here s owns the fighter, so the shot comes from its opponent, whereas in beamAtFighter s is
    // the side that fires.
    const int from = battle(Opponent(s)).DrawX;
    const int y = FighterRow(slot);
    flashLine(from, 135, x, y, kLightGreen);
    flashLine(from, 115, x, y, kLightGreen);
    out_.Canvas().FilledRectangle(x - 23, y, x + 17, y + 6, Colour(kBlack));
    forgetFighter(s, slot);
    SpritePlace& boom = side(s).boom;
    boom = {static_cast<std::int16_t>(s == Side::Right ? x - 30 : x - 23), static_cast<std::int16_t>(y - 15), true};
    out_.Present();
    // The closure refers to the side's own sprite, not to a local copy, so it may run after this
    // method has returned.
    afterSounds([&boom] { boom.visible = false; });
}

// A ship blows up in its own picture, which goes with the debris sound; a
// planet shows a small explosion.
void BattleDisplay::sideDestroyed(Side s, bool planet) {
    SideView& v = side(s);
    if (planet) {
        v.boom = {static_cast<std::int16_t>(battle(s).DrawX - 50), 107, true};
        out_.Present();
        afterSounds([&v] { v.boom.visible = false; });
        return;
    }
    // The icon is chosen before the status picture, because that one is then taken from the icon
    // and should show the same explosion.
    choose(v.iconPicture, PictureChoice::From::File, ExplosionPictureFile(out_.Random()), 0, true);
    v.icon.top = kExplosionTop;
    choose(v.statusPicture, PictureChoice::From::Icon);
    exploding_ = static_cast<int>(Index(s));
    out_.Present();
}

void BattleDisplay::ended() {
    view_.message = state_.message;
    stars();
    for (SideView& v : view_.sides)
        for (SpritePlace* p : {&v.boom, &v.red}) {
            p->left = 1;
            p->top = 200;
        }
    exploding_ = -1;
    out_.PlayMusic(0);
}

// --- drawing helpers --------------------------------------------------------------

void BattleDisplay::line(int x1, int y1, int x2, int y2, int colour) { out_.Canvas().Line(x1, y1, x2, y2, Colour(colour)); }

void BattleDisplay::flashLine(int x1, int y1, int x2, int y2, int colour) {
    line(x1, y1, x2, y2, colour);
    // The coordinates are copied because the closure runs after this call has returned; the same
    // line in black then covers the coloured one.
    afterSounds([this, x1, y1, x2, y2] { line(x1, y1, x2, y2, kBlack); });
}

void BattleDisplay::afterSounds(std::function<void()> action) { pending_.push_back(std::move(action)); }

void BattleDisplay::runPending() {
    // The queue is emptied before anything runs, so an action that queued another would leave it
    // for the next round instead of growing the vector being walked.
    std::vector<std::function<void()>> actions;
    actions.swap(pending_);
    for (auto& action : actions) action();
}

}  // namespace vk
