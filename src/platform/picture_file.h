// Pictures read from files: only a regular file within a size limit is opened
// (without blocking, so a FIFO or a device in place of a picture never hangs a
// window), read whole and decoded in memory.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <filesystem>

namespace vk::platform {

// Far above the largest picture a picture folder holds (a full-screen
// bitmap is a few megabytes), far below what would strain memory.
inline constexpr std::uintmax_t kPictureReadLimit = std::uintmax_t{32} << 20;

// The picture in the file at `path`; a null image when nothing readable
// stands there (missing, a folder, a FIFO, a device, a dangling link, a file
// larger than kPictureReadLimit) or its bytes are no picture.
QImage ReadPictureFile(const std::filesystem::path& path);
// The same for a path given as window text.
QImage ReadPictureFile(const QString& path);

}  // namespace vk::platform
