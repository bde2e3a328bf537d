// What a running battle shows: the engine reports every picture, line and
// sound as an event to an observer, so battles run headless at full speed
// and the player window draws exactly what the engine reports.
#pragma once

#include <cstdint>

#include "combat/vcr_record.h"

namespace vk {

enum class CombatEventKind : std::uint8_t {
    SetUp,           // a battle is ready: labels, pictures, shields and lamps from the state
    Refused,         // the record was refused; the state's message holds the text
    Status,          // refresh the status labels and icon positions from the state
    PictureCleared,  // side; a: 1 shield picture, 2 red hit picture, 3 small explosion taken away
    SideRevealed,    // side comes into view (blink its icon, show its status)
    Sound,           // a: sound slot; b: 1 = played to its end, 0 = started without waiting
    BeamShot,        // side fires beam a from drawn x b at the enemy drawn at x c
    ShieldShown,     // side's shield picture is up for this step
    HitFlash,        // side's red hit picture is up for this step, at drawn x a
    HullHit,         // a hit broke through side's shield: a explosive, b kill (for hit sounds)
    ChargeBars,      // redraw side's beam charge bars from the state
    LauncherLamp,    // side's launcher a lamp in colour b
    TorpedoFlight,   // side fires a torpedo: from x a to x b, vertical drift c, d = 1 on a hit
    FighterLaunched, // side launched a fighter into slot a
    FightersMoved,   // every fighter moved: redraw all fighters from the state
    FighterStrike,   // side's fighter in slot a at x b strikes the enemy at x c
    Dogfight,        // left slot a meets right slot b at x c; side = the side that lost its fighter;
                     // d = 1 when left's fighter was already shot down earlier in this pass
                     // (shown shot down again, but lost only once)
    BeamAtFighter,   // side's beam a shoots the enemy fighter in slot b at x c
    Distance,        // the distance label shows a
    Ending,          // the battle is closing: hit and shield pictures away, icons back, replay stopped
    CaptureBeam,     // a crewless side is taken: line from x a to x b
    SideDestroyed,   // side is beaten and blows up; a: 1 in a planet battle for the planet
    BeatenFighterShot, // side's fighter in slot a at x b is shot down with its beaten carrier
    Ended,           // the battle is over; the state's message holds the end text
};

struct CombatEvent {
    CombatEventKind kind{};
    Side side = Side::Left;
    std::int16_t a = 0;
    std::int16_t b = 0;
    std::int16_t c = 0;
    std::int16_t d = 0;

    bool operator==(const CombatEvent&) const = default;
};

class CombatObserver {
public:
    virtual ~CombatObserver() = default;
    virtual void onCombatEvent(const CombatEvent& event) = 0;
};

}  // namespace vk
