// The combat simulator without its window: its inputs with their defaults,
// the rules of its number boxes, the hull list, and the ship and planet
// battles it builds from the inputs for the player to replay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "combat/vcr_record.h"
#include "store/spec_tables.h"

namespace vk {

// Everything the simulator's controls set. `side` holds the record fields
// the inputs give (damage, crew, owner, beams, torpedoes, ammunition,
// launchers, shield of each side); its bays stay 0.
struct SimInputs {
    VcrRecord side = DefaultSimRecord();
    std::int16_t HullLeft = 0;  // 0: no hull chosen
    std::int16_t HullRight = 0;
    std::int16_t EngineLeft = 9;
    std::int16_t EngineRight = 9;
    std::int16_t ShieldBonus = 0;
    std::int16_t PlanetDefense = 0;
    std::int16_t PlanetShield = 100;
    std::int16_t BaseDefense = 0;
    std::int16_t BaseFighters = 60;
    std::int16_t BaseBeamTech = 10;
    bool planet = false;   // chkPfg: side 2 is a planet
    bool starbase = true;  // chkStarBase: the planet has a starbase

    static VcrRecord DefaultSimRecord();
};

// The validated number boxes.
enum class SimBox : std::uint8_t {
    Damage1, Damage2, Shield1, Shield2, Crew1, Crew2, Beam1, Beam2, Torp1, Torp2,
    Fish1, Fish2, Engine1, Engine2, Bonus, Defense, PShield, BDefense, BBeamTech, BFighters,
};
inline constexpr int kSimBoxCount = 20;

// The text a box shows when the window opens.
std::string_view SimBoxDefaultText(SimBox box);
// The input field a box stores into.
std::int16_t& SimBoxField(SimInputs& inputs, SimBox box);

// What a box's text gives: the value to store, and the text the box is
// rewritten to when the text broke the box's rule (or held a number beyond
// 16 bits, which is held at the 16-bit limit).
struct SimBoxValue {
    std::int16_t value = 0;
    std::optional<std::string> rewrite;
    bool operator==(const SimBoxValue&) const = default;
};
SimBoxValue CheckSimBox(SimBox box, std::string_view text);

// The number at the start of a box's text: leading blanks, a
// sign, digits and a decimal part; 0 when the text does not start with one.
double SimBoxNumber(std::string_view text);

// The engine boxes take single keys: a digit gives itself, any other key "0".
std::string EngineKeyText(int keyAscii);

// A line of the hull lists: the 30-character name, 19 blanks and
// "( <h> )"; and the hull number read back from such a line (0 when none).
std::string SimHullLine(const HullSpec& hull, int h);
std::int16_t SimHullOfLine(std::string_view line);

// The texts a chosen hull puts into its side's boxes: beams, launchers,
// cargo room (as ammunition) and crew, as plain digits.
struct SimHullTexts {
    std::string beams, launchers, ammo, crew;
};
SimHullTexts HullBoxTexts(const HullSpec& hull);

// The general random numbers a run uses: one for the seed, one for the
// carrier rule of a ship battle.
struct SimRandom {
    double seed = 0;
    double carrier = 0;
};

// A ship against a ship; nothing without both hulls.
std::optional<VcrRecord> BuildShipBattle(const SimInputs& inputs, const SpecTables& specs, SimRandom random);
// A ship against a planet (with or without its starbase); nothing without
// the ship's hull. The base's beam tech is brought into 1..10 in the inputs.
std::optional<VcrRecord> BuildPlanetBattle(SimInputs& inputs, const SpecTables& specs, SimRandom random);
// The one a run builds: a planet battle when side 2 is a planet.
std::optional<VcrRecord> BuildSimBattle(SimInputs& inputs, const SpecTables& specs, SimRandom random);

}  // namespace vk
