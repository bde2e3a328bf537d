// The ship picture archive "ZTVCR.DLL" in the program folder: two sets of
// 160 bitmaps, each copied out on request into "TEMP.BMP" for display.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "store/bytes.h"

namespace vk {

inline constexpr const char* kPictureArchiveName = "ZTVCR.DLL";
inline constexpr const char* kExtractedPictureName = "TEMP.BMP";
inline constexpr int kPicturesPerSet = 160;

// The first set serves all windows, the second the second side of a combat
// recording.
enum class PictureSet { First, Second };

// Where picture n of a set lies in the archive (1-based start, byte length).
struct PictureEntry {
    std::int32_t start = 0;
    std::int16_t length = 0;
};

// The table places of picture n (1..160) of a set.
std::size_t PictureStartPosition(PictureSet set, int n);
std::size_t PictureLengthPosition(PictureSet set, int n);

// Picture n's bytes, or nothing when n is outside 1..160, the archive cannot
// be read, the picture is absent (start or length 0 or less) or its bytes
// lie outside the archive.
std::optional<Bytes> ReadArchivePicture(const std::filesystem::path& archive, PictureSet set, int n);

// Picture n of a set of the program folder's archive, in memory: for the
// windows, which show it without writing any file.
std::optional<Bytes> ReadProgramPicture(PictureSet set, int n);

// Copies picture n over the start of `target` (bytes of an older, longer
// file beyond the picture stay); the file is replaced atomically. Without a
// picture nothing is touched. True when a picture was copied.
bool ExtractPictureTo(const std::filesystem::path& archive, PictureSet set, int n,
                      const std::filesystem::path& target);

// Picture n of a set of the archive in `programFolder` copied to that
// folder's "TEMP.BMP", both names found whatever their case. The picture
// file's path, or nothing when no picture was copied.
std::optional<std::filesystem::path> ExtractPictureIn(const std::filesystem::path& programFolder, PictureSet set,
                                                      int n);

// Picture n of the first or second set of the program folder's archive to
// the program folder's "TEMP.BMP".
bool ExtractPicture(int n);
bool ExtractPicture2(int n);

}  // namespace vk
