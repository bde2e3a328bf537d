/*
 * Two families of modal windows work on the ship build order's workspace: the pickers choose a
 * component type for a hull slot, and the factories add hulls, engines, beams or launchers to
 * stock. The slot or the weapon mode reaches a window through the shared Dialog.PickedId, which
 * must be set before the window loads. A picker hands its choice back through its Answer pointer,
 * and the chosen type ends up in PickedId. A factory returns nothing, as its result is the changed
 * workspace. After a build attempt the other screens are shown the workspace, while the Describe
 * functions work out what a window's controls display.
 */
#include "starbases/ui/build_parts_windows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/button_pictures.h"
#include "platform/escape_close.h"
#include "platform/fit.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "starbases/ui/base_screen_access.h"
#include "starbases/ui/frmMakeShip.h"
#include "store/notify.h"
#include "store/number_text.h"
#include "store/spec_tables.h"

namespace vk {

using starbases_ui::Records;
using starbases_ui::SetText;

namespace {

// Fetched anew at each use, so no window here keeps a reference to a workspace beyond one call.
// The tech levels are not taken from it: callers read them from Records().WorkBase.
BuildWorkspace& Workspace() { return CurrentShipBuildOrder().workspace(); }

// Lower-cased typed character, 0 for anything else.
char TypedChar(int keyAscii) {
    // The range is tested before the cast, so a code above 127 cannot turn into some other char.
    if (keyAscii <= 0 || keyAscii > 127) return 0;
    // Capitals move to lower case and other codes pass unchanged: 'G' is 71, and 71 - 65 + 97
    // gives 103, 'g'. The key handlers therefore need lower-case cases only.
    return static_cast<char>(keyAscii >= 'A' && keyAscii <= 'Z' ? keyAscii - 'A' + 'a' : keyAscii);
}

// Over the build order window's corner.
void PlaceOverBuildWindow(platform::Form& form) {
    // The loaded test comes first because Default() would load a build window that is not there.
    // Without one, the form keeps its own position.
    if (frmMakeShip::IsLoaded()) form.Move(frmMakeShip::Default().Left(), frmMakeShip::Default().Top());
}

// This just leaves a request in the shell state; nothing is drawn here, and nothing is asked for
// while the chart is closed.
void AskChartRedraw() {
    if (IsOpen(Screen::Chart)) Shell().ChartRedrawPending = 1;
}

}  // namespace

// --- the pickers ----------------------------------------------------------------------------

template <class Derived>
ComponentPicker<Derived>::ComponentPicker(PickerKind kind, const char* name, const char* typeButton)
    : platform::FormClass<Derived>(QString::fromLatin1(name)), kind_(kind) {
    // The length goes along with the pointer, so the caption text need not end in a null
    // character.
    this->SetCaption(QString::fromLatin1(PickerCaption(kind).data(), static_cast<qsizetype>(PickerCaption(kind).size())));
    platform::CloseOnEscape(*this);  // as its Close: nothing chosen
    this->KeyPreview = true;         // its letters act whichever button has the focus
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    const int types = ComponentTypeCount(ComponentOf(kind));
    // Types count from 1 and the vectors from 0, so the controls of type k are at index k - 1.
    // Each list gets one entry per turn, which keeps the three in step for Refresh.
    for (int k = 1; k <= types; ++k) {
        auto* type = new platform::CommandButton(this, QStringLiteral("%1%2").arg(QLatin1String(typeButton)).arg(k));
        auto* stock = new platform::Label(this, QStringLiteral("lblN%1").arg(k));
        auto* build = new platform::CommandButton(this, QStringLiteral("cmdBuild%1").arg(k), "Build");
        grid->addWidget(type, k, 0);
        grid->addWidget(stock, k, 1);
        grid->addWidget(build, k, 2);
        cmdType_.push_back(type);
        lblN_.push_back(stock);
        cmdBuild_.push_back(build);
        // k is captured by value, so each button keeps its own type number after the loop has
        // moved on.
        QObject::connect(type, &QPushButton::clicked, this, [this, k] { cmdType_Click(k); });
        QObject::connect(build, &QPushButton::clicked, this, [this, k] { cmdBuild_Click(k); });
    }
    auto* bottom = new QHBoxLayout;
    column->addLayout(bottom);
    // An engine picker gets neither the two options nor the count label. The methods below test
    // these pointers before using them, and a new use must do the same.
    if (kind != PickerKind::Engine) {
        optOne = new platform::OptionButton(this, "optOne", "Add &One");
        optMax = new platform::OptionButton(this, "optMax", "Add &Max");
        lblCount = new platform::Label(this, "lblCount");
        bottom->addWidget(optOne);
        bottom->addWidget(optMax);
        bottom->addWidget(lblCount);
        // One connection covers both options: toggled also fires when optOne goes off, so choosing
        // Add Max, which releases Add One, sets addMax to true.
        QObject::connect(optOne, &QRadioButton::toggled, this, [this](bool on) { state_.addMax = !on; });
    }
    cmdClose = new platform::CommandButton(this, "cmdClose");
    platform::ShowPicture(*cmdClose, platform::ButtonPicture::Close, QStringLiteral("Close"));
    cmdClose->setFixedSize(32, 24);
    bottom->addWidget(cmdClose);
    QObject::connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Starts a fresh choice for the slot that RunPicker left in PickedId. The slot must be in state_
// before Refresh, which describes the rows for that slot.
template <class Derived>
void ComponentPicker<Derived>::Form_Load() {
    HullSlot = Shell().Dialog.PickedId;
    // Assigning a whole new PickerState puts every field but the slot back to its default, so no
    // count is carried over from earlier clicks.
    state_ = PickerState{.hullSlot = HullSlot};
    PlaceOverBuildWindow(*this);
    if (optMax) optMax->SetValue(true);
    Refresh();
}

// Redraws the rows from the workspace's stock and the base's tech. It runs on loading and after a
// build attempt, since building can change what may be chosen or built next.
template <class Derived>
void ComponentPicker<Derived>::Refresh() {
    const auto rows =
        DescribePicker(kind_, Workspace(), Records().WorkBase, CurrentSpecTables(), state_.hullSlot);
    // Bounded by both sizes, so a description with more or fewer rows than there are buttons
    // cannot index past either list.
    for (std::size_t i = 0; i < rows.size() && i < cmdType_.size(); ++i) {
        cmdType_[i]->SetCaption(platform::PlainCaption(rows[i].typeCaption));
        cmdType_[i]->setEnabled(rows[i].typeEnabled);
        SetText(lblN_[i], rows[i].stock);
        // A row without a colour leaves its label in the colour it already has.
        if (rows[i].stockColour) platform::SetForeColor(*lblN_[i], platform::ConsoleColor(*rows[i].stockColour));
        cmdBuild_[i]->setEnabled(rows[i].buildEnabled);
    }
}

// A click may complete the choice or just add to it: ClickPickerType updates state_ and gives a
// result when the picker is done. Without a result the window stays open for further clicks.
template <class Derived>
void ComponentPicker<Derived>::cmdType_Click(int k) {
    const auto result = ClickPickerType(kind_, state_, k, Workspace(), CurrentSpecTables());
    // Shown before the result is tested, so the count is also right for a click that leaves the
    // picker open.
    if (lblCount) SetText(lblCount, PlainForm(state_.chosenCount));
    if (!result) return;
    Reply(*result);
    // Hiding ends the modal Show, and RunPicker then unloads the form. The reply has to be made
    // before that.
    this->Hide();
}

// Builds one unit without leaving the picker, so the new part can be chosen straight away. Nothing
// is answered here.
template <class Derived>
void ComponentPicker<Derived>::cmdBuild_Click(int k) {
    const ComponentKind component = ComponentOf(kind_);
    if (BuildComponent(Workspace(), component, k, CurrentSpecTables(), BaseTechFor(Records().WorkBase, component)) ==
        BuildOutcome::Built) {
        // The sound marks success alone; the redraws below follow a refused build too.
        PlaySoundEffect(PickerBuildSound(kind_));
    }
    ShowWorkspaceOnOtherScreens(Workspace());
    Refresh();
}

// Closing answers with what ClosePicker makes of the state so far, which may include units already
// added by clicks.
template <class Derived>
void ComponentPicker<Derived>::cmdClose_Click() {
    Reply(ClosePicker(kind_, state_));
    AskChartRedraw();
    this->Unload();
}

// Returns true for a key it used. In the engine picker M and O have no option to set, so they are
// reported as unused.
template <class Derived>
bool ComponentPicker<Derived>::Form_KeyPress(int& keyAscii) {
    switch (TypedChar(keyAscii)) {
    case 'm':
        if (!optMax) return false;
        optMax->SetValue(true);
        break;
    case 'o':
        if (!optOne) return false;
        optOne->SetValue(true);
        break;
    case 'g': cmdClose->Press(); break;
    default: return false;
    }
    return true;
}

// The close box answers as the close button does.
template <class Derived>
void ComponentPicker<Derived>::Form_Unload(int&) {
    // Has no effect when a type click or the close button has already replied; it matters when the
    // window goes away by another route.
    Reply(ClosePicker(kind_, state_));
    // Answer points at a local variable of RunPicker, so it is cleared before that variable goes
    // out of scope.
    Answer = nullptr;
}

// The first reply wins. After a type click the form is hidden and then unloaded, and the unload
// replies again; answered_ keeps that second reply from overwriting the choice.
template <class Derived>
void ComponentPicker<Derived>::Reply(PickerResult result) {
    if (answered_) return;
    answered_ = true;
    if (Answer) *Answer = result;
}

// The template's members are defined in this source file, so the instantiations must be here for
// other sources to link against them. A new picker class needs its own line.
template class ComponentPicker<frmPickEngine>;
template class ComponentPicker<frmPickBeam>;
template class ComponentPicker<frmPickTorp>;

namespace {

// Runs one picker from start to finish. PickedId carries the slot in and the chosen type out, so
// the slot it held is gone afterwards.
template <class Picker>
PickerResult RunPicker(int hullSlot) {
    PickerResult result;
    // Set before Default(), which may load the form, because Form_Load reads the slot from here.
    Shell().Dialog.PickedId = static_cast<std::int16_t>(hullSlot);
    Picker& picker = Picker::Default();
    picker.Answer = &result;
    picker.Show(platform::ShowMode::Modal);
    // Unloading while result is still alive lets a late reply from Form_Unload land in it.
    // PickedId and the return value are taken from result after that.
    Picker::UnloadDefault();
    Shell().Dialog.PickedId = result.type;
    return result;
}

}  // namespace

// Tube leaves the switch and shares the final return, so every path gives a result. With no
// default case, a compiler can warn when a new kind is not handled.
PickerResult PickComponent(PickerKind kind, int hullSlot) {
    switch (kind) {
    case PickerKind::Engine: return RunPicker<frmPickEngine>(hullSlot);
    case PickerKind::Beam: return RunPicker<frmPickBeam>(hullSlot);
    case PickerKind::Tube: break;
    }
    return RunPicker<frmPickTorp>(hullSlot);
}

// --- the factories --------------------------------------------------------------------------

namespace {

// Help topics of the three factory windows, passed on to ShowHelpContents by MakeFactoryFrame.
constexpr int kHullHelp = 2, kEngineHelp = 4, kWeaponHelp = 27;

// A row takes two grid columns, the caption in the given one and the value in the next: column 2
// fills 2 and 3. The caption label has no name and is not returned, as its text never changes. The
// parent widget owns both labels.
platform::Label* AddRow(QWidget* parent, QGridLayout* grid, int row, int column, const char* caption,
                        const char* name) {
    grid->addWidget(new platform::Label(parent, QString(), QString::fromLatin1(caption)), row, column);
    auto* label = new platform::Label(parent, QString::fromLatin1(name));
    grid->addWidget(label, row, column + 1);
    return label;
}

// The cost column and the planet column under the type list.
template <class Window>
QGridLayout* MakeFactoryFrame(Window* w, const char* buildCaption, int helpTopic) {
    // The grid is created without a parent, so the caller must add it to a layout. It is returned
    // for that, and so that a window can append rows of its own.
    auto* grid = new QGridLayout;
    w->lblName = new platform::Label(w, "lblName");
    // Spans all four columns: the costs use 0 and 1, the planet's stock 2 and 3.
    grid->addWidget(w->lblName, 0, 0, 1, 4);
    w->lblTech = AddRow(w, grid, 1, 0, "Tech Level:", "lblTech");
    w->lblCost = AddRow(w, grid, 2, 0, "Cost:", "lblCost");
    w->lblEleD = AddRow(w, grid, 3, 0, "Duranium:", "lblEleD");
    w->lblEleT = AddRow(w, grid, 4, 0, "Tritanium:", "lblEleT");
    w->lblEleM = AddRow(w, grid, 5, 0, "Molybdenum:", "lblEleM");
    grid->addWidget(new platform::Label(w, QString(), "Planet"), 1, 2, 1, 2);
    // The planet rows have empty captions because they stand level with the cost rows that name
    // them. Moving a row on one side means moving its partner.
    w->lblPMC = AddRow(w, grid, 2, 2, "", "lblPMC");
    w->lblPeleD = AddRow(w, grid, 3, 2, "", "lblPeleD");
    w->lblPeleT = AddRow(w, grid, 4, 2, "", "lblPeleT");
    w->lblPeleM = AddRow(w, grid, 5, 2, "", "lblPeleM");
    auto* buttons = new QHBoxLayout;
    w->cmdBuild = new platform::CommandButton(w, "cmdBuild", QString::fromLatin1(buildCaption));
    w->cmdHelp = new platform::CommandButton(w, "cmdHelp", "&Help");
    w->cmdClose = new platform::CommandButton(w, "cmdClose");
    platform::ShowPicture(*w->cmdClose, platform::ButtonPicture::Close, QStringLiteral("Close"));
    w->cmdClose->setFixedSize(32, 24);
    for (QWidget* b : std::initializer_list<QWidget*>{w->cmdBuild, w->cmdHelp, w->cmdClose}) buttons->addWidget(b);
    grid->addLayout(buttons, 6, 0, 1, 4);
    // Being a template lets this call the window's own cmdBuild_Click without a virtual method.
    // With w as the context object, Qt drops the connection when the window is destroyed.
    QObject::connect(w->cmdBuild, &QPushButton::clicked, w, [w] { w->cmdBuild_Click(); });
    QObject::connect(w->cmdHelp, &QPushButton::clicked, w, [helpTopic] { ShowHelpContents(helpTopic); });
    QObject::connect(w->cmdClose, &QPushButton::clicked, w, [w] {
        AskChartRedraw();
        w->Unload();
    });
    return grid;
}

// The shared keys of the three factories: B builds, H helps, G closes. B counts as used even while
// Build is disabled, so it returns true without building.
bool FactoryKey(FactoryControls& c, int keyAscii) {
    switch (TypedChar(keyAscii)) {
    case 'b':
        if (c.cmdBuild->isEnabled()) c.cmdBuild->Press();
        break;
    case 'h': c.cmdHelp->Press(); break;
    case 'g': c.cmdClose->Press(); break;
    default: return false;
    }
    return true;
}

void ShowPlanetColumn(FactoryControls& c, const PlanetResourceLabels& planet) {
    SetText(c.lblPMC, planet.megacredits);
    SetText(c.lblPeleD, planet.duranium);
    SetText(c.lblPeleT, planet.tritanium);
    SetText(c.lblPeleM, planet.molybdenum);
}

// Fills the cost column of the engine and weapon windows. The hull window has more labels and sets
// them from its own table in ShowHullSpec.
void ShowFigures(FactoryControls& c, const ComponentFigures& f) {
    SetText(c.lblName, f.name);
    SetText(c.lblTech, f.tech);
    SetText(c.lblCost, f.cost);
    SetText(c.lblEleD, f.duranium);
    SetText(c.lblEleT, f.tritanium);
    SetText(c.lblEleM, f.molybdenum);
}

// Builds one unit; the other screens show the workspace whatever came of it.
bool BuildOne(ComponentKind kind, int type) {
    // Any outcome but Built gives false. The engine and weapon windows then skip their redraw,
    // while the hull window redraws regardless.
    const bool built = BuildComponent(Workspace(), kind, type, CurrentSpecTables(),
                                      BaseTechFor(Records().WorkBase, kind)) == BuildOutcome::Built;
    ShowWorkspaceOnOtherScreens(Workspace());
    return built;
}

// Show returns once the modal window has closed, and the form is then unloaded, so the next
// opening runs Form_Load again with current stock and tech.
template <class Factory>
void RunFactory() {
    Factory::Default().Show(platform::ShowMode::Modal);
    Factory::UnloadDefault();
}

}  // namespace

frmMakeHull::frmMakeHull() : FormClass(QStringLiteral("frmMakeHull")) {
    SetCaption("Build Hull");
    platform::CloseOnEscape(*this);  // as its Close
    KeyPreview = true;               // its letters act whichever control has the focus
    auto* row = new QHBoxLayout(this);
    auto* slots = new QVBoxLayout;
    row->addLayout(slots);
    for (int s = 1; s <= kTrueHullSlots; ++s) {
        auto* label = new platform::Label(this, QStringLiteral("lblHull%1").arg(s));
        // A Qt label lets its parent show through unless told to fill its background, so without
        // this the colour set next might not appear.
        label->setAutoFillBackground(true);
        platform::SetBackColor(*label, platform::ConsoleColor(0));
        // Slots count from 1 and the array from 0: slot 1 is at index 0.
        lblHull_[static_cast<std::size_t>(s - 1)] = label;
        slots->addWidget(label);
        connect(label, &platform::Label::Click, this, [this, s] { lblHull_Click(s); });
    }
    auto* right = new QVBoxLayout;
    row->addLayout(right);
    imgShip = new platform::Image(this, "imgShip");
    imgShip->setFixedSize(120, 96);
    imgShip->SetStretch(true);
    right->addWidget(imgShip);
    lblCloak = new platform::Label(this, "lblCloak", "Has Cloaking Device");
    right->addWidget(lblCloak);
    auto* hull = new QGridLayout;
    right->addLayout(hull);
    lblStore = AddRow(this, hull, 0, 0, "In Storage:", "lblStore");
    lblEng = AddRow(this, hull, 1, 0, "Engines:", "lblEng");
    lblCrew = AddRow(this, hull, 2, 0, "Crew:", "lblCrew");
    lblMass = AddRow(this, hull, 3, 0, "Mass (empty):", "lblMass");
    lblFuel = AddRow(this, hull, 4, 0, "Max Fuel:", "lblFuel");
    lblCargo = AddRow(this, hull, 5, 0, "Max Cargo:", "lblCargo");
    hull->addWidget(new platform::Label(this, QString(), "Weapon Banks"), 0, 2, 1, 2);
    lblMain = AddRow(this, hull, 1, 2, "Main:", "lblMain");
    lblAux = AddRow(this, hull, 2, 2, "Aux:", "lblAux");
    QGridLayout* frame = MakeFactoryFrame(this, "&Build This Hull", kHullHelp);
    right->addLayout(frame);
    // The hull's name stands beside "This Hull".
    lblCHull = lblName;
    // lblCHull and lblName are now the same widget, so text set through either shows in both.
    // MakeFactoryFrame must have run before this, since it creates the label.
    lblCHull->setObjectName("lblCHull");
    // Index 1 puts the heading under the picture at 0 and pushes the cloak label down to 2.
    right->insertWidget(1, new platform::Label(this, QString(), "This Hull"));
}

void frmMakeHull::Form_Load() {
    PlaceOverBuildWindow(*this);
    SelectedSlot = 1;
    ShowHullSpec();
}

bool frmMakeHull::Form_KeyPress(int& keyAscii) { return FactoryKey(*this, keyAscii); }

// A slot with no hull gives 0 or less, and the click is ignored, leaving the earlier selection and
// its figures in place.
void frmMakeHull::lblHull_Click(int s) {
    if (TrueHullOf(CurrentSpecTables(), s) <= 0) return;
    SelectedSlot = s;
    ShowHullSpec();
}

// For hulls the type passed on is the slot number, not the hull's number in the spec tables. The
// view is redrawn even when nothing was built.
void frmMakeHull::cmdBuild_Click() {
    BuildOne(ComponentKind::Hull, SelectedSlot);
    ShowHullSpec();
}

// The one place that fills this window, run on loading, on a slot click and after a build attempt.
// SelectedSlot must be set first.
void frmMakeHull::ShowHullSpec() {
    const HullFactoryView v =
        DescribeHullFactory(SelectedSlot, Workspace(), Records().WorkBase.HullTech, CurrentSpecTables());
    lblCloak->setVisible(v.cloakVisible);
    // The pairs point into v instead of copying its strings, so the table must not outlive v.
    const std::pair<platform::Label*, const std::string*> labels[] = {
        {lblTech, &v.tech},   {lblEng, &v.engines}, {lblCrew, &v.crew},         {lblStore, &v.store},
        {lblCHull, &v.name},  {lblMass, &v.mass},   {lblFuel, &v.fuel},         {lblCargo, &v.cargo},
        {lblCost, &v.cost},   {lblEleD, &v.duranium}, {lblEleT, &v.tritanium},  {lblEleM, &v.molybdenum},
        {lblMain, &v.main},   {lblAux, &v.aux},
    };
    for (const auto& [label, text] : labels) SetText(label, *text);
    ShowPlanetColumn(*this, v.planet);
    ShowHullSlotLabels(lblHull_, v.slots);
    cmdBuild->setEnabled(v.buildEnabled);
    const QPixmap picture = FolderPicture(v.picture);
    // When no picture can be loaded, the image already shown stays.
    if (!picture.isNull()) imgShip->SetPicture(picture);
}

frmMakeEng::frmMakeEng() : FormClass(QStringLiteral("frmMakeEng")) {
    SetCaption("Build Engines");
    platform::CloseOnEscape(*this);  // as its Close
    KeyPreview = true;               // its letters act whichever control has the focus
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    auto* types = new QGridLayout;
    top->addLayout(types);
    for (int k = 1; k <= kEngineCount; ++k) {
        auto* option = new platform::OptionButton(this, QStringLiteral("optE%1").arg(k));
        auto* stock = new platform::Label(this, QStringLiteral("lblN%1").arg(k));
        types->addWidget(option, k, 0);
        types->addWidget(stock, k, 1);
        optE_[static_cast<std::size_t>(k - 1)] = option;
        lblN_[static_cast<std::size_t>(k - 1)] = stock;
        connect(option, &platform::OptionButton::Click, this, [this, k] { optE_Click(k); });
    }
    auto* gauges = new QVBoxLayout;
    top->addLayout(gauges);
    gauges->addWidget(new platform::Label(this, QString(), "Fuel Burn Rates Vs  Warp Speeds"));
    auto* bars = new QHBoxLayout;
    gauges->addLayout(bars);
    // Warp speed w has its gauge at index w - 1. The range is 0 to 150, so a burn figure of 75
    // fills half the bar.
    for (int w = 1; w <= 9; ++w) {
        auto* gauge = new platform::Gauge(this, QStringLiteral("gagW%1").arg(w));
        gauge->SetRange(0, 150);
        gauge->setOrientation(Qt::Vertical);
        gauge->setTextVisible(false);
        gauge->setMinimumHeight(90);
        bars->addWidget(gauge);
        gagW_[static_cast<std::size_t>(w - 1)] = gauge;
    }
    gauges->addWidget(
        new platform::Label(this, QString(), "   1     2     3      4      5     6      7      8     9"));
    column->addLayout(MakeFactoryFrame(this, "&Build Unit", kEngineHelp));
}

void frmMakeEng::Form_Load() {
    PlaceOverBuildWindow(*this);
    // Type 0 means no engine is selected; this view is used just for the option rows.
    const EngineFactoryView v =
        DescribeEngineFactory(0, Workspace(), Records().WorkBase.EngineTech, CurrentSpecTables());
    for (std::size_t k = 0; k < optE_.size(); ++k) {
        optE_[k]->SetCaption(platform::PlainCaption(v.options[k].caption));
        SetText(lblN_[k], v.options[k].stock);
        optE_[k]->setEnabled(v.options[k].enabled);
    }
    optE_[0]->SetValue(true);
    // Called directly, so that engine 1 is selected and its figures are filled whether or not
    // SetValue raises a Click.
    optE_Click(1);
}

bool frmMakeEng::Form_KeyPress(int& keyAscii) { return FactoryKey(*this, keyAscii); }

void frmMakeEng::optE_Click(int k) {
    SelectedEngine = k;
    ShowEngineSpec();
}

// After a successful build the selected engine's stock label and the planet column are brought up
// to date; the figures and gauges are left alone. The view is asked for with type 0 because its
// planet part is all that is used.
void frmMakeEng::cmdBuild_Click() {
    if (!BuildOne(ComponentKind::Engine, SelectedEngine)) return;
    SetText(lblN(SelectedEngine), PlainForm(StockOf(Workspace(), ComponentKind::Engine, SelectedEngine)));
    const EngineFactoryView v =
        DescribeEngineFactory(0, Workspace(), Records().WorkBase.EngineTech, CurrentSpecTables());
    ShowPlanetColumn(*this, v.planet);
}

void frmMakeEng::ShowEngineSpec() {
    // Without a selection the index below would be 0 - 1, which wraps to a huge unsigned number.
    if (SelectedEngine < 1) return;
    const EngineFactoryView v =
        DescribeEngineFactory(SelectedEngine, Workspace(), Records().WorkBase.EngineTech, CurrentSpecTables());
    SetText(lblN(SelectedEngine), v.options[static_cast<std::size_t>(SelectedEngine - 1)].stock);
    for (std::size_t w = 0; w < gagW_.size(); ++w) gagW_[w]->SetValue(v.gauges[w]);
    ShowFigures(*this, v.figures);
    ShowPlanetColumn(*this, v.planet);
    cmdBuild->setEnabled(v.buildEnabled);
}

// No caption is set here, because one form serves both beams and tubes and learns which on
// loading.
frmMakeWeap::frmMakeWeap() : FormClass(QStringLiteral("frmMakeWeap")) {
    platform::CloseOnEscape(*this);  // as its Close
    KeyPreview = true;               // its letters act whichever control has the focus
    auto* column = new QVBoxLayout(this);
    auto* types = new QGridLayout;
    column->addLayout(types);
    for (int k = 1; k <= 10; ++k) {
        auto* option = new platform::OptionButton(this, QStringLiteral("optW%1").arg(k));
        auto* stock = new platform::Label(this, QStringLiteral("lblN%1").arg(k));
        types->addWidget(option, k, 0);
        types->addWidget(stock, k, 1);
        optW_[static_cast<std::size_t>(k - 1)] = option;
        lblN_[static_cast<std::size_t>(k - 1)] = stock;
        connect(option, &platform::OptionButton::Click, this, [this, k] { optW_Click(k); });
    }
    QGridLayout* frame = MakeFactoryFrame(this, "&Build Unit", kWeaponHelp);
    // Rows 7 and 8 continue the shared grid below its button row, which is row 6.
    lblKill = AddRow(this, frame, 7, 0, "Kill Power:", "lblKill");
    lblDestroy = AddRow(this, frame, 8, 0, "Destroy P.:", "lblDestroy");
    column->addLayout(frame);
}

// The mode comes in PickedId: 1 beams, else torpedo tubes; no type is selected.
void frmMakeWeap::Form_Load() {
    PlaceOverBuildWindow(*this);
    // Read once on loading and kept in Mode, so later changes to PickedId do not affect the open
    // window.
    Mode = Shell().Dialog.PickedId == 1 ? WeaponMode::Beams : WeaponMode::Tubes;
    SelectedType = 0;
    const WeaponFactoryView v =
        DescribeWeaponFactory(Mode, 0, Workspace(), Records().WorkBase, CurrentSpecTables());
    SetCaption(platform::FromAnsi(v.caption));
    // Runs after SetCaption, since the width depends on the caption just set.
    platform::WidenForCaption(*this);
    for (std::size_t k = 0; k < optW_.size(); ++k) {
        optW_[k]->SetCaption(platform::PlainCaption(v.options[k].caption));
        SetText(lblN_[k], v.options[k].stock);
        optW_[k]->setEnabled(v.options[k].enabled);
    }
    ShowPlanetColumn(*this, v.planet);
}

bool frmMakeWeap::Form_KeyPress(int& keyAscii) { return FactoryKey(*this, keyAscii); }

void frmMakeWeap::optW_Click(int k) {
    SelectedType = k;
    ShowWeaponSpec();
}

void frmMakeWeap::cmdBuild_Click() {
    // The window opens with type 0, so Build does nothing until an option has been clicked.
    if (SelectedType < 1) return;
    // Tubes mode builds the Launcher component; the two enums use different names for it.
    if (BuildOne(Mode == WeaponMode::Beams ? ComponentKind::Beam : ComponentKind::Launcher, SelectedType))
        ShowWeaponSpec();
}

void frmMakeWeap::ShowWeaponSpec() {
    const WeaponFactoryView v =
        DescribeWeaponFactory(Mode, SelectedType, Workspace(), Records().WorkBase, CurrentSpecTables());
    ShowFigures(*this, v.figures);
    SetText(lblKill, v.figures.kill);
    SetText(lblDestroy, v.figures.destroy);
    ShowPlanetColumn(*this, v.planet);
    // Guarded because type 0 has no row. For type 3 the label is lblN(3) and the text comes from
    // options[2].
    if (SelectedType >= 1) SetText(lblN(SelectedType), v.options[static_cast<std::size_t>(SelectedType - 1)].stock);
    cmdBuild->setEnabled(v.buildEnabled);
}

void ShowHullFactory() { RunFactory<frmMakeHull>(); }
void ShowEngineFactory() { RunFactory<frmMakeEng>(); }
void ShowWeaponFactory(WeaponMode mode) {
    // Must come before RunFactory, as Form_Load takes 1 for beams and any other value for tubes.
    // The value is left in PickedId afterwards.
    Shell().Dialog.PickedId = mode == WeaponMode::Beams ? 1 : 0;
    RunFactory<frmMakeWeap>();
}

}  // namespace vk
