/*
 * Makes the traces of killed runs and checks what is left of them. EndedProcessId supplies an id
 * for the planted names, while RunKilledInAWrite has real work leave its own temporaries, which
 * TemporariesOf then finds by process id. PlantLeftovers writes names that must go beside names
 * that must stay and records the latter through SnapshotEntries; PlantedEntriesNow takes the same
 * kind of snapshot later for comparison.
 */
#include "support/leftover_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/temporary_files.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk::test {

namespace fs = std::filesystem;

// The wait matters: until it is waited for, an exited child remains as a zombie and its id still
// counts as existing.
pid_t EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    EXPECT_GT(child, 0) << "cannot start a process";
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return child;
}

namespace leftover_files {

// Runs as the SIGXFSZ handler. SIGKILL cannot be caught, so no destructor or exit handler of the
// child gets to tidy up.
void KillOnTheSizeLimit(int) { ::kill(::getpid(), SIGKILL); }

}  // namespace leftover_files

// The size limit works through the system: a write starting at or past RLIMIT_FSIZE raises
// SIGXFSZ, and the handler turns that into SIGKILL. The limit holds for every file the child
// writes, so the first one to outgrow it ends the run.
pid_t RunKilledInAWrite(std::uintmax_t sizeLimit, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        struct sigaction action {};
        action.sa_handler = leftover_files::KillOnTheSizeLimit;
        ::sigaction(SIGXFSZ, &action, nullptr);
        const rlimit limit{sizeLimit, sizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Work that stays within the limit comes back and exits with 0, which the parent reports
        // as a failure.
        work();
        ::_exit(0);
    }
    EXPECT_GT(child, 0) << "cannot start a process";
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed in a write";
    return child;
}

// SnapshotEntries also goes into subfolders, whose names contain a slash and are skipped here.
std::vector<std::string> TemporariesOf(const fs::path& folder, pid_t pid) {
    std::vector<std::string> names;
    for (const auto& [name, entry] : SnapshotEntries(folder))
        if (name.find('/') == std::string::npos && TemporaryFileProcess(name) == pid) names.push_back(name);
    return names;
}

PlantedLeftovers PlantLeftovers(const fs::path& folder, bool ownTemporary) {
    const std::string ended = std::to_string(EndedProcessId());
    // The parent process is certain to be running and is not the caller itself, so its id differs
    // from that of the temporary under way.
    const std::string running = std::to_string(::getppid());
    // Puts a name together from its parts: "PREF1.DAT", "tmp", "4711" and "5" give
    // "PREF1.DAT.vorkand-tmp~4711-5". Passing the parts as text allows malformed ones too, such as
    // an empty number or a leading zero.
    const auto temporary = [](const std::string& target, const char* kind, const std::string& process,
                              const char* number) { return target + ".vorkand-" + kind + "~" + process + "-" + number; };
    PlantedLeftovers planted;
    planted.ended = {
        temporary("PREF1.DAT", "tmp", ended, "123456"),  // a killed save
        temporary("PLAYER1.TRN", "tmp", ended, "77"),    // a killed turn write
        temporary("PLAYER1.RST", "new", ended, "0"),     // a killed extraction or unpack
        temporary("PAD00.DAT", "new", ended, "1"),
        temporary("GEN1.DAT", "old", ended, "3"),        // a killed set of renames
        // Named with the id of a process that runs (a reused id, a run in
        // another namespace): under the folder's lock an ended run's all the same.
        temporary("PREF1.DAT", "tmp", running, "5"),
        temporary("SHIP1.DAT", "new", running, "1"),
    };
    // Each name misses the exact form in some way, so a looser match on the mark, its case, the
    // separators or the digits would delete one of them and show up in the comparison.
    const std::vector<std::string> others = {
        "PREF1.DAT",
        // A player's own files that only look like temporaries, of an ended
        // process or of none, in either case.
        "SHIP1.DAT.old2024_1",
        "PDATA1.DAT.old20241215_1",
        "notes.OLD2025_12",
        "plan.new1999_2",
        "backup.TMP2023_1",
        "PREF1.DAT.tmp" + ended + "_123456",
        "SHIP1.DAT.new" + ended + "_0",
        "Color1.DAT.TMP" + ended + "_7",
        "GEN1.DAT.old" + ended + "_3",
        // The mark in another case.
        "PREF1.DAT.VORKAND-TMP~" + ended + "-1",
        "PREF1.DAT.Vorkand-new~" + ended + "-2",
        temporary("PREF1.DAT", "NEW", ended, "3"),
        temporary("PREF1.DAT", "Old", ended, "4"),
        // The mark in other shapes.
        "PREF1.DAT.vorkand-tmp~" + ended,
        temporary("PREF1.DAT", "tmp", ended, ""),
        temporary("PREF1.DAT", "tmp", "0" + ended, "1"),
        temporary("PREF1.DAT", "tmp", ended, "01"),
        temporary("PREF1.DAT", "tmp", ended, "1x"),
        temporary("PREF1.DAT", "tmp", ended, "1.bak"),
        temporary("PREF1.DAT", "temp", ended, "1"),
        "PREF1.DAT.vorkand-tmp-" + ended + "-1",
        "PREF1.DAT.vorkand_tmp~" + ended + "-1",
        "PREF1.DAT.vorkand-tmp~" + ended + "_1",
        temporary("", "tmp", ended, "1"),                // nothing before the mark
        "notes.vorkand",
    };
    for (const std::string& name : planted.ended) WriteFile(folder / name, "left by a killed run");
    // The content includes the name, so a file that was swapped with another or overwritten is
    // noticed as well as one that is gone.
    for (const std::string& name : others) WriteFile(folder / name, "kept: " + name);
    // Carries this process's own id, so only the TemporaryUnderWay note sets it apart from a
    // leftover.
    const std::string own = temporary("Color1.DAT", "tmp", std::to_string(::getpid()), "9");
    if (ownTemporary) {
        WriteFile(folder / own, "under way");
        planted.ownUnderWay = std::make_shared<TemporaryUnderWay>(folder / own);
    }
    // A folder and a link named as temporaries of the ended process.
    const fs::path inner = folder / temporary("KRWORK1", "tmp", ended, "1");
    // Here the name has the exact form and only the type of the entry differs, so a clearing that
    // goes by name alone would remove it. The file inside shows whether the folder was emptied.
    fs::create_directory(inner);
    WriteFile(inner / "SHIP1.DAT", "in a folder");
    const std::string link = temporary("LINK.DAT", "tmp", ended, "2");
    std::error_code ec;
    fs::create_symlink("PREF1.DAT", folder / link, ec);
    EXPECT_FALSE(ec) << ec.message();

    std::vector<std::string> staying = others;
    if (ownTemporary) staying.push_back(own);
    staying.push_back(inner.filename().string());
    staying.push_back((inner.filename() / "SHIP1.DAT").string());
    staying.push_back(link);
    // Only planted names are recorded. Whatever the folder held before is left out, as it is in
    // PlantedEntriesNow.
    for (const auto& [name, entry] : SnapshotEntries(folder)) {
        if (std::find(staying.begin(), staying.end(), name) != staying.end()) planted.staying.emplace(name, entry);
    }
    // Guards against a planting that silently failed, which would make the later comparison pass
    // without testing that name.
    for (const std::string& name : staying) EXPECT_TRUE(planted.staying.contains(name)) << name << " was not planted";
    return planted;
}

std::map<std::string, std::string> PlantedEntriesNow(const fs::path& folder, const PlantedLeftovers& planted) {
    std::map<std::string, std::string> now = SnapshotEntries(folder);
    // Drops entries that were never planted, such as files the code under test made itself. A
    // leftover that was not cleared stays in the result and makes it differ from `staying`; once
    // all are gone, the two maps are equal.
    std::erase_if(now, [&](const auto& entry) {
        return !planted.staying.contains(entry.first) &&
               std::find(planted.ended.begin(), planted.ended.end(), entry.first) == planted.ended.end();
    });
    return now;
}

}  // namespace vk::test
