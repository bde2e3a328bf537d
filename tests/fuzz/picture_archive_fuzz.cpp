// Feeds arbitrary bytes to the picture archive reader as the archive
// "ZTVCR.DLL": every picture of both sets is either absent or exactly the
// bytes its table entry names within the archive, and copying it out puts
// those bytes at the start of the target and nothing else.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "store/bytes.h"
#include "store/picture_archive.h"
#include "support/temp_dir.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

struct Folder {
    vk::test::TempDir dir;
    std::filesystem::path archive = dir / "ZTVCR.DLL";
    std::filesystem::path target = dir / "TEMP.BMP";
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

// The picture as the table says it lies in the archive, or nothing.
std::optional<vk::Bytes> Expected(std::span<const std::uint8_t> archive, vk::PictureSet set, int n) {
    const std::size_t startAt = vk::PictureStartPosition(set, n), lengthAt = vk::PictureLengthPosition(set, n);
    if (startAt + 3 > archive.size() || lengthAt + 1 > archive.size()) return std::nullopt;
    const std::int64_t start = vk::GetInt32(archive, startAt), length = vk::GetInt16(archive, lengthAt);
    if (start <= 0 || length <= 0 || start - 1 + length > static_cast<std::int64_t>(archive.size())) return std::nullopt;
    const auto first = archive.begin() + (start - 1);
    return vk::Bytes(first, first + length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    Folder& folder = TheFolder();
    vk::test::WriteFile(folder.archive, input);
    for (const vk::PictureSet set : {vk::PictureSet::First, vk::PictureSet::Second}) {
        for (int n = 0; n <= vk::kPicturesPerSet + 1; ++n) {
            const std::optional<vk::Bytes> picture = vk::ReadArchivePicture(folder.archive, set, n);
            const bool inTable = n >= 1 && n <= vk::kPicturesPerSet;
            Require(picture == (inTable ? Expected(input, set, n) : std::nullopt));
        }
    }
    // One copy out an input, over a target longer than most pictures.
    const int n = size > 0 ? 1 + data[0] % vk::kPicturesPerSet : 1;
    const vk::Bytes old(300, 0xEE);
    vk::test::WriteFile(folder.target, old);
    const std::optional<vk::Bytes> picture = Expected(input, vk::PictureSet::First, n);
    Require(vk::ExtractPictureTo(folder.archive, vk::PictureSet::First, n, folder.target) == picture.has_value());
    vk::Bytes expected = picture.value_or(old);
    if (expected.size() < old.size()) expected.insert(expected.end(), old.begin() + static_cast<std::ptrdiff_t>(expected.size()), old.end());
    Require(vk::test::ReadFile(folder.target) == expected);
    return 0;
}
