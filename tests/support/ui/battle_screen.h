// The combat player's battle area as the screen shows it, for pixel tests:
// the window's pixels as the platform holds them (under X the server's,
// offscreen the backing store's: what was painted and presented, never the
// area's own drawing image), and whether a picture of the area lies over a
// point.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <vector>

#include "combat/battle.h"
#include "combat/ui/frmVCR.h"
#include "platform/console_colors.h"

namespace vk::test {

inline QImage BattleAreaOnScreen(frmVCR& w) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(w.winId()).toImage();
    return shot.copy(QRect(w.picBattle->mapTo(&w, QPoint(0, 0)), w.picBattle->size()));
}

// Whether a picture of the battle area (an icon, a shield, an explosion)
// lies over the point: what is drawn there is hidden by it.
inline bool UnderABattlePicture(const BattleArea& area, QPoint at) {
    for (const QWidget* picture : area.findChildren<QWidget*>())
        if (picture->isVisible() && picture->geometry().contains(at)) return true;
    return false;
}

// The pixel value of a console colour.
inline QRgb ConsolePixel(int colour) { return platform::ConsoleColor(colour).rgb(); }

// The left side's fighters in space that no picture hides, as the engine
// has them, and the slots of those the screen does not show in light green
// where they are drawn (the base of the triangle).
struct FightersOnScreen {
    int inOpenSpace = 0;
    std::vector<int> missing;
};
inline FightersOnScreen LeftFightersOnScreen(frmVCR& w) {
    const QImage area = BattleAreaOnScreen(w);
    const SideBattleState& side = w.Player().State().side(Side::Left);
    FightersOnScreen seen;
    for (int k = 1; k <= kFighterSlots; ++k) {
        if (side.FighterState[k] == kFighterFree) continue;
        const QPoint base(side.FighterX[k] - 20, 8 * k + 23);
        if (UnderABattlePicture(*w.picBattle, base)) continue;
        ++seen.inOpenSpace;
        if (area.pixel(base) != ConsolePixel(10)) seen.missing.push_back(k);
    }
    return seen;
}

}  // namespace vk::test
