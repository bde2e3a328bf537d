/*
 * Turns a race's two files into the option and colour tables of the running program, and back into
 * bytes when the race is left. Loading unpacks fixed 1-based positions and then applies range
 * checks; saving packs the tables and rewrites the start of each file. LoadColorStep has to run
 * before LoadPreferenceStep: it marks both files as not read yet, and each step then replaces its
 * own mark with the outcome. SavePreferenceFiles obeys those marks and leaves a file with a
 * non-empty one alone.
 */
#include "store/preferences.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "store/config.h"
#include "store/files.h"
#include "store/notify.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk {
namespace {

constexpr std::size_t kEmptyPreferencesSize = 10;  // a file this short takes the defaults
constexpr std::size_t kColorNamesStart = 501;
// Sixteen names of 40 characters from 501 end at 1140, so race 1 lies at 1141 and race 11 at 1151.
constexpr std::size_t kRaceColorsBefore = 1140;      // race r at 1140 + r
// Ship 1 lies at 1156 and ship 999 at 2154, the last byte of the file.
constexpr std::size_t kHullMemoryStart = 1156;      // after the colour block: planet colours, names, race colours, reserved
constexpr int kPlanets = 500;
constexpr int kShips = 999;
constexpr int kRaces = 11;

// Field access at 1-based positions of the preference file, whole 692 bytes.
struct PrefReader {
    std::span<const std::uint8_t> data;
    void i16(std::size_t pos, std::int16_t& value) const { value = GetInt16(data, pos); }
    void i32(std::size_t pos, std::int32_t& value) const { value = GetInt32(data, pos); }
};

struct PrefWriter {
    std::span<std::uint8_t> data;
    void i16(std::size_t pos, std::int16_t value) const { PutInt16(data, pos, value); }
    void i32(std::size_t pos, std::int32_t value) const { PutInt32(data, pos, value); }
};

// Every field of the preference file at its position. Positions 493..692
// are reserved and stay zero.
template <class IO, class Prefs, class Marker>
void PreferenceFields(const IO& io, Prefs& p, Marker& marker) {
    // One list serves both directions: PrefReader assigns to the fields and PrefWriter stores
    // them, so the load and save layouts cannot drift apart.
    io.i16(1, p.SoundSwitch);
    io.i16(3, p.MidiSwitch);
    for (int s = 1; s < kWindowSlotCount; ++s) {
        auto& slot = p.WindowPlacement[s];
        // Slot 1 starts at 5 and slot 23 at 357, whose 16 bytes end at 372, right before the next
        // field.
        const std::size_t base = 5 + static_cast<std::size_t>(s - 1) * 16;
        io.i32(base, slot.Left);
        io.i32(base + 4, slot.Top);
        io.i32(base + 8, slot.Width);
        io.i32(base + 12, slot.Height);
    }
    io.i16(373, p.GraphicsServerSpeed);
    io.i16(375, p.ToolBarOrientation);
    io.i16(377, p.ToolBarOnTopOption);
    io.i16(379, p.ChartPanelSwitches);
    io.i16(381, p.ReservedWord);
    for (int i = 1; i <= 6; ++i) io.i16(383 + static_cast<std::size_t>(i - 1) * 2, p.WindowScalePercents[i]);
    io.i16(395, p.DarkWindowsOption);
    io.i16(397, p.FleetShipNames);
    io.i16(399, p.FleetHullNames);
    io.i16(401, p.FleetLargeText);
    io.i16(403, p.FleetWindowState);
    for (int s = 1; s < kWindowSlotCount; ++s) {
        // States are stored apart from the geometry: slot 1 at 405, slot 23 at 449.
        io.i16(405 + static_cast<std::size_t>(s - 1) * 2, p.WindowPlacement[s].State);
    }
    io.i16(451, p.NoBitmapsOption);
    io.i16(453, p.LastPlanetShown);
    io.i16(455, p.LastShipShown);
    io.i16(457, p.FillMinefieldsOption);
    io.i16(459, p.ShipMapMinesOption);
    io.i16(461, p.RightClickCentreOption);
    io.i16(463, p.TranslateLettersOption);
    io.i32(465, p.ChartCentreX);
    io.i32(469, p.ChartCentreY);
    io.i16(473, p.PopupHelpOption);
    io.i16(475, p.ChartPanelNormalSize);
    io.i16(477, p.AutoExitOption);
    // The marker is no option, so it travels in a variable of its own: the writer supplies the
    // constant, the reader hands the stored value back for testing.
    io.i32(479, marker);
    io.i32(483, p.MapSizeAdjustX);
    io.i32(487, p.MapSizeAdjustY);
    io.i16(491, p.TransportSafetyOption);
}

void SetDefaults(Preferences& p) {
    p.SoundSwitch = -1;
    p.MidiSwitch = -1;
    p.GraphicsServerSpeed = 1;
    p.RightClickCentreOption = -1;
    p.TranslateLettersOption = -1;
    p.ShipMapMinesOption = -1;
    p.TransportSafetyOption = 1;
}

template <class T>
bool Within(T value, T low, T high) {
    return value >= low && value <= high;
}

void KeepNormalOrMaximised(std::int16_t& state) {
    // A stored minimised state becomes normal as well.
    if (state != kWindowNormal && state != kWindowMaximised) state = kWindowNormal;
}

void CheckChartCentre(std::int32_t& coordinate) {
    // Each axis is judged alone: 499 in one becomes 2000 while a valid value in the other stays.
    if (!Within(coordinate, 500, 4500)) coordinate = 2000;
}

// A place past either limit loses both coordinates, while a negative coordinate is cleared alone.
// With limits 14860 and 11020, a place of 15000, 300 becomes 0, 0, but -50, 300 becomes 0, 300.
// One size outside 10..2000000 zeroes both sizes.
void CheckSlotGeometry(WindowSlot& slot, std::int32_t maxLeft, std::int32_t maxTop) {
    if (!(slot.Left <= maxLeft && slot.Top <= maxTop)) slot.Left = slot.Top = 0;
    if (slot.Left < 0) slot.Left = 0;
    if (slot.Top < 0) slot.Top = 0;
    if (!Within(slot.Width, 10, 2000000)) slot.Width = slot.Height = 0;
    if (!Within(slot.Height, 10, 2000000)) slot.Width = slot.Height = 0;
}

// Rewrites the start of a file unless it is read-only; the names of the
// files that could not be written are collected for one warning.
void Rewrite(const std::filesystem::path& folder, const std::string& name, Bytes bytes,
             std::vector<std::string>& notWritten) {
    const auto path = ResolveFile(folder, name);
    // The permission test comes first, so a file that may not be written never reaches the
    // rewrite. Either failure only adds the name, and the caller gives the warning.
    if (!MayWriteFile(path) || !RewriteFileStart(path, std::move(bytes))) notWritten.push_back(name);
}

PreferenceWindowHooks& WindowHooks() {
    static PreferenceWindowHooks hooks;
    return hooks;
}

// 1024 x 768 pixels at 15 twips each, which is 15360 x 11520.
constexpr ScreenTwips kFallbackScreen{1024 * 15, 768 * 15};

// True when nothing at all stands at `path` (a dangling link is something).
bool NothingAt(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling one reports itself. A status that
    // cannot be determined yields another type than not_found, and the answer is then false.
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found;
}

// Keeps why a file of the race could not be read, and says it once.
void NoteUnread(std::string& kept, std::string problem) {
    // An empty problem is stored too, which is what clears the "not read yet" mark. Storing comes
    // before the warning, so the mark is already right while the message is shown.
    kept = std::move(problem);
    if (!kept.empty()) ShowWarning(UnreadPreferenceFileText(kept));
}

}  // namespace

// --- options ---------------------------------------------------------------

Preferences& CurrentPreferences() {
    static Preferences prefs;
    return prefs;
}

std::string PreferencesFileName(int race) { return "PREF" + std::to_string(race) + ".DAT"; }

Bytes PackPreferences(const Preferences& prefs) {
    Preferences stored = prefs;
    // The option is held as -1 in memory but stored as kNoBitmapsStored. The change is made in a
    // copy, so the live options keep their form.
    stored.NoBitmapsOption = prefs.NoBitmapsOption != 0 ? kNoBitmapsStored : 0;
    std::int32_t marker = kMapAdjustMarker;
    Bytes b(kPreferencesFileSize, 0);
    PreferenceFields(PrefWriter{b}, stored, marker);
    return b;
}

void ReadPreferenceBytes(Preferences& prefs, std::span<const std::uint8_t> file) {
    // This also covers the zero-length file that LoadPreferences has just created.
    if (file.size() <= kEmptyPreferencesSize) {
        SetDefaults(prefs);
        return;
    }
    // Fields past the end of a short file read as 0, so that nothing of the
    // race loaded before survives in them.
    Bytes whole(kPreferencesFileSize, 0);
    // The smaller size limits the copy: bytes after 692 are ignored, and a shorter file leaves
    // zeros at its end.
    std::copy_n(file.begin(), std::min(file.size(), whole.size()), whole.begin());
    std::int32_t marker = 0;
    PreferenceFields(PrefReader{whole}, prefs, marker);
    // The two adjustments count only beside the right marker. A file that ends before position 479
    // reads the marker as 0 and so gets no adjustment.
    if (marker != kMapAdjustMarker) prefs.MapSizeAdjustX = prefs.MapSizeAdjustY = 0;
}

void CheckPreferences(Preferences& p) {
    if (p.ChartPanelNormalSize != 0 && p.ChartPanelNormalSize != 1) p.ChartPanelNormalSize = 1;
    CheckChartCentre(p.ChartCentreX);
    CheckChartCentre(p.ChartCentreY);
    if (p.TranslateLettersOption != 0) p.TranslateLettersOption = -1;
    // This converts the stored form to the memory form and is not repeatable: a value that is
    // already -1 does not match kNoBitmapsStored and becomes 0.
    p.NoBitmapsOption = p.NoBitmapsOption == kNoBitmapsStored ? -1 : 0;
    KeepNormalOrMaximised(p.FleetWindowState);
    for (int s = 1; s < kWindowSlotCount; ++s) KeepNormalOrMaximised(p.WindowPlacement[s].State);
    if (!Within<std::int16_t>(p.GraphicsServerSpeed, 1, 1000)) p.GraphicsServerSpeed = 1;
    // This moves to the nearest bound, so 0 gives 1 and 9 gives 6; the speed above instead falls
    // back to 1 from either side.
    p.ReservedWord = std::clamp<std::int16_t>(p.ReservedWord, 1, 6);
    p.ToolBarOrientation = std::clamp<std::int16_t>(p.ToolBarOrientation, 0, 1);
    for (int i = 1; i <= 6; ++i) {
        // Out of range means 100, not the nearest bound: 59 becomes 100, as does the 0 read from a
        // short file.
        if (!Within<std::int16_t>(p.WindowScalePercents[i], 60, 200)) p.WindowScalePercents[i] = 100;
    }
}

void CheckWindowGeometry(WindowPlacementTable& slots, std::int32_t maxLeft, std::int32_t maxTop) {
    for (int s = 1; s < kWindowSlotCount; ++s) CheckSlotGeometry(slots[s], maxLeft, maxTop);
}

WindowSlot FitToArea(WindowSlot slot, const ScreenArea& area) {
    if (area.width <= 0 || area.height <= 0) return slot;
    // Sizes are cut before the place is set, because std::clamp needs an upper bound no smaller
    // than the lower one.
    slot.Width = std::min(slot.Width, area.width);
    slot.Height = std::min(slot.Height, area.height);
    // In an area from 0 with width 1000, a window 400 wide at 800 moves to 600. The max with 0
    // keeps a negative width from pushing the bound beyond the area.
    slot.Left = std::clamp(slot.Left, area.left, area.left + area.width - std::max(slot.Width, 0));
    slot.Top = std::clamp(slot.Top, area.top, area.top + area.height - std::max(slot.Height, 0));
    return slot;
}

std::string LoadPreferences(Preferences& prefs, const std::filesystem::path& gameFolder, int race, ScreenTwips screen) {
    Bytes data;
    std::string problem;
    {
        // Only read here; a missing file is created empty where the folder allows.
        const auto path = ResolveFile(gameFolder, PreferencesFileName(race));
        RandomAccessFile file;
        if (!file.openForReading(path)) {
            // If the creation fails, the problem stays empty, so the defaults apply without a
            // warning.
            if (NothingAt(path)) file.open(path, true);
            else problem = file.problem();
        }
        // A file far larger than any preference file is no preference file:
        // it is neither taken nor, on leaving, cut to the record's size.
        if (file.isOpen() && static_cast<std::uintmax_t>(file.size()) > kDataFileReadLimit)
            problem = WholeFileProblem(path, kDataFileReadLimit);
        // A file with a problem is not read at all, so its data stays empty and the next step sets
        // the defaults. Otherwise at most 692 bytes are taken, and a negative size counts as 0.
        if (file.isOpen() && problem.empty()) {
            const auto held = static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0));
            data = file.read(1, std::min(held, kPreferencesFileSize));
        }
    }
    ReadPreferenceBytes(prefs, data);
    // The checks run on the defaults path too, since fields that SetDefaults does not touch still
    // hold earlier values.
    CheckPreferences(prefs);
    CheckWindowGeometry(prefs.WindowPlacement, screen.width - 500, screen.height - 500);
    return problem;
}

PreferenceWindowHooks SetPreferenceWindowHooks(PreferenceWindowHooks hooks) {
    // The previous hooks go back to the caller, who can install them again later.
    return std::exchange(WindowHooks(), std::move(hooks));
}

UnreadPreferenceFiles& CurrentUnreadPreferenceFiles() {
    static UnreadPreferenceFiles unread;
    return unread;
}

std::string UnreadPreferenceFileText(const std::string& problem) {
    return problem + ".\rThe defaults stand in for it in this race, and it is left as it is.";
}

void LoadPreferenceStep() {
    const Session& session = CurrentSession();
    const PreferenceWindowHooks& hooks = WindowHooks();
    Preferences& prefs = CurrentPreferences();
    // Each hook is tested before use, because calling an empty std::function throws.
    const ScreenTwips screen = hooks.screenSize ? hooks.screenSize() : kFallbackScreen;
    NoteUnread(CurrentUnreadPreferenceFiles().preferences, LoadPreferences(prefs, session.gameFolder, session.race, screen));
    // The windows are updated after an unread file as well, and then receive the defaults.
    if (hooks.applyToWindows) hooks.applyToWindows(prefs);
}

// --- colours ---------------------------------------------------------------

RaceColors& CurrentRaceColors() {
    static RaceColors colors;
    return colors;
}

std::string ColorFileName(int race) { return "Color" + std::to_string(race) + ".DAT"; }

std::string DefaultColorName(int c) { return PadText("Color  " + std::to_string(c), kColorNameLength); }

// A missing file and an empty one differ: without a file the race colours become 12, with 10 for
// the own race, while an empty file gives 0 for every race. The range checks at the end apply to
// both.
RaceColors ReadColorBytes(const std::optional<Bytes>& file, int race) {
    RaceColors colors;
    if (file) {
        Bytes block(kColorFileSize, 0);
        std::copy_n(file->begin(), std::min(file->size(), block.size()), block.begin());
        for (int i = 1; i <= kPlanets; ++i) colors.PlanetColors[i] = GetByte(block, i);
        for (int c = 0; c < kColorNameCount; ++c) {
            colors.ColorNameTable[c] = GetText(block, kColorNamesStart + kColorNameLength * c, kColorNameLength);
        }
        for (int r = 1; r <= kRaces; ++r) colors.RaceColorTable[r] = GetByte(block, kRaceColorsBefore + r);
        for (int i = 1; i <= kShips; ++i) colors.ShipHullMemory[i] = GetByte(block, kHullMemoryStart + i - 1);
    } else {
        for (int r = 1; r <= kRaces; ++r) colors.RaceColorTable[r] = 12;
        if (Within(race, 1, kRaces)) colors.RaceColorTable[race] = 10;
        for (int c = 0; c < kColorNameCount; ++c) colors.ColorNameTable[c] = DefaultColorName(c);
    }
    for (int r = 1; r <= kRaces; ++r) {
        // A race colour of 200 falls back to 12, whereas a planet colour of 200 is clamped to 15
        // below.
        if (!Within<std::int16_t>(colors.RaceColorTable[r], 0, 15)) colors.RaceColorTable[r] = 12;
    }
    for (int i = 1; i <= kPlanets; ++i) colors.PlanetColors[i] = std::clamp<std::int16_t>(colors.PlanetColors[i], 0, 15);
    return colors;
}

std::string LoadColors(RaceColors& colors, const std::filesystem::path& gameFolder, int race) {
    const FileRead read = ReadFileChecked(ResolveFile(gameFolder, ColorFileName(race)), kDataFileReadLimit);
    // The whole table is replaced, so no hull memory of the race before carries over.
    colors = ReadColorBytes(read.bytes, race);
    return read.problem();
}

Bytes PackColors(RaceColors& colors) {
    Bytes b(kColorFileSize, 0);
    for (int i = 1; i <= kPlanets; ++i) {
        // Clamping comes before the cast to a byte, which would otherwise turn 300 into 44.
        colors.PlanetColors[i] = std::clamp<std::int16_t>(colors.PlanetColors[i], 0, 15);
        PutByte(b, i, static_cast<std::uint8_t>(colors.PlanetColors[i]));
    }
    for (int c = 0; c < kColorNameCount; ++c) {
        PutText(b, kColorNamesStart + kColorNameLength * c, kColorNameLength, colors.ColorNameTable[c]);
    }
    for (int r = 1; r <= kRaces; ++r) PutByte(b, kRaceColorsBefore + r, static_cast<std::uint8_t>(colors.RaceColorTable[r]));
    for (int i = 1; i <= kShips; ++i) PutByte(b, kHullMemoryStart + i - 1, colors.ShipHullMemory[i]);
    return b;
}

bool LoadColorStep() {
    const Session& session = CurrentSession();
    UnreadPreferenceFiles& unread = CurrentUnreadPreferenceFiles();
    const std::string notReadYet = "not read yet";
    // Both marks are set before any reading, and the preference mark stays until
    // LoadPreferenceStep replaces it.
    unread = {notReadYet, notReadYet};
    NoteUnread(unread.colors, LoadColors(CurrentRaceColors(), session.gameFolder, session.race));
    return unread.colors.empty();
}

// --- leaving a race ----------------------------------------------------------

bool SavePreferenceFiles(Preferences& prefs, RaceColors& colors, const std::filesystem::path& gameFolder,
                         int race, std::int16_t& raceLoaded, const UnreadPreferenceFiles& unread) {
    // The sum skips owner 0 and stops after race 11, so entry 12 does not count. The default
    // colours add up to 10 * 12 + 10 = 130.
    const int colorSum = std::accumulate(colors.RaceColorTable.begin() + 1, colors.RaceColorTable.begin() + 1 + kRaces, 0);
    // Returning here leaves raceLoaded as it was. Race colours that are all 0, as from an empty
    // colour file, end here.
    if (raceLoaded != 1 || colorSum <= 0) return false;
    // Cleared before the writing, so a second call writes nothing, even one made while the warning
    // is up or after a failed write.
    raceLoaded = 0;
    std::vector<std::string> notWritten;
    if (unread.preferences.empty()) Rewrite(gameFolder, PreferencesFileName(race), PackPreferences(prefs), notWritten);
    if (unread.colors.empty()) Rewrite(gameFolder, ColorFileName(race), PackColors(colors), notWritten);
    if (!notWritten.empty()) ShowWarning(CannotWriteText(notWritten));
    return notWritten.empty() && unread.preferences.empty() && unread.colors.empty();
}

void SavePrefsAndCloseFiles() {
    const Session& session = CurrentSession();
    // A session race outside 1..11 has no files to save, but the record files are still closed
    // below.
    if (session.race >= 1 && session.race <= kRaces) {
        SavePreferenceFiles(CurrentPreferences(), CurrentRaceColors(), session.gameFolder, session.race,
                            CurrentRaceTables().raceLoaded, CurrentUnreadPreferenceFiles());
    }
    CurrentRecords().slots.closeAll();
}

}  // namespace vk
