/*
 * Lets the player pick a folder and shows which result and turn files it holds. Question and
 * answer both travel through the shell's Dialog fields: Form_Load reads the kind of files and the
 * starting folder from them, and OK or Cancel writes the outcome there. Both buttons only hide the
 * window, which ends the modal wait; the caller (ChooseFolder of the game list) then unloads it
 * and reads the answer.
 */
#include "shell/ui/frmFPath.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>

#include "platform/ansi_text.h"
#include "platform/escape_close.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/frmGLIST.h"

namespace vk {

using namespace platform;

namespace {
constexpr int kFolderHelpTopic = 68;
}  // namespace

frmFPath::frmFPath() : FormClass(QStringLiteral("frmFPath")) {
    platform::CloseOnEscape(*this);  // as the close box: the folder stays as it was
    SetCaption(QStringLiteral("Set Path"));
    Drive1 = new DriveList(this, QStringLiteral("Drive1"));
    Dir1 = new FolderList(this, QStringLiteral("Dir1"));
    lstFiles = new ListBox(this, QStringLiteral("lstFiles"));
    lblRST = new Label(this, QStringLiteral("lblRST"), QStringLiteral("RST Files Found"));
    lblTRN = new Label(this, QStringLiteral("lblTRN"), QStringLiteral("TRN Files Found"));
    cmdOK = new CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdCancel = new CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdHelp = new CommandButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    Dir1->setMinimumSize(260, 240);
    lstFiles->setMinimumSize(160, 240);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Drive1, 0, 0);
    grid->addWidget(lblRST, 0, 1);
    grid->addWidget(Dir1, 1, 0, 3, 1);
    grid->addWidget(lblTRN, 1, 1);
    grid->addWidget(lstFiles, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(Drive1, &DriveList::Change, this, &frmFPath::Drive1_Change);
    connect(Dir1, &FolderList::Change, this, &frmFPath::Dir1_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmFPath::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFPath::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmFPath::cmdHelp_Click);
}

void frmFPath::Form_Load() {
    if (frmGLIST::IsLoaded()) Move(frmGLIST::Default().Left(), frmGLIST::Default().Top());
    // Copied at once, since OK and Cancel overwrite PickedId. Any value but 1 means turn files.
    mode_ = Shell().Dialog.PickedId == 1 ? 1 : 0;
    // The folder the slot has now, when there is one; else the current folder.
    const QString start = FromFileName(Shell().Dialog.DialogText).trimmed();
    // Empty text is ruled out first, because QDir takes an empty path for the current folder.
    if (!start.isEmpty() && QDir(start).exists()) Dir1->SetPath(start);
    // Called directly, so the list is filled also when Dir1 keeps its folder.
    ListPathFiles();
    SetCaption(QStringLiteral("Set Path"));
}

void frmFPath::ListPathFiles() {
    const QDir dir(Dir1->Path());
    // Names are matched without regard to case: "*.rst" and "*.RST" alike.
    const QStringList results = dir.entryList(QStringList{QStringLiteral("*.rst")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Both kinds are looked up whatever the mode, for the two labels; the list takes one kind. In
    // turn mode a folder with only result files shows the RST label and an empty list.
    const QStringList turns = dir.entryList(QStringList{QStringLiteral("*.trn")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    lblRST->setVisible(!results.isEmpty());
    lblTRN->setVisible(!turns.isEmpty());
    lstFiles->Clear();
    for (const QString& name : mode_ == 1 ? results : turns) lstFiles->AddItem(name);
}

// Moves only the folder tree; the file list is refilled by Dir1_Change.
void frmFPath::Drive1_Change() { Dir1->SetPath(Drive1->Drive()); }

void frmFPath::Dir1_Change() { ListPathFiles(); }

void frmFPath::cmdOK_Click() {
    // The file system's own bytes of the name, so that a folder named with
    // letters outside the single-byte code page is found again.
    Shell().Dialog.DialogText = ToFileName(QDir::toNativeSeparators(Dir1->Path()));
    // The caller takes the folder only on this value. Closing the window without a button leaves
    // the 1 or 0 that ChooseFolder put in, which counts as Cancel.
    Shell().Dialog.PickedId = kPickedIdFolderOk;
    Hide();
}

void frmFPath::cmdCancel_Click() {
    // DialogText still holds the folder that came in.
    Shell().Dialog.PickedId = 0;
    Hide();
}

void frmFPath::cmdHelp_Click() { ShowHelpContents(kFolderHelpTopic); }

}  // namespace vk
