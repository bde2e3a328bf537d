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

class AutoPresser : public QObject {
public:
    std::vector<std::pair<QString, QString>> presses;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* form = qobject_cast<Form*>(watched);
        if (!form) return false;
        for (const auto& [formName, buttonName] : presses) {
            if (form->objectName() != formName) continue;
            QPointer<CommandButton> button = form->findChild<CommandButton*>(buttonName);
            QTimer::singleShot(0, qApp, [button] {
                if (button) button->Press();
            });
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
