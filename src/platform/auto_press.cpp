#include "platform/auto_press.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/end_watchdog.h"
#include "platform/form.h"

namespace vk::platform {
namespace {

constexpr int kRetryMilliseconds = 20;
constexpr int kMaxRetries = 3000;  // a minute

PressReport& Reporter() {
    static PressReport report;
    return report;
}

// A button is pressed; a scroll bar takes a click in its trough past the
// thumb (one large change up); a message box's button is clicked.
void Press(QWidget& control) {
    const QString formName = control.window()->objectName();
    QString controlName = control.objectName();
    if (auto* button = qobject_cast<CommandButton*>(&control)) {
        button->Press();
    } else if (auto* bar = qobject_cast<QAbstractSlider*>(&control)) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (auto* boxButton = qobject_cast<QAbstractButton*>(&control)) {
        controlName = boxButton->text();
        boxButton->click();
    }
    if (Reporter()) Reporter()(formName, controlName);
}

// A control takes a press as a player's once it is enabled: a window
// disabled for a long action (an unpack, a compile) takes none, nor a button
// its window keeps disabled until it is ready. A scroll bar is clicked in
// the window in front, which has filled its controls on activation.
bool TakesInput(const QWidget& control) {
    if (!control.isEnabled()) return false;
    return !qobject_cast<const QAbstractSlider*>(&control) || control.window()->isActiveWindow();
}

// A window's button or scroll bar by its name; a message box's button by
// its caption.
QWidget* PressTarget(QWidget& window, const QString& name) {
    if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == name) return button;
        return nullptr;
    }
    if (auto* button = window.findChild<CommandButton*>(name)) return button;
    return window.findChild<QAbstractSlider*>(name);
}

// Presses the control once its window takes input, as a player could.
void PressWhenEnabled(QPointer<QWidget> control, int delay, int retries) {
    QTimer::singleShot(delay, qApp, [control, retries] {
        // Nobody presses anything once the program's end was asked for
        // (log-out): a press still waiting for its window would start new
        // work in the middle of the end.
        if (!control || EndRequested()) return;
        if (!TakesInput(*control) && retries > 0) {
            PressWhenEnabled(control, kRetryMilliseconds, retries - 1);
            return;
        }
        Press(*control);
    });
}

class AutoPresser : public QObject {
public:
    std::vector<std::pair<QString, QString>> presses;

    // The program's showing of a window, not the system's showing it again
    // (restored from the task bar), which comes as a spontaneous event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || event->spontaneous()) return false;
        QWidget* window = qobject_cast<Form*>(watched);
        if (!window) window = qobject_cast<QMessageBox*>(watched);
        if (!window) return false;
        for (const auto& [formName, buttonName] : presses) {
            if (window->objectName() != formName) continue;
            PressWhenEnabled(PressTarget(*window, buttonName), 0, kMaxRetries);
        }
        return false;
    }
};

AutoPresser*& Presser() {
    static AutoPresser* presser = nullptr;
    return presser;
}

}  // namespace

void PressWhenShown(const QString& formName, const QString& buttonName) {
    if (!Presser()) {
        Presser() = new AutoPresser;
        Presser()->setParent(qApp);
        qApp->installEventFilter(Presser());
    }
    Presser()->presses.emplace_back(formName, buttonName);
}

void CancelAutoPress() {
    if (Presser()) Presser()->presses.clear();
}

void ReportPresses(PressReport report) { Reporter() = std::move(report); }

}  // namespace vk::platform
