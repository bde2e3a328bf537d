/*
 * Builds a whole result file in memory from a ResultSpec and makes altered copies of it for tests
 * of a reader. BuildResult turns each part of the spec into a section, lets FileBuilder append it,
 * and notes the 1-based position in a ResultLayout; the header is filled in once all positions are
 * known. Damaged and Placed take the finished bytes with that layout and patch or cut a copy, so
 * the offsets they use must agree with the section functions. FullResultSpec supplies a
 * well-filled spec to start from.
 */
#include "support/result_writer.h"

#include <algorithm>
#include <stdexcept>

namespace vk::test {
namespace {

// Keeps sections from adjoining, so a reader that runs on from one section into the next, rather
// than going by the header's positions, meets 0xEE bytes.
constexpr std::size_t kFiller = 3;  // bytes of 0xEE between sections

Bytes Blank(std::size_t size) { return Bytes(size, 0); }

// Appends bytes at the end of the file under construction and returns the
// 1-based position where they start.
class FileBuilder {
public:
    explicit FileBuilder(std::size_t headerSize) : bytes_(headerSize, 0) {}

    // The filler goes in before the position is taken, so the position names the first byte of the
    // part itself. After a 40-byte header the first section has its filler at 41 to 43 and starts
    // at 44; after one of 52 bytes it starts at 56.
    std::int32_t place(const Bytes& part) {
        bytes_.insert(bytes_.end(), kFiller, 0xEE);
        const auto position = static_cast<std::int32_t>(bytes_.size() + 1);
        bytes_.insert(bytes_.end(), part.begin(), part.end());
        return position;
    }
    Bytes& bytes() { return bytes_; }

private:
    Bytes bytes_;
};

void Append(Bytes& out, const Bytes& part) { out.insert(out.end(), part.begin(), part.end()); }

// Low byte first, and only the low 16 bits are kept: 258 becomes 02 01 and -1 becomes FF FF.
void AppendInt16(Bytes& out, std::int32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void AppendInt32(Bytes& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((u >> shift) & 0xFF));
}

// Writes exactly `length` bytes: a shorter text is filled up with spaces and a longer one is cut,
// so the fields after it keep their offsets.
void AppendText(Bytes& out, std::string_view text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
}

// Guards against a misuse of the builder by a test, which thus ends in an exception instead of a
// file that is wrong in an unplanned way.
void Require(bool condition, const char* what) {
    if (!condition) throw std::logic_error(what);
}

void CheckSize(const Bytes& record, std::size_t size) { Require(record.size() == size, "record of the wrong size"); }

std::int32_t Sum(const Bytes& record) {
    std::int32_t sum = 0;
    for (const std::uint8_t b : record) sum += b;
    return sum;
}

// A 16-bit count followed by the records without gaps, so record k, counted from 0, starts 2 + k *
// size bytes into the section.
Bytes CountedRecords(const std::vector<Bytes>& records, std::size_t size) {
    Bytes out;
    AppendInt16(out, static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records) {
        CheckSize(r, size);
        Append(out, r);
    }
    return out;
}

Bytes GenSection(const ResultSpec& spec) {
    std::int32_t shipSum = 0, planetSum = 0, starbaseSum = 0;
    for (const Bytes& r : spec.ships) {
        const int id = static_cast<std::int16_t>(r[0] | (r[1] << 8));
        // Ships with ids outside 1 to 999 are still written to the ship section but are left out
        // of the sum. The id is read as signed, so FF FF counts as -1.
        if (id >= 1 && id <= 999) shipSum += Sum(r);
    }
    for (const Bytes& r : spec.planets) planetSum += Sum(r);
    for (const Bytes& r : spec.starbases) starbaseSum += Sum(r);

    Bytes out;
    AppendText(out, spec.timestamp, 18);
    for (const std::int16_t score : spec.scores) AppendInt16(out, score);
    AppendInt16(out, spec.player);
    AppendText(out, spec.halfA, 10);
    AppendText(out, spec.halfB, 10);
    // A sum given in the spec replaces the computed one, which lets a test state a wrong sum on
    // purpose. Damaged expects the three sums at offsets 128, 132 and 136 of this section: 18
    // bytes of timestamp, 2 for the player and 20 for the halves leave 88 bytes, that is 44
    // scores.
    AppendInt32(out, spec.shipSum.value_or(shipSum));
    AppendInt32(out, spec.planetSum.value_or(planetSum));
    AppendInt32(out, spec.starbaseSum.value_or(starbaseSum));
    AppendInt16(out, spec.turnNumber);
    AppendInt16(out, spec.timestampCheck);
    return out;
}

Bytes ShipPositionsSection(const ResultSpec& spec) {
    Bytes out;
    for (const ShipPosition& p : spec.shipPositions) {
        // Eight bytes for each ship and no count in front, so a ship's place in the list is the
        // only sign of its id.
        for (const std::int16_t v : {p.x, p.y, p.owner, p.mass}) AppendInt16(out, v);
    }
    return out;
}

Bytes KoreSection(const ResultSpec& spec) {
    Bytes out;
    // The order and sizes fix the offsets used elsewhere: the blocks take 4000 + 600 + 200 + 682 +
    // 7800 = 13282 bytes, and the tag after them ends at 13286, where the count of extra contacts
    // begins.
    const std::pair<const Bytes*, std::size_t> blocks[] = {
        {&spec.minefields, 4000}, {&spec.ionStorms, 600}, {&spec.explosions, 200},
        {&spec.raceNames, 682},   {&spec.ufos, 7800},
    };
    for (const auto& [block, size] : blocks) {
        CheckSize(*block, size);
        Append(out, *block);
    }
    AppendText(out, spec.koreTag, 4);
    // With any other tag the section ends right after the tag, and extra contacts in the spec are
    // not written. The count can be overridden to disagree with the records that follow.
    if (spec.koreTag == "1120") {
        AppendInt32(out, spec.extraContactCount.value_or(static_cast<std::int32_t>(spec.extraContacts.size())));
        for (const Bytes& c : spec.extraContacts) {
            CheckSize(c, 34);
            Append(out, c);
        }
    }
    return out;
}

Bytes SkoreSection(const ResultSpec& spec) {
    Bytes out;
    // The count is written as given and not checked against moreUfos. In FullResultSpec it takes
    // in the 100 of the ufos block: 150 with only 50 records here.
    AppendInt16(out, *spec.ufoCount);
    for (const Bytes& u : spec.moreUfos) {
        CheckSize(u, 78);
        Append(out, u);
    }
    return out;
}

Bytes LeechSection(const Bytes& block) {
    Bytes out;
    AppendInt32(out, static_cast<std::int32_t>(block.size()));
    Append(out, block);
    return out;
}

// Positions count from 1, as in the file's header: position 5 writes the indexes 4 and 5. The at()
// calls throw when a position lies outside the bytes, so a bad patch cannot pass unnoticed.
void Patch16(Bytes& bytes, std::int32_t pos, std::int32_t value) {
    bytes.at(static_cast<std::size_t>(pos) - 1) = static_cast<std::uint8_t>(value & 0xFF);
    bytes.at(static_cast<std::size_t>(pos)) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void Patch32(Bytes& bytes, std::int32_t pos, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.at(static_cast<std::size_t>(pos - 1 + i)) = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t Read32(const Bytes& bytes, std::int32_t pos) {
    std::uint32_t u = 0;
    // Goes from the highest byte down, since the lowest comes first in the file: 02 01 00 00 gives
    // 258.
    for (int i = 3; i >= 0; --i) u = (u << 8) | bytes.at(static_cast<std::size_t>(pos - 1 + i));
    return static_cast<std::int32_t>(u);
}

// Record fields are given by offsets from 0, whereas Patch16 counts from 1, hence the + 1. Mixing
// the two shifts a field by one byte.
void PutField16(Bytes& r, std::size_t offset, int value) { Patch16(r, static_cast<std::int32_t>(offset + 1), value); }

void PutFieldText(Bytes& r, std::size_t offset, std::string_view text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) r.at(offset + i) = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

}  // namespace

Bytes ShipRecordBytes(int id, int owner, std::string_view name, int x, int y) {
    Bytes r = Blank(107);
    PutField16(r, 0, id);
    PutField16(r, 2, owner);
    PutFieldText(r, 4, "k9z", 3);
    PutField16(r, 7, 6);           // warp
    PutField16(r, 13, x);
    PutField16(r, 15, y);
    PutField16(r, 17, 7);          // engine
    PutField16(r, 19, 15);         // hull
    // Varies with the id so that records can be told apart: id 57 has a crew of 187.
    PutField16(r, 41, 180 + id % 50);  // crew
    PutFieldText(r, 45, name, 20);
    PutField16(r, 65, 100 + id % 7);  // neutronium
    PutField16(r, 105, 250);       // megacredits
    return r;
}

Bytes PlanetRecordBytes(int id, int owner, std::string_view friendlyCode) {
    Bytes r = Blank(85);
    PutField16(r, 0, owner);
    PutField16(r, 2, id);
    PutFieldText(r, 4, friendlyCode, 3);
    PutField16(r, 7, 20 + id % 30);  // mines
    // Patch32 counts from 1, so 30 here is offset 29, unlike the offsets passed to PutField16
    // around it.
    Patch32(r, 30, 1000 + id);       // colonists
    PutField16(r, 81, 50);           // temperature
    return r;
}

Bytes StarbaseRecordBytes(int id, int owner) {
    Bytes r = Blank(156);
    PutField16(r, 0, id);
    PutField16(r, 2, owner);
    PutField16(r, 4, 100);  // defense
    // Four tech fields at the offsets 8, 10, 12 and 14 share one value from 1 to 10: id 9 gives 10
    // and id 10 gives 1 again.
    for (std::size_t tech = 8; tech <= 14; tech += 2) PutField16(r, tech, 1 + id % 10);
    PutField16(r, 134, 20);  // fighters
    return r;
}

Bytes ContactRecordBytes(int id, int owner, std::string_view name) {
    Bytes r = Blank(34);
    PutField16(r, 0, id);
    PutField16(r, 2, owner);
    PutField16(r, 4, 5);
    PutField16(r, 6, 1200);
    PutField16(r, 8, 1300);
    PutField16(r, 10, 45);
    PutField16(r, 12, 90);
    PutFieldText(r, 14, name, 20);
    return r;
}

Bytes CombatRecordBytes(int seed) {
    Bytes r = Blank(100);
    // Seed 1 gives 31, 38, 45 and so on, cut to a byte. Neighbouring seeds start 31 apart, so
    // records in the wrong order are noticed.
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>((seed * 31 + i * 7) & 0xFF);
    return r;
}

Bytes UfoRecordBytes(int colour, std::string_view name) {
    Bytes r = Blank(78);
    PutField16(r, 0, colour);
    PutFieldText(r, 2, name, 20);
    PutFieldText(r, 22, "INFO ONE", 20);
    PutFieldText(r, 42, "INFO TWO", 20);
    PutField16(r, 62, 2100);
    PutField16(r, 64, 2200);
    PutField16(r, 74, 40);
    return r;
}

// Three tables one after the other, 11 entries each: 30 bytes wide from 0, 20 wide from 330 and 12
// wide from 550, which ends at 682. For race 2 and the prefix "Host" they hold "The Host2 Empire"
// at 30, "Host2" at 350 and "Host2an" at 562.
Bytes RaceNamesBlock(std::string_view prefix) {
    Bytes r(682, ' ');
    for (int race = 1; race <= 11; ++race) {
        const std::string n = std::string(prefix) + std::to_string(race);
        PutFieldText(r, (race - 1) * 30, "The " + n + " Empire", 30);
        PutFieldText(r, 330 + (race - 1) * 20, n, 20);
        PutFieldText(r, 550 + (race - 1) * 12, n + "an", 12);
    }
    return r;
}

// Sections are placed in an order of their own, different from that of the header, so that only
// the header's positions lead to them. Throws std::logic_error when the signature or a record has
// the wrong size.
BuiltResult BuildResult(const ResultSpec& spec) {
    Require(spec.signature.size() == 8, "signature must have 8 characters");
    const bool extended = spec.extended();
    FileBuilder file(extended ? 52 : 40);
    ResultLayout at;

    at.gen = file.place(GenSection(spec));
    // Message texts in reverse order, before their directory.
    at.messageTexts.assign(spec.messages.size(), 0);
    // With three messages the text of the third comes first in the file. The texts have to be
    // placed before the directory is built, because the directory stores their positions.
    for (std::size_t k = spec.messages.size(); k-- > 0;) at.messageTexts[k] = file.place(spec.messages[k]);
    at.combat = file.place(CountedRecords(spec.combats, 100));
    at.shipPositions = file.place(ShipPositionsSection(spec));
    at.starbases = file.place(CountedRecords(spec.starbases, 156));
    at.planets = file.place(CountedRecords(spec.planets, 85));
    at.contacts = file.place(CountedRecords(spec.contacts, 34));
    at.ships = file.place(CountedRecords(spec.ships, 107));
    Bytes directory;
    AppendInt16(directory, static_cast<std::int32_t>(spec.messages.size()));
    for (std::size_t k = 0; k < spec.messages.size(); ++k) {
        AppendInt32(directory, at.messageTexts[k]);
        // An entry takes six bytes, the position in four and the length in two, so entry k,
        // counted from 0, starts 2 + 6 * k bytes into the directory.
        AppendInt16(directory, static_cast<std::int32_t>(spec.messages[k].size()));
    }
    at.messages = file.place(directory);
    if (extended) {
        at.kore = file.place(KoreSection(spec));
        if (spec.ufoCount) at.skore = file.place(SkoreSection(spec));
        // Must stay the last section placed: Placed requires the block to end at the last byte of
        // the file.
        if (spec.leech) at.leech = file.place(LeechSection(*spec.leech));
    }

    Bytes& bytes = file.bytes();
    // The order here is the header's: entry i lands at position 1 + 4 * i, so contacts are at 5
    // and combat at 29, the two that Damaged patches by number.
    const std::int32_t positions[] = {at.ships,    at.contacts,      at.planets, at.starbases,
                                      at.messages, at.shipPositions, at.gen,     at.combat};
    for (std::size_t i = 0; i < std::size(positions); ++i) Patch32(bytes, static_cast<std::int32_t>(1 + 4 * i), positions[i]);
    // Indexes 32 to 39, right behind the eight positions; in the longer header three more
    // positions follow at 41, 45 and 49.
    for (std::size_t i = 0; i < 8; ++i) bytes[32 + i] = static_cast<std::uint8_t>(spec.signature[i]);
    if (extended) {
        Patch32(bytes, 41, at.kore);
        Patch32(bytes, 45, at.leech);
        Patch32(bytes, 49, at.skore);
    }
    return BuiltResult{bytes, at};
}

// Messages, combats and the other three counts can be chosen; the rest is fixed. Values follow
// from the index, so a test can work out what a reader should return.
ResultSpec FullResultSpec(int ships, int planets, int starbases, int messages, int combats) {
    ResultSpec spec;
    for (int i = 1; i <= ships; ++i) spec.ships.push_back(ShipRecordBytes(i, 3, "SHIP " + std::to_string(i)));
    for (int i = 1; i <= planets; ++i) spec.planets.push_back(PlanetRecordBytes(i));
    for (int i = 1; i <= starbases; ++i) spec.starbases.push_back(StarbaseRecordBytes(i));
    for (int i = 1; i <= 60; ++i) spec.contacts.push_back(ContactRecordBytes(i, 5, "FOE " + std::to_string(i)));
    for (int i = 1; i <= messages; ++i) {
        // Lengths differ from message to message: the first has 9 characters and 201 times x, 210
        // in all. The number of x's starts again at 200 with message 300.
        std::string text = "MESSAGE " + std::to_string(i) + std::string(200 + i % 300, 'x');
        Bytes shifted(text.begin(), text.end());
        // Each byte is stored 13 higher than its character, so M (77) is written as 90.
        for (auto& b : shifted) b = static_cast<std::uint8_t>(b + 13);
        spec.messages.push_back(shifted);
    }
    for (int i = 1; i <= combats; ++i) spec.combats.push_back(CombatRecordBytes(i));
    for (int i = 0; i < 999; ++i) {
        // Index 0 gives x 1000, y 2000, owner 1 and mass 50; index 998 gives 1998, 1002, 9 and
        // 1048.
        spec.shipPositions[i] = ShipPosition{static_cast<std::int16_t>(1000 + i), static_cast<std::int16_t>(2000 - i),
                                             static_cast<std::int16_t>(1 + i % 11), static_cast<std::int16_t>(50 + i)};
    }
    for (std::size_t i = 0; i < spec.minefields.size(); ++i) spec.minefields[i] = static_cast<std::uint8_t>(i * 3);
    for (std::size_t i = 0; i < spec.ionStorms.size(); ++i) spec.ionStorms[i] = static_cast<std::uint8_t>(i * 5);
    for (std::size_t i = 0; i < spec.explosions.size(); ++i) spec.explosions[i] = static_cast<std::uint8_t>(i * 7);
    spec.raceNames = RaceNamesBlock("Host");
    for (int u = 0; u < 100; ++u) {
        const Bytes ufo = UfoRecordBytes(1 + u % 15, "UFO " + std::to_string(u + 1));
        // Copies into the block as it stands, which must therefore already have its 7800 bytes;
        // the ufo at index u starts at u * 78.
        std::copy(ufo.begin(), ufo.end(), spec.ufos.begin() + u * 78);
    }
    for (int i = 1; i <= 20; ++i) spec.extraContacts.push_back(ContactRecordBytes(600 + i, 7, "EXTRA"));
    spec.ufoCount = 150;
    // Names go on from 101, since the first 100 are in the ufos block.
    for (int u = 101; u <= 150; ++u) spec.moreUfos.push_back(UfoRecordBytes(4, "MORE " + std::to_string(u)));
    Bytes leech(5000);
    for (std::size_t i = 0; i < leech.size(); ++i) leech[i] = static_cast<std::uint8_t>(i * 13 + 1);
    spec.leech = leech;
    return spec;
}

// Works on a copy, so one built file can serve for all damages. The Require calls throw when the
// file lacks the part to be damaged.
Bytes Damaged(const BuiltResult& built, Damage damage) {
    Bytes b = built.bytes;
    const ResultLayout& at = built.layout;
    // Raises the stored sum by one and leaves the records alone, so the two no longer agree if
    // they did before.
    const auto genSum = [&](int offset) { Patch32(b, at.gen + offset, Read32(b, at.gen + offset) + 1); };
    const auto shipCount = b.at(static_cast<std::size_t>(at.ships) - 1) | (b.at(static_cast<std::size_t>(at.ships)) << 8);
    switch (damage) {
        case Damage::ShipSum: genSum(128); break;
        case Damage::PlanetSum: genSum(132); break;
        case Damage::StarbaseSum: genSum(136); break;
        case Damage::TruncatedShips:
            Require(shipCount > 0, "needs ships");
            // Keeps the two count bytes and half of the record bytes. With 3 ships that is 321 / 2
            // = 160 bytes, so the cut falls 53 bytes into the second record. Whatever was placed
            // after the ships is lost too, while the header still points to it.
            b.resize(static_cast<std::size_t>(at.ships) + 1 + 107 * static_cast<std::size_t>(shipCount) / 2);
            break;
        case Damage::TruncatedMapObjects:
            Require(at.kore > 0, "needs map objects");
            // Leaves 6001 bytes of the section. The blocks before the ufos take 5482, so the cut
            // falls 519 bytes into the ufos, within the seventh.
            b.resize(static_cast<std::size_t>(at.kore) + 6000);
            break;
        case Damage::NegativeShipCount: Patch16(b, at.ships, -2); break;
        case Damage::NegativePlanetCount: Patch16(b, at.planets, -1); break;
        case Damage::NegativeMessageCount: Patch16(b, at.messages, -5); break;
        case Damage::NegativeMessageLength:
            Require(!at.messageTexts.empty(), "needs messages");
            // Skips the count and the first entry's position to reach that entry's length.
            Patch16(b, at.messages + 2 + 4, -1);
            break;
        case Damage::MessageOutsideFile: {
            Require(!at.messageTexts.empty(), "needs messages");
            const std::int32_t length = b.at(static_cast<std::size_t>(at.messages) + 5) |
                                        (b.at(static_cast<std::size_t>(at.messages) + 6) << 8);
            Require(length > 0, "needs a text");
            // Moves the first text so that just its last byte lies outside: with 1000 bytes and a
            // length of 210 the position is 792 and the text would end at 1001.
            Patch32(b, at.messages + 2, static_cast<std::int32_t>(b.size()) - length + 2);
            break;
        }
        // Position 29 holds the start of the combat section.
        case Damage::SectionOutsideFile: Patch32(b, 29, static_cast<std::int32_t>(b.size()) + 10); break;
        // Position 5 holds the start of the contacts.
        case Damage::ZeroSectionPosition: Patch32(b, 5, 0); break;
        case Damage::NegativeExtraContacts:
            Require(at.kore > 0, "needs map objects");
            // Lies right behind the tag, see KoreSection; the count is there only when the tag is
            // "1120".
            Patch32(b, at.kore + 13286, -3);
            break;
        case Damage::TruncatedMoreObjects:
            Require(at.skore > 0, "needs more objects");
            Patch16(b, at.skore, 1000);
            // Keeps the count and the 78 bytes of one record, far fewer than the count of 1000 now
            // announces.
            b.resize(static_cast<std::size_t>(at.skore) + 1 + 78);
            break;
        // Ends within the last of the eight positions, which takes the bytes 29 to 32, and before
        // the signature.
        case Damage::TooShortForHeader: b.resize(30); break;
        case Damage::TooManyPlanets: Patch16(b, at.planets, 501); break;
    }
    return b;
}

// Kept by hand: a new Damage has to be added here as well, or tests that go through this list will
// not try it.
std::vector<Damage> AllDamages() {
    return {Damage::ShipSum,           Damage::PlanetSum,           Damage::StarbaseSum,
            Damage::TruncatedShips,    Damage::TruncatedMapObjects,        Damage::NegativeShipCount,
            Damage::NegativePlanetCount, Damage::NegativeMessageCount, Damage::NegativeMessageLength,
            Damage::MessageOutsideFile, Damage::SectionOutsideFile, Damage::ZeroSectionPosition,
            Damage::NegativeExtraContacts, Damage::TruncatedMoreObjects, Damage::TooShortForHeader,
            Damage::TooManyPlanets};
}

const char* DamageName(Damage damage) {
    switch (damage) {
        case Damage::ShipSum: return "ShipSum";
        case Damage::PlanetSum: return "PlanetSum";
        case Damage::StarbaseSum: return "StarbaseSum";
        case Damage::TruncatedShips: return "TruncatedShips";
        case Damage::TruncatedMapObjects: return "TruncatedMapObjects";
        case Damage::NegativeShipCount: return "NegativeShipCount";
        case Damage::NegativePlanetCount: return "NegativePlanetCount";
        case Damage::NegativeMessageCount: return "NegativeMessageCount";
        case Damage::NegativeMessageLength: return "NegativeMessageLength";
        case Damage::MessageOutsideFile: return "MessageOutsideFile";
        case Damage::SectionOutsideFile: return "SectionOutsideFile";
        case Damage::ZeroSectionPosition: return "ZeroSectionPosition";
        case Damage::NegativeExtraContacts: return "NegativeExtraContacts";
        case Damage::TruncatedMoreObjects: return "TruncatedMoreObjects";
        case Damage::TooShortForHeader: return "TooShortForHeader";
        case Damage::TooManyPlanets: return "TooManyPlanets";
    }
    return "?";
}

// Moves or resizes the two optional sections in a copy by patching the header's positions at 45
// and 49 or the length word. The file keeps its size, so S in the case names is the same before
// and after.
Bytes Placed(const BuiltResult& built, OptionalPlace place) {
    Bytes b = built.bytes;
    const ResultLayout& at = built.layout;
    Require(at.skore > 0 && at.leech > 0, "needs both optional sections");
    const auto size = static_cast<std::int32_t>(b.size());
    const std::int32_t leechLength = Read32(b, at.leech);
    // The length word fills at.leech to at.leech + 3 and the block follows, so a block of 5000
    // bytes at 100 ends at 5103. The cases below rely on this being the end of the file.
    Require(at.leech + 3 + leechLength == size, "needs the extra block last");
    constexpr std::int32_t kSkoreAt = 49, kLeechAt = 45;
    // Writes a new length word into the old block's bytes and points the header to it; whatever
    // follows the word there serves as the content.
    const auto leechAt = [&](std::int32_t position, std::int32_t length) {
        Patch32(b, kLeechAt, position);
        Patch32(b, position, length);
    };
    switch (place) {
        case OptionalPlace::SkoreAtZero: Patch32(b, kSkoreAt, 0); break;
        case OptionalPlace::SkoreAtMinus5: Patch32(b, kSkoreAt, -5); break;
        // Only the last byte of the file is left at this position, too little for the two-byte
        // count.
        case OptionalPlace::SkoreAtFileLength: Patch32(b, kSkoreAt, size); break;
        case OptionalPlace::SkoreBeyondFile: Patch32(b, kSkoreAt, size + 1000); break;
        case OptionalPlace::SkoreAtLastTwoBytes:
            Patch32(b, kSkoreAt, size - 1);
            // The count just fits. At 90 it stays below the 100 ufos of the map objects section,
            // so by the counting of FullResultSpec no further records are due.
            Patch16(b, size - 1, 90);
            break;
        case OptionalPlace::LeechAtZero: Patch32(b, kLeechAt, 0); break;
        case OptionalPlace::LeechAtMinus1: Patch32(b, kLeechAt, -1); break;
        case OptionalPlace::LeechAtFileLength: Patch32(b, kLeechAt, size); break;
        case OptionalPlace::LeechBeyondFile: Patch32(b, kLeechAt, size + 1000); break;
        // Leaves three bytes for a length word of four.
        case OptionalPlace::LeechLengthWordCut: Patch32(b, kLeechAt, size - 2); break;
        // The word takes S - 4 to S - 1 and the single byte is S, so the block fits to the byte.
        // AllOptionalPlaces still expects it to be passed over, in contrast to the next case,
        // which starts one byte earlier.
        case OptionalPlace::LeechOneByteAtSMinus4: leechAt(size - 4, 1); break;
        case OptionalPlace::LeechTwoBytesAtSMinus5: leechAt(size - 5, 2); break;
        case OptionalPlace::LeechOneBytePastTheEnd: Patch32(b, at.leech, leechLength + 1); break;
        case OptionalPlace::LeechHugeLength: Patch32(b, at.leech, 0x7FFFFFFF); break;
        case OptionalPlace::LeechZeroLength: Patch32(b, at.leech, 0); break;
        case OptionalPlace::LeechNegativeLength: Patch32(b, at.leech, -1); break;
        // Nothing to patch, since the check above has already established this form.
        case OptionalPlace::LeechEndingAtLastByte: break;
    }
    return b;
}

// The first flag belongs to the skore section and the second to the leech section: a case that
// patches one of them leaves the other's flag true. The cases at S - 4 and S - 5 mark the border
// between a block that is passed over and one that counts.
std::vector<OptionalPlaceCase> AllOptionalPlaces() {
    return {
        {OptionalPlace::SkoreAtZero, false, true},
        {OptionalPlace::SkoreAtMinus5, false, true},
        {OptionalPlace::SkoreAtFileLength, false, true},
        {OptionalPlace::SkoreBeyondFile, false, true},
        {OptionalPlace::SkoreAtLastTwoBytes, true, true},
        {OptionalPlace::LeechAtZero, true, false},
        {OptionalPlace::LeechAtMinus1, true, false},
        {OptionalPlace::LeechAtFileLength, true, false},
        {OptionalPlace::LeechBeyondFile, true, false},
        {OptionalPlace::LeechLengthWordCut, true, false},
        {OptionalPlace::LeechOneByteAtSMinus4, true, false},
        {OptionalPlace::LeechTwoBytesAtSMinus5, true, true},
        {OptionalPlace::LeechOneBytePastTheEnd, true, false},
        {OptionalPlace::LeechHugeLength, true, false},
        {OptionalPlace::LeechZeroLength, true, false},
        {OptionalPlace::LeechNegativeLength, true, false},
        {OptionalPlace::LeechEndingAtLastByte, true, true},
    };
}

// With no default in the switch, a compiler can warn about a case without a name; a value outside
// the enum gives "?".
const char* OptionalPlaceName(OptionalPlace place) {
    switch (place) {
        case OptionalPlace::SkoreAtZero: return "SkoreAtZero";
        case OptionalPlace::SkoreAtMinus5: return "SkoreAtMinus5";
        case OptionalPlace::SkoreAtFileLength: return "SkoreAtFileLength";
        case OptionalPlace::SkoreBeyondFile: return "SkoreBeyondFile";
        case OptionalPlace::SkoreAtLastTwoBytes: return "SkoreAtLastTwoBytes";
        case OptionalPlace::LeechAtZero: return "LeechAtZero";
        case OptionalPlace::LeechAtMinus1: return "LeechAtMinus1";
        case OptionalPlace::LeechAtFileLength: return "LeechAtFileLength";
        case OptionalPlace::LeechBeyondFile: return "LeechBeyondFile";
        case OptionalPlace::LeechLengthWordCut: return "LeechLengthWordCut";
        case OptionalPlace::LeechOneByteAtSMinus4: return "LeechOneByteAtSMinus4";
        case OptionalPlace::LeechTwoBytesAtSMinus5: return "LeechTwoBytesAtSMinus5";
        case OptionalPlace::LeechOneBytePastTheEnd: return "LeechOneBytePastTheEnd";
        case OptionalPlace::LeechHugeLength: return "LeechHugeLength";
        case OptionalPlace::LeechZeroLength: return "LeechZeroLength";
        case OptionalPlace::LeechNegativeLength: return "LeechNegativeLength";
        case OptionalPlace::LeechEndingAtLastByte: return "LeechEndingAtLastByte";
    }
    return "?";
}

}  // namespace vk::test
