/*
 * Runs the window in which the player picks a race of the current slot, unpacks result files,
 * makes turn files or leaves. LoadRaceButtons reads the game folder and enables the races that are
 * unpacked; it runs when the window loads and again after an unpack, through the hidden
 * cmdLoadRaces. A picked race goes into the shared session before LoadRaceData runs, and the
 * window hides once the load succeeds. The keyboard shortcuts press the same buttons as the mouse,
 * so both ways end in the same click handlers.
 */
#include "shell/ui/frmRacePick.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ansi_text.h"
#include "shell/ui/centre_window.h"
#include "platform/console_colors.h"
#include "platform/message_box.h"
#include "shell/race_list.h"
#include "shell/sound.h"
#include "shell/ui/exit_sequence.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/race_load_view.h"
#include "store/fatal.h"
#include "store/notify.h"
#include "store/race_load.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "turns/ui/turn_ops.h"

namespace vk {

using namespace platform;

namespace {

constexpr int kUnpackedColour = 10;  // light green
constexpr int kNotUnpackedColour = 12;  // light red
constexpr int kRaceSound = 5;
constexpr int kUnpackSound = 4;
constexpr int kRacePickHelpTopic = 149;
constexpr int kRaceTitleSparePixels = 2;

const char* const kCredits = "\rA client for the play-by-file space game\rResults in, turns out";

// Enables a window again and gives it the focus when it goes out of scope.
class DisabledWhile {
public:
    explicit DisabledWhile(QWidget& widget) : widget_(widget) { widget_.setEnabled(false); }
    ~DisabledWhile() {
        // Enabled first, because a disabled widget cannot take the keyboard focus that activation
        // brings.
        widget_.setEnabled(true);
        widget_.activateWindow();
    }

private:
    QWidget& widget_;
};

}  // namespace

frmRacePick::frmRacePick() : FormClass(QStringLiteral("frmRacePick")) {
    KeyPreview = true;
    CloseWaitsForHandlers = true;  // its close leaves the program
    SetCaption(QString::fromLatin1(kRaceListTitle));
    panPick = new Panel(this, QStringLiteral("panPick"));
    auto* grid = new QGridLayout(panPick);
    // Buttons and labels are indexed by race number from 1 while grid rows start at 0, so race 1
    // sits in row 0 and race 11 in row 10.
    for (int i = 1; i <= kSlotRaceCount; ++i) {
        auto* button = new CommandButton(panPick, QStringLiteral("cmdRace"), QString::number(i));
        auto* label = new Label(panPick, QStringLiteral("lblRace"));
        label->setMinimumWidth(160);
        cmdRace.Add(i, button);
        lblRace.Add(i, label);
        grid->addWidget(button, i - 1, 0);
        grid->addWidget(label, i - 1, 1);
        // The lambda copies i, since the loop variable is gone by the time the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, i] { cmdRace_Click(i); });
    }
    lblRaceOrm = new Label(panPick, QStringLiteral("lblRaceOrm"));
    grid->addWidget(lblRaceOrm, 0, 2, 4, 1);

    cmdScan = new CommandButton(this, QStringLiteral("cmdScan"), QStringLiteral("&Scan For New"));
    cmdUnpack = new CommandButton(this, QStringLiteral("cmdUnpack"), QStringLiteral("&Unpack RST file"));
    cmdMakeTurn = new CommandButton(this, QStringLiteral("cmdMakeTurn"), QStringLiteral("&Make TRN file"));
    cmdGLIST = new CommandButton(this, QStringLiteral("cmdGLIST"), QStringLiteral("Game &List"));
    cmdHelp = new CommandButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    cmdExit = new CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    cmdLoadRaces = new CommandButton(this, QStringLiteral("cmdLoadRaces"));
    cmdLoadRaces->setVisible(false);
    cmdUnpack->setVisible(false);

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdScan, cmdUnpack, cmdMakeTurn, cmdGLIST, cmdHelp, cmdExit}) {
        buttons->addWidget(w);
    }
    auto* main = new QVBoxLayout(this);
    main->addWidget(panPick);
    main->addLayout(buttons);

    connect(cmdScan, &QPushButton::clicked, this, &frmRacePick::cmdScan_Click);
    connect(cmdUnpack, &QPushButton::clicked, this, &frmRacePick::cmdUnpack_Click);
    connect(cmdMakeTurn, &QPushButton::clicked, this, &frmRacePick::cmdMakeTurn_Click);
    connect(cmdGLIST, &QPushButton::clicked, this, &frmRacePick::cmdGLIST_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmRacePick::cmdHelp_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmRacePick::cmdExit_Click);
    connect(cmdLoadRaces, &QPushButton::clicked, this, &frmRacePick::cmdLoadRaces_Click);
}

void frmRacePick::Form_Load() {
    InstallRaceLoadView();
    CentreOnScreen(*this);
    // Replaces the centred position when the start-up window is loaded, so that the list opens
    // where that window stands.
    if (frmMain::IsLoaded()) Move(frmMain::Default().Left(), frmMain::Default().Top());
    LoadRaceButtons();
}

// Shows the panel again after cmdRace_Click hid it for a load that succeeded; after a failed load
// that handler brings it back itself.
void frmRacePick::Form_Activate() { panPick->setVisible(true); }

bool frmRacePick::LoadRaceButtons() {
    const RaceButtons buttons = ReadRaceButtons(CurrentSession().gameFolder);
    for (int i = 1; i <= kSlotRaceCount; ++i) {
        // The flags are stored from 0, so race 3 reads unpacked[2].
        const bool unpacked = buttons.unpacked[static_cast<std::size_t>(i - 1)];
        SetForeColor(lblRace(i), ConsoleColor(unpacked ? kUnpackedColour : kNotUnpackedColour));
        // A disabled button also blocks the race's key, because Form_KeyPress checks it before
        // pressing.
        cmdRace(i).setEnabled(unpacked);
        lblRace(i).SetCaption(PlainCaption(RaceName(static_cast<std::int16_t>(i), 2)));
    }
    lblRaceOrm->SetCaption(QString::fromLatin1(kRaceListTitle) + QString::fromLatin1(kCredits));
    // At a display scale of 1.5 the window can come out a pixel narrower than
    // its layout asks: the title keeps a spare pixel or two for its widest line.
    lblRaceOrm->setMinimumWidth(lblRaceOrm->sizeHint().width() + kRaceTitleSparePixels);
    CurrentSession().currentTurnNumber = buttons.highestTurn;
    // cmdLoadRaces_Click acts on this result; Form_Load drops it, so opening the list with nothing
    // unpacked leaves it on show.
    return buttons.anyUnpacked;
}

void frmRacePick::BackToGameList() {
    // Later, so that the caller's steps finish before the game list takes over.
    if (backPending_) return;
    // Stays set until the queued call runs, so repeated requests in the meantime lead to one
    // message and one switch.
    backPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the visibility test, or an early return would block each later
            // request.
            backPending_ = false;
            if (!isVisible()) return;  // hidden or left meanwhile
            MsgBox(QString::fromLatin1(kNoPlayerDataText), MsgButtons::Ok, MsgIcon::Exclamation);
            Hide();
            frmGLIST::Default().Show();
        },
        Qt::QueuedConnection);
}

void frmRacePick::FindResultFiles() {
    const bool usable = vk::FindResultFiles(CurrentSlotRecord(), CurrentSession().gameFolder,
                                            CurrentSession().resultTimestamp);
    // Follows the latest scan: one that finds nothing usable hides the button again.
    cmdUnpack->setVisible(usable);
}

void frmRacePick::cmdRace_Click(int index) {
    // A press that reaches the list while a race loads (its failure boxes
    // let events run) leaves that load alone.
    if (RaceLoadRunning()) return;
    CurrentSession().race = index;
    PlaySoundEffect(kRaceSound);
    panPick->setVisible(false);
    panPick->repaint();
    if (!LoadRaceData(static_cast<std::int16_t>(index))) {
        // Another run keeps the game folder busy (the load said so): the
        // list stays for another try.
        panPick->setVisible(true);
        return;
    }
    // Reached after a successful load only: the race list stays loaded but hidden, while the game
    // list is unloaded.
    Hide();
    frmGLIST::UnloadDefault();
}

void frmRacePick::cmdScan_Click() { FindResultFiles(); }

void frmRacePick::cmdUnpack_Click() {
    PlaySoundEffect(kUnpackSound);
    {
        // Covers the whole unpack, so that the player cannot work this window while PumpEvents
        // lets events run.
        DisabledWhile disabled(*this);
        frmGLIST& list = frmGLIST::Default();
        list.Show();
        list.setEnabled(false);
        list.cmdUnpack->Press();
        PumpEvents();
        frmGLIST::UnloadDefault();
        RaceName(0, 0);
    }
    // Pressed after the block, with this window enabled and active again; when the rebuild finds
    // no unpacked race, it leads to BackToGameList.
    cmdLoadRaces->Press();
}

void frmRacePick::cmdMakeTurn_Click() {
    cmdMakeTurn->setEnabled(false);
    turns::ShowMakeTurnWindow();
    {
        DisabledWhile disabled(*this);
        const Session& session = CurrentSession();
        MakeTurnsInput input{session.programFolder, SlotWorkFolder(session.programFolder, session.currentSlot),
                             FolderFromText(CurrentSlotRecord().TurnFolder), session.resultTimestamp,
                             CurrentSlotRecord().GameName};
        try {
            MakeTurns(input);
        } catch (const FatalStop&) {
            // Only where a fatal error does not end the program (tests).
        }
        // Runs after a caught FatalStop too, and inside the block, so that the guard activates
        // this window once the turn window is gone.
        turns::UnloadMakeTurnWindow();
    }
    cmdMakeTurn->setEnabled(true);
}

void frmRacePick::cmdGLIST_Click() {
    PlaySoundEffect(kRaceSound);
    frmGLIST::Default().Show();
    Hide();
}

void frmRacePick::cmdHelp_Click() { ShowHelpContents(kRacePickHelpTopic); }

// The close box leaves the program as Exit does, instead of leaving it
// running without a window.
void frmRacePick::Form_QueryUnload(int& cancel, UnloadMode mode) {
    if (mode != UnloadMode::ControlMenu) return;
    // Cancels this close, as cmdExit_Click does the leaving itself; the other unload modes have
    // already passed through above.
    cancel = 1;
    cmdExit_Click();
}

void frmRacePick::cmdExit_Click() {
    Hide();
    PumpEvents();
    CloseRace();
}

void frmRacePick::cmdLoadRaces_Click() {
    if (!LoadRaceButtons()) BackToGameList();
}

// Digits 1 to 9 press the race of that number, 0 or a race 10, and - or b race 11. A listed key
// counts as handled even when its race is disabled; an unlisted one returns false.
bool frmRacePick::Form_KeyPress(int& keyAscii) {
    const auto pressRace = [this](int race) {
        if (cmdRace(race).isEnabled()) cmdRace(race).Press();
    };
    switch (std::tolower(keyAscii)) {
        case '0': case 'a': pressRace(10); break;
        case '-': case 'b': pressRace(11); break;
        case 'x': case 'g': cmdExit->Press(); break;
        case 'h': cmdHelp->Press(); break;
        case 'l': cmdGLIST->Press(); break;
        case 'm': cmdMakeTurn->Press(); break;
        default:
            if (keyAscii < '1' || keyAscii > '9') return false;
            // The character's distance from '0' is the race number: '7' is 55 and '0' is 48,
            // giving 7.
            pressRace(keyAscii - '0');
            break;
    }
    return true;
}

}  // namespace vk
