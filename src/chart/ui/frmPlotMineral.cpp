// The resource plot window.
#include "chart/ui/frmPlotMineral.h"

#include <QGridLayout>
#include <cctype>

#include "chart/resource_plot.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "platform/ansi_text.h"
#include "platform/escape_close.h"
#include "platform/message_box.h"
#include "platform/text_entry.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/window_placement.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk {

namespace {

// Gathers the choices for two separate plots kept in the chart's shared plot state. The ring
// plot's mode, source and thresholds are written there as soon as a button is clicked, so they
// stay even when the window is closed without OK. The data plot is read from the combo boxes and
// the step field only on OK, which computes the rings, then the circles, and unloads. Both
// computations get their planet records through ReadOwnPlanet.
constexpr int kHelpTopic = 84;

const char* const kChoices[] = {"Neutronium", "Duranium", "Tritanium", "Molybdenum", "Credits",
                                "Supplies",   "Colonists", "Natives",  "None"};

// Passed as a callback to both plot computations. A record index of zero or less means there is no
// record, and the result is then empty. Otherwise the record is read into the shared WorkPlanet2
// and returned as a copy, so each call replaces what WorkPlanet2 held. The id must be a valid
// index into the planet table.
std::optional<PlanetRecord> ReadOwnPlanet(std::int16_t id) {
    const auto index = CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex;
    if (index <= 0) return std::nullopt;
    ReadPlanetB(index);
    return CurrentRecords().WorkPlanet2;
}


platform::ComboBox* List(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* box = new platform::ComboBox(parent, name);
    for (const char* item : items) box->AddItem(QString::fromLatin1(item));
    // The first item is chosen at once so the box has a text to read; the list of items must
    // therefore not be empty.
    box->SetListIndex(0);
    return box;
}

}  // namespace

frmPlotMineral::frmPlotMineral() : FormClass(QStringLiteral("frmPlotMineral")) {
    using namespace platform;
    KeyPreview = true;
    CloseOnEscape(*this);  // as the close box: nothing computed
    SetCaption(QStringLiteral("Plot Minerals"));
    auto* grid = new QGridLayout(this);
    Panel3D1 = new Panel(this, QStringLiteral("Panel3D1"));
    Panel3D2 = new Panel(this, QStringLiteral("Panel3D2"));
    auto* rings = new QGridLayout(Panel3D1);
    // The control index counts from 1 and doubles as the plot mode, while kChoices counts from 0:
    // button 5 shows kChoices[4], "Credits", and selects mode 5.
    for (int i = 1; i <= 9; ++i) {
        auto* option = new OptionButton(Panel3D1, QStringLiteral("optE"), QString::fromLatin1(kChoices[i - 1]));
        optE.Add(i, option);
        rings->addWidget(option, i - 1, 0);
        connect(option, &OptionButton::Click, this, [this, i] { optE_Click(i); });
    }
    rings->addWidget(new Label(Panel3D1, QStringLiteral("Label1"), QStringLiteral("Trigger Levels")), 0, 1);
    // Box k sits in row k because row 0 of this column holds the heading. The captions stay empty
    // until DrawPlotLegend fills them.
    for (int k = 1; k <= 7; ++k) {
        auto* level = new CheckBox(Panel3D1, QStringLiteral("chkT"));
        chkT.Add(k, level);
        rings->addWidget(level, k, 1);
    }
    auto* sources = new QGridLayout(Panel3D2);
    optSurface = new OptionButton(Panel3D2, QStringLiteral("optSurface"), QStringLiteral("Surface"));
    optGround = new OptionButton(Panel3D2, QStringLiteral("optGround"), QStringLiteral("Ground"));
    optBoth = new OptionButton(Panel3D2, QStringLiteral("optBoth"), QStringLiteral("Both"));
    sources->addWidget(optSurface, 0, 0);
    sources->addWidget(optGround, 0, 1);
    sources->addWidget(optBoth, 0, 2);
    // The numbers 1, 2 and 3 are the same source codes that SourceShown returns and DrawPlotLegend
    // tests.
    connect(optSurface, &OptionButton::Click, this, [this] { SourceChosen(1); });
    connect(optGround, &OptionButton::Click, this, [this] { SourceChosen(2); });
    connect(optBoth, &OptionButton::Click, this, [this] { SourceChosen(3); });
    grid->addWidget(Panel3D1, 0, 0, 1, 2);
    grid->addWidget(Panel3D2, 1, 0, 1, 2);

    // The item texts are more than labels: the chosen one is passed to PlotControlsFor and
    // DataPlotCircles, so rewording an item changes what those functions receive.
    cbCharts = List(this, "cbCharts", {"Neutronium", "Duranium", "Tritanium", "Molybdanium", "Credits", "Supplies",
                                       "Colonists", "Natives", "Native type", "Native government", "Temperature"});
    cbSurfaceGround = List(this, "cbSurfaceGround", {"Surface", "Ground", "Both"});
    fieldIncrement = new TextBox(this, QStringLiteral("fieldIncrement"), QStringLiteral("50"));
    MarkNumberBox(*fieldIncrement);
    cbNative = List(this, "cbNative", {"Amorphous", "Amphibians", "Avians", "Bovinoids", "Ghipsoldals", "Humanoids",
                                       "Insects", "Reptilian", "Siliconoid"});
    cbNative->SetText(QStringLiteral("Amphibians"));
    cbGovernment = List(this, "cbGovernment", {"Anarchy", "Pre-Tribal", "Early-Tribal", "Tribal", "Feudal", "Monarchy",
                                               "Representative", "Participatory", "Unity"});
    int row = 2;
    const std::pair<const char*, QWidget*> rowsOfData[] = {
        {"", cbCharts}, {"Increment step", fieldIncrement}, {"Surf./Gr.", cbSurfaceGround},
        {"Native", cbNative}, {"Governm.", cbGovernment}};
    int labelNumber = 2;
    for (const auto& [caption, widget] : rowsOfData) {
        // An empty caption gets no label and uses up no label number, so the chart box stands
        // alone in row 2 and the other four rows carry Label2 to Label5. The buttons then land in
        // row 7.
        if (*caption)
            grid->addWidget(new Label(this, QStringLiteral("Label%1").arg(labelNumber++), QString::fromLatin1(caption)), row, 0);
        grid->addWidget(widget, row++, 1);
    }
    cmdOK = new CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdHelp = new CommandButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    grid->addWidget(cmdOK, row, 0);
    grid->addWidget(cmdHelp, row, 1);
    connect(cmdOK, &QPushButton::clicked, this, &frmPlotMineral::cmdOK_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmPlotMineral::cmdHelp_Click);
    // Connected only after the boxes are filled, so choosing the first item above does not run the
    // handler. A single pick may raise both signals; running the handler twice does no harm, as it
    // only derives the enabled states from the current text.
    connect(cbCharts, &ComboBox::Change, this, &frmPlotMineral::cbCharts_Change);
    connect(cbCharts, &ComboBox::Click, this, &frmPlotMineral::cbCharts_Change);
}

void frmPlotMineral::Form_Load() {
    auto& plot = CurrentChart().plot;
    // Zero means no mode has been stored yet; it is replaced before the legend is drawn from it.
    if (plot.PlotMode == 0) plot.PlotMode = kPlotNone;
    DrawPlotLegend(plot.PlotMode);
    // Called by hand because no signal has yet set the enabled states for the item chosen in the
    // constructor.
    cbCharts_Change();
    if (frmChartPan::IsLoaded()) {
        const auto& panel = frmChartPan::Default();
        // The window goes to the side with more room. On a screen 15000 twips wide, a panel at
        // 6000 that is 3000 wide puts it at 9000; a panel at 9000 with a window 10000 wide would
        // give -1000, which is held at 0.
        const bool leftHalf = panel.Left() < ScreenSizeTwips().width / 2;
        Move(leftHalf ? panel.Left() + panel.Width() : std::max(0, panel.Left() - Width()), panel.Top());
    }
}

void frmPlotMineral::Form_Activate() { Shell().WindowActivatedFlag = 1; }

bool frmPlotMineral::Form_KeyPress(int& keyAscii) {
    const int key = LowerCaseKey(keyAscii);
    if (key == 'h') {
        keyAscii = 0;
        cmdHelp->Press();
    } else if (key == 'o') {
        keyAscii = 0;
        cmdOK->Press();
    } else {
        return false;
    }
    return true;
}

// Brings the buttons, the legend texts and the stored plot state into line with one mode. It runs
// on load with the stored mode and on each click of a mode button.
void frmPlotMineral::DrawPlotLegend(std::int16_t mode) {
    // Option buttons set here by code do not count as the player's choice.
    legendBusy_ = true;
    auto& plot = CurrentChart().plot;
    if (mode >= 1 && mode <= 8) {
        for (int k = 1; k <= 7; ++k)
            if (plot.PlotThresholds[static_cast<std::size_t>(k)] > 0) chkT(k).SetValue(1);
        optE(mode).SetValue(true);
    }
    // A source never chosen (0) counts as "Surface".
    if (plot.PlotSource == 2) optGround->SetValue(true);
    else if (plot.PlotSource == 3) optBoth->SetValue(true);
    else optSurface->SetValue(true);
    const auto levels = PlotLevelsFor(mode);
    // A mode without levels leaves the stored thresholds as they were, and the captions below
    // become empty.
    if (levels) plot.PlotThresholds = levels->thresholds;
    // Modes 5 to 8, Credits to Natives, can only use the surface. A stored source of 3 is
    // therefore turned into 1 when mode 5 is chosen, and it stays 1 on going back to mode 1.
    const bool surfaceOnly = mode >= 5 && mode <= 8;
    if (surfaceOnly) optSurface->SetValue(true);
    optGround->setEnabled(!surfaceOnly);
    optBoth->setEnabled(!surfaceOnly);
    plot.PlotMode = mode;
    // The rings use the source the window shows chosen.
    plot.PlotSource = SourceShown();
    for (int k = 1; k <= 7; ++k) {
        const auto text = levels ? PlotLegendText(levels->thresholds[static_cast<std::size_t>(k)], levels->unit) : std::string();
        chkT(k).SetCaption(QString::fromStdString(text));
    }
    legendBusy_ = false;
}

void frmPlotMineral::optE_Click(int index) {
    // Without this return, setting the mode button inside DrawPlotLegend could start the legend
    // again from within itself.
    if (legendBusy_) return;
    DrawPlotLegend(static_cast<std::int16_t>(index));
}

// Surface is also the answer when no source button is on, which matches how DrawPlotLegend treats
// a stored 0.
std::int16_t frmPlotMineral::SourceShown() const {
    if (optGround->Value()) return 2;
    if (optBoth->Value()) return 3;
    return 1;
}

// The source buttons are what sets the mineral source of the rings.
void frmPlotMineral::SourceChosen(std::int16_t source) {
    // While the legend is being drawn the source is not taken from single button changes;
    // DrawPlotLegend stores the final one itself.
    if (legendBusy_) return;
    CurrentChart().plot.PlotSource = source;
}

void frmPlotMineral::ComputePlotValues() {
    auto& plot = CurrentChart().plot;
    // The qualifier is needed because the member function of the same name hides the free function
    // that does the work.
    vk::ComputePlotValues(plot, CurrentRaceTables().planets, CurrentPlayer(), ReadOwnPlanet);
    const auto caption = PlotCaption(plot.PlotMode);
    if (caption && frmChartPan::IsLoaded()) frmChartPan::Default().lblPlot->SetCaption(QString::fromStdString(*caption));
}

std::int16_t frmPlotMineral::calculateRadius(std::int32_t value, std::int32_t step) { return CalculateRadius(value, step); }

bool frmPlotMineral::displayChartData() {
    const auto step = ReadPlotStep(platform::ToAnsi(fieldIncrement->Text()));
    if (!step.error.empty()) {
        // An unusable step also removes the circles of an earlier plot, so none remain that do not
        // belong to the current input.
        CurrentChart().plot.dataPlot.clear();
        platform::MsgBox(QString::fromStdString(step.error), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         Caption());
        return false;
    }
    CurrentChart().plot.dataPlot = DataPlotCircles(CurrentRaceTables().planets, CurrentPlayer(), platform::ToAnsi(cbCharts->Text()),
                                                   platform::ToAnsi(cbSurfaceGround->Text()), step.step, ReadOwnPlanet);
    // Nothing is drawn here; the flag only records that the chart needs a redraw.
    Shell().ChartRedrawPending = 1;
    return true;
}

void frmPlotMineral::cmdOK_Click() {
    // The rings come first and do not depend on the increment step, so a refused step does not
    // stop them. The window closes in either case.
    ComputePlotValues();
    displayChartData();
    Unload();
}

void frmPlotMineral::cmdHelp_Click() {
    ShowHelpContents(kHelpTopic);
}

void frmPlotMineral::cbCharts_Change() {
    const auto states = PlotControlsFor(platform::ToAnsi(cbCharts->Text()));
    cbSurfaceGround->setEnabled(states.source);
    fieldIncrement->setEnabled(states.step);
    cbNative->setEnabled(states.native);
    cbGovernment->setEnabled(states.government);
}

}  // namespace vk
