// A window that lays itself out larger as it shows (a screen whose text size
// changed while it was hidden) is placed by the size it is shown at: placed
// to fit at its earlier size, it comes up with its whole frame on the screen,
// right as its showing returns, before any window manager could move it.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/form.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace fitted_as_shown_test {

class frmGrowsAsItShows : public platform::FormClass<frmGrowsAsItShows> {
public:
    frmGrowsAsItShows() : FormClass("frmGrowsAsItShows") {}
    QSize grown;

protected:
    void showEvent(QShowEvent* event) override {
        FormClass::showEvent(event);
        resize(grown);
    }
};

QString Where(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

struct GrowCase {
    const char* what;
    QSize before, grown;
};

TEST(FittedAsShown, AWindowGrowingAsItShowsIsPlacedWhollyOnTheScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const GrowCase cases[] = {{"wider", {600, 400}, {628, 400}},
                              {"taller", {600, 400}, {600, 460}},
                              {"both", {500, 300}, {700, 500}}};
    for (const GrowCase& c : cases) {
        SCOPED_TRACE(c.what);
        frmGrowsAsItShows& window = frmGrowsAsItShows::Default();
        window.grown = c.grown;
        window.resize(c.before);
        // Its right and bottom edges on the screen's at its earlier size.
        window.move(area.right() + 1 - c.before.width(), area.bottom() + 1 - c.before.height());
        window.Show();
        const QRect shown = window.geometry();
        EXPECT_EQ(shown.size(), c.grown);
        EXPECT_TRUE(area.contains(shown)) << Where(shown).toStdString() << " on " << Where(area).toStdString();
        EXPECT_TRUE(test::WaitForFrame(window));
        EXPECT_TRUE(frmGrowsAsItShows::UnloadDefault());
        test::ProcessEvents();
    }
}

}  // namespace fitted_as_shown_test
}  // namespace vk
