// The stacking order of the windows as the window manager keeps it (the
// root window's _NET_CLIENT_LIST_STACKING, bottom first), read with xprop;
// for screenshot tests under a window manager.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <vector>

#include "support/ui/window_helpers.h"

namespace vk::test {

inline std::vector<WId> WindowStack() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished(10000)) return {};
    std::vector<WId> stack;
    const QString output = QString::fromLatin1(xprop.readAllStandardOutput());
    for (const auto& match : QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(output))
        stack.push_back(static_cast<WId>(match.captured().toULongLong(nullptr, 16)));
    return stack;
}

// Whether the manager stacks `upper` above `lower` (both shown).
inline bool StackedAbove(const QWidget& upper, const QWidget& lower) {
    const std::vector<WId> stack = WindowStack();
    const auto at = [&](const QWidget& w) { return std::find(stack.begin(), stack.end(), w.winId()); };
    return at(upper) != stack.end() && at(lower) != stack.end() && at(upper) > at(lower);
}

}  // namespace vk::test
