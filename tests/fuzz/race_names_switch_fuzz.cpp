// Feeds arbitrary bytes to the unpacker's reading of RN.DAT, the switch of
// the race names: the first 16-bit value of a file of at least two bytes, -1
// for a shorter one, and no problem said of a readable file.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "support/temp_dir.h"
#include "turns/unpack.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

const vk::test::TempDir& Folder() {
    static const vk::test::TempDir folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const fs::path& folder = Folder().path();
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    // The file as the host or a player's tools may spell it.
    const fs::path file = folder / (data[0] % 2 == 0 ? "RN.DAT" : "rn.dat");
    vk::test::WriteFile(file, bytes);
    std::string problem;
    const std::int16_t namesSwitch = vk::ReadRaceNamesSwitch(folder, &problem);
    Require(problem.empty());
    const auto expected = bytes.size() < 2 ? -1 : static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    Require(namesSwitch == expected);
    fs::remove(file);
    Require(vk::ReadRaceNamesSwitch(folder, &problem) == -1 && problem.empty());
    return 0;
}
