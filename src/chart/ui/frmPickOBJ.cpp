// The map-object picker.
#include "chart/ui/frmPickOBJ.h"

#include <QFontDatabase>
#include <QVBoxLayout>
#include <cctype>

#include "chart/chart_select.h"
#include "chart/ui/frmChartPan.h"
#include "platform/ansi_text.h"
#include "shell/shell_state.h"
#include "shell/ui/window_placement.h"
#include "store/race_load.h"

namespace vk {

// Lists the chart objects around the cursor as text lines and hands the chosen line back to the
// chart's view. FillList builds the lines on load and again on every activation, from the current
// cursor and the layer switches of the chart panel. OK and a double-click both end in
// ReturnPickedObject, while Close leaves the selection alone and only asks for a redraw.
frmPickOBJ::frmPickOBJ() : FormClass(QStringLiteral("frmPickOBJ")) {
    KeyPreview = true;
    SetCaption(QStringLiteral("Map Objects"));
    auto* layout = new QVBoxLayout(this);
    lstOBJ = new platform::ListBox(this, QStringLiteral("lstOBJ"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamilies({QStringLiteral("Courier New"), fixed.family()});
    lstOBJ->setFont(fixed);
    cmdOK = new platform::CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdClose = new platform::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    layout->addWidget(lstOBJ);
    layout->addWidget(cmdOK);
    layout->addWidget(cmdClose);
    resize(320, 260);
    connect(cmdOK, &QPushButton::clicked, this, &frmPickOBJ::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPickOBJ::cmdClose_Click);
    connect(lstOBJ, &platform::ListBox::DblClick, this, &frmPickOBJ::ReturnPickedObject);
}

void frmPickOBJ::Form_Load() {
    if (frmChartPan::IsLoaded()) {
        const auto& panel = frmChartPan::Default();
        const int right = panel.Left() + panel.Width();
        // Opens to the right of the panel unless that would reach the screen edge. With a screen
        // 15000 twips wide, a panel at 9000 that is 3000 wide and a picker of 4800, 12000 + 4800
        // is too far, so the picker goes to 9000 - 4800 = 4200.
        const int left = right + Width() >= ScreenSizeTwips().width ? panel.Left() - Width() : right;
        Move(left, panel.Top());
    }
    FillList();
}

void frmPickOBJ::Form_Activate() { FillList(); }

void frmPickOBJ::FillList() {
    // Without a loaded panel there are no switches to read, so the default layers decide what is
    // listed.
    const ChartLayers layers = frmChartPan::IsLoaded() ? frmChartPan::Default().Layers() : ChartLayers{};
    const auto& view = CurrentChart().view;
    lstOBJ->Clear();
    const auto lines = PickerLines(ProgramChartScene(layers), {view.CursorX, view.CursorY},
                                   [](std::int32_t id) { return GetShipName(static_cast<std::int16_t>(id)); });
    for (const auto& line : lines) lstOBJ->AddItem(platform::FromAnsi(line));
    // The first line is preselected so that Enter works at once; an empty list must not be given
    // an index.
    if (lstOBJ->ListCount() > 0) lstOBJ->SetListIndex(0);
}

bool frmPickOBJ::Form_KeyPress(int& keyAscii) {
    const int key = LowerCaseKey(keyAscii);
    if (key == 'o' || key == platform::vbKeyReturn) {
        keyAscii = 0;
        cmdOK->Press();
    } else if (key == 'g' || key == platform::vbKeyEscape) {  // Escape closes as Close does
        keyAscii = 0;
        cmdClose->Press();
    } else {
        return false;
    }
    return true;
}

void frmPickOBJ::cmdOK_Click() { ReturnPickedObject(); }

void frmPickOBJ::cmdClose_Click() {
    RequestChartRedraw();
    Unload();
}

void frmPickOBJ::ReturnPickedObject() {
    const int row = lstOBJ->ListIndex();
    // Only the text of the line is passed on, converted back to ANSI, so the wording made by
    // PickerLines is also what identifies the object.
    if (row >= 0) ApplyPickedLine(CurrentChart().view, platform::ToAnsi(lstOBJ->List(row)));
    Unload();
}

}  // namespace vk
