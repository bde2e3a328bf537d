/*
 * Lays out the structures window, whose picture UpdateBuildPicture later hides, loads and shows.
 */
#include "planets/ui/planet_windows.h"

namespace vk {

frmBuild::frmBuild()
    : FlaggedWindow({.name = "frmBuild", .caption = "Structures", .screen = Screen::Structures, .slot = kSlotBuild}) {
    imgPlanet = new platform::Image(this, "imgPlanet");
    imgPlanet->setGeometry(10, 10, 140, 140);
    Tips1 = new platform::PictureBox(this, "Tips1");
    // The picture ends at 10 + 140 = 150, so x 160 leaves a gap of 10.
    Tips1->setGeometry(160, 10, 36, 18);
}

}  // namespace vk
