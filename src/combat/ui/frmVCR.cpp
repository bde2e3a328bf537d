/*
 * Puts a battle replay on screen and passes the user's clicks and keys to the CombatPlayer, which
 * holds the replay's state. Control runs in a loop: a button, list pick or timer tick changes the
 * player, and ShowView then copies the player's view to the labels, pictures and battle area and
 * its clock to timVCR, which brings the next tick. In the other direction the player reaches the
 * window through the private BattleOutput base, for drawing, sound, messages and random numbers.
 * The controls must be built and connected before the player exists, and no handler may run until
 * it does.
 */
#include "combat/ui/frmVCR.h"

#include <QApplication>
#include <cctype>

#include "combat/combat_rules.h"
#include "combat/ui/combat_window_parts.h"
#include "combat/ui/combat_ops.h"
#include "combat/ui/frmSIM.h"
#include "platform/ansi_text.h"
#include "platform/button_pictures.h"
#include "platform/message_box.h"
#include "platform/operations.h"
#include "shell/general_random.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "store/files.h"
#include "store/preferences.h"
#include "store/race_kinds.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {

using platform::CheckBox;
using platform::CommandButton;
using platform::Label;
using platform::OptionButton;
using combatui::ControlAt;
using combatui::Invert;
using combatui::LabelAt;

namespace {

constexpr int kPanelWidth = 315;
constexpr int kPanelTop = 4;
constexpr int kMessageTop = 176;
constexpr int kAreaLeft = 10;
constexpr int kAreaTop = 198;
// The layout stacks downwards: a panel's last label ends at 4 + 148 + 18 = 170, the message line
// fills 176 to 196, the battle area starts at 198, and the strip follows 6 pixels below the
// drawing surface.
constexpr int kStripTop = kAreaTop + kBattleSurfaceHeight + 6;

// Maps a tick to -1 and every other box value to 0, the form in which the sound preference is
// stored; readers of that preference test only for non-zero.
int CheckState(const CheckBox& box) { return box.Value() == 1 ? -1 : 0; }

// Called once, from the constructor, so the player gets the rules of the race loaded at that
// moment.
CombatRules RulesOfTheLoadedRace() {
    return CombatRulesFromSpecs(CurrentSpecTables(), CurrentRaceKinds(),
                                static_cast<std::int16_t>(CurrentSession().race));
}

// The turn's recording file: "VCR<race>.DAT" in the game folder; none while
// no race is loaded.
std::filesystem::path RecordingFile() {
    // An empty path is the signal for "no recording", and FillList must test for it before
    // loading. Race 3, for example, gives VCR3.DAT.
    const Session& session = CurrentSession();
    if (session.gameFolder.empty() || session.race < 1) return {};
    return ResolveFile(session.gameFolder, "VCR" + std::to_string(session.race) + ".DAT");
}

}  // namespace

// The order here matters. BuildControlStrip sets the default speed and ticks while nothing is
// connected, so those changes cannot reach player_ while it is still null. ConnectControls only
// stores handlers that look up player_ when they run, and the player is created last.
frmVCR::frmVCR() : FormClass("frmVCR") {
    SetCaption(QStringLiteral("Video Combat Recorder"));
    SetScreenOf(*this, Screen::CombatPlayer);
    KeyPreview = true;
    // The strip's second row starts 36 below its top and its tallest control is 28 high, so 76
    // leaves a 12 pixel margin under it.
    resize(kAreaLeft * 2 + kBattleAreaWidth, kStripTop + 76);

    BuildStatusPanel(Side::Left, 10);
    BuildStatusPanel(Side::Right, 20 + kPanelWidth);
    lblMessage = LabelAt(this, "lblMessage", {kAreaLeft, kMessageTop, kBattleAreaWidth, 20});
    lblMessage->setAlignment(Qt::AlignCenter);
    picBattle = new BattleArea(this);
    picBattle->move(kAreaLeft, kAreaTop);
    // The list lies at the same corner as the battle area and covers it; ShowView shows or hides
    // it as the view's listVisible says.
    lstVCR = new platform::ListBox(this, "lstVCR");
    lstVCR->setGeometry(kAreaLeft, kAreaTop, kBattleAreaWidth, kBattleAreaHeight);
    BuildControlStrip(kStripTop);
    // The interval of 0 is only a placeholder: FollowClock sets the real interval and the enabled
    // state from the player's clock.
    timVCR = new platform::Timer(this, "timVCR", 0);
    timVCR->SetPrecise(true);
    ConnectControls();

    // The cast is needed because BattleOutput is a private base: the conversion is allowed inside
    // this class but not inside make_unique. The player calls back into this window, so the window
    // has to outlive it, which owning it through player_ ensures.
    player_ = std::make_unique<CombatPlayer>(RulesOfTheLoadedRace(), static_cast<BattleOutput&>(*this),
                                             CurrentPreferences().SoundSwitch != 0);
}

frmVCR::~frmVCR() = default;

// Both panels share one set of offsets, and only the left edge and the name suffix differ. For the
// right panel left is 335, so the damage caption at (110, 40) lands at x 445, y 44.
void frmVCR::BuildStatusPanel(Side s, int left) {
    const bool one = s == Side::Left;
    auto name = [one](const char* stem) { return QString::fromLatin1(stem) + (one ? "1" : "2"); };
    auto at = [left](int x, int y, int w) { return QRect(left + x, kPanelTop + y, w, 18); };
    SideControls& c = side(s);
    c.lblRace = LabelAt(this, name("lblRace"), at(0, 0, kPanelWidth));
    c.lblName = LabelAt(this, name("lblName"), at(0, 18, 200));
    c.lblID = LabelAt(this, name("lblID"), at(200, 18, 115));
    c.imgShip = new platform::Image(this, name("imgShip"));
    c.imgShip->setGeometry(left, kPanelTop + 40, 100, 80);
    c.imgShip->setAlignment(Qt::AlignCenter);
    LabelAt(this, name("lblDamCaption"), at(110, 40, 70), QStringLiteral("Damage:"));
    LabelAt(this, name("lblSCaption"), at(110, 58, 70), QStringLiteral("Shields:"));
    // The left caption is fixed text, while the right one is kept in lblCrew because the view
    // supplies its wording. Without the digit its name also stays distinct from the crew value
    // labels lblCrew1 and lblCrew2.
    if (one) LabelAt(this, QStringLiteral("lblCrewCaption1"), at(110, 76, 70), QStringLiteral("Crew:"));
    else lblCrew = LabelAt(this, QStringLiteral("lblCrew"), at(110, 76, 70));
    LabelAt(this, name("lblBeamCaption"), at(110, 94, 70), QStringLiteral("Beams:"));
    c.lblDam = LabelAt(this, name("lblDam"), at(180, 40, 130));
    c.lblS = LabelAt(this, name("lblS"), at(180, 58, 130));
    c.lblCrew = LabelAt(this, name("lblCrew"), at(180, 76, 130));
    c.lblBeam = LabelAt(this, name("lblBeam"), at(180, 94, 130));
    c.lblBeamType = LabelAt(this, name("lblBeamType"), at(110, 112, 205));
    c.lblTorpType = LabelAt(this, name("lblTorpType"), at(110, 130, 140));
    c.lblTorp = LabelAt(this, name("lblTorp"), at(250, 130, 65));
    c.lblFish = LabelAt(this, name("lblFish"), at(110, 148, 205));
}

void frmVCR::BuildControlStrip(int top) {
    cmdPlay = ControlAt<CommandButton>(this, "cmdPlay", {10, top, 70, 28}, "&Play");
    cmdPause = ControlAt<CommandButton>(this, "cmdPause", {85, top, 70, 28}, "P&ause");
    cmdStop = ControlAt<CommandButton>(this, "cmdStop", {160, top, 70, 28}, "S&top");
    optFast = ControlAt<OptionButton>(this, "optFast", {240, top, 60, 28}, "&Fast");
    optSlow = ControlAt<OptionButton>(this, "optSlow", {300, top, 60, 28}, "&Slow");
    optVSlow = ControlAt<OptionButton>(this, "optVSlow", {360, top, 95, 28}, "&Very Slow");
    optFast->SetValue(true);
    const int row = top + 36;
    chkChatter = ControlAt<CheckBox>(this, "chkChatter", {10, row, 85, 24}, "Cha&tter");
    chkHitsounds = ControlAt<CheckBox>(this, "chkHitsounds", {95, row, 105, 24}, "&Hit Sounds");
    chkSilly = ControlAt<CheckBox>(this, "chkSilly", {200, row, 65, 24}, "Sill&y");
    chkCharge = ControlAt<CheckBox>(this, "chkCharge", {265, row, 80, 24}, "&Charge");
    chkSound = ControlAt<CheckBox>(this, "chkSound", {345, row, 80, 24}, "S&ound");
    chkChatter->SetValue(1);
    chkHitsounds->SetValue(1);
    LabelAt(this, "lblMicrons", {460, top + 4, 70, 18}, QStringLiteral("Microns"));
    lblClock = LabelAt(this, "lblClock", {530, top + 4, 70, 18});
    LabelAt(this, "lblKellicams", {460, top + 22, 70, 18}, QStringLiteral("Kellicams"));
    lblDist = LabelAt(this, "lblDist", {530, top + 22, 70, 18});
    const int right = kAreaLeft + kBattleAreaWidth - 50;
    cmdSIM = ControlAt<CommandButton>(this, "cmdSIM", {right, top, 50, 28}, "S&IM");
    cmdClose = ControlAt<CommandButton>(this, "cmdClose", {right, row, 50, 28});
    platform::ShowPicture(*cmdClose, platform::ButtonPicture::Close, QStringLiteral("Close"));
    // A hidden button without a caption: it serves as the entry point that ShowSimulatedBattle
    // presses, so a handed-over battle starts through the same click route as the other commands.
    cmdShowBattle = new CommandButton(this, "cmdShowBattle", QString());
    cmdShowBattle->hide();
}

void frmVCR::ConnectControls() {
    const std::pair<CommandButton*, void (frmVCR::*)()> buttons[] = {
        {cmdPlay, &frmVCR::cmdPlay_Click},   {cmdPause, &frmVCR::cmdPause_Click},
        {cmdStop, &frmVCR::cmdStop_Click},   {cmdClose, &frmVCR::cmdClose_Click},
        {cmdSIM, &frmVCR::cmdSIM_Click},     {cmdShowBattle, &frmVCR::cmdShowBattle_Click}};
    // The handler is copied into the lambda under its own name, since the table is local and gone
    // once this method returns.
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    const std::pair<OptionButton*, ReplaySpeed> speeds[] = {
        {optFast, ReplaySpeed::Fast}, {optSlow, ReplaySpeed::Slow}, {optVSlow, ReplaySpeed::VerySlow}};
    for (const auto& [option, speed] : speeds)
        connect(option, &OptionButton::Click, this, [this, speed = speed] { player_->ChooseSpeed(speed); });
    connect(chkCharge, &CheckBox::Click, this, [this] { player_->SetShowCharge(chkCharge->Value() == 1); });
    connect(chkChatter, &CheckBox::Click, this, [this] { player_->SetChatter(chkChatter->Value() == 1); });
    connect(chkHitsounds, &CheckBox::Click, this, [this] { player_->SetHitSounds(chkHitsounds->Value() == 1); });
    connect(chkSilly, &CheckBox::Click, this, [this] { player_->SetSilly(chkSilly->Value() == 1); });
    // The program's own sound switch: every window's sound effects.
    connect(chkSound, &CheckBox::Click, this, [this] {
        // Form_Load sets this box from the preference under a NoLoop guard; without this test,
        // that loading step would be taken for the user's choice and written back.
        if (platform::IsNoLoop(*chkSound)) return;
        CurrentPreferences().SoundSwitch = static_cast<std::int16_t>(CheckState(*chkSound));
    });
    connect(lstVCR, &platform::ListBox::Click, this, [this] { lstVCR_Click(); });
    connect(lstVCR, &platform::ListBox::DblClick, this, [this] { PickChosenLine(); });
    // Return on the list acts like a double click. Zeroing the key code marks it as used, so it is
    // not handled again further on.
    lstVCR->KeyDown = [this](int& keyCode, int) {
        if (keyCode != platform::vbKeyReturn) return;
        keyCode = 0;
        PickChosenLine();
    };
    connect(timVCR, &platform::Timer::Tick, this, [this] { timVCR_Timer(); });
}

// --- loading and closing ----------------------------------------------------------

void frmVCR::Form_Load() {
    Move(0, 0);
    lstVCR->Clear();
    {
        // The guard lasts only for this block, so later clicks on the box do change the
        // preference.
        platform::NoLoop quiet(*chkSound);
        chkSound->SetValue(CurrentPreferences().SoundSwitch != 0 ? 1 : 0);
    }
    if (CurrentPreferences().SoundSwitch != 0) chkChatter->SetValue(1);
    // These two boxes got their starting values before their handlers were connected, so their
    // states are handed to the player explicitly here.
    player_->SetShowCharge(chkCharge->Value() == 1);
    player_->SetHitSounds(chkHitsounds->Value() == 1);
    FillList();
    ShowView();
}

// Fills the list once per load. A reading problem is reported but does not end the method:
// whatever lines the player still offers are added after the message. With no race loaded the list
// stays empty and no message appears.
void frmVCR::FillList() {
    const std::filesystem::path file = RecordingFile();
    if (file.empty()) return;
    player_->LoadList(file);
    if (!player_->ListProblem().empty()) {
        platform::MsgBox(platform::FromAnsi(player_->ListProblem() + "."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation);
    }
    for (const std::string& line : player_->Lines()) lstVCR->AddItem(platform::FromAnsi(line));
}

void frmVCR::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmVCR::cmdClose_Click() {
    timVCR->SetEnabled(false);
    Unload();
}

// However the window goes (its button, Escape, the close box), the
// simulator goes with it and the music stops.
void frmVCR::Form_Unload(int&) {
    // Stopped here as well as in cmdClose_Click, because the other ways of closing do not pass
    // through that handler and a late tick would work on a window being taken down.
    timVCR->SetEnabled(false);
    if (IsScreenLoaded(Screen::CombatSimulator)) frmSIM::UnloadDefault();
    MarkUnloaded(Screen::CombatSimulator);
    MarkUnloaded(Screen::CombatPlayer);
    RequestChartRedraw();
    PlayMidi(0);
}

// --- the list and the replay --------------------------------------------------------

void frmVCR::lstVCR_Click() {
    // A negative index means no line is chosen, as in an empty list, and the player is then left
    // as it was. Otherwise the list index goes to the player unchanged, so the list must keep the
    // order of player_->Lines().
    if (lstVCR->ListIndex() < 0) return;
    player_->Pick(lstVCR->ListIndex());
    ShowView();
}

void frmVCR::PickChosenLine() { lstVCR_Click(); }

void frmVCR::cmdPlay_Click() {
    player_->Play();
    ShowView();
}

void frmVCR::cmdPause_Click() {
    player_->Pause();
    ShowView();
}

void frmVCR::cmdStop_Click() {
    player_->Stop();
    ShowView();
}

// Advances the replay by one tick. The ShowView that follows may change or stop the very timer
// that fired, which is how a replay that ends or alters its pace takes effect.
void frmVCR::timVCR_Timer() {
    player_->Tick();
    ShowView();
}

void frmVCR::cmdShowBattle_Click() {
    player_->ShowBattle(handedOver_);
    ShowView();
}

void frmVCR::ShowSimulatedBattle(const VcrRecord& record) {
    // The record is copied before the press because cmdShowBattle_Click reads handedOver_, not the
    // argument. The caller's record need not outlive the call.
    handedOver_ = record;
    cmdShowBattle->Press();
}

void frmVCR::cmdSIM_Click() {
    frmSIM::Default().Show();
    MarkOpen(Screen::CombatSimulator);
}

// --- keys ---------------------------------------------------------------------------

bool frmVCR::Form_KeyDown(int& keyCode, int) {
    // Escape presses the Close button instead of unloading directly, so it takes the same path as
    // a click. Returning true reports the key as handled; other keys return false and go on to
    // their usual receiver.
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        cmdClose->Press();
    } else if (keyCode == platform::vbKeyHome) {
        shell::BringRaceWindowsForward();
    } else {
        return false;
    }
    return true;
}

bool frmVCR::Form_KeyPress(int& keyAscii) {
    // The mask keeps the value within 0 to 255, the range std::tolower accepts besides EOF.
    // Capitals and small letters then share a case: 'P' is 80, becomes 112 and selects Play.
    const int c = std::tolower(keyAscii & 0xFF);
    CommandButton* button = nullptr;
    OptionButton* option = nullptr;
    CheckBox* box = nullptr;
    switch (c) {
        case 'p': button = cmdPlay; break;
        case 'a': button = cmdPause; break;
        // Each letter can serve one control. Stop has 't', which Chatter's caption also marks, and
        // Close uses 'g' because it shows a picture instead of a lettered caption.
        case 't': button = cmdStop; break;
        case 'g': button = cmdClose; break;
        case 'i': button = cmdSIM; break;
        case 'f': option = optFast; break;
        case 's': option = optSlow; break;
        case 'v': option = optVSlow; break;
        case 'h': box = chkHitsounds; break;
        case 'y': box = chkSilly; break;
        case 'c': box = chkCharge; break;
        case 'o': box = chkSound; break;
        default: return false;
    }
    // Only reached for a known letter, since the default case leaves the key untouched. Exactly
    // one of the three pointers is set by then, so one of the next three lines acts.
    keyAscii = 0;
    if (button) button->Press();
    if (option) option->SetValue(true);
    if (box) Invert(*box);
    return true;
}

// --- showing the replay -------------------------------------------------------------

void frmVCR::ShowView() {
    const BattleView& view = player_->View();
    for (Side s : {Side::Left, Side::Right}) {
        ShowPictures(s);
        ShowSide(s);
    }
    picBattle->Show(view);
    lblCrew->SetCaption(platform::PlainCaption(view.crewCaption));
    lblMessage->SetCaption(platform::PlainCaption(view.message));
    lblDist->SetCaption(platform::PlainCaption(view.distance));
    lblClock->SetCaption(platform::PlainCaption(view.clock));
    lstVCR->setVisible(view.listVisible);
    FollowClock();
}

void frmVCR::ShowSide(Side s) {
    const SideView& v = player_->View().side(s);
    const SideLabels& l = v.labels;
    SideControls& c = side(s);
    const std::pair<Label*, const std::string*> labels[] = {
        {c.lblRace, &l.race},         {c.lblName, &l.name},   {c.lblID, &l.id},     {c.lblDam, &l.damage},
        {c.lblS, &l.shields},         {c.lblCrew, &l.crew},   {c.lblBeamType, &l.beamType},
        {c.lblBeam, &l.beams},        {c.lblTorpType, &l.torpType}, {c.lblTorp, &l.torps}, {c.lblFish, &l.fish}};
    for (const auto& [label, text] : labels) {
        label->SetCaption(platform::PlainCaption(*text));
        // The ID label keeps its visibility whatever statusVisible says; only its text changes.
        // The other labels and the ship picture appear and vanish together.
        if (label != c.lblID) label->setVisible(v.statusVisible);
    }
    c.imgShip->setVisible(v.statusVisible);
}

// A picture is loaded when the display chose it afresh; the red copy follows
// the icon.
void frmVCR::ShowPictures(Side s) {
    const SideView& v = player_->View().side(s);
    // Serials start at 0 in shownPictures_, so a picture whose serial is still 0 is not loaded.
    // The three slots are icon, status and shield, kept for each side separately.
    std::array<std::uint32_t, 3>& shown = shownPictures_[Index(s)];
    BattleArea::SidePictures& area = picBattle->side(s);
    const BattlePictureFolders folders{CurrentSession().pictureFolder, CurrentSession().programFolder};
    if (v.iconPicture.serial != shown[0]) {
        LoadChosenPicture(*area.icon, v.iconPicture, folders, nullptr);
        // The red copy is made from the icon just loaded. If that load left no picture, the old
        // red copy is cleared too, or it would show the previous ship.
        if (area.icon->HasPicture()) area.red->SetPicture(RedCopyOf(area.icon->pixmap()));
        else area.red->ClearPicture();
        // The serial is noted whether or not a picture was found, so a missing file is tried once
        // per choice and not again on every tick.
        shown[0] = v.iconPicture.serial;
    }
    if (v.statusPicture.serial != shown[1]) {
        // The icon control is passed along as well, which is why the icon step must come before
        // this one: it has to hold the current picture, not that of the last battle.
        LoadChosenPicture(*side(s).imgShip, v.statusPicture, folders, area.icon);
        shown[1] = v.statusPicture.serial;
    }
    if (v.shieldPicture.serial != shown[2]) {
        LoadChosenPicture(*area.shield, v.shieldPicture, folders, nullptr);
        shown[2] = v.shieldPicture.serial;
    }
}

// Interval 1 asks for the fastest visible ticks the platform gives. The
// timer is set only when the clock changed: setting it starts its count
// afresh, which would stretch every tick by the tick's own work.
void frmVCR::FollowClock() {
    const ReplayTimer& clock = player_->Timer();
    // Only 1 is replaced, by 15 milliseconds; an interval of 100 stays 100. The interval is set
    // before the enabled state so that a starting timer already counts with the right length.
    const int interval = clock.interval == 1 ? kReplayTickMilliseconds : clock.interval;
    if (timVCR->Interval() != interval) timVCR->SetInterval(interval);
    if (timVCR->Enabled() != clock.enabled) timVCR->SetEnabled(clock.enabled);
}

// --- what the battle display asks of the window ---------------------------------------

ChartCanvas& frmVCR::Canvas() { return picBattle->Canvas(); }

// Called by the player while it may still be inside a step. The controls are brought up to date
// first, then the battle area is told to present its drawing.
void frmVCR::Present() {
    ShowView();
    picBattle->Present();
}

void frmVCR::PlaySound(int slot, bool wait) { PlaySoundSlot(slot, wait); }

void frmVCR::PlayMusic(int slot) { PlayMidi(slot); }

// Texts from the player are ANSI strings and are converted before Qt can show them, as are the
// list lines and the problem text in FillList.
void frmVCR::ShowMessage(const std::string& text) { platform::MsgBox(platform::FromAnsi(text)); }

double frmVCR::Random() { return GeneralRandom(); }

// --- the operations other windows call ---------------------------------------------------

namespace combat {

void ShowCombatPlayer() {
    VK_OVERRIDABLE(ShowCombatPlayer);
    MarkOpen(Screen::CombatPlayer);
    frmVCR::Default().Show();
}

const operations::Registration kFrmVCROperations{VK_OPERATION(ShowCombatPlayer)};

}  // namespace combat

}  // namespace vk
