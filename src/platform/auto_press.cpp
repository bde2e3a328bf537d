#include "platform/auto_press.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk::platform {
namespace {

constexpr int kRetryMilliseconds = 20;
constexpr int kMaxRetries = 3000;  // a minute

// Presses the button once its window takes input again, as a player could:
// a window disabled for a long action (an unpack, a compile) is waited for.
void PressWhenEnabled(QPointer<CommandButton> button, int delay, int retries) {
    QTimer::singleShot(delay, qApp, [button, retries] {
        if (!button) return;
        if (!button->window()->isEnabled() && retries > 0) {
            PressWhenEnabled(button, kRetryMilliseconds, retries - 1);
            return;
        }
        button->Press();
    });
}

class AutoPresser : public QObject {
public:
    std::vector<std::pair<QString, QString>> presses;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* form = qobject_cast<Form*>(watched);
        if (!form) return false;
        for (const auto& [formName, buttonName] : presses) {
            if (form->objectName() != formName) continue;
            PressWhenEnabled(form->findChild<CommandButton*>(buttonName), 0, kMaxRetries);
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

}  // namespace vk::platform
