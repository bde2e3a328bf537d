// What the game list does, without its window: the current slot and its
// record, the scan of the result folder (zipped results extracted), the
// date check that decides the game's current result timestamp, the unpack
// run between the batch hooks, Clear and the first steps of Play. The
// window implements GameListView to show the outcome.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>
#include <string>

#include "shell/game_slots.h"
#include "shell/slot_results.h"

namespace vk {

enum class RaceTextColour { Green, Black, Grey };

// What the date check shows.
struct ResultDatesShown {
    std::optional<std::string> status;  // nothing: the status text stays
    bool playVisible = false;
    bool lampVisible = false;
    std::string date;  // first 10 characters of the result timestamp
    std::string time;  // last 8
};

class GameListView {
public:
    virtual ~GameListView() = default;
    virtual void ShowRaceColour(int race, RaceTextColour colour) {}
    // Sets a race's check box (the window does not rerun the date check meanwhile).
    virtual void ShowRaceTicked(int race, bool ticked) {}
    virtual void ShowResultDates(const ResultDatesShown& shown) {}
    virtual void ShowFolders(const std::string& resultFolder, const std::string& turnFolder) {}
    // A message box with an information icon.
    virtual void ShowMessage(const std::string& text, const std::string& title) {}
};

// The per-race findings of the last scan and date check ([race - 1]).
struct RaceFindings {
    std::int16_t RstFound = 0;
    std::int16_t RstValid = 0;
    std::int16_t GenPresent = 0;
    std::string RstStamp;
    std::string GenStamp;
    bool UnzipBusy = false;
};

// The decision of a date check.
struct DateDecision {
    int newestResult = 0;  // N_r: race of the newest usable result, 0 = none
    int newestWork = 0;    // N_g: race of the newest work data, 0 = none
    bool decided = false;  // the result timestamp was set from this slot's files
};

using RaceFindingsTable = std::array<RaceFindings, kSlotRaceCount>;

// The per-race part of a date check: for every race played whose result
// file `hasResult` says is there, its timestamp and validity; for every
// race, the work folder's status-file stamp. Returns the newest usable
// result and the newest work data (equal stamps keep the lower race);
// `decided` stays false.
DateDecision GatherResultDates(RaceFindingsTable& findings, const GameSlotRecord& record,
                               const std::optional<std::filesystem::path>& results,
                               const std::optional<std::filesystem::path>& workFolder,
                               const std::function<bool(int race)>& hasResult);

// The scan error texts: 53, 68, 71 and 76 have their own, any other code n
// gives "ERROR n occurred.".
std::string ScanErrorText(int code);

// The warning for a race whose status file stands there but cannot be read.
std::string UnreadableGenText(int race, const std::string& problem);

// The line of the unpack run's warning for a result it left in the folder:
// the unpacker's sentence when it has one, else the result named with why.
std::string LeftResultText(int race, const std::string& why);

// How long the game list's scan, which runs at every activation of the
// window, waits for a folder another run holds; the next activation tries
// again.
inline constexpr std::chrono::milliseconds kScanLockWait{2000};

inline constexpr const char* kClearTitle = "Clear Slot";
inline constexpr const char* kClearKeptTitle = "BAT, EXE, PIF, INI files saved";
std::string ClearQuestionText(int slot);
std::string ClearReportText(const std::filesystem::path& workFolder, int slot, bool keptFiles);
inline constexpr const char* kLocalUniverseMissingText =
    "Local Game Universe Not Found at\rSelected Path, choose new path\ror use KILNER program to create universe";

class GameList {
public:
    explicit GameList(GameListView& view);

    // Work folders and slot table; the error text when they cannot be made.
    std::optional<std::string> InitGameSlots();
    std::array<std::string, kGameSlotCount> SlotNames() const;

    int currentSlot() const;
    GameSlotRecord& record() { return CurrentSlotRecord(); }
    const GameSlotRecord& record() const { return CurrentSlotRecord(); }
    std::filesystem::path workFolder() const;
    std::optional<std::filesystem::path> resultFolder() const { return FolderFromText(record().ResultFolder); }
    std::optional<std::filesystem::path> turnFolder() const { return FolderFromText(record().TurnFolder); }
    const RaceFindings& findings(int race) const { return findings_[static_cast<std::size_t>(race - 1)]; }

    void LoadSlotRecord(int slot);
    // Takes the name (cut or padded to 20; one holding a control character,
    // as a paste may bring, is refused and the slot keeps its name) and the
    // ticks, writes the record.
    bool SaveSlotRecord(int slot, const std::string& name, const std::array<bool, kSlotRaceCount>& ticks);
    // Makes `slot` current and runs the checks (the caller saved the slot left).
    void SelectSlot(int slot);

    // A folder chosen for the slot. A text longer than the field is refused
    // with a message and the old value kept. False when refused.
    bool SetResultFolder(const std::string& folder);
    bool SetTurnFolder(const std::string& folder);
    void MatchTurnFolder();
    void SetRacePlayed(int race, bool played);

    void CheckLocalUniverse();
    // The result folder's scan, holding the locks of the work folder and the
    // result folder (waiting kScanLockWait for another run's): first they
    // are made whole after killed runs (MakeWholeAfterEndedRuns), then each
    // race's result file is looked for and, zipped, extracted. A folder
    // another run keeps busy is named as the scan's error, and nothing is
    // looked for.
    void ScanResultFiles();
    DateDecision CheckResultDates();
    // Scan, then date check.
    DateDecision Rescan();

    // The unpack run (the window disables itself around it); while a race
    // is loaded nothing runs and a warning says why (WaitsForLoadedRace).
    // Every result of a played race that the run leaves in the folder is
    // named with why in one warning at its end, as is what the zipped
    // results extracted since the last run held besides their results.
    void UnpackRun();

    // Clear of the current slot's work folder (after the player said Yes).
    ClearReport ClearSlot();

    // Play up to the race list: game and picture folders, the slot saved,
    // race names and authenticity values loaded.
    void PreparePlay(const std::string& name, const std::array<bool, kSlotRaceCount>& ticks);

private:
    void ScanRace(int race, const std::optional<std::filesystem::path>& results, std::string& error);
    void UnzipResultFile(const std::filesystem::path& path, int race);
    // Adds to `notes` what the zipped results extracted since the last run
    // held besides their results, and forgets it.
    void NameArchiveLeftovers(std::vector<std::string>& notes);
    void ReportScanError(const std::string& text);
    bool SetFolder(std::string& field, const std::string& folder);
    void ShowFolders();
    // Races whose status file cannot be read are left alone and returned;
    // what went wrong is added to `notes`.
    std::set<int> RemoveRacesOfOtherTurns(std::vector<std::string>& notes);
    // Unpacks the races of the current turn; why each one that was tried is
    // left, by race.
    std::map<int, std::string> UnpackCurrentRaces(const std::set<int>& skipped);
    // Why the result of `race`, still in the folder after the run, was left.
    std::string WhyResultLeft(int race, const std::map<int, std::string>& tried) const;
    // Adds to `notes` every result of a played race still in the folder after
    // the run (those of the skipped races were named already), with why.
    void NameResultsLeft(const std::set<int>& skipped, const std::map<int, std::string>& tried,
                         std::vector<std::string>& notes) const;
    // The authenticity table's entry of the current results; a warning that
    // it cannot be read or written is shown once for each cause, as the
    // window's activation runs this again.
    void AddSnookerEntryOnce();

    GameListView& view_;
    RaceFindingsTable findings_{};
    std::string lastScanError_;                 // shown once until a scan succeeds
    std::set<std::string> failedArchives_;      // zipped results that could not be extracted, reported once
    std::string lastSnookerProblem_;            // shown once until the table is well again
    // The unpack log's lines on what a zipped result held besides its
    // result, by race (the latest archive of each): named in the next
    // unpack run's warning.
    std::map<int, std::vector<std::string>> archiveLeftovers_;
};

}  // namespace vk
