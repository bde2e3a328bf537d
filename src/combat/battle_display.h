// The battle as the player window shows it: the status labels of both
// sides, where their pictures stand in the battle area and whether they
// show, and the figures (stars, beams, torpedoes, fighters, lamps, charge
// bars) drawn on the window's drawing surface. BattleDisplay turns the
// engine's events into these; the window only copies the view onto its
// controls and paints the surface, so the whole display is tested with a
// recording canvas.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "chart/chart_canvas.h"
#include "combat/battle.h"

namespace vk {

// The battle area is 640 by 210 drawing units, y downwards; the launcher
// lamps (centred on its lower edge) and the charge bars lie below it on the
// same surface, which is therefore taller.
inline constexpr int kBattleAreaWidth = 640;
inline constexpr int kBattleAreaHeight = 210;
inline constexpr int kBattleSurfaceHeight = 256;

// Where a picture of the battle area stands and whether it shows.
struct SpritePlace {
    std::int16_t left = 0;
    std::int16_t top = 0;
    bool visible = false;
    bool operator==(const SpritePlace&) const = default;
};

// Which picture a control shows. The window loads it when `serial` changes;
// a missing file keeps the control's previous picture unless `clearFirst`.
struct PictureChoice {
    enum class From : std::uint8_t { Nothing, File, FirstArchive, SecondArchive, Icon };
    From from = From::Nothing;
    std::string file;         // From::File: a file of the picture folder
    std::int16_t number = 0;  // the archives: the picture number
    bool clearFirst = false;  // the picture is emptied before the file is tried
    std::uint32_t serial = 0;
};

// The status labels of one side, as their captions read.
struct SideLabels {
    std::string race, name, id;
    std::string damage, shields, crew;
    std::string beamType, beams;
    std::string torpType, torps, fish;
    bool operator==(const SideLabels&) const = default;
};

struct SideView {
    SideLabels labels;
    bool statusVisible = true;  // status picture and labels (all but the id)
    PictureChoice statusPicture, iconPicture, shieldPicture;
    SpritePlace icon, shield, red, boom;  // imgIcon, imgShield, picRed, imgLittleBoom
};

struct BattleView {
    std::array<SideView, 2> sides;
    std::string crewCaption;  // lblCrew: "Crew: " in a ship battle
    std::string message;      // lblMessage
    std::string distance;     // lblDist
    std::string clock;        // lblClock
    bool listVisible = true;  // lstVCR

    SideView& side(Side s) { return sides[Index(s)]; }
    const SideView& side(Side s) const { return sides[Index(s)]; }
};

// What the display needs of the window around it.
class BattleOutput {
public:
    virtual ~BattleOutput() = default;
    // The drawing surface (kBattleAreaWidth by kBattleSurfaceHeight).
    virtual ChartCanvas& Canvas() = 0;
    // Shows the view and the drawing at once: within a step for what shows
    // only for a moment (a beam shows between two), and once at the end of
    // every step and set-up for all the step drew.
    virtual void Present() = 0;
    virtual void PlaySound(int slot, bool wait) = 0;
    // Music slot 1..11 of a battle; 0 stops the music.
    virtual void PlayMusic(int slot) = 0;
    // A refused record's message, in a message box.
    virtual void ShowMessage(const std::string& text) = 0;
    // The program's general random generator, 0 <= r < 1 (stars, pictures,
    // sounds; never the battle).
    virtual double Random() = 0;
};

// The number texts of the display.
std::string StepClockText(std::int16_t step);        // " [ 12 ]"
std::string DistanceText(std::int16_t distance);     // "[ 58000 ]" for 580
std::string PercentText(std::int16_t value);         // " 100 %"

// The labels that set-up fills (before it checks the seed): names, races,
// ids, the weapon names and counts and the ammunition captions; the status
// numbers are left empty for UpdateCombatStatus.
SideLabels SetUpLabels(const CombatState& state, const CombatRules& rules, Side side);
// The side's status labels refreshed from the record (shields, damage, crew,
// ammunition) as UpdateCombatStatus does; the icon placement is separate.
void UpdateStatusLabels(SideLabels& labels, const CombatState& state, Side side);
// Whether UpdateCombatStatus moves the side's icon, and to where.
bool IconFollowsSide(const CombatState& state, Side side);

// Names of the pictures a battle shows.
std::string StatusPictureFile(std::int16_t picture);  // "qrx<n>.BMP"
std::string ShieldPictureFile(Side side, std::int16_t mass);
std::string ExplosionPictureFile(double random);       // "expl<n>.bmp", "qrx51.bmp" for 0

// The red copy of an icon: every pixel that is not black (its red, green and
// blue not all 0) takes `colour`; black stays. Pixels are 0xAARRGGBB.
void RedCopy(std::span<std::uint32_t> pixels, std::uint32_t colour);

// Draws a battle from the engine's events. Sounds of the engine go to the
// output; so do the hit, strike and dogfight sounds that the display picks
// with the general random generator.
class BattleDisplay : public CombatObserver {
public:
    BattleDisplay(const CombatState& state, const CombatRules& rules, BattleView& view, BattleOutput& out);

    void onCombatEvent(const CombatEvent& event) override;
    // Ends a step or a set-up: takes away what was drawn for a moment (a
    // beam, a strike) and is still up, then presents what the step drew, so
    // the screen shows the step before the next one runs.
    void finishStep();

    // HitSounds: -1 plays the sounds of hits that break through (chkHitsounds).
    std::int16_t HitSounds = -1;

private:
    struct DrawnFighter {
        bool drawn = false;
        std::int16_t x = 0;
        bool pointsRight = false;
    };

    SideView& side(Side s) { return view_.side(s); }
    const SideBattleState& battle(Side s) const { return state_.side(s); }
    void choose(PictureChoice& choice, PictureChoice::From from, std::string file = {}, std::int16_t number = 0,
                bool clearFirst = false);

    // --- events ---
    void fillSetUpLabels();
    void setUp();
    void refused();
    void updateStatus();
    void pictureCleared(Side s, int what);
    void reveal(Side s);
    void sound(int slot, bool wait);
    void beamShot(Side s, int from, int to);
    void shieldShown(Side s);
    void hitFlash(Side s, int left);
    void hullHit(Side s, int explosive, int kill);
    void chargeBars(Side s);
    void launcherLamp(Side s, int launcher, int colour);
    void torpedoFlight(Side s, int from, int to, int drift);
    void fightersMoved();
    void fighterStrike(Side s, int slot, int x, int enemyX);
    void dogfight(Side loser, int leftSlot, int rightSlot, int x, bool again);
    void beamAtFighter(Side s, int slot, int x);
    void captureBeam(int from, int to);
    void ending();
    void sideDestroyed(Side s, bool planet);
    void beatenFighterShot(Side s, int slot, int x);
    void ended();

    // --- drawing ---
    void stars();
    void lamps(Side s);
    void drawFighter(std::int16_t x, int slot, bool pointsRight, int colour);
    void forgetFighter(Side s, int slot);
    void line(int x1, int y1, int x2, int y2, int colour);
    // A figure that shows until the next event that is not a sound: drawn
    // now in `colour`, drawn again in colour 0 then.
    void flashLine(int x1, int y1, int x2, int y2, int colour);
    void afterSounds(std::function<void()> action);
    void runPending();

    const CombatState& state_;
    const CombatRules& rules_;
    BattleView& view_;
    BattleOutput& out_;
    std::array<std::array<DrawnFighter, kFighterSlots + 1>, 2> fighters_{};
    std::vector<std::function<void()>> pending_;
    int exploding_ = -1;  // the side whose icon shows its explosion until the debris sound
    std::uint32_t serial_ = 0;
};

}  // namespace vk
