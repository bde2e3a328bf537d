// Checks of a shown window's layout for the screenshot tests: the frame lies
// on the screen, a dialog opens within its parent's frame, and no visible
// control is cut short, overlapped by a sibling, reaches beyond the client
// area or its frame, or has a caption that does not fit. Each check returns the faults it found as readable lines
// ("cmdShip: caption 'Ship' cut"), empty when the window is sound.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/fit.h"

namespace vk::test {

using Faults = std::vector<std::string>;

inline std::string Name(const QWidget& widget) {
    const QString name = widget.objectName();
    return (name.isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : name).toStdString();
}

inline std::string RectText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The window's frame as the window manager draws it (title bar included).
inline QRect ActualFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? window.geometry().marginsAdded(handle->frameMargins()) : window.frameGeometry();
}

// The window's frame on its screen.
inline Faults FrameOffScreen(const QWidget& window) {
    const QRect frame = ActualFrame(window);
    const QScreen* screen = window.screen();
    if (!screen || screen->geometry().contains(frame)) return {};
    return {Name(window) + ": frame " + RectText(frame) + " leaves the screen " + RectText(screen->geometry())};
}

// A dialog opens over the window that opened it: its frame's middle lies
// within the parent's frame.
inline Faults OpensOutsideParent(const QWidget& dialog, const QWidget& parent) {
    if (ActualFrame(parent).contains(ActualFrame(dialog).center())) return {};
    return {Name(dialog) + ": frame " + RectText(ActualFrame(dialog)) + " opens away from " + Name(parent) + " " +
            RectText(ActualFrame(parent))};
}

// Whether the caption fits the room: one line, or wrapped lines where the
// label wraps.
inline bool Fits(const QFontMetrics& metrics, const QString& text, const QRect& room, bool wraps) {
    if (text.isEmpty()) return true;
    if (wraps) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
        return needed.width() <= room.width() && needed.height() <= room.height();
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest <= room.width() && metrics.height() * static_cast<int>(lines.size()) <= room.height() + 1;
}

inline Faults CutCaption(const QWidget& widget) {
    const QFontMetrics metrics(widget.font());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        const QString caption = platform::StripAccessMarks(button->text());
        if (!Fits(metrics, caption, platform::CaptionRoom(*button), false))
            return {Name(widget) + ": caption '" + caption.toStdString() + "' cut in " + RectText(button->geometry())};
    } else if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const QString caption = label->text();
        if (!Fits(metrics, caption, label->contentsRect(), label->wordWrap()))
            return {Name(widget) + ": caption '" + caption.toStdString() + "' cut in " + RectText(label->geometry())};
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        if (combo->height() < combo->minimumSizeHint().height())
            return {Name(widget) + ": text cut, height " + std::to_string(combo->height())};
    }
    return {};
}

// A control below the height it needs for one line of its text.
inline Faults TooSmall(const QWidget& widget) {
    const bool control = qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QComboBox*>(&widget);
    if (!control) return {};
    const int needed = QFontMetrics(widget.font()).height();
    if (widget.height() >= needed) return {};
    return {Name(widget) + ": " + std::to_string(widget.height()) + " pixels high, below its text's " +
            std::to_string(needed)};
}

inline bool IsShownControl(const QWidget& widget, const QWidget& window) {
    return widget.isVisibleTo(&window) && !widget.isWindow() && widget.width() > 0 && widget.height() > 0;
}

// Visible controls of one parent that cover each other. Frames and panels
// that hold others are left out: they are backgrounds.
inline Faults OverlappedSiblings(const QWidget& parent, const QWidget& window) {
    Faults faults;
    std::vector<const QWidget*> shown;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool leaf = qobject_cast<const QAbstractButton*>(child) || qobject_cast<const QLabel*>(child) ||
                          qobject_cast<const QComboBox*>(child);
        if (leaf && IsShownControl(*child, window)) shown.push_back(child);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults.push_back(Name(*shown[i]) + " " + RectText(shown[i]->geometry()) + " overlaps " +
                                 Name(*shown[j]) + " " + RectText(shown[j]->geometry()));
    return faults;
}

// A control the window places in its client area, a frame or a panel (not
// a part of a composite control such as a spin box's arrows or a list's
// scroll bar).
inline bool InWindowsContainer(const QWidget& widget, const QWidget& window) {
    const QWidget* parent = widget.parentWidget();
    return parent == &window || qobject_cast<const QGroupBox*>(parent) ||
           qobject_cast<const platform::Panel*>(parent) || parent->metaObject() == &QWidget::staticMetaObject;
}

// A shown control that reaches beyond its frame or panel, or beyond the
// window's client area: the part outside is cut off.
inline Faults OutsideItsContainer(const QWidget& widget, const QWidget& window) {
    if (!InWindowsContainer(widget, window)) return {};
    const QWidget& parent = *widget.parentWidget();
    if (parent.rect().contains(widget.geometry())) return {};
    return {Name(widget) + " " + RectText(widget.geometry()) + " reaches beyond " +
            (&parent == &window ? std::string("the client area") : Name(parent)) + " " + RectText(parent.rect())};
}

// Every fault of the window's shown controls: too small, overlapped by a
// sibling, a caption cut, or reaching beyond the client area or its frame.
inline Faults ControlFaults(const QWidget& window) {
    Faults faults;
    const auto add = [&](Faults more) { faults.insert(faults.end(), more.begin(), more.end()); };
    add(OverlappedSiblings(window, window));
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!IsShownControl(*widget, window)) continue;
        add(TooSmall(*widget));
        add(CutCaption(*widget));
        add(OverlappedSiblings(*widget, window));
        add(OutsideItsContainer(*widget, window));
    }
    return faults;
}

// Every fault of the window's shown controls and of its frame.
inline Faults LayoutFaults(const QWidget& window) {
    Faults faults = FrameOffScreen(window);
    const Faults controls = ControlFaults(window);
    faults.insert(faults.end(), controls.begin(), controls.end());
    return faults;
}

inline std::string Lines(const Faults& faults) {
    std::string text;
    for (const std::string& fault : faults) text += fault + "\n";
    return text;
}

}  // namespace vk::test
