/*
 * Loads and saves planet and ship notes as fixed-size, blank-padded records of an open notes file.
 * Loading reads a record and trims its trailing blanks. Saving pads the text, fills a file that is
 * too short up to the record's place, writes the record and tells whether it holds text. The other
 * functions serve the note windows with captions, the planet index mark and ids taken from a
 * number box or a tag.
 */
#include "messages/notes.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "store/number_text.h"
#include "store/notes_auto.h"

namespace vk {
namespace {

std::string WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

bool HoldsText(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' '; });
}

// Blanks from the file's end up to `pos` - 1, so a note written further on
// leaves no gap of zeros and nothing already there is written over.
bool ExtendWithBlanks(RandomAccessFile& file, std::size_t pos) {
    const std::int64_t size = file.size();
    if (size < 0) return false;
    const auto end = static_cast<std::size_t>(size);
    // Positions are 1-based, so a file of pos - 1 bytes already ends where the note begins. With
    // 150 bytes and pos 401, 250 blanks go to positions 151..400.
    if (end + 1 >= pos) return true;
    return file.write(end + 1, Bytes(pos - 1 - end, ' '));
}

std::optional<bool> SaveNote(RandomAccessFile& notes, int kind, int id, const std::string& text) {
    const auto pos = NotePosition(kind, id);
    if (!pos || !notes.isWritable()) return std::nullopt;
    // The blanks must go in first: once the note is written, the file's size no longer shows where
    // the gap began.
    if (!ExtendWithBlanks(notes, *pos) || !WriteNote(notes, kind, id, text)) return std::nullopt;
    return HoldsText(PadText(text, kNoteSize));
}

}  // namespace

PlanetNote LoadPlanetNote(const RandomAccessFile& notes, int planetId) {
    if (!notes.isOpen()) return {};
    const std::string record = ReadNote(notes, kNoteKindPlanet, planetId);
    // A record under 100 bytes would make the second substr throw, so a short record counts as an
    // empty note.
    if (record.size() < kNoteSize) return {};
    return {WithoutTrailingBlanks(std::string_view(record).substr(0, kPlanetNoteLineLength)),
            WithoutTrailingBlanks(std::string_view(record).substr(kPlanetNoteLineLength))};
}

std::string LoadShipNote(const RandomAccessFile& notes, int shipId) {
    if (!notes.isOpen()) return {};
    return WithoutTrailingBlanks(ReadNote(notes, kNoteKindShip, shipId));
}

std::optional<bool> SavePlanetNote(RandomAccessFile& notes, int planetId, std::string_view line1, std::string_view line2) {
    return SaveNote(notes, kNoteKindPlanet, planetId,
                    PadText(line1, kPlanetNoteLineLength) + PadText(line2, kPlanetNoteLineLength));
}

std::optional<bool> SaveShipNote(RandomAccessFile& notes, int shipId, std::string_view text) {
    return SaveNote(notes, kNoteKindShip, shipId, PadText(text, kNoteSize));
}

void MarkPlanetNote(std::string& noteIndex, int planetId, bool hasNote) {
    // Planet 1 has its mark at index 0; an id beyond the string's own length changes nothing.
    if (planetId < 1 || static_cast<std::size_t>(planetId) > noteIndex.size()) return;
    noteIndex[static_cast<std::size_t>(planetId - 1)] = hasNote ? 'X' : '.';
}

std::string PlanetNoteCaption(std::string_view planetName, int planetId) {
    return "Planet: " + std::string(planetName) + " (" + StrForm(planetId) + " )";
}

std::string ShipNoteCaption(int shipId) { return "Ship: ID " + StrForm(shipId); }

std::optional<int> ParseNoteId(std::string_view text, int last) {
    const auto value = WholeNumberInBox(text);
    if (!value || *value < 1 || *value > last) return std::nullopt;
    return static_cast<int>(*value);
}

// The whole tag must be a number: "12a" or " 12" gives `current`, while "-5" is returned as it
// stands.
int NoteIdFromTag(std::string_view tag, int current) {
    int value = 0;
    const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), value);
    if (tag.empty() || error != std::errc{} || end != tag.data() + tag.size() || value == 0) return current;
    return value;
}

}  // namespace vk
