// Feeds arbitrary race files to the race load: the input is a bundle
// (support/file_bundle.h) of race 3's files in the work folder of game
// slot 1, beside the standard specification files. Whatever they hold, the
// load ends (through the fatal hook at most, for a missing file), leaves no
// load running and no file open, and changes none of the records it reads.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "store/fatal.h"
#include "store/race_load.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/file_bundle.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

const std::vector<std::string> kNames = {
    "SHIP3.DAT",  "SHIP3.DIS",   "PDATA3.DAT", "PDATA3.DIS", "BDATA3.DAT", "BDATA3.DIS", "SHIPXY3.DAT",
    "TARGET3.DAT", "KORE3.DAT",  "SKORE3.DAT", "CONTRL3.DAT", "NOTES3.DAT", "AUTO3.DAT", "RN.DAT"};
// The record files the load reads and must leave as they were.
constexpr std::size_t kRecordFiles = 8;

// Failures go nowhere: the fuzzer's output stays readable.
class QuietView : public vk::RaceLoadView {
public:
    void showLoadFailure(const std::string&) override {}
};

struct Program {
    vk::test::TempDir dir;
    fs::path game = dir / "KRWORK1";

    Program() {
        vk::test::SpecFileSet::Standard().writeAll(dir.path());
        auto& session = vk::CurrentSession();
        session.programFolder = dir.path();
        session.gameFolder = game;
        session.currentSlot = 1;
        vk::ReadRaceNameTable(vk::CurrentSpecTables(), vk::SessionSpecFolders());
        vk::SetRaceLoadView(std::make_shared<QuietView>());
    }
};

Program& TheProgram() {
    static Program program;
    return program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Program& program = TheProgram();
    const std::span<const std::uint8_t> bundle(data, size);
    vk::test::WriteBundle(program.game, kNames, bundle);
    {
        const vk::FatalCapture fatal;
        try {
            vk::LoadRaceData(3);
        } catch (const vk::FatalStop&) {
        }
    }
    Require(!vk::RaceLoadRunning());
    vk::CurrentRecords().slots.closeAll();
    const auto given = vk::test::UnpackBundle(bundle, kNames.size());
    for (std::size_t i = 0; i < kRecordFiles; ++i) {
        const auto it = given.find(i);
        if (it != given.end()) Require(vk::test::ReadFile(program.game / kNames[i]) == it->second);
    }
    return 0;
}
