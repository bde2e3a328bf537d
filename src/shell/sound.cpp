#include "shell/sound.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>

#include "store/bytes.h"
#include "store/files.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::size_t kExePathPlusLength = 8;  // "EXEPATH+"

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Upper(text.substr(0, prefix.size())) == prefix;
}

bool IsComment(std::string_view line) { return line.front() == '\'' || StartsWithNoCase(line, "REM"); }

// A name written with Windows separators, for this file system.
std::string WithSlashes(std::string_view name) {
    std::string converted(name);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted;
}

// What a used line puts into its slot.
SlotEntry EntryOfLine(std::string_view line, const std::string& folder) {
    if (Upper(line) == "EXEPATH") return {folder, 1};
    if (line.size() > kExePathPlusLength + 1 && StartsWithNoCase(line, "EXEPATH+")) {
        std::string_view rest = line.substr(kExePathPlusLength);
        if (rest.front() == '\\' || rest.front() == '/') rest.remove_prefix(1);
        return {folder + WithSlashes(rest), 1};
    }
    if (Upper(line) == "NONE") return {};
    return {std::string(line), 1};
}

// A slot's file name as a path to play: a relative name lies in the program
// folder; the file's own name is matched without regard to case.
std::string PlayablePath(const std::string& name) {
    std::filesystem::path path(WithSlashes(Trim(name)));
    if (path.empty()) return {};
    if (path.is_relative()) path = CurrentSession().programFolder / path;
    if (!path.has_filename()) return path.string();
    return ResolveFile(path.parent_path(), path.filename().string()).string();
}

// Fills a slot table from its file in the program folder; an absent file is
// created empty. A file that cannot be read whole within the data-file limit
// (an odd entry, one without permission, one far too large) is named in a
// warning and the table stays as it is.
void LoadSlotFile(std::span<SlotEntry> table, const std::filesystem::path& programFolder, const char* name,
                  SlotFileLimit limit, const char* what) {
    const auto path = ResolveFile(programFolder, name);
    const FileRead read = ReadFileChecked(path, kDataFileReadLimit);
    if (read.missing) {
        RandomAccessFile().open(path, true);
        return;
    }
    if (!read.bytes) {
        ShowWarning(SlotFileProblemText(read.error, what));
        return;
    }
    FillSlotTable(table, *read.bytes, programFolder, limit);
}

}  // namespace

std::string SlotFileProblemText(const std::string& problem, const std::string& what) {
    return problem + ".\rThe program goes on without its " + what + ".";
}

std::string FolderWithSeparator(const std::filesystem::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

namespace {

constexpr std::size_t kChunkHead = 8;

// Where the chunks of a chunked sound file begin and how their lengths are
// written: a WAVE file (RIFF, little-endian lengths) or an AIFF or AIFF-C
// file (FORM, big-endian lengths), and the tag of its format chunk.
struct ChunkLayout {
    std::size_t first = 0;
    bool bigEndian = false;
    std::string_view formatTag;
};

bool TagIs(std::span<const std::uint8_t> file, std::size_t at, std::string_view tag) {
    return file.size() >= at + tag.size() &&
           std::equal(tag.begin(), tag.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

// A WAVE file is a RIFF file of the form "WAVE", or the form alone without
// the RIFF head (which the sound library reads as well).
std::optional<ChunkLayout> WaveLayout(std::span<const std::uint8_t> file) {
    constexpr std::size_t kRiffHead = 12, kFormHead = 4;
    if (TagIs(file, 0, "RIFF") && TagIs(file, 8, "WAVE")) return ChunkLayout{kRiffHead, false, "fmt "};
    if (TagIs(file, 0, "WAVE")) return ChunkLayout{kFormHead, false, "fmt "};
    return std::nullopt;
}

// Any FORM file is taken for AIFF by the sound library's music loader, which
// then looks at the form's name; every FORM file is looked into here.
std::optional<ChunkLayout> AiffLayout(std::span<const std::uint8_t> file) {
    constexpr std::size_t kFormHead = 12;
    if (TagIs(file, 0, "FORM")) return ChunkLayout{kFormHead, true, "COMM"};
    return std::nullopt;
}

std::uint32_t StatedLength(std::span<const std::uint8_t> file, std::size_t at, bool bigEndian) {
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint8_t byte = file[at + 4 + (bigEndian ? i : 3 - i)];
        length = (length << 8) | byte;
    }
    return length;
}

// Calls `visit(at, stated, length)` for each chunk, in order, until it
// returns false: the chunk's head lies at 0-based `at`, it states `stated`
// bytes and the file holds `length` of them. With `padded`, an odd-length
// chunk is followed by a pad byte, as the formats have it; without, the
// next chunk follows at once, as the sound library's music loader reads.
template <class Visit>
void VisitChunks(std::span<const std::uint8_t> file, const ChunkLayout& layout, bool padded, Visit visit) {
    std::size_t at = layout.first;
    while (at <= file.size() && file.size() - at >= kChunkHead) {
        const std::uint32_t stated = StatedLength(file, at, layout.bigEndian);
        const std::size_t length = std::min<std::size_t>(stated, file.size() - at - kChunkHead);
        if (!visit(at, stated, length)) return;
        at += kChunkHead + length;
        if (padded && length % 2 == 1 && at < file.size()) ++at;
    }
}

// The channel count of a format chunk whose head lies at `at`, as the sound
// library reads it: two bytes after the format code in a WAVE file (nothing
// when the chunk is cut before them: the library refuses a chunk short of
// its 16 bytes); the first two bytes of an AIFF chunk, read on past the
// chunk's end, a byte the file lacks read as zero.
std::optional<int> FormatChannels(std::span<const std::uint8_t> file, std::size_t at, std::size_t length,
                                  bool bigEndian) {
    const std::size_t body = at + kChunkHead;
    if (!bigEndian) {
        constexpr std::size_t kChannelsEnd = 4;
        if (length < kChannelsEnd) return std::nullopt;
        return file[body + 2] | (file[body + 3] << 8);
    }
    const auto byteAt = [&](std::size_t i) { return i < file.size() ? int{file[i]} : 0; };
    return (byteAt(body) << 8) | byteAt(body + 1);
}

}  // namespace

void CutWaveChunksToFile(std::span<std::uint8_t> file) {
    const auto layout = WaveLayout(file);
    if (!layout) return;
    VisitChunks(file, *layout, true, [&](std::size_t at, std::uint32_t stated, std::size_t length) {
        if (length < stated) PutInt32(file, at + 5, static_cast<std::int32_t>(length));
        return true;
    });
}

bool MusicChannelCountUnplayable(std::span<const std::uint8_t> file) {
    constexpr int kMostChannels = 255;
    auto layout = WaveLayout(file);
    if (!layout) layout = AiffLayout(file);
    if (!layout) return false;
    bool unplayable = false;
    for (const bool padded : {false, true}) {
        VisitChunks(file, *layout, padded, [&](std::size_t at, std::uint32_t, std::size_t length) {
            if (!TagIs(file, at, layout->formatTag)) return true;
            const std::optional<int> channels = FormatChannels(file, at, length, layout->bigEndian);
            if (channels && (*channels < 1 || *channels > kMostChannels)) unplayable = true;
            return !unplayable;
        });
    }
    return unplayable;
}

void FillSlotTable(std::span<SlotEntry> table, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& programFolder, SlotFileLimit limit) {
    const std::string folder = FolderWithSeparator(programFolder);
    std::string line;
    int count = 0;
    for (const std::uint8_t byte : bytes) {
        if (byte > 32) {
            line.push_back(static_cast<char>(byte));
            continue;
        }
        if (byte != kCarriageReturn) continue;
        const std::string done = std::exchange(line, {});
        if (done.size() <= 3 || IsComment(done)) continue;
        ++count;
        if (count >= limit.stopAt && !limit.storeLast) return;
        if (static_cast<std::size_t>(count) < table.size()) table[static_cast<std::size_t>(count)] = EntryOfLine(done, folder);
        if (count >= limit.stopAt) return;
    }
}

SoundState& Sound() {
    static SoundState state;
    return state;
}

void SetHelpFile(const std::filesystem::path& programFolder) {
    Sound().HelpFile = ResolveFile(programFolder, kHelpFileName);
}

void LoadSoundConfig(const std::filesystem::path& programFolder) {
    LoadSlotFile(Sound().Sounds, programFolder, kSoundSlotFile, kSoundSlotLimit, "sound effects");
    LoadSlotFile(Sound().Music, programFolder, kMidiSlotFile, kMidiSlotLimit, "music");
}

void ProgramStartUpChecks(const std::filesystem::path& programFolder) {
    SetHelpFile(programFolder);
    LoadSoundConfig(programFolder);
    StartUpChecks();
}

void PlaySoundSlot(int slot, bool wait) {
    if (slot < 0 || slot >= kSoundSlotCount) return;
    const SlotEntry& entry = Sound().Sounds[static_cast<std::size_t>(slot)];
    if (entry.Enabled != 1 || CurrentPreferences().SoundSwitch != -1 || !Sound().Audio) return;
    Sound().Audio->PlayEffect(PlayablePath(entry.FileName), wait);
}

void PlaySoundEffectWait(int slot) { PlaySoundSlot(slot, true); }

void InstallSoundHook() {
    NotifyHooks hooks = SetNotifyHooks({});
    hooks.soundEffect = [](int slot) { PlaySoundSlot(slot, false); };
    SetNotifyHooks(std::move(hooks));
}

void PlayMidi(int slot) {
    AudioOutput* audio = Sound().Audio;
    if (!audio) return;
    if (slot == 0) {
        audio->StopMusic();
        return;
    }
    if (slot < 1 || slot >= kMidiSlotCount || CurrentPreferences().MidiSwitch != -1) return;
    const SlotEntry& entry = Sound().Music[static_cast<std::size_t>(slot)];
    if (entry.Enabled == 1) audio->StartMusic(PlayablePath(entry.FileName));
}

void SyncHelp() {
    if (Sound().Help) Sound().Help->Sync(Sound().HelpFile);
    PumpEvents();
}

void ShowHelpCommand(std::int32_t command, std::int32_t data) {
    HelpViewer* help = Sound().Help;
    if (!help) return;
    const auto& file = Sound().HelpFile;
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
        help->ReportMissing(file);
        return;
    }
    SyncHelp();
    help->Command(file, command, data);
}

void ShowHelpContents(std::int32_t topic) { ShowHelpCommand(kHelpShowContents, topic); }

}  // namespace vk
