// Every place in the windows that reads a picture file, one row each, and
// what each does with whatever stands in place of the picture (the forms of
// support/ui/odd_pictures.h: a picture shows; a FIFO, a folder, a device, a
// file beyond the size limit and the rest show none, no FIFO is opened and no
// file changes). The picture reader and the image and picture box controls
// have theirs in tests/platform/ui/picture_file_test.cpp; the build order
// window's reads (support/ui/build_order_pictures.h) run in the starbase
// windows' tests as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/battle_display.h"
#include "combat/ui/battle_area.h"
#include "platform/controls.h"
#include "shell/race_summary.h"
#include "shell/startup.h"
#include "shell/ui/frmMain.h"
#include "starbases/base_fixture.h"
#include "store/session.h"
#include "store/settings.h"
#include "support/ui/build_order_pictures.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace picture_readers_test {

namespace fs = std::filesystem;

class PictureReaders : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override { UnloadAndReset(); }

    void UnloadAndReset() {
        test::UnloadAllWindows();
        race_.reset();
        test::ResetProgramState();
    }

    // --- a battle --------------------------------------------------------------------------

    fs::path BattlePicture(const fs::path& pictures) {
        battleFolders_ = {pictures, pictures.parent_path() / "program"};
        return pictures / "QRX20.BMP";
    }
    bool ShowBattlePicture() {
        platform::Image image(nullptr, QStringLiteral("imgIcon1"));
        LoadChosenPicture(image, {PictureChoice::From::File, "QRX20.BMP", 0, false, 1}, battleFolders_, nullptr);
        return image.HasPicture();
    }

    // --- the start-up window ---------------------------------------------------------------

    // A program folder whose splash pictures, whichever the start draws,
    // are all links to one file.
    fs::path SplashPicture(const fs::path& pictures) {
        const fs::path program = pictures.parent_path();
        test::MakeStartableProgramFolder(program);
        const fs::path splash = pictures / "splash.bmp";
        for (int n = 0; n <= 500; ++n) {
            const fs::path name = pictures / SplashPictureName(n);
            fs::remove(name);
            if (!fs::is_symlink(name)) fs::create_symlink(splash, name);
        }
        CurrentSession().programFolder = program;
        ProgramSettings() = LoadSettings(program);
        return splash;
    }
    bool ShowSplashPicture() {
        const bool shown = !frmMain::Default().imgBMP->pixmap().isNull();
        test::UnloadAllWindows();
        return shown;
    }

    std::unique_ptr<test::CargoRace> race_;
    BattlePictureFolders battleFolders_;
};

TEST_F(PictureReaders, EveryPlaceThatReadsAPictureFileShowsOnlyARegularOneWithinTheLimit) {
    std::vector<test::PictureRead> reads = test::BuildOrderPictureReads(race_);
    reads.push_back({"a battle's picture", [this](const fs::path& pictures) { return BattlePicture(pictures); },
                     [this] { return ShowBattlePicture(); }});
    reads.push_back({"the start-up's splash picture",
                     [this](const fs::path& pictures) { return SplashPicture(pictures); },
                     [this] { return ShowSplashPicture(); }});
    test::ExpectOnlyPictureFilesShown(reads, [this] { UnloadAndReset(); });
}

}  // namespace picture_readers_test
}  // namespace vk
