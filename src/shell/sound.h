// Sound effects, music and help: the sound and music slot tables filled from
// KRSOUND.INI and KRMIDI.INI, the switches that gate playing, and the help
// requests. The playing itself and the help viewer are behind two small
// interfaces that the window layer implements (SDL2_mixer, the desktop's
// file viewer) and tests replace with recording fakes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vk {

inline constexpr const char* kSoundSlotFile = "KRSOUND.INI";
inline constexpr const char* kMidiSlotFile = "KRMIDI.INI";
inline constexpr const char* kHelpFileName = "qrxhelp.chm";

inline constexpr int kSoundSlotCount = 101;  // slots 0..100; 1..99 can hold a sound
inline constexpr int kMidiSlotCount = 41;    // slots 0..40; 0 stops the music

// One slot: the file to play (the whole name, however long) and whether the
// slot has one (1) or stays silent (0).
struct SlotEntry {
    std::string FileName;
    std::int16_t Enabled = 0;
    bool operator==(const SlotEntry&) const = default;
};

using SoundSlotTable = std::array<SlotEntry, kSoundSlotCount>;
using MidiSlotTable = std::array<SlotEntry, kMidiSlotCount>;

// How a slot file stops: KRSOUND.INI stops when the count of used lines
// reaches 100 without storing the hundredth; KRMIDI.INI stores the fortieth
// and then stops.
struct SlotFileLimit {
    int stopAt;
    bool storeLast;
};
inline constexpr SlotFileLimit kSoundSlotLimit{100, false};
inline constexpr SlotFileLimit kMidiSlotLimit{40, true};

// Fills `table` from a slot file's bytes: bytes above 32 make up a line, a
// carriage return ends it, everything else is dropped; lines of 3 characters
// or fewer and comments ("'" or "REM") use no slot; "EXEPATH" and
// "EXEPATH+name" name files in the program folder; "NONE" uses a slot and
// leaves it silent; a last line without a carriage return is not used.
void FillSlotTable(std::span<SlotEntry> table, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& programFolder, SlotFileLimit limit);

// The warning for a slot file that cannot be read: its problem (one line
// naming it) and what the program goes on without ("music").
std::string SlotFileProblemText(const std::string& problem, const std::string& what);

// The program folder as the slot files name it: its path with one trailing
// separator.
std::string FolderWithSeparator(const std::filesystem::path& folder);

// Cuts each chunk length of a WAVE file (a RIFF file of the form "WAVE", or
// the form without the RIFF head) to the bytes that follow the chunk's
// head; the sound's bytes stay as they are, and any other file is left
// alone. The sound library's loader asks for a chunk's stated length in
// memory before it reads the chunk: a file of a hundred bytes stating
// gigabytes would take gigabytes.
void CutWaveChunksToFile(std::span<std::uint8_t> file);

// Whether a music file states a channel count outside 1..255 in any of its
// format chunks: the "fmt " chunks of a WAVE file, the "COMM" chunks of an
// AIFF or AIFF-C file (any FORM file). The sound library keeps the count in
// one byte and its music player divides by it (256 channels read as none,
// and the program would end on the spot), so such a file is not played.
// Every format chunk counts, whichever of several the library takes, and
// the chunks are walked both with and without the pad byte after an odd
// length. False for any other file: the library's other music decoders take
// no channel count they cannot play.
bool MusicChannelCountUnplayable(std::span<const std::uint8_t> file);

// --- playing and help, behind the window layer's interfaces -----------------

// Plays sound files and music. The real one stands on SDL2_mixer.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays a sound file, replacing a sound still playing; with `wait`, returns
    // when it has ended. A missing or unreadable file plays nothing.
    virtual void PlayEffect(const std::string& file, bool wait) = 0;
    // Opens a music file and plays it when the device can.
    virtual void StartMusic(const std::string& file) = 0;
    // Stops and closes the music.
    virtual void StopMusic() = 0;
};

// Shows the help file. The real one opens it with the desktop's viewer.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // The synchronise request that precedes every help request.
    virtual void Sync(const std::filesystem::path& helpFile) = 0;
    // One request: command 1 shows the contents at topic `data`.
    virtual void Command(const std::filesystem::path& helpFile, std::int32_t command, std::int32_t data) = 0;
    // The help file is not there.
    virtual void ReportMissing(const std::filesystem::path& helpFile) = 0;
};

// The sound, music and help state of the program.
struct SoundState {
    SoundSlotTable Sounds{};
    MidiSlotTable Music{};
    std::filesystem::path HelpFile;   // set by the start-up checks
    AudioOutput* Audio = nullptr;     // not owned; nullptr = silent
    HelpViewer* Help = nullptr;       // not owned; nullptr = no viewer
};

SoundState& Sound();

// The start-up steps of the sound and help: names the help file, then loads
// both slot files from the program folder (an absent file is created empty;
// one that cannot be read whole within the data-file limit is named in a
// warning, and its table stays empty).
void SetHelpFile(const std::filesystem::path& programFolder);
void LoadSoundConfig(const std::filesystem::path& programFolder);
// The whole start-up checks: help file, slot files, then the data store's
// checks of the specification files and the names.
void ProgramStartUpChecks(const std::filesystem::path& programFolder);

// Sound slot 0..100, gated by SoundSwitch. PlaySoundEffect (store/notify.h)
// reaches PlaySoundSlot without waiting once InstallSoundHook has run.
void PlaySoundSlot(int slot, bool wait);
void PlaySoundEffectWait(int slot);
void InstallSoundHook();
// Music slot 1..40 starts the slot's music when MidiSwitch is on; 0 stops the
// music whatever the switch.
void PlayMidi(int slot);

// Help: the synchronise request, then the command; a missing help file is
// reported instead.
void SyncHelp();
void ShowHelpCommand(std::int32_t command, std::int32_t data);
void ShowHelpContents(std::int32_t topic);

// The topic numbers the windows pass with their help requests.
namespace HelpTopic {
inline constexpr std::int32_t Race = 60;        // frmRace, frmbutbar
inline constexpr std::int32_t RacePick = 149;   // frmRacePick
inline constexpr std::int32_t GameList = 68;    // frmGLIST, frmFPath
inline constexpr std::int32_t Fcode = 30;       // frmFcode
inline constexpr std::int32_t MakeShip = 2;     // frmMakeShip, frmMakeHull
inline constexpr std::int32_t MakeEng = 4;      // frmMakeEng
inline constexpr std::int32_t MakeWeap = 27;    // frmMakeWeap
inline constexpr std::int32_t MakeTorp = 123;   // frmMakeTorp
inline constexpr std::int32_t LoadTorp = 9;     // frmLoadTorp
inline constexpr std::int32_t Build = 10;       // frmBuild
inline constexpr std::int32_t Planet = 12;      // frmPlanet
inline constexpr std::int32_t Survey = 23;      // frmSurvey
inline constexpr std::int32_t Sbase = 66;       // frmSbase
inline constexpr std::int32_t Ship = 67;        // frmShip
inline constexpr std::int32_t Transfer = 84;    // frmPlotMineral, frmJettison, frmSTrans, frmPTrans
}  // namespace HelpTopic

inline constexpr std::int32_t kHelpShowContents = 1;

}  // namespace vk
