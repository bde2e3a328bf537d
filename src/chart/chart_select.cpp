// Selection at a point, the picker's lines and the panel's selection moves.
#include "chart/chart_select.h"

#include <cmath>
#include <cstdlib>

#include "chart/chart_draw.h"

namespace vk {

namespace {

// Turns a point on the chart into selected objects and brings the cursor or the centre to them.
// The click functions count hits per kind in a SelectionHits, SelectSingleHits copies the
// unambiguous ones into the view, and SnapCursorToSelection moves the cursor onto one of them.
// PickerLines lists what is near as text, and ApplyPickedLine turns a chosen line back into a
// selection, so the two must agree on the line format. The numeric values of ChartObjectKind index
// both the counts and the picker's letters, so their order matters.
std::size_t Index(ChartObjectKind kind) { return static_cast<std::size_t>(kind); }

// Cursor minus object, in 64 bits. Near tests the box first, which keeps the squares small, at
// most 99 * 99 * 2 = 19602; its limit is a squared distance, so 285 reaches just under 17 light
// years.
struct Offset {
    std::int64_t dx, dy;
    bool InBox() const { return std::llabs(dx) < 100 && std::llabs(dy) < 100; }
    std::int64_t Squared() const { return dx * dx + dy * dy; }
    bool Near(std::int64_t limit) const { return InBox() && Squared() < limit; }
};

Offset From(ChartPoint cursor, std::int32_t x, std::int32_t y) { return {std::int64_t{cursor.x} - x, std::int64_t{cursor.y} - y}; }

// Distance from the cursor to the square of half-side r around the object, rounded.
std::int32_t SquareBoxDistance(Offset o, std::int32_t r) {
    // An offset within r on an axis counts as 0, so any point in the square has distance 0, its
    // corners included. With r = 50 and an offset of (53, 54) the excess is (3, 4) and the
    // distance 5, which LeftClickHits still accepts.
    const double ex = std::max<double>(0, double(std::llabs(o.dx)) - r), ey = std::max<double>(0, double(std::llabs(o.dy)) - r);
    return RoundEven(std::sqrt(ex * ex + ey * ey));
}

bool PickerAreaHit(Offset o, std::int32_t r) {
    double ex = double(std::llabs(o.dx)) - r, ey = double(std::llabs(o.dy)) - r;
    // Taken before clamping, this limits each offset to less than 2r + 10. With r = 50 an offset
    // of (100, 0) passes, and its distance of 50 from the square is below 60, so the picker
    // reaches farther out than a click does.
    if (!(ex < r + 10 && ey < r + 10)) return false;
    ex = std::max(ex, 0.0);
    ey = std::max(ey, 0.0);
    return RoundEven(std::sqrt(ex * ex + ey * ey)) < r + 10;
}

const ShipEntry& Ship(const ChartScene& s, int id) { return (*s.ships)[static_cast<std::size_t>(id)]; }
const PlanetEntry& Planet(const ChartScene& s, int id) { return (*s.planets)[static_cast<std::size_t>(id)]; }
int ShipCount(const ChartScene& s) { return std::min<int>(s.shipCount, kMaxShipId); }
bool OwnedBy(std::int32_t owner, std::int16_t player) { return owner > 0 && owner == player; }

// A contact that the ship table does not hold as a ship.
bool LoneContact(const ChartScene& s, const TargetRecord& c) { return IsShipId(c.Id) && Ship(s, c.Id).Owner == 0; }

// Calls visit(kind, id, x, y) for every object of every kind, tables in ascending order.
template <class Visit>
void ForEachObject(const ChartScene& s, Visit visit) {
    for (int id = 1; id <= kMaxPlanetId; ++id) visit(ChartObjectKind::Planet, id);
    for (int id = 1; id <= ShipCount(s); ++id) visit(ChartObjectKind::Ship, id);
    for (int id = 1; id <= std::min<int>(s.objects->minefieldCount, kMaxMinefields); ++id) visit(ChartObjectKind::Minefield, id);
    for (int id = 1; id <= kMaxIonStorms; ++id) visit(ChartObjectKind::Storm, id);
    for (int id = 1; id <= kMaxExplosions; ++id) visit(ChartObjectKind::Explosion, id);
    for (int id = 1; id <= std::min<int>(s.objects->ufoCount, kMaxUfos); ++id) visit(ChartObjectKind::Marker, id);
    for (int id = 1; id <= std::min<int>(s.contacts->count, kMaxContacts); ++id) visit(ChartObjectKind::Contact, id);
}

// The id indexes the table unchecked, so callers pass ids from a bounded loop or ones ValidId has
// accepted. For a contact it is the place in the contact table, not the ship id stored in the
// entry.
ChartPoint PositionOf(const ChartScene& s, ChartObjectKind kind, std::int32_t id) {
    const auto i = static_cast<std::size_t>(id);
    switch (kind) {
    case ChartObjectKind::Planet: return {Planet(s, id).X, Planet(s, id).Y};
    case ChartObjectKind::Ship: return {Ship(s, id).X, Ship(s, id).Y};
    case ChartObjectKind::Minefield: return {s.objects->minefields[i].X, s.objects->minefields[i].Y};
    case ChartObjectKind::Storm: return {s.objects->ionStorms[i].X, s.objects->ionStorms[i].Y};
    case ChartObjectKind::Explosion: return {s.objects->explosions[i].X, s.objects->explosions[i].Y};
    case ChartObjectKind::Marker: return {s.objects->ufos[i].record.X, s.objects->ufos[i].record.Y};
    case ChartObjectKind::Contact: return {s.contacts->entries[i].X, s.contacts->entries[i].Y};
    }
    return {};
}

// Gives a pointer into the view, valid as long as the view is. Callers write through it without a
// null test, so a new kind needs a case here as well as in PositionOf and ValidId.
std::int32_t* FieldOf(ChartViewState& view, ChartObjectKind kind) {
    switch (kind) {
    case ChartObjectKind::Planet: return &view.SelectedPlanetId;
    case ChartObjectKind::Ship: return &view.SelectedShipId;
    case ChartObjectKind::Minefield: return &view.SelectedMinefieldId;
    case ChartObjectKind::Storm: return &view.SelectedStormId;
    case ChartObjectKind::Explosion: return &view.SelectedExplosionId;
    case ChartObjectKind::Marker: return &view.SelectedMarkerId;
    case ChartObjectKind::Contact: return &view.SelectedTargetIndex;
    }
    return nullptr;
}

// Tests against the tables' capacity, not their current counts: it guards the indexing and does
// not tell whether the entry is in use.
bool ValidId(ChartObjectKind kind, std::int32_t id) {
    switch (kind) {
    case ChartObjectKind::Planet: return IsPlanetId(id);
    case ChartObjectKind::Ship: return IsShipId(id);
    case ChartObjectKind::Minefield: return id >= 1 && id <= kMaxMinefields;
    case ChartObjectKind::Storm: return id >= 1 && id <= kMaxIonStorms;
    case ChartObjectKind::Explosion: return id >= 1 && id <= kMaxExplosions;
    case ChartObjectKind::Marker: return id >= 1 && id <= kMaxUfos;
    case ChartObjectKind::Contact: return id >= 1 && id <= kMaxContacts;
    }
    return false;
}

}  // namespace

int SelectionHits::Total() const {
    int total = 0;
    for (int c : count) total += c;
    return total;
}

void SelectionHits::Add(ChartObjectKind kind, std::int32_t id) {
    ++count[Index(kind)];
    // Holds the last id added, so it identifies the object only while the count is 1.
    found[Index(kind)] = id;
}

// A squared distance that shrinks as the zoom grows: zoom 1 gives 200, about 14 light years, and
// zoom 8 gives 130, about 11.
std::int32_t ClickThreshold(std::int32_t zoom) { return 210 - 10 * zoom; }

SelectionHits LeftClickHits(const ChartScene& s, ChartPoint cursor, std::int32_t zoom, int shift) {
    SelectionHits hits;
    const std::int64_t t = ClickThreshold(zoom);
    // A shift value other than 0 leaves minefields and storms out, so objects lying inside them
    // can be hit alone.
    const bool areas = shift == 0;
    ForEachObject(s, [&](ChartObjectKind kind, int id) {
        const auto at = PositionOf(s, kind, id);
        const auto o = From(cursor, at.x, at.y);
        const auto i = static_cast<std::size_t>(id);
        bool hit = false;
        switch (kind) {
        case ChartObjectKind::Planet: hit = o.Near(t); break;
        case ChartObjectKind::Ship: hit = Ship(s, id).Owner > 0 && o.Near(t); break;
        case ChartObjectKind::Minefield: {
            const auto& f = s.objects->minefields[i];
            hit = areas && s.layers.mines && f.Owner > 0 && f.Radius > 0 && SquareBoxDistance(o, f.Radius) <= 5;
            break;
        }
        case ChartObjectKind::Storm: {
            const auto& storm = s.objects->ionStorms[i];
            hit = areas && s.layers.storms && storm.Voltage > 0 && SquareBoxDistance(o, storm.Radius) <= 5;
            break;
        }
        // The X test drops table entries without a position. From here on the limit is a fixed 185
        // and does not follow the zoom.
        case ChartObjectKind::Explosion: hit = s.layers.explosions && at.x > 0 && o.Near(185); break;
        case ChartObjectKind::Marker: hit = s.objects->ufos[i].record.Colour > 0 && o.Near(185); break;
        case ChartObjectKind::Contact: hit = LoneContact(s, s.contacts->entries[i]) && o.Near(185); break;
        }
        if (hit) hits.Add(kind, id);
    });
    return hits;
}

SelectionHits RightClickHits(const ChartScene& s, ChartPoint cursor, std::int32_t zoom) {
    SelectionHits hits;
    const std::int64_t t = ClickThreshold(zoom);
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const auto& p = Planet(s, id);
        if (OwnedBy(p.Owner, s.currentPlayer) && From(cursor, p.X, p.Y).Near(t)) hits.Add(ChartObjectKind::Planet, id);
    }
    for (int id = 1; id <= ShipCount(s); ++id) {
        const auto& ship = Ship(s, id);
        if (OwnedBy(ship.Owner, s.currentPlayer) && From(cursor, ship.X, ship.Y).Near(t)) hits.Add(ChartObjectKind::Ship, id);
    }
    return hits;
}

void SelectSingleHits(ChartViewState& view, const SelectionHits& hits) {
    // Kinds with no hit or several keep their old value, and more than one kind can be set. One
    // planet and two ships under the click select the planet and leave the ship field alone.
    for (int k = 0; k < kChartObjectKinds; ++k)
        if (hits.count[static_cast<std::size_t>(k)] == 1)
            *FieldOf(view, static_cast<ChartObjectKind>(k)) = hits.found[static_cast<std::size_t>(k)];
}

void SnapCursorToSelection(ChartViewState& view, const ChartScene& s) {
    using K = ChartObjectKind;
    // The first kind with a valid id wins, ships ahead of planets; with none, the cursor stays
    // where it is.
    for (K kind : {K::Ship, K::Planet, K::Minefield, K::Storm, K::Explosion, K::Marker, K::Contact}) {
        const std::int32_t id = *FieldOf(view, kind);
        if (id <= 0 || !ValidId(kind, id)) continue;
        const auto at = PositionOf(s, kind, id);
        view.CursorX = at.x;
        view.CursorY = at.y;
        return;
    }
}

std::string PickerNumber(std::int32_t number) {
    // 7 becomes 007 and 42 becomes 042. ApplyPickedLine reads exactly three digits, so the scheme
    // holds for numbers up to 999.
    const std::string text = "00" + std::to_string(number);
    return text.substr(text.size() - 3);
}

std::vector<std::string> PickerLines(const ChartScene& s, ChartPoint cursor,
                                     const std::function<std::string(std::int32_t)>& shipName) {
    std::vector<std::string> lines;
    ForEachObject(s, [&](ChartObjectKind kind, int id) {
        const auto at = PositionOf(s, kind, id);
        const auto o = From(cursor, at.x, at.y);
        const auto i = static_cast<std::size_t>(id);
        const auto n = PickerNumber(id);
        switch (kind) {
        case ChartObjectKind::Planet:
            if (o.Near(285)) lines.push_back("p" + n + "  " + s.PlanetName(id));
            break;
        case ChartObjectKind::Ship:
            if (at.x > 0 && Ship(s, id).Owner > 0 && o.Near(285)) lines.push_back("s" + n + "  " + shipName(id));
            break;
        case ChartObjectKind::Minefield:
            if (s.layers.mines && PickerAreaHit(o, s.objects->minefields[i].Radius)) lines.push_back("m" + n + "   Mine Field");
            break;
        case ChartObjectKind::Storm:
            if (s.layers.storms && s.objects->ionStorms[i].Voltage > 0 && PickerAreaHit(o, s.objects->ionStorms[i].Radius))
                lines.push_back("i" + n + "   Ion Storm");
            break;
        case ChartObjectKind::Explosion:
            if (s.layers.explosions && o.Near(285)) lines.push_back("x" + n + "   Explosion");
            break;
        case ChartObjectKind::Marker:
            if (s.objects->ufos[i].record.Colour > 0 && o.Near(285)) lines.push_back("u" + n + "  " + s.objects->ufos[i].record.Name);
            break;
        case ChartObjectKind::Contact: {
            const auto& c = s.contacts->entries[i];
            if (LoneContact(s, c) && o.Near(285)) lines.push_back("t" + n + " ID:" + SpacedNumber(c.Id) + " " + c.Name);
            break;
        }
        }
    });
    return lines;
}

bool ApplyPickedLine(ChartViewState& view, const std::string& line) {
    if (line.size() < 4) return false;
    const std::string digits = line.substr(1, 3);
    // With digits alone std::stoi finds a number, and three of them cannot overflow.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const int number = std::stoi(digits);
    if (number <= 0) return false;
    // Each letter's place must equal the numeric value of its ChartObjectKind, since the index is
    // cast to the kind below.
    static const std::string letters = "psmixut";
    const auto k = letters.find(line[0]);
    if (k == std::string::npos) return false;
    // Cleared only now that the line has passed the tests, so a rejected line leaves the selection
    // as it was.
    view.ClearSelection();
    *FieldOf(view, static_cast<ChartObjectKind>(k)) = number;
    return true;
}

bool ShipStandsAt(const ChartScene& s, int id, std::int32_t x, std::int32_t y) {
    if (id < 1 || id > ShipCount(s)) return false;
    const ShipEntry& ship = Ship(s, id);
    return ship.Owner > 0 && ship.X == x && ship.Y == y;
}

int ShipsStandingAt(const ChartScene& s, std::int32_t x, std::int32_t y) {
    int count = 0;
    for (int id = 1; id <= ShipCount(s); ++id) count += ShipStandsAt(s, id, x, y) ? 1 : 0;
    return count;
}

std::int32_t NextShipAtCursor(const ChartScene& s, const ChartViewState& view) {
    const auto at = [&](int id) { return ShipStandsAt(s, id, view.CursorX, view.CursorY); };
    // The search starts behind the selected ship and then wraps to 1. With ships 5 and 9 at the
    // cursor and 9 selected, the first loop finds nothing and the second returns 5; a ship alone
    // there is returned again.
    int start = view.SelectedShipId + 1;
    if (start > kMaxShipId || start < 1) start = 1;
    for (int id = start; id <= ShipCount(s); ++id)
        if (at(id)) return id;
    for (int id = 1; id <= ShipCount(s); ++id)
        if (at(id)) return id;
    return 0;
}

ChartPoint CentreForSelection(const ChartScene& s, const ChartViewState& v) {
    // Markers and contacts are not in the sum, so a selection of only those counts as none here.
    const std::int64_t sum = std::int64_t{v.SelectedPlanetId} + v.SelectedShipId + v.SelectedStormId +
                             v.SelectedMinefieldId + v.SelectedExplosionId;
    ChartPoint centre{kDefaultChartCentre, kDefaultChartCentre};
    if (sum < 1) {
        const auto inside = [](std::int32_t c) { return c >= 501 && c <= 3499; };
        if (inside(v.CursorX) && inside(v.CursorY)) centre = {v.CursorX, v.CursorY};
    } else {
        using K = ChartObjectKind;
        const std::pair<K, std::int32_t> order[] = {{K::Planet, v.SelectedPlanetId},   {K::Ship, v.SelectedShipId},
                                                    {K::Storm, v.SelectedStormId},     {K::Explosion, v.SelectedExplosionId},
                                                    {K::Minefield, v.SelectedMinefieldId}};
        // The loop has no break, so the last valid entry wins: a minefield overrides an explosion,
        // then come storm, ship and planet, unlike the ship-first order of SnapCursorToSelection.
        for (const auto& [kind, id] : order)
            if (id > 0 && ValidId(kind, id)) centre = PositionOf(s, kind, id);
    }
    centre.x += 4;
    return centre;
}

bool TakeOverFoundObject(ChartViewState& view, const ChartScene& s, std::int32_t kind, std::int32_t id,
                         std::int32_t& centreX, std::int32_t& centreY) {
    // These are cleared before the kind and id are checked, so a false return leaves them at 0
    // while cursor and centre stay unchanged. Marker and contact selections are not touched.
    view.SelectedPlanetId = view.SelectedShipId = view.SelectedStormId = 0;
    view.SelectedMinefieldId = view.SelectedExplosionId = 0;
    using K = ChartObjectKind;
    K which;
    switch (kind) {
    case 1: which = K::Ship; break;
    case 2:
    case 3: which = K::Planet; break;
    case 4: which = K::Minefield; break;
    case 5: which = K::Storm; break;
    case 6: which = K::Explosion; break;
    default: return false;
    }
    if (!ValidId(which, id)) return false;
    *FieldOf(view, which) = id;
    const auto at = PositionOf(s, which, id);
    centreX = at.x;
    centreY = at.y;
    view.CursorX = at.x;
    view.CursorY = at.y;
    return true;
}

}  // namespace vk
