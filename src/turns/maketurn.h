// The turn compiler: verifies one race's records against their checksums,
// compares every current record with its received copy, adds the new
// password and the outgoing messages, and writes PLAYER<n>.TRN in one piece
// with its log MT<n>.TXT and the rolling log window text.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/bytes.h"
#include "store/scratch_arena.h"
#include "turns/snooker.h"
#include "turns/turn_file.h"

namespace vk {

inline constexpr int kTurnLogWindowLines = 12;
inline constexpr std::size_t kTurnLogWidth = 60;

// A log line as it is kept: a line longer than 60 characters is cut to 50.
std::string CutTurnLogLine(std::string_view line);

// The twelve lines of the log window (TurnLogLines), shared by every compile.
struct TurnLogLines {
    std::array<std::string, kTurnLogWindowLines> lines;  // each padded to 60
    int count = 0;

    void add(std::string_view line);
    // The window's text: twelve lines, each followed by CR LF (unused ones as 60 blanks).
    std::string text() const;
};

// Program-wide compiler state: the log window's lines, the hook that shows
// them (frmMakeTurn installs it), and the slot's game name for the log.
struct MakeTurnState {
    TurnLogLines window;
    std::function<void(const std::string& text)> showLog;
    std::string gameName;                                     // the slot's game name (20 characters)
    bool busy = false;                                        // a compile is running
    // Why the last compile wrote no turn file, as its log says it
    // ("Error:  SHIP3.DIS is missing!"); empty after one that wrote it.
    std::string problem;
    // Working memory kept from one race's compile to the next: the data
    // files, the commands and the turn file are built in it (made at the
    // first compile).
    std::unique_ptr<ScratchArena> memory;
};
MakeTurnState& CurrentMakeTurn();

// Everything one compile uses beside the data files.
struct MakeTurnRequest {
    std::filesystem::path workFolder;
    std::filesystem::path turnFolder;
    int race = 0;
    std::string raceFullName;
    std::array<std::string, 13> adjectives;  // recipients 1..12 at their index
    std::string gameName;
    SnookerValueSet tail{};
    TurnTrailerValues trailer;
    int messageShift = 0;
    RandomUnit random;
};

enum class MakeTurnOutcome {
    Written,            // PLAYER<n>.TRN written
    DataFilesMissing,   // no CONTRL<n>.DAT
    ShipFilesMissing,   // SHIP<n>.DAT or SHIP<n>.DIS absent
    DamagedData,        // a data file does not hold what its count says
    WriteFailed,        // the turn file, CONTRL<n>.DAT or TEMPLOCK.DAT could not be written
    UnreadableData,     // a data file is not a readable file (a folder, a pipe, too large)
    LogNotWritten,      // the turn file was written but its log MT<n>.TXT could not be
    Busy,               // another compile is running
    FolderBusy,         // another run kept the work or turn folder busy through the wait: nothing read or written
    InvalidRace,        // a race number outside 1..11: nothing is touched
};

// Compiles one race. A ship record whose id lies outside 1..999 (kept by the
// unpack with a warning, left out of the host's sum) gets neither a checksum
// test nor commands. A record whose checksum does not match logs its lines
// and ends through RaiseFatal("ERROR!: DATA ENCRIPT ERROR!"); the previous
// turn file is untouched in every outcome but Written and LogNotWritten.
// CONTRL<n>.DAT gets its corrected sums only once every check has passed, so a
// refused compile changes nothing but its log. The compile holds the locks
// of the turn and work folders throughout (FolderLocks; a folder another run
// keeps busy through the wait gives FolderBusy, the state's problem saying
// so, and nothing else happens), and makes them whole after killed runs
// before it reads anything (MakeWholeAfterEndedRuns).
MakeTurnOutcome MakeTurnFile(const MakeTurnRequest& request, MakeTurnState& state);

// The same with the program's settings, names and authenticity values.
// `race` must be the current race.
MakeTurnOutcome MakeTurnFile(const std::filesystem::path& workFolder, const std::filesystem::path& turnFolder, int race);

// A request filled from the program settings, SnookerValues(), the race
// names (RaceName) and the state's game name.
MakeTurnRequest ProgramMakeTurnRequest(const std::filesystem::path& workFolder,
                                       const std::filesystem::path& turnFolder, int race,
                                       const MakeTurnState& state);

// --- the steps, each on its own inputs ------------------------------------

// Rewrites every record sum of the race's current data files (ships,
// planets, starbases; empty for a file that could not be read) into
// `checksums` (CONTRL<n>.DAT bytes). A ship whose id lies outside 1..999 has
// no sum and is passed over. Returns false when another record's id has no
// place (that record is skipped, the others are stored).
bool FixChecksums(const std::array<std::span<const std::uint8_t>, 3>& currentFiles, Bytes& checksums);

// 1 when SHIP<n>.DAT or SHIP<n>.DIS is absent, else 0; `missingName` names it.
int ShipFilesMissing(const std::filesystem::path& workFolder, int race, std::string* missingName = nullptr);

// The record kinds of the checksum table (store/record_access.h).
enum class RecordKind : int;

// True when the record's sum matches the table (always for id 500).
bool VerifyRecordChecksum(RecordKind kind, std::span<const std::uint8_t> record, std::span<const std::uint8_t> checksums);

// The log window's text once more (frmMakeTurn asks when it loads).
std::string TurnLogText();

}  // namespace vk
