/*
 * Builds the planet screen, shows the current planet's working record on it and turns clicks and
 * keys into orders on that record. The figures are worked out elsewhere: helper functions fill a
 * PlanetScreenView, and ShowView applies only the fields set in it, so a small view refreshes a
 * small part of the window. An order changes the record first, then goes through CommitShown, and
 * then lets the other open windows follow. Records, race tables, preferences and the scan point
 * are shared with other screens. An open ship build order holds its own copy of the money, so code
 * that changes or shows money has to take it into account.
 */
#include "planets/ui/frmPlanet.h"

#include <QApplication>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "chart/ui/chart_ops.h"
#include "chart/ui/qt_chart_canvas.h"
#include "messages/ui/message_ops.h"
#include "planets/planet_rules.h"
#include "planets/planet_selection.h"
#include "planets/supply_sales.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/fit.h"
#include "platform/list_lines.h"
#include "platform/main_loop_queue.h"
#include "platform/message_box.h"
#include "platform/units.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/shell_ops.h"
#include "ships/ship_orders.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "store/contacts.h"
#include "tools/ui/tool_ops.h"

namespace vk {

namespace {

using platform::CommandButton;

constexpr int kHelpTopic = 12;
constexpr int kMinimumWidth = 8000;   // twips
constexpr int kMinimumHeight = 8835;  // twips
// Width of each of the five frames. The layout step reads the scaled width back from frPopulation
// and relies on all five being equally wide.
constexpr int kFrameWidth = 364;      // pixels at 100 % text size
// Has to follow the frames' geometry: frButtons starts at 492 and is 132 high, which gives 624,
// and the layout step adds 2 pixels below it. A taller frame needs a new value here, because
// TextFactor caps the text size by it.
constexpr int kDesignColumnHeight = 626;  // the column of frames at 100 %, pixels
// The map at the default size and 100 %, the default width taken as the
// client width: less the column and a pixel on each side.
constexpr int kDesignMapWidth = kMinimumWidth / platform::kTwipsPerPixel - kFrameWidth - 2;
// StepBar checks against the same two limits that BuildTitle gives the scroll bar.
constexpr int kBarTop = 501;          // vsbPlanet: 501 at the top, 0 at the bottom
constexpr int kBarBottom = 0;
constexpr int kScanSound = 14;
constexpr int kSaleSound = 14;
constexpr int kChartSound = 4;
constexpr int kWindowSound = 2;

const char* const kMineralDetectNote =
    "The data that is normmaly displayed under this button can now be found on the planet form.\r\n"
    "for the moment the button will be visible untill it can be savely removed from the form.";

// These shortcuts look the shared state up on each call and keep nothing. After a switch of planet
// within a handler, Current() and Work() therefore already speak of the new planet.
RecordState& Records() { return CurrentRecords(); }
RaceTables& Tables() { return CurrentRaceTables(); }
std::int16_t Current() { return Records().CurrentPlanetId; }
PlanetRecord& Work() { return Records().WorkPlanet; }

// An id that is not a planet's falls back to entry 0, so the index stays inside the table. Callers
// get a usable reference either way and test its fields, such as BaseRecordIndex, themselves.
const PlanetEntry& EntryOf(std::int16_t id) { return Tables().planets[static_cast<std::size_t>(IsPlanetId(id) ? id : 0)]; }

// The current planet's supplies sold since the race was loaded.
std::int32_t& SuppliesSoldHere() { return Tables().planets[static_cast<std::size_t>(IsPlanetId(Current()) ? Current() : 0)].SuppliesSold; }

bool BuildOrderOpen() { return IsOpen(Screen::BuildOrder); }

// While the ship build order window is open its workspace holds the
// planet's true money; a sale of all supplies is added there as well.
std::int32_t* OpenOrderMoney() {
    // A null result means that no build order is open on this planet and the working record's
    // Megacredits count alone. Otherwise the pointer leads into the live workspace, so a write
    // through it changes the order's money at once.
    BuildWorkspace& workspace = CurrentShipBuildOrder().workspace();
    return BuildOrderOpen() && workspace.planetId == Current() ? &workspace.Megacredits : nullptr;
}

QColor ColourOf(ChartColor colour) { return QtChartCanvas::ToQColor(colour); }

// A label that shows a value or a caption; the window's own texts carry no
// access letters, and texts from files come through PlainCaption.
platform::Label* MakeLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h = 16) {
    // The parent widget owns the label, so nothing here deletes it. Positions are pixels at 100 %
    // text size; the constructor records them once all controls exist, and later layouts scale
    // from that record.
    auto* label = new platform::Label(parent, name, caption);
    label->setGeometry(x, y, w, h);
    return label;
}

// The default size suits the single-letter buttons, which stand 30 pixels apart (6, 36, 66 and so
// on). A null tip leaves the button without a tooltip.
CommandButton* MakeButton(QWidget* parent, const char* name, const char* caption, const char* tip, int x, int y,
                          int w = 28, int h = 26) {
    auto* button = new CommandButton(parent, name, caption);
    if (tip) button->setToolTip(tip);
    button->setGeometry(x, y, w, h);
    return button;
}

// A field that is not set leaves the widget as it is. Partial views depend on this: an unset
// visible or enabled must not hide or disable anything.
template <class Widget>
void ApplyCommon(Widget& widget, const ControlState& state) {
    if (state.toolTip) widget.setToolTip(platform::PlainToolTip(*state.toolTip));
    if (state.foreColour) platform::SetForeColor(widget, ColourOf(*state.foreColour));
    if (state.visible) widget.setVisible(*state.visible);
    if (state.enabled) widget.setEnabled(*state.enabled);
}

// A value label: its text shown as it is.
void Apply(platform::Label& label, const ControlState& state) {
    if (state.caption) label.SetCaption(platform::PlainCaption(*state.caption));
    ApplyCommon(label, state);
}

// A button or frame: its caption may carry an access letter.
template <class Captioned>
void ApplyCaptioned(Captioned& control, const ControlState& state) {
    if (state.caption) control.SetCaption(platform::FromAnsi(*state.caption));
    ApplyCommon(control, state);
}

}  // namespace

// The order matters. ConnectHandlers uses the pointers that BuildControls fills, and design_ has
// to record the finished geometry before anything scales or moves it.
frmPlanet::frmPlanet()
    : PlacedScreen({.name = "frmPlanet", .slot = kSlotPlanet, .screen = Screen::Planet, .scaleIndex = 3,
                    .defaultWidth = kMinimumWidth, .defaultHeight = kMinimumHeight}) {
    SetCaption("Planets");
    KeyPreview = true;
    BuildControls();
    ConnectHandlers();
    design_.Record(*this);
}

// --- controls -----------------------------------------------------------------------

void frmPlanet::BuildControls() {
    // The base's size buttons follow this window's own rules.
    QObject::disconnect(cmdNorm, nullptr, this, nullptr);
    // Only connections whose receiver is this form are dropped. ConnectHandlers ties both buttons
    // to this class's handlers afterwards; without the two disconnects a handler connected by the
    // base would run as well.
    QObject::disconnect(cmdResize, nullptr, this, nullptr);
    lblName = MakeLabel(this, "lblName", "", 4, 2, 300, 18);
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    // Just below the name label: 2 for its top, 18 for its height and 2 for the gap make 22. The
    // layout step works out the same top from the label's scaled height.
    PicMap->move(0, 22);
    PicMap->SetBackColor(platform::ConsoleColor(0));
    PicMap->setFocusPolicy(Qt::StrongFocus);
    Tips1->setVisible(false);  // the popup-help switch; it takes no room
    BuildTitle();
    BuildStructures();
    BuildResources();
    BuildPopulation();
    BuildButtons();
}

void frmPlanet::BuildTitle() {
    frImageButtons = new platform::Frame(this, "frImageButtons");
    // The frames are stacked with gaps of 2 pixels: 0 + 104 + 2 = 106 for the structures, then
    // 202, 314 and 492. If one height changes, the frames below it and kDesignColumnHeight have to
    // change with it.
    frImageButtons->setGeometry(0, 0, kFrameWidth, 104);
    QWidget* f = frImageButtons;
    cmdClose = MakeButton(f, "cmdClose", "X", "Goodbye", 6, 10);
    // The base class made this button. It gets the frame as its parent so that it is hidden, shown
    // and moved together with the frame during a layout.
    cmdNorm->setParent(f);
    cmdNorm->SetCaption(QStringLiteral("A"));
    cmdNorm->setToolTip("Adjust window size to default size");
    cmdNorm->setGeometry(36, 10, 28, 26);
    cmdHelp = MakeButton(f, "cmdHelp", "?", "Help", 66, 10);
    cmdChart = MakeButton(f, "cmdChart", "Z", "Show planet on main starchart", 96, 10);
    cmdFind = MakeButton(f, "cmdFind", "*", "Find object", 126, 10);
    cmdNote = MakeButton(f, "cmdNote", "'", "Planet note", 156, 10);
    cmdSurvey = MakeButton(f, "cmdSurvey", "Q", "Mining report", 186, 10);
    cmdB = MakeButton(f, "cmdB", "K", "Build mines and factories", 216, 10);
    cmdS = MakeButton(f, "cmdS", "S", "Select ship / Goto ship in orbit.", 246, 10);
    cmdBase = MakeButton(f, "cmdBase", "B", "Go to starbase in orbit", 276, 10);
    imgPlanet = new platform::Image(f, "imgPlanet");
    imgPlanet->setGeometry(6, 40, 60, 60);
    imgPlanet->SetStretch(true);
    lblID = MakeLabel(f, "lblID", "", 72, 42, 80);
    ledNOTE = new platform::Shape(f, "ledNOTE", platform::Shape::Kind::Circle);
    ledNOTE->setGeometry(156, 44, 12, 12);
    ledNOTE->SetFillStyle(platform::FillStyle::Solid);
    ledNOTE->SetFillColor(platform::ConsoleColor(14));
    ledNOTE->setVisible(false);
    Labelvs = MakeLabel(f, "Labelvs", "Temp", 72, 62, 40);
    lblTemp = MakeLabel(f, "lblTemp", "", 114, 62, 36);
    GaugeTemp = new platform::Gauge(f, "GaugeTemp");
    GaugeTemp->setGeometry(152, 64, 150, 12);
    // ShowView clamps the gauge value to this same range.
    GaugeTemp->SetRange(0, 100);
    GaugeTemp->setTextVisible(false);
    vsbPlanet = new platform::VScrollBar(f, "vsbPlanet");
    // The larger number comes first, so the value rises as the bar moves up. Each change of the
    // value runs StepPlanet.
    vsbPlanet->SetRange(kBarTop, kBarBottom);
    vsbPlanet->SetSmallChange(1);
    vsbPlanet->SetLargeChange(10);
    vsbPlanet->setToolTip("Next / previous planet");
    vsbPlanet->setGeometry(314, 40, 18, 60);
}

void frmPlanet::BuildStructures() {
    frStructures = new platform::Frame(this, "frStructures", "Structures");
    frStructures->setGeometry(0, 106, kFrameWidth, 94);
    QWidget* f = frStructures;
    Label12 = MakeLabel(f, "Label12", "Actual /Max", 84, 16, 90);
    // The three arrays run in step: entry i gives the caption, the member to fill and the
    // control's name. The rows stand at 34, 52 and 70.
    const char* const kinds[] = {"Mines", "Factories", "Defences"};
    platform::Label** values[] = {&lblMines, &lblFactories, &lblDefense};
    const char* const names[] = {"lblMines", "lblFactories", "lblDefense"};
    for (int i = 0; i < 3; ++i) {
        // The index is more than a position: ConnectHandlers passes it to Label_Click, where
        // CaptionOrderOf turns it into an order. Renumbering a caption would change what a click
        // on it does. Indices 0 to 2 and 7 to 9 are in this frame, 3 to 6 in the resources and 10
        // in the buttons frame.
        Label.Add(i, MakeLabel(f, "Label", kinds[i], 6, 34 + 18 * i, 76));
        *values[i] = MakeLabel(f, names[i], "", 84, 34 + 18 * i, 90);
    }
    Label.Add(9, MakeLabel(f, "Label", "Funds", 184, 16, 62));
    lblMoney = MakeLabel(f, "lblMoney", "", 248, 16, 110);
    Label.Add(8, MakeLabel(f, "Label", "Friendly Code", 184, 40, 96));
    lblFcode = MakeLabel(f, "lblFcode", "", 284, 40, 60);
    lblFcode->setToolTip("Click to change Friendly Code.");
    Label.Add(7, MakeLabel(f, "Label", "Supplies", 184, 64, 62));
    lblEleS = MakeLabel(f, "lblEleS", "", 248, 64, 110);
}

void frmPlanet::BuildResources() {
    frResources = new platform::Frame(this, "frResources", "Resources");
    frResources->setGeometry(0, 202, kFrameWidth, 110);
    QWidget* f = frResources;
    struct Column {
        platform::Label** header;
        const char* name;
        const char* caption;
        int x, w;
    };
    // Each entry holds the address of a member pointer, so the loop below can create the label and
    // store it in the class in one step.
    const Column columns[] = {{&Label1, "Label1", "Mineral", 6, 48},     {&Label2, "Label2", "In store", 56, 62},
                              {&Label18, "Label18", "In ground", 120, 66}, {&Label19, "Label19", "Density", 188, 52},
                              {&Label3, "Label3", "Formation", 242, 64},   {&Label4, "Label4", "Minable", 308, 52}};
    for (const Column& c : columns) *c.header = MakeLabel(f, c.name, c.caption, c.x, 16, c.w);
    struct Row {
        int index;
        const char* caption;
        platform::Label** store;
        const char* storeName;
        platform::Label** ground;
        const char* groundName;
        platform::Label** density;
        const char* densityName;
        platform::Label** formation;
        const char* formationName;
        platform::Label** mining;
        const char* miningName;
    };
    // ShowView fills the rows from v.resources in this same order, Neu., Dur., Tri., Mol., so the
    // two tables have to stay in step. The captions take the indices 3 to 6 of Label.
    const Row rows[] = {
        {3, "Neu.", &lblEleN, "lblEleN", &lblEleNInground, "lblEleNInground", &lblEleNConc, "lblEleNConc", &lblEleTbfN,
         "lblEleTbfN", &lblEletbmN, "lblEletbmN"},
        {4, "Dur.", &lblEleD, "lblEleD", &lblEleDInGround, "lblEleDInGround", &lblEleDConc, "lblEleDConc", &lblEleTbfD,
         "lblEleTbfD", &lblEleTbmD, "lblEleTbmD"},
        {5, "Tri.", &lblEleT, "lblEleT", &lblEleTInGround, "lblEleTInGround", &lblEleTConc, "lblEleTConc", &lblEleTbfT,
         "lblEleTbfT", &lblEleTbmT, "lblEleTbmT"},
        {6, "Mol.", &lblEleM, "lblEleM", &lblEleMInground, "lblEleMInground", &lblEleMConc, "lblEleMConc", &lblEleTbfM,
         "lblEleTbfM", &lblEleTbmM, "lblEleTbmM"},
    };
    int y = 34;
    for (const Row& r : rows) {
        Label.Add(r.index, MakeLabel(f, "Label", r.caption, 6, y, 48));
        *r.store = MakeLabel(f, r.storeName, "", 56, y, 62);
        *r.ground = MakeLabel(f, r.groundName, "", 120, y, 66);
        *r.density = MakeLabel(f, r.densityName, "", 188, y, 52);
        *r.formation = MakeLabel(f, r.formationName, "To be formed", 242, y, 64);
        *r.mining = MakeLabel(f, r.miningName, "To be mined", 308, y, 52);
        // The rows stand at 34, 52, 70 and 88; the last one ends at 104, inside the frame's height
        // of 110.
        y += 18;
    }
}

void frmPlanet::BuildPopulation() {
    frPopulation = new platform::Frame(this, "frPopulation", "Population");
    frPopulation->setGeometry(0, 314, kFrameWidth, 176);
    QWidget* f = frPopulation;
    // Labels is a separate array from Label. ConnectHandlers goes through Label only, so these
    // headings get no click handler there. Colonist figures start at 92 and native figures at 212.
    Labels.Add(1, MakeLabel(f, "Labels", "Col", 92, 16, 110));
    Labels.Add(2, MakeLabel(f, "Labels", "Nat", 212, 16, 120));
    Labels.Add(3, MakeLabel(f, "Labels", "Type", 6, 34, 82));
    lblNRace = MakeLabel(f, "lblNRace", "", 212, 34, 60);
    lblNGov = MakeLabel(f, "lblNGov", "", 274, 34, 62);
    Label6 = MakeLabel(f, "Label6", "Number", 6, 52, 82);
    lblPop = MakeLabel(f, "lblPop", "", 92, 52, 110);
    lblNPop = MakeLabel(f, "lblNPop", "", 212, 52, 120);
    Label8 = MakeLabel(f, "Label8", "Tax rate", 6, 72, 82);
    lblTaxRate = MakeLabel(f, "lblTaxRate", "", 92, 72, 50);
    spnCTR = new platform::SpinButton(f, "spnCTR");
    spnCTR->setToolTip("Change colonist tax rate");
    spnCTR->setGeometry(146, 68, 18, 24);
    lblNTaxRate = MakeLabel(f, "lblNTaxRate", "", 212, 72, 50);
    spnNTR = new platform::SpinButton(f, "spnNTR");
    spnNTR->setToolTip("Change native tax rate");
    spnNTR->setGeometry(266, 68, 18, 24);
    Label9 = MakeLabel(f, "Label9", "Happiness", 6, 94, 82);
    lblHappy = MakeLabel(f, "lblHappy", "", 92, 94, 118);
    lblHappy->setToolTip("Click to show words or points");
    lblNHappy = MakeLabel(f, "lblNHappy", "", 212, 94, 122);
    lblNHappy->setToolTip("Click to show words or points");
    Label14 = MakeLabel(f, "Label14", "Points", 6, 112, 82);
    lblHappyPointsCol = MakeLabel(f, "lblHappyPointsCol", "", 92, 112, 60);
    lblHappyPointsNat = MakeLabel(f, "lblHappyPointsNat", "", 212, 112, 60);
    Label15 = MakeLabel(f, "Label15", "Income", 6, 130, 82);
    lblTaxAmountCol = MakeLabel(f, "lblTaxAmountCol", "", 92, 130, 118);
    lblTaxAmountNat = MakeLabel(f, "lblTaxAmountNat", "", 212, 130, 122);
    buttonSaveNativeTaxRate = MakeButton(f, "buttonSaveNativeTaxRate", "Save native tax level",
                                         "Set native tax level to save maximum value.", 178, 148, 156, 24);
}

void frmPlanet::BuildButtons() {
    frButtons = new platform::Frame(this, "frButtons");
    frButtons->setGeometry(0, 492, kFrameWidth, 132);
    QWidget* f = frButtons;
    Label5 = MakeLabel(f, "Label5", "Planet Scan", 6, 12, 82);
    lblScan = MakeLabel(f, "lblScan", "", 90, 12, 244);
    Label.Add(10, MakeLabel(f, "Label", "Distance", 6, 30, 82));
    lblDist = MakeLabel(f, "lblDist", "", 90, 30, 244);
    checkShipRace = new platform::CheckBox(f, "checkShipRace", "Show all  |  Ships in orbit :  0");
    checkShipRace->setGeometry(6, 50, 328, 20);
    // Ticked before ConnectHandlers runs, so setting the value cannot start a listing of ships
    // while the window is still being built.
    checkShipRace->SetValue(1);
    cbShips = new platform::ComboBox(f, "cbShips");
    cbShips->setGeometry(6, 72, 328, 24);
    cmdUNDOSELL = MakeButton(f, "cmdUNDOSELL", "Undo Sell", nullptr, 6, 100, 76, 26);
    // Hidden until there is a sale to take back: ShowUndoSale shows it when the planet's
    // SuppliesSold is above 0, and a view can set it too.
    cmdUNDOSELL->setVisible(false);
    cmdSBase = MakeButton(f, "cmdSBase", "B&uild SB", nullptr, 86, 100, 80, 26);
    cmdSellAll = MakeButton(f, "cmdSellAll", "$", "Sell all supplies", 170, 100);
    cmdD = MakeButton(f, "cmdD", "D", "Mineral detect", 200, 100);
    cmdT = MakeButton(f, "cmdT", "&T", "Transfer cargo from planet to starship", 230, 100);
    cmdV = MakeButton(f, "cmdV", "&V", "Visual scan of starship", 260, 100);
    // While it is disabled the V key does nothing either, since Form_KeyPress goes through
    // PressIfEnabled.
    cmdV->setEnabled(false);
    Shape1 = new platform::Shape(f, "Shape1", platform::Shape::Kind::Rectangle);
    Shape1->Index = 1;
    Shape1->setGeometry(292, 100, 42, 26);
    Shape1->SetBorderColor(platform::ConsoleColor(8));
}

void frmPlanet::ConnectHandlers() {
    // A button whose click has a handler of this class belongs in this table. The keyboard uses
    // the same path, because Press on a button ends in its click.
    const std::pair<CommandButton*, void (frmPlanet::*)()> buttons[] = {
        {cmdNorm, &frmPlanet::cmdNorm_Click},   {cmdResize, &frmPlanet::cmdResize_Click},
        {cmdClose, &frmPlanet::cmdClose_Click}, {cmdB, &frmPlanet::cmdB_Click},
        {cmdBase, &frmPlanet::cmdBase_Click},   {cmdChart, &frmPlanet::cmdChart_Click},
        {cmdFind, &frmPlanet::cmdFind_Click},   {cmdNote, &frmPlanet::cmdNote_Click},
        {cmdSurvey, &frmPlanet::cmdSurvey_Click}, {cmdD, &frmPlanet::cmdD_Click},
        {cmdSBase, &frmPlanet::cmdSBase_Click}, {cmdSellAll, &frmPlanet::cmdSellAll_Click},
        {cmdUNDOSELL, &frmPlanet::cmdUNDOSELL_Click},
        {cmdHelp, &frmPlanet::cmdHelp_Click},   {cmdS, &frmPlanet::cmdS_Click},
        {cmdT, &frmPlanet::cmdT_Click},         {cmdV, &frmPlanet::cmdV_Click},
        {buttonSaveNativeTaxRate, &frmPlanet::buttonSaveNativeTaxRate_Click},
    };
    for (const auto& [button, handler] : buttons) connect(button, &QPushButton::clicked, this, handler);
    // A click on one of the three structure figures opens the structures window, just as cmdB
    // does. A click on the caption beside the figure places an order instead.
    for (platform::Label* label : {lblMines, lblFactories, lblDefense})
        connect(label, &platform::Label::Click, this, &frmPlanet::cmdB_Click);
    for (const auto& entry : Label) {
        // Copied into the lambda by value, because the loop's entry no longer exists when the
        // click arrives.
        const int index = entry.first;
        connect(entry.second, &platform::Label::Click, this, [this, index] { Label_Click(index); });
    }
    connect(lblFcode, &platform::Label::Click, this, &frmPlanet::lblFcode_Click);
    // Both happiness labels share one handler, since words or points is a single choice for
    // colonists and natives.
    connect(lblHappy, &platform::Label::Click, this, &frmPlanet::lblHappy_Click);
    connect(lblNHappy, &platform::Label::Click, this, &frmPlanet::lblHappy_Click);
    connect(spnCTR, &platform::SpinButton::SpinUp, this, &frmPlanet::spnCTR_SpinUp);
    connect(spnCTR, &platform::SpinButton::SpinDown, this, &frmPlanet::spnCTR_SpinDown);
    connect(spnNTR, &platform::SpinButton::SpinUp, this, &frmPlanet::spnNTR_SpinUp);
    connect(spnNTR, &platform::SpinButton::SpinDown, this, &frmPlanet::spnNTR_SpinDown);
    connect(vsbPlanet, &platform::ScrollBar::Change, this, &frmPlanet::vsbPlanet_Change);
    connect(cbShips, &platform::ComboBox::Click, this, &frmPlanet::cbShips_Click);
    connect(checkShipRace, &platform::CheckBox::Click, this, &frmPlanet::checkShipRace_Click);
    connect(PicMap, &platform::PictureBox::MouseDown, this, &frmPlanet::PicMap_MouseDown);
    connect(PicMap, &platform::PictureBox::DblClick, this, &frmPlanet::PicMap_DblClick);
}

// --- showing what the procedures worked out ------------------------------------------

void frmPlanet::ShowView(const PlanetScreenView& v) {
    // The pairs tie each label to its field of the view. Callers may leave nearly all fields
    // unset: ChangeTax, for example, passes a view with a single caption in it.
    const std::pair<platform::Label*, const ControlState*> labels[] = {
        {lblName, &v.lblName}, {lblID, &v.lblID}, {lblTemp, &v.lblTemp}, {lblFcode, &v.lblFcode},
        {lblMines, &v.lblMines}, {lblFactories, &v.lblFactories}, {lblDefense, &v.lblDefense},
        {lblMoney, &v.lblMoney}, {lblEleS, &v.lblEleS}, {lblEleN, &v.lblEleN}, {lblEleT, &v.lblEleT},
        {lblEleD, &v.lblEleD}, {lblEleM, &v.lblEleM}, {lblNRace, &v.lblNRace}, {lblNGov, &v.lblNGov},
        {lblNPop, &v.lblNPop}, {lblNTaxRate, &v.lblNTaxRate}, {lblNHappy, &v.lblNHappy},
        {lblHappyPointsNat, &v.lblHappyPointsNat}, {lblTaxAmountNat, &v.lblTaxAmountNat}, {lblPop, &v.lblPop},
        {lblTaxRate, &v.lblTaxRate}, {lblHappy, &v.lblHappy}, {lblHappyPointsCol, &v.lblHappyPointsCol},
        {lblTaxAmountCol, &v.lblTaxAmountCol},
    };
    for (const auto& [label, state] : labels) Apply(*label, *state);
    // The first index follows v.resources, and the second is ground, density, formation, mining.
    // The amounts in store are not part of these rows; they come through the label list above.
    const std::array<std::array<platform::Label*, 4>, kResourceRows> rows = {{
        {lblEleNInground, lblEleNConc, lblEleTbfN, lblEletbmN},
        {lblEleDInGround, lblEleDConc, lblEleTbfD, lblEleTbmD},
        {lblEleTInGround, lblEleTConc, lblEleTbfT, lblEleTbmT},
        {lblEleMInground, lblEleMConc, lblEleTbfM, lblEleTbmM},
    }};
    for (std::size_t r = 0; r < kResourceRows; ++r) {
        const ResourceRow& row = v.resources[r];
        Apply(*rows[r][0], row.ground);
        Apply(*rows[r][1], row.density);
        Apply(*rows[r][2], row.formation);
        Apply(*rows[r][3], row.mining);
    }
    ApplyCaptioned(*frResources, v.frResources);
    for (const auto& [button, state] : {std::pair{cmdBase, &v.cmdBase}, std::pair{cmdSBase, &v.cmdSBase},
                                        std::pair{cmdUNDOSELL, &v.cmdUNDOSELL}, std::pair{cmdT, &v.cmdT},
                                        std::pair{buttonSaveNativeTaxRate, &v.buttonSaveNativeTaxRate}})
        ApplyCaptioned(*button, *state);
    // The spin button and the note light carry no caption, so only the common fields apply.
    ApplyCommon(*spnNTR, v.spnNTR);
    ApplyCommon(*ledNOTE, v.ledNOTE);
    // A value outside the gauge is shown at its end: 130 becomes 100 and -5 becomes 0.
    if (v.gaugeValue) GaugeTemp->SetValue(std::clamp(*v.gaugeValue, 0, 100));
    if (v.gaugeColour) {
        // The palette is copied, changed in one role and set again, so the gauge's other colours
        // stay as they are.
        QPalette palette = GaugeTemp->palette();
        palette.setColor(QPalette::Highlight, ColourOf(*v.gaugeColour));
        GaugeTemp->setPalette(palette);
    }
    // The formula text has no label of its own here; it is kept in the shared planet screen state.
    if (v.formulaText) CurrentPlanetScreen().FormulaText = *v.formulaText;
    // Paints the name at once instead of waiting for the event loop, so it shows even when more
    // work follows in the same handler.
    lblName->repaint();
}

// The ship the player chose stays chosen while it is in orbit, its line's
// text changed or not (its mass, its name); the same ships keep an open list.
void frmPlanet::ShowShipList(const ShipList& list) {
    // Marks the box as being filled by the program. cbShips_Click tests the mark and returns;
    // without it, filling the list could pass for the player's choice and open a ship's window.
    platform::NoLoop quiet(*cbShips);
    std::vector<platform::ListLine> lines;
    // The ship's id travels as item data. It identifies the line to keep selected, and
    // cbShips_Click reads it back to learn which ship was chosen.
    for (const ShipListEntry& entry : list.entries) lines.push_back({platform::FromAnsi(entry.text), entry.id});
    platform::FillLines(*cbShips, lines, platform::KeepBy::ItemData);
    checkShipRace->SetCaption(platform::PlainCaption(list.caption));
}

int frmPlanet::GetShowAllMode() const { return ShowAllMode(checkShipRace->Value()); }

// --- loading, layout, closing -----------------------------------------------------------

void frmPlanet::Form_Load() {
    // While LayoutArmed is 0 the first layout call only arms the layout. If the placement changed
    // the window, this call uses up that first turn and the press at the end of the load does a
    // real layout; otherwise that press is the one that arms.
    if (PlaceSizableScreen(*this, CurrentPreferences().WindowPlacement[kSlotPlanet], SizingInProgress).changed) cmdResize_Click();
    planets::UpdatePlanetPicture(kTickPath, kPictureReset);
    SetBackColor(CurrentPreferences().DarkWindowsOption != 0 ? platform::ColorFromValue(0) : QColor(64, 64, 64));
    if (Shell().Dialog.PickedId != kPickedIdScreenOpening) cmdResize->Press();
}

void frmPlanet::Form_Resize() {
    // The sizing code in cmdNorm_Click and cmdResize_Click resizes the window itself. Without this
    // test each of those changes would start another layout in the middle of the first.
    if (SizingInProgress != 1) cmdResize->Press();
}

void frmPlanet::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmPlanet::cmdNorm_Click() {
    const QSize size = DefaultScreenSize({kMinimumWidth, kMinimumHeight}, kFrameWidth, TextFactor());
    // Height and width change one after the other. The flag keeps Form_Resize quiet meanwhile, so
    // a single layout runs afterwards at the final size. The window goes back to its normal state
    // first, so that the size applies to that state and not to a maximized window.
    SizingInProgress = 1;
    SetState(platform::WindowState::Normal);
    SetHeight(size.height());
    SetWidth(size.width());
    SizingInProgress = 0;
    cmdResize_Click();
    TookDefaultSize();
}

// The text size of the options, as far as the screen's height lets the
// column of frames grow with it.
double frmPlanet::TextFactor() const {
    return ScreenCappedTextFactor(*this, CurrentPreferences().WindowScalePercents[traits().scaleIndex],
                                  kDesignColumnHeight);
}

void frmPlanet::cmdResize_Click() {
    // The first call only sets the flag and lays nothing out; later calls get past this test.
    if (LayoutArmed == 0) {
        LayoutArmed = 1;
        return;
    }
    if (RetookDefaultSize()) return;
    // Scaling comes first because the least sizes and positions below are measured from the scaled
    // frames.
    design_.Apply(*this, TextFactor());
    LayoutPercent = CurrentPreferences().WindowScalePercents[traits().scaleIndex];
    platform::Frame* frames[] = {frImageButtons, frPopulation, frResources, frStructures, frButtons};
    // The frames' column must fit as well as the Part's least size.
    const int column = frButtons->y() + frButtons->height() + 2;
    // Outer size less client size gives the room the title bar and borders take, in twips. It is
    // added to the client sizes needed below, since Height and Width are outer measures.
    const int outerHeight = Height() - platform::PixelsToTwips(ScaleHeight());
    const int outerWidth = Width() - platform::PixelsToTwips(ScaleWidth());
    // At 100 % the column needs 626 pixels, or 9390 twips at 15 to a pixel. That is already more
    // than kMinimumHeight, so the column decides.
    const int leastHeight = std::max(kMinimumHeight, outerHeight + platform::PixelsToTwips(column));
    // Beside the column, at a larger text size the map as wide as at the
    // design size (one pixel of the map's fifteen twips and the margin).
    const int map = LeastMapWidth(kDesignMapWidth, kFrameWidth, frPopulation->width(), 0);
    // The widest of three demands wins. At 100 % the column with 160 pixels beside it takes 364 +
    // 160 = 524 pixels, or 7860 twips, plus the borders. kDesignMapWidth is 533 - 364 - 2 = 167,
    // and a map of that width needs 167 + 2 + 364 = 533 pixels, or 7995 twips, plus the borders.
    const int leastWidth =
        std::max({kMinimumWidth, outerWidth + platform::PixelsToTwips(frPopulation->width() + 160),
                  outerWidth + platform::PixelsToTwips(map + 2 + frPopulation->width())});
    SizingInProgress = 1;
    if (Height() < leastHeight) SetHeight(leastHeight);
    if (Width() < leastWidth) SetWidth(leastWidth);
    // Comes after the growing so that the screen's limit has the last word, even if the window
    // then ends up below its least size. Without a known room no limit applies.
    if (const auto room = platform::ScreenRoom(*this)) {  // never larger than the screen
        if (Height() > platform::PixelsToTwips(room->height())) SetHeight(platform::PixelsToTwips(room->height()));
        if (Width() > platform::PixelsToTwips(room->width())) SetWidth(platform::PixelsToTwips(room->width()));
    }
    SizingInProgress = 0;
    // Hidden until the map is resized and repainted, so the frames are not painted at their old
    // places on top of it.
    for (auto* frame : frames) frame->setVisible(false);
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotPlanet];
    // Compared with the stored placement, not with the size before this press. Only a window
    // smaller than the stored one can make the open chart redraw below.
    const bool shrank = Height() < slot.Height || Width() < slot.Width;
    const int inner = ScaleWidth();
    const int margin = platform::TwipsToPixels(10);
    lblName->move(lblName->x(), 2);
    // The map takes what the column leaves. Both sizes are held at 1 or more, so a very small
    // window cannot give a negative one.
    PicMap->setGeometry(0, lblName->y() + lblName->height() + 2,
                        std::max(1, inner - platform::TwipsToPixels(15) - frPopulation->width() - margin),
                        std::max(1, ScaleHeight() - platform::TwipsToPixels(5) - lblName->height() - 4));
    lblName->resize(PicMap->width() - 8, lblName->height());
    // The column keeps to the right edge: only x changes, and y stays as design_ scaled it.
    for (auto* frame : frames) frame->move(inner - frame->width() - margin, frame->y());
    // Needs the new size of PicMap, so it follows setGeometry. For a planet that IsShownPlanet
    // refuses, no map is drawn here.
    if (IsShownPlanet(Tables(), CurrentPlayer(), Current())) planets::DrawPlanetScanMap();
    repaint();
    for (auto* frame : frames) frame->setVisible(true);
    if (IsOpen(Screen::Chart) && shrank && chart::ChartShowsWaypoints()) RequestChartRedraw();
}

// Writes the shown planet's records while its race is loaded (after the race
// is closed the window may still unload: nothing is written then). Every
// order of this screen ends here, so the open mineral report on the planet
// follows each of them.
void frmPlanet::CommitShown() {
    if (!Records().slots[DataSlot::Planet].isOpen()) return;
    // Both tests are needed: with no planet current, or one without a record in the race tables,
    // there is nothing to write.
    if (Current() > 0 && HasPlanetRecord(Tables(), Current())) CommitCurrentPlanet(Records(), Tables());
    if (IsOpen(Screen::MineralDetect) && frmMDetect::IsLoaded()) frmMDetect::Default().ShowWorkingPlanet();
}

void frmPlanet::StorePlacement() { StoreWindowPlacement(*this, CurrentPreferences().WindowPlacement[kSlotPlanet]); }

void frmPlanet::cmdClose_Click() {
    // The window is hidden here, not unloaded, so Form_Unload does not run. The commit and the
    // chart's redraw therefore have to be done here as well.
    CommitShown();
    StorePlacement();
    MarkHidden(Screen::Planet);
    RequestChartRedraw();
    Hide();
}

// Orders a starbase for a planet that has none and none ordered: the
// founding dialog takes the cost and sets the flag, the planet is written
// and the button then reads "Building SB".
void frmPlanet::cmdSBase_Click() {
    if (EntryOf(Current()).BaseRecordIndex > 0 || Work().BuildBase != 0) return;
    starbases::ShowStarbaseFounding();
    // Written before the refresh, so that a refresh that reads the planet's record finds the new
    // order in it.
    CommitShown();
    planets::RefreshPlanetScreen();
    shell::FollowOrder();
}

// --- supply sales and quick purchases -----------------------------------------------------

// This screen and every other open window that shows the planet's money and
// supplies follow a sale made here. While a ship is composed its build
// order's workspace holds the planet's true money, and they show that.
void frmPlanet::ShowPlanetCash() {
    // A copy, so that putting in the workspace's money changes only what is shown. With 500 in the
    // record and 320 in the open order, the windows show 320 and the record keeps 500.
    PlanetRecord shown = Work();
    if (const std::int32_t* composing = OpenOrderMoney()) shown.Megacredits = *composing;
    PlanetScreenView view;
    DescribeCash(shown, view);
    ShowView(view);
    planets::ShowTransporterCargo(kCargoRowMegacredits, shown.Megacredits);
    planets::ShowTransporterCargo(kCargoRowSupplies, shown.Supplies);
}

void frmPlanet::ShowUndoSale() { cmdUNDOSELL->setVisible(SuppliesSoldHere() > 0); }

// Sells all but 100 supplies (all of them at 100 or fewer); an open ship
// build order gets the money in its workspace too, so that its commit keeps it.
void frmPlanet::cmdSellAll_Click() {
    // Tested before the sale, which may leave nothing: 80 supplies are all sold, and a test
    // afterwards would find 0 and stay silent. Of 340 supplies, 240 are sold and 100 stay.
    if (Work().Supplies > 0) PlaySoundEffect(kSaleSound);
    SellAllSupplies(Work(), SuppliesSoldHere(), OpenOrderMoney());
    if (IsOpen(Screen::Starbase)) starbases::UpdateBaseTech();
    ShowUndoSale();
    CommitShown();
    ShowPlanetCash();
    shell::FollowOrder();
}

// Takes the sale back as far as the money still covers it; refused while a
// ship is being built, whose workspace holds the money meanwhile.
void frmPlanet::cmdUNDOSELL_Click() {
    if (Work().Megacredits > 0) PlaySoundEffect(kSaleSound);
    // An open build order on any planet counts here, whereas OpenOrderMoney looks only for one on
    // the current planet. A refusal returns before anything is committed.
    if (!UndoSupplySale(Work(), SuppliesSoldHere(), BuildOrderOpen())) {
        platform::MsgBox(platform::FromAnsi(kUndoRefusedText), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, platform::FromAnsi(kUndoRefusedTitle));
        return;
    }
    if (IsOpen(Screen::Starbase)) starbases::UpdateBaseTech();
    if (IsOpen(Screen::Planet)) ShowPlanetCash();
    ShowUndoSale();
    CommitShown();
    shell::FollowOrder();
}

// A click on a caption of the structures frame buys one structure or sells
// ten supplies. The ship build order window is closed first (it commits):
// its workspace holds the money meanwhile and its later commit would undo
// the purchase's price or pay it a second time.
void frmPlanet::Label_Click(int index) {
    const CaptionOrder order = CaptionOrderOf(index);
    // Captions without an order leave here, before the build order window is closed, so a click on
    // a plain heading has no side effect.
    if (order == CaptionOrder::None) return;
    starbases::CloseBuildOrderWindow();
    // An order that cannot be carried out commits nothing, though the build order window is closed
    // by then.
    if (!ApplyCaptionOrder(Work(), order)) return;
    CommitShown();
    planets::RefreshPlanetScreen();
    ShowPlanetCash();
    if (IsOpen(Screen::Starbase)) starbases::UpdateBaseTech();
    shell::FollowOrder();
}

void frmPlanet::Form_Unload(int& cancel) {
    CommitShown();
    PlacedScreen::Form_Unload(cancel);
    RequestChartRedraw();
}

// --- keys -----------------------------------------------------------------------------

void frmPlanet::PressIfVisible(CommandButton* button) {
    // isHidden looks at the button's own state. isVisible would also be false whenever the frame
    // or the window around the button is hidden.
    if (!button->isHidden()) button->Press();
}

void frmPlanet::PressIfEnabled(CommandButton* button) {
    if (button->isEnabled()) button->Press();
}

void frmPlanet::StepBar(int delta) {
    // A step past either end is dropped, not clamped: at 501 the plus key does nothing. A valid
    // step sets the bar, whose Change event then runs StepPlanet.
    const int value = vsbPlanet->Value() + delta;
    if (value < kBarBottom || value > kBarTop) return;
    vsbPlanet->SetValue(value);
}

bool frmPlanet::Form_KeyDown(int& keyCode, int) {
    // Zeroing the code and returning true mark the key as used. Other keys return false and can
    // still arrive as characters in Form_KeyPress.
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        cmdClose->Press();
    } else if (keyCode == platform::vbKeyHome) {
        keyCode = 0;
        shell::BringRaceWindowsForward();
    } else {
        return false;
    }
    return true;
}

bool frmPlanet::Form_KeyPress(int& keyAscii) {
    // std::tolower is defined only for EOF and values that fit an unsigned char, so anything else
    // becomes 0 and matches no case. Upper and lower case act alike: 'G' closes the window just as
    // 'g' does.
    const int key = keyAscii >= 0 && keyAscii <= 255 ? std::tolower(keyAscii) : 0;
    keyAscii = 0;
    switch (key) {
        case 'g': cmdClose->Press(); break;
        case '+': StepBar(1); break;
        case '-': StepBar(-1); break;
        case '$': cmdSellAll->Press(); break;
        case 'b':
        case 'u':
            // One key serves both cases: it goes to the base if its button is there, and otherwise
            // orders one under the same two conditions that cmdSBase_Click tests.
            if (!cmdBase->isHidden()) cmdBase->Press();
            else if (EntryOf(Current()).BaseRecordIndex <= 0 && Work().BuildBase == 0) cmdSBase->Press();
            break;
        case 'h':
        case '?': cmdHelp->Press(); break;
        case 's': PressIfVisible(cmdS); break;
        case 'z':
        case 'c': cmdChart->Press(); break;
        case 'q': cmdSurvey->Press(); break;
        case 'd': cmdD->Press(); break;
        case 'a': cmdNorm->Press(); break;
        // The friendly code is changed through a label, which is no button to press, so its
        // handler is called directly.
        case 'f': lblFcode_Click(); break;
        case 'j': cmdB->Press(); break;
        case '\'': cmdNote->Press(); break;
        case 't': PressIfEnabled(cmdT); break;
        case 'v': PressIfEnabled(cmdV); break;
        default: break;
    }
    return true;  // every key is the screen's, mapped or not
}

// --- stepping -------------------------------------------------------------------------

void frmPlanet::vsbPlanet_Change() { StepPlanet(); }

void frmPlanet::StepPlanet() {
    // Comes before everything else, because Work() still holds the planet being left and its
    // orders must be written before another takes its place. It also runs when the next test
    // returns.
    CommitShown();
    if (platform::IsNoLoop(*vsbPlanet) || StepGuard == 1) return;
    // Setting the bar further down raises Change and enters this method again; the guard ends that
    // inner call after its commit. A return added before the guard is cleared would leave stepping
    // blocked.
    StepGuard = 1;
    // The offset belongs to a point picked around the old planet. cmdV_Click adds it to the
    // current planet's position, so it has to go back to zero before the switch.
    ScanClickState& point = Openers().scan;
    point.ScanPointDx = 0;
    point.ScanPointDy = 0;
    // Closed while the old planet is still current, because the window commits its money on
    // closing.
    starbases::CloseBuildOrderWindow();
    // The bar's value is a wish, not always a planet one can step to. If planet 10 is current, the
    // plus key asks for 11; should StepTarget answer 14, planet 14 becomes current and the bar is
    // set to 14.
    const std::int16_t target = StepTarget(Tables().planets, CurrentPlayer(), vsbPlanet->Value(), Current());
    if (target > 0 && HasPlanetRecord(Tables(), target)) {
        planets::MakePlanetCurrent(target);  // the open screen follows
        // Stepped from the structures or survey window while this screen is
        // closed: the windows its refresh keeps on the planet follow as well.
        if (!IsOpen(Screen::Planet)) planets::RefreshPlanetScreen();
        SetBackgroundColorHappyPoints();
        vsbPlanet->SetValue(target);  // the change it raises only commits
        UpdateLove();
    } else {
        starbases::FollowCurrentPlanet();  // the switch routine does it after a switch
    }
    if (IsOpen(Screen::PlanetNote)) activateWindow();
    StepGuard = 0;
}

void frmPlanet::GoToPlanet() {
    // The target is the planet last pointed at, not the position of the double click; 0 or less
    // means none. Unlike StepPlanet, this does not ask for a planet record, only that
    // IsShownPlanet accepts the planet.
    const std::int16_t pointed = CurrentPlanetScreen().PointedPlanetId;
    if (pointed <= 0 || !IsShownPlanet(Tables(), CurrentPlayer(), pointed)) return;
    ScanClickState& point = Openers().scan;
    point.ScanPointDx = 0;
    point.ScanPointDy = 0;
    planets::MakePlanetCurrent(pointed);  // the screen follows, its map drawn around it
    activateWindow();
}

void frmPlanet::PicMap_MouseDown(int button, int, int x, int y) {
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    std::int16_t kind = 1;
    // The button mask is split into two arguments: 1 gives 1 and 0, 2 gives 0 and 2, and both
    // buttons together give 1 and 2.
    shell::HandleScanMapClick(fx, fy, static_cast<std::int16_t>(button & 1), static_cast<std::int16_t>(button & 2), kind);
}

void frmPlanet::PicMap_DblClick() { GoToPlanet(); }

// --- forecast and taxes ------------------------------------------------------------------

void frmPlanet::UpdateLove() {
    // Only the forecast's fields are set in this view, so the rest of the screen stays as it is.
    // ChangeTax and StepPlanet call this after their changes, as the forecast is worked out from
    // the working record.
    PlanetScreenView view;
    DescribeForecast(Work(), CurrentPlayer(), IsOpen(Screen::Planet), view);
    ShowView(view);
}

void frmPlanet::SetBackgroundColorHappyPoints() {
    PlanetScreenView view;
    ColourHappinessPoints(Work(), view);
    ShowView(view);
}

void frmPlanet::lblHappy_Click() {
    std::int16_t& mode = CurrentPlanetScreen().HappinessAsPoints;
    // Switches between 0 and 1; a value already above 1 also goes back to 0. The reference leads
    // into the shared screen state, so the choice holds for the planets shown later too.
    mode = mode + 1 > 1 ? 0 : mode + 1;
    PlanetScreenView view;
    DescribeHappiness(Work(), mode != 0, view);
    ShowView(view);
}

// A spin of a tax rate: one step, held within 0..100, shown with the
// forecast, and written at once so that no refresh reads the old rate back.
// The planet's other open windows show the rate too.
void frmPlanet::ChangeTax(std::int16_t PlanetRecord::*tax, int step) {
    // The member pointer selects the colonist or the native rate, so one routine serves all the
    // tax controls. A step beyond the range stops at its end: 100 + 1 stays 100 and 0 - 1 stays 0.
    PlanetRecord& planet = Work();
    planet.*tax = ClampTax(planet.*tax + step);
    PlanetScreenView view;
    (tax == &PlanetRecord::ColonistTax ? view.lblTaxRate : view.lblNTaxRate).caption = TaxRateText(planet.*tax);
    ShowView(view);
    UpdateLove();
    CommitShown();
    shell::FollowOrder();
}

void frmPlanet::spnCTR_SpinUp() { ChangeTax(&PlanetRecord::ColonistTax, 1); }
void frmPlanet::spnCTR_SpinDown() { ChangeTax(&PlanetRecord::ColonistTax, -1); }
void frmPlanet::spnNTR_SpinUp() { ChangeTax(&PlanetRecord::NativeTax, 1); }
void frmPlanet::spnNTR_SpinDown() { ChangeTax(&PlanetRecord::NativeTax, -1); }

void frmPlanet::buttonSaveNativeTaxRate_Click() {
    // Passes the difference as the step, so the new rate takes the same way through clamping,
    // forecast and commit as a spin. From 3 with a highest rate of 12 the step is 9, and 3 + 9
    // gives 12.
    ChangeTax(&PlanetRecord::NativeTax, HighestPleasingNativeTax(Work()) - Work().NativeTax);
}

// --- jumps -------------------------------------------------------------------------------

void frmPlanet::cmdSurvey_Click() { planets::ShowSurvey(); }

void frmPlanet::cmdB_Click() {
    // The note window goes first, then the structures window opens. The J key and a click on a
    // structure figure come this way too.
    if (IsOpen(Screen::PlanetNote)) UnloadScreenWindow(Screen::PlanetNote);
    planets::OpenStructures();
    if (IsOpen(Screen::Starbase)) starbases::RefreshBaseScreen();
}

void frmPlanet::cmdBase_Click() {
    const PlanetEntry& entry = EntryOf(Current());
    if (entry.BaseRecordIndex <= 0) return;
    // The base in hand with its orders, not the file's older copy over them.
    LoadCurrentPlanet(Records(), Tables(), Current());
    // Asked before the base screen is loaded. A screen that was not open is shown and marked open
    // before it is filled, so that code asking IsOpen for it during the refresh gets the right
    // answer. The last two calls bring forward one that was already open.
    const bool wasOpen = IsOpen(Screen::Starbase);
    platform::Form& base = starbases::LoadBaseScreen();
    if (!wasOpen) {
        base.Show();
        MarkOpen(Screen::Starbase);
    }
    starbases::RefreshBaseScreen();
    starbases::DescribeBasePoint();
    starbases::DrawBaseScanMap();
    base.Show();
    base.activateWindow();
}

void frmPlanet::cmdChart_Click() {
    // Tested before the call below, so the sound plays only when the chart was not open yet.
    if (!IsOpen(Screen::Chart)) PlaySoundEffect(kChartSound);
    chart::FindOnChart(2, Current());
}

void frmPlanet::cmdFind_Click() {
    PlaySoundEffect(kWindowSound);
    tools::ShowFinder();
}

void frmPlanet::cmdNote_Click() { messages::ShowNoteWindow(Current()); }

void frmPlanet::cmdD_Click() { platform::MsgBox(QString::fromLatin1(kMineralDetectNote)); }

void frmPlanet::cmdHelp_Click() { ShowHelpContents(kHelpTopic); }

// Makes `shipId` current and shows it on the ship screen, its waypoint
// window on its main waypoint.
void frmPlanet::OpenShipScreenOn(std::int16_t shipId) {
    // The ship has to be current before its screen is shown. If it cannot be made current, no
    // window opens.
    if (!ships::MakeShipCurrent(shipId)) return;
    ships::ShowShipScreen();
    ships::SelectMainWaypoint();
}

void frmPlanet::cmdS_Click() {
    const PlanetEntry& here = EntryOf(Current());
    // CountShipsAt returns both through references. With exactly one ship, last is that ship and
    // no question is needed; two or more bring up the picker. No ship, or no choice there, leaves
    // chosen at 0 and nothing opens.
    std::int16_t count = 0, last = 0;
    CountShipsAt(here.X, here.Y, 1, 1, count, last);
    std::int16_t chosen = 0;
    if (count >= 2) chosen = ships::PickShip("xjumpX", last).ship;
    else if (count == 1) chosen = last;
    if (chosen > 0) OpenShipScreenOn(chosen);
}

void frmPlanet::cbShips_Click() {
    // Filling the list in ShowShipList is not a choice by the player.
    if (platform::IsNoLoop(*cbShips)) return;
    if (cbShips->ListCount() == 0) {
        platform::MsgBox(QStringLiteral("There are no ships in orbit."));
        return;
    }
    const int index = cbShips->ListIndex();
    if (index < 0 || cbShips->Text().trimmed().isEmpty()) {
        platform::MsgBox(QStringLiteral("Please select a ship"));
        return;
    }
    const auto id = static_cast<std::int16_t>(cbShips->ItemData(index));
    // Has to come before the table lookup below, which uses the id as an index.
    if (!IsShipId(id)) return;
    // Another player's ship can only be looked at, so it gets the visual scan; one's own ship
    // opens on the ship screen, where it takes orders.
    if (Tables().ships[static_cast<std::size_t>(id)].Owner != CurrentPlayer()) {
        ships::ShowVisualScan(id);
        return;
    }
    OpenShipScreenOn(id);
}

void frmPlanet::checkShipRace_Click() { ListShipsAtPlanet(); }

void frmPlanet::ListShipsAtPlanet() {
    const PlanetEntry& here = EntryOf(Current());
    // Bundles the tables with two callbacks, so that ListShipsAtPoint can fetch a ship's record or
    // a race's name when it needs one.
    const ShipLookup lookup{Tables().ships, CurrentContacts(), CurrentPlayer(),
                            [](std::int16_t id) -> std::optional<ShipRecord> {
                                const std::int16_t k = CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex;
                                // Without a record index there is nothing to read, and the empty
                                // result says so.
                                if (k <= 0) return std::nullopt;
                                // Reads into the second ship buffer, so the current ship's working
                                // record is not overwritten. The result is a copy, because the
                                // next call fills the same buffer again.
                                ReadShip2(CurrentRecords(), k);
                                return CurrentRecords().WorkShip2;
                            },
                            [](std::int16_t owner) { return RaceName(owner, 3); }};
    ShowShipList(ListShipsAtPoint(lookup, Tables().shipCount, here.X, here.Y, GetShowAllMode()));
}

void frmPlanet::cmdT_Click() {
    const PlanetEntry& here = EntryOf(Current());
    std::int16_t count = 0, last = 0;
    CountShipsAt(here.X, here.Y, 1, 1, count, last);
    std::int16_t chosen = 0;
    if (count >= 2) chosen = ships::PickShip("PtransX").ship;
    else if (count == 1) chosen = last;
    // The ship becomes current before the transporter opens. If that fails, the transfer screen is
    // not marked open either.
    if (chosen <= 0 || !ships::MakeShipCurrent(chosen)) return;
    MarkOpen(Screen::PlanetTransfer);
    ships::ShowPlanetTransporter();
}

void frmPlanet::cmdV_Click() {
    const PlanetEntry& here = EntryOf(Current());
    const ScanClickState& point = Openers().scan;
    std::int16_t count = 0, last = 0;
    // Looks at the scan point, which is the planet's position plus the stored offset: a planet at
    // 2000, 1500 with an offset of 12, -5 gives 2012, 1495. After a step to another planet the
    // offset is zero and the planet itself is scanned. The casts are there because adding two
    // 16-bit values yields an int.
    CountShipsAt(static_cast<std::int16_t>(here.X + point.ScanPointDx), static_cast<std::int16_t>(here.Y + point.ScanPointDy),
                 0, 1, count, last);
    std::int16_t chosen = 0;
    if (count >= 2) chosen = ships::PickShip("vscanpX").ship;
    else if (count == 1) chosen = last;
    if (chosen > 0) ships::ShowVisualScan(chosen);
    // Lets waiting events, such as the painting of a window just opened, run before the sound
    // starts.
    platform::RunPendingEvents();
    PlaySoundEffect(kScanSound);
}

void frmPlanet::lblFcode_Click() {
    const auto code = ships::AskFriendlyCode(ships::CodeFor::Planet, Work().FriendlyCode, this);
    // No code comes back when the question was not answered; the old one then stays and nothing is
    // written.
    if (!code) return;
    // Padded to the field's length, so a shorter code leaves no gap in the fixed-length field.
    Work().FriendlyCode = PadText(*code, kFriendlyCodeLength);
    lblFcode->SetCaption(platform::PlainCaption(" " + Work().FriendlyCode));
    CommitShown();
    // Follows the commit, so the minefield codes are assigned with the new code already stored,
    // and precedes the chart's drawing, which can then show them.
    AssignMinefieldCodes();
    if (IsOpen(Screen::Chart)) chart::BlueMap();
    shell::FollowOrder();
}

}  // namespace vk
