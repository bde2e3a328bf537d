// A folder's files packed into one byte string, for the fuzz targets that
// feed a reader several files at once: each file is an entry of one byte
// naming it (its index in the target's list of names, modulo the list's
// length), two bytes giving its length (least significant first) and its
// bytes. An entry cut short by the end of the input keeps what there is; a
// name given twice keeps its last entry; a name given by no entry is a file
// that does not exist.
#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "store/bytes.h"

namespace vk::test {

// The files of a bundle by their index in the list of names.
std::map<std::size_t, Bytes> UnpackBundle(std::span<const std::uint8_t> bundle, std::size_t nameCount);

// The bundle of these files (each at most 65535 bytes; longer ones are cut).
Bytes PackBundle(const std::map<std::size_t, Bytes>& files);

// Empties `folder` (made when missing) and writes the bundle's files into
// it under their names.
void WriteBundle(const std::filesystem::path& folder, std::span<const std::string> names,
                 std::span<const std::uint8_t> bundle);

// The named files of `folder` as a bundle; files that are not there are left
// out.
Bytes BundleOfFolder(const std::filesystem::path& folder, std::span<const std::string> names);

}  // namespace vk::test
