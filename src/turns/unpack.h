// The result unpacker: turns one race's result file into the race's data
// files in the game's work folder, with its running log.
//
// The whole result is read and checked first and every output file is built
// in memory; the files are then written to temporary files and renamed into
// place together. A damaged result, one whose game status names another
// player, or one the race could not load or answer with a turn (a ship,
// planet or starbase numbered outside its table or given twice, a contact
// beyond the ship table, messages larger than the message file may be)
// changes nothing: the log says why, the result file stays and INIT.TMP
// keeps its flag. More contacts than the race keeps are unpacked all the
// same, how many are beyond its 500 named in the log. Before the first
// rename the run checks that it can finish (every target replaceable, INIT.TMP
// writable, the result deletable).
// Only after every file is in place is INIT.TMP set and then the result file
// deleted, as steps of one commit (StagedFiles): a run ended on the way is
// undone or finished by the next, so the result is never gone while the
// race is not counted as unpacked.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "store/bytes.h"
#include "turns/result_file.h"

namespace vk {

// --- the log ------------------------------------------------------------------

// The last twelve log lines, each exactly 60 characters; a longer line is cut
// to its first 50. Kept for the whole run of the program.
class UnpackLogLines {
public:
    static constexpr int kLines = 12;
    static constexpr std::size_t kWidth = 60;
    static constexpr std::size_t kCutWidth = 50;

    void add(std::string_view line);
    int count() const { return count_; }
    const std::string& line(int index) const { return lines_[static_cast<std::size_t>(index)]; }  // 0-based
    // Lines 1..count, each followed by CR LF: the text of the log window.
    std::string text() const;

private:
    std::array<std::string, kLines> lines_;
    int count_ = 0;
};

// The log window, reached through hooks that the window installs: show it
// (not modal) and show the log's text in it at once.
struct UnpackWindowHooks {
    std::function<void()> show;
    std::function<void(const std::string& text)> showLog;
};

// Installs the hooks (empty members do nothing); returns the previous set.
UnpackWindowHooks SetUnpackWindowHooks(UnpackWindowHooks hooks);

// --- one unpack ---------------------------------------------------------------

struct UnpackRequest {
    std::filesystem::path resultFolder;
    std::filesystem::path dataFolder;
    int race = 0;                 // 1..11
    bool raceNamesSwitch = true;  // copy the result's race names into RACE.NM
};

enum class UnpackStatus {
    Unpacked,            // every file written, the result file deleted, INIT.TMP set
    UnpackedByOtherRun,  // the result was there, and another run, waited for, unpacked it; nothing changed
    NoResultFile,        // INIT.TMP flag set to 0
    Damaged,             // nothing changed
    WriteFailed,         // a file could not be read back, written or replaced; nothing changed
    FolderBusy,          // another run kept a folder busy through the wait; nothing read or changed
};

struct UnpackOutcome {
    UnpackStatus status = UnpackStatus::Damaged;
    std::string reason;                    // one line, for anything but Unpacked
    std::string notice;                    // for a refused result: what it holds, in a sentence for the player
    std::optional<std::int16_t> turnNumber;  // the GEN section's, once read
    std::optional<std::int16_t> subVersion;  // extended results
    std::optional<std::int16_t> ufoCount;    // usable SKORE sections

    bool ok() const { return status == UnpackStatus::Unpacked || status == UnpackStatus::UnpackedByOtherRun; }
};

using UnpackLogSink = std::function<void(const std::string& line)>;

// Unpacks one race: every log line goes to `log`; a refused result beeps, and
// the caller tells the player (UnpackOutcome::notice). The run holds the
// locks of the result and data folders throughout (FolderLocks), waiting a
// while for another run that holds one; the folders are then made whole
// after killed runs first (MakeWholeAfterEndedRuns). A result that was there
// when the run began and that another run unpacked while this one waited is
// not taken for a missing one: the other run's set and flag stand. A caller
// that takes the locks itself, around more work, says in `resultSeen` whether
// the result stood there before it waited for them.
UnpackOutcome UnpackRace(const UnpackRequest& request, const UnpackLogSink& log,
                         std::optional<bool> resultSeen = std::nullopt);

// The files an unpack writes, built from a checked result. A file is a list
// of pieces: bytes of its own, or bytes that stand in the result file as they
// are to be written, so records are never copied twice. Files that are
// updated rather than rewritten (CONTRL, MDATA, SHIPXY, RACE.NM) keep what
// lies beyond their new contents; `previousFrom` supplies the previous bytes
// of a file from a 0-based offset on (empty when the file is missing or
// shorter). Used by UnpackRace and by the fuzz target.
using UnpackPiece = std::variant<Bytes, std::span<const std::uint8_t>>;

struct UnpackFile {
    std::string name;
    std::vector<UnpackPiece> pieces;
    std::size_t pieceSize = 0;  // when set, written in pieces of this size, events running between

    std::size_t size() const;
    std::int64_t byteSum() const;
    Bytes joined() const;
    // The pieces as spans, in order.
    std::vector<std::span<const std::uint8_t>> spans() const;
};

struct UnpackPlan {
    std::vector<UnpackFile> files;           // in the order they are written
    std::optional<std::int16_t> turnNumber;  // once the GEN section was read
    std::optional<std::int16_t> subVersion;
    std::optional<std::int16_t> ufoCount;
    std::optional<std::string> failure;      // the log line of a refused result
    std::string notice;                      // a refusal's sentence for the player, when it has one
};

struct UnpackPlanInput {
    const ResultRead* result = nullptr;
    int race = 0;
    bool raceNamesSwitch = true;
    std::function<Bytes(std::string_view name, std::size_t from)> previousFrom;
    UnpackLogSink log;
};

UnpackPlan PlanUnpack(const UnpackPlanInput& input);

// RN.DAT of a work folder: the int16 at 1 when present, else -1 (on). When
// something stands there that cannot be read (a folder, a FIFO, a file too
// large, no permission), -1 as well, and `problem` (when given) says why,
// naming the file.
std::int16_t ReadRaceNamesSwitch(const std::filesystem::path& dataFolder, std::string* problem = nullptr);

// A number with a leading blank when it is not negative.
std::string SignPadded(std::int64_t value);

// --- the program's unpacker ------------------------------------------------------

struct UnpackState {
    UnpackLogLines log;                  // UnpackLogLines
    std::int16_t ResultSubVersion = 0;
    std::int16_t UfoCount = 0;
    std::int16_t RaceNamesSwitch = -1;   // set by the game list from RN.DAT before it unpacks
};

UnpackState& CurrentUnpackState();

// Adds a line to the program's log and shows the log in the log window.
void UnpackLog(const std::string& line);

// Shows the log window and unpacks race `race` with the program's state;
// sets CurrentTurnNumber, ResultSubVersion and UfoCount as it goes.
UnpackOutcome UnpackResultFile(const std::filesystem::path& resultFolder, const std::filesystem::path& dataFolder,
                               std::int16_t race);

}  // namespace vk
