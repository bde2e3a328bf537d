/*
 * Drives the tool bar that stands in for the race window. The constructor creates the fifteen
 * buttons from one table, LayoutButtonBar places them by the orientation in the preferences, and
 * clicks and typed keys lead to the same handlers. The bar's position is read from its preferences
 * slot at load and written back by cmdExit_Click. It gives way to the other hub windows: at
 * activation, on getting the focus and at a key press it looks whether one is shown and then
 * unloads or hides itself.
 */
#include "shell/ui/frmbutbar.h"

#include "platform/button_pictures.h"
#include "platform/form.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/toolbar_layout.h"
#include "chart/ui/chart_ops.h"
#include "combat/ui/combat_ops.h"
#include "messages/ui/message_ops.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/ui/frmBye.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/hub_keys.h"
#include "shell/ui/race_actions.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "tools/ui/tool_ops.h"
#include "shell/race_summary.h"
#include "store/notify.h"
#include "store/preferences.h"

namespace vk {

frmbutbar::frmbutbar() : FormClass("frmbutbar") {
    KeyPreview = true;
    struct Spec {
        platform::Button3D* frmbutbar::*member;
        const char* sign;
        const char* tip;  // nullptr: no tool tip
        void (frmbutbar::*click)();
    };
    // The row order is the button's index: row i takes its name from kToolBarButtons[i] and its
    // rectangle from layout.buttons[i], and ButtonAt lists the fields in the same order. Adding or
    // moving a button means changing all of them together; cmdRivlet, for instance, is index 9
    // both here and in ButtonAt.
    const Spec specs[kToolBarButtonCount] = {
        {&frmbutbar::cmdShip, "S", "Starship", &frmbutbar::cmdShip_Click},
        {&frmbutbar::cmdPlanet, "P", "Planet", &frmbutbar::cmdPlanet_Click},
        {&frmbutbar::cmdSBase, "B", "StarBase", &frmbutbar::cmdSBase_Click},
        {&frmbutbar::cmdChart, "C", "Starcharts", &frmbutbar::cmdChart_Click},
        {&frmbutbar::cmdRMess, "R", "Read incoming messages", &frmbutbar::cmdRMess_Click},
        {&frmbutbar::cmdWmess, "W", "Write messages to other players", &frmbutbar::cmdWmess_Click},
        {&frmbutbar::cmdScore, "#", "Game score", nullptr},
        {&frmbutbar::cmdVCR, "V", "Visual Combat Recorder", &frmbutbar::cmdVCR_Click},
        {&frmbutbar::cmdFind, "F", "Find object", &frmbutbar::cmdFind_Click},
        {&frmbutbar::cmdRivlet, "Rv", nullptr, &frmbutbar::cmdRivlet_Click},
        {&frmbutbar::cmdAuto, "T", "Auto commands", &frmbutbar::cmdAuto_Click},
        {&frmbutbar::cmdHelp, "?", "Help", &frmbutbar::cmdHelp_Click},
        {&frmbutbar::cmdOPT, "I", "Options", &frmbutbar::cmdOPT_Click},
        {&frmbutbar::cmdFlip, "<>", "Toggle between tool bar and main race window", &frmbutbar::cmdFlip_Click},
        {&frmbutbar::cmdExit, "X", "Good bye", &frmbutbar::cmdExit_Click},
    };
    for (int i = 0; i < kToolBarButtonCount; ++i) {
        const Spec& spec = specs[i];
        auto* button = new platform::Button3D(this, QString::fromLatin1(kToolBarButtons[i].data(),
                                                                        static_cast<qsizetype>(kToolBarButtons[i].size())));
        // Drawn signs stand in for the design's bitmaps. The companion tool's
        // button has no tool tip; its name is the tool's.
        const QIcon sign = platform::SignPicture(QString::fromLatin1(spec.sign));
        if (spec.tip) platform::ShowPicture(*button, sign, QString::fromLatin1(spec.tip));
        else platform::ShowPicture(*button, sign, QStringLiteral("Rivlet"), platform::MeaningAsTip::No);
        this->*spec.member = button;
        if (spec.click) connect(button, &QPushButton::clicked, this, spec.click);
    }
    // Hidden, yet it keeps index 9 and is still laid out, so the others' indexes do not shift.
    cmdRivlet->setVisible(false);
    Tips1 = new platform::PictureBox(this, "Tips1");
    platform::PlaceTwips(*Tips1, 0, 0, 540, 270);
    Tips1->setVisible(false);
    // Lets the bar itself take the focus by Tab or click, which is what brings focusInEvent.
    setFocusPolicy(Qt::StrongFocus);
}

platform::Button3D* frmbutbar::ButtonAt(int index) const {
    platform::Button3D* const buttons[kToolBarButtonCount] = {cmdShip, cmdPlanet, cmdSBase, cmdChart, cmdRMess,
                                                               cmdWmess, cmdScore, cmdVCR, cmdFind, cmdRivlet,
                                                               cmdAuto, cmdHelp, cmdOPT, cmdFlip, cmdExit};
    return buttons[index];
}

void frmbutbar::Form_Load() {
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotButBar];
    Move(slot.Left, slot.Top);
    LayoutButtonBar();
    const ScreenTwips screen = ScreenSizeTwips();
    // The saved position may lie outside the present screen, so each coordinate is corrected
    // against the screen's size in twips.
    SetTop(PullOntoScreen(Top(), screen.height));
    SetLeft(PullOntoScreen(Left(), screen.width));
}

void frmbutbar::LayoutButtonBar() {
    const ToolBarLayout layout = ToolBarLayoutFor(CurrentPreferences().ToolBarOrientation);
    for (int i = 0; i < kToolBarButtonCount; ++i) {
        const TwipsRect& r = layout.buttons[i];
        platform::PlaceTwips(*ButtonAt(i), r.left, r.top, r.width, r.height);
    }
    // Compares the geometry of neighbours, so the buttons must all be placed first.
    EndEachButtonWhereTheNextBegins();
    SetWidth(layout.width);
    SetHeight(layout.height);
    SetCaption(QString::fromLatin1(layout.caption.data(), static_cast<qsizetype>(layout.caption.size())));
    // A hidden bar gets its size and caption only; the on-top option is applied here while the bar
    // is visible.
    if (isVisible()) {
        DoEvents();
        SetTopMost(CurrentPreferences().ToolBarOnTopOption != 0);
    }
}

// The design's buttons reach a pixel or two into the next one, which hides
// that button's edge: each ends where the next begins.
void frmbutbar::EndEachButtonWhereTheNextBegins() {
    for (int i = 0; i + 1 < kToolBarButtonCount; ++i) {
        QWidget& button = *ButtonAt(i);
        const QRect next = ButtonAt(i + 1)->geometry();
        QRect place = button.geometry();
        if (!place.intersects(next)) continue;
        // In a row the next button starts further right and the right edge is cut; in a column the
        // left edges match and the bottom is cut instead. With a button over pixels 0 to 25 and
        // the next from 24, the edge moves to 23.
        if (next.left() > place.left()) place.setRight(next.left() - 1);
        else if (next.top() > place.top()) place.setBottom(next.top() - 1);
        button.setGeometry(place);
    }
}

// --- buttons ------------------------------------------------------------------------------

void frmbutbar::cmdShip_Click() { ships::ShowShipScreen(); }
void frmbutbar::cmdPlanet_Click() { planets::ShowPlanetScreen(); }
void frmbutbar::cmdSBase_Click() { starbases::ShowBaseScreen(); }
void frmbutbar::cmdChart_Click() { chart::ShowStarChart(); }

void frmbutbar::cmdRMess_Click() {
    PlaySoundEffect(2);
    messages::ShowMessageReader();
}

void frmbutbar::cmdWmess_Click() {
    PlaySoundEffect(7);
    messages::ShowMessageEditor();
}

void frmbutbar::cmdVCR_Click() {
    PlaySoundEffect(2);
    combat::ShowCombatPlayer();
}

void frmbutbar::cmdFind_Click() {
    PlaySoundEffect(2);
    tools::ShowFinder();
}

void frmbutbar::cmdRivlet_Click() { StartCompanionTool(kToolRivlet); }

void frmbutbar::cmdAuto_Click() {
    PlaySoundEffect(2);
    tools::ShowAutoCommands();
}

void frmbutbar::cmdHelp_Click() { ShowHelpContents(HelpTopic::Race); }
void frmbutbar::cmdOPT_Click() { frmOptions::Default().Show(); }

void frmbutbar::cmdFlip_Click() {
    PlaySoundEffect(3);
    // Shown before the bar hides, so that a hub window stays on screen throughout; the bar stays
    // loaded.
    frmRace::Default().Show();
    Hide();
}

void frmbutbar::cmdExit_Click() {
    // Pressed while a handler lets events run (a screen's load): the race is
    // left once that handler is done, as the race window's Back leaves it.
    if (platform::HeldForMainLoop(*this, [this] { cmdExit_Click(); })) return;
    WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotButBar];
    slot.Left = Left();
    slot.Top = Top();
    frmRace::UnloadDefault();
    frmRacePick::Default().Show();
    Unload();
}

// --- events ---------------------------------------------------------------------------------

bool frmbutbar::GiveWayToOtherHubs(bool unload) {
    // IsLoaded is asked first, so Default is reached only for a loaded window and the check itself
    // loads none.
    const bool raceShown = frmRace::IsLoaded() && frmRace::Default().isVisible();
    const bool listShown = frmRacePick::IsLoaded() && frmRacePick::Default().isVisible();
    const bool byeShown = frmBye::IsLoaded() && frmBye::Default().isVisible();
    const bool startShown = frmMain::IsLoaded() && frmMain::Default().isVisible();
    if (raceShown || listShown || byeShown || startShown) {
        // Form_Activate asks for the unload; the focus and key handlers only hide the bar, and
        // Form_KeyPress goes on to use its buttons.
        if (unload) {
            Unload();
        } else {
            Hide();
        }
        return true;
    }
    return false;
}

void frmbutbar::Form_Activate() {
    GiveWayToOtherHubs(true);
    // Set even when the bar has just unloaded itself; the flag belongs to the shell's state, not
    // to this window.
    Shell().WindowActivatedFlag = 1;
}

void frmbutbar::focusInEvent(QFocusEvent* event) {
    FormClass::focusInEvent(event);
    GiveWayToOtherHubs(false);
}

bool frmbutbar::Form_KeyPress(int& keyAscii) {
    GiveWayToOtherHubs(false);
    // Several keys may share a button: c and z open the chart, g and Escape (27) leave the race.
    // Keys are listed in lower case because PressHubKey lowers the typed one: S, 83, becomes s,
    // 115, and presses cmdShip if it is enabled. The rows marked true respect a disabled button,
    // the others press regardless.
    static constexpr HubKey<frmbutbar> kKeys[] = {
        {'s', &frmbutbar::cmdShip, true},   {'p', &frmbutbar::cmdPlanet, true}, {'b', &frmbutbar::cmdSBase, true},
        {'c', &frmbutbar::cmdChart, true},  {'z', &frmbutbar::cmdChart, true},  {'r', &frmbutbar::cmdRMess, true},
        {'w', &frmbutbar::cmdWmess, false}, {'*', &frmbutbar::cmdFind, false},  {'f', &frmbutbar::cmdFind, false},
        {'i', &frmbutbar::cmdOPT, false},   {'t', &frmbutbar::cmdAuto, false},  {'v', &frmbutbar::cmdVCR, false},
        {'o', &frmbutbar::cmdScore, false}, {'h', &frmbutbar::cmdHelp, false},  {'?', &frmbutbar::cmdHelp, false},
        {'g', &frmbutbar::cmdExit, false},  {'l', &frmbutbar::cmdFlip, false},  {27, &frmbutbar::cmdExit, false},
    };
    // The window type has to be named: it cannot be deduced from the array, which turns into a
    // span only once the type is known.
    return PressHubKey<frmbutbar>(*this, kKeys, keyAscii);
}

}  // namespace vk
