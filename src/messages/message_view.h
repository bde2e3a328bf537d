// What the message reader shows beside a message's text: the picture and
// sound its category calls for, the kind of object it is about, and the
// buttons that jump to that object.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "messages/message_directory.h"
#include "store/map_objects.h"
#include "store/race_kinds.h"
#include "store/race_tables.h"

namespace vk {

// The object a message is about (also the chart's object kinds).
enum class MessageObjectKind : std::int16_t {
    None = 0, Ship = 1, Planet = 2, Starbase = 3, Minefield = 4, IonStorm = 5, Explosion = 6,
};

// Where the pictures and sounds lie and whether they may be used.
struct MessageMediaSettings {
    std::filesystem::path pictureFolder;
    std::filesystem::path programFolder;  // sounds lie in its "wav" folder
    bool numberedPictures = true;         // NoBitmapsOption off
    bool sounds = false;                  // SoundSwitch on
    int currentPlayer = 0;
    RaceKindTable raceKinds{};
};

// A message's picture, sound and object kind. Paths are set only for files
// that exist and may be used.
struct MessageMedia {
    MessageObjectKind objectKind = MessageObjectKind::None;
    std::filesystem::path picture;
    std::filesystem::path sound;
    bool waitForSound = false;  // a numbered picture's sound plays to its end
};

// The numbered picture of a race kind 1..11; nothing for any other kind.
std::optional<int> RacePictureNumber(int raceKind);

// The picture file names, built only from whole numbers 0..999 (nothing for
// any other number): "qrx" + n + ".bmp" and "kraux" + three digits + ".bmp"
// with their sounds "qrx" + n + ".wav" and "kraux" + three digits + ".wav".
std::optional<std::string> NumberedPictureName(int n);
std::optional<std::string> NumberedSoundName(int n);
std::optional<std::string> OwnPictureName(int objectNumber);
std::optional<std::string> OwnSoundName(int objectNumber);

// Picture, sound and object kind of a shown message of `category`. A
// message without a valid header has none of them.
MessageMedia ChooseMessageMedia(int category, const MessageHeader& header, const MessageMediaSettings& settings);

// The jump buttons a shown message offers.
struct JumpButtons {
    bool ship = false;
    bool planet = false;
    bool starbase = false;
    bool chart = false;
    bool operator==(const JumpButtons&) const = default;
};
JumpButtons ChooseJumpButtons(MessageObjectKind kind, int objectNumber, int currentPlayer, const RaceTables& tables,
                              const MapObjects& objects);

}  // namespace vk
