// Feeds arbitrary bytes to the unpack's staging and commit, and to the making
// whole of a folder that reads a commit record. The first byte chooses:
//  - 0 or 2 modulo 4: the rest is a result, unpacked over a folder of
//    previous files and a file of the player's, the run ended after step
//    byte / 4 of its commit (0: not ended): by an exception (0), or by a
//    kill of a child process running it (2), whose folder the next run then
//    makes whole. The folder must then hold the previous files with the
//    result kept, or every file an unended run writes (the result kept only
//    when the set's flag is set).
//  - odd: the rest is the lines of the commit record of an ended run beside
//    a half-committed set, after its first line; the harness ends it with
//    the hash of its text (so that names of any kind are read as a whole
//    record), unless it starts with "!", when it is taken as it is.
//    "{A}", "{B}", "{C}" stand for the length and hash of the three staged
//    files, "{a}", "{b}" for those of the two kept ones. A record that is not
//    read back touches no plain file (one naming what is not its own, none
//    at all); no file is given bytes that no file held, the player's file
//    and the file outside are never touched, and the set's own record leaves
//    the old set or the new.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/commit_record.h"
#include "store/content_hash.h"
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
    UnpackRun(std::span<const std::uint8_t> result, std::size_t endStep, bool killed = false) {
        for (const char* name : {"SHIP3.DAT", "SHIP3.DIS", "PDATA3.DAT", "CONTRL3.DAT", "MDATA3.DAT", "KORE3.DAT",
                                 "GEN3.DAT", "RACE.NM", "INIT.TMP"}) {
            vk::test::WriteFile(work / name, "previous " + std::string(name));
        }
        vk::test::WriteFile(work / "NOTES.TXT", "the player's own");
        vk::test::WriteFile(results / "PLAYER3.RST", result);
        before = PlainFiles(work);
        if (killed) {
            RunKilled(endStep);
            return;
        }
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

    // The unpack in a child process killed after the step; the next run
    // makes the folders whole.
    void RunKilled(std::size_t endStep) {
        const pid_t child = ::fork();
        Require(child >= 0);
        if (child == 0) {
            vk::SetCommitStepObserver([endStep](std::size_t step) {
                if (step == endStep) ::kill(::getpid(), SIGKILL);
            });
            const bool done = vk::UnpackRace(vk::UnpackRequest{results, work, 3, true}, {}).ok();
            ::_exit(done ? 0 : 1);
        }
        int status = 0;
        Require(::waitpid(child, &status, 0) == child);
        ended = WIFSIGNALED(status);
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        vk::MakeWholeAfterEndedRuns(results);
        vk::MakeWholeAfterEndedRuns(work);
        Require(vk::test::SnapshotFolder(work).size() == PlainFiles(work).size());  // nothing of the program's left
    }

    vk::test::TempDir dir;
    fs::path work = dir.makeDir("work"), results = dir.makeDir("results");
    Files before;
    bool ok = false, ended = false;
};

bool FlagSet(const fs::path& work) {
    const vk::Bytes init = vk::test::ReadFile(work / "INIT.TMP");
    return init.size() >= 6 && init[4] == 1 && init[5] == 0;
}

void UnpackAndEnd(std::span<const std::uint8_t> result, std::size_t endStep, bool killed) {
    const UnpackRun whole(result, 0);
    const UnpackRun cut(result, endStep, killed);
    Require(whole.ok != whole.resultKept());
    if (!whole.ok) Require(PlainFiles(whole.work) == whole.before);
    const bool setDone = whole.ok && FlagSet(cut.work);
    if (!setDone) {
        Require(cut.resultKept() && !cut.ok && PlainFiles(cut.work) == cut.before);
    } else {
        Require(PlainFiles(cut.work) == PlainFiles(whole.work));
    }
}

std::string Fields(const vk::FileContent& content) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%llx", static_cast<unsigned long long>(content.hash));
    return std::to_string(content.length) + "\t" + hash;
}

// The record's text with its end line: the hash of all before it.
std::string Sealed(const std::string& text) {
    const std::uint64_t sum =
        vk::ContentHash::Of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    char hash[17];
    std::snprintf(hash, sizeof hash, "%llx", static_cast<unsigned long long>(sum));
    return text + "end\t" + hash + "\n";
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
    vk::test::WriteFile(dir.path() / "outside.DAT", "new C.DAT");
    ReplaceAll(text, "{pid}", std::to_string(half.process));
    for (std::size_t i = 0; i < half.record.entries.size(); ++i) {
        ReplaceAll(text, std::string("{") + "ABC"[i] + "}", Fields(half.record.entries[i].newContent));
        ReplaceAll(text, std::string("{") + "abc"[i] + "}", Fields(half.record.entries[i].oldContent));
    }
    const bool raw = text.starts_with('!');
    const std::string firstLine = vk::EncodeCommitRecord({}).substr(0, vk::EncodeCommitRecord({}).find('\n') + 1);
    text = raw ? text.substr(1) : Sealed(firstLine + text);
    vk::test::WriteFile(half.recordPath, text);

    vk::RecordProblem problem = vk::RecordProblem::None;
    const auto decoded = vk::DecodeCommitRecord(text, &problem);
    if (decoded) Require(vk::DecodeCommitRecord(vk::EncodeCommitRecord(*decoded)) == decoded);
    const Files before = vk::test::SnapshotFolder(work);
    const Files everything = vk::test::SnapshotFolder(dir.path());
    const vk::Bytes source = vk::test::ReadFile(half.source);
    vk::MakeWholeAfterEndedRuns(work);
    const Files after = vk::test::SnapshotFolder(work);

    Require(vk::test::ReadFile(half.source) == source);
    Require(vk::test::ReadFile(dir.path() / "outside.DAT") == everything.at("outside.DAT"));
    if (!decoded && problem == vk::RecordProblem::Foreign) Require(vk::test::SnapshotFolder(dir.path()) == everything);
    if (!decoded) {
        Files plainBefore = before;
        std::erase_if(plainBefore, [](const auto& file) { return ProgramName(file.first); });
        Require(PlainFiles(work) == plainBefore);
    }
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
        UnpackAndEnd(std::span(data + 1, size - 1), data[0] / 4, data[0] % 4 == 2);
    } else {
        RecoverWith(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    }
    return 0;
}
