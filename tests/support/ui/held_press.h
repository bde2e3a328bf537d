// The player's one press on a repeating control (a scroll bar's arrow or
// track, a spin arrow) that lingers: the left button goes down on it, stays
// down well past the control's repeat delay while the question the press
// opened waits, the question is answered, and the button comes up. The press
// and the release reach the control through its window, as the system
// delivers them, so that an open modal window holds them back as it holds
// back the player's. What opened meanwhile is kept: every window, and the
// text of every message box.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/message_box.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

// How long the press is held before the first answer: twice a scroll bar's
// repeat delay (500 ms; a spin arrow's is 300 ms). Timers run in the order
// they fall due, so a repeat due within that time runs before the answer,
// however slow the machine: the answer cannot come first by chance.
inline constexpr int kHoldPastRepeatMs = 1000;

// Past this many answers the repeat is taken to run on for ever: the button
// is let go at the control itself and the rest answered with Escape's answer.
inline constexpr int kMostAnswers = 12;

// The parts of a scroll bar, as Qt names them: the arrow at the Min end (top
// or left) and at the other end, and the track before and after the box.
enum class BarPart { SubArrow, AddArrow, SubTrack, AddTrack };

// The middle of a part of the scroll bar, in the bar's coordinates.
inline QPoint BarPartSpot(const QScrollBar& bar, BarPart part) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    QStyle::SubControl control = QStyle::SC_ScrollBarSubLine;
    switch (part) {
        case BarPart::SubArrow: control = QStyle::SC_ScrollBarSubLine; break;
        case BarPart::AddArrow: control = QStyle::SC_ScrollBarAddLine; break;
        case BarPart::SubTrack: control = QStyle::SC_ScrollBarSubPage; break;
        case BarPart::AddTrack: control = QStyle::SC_ScrollBarAddPage; break;
    }
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, control, &bar).center();
}

// A spin button's arrow (Qt::UpArrow or Qt::DownArrow).
inline QToolButton* SpinArrow(const platform::SpinButton& spin, Qt::ArrowType arrow) {
    for (QToolButton* button : spin.findChildren<QToolButton*>())
        if (button->arrowType() == arrow) return button;
    return nullptr;
}

struct PressOutcome {
    std::vector<std::string> questions;  // the text of each message box opened, in order
    int windowsOpened = 0;               // every window shown meanwhile, the message boxes too
    int answers = 0;                     // message boxes answered
};

// Counts the windows shown and keeps the message boxes' texts.
class OpenedWindows : public QObject {
public:
    explicit OpenedWindows(PressOutcome& outcome) : outcome_(outcome) { qApp->installEventFilter(this); }
    ~OpenedWindows() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (event->type() != QEvent::Show || !widget || !widget->isWindow() || widget->windowType() == Qt::ToolTip)
            return false;
        ++outcome_.windowsOpened;
        if (const auto* box = qobject_cast<const QMessageBox*>(widget)) outcome_.questions.push_back(box->text().toStdString());
        return false;
    }

private:
    PressOutcome& outcome_;
};

// The button of a message box that gives the answer.
inline QAbstractButton* AnswerButton(const QMessageBox& box, platform::MsgAnswer answer) {
    const std::pair<platform::MsgAnswer, const char*> captions[] = {
        {platform::MsgAnswer::Ok, "OK"},         {platform::MsgAnswer::Cancel, "Cancel"}, {platform::MsgAnswer::Abort, "Abort"},
        {platform::MsgAnswer::Retry, "Retry"},   {platform::MsgAnswer::Ignore, "Ignore"}, {platform::MsgAnswer::Yes, "Yes"},
        {platform::MsgAnswer::No, "No"},
    };
    for (const auto& [kind, caption] : captions) {
        if (kind != answer) continue;
        for (QAbstractButton* button : box.buttons())
            if (platform::StripAccessMarks(button->text()) == QLatin1String(caption)) return button;
    }
    return nullptr;
}

inline QMessageBox* WaitingMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

// Presses the left button on `control` at `spot` (the control's
// coordinates) and holds it kHoldPastRepeatMs; then answers the message box
// that waits with the first of `answers` and lets the button go; any later
// box is answered at once with the next answer (the last one repeated).
// Returns once the button is up and no message box waits (the test fails
// when that takes longer than the time allowed).
inline PressOutcome PressAndHold(QWidget& control, QPoint spot, const std::vector<platform::MsgAnswer>& answers) {
    PressOutcome outcome;
    const OpenedWindows watch(outcome);
    QWindow* window = control.window()->windowHandle();
    if (!window || !control.isVisible()) {
        ADD_FAILURE() << control.objectName().toStdString() << " is not shown: no press reaches it";
        return outcome;
    }
    const QPoint at = window->mapFromGlobal(control.mapToGlobal(spot));
    const QPointer<QWidget> held(&control);
    const QPointer<QWindow> heldWindow(window);
    bool releaseSent = false;
    bool released = false;
    QTimer answerer;
    const auto answerWaitingBox = [&] {
        QMessageBox* box = WaitingMessageBox();
        if (!box) return;
        ++outcome.answers;
        const auto answer = outcome.answers > kMostAnswers || answers.empty()
                                ? platform::EscapeAnswer(platform::MsgButtons::YesNo)
                                : answers[std::min(answers.size(), static_cast<std::size_t>(outcome.answers)) - 1];
        QAbstractButton* button = AnswerButton(*box, answer);
        if (!button) button = box->escapeButton();
        if (button) QTest::mouseClick(button, Qt::LeftButton);
        else box->hide();
    };
    // The release may open a window of its own: it runs from a timer of its
    // own, so that the answers go on meanwhile.
    const auto release = [&] {
        if (releaseSent) return;
        releaseSent = true;
        QTimer::singleShot(0, &answerer, [&] {
            if (heldWindow) QTest::mouseRelease(heldWindow, Qt::LeftButton, Qt::NoModifier, at);
            released = true;
        });
    };
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        answerWaitingBox();
        release();
        // A repeat that runs on: let go at the control itself, away from it.
        if (outcome.answers > kMostAnswers && held) QTest::mouseRelease(held, Qt::LeftButton, Qt::NoModifier, QPoint(-1, -1));
    });
    QTimer holdOver;
    holdOver.setSingleShot(true);
    QObject::connect(&holdOver, &QTimer::timeout, [&] { answerer.start(); });
    holdOver.start(kHoldPastRepeatMs);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(WaitFor([&] { return released && !WaitingMessageBox(); }, kHoldPastRepeatMs + kWaitMs))
        << "the press on " << control.objectName().toStdString() << " never ended";
    answerer.stop();
    holdOver.stop();
    ProcessEvents();
    return outcome;
}

}  // namespace vk::test
