/*
 * Turns the raw bytes of the two map-object files into the tables of MapObjects and gives
 * minefields their friendly codes. Field tables state each record's layout once for decoding and
 * encoding; the loaders then clamp or blank implausible values and work out the one-turn moves.
 * ReadMapObjectFile must run first, since it resets the counts and empties the objects from 101
 * on, which ReadExtraObjectFile then fills. AssignMinefieldCodesTo needs both the minefields and
 * the planet table loaded.
 */
#include "store/map_objects.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "store/field_io.h"

namespace vk {
namespace {

// Offsets count from 0 within the record, unlike the 1-based file positions. Each field starts
// where the one before ends (2 + 20 = 22), and the last ends at 76 + 2 = 78, kUfoRecordSize.
template <class Rec, class Io>
void UfoFields(Rec& u, const Io& io) {
    io.i16(0, u.Colour);
    io.text(2, kUfoTextLength, u.Name);
    io.text(22, kUfoTextLength, u.Info1);
    io.text(42, kUfoTextLength, u.Info2);
    io.i16(62, u.X);
    io.i16(64, u.Y);
    io.i16(66, u.Warp);
    io.i16(68, u.Heading);
    io.i16(70, u.Unused1);
    io.i16(72, u.Unused2);
    io.i16(74, u.Radius);
    io.i16(76, u.Unused3);
}

template <class Rec, class Io>
void MinefieldFields(Rec& m, const Io& io) {
    io.i16(0, m.X);
    io.i16(2, m.Y);
    io.i16(4, m.Radius);
    io.i16(6, m.Owner);
}

// MoveDx and MoveDy have no place on disk; CheckedIonStorm derives them after decoding.
template <class Rec, class Io>
void IonStormFields(Rec& s, const Io& io) {
    io.i16(0, s.X);
    io.i16(2, s.Y);
    io.i16(4, s.Radius);
    io.i16(6, s.Voltage);
    io.i16(8, s.Warp);
    io.i16(10, s.Heading);
}

template <class Rec, class Io>
void ExplosionFields(Rec& e, const Io& io) {
    io.i16(0, e.X);
    io.i16(2, e.Y);
}

// A function template cannot be passed as an argument before its types are known; the generic
// lambda puts that choice off until it is called.
#define VK_FIELDS(table) [](auto& r, const auto& io) { table(r, io); }

// The file's bytes from `pos` on, padded with zeros to `size`: bytes past
// the end of a file read as 0.
class PaddedFile {
public:
    explicit PaddedFile(std::span<const std::uint8_t> file) : file_(file) {}

    std::size_t size() const { return file_.size(); }

    // `pos` is 1-based and must be at least 1. The span points into the file or into buffer_,
    // which a later call may overwrite, so it must be used up before then. With a 105-byte file,
    // at(103, 8) gives the last 3 bytes and 5 zeros.
    std::span<const std::uint8_t> at(std::size_t pos, std::size_t size) {
        if (pos - 1 + size <= file_.size()) return file_.subspan(pos - 1, size);
        buffer_.assign(size, 0);
        if (pos - 1 < file_.size())
            std::copy(file_.begin() + static_cast<std::ptrdiff_t>(pos - 1), file_.end(), buffer_.begin());
        return buffer_;
    }

private:
    std::span<const std::uint8_t> file_;
    Bytes buffer_;
};

std::int16_t Clamp16(std::int16_t value, std::int16_t low, std::int16_t high) { return std::clamp(value, low, high); }

constexpr std::int16_t kMaxCoordinate = 10000;
constexpr std::int16_t kMaxRadius = 3000;

void CheckMinefield(MinefieldRecord& field) {
    field.X = Clamp16(field.X, 0, kMaxCoordinate);
    field.Y = Clamp16(field.Y, 0, kMaxCoordinate);
    field.Radius = Clamp16(field.Radius, 0, kMaxRadius);
    // An owner outside 0..12 blanks the field, and Owner 0 keeps it out of minefieldCount.
    // FriendlyCode is left alone.
    if (field.Owner < 0 || field.Owner > 12) field.Owner = field.X = field.Y = field.Radius = 0;
}

MoveVector MoveOf(std::int16_t heading, std::int16_t warp) { return MovementVector(heading, std::int64_t{warp} * warp); }

IonStormRecord CheckedIonStorm(IonStormRecord storm) {
    storm.X = Clamp16(storm.X, 0, kMaxCoordinate);
    storm.Y = Clamp16(storm.Y, 0, kMaxCoordinate);
    storm.Radius = Clamp16(storm.Radius, 0, kMaxRadius);
    const bool sane = storm.Warp >= 0 && storm.Warp <= 30 && storm.Voltage >= 0 && storm.Voltage <= 3000;
    // Voltage is not reset, but Radius 0 is enough to fail the count test in ReadMapObjectFile.
    // The reset comes before MoveOf so that the move is worked out from warp 0.
    if (!sane) storm.Warp = storm.Radius = storm.X = storm.Y = storm.Heading = 0;
    const auto move = MoveOf(storm.Heading, storm.Warp);
    storm.MoveDx = move.dx;
    storm.MoveDy = move.dy;
    return storm;
}

ExplosionRecord CheckedExplosion(ExplosionRecord explosion) {
    explosion.X = Clamp16(explosion.X, 0, kMaxCoordinate);
    explosion.Y = Clamp16(explosion.Y, 0, kMaxCoordinate);
    return explosion;
}

void CheckUfo(UfoEntry& entry) {
    UfoRecord& ufo = entry.record;
    ufo.X = Clamp16(ufo.X, 0, kMaxCoordinate);
    ufo.Y = Clamp16(ufo.Y, 0, kMaxCoordinate);
    // Clamped before MoveOf, which squares it: warp 60 becomes 54 and passes on 2916.
    ufo.Warp = Clamp16(ufo.Warp, -54, 54);
    const auto move = MoveOf(ufo.Heading, ufo.Warp);
    entry.MoveDx = move.dx;
    entry.MoveDy = move.dy;
}

// Object u from its disk form, decoded in its place in the table (its texts
// keep their storage from load to load).
void PutUfo(MapObjects& objects, int u, std::span<const std::uint8_t> data) {
    auto& entry = objects.ufos[static_cast<std::size_t>(u)];
    DecodeUfoInto(data, entry.record);
    CheckUfo(entry);
    // Callers go through u in ascending order, so the last object in use sets the count: with only
    // 3 and 7 in use it ends at 7.
    if (entry.record.Colour > 0) objects.ufoCount = static_cast<std::int16_t>(u);
}

TargetRecord CheckedExtraContact(TargetRecord contact) {
    contact.Name = ScrambleContactName(contact.Name);
    // From here on a value out of range becomes 0 instead of moving to the nearest limit: warp 12
    // gives 0, not 9.
    if (contact.Owner < 1 || contact.Owner > 12) contact.Owner = 0;
    if (contact.Warp < -9 || contact.Warp > 9) contact.Warp = 0;
    if (contact.X < -5000 || contact.X > 5000) contact.X = 0;
    if (contact.Y < -5000 || contact.Y > 5000) contact.Y = 0;
    if (contact.Heading > 360) contact.Heading = 0;
    if (contact.Id > kMaxShipId || contact.Id < 0) contact.Id = 0;
    return contact;
}

void ReadExtraContacts(PaddedFile& file, ContactLoadTarget& contacts) {
    const auto tag = file.at(kore::kContactTag, 4);
    // The tag is copied into a string before the next at() call can reuse the buffer. A file that
    // ends before the tag yields zeros, which do not match.
    if (std::string(tag.begin(), tag.end()) != kore::kContactTagText) return;
    const std::int32_t n = ExtraContactsTaken(GetInt32(file.at(kore::kContactCount, 4), 1));
    if (n == 0) return;
    // Only the records the file really holds.
    const auto held = file.size() < kore::kContacts ? 0 : (file.size() - (kore::kContacts - 1)) / kTargetRecordSize;
    // Without this limit, PaddedFile would supply zero-filled records as contacts when the file
    // holds fewer than it announces.
    const int last = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), held));
    for (int k = 1; k <= last; ++k) {
        const auto contact = CheckedExtraContact(DecodeTarget(file.at(kore::ContactPosition(k), kTargetRecordSize)));
        // A contact that cannot be appended ends the load; AcceptContact sees only appended ones.
        if (!AppendContact(contact, contacts)) return;
        AcceptContact(contact, contacts);
    }
}

}  // namespace

UfoRecord DecodeUfo(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<UfoRecord, kUfoRecordSize>(data, VK_FIELDS(UfoFields), "object record");
}
void DecodeUfoInto(std::span<const std::uint8_t> data, UfoRecord& ufo) {
    // Every member is a field of the table: nothing of the record before
    // stays, so it needs no reset to a default record first.
    detail::DecodeSingleFieldsInto<UfoRecord, kUfoRecordSize>(data, ufo, VK_FIELDS(UfoFields), "object record");
}
void EncodeUfo(const UfoRecord& ufo, std::span<std::uint8_t> out) {
    detail::EncodeFields<UfoRecord, kUfoRecordSize>(ufo, out, VK_FIELDS(UfoFields), "object record");
}
MinefieldRecord DecodeMinefield(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<MinefieldRecord, kMinefieldRecordSize>(data, VK_FIELDS(MinefieldFields), "minefield record");
}
// FriendlyCode is not written, so encoding and decoding again gives the default code.
void EncodeMinefield(const MinefieldRecord& field, std::span<std::uint8_t> out) {
    detail::EncodeFields<MinefieldRecord, kMinefieldRecordSize>(field, out, VK_FIELDS(MinefieldFields), "minefield record");
}
IonStormRecord DecodeIonStorm(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<IonStormRecord, kIonStormRecordSize>(data, VK_FIELDS(IonStormFields), "ion storm record");
}
void EncodeIonStorm(const IonStormRecord& storm, std::span<std::uint8_t> out) {
    detail::EncodeFields<IonStormRecord, kIonStormRecordSize>(storm, out, VK_FIELDS(IonStormFields), "ion storm record");
}
ExplosionRecord DecodeExplosion(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<ExplosionRecord, kExplosionRecordSize>(data, VK_FIELDS(ExplosionFields), "explosion record");
}
void EncodeExplosion(const ExplosionRecord& explosion, std::span<std::uint8_t> out) {
    detail::EncodeFields<ExplosionRecord, kExplosionRecordSize>(explosion, out, VK_FIELDS(ExplosionFields), "explosion record");
}

namespace {
// A minefield's fields from disk into `field`; its friendly code, no field of
// the file, stays.
void DecodeMinefieldFieldsInto(std::span<const std::uint8_t> data, MinefieldRecord& field) {
    detail::DecodeSingleFieldsInto<MinefieldRecord, kMinefieldRecordSize>(data, field, VK_FIELDS(MinefieldFields),
                                                                           "minefield record");
}
}  // namespace

#undef VK_FIELDS

MapObjects& CurrentMapObjects() {
    static MapObjects objects;
    return objects;
}

void ReadMapObjectFile(std::span<const std::uint8_t> bytes, MapObjects& objects, ContactLoadTarget& contacts) {
    PaddedFile file(bytes);
    // The loops below set a count only when an entry passes its test, so without this an empty
    // table would keep the last load's count.
    objects.minefieldCount = objects.ionStormCount = objects.explosionCount = objects.ufoCount = 0;
    // Objects 1..kUfosInMapFile are read whole below; the rest start empty.
    const UfoEntry empty;
    objects.ufos.front() = empty;
    // The fill starts at object 101, so that objects of an earlier load do not linger when no
    // extra-object file follows.
    std::fill(objects.ufos.begin() + kUfosInMapFile + 1, objects.ufos.end(), empty);
    for (int m = 1; m <= kMaxMinefields; ++m) {
        auto& field = objects.minefields[static_cast<std::size_t>(m)];
        // Only the fields on disk are read: codes outlive a reload until reassigned.
        DecodeMinefieldFieldsInto(file.at(kore::MinefieldPosition(m), kMinefieldRecordSize), field);
        CheckMinefield(field);
        if (field.Owner > 0) objects.minefieldCount = static_cast<std::int16_t>(m);
    }
    for (int s = 1; s <= kMaxIonStorms; ++s) {
        auto& storm = objects.ionStorms[static_cast<std::size_t>(s)];
        storm = CheckedIonStorm(DecodeIonStorm(file.at(kore::IonStormPosition(s), kIonStormRecordSize)));
        if (storm.Radius > 0 && storm.Voltage > 0) objects.ionStormCount = static_cast<std::int16_t>(s);
    }
    for (int e = 1; e <= kMaxExplosions; ++e) {
        auto& explosion = objects.explosions[static_cast<std::size_t>(e)];
        explosion = CheckedExplosion(DecodeExplosion(file.at(kore::ExplosionPosition(e), kExplosionRecordSize)));
        if (explosion.X > 0 && explosion.Y > 0) objects.explosionCount = static_cast<std::int16_t>(e);
    }
    for (int u = 1; u <= kUfosInMapFile; ++u) PutUfo(objects, u, file.at(kore::UfoPosition(u), kUfoRecordSize));
    ReadExtraContacts(file, contacts);
}

void ReadExtraObjectFile(std::span<const std::uint8_t> file, MapObjects& objects, const std::function<void()>& fail) {
    // The fixed part is 105 bytes. A shorter file is passed over without calling fail, and the
    // size subtraction further down cannot wrap below zero.
    if (file.size() < skore::kUfos - 1) return;
    if (GetText(file, skore::kTag, 5) != skore::kTagText) return;
    const int n = GetInt16(file, skore::kCount);
    // The count includes the 100 objects of the map-object file, so 100 or less adds nothing.
    if (n <= kUfosInMapFile) return;
    // Objects as far as the table and the file's whole records go.
    const int inFile = kUfosInMapFile + static_cast<int>((file.size() - (skore::kUfos - 1)) / kUfoRecordSize);
    // A file of 261 bytes has 156 after the fixed part, two records of 78, so inFile is 102; a
    // count of 150 then stops at 102 and ends in fail.
    const int last = std::min({n, kMaxUfos, inFile});
    for (int u = kUfosInMapFile + 1; u <= last; ++u)
        PutUfo(objects, u, file.subspan(skore::UfoPosition(u) - 1, kUfoRecordSize));
    if (last < n) fail();
}

namespace {

// The own planets ordered by X, for the search of the nearest one.
struct OwnPlanetPoint {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t id = 0;
};

// The nearest of `planets` (ordered by X) to (x, y) by squared distance, when
// nearer than the start value 200000000; of planets equally near, the one
// with the smallest id (the first one reached in id order). 0 when none is.
// The search runs outwards from x in both directions and stops on a side as
// soon as the distance in X alone is beyond the nearest found.
std::int16_t NearestPlanet(std::span<const OwnPlanetPoint> planets, std::int16_t x, std::int16_t y) {
    std::int64_t best = 200000000;
    std::int16_t nearest = 0;
    const auto consider = [&](const OwnPlanetPoint& p) {
        const std::int64_t dx = p.X - x;
        // Strictly greater, so that a planet at the same distance still gets to the id comparison.
        // With best 25 and x 100, a planet at X 105 is looked at and one at 106 (36) ends this
        // side.
        if (dx * dx > best) return false;
        const std::int64_t dy = p.Y - y;
        const std::int64_t d = dx * dx + dy * dy;
        // The test of nearest keeps the start value from counting as a tie: a planet at a squared
        // distance of exactly 200000000 is not taken.
        if (d < best || (d == best && nearest != 0 && p.id < nearest)) {
            best = d;
            nearest = p.id;
        }
        return true;
    };
    // The run to the right starts at the first planet with X >= x, the run to the left just before
    // it, so no planet is looked at twice.
    const auto start = std::lower_bound(planets.begin(), planets.end(), x,
                                        [](const OwnPlanetPoint& p, std::int16_t value) { return p.X < value; });
    for (auto it = start; it != planets.end() && consider(*it); ++it) {
    }
    for (auto it = start; it != planets.begin() && consider(*(it - 1)); --it) {
    }
    return nearest;
}

}  // namespace

void AssignMinefieldCodesTo(MapObjects& objects, const PlanetTable& planets, std::int16_t race,
                            const std::function<std::string(std::int16_t planetId)>& planetCode) {
    // Owner 0 means none, so race 0 would otherwise match the unowned minefields.
    if (race == 0) return;
    std::vector<OwnPlanetPoint> ownPlanets;
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const auto& planet = planets[static_cast<std::size_t>(id)];
        if (planet.Owner == race) ownPlanets.push_back({planet.X, planet.Y, static_cast<std::int16_t>(id)});
    }
    // NearestPlanet needs this order. Planets with equal X may land in either order, which its
    // smallest-id rule keeps from changing the result.
    std::sort(ownPlanets.begin(), ownPlanets.end(),
              [](const OwnPlanetPoint& a, const OwnPlanetPoint& b) { return a.X < b.X; });
    std::map<std::int16_t, std::string> codes;  // each planet's record is read once
    for (int m = 1; m <= kMaxMinefields; ++m) {
        auto& field = objects.minefields[static_cast<std::size_t>(m)];
        const bool ours = field.Owner == race || (field.Owner == 12 && race == 7);
        if (!ours) continue;
        const std::int16_t nearest = NearestPlanet(ownPlanets, field.X, field.Y);
        // Only the nearest planet counts: when it has no record, planetCode is not called and the
        // field keeps the code it had.
        if (nearest == 0 || planets[static_cast<std::size_t>(nearest)].PlanetRecordIndex <= 0) continue;
        auto cached = codes.find(nearest);
        if (cached == codes.end()) cached = codes.emplace(nearest, planetCode(nearest)).first;
        field.FriendlyCode = cached->second;
    }
}

}  // namespace vk
