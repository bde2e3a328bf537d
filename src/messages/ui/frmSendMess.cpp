/*
 * Edits the race's outgoing messages one at a time: the text box and recipient buttons show the
 * current message of editor_, which holds them all and writes them to the file. Typing flows from
 * the box through txtMess_Change into editor_, and after a move or a deletion PutShownMessage
 * brings text back the other way. LoadOutgoingMessages has to create editor_ before a button is
 * used, since most handlers use it without a check. Steps that may write are followed by
 * ReportRefusedWrite, and ApplySendRule then keeps the SEND button in step with the message.
 */
#include "messages/ui/frmSendMess.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QTextCursor>

#include "messages/ui/message_ops.h"
#include "messages/ui/message_window_parts.h"
#include "platform/ansi_text.h"
#include "platform/button_pictures.h"
#include "platform/clipboard.h"
#include "platform/console_colors.h"
#include "platform/message_box.h"
#include "platform/operations.h"
#include "platform/storable_text.h"
#include "shell/ui/shell_ops.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "turns/message_text.h"

namespace vk {
namespace {

using platform::CommandButton;

constexpr int kNewSound = 12;
constexpr int kDeleteSound = 8;
constexpr int kSendCopySound = 13;
constexpr int kSendSound = 16;
// Numbers for ConsoleColor, which turns them into the background of a recipient button.
constexpr int kChosenColour = 10;
constexpr int kNotChosenColour = 8;

// A place in the box's text (one character per line break) as a place in
// the stored text (CR LF per line break).
std::size_t StoredPlace(const QString& box, int place) {
    // The place is first held within the text. In "ab", a line break and "cd", place 4 is just
    // before the d; one break lies before it, so the stored place is 5.
    const int end = std::clamp(place, 0, static_cast<int>(box.size()));
    return static_cast<std::size_t>(end + box.left(end).count(QLatin1Char('\n')));
}

OutgoingMessageFile RaceOutgoingFile() {
    const Session& session = CurrentSession();
    return {ResolveFile(session.gameFolder, OutgoingMessageFileName(session.race)), MessageTextShift(),
            CurrentPreferences().TranslateLettersOption != 0};
}

}  // namespace

// Closing only hides this window, so the messages in editor_ stay loaded between openings.
frmSendMess::frmSendMess()
    : FlaggedWindow({.name = "frmSendMess", .caption = "Send Messages", .screen = Screen::MessageEditor,
                     .slot = kSlotSendMess, .close = CloseAction::Hide}) {
    KeyPreview = true;

    txtMess = new platform::MultiLineTextBox(this, QStringLiteral("txtMess"));
    platform::TakeOnlyStorableLines(*txtMess);  // what the message shows is what its file holds
    txtMess->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMess->setFont(messageui::FixedPitchFont());
    txtMess->setMinimumSize(messageui::TextColumnsWidth(*txtMess, kEditorLineWidth + 2),
                            txtMess->fontMetrics().lineSpacing() * (kEditorEndedLines + 3));
    auto* recipients = new QVBoxLayout;
    for (int i = 1; i <= kOutgoingRecipients; ++i) {
        auto* b = new CommandButton(this, QStringLiteral("cmdR"));
        cmdR.Add(i, b);
        recipients->addWidget(b);
        // The number is captured by value, because the loop variable is gone by the time a button
        // is clicked.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdR_Click(i); });
    }
    cmdAll = new CommandButton(this, QStringLiteral("cmdAll"), QStringLiteral("All Others"));
    recipients->addSpacing(8);
    recipients->addWidget(cmdAll);
    recipients->addStretch();

    lblNumber = new platform::Label(this, QStringLiteral("lblNumber"));
    cmdDown = new CommandButton(this, QStringLiteral("cmdDown"));
    cmdUp = new CommandButton(this, QStringLiteral("cmdUp"));
    platform::ShowPicture(*cmdDown, platform::ButtonPicture::Previous, QStringLiteral("Previous message"));
    platform::ShowPicture(*cmdUp, platform::ButtonPicture::Next, QStringLiteral("Next message"));
    cmdSend = new CommandButton(this, QStringLiteral("cmdSend"), QStringLiteral("SEND"));
    cmdSend->setToolTip(QStringLiteral("Show the text as it will be sent"));
    cmdNew = new CommandButton(this, QStringLiteral("cmdNew"), QStringLiteral("New Message"));
    cmdDel = new CommandButton(this, QStringLiteral("cmdDel"), QStringLiteral("Delete Message"));
    cmdCopy = new CommandButton(this, QStringLiteral("cmdCopy"), QStringLiteral("Copy"));
    cmdPaste = new CommandButton(this, QStringLiteral("cmdPaste"), QStringLiteral("Paste"));
    cmdLoad = new CommandButton(this, QStringLiteral("cmdLoad"), QStringLiteral("load"));
    // Never shown: ForwardToEditor presses it to hand over a text.
    cmdLoad->hide();

    auto* position = new QHBoxLayout;
    position->addWidget(lblNumber);
    position->addWidget(cmdDown);
    position->addWidget(cmdUp);
    position->addStretch();
    position->addWidget(cmdSend);
    auto* text = new QVBoxLayout;
    text->addWidget(txtMess, 1);
    text->addLayout(position);
    auto* middle = new QHBoxLayout;
    middle->addLayout(text, 1);
    middle->addLayout(recipients);
    auto* bottom = new QHBoxLayout;
    for (CommandButton* b : {cmdNew, cmdDel, cmdCopy, cmdPaste}) bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(middle, 1);
    whole->addLayout(bottom);
    for (QWidget* w : std::initializer_list<QWidget*>{txtMess, cmdDel, cmdUp, cmdDown}) messageui::KeepPlaceWhenHidden(*w);

    connect(cmdAll, &QPushButton::clicked, this, &frmSendMess::cmdAll_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmSendMess::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmSendMess::cmdDown_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmSendMess::cmdNew_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmSendMess::cmdDel_Click);
    connect(cmdSend, &QPushButton::clicked, this, &frmSendMess::cmdSend_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmSendMess::cmdCopy_Click);
    connect(cmdPaste, &QPushButton::clicked, this, &frmSendMess::cmdPaste_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmSendMess::cmdLoad_Click);
    connect(txtMess, &platform::MultiLineTextBox::Change, this, &frmSendMess::txtMess_Change);
}

// --- window events ------------------------------------------------------------

void frmSendMess::Form_Load() {
    // The box is emptied before the messages are loaded. On the first load editor_ does not exist
    // yet, which is why txtMess_Change tests for it.
    FlaggedWindow::Form_Load();
    PutText({});
    LoadOutgoingMessages();
}

void frmSendMess::Form_Activate() { Shell().WindowActivatedFlag = 1; }

// Stores the shown message here too, for an unload that does not pass through cmdClose_Click.
void frmSendMess::Form_Unload(int& cancel) {
    FlaggedWindow::Form_Unload(cancel);
    StoreShown();
}

bool frmSendMess::Form_KeyDown(int& keyCode, int) {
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

// --- the text -----------------------------------------------------------------------

std::string frmSendMess::BoxBytes() const {
    QString text = txtMess->Text();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return platform::ToAnsi(text);
}

void frmSendMess::PutText(const std::string& text) { txtMess->SetText(messageui::BoxText(text)); }

// The box may show a message a little otherwise than its file holds it (its
// line rule cuts the trailing blanks): that is no edit, so a message only
// looked at is not written again.
void frmSendMess::PutShownMessage() {
    PutText(editor_->message().text);
    // Must follow PutText, because it hands over what the box made of the text.
    editor_->takeShownText(BoxBytes());
}

// Keeps the text within the editor's line limits after each change and passes the result to
// editor_. CutToEditorLines returns a value only when something has to be cut, so ordinary typing
// does not reset the box or move the cursor.
void frmSendMess::txtMess_Change() {
    if (changeGuard_) return;
    const std::string bytes = BoxBytes();
    if (const auto cut = CutToEditorLines(bytes)) {
        const int place = txtMess->textCursor().position();
        const QString shorter = messageui::BoxText(*cut);
        // SetText raises Change again, and the guard stops that inner call.
        changeGuard_ = true;
        txtMess->SetText(shorter);
        changeGuard_ = false;
        QTextCursor cursor = txtMess->textCursor();
        // The cursor goes back to where it was, or to the end if the text is now shorter: place 90
        // in a text cut to 80 becomes 80.
        cursor.setPosition(std::min(place, static_cast<int>(shorter.size())));
        txtMess->setTextCursor(cursor);
    }
    // The box is read again here because bytes still holds the text before the cut.
    if (editor_) editor_->setText(BoxBytes());
}

void frmSendMess::FocusText() {
    // The box is hidden while there are no messages, and it should not take the focus then.
    if (txtMess->isVisible()) txtMess->setFocus();
}

// --- the messages ---------------------------------------------------------------------

void frmSendMess::LoadOutgoingMessages() {
    for (int i = 1; i <= 11; ++i) cmdR(i).SetCaption(platform::PlainCaption(RaceName(static_cast<std::int16_t>(i), 3)));
    cmdR(12).SetCaption(QStringLiteral("Host"));
    // Replaces any earlier editor and its messages, so this has to come before the calls below,
    // which all read editor_.
    editor_.emplace(RaceOutgoingFile());
    editor_->load();
    // A file that cannot be loaded is reported, but the window is still filled from whatever
    // editor_ holds.
    if (!editor_->problem().empty()) ReportRefusal();
    PutShownMessage();
    ShowMessagePosition();
    ApplySendRule();
}

void frmSendMess::ReportRefusal() {
    platform::MsgBox(platform::FromAnsi(editor_->refusal()), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// Brings the controls in line with the current message. With 3 messages, the first shows only the
// up button, the second both and the third only the down button; with none, the box, Delete and
// both arrows are hidden.
void frmSendMess::ShowMessagePosition() {
    const bool any = editor_->count() > 0;
    txtMess->setVisible(any);
    cmdDel->setVisible(any);
    cmdDown->setVisible(any && editor_->current() >= 2);
    cmdUp->setVisible(any && editor_->current() < editor_->count());
    lblNumber->SetCaption(QString::fromStdString(editor_->positionText()));
    for (int i = 1; i <= kOutgoingRecipients; ++i) {
        // Buttons count from 1 and the recipients array from 0. This is read even when there are
        // no messages, so message() has to give a result then too.
        const bool chosen = editor_->message().recipients[static_cast<std::size_t>(i - 1)];
        platform::SetBackColor(cmdR(i), platform::ConsoleColor(chosen ? kChosenColour : kNotChosenColour));
    }
}

void frmSendMess::ApplySendRule() { cmdSend->setEnabled(editor_->sendAllowed()); }

// Takes the box's text into editor_ before writing, so the file gets what is on screen. Without an
// editor there is nothing to store.
void frmSendMess::StoreShown() {
    if (!editor_) return;
    editor_->setText(BoxBytes());
    editor_->store();
    ReportRefusedWrite();
}

// Has to be called right after a step that may write, because it reports the outcome of the last
// write only.
void frmSendMess::ReportRefusedWrite() {
    if (editor_->lastWriteOk()) return;
    platform::MsgBox(QStringLiteral("The outgoing messages cannot be written to %1. The last change is not kept.")
                         .arg(QString::fromStdString(editor_->file().path().filename().string())),
                     platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// The colour is taken from editor_ after the toggle, so the button shows what the message really
// holds. The send rule is checked again because the choice of recipients may affect it.
void frmSendMess::cmdR_Click(int index) {
    editor_->toggleRecipient(index);
    const bool chosen = editor_->message().recipients[static_cast<std::size_t>(index - 1)];
    platform::SetBackColor(cmdR(index), platform::ConsoleColor(chosen ? kChosenColour : kNotChosenColour));
    FocusText();
    ApplySendRule();
}

// Toggles races 1 to 11 except the player's own, and leaves the Host button alone. Each button is
// switched, not set: if race 1 was already chosen, it is taken off while the unchosen ones are put
// on.
void frmSendMess::cmdAll_Click() {
    const int player = CurrentSession().race;
    for (int i = 1; i <= 11; ++i) {
        if (i != player) cmdR_Click(i);
    }
}

void frmSendMess::cmdNew_Click() {
    PlaySoundEffect(kNewSound);
    // Hands over the text of the message being left, before newMessage makes another one current.
    editor_->setText(BoxBytes());
    // On a refusal the box keeps its text and the old message stays on screen.
    if (!editor_->newMessage()) {
        ReportRefusal();
        return;
    }
    ReportRefusedWrite();
    // Clearing the box also sends an empty text to editor_ through txtMess_Change. It must
    // therefore come after newMessage, or the message being left would be emptied.
    PutText({});
    ShowMessagePosition();
    FocusText();
    ApplySendRule();
    shell::FollowOrder();
}

// The box's text is not handed over first, since it belongs to the message being deleted.
// Afterwards the box is filled from whichever message is current.
void frmSendMess::cmdDel_Click() {
    PlaySoundEffect(kDeleteSound);
    editor_->deleteCurrent();
    ReportRefusedWrite();
    PutShownMessage();
    ShowMessagePosition();
    FocusText();
    ApplySendRule();
    shell::FollowOrder();
}

// The text is handed over before the move, because afterwards setText would put it into the
// neighbouring message. At the first message there is no move, and only the text is taken.
void frmSendMess::cmdDown_Click() {
    editor_->setText(BoxBytes());
    if (editor_->current() > 1) {
        editor_->down();
        ReportRefusedWrite();
        PutShownMessage();
        ShowMessagePosition();
    }
    FocusText();
    ApplySendRule();
}

// Mirrors cmdDown_Click, with the last message as the limit: at message 3 of 3 the text is taken
// but nothing moves.
void frmSendMess::cmdUp_Click() {
    editor_->setText(BoxBytes());
    if (editor_->current() < editor_->count()) {
        editor_->up();
        ReportRefusedWrite();
        PutShownMessage();
        ShowMessagePosition();
    }
    FocusText();
    ApplySendRule();
}

void frmSendMess::cmdSend_Click() {
    if (editor_->sendAllowed()) PlaySoundEffect(kSendSound);
    // The preview replaces the text in the box, and through txtMess_Change it becomes the text of
    // the message. Nothing is written to the file in this step.
    PutText(SendPreviewText(BoxBytes(), MessageTextShift()));
    FocusText();
}

void frmSendMess::cmdCopy_Click() {
    // Takes the whole message, not just the selected part, and leaves the clipboard alone when the
    // box is empty.
    const QString text = txtMess->Text();
    if (text.isEmpty()) return;
    platform::SetClipboardText(text);
    PlaySoundEffect(kSendCopySound);
}

void frmSendMess::cmdPaste_Click() {
    const QString box = txtMess->Text();
    // PastedText works on the stored form with CR LF breaks, so the cursor's place has to be
    // converted to match.
    const std::size_t place = StoredPlace(box, txtMess->textCursor().position());
    QString clip = platform::ClipboardText();
    // Line breaks are first reduced to a single newline and then all widened to CR LF. Widening
    // directly would turn an existing CR LF into CR CR LF.
    clip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    clip.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // A result that is too long is cut by txtMess_Change, as typed text is.
    PutText(PastedText(BoxBytes(), place, platform::ToAnsi(clip)));
}

void frmSendMess::cmdLoad_Click() { StartMessage(Shell().Dialog.DialogText, Shell().Dialog.PickedId); }

// Opens a new message first, so that the handed text does not replace the one on screen. The box
// is filled from editor_ afterwards, to show the text as the editor took it.
void frmSendMess::StartMessage(const std::string& text, int recipient) {
    cmdNew_Click();
    editor_->takeHandedText(text, recipient);  // stored by the next write
    PutText(editor_->message().text);
    ShowMessagePosition();
    ApplySendRule();
}

void frmSendMess::cmdClose_Click() {
    MarkHidden(Screen::MessageEditor);
    // Written before hiding, so that closing the window keeps the last edits.
    StoreShown();
    RequestChartRedraw();
    Hide();
}

namespace messageui {

// The window is opened first, because cmdLoad leads to cmdNew_Click, which needs a loaded editor_.
// The text travels through the shared Dialog fields, which must be filled before the button is
// pressed.
void ForwardToEditor(const std::string& text) {
    messages::ShowMessageEditor();
    Shell().Dialog.DialogText = text;
    // Overwrites any number left from an earlier dialog, which cmdLoad_Click would pass on as the
    // recipient.
    Shell().Dialog.PickedId = 0;
    frmSendMess::Default().cmdLoad->Press();
}

}  // namespace messageui

namespace messages {

void ShowMessageEditor() {
    VK_OVERRIDABLE(ShowMessageEditor);
    MarkOpen(Screen::MessageEditor);
    frmSendMess::Default().Show();
}

const operations::Registration kEditorOperations{VK_OPERATION(ShowMessageEditor)};

}  // namespace messages
}  // namespace vk
