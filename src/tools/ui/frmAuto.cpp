/*
 * Runs batch commands over the loaded race's ships and planets from a window with three tab pages.
 * The constructor builds the controls and then connects them to the handlers. A batch handler
 * takes its settings from the controls, has CloseObjectWindows close the windows that edit
 * objects, and gives a callable to RunBatch. RunBatch loads the race, runs the callable, brings
 * the other windows up to date and reports a batch that stopped early. The functions in the tools
 * namespace open and unload the window's default instance for the rest of the program.
 */
#include "tools/ui/frmAuto.h"

#include "planets/structures.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/message_box.h"
#include "platform/text_entry.h"
#include "platform/operations.h"
#include "shell/ui/shell_ops.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "tools/auto_tax.h"
#include "tools/build_goals.h"
#include "tools/friendly_codes.h"
#include "tools/ship_automation.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace {

using platform::CheckBox;
using platform::CommandButton;
using platform::Label;
using platform::OptionButton;
using platform::TextBox;

constexpr int kGoalsSound = 3;
constexpr int kTaxSound = 4;

// Any value other than 1 counts as off here and becomes 1, which matches the test in Checked.
void Toggle(CheckBox& box) { box.SetValue(box.Value() == 1 ? 0 : 1); }

bool Checked(const CheckBox& box) { return box.Value() == 1; }

std::string TextOf(const TextBox& box) { return platform::ToAnsi(box.Text()); }

// The window is disabled while a batch that asks for it runs, and enabled
// again however the batch ends.
class DisabledWhile {
public:
    // Make one as a local before the windows close and the batch runs; its destructor then covers
    // early returns and exceptions too. It holds only a reference, so the window must outlive it.
    explicit DisabledWhile(QWidget& window) : window_(window) { window_.setEnabled(false); }
    ~DisabledWhile() { window_.setEnabled(true); }
    // A copy would enable the window when the copy ends, while the batch may still be running.
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QWidget& window_;
};

}  // namespace

frmAuto::frmAuto() : FlaggedWindow({.name = "frmAuto", .caption = "Auto Commands", .screen = std::nullopt}) {
    // Lets the window's own key handlers see a key before the control with the focus does.
    KeyPreview = true;
    // Must come before Connect, which dereferences the control pointers set here.
    BuildControls();
    Connect();
}

// --- controls -----------------------------------------------------------------------

void frmAuto::BuildControls() {
    resize(480, 380);
    // The controls are created with a parent widget, and Qt deletes children together with their
    // parent, so nothing here deletes them by hand.
    SSTab1 = new platform::TabStrip(this, "SSTab1", 3);
    SSTab1->setGeometry(4, 4, 472, 372);
    SSTab1->SetTabCaption(0, "Auto Functions");
    SSTab1->SetTabCaption(1, "Set Globals");
    SSTab1->SetTabCaption(2, "Taxes");
    BuildFunctionsPage(SSTab1->Page(0));
    BuildGlobalsPage(SSTab1->Page(1));
    BuildTaxesPage(SSTab1->Page(2));
    SSTab1->SetTab(0);
}

void frmAuto::BuildFunctionsPage(QWidget& page) {
    // Takes the member pointer by reference so that the new box is stored in it. Every box made
    // this way starts at 1, set before Connect has attached any handler of this window.
    const auto check = [&](CheckBox*& box, const char* name, const char* caption, int x, int y, int w) {
        box = new CheckBox(&page, name, caption);
        box->setGeometry(x, y, w, 24);
        box->SetValue(1);
    };
    cmdStart = new CommandButton(&page, "cmdStart", "&Start");
    cmdStart->setGeometry(8, 8, 90, 30);
    check(chkShip, "chkShip", "Auto Check &Waypoints and Ship Tasks", 106, 8, 340);
    check(chkPlanet, "chkPlanet", "Auto Planet Structure &Building", 106, 36, 340);
    check(chkMine, "chkMine", "&Mines", 126, 62, 100);
    check(chkFactory, "chkFactory", "&Factories", 226, 62, 100);
    check(chkDefense, "chkDefense", "&Defense Outposts", 326, 62, 140);
    cmdPFcode = new CommandButton(&page, "cmdPFcode", "Global &Planet Friendly Code Change");
    cmdPFcode->setGeometry(8, 100, 440, 30);
    cmdSFcode = new CommandButton(&page, "cmdSFcode", "Global &Ship Friendly Code Change");
    cmdSFcode->setGeometry(8, 134, 440, 30);
    check(chkEXS, "chkEXS", "Exclude all ships / planets with special friendly &codes", 8, 168, 440);
    check(chkEXN, "chkEXN", "Exclude all ships with &numerical friendly codes", 8, 194, 440);
    Command1 = new CommandButton(&page, "Command1", "0 &Warp All Ships");
    Command1->setGeometry(8, 228, 200, 30);
    gag = new platform::Gauge(&page, "gag");
    gag->setGeometry(8, 266, 440, 20);
    // Covers the ids 1..999 that the ship run reports through ShowGauge, so the bar's value is
    // simply the id reached.
    gag->SetRange(0, 999);
    gag->SetValue(0);
    gag->hide();  // shown by Start
    // The base window's own close button is moved onto the first page; the other two pages create
    // one of their own. The index in cmdCloses equals the page number, and Connect relies on 1 and
    // 2 being the added ones.
    cmdClose->setParent(&page);
    cmdClose->SetCaption("Close");
    cmdClose->setGeometry(358, 300, 90, 30);
    cmdCloses.Add(0, cmdClose);
}

void frmAuto::BuildGlobalsPage(QWidget& page) {
    Panel3D2 = new platform::Panel(&page, "Panel3D2");
    Panel3D2->setGeometry(4, 4, 456, 334);
    Label1 = new Label(Panel3D2, "Label1", "Set Auto Build Values For Planet Side Structure Building");
    Label1->setGeometry(8, 6, 440, 22);
    Frame2 = new platform::Frame(Panel3D2, "Frame2", "Auto Build Goals");
    Frame2->setGeometry(8, 32, 440, 150);
    // The label's object name is made from its height on the page, such as "Label26" for the
    // mines, so two goals need different y values to keep their names apart.
    const auto goal = [&](TextBox*& box, const char* name, const char* label, int y) {
        (new Label(Frame2, QString("Label%1").arg(y), label))->setGeometry(10, y, 90, 24);
        box = new TextBox(Frame2, name);
        box->setGeometry(100, y, 80, 24);
        platform::MarkNumberBox(*box);
    };
    goal(numMine, "numMine", "Mines:", 26);
    goal(numFactory, "numFactory", "Factories:", 56);
    goal(numDefense, "numDefense", "Defense:", 86);
    cmdSetZero = new CommandButton(Frame2, "cmdSetZero", "Set zero values to above");
    cmdSetZero->setGeometry(196, 26, 234, 30);
    cmdSetALL = new CommandButton(Frame2, "cmdSetALL", "Set ALL to above values");
    cmdSetALL->setGeometry(196, 70, 234, 30);
    Frame1 = new platform::Frame(Panel3D2, "Frame1", "Auto Sell Supplies");
    Frame1->setGeometry(8, 190, 440, 70);
    cmdAutoSellON = new CommandButton(Frame1, "cmdAutoSellON", "Turn ON all");
    cmdAutoSellON->setGeometry(10, 28, 150, 30);
    cmdAutoSellOFF = new CommandButton(Frame1, "cmdAutoSellOFF", "Turn OFF all");
    cmdAutoSellOFF->setGeometry(170, 28, 150, 30);
    auto* close = new CommandButton(Panel3D2, "cmdClose", "Close");
    close->setGeometry(358, 290, 90, 30);
    cmdCloses.Add(1, close);
}

void frmAuto::BuildTaxesPage(QWidget& page) {
    Label5 = new Label(&page, "Label5", "Auto-Tax Rate Set");
    Label5->setGeometry(8, 8, 300, 22);
    lblThan = new Label(&page, "lblThan", "If happy points");
    lblThan->setGeometry(8, 40, 220, 22);
    // The happiness limit and the tax rate start as 70 and 7; both stay plain text until Tax_Click
    // has ReadTaxRule read them.
    numHappy = new TextBox(&page, "numHappy", "70");
    numHappy->setGeometry(232, 40, 60, 24);
    platform::MarkNumberBox(*numHappy);
    optGreat = new OptionButton(&page, "optGreat", "&Greater Than");
    optGreat->setGeometry(300, 30, 150, 22);
    optLess = new OptionButton(&page, "optLess", "&Less Than");
    optLess->setGeometry(300, 54, 150, 22);
    Label7 = new Label(&page, "Label7", "Set tax rate to:");
    Label7->setGeometry(8, 90, 220, 22);
    numSet = new TextBox(&page, "numSet", "7");
    numSet->setGeometry(232, 90, 60, 24);
    platform::MarkNumberBox(*numSet);
    cmdColonists = new CommandButton(&page, "cmdColonists", "Apply To &Colonists");
    cmdColonists->setGeometry(8, 130, 145, 30);
    cmdNatives = new CommandButton(&page, "cmdNatives", "Apply To &Natives");
    cmdNatives->setGeometry(158, 130, 145, 30);
    bBot = new CommandButton(&page, "bBot", "Apply To &Both");
    bBot->setGeometry(308, 130, 145, 30);
    Label8 = new Label(&page, "Label8", "note: Happy points must be above 40 to collect taxes from natives or colonists");
    Label8->setGeometry(8, 174, 444, 44);
    Label8->setWordWrap(true);
    auto* close = new CommandButton(&page, "cmdClose", "Close");
    close->setGeometry(358, 300, 90, 30);
    cmdCloses.Add(2, close);
}

void frmAuto::Connect() {
    // cmdClose index 0 is connected by the base.
    for (int index : {1, 2}) connect(&cmdCloses(index), &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // The handlers run through lambdas that capture this, with this window as the context object,
    // so Qt drops the connections when the window is destroyed.
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(chkPlanet, &CheckBox::Click, this, [this] { chkPlanet_Click(); });
    connect(cmdPFcode, &QPushButton::clicked, this, [this] { cmdPFcode_Click(); });
    connect(cmdSFcode, &QPushButton::clicked, this, [this] { cmdSFcode_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The pointer is captured by value because the loop variable is gone by the time a change
    // arrives. All three goal boxes can then share one handler.
    for (TextBox* box : {numMine, numFactory, numDefense}) {
        connect(box, &TextBox::Change, this, [this, box] { GoalBox_Change(*box); });
    }
    // The numbers 0 to 3 are cast to GoalMode in Goals_Click, so they must keep matching the order
    // of that enum.
    connect(cmdAutoSellON, &QPushButton::clicked, this, [this] { Goals_Click(0); });
    connect(cmdAutoSellOFF, &QPushButton::clicked, this, [this] { Goals_Click(1); });
    connect(cmdSetZero, &QPushButton::clicked, this, [this] { Goals_Click(2); });
    connect(cmdSetALL, &QPushButton::clicked, this, [this] { Goals_Click(3); });
    connect(optGreat, &OptionButton::Click, this, [this] { TaxOption_Click(); });
    connect(optLess, &OptionButton::Click, this, [this] { TaxOption_Click(); });
    // The arguments are natives first, then colonists; swapping them would tax the wrong group
    // without any compile error.
    connect(cmdColonists, &QPushButton::clicked, this, [this] { Tax_Click(false, true); });
    connect(cmdNatives, &QPushButton::clicked, this, [this] { Tax_Click(true, false); });
    connect(bBot, &QPushButton::clicked, this, [this] { Tax_Click(true, true); });
}

// --- the window ---------------------------------------------------------------------

void frmAuto::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmAuto::cmdClose_Click() { Unload(); }

// However it closes, the open chart redraws what the batches changed.
void frmAuto::Form_Unload(int& cancel) {
    RequestChartRedraw();
    FlaggedWindow::Form_Unload(cancel);
}

// Keys act on whatever page is shown; a key the window acts on never
// reaches the control with the focus (a goal box would take the letter).
bool frmAuto::Form_KeyPress(int& keyAscii) {
    // Only A to Z are folded to lower case: 'W' is 87, and 87 - 65 + 97 gives 119, which is 'w'.
    // Other codes pass unchanged.
    const int key = keyAscii >= 'A' && keyAscii <= 'Z' ? keyAscii - 'A' + 'a' : keyAscii;
    switch (key) {
        case 'w': Toggle(*chkShip); break;
        case 'b': Toggle(*chkPlanet); break;
        case 'g': cmdClose->Press(); break;
        case 'c': cmdPFcode->Press(); break;
        case 'f': cmdSFcode->Press(); break;
        case 's': cmdStart->Press(); break;
        // Digits, the minus sign and 'e' end up here and go on to the focused control, so a goal
        // such as "1e3" can still be typed. A new shortcut on one of these would block that.
        default: return false;
    }
    return true;
}

bool frmAuto::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        cmdClose->Press();
    } else if (keyCode == platform::vbKeyHome) {
        // As with Escape above, the key code is cleared and true returned, so the key counts as
        // used up.
        keyCode = 0;  // not a move in the list with the focus
        shell::BringRaceWindowsForward();
    } else {
        return false;
    }
    return true;
}

void frmAuto::chkPlanet_Click() {
    const bool enabled = Checked(*chkPlanet);
    // Disabling leaves the three values alone, so the earlier choice of structures is back when
    // the main box is switched on again. cmdStart_Click reads them only while chkPlanet is
    // checked.
    for (CheckBox* box : {chkMine, chkFactory, chkDefense}) box->setEnabled(enabled);
}

// A number half typed ("-", "1e") stands as typed until a button takes the
// goal; a text with a letter is no number and becomes "0" at once.
void frmAuto::GoalBox_Change(TextBox& box) {
    // Replacing the text may raise Change again; "0" is itself a number, so the handler does not
    // go round a second time.
    if (!IsNumberInTheMaking(TextOf(box))) box.SetText("0");
}

void frmAuto::TaxOption_Click() {
    // Both option buttons come here, and the caption follows optGreat alone, the same value
    // Tax_Click passes to ReadTaxRule. The two must go on agreeing, or the label would state the
    // opposite of the rule applied.
    lblThan->SetCaption(optGreat->Value() ? "If happy points greater than:" : "If happy points less than:");
}

// --- the batches --------------------------------------------------------------------

// Each open window that shows a planet, ship or starbase closes as its Close
// button closes it, writing what it was editing. The structures window goes
// first, so that its goal boxes are written before the batch sets goals.
void frmAuto::CloseObjectWindows(bool withShipScreen) {
    planets::CloseStructures();
    planets::ClosePlanetScreen();
    ships::ClosePlanetTransporter();
    // The callers pass true for ship tasks, ship codes and zero warp, and false for the planet
    // batches, which leave the ship screen open. The planet transporter closes in both cases.
    if (withShipScreen) ships::CloseShipScreen();
    starbases::CloseBaseScreen();
    planets::CloseSurvey();
    planets::CloseMineralDetection();
}

// The gauge is repainted at once: a batch does not let window events run.
void frmAuto::ShowGauge(int id) {
    gag->SetValue(id);
    gag->repaint();
}

// The open windows follow what the batch did, also when it stopped, each on
// the object it shows (a note stays on its ship). Only a batch that left
// another ship current makes that one current through the switch routine,
// which the ship windows follow.
BatchOutcome frmAuto::RunBatch(const std::function<BatchOutcome(AutomationRace&)>& batch) {
    // Taken before the batch, which may itself change the current ship id; afterwards there would
    // be nothing left to compare with. Callers close the object windows before coming here, so
    // that pending edits are written before the race is loaded.
    const std::int16_t shipBefore = CurrentRecords().CurrentShipId;
    AutomationRace race = LoadedAutomationRace();
    const BatchOutcome outcome = batch(race);
    const std::int16_t ship = CurrentRecords().CurrentShipId;
    if (ship != shipBefore) ships::MakeShipCurrent(ship);
    RequestChartRedraw();
    shell::FollowOrder();
    // The message comes last because it waits for the user; by then the chart and the other
    // windows already show how far the batch came.
    if (!outcome.complete)
        platform::MsgBox(platform::FromAnsi(outcome.problem), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    // Returned so that a caller with a second batch to run can stop after a failed first one.
    return outcome;
}

void frmAuto::cmdStart_Click() {
    gag->setVisible(true);
    // Both batches report through this one callable. It captures this and is used only during the
    // calls below.
    const BatchProgress progress = [this](int id) { ShowGauge(id); };
    if (Checked(*chkShip)) {
        CloseObjectWindows(true);
        // A ship run that stopped ends the whole command, so no structures are built after it.
        // When both boxes are checked and the ship run completes, the planet batch starts from the
        // records the ships' cargo tasks have left.
        if (!RunBatch([&](AutomationRace& race) { return RunShipAutoTasks(race, progress); }).complete) return;
    }
    if (Checked(*chkPlanet)) {
        CloseObjectWindows(false);
        const BuildKinds kinds{Checked(*chkMine), Checked(*chkFactory), Checked(*chkDefense)};
        // The outcome is not tested, since only the gauge's return to 0 follows; RunBatch has
        // already shown any problem.
        RunBatch([&](AutomationRace& race) { return AutoBuildStructures(race, kinds, PlanetRuleMaxima, progress); });
        ShowGauge(0);
    }
}

void frmAuto::Goals_Click(int mode) {
    PlaySoundEffect(kGoalsSound);
    // Stays in force until the handler returns, so a message from RunBatch also appears while this
    // window is disabled.
    const DisabledWhile disabled(*this);
    CloseObjectWindows(false);
    // The goals are read in all four modes, also for the two that switch selling on or off; the
    // mode decides in ApplyBuildGoals what is done.
    const BuildGoals goals{GoalValue(TextOf(*numMine)), GoalValue(TextOf(*numFactory)), GoalValue(TextOf(*numDefense))};
    RunBatch([&](AutomationRace& race) { return ApplyBuildGoals(race, static_cast<GoalMode>(mode), goals); });
}

// Both: the natives first, then the colonists.
void frmAuto::Tax_Click(bool natives, bool colonists) {
    // Read once, before any window closes, so both passes use the same rule. Boxes that give no
    // rule cost only a beep: nothing is closed, written or changed.
    const std::optional<TaxRule> rule = ReadTaxRule(optGreat->Value(), TextOf(*numHappy), TextOf(*numSet));
    if (!rule) {
        Beep();
        return;
    }
    const DisabledWhile disabled(*this);
    for (const TaxMode mode : {TaxMode::Natives, TaxMode::Colonists}) {
        // Skips the group that was not asked for. With natives true and colonists false, the first
        // pass runs because !natives is false, and the second is skipped because !colonists is
        // true.
        if (mode == TaxMode::Natives ? !natives : !colonists) continue;
        // Inside the loop, so "Apply To Both" plays the sound and closes the windows once for each
        // group.
        PlaySoundEffect(kTaxSound);
        CloseObjectWindows(false);
        // If the natives' pass stops, the colonists are left alone; returning here also enables
        // the window again. Natives already changed are not put back by this handler.
        if (!RunBatch([&](AutomationRace& race) { return ApplyAutoTax(race, mode, *rule); }).complete) return;
    }
}

void frmAuto::cmdPFcode_Click() {
    const auto typed = ships::AskFriendlyCode(ships::CodeFor::AutoCommands, kCodeDialogDefault, this);
    // No code was given, so the command ends with the other windows still open and nothing
    // changed.
    if (!typed) return;
    CloseObjectWindows(false);
    RunBatch([&](AutomationRace& race) {
        // The special code exclusion is shared with the ship command, but the numerical one is not
        // passed here. Planets and ships each have their own filler for NewFriendlyCode.
        return ChangePlanetFcodes(race, {NewFriendlyCode(*typed, kPlanetCodeFiller), Checked(*chkEXS)});
    });
}

void frmAuto::cmdSFcode_Click() {
    // Closed before the question is asked, unlike in the planet command, so the object windows
    // stay closed even when no code is given.
    CloseObjectWindows(true);
    const auto typed = ships::AskFriendlyCode(ships::CodeFor::AutoCommands, kCodeDialogDefault, this);
    if (!typed) return;
    RunBatch([&](AutomationRace& race) {
        return ChangeShipFcodes(race, {NewFriendlyCode(*typed, kShipCodeFiller), Checked(*chkEXS), Checked(*chkEXN)});
    });
}

void frmAuto::Command1_Click() {
    CloseObjectWindows(true);
    // Needs no lambda, because the function takes just the race and has no settings from this
    // window.
    RunBatch(ZeroWarpAllShips);
}

// --- the window's operations --------------------------------------------------------

namespace tools {

void ShowAutoCommands() {
    VK_OVERRIDABLE(ShowAutoCommands);
    frmAuto::Default().Show();
}

void UnloadAutoCommands() {
    VK_OVERRIDABLE(UnloadAutoCommands);
    // Asked first, so that unloading does nothing when the window is not loaded.
    if (frmAuto::IsLoaded()) frmAuto::UnloadDefault();
}

// An object at namespace scope, so its constructor registers both operations during static
// initialisation, without a call from elsewhere.
const operations::Registration kFrmAutoOperations{VK_OPERATION(ShowAutoCommands), VK_OPERATION(UnloadAutoCommands)};

}  // namespace tools
}  // namespace vk
