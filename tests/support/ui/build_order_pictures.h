// The build order window's picture reads, as the player makes the window
// read them: the race's picture as the window opens, a hull's picture when
// its line is clicked, and the hull factory's picture. For the tests of every
// place that reads a picture file (support/ui/odd_pictures.h): each read
// shows only a regular picture file within the size limit.
#pragma once

#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "shell/race_summary.h"
#include "starbases/base_fixture.h"
#include "starbases/build_windows.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/ui/odd_pictures.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

// One place that reads a picture file.
struct PictureRead {
    const char* what;
    // Makes the program ready to read with the picture folder `pictures`;
    // the file it will read.
    std::function<std::filesystem::path(const std::filesystem::path& pictures)> prepare;
    // Reads as the player makes the window read: true when a picture shows.
    std::function<bool()> show;
};

// Each read with whatever stands in place of its file, in a picture folder
// of its own; `cleanUp` runs after each (the windows unloaded, the program
// state reset).
inline void ExpectOnlyPictureFilesShown(const std::vector<PictureRead>& reads, const std::function<void()>& cleanUp) {
    for (const PictureRead& read : reads) {
        SCOPED_TRACE(read.what);
        TempDir dir;
        const std::filesystem::path pictures = dir.makeDir("program/bmp");
        const std::filesystem::path file = read.prepare(pictures);
        ExpectOnlyAPictureFileShown(pictures, file, read.show);
        cleanUp();
    }
}

// The starbase screen's "Build Ship" button; `look` runs on the build order
// window, which is closed afterwards with the starbase screen.
inline bool InTheBuildOrderWindow(const std::function<bool(frmMakeShip&)>& look) {
    starbases::ShowBaseScreen();
    frmSbase::Default().cbBuildNew->Press();
    const bool shown = look(frmMakeShip::Default());
    frmMakeShip::UnloadDefault();
    frmSbase::UnloadDefault();
    ProcessEvents();
    return shown;
}

// The build order window's reads over the race with a starbase able to build
// ships, its pictures in the folder a read is prepared with; `race` holds the
// loaded race until the caller resets it.
inline std::vector<PictureRead> BuildOrderPictureReads(std::unique_ptr<CargoRace>& race) {
    namespace fs = std::filesystem;
    const auto load = [&race](const fs::path& pictures) {
        race = std::make_unique<CargoRace>(ShipBuildingUniverse());
        SelectBase(kHome);
        CurrentSession().pictureFolder = pictures;
    };
    const auto hullPicture = [load](int slot) {
        return [load, slot](const fs::path& pictures) {
            load(pictures);
            return PicturePath(pictures, HullPictureOfSlot(slot, CurrentSpecTables()));
        };
    };
    return {
        {"the build order window's race picture",
         [load](const fs::path& pictures) {
             load(pictures);
             return PicturePath(pictures, BuildWindowRacePicture(CurrentPlayer()));
         },
         [] { return InTheBuildOrderWindow([](frmMakeShip& window) { return window.imgRaceSim->HasPicture(); }); }},
        {"the build order window's hull picture", hullPicture(2),
         [] {
             return InTheBuildOrderWindow([](frmMakeShip& window) {
                 QTest::mouseClick(window.lblHull(2), Qt::LeftButton);
                 EXPECT_EQ(CurrentShipBuildOrder().choice().SelectedSlot, 2);
                 return window.imgShip->HasPicture();
             });
         }},
        {"the hull factory's picture", hullPicture(1),  // the factory opens on slot 1
         [] {
             return InTheBuildOrderWindow([](frmMakeShip& window) {
                 bool shown = false;
                 WhenShown<frmMakeHull>([&](frmMakeHull& factory) {
                     shown = factory.imgShip->HasPicture();
                     TypeChar(factory, 'g');
                 });
                 window.cmdMakeHull->Press();
                 return shown;
             });
         }},
    };
}

}  // namespace vk::test
