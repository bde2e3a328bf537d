// Feeds arbitrary bytes to the game list's readers: with the first byte
// even, the rest is a zipped result extracted into a result folder (nothing
// may appear outside that folder, no temporary folder may stay); odd, the
// rest is GAMESTAT.DAT, every slot of which must read and write back as read.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "shell/game_slots.h"
#include "shell/zip_results.h"
#include "store/folder_lock.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
    static const fs::path root = [] {
        fs::path path = fs::temp_directory_path() / ("vorkand-game-list-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path);
        std::atexit([] { std::error_code ec; fs::remove_all(Root(), ec); });
        return path;
    }();
    return root;
}

void Write(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Zipped(const std::uint8_t* data, std::size_t size) {
    const fs::path results = Root() / "results";
    fs::create_directories(results);
    Write(results / "PLAYER3.RST", data, size);
    const vk::ZipExtraction x = vk::ExtractZipResult(results / "PLAYER3.RST", results, 1u << 20);
    // Only the result folder below the root; only plain files in it.
    for (const auto& entry : fs::directory_iterator(Root())) {
        if (entry.path() != results) std::abort();
    }
    // Only result files, the archive kept as temp3.zip when it held more, and
    // the folder's lock.
    for (const auto& entry : fs::directory_iterator(results)) {
        if (!entry.is_regular_file() || entry.is_symlink()) std::abort();
        const std::string name = entry.path().filename().string();
        if (!vk::ResultFileRace(name) && name != "temp3.zip" && name != vk::kFolderLockFileName) std::abort();
        if (name == "temp3.zip" && x.keptAs != name) std::abort();
    }
    if (!x.ok && !fs::exists(results / "PLAYER3.RST")) std::abort();  // a failure keeps the result
    fs::remove_all(results);
}

void GameStat(const std::uint8_t* data, std::size_t size) {
    const fs::path program = Root() / "program";
    fs::create_directories(program);
    Write(program / vk::kGameStatFileName, data, size);
    (void)vk::ReadSlotNames(program);
    for (int slot = 1; slot <= vk::kGameSlotCount; ++slot) {
        const vk::GameSlotRecord record = vk::ReadSlotRecord(program, slot);
        if (vk::DecodeSlotRecord(vk::EncodeSlotRecord(record)) != record) std::abort();
        (void)vk::FolderFromText(record.ResultFolder);
        if (!vk::WriteSlotRecord(program, slot, record) || vk::ReadSlotRecord(program, slot) != record) std::abort();
    }
    fs::remove_all(program);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        Zipped(data + 1, size - 1);
    } else {
        GameStat(data + 1, size - 1);
    }
    return 0;
}
