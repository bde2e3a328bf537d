/*
 * Chooses which picture, sound and jump buttons go with a message. ChooseMessageMedia looks up the
 * category in ViewOfCategory, then follows its picture rule, using the header's sender or object
 * number where the rule depends on the message. File names are built from numbers and then checked
 * on disk, so an absent file leaves an empty path. ChooseJumpButtons works from an object kind and
 * number, and offers a button only when the race tables or map objects support it. Nothing here
 * keeps state between calls.
 */
#include "messages/message_view.h"

#include <array>
#include <system_error>

#include "store/files.h"

namespace vk {
namespace {

// Indexed by race kind 1 to 11; entry 0 only fills the place so that no subtraction is needed.
constexpr std::array<int, 12> kRacePictures{0, 22, 44, 53, 70, 75, 91, 95, 116, 127, 139, 150};
// Indexed by sender 1 to 9, for which the header's sender character stands for a native race
// instead of a player; entry 0 is not used.
constexpr std::array<const char*, 10> kNativePictures{
    "", "nrhuman", "nrbov", "nrliz", "nrav", "nramor", "nrin", "nramph", "nrgymp", "nrsil"};
// The sender index that ParseMessageHeader gives for 'C'. In the native rule it selects the
// current player's own race picture.
constexpr int kOwnRaceSender = 12;

// What a category shows when its header is valid: a fixed picture number,
// or one of the pictures that depend on the message.
enum class PictureRule { None, Numbered, Race, Native, Own };

struct CategoryView {
    PictureRule rule = PictureRule::None;
    int picture = 0;
    MessageObjectKind kind = MessageObjectKind::None;
};

// The picture number matters only for the Numbered rule. The object kind is independent of the
// picture: category 3 has no picture but still refers to a ship.
CategoryView ViewOfCategory(int category, int currentPlayer) {
    using K = MessageObjectKind;
    using R = PictureRule;
    switch (category) {
    case 1: return {R::Race, 0, K::None};
    case 3: return {R::None, 0, K::Ship};
    case 5: return {R::Numbered, 205, K::None};
    case 6: return {R::Native, 0, K::Planet};
    // The object number is taken as a ship's for player 5 and as a planet's for everyone else.
    case 7: return {R::Numbered, 210, currentPlayer == 5 ? K::Ship : K::Planet};
    case 8: return {R::Numbered, 211, K::Planet};
    case 9: case 10: return {R::Numbered, 212, K::Minefield};
    case 11: return {R::Numbered, 207, K::Explosion};
    case 12: case 13: return {R::Numbered, 8, K::Ship};
    case 14: return {R::Numbered, 208, K::IonStorm};
    case 15: return {R::Numbered, 206, K::Ship};
    case 16: return {R::Numbered, 23, K::Starbase};
    case 17: return {R::Numbered, 8, K::Planet};
    case 18: return {R::Numbered, 209, K::Planet};
    case 19: return {R::Numbered, 210, K::None};
    case 20: return {R::Own, 0, K::None};
    // Categories 2, 4 and 21, and 0 for a message without a category, have neither picture nor
    // object.
    default: return {};
    }
}

// Three digits are the limit because ThreeDigits keeps only the last three: 1000 would turn into
// "000" and name another object's file.
bool InNameRange(int n) { return n >= 0 && n <= 999; }

std::string ThreeDigits(int n) {
    const std::string s = "000" + std::to_string(n);
    return s.substr(s.size() - 3);
}

// The file when it exists as a regular file (names matched without regard to case).
std::filesystem::path ExistingFile(const std::filesystem::path& folder, const std::optional<std::string>& name) {
    // A number out of range arrives here as a missing name and ends as an empty path, the same as
    // a file that is not there.
    if (!name) return {};
    const std::filesystem::path path = ResolveFile(folder, *name);
    std::error_code ec;
    // The error_code form does not throw when the file system reports an error; the file then
    // counts as absent.
    return std::filesystem::is_regular_file(path, ec) ? path : std::filesystem::path{};
}

std::filesystem::path SoundFolder(const MessageMediaSettings& s) { return ResolveFile(s.programFolder, "wav"); }

void UseNumberedPicture(MessageMedia& media, int picture, const MessageMediaSettings& s) {
    // 0 is how callers say that there is no picture, and then waitForSound stays unset too.
    if (picture <= 0) return;
    if (s.numberedPictures) media.picture = ExistingFile(s.pictureFolder, NumberedPictureName(picture));
    // Picture and sound have separate switches, so a sound can be chosen while numbered pictures
    // are off.
    if (s.sounds) media.sound = ExistingFile(SoundFolder(s), NumberedSoundName(picture));
    // Set even when sounds are off or no sound file exists, so it does not show that media.sound
    // holds a path.
    media.waitForSound = true;
}

// Gives nothing under the native rule for senders 0, 10 and 11, which the caller turns into
// picture 0 and so into no media.
std::optional<int> NumberedPictureOfSender(PictureRule rule, int sender, const MessageMediaSettings& s) {
    if (rule == PictureRule::Race) return RacePictureNumber(RaceKindIn(s.raceKinds, static_cast<std::int16_t>(sender)));
    if (rule == PictureRule::Native && sender == kOwnRaceSender) {
        return RacePictureNumber(RaceKindIn(s.raceKinds, static_cast<std::int16_t>(s.currentPlayer)));
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> RacePictureNumber(int raceKind) {
    // Rejects kinds outside the table before indexing. Kind 3, for example, gives picture 53.
    if (raceKind < 1 || raceKind > 11) return std::nullopt;
    return kRacePictures[static_cast<std::size_t>(raceKind)];
}

std::optional<std::string> NumberedPictureName(int n) {
    if (!InNameRange(n)) return std::nullopt;
    // The number is not padded here: 8 gives "qrx8.bmp", while an own picture 8 is "kraux008.bmp".
    return "qrx" + std::to_string(n) + ".bmp";
}

std::optional<std::string> NumberedSoundName(int n) {
    if (!InNameRange(n)) return std::nullopt;
    return "qrx" + std::to_string(n) + ".wav";
}

std::optional<std::string> OwnPictureName(int objectNumber) {
    if (!InNameRange(objectNumber)) return std::nullopt;
    return "kraux" + ThreeDigits(objectNumber) + ".bmp";
}

std::optional<std::string> OwnSoundName(int objectNumber) {
    if (!InNameRange(objectNumber)) return std::nullopt;
    return "kraux" + ThreeDigits(objectNumber) + ".wav";
}

MessageMedia ChooseMessageMedia(int category, const MessageHeader& header, const MessageMediaSettings& s) {
    MessageMedia media;
    // The sender and object number mean nothing without a valid header, so the media stays empty
    // and names no object.
    if (!header.valid) return media;
    const CategoryView view = ViewOfCategory(category, s.currentPlayer);
    // Set before the rules run, so the object is known even when no picture or sound file is
    // found.
    media.objectKind = view.kind;
    switch (view.rule) {
    case PictureRule::None:
        break;
    case PictureRule::Numbered:
        UseNumberedPicture(media, view.picture, s);
        break;
    case PictureRule::Race:
        UseNumberedPicture(media, NumberedPictureOfSender(view.rule, header.senderIndex, s).value_or(0), s);
        break;
    case PictureRule::Native:
        // The range check also guards the index into kNativePictures. These pictures do not depend
        // on the numberedPictures switch, and they bring no sound.
        if (header.senderIndex >= 1 && header.senderIndex <= 9) {
            media.picture = ExistingFile(s.pictureFolder, std::string(kNativePictures[static_cast<std::size_t>(header.senderIndex)]) + ".bmp");
        } else {
            UseNumberedPicture(media, NumberedPictureOfSender(view.rule, header.senderIndex, s).value_or(0), s);
        }
        break;
    case PictureRule::Own:
        // Uses the object number from the header as the file number: 7 looks for "kraux007.bmp".
        // Unlike numbered pictures, this leaves waitForSound unset.
        media.picture = ExistingFile(s.pictureFolder, OwnPictureName(header.objectNumber));
        if (s.sounds) media.sound = ExistingFile(SoundFolder(s), OwnSoundName(header.objectNumber));
        break;
    }
    return media;
}

JumpButtons ChooseJumpButtons(MessageObjectKind kind, int n, int currentPlayer, const RaceTables& tables,
                              const MapObjects& objects) {
    JumpButtons b;
    // Objects are numbered from 1, and ParseMessageHeader gives 0 when the header holds no number.
    if (n < 1) return b;
    // Requiring a current player above 0 keeps an object with owner 0 from counting as the
    // player's own when no player is set.
    const auto own = [currentPlayer](std::int16_t owner) { return currentPlayer > 0 && owner == currentPlayer; };
    switch (kind) {
    case MessageObjectKind::Ship:
        // The id must pass this test before it is used as an index into the table; the planet and
        // starbase cases follow the same order.
        if (!IsShipId(n)) break;
        b.ship = own(tables.ships[static_cast<std::size_t>(n)].Owner);
        // A ship of any owner can be shown on the chart, but an entry with owner 0 cannot.
        b.chart = tables.ships[static_cast<std::size_t>(n)].Owner > 0;
        break;
    case MessageObjectKind::Planet:
        if (!IsPlanetId(n)) break;
        b.planet = own(tables.planets[static_cast<std::size_t>(n)].Owner);
        // A planet needs no owner to be shown on the chart, unlike a ship.
        b.chart = true;
        break;
    case MessageObjectKind::Starbase: {
        // A starbase goes by the number of its planet, so the planet table is used.
        if (!IsPlanetId(n)) break;
        const PlanetEntry& p = tables.planets[static_cast<std::size_t>(n)];
        // Owning the planet is not enough: without a base record the player gets only the chart
        // button.
        b.starbase = own(p.Owner) && p.BaseRecordIndex >= 1;
        b.chart = true;
        break;
    }
    case MessageObjectKind::Minefield:
        // The limit stands first so that && stops before an index past the end; storms and
        // explosions are guarded likewise. An owner above 0 marks a minefield in use, as Voltage
        // does for a storm and X for an explosion.
        b.chart = n <= kMaxMinefields && objects.minefields[static_cast<std::size_t>(n)].Owner > 0;
        break;
    case MessageObjectKind::IonStorm:
        b.chart = n <= kMaxIonStorms && objects.ionStorms[static_cast<std::size_t>(n)].Voltage > 0;
        break;
    case MessageObjectKind::Explosion:
        b.chart = n <= kMaxExplosions && objects.explosions[static_cast<std::size_t>(n)].X > 0;
        break;
    case MessageObjectKind::None:
        break;
    }
    return b;
}

}  // namespace vk
