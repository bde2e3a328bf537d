/*
 * Builds the files of one race's folder for a turn: ships, planets, bases, control sums, the
 * general file and outgoing messages. The fixture functions return raw records that a test can
 * alter through the Set functions, whose offsets count from 0, while the Put functions beneath
 * them count from 1. RaceFolderFixture::write then wraps the records in files and computes the
 * control sums from them at that moment, so changes made before it are covered by the sums.
 */
#include "support/turn_fixture.h"

#include "support/temp_dir.h"

namespace vk::test {
namespace {

std::string Name(const char* stem, int race, const char* ext) { return stem + std::to_string(race) + ext; }

// A sum takes four bytes from `pos`, so the file grows with zeros when a record's place lies
// beyond its present end.
void PutSum(Bytes& contrl, std::size_t pos, const Bytes& record) {
    if (contrl.size() < pos + 3) contrl.resize(pos + 3, 0);
    PutInt32(contrl, pos, static_cast<std::int32_t>(ByteSum(record)));
}

}  // namespace

void SetInt16At(Bytes& record, std::size_t offset, int value) { PutInt16(record, offset + 1, value); }
void SetInt32At(Bytes& record, std::size_t offset, std::int32_t value) { PutInt32(record, offset + 1, value); }
void SetTextAt(Bytes& record, std::size_t offset, std::size_t length, const std::string& text) {
    PutText(record, offset + 1, length, text);
}

// The id must stay at offset 0, because write reads it from there to place the ship's control sum.
// The words at 13 and 15 depend on the id, so that ships differ: ship 7 has 1007 and 1993.
Bytes FixtureShip(int id, int owner) {
    Bytes r(107, 0);
    SetInt16At(r, 0, id);
    SetInt16At(r, 2, owner);
    SetTextAt(r, 4, 3, "abc");
    SetInt16At(r, 7, 5);
    SetInt16At(r, 13, 1000 + id);
    SetInt16At(r, 15, 2000 - id);
    SetInt16At(r, 19, 15);
    SetInt16At(r, 41, 100);
    SetTextAt(r, 45, 20, "SHIP " + std::to_string(id));
    SetInt16At(r, 65, 50);
    return r;
}

// Here the owner comes first and the id second, the reverse of ships and bases; write therefore
// reads a planet's id at position 3.
Bytes FixturePlanet(int id, int owner) {
    Bytes r(85, 0);
    SetInt16At(r, 0, owner);
    SetInt16At(r, 2, id);
    SetTextAt(r, 4, 3, "pfc");
    SetInt16At(r, 7, 20);
    SetInt16At(r, 9, 30);
    SetInt32At(r, 29, 5000 + id);
    SetInt32At(r, 37, 700);
    SetInt16At(r, 65, 7);
    return r;
}

Bytes FixtureBase(int id, int owner) {
    Bytes r(156, 0);
    SetInt16At(r, 0, id);
    SetInt16At(r, 2, owner);
    SetInt16At(r, 4, 10);
    // Sets the four words at offsets 8, 10, 12 and 14 to 1.
    for (std::size_t w = 4; w <= 7; ++w) SetInt16At(r, 2 * w, 1);
    return r;
}

Bytes OutgoingMessageFile(const std::vector<FixtureMessage>& messages, int shift) {
    Bytes file(20 + 616 * messages.size(), 0);  // record k spans 616 bytes from (k - 1) * 616 + 21
    PutInt16(file, 1, static_cast<int>(messages.size()));
    for (std::size_t k = 0; k < messages.size(); ++k) {
        const FixtureMessage& m = messages[k];
        // Within a record the flag is at 21, the recipients at 22 to 33, the length word at 34 and
        // the text at 36 to 635. Byte 636 stays 0, and the next record's flag follows at 637.
        const std::size_t b = k * 616;
        PutByte(file, b + 21, m.live ? '1' : '0');
        PutText(file, b + 22, 12, m.recipients);
        // The length is written as the test gives it and is not derived from the text, so the two
        // can disagree.
        PutInt16(file, b + 34, m.lengthField);
        const std::string text = PadText(m.text, 600);
        for (std::size_t i = 0; i < 600; ++i) {
            // The shift applies to the padding blanks too, and sums above 255 are held at 255. The
            // cast to unsigned char keeps bytes over 127 from counting as negative.
            const int code = static_cast<unsigned char>(text[i]) + shift;
            PutByte(file, b + 36 + i, static_cast<std::uint8_t>(code > 255 ? 255 : code));
        }
    }
    return file;
}

// A 16-bit count, the records and a 10-byte signature; an empty list still gives a file of 12
// bytes.
Bytes RecordFile(const std::vector<Bytes>& records, const std::string& signature) {
    Bytes file(2, 0);
    PutInt16(file, 1, static_cast<int>(records.size()));
    for (const auto& r : records) file.insert(file.end(), r.begin(), r.end());
    const std::string sig = PadText(signature, 10);
    file.insert(file.end(), sig.begin(), sig.end());
    return file;
}

Bytes RaceFolderFixture::genFile() const {
    Bytes gen(157, 0);
    PutText(gen, 1, 18, timestamp);
    PutInt16(gen, 107, race);
    PutText(gen, 109, 10, "HALFAHALFA");
    PutText(gen, 119, 10, "HALFBHALFB");
    if (newPassword) {
        PutInt16(gen, 142, 13);
        // At most ten characters are stored, at 144 to 153, so a long password cannot reach the
        // turn number at 154. A shorter one leaves zeros after it.
        for (std::size_t i = 0; i < 10 && i < newPassword->size(); ++i) {
            PutByte(gen, 144 + i, static_cast<std::uint8_t>((*newPassword)[i]));
        }
    }
    PutInt16(gen, 154, turnNumber);
    PutInt16(gen, 156, checkWord);
    return gen;
}

// The folder must already exist, as nothing here creates it.
void RaceFolderFixture::write(const std::filesystem::path& folder) const {
    const auto pick = [](const std::vector<Bytes>& received, const std::vector<Bytes>& current) {
        // An empty received list means the same as the current one, so a .DIS file without records
        // needs both lists empty.
        return received.empty() ? current : received;
    };
    WriteFile(folder / Name("SHIP", race, ".DAT"), RecordFile(ships, "DATSIGNATR"));
    WriteFile(folder / Name("SHIP", race, ".DIS"), RecordFile(pick(receivedShips, ships)));
    WriteFile(folder / Name("PDATA", race, ".DAT"), RecordFile(planets, "DATSIGNATR"));
    WriteFile(folder / Name("PDATA", race, ".DIS"), RecordFile(pick(receivedPlanets, planets)));
    WriteFile(folder / Name("BDATA", race, ".DAT"), RecordFile(bases, "DATSIGNATR"));
    WriteFile(folder / Name("BDATA", race, ".DIS"), RecordFile(pick(receivedBases, bases)));

    Bytes contrl(6002, 0);
    for (const auto& s : ships) {
        const int id = GetInt16(s, 1);
        // Ships up to 500 take bytes 1 to 2000, planets start at 2001 and bases at 4001. Higher
        // ship ids go after all of these: ship 501 lands at 4 * 501 + 5997 = 8001, which makes the
        // file longer than its initial 6002 bytes. The sums cover the current records, not the
        // received ones.
        PutSum(contrl, id <= 500 ? 4 * id - 3 : 4 * id + 5997, s);
    }
    for (const auto& p : planets) PutSum(contrl, 4 * GetInt16(p, 3) + 1997, p);
    for (const auto& b : bases) PutSum(contrl, 4 * GetInt16(b, 1) + 3997, b);
    WriteFile(folder / Name("CONTRL", race, ".DAT"), contrl);
    WriteFile(folder / Name("GEN", race, ".DAT"), genFile());
    WriteFile(folder / Name("MESS35", race, ".DAT"), OutgoingMessageFile(messages, messageShift));
}

}  // namespace vk::test
