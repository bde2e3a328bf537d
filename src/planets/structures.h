// The rules behind the structures window, without a window: buying mines,
// factories and defence posts unit by unit, selling supplies, the undo
// snapshot that follows changes made elsewhere, the build forecast in the
// window's own words, and the automatic build goals typed into its boxes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "planets/planet_rules.h"
#include "planets/planet_screen.h"
#include "store/records.h"

namespace vk {

// --- purchases and sales -------------------------------------------------------------

// The planet's count of the kind.
std::int16_t& StructureCount(PlanetRecord& planet, StructureKind kind);
std::int16_t StructureCount(const PlanetRecord& planet, StructureKind kind);

// Buys up to n structures of the kind one by one, at the price of PriceOf,
// while the count is below the colonists' maximum and a unit's megacredits
// and supplies are on hand; stops at the first unaffordable unit. Returns how many were bought.
int BuyStructures(PlanetRecord& planet, StructureKind kind, int n);

// Sells n supplies for as many megacredits; false (nothing changes) when
// fewer than n are on hand.
bool SellSupplies(PlanetRecord& planet, int n);
inline constexpr const char* kNotEnoughSuppliesText = "There are not enough supplies to sell.";

// --- undo --------------------------------------------------------------------------------

// What the window's Undo puts back: the funds, structures and taxes of the
// planet and the supplies the planet screen has sold of it (its undo-sell
// amount), so that an Undo never leaves that amount pointing at a sale the
// Undo took back.
struct StructuresSnapshot {
    std::int32_t Megacredits = 0;
    std::int32_t Supplies = 0;
    std::int16_t Mines = 0;
    std::int16_t Factories = 0;
    std::int16_t Defense = 0;
    std::int16_t ColonistTax = 0;
    std::int16_t NativeTax = 0;
    std::int32_t SuppliesSold = 0;
    bool operator==(const StructuresSnapshot&) const = default;
};

StructuresSnapshot TakeStructuresSnapshot(const PlanetRecord& planet, std::int32_t suppliesSold);
void RestoreStructuresSnapshot(const StructuresSnapshot& snapshot, PlanetRecord& planet, std::int32_t& suppliesSold);

// The window's undo: the snapshot of its last refresh, and what the window
// itself last left on the planet. A change made meanwhile by another window
// (a sale or purchase on the planet screen, a tax spin, the transporter, a
// starbase order, another current planet) makes the planet differ from what
// the window left: the snapshot is then retaken, so that Undo reaches only
// the window's own changes since and never money spent or supplies sold
// elsewhere.
class StructuresUndo {
public:
    // A fresh snapshot (the window's refresh).
    void Take(std::int16_t planetId, const PlanetRecord& planet, std::int32_t suppliesSold);
    // Before the window acts: retakes the snapshot when the planet changed
    // behind the window's back; true when it did.
    bool Follow(std::int16_t planetId, const PlanetRecord& planet, std::int32_t suppliesSold);
    // After the window acted.
    void Note(const PlanetRecord& planet, std::int32_t suppliesSold);
    // Puts the snapshot back (after following outside changes).
    void Restore(std::int16_t planetId, PlanetRecord& planet, std::int32_t& suppliesSold);

    const StructuresSnapshot& snapshot() const { return snapshot_; }
    std::int16_t planetId() const { return planetId_; }

private:
    std::int16_t planetId_ = 0;
    StructuresSnapshot snapshot_;
    StructuresSnapshot left_;
};

// --- texts ---------------------------------------------------------------------------------

std::string StructuresMoneyText(std::int64_t megacredits);  // " 1,234 mc"
std::string StructuresSuppliesText(std::int64_t supplies);  // " 56 kt"
std::string StructuresIdText(std::int16_t planetId);        // "ID  12"

// --- forecast --------------------------------------------------------------------------------

// What the forecast leaves on the window for the taxes on its scroll bars:
// band colours on the rate and word labels, the band words, the incomes and
// the happiness points; the native part is hidden for a planet without
// natives.
struct BuildForecastView {
    ControlState lblCTR, lblCLove, lblCEst, lblCHappy;
    ControlState lblNTR, lblNLove, lblNEst, lblNHappy, Label12;
    ControlState vsbNTR;
    bool operator==(const BuildForecastView&) const = default;
};

BuildForecastView DescribeBuildForecast(const PlanetRecord& planet, std::int16_t colonistTax, std::int16_t nativeTax,
                                        std::int16_t player);

// --- automatic build goals ---------------------------------------------------------------------

inline constexpr std::int16_t kGoalMaximum = 900;

// True when the text reads as a decimal number: blanks around, a sign, digits
// with at most one point, an exponent ("1e3"); an empty text does not.
bool ReadsAsNumber(std::string_view text);
// True for a text that holds only what a number is written with (digits,
// signs, points, the exponent's e, blanks), an empty one too: a number the
// player is still typing or editing ("-", "1e", "5-"). A letter makes any
// text no number.
bool IsNumberInTheMaking(std::string_view text);
// The text a goal box keeps while typing: what the player typed while it
// may still be a number, else "0".
std::string TypedGoalText(std::string_view text);
// The goal a box's text stands for when it is set: the number rounded to
// the nearest whole one (a tie to the even one) and held within 0..900; a
// number too large to hold counts by its sign, a text that is no number
// (an empty or half-typed one) as 0.
std::int16_t GoalFromText(std::string_view text);

}  // namespace vk
