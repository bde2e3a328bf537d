// What a window shows, control by control, so that a window kept open while
// orders were given elsewhere can be held against one opened afresh: each
// named control's text or value, its list, its drawing, its text colour, and
// whether it is shown and enabled.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/picture_box.h"

namespace vk::test {

namespace window_face_detail {

inline std::string Text(const QString& text) { return "'" + text.toStdString() + "'"; }

inline std::string DrawingOf(platform::PictureBox& box) {
    const QImage& picture = box.Picture();
    std::size_t sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) sum = sum * 31 + static_cast<std::size_t>(picture.pixel(x, y));
    return " drawing " + std::to_string(sum);
}

inline std::string ValueOf(QWidget& w) {
    if (auto* label = qobject_cast<QLabel*>(&w)) {
        if (label->pixmap().isNull())
            return " " + Text(label->text()) + " " + label->palette().color(QPalette::WindowText).name().toStdString();
        return {};  // a picture that loads as the events run
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&w))
        return " " + Text(button->text()) + (button->isCheckable() ? (button->isChecked() ? " set" : " clear") : "");
    if (auto* combo = qobject_cast<QComboBox*>(&w)) return " #" + std::to_string(combo->currentIndex()) + " " + Text(combo->currentText());
    if (auto* box = qobject_cast<QLineEdit*>(&w)) return " " + Text(box->text());
    if (auto* gauge = qobject_cast<QProgressBar*>(&w)) return " " + std::to_string(gauge->value());
    if (auto* list = qobject_cast<QListWidget*>(&w)) {
        std::string lines = " #" + std::to_string(list->currentRow());
        for (int i = 0; i < list->count(); ++i) lines += " " + Text(list->item(i)->text());
        return lines;
    }
    if (auto* box = qobject_cast<platform::PictureBox*>(&w)) return DrawingOf(*box);
    return {};
}

}  // namespace window_face_detail

// One line per named control, in the window's order of its controls.
inline std::vector<std::string> WindowFace(QWidget& window) {
    std::vector<std::string> face;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Qt's own parts, and the focus mark, which goes with the focus.
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == QLatin1String("vkFocusMark")) continue;
        face.push_back(w->objectName().toStdString() + (w->isVisibleTo(&window) ? "" : " hidden") +
                       (w->isEnabled() ? "" : " disabled") + window_face_detail::ValueOf(*w));
    }
    return face;
}

// The lines in which two faces differ, each as "kept | fresh".
inline std::vector<std::string> FaceDifferences(const std::vector<std::string>& kept,
                                                const std::vector<std::string>& fresh) {
    std::vector<std::string> differences;
    for (std::size_t i = 0; i < kept.size() || i < fresh.size(); ++i) {
        const std::string a = i < kept.size() ? kept[i] : "(none)";
        const std::string b = i < fresh.size() ? fresh[i] : "(none)";
        if (a != b) differences.push_back(a + " | " + b);
    }
    return differences;
}

}  // namespace vk::test
