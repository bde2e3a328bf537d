#include "planets/ui/frmSurvey.h"

#include "planets/ui/planet_screen_ops.h"
#include "platform/operations.h"

namespace vk {

frmSurvey::frmSurvey()
    : FlaggedWindow({.name = "frmSurvey", .caption = "Planet Survey", .screen = Screen::Survey, .slot = kSlotSurvey}) {
    imgPlanet = new platform::Image(this, "imgPlanet");
    imgPlanet->setGeometry(10, 10, 140, 140);
    Spin1 = new platform::SpinButton(this, "Spin1");
    Spin1->setGeometry(160, 10, 20, 40);
}

void frmSurvey::DisableSpin() { Spin1->setVisible(false); }
void frmSurvey::EnableSpin() { Spin1->setVisible(true); }

}  // namespace vk

namespace vk::planets {

void DisableSurveySpin() {
    VK_OVERRIDABLE(DisableSurveySpin);
    if (frmSurvey::IsLoaded()) frmSurvey::Default().DisableSpin();
}

void EnableSurveySpin() {
    VK_OVERRIDABLE(EnableSurveySpin);
    if (frmSurvey::IsLoaded()) frmSurvey::Default().EnableSpin();
}

const operations::Registration kSurveyOperations{VK_OPERATION(DisableSurveySpin), VK_OPERATION(EnableSurveySpin)};

}  // namespace vk::planets
