// Screenshot tests' check of the planet and ship screens opened at their
// default size: the size they open at is the one "a" (their normal size)
// gives at the present text size, and the planet screen's map keeps its
// design proportion to the column of frames beside it.
#pragma once

#include <QSize>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "planets/ui/frmPlanet.h"
#include "platform/form.h"
#include "shell/shell_state.h"
#include "shell/ui/window_placement.h"
#include "support/ui/layout_checks.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_visits.h"

namespace vk::test {

// What the player sees of a screen's size: its client area and its map.
struct ShownScreenSize {
    QSize client;
    int map = 0;
    bool operator==(const ShownScreenSize&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ShownScreenSize& shown) {
    return out << shown.client.width() << "x" << shown.client.height() << ", map " << shown.map << " pixels wide";
}

inline ShownScreenSize ShownSizeOf(Screen screen) {
    return {LoadedScreenWindow(screen)->size(), LoadedScreenParts(screen)->PicMap->width()};
}

// How far the planet screen's map is from its design proportion to the
// column of frames (which grows with the text as the whole design does): in
// the design the map is 167 pixels wide beside a column of 364.
inline double PlanetMapOffBy() {
    constexpr double kDesignMap = 167;
    constexpr double kDesignColumn = 364;
    const frmPlanet& planet = frmPlanet::Default();
    const double column = planet.frPopulation->width();
    return std::abs(planet.PicMap->width() - kDesignMap * column / kDesignColumn);
}

// The screen just opened (shown, not yet framed) is at the size "a" gives
// it, once the window manager has framed it; the planet screen's map is in
// proportion to its column; nothing of the window is out of place.
inline void ExpectOpenedAsItsNormalSizeKeyLaysItOut(Screen screen) {
    platform::Form& window = *LoadedScreenWindow(screen);
    ASSERT_TRUE(WaitForFrame(window));
    const ShownScreenSize opened = ShownSizeOf(screen);

    ASSERT_TRUE(ActivateWindow(window));
    TypeKey(window, Qt::Key_A, QStringLiteral("a"));
    WaitFor([&] { return ShownSizeOf(screen) == opened; });
    EXPECT_EQ(opened, ShownSizeOf(screen)) << "as it opened, and after \"a\"";
    if (screen == Screen::Planet) {
        WaitFor([] { return PlanetMapOffBy() <= 3; });
        EXPECT_LE(PlanetMapOffBy(), 3) << "map " << frmPlanet::Default().PicMap->width() << " beside a column of "
                                       << frmPlanet::Default().frPopulation->width();
    }
    EXPECT_EQ(Lines(Named(window, Settled(window))), "");
}

}  // namespace vk::test
