// The stacking order of the windows as the window manager keeps it (the
// root window's _NET_CLIENT_LIST_STACKING, bottom first) and a window's above
// state (_NET_WM_STATE_ABOVE), read with xprop; for screenshot tests under a
// window manager.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "support/ui/window_helpers.h"

namespace vk::test {

// What xprop prints for the arguments (empty when it did not answer).
inline QString Xprop(const QStringList& arguments) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), arguments);
    if (!xprop.waitForFinished(10000)) return {};
    return QString::fromLatin1(xprop.readAllStandardOutput());
}

inline std::vector<WId> WindowStack() {
    std::vector<WId> stack;
    const QString output = Xprop({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    for (const auto& match : QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(output))
        stack.push_back(static_cast<WId>(match.captured().toULongLong(nullptr, 16)));
    return stack;
}

// Whether the manager stacks `upper` above `lower` (both shown).
inline bool StackedAbove(const QWidget& upper, const QWidget& lower) {
    const std::vector<WId> stack = WindowStack();
    const auto at = [&](const QWidget& w) { return std::find(stack.begin(), stack.end(), NativeWindowOf(w)); };
    return at(upper) != stack.end() && at(lower) != stack.end() && at(upper) > at(lower);
}

// Whether the window manager keeps the window above the others (its
// _NET_WM_STATE holds _NET_WM_STATE_ABOVE).
inline bool KeptAbove(const QWidget& window) {
    const QString id = QStringLiteral("0x") + QString::number(NativeWindowOf(window), 16);
    const QString state = Xprop({QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
    return state.contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
}

}  // namespace vk::test
