/*
 * Shows the program's preferences and puts each change into effect at once, storing it and then
 * updating the loaded windows it concerns. Fill copies the stored values into the controls
 * whenever the window is activated, and since setting a control by code can run its handler,
 * loading_ and filling_ keep that from counting as a change by the player. Handlers without that
 * test only write back what was just shown or repeat a harmless update. The race names switch
 * differs from the rest, as it also goes to the game folder.
 */
#include "shell/ui/frmOptions.h"

#include <QCoreApplication>
#include <cctype>

#include "platform/console_colors.h"
#include "platform/main_loop_queue.h"
#include "platform/units.h"
#include "shell/options.h"
#include "shell/shell_state.h"
#include "chart/ui/chart_ops.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/session.h"

namespace vk {

using namespace platform;

namespace {

// 64 + 64 * 256 + 64 * 65536 = 4210752.
constexpr std::int32_t kDarkGrey = 4210752;  // red, green and blue 64 each

void LayoutButtonBar() {
    // Default() can load a window, so IsLoaded is asked first; with no bar loaded, the stored
    // preference is all that changes.
    if (frmbutbar::IsLoaded()) frmbutbar::Default().LayoutButtonBar();
}

// Stored switches are -1 or 0 while check boxes hold 1 or 0. CheckOf takes any value but 0 as on,
// so it also reads the transport safety option, which is stored as 1.
std::int16_t SwitchOf(const CheckBox& box) { return box.Value() ? -1 : 0; }
int CheckOf(std::int16_t value) { return value != 0 ? 1 : 0; }
// The order is binding: a caption's position is the bar's index in hsbText, the case in
// RelayoutWindowOfBar and, plus one, the entry in WindowScalePercents.
const char* const kTextSizeLabels[] = {"Main Race ", "Ship", "Planet", "Starbase", "Starchart Control",
                                       "Mineral Detect"};

void RelayoutScreen(Screen screen) {
    if (!IsOpen(screen)) return;
    // The parts can be null even after the open test, so they are checked before the screen's own
    // resize button is pressed to do the layout.
    if (ScreenParts* parts = LoadedScreenParts(screen)) parts->cmdResize->Press();
}

// Text-size bar i re-lays out its window when that is shown.
void RelayoutWindowOfBar(int index) {
    switch (index) {
        case 0:
            // The race window is loaded hidden at start-up, so being loaded is not enough; it must
            // also be visible.
            if (frmRace::IsLoaded() && frmRace::Default().isVisible()) frmRace::Default().cmdResize->Press();
            break;
        case 1: RelayoutScreen(Screen::Ship); break;
        case 2: RelayoutScreen(Screen::Planet); break;
        case 3: RelayoutScreen(Screen::Starbase); break;
        case 4: chart::RelayoutChartPanel(); break;
        case 5: planets::RelayoutMineralDetection(); break;
        default: break;
    }
}

Label* MakeLabel(QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
    auto* label = new Label(parent, QString::fromLatin1(name), QString::fromLatin1(caption));
    PlaceTwips(*label, left, top, width, 255);
    return label;
}

// The text-size captions get the width their text needs at the window's
// font ("Starchart Control" is wider than the design's column); the bars and
// their "Small" end move right by as much and keep their right end.
void FitTextSizeColumn(QWidget& sizes) {
    // Finds the captions by object name, so the names given in the constructor must stay the same
    // as those used here.
    const QList<Label*> labels = sizes.findChildren<Label*>(QStringLiteral("lblText"));
    int needed = 0;
    for (const Label* label : labels)
        needed = std::max(needed, label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 1);
    // All captions are made with one width, so the first stands for the rest. If the longest needs
    // 110 pixels and the column has 93, grow is 17.
    const int grow = labels.isEmpty() ? 0 : needed - labels.front()->width();
    // The column is only ever widened; with no captions or enough room, the layout stays as
    // designed.
    if (grow <= 0) return;
    for (Label* label : labels) label->resize(needed, label->height());
    // Only the left edge moves, so a bar gets narrower by grow while its right end stays in line
    // with "Large".
    for (HScrollBar* bar : sizes.findChildren<HScrollBar*>(QStringLiteral("hsbText")))
        bar->setGeometry(bar->geometry().adjusted(grow, 0, 0, 0));
    if (auto* small = sizes.findChild<Label*>(QStringLiteral("lblSmall"))) small->move(small->pos() + QPoint(grow, 0));
}

}  // namespace

frmOptions::frmOptions() : FormClass(QStringLiteral("frmOptions")) {
    SetCaption(QStringLiteral("Options and Settings"));
    KeyPreview = true;
    // Rows are 300 twips apart and 285 high, so a new box in this column needs a top 300 below the
    // last one.
    auto check = [this](const char* name, const char* caption, int top) {
        auto* box = new CheckBox(this, QString::fromLatin1(name), QString::fromLatin1(caption));
        PlaceTwips(*box, 120, top, 3600, 285);
        return box;
    };
    chkWAV = check("chkWAV", "WAV So&unds", 120);
    chkMIDI = check("chkMIDI", "&MIDI", 420);
    chkNOBmps = check("chkNOBmps", "&No BMPS", 720);
    chkDarkWin = check("chkDarkWin", "Dark Windows", 1020);
    chkBHelp = check("chkBHelp", "Popup Help Labels", 1320);
    chkTranslate = check("chkTranslate", "Translate ASCII ( German Letters )", 1620);
    chkAutoExit = check("chkAutoExit", "Quick Exit Vorkand", 1920);
    chkSafe = check("chkSafe", "Transport Safety (No Risks)", 2220);

    // The frame is the parent of both option buttons, which keeps this pair a group apart from
    // Horizontal and Vertical.
    auto* names = new Frame(this, QStringLiteral("fraRN"), QStringLiteral("Race Names: RACE.NM"));
    PlaceTwips(*names, 120, 2580, 3600, 900);
    optRN1 = new OptionButton(names, QStringLiteral("optRN1"), QStringLiteral("Overwrite with data from host"));
    PlaceTwips(*optRN1, 120, 270, 3300, 285);
    optRN2 = new OptionButton(names, QStringLiteral("optRN2"), QStringLiteral("DO NOT OVERWRITE"));
    PlaceTwips(*optRN2, 120, 570, 3300, 285);

    auto* sizes = new Frame(this, QStringLiteral("fraText"), QStringLiteral("Window Text Sizes"));
    PlaceTwips(*sizes, 3960, 120, 4200, 2700);
    MakeLabel(sizes, "lblSmall", "Small", 1560, 240, 900);
    MakeLabel(sizes, "lblLarge", "Large", 3360, 240, 700);
    for (int i = 0; i < 6; ++i) {
        // Row 5 stands at 540 + 360 * 5 = 2340 and ends at 2595, inside the frame's 2700; a
        // seventh row would not fit.
        MakeLabel(sizes, "lblText", kTextSizeLabels[i], 120, 540 + 360 * i, 1400);
        auto* bar = new HScrollBar(sizes, QStringLiteral("hsbText"));
        // Limits the text size to 60 to 200 percent. It is set before the Change signal is
        // connected, so fitting the bar's first value into the range cannot reach the handler.
        bar->SetRange(60, 200);
        bar->SetSmallChange(10);
        bar->SetLargeChange(20);
        bar->setFocusPolicy(Qt::StrongFocus);  // reached by Tab, moved by the arrow keys
        PlaceTwips(*bar, 1560, 540 + 360 * i, 2500, 255);
        hsbText.Add(i, bar);
        connect(bar, &ScrollBar::Change, this, [this, i] { hsbText_Change(i); });
    }
    // Has to follow the loop, since it measures and moves the finished captions and bars.
    FitTextSizeColumn(*sizes);

    MakeLabel(this, "lblSpeed", "Graphics Server Speed", 3960, 2940, 4200);
    MakeLabel(this, "lblNoDelay", "No Delay", 3960, 3240, 1000);
    MakeLabel(this, "lblMaxDelay", "Max Delay", 7160, 3240, 1000);
    hsbSpeed = new HScrollBar(this, QStringLiteral("hsbSpeed"));
    // The upper end of 1000 also keeps the value within the 16 bits in which the speed is stored.
    hsbSpeed->SetRange(1, 1000);
    hsbSpeed->SetSmallChange(10);
    hsbSpeed->SetLargeChange(100);
    hsbSpeed->setFocusPolicy(Qt::StrongFocus);
    PlaceTwips(*hsbSpeed, 3960, 3540, 4200, 255);

    auto* bar = new Frame(this, QStringLiteral("fraBar"), QStringLiteral("Tool Bar"));
    PlaceTwips(*bar, 3960, 3900, 4200, 1000);
    optH = new OptionButton(bar, QStringLiteral("optH"), QStringLiteral("Horizontal"));
    PlaceTwips(*optH, 120, 270, 1800, 285);
    optV = new OptionButton(bar, QStringLiteral("optV"), QStringLiteral("Vertical"));
    PlaceTwips(*optV, 2040, 270, 1800, 285);
    chkBarTop = new CheckBox(bar, QStringLiteral("chkBarTop"), QStringLiteral("Always on top"));
    PlaceTwips(*chkBarTop, 120, 600, 3600, 285);

    cmdMapOptions = new CommandButton(this, QStringLiteral("cmdMapOptions"), QStringLiteral("Map Options"));
    PlaceTwips(*cmdMapOptions, 120, 3600, 1800, 420);
    cmdClose = new CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Go back"));
    PlaceTwips(*cmdClose, 2040, 3600, 1680, 420);

    // These simple switches need no loading_ test: while Fill runs, they write back the state just
    // read from the same preference.
    connect(chkWAV, &CheckBox::Click, this, [this] { CurrentPreferences().SoundSwitch = SwitchOf(*chkWAV); });
    connect(chkMIDI, &CheckBox::Click, this, [this] { CurrentPreferences().MidiSwitch = SwitchOf(*chkMIDI); });
    connect(chkNOBmps, &CheckBox::Click, this, [this] { CurrentPreferences().NoBitmapsOption = SwitchOf(*chkNOBmps); });
    connect(chkTranslate, &CheckBox::Click, this,
            [this] { CurrentPreferences().TranslateLettersOption = SwitchOf(*chkTranslate); });
    connect(chkAutoExit, &CheckBox::Click, this, [this] { CurrentPreferences().AutoExitOption = SwitchOf(*chkAutoExit); });
    connect(chkDarkWin, &CheckBox::Click, this, &frmOptions::chkDarkWin_Click);
    connect(chkBHelp, &CheckBox::Click, this, &frmOptions::chkBHelp_Click);
    connect(chkSafe, &CheckBox::Click, this, &frmOptions::chkSafe_Click);
    connect(chkBarTop, &CheckBox::Click, this, &frmOptions::chkBarTop_Click);
    // The argument is the stored orientation: 0 for horizontal, 1 for vertical.
    connect(optH, &OptionButton::Click, this, [this] { optBar_Click(0); });
    connect(optV, &OptionButton::Click, this, [this] { optBar_Click(1); });
    connect(optRN1, &OptionButton::Click, this, [this] { optRN_Click(true); });
    connect(optRN2, &OptionButton::Click, this, [this] { optRN_Click(false); });
    connect(hsbSpeed, &ScrollBar::Change, this, &frmOptions::hsbSpeed_Change);
    connect(cmdMapOptions, &QPushButton::clicked, this, &frmOptions::cmdMapOptions_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmOptions::cmdClose_Click);
    SetWidth(8520);
    SetHeight(5600);
}

void frmOptions::Form_Load() {
    // Opens at the race window's top left corner; without a loaded race window the position is
    // left alone.
    if (frmRace::IsLoaded()) Move(frmRace::Default().Left(), frmRace::Default().Top());
}

// Filling on activation rather than on loading means that values changed elsewhere show up when
// the player comes back to this window.
void frmOptions::Form_Activate() { Fill(); }

void frmOptions::Fill() {
    Preferences& prefs = CurrentPreferences();
    // Must be set before the first SetValue and cleared after the last. Otherwise showing the
    // stored values would lay out the tool bar, recolour screens and write the race names switch
    // as if the player had clicked.
    loading_ = true;
    CheckBox* const hidden[] = {chkWAV, chkMIDI, chkNOBmps, chkTranslate, chkDarkWin, chkAutoExit, chkBHelp, chkBarTop};
    for (CheckBox* box : hidden) box->setVisible(false);
    chkWAV->SetValue(CheckOf(prefs.SoundSwitch));
    chkMIDI->SetValue(CheckOf(prefs.MidiSwitch));
    chkNOBmps->SetValue(CheckOf(prefs.NoBitmapsOption));
    chkTranslate->SetValue(CheckOf(prefs.TranslateLettersOption));
    // Only -1 counts as on here: a stored 1 is corrected to 0 in the preferences and shown as off,
    // whereas the other switches take it as on.
    if (prefs.AutoExitOption != 0 && prefs.AutoExitOption != -1) prefs.AutoExitOption = 0;
    chkAutoExit->SetValue(CheckOf(prefs.AutoExitOption));
    // Works the other way round from the switches above: one special value means off and
    // everything else, 0 included, means on.
    chkBHelp->SetValue(prefs.PopupHelpOption == kPopupHelpOff ? 0 : 1);
    // If the bar changes a stored speed to fit its range, hsbSpeed_Change ignores that because of
    // loading_, so the preference keeps its value.
    hsbSpeed->SetValue(prefs.GraphicsServerSpeed);
    // A stored value other than 0 or 1 selects neither button and leaves both as they were.
    if (prefs.ToolBarOrientation == 0) optH->SetValue(true);
    if (prefs.ToolBarOrientation == 1) optV->SetValue(true);
    chkBarTop->SetValue(CheckOf(prefs.ToolBarOnTopOption));
    filling_ = true;
    // Entry 0 of WindowScalePercents has no bar: bar 0 shows entry 1 and bar 5 shows entry 6.
    for (int i = 0; i < 6; ++i) hsbText(i).SetValue(prefs.WindowScalePercents[static_cast<std::size_t>(i + 1)]);
    filling_ = false;
    chkDarkWin->SetValue(CheckOf(prefs.DarkWindowsOption));
    (CurrentRaceTables().raceNamesSwitch != 0 ? optRN1 : optRN2)->SetValue(true);
    chkSafe->SetValue(CheckOf(prefs.TransportSafetyOption));
    for (CheckBox* box : hidden) box->setVisible(true);
    loading_ = false;
    Shell().WindowActivatedFlag = 1;
}

void frmOptions::chkDarkWin_Click() {
    if (loading_) return;
    CurrentPreferences().DarkWindowsOption = SwitchOf(*chkDarkWin);
    // Dark windows get value 0, black; otherwise the background is the dark grey.
    const QColor back = ColorFromValue(chkDarkWin->Value() ? 0 : kDarkGrey);
    for (const Screen screen : {Screen::Ship, Screen::Planet, Screen::Starbase}) {
        // Screens that are not loaded give null and are passed over; for them only the preference
        // is stored.
        if (Form* form = LoadedScreenWindow(screen)) form->SetBackColor(back);
    }
}

// Runs without a loading_ test, so a call during Fill merely sets the tips again to match the
// stored option. Ticking the box stores 0, whatever other "on" value was there before.
void frmOptions::chkBHelp_Click() {
    CurrentPreferences().PopupHelpOption = chkBHelp->Value() ? 0 : kPopupHelpOff;
    const bool enabled = CurrentPreferences().PopupHelpOption != kPopupHelpOff;
    if (frmbutbar::IsLoaded()) frmbutbar::Default().Tips1->setEnabled(enabled);
    for (const Screen screen : {Screen::Planet, Screen::Starbase, Screen::Ship, Screen::Structures}) {
        Form* form = LoadedScreenWindow(screen);
        // Covers two cases of null: the screen is not loaded, or its window has no child named
        // Tips1.
        if (QWidget* tips = form ? form->findChild<QWidget*>(QStringLiteral("Tips1")) : nullptr) tips->setEnabled(enabled);
    }
}

void frmOptions::chkSafe_Click() {
    if (loading_) return;
    // Stored as 1, not as the -1 that SwitchOf gives the other switches.
    CurrentPreferences().TransportSafetyOption = chkSafe->Value() ? 1 : 0;
}

void frmOptions::chkBarTop_Click() {
    if (loading_) return;
    CurrentPreferences().ToolBarOnTopOption = SwitchOf(*chkBarTop);
    LayoutButtonBar();
    // Comes after the bar's layout, so that this window ends up in front and active even if the
    // layout brought the bar forward.
    raise();
    activateWindow();
}

void frmOptions::optBar_Click(int orientation) {
    if (loading_) return;
    // Stored before the layout is asked for, so that the bar can be laid out by the new
    // orientation.
    CurrentPreferences().ToolBarOrientation = static_cast<std::int16_t>(orientation);
    LayoutButtonBar();
}

void frmOptions::optRN_Click(bool overwrite) {
    if (loading_) return;
    const std::int16_t value = overwrite ? -1 : 0;
    CurrentRaceTables().raceNamesSwitch = value;
    if (!overwrite) platform::RunPendingEvents();
    // Written at once: the game list reads it before it unpacks.
    const auto& folder = CurrentSession().gameFolder;
    // Without a game folder there is nowhere to write, and the choice is kept in the race tables
    // in memory only.
    if (!folder.empty()) WriteRaceNamesSwitch(folder, value);
}

void frmOptions::hsbSpeed_Change() {
    if (loading_) return;
    CurrentPreferences().GraphicsServerSpeed = static_cast<std::int16_t>(hsbSpeed->Value());
    // Applies the new speed to the running server at once; if the race window is not loaded, only
    // the preference changes.
    if (frmRace::IsLoaded()) frmRace::Default().server->SetInterval(hsbSpeed->Value());
}

void frmOptions::hsbText_Change(int index) {
    // Without this test, filling the six bars could lay out the open windows again, once for each
    // changed bar.
    if (loading_ || filling_) return;
    // Stored first, then the layout is run. Moving bar 1 to 120 sets entry 2 to 120 and presses
    // the ship screen's resize button if that screen is open.
    CurrentPreferences().WindowScalePercents[static_cast<std::size_t>(index + 1)] =
        static_cast<std::int16_t>(hsbText(index).Value());
    RelayoutWindowOfBar(index);
}

void frmOptions::cmdMapOptions_Click() { shell::ShowMapOptions(); }

void frmOptions::cmdClose_Click() {
    // Asked for before the window is unloaded, so changes made here can show on the chart.
    RequestChartRedraw();
    Unload();
}

bool frmOptions::Form_KeyDown(int& keyCode, int) {
    if (keyCode == vbKeyHome) {
        shell::BringRaceWindowsForward();
        keyCode = 0;
    } else if (keyCode == vbKeyEscape) {
        // Cleared before the press, because the press runs cmdClose_Click and unloads this window.
        // A key code of 0 and the result true mark the key as used up.
        keyCode = 0;
        cmdClose->Press();
    } else {
        return false;
    }
    return true;
}

bool frmOptions::Form_KeyPress(int& keyAscii) {
    const int key = std::tolower(keyAscii);
    // Toggles the box and leaves storing the preference to its Click handler, so the key and the
    // mouse take the same way.
    if (key == 'u') chkWAV->SetValue(chkWAV->Value() ? 0 : 1);
    else if (key == 'm') chkMIDI->SetValue(chkMIDI->Value() ? 0 : 1);
    else if (key == 'g') cmdClose->Press();
    else return false;
    // Reached only for u, m and g; other keys have returned false above with keyAscii unchanged.
    keyAscii = 0;
    return true;
}

}  // namespace vk
