/*
 * Parses a race's result file into a ResultFile whose records and texts are kept as offsets into
 * the one byte buffer, not as copies. ParseResultFile stores the bytes first, then lets a
 * SectionReader walk the sections; the header comes first because it supplies the position of each
 * later section. A failing step records the damage and returns false, which stops the chain. The
 * sections after combat are read only for an extended signature, and there a badly placed SKORE or
 * LEECH is passed over without damage.
 */
#include "turns/result_file.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <numeric>
#include <utility>

#include "store/files.h"
#include "store/records.h"

namespace vk {
namespace {

// Reads the sections one after the other into a ResultRead, stopping at the
// first damage. Every read goes through a ByteCursor over the file, so
// nothing outside the file is ever touched.
class SectionReader {
public:
    // data_ views the buffer inside `out`, so the bytes must already be there and must not be
    // replaced or resized while the reader lives.
    explicit SectionReader(ResultRead& out) : out_(out), file_(out.file), data_(out.file.data) {}

    bool header();
    bool gen();
    bool ships() {
        return run(ResultSection::Ships, file_.header.ships, rst::kShipSize, kMaxShipId, file_.ships);
    }
    // The contacts are copied as the host lists them, however many: the
    // race load keeps as many as its table holds.
    bool contacts() {
        return run(ResultSection::Contacts, file_.header.contacts, rst::kContactSize, kAnyCount, file_.contacts);
    }
    bool planets() {
        return run(ResultSection::Planets, file_.header.planets, rst::kPlanetSize, kMaxPlanetId, file_.planets);
    }
    bool starbases() {
        return run(ResultSection::Starbases, file_.header.starbases, rst::kStarbaseSize, kMaxStarbaseId,
                   file_.starbases);
    }
    bool messages();
    bool shipPositions();
    bool combat() {
        return run(ResultSection::Combat, file_.header.combat, rst::kCombatSize, kAnyCount, file_.combat);
    }
    bool kore();
    bool skore();
    void leech();

private:
    // A count that only has to be whole and not below 0.
    static constexpr int kAnyCount = std::numeric_limits<std::int16_t>::max();

    // Returning false lets a step record its damage and leave in one statement.
    bool fail(ResultSection section, std::string what, std::size_t offset) {
        out_.damage = ResultDamage{section, std::move(what), offset};
        return false;
    }
    bool truncated(ResultSection section, const ByteCursor& cursor) {
        return fail(section, "file ends inside the section", cursor.errorOffset());
    }
    // A cursor at a section's stored 1-based position, or nothing (damage
    // reported) when the position lies outside the file.
    std::optional<ByteCursor> open(ResultSection section, std::int32_t position) {
        // Testing for below 1 first keeps a negative position from becoming a huge unsigned
        // number. A position equal to the file size passes and points at the last byte; a longer
        // read there then ends as a truncated section.
        if (position < 1 || static_cast<std::size_t>(position) > data_.size()) {
            fail(section, "section lies outside the file", 0);
            return std::nullopt;
        }
        return ByteCursor(data_, static_cast<std::size_t>(position) - 1);
    }
    // Takes `length` bytes at the cursor as an extent.
    std::optional<Extent> take(ByteCursor& cursor, std::size_t length) {
        // The start is noted before the skip moves the cursor. A length of 0 gives an empty
        // extent, not a failure.
        const std::size_t start = cursor.offset();
        cursor.skip(length);
        if (!cursor.ok()) return std::nullopt;
        return Extent{start, length};
    }
    bool run(ResultSection section, std::int32_t position, std::size_t recordSize, int maxCount, RecordRun& out);

    ResultRead& out_;
    ResultFile& file_;
    std::span<const std::uint8_t> data_;
};

bool SectionReader::header() {
    ResultHeader& h = file_.header;
    ByteCursor c(data_);
    // The list follows the order of the fields in the file, not the order in which the sections
    // are read: gen is stored seventh but read right after the header.
    for (std::int32_t* field : {&h.ships, &h.contacts, &h.planets, &h.starbases, &h.messages, &h.shipPositions,
                                &h.gen, &h.combat}) {
        *field = c.int32();
    }
    h.signature = c.text(rst::kSignatureLength);
    if (!c.ok()) return fail(ResultSection::Header, "file too short for its header", c.errorOffset());
    file_.extended = IsExtendedSignature(h.signature);
    // A plain result ends its header here, so the three extended positions stay 0 and their bytes
    // are not required.
    if (!file_.extended) return true;
    file_.subVersion = ResultSubVersion(h.signature);
    // LEECH's position is stored before SKORE's, although SKORE is read first.
    for (std::int32_t* field : {&h.kore, &h.leech, &h.skore}) *field = c.int32();
    if (!c.ok()) return fail(ResultSection::Header, "file too short for its header", c.errorOffset());
    return true;
}

// Reads the fields in stored order and tests the cursor once at the end. The sums and the
// timestamp check are only stored here, not compared with anything.
bool SectionReader::gen() {
    auto c = open(ResultSection::Gen, file_.header.gen);
    if (!c) return false;
    ResultGen& g = file_.gen;
    g.timestamp = c->text(18);
    for (RaceScore& score : g.scores) {
        for (std::int16_t* field : {&score.Planets, &score.WarShips, &score.Freighters, &score.Starbases}) {
            *field = c->int16();
        }
    }
    g.player = c->int16();
    g.halfA = c->text(10);
    g.halfB = c->text(10);
    g.shipRecordsSum = c->int32();
    g.planetRecordsSum = c->int32();
    g.starbaseRecordsSum = c->int32();
    g.turnNumber = c->int16();
    g.timestampCheck = c->int16();
    if (!c->ok()) return truncated(ResultSection::Gen, *c);
    return true;
}

// Reads a 16-bit count and takes the records right behind it. For 3 ships at position 53 the count
// is at offset 52 and the records are the 321 bytes from offset 54. `out` is set only after every
// check, so a damaged section leaves its run empty.
bool SectionReader::run(ResultSection section, std::int32_t position, std::size_t recordSize, int maxCount,
                        RecordRun& out) {
    auto c = open(section, position);
    if (!c) return false;
    const std::int16_t count = c->int16();
    if (!c->ok()) return truncated(section, *c);
    // The cursor already stands behind the count word, so 2 is taken off to report the word
    // itself. This test also has to come before the count is cast to an unsigned size.
    if (count < 0) return fail(section, "negative count", c->offset() - 2);
    if (count > maxCount) return fail(section, "more records than the game has", c->offset() - 2);
    const auto records = take(*c, static_cast<std::size_t>(count) * recordSize);
    if (!records) return truncated(section, *c);
    out = RecordRun{count, recordSize, *records};
    return true;
}

// The section is a table of entries, each a 32-bit position and a 16-bit length; the texts
// themselves may lie anywhere in the file. messageCount keeps the stored number even when fewer
// entries are read.
bool SectionReader::messages() {
    const auto section = ResultSection::Messages;
    auto c = open(section, file_.header.messages);
    if (!c) return false;
    file_.messageCount = c->int16();
    if (!c->ok()) return truncated(section, *c);
    if (file_.messageCount < 0) return fail(section, "negative count", c->offset() - 2);
    const int used = std::min<int>(file_.messageCount, rst::kMaxMessages);
    file_.messages.reserve(static_cast<std::size_t>(used));
    for (int k = 0; k < used; ++k) {
        const std::size_t entry = c->offset();
        const std::int32_t position = c->int32();
        const std::int16_t length = c->int16();
        if (!c->ok()) return truncated(section, *c);
        if (length < 0) return fail(section, "negative message length", entry);
        // Position 100 with length 50 needs 99 + 50 = 149 bytes in the file. For an empty text the
        // position is not looked at.
        const bool inside = length == 0 || (position >= 1 && static_cast<std::size_t>(position) - 1 +
                                                                     static_cast<std::size_t>(length) <=
                                                                 data_.size());
        if (!inside) return fail(section, "message text outside the file", entry);
        // An empty text still gets an entry, so index k in the list stays the k-th message of the
        // table.
        file_.messages.push_back(length == 0 ? Extent{}
                                             : Extent{static_cast<std::size_t>(position) - 1,
                                                      static_cast<std::size_t>(length)});
    }
    return true;
}

// There is no count word here: the table always takes 999 * 8 = 7992 bytes.
bool SectionReader::shipPositions() {
    auto c = open(ResultSection::ShipPositions, file_.header.shipPositions);
    if (!c) return false;
    const auto entries = take(*c, rst::kShipPositionCount * rst::kShipPositionSize);
    if (!entries) return truncated(ResultSection::ShipPositions, *c);
    file_.shipPositions = *entries;
    return true;
}

bool SectionReader::kore() {
    const auto section = ResultSection::Kore;
    auto c = open(section, file_.header.kore);
    if (!c) return false;
    ResultKore k;
    // The blocks lie back to back, so these calls must keep the stored order. The optionals may be
    // opened only after the ok() test below, since a failed take leaves its own empty.
    const auto minefields = take(*c, rst::kKoreMinefieldsSize);
    const auto ionStorms = take(*c, rst::kKoreIonStormsSize);
    const auto explosions = take(*c, rst::kKoreExplosionsSize);
    const auto raceNames = take(*c, rst::kRaceNamesSize);
    const auto ufos = take(*c, rst::kKoreUfosSize);
    k.tag = c->text(rst::kKoreTagSize);
    if (!c->ok()) return truncated(section, *c);
    k.minefields = *minefields;
    k.ionStorms = *ionStorms;
    k.explosions = *explosions;
    k.raceNames = *raceNames;
    k.ufos = *ufos;
    if (k.hasExtraContacts()) {
        k.extraContactCount = c->int32();
        if (!c->ok()) return truncated(section, *c);
        if (k.extraContactCount < 0) return fail(section, "negative count", c->offset() - 4);
        // A count of 700 takes the first 500 contacts, while extraContactCount stays 700. The
        // negative test above must precede the cast.
        const auto used = static_cast<std::size_t>(std::min(k.extraContactCount, rst::kMaxExtraContacts));
        const auto contacts = take(*c, used * rst::kContactSize);
        if (!contacts) return truncated(section, *c);
        k.extraContacts = *contacts;
    }
    // Stored only once complete, so a damaged section leaves file_.kore empty.
    file_.kore = std::move(k);
    return true;
}

// SKORE and LEECH are optional. Each is used only from a place where it can
// be: anywhere else (a position of 0 when the host wrote none, or one outside
// the file) it is skipped and the rest of the result stands. Objects beyond
// 100 that a well-placed SKORE section announces must all be in the file.
bool SectionReader::skore() {
    const std::int64_t position = file_.header.skore;
    if (position <= 0 || position >= static_cast<std::int64_t>(data_.size())) return true;
    ByteCursor c(data_, static_cast<std::size_t>(position) - 1);
    ResultSkore s;
    s.ufoCount = c.int16();
    if (!c.ok()) return truncated(ResultSection::Skore, c);
    // A count of 130 leaves 30 objects, 30 * 78 = 2340 bytes; 1500 is cut to 1000 and leaves 900.
    // At 100 or below, negative counts included, nothing more is read and the section is kept with
    // no objects.
    const int beyond = std::min<int>(s.ufoCount, rst::kMaxUfoCount) - rst::kKoreUfoCount;
    if (beyond > 0) {
        const auto ufos = take(c, static_cast<std::size_t>(beyond) * rst::kUfoSize);
        if (!ufos) return truncated(ResultSection::Skore, c);
        s.ufos = *ufos;
    }
    file_.skore = s;
    return true;
}

// The extra block is used only when its length word starts more than four
// bytes before the file's end (0 < p < S - 4), its length is above 0 and its
// bytes end at or before the last byte (p + 3 + L <= S).
void SectionReader::leech() {
    // The 64-bit type keeps position + 3 + length from overflowing. In a file of 1000 bytes,
    // position 990 passes and allows a length up to 7: the data starts at offset 993 and ends at
    // 1000.
    const std::int64_t position = file_.header.leech;
    const auto size = static_cast<std::int64_t>(data_.size());
    if (position <= 0 || position >= size - 4) return;
    ByteCursor c(data_, static_cast<std::size_t>(position) - 1);
    const std::int64_t length = c.int32();
    if (!c.ok() || length <= 0 || position + 3 + length > size) return;
    file_.leech = Extent{c.offset(), static_cast<std::size_t>(length)};
}

}  // namespace

const char* ResultSectionName(ResultSection section) {
    switch (section) {
        case ResultSection::Header: return "header";
        case ResultSection::Gen: return "game status";
        case ResultSection::Ships: return "ships";
        case ResultSection::Contacts: return "contacts";
        case ResultSection::Planets: return "planets";
        case ResultSection::Starbases: return "starbases";
        case ResultSection::Messages: return "messages";
        case ResultSection::ShipPositions: return "ship positions";
        case ResultSection::Combat: return "combat";
        case ResultSection::Kore: return "map objects";
        case ResultSection::Skore: return "more objects";
    }
    return "?";
}

// Makes no range check of its own, so the extent must come from this file's reading. The span is
// valid only while `data` is neither changed nor destroyed.
std::span<const std::uint8_t> ResultFile::bytes(Extent extent) const {
    return std::span<const std::uint8_t>(data).subspan(extent.offset, extent.length);
}

// `index` must lie in 0..count - 1 and is not tested. With ships starting at offset 54, index 2
// begins at 54 + 2 * 107 = 268.
std::span<const std::uint8_t> ResultFile::record(const RecordRun& run, int index) const {
    return bytes(Extent{run.records.offset + static_cast<std::size_t>(index) * run.recordSize, run.recordSize});
}

ResultRead ParseResultFile(Bytes data) {
    ResultRead out;
    // The move must come before the reader is built, because its constructor takes a view of these
    // bytes.
    out.file.data = std::move(data);
    SectionReader reader(out);
    const bool ok = reader.header() && reader.gen() && reader.ships() && reader.contacts() && reader.planets() &&
                    reader.starbases() && reader.messages() && reader.shipPositions() && reader.combat();
    if (!ok || !out.file.extended) return out;
    // leech() comes last and returns nothing, as it reports no damage.
    if (reader.kore() && reader.skore()) reader.leech();
    return out;
}

ResultRead ReadResultFile(const std::filesystem::path& path) {
    FileRead read = ReadFileChecked(path, kResultFileReadLimit);
    if (!read.bytes) {
        // With no bytes to parse, the read error becomes the damage text, so callers test ok() for
        // both kinds of failure.
        ResultRead out;
        out.damage = ResultDamage{ResultSection::Header, std::move(read.error), 0};
        return out;
    }
    return ParseResultFile(std::move(*read.bytes));
}

std::int32_t RecordByteSum(std::span<const std::uint8_t> record) {
    return static_cast<std::int32_t>(ByteSum(record));
}

std::int16_t ResultSubVersion(const std::string& signature) {
    // "VER3.512" gives "12" and so 12; "VER3.51a" gives 1, because the loop stops at the first
    // character that is not a digit.
    const std::string last = signature.size() >= 2 ? signature.substr(signature.size() - 2) : signature;
    std::int16_t value = 0;
    for (const char ch : last) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) break;
        value = static_cast<std::int16_t>(value * 10 + (ch - '0'));
    }
    return value;
}

bool IsExtendedSignature(const std::string& signature) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return signature.rfind(rst::kExtendedMark, 0) == 0;
}

}  // namespace vk
