/*
 * Turns a message request into one answer, taken from an installed responder or from a modal Qt
 * box. MsgBox packs its arguments into a request and asks the responder first; with none set,
 * ShowWindow makes a button for each answer of AnswersOf and maps the clicked one back.
 * EscapeAnswer names both the escape button and the result when no known button was clicked. The
 * responder is shared by the whole process and has no lock.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <map>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk::platform {
namespace {

// Returned by reference, so that SetMsgBoxResponder can replace the one stored here; built at the
// first call.
MsgBoxResponder& Responder() {
    static MsgBoxResponder responder;
    return responder;
}

struct ButtonText {
    MsgAnswer answer;
    const char* caption;
};

constexpr ButtonText kButtonTexts[] = {
    {MsgAnswer::Ok, "OK"},       {MsgAnswer::Cancel, "Cancel"}, {MsgAnswer::Abort, "&Abort"}, {MsgAnswer::Retry, "&Retry"},
    {MsgAnswer::Ignore, "&Ignore"}, {MsgAnswer::Yes, "&Yes"},   {MsgAnswer::No, "&No"},
};

QString CaptionOf(MsgAnswer answer) {
    for (const auto& b : kButtonTexts) {
        if (b.answer == answer) return QString::fromLatin1(b.caption);
    }
    return {};
}

QMessageBox::Icon QtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer ShowWindow(const MsgBoxRequest& request) {
    QMessageBox box(QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayLines(request.prompt));
    box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
    box.setIcon(QtIcon(request.icon));
    std::map<QAbstractButton*, MsgAnswer> answers;
    const auto offered = AnswersOf(request.buttons);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        QPushButton* button = box.addButton(CaptionOf(offered[i]), QMessageBox::ActionRole);
        answers[button] = offered[i];
        // The request counts from 1, the loop from 0: for YesNoCancel with 2, i = 1 matches and No
        // becomes the default. A number past the last button matches none and leaves the choice to
        // Qt.
        if (static_cast<int>(i) + 1 == request.defaultButton) box.setDefaultButton(button);
        // Every button has the same role, so among several Qt cannot tell which one Escape means;
        // without this, Escape and the close box would be ignored.
        if (offered[i] == EscapeAnswer(request.buttons)) box.setEscapeButton(button);
    }
    box.setObjectName(QStringLiteral("MsgBox"));
    // Must live through exec: work kept for the main loop waits until the box has returned.
    NestedLoopScope nested;
    box.exec();
    auto it = answers.find(box.clickedButton());
    return it == answers.end() ? EscapeAnswer(request.buttons) : it->second;
}

}  // namespace

std::vector<MsgAnswer> AnswersOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return {MsgAnswer::Ok};
    case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
    }
    return {MsgAnswer::Ok};
}

MsgAnswer EscapeAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    default: return MsgAnswer::Cancel;
    }
}

MsgAnswer MsgBox(const QString& prompt, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) {
    const MsgBoxRequest request{prompt, buttons, icon, title, defaultButton};
    if (Responder()) return Responder()(request);
    return ShowWindow(request);
}

MsgBoxResponder SetMsgBoxResponder(MsgBoxResponder responder) {
    // Handed back so that the caller can put it in place again later.
    MsgBoxResponder previous = std::move(Responder());
    Responder() = std::move(responder);
    return previous;
}

}  // namespace vk::platform
