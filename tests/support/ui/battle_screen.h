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
#include <QRegion>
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

// Where the pictures of the battle area (icons, shields, explosions) lie:
// what is drawn there is hidden by them.
inline QRegion BattlePictures(const BattleArea& area) {
    QRegion pictures;
    for (const QWidget* picture : area.findChildren<QWidget*>())
        if (picture->isVisible()) pictures += picture->geometry();
    return pictures;
}

inline bool UnderABattlePicture(const BattleArea& area, QPoint at) { return BattlePictures(area).contains(at); }

// The points of the battle area, outside its pictures, where the screen
// differs from the area's own drawing: what was drawn and is not shown.
inline int UnshownPoints(frmVCR& w) {
    const QImage screen = BattleAreaOnScreen(w);
    const QImage& drawn = w.picBattle->Surface();
    const QRegion pictures = BattlePictures(*w.picBattle);
    int unshown = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            unshown += screen.pixel(x, y) != drawn.pixel(x, y) && !pictures.contains(QPoint(x, y));
    return unshown;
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
