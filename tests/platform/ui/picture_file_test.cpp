// What a window may find in place of a picture: a picture file loads; a
// missing one, a folder, a FIFO, a device, a dangling link, a file beyond the
// size limit, an empty file and bytes that are no picture show no picture.
// No such load opens the FIFO (it would block the window for good) or
// changes a file.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/picture_box.h"
#include "platform/picture_file.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk {
namespace picture_file_test {

namespace fs = std::filesystem;
using test::Odd;

void WritePicture(const fs::path& path) {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), "BMP"));
}

// Each way of loading a picture, true when one was shown.
struct Loader {
    const char* what;
    std::function<bool(const fs::path&)> load;
};

const Loader kLoaders[] = {
    {"ReadPictureFile", [](const fs::path& path) { return !platform::ReadPictureFile(path).isNull(); }},
    {"an image control",
     [](const fs::path& path) {
         platform::Image image(nullptr, QStringLiteral("imgTest"));
         const bool loaded = image.LoadPicture(QString::fromStdString(path.string()));
         EXPECT_EQ(image.HasPicture(), loaded);
         return loaded;
     }},
    {"a picture box",
     [](const fs::path& path) {
         platform::PictureBox box(nullptr, QStringLiteral("picTest"));
         return box.LoadPicture(QString::fromStdString(path.string()));
     }},
};

TEST(PictureFiles, OnlyARegularPictureFileWithinTheLimitIsShown) {
    test::TempDir dir;
    const fs::path file = dir.makeDir("bmp") / "QRX15.BMP";
    const auto odd = [](Odd form) { return [form](const fs::path& path) { return test::PutOdd(path, form); }; };
    struct Row {
        const char* what;
        std::function<bool(const fs::path&)> put;
        bool shown;
    };
    const Row rows[] = {
        {"a picture", [](const fs::path&) { return true; }, true},
        {"a missing file", [](const fs::path& path) { return fs::remove(path); }, false},
        {"bytes that are no picture", [](const fs::path& path) { test::WriteFile(path, "BM not really"); return true; },
         false},
        {"a device", test::PutDeviceLink, false},
        {"a byte over the limit",
         [](const fs::path& path) { return test::PutSparseFile(path, platform::kPictureReadLimit + 1); }, false},
        {"a folder", odd(Odd::Folder), false},
        {"a FIFO", odd(Odd::Fifo), false},
        {"a dangling link", odd(Odd::DanglingLink), false},
        {"a huge sparse file", odd(Odd::HugeSparse), false},
        {"an empty file", odd(Odd::Empty), false},
    };
    for (const Row& row : rows) {
        for (const Loader& loader : kLoaders) {
            SCOPED_TRACE(std::string(row.what) + " through " + loader.what);
            std::error_code error;
            fs::remove_all(file, error);
            WritePicture(file);
            ASSERT_TRUE(row.put(file));
            const auto before = test::SnapshotEntries(dir.path());
            std::optional<test::FifoReaderWatch> watch;
            if (fs::is_fifo(file)) watch.emplace(file);
            EXPECT_EQ(loader.load(file), row.shown);
            if (watch) {
                EXPECT_EQ(watch->readersSeen(), 0) << "the FIFO was opened for reading";
            }
            watch.reset();
            EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
        }
    }
}

}  // namespace picture_file_test
}  // namespace vk
