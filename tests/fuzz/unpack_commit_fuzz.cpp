// Feeds arbitrary bytes to the unpack's staging and commit, and to the making
// whole of a folder that reads a commit record. The first byte chooses:
//  - even: the rest is a result, unpacked over a folder of previous files and
//    a file of the player's, the run ended (by an exception) after step
//    byte / 2 of its commit (0: not ended). The folder must then hold the
//    previous files with the result kept, or every file an unended run
//    writes with the result gone.
//  - odd: the rest is the text of the commit record of an ended run beside a
//    half-committed set; "{pid}", "{A}", "{B}", "{C}" and "{source}" stand
//    for the run's process, the identities of its three staged files and
//    its source. A record that is not read back changes nothing; no file of
//    a plain name is given bytes that no file held, the player's file is
//    never touched, and the set's own record leaves the old set or the new.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "store/commit_record.h"
#include "store/notify.h"
#include "turns/staged_files.h"
#include "turns/unpack.h"
#include "support/half_committed.h"
#include "support/leftover_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, vk::Bytes>;

struct EndedHere {};

void Require(bool condition) {
    if (!condition) std::abort();
}

bool ProgramName(const std::string& name) {
    return name.find(".vorkand-") != std::string::npos || name.starts_with("vorkand-commit~");
}

Files PlainFiles(const fs::path& folder) {
    Files files = vk::test::SnapshotFolder(folder);
    std::erase_if(files, [](const auto& file) { return ProgramName(file.first); });
    return files;
}

// A work folder holding a previous turn's files and a file of the player's,
// with the result beside it; unpacked, ended after `endStep` when not 0.
struct UnpackRun {
    UnpackRun(std::span<const std::uint8_t> result, std::size_t endStep) {
        for (const char* name : {"SHIP3.DAT", "SHIP3.DIS", "PDATA3.DAT", "CONTRL3.DAT", "MDATA3.DAT", "KORE3.DAT",
                                 "GEN3.DAT", "RACE.NM", "INIT.TMP"}) {
            vk::test::WriteFile(work / name, "previous " + std::string(name));
        }
        vk::test::WriteFile(work / "NOTES.TXT", "the player's own");
        vk::test::WriteFile(results / "PLAYER3.RST", result);
        before = PlainFiles(work);
        const vk::CommitStepObserver previous = vk::SetCommitStepObserver([endStep](std::size_t step) {
            if (step == endStep) throw EndedHere{};
        });
        try {
            ok = vk::UnpackRace(vk::UnpackRequest{results, work, 3, true}, {}).ok();
        } catch (const EndedHere&) {
            ended = true;
        }
        vk::SetCommitStepObserver(previous);
    }
    bool resultKept() const { return fs::exists(results / "PLAYER3.RST"); }

    vk::test::TempDir dir;
    fs::path work = dir.makeDir("work"), results = dir.makeDir("results");
    Files before;
    bool ok = false, ended = false;
};

void UnpackAndEnd(std::span<const std::uint8_t> result, std::size_t endStep) {
    const UnpackRun whole(result, 0);
    const UnpackRun cut(result, endStep);
    Require(whole.ok != whole.resultKept());
    if (!whole.ok) Require(PlainFiles(whole.work) == whole.before);
    if (cut.resultKept()) {
        Require(!cut.ok && PlainFiles(cut.work) == cut.before);
    } else {
        Require(whole.ok && PlainFiles(cut.work) == PlainFiles(whole.work));
    }
}

std::string Fields(const vk::FileIdentity& id) {
    return std::to_string(id.device) + "\t" + std::to_string(id.inode) + "\t" + std::to_string(id.size) + "\t" +
           std::to_string(id.modified);
}

void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

pid_t AnEndedProcess() {
    static const pid_t ended = vk::test::EndedProcessId();
    return ended;
}

void RecoverWith(std::string text) {
    vk::test::TempDir dir;
    const fs::path work = dir.makeDir("work"), results = dir.makeDir("results");
    const vk::test::HalfCommitted half(work, results, AnEndedProcess());
    vk::test::WriteFile(work / "P.DAT", "the player's own");
    ReplaceAll(text, "{pid}", std::to_string(half.process));
    ReplaceAll(text, "{source}", Fields(half.record.source->identity) + "\t" + half.source.string());
    for (std::size_t i = 0; i < half.record.entries.size(); ++i)
        ReplaceAll(text, std::string("{") + "ABC"[i] + "}", Fields(half.record.entries[i].stagedIdentity));
    vk::test::WriteFile(half.recordPath, text);

    const auto decoded = vk::DecodeCommitRecord(text, half.process);
    if (decoded) Require(vk::DecodeCommitRecord(vk::EncodeCommitRecord(*decoded), half.process) == decoded);
    const Files before = vk::test::SnapshotFolder(work);
    const vk::Bytes source = vk::test::ReadFile(half.source);
    vk::MakeWholeAfterEndedRuns(work);
    const Files after = vk::test::SnapshotFolder(work);

    if (!decoded) Require(after == before && vk::test::ReadFile(half.source) == source);
    Require(after.count("P.DAT") && after.at("P.DAT") == before.at("P.DAT"));
    for (const auto& [name, bytes] : after) {
        if (ProgramName(name)) continue;
        bool held = false;
        for (const auto& [beforeName, beforeBytes] : before) held = held || beforeBytes == bytes;
        Require(held || name == "INIT.TMP");  // the flag set in place
    }
    if (decoded == half.record) {
        Files plain = PlainFiles(work);
        plain.erase("P.DAT");
        Require(plain == half.oldFiles || plain == half.newFiles);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The unpack's warnings and beeps go nowhere.
    static const vk::NotifyHooks quiet = vk::SetNotifyHooks(vk::NotifyHooks{[](const std::string&) {}, [] {}, [] {}, {}});
    (void)quiet;
    if (data[0] % 2 == 0) {
        UnpackAndEnd(std::span(data + 1, size - 1), data[0] / 2);
    } else {
        RecoverWith(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    }
    return 0;
}
