/*
 * Builds the start-up window and carries the program from launch to the game list. The constructor
 * only creates and places the controls; the work is done in Form_Load, whose steps depend on their
 * order, because the picture folder set early is read by the splash picture and the buttons come
 * back only at the end. The flag ready_ ties the parts together: the button handlers do nothing
 * until BecomeReady sets it. After that, Start shows the game list and hides this window, while
 * Exit ends the program.
 */
#include "shell/ui/frmMain.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTime>
#include <cctype>
#include <random>

#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/main_loop_queue.h"
#include "platform/picture_file.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/program_version.h"
#include "shell/startup.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/fatal.h"
#include "store/files.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/session.h"

namespace vk {

using namespace platform;

namespace {

// A twip is 1/1440 inch, so the window is 5 inches wide; at 96 dots per inch 15 twips make a
// pixel, which gives 480 by 400 pixels.
constexpr int kWindowWidth = 7200;   // twips
constexpr int kWindowHeight = 6000;  // twips
const QColor kBlackBack(0, 0, 0);
const QColor kCaptionColour(192, 192, 192);

const char* const kCreditLines[] = {
    "Programming and design: the vorkand developers",
    "Pictures and sounds: their makers",
};

// Puts a carriage return between the lines but none before the first or after the last, because
// the separator is added only when text already holds something.
QString JoinedCredits() {
    QString text;
    for (const char* line : kCreditLines) {
        if (!text.isEmpty()) text += QChar(13);
        text += QString::fromLatin1(line);
    }
    return text;
}

Label* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                 int height) {
    auto* label = new Label(parent, QString::fromLatin1(name), caption);
    label->setAlignment(Qt::AlignCenter);
    platform::SetForeColor(*label, kCaptionColour);
    PlaceTwips(*label, left, top, width, height);
    return label;
}

}  // namespace

frmMain::frmMain() : FormClass(QStringLiteral("frmMain")) {
    SetCaption(QStringLiteral("Quorvane"));
    KeyPreview = true;
    // Leaves a margin of 120 twips on both sides: 7200 - 240 = 6960 for the picture and the
    // full-width labels.
    const int inner = kWindowWidth - 240;
    imgBMP = new Image(this, QStringLiteral("imgBMP"));
    imgBMP->setAlignment(Qt::AlignCenter);
    PlaceTwips(*imgBMP, 120, 120, inner, 2700);
    csLabel1 = MakeLabel(this, "csLabel1", QStringLiteral("Quorvane"), 120, 2880, inner, 360);
    SetFontSize(*csLabel1, 14);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Quorvane %1.%2").arg(kProgramVersion.major).arg(kProgramVersion.minor), 120,
                       3240, inner, 285);
    lbl1 = MakeLabel(this, "lbl1", QStringLiteral("For Windows 32bit"), 120, 3525, inner, 285);
    Label1 = MakeLabel(this, "Label1", {}, 120, 3810, inner, 285);
    lbl2 = MakeLabel(this, "lbl2", {}, 120, 4095, inner, 570);
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Deutsche Ausgabe"), 120, 4665, inner, 285);
    Label2->setVisible(false);
    // Shares its place at top 5040 with the two buttons, so either this label or the buttons
    // should be visible, not both; PlaceInTheMiddle and BecomeReady see to the change.
    lblLoading = MakeLabel(this, "lblLoading", QStringLiteral("Loading Data .   .   ."), 120, 5040, inner, 360);
    cmdStart = new CommandButton(this, QStringLiteral("cmdStart"), QStringLiteral("&Start"));
    PlaceTwips(*cmdStart, 1200, 5040, 1800, 420);
    cmdExit = new CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    // Mirrors the Start button: the left edge is 7200 - 3000 = 4200 and the right edge 6000, which
    // leaves the same 1200 twips that Start has on its left.
    PlaceTwips(*cmdExit, kWindowWidth - 3000, 5040, 1800, 420);
    connect(cmdStart, &QPushButton::clicked, this, &frmMain::cmdStart_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    SetWidth(kWindowWidth);
    SetHeight(kWindowHeight);
}

void frmMain::Form_Load() {
    // The single running copy is claimed by the program before this window
    // loads; a second copy never gets here.
    Shell().WindowsVersionFlag = 0;
    if (lbl1->Caption() == QString::fromUtf8("F\u00fcr Windows")) Label2->setVisible(true);
    // Shows the window before the slow steps, so that the loading text can be seen while they run.
    PlaceInTheMiddle();
    SetFolders();
    Label1->SetCaption(QString::fromStdString(VersionText()));
    lbl2->SetCaption(JoinedCredits());
    if (const auto missing = BitmapCheck(CurrentSession().programFolder)) RaiseFatal(*missing);
    // Lets the window paint itself before the loading goes on. Clicks and keys handled here find
    // ready_ still false.
    platform::RunPendingEvents();
    ShowSplashPicture();
    ProgramStartUpChecks(CurrentSession().programFolder);
    LoadScreensInAdvance();
    BecomeReady();
}

void frmMain::PlaceInTheMiddle() {
    const ScreenTwips screen = ScreenSizeTwips();
    Move(CentredPosition(screen.width, Width()), CentredPosition(screen.height, Height()));
    Show();
    for (CommandButton* button : {cmdStart, cmdExit}) {
        button->setEnabled(false);
        button->setVisible(false);
    }
}

// Derives the picture folder from programFolder, which must therefore be set before this window
// loads. ShowSplashPicture reads the result, so this has to come first.
void frmMain::SetFolders() {
    Session& session = CurrentSession();
    session.pictureFolder = DefaultPictureFolder(session.programFolder);
    SetBackColor(kBlackBack);
}

void frmMain::ShowSplashPicture() {
    // Seeded with the milliseconds since midnight, at most 86,399,999, which fits the 32-bit seed;
    // the picture so varies with the time of the start.
    std::mt19937 random(static_cast<std::uint32_t>(QTime::currentTime().msecsSinceStartOfDay()));
    const double fraction = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    const std::string name = SplashPictureName(SplashPlanetNumber(fraction));
    const auto& folder = CurrentSession().pictureFolder;
    // A missing picture is no error: the image just stays empty, as it does when pictures are
    // switched off.
    if (!FileExistsNoCase(folder, name) || CurrentPreferences().NoBitmapsOption != 0) return;
    // The name was matched without regard to case, so ResolveFile supplies the path to read.
    imgBMP->SetPicture(QPixmap::fromImage(platform::ReadPictureFile(ResolveFile(folder, name))));
}

void frmMain::LoadScreensInAdvance() {
    // Marks the time of loading in the same field from which the map options take a picked colour,
    // so it has to be reset once the last screen is loaded.
    Shell().Dialog.PickedId = kPickedIdScreenOpening;
    planets::LoadPlanetScreen();
    ships::LoadShipScreen();
    starbases::LoadBaseScreen();
    frmRace::Default();
    Shell().Dialog.PickedId = 0;
}

void frmMain::BecomeReady() {
    for (CommandButton* button : {cmdStart, cmdExit}) {
        // Enabled and shown before setFocus below, since a disabled or hidden widget cannot take
        // the keyboard focus.
        button->setEnabled(true);
        button->setVisible(true);
    }
    lblLoading->setVisible(false);
    cmdStart->setFocus();
    Label1->SetCaption(QString::fromStdString(VersionText()));
    ready_ = true;
}

// The buttons and their keys do nothing until the sequence has finished (the
// sequence lets window events run once while the buttons are hidden).
void frmMain::cmdStart_Click() {
    if (!ready_) return;
    PlaySoundEffect(5);
    // The game list appears before this window goes, so one of the two is on screen throughout.
    // Hiding does not unload this window.
    frmGLIST::Default().Show();
    Hide();
    Tag = QStringLiteral("X");
}

void frmMain::cmdExit_Click() {
    if (!ready_) return;
    EndProgram(kExitCodeNormal);
}

bool frmMain::Form_KeyPress(int& keyAscii) {
    // Folds capitals, so S and s both work. The key must be a character code from 0 to 255 or EOF,
    // as std::tolower requires. Press leads to the click handlers, which apply the ready_ test.
    const int key = std::tolower(keyAscii);
    if (key == 's') cmdStart->Press();
    else if (key == 'x') cmdExit->Press();
    else return false;
    return true;
}

// The close box ends the program as Exit does, so that no hidden window
// stays behind; unloading by code (the exit sequence) goes on as usual.
void frmMain::Form_QueryUnload(int&, UnloadMode mode) {
    // Does not ask ready_, unlike cmdExit_Click, so the close box also works while the start-up
    // sequence handles window events.
    if (mode == UnloadMode::ControlMenu) EndProgram(kExitCodeNormal);
}

}  // namespace vk
