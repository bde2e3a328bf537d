// The colour palette ("Colors"): sixteen colour boxes drawn on the window,
// each with an editable 40-character name. A press on a colour hands its
// index in PickedId to the window that opened the palette (named in the
// Tag) by pressing that window's cmdSetColor.
#pragma once

#include <QString>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

inline const QString kPaletteForMapOptions = QStringLiteral("frmOptionMapX");
inline const QString kPaletteForChartPanel = QStringLiteral("frmChartPanX");

class frmColor : public platform::FormClass<frmColor> {
    Q_OBJECT
public:
    frmColor();

    platform::ControlArray<platform::TextBox> txtColor;  // 0..15
    platform::Panel* Panel3D1;
    platform::CheckBox* chkClose;
    platform::CommandButton* cmdClose;

    // A mouse press on the window at (x, y) pixels.
    void Form_MouseDown(int x, int y);
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace vk
