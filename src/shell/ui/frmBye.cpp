/*
 * Says goodbye to the player and ends the program together with the exit sequence. Loading fills
 * in the version line and either centres the window or, with automatic exit on, goes straight to
 * the close step. The Close button, the C key and the close box lead to that same step, which
 * leaves its mark in Tag and ends the program only if the exit sequence left its own mark there
 * before.
 */
#include "shell/ui/frmBye.h"

#include <QVBoxLayout>
#include <cctype>

#include "platform/console_colors.h"
#include "platform/escape_close.h"
#include "shell/program_version.h"
#include "shell/startup.h"
#include "shell/ui/window_placement.h"
#include "store/preferences.h"
#include "store/console_colors.h"

namespace vk {

using namespace platform;

namespace {
// Twips: 4500 by 100 is 300 by about 7 pixels at 15 twips to the pixel.
constexpr int kStripWidth = 4500;
constexpr int kStripHeight = 100;
}  // namespace

QString ByeVersionText() {
    return QStringLiteral("Quorvane Version %1 for Windows 32 Bit").arg(QString::fromStdString(ProgramVersionNumbers()));
}

frmBye::frmBye() : FormClass(QStringLiteral("frmBye")) {
    KeyPreview = true;
    platform::CloseOnEscape(*this);
    SetBackColor(ConsoleColor(kGreen));
    auto* version = new Label(this, QStringLiteral("lblJunk"));
    lblJunk.Add(1, version);
    Label3 = new Label(this, QStringLiteral("Label3"), QStringLiteral("Unloading"));
    cmdBye = new CommandButton(this, QStringLiteral("cmdBye"), QStringLiteral("&Close"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addWidget(Label3, 0, Qt::AlignHCenter);
    layout->addWidget(cmdBye, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetNoConstraint);  // the window shrinks to a strip
    connect(cmdBye, &QPushButton::clicked, this, &frmBye::cmdBye_Click);
    SetWidth(5400);
    SetHeight(2400);
}

void frmBye::Form_Load() {
    lblJunk(1).SetCaption(ByeVersionText());
    // Automatic exit needs no press: the step runs during loading, and the strip stays in the
    // screen's corner instead of being centred.
    if (CurrentPreferences().AutoExitOption == -1) {
        CloseStep();
    } else {
        const ScreenTwips screen = ScreenSizeTwips();
        Move(CentredPosition(screen.width, Width()), CentredPosition(screen.height, Height()));
    }
    SetCaption(QStringLiteral("Bye Bye"));
}

void frmBye::Form_Activate() { cmdBye->setFocus(); }

bool frmBye::Form_KeyPress(int& keyAscii) {
    if (std::tolower(keyAscii) != 'c') return false;
    cmdBye->Press();
    return true;
}

void frmBye::cmdBye_Click() { CloseStep(); }

// The close box counts as the Close button; the window stays.
void frmBye::Form_QueryUnload(int& cancel, UnloadMode mode) {
    if (mode != UnloadMode::ControlMenu) return;
    cancel = 1;
    CloseStep();
}

// The goodbye side of the handshake: ends the program when the exit
// sequence has finished, else shrinks to a strip until it has.
void frmBye::CloseStep() {
    // The old mark is read before it is overwritten; the other way round Done would never be seen
    // and the program would not end here.
    const QString old = Tag;
    Tag = kByeClosed;
    if (old == kByeDone) {
        EndProgram(0);
        return;
    }
    // Disabled, so that Close cannot be pressed a second time while the exit sequence works.
    setEnabled(false);
    SetHeight(kStripHeight);
    SetWidth(kStripWidth);
    SetCaption(QStringLiteral("Unloading Vorkand"));
    Move(0, 0);
}

}  // namespace vk
