// The combat player on a real X server: a battle replayed with the charge
// bars on, grabbed from the screen while a beam is drawn, shows both sides,
// the beam and the bars; fighters in flight reach the screen in their step;
// and no caption of the player or the simulator is cut.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include "combat/ui/combat_window_fixture.h"
#include "platform/console_colors.h"
#include "shell/sound.h"
#include "store/preferences.h"
#include "store/session.h"
#include "support/ui/battle_screen.h"

namespace vk {
namespace {

// Grabs the player window from the screen at the first sound played while a
// beam is on the battle area.
class BeamGrabber : public AudioOutput {
public:
    explicit BeamGrabber(frmVCR& window) : window_(window) {}
    void PlayEffect(const std::string&, bool) override {
        if (!shot.isNull() || !BeamDrawn()) return;
        shot = QGuiApplication::primaryScreen()->grabWindow(window_.winId()).toImage();
    }
    void StartMusic(const std::string&) override {}
    void StopMusic() override {}

    // A beam: light red across the middle of the space between the sides.
    bool BeamDrawn() {
        const QImage& surface = window_.picBattle->Surface();
        const auto& state = window_.Player().State();
        const int middle = (state.side(Side::Left).DrawX + state.side(Side::Right).DrawX) / 2;
        for (int y = 112; y <= 138; ++y)
            if (surface.pixelColor(middle, y) == platform::ConsoleColor(12)) return beamAt_ = {middle, y}, true;
        return false;
    }
    QImage shot;
    QPoint beamAt_;

private:
    frmVCR& window_;
};

class VcrScreenTest : public test::CombatWindowTest {
protected:
    void SetUp() override {
        CombatWindowTest::SetUp();
        savedSound_ = Sound();
        for (SlotEntry& slot : Sound().Sounds) slot = {"effect.wav", 1};
        CurrentPreferences().SoundSwitch = -1;
    }
    void TearDown() override {
        Sound() = savedSound_;
        CombatWindowTest::TearDown();
    }
    static bool Exposed(QWidget& w) { return w.windowHandle() && w.windowHandle()->isExposed(); }

    SoundState savedSound_;
};

// Whether `colour` shows in the shot within the rectangle.
bool Shows(const QImage& shot, QRect area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.valid(x, y) && shot.pixelColor(x, y) == colour) return true;
    return false;
}

TEST_F(VcrScreenTest, ShotShowsBothSidesABeamAndTheChargeBars) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    frmVCR& w = OpenPlayer();
    ASSERT_TRUE(test::WaitFor([&] { return Exposed(w); }));
    BeamGrabber grabber(w);
    Sound().Audio = &grabber;
    Type(w, QStringLiteral("c"));  // charge bars
    w.lstVCR->SetListIndex(0);
    w.cmdPlay->Press();
    for (int i = 0; i < 400 && grabber.shot.isNull() && Tick(w); ++i) {
    }
    ASSERT_FALSE(grabber.shot.isNull()) << "no beam was drawn";
    const QImage& shot = grabber.shot;
    const QString shots = qEnvironmentVariable("VORKAND_SHOT_DIR");
    if (!shots.isEmpty()) shot.save(shots + QStringLiteral("/vcr.png"));

    const QPoint area = w.picBattle->mapTo(&w, QPoint(0, 0));
    const QPoint beam = area + grabber.beamAt_;
    EXPECT_TRUE(Shows(shot, {beam.x() - 1, beam.y() - 1, 3, 3}, platform::ConsoleColor(12))) << "the beam";
    // Both sides' icons: the hull colours of the test pictures.
    for (Side s : {Side::Left, Side::Right}) {
        const platform::Image* icon = w.picBattle->side(s).icon;
        if (icon->isHidden()) icon = w.picBattle->side(s).shield;
        const QRect place(icon->mapTo(&w, QPoint(0, 0)), icon->size());
        const QColor hull = s == Side::Left ? QColor(80, 160, 255) : QColor(255, 160, 60);
        EXPECT_TRUE(Shows(shot, place, hull) || Shows(shot, place, platform::ConsoleColor(12))) << "side " << Index(s);
    }
    // The charge bars below the battle area, left and right.
    for (int left : {100, 420})
        EXPECT_TRUE(Shows(shot, {area.x() + left, area.y() + 222, 102, 3}, platform::ConsoleColor(10)) ||
                    Shows(shot, {area.x() + left, area.y() + 222, 102, 3}, platform::ConsoleColor(12)))
            << "bars at " << left;
    // The status panels show both names.
    EXPECT_EQ(w.side(Side::Left).lblName->text().trimmed(), "Lancer");
    EXPECT_EQ(w.side(Side::Right).lblName->text().trimmed(), "Hauler");
}

// Fighters in flight are on the screen in the step they fly there, long
// before any strike: read back from the X server right after the tick.
TEST_F(VcrScreenTest, FightersInFlightReachTheScreenInTheirStep) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CurrentPreferences().SoundSwitch = 0;
    const std::vector<VcrRecord> battles{test::CarrierAgainstUnarmedShip()};
    test::WriteVcrFile(CurrentSession().gameFolder / "VCR3.DAT", battles);
    frmVCR& w = OpenPlayer();
    ASSERT_TRUE(test::WaitFor([&] { return Exposed(w); }));
    w.lstVCR->SetListIndex(0);
    Type(w, QStringLiteral("p"));
    for (int step : {20, 45}) {
        while (w.Player().State().StepCount < step) ASSERT_TRUE(Tick(w));
        const test::FightersOnScreen fighters = test::LeftFightersOnScreen(w);
        ASSERT_GT(fighters.inOpenSpace, 0) << "step " << step;
        EXPECT_EQ(fighters.missing, std::vector<int>{}) << "fighter slots not shown at step " << step;
    }
}

// Captions that do not fit their control: "name: caption".
std::vector<std::string> CutCaptions(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        const QString caption = platform::StripAccessMarks(button->text());
        const int indicator = qobject_cast<const QPushButton*>(button) ? 8 : 24;
        if (QFontMetrics(button->font()).horizontalAdvance(caption) + indicator > button->width())
            cut.push_back(button->objectName().toStdString() + ": " + caption.toStdString());
    }
    for (const platform::Label* label : window.findChildren<platform::Label*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        if (QFontMetrics(label->font()).horizontalAdvance(label->text()) > label->width())
            cut.push_back(label->objectName().toStdString() + ": " + label->text().toStdString());
    }
    return cut;
}

TEST_F(VcrScreenTest, NoCaptionIsCut) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    frmVCR& w = OpenPlayer();
    w.lstVCR->SetListIndex(3);  // the planet battle: the longest texts
    w.cmdPause->Press();
    w.cmdSIM->Press();
    frmSIM& sim = frmSIM::Default();
    ASSERT_TRUE(test::WaitFor([&] { return Exposed(w) && Exposed(sim); }));
    EXPECT_EQ(CutCaptions(w), std::vector<std::string>{});
    EXPECT_EQ(CutCaptions(sim), std::vector<std::string>{});
    sim.side(1).lstShips->SetListIndex(0);
    Type(sim, QStringLiteral("p"));
    EXPECT_EQ(CutCaptions(sim), std::vector<std::string>{});
    const QString shots = qEnvironmentVariable("VORKAND_SHOT_DIR");
    if (!shots.isEmpty()) {
        test::ProcessEvents();
        QGuiApplication::primaryScreen()->grabWindow(sim.winId()).save(shots + QStringLiteral("/sim.png"));
        QGuiApplication::primaryScreen()->grabWindow(w.winId()).save(shots + QStringLiteral("/vcr-list.png"));
    }
}

}  // namespace
}  // namespace vk
