// What a window may find in place of a picture, through the picture reader
// and the two controls that show pictures (support/ui/odd_pictures.h has the
// forms and what each must show). The windows that read picture files have
// their rows in tests/shell/ui/picture_readers_test.cpp.
#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <functional>

#include "platform/controls.h"
#include "platform/picture_box.h"
#include "platform/picture_file.h"
#include "support/temp_dir.h"
#include "support/ui/odd_pictures.h"

namespace vk {
namespace picture_file_test {

namespace fs = std::filesystem;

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
    for (const Loader& loader : kLoaders) {
        SCOPED_TRACE(loader.what);
        test::ExpectOnlyAPictureFileShown(dir.path(), file, [&] { return loader.load(file); });
    }
}

}  // namespace picture_file_test
}  // namespace vk
