/*
 * Marks the focused control by laying a click-through child widget over it that paints a ring. One
 * connection to the application's focusChanged signal hides the old control's mark and shows the
 * new one's. A mark is made at the first focus, found again by its object name and owned by its
 * control.
 */
#include "platform/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "platform/control.h"

namespace vk::platform {
namespace {

constexpr const char* kMarkName = "vkFocusMark";

// The ring drawn over its control, a child that lies on top of the
// control's own children and lets every click through.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget& control) : QWidget(&control) {
        setObjectName(QString::fromLatin1(kMarkName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        control.installEventFilter(this);
        Follow();
    }

    void Follow() {
        setGeometry(parentWidget()->rect());
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A child added later lies above the mark, so the mark is raised again as well as resized.
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
            Follow();
        return false;
    }

    // Black dots on a white line: seen on every back colour. The ring grows
    // with the control's text.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int thickness = std::max(1, fontMetrics().height() / 14);
        // The pen is centred on the line, so the rectangle is inset to keep the whole stroke
        // inside the widget: at thickness 3 by 1 at the left and top and by 2 at the right and
        // bottom.
        const QRect ring = rect().adjusted(thickness / 2, thickness / 2, -(thickness + 1) / 2, -(thickness + 1) / 2);
        QPen pen(Qt::white, thickness);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(ring);
        pen.setColor(Qt::black);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(ring);
    }
};

FocusMark* MarkOf(const QWidget& control) {
    // Direct children only, so that the mark of a control nested inside this one is not taken for
    // its own.
    return control.findChild<FocusMark*>(QString::fromLatin1(kMarkName), Qt::FindDirectChildrenOnly);
}

void ShowMark(QWidget* focused) {
    QWidget* control = FocusMarkTarget(focused);
    if (!control) return;
    FocusMark* mark = MarkOf(*control);
    if (!mark) mark = new FocusMark(*control);
    mark->Follow();
    mark->show();
}

void HideMark(QWidget* focused) {
    if (QWidget* control = FocusMarkTarget(focused)) {
        if (FocusMark* mark = MarkOf(*control)) mark->hide();
    }
}

}  // namespace

QWidget* FocusMarkTarget(QWidget* focused) {
    // The nearest Control at or above the focused widget wins; the walk stops short of the window.
    for (QWidget* widget = focused; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (dynamic_cast<Control*>(widget)) return widget;
    }
    return focused && !focused->isWindow() ? focused : nullptr;
}

const QWidget* ShownFocusMark(const QWidget& control) {
    const FocusMark* mark = MarkOf(control);
    return mark && mark->isVisible() ? mark : nullptr;
}

void MarkFocusedControls() {
    // The pointer clears itself when the application deletes the watcher, so a later application
    // object gets a new one.
    static QPointer<QObject> watcher;
    if (watcher || !qApp) return;
    watcher = new QObject(qApp);
    QObject::connect(qApp, &QApplication::focusChanged, watcher, [](QWidget* old, QWidget* now) {
        if (old) HideMark(old);
        if (now) ShowMark(now);
    });
}

}  // namespace vk::platform
