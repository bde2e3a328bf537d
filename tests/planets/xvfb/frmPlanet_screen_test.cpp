// The planet screen on a real X server at 100 % and 150 % text size: shown
// with its scan map, frames and labels painted, the frames in a column along the right edge,
// and every caption fits its control. VORKAND_SHOT_DIR keeps the pictures.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/controls.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

// The room a button leaves for its caption.
QRect ButtonContents(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

bool Cut(const QFont& font, const QString& text, const QRect& room) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) > room.width() || metrics.height() > room.height();
}

// Captions that do not fit their control: "name: caption".
std::vector<std::string> CutCaptions(const frmPlanet& window) {
    std::vector<std::string> cut;
    const auto note = [&](const QWidget& w, const QString& text) {
        cut.push_back(w.objectName().toStdString() + ": " + text.toStdString());
    };
    for (const platform::CommandButton* button : window.findChildren<platform::CommandButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        const QString caption = platform::StripAccessMarks(button->text());
        if (Cut(button->font(), caption, ButtonContents(*button))) note(*button, caption);
    }
    for (const platform::Label* label : window.findChildren<platform::Label*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        if (Cut(label->font(), label->text(), label->contentsRect())) note(*label, label->text());
    }
    for (const platform::CheckBox* box : window.findChildren<platform::CheckBox*>()) {
        if (!box->isVisibleTo(&window)) continue;
        const int mark = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) + 6;
        if (Cut(box->font(), box->text(), box->rect().adjusted(mark, 0, 0, 0))) note(*box, box->text());
    }
    return cut;
}

TEST(PlanetScreenGrab, NoCaptionIsCutAndTheMapIsDrawnAtOneHundredAndOneHundredFiftyPercent) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::ResetProgramState();
    {
        test::Universe universe = test::Universe::Small(3);
        for (PlanetRecord& p : universe.planets) {
            p.Megacredits = 99999;
            p.Supplies = 99999;
            p.Neutronium = p.Tritanium = p.Duranium = p.Molybdenum = 99999;
            p.Colonists = 99999;
        }
        test::LoadedUniverse loaded(universe);
        CurrentPreferences().LastPlanetShown = 20;  // natives, a starbase
        planets::ShowPlanetScreen();
        frmPlanet& screen = frmPlanet::Default();
        ASSERT_TRUE(test::WaitFor([&] { return screen.isVisible(); }));
        for (int percent : {100, 150}) {
            CurrentPreferences().WindowScalePercents[3] = static_cast<std::int16_t>(percent);
            screen.cmdNorm->Press();
            // The layout once the window manager has settled the size: waits
            // (within a limit) until no caption is cut, so a busy display
            // server gives no false fault and a real one still shows.
            test::WaitForFrame(screen);
            test::WaitFor([&] { return CutCaptions(screen).empty(); });
            EXPECT_EQ(CutCaptions(screen), std::vector<std::string>{}) << percent << " %";
            EXPECT_EQ(screen.frStructures->geometry().right() + 2, screen.ScaleWidth()) << percent << " %";
            EXPECT_LT(screen.PicMap->geometry().right(), screen.frStructures->x()) << percent << " %";
            EXPECT_LE(screen.frButtons->geometry().bottom(), screen.ScaleHeight()) << percent << " %";
            // The map shows more than its black background.
            const QRect map = screen.PicMap->geometry();
            const auto mapDrawn = [&](const QImage& picture) {
                for (int y = map.top(); y < map.bottom(); y += 2)
                    for (int x = map.left(); x < map.right(); ++x)
                        if (QColor(picture.pixel(x, y)) != Qt::black) return true;
                return false;
            };
            // ... and every frame and label in its place is painted.
            const QImage shot = test::GrabWhen(
                screen, [&](const QImage& picture) { return mapDrawn(picture) && test::UnpaintedParts(screen, picture).empty(); });
            ASSERT_FALSE(shot.isNull());
            EXPECT_TRUE(mapDrawn(shot)) << percent << " %";
            EXPECT_EQ(test::UnpaintedParts(screen, shot), std::vector<std::string>{}) << percent << " %";
            if (const QString dir = qEnvironmentVariable("VORKAND_SHOT_DIR"); !dir.isEmpty())
                shot.save(dir + QStringLiteral("/planet%1.png").arg(percent));
        }
        EXPECT_GT(screen.lblMines->font().pointSizeF(), 12.0);  // 150 %: the text grew
        EXPECT_TRUE(frmPlanet::UnloadDefault());
        test::ProcessEvents();
    }
    test::ResetProgramState();
}

}  // namespace
}  // namespace vk
