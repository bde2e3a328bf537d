// Feeds arbitrary bytes as one of the specification or name files and runs
// every loader over it: whatever the file holds, the loaders stay inside
// their tables.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "store/fatal.h"
#include "store/notify.h"
#include "store/race_tables.h"
#include "store/spec_tables.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, removed when the program ends.
struct FuzzFolder {
    // The process id in the name keeps several fuzz processes running side by side from
    // overwriting each other's files.
    fs::path path = fs::temp_directory_path() / ("vorkand-spec-fuzz-" + std::to_string(::getpid()));
    FuzzFolder() { fs::create_directories(path); }
    ~FuzzFolder() {
        std::error_code ec;
        // The overload taking an error code does not throw on a file system error; an exception
        // leaving a destructor would end the program.
        fs::remove_all(path, ec);
    }
};

const fs::path& Folder() {
    static const FuzzFolder folder;
    return folder.path;
}

// The first input byte picks a name by its place here, so reordering the list makes saved inputs
// exercise other files.
constexpr std::array<std::string_view, 8> kNames{
    vk::kHullSpecFile, vk::kEngineSpecFile, vk::kBeamSpecFile,  vk::kTorpedoSpecFile,
    vk::kTrueHullFile, vk::kPlanetXYFile,   vk::kPlanetNameFile, vk::kRaceNameFile};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // A static initialiser runs once, so the hooks are set on the first input with content and
    // stay for the whole process.
    static const bool quiet = [] {
        vk::SetNotifyHooks(vk::NotifyHooks{[](const std::string&) {}, {}, {}, {}});
        return true;
    }();
    (void)quiet;
    const std::string_view name = kNames[data[0] % kNames.size()];
    // The quotient left over from choosing the name chooses the race, from 1 to kRaceCount. Byte
    // 19 gives name 19 % 8 = 3, the torpedo file, and race 1 + 2 % kRaceCount.
    const int race = 1 + data[0] / kNames.size() % vk::kRaceCount;
    {
        // The block closes the stream before the loaders open the file; otherwise buffered bytes
        // might not be on disk yet.
        std::ofstream out(Folder() / std::string(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const vk::SpecFolders folders{Folder(), {}};
    vk::SpecTables tables;
    vk::LoadAllSpecTables(tables, folders);
    vk::ReadTrueHullTable(tables, folders, race);
    vk::ReadRaceNameTable(tables, folders);
    // The second number stays within 1 to 3: race 2 gives 3, race 3 gives 1.
    vk::RaceName(tables, race, 1 + race % 3);
    vk::PlanetTable planets{};
    vk::ReadPlanetCoordinates(planets, folders);
    const vk::RandomAccessFile names = vk::OpenPlanetNameFile(folders);
    for (int id : {1, 250, 500}) vk::GetPlanetName(names, id);
    // Whatever number the file put in a slot goes straight on into the hull look-up, so that
    // look-up meets values outside its table too.
    for (int slot = 1; slot <= vk::kTrueHullSlots; ++slot) vk::HullSpecOf(tables, vk::TrueHullOf(tables, slot));
    vk::SpecFileCheckSum(Folder());
    // The next input may write under another name; a file left behind would make its outcome
    // depend on earlier inputs.
    fs::remove(Folder() / std::string(name));
    return 0;
}
