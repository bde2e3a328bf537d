#include "support/leftover_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk::test {

namespace fs = std::filesystem;

pid_t EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    EXPECT_GT(child, 0) << "cannot start a process";
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return child;
}

PlantedLeftovers PlantLeftovers(const fs::path& folder, bool ownTemporary) {
    const std::string ended = std::to_string(EndedProcessId());
    const std::string running = std::to_string(::getppid());
    PlantedLeftovers planted;
    planted.ended = {
        "PREF1.DAT.tmp" + ended + "_123456",  // a killed save
        "Color1.DAT.TMP" + ended + "_7",      // the kind in another case
        "SHIP1.DAT.new" + ended + "_0",       // a killed unpack
        "pdata1.dat.New" + ended + "_12",
        "GEN1.DAT.old" + ended + "_3",        // a killed set of renames
    };
    const std::vector<std::string> others = {
        "PREF1.DAT",
        "PREF1.DAT.tmp" + running + "_5",     // a process that runs
        "SHIP1.DAT.new" + running + "_1",
        "PREF1.DAT.tmp" + ended,              // names of other shapes
        "PREF1.DAT.tmp" + ended + "_",
        "PREF1.DAT.tmp_" + ended + "_1",
        "PREF1.DAT.tmp0" + ended + "_1",
        "PREF1.DAT.tmp" + ended + "_1x",
        "PREF1.DAT.tmp" + ended + "_1.bak",
        "PREF1.DAT.temp" + ended + "_1",
        ".tmp" + ended + "_1",                // nothing before the suffix
        "REPORT.bak" + ended + "_1",          // another name with a like suffix
        "notes.tmp",
    };
    for (const std::string& name : planted.ended) WriteFile(folder / name, "left by a killed run");
    for (const std::string& name : others) WriteFile(folder / name, "kept: " + name);
    const std::string own = "Color1.DAT.tmp" + std::to_string(::getpid()) + "_9";
    if (ownTemporary) WriteFile(folder / own, "under way");
    // A folder and a link named as temporaries of the ended process.
    const fs::path inner = folder / ("KRWORK1.tmp" + ended + "_1");
    fs::create_directory(inner);
    WriteFile(inner / "SHIP1.DAT", "in a folder");
    std::error_code ec;
    fs::create_symlink("PREF1.DAT", folder / ("LINK.DAT.tmp" + ended + "_2"), ec);
    EXPECT_FALSE(ec) << ec.message();

    std::vector<std::string> staying = others;
    if (ownTemporary) staying.push_back(own);
    staying.push_back(inner.filename().string());
    staying.push_back((inner.filename() / "SHIP1.DAT").string());
    staying.push_back("LINK.DAT.tmp" + ended + "_2");
    for (const auto& [name, entry] : SnapshotEntries(folder)) {
        if (std::find(staying.begin(), staying.end(), name) != staying.end()) planted.staying.emplace(name, entry);
    }
    for (const std::string& name : staying) EXPECT_TRUE(planted.staying.contains(name)) << name << " was not planted";
    return planted;
}

std::map<std::string, std::string> PlantedEntriesNow(const fs::path& folder, const PlantedLeftovers& planted) {
    std::map<std::string, std::string> now = SnapshotEntries(folder);
    std::erase_if(now, [&](const auto& entry) {
        return !planted.staying.contains(entry.first) &&
               std::find(planted.ended.begin(), planted.ended.end(), entry.first) == planted.ended.end();
    });
    return now;
}

}  // namespace vk::test
