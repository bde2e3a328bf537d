/*
 * Looks up a picture's start and length in tables at fixed places in the archive, then reads
 * exactly those bytes. ReadArchivePicture does the checking for both paths: ReadProgramPicture
 * hands the bytes back in memory, while the extracting functions write them to a target file.
 * Nothing is cached, so each request opens the archive anew.
 */
#include "store/picture_archive.h"

#include "store/config.h"
#include "store/files.h"
#include "store/session.h"

namespace vk {
namespace {

// Positions count from 1. With 4 bytes per start and 2 per length, the first set's 160 entries
// take 1..640 and 650..969, the second's 1001..1640 and 1650..1969.
constexpr std::size_t kFirstSetStarts = 1;
constexpr std::size_t kFirstSetLengths = 650;
constexpr std::size_t kSecondSetStarts = 1001;
constexpr std::size_t kSecondSetLengths = 1650;

bool IsPictureNumber(int n) { return n >= 1 && n <= kPicturesPerSet; }

// Reads length bytes at a 1-based position; nothing when they are not all there.
std::optional<Bytes> ReadAt(const RandomAccessFile& file, std::uint64_t size, std::uint64_t pos, std::size_t length) {
    // With a size of 1000, 10 bytes at 991 still fit and at 992 do not. Testing before the buffer
    // is made keeps its length within the file size.
    if (pos < 1 || pos - 1 + length > size) return std::nullopt;
    Bytes out(length);
    if (file.read(static_cast<std::size_t>(pos), out) != length) return std::nullopt;
    return out;
}

bool Extract(PictureSet set, int n) { return ExtractPictureIn(CurrentSession().programFolder, set, n).has_value(); }

}  // namespace

// n must be checked beforehand, since n - 1 cast to unsigned wraps at n = 0.
std::size_t PictureStartPosition(PictureSet set, int n) {
    return (set == PictureSet::First ? kFirstSetStarts : kSecondSetStarts) + static_cast<std::size_t>(n - 1) * 4;
}

std::size_t PictureLengthPosition(PictureSet set, int n) {
    return (set == PictureSet::First ? kFirstSetLengths : kSecondSetLengths) + static_cast<std::size_t>(n - 1) * 2;
}

std::optional<Bytes> ReadArchivePicture(const std::filesystem::path& archive, PictureSet set, int n) {
    if (!IsPictureNumber(n)) return std::nullopt;
    // A non-blocking open that refuses anything but a regular file: a FIFO
    // or a device named like the archive never stalls the program.
    RandomAccessFile file;
    if (!file.openForReading(archive)) return std::nullopt;
    const std::int64_t end = file.size();
    if (end < 0) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(end);

    const auto start = ReadAt(file, size, PictureStartPosition(set, n), 4);
    const auto length = ReadAt(file, size, PictureLengthPosition(set, n), 2);
    if (!start || !length) return std::nullopt;
    const PictureEntry entry{GetInt32(*start, 1), GetInt16(*length, 1)};
    // Tested while still signed: a start of -1 cast to unsigned could wrap round in ReadAt's
    // bounds sum and pass.
    if (entry.start <= 0 || entry.length <= 0) return std::nullopt;
    return ReadAt(file, size, static_cast<std::uint64_t>(entry.start), static_cast<std::size_t>(entry.length));
}

std::optional<Bytes> ReadProgramPicture(PictureSet set, int n) {
    return ReadArchivePicture(ResolveFile(CurrentSession().programFolder, kPictureArchiveName), set, n);
}

bool ExtractPictureTo(const std::filesystem::path& archive, PictureSet set, int n,
                      const std::filesystem::path& target) {
    auto picture = ReadArchivePicture(archive, set, n);
    return picture && RewriteFileStart(target, std::move(*picture));
}

std::optional<std::filesystem::path> ExtractPictureIn(const std::filesystem::path& programFolder, PictureSet set,
                                                      int n) {
    // Both sets share this file, so a picture must be used before the next one is extracted.
    std::filesystem::path target = ResolveFile(programFolder, kExtractedPictureName);
    if (!ExtractPictureTo(ResolveFile(programFolder, kPictureArchiveName), set, n, target)) return std::nullopt;
    return target;
}

bool ExtractPicture(int n) { return Extract(PictureSet::First, n); }
bool ExtractPicture2(int n) { return Extract(PictureSet::Second, n); }

}  // namespace vk
