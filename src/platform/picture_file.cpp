/*
 * Reads a picture file whole, within the size limit, and decodes it from memory; each failure
 * handled here ends in a null QImage.
 */
#include "platform/picture_file.h"

#include "platform/ansi_text.h"
#include "store/files.h"

namespace vk::platform {

QImage ReadPictureFile(const std::filesystem::path& path) {
    const FileRead read = ReadFileChecked(path, kPictureReadLimit);
    QImage picture;
    // An unread file and an empty one give the same null image.
    if (!read.bytes || read.bytes->empty()) return picture;
    const Bytes& bytes = *read.bytes;
    // Cannot overflow: the size is within kPictureReadLimit.
    if (!picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) return QImage();
    return picture;
}

QImage ReadPictureFile(const QString& path) { return ReadPictureFile(std::filesystem::path(ToFileName(path))); }

}  // namespace vk::platform
