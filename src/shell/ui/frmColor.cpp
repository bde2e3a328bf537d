/*
 * Shows the colours as painted boxes beside editable names and passes a picked colour to the map
 * options or the chart. ShowColourPalette shows the window and notes in Tag who asked; a mouse
 * press is matched against the boxes and goes to that target. The names are read from the race
 * colours at load and written back at unload, so hiding the window stores nothing yet.
 */
#include "shell/ui/frmColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/operations.h"
#include "platform/units.h"
#include "platform/escape_close.h"
#include "platform/storable_text.h"
#include "shell/options.h"
#include "chart/ui/chart_ops.h"
#include "shell/shell_state.h"
#include "shell/ui/frmOptionMap.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "store/bytes.h"
#include "store/notify.h"
#include "store/preferences.h"

namespace vk {

using namespace platform;

namespace {
constexpr int kNameBoxLeft = 3960;  // twips
constexpr int kNameBoxHeight = 285;
// The step is smaller than the height, so neighbours overlap by 45 twips: box 0 covers 120 to 405,
// box 1 starts at 360.
constexpr int kNameBoxStep = 240;

// Hands the colour to the map options: a sound, PickedId, and their cmdSetColor.
void DeliverToMapOptions(int colour) {
    // Colour 0 is handed over without a sound. PickedId must be set before the press, as the map
    // options take the index from it.
    if (colour > 0) PlaySoundEffect(12);
    Shell().Dialog.PickedId = static_cast<std::int16_t>(colour);
    frmOptionMap::Default().cmdSetColor->Press();
}

}  // namespace

frmColor::frmColor() : FormClass(QStringLiteral("frmColor")) {
    SetCaption(QStringLiteral("Colors"));
    platform::CloseOnEscape(*this);
    for (int c = 0; c < kColorNameCount; ++c) {
        auto* box = new TextBox(this, QStringLiteral("txtColor"));
        platform::TakeOnlyStorableText(*box, static_cast<int>(kColorNameLength));  // what a name shows is what the colour file holds
        PlaceTwips(*box, kNameBoxLeft, 120 + kNameBoxStep * c, 3000, kNameBoxHeight);
        txtColor.Add(c, box);
    }
    // The first free line under the names: with 16 names 120 + 240 * 16 + 120 = 4080 twips.
    const int below = 120 + kNameBoxStep * kColorNameCount + 120;
    Panel3D1 = new Panel(this, QStringLiteral("Panel3D1"));
    PlaceTwips(*Panel3D1, 120, below, 3600, 420);
    chkClose = new CheckBox(Panel3D1, QStringLiteral("chkClose"), QStringLiteral("Close after pick"));
    PlaceTwips(*chkClose, 120, 60, 3300, 285);
    cmdClose = new CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    PlaceTwips(*cmdClose, kNameBoxLeft, below, 1500, 420);
    connect(cmdClose, &QPushButton::clicked, this, &frmColor::cmdClose_Click);
    SetWidth(7300);
    SetHeight(below + 1100);
}

void frmColor::Form_Load() {
    Show();
    const RaceColors& colors = CurrentRaceColors();
    for (int c = 0; c < kColorNameCount; ++c) txtColor(c).SetText(FromAnsi(colors.ColorNameTable[static_cast<std::size_t>(c)]));
    MarkOpen(Screen::Palette);
    chkClose->SetValue(Shell().ClosePaletteAfterPick != 0 ? 1 : 0);
    SetCaption(QStringLiteral("Colors"));
    update();
}

// Box c spans x 5..259 and the height of name box 0 from the top of name box c.
void frmColor::paintEvent(QPaintEvent* event) {
    FormClass::paintEvent(event);
    QPainter painter(this);
    // The painted boxes overlap as the name boxes do, and each covers the lower edge of the one
    // before it.
    const int height = txtColor(0).geometry().height();
    for (int c = 0; c < kColorNameCount; ++c) {
        const int top = txtColor(c).geometry().top();
        painter.setPen(ConsoleColor(15));
        painter.setBrush(ConsoleColor(c));
        painter.drawRect(QRect(QPoint(kPaletteLeft, top), QPoint(kPaletteRight, top + height)));
    }
}

void frmColor::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Form_MouseDown(at.x(), at.y());
}

void frmColor::Form_MouseDown(int x, int y) {
    // The hit test uses the same live geometry as paintEvent, so painted boxes and hit boxes move
    // together if the layout changes.
    std::vector<PaletteBox> boxes;
    for (int c = 0; c < kColorNameCount; ++c) {
        const QRect box = txtColor(c).geometry();
        boxes.push_back({box.top(), box.height()});
    }
    const auto colour = PaletteColourAt(x, y, boxes);
    // A press beside the boxes leaves the window open even with "Close after pick" ticked.
    if (!colour) return;
    // Tag alone is not enough: the asking window may have closed since, and the colour is then
    // dropped.
    if (Tag == kPaletteForMapOptions && IsOpen(Screen::MapOptions)) {
        DeliverToMapOptions(*colour);
    } else if (Tag == kPaletteForChartPanel && IsOpen(Screen::Chart)) {
        if (*colour > 0) PlaySoundEffect(13);
        chart::SetPlanetColour(static_cast<std::int16_t>(*colour));
    }
    // Unload and not Hide, so a pick that closes the window also stores the names.
    if (chkClose->Value()) Unload();
}

void frmColor::cmdClose_Click() {
    Shell().ChartRedrawPending = 1;
    Hide();
}

void frmColor::Form_Unload(int&) {
    Shell().ClosePaletteAfterPick = static_cast<std::int16_t>(chkClose->Value());
    RaceColors& colors = CurrentRaceColors();
    for (int c = 0; c < kColorNameCount; ++c) {
        // A name holding a control character (a pasted TAB or line) is refused: the old name stays.
        const std::string typed = ToAnsi(txtColor(c).text());
        // Each name is judged alone, so one refused name does not hold back the others. Padding
        // keeps the table's fixed length of 40: a 3-letter name gets 37 characters of fill.
        if (!HasControlCharacter(typed)) colors.ColorNameTable[static_cast<std::size_t>(c)] = PadText(typed, kColorNameLength);
    }
    MarkUnloaded(Screen::Palette);
    Shell().ChartRedrawPending = 1;
}

namespace shell {

void ShowColourPalette(PaletteFor target) {
    VK_OVERRIDABLE(ShowColourPalette, target);
    frmColor& palette = frmColor::Default();
    palette.Show();
    // If the palette is already open for the other window, this turns it over to the new one.
    palette.Tag = target == PaletteFor::ChartPanel ? kPaletteForChartPanel : kPaletteForMapOptions;
}

const operations::Registration kFrmColorOperations{VK_OPERATION(ShowColourPalette)};

}  // namespace shell

}  // namespace vk
