// What a window shows, control by control: one text per shown control (its
// kind, what it says or holds, and whether it takes input), named by the
// control's name, so that two openings of a window can be compared exactly
// and a difference names the control.
//
// Left out, because the player does not see them: controls hidden in the
// window (isVisibleTo is false: hidden themselves, on a tab page not shown,
// in a hidden panel), timers, and plain layout containers without a kind of
// the windows. Also left out: where each control stands and how large it is
// (a window the player moved or resized shows the same figures elsewhere),
// the keyboard focus and its mark (the player's own doing), the pictures on
// buttons (drawn signs, the same for every opening) and the look of frames
// and panels beyond their captions. Pictures and drawn figures (images and
// picture boxes) are kept as a digest of their pixels; a caller comparing a
// window whose drawing moves by itself (a battle played, a blinking cursor)
// can leave them out with SnapshotOptions.
#pragma once

#include <QCryptographicHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <map>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/picture_box.h"

namespace vk::test {

struct SnapshotOptions {
    bool pictures = true;  // images and picture boxes, as a digest of their pixels
};

// Control name (with the index of a control array: "lblName(3)") -> what it
// shows; the window itself under "(window)".
using WindowSnapshot = std::map<std::string, std::string>;

namespace window_snapshot {

inline std::string Quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

inline std::string Digest(const QImage& image) {
    if (image.isNull()) return "no picture";
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    const QByteArray sum = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(plain.constBits()), plain.sizeInBytes()),
        QCryptographicHash::Md5);
    return "picture " + std::to_string(plain.width()) + "x" + std::to_string(plain.height()) + " " +
           sum.toHex().left(12).toStdString();
}

inline std::string Items(const QStringList& items) { return Quoted(items.join(QStringLiteral("|"))); }

inline std::string State(const QWidget& control, const QWidget& window) {
    return control.isEnabledTo(&window) ? "" : " disabled";
}

inline std::string Colour(const QWidget& control, QPalette::ColorRole role) {
    return " " + control.palette().color(role).name().toStdString();
}

// What a control of the windows' kinds shows; nothing for any other widget.
inline std::optional<std::string> Shown(QWidget& widget, const QWidget& window, const SnapshotOptions& options) {
    using namespace platform;
    const std::string state = State(widget, window);
    if (auto* label = qobject_cast<Label*>(&widget))
        return "label " + Quoted(label->Caption()) + Colour(*label, QPalette::WindowText) + state;
    if (auto* button = qobject_cast<CommandButton*>(&widget)) return "button " + Quoted(button->Caption()) + state;
    if (auto* box = qobject_cast<TextBox*>(&widget))
        return "text " + Quoted(box->Text()) + (box->isReadOnly() ? " read-only" : "") + state;
    if (auto* box = qobject_cast<MultiLineTextBox*>(&widget))
        return "text " + Quoted(box->Text()) + (box->isReadOnly() ? " read-only" : "") + state;
    if (auto* list = qobject_cast<ListBox*>(&widget)) {
        QStringList items;
        for (int i = 0; i < list->ListCount(); ++i) items << list->List(i);
        return "list " + Items(items) + " at " + std::to_string(list->ListIndex()) + state;
    }
    if (auto* combo = qobject_cast<ComboBox*>(&widget)) {
        QStringList items;
        for (int i = 0; i < combo->ListCount(); ++i) items << combo->List(i);
        return "combo " + Quoted(combo->Text()) + " of " + Items(items) + " at " + std::to_string(combo->ListIndex()) +
               state;
    }
    if (auto* check = qobject_cast<CheckBox*>(&widget))
        return "check " + Quoted(check->Caption()) + " " + std::to_string(check->Value()) + state;
    if (auto* option = qobject_cast<OptionButton*>(&widget))
        return "option " + Quoted(option->Caption()) + (option->Value() ? " chosen" : "") + state;
    if (auto* bar = qobject_cast<ScrollBar*>(&widget))
        return "bar " + std::to_string(bar->Value()) + " in " + std::to_string(bar->Min()) + ".." +
               std::to_string(bar->Max()) + state;
    if (qobject_cast<SpinButton*>(&widget)) return "spin" + state;
    if (auto* gauge = qobject_cast<Gauge*>(&widget))
        return "gauge " + std::to_string(gauge->Value()) + " in " + std::to_string(gauge->minimum()) + ".." +
               std::to_string(gauge->maximum()) + (gauge->Needle() ? " needle" : "");
    if (auto* frame = qobject_cast<Frame*>(&widget)) return "frame " + Quoted(frame->Caption()) + state;
    if (auto* panel = qobject_cast<Panel*>(&widget)) return "panel " + Quoted(panel->Caption()) + state;
    if (auto* tabs = qobject_cast<TabStrip*>(&widget)) {
        QStringList captions;
        for (int i = 0; i < tabs->Tabs(); ++i) captions << tabs->TabCaption(i);
        return "tabs " + Items(captions) + " at " + std::to_string(tabs->Tab()) + state;
    }
    if (auto* folders = qobject_cast<FolderList*>(&widget)) return "folders " + Quoted(folders->Path()) + state;
    if (auto* drives = qobject_cast<DriveList*>(&widget)) return "drive " + Quoted(drives->Drive()) + state;
    if (auto* line = qobject_cast<Line*>(&widget))
        return "line " + std::to_string(line->X1()) + "," + std::to_string(line->Y1()) + " " + std::to_string(line->X2()) +
               "," + std::to_string(line->Y2());
    if (qobject_cast<Shape*>(&widget)) {
        const QRect place = widget.geometry();
        return "shape at " + std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
               std::to_string(place.width()) + "x" + std::to_string(place.height());
    }
    if (auto* image = qobject_cast<Image*>(&widget))
        return "image " + (options.pictures ? Digest(image->pixmap().toImage()) : std::string("(not compared)"));
    if (auto* box = qobject_cast<PictureBox*>(&widget))
        return "drawing " + (options.pictures ? Digest(box->Picture()) : std::string("(not compared)")) + state;
    return std::nullopt;
}

// The control's name, with its index in a control array.
inline std::string NameOf(const QWidget& widget) {
    std::string name = widget.objectName().toStdString();
    if (const auto* control = dynamic_cast<const platform::Control*>(&widget); control && control->Index >= 0)
        name += "(" + std::to_string(control->Index) + ")";
    return name.empty() ? std::string("(unnamed)") : name;
}

}  // namespace window_snapshot

// Every shown control of the window, and its caption and whether it takes
// input at all. Two controls of one name (none should share one) are told
// apart by "#2", "#3" in the order they were made.
inline WindowSnapshot SnapshotOf(const QWidget& window, const SnapshotOptions& options = {}) {
    using namespace window_snapshot;
    WindowSnapshot shown{{"(window)", "caption " + Quoted(window.windowTitle()) + (window.isEnabled() ? "" : " disabled")}};
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window)) continue;
        const auto text = Shown(*widget, window, options);
        if (!text) continue;
        std::string name = NameOf(*widget);
        for (int copy = 2; shown.count(name); ++copy) name = NameOf(*widget) + "#" + std::to_string(copy);
        shown.emplace(std::move(name), *text);
    }
    return shown;
}

// Where `actual` differs from `expected`, one line per control ("name:
// expected -> actual"; a control shown in one only says "(not shown)").
// Empty when both show the same.
inline std::string SnapshotDifferences(const WindowSnapshot& expected, const WindowSnapshot& actual) {
    std::string lines;
    const auto line = [&](const std::string& name, const std::string& was, const std::string& is) {
        lines += name + ": " + was + " -> " + is + "\n";
    };
    for (const auto& [name, text] : expected) {
        const auto it = actual.find(name);
        if (it == actual.end()) line(name, text, "(not shown)");
        else if (it->second != text) line(name, text, it->second);
    }
    for (const auto& [name, text] : actual)
        if (!expected.count(name)) line(name, "(not shown)", text);
    return lines;
}

}  // namespace vk::test
