// Every place in the windows that reads a picture file, one row each, and
// what each does with whatever stands in place of the picture (the forms of
// support/ui/odd_pictures.h: a picture shows; a FIFO, a folder, a device, a
// file beyond the size limit and the rest show none, no FIFO is opened and no
// file changes). The picture reader and the image and picture box controls
// have theirs in tests/platform/ui/picture_file_test.cpp.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "combat/battle_display.h"
#include "combat/ui/battle_area.h"
#include "platform/controls.h"
#include "shell/race_summary.h"
#include "shell/startup.h"
#include "shell/ui/frmMain.h"
#include "starbases/base_fixture.h"
#include "starbases/build_windows.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/ui/odd_pictures.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace picture_readers_test {

namespace fs = std::filesystem;

class PictureReaders : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        test::UnloadAllWindows();
        race_.reset();
        test::ResetProgramState();
    }

public:  // the rows of the table name the readers
    // One place that reads a picture file.
    struct Reader {
        const char* what;
        // Makes the program ready to read with the picture folder `pictures`;
        // the file it will read.
        fs::path (PictureReaders::*prepare)(const fs::path& pictures);
        // Reads as the player makes the window read: true when a picture shows.
        bool (PictureReaders::*show)();
    };

    // --- the build order window and its hull factory ---------------------------------------

    // The race with a starbase able to build ships, its pictures in `pictures`.
    void LoadShipBuildingRace(const fs::path& pictures) {
        race_ = std::make_unique<test::CargoRace>(test::ShipBuildingUniverse());
        test::SelectBase(test::kHome);
        CurrentSession().pictureFolder = pictures;
    }
    fs::path RacePictureOfTheBuildOrder(const fs::path& pictures) {
        LoadShipBuildingRace(pictures);
        return PicturePath(pictures, BuildWindowRacePicture(CurrentPlayer()));
    }
    fs::path HullPictureOfSlot2(const fs::path& pictures) {
        LoadShipBuildingRace(pictures);
        return PicturePath(pictures, HullPictureOfSlot(2, CurrentSpecTables()));
    }
    fs::path HullPictureOfTheFactory(const fs::path& pictures) {
        LoadShipBuildingRace(pictures);
        return PicturePath(pictures, HullPictureOfSlot(1, CurrentSpecTables()));  // the factory opens on slot 1
    }

    // The starbase screen's "Build Ship" button; `look` runs on the build
    // order window, which is closed afterwards.
    static bool InTheBuildOrderWindow(const std::function<bool(frmMakeShip&)>& look) {
        starbases::ShowBaseScreen();
        frmSbase::Default().cbBuildNew->Press();
        const bool shown = look(frmMakeShip::Default());
        frmMakeShip::UnloadDefault();
        frmSbase::UnloadDefault();
        test::ProcessEvents();
        return shown;
    }
    bool ShowRacePicture() {
        return InTheBuildOrderWindow([](frmMakeShip& window) { return window.imgRaceSim->HasPicture(); });
    }
    bool ShowHullPicture() {
        return InTheBuildOrderWindow([](frmMakeShip& window) {
            QTest::mouseClick(window.lblHull(2), Qt::LeftButton);
            EXPECT_EQ(CurrentShipBuildOrder().choice().SelectedSlot, 2);
            return window.imgShip->HasPicture();
        });
    }
    bool ShowFactoryPicture() {
        return InTheBuildOrderWindow([](frmMakeShip& window) {
            bool shown = false;
            test::WhenShown<frmMakeHull>([&](frmMakeHull& factory) {
                shown = factory.imgShip->HasPicture();
                test::TypeChar(factory, 'g');
            });
            window.cmdMakeHull->Press();
            return shown;
        });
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

protected:
    std::unique_ptr<test::CargoRace> race_;
    BattlePictureFolders battleFolders_;
};

TEST_F(PictureReaders, EveryPlaceThatReadsAPictureFileShowsOnlyARegularOneWithinTheLimit) {
    const Reader readers[] = {
        {"the build order window's race picture", &PictureReaders::RacePictureOfTheBuildOrder,
         &PictureReaders::ShowRacePicture},
        {"the build order window's hull picture", &PictureReaders::HullPictureOfSlot2,
         &PictureReaders::ShowHullPicture},
        {"the hull factory's picture", &PictureReaders::HullPictureOfTheFactory, &PictureReaders::ShowFactoryPicture},
        {"a battle's picture", &PictureReaders::BattlePicture, &PictureReaders::ShowBattlePicture},
        {"the start-up's splash picture", &PictureReaders::SplashPicture, &PictureReaders::ShowSplashPicture},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.what);
        test::TempDir dir;
        const fs::path pictures = dir.makeDir("program/bmp");
        const fs::path file = (this->*reader.prepare)(pictures);
        test::ExpectOnlyAPictureFileShown(pictures, file, [&] { return (this->*reader.show)(); });
        test::UnloadAllWindows();
        race_.reset();
        test::ResetProgramState();
    }
}

}  // namespace picture_readers_test
}  // namespace vk
