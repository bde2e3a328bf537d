// The mineral report: one own planet's minerals, population, money, climate
// and structures in a single column of figures. It keeps its own planet and
// reads it into the second planet buffer, so it can stay open beside the
// other screens and step through the planets with a record without
// touching the current planet; its planet button makes the shown planet
// current on the planet screen. The text grows with the window and with
// its text size.
#pragma once

#include <QSize>
#include <array>

#include "planets/planet_detail.h"
#include "platform/control.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmMDetect : public platform::FormClass<frmMDetect> {
    Q_OBJECT
public:
    frmMDetect();

    std::int16_t DetectPlanetId = 0;     // the planet shown
    std::int16_t SizingInProgress = 0;   // 1 while the window sets its own size
    std::int16_t LayoutArmed = 0;        // 0 until the first press of cmdResize

    platform::ControlArray<platform::Label> Label;  // row captions 0..19
    platform::Label* Label1;                        // "%"
    platform::Label* lblPlanet;
    platform::Label* lblPID;
    platform::SpinButton* spnPlanet;
    platform::CommandButton* cmdPlanet;  // make the planet current
    platform::CommandButton* cmdNorm;    // default size
    platform::CommandButton* cmdClose;
    platform::CommandButton* cmdRefresh;  // hidden: shows DetectPlanetId again
    platform::CommandButton* cmdResize;   // hidden: the layout step
    QWidget* VSElastic1;                  // holds the rows

    // A value label (lblN ... lblDefense).
    platform::Label& Value(DetailValue value) const { return *values_[value]; }
    // A cargo move changed the planet's amount of a transporter row.
    void ShowCargo(int row, std::int32_t planetAmount);
    // The planet shown, read again from its record (the current planet's
    // working record when that is the planet shown: its orders show).
    void ShowDetectedPlanet();
    // Its planet again, as ShowDetectedPlanet shows it.
    void ShowAgain() override { ShowDetectedPlanet(); }
    // When the planet shown is the current one: its working record's figures
    // (orders given elsewhere that are not yet written).
    void ShowWorkingPlanet();
    // The text scale of the last layout step.
    double TextScale() const { return scale_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void showEvent(QShowEvent* event) override;
    void Form_Activate() override;
    void Form_Resize() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void BuildRows();
    void ShowFigures(const PlanetRecord& planet);
    void Step(int direction);
    void SetFonts(double scale);
    void GrowToFit();

    void cmdRefresh_Click();
    void cmdResize_Click();
    void cmdNorm_Click();
    void cmdClose_Click();
    void cmdPlanet_Click();

    std::array<platform::Label*, kDetailValueCount> values_{};
    double scale_ = 1;
    int layoutPercent_ = 100;  // the text size of the last layout step
    QSize grown_{0, 0};  // what the window added to the player's size so that its text fits
    QSize grownTo_;      // the size it grew to
};

}  // namespace vk
