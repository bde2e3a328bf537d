// Timestamp readers, the timestamp comparison, the confined removals of
// the game list and the wait for a loaded race.
#include "shell/slot_results.h"

#include <array>
#include <cctype>
#include <chrono>
#include <system_error>
#include <thread>

#include "store/fatal.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/session.h"
#include "turns/snooker.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

// The whole number the characters at a 1-based place start with (leading
// blanks skipped, reading stops at the first character that is no digit).
int FieldValue(std::string_view text, std::size_t pos, std::size_t length) {
    // A place past the end reads as 0, so a short text such as "XXX" still compares, with its
    // later fields as zeros.
    if (pos - 1 >= text.size()) return 0;
    const std::string_view field = text.substr(pos - 1, length);
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    int value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) value = value * 10 + (field[i] - '0');
    return value;
}

bool OpenForReading(const fs::path& path, RandomAccessFile& file) { return file.openForReading(path); }

// The default pause between open attempts; events are pumped first so the windows keep responding
// during a long wait.
void WaitBeforeRetry() {
    PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// With no separator and no dot name, joining the name to a folder cannot lead out of it.
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

// Both paths are resolved through links and dot parts before the comparison; a path that cannot be
// resolved counts as a different folder.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec1, ec2;
    const fs::path ca = fs::weakly_canonical(a, ec1);
    const fs::path cb = fs::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && ca == cb;
}

// Removes an ordinary file found by listing `folder`.
bool RemoveListedFile(const fs::path& folder, const fs::directory_entry& entry) {
    std::error_code ec;
    if (!SameFolder(entry.path().parent_path(), folder)) return false;
    // remove() sets no error for a file that has already gone, so that counts as success.
    fs::remove(entry.path(), ec);
    return !ec;
}

// Takes the last three characters without looking for a dot; names of three characters or fewer
// give an empty text, which matches no kept extension.
std::string UpperExtension(const std::string& name) {
    if (name.size() <= 3) return {};
    std::string ext = name.substr(name.size() - 3);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

int CompareTimestamps(std::string_view a, std::string_view b) {
    if (a == b) return 3;
    struct Place {
        std::size_t pos, length;
    };
    // Places are 1-based and ordered by weight, the four-digit year first. For
    // "02-01-199910:00:00" against "12-31-199810:00:00", 1999 against 1998 decides at once and
    // gives 1, although the leading 02 is below 12.
    constexpr std::array<Place, 6> kOrder{{{7, 4}, {1, 2}, {4, 2}, {11, 2}, {14, 2}, {17, 2}}};
    for (const Place place : kOrder) {
        const int va = FieldValue(a, place.pos, place.length);
        const int vb = FieldValue(b, place.pos, place.length);
        if (va != vb) return va > vb ? 1 : 2;
    }
    return 0;
}

std::string ReadSlotGenInfo(const fs::path& workFolder, int race, std::string& stamp, std::int16_t& turn) {
    turn = 0;
    const fs::path path = GenFilePath(workFolder, race);
    std::error_code ec;
    // The link itself is examined, so a dangling link is not taken for a missing file and goes on
    // to the checks below.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return {};
    if (std::string problem = WholeFileProblem(path, kDataFileReadLimit); !problem.empty()) return problem;
    RandomAccessFile file;
    if (!file.openForReading(path)) {
        return file.problem().empty() ? path.string() + " cannot be opened" : file.problem();
    }
    const GenRecord gen = ReadGenFields(file, {GenField::Timestamp, GenField::TurnNumber});
    stamp = gen.Timestamp;
    turn = gen.TurnNumber;
    return {};
}

RstGenInfo ReadRstGenInfo(const fs::path& path, const RstOpener& open, const std::function<void()>& wait) {
    RstGenInfo info;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return info;  // missing, or a folder of that name
    // The conditional makes a temporary opener, which the const reference keeps alive until the
    // function returns.
    const RstOpener& opener = open ? open : RstOpener(OpenForReading);
    RandomAccessFile file;
    int failures = 0;
    while (!opener(path, file)) {
        file.close();
        // The first try and 5000 retries may fail; the 5001st failure raises the error. With the
        // default 2 ms pause that is at least 10 seconds.
        if (++failures > kRstAccessRetries) RaiseFatal(kFileLockingText);
        if (wait) {
            wait();
        } else {
            WaitBeforeRetry();
        }
    }
    // From here the file has been opened: blanks replace "XXX", and a race of 0 instead of no race
    // tells a bad block position from a missing file.
    info.stamp = std::string(kTimestampLength, ' ');
    const std::int32_t genPos = file.readInt32(25);
    if (genPos < 1 || genPos > file.size()) {
        info.race = 0;
        return info;
    }
    // The block position is 1-based and the fields lie at fixed distances from it: with genPos
    // 1000 the stamp starts at 1000, the race is read at 1106 and the turn at 1140.
    const auto pos = static_cast<std::size_t>(genPos);
    const Bytes stamp = file.read(pos, kTimestampLength);
    info.stamp.assign(stamp.begin(), stamp.end());
    info.race = file.readInt16(pos + 106);
    info.turn = file.readInt16(pos + 140);
    return info;
}

bool RemoveFileInFolder(const fs::path& folder, std::string_view name) {
    if (!PlainName(name)) return false;
    const fs::path path = ResolveFile(folder, name);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return true;
    // The status was taken without following links, so a link is refused here like a folder, and
    // neither it nor its target is removed.
    if (status.type() != fs::file_type::regular || !SameFolder(path.parent_path(), folder)) return false;
    fs::remove(path, ec);
    return !ec;
}

bool DeleteRaceWorkFiles(const fs::path& workFolder, int race) {
    bool ok = true;
    for (const char* stem : {"BDATA", "PDATA", "VCR", "SHIP", "GEN", "MDATA", "TARGET", "SHIPXY", "MESS"}) {
        // The removal stands left of && so that it runs even after an earlier one failed; the
        // other way round, the first failure would skip the remaining files. The flag write below
        // is ordered the same way.
        ok = RemoveFileInFolder(workFolder, RaceFileName(stem, race, ".dat")) && ok;
    }
    return WriteUnpackedFlag(workFolder, race, 0) && ok;
}

ClearReport ClearWorkFolder(const fs::path& workFolder) {
    ClearReport report;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(workFolder, ec)) {
        // Subfolders and links are passed over without touching either mark of the report.
        if (entry.symlink_status(ec).type() != fs::file_type::regular) continue;
        const std::string ext = UpperExtension(entry.path().filename().string());
        if (ext == "BAT" || ext == "INI" || ext == "PIF" || ext == "EXE") {
            report.keptFiles = true;
            continue;
        }
        if (!RemoveListedFile(workFolder, entry)) report.failed = true;
    }
    const fs::path zev = ResolveFile(workFolder, "zev!");
    // A link named "zev!" has the link type, not the directory type, so its target is never
    // listed. Inside the real folder no extension is spared: an INI file goes too.
    if (fs::symlink_status(zev, ec).type() == fs::file_type::directory) {
        for (const auto& entry : fs::directory_iterator(zev, ec)) {
            if (entry.symlink_status(ec).type() != fs::file_type::regular) continue;
            if (!RemoveListedFile(zev, entry)) report.failed = true;
        }
    }
    return report;
}

void DeleteOldTurnFile(const std::optional<fs::path>& turnFolder, int race) {
    // The result is dropped, so a turn file that stays does not hold up the caller.
    if (turnFolder) RemoveFileInFolder(*turnFolder, TurnFileName(race));
}

bool AddUnpackedRaceEntry(const fs::path& programFolder, const fs::path& workFolder, int race) {
    std::string stamp;
    std::int16_t turn = 0;
    // The returned problem text is not used; turn stays 0 for a missing or unreadable file, and
    // the test below then leaves the table alone and reports success.
    ReadSlotGenInfo(workFolder, race, stamp, turn);
    if (turn <= 0) return true;  // no timestamp to enter
    return AddSnookerEntry(programFolder, stamp, CurrentClockText(), ProgramRandomUnit, SnookerValues()) !=
           SnookerAdd::WriteFailed;
}


bool WaitsForLoadedRace(SlotFileWork work) {
    // Open record slots are the sign of a loaded race. Each call that finds one also shows the
    // warning, so ask once per piece of work.
    if (!CurrentRecords().slots.anyOpen()) return false;
    ShowWarning(RaceStillLoadedText(CurrentSession().race, work));
    return true;
}

std::string RaceStillLoadedText(int race, SlotFileWork work) {
    const bool unpack = work == SlotFileWork::Unpack;
    return std::string(unpack ? "Nothing was unpacked" : "No turn file was written") + ": race " +
           std::to_string(race) + " is still loaded. Leave it with Back, then " +
           (unpack ? "unpack the result files." : "make the turn files.");
}

std::string ResultFileName(int race) { return RaceFileName("PLAYER", race, ".RST"); }
std::string TurnFileName(int race) { return RaceFileName("PLAYER", race, ".TRN"); }

}  // namespace vk
