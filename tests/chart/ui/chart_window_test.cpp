// The chart window over a loaded race: opening, keys, scroll bars, the timed
// redraw, the edge auto-scroll, layout and closing.
#include <QApplication>
#include <gtest/gtest.h>

#include "chart/chart_view.h"
#include "chart/ui/chart_fixture.h"
#include "chart/ui/chart_pointer.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "chart/ui/qt_chart_canvas.h"
#include "platform/console_colors.h"
#include "platform/form.h"
#include "platform/main_loop_queue.h"
#include "shell/shell_state.h"
#include "store/preferences.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

using test::ChartWindowTest;
using test::TypeKey;

// The centre is set to 1500 beforehand so that reading 2000 shows the first opening overrides what
// was there. The same two values, zoom and centre, must then survive an unload and a second
// opening, which the last part checks with 12 and 1234.
TEST_F(ChartWindowTest, FirstOpeningShowsZoomFourAroundTheMiddleAndDrawsTheRace) {
    ChartCentreX() = 1500;
    auto& chart = Open();
    EXPECT_EQ(chart.Caption(), "Starcharts");
    EXPECT_EQ(CurrentChart().view.Zoom, 4);
    EXPECT_EQ(ChartCentreX(), 2000);
    EXPECT_EQ(OpenState(Screen::Chart), ScreenState::Open);

    // Served on the fourth tick.
    const auto p30 = test::Universe::Small().planetPosition(30);
    ChartCentreX() = p30.X;
    ChartCentreY() = p30.Y;
    Shell().ChartRedrawPending = 1;
    Ticks(chart, 4);
    EXPECT_GE(chart.TimedRedraws(), 1);
    const auto pixel = chart.Transform().ToWindow(p30.X, p30.Y);
    // This is the colour a pixel drawn with kPlanetCentreColor reads back as in the canvas test
    // below, so finding it here means the planet's centre point was drawn where Transform() puts
    // it.
    EXPECT_EQ(chart.Picture().pixelColor(pixel.x, pixel.y), QColor(254, 255, 255));
    EXPECT_EQ(chart.scrX->Value(), ScrollValueFor(p30.X));

    // A later opening keeps zoom and centre.
    frmChart::UnloadDefault();
    test::ProcessEvents();
    CurrentChart().view.Zoom = 12;
    ChartCentreX() = 1234;
    Open();
    EXPECT_EQ(CurrentChart().view.Zoom, 12);
    EXPECT_EQ(ChartCentreX(), 1234);
}

TEST_F(ChartWindowTest, ManyRedrawRequestsAreServedOnceOnTheFourthTick) {
    auto& chart = Open();
    // Four ticks use up a redraw still pending from the opening, so the baseline count taken next
    // is steady.
    Ticks(chart, 4);
    const int before = chart.TimedRedraws();
    Shell().ChartRedrawPending = 1;
    Ticks(chart, 3);
    // A request is a flag and not a count: setting it again after three ticks neither puts off the
    // redraw due on the next tick nor adds a second one.
    Shell().ChartRedrawPending = 1;
    Shell().ChartRedrawPending = 1;
    EXPECT_EQ(chart.TimedRedraws(), before);
    Ticks(chart, 1);
    EXPECT_EQ(chart.TimedRedraws(), before + 1);
    EXPECT_EQ(Shell().ChartRedrawPending, 0);
    // Two more rounds of four ticks with the flag at 0 must draw nothing.
    Ticks(chart, 8);
    EXPECT_EQ(chart.TimedRedraws(), before + 1);
}

struct ArrowCase {
    std::int32_t zoom;
    Qt::Key key;
    // Expected shift of the centre in chart units. Chart Y grows upwards, unlike window Y, so Up
    // is positive and Down negative. The step shrinks as the zoom grows: 188 at zoom 1, but only 8
    // at zoom 16, where Left takes 2000 to 1992.
    std::int32_t dx, dy;
};

TEST_F(ChartWindowTest, ArrowKeysMoveTheCentreByTheZoomsStep) {
    auto& chart = Open();
    const ArrowCase cases[] = {{16, Qt::Key_Left, -8, 0},  {1, Qt::Key_Right, 188, 0},
                               {4, Qt::Key_Up, 0, 152},    {8, Qt::Key_Down, 0, -104}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        CurrentChart().view.Zoom = c.zoom;
        // Both coordinates start from 2000 again for each case, so the steps do not add up and the
        // unmoved axis is checked too.
        ChartCentreX() = 2000;
        ChartCentreY() = 2000;
        TypeKey(chart, c.key, QString());
        EXPECT_EQ(ChartCentreX(), 2000 + c.dx);
        EXPECT_EQ(ChartCentreY(), 2000 + c.dy);
        EXPECT_EQ(chart.scrX->Value(), 2000 + c.dx);
        EXPECT_EQ(chart.scrY->Value(), 2000 + c.dy);
    }
}

TEST_F(ChartWindowTest, ScrollBarsSetBothCoordinatesAndFollowTheCentre) {
    auto& chart = Open();
    ChartCentreX() = 500;
    ChartCentreY() = 2000;
    chart.BlueMap();
    // The bar cannot show a centre of 500 and stands at 900 instead. That value must not flow back
    // into the centre while the bars are being set.
    EXPECT_EQ(chart.scrX->Value(), 900);
    EXPECT_EQ(ChartCentreX(), 500);  // setting the bars changed nothing
    // Moving one bar takes over the values of both, so the centre's X jumps from 500 to the 900
    // that the untouched bar shows.
    chart.scrY->SetValue(1500);
    EXPECT_EQ(ChartCentreX(), 900);
    EXPECT_EQ(ChartCentreY(), 1500);
    EXPECT_EQ(CurrentChart().ScrollSyncBusy, 0);
}

TEST_F(ChartWindowTest, CharacterKeysSetMarksAndRequestsAndAreConsumed) {
    auto& chart = Open();
    frmChartPan::Default().Show();
    auto& chartState = CurrentChart();
    chartState.view.CursorX = 1900;
    chartState.view.CursorY = 2100;
    TypeKey(chart, Qt::Key_M, "m");
    chartState.view.CursorX = 1930;
    chartState.view.CursorY = 2140;
    TypeKey(chart, Qt::Key_N, "N");
    EXPECT_EQ(chartState.marks.MarkAX, 1900);
    EXPECT_EQ(chartState.marks.MarkBY, 2140);
    // Mark A is at (1900, 2100) and mark B at (1930, 2140), so the distance is the root of 30² +
    // 40², which is 50. The caption has a blank before the number.
    EXPECT_EQ(frmChartPan::Default().lblDist->Caption(), " 50");
    TypeKey(chart, Qt::Key_Comma, ",");
    EXPECT_EQ(chartState.marks.MarkAX, 0);
    EXPECT_EQ(chartState.marks.MarkBX, 0);
    // Cleared first, so that the 1 read afterwards can only come from the "d" key.
    Shell().ChartRedrawPending = 0;
    TypeKey(chart, Qt::Key_D, "d");
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
}

TEST_F(ChartWindowTest, EdgeAutoScrollStepsOncePerTickAndStops) {
    auto& chart = Open();
    auto& panel = frmChartPan::Default();
    panel.chkAutoScroll->SetValue(1);
    EXPECT_EQ(CurrentChart().view.ChartAutoScroll, 1);
    ChartCentreX() = 2000;
    ChartCentreY() = 2000;
    const QPoint origin = chart.mapToGlobal(QPoint(0, 0));
    pointer_->window = &chart;
    // Half the height down, so that the pointer is near the left edge alone and not in a corner.
    pointer_->pos = origin + QPoint(5, chart.height() / 2);  // the left edge

    chart.Form_MouseMove();
    EXPECT_TRUE(chart.AutoScrolling());
    EXPECT_EQ(ChartCentreX(), 2000);  // nothing before the tick
    // Were this second move to start another run, the first tick would shift the centre by 56 and
    // not by 28.
    chart.Form_MouseMove();           // ignored while running
    Ticks(chart, 1);
    EXPECT_EQ(ChartCentreX(), 2000 - 28);
    Ticks(chart, 2);
    EXPECT_EQ(ChartCentreX(), 2000 - 3 * 28);

    // The conditions are looked at again on each tick before stepping: the tick that finds another
    // window under the pointer ends the scrolling and leaves the centre at 1916.
    pointer_->window = &panel;  // another window over the chart
    Ticks(chart, 1);
    EXPECT_FALSE(chart.AutoScrolling());
    EXPECT_EQ(ChartCentreX(), 2000 - 3 * 28);

    pointer_->window = &chart;
    chart.Form_MouseMove();
    // Unticking the box does not have to stop a running scroll at once; the next tick is what must
    // end it.
    panel.chkAutoScroll->SetValue(0);
    Ticks(chart, 1);
    EXPECT_FALSE(chart.AutoScrolling());

    panel.chkAutoScroll->SetValue(1);
    chart.Form_MouseMove();
    pointer_->pos = origin + QPoint(chart.width() / 2, chart.height() / 2);  // left every edge
    Ticks(chart, 1);
    EXPECT_FALSE(chart.AutoScrolling());
    EXPECT_EQ(ChartCentreX(), 2000 - 3 * 28);

    // Here the pointer is 5 pixels from two edges at once. A corner scrolls in neither direction,
    // so Y stays at 2000 and the run is over after one tick.
    pointer_->pos = origin + QPoint(chart.width() - 5, 5);  // the top-right corner
    chart.Form_MouseMove();
    Ticks(chart, 1);
    EXPECT_FALSE(chart.AutoScrolling());
    EXPECT_EQ(ChartCentreY(), 2000);
}

// The step to the right at zoom 1 is 34, so 3999 becomes 4033, 33 past the limit, before it is set
// back to 4000. Reaching the limit does not end the run: the pointer is still at the edge, and
// later ticks go on ending at 4000.
TEST_F(ChartWindowTest, AutoScrollPassesTheLimitByLessThanAStepAndTheOverlayClamps) {
    auto& chart = Open();
    frmChartPan::Default().chkAutoScroll->SetValue(1);
    CurrentChart().view.Zoom = 1;
    ChartCentreX() = 3999;
    pointer_->window = &chart;
    pointer_->pos = chart.mapToGlobal(QPoint(chart.width() - 5, chart.height() / 2));
    chart.Form_MouseMove();
    Ticks(chart, 1);
    EXPECT_EQ(ChartCentreX(), 4000);  // 4033 drawn, then clamped by the overlay
    Ticks(chart, 1);
    EXPECT_EQ(ChartCentreX(), 4000);
    EXPECT_TRUE(chart.AutoScrolling());
}

TEST_F(ChartWindowTest, AutoScrollHidesTheScrollBarsAndATinyWindowIsEnlarged) {
    // Stored before either window is loaded, so the auto-scroll state has to come from the
    // preferences and not from a click on the box.
    CurrentPreferences().ChartPanelSwitches = kChkAutoScroll;
    frmChartPan::Default();
    auto& chart = Open();
    EXPECT_FALSE(chart.scrX->isVisible());
    EXPECT_FALSE(chart.cmdPopPan->isVisible());
    chart.resize(60, 300);
    test::ProcessEvents();
    EXPECT_GE(chart.ScaleWidth(), 100);
    // The test never shows the panel itself; with cmdPopPan hidden, it is expected on screen along
    // with the chart.
    EXPECT_TRUE(frmChartPan::Default().isVisible());
}

TEST_F(ChartWindowTest, EscapeHidesBothWindowsAndUnloadingOneUnloadsTheOther) {
    auto& chart = Open();
    frmChartPan::Default().Show();
    // Switched on here so that finding it off afterwards proves that Escape stopped it.
    chart.Timer1->SetEnabled(true);
    TypeKey(chart, Qt::Key_Escape, QString());
    EXPECT_FALSE(chart.isVisible());
    EXPECT_FALSE(frmChartPan::Default().isVisible());
    EXPECT_FALSE(chart.Timer1->Enabled());

    // The hidden chart gets a new width, 10500, to follow through the unload: closing the panel
    // unloads the chart, which stores its placement, and the next opening takes the width from
    // there.
    chart.Move(900, 1200, 10500, 8000);
    frmChartPan::UnloadDefault();
    EXPECT_FALSE(frmChart::IsLoaded());
    EXPECT_EQ(OpenState(Screen::Chart), ScreenState::Unloaded);
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotChart].Width, 10500);

    Open();
    EXPECT_EQ(frmChart::Default().Width(), 10500);
    frmChart::UnloadDefault();
    EXPECT_FALSE(frmChartPan::IsLoaded());
}

TEST(QtChartCanvas, DirectPixelsAndThePainterDrawTheSameFigures) {
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct);
        QImage image(200, 100, QImage::Format_RGB32);
        {
            // The canvas has a block of its own so that it is gone, and done with the image,
            // before the pixels are read.
            QtChartCanvas canvas(image, Qt::black, direct);
            canvas.Clear();
            canvas.SetDrawColor(ChartColor::Console(14));
            // No fill is set yet, so this circle is only an outline: (70, 50) and (50, 30) lie on
            // it at radius 20, while its centre must stay black.
            canvas.Circle(50, 50, 20);
            canvas.Line(100, 10, 150, 10, ChartColor::Console(12));
            canvas.SetFillStyle(ChartFill::Solid);
            canvas.SetFillColor(ChartColor::Console(5));
            canvas.Circle(150, 60, 10);
            canvas.FilledRectangle(10, 80, 20, 90, ChartColor::Console(11));
            // The last pixel of the 200 by 100 image, to catch a bounds check that is off by one.
            canvas.Pixel(199, 99, kPlanetCentreColor);
        }
        EXPECT_EQ(image.pixelColor(70, 50), platform::ConsoleColor(14));
        EXPECT_EQ(image.pixelColor(50, 30), platform::ConsoleColor(14));
        EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(125, 10), platform::ConsoleColor(12));
        EXPECT_EQ(image.pixelColor(150, 60), platform::ConsoleColor(5));
        EXPECT_EQ(image.pixelColor(15, 85), platform::ConsoleColor(11));
        EXPECT_EQ(image.pixelColor(199, 99), QColor(254, 255, 255));
    }
}

TEST(QtChartCanvas, FiguresFarOutsideNeverReachThePainter) {
    QImage image(200, 100, QImage::Format_RGB32);
    QtChartCanvas canvas(image);
    canvas.Clear();
    canvas.SetDrawColor(ChartColor::Console(14));
    canvas.Circle(100000, 50, 10);
    canvas.Line(-90000, -90000, -80000, -70000);
    canvas.Text(5000, 5000, "far");
    // The image lies wholly inside this ring: its corners are about 112 pixels from the centre,
    // far short of the radius. The ring's bounding box does cover the image, so comparing boxes
    // alone would not leave it out.
    canvas.Circle(100, 50, 100000);  // a ring around the whole image
    EXPECT_EQ(canvas.PaintedFigures(), 0);
    canvas.Line(-90000, 50, 90000, 50);  // crosses: cut and drawn
    canvas.Circle(100, 50, 20);
    EXPECT_EQ(canvas.PaintedFigures(), 2);
}

// The chart's and the panel's close box, pressed while a handler lets
// events run (a screen's load), waits until that handler has returned: the
// windows it takes along stay loaded under the handler's feet.
TEST_F(ChartWindowTest, ItsAndThePanelsCloseBoxWaitForAHandlerThatLetsEventsRun) {
    // Functions and not references, because the windows are unloaded and loaded anew for each row,
    // and a reference kept from before would dangle.
    struct Row {
        const char* name;
        platform::Form& (*window)();
        bool (*loaded)();
    };
    const Row rows[] = {
        {"the chart", []() -> platform::Form& { return frmChart::Default(); }, &frmChart::IsLoaded},
        {"the panel", []() -> platform::Form& { return frmChartPan::Default(); }, &frmChartPan::IsLoaded},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open();
        frmChartPan::Default().Show();
        test::ProcessEvents();
        {
            // Stands for a handler that is still running; a close asked for during its lifetime
            // has to wait until the block ends.
            platform::HandlerEventsScope handler;
            row.window().close();
            test::ProcessEvents();
            EXPECT_TRUE(frmChart::IsLoaded());
            EXPECT_TRUE(frmChartPan::IsLoaded());
        }
        // The held-back close comes through the event loop after the scope has ended, so it is
        // waited for and not expected at once.
        EXPECT_TRUE(test::WaitFor([&] { return !row.loaded(); })) << "closed once the handler returned";
        frmChart::UnloadDefault();
        frmChartPan::UnloadDefault();
        test::ProcessEvents();
    }
}

}  // namespace
}  // namespace vk
