// The program-wide session values every subsystem reads: the folders in use,
// the current game slot and race, the turn being played.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vk {

struct Session {
    std::filesystem::path programFolder;  // ProgramFolder: specification files, pictures, GAMESTAT.DAT, SNOOKER.DAT
    std::filesystem::path gameFolder;     // GameFolder: the current slot's work folder (KRWORK<n>)
    std::filesystem::path pictureFolder;  // PictureFolder: the bitmaps ("bmp" or "bmp<n>")
    int currentSlot = 0;                  // CurrentSlot, 1..8; 0 = none
    int race = 0;                         // the loaded race, 1..11; 0 = none
    std::string resultTimestamp;          // ResultTimestamp, 18 characters
    int currentTurnNumber = 0;            // CurrentTurnNumber
};

// The one session of the program.
Session& CurrentSession();

// The loaded race: the player whose turn is being played.
inline std::int16_t CurrentPlayer() { return static_cast<std::int16_t>(CurrentSession().race); }

}  // namespace vk
