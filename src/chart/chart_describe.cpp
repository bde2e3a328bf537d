// Describing the selected object for the control panel.
#include "chart/chart_describe.h"

#include <cmath>

#include "chart/chart_draw.h"
#include "chart/chart_select.h"

namespace vk {

namespace {

// Turns the chart's current selection into panel texts and button states. DescribeSelection builds
// a fresh Describer, whose Run calls one method per selected kind of object in a fixed order. Each
// writes its texts into the shared result d_, so a later kind replaces the texts of an earlier
// one, while the button wishes add up in flags_. AtCursor must run last: it adds what stands at
// the cursor and then copies flags_ into the result.
std::string Num(std::int64_t v) { return SpacedNumber(v); }
std::string First20(const std::string& text) { return text.substr(0, std::min<std::size_t>(20, text.size())); }

// Button wishes gathered while describing. They are only ever raised, so a button earned by the
// selection stays even when nothing at the cursor supports it.
struct Flags {
    bool planet = false, ship = false, base = false, structures = false, scan = false, survey = false, note = false;
};

class Describer {
public:
    Describer(const ChartScene& s, const ChartViewState& v, const DescribeSources& src) : s_(s), v_(v), src_(src) {}

    // Meant for one call per Describer, because d_ and flags_ are not reset here.
    ObjectDescription Run() {
        d_.lblXY = " (" + Num(v_.CursorX) + " ," + Num(v_.CursorY) + " )";
        // With nothing selected, cmdColor and the scan texts stay unset, so the panel keeps them
        // as they were; objects at the cursor can still raise buttons.
        if (NothingSelected()) {
            d_.lblOBJ = "Space. . .";
            AtCursor();
            return d_;
        }
        if (v_.SelectedMinefieldId > 0) Minefield();
        if (v_.SelectedExplosionId > 0) Explosion();
        if (v_.SelectedStormId > 0) Storm();
        // Called without a check on the id, since Planet also has to switch cmdColor off when no
        // planet is selected.
        Planet();
        if (v_.SelectedShipId > 0) Ship();
        if (v_.SelectedMarkerId > 0) Marker();
        if (v_.SelectedTargetIndex > 0) Contact();
        AtCursor();
        return d_;
    }

private:
    bool NothingSelected() const {
        return v_.SelectedPlanetId <= 0 && v_.SelectedShipId <= 0 && v_.SelectedStormId <= 0 &&
               v_.SelectedMinefieldId <= 0 && v_.SelectedExplosionId <= 0 && v_.SelectedMarkerId <= 0 &&
               v_.SelectedTargetIndex <= 0;
    }
    // Owners 1 to 12 index the table directly; 0 or 13 gives "Unknown". That text is static
    // because a reference to it is returned.
    const std::string& Adjective(int owner) const {
        static const std::string unknown = "Unknown";
        return owner >= 1 && owner <= 12 ? s_.raceAdjectives[static_cast<std::size_t>(owner)] : unknown;
    }
    // Replaces all seven texts at once. Arguments left out become empty, so nothing of a
    // previously described object remains.
    void Lines(std::string obj, std::string cls, std::string id, std::string info1 = {}, std::string info2 = {},
               std::string info3 = {}, std::string speed = {}) {
        d_.lblOBJ = std::move(obj);
        d_.lblClass = std::move(cls);
        d_.lblID = std::move(id);
        d_.lblInfo1 = std::move(info1);
        d_.lblInfo2 = std::move(info2);
        d_.lblInfo3 = std::move(info3);
        d_.lblSpeed = std::move(speed);
    }

    void Minefield() {
        const auto& f = s_.objects->minefields.at(static_cast<std::size_t>(v_.SelectedMinefieldId));
        // Owner 12 gets the fixed web texts instead of a race adjective.
        const bool web = f.Owner == 12;
        Lines(web ? "Crystal Web Mines" : Adjective(f.Owner) + " Mines", web ? " Web Mines" : " Mines",
              " ID " + Num(v_.SelectedMinefieldId), " Radius : " + Num(f.Radius));
    }

    void Explosion() { Lines(" Ship Explosion", " Energy", " ID " + Num(v_.SelectedExplosionId)); }

    void Storm() {
        const auto& storm = s_.objects->ionStorms.at(static_cast<std::size_t>(v_.SelectedStormId));
        const std::int32_t v = storm.Voltage;
        // The class changes at 150, the same step where StormStrength goes from Strong to
        // Dangerous. An even voltage reads as weakening, an odd one as strengthening: 120 is a
        // weakening disturbance, 151 a strengthening storm.
        Lines(StormStrength(v), v < 150 ? " Ion Disturbance" : " Ion Storm", " ID " + Num(v_.SelectedStormId),
              " Radius  : " + Num(storm.Radius), " Voltage : " + Num(v) + (v % 2 == 0 ? " Weakening" : " Strengthening"),
              " Heading : " + Num(storm.Heading), " Warp: " + Num(storm.Warp));
    }

    void Planet() {
        const std::int32_t id = v_.SelectedPlanetId;
        if (id <= 0) {
            d_.cmdColor = false;
            return;
        }
        // A positive id outside the planet range leaves earlier texts alone and cmdColor unset,
        // unlike the explicit false above.
        if (!IsPlanetId(id)) return;
        const auto& planet = (*s_.planets)[static_cast<std::size_t>(id)];
        Lines(s_.PlanetName(id), " Planet", " ID " + Num(id));
        // The test for a positive owner keeps an unowned planet from counting as the player's own
        // if currentPlayer is 0.
        if (planet.Owner > 0 && planet.Owner == s_.currentPlayer) {
            d_.scanCaption = "Minerals";
            d_.scanTag = "Scan planet for minerals";
            flags_.planet = flags_.structures = flags_.scan = true;
        } else if (planet.PlanetRecordIndex > 0) {
            flags_.survey = true;
        }
        flags_.note = true;
        d_.cmdColor = true;
    }

    void Ship() {
        const std::int32_t id = v_.SelectedShipId;
        // Set before the id is checked, and replaces the "Minerals" caption when a planet is
        // selected too.
        d_.scanCaption = "Scan";
        d_.scanTag = "Visual scan of selected starship";
        if (!IsShipId(id)) return;
        const auto& ship = (*s_.ships)[static_cast<std::size_t>(id)];
        if (ship.Owner > 0 && ship.Owner == s_.currentPlayer) return OwnShip(id, ship);
        // Contacts are numbered from 1. The search does not stop at a match, so the last contact
        // with this id is used.
        const TargetRecord* contact = nullptr;
        for (int i = 1; i <= std::min<int>(s_.contacts->count, kMaxContacts); ++i)
            if (s_.contacts->entries[static_cast<std::size_t>(i)].Id == id) contact = &s_.contacts->entries[static_cast<std::size_t>(i)];
        d_.lblOBJ = contact ? contact->Name : Adjective(ship.Owner) + " Ship";
        d_.lblClass = " Enemy Ship";
        d_.lblID = "ID " + Num(id);
        if (contact) {
            d_.lblSpeed = " Warp: " + Num(contact->Warp);
            d_.lblInfo1 = " " + First20(HullName(contact->Hull));
            flags_.scan = true;
        } else {
            d_.lblSpeed = " Warp: ?";
            d_.lblInfo1 = " Hull: Unknown";
        }
        // Mass and race come from the ship table, so they show with or without a contact; only
        // name, warp and hull depend on one.
        d_.lblInfo2 = " Mass: " + Num(ship.Mass);
        d_.lblInfo3 = " Race: " + Adjective(ship.Owner);
        flags_.note = true;
    }

    void OwnShip(std::int32_t id, const ShipEntry& ship) {
        // If the source is absent or has no record, a default ShipRecord is shown; the distance
        // still comes from the chart's own entry.
        const auto record = src_.ownShip ? src_.ownShip(id) : std::nullopt;
        const ShipRecord r = record.value_or(ShipRecord{});
        const double dx = ship.WaypointDx, dy = ship.WaypointDy;
        // Rounded down: a waypoint offset of (10, 10) is 14.14 away and shows as 14.
        const auto dist = static_cast<std::int64_t>(std::floor(std::sqrt(dx * dx + dy * dy)));
        Lines(r.Name, " Ship", " ID " + Num(id), " " + First20(HullName(r.Hull)),
              " Fuel: " + Num(r.Neutronium) + "   Dist: " + Num(dist), " Damage: " + Num(r.Damage), " Warp: " + Num(r.Warp));
        flags_.scan = flags_.ship = flags_.note = true;
    }

    // Calling an empty std::function would throw, so a missing source yields an empty name.
    std::string HullName(std::int32_t hull) const { return src_.hullName ? src_.hullName(hull) : std::string(); }

    void Marker() {
        const auto& u = s_.objects->ufos.at(static_cast<std::size_t>(v_.SelectedMarkerId)).record;
        Lines(" " + u.Name, "Type: " + Num(u.Colour), " ID " + Num(v_.SelectedMarkerId), u.Info1, u.Info2);
        // Lines has just emptied the heading and speed texts; they are filled only for positive
        // values.
        if (u.Heading > 0) d_.lblInfo3 = "Heading: " + Num(u.Heading);
        if (u.Warp > 0) d_.lblSpeed = "Warp:" + Num(u.Warp);
    }

    void Contact() {
        // The selection here is a position in the contact table, not a ship id; the id shown is
        // the one stored in the contact.
        const auto& c = s_.contacts->entries.at(static_cast<std::size_t>(v_.SelectedTargetIndex));
        Lines(" " + c.Name, "Type:  Target Image", " ID " + Num(c.Id), "A scan of a ship", "Owner = " + Num(c.Owner));
        if (c.Heading > 0) d_.lblInfo3 = "Heading: " + Num(c.Heading);
        if (c.Warp > 0) d_.lblSpeed = "Warp:" + Num(c.Warp);
    }

    // Planets must match the cursor's coordinates exactly. This is the only place that raises the
    // base flag, so that button needs the cursor on an own planet with a base record.
    void AtCursor() {
        for (int id = 1; id <= std::min<int>(s_.shipCount, kMaxShipId); ++id) {
            const auto& ship = (*s_.ships)[static_cast<std::size_t>(id)];
            if (ShipStandsAt(s_, id, v_.CursorX, v_.CursorY) && ship.Owner == s_.currentPlayer) flags_.ship = true;
        }
        for (int id = 1; id <= kMaxPlanetId; ++id) {
            const auto& planet = (*s_.planets)[static_cast<std::size_t>(id)];
            if (planet.X != v_.CursorX || planet.Y != v_.CursorY) continue;
            if (planet.Owner > 0 && planet.Owner == s_.currentPlayer) {
                flags_.planet = flags_.structures = true;
                if (planet.BaseRecordIndex > 0) flags_.base = true;
            } else if (planet.PlanetRecordIndex > 0) {
                flags_.survey = true;
            }
        }
        d_.cmdPlanet = flags_.planet;
        d_.cmdShip = flags_.ship;
        d_.cmdSBase = flags_.base;
        d_.cmdNotes = flags_.note;
        // The note source is asked only if a selected planet or ship raised the flag; otherwise
        // ledNOTE stays false.
        if (flags_.note && src_.hasNote) {
            // The marker shows a note of any selected planet or ship; the ship is asked last.
            if (v_.SelectedPlanetId > 0) d_.ledNOTE = src_.hasNote(1, v_.SelectedPlanetId);
            if (v_.SelectedShipId > 0) d_.ledNOTE = src_.hasNote(2, v_.SelectedShipId);
        }
        d_.cmdFact = flags_.structures;
        d_.cmdScan = flags_.scan;
        d_.cmdSurvey = flags_.survey;
        // One ship at the cursor is not enough; there must be at least two.
        d_.cmdUp = ShipsStandingAt(s_, v_.CursorX, v_.CursorY) >= 2;
    }

    // The inputs are held by reference, which suffices because the Describer lives only inside the
    // DescribeSelection call.
    const ChartScene& s_;
    const ChartViewState& v_;
    const DescribeSources& src_;
    ObjectDescription d_;
    Flags flags_;
};

}  // namespace

// The upper bounds are exclusive: 49 is Harmless, 50 is Moderate. From 500 up the text is empty.
std::string StormStrength(std::int32_t v) {
    if (v < 50) return "  Harmless";
    if (v < 100) return "  Moderate";
    if (v < 150) return "  Strong";
    if (v < 200) return "  Dangerous";
    if (v < 500) return "  Very DANGEROUS!";
    return "";
}

ObjectDescription DescribeSelection(const ChartScene& scene, const ChartViewState& view, const DescribeSources& sources) {
    return Describer(scene, view, sources).Run();
}

}  // namespace vk
