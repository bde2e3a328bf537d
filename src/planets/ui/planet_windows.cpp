#include "planets/ui/planet_windows.h"

namespace vk {

frmSurvey::frmSurvey()
    : FlaggedWindow({.name = "frmSurvey", .caption = "Planet Survey", .screen = Screen::Survey, .slot = kSlotSurvey}) {
    imgPlanet = new platform::Image(this, "imgPlanet");
    imgPlanet->setGeometry(10, 10, 140, 140);
}

frmMDetect::frmMDetect()
    : FlaggedWindow(
          {.name = "frmMDetect", .caption = "Mineral Detection", .screen = Screen::MineralDetect, .slot = kSlotMDetect}) {}

}  // namespace vk
