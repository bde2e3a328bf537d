// The game list's work on slots and result files, shown through GameListView.
#include "shell/game_list.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "shell/processes.h"
#include "shell/slot_results.h"
#include "shell/zip_results.h"
#include "store/files.h"
#include "store/folder_locks.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "store/commit_record.h"
#include "turns/snooker.h"
#include "turns/unpack.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr int kUnpackSound = 4;

const fs::path& ProgramFolder() { return CurrentSession().programFolder; }

// A stamp of the right length may still be all blanks, which names no turn.
bool UsableTimestamp(const std::string& stamp) { return stamp.size() == kTimestampLength && !Trim(stamp).empty(); }

// Picks the newest of the races whose flag is set; equal stamps keep the lower race.
int Newest(const RaceFindingsTable& findings, std::int16_t RaceFindings::*flag,
           std::string RaceFindings::*stamp) {
    // 0 stands for no race, so the first flagged race is taken without a comparison.
    int newest = 0;
    for (int race = 1; race <= kSlotRaceCount; ++race) {
        const RaceFindings& f = findings[static_cast<std::size_t>(race - 1)];
        if (f.*flag != 1) continue;
        // CompareTimestamps gives 1 only when its first stamp is the later. If race 2 has an old
        // stamp and races 5 and 7 share a newer one, 5 replaces 2, and 7 compares as equal and
        // does not replace 5.
        if (newest == 0 ||
            CompareTimestamps(f.*stamp, findings[static_cast<std::size_t>(newest - 1)].*stamp) == 1) {
            newest = race;
        }
    }
    return newest;
}

// An unpacker's log line as a reason in a sentence: without its error mark
// and its closing dots.
std::string PlainReason(std::string_view line) {
    // "ERROR! : Bad file..." becomes "Bad file"; LeftResultText puts its own closing dot after it.
    constexpr std::string_view kErrorMark = "ERROR! : ";
    if (line.starts_with(kErrorMark)) line.remove_prefix(kErrorMark.size());
    while (!line.empty() && (line.back() == '.' || line.back() == '!' || line.back() == ' ')) line.remove_suffix(1);
    return std::string(line);
}

// A result timestamp as the player reads it: its date, a blank, its time.
std::string StampText(const std::string& stamp) {
    // The blank goes in after the tenth character. A stamp of another length has no known place
    // for it and is only trimmed.
    return stamp.size() == kTimestampLength ? stamp.substr(0, 10) + " " + stamp.substr(10) : Trim(stamp);
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r") + line;
    return text;
}

// Identifies an archive by path, size and time of change, so that a new file under the same name
// counts as another archive. The error code overloads keep a file that vanishes meanwhile from
// throwing.
std::string ArchiveKey(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    return path.string() + "|" + std::to_string(size) + "|" + std::to_string(time);
}

}  // namespace

// Fills the stamps and flags of each race afresh, then picks the newest race on either side. The
// flags are cleared first, since a stamp from an earlier call may still stand in the findings and
// counts only while its flag is 1.
DateDecision GatherResultDates(RaceFindingsTable& findings, const GameSlotRecord& record,
                               const std::optional<fs::path>& results, const std::optional<fs::path>& workFolder,
                               const std::function<bool(int race)>& hasResult) {
    for (int race = 1; race <= kSlotRaceCount; ++race) {
        RaceFindings& f = findings[static_cast<std::size_t>(race - 1)];
        f.RstValid = 0;
        if (results && record.plays(race) && hasResult(race)) {
            const RstGenInfo info = ReadRstGenInfo(ResolveFile(*results, ResultFileName(race)));
            if (info.turn > 0) f.RstStamp = info.stamp;
            // The result must also name the race whose file name it bears. One of another race
            // keeps its stamp in the findings but is not valid, so Newest passes over it.
            f.RstValid = info.turn > 0 && info.race == race ? 1 : 0;
        }
        f.GenPresent = 0;
        // Stays 0 without a work folder, so the race then counts as having no work data.
        std::int16_t turn = 0;
        if (workFolder) ReadSlotGenInfo(*workFolder, race, f.GenStamp, turn);
        if (turn > 0) f.GenPresent = 1;
    }
    DateDecision decision;
    decision.newestResult = Newest(findings, &RaceFindings::RstValid, &RaceFindings::RstStamp);
    decision.newestWork = Newest(findings, &RaceFindings::GenPresent, &RaceFindings::GenStamp);
    return decision;
}

std::string ScanErrorText(int code) {
    switch (code) {
        case 53: return "ERROR 53: That file doesn't exist.";
        case 68: return "ERROR 68: Drive not available.";
        case 71: return "ERROR 71: Device Unavailable (Missing floppy?)";
        case 76: return "ERROR 76: That path doesn't exist.";
        default: return "ERROR " + std::to_string(code) + " occurred.";
    }
}

std::string UnreadableGenText(int race, const std::string& problem) {
    return problem + ". The work files of race " + std::to_string(race) +
           " are kept as they are and its result is not unpacked.";
}

std::string LeftResultText(int race, const std::string& why) {
    return ResultFileName(race) + " was not unpacked: " + why + ".";
}

std::string ClearQuestionText(int slot) {
    return "Are you sure that you want to clear game slot " + std::to_string(slot) +
           "\r ( All auto task commands and notes will be lost )";
}

std::string ClearReportText(const fs::path& workFolder, int slot, bool keptFiles) {
    if (keptFiles) {
        return "*.BAT, *.EXE, *.PIF and/or *.INI files found in slot " + SignPadded(slot) +
               "\rThese files were not deleted.\rAll game data has been deleted.";
    }
    // Joining an empty name gives the path a closing separator.
    std::string path = (workFolder / "").string();
    // toupper is undefined for negative values, which a plain char may hold in a path with letters
    // beyond ASCII; hence the cast.
    for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return path + " has been cleared of all game data";
}

GameList::GameList(GameListView& view) : view_(view) {}

// The qualified name reaches the free function; without it the method would look up itself.
std::optional<std::string> GameList::InitGameSlots() { return vk::InitGameSlots(ProgramFolder()); }

std::array<std::string, kGameSlotCount> GameList::SlotNames() const { return ReadSlotNames(ProgramFolder()); }

int GameList::currentSlot() const { return CurrentSession().currentSlot; }

fs::path GameList::workFolder() const { return SlotWorkFolder(ProgramFolder(), currentSlot()); }

// Replaces the whole record in memory, so changes to folders or ticks that were not saved are
// gone.
void GameList::LoadSlotRecord(int slot) { record() = ReadSlotRecord(ProgramFolder(), slot); }

bool GameList::SaveSlotRecord(int slot, const std::string& name, const std::array<bool, kSlotRaceCount>& ticks) {
    // A name with a control character is passed over and the record keeps its former one; the
    // ticks are saved all the same. The record in memory keeps the new values even when the write
    // fails.
    if (!HasControlCharacter(name)) record().GameName = PadText(name, kSlotNameLength);
    for (std::size_t i = 0; i < ticks.size(); ++i) record().RacePlayed[i] = ticks[i] ? kRacePlayed : 0;
    std::string problem;
    if (WriteSlotRecord(ProgramFolder(), slot, record(), &problem)) return true;
    ShowWarning("Game slot " + std::to_string(slot) + " could not be saved. " + problem);
    return false;
}

void GameList::SelectSlot(int slot) {
    LoadSlotRecord(slot);
    // Must be set before the scans below, because workFolder() is derived from it.
    CurrentSession().currentSlot = slot;
    // Both memories belong to the slot being left: a failure already shown there must be shown
    // again here, and its archive lines must not turn up in this slot's unpack warning.
    lastScanError_.clear();
    archiveLeftovers_.clear();
    ShowFolders();
    CheckLocalUniverse();
    // Twice: the scan colours the races by the work data the first check found.
    Rescan();
    Rescan();
}

// Checks and stores one of the record's two folder fields, passed by reference. A refused text
// leaves the field as it was. Nothing is written to disk or scanned here; that is left to the
// caller.
bool GameList::SetFolder(std::string& field, const std::string& folder) {
    const auto text = FolderFieldText(folder);
    if (!text) {
        view_.ShowMessage(FolderFieldProblem(folder), "Set Path");
        return false;
    }
    field = *text;
    // With another folder in place, the next failure is shown even if its text is the same as
    // before.
    lastScanError_.clear();
    ShowFolders();
    return true;
}

bool GameList::SetResultFolder(const std::string& folder) { return SetFolder(record().ResultFolder, folder); }
bool GameList::SetTurnFolder(const std::string& folder) { return SetFolder(record().TurnFolder, folder); }

void GameList::MatchTurnFolder() {
    if (currentSlot() <= 0) return;
    record().TurnFolder = record().ResultFolder;
    ShowFolders();
    Rescan();
}

void GameList::SetRacePlayed(int race, bool played) {
    if (race < 1 || race > kSlotRaceCount) return;
    record().RacePlayed[static_cast<std::size_t>(race - 1)] = played ? kRacePlayed : 0;
}

void GameList::ShowFolders() { view_.ShowFolders(record().ResultFolder, record().TurnFolder); }

void GameList::CheckLocalUniverse() {
    if (record().LocalGameFlag == kLocalGame) {
        const auto folder = resultFolder();
        bool present = folder.has_value();
        for (const char* name : {"BDATA.HST", "SHIP.HST", "PDATA.HST"}) {
            // The && keeps `folder` from being dereferenced when there is none.
            present = present && FileExistsNoCase(*folder, name);
        }
        if (!present) {
            // Clearing the flag also keeps the warning from coming back: this check runs at every
            // rescan and skips the files once the flag is 0.
            record().LocalGameFlag = 0;
            ShowWarning(kLocalUniverseMissingText);
        }
    }
    // Asked again because the block above may just have cleared the flag. A local game hands its
    // turns in where its results lie, so the turn folder follows the result folder.
    if (record().LocalGameFlag == kLocalGame) {
        record().TurnFolder = record().ResultFolder;
        ShowFolders();
    }
}

void GameList::ReportScanError(const std::string& text) {
    // The same failure is not shown again at every activation of the window.
    if (text == lastScanError_) return;
    // Remembered until a scan succeeds, a folder is set or a slot is selected.
    lastScanError_ = text;
    view_.ShowMessage(text, "Scan For New Files");
}

// Extracts a result file that is really a zip archive, beside itself. An archive that failed is
// remembered by its key and is not tried or reported again until its size or time changes, as
// scans come often.
void GameList::UnzipResultFile(const fs::path& path, int race) {
    RaceFindings& f = findings_[static_cast<std::size_t>(race - 1)];
    // The flag turns away a second call for the same race while its extraction is still running.
    if (f.UnzipBusy || !IsZipFile(path)) return;
    const std::string key = ArchiveKey(path);
    if (failedArchives_.count(key)) return;
    f.UnzipBusy = true;
    const ZipExtraction extraction = ExtractZipResult(path, path.parent_path());
    // Lowered before the failure is looked at, as a flag left up would block this race's archives
    // from then on.
    f.UnzipBusy = false;
    if (!extraction.ok) {
        failedArchives_.insert(key);
        view_.ShowMessage("The zipped result file " + path.string() + " could not be extracted: " + extraction.error +
                              ".\rThe file has been left as it is.",
                          "Zipped result");
        return;
    }
    // What the archive held besides results goes to the unpack log, and is
    // named in the next unpack run's warning: the log window scrolls it away.
    const std::vector<std::string> lines = LeftEntriesLogLines(path.filename().string(), extraction);
    for (const std::string& line : lines) CurrentUnpackState().log.add(line);
    // Kept by race, so a later archive of the same race replaces the lines of the earlier one
    // instead of adding to them.
    if (!lines.empty()) archiveLeftovers_[race] = lines;
}

void GameList::NameArchiveLeftovers(std::vector<std::string>& notes) {
    // The lines are handed over once: the map is emptied afterwards, and the next run names only
    // what was extracted since.
    for (const auto& [race, lines] : archiveLeftovers_) notes.insert(notes.end(), lines.begin(), lines.end());
    archiveLeftovers_.clear();
}

void GameList::ScanRace(int race, const std::optional<fs::path>& results, std::string& error) {
    RaceFindings& f = findings_[static_cast<std::size_t>(race - 1)];
    f.RstFound = 0;
    // `error` is shared by the whole scan. Once one race has set it, no later race's file is
    // looked for, but those races are still coloured and ticked below.
    if (results && error.empty()) {
        const fs::path path = ResolveFile(*results, ResultFileName(race));
        std::error_code ec;
        const bool found = fs::is_regular_file(path, ec);
        // A missing file is the ordinary case of a race without a result and does not end the
        // scan.
        if (ec && ec != std::errc::no_such_file_or_directory) {
            error = ScanErrorText(ec.value());
        } else if (found) {
            f.RstFound = 1;
            UnzipResultFile(path, race);
        }
    }
    if (f.RstFound == 1) {
        view_.ShowRaceColour(race, RaceTextColour::Green);
    } else {
        // GenPresent comes from the last CheckResultDates, which runs after the scan; the colour
        // thus shows the work data as known before this scan.
        view_.ShowRaceColour(race, f.GenPresent == 1 ? RaceTextColour::Black : RaceTextColour::Grey);
    }
    view_.ShowRaceTicked(race, record().plays(race));
}

void GameList::ScanResultFiles() {
    const auto results = resultFolder();
    std::string error;
    if (results) {
        std::error_code ec;
        // A folder that is not there is not locked below either, and this error takes precedence
        // over a busy folder's.
        if (!fs::is_directory(*results, ec)) error = ScanErrorText(76);
    }
    // The scan holds the locks of the work folder and the result folder: a
    // folder another run keeps busy is named in the scan's message, and no
    // result is looked for or extracted meanwhile.
    std::vector<fs::path> folders;
    if (currentSlot() > 0) folders.push_back(workFolder());
    if (results && error.empty()) folders.push_back(*results);
    std::string busy;
    // Held until the method returns, past the loop that extracts archives. UnpackRun also gets
    // here, through Rescan, while it holds locks on the same folders.
    const auto locks = FolderLocks::Take(folders, busy, kScanLockWait);
    // With the busy text as the error, ScanRace looks for no file at all.
    if (!locks && error.empty()) error = busy;
    // What a killed unpack or extraction left in the work folder and beside
    // the results is made whole first.
    if (locks && currentSlot() > 0) MakeWholeAfterEndedRuns(workFolder());
    if (locks && results && error.empty()) MakeWholeAfterEndedRuns(*results);
    for (int race = 1; race <= kSlotRaceCount; ++race) ScanRace(race, results, error);
    // A failure is shown and the folders stay as the player set them.
    if (error.empty()) {
        lastScanError_.clear();
    } else {
        ReportScanError(error);
    }
}

// Compares the newest result with the newest work data, stores the stamp that wins in the session
// and shows the outcome. It counts on RstFound from a scan just made. `decided` tells the caller
// whether the session's stamp was set by this call or is left from before.
DateDecision GameList::CheckResultDates() {
    std::optional<fs::path> work;
    if (currentSlot() > 0) work = workFolder();
    DateDecision decision = GatherResultDates(findings_, record(), resultFolder(), work,
                                              [this](int race) { return findings(race).RstFound == 1; });
    const int nr = decision.newestResult;
    const int ng = decision.newestWork;
    // A reference: what `decide` assigns goes straight into the session, where the unpack steps
    // read it.
    std::string& timestamp = CurrentSession().resultTimestamp;
    ResultDatesShown shown;
    auto decide = [&](const char* status, const std::string& stamp) {
        shown.status = status;
        timestamp = stamp;
        decision.decided = true;
    };
    if (ng > 0 && nr > 0) {
        const std::string& rst = findings(nr).RstStamp;
        const std::string& gen = findings(ng).GenStamp;
        // Say races 2 and 5 have results, 5 the later, and race 1 has work data dated between
        // them. Then nr is 5, ng is 1 and the comparison gives 1, so race 5's stamp becomes the
        // session's.
        switch (CompareTimestamps(rst, gen)) {
            case 3: decide("RST file(s)date are current", rst); break;
            case 2: decide("Stale RST files(s) found", gen); break;
            case 1: decide("NEW RST File(s) Found", rst); break;
            // Stamps that cannot be ordered leave the session's stamp alone and `decided` unset,
            // and UnpackRun then removes and unpacks nothing.
            default: break;
        }
    } else if (ng > 0) {
        bool anyTicked = false;
        for (int race = 1; race <= kSlotRaceCount; ++race) anyTicked = anyTicked || record().plays(race);
        decide(anyTicked ? "No new RST file(s) found" : "No Race(s) Selected", findings(ng).GenStamp);
    } else if (nr > 0) {
        decide("RST File(s) Found", findings(nr).RstStamp);
    } else {
        shown.status = "Nothing usable found";
    }
    shown.playVisible = ng > 0;
    shown.lampVisible = nr > 0;
    if (nr > 0 && UsableTimestamp(timestamp)) AddSnookerEntryOnce();
    CheckLocalUniverse();
    shown.date = timestamp.substr(0, std::min<std::size_t>(10, timestamp.size()));
    // The time is the last eight characters; the date above is the first ten. A stamp of eight or
    // fewer is shown whole as the time.
    shown.time = timestamp.size() > 8 ? timestamp.substr(timestamp.size() - 8) : timestamp;
    view_.ShowResultDates(shown);
    return decision;
}

DateDecision GameList::Rescan() {
    // The scan must come first: the date check reads only results whose RstFound it has set.
    ScanResultFiles();
    return CheckResultDates();
}

// Goes through all races, ticked or not, and removes the work files that do not bear the session's
// stamp. When new results have won, that clears the previous turn before the unpack. The races
// returned must not be unpacked over, since their kept files could not be read.
std::set<int> GameList::RemoveRacesOfOtherTurns(std::vector<std::string>& notes) {
    const fs::path work = workFolder();
    const std::string& timestamp = CurrentSession().resultTimestamp;
    std::set<int> unreadable;
    for (int race = 1; race <= kSlotRaceCount; ++race) {
        std::string stamp;
        std::int16_t turn = 0;
        if (const std::string problem = ReadSlotGenInfo(work, race, stamp, turn); !problem.empty()) {
            // Which turn the race's files belong to is unknown: they are kept.
            unreadable.insert(race);
            notes.push_back(UnreadableGenText(race, problem));
            continue;
        }
        // Both are needed: a race with turn 0 has no usable status, whatever its stamp, and what
        // remains of its files goes too.
        if (turn != 0 && stamp == timestamp) continue;
        if (!DeleteRaceWorkFiles(work, race)) {
            notes.push_back("The work files of race " + std::to_string(race) + " in " + work.string() +
                            " could not all be removed.");
        }
    }
    return unreadable;
}

std::map<int, std::string> GameList::UnpackCurrentRaces(const std::set<int>& skipped) {
    std::map<int, std::string> left;
    const auto results = resultFolder();
    if (!results) return left;
    const fs::path work = workFolder();
    // A copy, so that each race is compared with the same stamp throughout the loop.
    const std::string timestamp = CurrentSession().resultTimestamp;
    for (int race = 1; race <= kSlotRaceCount; ++race) {
        const RstGenInfo info = ReadRstGenInfo(ResolveFile(*results, ResultFileName(race)));
        // A result is taken only if it is readable, of the session's stamp, of the race its name
        // tells and of a ticked race. The others are passed over silently here; NameResultsLeft
        // gives the reasons later.
        if (info.turn <= 0 || info.stamp != timestamp || info.race != race || !record().plays(race)) continue;
        if (skipped.count(race)) continue;
        const UnpackOutcome out = UnpackResultFile(*results, work, static_cast<std::int16_t>(race));
        // Only failures enter the map. The unpacker's own notice is a full sentence and goes in as
        // it is; a bare reason is built into one.
        if (!out.ok()) left[race] = out.notice.empty() ? LeftResultText(race, PlainReason(out.reason)) : out.notice;
        DeleteOldTurnFile(turnFolder(), race);
    }
    return left;
}

std::string GameList::WhyResultLeft(int race, const std::map<int, std::string>& tried) const {
    // A message from the attempt itself comes before anything read from the file, which would only
    // show why a race was not tried.
    if (const auto it = tried.find(race); it != tried.end()) return it->second;
    const auto results = resultFolder();
    const RstGenInfo info = results ? ReadRstGenInfo(ResolveFile(*results, ResultFileName(race))) : RstGenInfo{};
    if (info.turn <= 0) return LeftResultText(race, "its game status cannot be read");
    if (info.race != race) {
        // A result that names no race differs from every race number too and is told as race 0.
        return LeftResultText(race, "it is the result of race " + std::to_string(info.race.value_or(0)));
    }
    const std::string& timestamp = CurrentSession().resultTimestamp;
    if (info.stamp != timestamp) {
        return LeftResultText(race, "it is of " + StampText(info.stamp) + ", the current results are of " +
                                        StampText(timestamp));
    }
    // Reached when the stamp equals the session's and no attempt failed, as when the dates were
    // left undecided and the session still holds an earlier stamp.
    return LeftResultText(race, "its date could not be compared with the unpacked data's");
}

void GameList::NameResultsLeft(const std::set<int>& skipped, const std::map<int, std::string>& tried,
                               std::vector<std::string>& notes) const {
    for (int race = 1; race <= kSlotRaceCount; ++race) {
        // RstFound must come from a scan made after the unpack, so that it marks the files still
        // there. Skipped races already have their note from RemoveRacesOfOtherTurns.
        if (!record().plays(race) || findings(race).RstFound != 1 || skipped.count(race)) continue;
        notes.push_back(WhyResultLeft(race, tried));
    }
}

void GameList::AddSnookerEntryOnce() {
    std::string problem = AddCurrentSnookerEntry();
    if (problem == lastSnookerProblem_) return;
    // An empty problem is stored too, so a failure that returns after a success is shown again.
    lastSnookerProblem_ = std::move(problem);
    if (!lastSnookerProblem_.empty()) ShowWarning(lastSnookerProblem_);
}

void GameList::UnpackRun() {
    if (currentSlot() <= 0) return;
    // The unpack would replace the loaded race's data files under it.
    if (WaitsForLoadedRace(SlotFileWork::Unpack)) return;
    PlaySoundEffect(kUnpackSound);
    // Extracts zipped results before the hooks run, so that the hooks find the files unpacked from
    // them.
    ScanResultFiles();
    const fs::path work = workFolder();
    // These run before the locks are taken; the Rescan under the locks then sees whatever they
    // changed.
    RunHookIfPresent(work, "UNPROC1.BAT");
    RunHookIfPresent(ProgramFolder(), "RZPROC.BAT");
    RunHookIfPresent(ProgramFolder(), "RZPROC.EXE", {FolderArgument(work)});
    // From the dates' check to the last scan the run holds the locks of the
    // work folder and the result folder: the files it decides on are the
    // ones it removes and unpacks. A folder another run keeps busy is named,
    // and nothing is unpacked.
    std::vector<fs::path> folders{work};
    // Read after the scan, which may have changed the record through its checks.
    if (const auto results = resultFolder()) folders.push_back(*results);
    std::string busy;
    const auto locks = FolderLocks::Take(folders, busy);
    if (!locks) {
        ShowWarning(busy + " Nothing was unpacked.");
        return;
    }
    // This decision, not that of any earlier scan, governs what is removed, as it is made under
    // the locks and after the hooks.
    const DateDecision decision = Rescan();
    // RN.DAT is read before anything changes: when it cannot be read, which
    // race names to keep is unknown and nothing is unpacked.
    std::string namesProblem;
    const std::int16_t namesSwitch = ReadRaceNamesSwitch(work, &namesProblem);
    // What the run leaves undone is told in one warning at its end.
    std::vector<std::string> notes;
    std::set<int> skipped;
    std::map<int, std::string> left;
    if (!namesProblem.empty()) {
        notes.push_back(namesProblem + ". Nothing was unpacked.");
    } else {
        CurrentUnpackState().RaceNamesSwitch = namesSwitch;
        // Work files are removed only on a timestamp this run took from this slot's files.
        if (decision.decided) {
            // Removal comes before the unpack, and its result tells the unpack which races to
            // leave alone.
            skipped = RemoveRacesOfOtherTurns(notes);
            left = UnpackCurrentRaces(skipped);
        }
    }
    // Refreshes RstFound and the dates after the files have changed; NameResultsLeft below depends
    // on it.
    Rescan();
    if (UsableTimestamp(CurrentSession().resultTimestamp)) AddSnookerEntryOnce();
    if (namesProblem.empty()) NameResultsLeft(skipped, left, notes);
    NameArchiveLeftovers(notes);
    // Runs with the locks still held, and also when nothing was unpacked.
    RunHookIfPresent(work, "UNPROC2.BAT");
    if (!notes.empty()) ShowWarning(JoinedLines(notes));
    RaceName(0, 0);
}

ClearReport GameList::ClearSlot() {
    ClearReport report;
    if (currentSlot() <= 0) return report;
    CurrentSession().gameFolder = workFolder();
    // A folder another run works in is not cleared under it.
    std::string busy;
    // Held to the end of the method, so the rescan after the clearing is covered as well.
    const auto lock = FolderLock::Take(workFolder(), busy);
    if (!lock) {
        ShowWarning(busy + " Nothing was deleted.");
        return report;
    }
    report = ClearWorkFolder(workFolder());
    if (report.failed) ShowWarning("Some files of " + workFolder().string() + " could not be removed.");
    view_.ShowMessage(ClearReportText(workFolder(), currentSlot(), report.keptFiles),
                      report.keptFiles ? kClearKeptTitle : kClearTitle);
    Rescan();
    return report;
}

void GameList::PreparePlay(const std::string& name, const std::array<bool, kSlotRaceCount>& ticks) {
    const int slot = currentSlot();
    if (slot < 1 || slot > kGameSlotCount) return;
    Session& session = CurrentSession();
    session.gameFolder = workFolder();
    const fs::path ownPictures = ResolveFile(ProgramFolder(), "bmp" + std::to_string(slot));
    std::error_code ec;
    // Slot 3 uses the folder bmp3 if there is one, else the bmp folder shared by the slots.
    session.pictureFolder = fs::is_directory(ownPictures, ec) ? ownPictures : ResolveFile(ProgramFolder(), "bmp");
    // The result is not looked at: a failed save has already been told to the player, and play
    // goes on with the record in memory.
    SaveSlotRecord(slot, name, ticks);
    RaceName(0, 0);
    LoadSnookerEntry();
}

}  // namespace vk
