// The focus in the message windows is seen: a racial button of the editor
// and the reader's list before a line is chosen each show a clear mark
// while Tab has brought the focus to them, at the normal and a large text
// size.
#include <QApplication>
#include <QImage>

#include "messages/ui/frmReadMess.h"
#include "messages/ui/frmSendMess.h"
#include "messages/ui/message_ops.h"
#include "message_window_fixture.h"
#include "support/ui/focus_shots.h"

namespace vk {
namespace {

using test::MessageWindowTest;

// Presses Tab in the window until `control` holds the focus; false when
// the focus came round without reaching it.
bool TabTo(QWidget& window, const QWidget& control) {
    for (int presses = 0; presses < 60; ++presses) {
        if (QApplication::focusWidget() == &control) return true;
        test::PressKey(window, Qt::Key_Tab);
    }
    return QApplication::focusWidget() == &control;
}

// The control's picture while another control of its window holds the
// focus, and once Tab has brought the focus to it.
struct Shots {
    QImage without;
    QImage with;
};
Shots ShotsAround(QWidget& window, QWidget& other, QWidget& control) {
    Shots shots;
    EXPECT_TRUE(test::ActivateWindow(window));
    other.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), &other);
    shots.without = test::ControlShot(control);
    EXPECT_TRUE(TabTo(window, control)) << "Tab never reached " << control.objectName().toStdString();
    shots.with = test::ControlShot(control);
    return shots;
}

class FocusShown : public MessageWindowTest {};

TEST_F(FocusShown, ARacialButtonAndAListWithoutAChosenLineShowTheFocus) {
    for (const int percent : {100, 150}) {
        SCOPED_TRACE(std::to_string(percent) + " %");
        const test::ScaledProgramFont size(percent);

        messages::ShowMessageEditor();
        frmSendMess& editor = frmSendMess::Default();
        editor.cmdNew->Press();
        const Shots racial = ShotsAround(editor, editor.cmdR(1), editor.cmdR(2));
        EXPECT_TRUE(test::ShowsAFocusMark(racial.with, racial.without)) << "nothing marks the focused racial button";
        frmSendMess::UnloadDefault();

        messages::ShowMessageReader();
        frmReadMess& reader = frmReadMess::Default();
        reader.cmdSubject->Press();
        ASSERT_GT(reader.lstMess->ListCount(), 0);
        const Shots list = ShotsAround(reader, *reader.cmdSubject, *reader.lstMess);
        EXPECT_EQ(reader.lstMess->ListIndex(), -1) << "the focus chose a line";
        EXPECT_TRUE(test::ShowsAFocusMark(list.with, list.without)) << "nothing marks the focused list";
        frmReadMess::UnloadDefault();
        test::ProcessEvents();
    }
}

}  // namespace
}  // namespace vk
