// Message boxes with the usual button sets, answered with the button the
// player chose. Tests install a responder that answers without a window.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace vk::platform {

enum class MsgButtons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MsgBoxRequest {
    QString prompt;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString title;
    int defaultButton = 1;  // 1..3, counted from the left
};

// Shows the message modally and returns the answer. Closing the box with
// Escape or its close box answers Cancel where there is one (No for YesNo,
// Ok for Ok alone).
MsgAnswer MsgBox(const QString& prompt, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                 const QString& title = {}, int defaultButton = 1);

using MsgBoxResponder = std::function<MsgAnswer(const MsgBoxRequest&)>;
// Installs a responder that answers in place of the window; an empty one
// restores the window. Returns the previous responder.
MsgBoxResponder SetMsgBoxResponder(MsgBoxResponder responder);

// The answers a button set offers, left to right.
std::vector<MsgAnswer> AnswersOf(MsgButtons buttons);
// The answer of Escape or the close box.
MsgAnswer EscapeAnswer(MsgButtons buttons);

}  // namespace vk::platform
