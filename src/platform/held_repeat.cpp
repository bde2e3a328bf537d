#include "platform/held_repeat.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace vk::platform {
namespace {

// Whether a press on the widget may repeat while it is held: an
// auto-repeating button, or a scroll bar (its arrows and track repeat).
bool MayRepeat(const QObject* watched) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(watched)) return button->autoRepeat();
    return qobject_cast<const QAbstractSlider*>(watched) != nullptr;
}

// A window the player sees open; a tool tip comes and goes with the pointer.
bool IsOpeningWindow(const QObject* watched) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->isWindow() && widget->windowType() != Qt::ToolTip;
}

// Keeps the repeating control the left mouse button holds, and lets go of it
// when a window opens.
class RepeatWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && MayRepeat(watched))
                    held_ = static_cast<QWidget*>(watched);
                break;
            case QEvent::MouseButtonRelease:
                if (watched == held_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) held_ = nullptr;
                break;
            case QEvent::Show:
                if (held_ && IsOpeningWindow(watched)) LetGo();
                break;
            default: break;
        }
        return false;
    }

private:
    // The player's release, away from the control: a button goes up without
    // a click, a scroll bar's arrow or track stops. A scroll bar's box being
    // dragged does not repeat and stays in the player's hand.
    void LetGo() {
        const QPointer<QWidget> control = std::exchange(held_, nullptr);
        if (!control) return;
        if (const auto* slider = qobject_cast<const QAbstractSlider*>(control.data()); slider && slider->isSliderDown())
            return;
        const QPointF away(-1, -1);
        QMouseEvent release(QEvent::MouseButtonRelease, away, control->mapToGlobal(away), Qt::LeftButton,
                            Qt::NoButton, QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(control, &release);
    }

    QPointer<QWidget> held_;
};

}  // namespace

void LetGoOfRepeatsWhenWindowsOpen() {
    static QPointer<QObject> watch;
    if (watch || !qApp) return;
    watch = new RepeatWatch(qApp);
    qApp->installEventFilter(watch);
}

}  // namespace vk::platform
