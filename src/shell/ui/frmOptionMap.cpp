/*
 * Edits the map preferences in place: each change goes straight into CurrentPreferences or
 * CurrentRaceColors, so there is nothing to confirm and closing takes nothing back. Form_Load
 * copies the stored values into the controls and keeps the two size adjustments for emptied boxes.
 * A colour takes a longer way: a click on a race label notes the race and opens the palette, and a
 * press of cmdSetColor then applies the number left in PickedId. The chart is asked to redraw on
 * each size change and on closing.
 */
#include "shell/ui/frmOptionMap.h"

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/escape_close.h"
#include "platform/units.h"
#include "shell/options.h"
#include "shell/shell_state.h"
#include "platform/operations.h"
#include "shell/ui/frmColor.h"
#include "shell/ui/shell_ops.h"
#include "store/number_text.h"
#include "store/preferences.h"
#include "store/spec_tables.h"

namespace vk {

using namespace platform;

namespace {
// Races are numbered from 1, and the number indexes both lblRace and RaceColorTable directly, so
// entry 0 of the table is not touched here.
constexpr int kRaces = 11;

void AskChartRedrawWhenOpen() {
    RequestChartRedraw();
}

}  // namespace

frmOptionMap::frmOptionMap() : FormClass(QStringLiteral("frmOptionMap")) {
    SetCaption(QStringLiteral("Map Options"));
    platform::CloseOnEscape(*this);
    chkFillMines = new CheckBox(this, QStringLiteral("chkFillMines"), QStringLiteral("Color In Mines / Ions "));
    PlaceTwips(*chkFillMines, 120, 120, 3600, 285);
    chkShowMines = new CheckBox(this, QStringLiteral("chkShowMines"), QStringLiteral("Ship Map Shows Mines / Ions"));
    PlaceTwips(*chkShowMines, 120, 420, 3600, 285);

    auto* size = new Frame(this, QStringLiteral("fraSize"), QStringLiteral("Map Size Adjust"));
    PlaceTwips(*size, 120, 780, 3600, 700);
    // No pointer is kept to the caption, because the frame is its parent and deletes it.
    PlaceTwips(*new Label(size, QStringLiteral("lblX"), QStringLiteral("X:")), 120, 300, 300, 285);
    txtX = new TextBox(size, QStringLiteral("txtX"));
    PlaceTwips(*txtX, 420, 270, 1200, 315);
    PlaceTwips(*new Label(size, QStringLiteral("lblY"), QStringLiteral("Y:")), 1800, 300, 300, 285);
    txtY = new TextBox(size, QStringLiteral("txtY"));
    PlaceTwips(*txtY, 2100, 270, 1200, 315);

    auto* colours = new Frame(this, QStringLiteral("fraColors"), QStringLiteral("Enemy Ship Mapping Colors"));
    PlaceTwips(*colours, 3960, 120, 3600, 3600);
    for (int race = 1; race <= kRaces; ++race) {
        auto* label = new Label(colours, QStringLiteral("lblRace"));
        // One row per race: race 1 stands at 300 and race 11 at 3300, where it ends at 3585, just
        // inside the frame's height of 3600.
        PlaceTwips(*label, 120, 300 * race, 3300, 285);
        platform::SetBackColor(*label, ConsoleColor(0));
        lblRace.Add(race, label);
        // The race is captured by value, so each label keeps its own number after the loop has
        // moved on.
        connect(label, &Label::Click, this, [this, race] { lblRace_Click(race); });
    }
    cmdSetColor = new CommandButton(this, QStringLiteral("cmdSetColor"), QStringLiteral("set"));
    PlaceTwips(*cmdSetColor, -2000, -2000, 600, 300);  // off the visible area
    cmdSetColor->setVisible(false);  // pressed by the palette only
    cmdClose = new CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    PlaceTwips(*cmdClose, 120, 1680, 1500, 420);

    // Switches are stored as -1 for on and 0 for off; Form_Load takes any value other than 0 as
    // on.
    connect(chkFillMines, &CheckBox::Click, this,
            [this] { CurrentPreferences().FillMinefieldsOption = chkFillMines->Value() ? -1 : 0; });
    connect(chkShowMines, &CheckBox::Click, this,
            [this] { CurrentPreferences().ShipMapMinesOption = chkShowMines->Value() ? -1 : 0; });
    // The preference and openedX_ are looked up at each change, not when connecting, so the
    // handler works with the values of the latest load.
    connect(txtX, &TextBox::Change, this,
            [this] { txtSize_Change(*txtX, CurrentPreferences().MapSizeAdjustX, openedX_); });
    connect(txtY, &TextBox::Change, this,
            [this] { txtSize_Change(*txtY, CurrentPreferences().MapSizeAdjustY, openedY_); });
    connect(cmdSetColor, &QPushButton::clicked, this, &frmOptionMap::cmdSetColor_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmOptionMap::cmdClose_Click);
    SetWidth(7800);
    SetHeight(4300);
}

void frmOptionMap::Form_Load() {
    const Preferences& prefs = CurrentPreferences();
    // Copied before the boxes are filled, because filling them can run txtSize_Change, which
    // writes to the same preferences.
    openedX_ = prefs.MapSizeAdjustX;
    openedY_ = prefs.MapSizeAdjustY;
    chkFillMines->SetValue(prefs.FillMinefieldsOption != 0 ? 1 : 0);
    chkShowMines->SetValue(prefs.ShipMapMinesOption != 0 ? 1 : 0);
    txtX->SetText(QString::number(prefs.MapSizeAdjustX));
    txtY->SetText(QString::number(prefs.MapSizeAdjustY));
    for (int race = 1; race <= kRaces; ++race) {
        Label& label = lblRace(race);
        label.SetCaption(PlainCaption(RaceName(static_cast<std::int16_t>(race), 1)));
        SetForeColor(label, ConsoleColor(CurrentRaceColors().RaceColorTable[static_cast<std::size_t>(race)]));
    }
    // Paired with MarkUnloaded in Form_Unload; both are needed to keep the record of open screens
    // right.
    MarkOpen(Screen::MapOptions);
}

void frmOptionMap::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmOptionMap::Form_Unload(int&) { MarkUnloaded(Screen::MapOptions); }

// Notes which race the colour is for; the choice comes back through cmdSetColor_Click. The race
// stays selected afterwards, so a further colour goes to the same race until another label is
// clicked.
void frmOptionMap::lblRace_Click(int race) {
    shell::ShowColourPalette(shell::PaletteFor::MapOptions);
    selectedRace_ = race;
}

void frmOptionMap::cmdSetColor_Click() {
    const int colour = Shell().Dialog.PickedId;
    // Leaves everything alone when PickedId is not one of the 16 console colours or no race has
    // been clicked yet (0). With race 3 selected and PickedId 12, label 3 takes colour 12 and
    // entry 3 of the table becomes 12; with 16 nothing changes.
    if (colour < 0 || colour > 15 || selectedRace_ == 0) return;
    SetForeColor(lblRace(selectedRace_), ConsoleColor(colour));
    CurrentRaceColors().RaceColorTable[static_cast<std::size_t>(selectedRace_)] = static_cast<std::int16_t>(colour);
}

// The value stays a whole number within the boxes' range: a box that does
// not hold a number (letters, "1e" on its way to "1e3") leaves it as it was;
// an emptied box gives back the value the window opened with, whatever keys
// led there. The box keeps what the player typed.
void frmOptionMap::txtSize_Change(TextBox& box, std::int32_t& value, std::int32_t opened) {
    const QString text = box.text();
    const auto number = WholeNumberInBox(ToAnsi(text), -kMapSizeAdjustLimit, kMapSizeAdjustLimit);
    // Tested before the number, and trimmed, so a box holding only spaces counts as emptied.
    if (text.trimmed().isEmpty()) value = opened;
    else if (number) value = static_cast<std::int32_t>(*number);
    AskChartRedrawWhenOpen();
}

void frmOptionMap::cmdClose_Click() {
    // Colour and check box changes ask for no redraw themselves, so this request covers them.
    AskChartRedrawWhenOpen();
    Unload();
}

namespace shell {

void ShowMapOptions() {
    VK_OVERRIDABLE(ShowMapOptions);
    frmOptionMap::Default().Show();
}

// Constructed during static initialisation, so the operation is registered without a call from
// elsewhere.
const operations::Registration kFrmOptionMapOperations{VK_OPERATION(ShowMapOptions)};

}  // namespace shell

}  // namespace vk
