// Feeds arbitrary bytes to the note readers as a notes file: the bytes as
// the whole file, and the same bytes laid at the place of a ship note the
// input's first bytes choose. Every note read is 200 characters (none for an
// id out of range), the planet note index marks exactly the planets that
// have a note, and the note windows' readers and captions stay within their
// fields.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "messages/notes.h"
#include "store/files.h"
#include "store/notes_auto.h"
#include "support/temp_dir.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The notes file every input is written to, in a folder of its own.
const std::filesystem::path& NotesPath() {
    static const vk::test::TempDir folder;
    static const std::filesystem::path path = folder / "NOTES1.DAT";
    return path;
}

void CheckNotes(const vk::RandomAccessFile& file, int pickedShip) {
    const std::string index = vk::BuildNoteIndex(file);
    Require(index.size() == 500);
    for (const int planet : {1, 2, 250, 499, 500}) {
        Require((index[static_cast<std::size_t>(planet - 1)] == 'X') == (vk::HasNote(file, vk::kNoteKindPlanet, planet) == 1));
        const vk::PlanetNote note = vk::LoadPlanetNote(file, planet);
        Require(note.line1.size() <= vk::kNoteSize && note.line2.size() <= vk::kNoteSize);
    }
    for (const int ship : {1, 500, 501, 999, pickedShip}) {
        Require(vk::ReadNote(file, vk::kNoteKindShip, ship).size() == vk::kNoteSize);
        Require(vk::LoadShipNote(file, ship).size() <= vk::kNoteSize);
    }
    for (const int outside : {-1, 0, 1000, 32767}) {
        Require(vk::ReadNote(file, vk::kNoteKindShip, outside).empty());
        Require(vk::HasNote(file, vk::kNoteKindShip, outside) == 0);
    }
    Require(vk::ReadNote(file, vk::kNoteKindPlanet, 501).empty());
    Require(vk::ReadNote(file, 3, 1).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const int pickedShip = size >= 2 ? 1 + (data[0] << 8 | data[1]) % 999 : 1;

    vk::test::WriteFile(NotesPath(), input);
    vk::RandomAccessFile whole;
    Require(whole.openForReading(NotesPath()));
    CheckNotes(whole, pickedShip);
    whole.close();

    vk::test::WriteFile(NotesPath(), std::string_view{});
    vk::RandomAccessFile placed;
    Require(placed.open(NotesPath()));
    Require(placed.write(*vk::NotePosition(vk::kNoteKindShip, pickedShip), input) || size == 0);
    CheckNotes(placed, pickedShip);

    const std::string text(input.begin(), input.end());
    if (const auto id = vk::ParseNoteId(text, 999)) Require(*id >= 1 && *id <= 999);
    (void)vk::NoteIdFromTag(text, 7);
    Require(vk::ShipNoteCaption(pickedShip).find(std::to_string(pickedShip)) != std::string::npos);
    return 0;
}
