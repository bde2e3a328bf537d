// The race window's size under a window manager, at the Large and at the
// normal text size: a race loaded again after Back, and again after a fresh
// start of the program (the preferences written and read back, memory as a
// new process has it), comes up at the size it was left at, frame and all,
// with its buttons, labels and score board laid out at that size and text
// size, and stores that size again. The two message lines, filled after the
// load shows the window, show whole at every load, the first one included.
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "combat/vcr_record.h"
#include "messages/message_directory.h"
#include "platform/fit.h"
#include "shell/race_summary.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/window_placement.h"
#include "store/preferences.h"
#include "store/session.h"
#include "support/demo_game.h"
#include "support/message_builder.h"
#include "support/temp_dir.h"
#include "support/ui/layout_checks.h"
#include "support/ui/program_start.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/vcr_builder.h"
#include "turns/message_text.h"

namespace vk {
namespace race_window_size_test {

constexpr int kRace = 3;

// The outer size, in twips, as the race window reports and stores it.
struct OuterSize {
    int width = 0;
    int height = 0;
    bool operator==(const OuterSize&) const = default;
};

std::ostream& operator<<(std::ostream& out, const OuterSize& size) {
    return out << size.width << " x " << size.height << " twips";
}

OuterSize SizeOf(const frmRace& window) { return {window.Width(), window.Height()}; }
OuterSize StoredSize() {
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotRace];
    return {slot.Width, slot.Height};
}

// The client area the race window's layout is drawn for, in pixels.
constexpr double kDesignWidth = 718;
constexpr double kDesignHeight = 561;

// A control the re-layout places, with its place in the design.
struct Placed {
    const QWidget* control;
    QRect design;
};

std::vector<Placed> PlacedControls(const frmRace& window) {
    return {{window.cmdShip, {12, 142, 226, 30}},
            {window.cmdHelp, {480, 244, 226, 30}},
            {window.cmdBack, {480, 278, 70, 30}},
            {&window.lblScores(14), {12, 310, 300, 30}},
            {window.Label58, {170, 341, 100, 14}},
            {window.lblTurnNumber, {500, 532, 100, 14}}};
}

// A copy of a button or label with its caption and room, to ask at another
// text size.
std::unique_ptr<QWidget> ProbeOf(const QWidget& control) {
    std::unique_ptr<QWidget> probe;
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        probe = std::make_unique<QPushButton>(button->text());
    } else if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        auto copy = std::make_unique<QLabel>(label->text());
        copy->setTextFormat(label->textFormat());
        copy->setWordWrap(label->wordWrap());
        copy->setFrameStyle(label->frameStyle());
        copy->setContentsMargins(label->contentsMargins());
        copy->setMargin(label->margin());
        copy->setIndent(label->indent());
        probe = std::move(copy);
    }
    if (probe) probe->resize(control.size());
    return probe;
}

// Whether the control's caption fits it at a text size (a copy is asked).
bool FitsAt(const QWidget& control, double points) {
    const std::unique_ptr<QWidget> probe = ProbeOf(control);
    QFont font = control.font();
    font.setPointSizeF(points);
    probe->setFont(font);
    return platform::CaptionFits(*probe);
}

// Where a control's text is not at the size the layout gives it: the
// window's text size, or the largest below it at which its caption fits.
test::Faults NotAtItsTextSize(const QWidget& control, double target) {
    const double points = control.font().pointSizeF();
    if (points <= target + 1e-6 && (points >= target - 1e-6 || !FitsAt(control, points + 0.25))) return {};
    return {test::Name(control) + "'s text at " + std::to_string(points) + " points, its text size here " +
            std::to_string(target)};
}

// Where the two message lines, which the load fills after it shows the
// window, are missing or their captions not whole at the layout's text size.
test::Faults MessageLinesNotWhole(const frmRace& window, double target) {
    test::Faults faults;
    for (const platform::Label* line : {window.lblMess, window.lblVCR}) {
        if (!line->isVisibleTo(&window) || line->text().isEmpty()) {
            faults.push_back(test::Name(*line) + " not shown");
            continue;
        }
        if (!platform::CaptionFits(*line))
            faults.push_back(test::Name(*line) + ": \"" + line->text().toStdString() + "\" cut at " +
                             std::to_string(line->font().pointSizeF()) + " points in " + test::RectText(line->geometry()));
        const test::Faults size = NotAtItsTextSize(*line, target);
        faults.insert(faults.end(), size.begin(), size.end());
    }
    return faults;
}

// Where the shown layout is not the one the window's client area and text
// size ask for: the panel that holds the controls covers the client area;
// each control lies at its design place grown with the client area (within
// the pixel the rounding takes; the board's rows may be a pixel shorter);
// the buttons' text and the message lines' have the size the client area
// and text size give, or the largest below it at which the caption fits,
// and the message lines are shown whole.
test::Faults NotLaidOutAtItsSize(const frmRace& window) {
    const int percent = CurrentPreferences().WindowScalePercents[1];
    const double target = RaceWindowFontPoints(window.ScaleWidth(), window.ScaleHeight(), percent, false);
    test::Faults faults = NotAtItsTextSize(*window.cmdShip, target);
    const test::Faults lines = MessageLinesNotWhole(window, target);
    faults.insert(faults.end(), lines.begin(), lines.end());
    const QSize client(window.ScaleWidth(), window.ScaleHeight());
    if (window.VSElastic1->size() != client)
        faults.push_back("panel " + test::RectText(window.VSElastic1->geometry()) + " in a client area of " +
                         std::to_string(client.width()) + "x" + std::to_string(client.height()));
    const double fx = client.width() / kDesignWidth;
    const double fy = client.height() / kDesignHeight;
    for (const auto& [control, design] : PlacedControls(window)) {
        const QRect at = control->geometry();
        const bool placed = std::abs(at.x() - design.x() * fx) <= 1 && std::abs(at.y() - design.y() * fy) <= 1 &&
                            std::abs(at.width() - design.width() * fx) <= 1 &&
                            std::abs(at.height() - design.height() * fy) <= 2;
        if (!placed)
            faults.push_back(test::Name(*control) + " at " + test::RectText(at) + ", its design place " +
                             test::RectText(design) + " grown by " + std::to_string(fx) + " x " + std::to_string(fy));
    }
    return faults;
}

// The controls' places and text sizes, as a later load at the same size
// shows them.
struct ShownLayout {
    std::vector<QRect> places;
    std::vector<double> points;
    bool operator==(const ShownLayout&) const = default;
};

ShownLayout LayoutOf(const frmRace& window) {
    ShownLayout shown;
    for (const auto& [control, design] : PlacedControls(window)) {
        shown.places.push_back(control->geometry());
        shown.points.push_back(control->font().pointSizeF());
    }
    return shown;
}

std::ostream& operator<<(std::ostream& out, const ShownLayout& shown) {
    for (std::size_t i = 0; i < shown.places.size(); ++i)
        out << test::RectText(shown.places[i]) << " at " << shown.points[i] << " pt; ";
    return out;
}

// How the player leaves the window in its first session, at a text size:
// at the size it took, or dragged larger by its frame.
struct SizeCase {
    const char* what;
    std::int16_t percent;
    OuterSize taken;   // the size the first load gives the window
    int widerBy = 0;   // pixels
    int tallerBy = 0;  // pixels
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.what; }

class RaceWindowSize : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        ASSERT_TRUE(test::WriteUnpackedDemoRace(dir_, kRace));
        WriteMessagesAndBattles();
        ASSERT_TRUE(test::StartProgramAtRaceList(dir_));
        // A race never loaded: its preference file is empty, so the text size
        // set here holds at its first load.
        CurrentPreferences().WindowScalePercents[1] = GetParam().percent;
    }
    void TearDown() override { test::ResetProgramState(); }

    // The demo race's incoming messages and battles, which the race window
    // counts in its two message lines.
    static void WriteMessagesAndBattles() {
        const std::filesystem::path& game = CurrentSession().gameFolder;
        test::WriteFile(game / IncomingMessageFileName(kRace),
                        test::IncomingMessageFile(test::DemoMessages(kRace), MessageTextShift()));
        test::WriteVcrFile(game / VcrFileName(kRace), test::DemoBattles(kRace));
    }

    // A fresh start: everything in memory is gone, only the files remain.
    void RestartProgram() {
        test::ResetProgramState();
        ASSERT_TRUE(test::StartProgramAtRaceList(dir_));
    }

    // Loads the race from the race list; the race window once framed.
    static frmRace& LoadRace() {
        frmRacePick::Default().cmdRace(kRace).Press();
        frmRace& window = frmRace::Default();
        EXPECT_TRUE(test::WaitForFrame(window));
        return window;
    }

    // The window's size once the window manager has settled it, when that is
    // `expected` (else after the usual deadline, what it is then).
    static OuterSize SettledSize(const frmRace& window, const OuterSize& expected) {
        test::WaitFor([&] { return SizeOf(window) == expected; });
        return SizeOf(window);
    }

    // The window's layout once its controls follow its size (else after the
    // usual deadline, as it is then).
    static ShownLayout SettledLayout(const frmRace& window) {
        test::WaitFor([&] { return NotLaidOutAtItsSize(window).empty(); });
        EXPECT_EQ(test::Lines(NotLaidOutAtItsSize(window)), "");
        return LayoutOf(window);
    }

    static void Back(frmRace& window) {
        window.cmdBack->Press();
        test::ProcessEvents();
        ASSERT_FALSE(frmRace::IsLoaded());
    }

    test::TempDir dir_;
};

TEST_P(RaceWindowSize, ComesBackAtTheSizeItWasLeftAtAndLaidOutAcrossLoadsAndStarts) {
    const SizeCase& c = GetParam();
    frmRace& first = LoadRace();
    // The first session's size: the normal size, grown for a large text.
    ASSERT_EQ(SettledSize(first, c.taken), c.taken);
    SettledLayout(first);
    const int pixel = 15;  // twips
    const OuterSize left{c.taken.width + c.widerBy * pixel, c.taken.height + c.tallerBy * pixel};
    first.resize(first.size() + QSize(c.widerBy, c.tallerBy));  // the player drags the frame
    ASSERT_EQ(SettledSize(first, left), left);
    Back(first);
    ASSERT_EQ(StoredSize(), left);

    // The first round loads the race again in the same run: its layout is
    // the one every later load and start shows.
    ShownLayout reference;
    for (const char* round : {"load", "load", "start", "load", "start"}) {
        SCOPED_TRACE(round);
        if (std::string(round) == "start") RestartProgram();
        frmRace& window = LoadRace();
        EXPECT_EQ(SettledSize(window, left), left);
        const ShownLayout shown = SettledLayout(window);
        if (reference.places.empty()) reference = shown;
        EXPECT_EQ(shown, reference);
        Back(window);
        EXPECT_EQ(StoredSize(), left);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AtTheTextSizes, RaceWindowSize,
    ::testing::Values(SizeCase{"the size it took at Large", 200, {14520, 11760}, 0, 0},
                      SizeCase{"a size the player chose at Large", 200, {14520, 11760}, 80, 60},
                      SizeCase{"a size the player chose at the normal text size", 100, {10890, 8820}, 80, 60}));

}  // namespace race_window_size_test
}  // namespace vk
