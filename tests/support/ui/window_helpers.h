// Helpers for window tests: running pending window events, waiting for a
// condition, typing a key, recording the end of the program instead of
// ending it, scripted message-box answers, and running the program as a
// child process.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QWindow>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/form.h"
#include "platform/message_box.h"

namespace vk::test {

// The program's text at `percent` of its normal size while this lives; the
// normal size comes back at its end.
class ScaledProgramFont {
public:
    explicit ScaledProgramFont(int percent) : normal_(QApplication::font()) {
        QFont font = normal_;
        font.setPointSizeF(normal_.pointSizeF() * percent / 100.0);
        QApplication::setFont(font);
    }
    ~ScaledProgramFont() { QApplication::setFont(normal_); }
    ScaledProgramFont(const ScaledProgramFont&) = delete;
    ScaledProgramFont& operator=(const ScaledProgramFont&) = delete;

private:
    QFont normal_;
};

// Lets every pending window event run (deferred deletes included).
inline void ProcessEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// How long a test waits by default for what the windows should do: long
// enough for a loaded machine, where a step can take seconds.
inline constexpr int kWaitMs = 10000;

// Runs the pending window events, or sleeps until one comes: at most a few
// milliseconds, so that a condition that no event tells of (a file another
// process writes) is looked at again soon. A waiting test leaves the
// processor to the others rather than asking for events all the while.
inline void RunEventsOrSleepAWhile() {
    constexpr int kLookAgainMs = 5;
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(kLookAgainMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Runs window events until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = kWaitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        RunEventsOrSleepAWhile();
    }
    return true;
}

// Under a window manager: waits until the window is shown in its frame (the
// manager frames a window a while after it is first shown).
inline bool WaitForFrame(const QWidget& window) {
    return WaitFor([&] {
        return window.isVisible() && window.windowHandle() && !window.windowHandle()->frameMargins().isNull();
    });
}

// Runs a step as a player would act on a window: once the window named
// `formName` has been activated (its Activate has filled in what it shows),
// from the window events, so also inside a modal window's loop. Past the time
// allowed the test fails and the window is hidden (ending its loop).
class ActivationStep : public QObject {
public:
    ActivationStep(const QString& formName, std::function<void()> step, int milliseconds = 30000)
        : QObject(qApp), formName_(formName), step_(std::move(step)) {
        qApp->installEventFilter(this);
        guard_.setSingleShot(true);
        QObject::connect(&guard_, &QTimer::timeout, this, [this] {
            ADD_FAILURE() << formName_.toStdString() << " was never activated";
            for (platform::Form* form : platform::LoadedForms())
                if (form->objectName() == formName_) form->Hide();
            Finish();
        });
        guard_.start(milliseconds);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!armed_ || event->type() != QEvent::WindowActivate || watched->objectName() != formName_ ||
            !qobject_cast<platform::Form*>(watched))
            return false;
        armed_ = false;
        guard_.stop();
        QTimer::singleShot(0, this, [this] {  // after the window's own handling
            step_();
            Finish();
        });
        return false;
    }

private:
    void Finish() {
        armed_ = false;
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QString formName_;
    std::function<void()> step_;
    QTimer guard_;
    bool armed_ = true;
};

inline void WhenActivated(const QString& formName, std::function<void()> step) {
    new ActivationStep(formName, std::move(step));  // owned by the application; deletes itself
}

// The window's native window as it is now: a change of the window's flags
// can give it a new one, which the widget's own id does not follow.
inline WId NativeWindowOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? handle->winId() : window.winId();
}

// Grabs the window from the screen until `ready` holds for the picture (the
// display server has mapped and painted what the test looks for) or the time
// is up; returns the last picture.
inline QImage GrabWhen(const QWidget& window, const std::function<bool(const QImage&)>& ready,
                       int milliseconds = 10000) {
    QImage shot;
    WaitFor(
        [&] {
            shot = QGuiApplication::primaryScreen()->grabWindow(NativeWindowOf(window)).toImage();
            return !shot.isNull() && ready(shot);
        },
        milliseconds);
    return shot;
}

// True when the picture is not one flat colour: something is drawn.
inline bool ShowsSomething(const QImage& shot) {
    const QRgb corner = shot.pixel(0, 0);
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x = 0; x < shot.width(); x += 3) {
            if (shot.pixel(x, y) != corner) return true;
        }
    }
    return false;
}

// The shown frames and captioned labels of `window` whose place in its
// grabbed picture is one flat colour: never painted (their names). A picture
// can show the window's background, or a map, and still miss every frame.
inline std::vector<std::string> UnpaintedParts(const QWidget& window, const QImage& shot) {
    std::vector<std::string> unpainted;
    const qreal ratio = shot.devicePixelRatio();
    for (const QWidget* part : window.findChildren<QWidget*>()) {
        const bool frame = qobject_cast<const QGroupBox*>(part) != nullptr;
        const auto* label = qobject_cast<const QLabel*>(part);
        if (!frame && !(label && !label->text().trimmed().isEmpty() && label->pixmap().isNull())) continue;
        if (!part->isVisibleTo(&window)) continue;
        const QRect seen = part->visibleRegion().boundingRect();
        if (seen.width() < 3 || seen.height() < 3) continue;
        const QRect place(part->mapTo(&window, seen.topLeft()) * ratio, seen.size() * ratio);
        const QRect inShot = place.intersected(shot.rect());
        if (inShot.isEmpty() || !ShowsSomething(shot.copy(inShot))) unpainted.push_back(part->objectName().toStdString());
    }
    return unpainted;
}

// Makes the window the active one, as the player's click on it does, and
// waits until the system reports it active. A hidden window, or one that
// never becomes active, fails the test: no key of the player reaches it.
inline bool ActivateWindow(QWidget& window, int milliseconds = 10000) {
    if (!window.isVisible()) {
        ADD_FAILURE() << window.objectName().toStdString() << " is not shown: no key reaches it";
        return false;
    }
    if (QApplication::activeWindow() != &window) {
        window.activateWindow();
        // A window shown again whose system window kept the focus while it
        // was hidden is not activated again by the offscreen platform: it is
        // made the active one as the system's activation would.
        if (QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == window.windowHandle())
            QApplication::setActiveWindow(&window);
    }
    if (WaitFor([&] { return QApplication::activeWindow() == &window; }, milliseconds)) return true;
    const QWidget* active = QApplication::activeWindow();
    const QWindow* focus = QGuiApplication::focusWindow();
    ADD_FAILURE() << window.objectName().toStdString() << " never became the active window (active: "
                  << (active ? active->objectName().toStdString() : "none")
                  << ", focus window: " << (focus ? focus->objectName().toStdString() : "none") << ")";
    return false;
}

// Where the system delivers the player's key: the focused widget of the
// active window, else the window itself (while a list is dropped open, of
// the list's popup); null when the window cannot be made active.
inline QWidget* KeyTarget(QWidget& window) {
    if (!ActivateWindow(window)) return nullptr;
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == &window ? focus : &window;
}

// Every key a test sends goes through these three, as the system sends a
// player's key: the window is made active, and the key goes down and up at
// the widget with the focus, the press carrying the character it types.
//
// A key with the character it types ("a", Return, Escape) or none (Page
// Down, Home, the arrows), with the modifiers held.
inline void PressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* target = KeyTarget(window)) QTest::keyClick(target, key, modifiers);
}

// The key that types the character (capitals and signs too: "W", "$", "?").
inline void TypeChar(QWidget& window, char character) {
    if (QWidget* target = KeyTarget(window)) QTest::keyClick(target, character);
}

// A key with the text it types given outright.
inline void TypeKey(QWidget& window, Qt::Key key, const QString& text,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* target = KeyTarget(window)) QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
}

// Fails the test and hides a modal window still waiting `milliseconds` after
// a step that should have closed it, so that its loop ends instead of hanging.
inline void EndModalLeftOpen(QWidget& window, int milliseconds = 30000) {
    if (QApplication::activeModalWidget() != &window) return;
    QTimer::singleShot(milliseconds, &window, [&window] {
        if (QApplication::activeModalWidget() != &window || !window.isVisible()) return;
        ADD_FAILURE() << window.objectName().toStdString() << " is still waiting after the step that should close it";
        window.hide();
    });
}

// Runs `act` on a window once it is shown, while its modal showing waits. A
// window never shown within the time allowed fails the test (the step is
// dropped, so it cannot act on a later test's window); a modal window that
// `act` leaves open is hidden past the time allowed.
template <class Window>
void WhenShown(std::function<void(Window&)> act, int milliseconds = 30000) {
    auto* timer = new QTimer;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act, milliseconds] {
        const bool shown = Window::IsLoaded() && Window::Default().isVisible();
        if (!shown && clock.elapsed() <= milliseconds) return;
        timer->stop();
        timer->deleteLater();
        if (!shown) {
            ADD_FAILURE() << "the window a step waited for was never shown";
            return;
        }
        act(Window::Default());
        if (Window::IsLoaded() && Window::Default().isVisible()) EndModalLeftOpen(Window::Default());
    });
    timer->start(5);
}

// Runs `act` on a modal window once it is the application's active modal
// widget (its modal loop is waiting) and `ready` holds for it, for instance
// its prompt is shown. A dialog shown again gets no second activation on
// every platform, so the test waits on what the dialog shows, not on an
// activation or a time. Past the time allowed the test fails and the window
// is hidden (ending its loop).
template <class Window>
void WhenModal(std::function<bool(Window&)> ready, std::function<void(Window&)> act, int milliseconds = 30000) {
    auto* timer = new QTimer;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, ready, act, milliseconds] {
        const bool loaded = Window::IsLoaded();
        const bool modal = loaded && QApplication::activeModalWidget() == &Window::Default();
        if (modal && ready(Window::Default())) {
            act(Window::Default());
        } else if (clock.elapsed() > milliseconds) {
            ADD_FAILURE() << "the modal window was never ready";
            if (loaded) Window::Default().Hide();
        } else {
            return;
        }
        timer->stop();
        timer->deleteLater();
    });
    timer->start(5);
}

// Records EndProgram calls (exit codes) instead of ending the test program.
class EndProgramRecorder {
public:
    EndProgramRecorder() {
        previous_ = platform::SetEndProgramHandler([this](int code) { codes_.push_back(code); });
    }
    ~EndProgramRecorder() { platform::SetEndProgramHandler(std::move(previous_)); }
    EndProgramRecorder(const EndProgramRecorder&) = delete;
    EndProgramRecorder& operator=(const EndProgramRecorder&) = delete;
    const std::vector<int>& codes() const { return codes_; }

private:
    platform::EndProgramHandler previous_;
    std::vector<int> codes_;
};

// Answers message boxes with the given answers in turn and keeps the requests.
class ScriptedMsgBox {
public:
    explicit ScriptedMsgBox(std::vector<platform::MsgAnswer> answers) : answers_(std::move(answers)) {
        previous_ = platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& request) {
            requests_.push_back(request);
            if (next_ < answers_.size()) return answers_[next_++];
            return platform::EscapeAnswer(request.buttons);
        });
    }
    ~ScriptedMsgBox() { platform::SetMsgBoxResponder(std::move(previous_)); }
    ScriptedMsgBox(const ScriptedMsgBox&) = delete;
    ScriptedMsgBox& operator=(const ScriptedMsgBox&) = delete;
    const std::vector<platform::MsgBoxRequest>& requests() const { return requests_; }

private:
    platform::MsgBoxResponder previous_;
    std::vector<platform::MsgAnswer> answers_;
    std::vector<platform::MsgBoxRequest> requests_;
    std::size_t next_ = 0;
};

struct ChildResult {
    bool finished = false;  // ended within the time allowed
    int exitCode = -1;
    QByteArray output;      // standard output and error together
};

// Runs a program offscreen with an argument list and waits for its end.
inline ChildResult RunChild(const QString& program, const QStringList& arguments,
                            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                            int milliseconds = 20000) {
    QProcess process;
    QProcessEnvironment env = environment;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ChildResult result;
    result.finished = process.waitForFinished(milliseconds);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAll();
    return result;
}

}  // namespace vk::test
