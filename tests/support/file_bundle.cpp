/*
 * Turns the entries of one byte string into files and back, so that a single input can describe a
 * whole folder. WriteBundle unpacks the input through UnpackBundle and writes out what it finds;
 * BundleOfFolder gathers the files that open and passes them to PackBundle. A map keyed by name
 * index stands between the two directions, so packed entries come out in index order.
 */
#include "support/file_bundle.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vk::test {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kEntryHead = 3;
constexpr std::size_t kLargestEntry = 0xFFFF;

}  // namespace

// With 3 names, the input 5, 2, 0, 'a', 'b' gives file 5 % 3 = 2 the bytes "ab". An empty list of
// names is answered first, as the modulo would divide by zero.
std::map<std::size_t, Bytes> UnpackBundle(std::span<const std::uint8_t> bundle, std::size_t nameCount) {
    std::map<std::size_t, Bytes> files;
    if (nameCount == 0) return files;
    std::size_t at = 0;
    // The subtraction cannot wrap, since `kept` holds `at` within the bundle; one or two bytes
    // left at the end are dropped.
    while (bundle.size() - at >= kEntryHead) {
        const std::size_t index = bundle[at] % nameCount;
        const std::size_t length = bundle[at + 1] | (std::size_t{bundle[at + 2]} << 8);
        at += kEntryHead;
        const std::size_t kept = std::min(length, bundle.size() - at);
        files[index] = Bytes(bundle.begin() + static_cast<std::ptrdiff_t>(at),
                             bundle.begin() + static_cast<std::ptrdiff_t>(at + kept));
        at += kept;
    }
    return files;
}

Bytes PackBundle(const std::map<std::size_t, Bytes>& files) {
    Bytes bundle;
    for (const auto& [index, bytes] : files) {
        const std::size_t length = std::min(bytes.size(), kLargestEntry);
        bundle.push_back(static_cast<std::uint8_t>(index));
        bundle.push_back(static_cast<std::uint8_t>(length & 0xFF));
        bundle.push_back(static_cast<std::uint8_t>(length >> 8));
        bundle.insert(bundle.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return bundle;
}

void WriteBundle(const fs::path& folder, std::span<const std::string> names, std::span<const std::uint8_t> bundle) {
    // A failed removal is passed over here, but a folder that cannot be made throws.
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    for (const auto& [index, bytes] : UnpackBundle(bundle, names.size())) {
        std::ofstream out(folder / names[index], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

Bytes BundleOfFolder(const fs::path& folder, std::span<const std::string> names) {
    std::map<std::size_t, Bytes> files;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::ifstream in(folder / names[i], std::ios::binary);
        if (!in) continue;
        files[i] = Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return PackBundle(files);
}

}  // namespace vk::test
