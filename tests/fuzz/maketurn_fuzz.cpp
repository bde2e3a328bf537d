// Feeds arbitrary race files to the turn compiler: the input is a bundle
// (support/file_bundle.h) of race 3's data files, checksum table, game
// status file, outgoing messages and TEMPLOCK.DAT. Whatever they hold, the
// compile writes a turn file that reads back, or changes nothing but its
// log: the data files stay as they were in every outcome, and a compile
// that writes no turn file leaves the previous one, the checksum table and
// the lock as they were. A checksum that does not match may end it through
// the fatal hook.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "store/fatal.h"
#include "support/file_bundle.h"
#include "support/temp_dir.h"
#include "support/turn_reader.h"
#include "turns/maketurn.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

const std::vector<std::string> kNames = {"CONTRL3.DAT", "GEN3.DAT",   "MESS353.DAT", "TEMPLOCK.DAT",
                                         "SHIP3.DAT",   "SHIP3.DIS",  "PDATA3.DAT",  "PDATA3.DIS",
                                         "BDATA3.DAT",  "BDATA3.DIS"};
// The files the compile may replace when it writes a turn file.
constexpr std::size_t kContrl = 0, kLock = 3;

struct Folders {
    vk::test::TempDir dir;
    fs::path work = dir / "KRWORK1";
    fs::path turns = dir.makeDir("turns");
    vk::MakeTurnState state;  // kept from run to run, as the program keeps it
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

vk::MakeTurnRequest Request(const Folders& folders) {
    vk::MakeTurnRequest rq;
    rq.workFolder = folders.work;
    rq.turnFolder = folders.turns;
    rq.race = 3;
    rq.raceFullName = "The Third Race";
    for (std::size_t j = 1; j <= 12; ++j) rq.adjectives[j] = "Race " + std::to_string(j);
    rq.gameName = "Fuzz";
    for (std::size_t j = 0; j < rq.tail.size(); ++j) rq.tail[j] = static_cast<std::int32_t>(31 * (j + 1));
    rq.trailer.sumStart = 667;
    rq.trailer.sumMultiplier = 13;
    rq.trailer.blockA = vk::Bytes(208, 0);
    rq.trailer.blockB = vk::Bytes(204, 0);
    rq.messageShift = 13;
    rq.random = [] { return 0.5; };
    return rq;
}

// The file as it stands, or nothing when it is not there.
std::optional<vk::Bytes> Contents(const fs::path& path) {
    if (!fs::exists(path)) return std::nullopt;
    return vk::test::ReadFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Folders& folders = TheFolders();
    const std::span<const std::uint8_t> bundle(data, size);
    vk::test::WriteBundle(folders.work, kNames, bundle);
    const std::map<std::size_t, vk::Bytes> given = vk::test::UnpackBundle(bundle, kNames.size());
    const vk::Bytes previousTurn(100, 0x5A);
    vk::test::WriteFile(folders.turns / "PLAYER3.TRN", previousTurn);

    vk::MakeTurnOutcome outcome = vk::MakeTurnOutcome::Busy;
    {
        const vk::FatalCapture fatal;
        try {
            outcome = vk::MakeTurnFile(Request(folders), folders.state);
        } catch (const vk::FatalStop&) {
        }
    }
    Require(!folders.state.busy);
    const bool written = outcome == vk::MakeTurnOutcome::Written || outcome == vk::MakeTurnOutcome::LogNotWritten;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (written && (i == kContrl || i == kLock)) continue;
        const auto it = given.find(i);
        Require(Contents(folders.work / kNames[i]) ==
                (it == given.end() ? std::nullopt : std::optional<vk::Bytes>(it->second)));
    }
    const vk::Bytes turn = vk::test::ReadFile(folders.turns / "PLAYER3.TRN");
    if (!written) {
        Require(turn == previousTurn);
    } else {
        const auto decoded = vk::test::DecodeTurn(turn);
        Require(decoded.has_value() && decoded->race == 3);
    }
    return 0;
}
