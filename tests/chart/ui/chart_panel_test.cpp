// The chart's panel, selection and jumps over a loaded fixture race: clicks
// select or offer the picker, the panel describes and steers, its switches
// survive, the jumps make their object current and open its screen, the
// resource plot draws its rings and circles, and the panel opened again after
// its text size was raised in the options comes up whole.
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "chart/resource_plot.h"
#include "chart/ui/chart_fixture.h"
#include "messages/ui/frmNote.h"
#include "shell/ui/frmColor.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/window_placement.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "support/ui/layout_checks.h"
#include "support/ui/window_visits.h"

namespace vk {
namespace {

using test::ChartWindowTest;
using test::TypeKey;

class ChartPanelTest : public ChartWindowTest {
protected:
    frmChartPan& OpenBoth() {
        Open();
        auto& panel = frmChartPan::Default();
        panel.Show();
        test::ProcessEvents();
        return panel;
    }
};

TEST_F(ChartPanelTest, ALeftClickSelectsThePlanetAndThePanelDescribesIt) {
    auto& panel = OpenBoth();
    const auto p30 = fixture_.planetPosition(30);
    ClickAt(p30.X + 3, p30.Y + 2);
    const auto& view = CurrentChart().view;
    EXPECT_EQ(view.SelectedPlanetId, 30);
    EXPECT_EQ(view.CursorX, p30.X);
    EXPECT_EQ(view.CursorY, p30.Y);
    EXPECT_EQ(panel.lblClass->Caption(), " Planet");
    EXPECT_EQ(panel.lblID->Caption(), " ID  30");
    EXPECT_TRUE(panel.cmdPlanet->isVisibleTo(&panel));
    EXPECT_EQ(panel.cmdScan->Caption(), "Minerals");

    // Clicking into empty space describes space.
    ClickAt(3900, 3900);
    EXPECT_EQ(panel.lblOBJ->Caption(), "Space. . .");
    EXPECT_EQ(view.SelectedPlanetId, 0);
}

TEST_F(ChartPanelTest, TwoObjectsNearTheClickOfferThePickerWithItsLines) {
    OpenBoth();
    // Ship 5 stands on planet 10: two hits.
    const auto p10 = fixture_.planetPosition(10);
    QStringList lines;
    QObject context;
    platform::PressWhenShown(QStringLiteral("frmPickOBJ"), QStringLiteral("cmdOK"));
    ClickAt(p10.X, p10.Y);
    EXPECT_FALSE(frmPickOBJ::IsLoaded());
    // The first line is the planet.
    EXPECT_EQ(CurrentChart().view.SelectedPlanetId, 10);
    EXPECT_EQ(CurrentChart().view.SelectedShipId, 0);

    platform::CancelAutoPress();
    bool picked = false;
    test::WhenShown<frmPickOBJ>([&picked](frmPickOBJ& picker) {
        EXPECT_EQ(picker.Caption(), "Map Objects");
        EXPECT_TRUE(picker.lstOBJ->List(0).startsWith("p010  "));
        EXPECT_EQ(picker.lstOBJ->List(1), "s005  SHIP 5              ");
        // The player picks the line once the window is up: its activation fills the list.
        ASSERT_TRUE(test::ActivateWindow(picker));
        picker.lstOBJ->SetListIndex(1);
        TypeKey(picker, Qt::Key_O, "o");
        picked = true;
    });
    ClickAt(p10.X, p10.Y);
    EXPECT_TRUE(picked);
    EXPECT_EQ(CurrentChart().view.SelectedShipId, 5);
    EXPECT_EQ(CurrentChart().view.SelectedPlanetId, 0);
}

TEST_F(ChartPanelTest, RightClickOnAnOwnShipOpensTheShipScreenAfterWritingTheCurrentOne) {
    OpenBoth().chkRMC->SetValue(0);
    ASSERT_EQ(CurrentPreferences().RightClickCentreOption, 0);
    auto& records = CurrentRecords();
    // Ship 7 is current with a changed warp.
    ClickAt(1500, 1500, 2);
    ASSERT_EQ(records.CurrentShipId, 7);
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Open);
    EXPECT_TRUE(frmShip::Default().isVisible());
    records.WorkShip.Warp = 9;
    ClickAt(1600, 1400, 2);
    EXPECT_EQ(records.CurrentShipId, 120);
    EXPECT_EQ(records.WorkShip.Id, 120);
    ReadShip2(CurrentRaceTables().ships[7].RecordIndex);
    EXPECT_EQ(records.WorkShip2.Warp, 9);
}

TEST_F(ChartPanelTest, PlanetAndStarbaseJumpsMakeThePlanetCurrentAndWriteThePreviousOne) {
    auto& panel = OpenBoth();
    auto& records = CurrentRecords();
    auto& view = CurrentChart().view;
    const auto p20 = fixture_.planetPosition(20);
    const auto p30 = fixture_.planetPosition(30);
    view.CursorX = p30.X;
    view.CursorY = p30.Y;
    panel.cmdPlanet->Press();
    ASSERT_EQ(records.CurrentPlanetId, 30);
    EXPECT_EQ(records.WorkPlanet.Id, 30);
    EXPECT_TRUE(frmPlanet::Default().isVisible());
    EXPECT_EQ(frmPlanet::Default().vsbPlanet->Value(), 30);
    EXPECT_EQ(frmPlanet::Default().lblID->Caption(), "#  30");
    records.WorkPlanet.ColonistTax = 7;

    view.CursorX = p20.X;
    view.CursorY = p20.Y;
    panel.cmdSBase->Press();
    EXPECT_EQ(records.CurrentPlanetId, 20);
    EXPECT_EQ(records.WorkBase.Id, 20);
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Open);
    EXPECT_TRUE(frmSbase::Default().isVisible());
    EXPECT_EQ(frmSbase::Default().lblID->Caption(), "#  20");  // the screen shows the base
    ReadPlanetB(CurrentRaceTables().planets[30].PlanetRecordIndex);
    EXPECT_EQ(records.WorkPlanet2.ColonistTax, 7);

    // A foreign planet is not opened.
    const auto p40 = fixture_.planetPosition(40);
    view.CursorX = p40.X;
    view.CursorY = p40.Y;
    view.SelectedPlanetId = 40;
    panel.cmdPlanet->Press();
    EXPECT_EQ(records.CurrentPlanetId, 20);
}

TEST_F(ChartPanelTest, PanelKeysZoomCentringRingsAndNextShip) {
    auto& panel = OpenBoth();
    auto& chart = CurrentChart();
    panel.cbZoom->SetText(QStringLiteral("4.00"));
    EXPECT_EQ(chart.view.Zoom, 16);
    EXPECT_EQ(frmChart::Default().scrX->singleStep(), 8);
    panel.cbZoom->SetText(QStringLiteral("0.25"));
    EXPECT_EQ(chart.view.Zoom, 1);
    panel.cbZoom->SetText(QStringLiteral("7"));
    EXPECT_EQ(chart.view.Zoom, 1);

    chart.view.CursorX = 1500;
    chart.view.CursorY = 1500;
    TypeKey(panel, Qt::Key_C, "c");
    EXPECT_EQ(ChartCentreX(), 1504);
    EXPECT_EQ(ChartCentreY(), 1500);

    const int before = panel.chkWayPoint->Value();
    TypeKey(panel, Qt::Key_W, "W");
    EXPECT_NE(panel.chkWayPoint->Value(), before);

    for (std::int16_t k = 1; k <= 6; ++k) {
        chart.view.CursorX = 1000 + 100 * k;
        panel.cmdHYP->Press();
    }
    EXPECT_EQ(chart.rings.HyperCircleX, (std::array<std::int16_t, 5>{1600, 1500, 1400, 1300, 1200}));
    chart.marks.MarkAX = 5;
    TypeKey(panel, Qt::Key_Comma, ",");
    EXPECT_EQ(chart.rings.HyperCircleX[0], 0);
    EXPECT_EQ(chart.marks.MarkAX, 0);

    TypeKey(panel, Qt::Key_G, "G");
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(frmChart::Default().isVisible());
    EXPECT_EQ(OpenState(Screen::Chart), ScreenState::Hidden);
}

// The player types into the zoom box: a listed zoom typed takes effect,
// other text stays in the box and leaves the zoom as it was.
TEST_F(ChartPanelTest, TextTypedIntoTheZoomBoxSetsTheZoom) {
    auto& panel = OpenBoth();
    struct Typed {
        const char* text;
        std::int32_t zoom;
        int step;  // of the chart's scroll bars
    };
    const Typed cases[] = {{"2.00", 8, 104}, {"3.5", 4, 152}, {"0.50", 2, 176}};
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.text);
        panel.cbZoom->SetText(QStringLiteral("1.00"));
        ASSERT_EQ(CurrentChart().view.Zoom, 4);
        panel.cbZoom->setFocus();
        test::PressKey(panel, Qt::Key_A, Qt::ControlModifier);  // the box's text chosen, to be typed over
        for (const char* typed = c.text; *typed; ++typed) test::TypeChar(panel, *typed);
        EXPECT_EQ(panel.cbZoom->Text().toStdString(), c.text);
        EXPECT_EQ(CurrentChart().view.Zoom, c.zoom);
        EXPECT_EQ(frmChart::Default().scrX->singleStep(), c.step);
    }
}

TEST_F(ChartPanelTest, ThePaletteMarksTheSelectedPlanetWithAColour) {
    auto& panel = OpenBoth();
    CurrentChart().view.SelectedPlanetId = 30;
    panel.cmdColor->Press();
    ASSERT_TRUE(frmColor::IsLoaded());
    EXPECT_EQ(frmColor::Default().Tag, kPaletteForChartPanel);
    Shell().Dialog.PickedId = 12;  // as the palette hands a colour over
    panel.cmdSetColor->Press();
    EXPECT_EQ(CurrentRaceColors().PlanetColors[30], 12);
    Shell().Dialog.PickedId = 16;  // outside the palette: ignored
    panel.cmdSetColor->Press();
    EXPECT_EQ(CurrentRaceColors().PlanetColors[30], 12);
    frmColor::UnloadDefault();
}

TEST_F(ChartPanelTest, DefaultSizeEndsAtTheMinimumAndThePickerSitsBesideThePanel) {
    auto& panel = OpenBoth();
    panel.cmdNorm->Press();
    test::ProcessEvents();
    EXPECT_EQ(panel.Width(), 5250);
    EXPECT_EQ(panel.Height(), 4800);
    EXPECT_EQ(panel.Caption(), "Star Chart Control Panel");

    panel.Move(300, 600);
    auto& right = frmPickOBJ::Default();
    EXPECT_EQ(right.Left(), panel.Left() + panel.Width());
    EXPECT_EQ(right.Top(), panel.Top());
    right.Unload();
    test::ProcessEvents();
    const int screen = ScreenSizeTwips().width;
    panel.Move(screen - panel.Width(), 600);
    auto& left = frmPickOBJ::Default();
    EXPECT_EQ(left.Left(), panel.Left() - left.Width());
}

TEST_F(ChartPanelTest, ObjectsChosenElsewhereAreTakenOverAndDescribed) {
    auto& panel = OpenBoth();
    Shell().Dialog.PickedId = 300;
    Shell().Dialog.DialogNumber = 1;
    panel.cmdFindRefresh->Press();
    EXPECT_EQ(CurrentChart().view.SelectedShipId, 300);
    EXPECT_EQ(ChartCentreX(), 1700);
    EXPECT_EQ(CurrentChart().view.CursorY, 1800);
    EXPECT_EQ(panel.lblClass->Caption(), " Enemy Ship");
    EXPECT_EQ(panel.lblSpeed->Caption(), " Warp:  5");
}

TEST_F(ChartPanelTest, SwitchesSurviveUnloadingAndTheNextRace) {
    auto& panel = OpenBoth();
    panel.chkGrid->SetValue(1);
    panel.chkMine->SetValue(0);
    panel.chkOntop->SetValue(0);
    panel.chkHYP->SetValue(1);
    frmChartPan::UnloadDefault();
    test::ProcessEvents();
    EXPECT_FALSE(frmChart::IsLoaded());
    const auto bits = CurrentPreferences().ChartPanelSwitches;
    EXPECT_EQ(bits, kChkGrid | kChkHYP | 128);

    // Saved with the race's preferences and read back for the next race.
    Preferences next;
    ReadPreferenceBytes(next, PackPreferences(CurrentPreferences()));
    CurrentPreferences() = next;
    auto& again = frmChartPan::Default();
    EXPECT_EQ(again.chkGrid->Value(), 1);
    EXPECT_EQ(again.chkHYP->Value(), 1);
    EXPECT_EQ(again.chkMine->Value(), 0);
    EXPECT_EQ(again.chkOntop->Value(), 0);
    EXPECT_EQ(again.Layers().grid, true);
}

TEST_F(ChartPanelTest, ResourcePlotRingsAndDataCircles) {
    auto& panel = OpenBoth();
    auto& plot = frmPlotMineral::Default();
    EXPECT_EQ(CurrentChart().plot.PlotMode, kPlotNone);
    EXPECT_EQ(plot.chkT(1).Caption(), "");
    plot.optE(7).SetValue(true);
    EXPECT_EQ(plot.chkT(2).Caption(), " 50 clans");
    EXPECT_FALSE(plot.optGround->isEnabled());
    plot.cbCharts->SetText(QStringLiteral("Colonists"));
    plot.fieldIncrement->SetText(QStringLiteral("100"));
    plot.cmdOK->Press();
    const auto& state = CurrentChart().plot;
    EXPECT_EQ(state.PlotMode, 7);
    EXPECT_EQ(state.PlotValue[30], 1000);
    EXPECT_EQ(panel.lblPlot->Caption(), "Colonists");
    ASSERT_EQ(state.dataPlot.size(), 3u);
    EXPECT_EQ(state.dataPlot[0].radius, 10);

    // A step below 1 plots nothing and says why.
    test::ScriptedMsgBox box({platform::MsgAnswer::Ok});
    auto& second = frmPlotMineral::Default();
    second.fieldIncrement->SetText(QStringLiteral("0"));
    second.cmdOK->Press();
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_TRUE(CurrentChart().plot.dataPlot.empty());

    // The source buttons set the mineral source.
    auto& third = frmPlotMineral::Default();
    third.optE(1).SetValue(true);
    third.optGround->SetValue(true);
    EXPECT_EQ(CurrentChart().plot.PlotSource, 2);
}

// With planet 10 selected and ship 5 on it made the panel's ship ("s"), the
// notes key opens the planet's note and the ship's note.
TEST_F(ChartPanelTest, TheNotesKeyOpensTheSelectedPlanetsAndShipsNotes) {
    auto& panel = OpenBoth();
    const auto p10 = fixture_.planetPosition(10);
    platform::PressWhenShown(QStringLiteral("frmPickOBJ"), QStringLiteral("cmdOK"));  // the planet's line
    ClickAt(p10.X, p10.Y);
    platform::CancelAutoPress();
    TypeKey(panel, Qt::Key_S, QStringLiteral("s"));
    const auto& view = CurrentChart().view;
    ASSERT_EQ(view.SelectedPlanetId, 10);
    ASSERT_EQ(view.SelectedShipId, 5);
    ASSERT_EQ(OpenState(Screen::PlanetNote), ScreenState::Unloaded);
    ASSERT_EQ(OpenState(Screen::ShipNote), ScreenState::Unloaded);

    TypeKey(panel, Qt::Key_Apostrophe, QStringLiteral("'"));
    EXPECT_EQ(OpenState(Screen::PlanetNote), ScreenState::Open);
    EXPECT_EQ(OpenState(Screen::ShipNote), ScreenState::Open);
    ASSERT_TRUE(frmNote::IsLoaded());
    ASSERT_TRUE(frmNoteS::IsLoaded());
    EXPECT_TRUE(frmNote::Default().isVisible());
    EXPECT_EQ(frmNote::Default().PlanetId, 10);
    EXPECT_TRUE(frmNoteS::Default().isVisible());
    EXPECT_EQ(frmNoteS::Default().ShipId, 5);
    frmNote::UnloadDefault();
    frmNoteS::UnloadDefault();
}

// The panel's hover tips: the one-line help texts, stored in the tags at
// load, show as tips, but the clear-rings button keeps its own tip.
TEST_F(ChartPanelTest, HoverTipsAreTheHelpTextsButTheClearRingsButtonKeepsItsOwn) {
    auto& panel = OpenBoth();
    EXPECT_EQ(panel.cmdHYPCLEAR->toolTip().toStdString(), "Remove hyper drive circle.");
    EXPECT_EQ(panel.cmdHYPCLEAR->Tag.toStdString(), "Clear all hyper circles");
    const std::pair<const char*, const char*> tips[] = {
        {"cmdSurvey", "Planetary mineral survey"},
        {"cmdSBase", "Go to starbase at this location"},
        {"cmdFact", "Build factories, mines and defense"},
        {"cmdHYP", "Draw 350 LY hyper circle around current object"},
        {"cmdShip", "Go to starship at this location that you own"},
        {"cmdScan", "Visual ship scan"},
        {"cmdColor", "Mark planet with a color"},
        {"cmdUp", "Next ship at this point"},
        {"cmdCenter", "Center map on current object"},
        {"chkWayPoint", "Show waypoints of all ships"},
        {"chkMine", "Show mine fields"},
        {"chkION", "Show ion storms"},
        {"chkBoom", "Show ship explosions"},
        {"chkGrid", "Show grid lines"},
        {"chkHYP", "Show hyper jump lines for ships with a friendly code of HYP"},
        {"cmdFind", "Find object"},
        {"cmdNorm", "Adjust panel size to default size"},
        {"chkOntop", "Control panel is always on top of starchart"},
        {"chkRMC", "Right mouse click centers map"},
        {"chkAutoScroll", "Toggle between auto scroll and scroll bars"},
    };
    for (const auto& [name, text] : tips) {
        auto* widget = panel.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->toolTip().toStdString(), text) << name;
        auto* control = dynamic_cast<platform::Control*>(widget);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->Tag.toStdString(), text) << name;
    }
}

// The options' text-size bar of the panel ("Starchart Control").
constexpr int kChartPanelTextBar = 4;

// The player's path to a Large panel: the chart opened from the race window
// ("c"), worked in and closed (Escape) at the normal text size, the
// options opened from the race window ("i"), the "Starchart Control" bar's
// right arrow clicked up to Large while the chart is closed (the options
// then re-lay nothing out), the options closed (Escape) and the chart
// opened again: the panel comes up whole at the larger text.
TEST_F(ChartPanelTest, OpenedAgainAfterItsTextSizeWasSetToLargeInTheOptionsItComesUpWhole) {
    frmRace& race = frmRace::Default();
    race.Show();
    const auto openChart = [&] {
        TypeKey(race, Qt::Key_C, QStringLiteral("c"));
        frmChartPan& panel = frmChartPan::Default();
        test::ActivateWindow(panel);
        // Its growth to its captions has ended, as it has by the player's next
        // step: a look still pending would re-lay out the panel opened again.
        EXPECT_TRUE(test::WaitFor([&] { return !panel.GrowCheckPending(); }));
        return &panel;
    };
    frmChartPan* panel = openChart();
    EXPECT_EQ(test::Lines(test::LayoutFaults(*panel)), "") << "at the normal text size";
    const double normalFont = panel->cmdCenter->font().pointSizeF();
    test::PressKey(*panel, Qt::Key_Escape);
    ASSERT_FALSE(panel->isVisible());

    TypeKey(race, Qt::Key_I, QStringLiteral("i"));
    frmOptions& options = frmOptions::Default();
    platform::HScrollBar& bar = options.hsbText(kChartPanelTextBar);
    QStyleOptionSlider arrows;
    arrows.initFrom(&bar);
    const QPoint rightArrow =
        bar.style()->subControlRect(QStyle::CC_ScrollBar, &arrows, QStyle::SC_ScrollBarAddLine, &bar).center();
    for (int click = 0; click < 20 && bar.Value() < test::kLargeTextSize; ++click)
        QTest::mouseClick(&bar, Qt::LeftButton, {}, rightArrow);
    ASSERT_EQ(CurrentPreferences().WindowScalePercents[kChartPanelTextBar + 1], test::kLargeTextSize);
    test::PressKey(options, Qt::Key_Escape);
    ASSERT_FALSE(frmOptions::IsLoaded());

    panel = openChart();
    EXPECT_GT(panel->cmdCenter->font().pointSizeF(), normalFont);
    EXPECT_EQ(test::Lines(test::LayoutFaults(*panel)), "") << "at Large, set while the chart was closed";
}

}  // namespace
}  // namespace vk
