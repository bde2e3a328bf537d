/*
 * Sorts friendly codes into special and numerical ones, and gives one new code to the whole fleet
 * or to the planets of the race. The tests compare a padded code with fixed lists, the special
 * ones after lowering it. Each batch saves the current object, walks the ids, reads an owned
 * record into the shared work record, skips it if its old code is to be spared, and otherwise
 * changes and writes it. As the walk reuses the work record and the current id, the selection is
 * restored at the end, also after an early stop.
 */
#include "tools/friendly_codes.h"

#include <algorithm>
#include <array>

#include "ships/ship_orders.h"
#include "store/bytes.h"
#include "store/race_tables.h"

namespace vk {
namespace {

constexpr std::array<std::string_view, 17> kSpecialPlanetCodes{
    "con", "dmp", "nuk", "att", "bum", "noc", "rmt", "smf", "lmf",
    "msc", "lwf", "hud", "bbt", "def", "acc", "req", "isf"};
// Compared with the first two characters only, so "mf1" and "MFx" both count as special.
constexpr std::array<std::string_view, 4> kSpecialPlanetStarts{"mf", "tm", "mk", "pb"};

constexpr std::array<std::string_view, 26> kSpecialShipCodes{
    "mkt", "msc", "ald", "alt", "alm", "ntp", "hyp", "nbr", "bjg", "ajg", "rjg", "bdm", "bum",
    "btm", "btf", "btt", "lfm", "pop", "trg", "cln", "suk", "egg", "bac", "tcc", "stb", "rdv"};
constexpr std::array<std::string_view, 6> kSpecialShipStarts{"md", "mi", "gs", "ia", "ta", "gq"};

// The code as the lists compare it: three characters in ASCII lower case.
std::string Lowered(std::string_view code) {
    // Padding to three characters is what lets the callers take a two-letter start and read
    // positions 0 to 2 without checking the length.
    std::string text = PadText(code, 3);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}


}  // namespace

bool IsSpecialPlanetCode(std::string_view code) {
    const std::string lower = Lowered(code);
    return Holds(kSpecialPlanetCodes, lower) || Holds(kSpecialPlanetStarts, std::string_view(lower).substr(0, 2));
}

bool IsSpecialShipCode(std::string_view code) {
    const std::string lower = Lowered(code);
    if (Holds(kSpecialShipStarts, std::string_view(lower).substr(0, 2))) return true;
    if (lower[0] == '!') return true;
    // "J12" passes as j and two digits; "j1" is padded to "j1 " and fails on the blank.
    if (lower[0] == 'j' && IsDigit(lower[1]) && IsDigit(lower[2])) return true;
    return Holds(kSpecialShipCodes, lower);
}

bool IsNumericalCode(std::string_view code) {
    // A short code is not numerical: "12" becomes "12 ", and the blank is no digit.
    const std::string text = PadText(code, 3);
    return std::all_of(text.begin(), text.end(), IsDigit);
}

std::string NewFriendlyCode(std::string_view typed, std::string_view filler) {
    // With the filler "AAA", " x " gives "xAA" and an empty text gives "AAA"; a longer text is
    // cut. The result has three characters only if the filler has at least three.
    return (Trim(typed) + std::string(filler)).substr(0, 3);
}

BatchOutcome ChangePlanetFcodes(AutomationRace& race, const PlanetCodeChange& change) {
    BatchWrites writes(race, kBatchPlanets | kBatchStarbases | kBatchAutomation);
    if (writes.stopped()) return writes.outcome();
    // Must come before the loop, which reads other planets over the work record.
    const std::int16_t remembered = CommitCurrentPlanet(race, writes);
    for (int id = 1; id <= kMaxPlanetId && !writes.stopped(); ++id) {
        if (!IsOwnPlanet(race, id)) continue;
        // The record's position in its file differs from the planet id: the id finds the table
        // entry, and k addresses the read and the write.
        const int k = race.tables.planets[Index(id)].PlanetRecordIndex;
        race.records.CurrentPlanetId = static_cast<std::int16_t>(id);
        ReadPlanet(race.records, k);
        // The test needs the old code, so it stands after the read and before the new code is set.
        if (change.spareSpecial && IsSpecialPlanetCode(race.records.WorkPlanet.FriendlyCode)) continue;
        race.records.WorkPlanet.FriendlyCode = change.code;
        writes.planet(k);
    }
    RestoreCurrentPlanet(race, remembered);
    return writes.outcome();
}

BatchOutcome ChangeShipFcodes(AutomationRace& race, const ShipCodeChange& change) {
    BatchWrites writes(race, kBatchShips | kBatchAutomation);
    if (writes.stopped()) return writes.outcome();
    const std::int16_t remembered = CommitCurrentShip(race, writes);
    for (int id = 1; id <= kMaxShipId && !writes.stopped(); ++id) {
        if (!IsOwnShip(race, id)) continue;
        const int k = race.tables.ships[Index(id)].RecordIndex;
        race.records.CurrentShipId = static_cast<std::int16_t>(id);
        ReadShip(race.records, k);
        // A reference into the work record, not a copy: both tests must be done before
        // SetShipFriendlyCode replaces the text.
        const std::string& old = race.records.WorkShip.FriendlyCode;
        if (change.spareSpecial && IsSpecialShipCode(old)) continue;
        // Independent of the test above: with only this option set, "123" is spared while "mkt" is
        // overwritten.
        if (change.spareNumerical && IsNumericalCode(old)) continue;
        SetShipFriendlyCode(race.records.WorkShip, change.code);
        writes.ship(k);
    }
    RestoreCurrentShip(race, remembered);
    return writes.outcome();
}

}  // namespace vk
