// What a window may find in place of a picture file, for the tests of every
// place that reads one: a picture file shows; a missing one, a folder, a
// FIFO, a device, a dangling link, a picture file grown beyond the size
// limit, an empty file and bytes that are no picture show no picture. No such read opens the
// FIFO (it would block the window for good) or changes a file.
#pragma once

#include <QImage>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/picture_file.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk::test {

inline void WriteSmallPicture(const std::filesystem::path& path) {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), "BMP"));
}

// One thing put in place of the picture file, and whether a picture shows then.
struct PictureFileForm {
    const char* what;
    std::function<bool(const std::filesystem::path&)> put;  // false when it cannot be made
    bool shown;
};

inline std::vector<PictureFileForm> PictureFileForms() {
    namespace fs = std::filesystem;
    const auto odd = [](Odd form) { return [form](const fs::path& path) { return PutOdd(path, form); }; };
    return {
        {"a picture", [](const fs::path&) { return true; }, true},
        {"a missing file", [](const fs::path& path) { return fs::remove(path); }, false},
        {"bytes that are no picture", [](const fs::path& path) { WriteFile(path, "BM not really"); return true; },
         false},
        {"a device", PutDeviceLink, false},
        // A picture, then nothing up to a byte over the limit: its own
        // bytes are whole, so only the size check keeps it out.
        {"a picture a byte over the limit",
         [](const fs::path& path) {
             std::error_code error;
             fs::resize_file(path, platform::kPictureReadLimit + 1, error);
             return !error;
         },
         false},
        {"a folder", odd(Odd::Folder), false},
        {"a FIFO", odd(Odd::Fifo), false},
        {"a dangling link", odd(Odd::DanglingLink), false},
        {"a huge sparse file", odd(Odd::HugeSparse), false},
        {"an empty file", odd(Odd::Empty), false},
    };
}

// For each form: a picture written at `file` (below `root`), the form put in
// its place and `show` run, which says whether a picture was shown. It shows
// one only for the picture, never opens the FIFO for reading (a watcher lets
// such an opener go, so that the test fails instead of hanging) and leaves
// everything below `root` as it was.
inline void ExpectOnlyAPictureFileShown(const std::filesystem::path& root, const std::filesystem::path& file,
                                        const std::function<bool()>& show) {
    namespace fs = std::filesystem;
    for (const PictureFileForm& form : PictureFileForms()) {
        SCOPED_TRACE(form.what);
        std::error_code error;
        fs::remove_all(file, error);
        WriteSmallPicture(file);
        ASSERT_TRUE(form.put(file));
        const auto before = SnapshotEntries(root);
        std::optional<FifoReaderWatch> watch;
        if (fs::is_fifo(file)) watch.emplace(file);
        EXPECT_EQ(show(), form.shown);
        if (watch) {
            EXPECT_EQ(watch->readersSeen(), 0) << "the FIFO was opened for reading";
        }
        watch.reset();
        EXPECT_EQ(SnapshotEntries(root), before);
    }
    std::error_code error;
    fs::remove_all(file, error);
}

}  // namespace vk::test
