// What the starbase screen shows and which base it shows: the choice of the
// base (the current planet's own one, else the next own planet with one),
// stepping from base to base, the record work of a switch, every caption and
// button state of its refresh, the summary of the ship build order and the
// screen's keys. Plain functions; the window copies the views onto its
// controls.
//
// Only planets with a planet record and a starbase record (record numbers 1
// or more) are ever shown, stepped to, read or written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ships/ship_orders.h"
#include "shell/screen_openers.h"
#include "starbases/base_orders.h"
#include "store/record_access.h"
#include "store/race_tables.h"
#include "store/records.h"
#include "store/spec_tables.h"

namespace vk {

// --- which base -------------------------------------------------------------------------------

// An own planet with a planet record and a starbase record.
bool IsShownBase(const RaceTables& tables, std::int16_t player, int id);

// The base to show: the current planet when it is one, else the next shown
// base upwards, wrapping from 500 to 1; 0 when the race has none.
std::int16_t ChooseShownBase(const RaceTables& tables, std::int16_t player, std::int16_t currentId);

// The next or previous shown base from `currentId`, wrapping around the
// planet ids; 0 when no other base qualifies.
std::int16_t StepBase(StepDirection direction, const RaceTables& tables, std::int16_t player,
                      std::int16_t currentId);

// The record work of the refresh: the current planet's records are written
// back (when it has a planet record), then the chosen base's planet becomes
// current and its planet, automation and starbase records are read. Returns
// the base shown, 0 when there is none (the current planet then stays). With
// no base and no current planet the program stops ("ERROR LOADING PLANET
// DATA!").
std::int16_t RefreshBaseRecords(RecordState& records, const RaceTables& tables, std::int16_t player);

// The planet the jump button goes to: the scan map's jump target while it
// is an own planet with a planet record and the current planet has a
// starbase record; 0 (nothing to do) otherwise.
std::int16_t BaseJumpTarget(const RaceTables& tables, std::int16_t player, std::int16_t jumpTarget,
                            std::int16_t currentId);

// --- the refresh's captions ---------------------------------------------------------------------

struct BaseScreenSources {
    const RaceTables& tables;
    const SpecTables& specs;
    std::int16_t player = 0;
    std::int16_t planetId = 0;
    std::string planetName;
    bool hasNote = false;
    std::int32_t pointDx = 0;  // the scan-map point's offset from the planet
    std::int32_t pointDy = 0;
    // The record of an own ship with a record (read into the second buffer).
    std::function<ShipRecord(std::int16_t shipId)> ownShip;
};

struct BaseScreenView {
    std::string lblPlanet, lblID, lblDefense, lblDamage, lblFighters;
    std::string lblHtech, lblEtech, lblWtech, lblTtech, lblFcode;
    int scrollHulls = 1, scrollEngines = 1, scrollWeapon = 1, scrollTorpedoes = 1;
    std::string lblEleN, lblEleD, lblEleT, lblEleM;
    ShipyardLabels shipyard;        // cbFixRecycle, lblFixRecycle, lblShipname
    int missionIndex = -1;          // cbPrimOrder
    std::string lblMoney, lblEleS;
    bool cmdShip = false;           // visible and enabled
    bool cmdLoadTorp = false;
    std::optional<bool> cmdV;       // nothing when the point lies outside the map's numbers
    std::optional<bool> cmdX;
    int buildPicture = 0;           // picture of the hull on order in the archive; 0 = empty
    bool ledNOTE = false;
    bool defenseButtons = false;    // cmdD10, cmdDefense
};
// The figures the screen shows of the planet and its base (defence, damage,
// fighters, the tech levels and their bars, the minerals, money and
// supplies); the other fields stay empty. The screen shows them again after
// every order, so that each figure is the records'.
BaseScreenView DescribeBaseFigures(const PlanetRecord& planet, const StarbaseRecord& base);
// The point's labels (lblScan, lblDistance) are the planet screen's
// DescribePlanetPoint for the base's planet.
BaseScreenView DescribeBaseScreen(const PlanetRecord& planet, const StarbaseRecord& base,
                                  const BaseScreenSources& sources);

// The own planet with a starbase, other than the planet itself, standing at
// the scan-map point (dx, dy) from the planet: the only base the jump button
// goes to. 0 when there is none (or the point is beyond 16-bit numbers).
std::int16_t BaseAtPoint(const RaceTables& tables, std::int16_t player, std::int16_t planetId, std::int32_t dx,
                         std::int32_t dy);

// The buttons that depend on the scan-map point (dx, dy) from the planet:
// the visual scan while a known ship of any owner stands there, the jump
// while another own planet with a starbase does (BaseAtPoint; never the
// base's own planet). Nothing for a point beyond 16-bit numbers: the
// buttons stay as they are. The screen uses the same rule after a map click.
struct BasePointButtons {
    std::optional<bool> cmdV;
    std::optional<bool> cmdX;
};
BasePointButtons DescribeBasePointButtons(const RaceTables& tables, std::int16_t player, std::int16_t planetId,
                                          std::int32_t dx, std::int32_t dy);

// --- the build order summary ---------------------------------------------------------------------

struct BuildOrderSummary {
    bool ordered = false;  // a hull slot above 0
    int picture = 0;       // the hull's picture in the archive; 0 = none
    std::string toolTip;   // "name| 2*engine| 4*beam| 3*torpedo| 0 bays"
    std::string hull, engine, beam, torpedoes;
    bool operator==(const BuildOrderSummary&) const = default;
};
BuildOrderSummary DescribeBuildOrder(const StarbaseBuildOrder& order, const SpecTables& specs);

// --- keys ------------------------------------------------------------------------------------------

enum class BaseKey {
    None, NextBase, PreviousBase, SellAll, Ship, Planet, Defense10, Defense1, Help, VisualScan, Jump,
    BuyHullTech, BuyEngineTech, BuyBeamTech, BuyTorpedoTech, LoadAmmunition, MineralDetect, Note,
    FriendlyCode, Structures, DefaultSize, Close, BuildAmmunition,
};
// The action of a typed character (any case). The window presses Ship only
// while that button is visible, and Defense10, Defense1, VisualScan, Jump
// and LoadAmmunition only while their buttons are enabled.
BaseKey BaseKeyOf(char typed);

}  // namespace vk
