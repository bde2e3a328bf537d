// What a player may type or paste into a box whose text goes into a
// single-byte field of a game file, and what the box then shows: a longer
// text is cut to the field, and a character the field cannot hold in what
// is left refuses the whole entry (the box keeps what it held).
#pragma once

#include <QChar>
#include <QString>
#include <QtTest/QTest>

#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

// What every entry is typed or pasted over.
inline QString StorableEntryStart() { return QStringLiteral("Old"); }

struct StorableEntry {
    std::string what;
    QString text;
    bool pasted;
    int bad;  // where the first character no field holds lies, -1 for none
};

// The entries for a field of `length` characters.
inline std::vector<StorableEntry> StorableEntries(int length) {
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // outside the code page, two UTF-16 units
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString longer;
    while (longer.size() < length + 7) longer += letters;
    longer.truncate(length + 7);
    std::vector<StorableEntry> entries = {
        {"a pasted TAB", QStringLiteral("\tTab"), true, 0},
        {"a pasted line end", QStringLiteral("Tw\r\nLines"), true, 2},
        {"a pasted NUL", QStringLiteral("N") + QChar(0), true, 1},
        {"a pasted DEL", QStringLiteral("D") + QChar(0x7F), true, 1},
        {"a typed letter outside the code page", QString(QChar(0x540D)), false, 0},
        {"a typed sign outside the code page", smile, false, 0},
        {"a pasted name with a sign outside the code page", QStringLiteral("Hi") + smile + QStringLiteral("X"), true, 2},
        {"a pasted name with an ampersand and letters of the code page", QString::fromUtf8("Caf\u00e9 & \u20ac\u0178"),
         true, -1},
        {"a typed letter of the code page's 0x80..0x9F", QString(QChar(0x2122)), false, -1},
        {"a typed name", QStringLiteral("Nebula"), false, -1},
        {"a paste as long as the field", longer.left(length), true, -1},
        {"a paste longer than the field", longer, true, -1},
        {"a paste longer than the field, a TAB past it", longer.left(length) + QStringLiteral("\t"), true, length},
        {"typed past the field", longer.left(length + 2), false, -1},
    };
    for (const char16_t undefined : {u'\x81', u'\x8D', u'\x8F', u'\x90', u'\x9D'}) {
        const std::string code = QString::number(undefined, 16).toStdString();
        entries.push_back({"a pasted undefined 0x" + code, QStringLiteral("C") + QChar(undefined), true, 1});
        entries.push_back({"a typed undefined 0x" + code, QString(QChar(undefined)), false, 0});
    }
    return entries;
}

// What a box of a field of `length` characters shows once the entry was
// typed or pasted: the part that fits, unless a character in it is refused.
inline QString StorableEntryShown(const StorableEntry& entry, int length) {
    return entry.bad >= 0 && entry.bad < length ? StorableEntryStart() : entry.text.left(length);
}

// The entry typed (a character a key at a time, a sign of two UTF-16 units
// as one key's text) or pasted with Ctrl+V over what the box (a line or a
// box of several lines) holds.
template <class Box>
void EnterOverBox(Box& box, const StorableEntry& entry) {
    box.setFocus(Qt::MouseFocusReason);
    box.selectAll();
    QWidget* target = KeyTarget(*box.window());
    if (!target) return;
    if (entry.pasted) {
        platform::SetClipboardText(entry.text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (qsizetype i = 0; i < entry.text.size(); ++i) {
        const QChar c = entry.text[i];
        if (c.isHighSurrogate() && i + 1 < entry.text.size()) {
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, entry.text.mid(i++, 2), Qt::NoModifier);
        } else if (c.unicode() < 0x80) {
            QTest::keyClick(target, static_cast<char>(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

}  // namespace vk::test
