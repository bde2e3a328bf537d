/*
 * Runs a reader with three states, held in ReaderMode: a list of categories, a list of one
 * category's messages, and a single message. cmdRefresh_Click starts the path by reading the
 * directory and filling the category list; ListSelectedCategory and ShowSelectedMessage lead down
 * from there, while the scroll bar and the step buttons move between messages. Each way to a
 * message ends in ShowMessage, which needs CurrentCategory set beforehand and fills ObjectKind and
 * ObjectNumber for the jump buttons. One list box serves both lists, so ReaderMode decides what a
 * chosen line means.
 */
#include "messages/ui/frmReadMess.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QTextCursor>

#include "messages/ui/frmSendMess.h"
#include "messages/ui/message_ops.h"
#include "messages/ui/message_window_parts.h"
#include "messages/ui/reader_jumps.h"
#include "platform/ansi_text.h"
#include "platform/message_box.h"
#include "platform/clipboard.h"
#include "platform/operations.h"
#include "shell/sound.h"
#include "shell/ui/shell_ops.h"
#include "store/map_objects.h"
#include "store/notify.h"
#include "store/number_text.h"
#include "store/preferences.h"
#include "store/race_kinds.h"
#include "store/race_tables.h"
#include "store/session.h"
#include "turns/message_text.h"

namespace vk {
namespace {

using platform::CommandButton;
using platform::Label;

constexpr int kReadCopySound = 13;

// Columns that must fit in the text box at its smallest width, since its lines do not wrap.
constexpr int kShownColumns = 44;
constexpr int kPictureSide = 140;

// Gathered anew for each message, so a changed preference counts from the next message shown. The
// two switches work differently: numbered pictures are on at 0, while sounds are on only at -1, so
// a SoundSwitch of 1 gives no sound.
MessageMediaSettings MediaSettings() {
    const Session& session = CurrentSession();
    const Preferences& prefs = CurrentPreferences();
    MessageMediaSettings s;
    s.pictureFolder = session.pictureFolder;
    s.programFolder = session.programFolder;
    s.numberedPictures = prefs.NoBitmapsOption == 0;
    s.sounds = prefs.SoundSwitch == -1;
    s.currentPlayer = session.race;
    s.raceKinds = CurrentRaceKinds();
    return s;
}

}  // namespace

// Builds the controls, lays them out, hides those the category list does not need, and connects
// the events last, so that giving the scroll bar its first range cannot reach vsbMess_Change.
frmReadMess::frmReadMess()
    : FlaggedWindow({.name = "frmReadMess", .caption = "Read Messages", .screen = Screen::MessageReader,
                     .slot = kSlotReadMess}) {
    KeyPreview = true;

    lblPick = new Label(this, QStringLiteral("lblPick"));
    lblMessNum = new Label(this, QStringLiteral("lblMessNum"));
    lblOld = new Label(this, QStringLiteral("lblOld"), QStringLiteral("Old Message"));
    lstMess = new platform::ListBox(this, QStringLiteral("lstMess"));
    txtMess = new platform::MultiLineTextBox(this, QStringLiteral("txtMess"));
    txtMess->setReadOnly(true);
    txtMess->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMess->setFont(messageui::FixedPitchFont());
    txtMess->setMinimumSize(messageui::TextColumnsWidth(*txtMess, kShownColumns), txtMess->fontMetrics().lineSpacing() * 20);
    vsbMess = new platform::VScrollBar(this, QStringLiteral("vsbMess"));
    vsbMess->SetRange(0, 1);

    // The picture and the jump, copy and forward buttons are children of this panel, so hiding it
    // takes them all off the screen at once.
    panMess = new platform::Panel(this, QStringLiteral("panMess"));
    imgMess = new platform::Image(panMess, QStringLiteral("imgMess"));
    imgMess->setFixedSize(kPictureSide, kPictureSide);
    imgMess->SetStretch(true);
    cmdShip = new CommandButton(panMess, QStringLiteral("cmdShip"), QStringLiteral("Ship"));
    cmdPlanet = new CommandButton(panMess, QStringLiteral("cmdPlanet"), QStringLiteral("Planet"));
    cmdSBase = new CommandButton(panMess, QStringLiteral("cmdSBase"), QStringLiteral("Starbase"));
    cmdMap = new CommandButton(panMess, QStringLiteral("cmdMap"), QStringLiteral("Chart"));
    cmdShip->setToolTip(QStringLiteral("Go to the ship"));
    cmdPlanet->setToolTip(QStringLiteral("Go to the planet"));
    cmdSBase->setToolTip(QStringLiteral("Go to the starbase"));
    cmdMap->setToolTip(QStringLiteral("Show it on the star chart"));
    cmdCopy = new CommandButton(panMess, QStringLiteral("cmdCopy"), QStringLiteral("Copy Selected"));
    cmdForward = new CommandButton(panMess, QStringLiteral("cmdForward"), QStringLiteral("Forward"));
    auto* jumps = new QGridLayout;
    jumps->addWidget(cmdShip, 0, 0);
    jumps->addWidget(cmdPlanet, 0, 1);
    jumps->addWidget(cmdSBase, 1, 0);
    jumps->addWidget(cmdMap, 1, 1);
    auto* side = new QVBoxLayout(panMess);
    side->addWidget(imgMess, 0, Qt::AlignHCenter);
    side->addLayout(jumps);
    side->addStretch();
    side->addWidget(cmdCopy);
    side->addWidget(cmdForward);

    cmdSubject = new CommandButton(this, QStringLiteral("cmdSubject"), QStringLiteral("Subject List"));
    cmdList = new CommandButton(this, QStringLiteral("cmdList"), QStringLiteral("Message List"));
    cmdPrevMess = new CommandButton(this, QStringLiteral("cmdPrevMess"), QStringLiteral("Prev Sub"));
    cmdPrev = new CommandButton(this, QStringLiteral("cmdPrev"), QStringLiteral("Previous"));
    cmdNext = new CommandButton(this, QStringLiteral("cmdNext"), QStringLiteral("Next"));
    cmdNextMess = new CommandButton(this, QStringLiteral("cmdNextMess"), QStringLiteral("Next Sub"));
    cmdRefresh = new CommandButton(this, QStringLiteral("cmdRefresh"), QStringLiteral("refresh"));
    cmdRefresh->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(lblPick, 1);
    top->addWidget(lblMessNum);
    top->addWidget(lblOld);
    auto* middle = new QHBoxLayout;
    middle->addWidget(lstMess, 1);
    middle->addWidget(txtMess, 1);
    middle->addWidget(vsbMess);
    middle->addWidget(panMess);
    auto* bottom = new QHBoxLayout;
    for (CommandButton* b : {cmdSubject, cmdList, cmdPrevMess, cmdPrev, cmdNext, cmdNextMess}) bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top);
    whole->addLayout(middle, 1);
    whole->addLayout(bottom);

    // Controls that come and go keep their place, so nothing else moves.
    for (QWidget* w : std::initializer_list<QWidget*>{lblMessNum, lblOld, vsbMess, panMess, cmdShip, cmdPlanet, cmdSBase,
                                                      cmdMap, cmdList, cmdPrevMess, cmdPrev, cmdNext, cmdNextMess}) {
        messageui::KeepPlaceWhenHidden(*w);
        w->hide();
    }
    // The text box is left out of the loop above because it shares its room with lstMess: both
    // have stretch 1 and one is hidden while the other shows, so the visible one gets the width of
    // both.
    txtMess->hide();

    connect(cmdRefresh, &QPushButton::clicked, this, &frmReadMess::cmdRefresh_Click);
    connect(cmdSubject, &QPushButton::clicked, this, &frmReadMess::cmdSubject_Click);
    connect(cmdList, &QPushButton::clicked, this, &frmReadMess::cmdList_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmReadMess::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmReadMess::cmdPrev_Click);
    connect(cmdNextMess, &QPushButton::clicked, this, &frmReadMess::cmdNextMess_Click);
    connect(cmdPrevMess, &QPushButton::clicked, this, &frmReadMess::cmdPrevMess_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmReadMess::cmdCopy_Click);
    connect(cmdForward, &QPushButton::clicked, this, &frmReadMess::cmdForward_Click);
    connect(cmdMap, &QPushButton::clicked, this, &frmReadMess::cmdMap_Click);
    connect(cmdShip, &QPushButton::clicked, this, &frmReadMess::cmdShip_Click);
    connect(cmdPlanet, &QPushButton::clicked, this, &frmReadMess::cmdPlanet_Click);
    connect(cmdSBase, &QPushButton::clicked, this, &frmReadMess::cmdSBase_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmReadMess::cmdClose_Click);
    connect(vsbMess, &platform::ScrollBar::Change, this, &frmReadMess::vsbMess_Change);
    connect(lstMess, &platform::ListBox::DblClick, this, &frmReadMess::lstMess_DblClick);
    // Return does what a double click does in the two list modes. The key code is set to 0 in mode
    // 3 as well, so the key is used up even when nothing is opened.
    lstMess->KeyDown = [this](int& keyCode, int) {
        if (keyCode != platform::vbKeyReturn) return;
        keyCode = 0;
        if (ReaderMode == 1) ListSelectedCategory();
        else if (ReaderMode == 2) ShowSelectedMessage();
    };
}

// --- window events ------------------------------------------------------------

void frmReadMess::Form_Activate() { Shell().WindowActivatedFlag = 1; }

// Returns true for the keys it handles and sets their code to 0, so they go no further. Escape
// presses the close button instead of calling Unload, which keeps the flag and redraw steps of
// cmdClose_Click in the path.
bool frmReadMess::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        cmdClose->Press();
    } else if (keyCode == platform::vbKeyHome) {
        keyCode = 0;
        shell::BringRaceWindowsForward();
    } else {
        return false;
    }
    return true;
}

// --- lists ----------------------------------------------------------------------

MessageDirectory frmReadMess::ReadDirectory() const {
    // Each call reads the directory again. The steps of one action therefore pass the same
    // MessageDirectory along, so that the list, the count and the text come from one reading.
    const Session& session = CurrentSession();
    return MessageDirectory::Read(session.gameFolder, session.race, MessageTextShift());
}

// Returns the window to the category list. A reading problem is reported but does not stop the
// method: whatever count and categories the directory gives are still shown.
void frmReadMess::cmdRefresh_Click() {
    const MessageDirectory d = ReadDirectory();
    if (!d.problem().empty())
        platform::MsgBox(platform::FromAnsi(d.problem() + "."), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    MessageCount = d.count();
    // Kept in the member because ShowButtons later uses these counts to decide whether a category
    // before or after the current one has messages.
    CategoryCounts = d.countCategories();
    const CategoryList list = BuildCategoryList(CategoryCounts);
    lstMess->Clear();
    for (const std::string& line : list.lines) lstMess->AddItem(platform::FromAnsi(line));
    // Must be replaced together with the lines: a line's index in the list box is its index in
    // this map.
    CategoryLineMap = list.lineCategories;
    lstMess->show();
    panMess->hide();
    txtMess->hide();
    ReaderMode = 1;
    if (MessageCount == 0) return;
    cmdList->setVisible(list.anySorted);
    // Changing the range can move the bar's value, and the guard keeps vsbMess_Change from opening
    // a message because of it. The range begins at 0 though messages begin at 1, so that a first
    // step from 0 to 1 is a change and opens message 1.
    scrollGuard_ = true;
    vsbMess->SetRange(0, MessageCount);
    scrollGuard_ = false;
}

void frmReadMess::SetCurrentCategory(int category) {
    CurrentCategory = category;
    lblPick->SetCaption(platform::FromAnsi(MessageCategoryName(category)));
}

// Lists the messages of one category. In mode 1 the category comes from the selected line; in the
// other modes the list box holds no categories, so CurrentCategory is used as it stands.
void frmReadMess::ListSelectedCategory() {
    int category = CurrentCategory;
    if (ReaderMode == 1) {
        const int line = lstMess->ListIndex();
        // With no line selected the index is -1, and the window is left as it is.
        if (line < 0 || line >= static_cast<int>(CategoryLineMap.size())) return;
        category = CategoryLineMap[static_cast<std::size_t>(line)];
    }
    SetCurrentCategory(category);
    lstMess->show();
    for (QWidget* w : std::initializer_list<QWidget*>{panMess, txtMess, vsbMess, lblMessNum}) w->hide();
    const MessageDirectory d = ReadDirectory();
    MessageCount = d.count();
    if (MessageCount == 0) return;
    FillMessageList(d, category);
    // No message is selected at first, so the reader has to pick one; ShowSelectedMessage ignores
    // an index of -1.
    lstMess->setCurrentRow(-1);
    ReaderMode = 2;
}

void frmReadMess::FillMessageList(const MessageDirectory& d, int category) {
    lstMess->Clear();
    for (const int k : d.messagesIn(category)) {
        lstMess->AddItem(platform::FromAnsi(MessageListLine(k, d.subject(k))));
        lstMess->SetItemData(lstMess->ListCount() - 1, k);  // the number goes with the line
    }
}

// Unlike ListSelectedCategory, this leaves the visible controls alone and selects the first line.
// It prepares the list behind a message opened by number, giving Previous and Next a line to count
// from. The mode set here turns to 3 once ShowMessage accepts the number.
void frmReadMess::ListCurrentCategory(const MessageDirectory& d) {
    FillMessageList(d, CurrentCategory);
    if (lstMess->ListCount() > 0) lstMess->SetListIndex(0);
    ReaderMode = 2;
}

void frmReadMess::lstMess_DblClick() {
    if (ReaderMode == 1) ListSelectedCategory();
    else ShowSelectedMessage();
}

void frmReadMess::cmdList_Click() {
    // Leaves mode 1 before the call. Otherwise, with the category list on screen,
    // ListSelectedCategory would take the selected line instead of the current category.
    ReaderMode = 3;
    ListSelectedCategory();
}

// --- one message ------------------------------------------------------------------

void frmReadMess::ShowMessageView() {
    for (QWidget* w : std::initializer_list<QWidget*>{panMess, txtMess, vsbMess, lblMessNum}) w->show();
    lstMess->hide();
}

// Opens the message whose number is stored with the selected line. The line index itself will not
// do: the second line of a category may hold message 17.
void frmReadMess::ShowSelectedMessage() {
    const int line = lstMess->ListIndex();
    if (line < 0) return;
    const int k = lstMess->ItemData(line);
    // Message numbers start at 1, so 0 means that the line carries no message.
    if (k == 0) return;
    ShowMessageView();
    ShowMessage(ReadDirectory(), k);
}

// Makes the category of message k the current one. It has to run before ListCurrentCategory and
// ShowMessage, which both work from CurrentCategory. A category of 0 or less leaves the current
// one in place.
void frmReadMess::ReadMessageCategory(const MessageDirectory& d, int k) {
    if (d.count() < 1) return;
    if (const int category = d.category(k); category > 0) SetCurrentCategory(category);
}

// Fills the window with message k. Numbers outside 1 to the count return before a control is
// touched, so with 5 messages both 0 and 6 leave the old message standing.
void frmReadMess::ShowMessage(const MessageDirectory& d, int k) {
    MessageCount = d.count();
    if (MessageCount == 0 || k > MessageCount || k < 1) return;
    lblMessNum->SetCaption(QString::fromStdString(StrForm(k)));
    txtMess->SetText({});
    imgMess->ClearPicture();
    // The bar follows messages opened from the list too. Without the guard this would run
    // vsbMess_Change, which would rebuild the list and select its first line.
    scrollGuard_ = true;
    vsbMess->SetValue(k);
    scrollGuard_ = false;

    const std::string text = d.text(k);
    // The header is parsed from the text as read, before MessageDisplayText may translate its
    // letters.
    const MessageHeader header = ParseMessageHeader(text);
    SenderIndex = header.senderIndex;
    ObjectNumber = header.objectNumber;
    lblOld->setVisible(header.old);
    ReaderMode = 3;
    // Kept with its CR LF line breaks for ShownText and cmdForward_Click; only the text box
    // receives the BoxText form.
    shownText_ = MessageDisplayText(text, CurrentPreferences().TranslateLettersOption != 0);
    txtMess->SetText(messageui::BoxText(shownText_));

    const MessageMedia media = ChooseMessageMedia(CurrentCategory, header, MediaSettings());
    // Has to be set before ShowButtons, which chooses the jump buttons from ObjectKind and
    // ObjectNumber.
    ObjectKind = media.objectKind;
    ShowMedia(media);
    ShowButtons();
}

// An empty picture path leaves the image blank, because ShowMessage has already cleared it. A
// sound is played only if there is an audio object.
void frmReadMess::ShowMedia(const MessageMedia& media) {
    if (!media.picture.empty()) imgMess->LoadPicture(QString::fromStdString(media.picture.string()));
    imgMess->update();
    if (!media.sound.empty() && Sound().Audio) Sound().Audio->PlayEffect(media.sound.string(), media.waitForSound);
}

void frmReadMess::ShowButtons() {
    const int line = lstMess->ListIndex();
    cmdNext->setVisible(lstMess->ListCount() > 1 && line >= 0 && line + 1 < lstMess->ListCount());
    cmdPrev->setVisible(line > 0);
    const JumpButtons jumps = ChooseJumpButtons(ObjectKind, ObjectNumber, CurrentSession().race, CurrentRaceTables(),
                                                CurrentMapObjects());
    cmdShip->setVisible(jumps.ship);
    cmdPlanet->setVisible(jumps.planet);
    cmdSBase->setVisible(jumps.starbase);
    cmdMap->setVisible(jumps.chart);
    bool above = false;
    bool below = false;
    // Categories count from 1, so slot 0 of the array is passed over. If the current category is 3
    // and only 2 and 5 hold messages, both category buttons appear; if only 3 holds messages,
    // neither does.
    for (int c = 1; c <= kMessageCategoryCount; ++c) {
        if (CategoryCounts[static_cast<std::size_t>(c)] <= 0) continue;
        above = above || c > CurrentCategory;
        below = below || c < CurrentCategory;
    }
    cmdNextMess->setVisible(above);
    cmdPrevMess->setVisible(below);
}

void frmReadMess::StepList(int step) {
    const int line = lstMess->ListIndex() + step;
    if (lstMess->ListIndex() < 0 || line < 0 || line >= lstMess->ListCount()) return;
    lstMess->SetListIndex(line);
    ShowSelectedMessage();
}


// The order matters: the category of the found message is set first, then its list is filled, and
// ShowMessage comes last because it reads the list position for the buttons. A result of 0 or less
// means there is no such category, and nothing changes.
void frmReadMess::StepCategory(bool next) {
    const MessageDirectory d = ReadDirectory();
    const int k = next ? d.findNextCategoryMessage(CurrentCategory) : d.findPreviousCategoryMessage(CurrentCategory);
    if (k <= 0) return;
    ReadMessageCategory(d, k);
    ListCurrentCategory(d);
    ShowMessage(d, k);
}


// Opens the message whose number is the bar's value, whatever its category. The guard is held
// while this method corrects the value, so its own SetValue calls do not start it again.
void frmReadMess::vsbMess_Change() {
    if (scrollGuard_) return;
    scrollGuard_ = true;
    // The first move of the bar while a list is on screen opens message 1, wherever the bar was
    // moved to.
    if (txtMess->isHidden()) {
        ShowMessageView();
        vsbMess->SetValue(1);
    }
    // Position 0 has no message, so scrolling up from message 1 stays on message 1.
    if (vsbMess->Value() == 0) vsbMess->SetValue(1);
    scrollGuard_ = false;
    const int k = vsbMess->Value();
    const MessageDirectory d = ReadDirectory();
    ReadMessageCategory(d, k);
    ListCurrentCategory(d);
    ShowMessage(d, k);
    // Focus returns to the bar after the controls have changed, so that the arrow keys keep
    // stepping through messages.
    vsbMess->setFocus();
}

// --- copy, forward, jumps, close ----------------------------------------------------

void frmReadMess::cmdCopy_Click() {
    QString selected = txtMess->textCursor().selectedText();
    if (selected.isEmpty()) return;
    // Qt puts U+2029 between the lines of a selection instead of a newline, and other programs
    // would not show that as a line break.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    platform::SetClipboardText(selected);
    PlaySoundEffect(kReadCopySound);
}

void frmReadMess::cmdForward_Click() { messageui::ForwardToEditor(shownText_); }

void frmReadMess::cmdMap_Click() { messageui::ShowOnChart(ObjectKind, ObjectNumber); }

// A starbase message carries a number that serves for the planet as well, so the planet and
// starbase buttons both accept either kind.
bool frmReadMess::PlanetMessage() const {
    const bool planetish = ObjectKind == MessageObjectKind::Planet || ObjectKind == MessageObjectKind::Starbase;
    return planetish && ObjectNumber > 0;
}

void frmReadMess::cmdShip_Click() {
    if (ObjectKind == MessageObjectKind::Ship && ObjectNumber > 0) messageui::JumpToOwnShip(ObjectNumber);
}

void frmReadMess::cmdPlanet_Click() {
    if (PlanetMessage()) messageui::JumpToOwnPlanet(ObjectNumber);
}

void frmReadMess::cmdSBase_Click() {
    if (PlanetMessage()) messageui::JumpToOwnStarbase(ObjectNumber);
}

void frmReadMess::cmdClose_Click() {
    MarkUnloaded(Screen::MessageReader);
    RequestChartRedraw();
    Unload();
}

// --- operations ---------------------------------------------------------------------

namespace messages {

// The window is shown before the hidden button is pressed, so each opening, also of a reader
// already open, starts again at a fresh category list.
void ShowMessageReader() {
    VK_OVERRIDABLE(ShowMessageReader);
    MarkOpen(Screen::MessageReader);
    frmReadMess& reader = frmReadMess::Default();
    reader.Show();
    reader.cmdRefresh->Press();
}

// Constructing this object registers the operation, so no start-up code has to call anything here.
const operations::Registration kReaderOperations{VK_OPERATION(ShowMessageReader)};

}  // namespace messages
}  // namespace vk
