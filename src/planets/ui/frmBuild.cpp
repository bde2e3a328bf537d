/*
 * Runs the Buildings window, where the player buys structures, sells supplies and sets tax rates
 * and auto build goals for the current planet. The constructor makes the controls and connects
 * them; cmdRefresh_Click then loads the planet and hands undo_ a snapshot, and until then buying,
 * selling, taxing and committing do nothing. Buy, Sell and TaxChanged edit the shared work record
 * between BeforeChange and AfterChange, redraw the figures and let the other windows follow. Goals
 * stay in their boxes until cmdSet_Click stores them, which Step and Form_Unload trigger before
 * the planet or the window goes.
 */
#include "planets/ui/frmBuild.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>
#include <cctype>
#include <filesystem>
#include <tuple>

#include "chart/ui/qt_chart_canvas.h"
#include "planets/picture_loaders.h"
#include "planets/planet_selection.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/message_box.h"
#include "platform/text_entry.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/window_placement.h"
#include "shell/ui/shell_ops.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/files.h"
#include "store/notes_auto.h"
#include "store/number_text.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

using platform::CommandButton;
using platform::Label;

RecordState& Records() { return CurrentRecords(); }
RaceTables& Tables() { return CurrentRaceTables(); }
// Asked anew on each call rather than kept in the window, since stepping and other windows can
// change the current planet.
std::int16_t Current() { return Records().CurrentPlanetId; }
PlanetRecord& Work() { return Records().WorkPlanet; }

// The planet screen's undo-sell amount of the current planet.
std::int32_t& SuppliesSold() {
    // Stands in when no planet is current, so that callers still get a reference. It is set to 0
    // on each such call, so nothing written to it carries over.
    static std::int32_t none = 0;
    const std::int16_t id = Current();
    if (!IsPlanetId(id)) return none = 0;
    return Tables().planets[static_cast<std::size_t>(id)].SuppliesSold;
}

QString Text(const std::string& text) { return platform::FromAnsi(text); }

Label* AddLabel(QWidget* parent, QGridLayout* grid, const char* name, const char* caption, int row, int column,
                int columns = 1) {
    auto* label = new Label(parent, name, caption);
    // The grid hands the label to its parent widget, which owns and deletes it; the returned
    // pointer is only for later access.
    grid->addWidget(label, row, column, 1, columns);
    return label;
}

CommandButton* AddButton(QWidget* parent, QGridLayout* grid, const char* name, const char* caption, int row,
                         int column) {
    auto* button = new CommandButton(parent, name, caption);
    // Sized for the longest amount, "100", so that the 1, 5 and 10 buttons come out no narrower
    // than the 100 one needs.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 24);
    grid->addWidget(button, row, column);
    return button;
}

platform::Image* AddImage(QWidget* parent, const char* name, int size) {
    auto* image = new platform::Image(parent, name);
    image->setFixedSize(size, size);
    image->SetStretch(true);
    return image;
}

void LoadIfPresent(platform::Image& image, const char* file) {
    const std::filesystem::path path = ResolveFile(CurrentSession().pictureFolder, file);
    // With an error code the file test reports trouble as false instead of throwing; a missing
    // picture leaves the image as it was.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) image.LoadPicture(QString::fromStdString(path.string()));
}

void Apply(Label& label, const ControlState& state) {
    // Each field of the state is optional: one that is not set leaves that property of the label
    // alone.
    if (state.caption) label.SetCaption(Text(*state.caption));
    if (state.foreColour) platform::SetForeColor(label, QtChartCanvas::ToQColor(*state.foreColour));
    if (state.visible) label.setVisible(*state.visible);
}

void ApplyBar(platform::VScrollBar& bar, const ControlState& state) {
    if (state.visible) bar.setVisible(*state.visible);
    if (state.enabled) bar.setEnabled(*state.enabled);
}

// Both tax bars come from here, so they share one range and step: 1 for an arrow, 10 for a click
// beside the thumb.
platform::VScrollBar* TaxBar(QWidget* parent, const char* name) {
    auto* bar = new platform::VScrollBar(parent, name);
    bar->SetRange(100, 0);  // the up arrow raises the rate
    bar->SetSmallChange(1);
    bar->SetLargeChange(10);
    bar->setMinimumHeight(48);
    return bar;
}

}  // namespace

frmBuild::frmBuild()
    : FlaggedWindow({.name = "frmBuild", .caption = "Buildings", .screen = Screen::Structures, .slot = kSlotBuild}) {
    // Lets the form see keys before the focused control does, which Form_KeyDown and Form_KeyPress
    // rely on.
    KeyPreview = true;
    auto* column = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    auto* structures = new platform::Frame(this, "frStructures");
    auto* taxes = new platform::Frame(this, "frTaxes");
    auto* buttons = new QWidget(this);
    // The casts give the braced list a single element type; without them it would mix frame and
    // widget pointers and not compile.
    for (QWidget* part : {top, static_cast<QWidget*>(structures), static_cast<QWidget*>(taxes), buttons})
        column->addWidget(part);
    BuildHeader(top);
    BuildStructures(structures);
    BuildTaxes(taxes);
    BuildButtons(buttons);
    // Comes last because it connects the controls through member pointers that the Build calls
    // above fill in.
    ConnectHandlers();
}

// --- controls -------------------------------------------------------------------------

void frmBuild::BuildHeader(QWidget* parent) {
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    imgPlanet = AddImage(parent, "imgPlanet", 64);
    grid->addWidget(imgPlanet, 0, 0, 3, 1);
    lblPlanet = AddLabel(parent, grid, "lblPlanet", "", 0, 1, 3);
    QFont bold = lblPlanet->font();
    bold.setBold(true);
    lblPlanet->setFont(bold);
    lblID = AddLabel(parent, grid, "lblID", "", 0, 4);
    spnPlanet = new platform::SpinButton(parent, "spnPlanet");
    const int arrow = spnPlanet->fontMetrics().height();
    spnPlanet->setFixedSize(arrow + 2, 2 * arrow);
    spnPlanet->setToolTip("Next / previous planet");
    grid->addWidget(spnPlanet, 0, 5, 2, 1);
    AddLabel(parent, grid, "lblFundsCaption", "Funds", 1, 1);
    lblMoney = AddLabel(parent, grid, "lblMoney", "", 1, 2);
    AddLabel(parent, grid, "lblSuppliesCaption", "Supplies", 2, 1);
    lblEleS = AddLabel(parent, grid, "lblEleS", "", 2, 2);
    Tips1 = new platform::PictureBox(parent, "Tips1");
    Tips1->setVisible(false);  // the popup-help switch; it takes no room
    grid->setColumnStretch(3, 1);
}

void frmBuild::BuildStructures(QWidget* parent) {
    auto* grid = new QGridLayout(parent);
    // Describes one kind of structure. The double pointers are the addresses of the window's
    // members, so the loop below can create a control and store it in its member in one step.
    struct Row {
        platform::Image** image;
        const char* imageName;
        const char* caption;
        Label** count;
        const char* countName;
        Label** maximum;
        const char* maximumName;
        std::array<CommandButton**, 3> buy;
        std::array<const char*, 3> buyNames;
        const char* cost;
        platform::TextBox** goal;
        const char* goalName;
    };
    // The cost texts are plain literals. They agree with PriceOf (4, 3 and 10 megacredits, one
    // supply each), but a price changed there does not change them.
    const Row rows[] = {
        {&imgMine, "imgMine", "&Mines:", &lblMine, "lblMine", &lblMaxMine, "lblMaxMine",
         {&cmdMine1, &cmdMine5, &cmdMine10}, {"cmdMine1", "cmdMine5", "cmdMine10"}, "Cost: 4 mc + 1s.", &numMine,
         "numMine"},
        {&imgFactory, "imgFactory", "&Factories:", &lblFactory, "lblFactory", &lblMaxFactory, "lblMaxFactory",
         {&cmdFactory1, &cmdFactory5, &cmdFactory10}, {"cmdFactory1", "cmdFactory5", "cmdFactory10"},
         "Cost: 3 mc + 1s.", &numFactory, "numFactory"},
        {&imgDefense, "imgDefense", "&Defense", &lblDefense, "lblDefense", &lblMaxDefense, "lblMaxDefense",
         {&cmdDefense1, &cmdDefense5, &cmdDefense10}, {"cmdDefense1", "cmdDefense5", "cmdDefense10"},
         "Cost: 10 mc + 1s.", &numDefense, "numDefense"},
    };
    const char* const amounts[] = {"1", "5", "10"};
    // Each kind takes two grid rows, with its picture spanning both. After three kinds the row is
    // 6, where the sale controls go.
    int row = 0;
    for (const Row& r : rows) {
        *r.image = AddImage(parent, r.imageName, 32);
        grid->addWidget(*r.image, row, 0, 2, 1);
        AddLabel(parent, grid, "lblKindCaption", r.caption, row, 1);
        *r.count = AddLabel(parent, grid, r.countName, "", row, 2);
        AddLabel(parent, grid, "lblMaxCaption", "Max:", row, 3);
        *r.maximum = AddLabel(parent, grid, r.maximumName, "", row, 4);
        // The three buttons fill columns 5 to 7; the goal box below them spans the same three.
        for (int b = 0; b < 3; ++b) *r.buy[static_cast<std::size_t>(b)] =
            AddButton(parent, grid, r.buyNames[static_cast<std::size_t>(b)], amounts[b], row, 5 + b);
        AddLabel(parent, grid, "lblCostCaption", r.cost, row + 1, 1, 3);
        AddLabel(parent, grid, "lblAutoCaption", "Auto:", row + 1, 4);
        *r.goal = new platform::TextBox(parent, r.goalName);
        (*r.goal)->setMaximumWidth((*r.goal)->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
        platform::MarkNumberBox(**r.goal);
        grid->addWidget(*r.goal, row + 1, 5, 1, 3);
        row += 2;
    }
    chkSell = new platform::CheckBox(parent, "chkSell", "&Auto Sell");
    chkSell->setToolTip("Auto build will sell supplies for  megacredits to build structures");
    grid->addWidget(chkSell, row, 1, 1, 3);
    AddLabel(parent, grid, "lblSellCaption", "Sell supplies:", row, 4);
    cmdSell1 = AddButton(parent, grid, "cmdSell1", "1", row, 5);
    cmdSell10 = AddButton(parent, grid, "cmdSell10", "10", row, 6);
    cmdSell100 = AddButton(parent, grid, "cmdSell100", "100", row, 7);
    grid->setColumnStretch(2, 1);
}

void frmBuild::BuildTaxes(QWidget* parent) {
    auto* grid = new QGridLayout(parent);
    AddLabel(parent, grid, "lblColonistTaxCaption", "Colonist Tax :", 0, 0);
    vsbCTR = TaxBar(parent, "vsbCTR");
    grid->addWidget(vsbCTR, 0, 1, 3, 1);
    lblCTR = AddLabel(parent, grid, "lblCTR", "", 0, 2);
    lblCLove = AddLabel(parent, grid, "lblCLove", "", 1, 2, 2);
    lblCEst = AddLabel(parent, grid, "lblCEst", "", 0, 3);
    lblCHappy = AddLabel(parent, grid, "lblCHappy", "", 2, 2, 2);
    Label12 = AddLabel(parent, grid, "Label12", "Native Tax : ", 3, 0);
    vsbNTR = TaxBar(parent, "vsbNTR");
    grid->addWidget(vsbNTR, 3, 1, 3, 1);
    lblNTR = AddLabel(parent, grid, "lblNTR", "", 3, 2);
    lblNLove = AddLabel(parent, grid, "lblNLove", "", 4, 2, 2);
    lblNEst = AddLabel(parent, grid, "lblNEst", "", 3, 3);
    lblNHappy = AddLabel(parent, grid, "lblNHappy", "", 5, 2, 2);
    // Reserves room for a long mood text, so that the column does not jump in width as the rates
    // change.
    for (Label* wide : {lblCLove, lblNLove})
        wide->setMinimumWidth(wide->fontMetrics().horizontalAdvance(QStringLiteral("Are undecided about you")) + 8);
    grid->setColumnStretch(3, 1);
}

void frmBuild::BuildButtons(QWidget* parent) {
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    cmdUndo = new CommandButton(parent, "cmdUndo", "&Undo");
    cmdHelp = new CommandButton(parent, "cmdHelp", "&Help");
    cmdSurvey = new CommandButton(parent, "cmdSurvey", "Survey");
    cmdSurvey->setToolTip("Mining report");
    // The close button already exists at this point; it is only moved into this row and given its
    // caption and tip.
    cmdClose->setParent(parent);
    cmdClose->SetCaption(QStringLiteral("Close"));
    cmdClose->setToolTip("Close");
    // These two are never shown. They serve as commands that the code presses itself: cmdRefresh
    // after a step or an undo, cmdSet before a step and on unload.
    cmdRefresh = new CommandButton(parent, "cmdRefresh", "refresh");
    cmdSet = new CommandButton(parent, "cmdSet", "set");
    for (CommandButton* button : {cmdUndo, cmdHelp, cmdSurvey, cmdClose}) row->addWidget(button);
    cmdRefresh->setVisible(false);
    cmdSet->setVisible(false);
}

void frmBuild::ConnectHandlers() {
    const std::pair<CommandButton*, void (frmBuild::*)()> handlers[] = {
        {cmdRefresh, &frmBuild::cmdRefresh_Click}, {cmdSet, &frmBuild::cmdSet_Click},
        {cmdUndo, &frmBuild::cmdUndo_Click},       {cmdSurvey, &frmBuild::cmdSurvey_Click},
        {cmdHelp, &frmBuild::cmdHelp_Click},
    };
    for (const auto& handler : handlers) connect(handler.first, &QPushButton::clicked, this, handler.second);
    const std::tuple<CommandButton*, StructureKind, int> purchases[] = {
        {cmdMine1, StructureKind::Mines, 1},          {cmdMine5, StructureKind::Mines, 5},
        {cmdMine10, StructureKind::Mines, 10},        {cmdFactory1, StructureKind::Factories, 1},
        {cmdFactory5, StructureKind::Factories, 5},   {cmdFactory10, StructureKind::Factories, 10},
        {cmdDefense1, StructureKind::DefensePosts, 1}, {cmdDefense5, StructureKind::DefensePosts, 5},
        {cmdDefense10, StructureKind::DefensePosts, 10},
    };
    for (const auto& purchase : purchases) {
        // Kind and amount are copied for the lambda to capture by value; the table they come from
        // is gone by the time a button is clicked.
        const StructureKind kind = std::get<1>(purchase);
        const int n = std::get<2>(purchase);
        connect(std::get<0>(purchase), &QPushButton::clicked, this, [this, kind, n] { Buy(kind, n); });
    }
    for (const auto& sale : {std::pair{cmdSell1, 1}, std::pair{cmdSell10, 10}, std::pair{cmdSell100, 100}}) {
        const int n = sale.second;
        connect(sale.first, &QPushButton::clicked, this, [this, n] { Sell(n); });
    }
    // Ties each bar to its field in the record, so that one TaxChanged serves both rates.
    colonistTax_ = {vsbCTR, &PlanetRecord::ColonistTax};
    nativeTax_ = {vsbNTR, &PlanetRecord::NativeTax};
    // The lambdas keep a pointer to a member of this window, not to a local, so it stays valid as
    // long as the window does.
    for (TaxRate* tax : {&colonistTax_, &nativeTax_}) {
        const auto changed = [this, tax] { TaxChanged(*tax); };
        // Both signals are taken, so a rate follows the thumb while it is dragged. A second signal
        // for the same position adds nothing: TaxChanged measures from the position last shown and
        // gets a step of 0.
        connect(tax->bar, &platform::ScrollBar::Change, this, changed);
        connect(tax->bar, &platform::ScrollBar::Scroll, this, changed);
    }
    for (platform::TextBox* box : {numMine, numFactory, numDefense})
        connect(box, &platform::TextBox::Change, this, [this, box] { GoalChanged(*box); });
    connect(spnPlanet, &platform::SpinButton::SpinDown, this, [this] { Step(-1, true); });
    connect(spnPlanet, &platform::SpinButton::SpinUp, this, [this] { Step(1, true); });
}

// --- load, close, unload ------------------------------------------------------------------

void frmBuild::Form_Load() {
    // A window loaded afresh holds no planet picture: the loader forgets the
    // one it showed, so the refresh loads it again even for the same planet.
    planets::UpdateBuildPicture(kTickPath, kPictureReset);
    LoadIfPresent(*imgFactory, "qrx37.BMP");
    LoadIfPresent(*imgMine, "qrx36.bmp");
    LoadIfPresent(*imgDefense, "qrx35.bmp");
    FlaggedWindow::Form_Load();  // Left and Top of its placement slot
    // The tags hold what each goal means; the loop below copies them into the tool tips.
    numMine->Tag = QStringLiteral("Auto build until this many mines are on the planet");
    numFactory->Tag = QStringLiteral("Auto build until this many factories are on the planet");
    numDefense->Tag = QStringLiteral("Auto build until this many defense outposts are on the planet");
    for (platform::TextBox* box : {numMine, numFactory, numDefense}) box->setToolTip(box->Tag);
}

void frmBuild::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmBuild::cmdClose_Click() {
    MarkUnloaded(Screen::Structures);
    if (IsOpen(Screen::Chart)) RequestChartRedraw();
    Unload();
}

// However the window goes, what its boxes hold is committed first.
void frmBuild::Form_Unload(int& cancel) {
    // Runs before the base class unloads, because the commit still reads the goal boxes and the
    // check box.
    cmdSet->Press();
    FlaggedWindow::Form_Unload(cancel);
}

// --- refresh ------------------------------------------------------------------------------

bool frmBuild::Refreshed() const { return undo_.planetId() != 0; }

void frmBuild::cmdRefresh_Click() {
    // The ship build order window holds the planet's money while it is open.
    starbases::CloseBuildOrderWindow();
    // Read after the build order window has closed, so that the refresh works with the state that
    // closing leaves.
    const std::int16_t id = Current();
    if (!HasPlanetRecord(Tables(), id)) return;
    // While this is set, BeforeChange and AfterChange leave undo_ alone, so nothing the refresh
    // sets off counts as a change by the player.
    refreshing_ = true;
    PlanetRecord& planet = Work();
    lblPlanet->SetCaption(platform::PlainCaption(GetPlanetName(id)));
    lblPlanet->repaint();
    ReadAutoBuild(id);
    // Shown again for the same planet, the goals in the boxes are the
    // player's (typed, not yet set): they stay, the stored ones do not go
    // over them.
    if (!isVisible() || undo_.planetId() != id) {
        const AutoBuildRecord& goals = CurrentNotesAuto().WorkAutoBuild;
        ShowGoal(*numMine, goals.MinesGoal);
        ShowGoal(*numFactory, goals.FactoriesGoal);
        ShowGoal(*numDefense, goals.DefenseGoal);
        chkSell->SetValue(goals.SellSuppliesFlag);
    }
    // A copy, not a reference: the two lines below change the record itself, and the comparison at
    // the end needs the rates as they were. A stored 120 becomes 100, differs from the copy and
    // makes the other windows follow.
    const PlanetRecord loaded = planet;
    planet.ColonistTax = ClampTax(planet.ColonistTax);
    planet.NativeTax = ClampTax(planet.NativeTax);
    ShowPlanetFigures();
    lblID->SetCaption(Text(StructuresIdText(id)));
    planets::UpdateBuildPicture(PlanetPicturePath(CurrentSession().pictureFolder, id).string(), kPictureAnnounce);
    // Taken after the rates are held within 0..100, so Undo never puts an
    // out-of-range rate back.
    undo_.Take(id, planet, SuppliesSold());
    refreshing_ = false;
    if (loaded != planet) ShowOnOtherWindows();  // a rate held within range
}

void frmBuild::ShowAgain() {
    // Redraws only while the current planet is still the one this window was refreshed for. Goals,
    // picture and undo snapshot are not touched; a change of planet needs cmdRefresh_Click.
    if (!Refreshed() || undo_.planetId() != Current()) return;
    ShowPlanetFigures();
}

// Every figure of the planet the window shows: money and supplies, the
// structures against their maxima, both rates on their bars and the forecast.
void frmBuild::ShowPlanetFigures() {
    ShowFunds();
    ShowStructureCounts();
    ShowTaxes();
    // Comes after ShowTaxes on purpose: both write the two rate labels and the native tax bar's
    // enabled state, and what the forecast sets has the last word.
    ShowBuildForecast();
}

// While a ship is composed its build order holds the planet's money.
void frmBuild::ShowFunds() {
    lblMoney->SetCaption(Text(StructuresMoneyText(PlanetAsShown(Work()).Megacredits)));
    // Supplies come straight from the record; only the money goes through PlanetAsShown.
    lblEleS->SetCaption(Text(StructuresSuppliesText(Work().Supplies)));
}

void frmBuild::ShowStructureCounts() {
    const PlanetRecord& planet = Work();
    const std::tuple<StructureKind, Label*, Label*> rows[] = {
        {StructureKind::Mines, lblMine, lblMaxMine},
        {StructureKind::Factories, lblFactory, lblMaxFactory},
        {StructureKind::DefensePosts, lblDefense, lblMaxDefense},
    };
    for (const auto& row : rows) {
        const StructureKind kind = std::get<0>(row);
        std::get<1>(row)->SetCaption(Text(StrForm(StructureCount(planet, kind))));
        // The maximum depends on the colonists, so it is worked out again at each redraw rather
        // than kept.
        std::get<2>(row)->SetCaption(Text(StrForm(MaxStructures(kind, planet.Colonists))));
    }
}

// The bars stand on the planet's rates; putting them there is no order.
void frmBuild::ShowTaxes() {
    const PlanetRecord& planet = Work();
    // Setting a bar's value raises its change signal; the flag makes TaxChanged ignore it, so
    // showing a rate never alters the planet.
    showingTaxes_ = true;
    for (TaxRate* tax : {&colonistTax_, &nativeTax_}) {
        tax->bar->SetValue(planet.*tax->rate);
        // Read back from the bar instead of copied from the record, because TaxChanged compares it
        // with later bar positions and both must be on the bar's own terms.
        tax->shown = tax->bar->Value();
    }
    showingTaxes_ = false;
    lblCTR->SetCaption(Text(TaxRateText(planet.ColonistTax)));
    lblNTR->SetCaption(Text(TaxRateText(planet.NativeTax)));
    // Only ever switched off here; switching it on again is up to the forecast, which follows in
    // ShowPlanetFigures.
    if (planet.Natives < 1) vsbNTR->setEnabled(false);
}

void frmBuild::ShowBuildForecast() {
    const PlanetRecord& planet = Work();
    // Worked out from the record's present rates, so the record must be changed before this is
    // called.
    const BuildForecastView view = DescribeBuildForecast(planet, planet.ColonistTax, planet.NativeTax, CurrentPlayer());
    // The pointers lead into the local view, which outlives the loop that applies them.
    const std::pair<Label*, const ControlState*> labels[] = {
        {lblCTR, &view.lblCTR},   {lblCLove, &view.lblCLove}, {lblCEst, &view.lblCEst},   {lblCHappy, &view.lblCHappy},
        {lblNTR, &view.lblNTR},   {lblNLove, &view.lblNLove}, {lblNEst, &view.lblNEst},   {lblNHappy, &view.lblNHappy},
        {Label12, &view.Label12},
    };
    for (const auto& label : labels) Apply(*label.first, *label.second);
    ApplyBar(*vsbNTR, view.vsbNTR);
}

// The other open windows follow what this window changed.
void frmBuild::ShowOnOtherWindows() { shell::FollowOrder(); }

// --- acting on the planet ---------------------------------------------------------------------

void frmBuild::BeforeChange() {
    // BeforeChange and AfterChange must enclose each edit: this one gives undo_ the record and
    // sale count as they stand before it, the other as they stand after. Neither acts during a
    // refresh or before the first one.
    if (refreshing_ || !Refreshed()) return;
    undo_.Follow(Current(), Work(), SuppliesSold());
}

void frmBuild::AfterChange() {
    if (refreshing_ || !Refreshed()) return;
    undo_.Note(Work(), SuppliesSold());
}

void frmBuild::Buy(StructureKind kind, int n) {
    if (!Refreshed()) return;
    // A ship build order window still open would later put its own copy
    // of the money back over this purchase: it commits first.
    starbases::CloseBuildOrderWindow();
    BeforeChange();
    BuyStructures(Work(), kind, n);
    AfterChange();
    // Redraws whether or not anything was bought; the result of BuyStructures is not looked at.
    ShowPlanetFigures();
    ShowOnOtherWindows();
}

void frmBuild::Sell(int n) {
    if (!Refreshed()) return;
    // Closed before the sale for the same reason as in Buy: the open order holds the planet's
    // money.
    starbases::CloseBuildOrderWindow();
    BeforeChange();
    // A refused sale ends here with the message: the figures are not redrawn and the other windows
    // are not told.
    if (!SellSupplies(Work(), n)) {
        platform::MsgBox(QString::fromLatin1(kNotEnoughSuppliesText), platform::MsgButtons::Ok);
        return;
    }
    AfterChange();
    ShowPlanetFigures();
    starbases::ShowStructuresSaleOnBase();
    ShowOnOtherWindows();
}

// The player moved a bar: the planet's rate moves by as much as the bar did
// from the rate it showed, so that a step starts from the rate the planet
// holds, whichever window set it last.
void frmBuild::TaxChanged(TaxRate& tax) {
    // True while ShowTaxes is placing the bars, when the signal does not come from the player.
    if (showingTaxes_) return;
    if (!Refreshed() || !HasPlanetRecord(Tables(), Current())) return;
    // Say the bar shows 10 and another window has since set the rate to 20. A move to 11 is a step
    // of 1, so the planet goes to 21 rather than back to 11, and the redraw below puts the bar on
    // 21.
    const int step = tax.bar->Value() - tax.shown;
    BeforeChange();
    // Clamped because the sum can leave the range even though the bar itself cannot: a rate of 98
    // with a step of 10 is held at 100.
    Work().*tax.rate = ClampTax(Work().*tax.rate + step);
    AfterChange();
    ShowPlanetFigures();
    ShowOnOtherWindows();
}

void frmBuild::cmdUndo_Click() {
    if (!Refreshed()) return;
    // Must come before the restore, or closing the order later would put its own money over the
    // restored amount.
    starbases::CloseBuildOrderWindow();
    undo_.Restore(Current(), Work(), SuppliesSold());
    ShowPlanetFigures();
    ShowOnOtherWindows();
    // The full refresh takes a new snapshot, so the next undo starts from the restored state.
    // Goals typed but not yet set stay in their boxes, as the planet is the same.
    cmdRefresh->Press();
}

// --- goals and the commit ------------------------------------------------------------------------

// While the player types, a number half typed ("-", "1e", "5-") stands as
// typed, for the commit alone to read; a text with a letter is no number
// and becomes "0" at once.
void frmBuild::GoalChanged(platform::TextBox& box) {
    const std::string typed = box.Text().toStdString();
    const std::string kept = TypedGoalText(typed);
    // Setting the text can raise the change signal again; the comparison ends that as soon as the
    // text is one TypedGoalText keeps.
    if (kept != typed) box.SetText(QString::fromStdString(kept));
}

// The box shows a goal as the refresh fills it.
void frmBuild::ShowGoal(platform::TextBox& box, std::int16_t goal) {
    const QString shown = Text(PlainForm(goal));
    // Written only when it differs, so a box that already shows the goal gets no needless change
    // signal.
    if (box.Text() != shown) box.SetText(shown);
}

// The goal the box's text stands for, which the box then shows.
std::int16_t frmBuild::TakeGoal(platform::TextBox& box) {
    const std::int16_t goal = GoalFromText(box.Text().toStdString());
    // Written back so that the box and the stored goal agree even when the typed text was only
    // half a number.
    ShowGoal(box, goal);
    return goal;
}

void frmBuild::cmdSet_Click() {
    // Commits nothing before the first refresh or while the planet file is closed.
    if (!Refreshed() || !Records().slots[DataSlot::Planet].isOpen()) return;
    // The boxes belong to the planet last refreshed. If they show planet 12 and the current one is
    // now 13, storing them would give 13 the goals of 12, so nothing is written.
    if (!HasPlanetRecord(Tables(), Current()) || Current() != undo_.planetId()) return;
    // The window is looked up first, as it may not be loaded; only a visible one is hidden.
    if (LoadedScreenWindow(Screen::PlanetNote) && LoadedScreenWindow(Screen::PlanetNote)->isVisible())
        HideScreenWindow(Screen::PlanetNote);
    // A reference into the shared notes, so the goals land in the work record itself. All four
    // fields must be filled before the commit at the end.
    AutoBuildRecord& goals = CurrentNotesAuto().WorkAutoBuild;
    goals.MinesGoal = TakeGoal(*numMine);
    goals.FactoriesGoal = TakeGoal(*numFactory);
    goals.DefenseGoal = TakeGoal(*numDefense);
    goals.SellSuppliesFlag = static_cast<std::int16_t>(chkSell->Value());
    CommitCurrentPlanet(Records(), Tables());
}

// --- stepping, survey, help, keys --------------------------------------------------------------

void frmBuild::Step(int delta, bool fromSpin) {
    // The order matters: cmdSet_Click commits only while the current planet is the one shown, so
    // the goals are stored before the step moves on, and the refresh then loads the new planet.
    cmdSet->Press();
    planets::SetPlanetScreenPlanet(Current());  // the bar steps from the planet shown here
    planets::StepPlanetScreen(delta);
    cmdRefresh->Press();
    // An open survey follows the spin button but not the page keys, which pass false.
    if (fromSpin && IsOpen(Screen::Survey)) cmdSurvey_Click();
    // Brings this window back to the front, so that further keys arrive here and not at a survey
    // just shown.
    activateWindow();
}

// The survey follows this window's planet rather than stepping on its own.
void frmBuild::cmdSurvey_Click() {
    planets::ShowSurvey();
    // Comes after ShowSurvey, since the spinner can only be switched off on a survey that is
    // there.
    planets::DisableSurveySpin();
}

void frmBuild::cmdHelp_Click() { ShowHelpContents(HelpTopic::Build); }

bool frmBuild::Form_KeyDown(int& keyCode, int) {
    // A handled key is set to 0 and reported as true, so it goes no further; other keys pass on
    // unchanged. Page Up moves forward and Page Down back, like the spin button's up and down.
    switch (keyCode) {
        case platform::vbKeyPageUp:
            keyCode = 0;
            Step(1, false);
            break;
        case platform::vbKeyPageDown:
            keyCode = 0;
            Step(-1, false);
            break;
        case platform::vbKeyEscape:
            keyCode = 0;
            cmdClose->Press();
            break;
        default: return false;
    }
    return true;
}

// Letters press their buttons, also while a goal box has the focus; the
// box never sees them (its goal stays as the player typed it).
bool frmBuild::Form_KeyPress(int& keyAscii) {
    // std::tolower is defined only for values an unsigned char can hold and EOF, so other codes
    // become 0 and match no case. Capitals work like small letters.
    const int key = keyAscii >= 0 && keyAscii <= 255 ? std::tolower(keyAscii) : 0;
    switch (key) {
        // The letters go through the buttons' own Press, so a key and a click take the same path.
        case 'g': cmdClose->Press(); break;
        case 'm': cmdMine1->Press(); break;
        case 'f': cmdFactory1->Press(); break;
        case 'd': cmdDefense1->Press(); break;
        case 'u': cmdUndo->Press(); break;
        case 'h': cmdHelp->Press(); break;
        // Steps the check box round: 0 becomes 1, and 1 or above goes back to 0.
        case 'a': chkSell->SetValue(chkSell->Value() + 1 > 1 ? 0 : chkSell->Value() + 1); break;
        default: return false;
    }
    return true;
}

}  // namespace vk
