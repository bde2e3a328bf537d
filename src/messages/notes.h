// Planet and ship notes as the two note windows load and save them: a planet
// note is two lines of 100 characters, a ship note 200 characters, in the
// race's notes file. Only planets 1..500 and ships 1..999 have notes; any
// other id loads an empty note and saves nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/files.h"

namespace vk {

inline constexpr std::size_t kPlanetNoteLineLength = 100;
inline constexpr int kNotePlanetLast = 500;
inline constexpr int kNoteShipLast = 999;

struct PlanetNote {
    std::string line1;  // trailing blanks removed
    std::string line2;
    bool operator==(const PlanetNote&) const = default;
};

PlanetNote LoadPlanetNote(const RandomAccessFile& notes, int planetId);
std::string LoadShipNote(const RandomAccessFile& notes, int shipId);

// Saves a note cut or blank-padded to its fields. A file shorter than the
// note's place is first extended with blanks from its end, so no byte that
// is there is written over but the note's own. Gives whether the note holds
// anything but blanks, or nothing when nothing was saved (an id out of
// range, a file that is not open or refused the write).
std::optional<bool> SavePlanetNote(RandomAccessFile& notes, int planetId, std::string_view line1, std::string_view line2);
std::optional<bool> SaveShipNote(RandomAccessFile& notes, int shipId, std::string_view text);

// Sets planet id's mark in the 500-character planet note index ("X" or ".").
void MarkPlanetNote(std::string& noteIndex, int planetId, bool hasNote);

// Window captions: "Planet: <name> ( 12 )" and "Ship: ID  7".
std::string PlanetNoteCaption(std::string_view planetName, int planetId);
std::string ShipNoteCaption(int shipId);

// The id typed into a note window's number box: the box's whole number
// (rounded as every number box reads it) when it lies in 1..last, nothing
// for any other text.
std::optional<int> ParseNoteId(std::string_view text, int last);
// The id a note window opens on: its tag as a whole number when the tag is
// not empty and not 0, else the current object.
int NoteIdFromTag(std::string_view tag, int current);

}  // namespace vk
