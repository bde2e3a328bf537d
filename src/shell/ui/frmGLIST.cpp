/*
 * Runs the list of game slots: the player picks a slot, sets its folders, ticks the races played
 * and goes on to play, unpack or exit. The records and files are handled by model_, which has this
 * window as its view; the handlers pass it the player's actions. Two marks guard that work: busy_
 * turns away slot changes and rescans that come in meanwhile, and the scanning number in the
 * shell's Dialog keeps the check boxes from starting a date check. The current slot is saved
 * before another is selected and when the window unloads.
 */
#include "shell/ui/frmGLIST.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cctype>

#include "platform/ansi_text.h"
#include "shell/ui/centre_window.h"
#include "platform/console_colors.h"
#include "platform/message_box.h"
#include "platform/storable_text.h"
#include "shell/program_version.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/exit_sequence.h"
#include "shell/ui/frmBye.h"
#include "shell/ui/frmFPath.h"
#include "shell/ui/frmRacePick.h"
#include "store/fatal.h"
#include "store/notify.h"
#include "store/session.h"
#include "turns/ui/turn_ops.h"

namespace vk {

using namespace platform;

namespace {

constexpr int kCurrentSlotColour = 10;  // light green
constexpr int kOtherSlotColour = 7;     // light grey
constexpr int kHelpTopic = 68;

// Grey leaves the switch and shares the last return with any value not listed.
QColor ColourOf(RaceTextColour colour) {
    switch (colour) {
        case RaceTextColour::Green: return QColor(0, 255, 0);
        case RaceTextColour::Black: return QColor(0, 0, 0);
        case RaceTextColour::Grey: break;
    }
    return QColor(192, 192, 192);
}

// Marks the scan for the check boxes' click handler.
class ScanMarker {
public:
    // Ticks set during a scan can raise the same handler as the player's; chkPlayer_Click sees
    // this number and leaves out the date check. The destructor writes 0 and not the earlier
    // value, so two markers must not be nested: the inner one would end the outer one's mark.
    ScanMarker() { Shell().Dialog.DialogNumber = kDialogNumberScanning; }
    ~ScanMarker() { Shell().Dialog.DialogNumber = 0; }
};

// Clears a flag when it goes out of scope.
class BusyFlag {
public:
    // Cleared on an exception too (UnpackRun can throw FatalStop). Like the marker it does not
    // restore an earlier value, so it must not be nested.
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

QString GameListCaption() {
    return QStringLiteral("Game List  V") + QString::fromStdString(ProgramVersionNumbers());
}

// The model gets its view before any control exists, so its constructor must not call back into
// the window.
frmGLIST::frmGLIST() : FormClass(QStringLiteral("frmGLIST")), model_(std::make_unique<GameList>(static_cast<GameListView&>(*this))) {
    KeyPreview = true;
    CloseWaitsForHandlers = true;  // its close leaves the program
    SetCaption(GameListCaption());

    auto* slots = new QGridLayout;
    // Slots count from 1 and grid rows from 0: Game 1 sits in row 0. Each button's handler keeps
    // its own copy of n.
    for (int n = 1; n <= kGameSlotCount; ++n) {
        auto* button = new CommandButton(this, QStringLiteral("cmdGame"), QStringLiteral("Game %1").arg(n));
        auto* name = new TextBox(this, QStringLiteral("txtGame"));
        platform::TakeOnlyStorableText(*name, static_cast<int>(kSlotNameLength));  // what the slot's name shows is what GAMESTAT.DAT holds
        cmdGame.Add(n, button);
        txtGame.Add(n, name);
        slots->addWidget(button, n - 1, 0);
        slots->addWidget(name, n - 1, 1);
        connect(button, &QPushButton::clicked, this, [this, n] { cmdGame_Click(n); });
    }

    panRace = new Panel(this, QStringLiteral("panRace"));
    auto* raceLayout = new QVBoxLayout(panRace);
    Label13 = new Label(panRace, QStringLiteral("Label13"), QStringLiteral("Races being played"));
    raceLayout->addWidget(Label13);
    for (int i = 1; i <= kSlotRaceCount; ++i) {
        auto* box = new CheckBox(panRace, QStringLiteral("chkPlayer"), QStringLiteral("Player %1").arg(i));
        chkPlayer.Add(i, box);
        raceLayout->addWidget(box);
        connect(box, &CheckBox::Click, this, [this, i] { chkPlayer_Click(i); });
    }

    cmdRST = new CommandButton(this, QStringLiteral("cmdRST"), QStringLiteral("&RST Download Path"));
    cmdTRN = new CommandButton(this, QStringLiteral("cmdTRN"), QStringLiteral("&Trn Upload Path"));
    cmdMatch = new CommandButton(this, QStringLiteral("cmdMatch"), QStringLiteral("="));
    cmdMatch->setToolTip(QStringLiteral("Turn folder = result folder"));
    lblRSTPath = new Label(this, QStringLiteral("lblRSTPath"));
    lblTRNPath = new Label(this, QStringLiteral("lblTRNPath"));
    cmdScan = new CommandButton(this, QStringLiteral("cmdScan"), QStringLiteral("Scan For New Files"));
    cmdUnpack = new CommandButton(this, QStringLiteral("cmdUnpack"), QStringLiteral("&UNPACK   RST(s)"));
    ledUnpack = new Shape(this, QStringLiteral("ledUnpack"), Shape::Kind::Circle);
    ledUnpack->SetFillStyle(FillStyle::Solid);
    ledUnpack->SetFillColor(QColor(0, 255, 0));
    ledUnpack->setFixedSize(16, 16);
    cmdPlay = new CommandButton(this, QStringLiteral("cmdPlay"), QStringLiteral("&Play Current"));
    cmdDel = new CommandButton(this, QStringLiteral("cmdDel"), QStringLiteral("&Clear"));
    cmdHelp = new CommandButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    cmdExit = new CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("&EXIT"));
    Label12 = new Label(this, QStringLiteral("Label12"), QStringLiteral("Status:"));
    lblStatus = new Label(this, QStringLiteral("lblStatus"));
    Label1 = new Label(this, QStringLiteral("Label1"), QStringLiteral("Newest RST "));
    lblDate = new Label(this, QStringLiteral("lblDate"));
    lblTime = new Label(this, QStringLiteral("lblTime"));

    auto* folders = new QGridLayout;
    folders->addWidget(cmdRST, 0, 0);
    folders->addWidget(lblRSTPath, 0, 1);
    folders->addWidget(cmdMatch, 1, 2);
    folders->addWidget(cmdTRN, 1, 0);
    folders->addWidget(lblTRNPath, 1, 1);
    auto* status = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label12, lblStatus, Label1, lblDate, lblTime}) status->addWidget(w);
    auto* actions = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdScan, cmdUnpack, ledUnpack, cmdPlay, cmdDel, cmdHelp, cmdExit}) {
        actions->addWidget(w);
    }
    auto* top = new QHBoxLayout;
    top->addLayout(slots);
    top->addWidget(panRace);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(folders);
    main->addLayout(status);
    main->addLayout(actions);

    connect(cmdRST, &QPushButton::clicked, this, &frmGLIST::cmdRST_Click);
    connect(cmdTRN, &QPushButton::clicked, this, &frmGLIST::cmdTRN_Click);
    connect(cmdMatch, &QPushButton::clicked, this, &frmGLIST::cmdMatch_Click);
    connect(cmdScan, &QPushButton::clicked, this, &frmGLIST::cmdScan_Click);
    connect(cmdUnpack, &QPushButton::clicked, this, &frmGLIST::cmdUnpack_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmGLIST::cmdPlay_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmGLIST::cmdDel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmGLIST::cmdHelp_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmGLIST::cmdExit_Click);
}

// Defined here, where GameList is a complete type, as deleting it through unique_ptr requires.
frmGLIST::~frmGLIST() = default;

void frmGLIST::Form_Load() {
    CentreOnScreen(*this);
    SetCaption(GameListCaption());
    cmdDel->setVisible(false);
    // The slots are prepared first, because ShowSlotList reads the names from the model.
    InitGameSlots();
    ShowSlotList();
}

void frmGLIST::InitGameSlots() {
    if (auto error = model_->InitGameSlots()) ShowWarning(*error);
}

void frmGLIST::ShowSlotControls(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdRST, cmdTRN, lblRSTPath, lblTRNPath, panRace}) {
        w->setVisible(visible);
    }
}

// Hides the controls that belong to a current slot, then brings them back if there is one. With no
// slot current (0) it stops after the names.
void frmGLIST::ShowSlotList() {
    const auto names = model_->SlotNames();
    for (int n = 1; n <= kGameSlotCount; ++n) txtGame(n).SetText(FromAnsi(names[static_cast<std::size_t>(n - 1)]));
    ShowSlotControls(false);
    cmdPlay->setVisible(false);
    ledUnpack->setVisible(false);
    const int slot = model_->currentSlot();
    if (slot < 1 || slot > kGameSlotCount) return;
    // Back from the race list: the slot played is current at once.
    LoadSlotRecord(slot);
    platform::SetBackColor(cmdGame(slot), ConsoleColor(kCurrentSlotColour));
    ShowFolders(model_->record().ResultFolder, model_->record().TurnFolder);
    ShowSlotControls(true);
    cmdDel->setVisible(true);
    CheckLocalUniverse();
    ScanResultFiles();
    CheckResultDates();
}

void frmGLIST::LoadSlotRecord(int slot) { model_->LoadSlotRecord(slot); }

// Element 0 stands for player 1. Only the value 1 counts as ticked.
std::array<bool, kSlotRaceCount> frmGLIST::Ticks() const {
    std::array<bool, kSlotRaceCount> ticks{};
    for (int i = 1; i <= kSlotRaceCount; ++i) ticks[static_cast<std::size_t>(i - 1)] = chkPlayer(i).Value() == 1;
    return ticks;
}

void frmGLIST::SaveSlotRecord(int slot) {
    if (slot < 1 || slot > kGameSlotCount) return;
    // Name and ticks come from the controls, so the call is right only while they still show this
    // slot.
    model_->SaveSlotRecord(slot, ToAnsi(txtGame(slot).Text()), Ticks());
}

void frmGLIST::SelectGameSlot(int slot) {
    if (slot < 1 || slot > kGameSlotCount || busy_) return;
    // The previous slot is saved before the model moves on. Going from 2 to 5: button 2 turns
    // grey, slot 2's name and ticks are saved, button 5 turns green, and then the model selects 5.
    // Choosing the current slot again takes the same way and ends green.
    const int previous = model_->currentSlot();
    if (previous > 0) {
        platform::SetBackColor(cmdGame(previous), ConsoleColor(kOtherSlotColour));
        SaveSlotRecord(previous);
    }
    platform::SetBackColor(cmdGame(slot), ConsoleColor(kCurrentSlotColour));
    {
        BusyFlag busy(busy_);
        ScanMarker marker;
        model_->SelectSlot(slot);
    }
    ShowSlotControls(true);
    cmdDel->setVisible(true);
}

void frmGLIST::CheckLocalUniverse() { model_->CheckLocalUniverse(); }

void frmGLIST::ScanResultFiles() {
    // A window activation during the scan finds busy_ set and starts no second one.
    BusyFlag busy(busy_);
    ScanMarker marker;
    model_->ScanResultFiles();
}

void frmGLIST::CheckResultDates() {
    BusyFlag busy(busy_);
    model_->CheckResultDates();
}

void frmGLIST::RescanWhenIdle() {
    // Does nothing without a current slot (0) or during other work, since Form_Activate calls it
    // whenever the window is activated.
    if (busy_ || model_->currentSlot() <= 0) return;
    ScanResultFiles();
    CheckResultDates();
}

// --- the view ----------------------------------------------------------------

void frmGLIST::ShowRaceColour(int race, RaceTextColour colour) {
    CheckBox& box = chkPlayer(race);
    const QColor wanted = ColourOf(colour);
    if (box.palette().color(QPalette::WindowText) != wanted) platform::SetForeColor(box, wanted);
}

void frmGLIST::ShowRaceTicked(int race, bool ticked) {
    const int value = ticked ? 1 : 0;
    // Setting a value can raise Click and so chkPlayer_Click; a box that already agrees is not
    // touched.
    if (chkPlayer(race).Value() != value) chkPlayer(race).SetValue(value);
}

void frmGLIST::ShowResultDates(const ResultDatesShown& shown) {
    // Without a status the old line stays; the other four are set each time.
    if (shown.status) lblStatus->SetCaption(PlainCaption(*shown.status));
    cmdPlay->setVisible(shown.playVisible);
    ledUnpack->setVisible(shown.lampVisible);
    lblDate->SetCaption(PlainCaption(shown.date));
    lblTime->SetCaption(PlainCaption(shown.time));
}

void frmGLIST::ShowFolders(const std::string& resultFolder, const std::string& turnFolder) {
    // Folders are kept as file-system bytes, as frmFPath hands them over, and so are decoded with
    // FromFileName and not as single-byte text like the slot names.
    lblRSTPath->SetCaption(PlainCaptionOf(FromFileName(resultFolder)));
    lblTRNPath->SetCaption(PlainCaptionOf(FromFileName(turnFolder)));
}

void frmGLIST::ShowMessage(const std::string& text, const std::string& title) {
    // Messages may name a folder by its file-system bytes.
    MsgBox(FromFileName(text), MsgButtons::Ok, MsgIcon::Information, FromAnsi(title));
}

// --- events ------------------------------------------------------------------

void frmGLIST::Form_Activate() { RescanWhenIdle(); }

// The close box leaves the program as Exit does, instead of leaving it
// running without a window.
void frmGLIST::Form_QueryUnload(int& cancel, UnloadMode mode) {
    // cmdExit_Click unloads the window itself; that unload comes from code and is let through
    // here, so the two do not call each other in a circle.
    if (mode != UnloadMode::ControlMenu) return;
    cancel = 1;
    cmdExit_Click();
}

void frmGLIST::Form_Unload(int&) {
    const int slot = model_->currentSlot();
    if (slot >= 1 && slot <= kGameSlotCount) SaveSlotRecord(slot);
}

void frmGLIST::cmdGame_Click(int index) { SelectGameSlot(index); }

void frmGLIST::chkPlayer_Click(int index) {
    // Recorded during a scan too; only the date check below is left out then.
    model_->SetRacePlayed(index, chkPlayer(index).Value() == 1);
    if (Shell().Dialog.DialogNumber == kDialogNumberScanning) return;
    CheckResultDates();
}

void frmGLIST::ChooseFolder(int mode) {
    const GameSlotRecord& record = model_->record();
    // The dialog reads these two fields while it loads, so both are set before Show.
    Shell().Dialog.PickedId = static_cast<std::int16_t>(mode);
    Shell().Dialog.DialogText = Trim(mode == 1 ? record.ResultFolder : record.TurnFolder);
    frmFPath::Default().Show(ShowMode::Modal);
    frmFPath::UnloadDefault();
    // The answer lies in the shell state and outlives the dialog, which is already unloaded.
    // Anything but the OK value leaves the record's folder as it was, yet the rescan below still
    // runs.
    if (Shell().Dialog.PickedId == kPickedIdFolderOk) {
        if (mode == 1) {
            model_->SetResultFolder(Shell().Dialog.DialogText);
        } else {
            model_->SetTurnFolder(Shell().Dialog.DialogText);
        }
    }
    ScanResultFiles();
    CheckResultDates();
}

void frmGLIST::cmdRST_Click() { ChooseFolder(1); }
void frmGLIST::cmdTRN_Click() { ChooseFolder(0); }

void frmGLIST::cmdMatch_Click() {
    BusyFlag busy(busy_);
    ScanMarker marker;
    model_->MatchTurnFolder();
}

void frmGLIST::cmdScan_Click() { RescanWhenIdle(); }

void frmGLIST::cmdDel_Click() {
    if (busy_) return;
    const int slot = model_->currentSlot();
    if (MsgBox(FromAnsi(ClearQuestionText(slot)), MsgButtons::YesNo, MsgIcon::Question, QString::fromLatin1(kClearTitle)) !=
        MsgAnswer::Yes) {
        return;
    }
    BusyFlag busy(busy_);
    ScanMarker marker;
    model_->ClearSlot();
}

void frmGLIST::cmdPlay_Click() {
    if (busy_) return;  // not while the unpack runs
    const int slot = model_->currentSlot();
    if (slot < 1 || slot > kGameSlotCount) return;
    // This window is only hidden below, which does not run the save in Form_Unload, so the name
    // and ticks are handed over here.
    model_->PreparePlay(ToAnsi(txtGame(slot).Text()), Ticks());
    frmRacePick& races = frmRacePick::Default();
    // The race list comes up before this window hides, so one of them is on screen throughout.
    races.Show();
    races.cmdLoadRaces->Press();
    Hide();
}

void frmGLIST::cmdExit_Click() {
    // The order matters: unloading saves the current slot, the goodbye window must be there to
    // carry its mark, and the handshake comes last. With automatic exit the goodbye window has
    // marked Tag while loading and the handshake ends the program at once; otherwise the handshake
    // marks the work as done and the Close button ends it.
    Unload();
    frmBye::Default().Show();
    ExitHandshake();
}

void frmGLIST::cmdHelp_Click() { ShowHelpContents(kHelpTopic); }

void frmGLIST::cmdUnpack_Click() {
    if (model_->currentSlot() == 0 || busy_) return;
    // Keeps the player's input away while the run lasts; the inner block clears both marks before
    // the window is enabled again.
    setEnabled(false);
    {
        BusyFlag busy(busy_);
        ScanMarker marker;
        try {
            model_->UnpackRun();
        } catch (const FatalStop&) {
            // Only where a fatal error does not end the program (tests).
        }
    }
    setEnabled(true);
    activateWindow();
    // Reached after a caught FatalStop too, so the unpack window does not stay behind.
    turns::UnloadUnpackWindow();
}

bool frmGLIST::Form_KeyPress(int& keyAscii) {
    // Keys typed into a slot name belong to the name.
    if (dynamic_cast<TextBox*>(focusWidget())) return false;
    // The character gives the slot: '3' - '0' = 3. The key counts as used even if SelectGameSlot
    // turns it away while busy.
    if (keyAscii >= '1' && keyAscii <= '8') {
        SelectGameSlot(keyAscii - '0');
        return true;
    }
    // P, U and E work only while Play is shown. isVisibleTo asks about the button within this
    // window, whether or not the window itself is on screen.
    if (!cmdPlay->isVisibleTo(this)) return false;
    switch (keyAscii) {
        case 'P': case 'p': cmdPlay_Click(); break;
        case 'U': case 'u': cmdUnpack_Click(); break;
        case 'E': case 'e': cmdExit_Click(); break;
        default: return false;
    }
    return true;
}

bool frmGLIST::Form_KeyDown(int& keyCode, int shift) {
    // Alt alone, with no other modifier. Unlike the plain keys, these work while a slot name has
    // the focus.
    if (shift != vbAltMask) return false;
    // Key codes 49 to 56 are the digits 1 to 8: 51 - 48 = 3.
    if (keyCode >= 49 && keyCode <= 56) {
        SelectGameSlot(keyCode - 48);
        return true;
    }
    switch (std::tolower(keyCode)) {
        case 'r': ChooseFolder(1); break;
        case 't': ChooseFolder(0); break;
        default: return false;
    }
    return true;
}

}  // namespace vk
