/*
 * Runs the window in which a starbase's next ship is put together. Its state lives in one shared
 * order object, reached through Order(), with a workspace of stocks and the choice made so far;
 * clicks change that object and the Show methods then fill the widgets from it. Opening presses
 * the hidden Update button, which may first ask whether an order under construction is to be kept.
 * Unloading commits the order unless it was kept, then refreshes the other windows. The
 * keep-or-replace dialog and some helpers shared with the pickers and factories are here too.
 */
#include "starbases/ui/frmMakeShip.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <filesystem>

#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/escape_close.h"
#include "platform/operations.h"
#include "platform/picture_file.h"
#include "shell/race_summary.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/window_placement.h"
#include "shell/ui/shell_ops.h"
#include "ships/cargo_transfer.h"
#include "starbases/build_windows.h"
#include "starbases/ui/base_screen_access.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmSbase.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {

using platform::FromAnsi;
using starbases_ui::Records;
using starbases_ui::SetText;

namespace {

constexpr int kUndoSound = 12;
constexpr int kHelpTopic = 2;

// Hands back a reference, so changes made through it stay in the current order and are seen by the
// next call.
ShipBuildOrder& Order() { return CurrentShipBuildOrder(); }

void ShowPicture(platform::Image* image, int number) {
    const QPixmap picture = FolderPicture(number);
    // A missing picture clears the image; otherwise the one shown before would stay beside the new
    // hull.
    if (picture.isNull()) image->ClearPicture();
    else image->SetPicture(picture);
}

platform::Label* FigureCaption(QWidget* parent, QGridLayout* grid, int row, const char* text) {
    auto* label = new platform::Label(parent, QString(), QString::fromLatin1(text));
    grid->addWidget(label, row, 0);
    return label;
}

}  // namespace

QPixmap FolderPicture(int number) {
    // These tests come before any file is touched. A file that can't be read gives a null image
    // and so a null pixmap, which callers detect with isNull.
    if (number <= 0 || CurrentPreferences().NoBitmapsOption != 0) return {};
    const auto& folder = CurrentSession().pictureFolder;
    if (folder.empty()) return {};
    return QPixmap::fromImage(platform::ReadPictureFile(PicturePath(folder, number)));
}

void ShowHullSlotLabels(std::span<platform::Label* const> labels,
                        const std::array<HullSlotLabel, kTrueHullSlots>& slots) {
    // Stops at the shorter of the two, since the span's length is known only at run time. Caption
    // and text colour are optional, and a label keeps its present one when they are absent; the
    // back colour is set every time.
    for (std::size_t s = 0; s < slots.size() && s < labels.size(); ++s) {
        platform::Label* label = labels[s];
        if (slots[s].caption) SetText(label, *slots[s].caption);
        if (slots[s].foreColour) platform::SetForeColor(*label, platform::ConsoleColor(*slots[s].foreColour));
        platform::SetBackColor(*label, platform::ConsoleColor(slots[s].backColour));
    }
}

// Each open window of the planet shows the rows (it shows them only while it is open).
void ShowWorkspaceOnOtherScreens(const BuildWorkspace& w) {
    planets::ShowTransporterCargo(kRowDuranium, w.Duranium);
    planets::ShowTransporterCargo(kRowTritanium, w.Tritanium);
    planets::ShowTransporterCargo(kRowMolybdenum, w.Molybdenum);
    planets::ShowTransporterCargo(kRowMegacredits, w.Megacredits);
    // Pressing the button lets the starbase screen refresh through its own click handler.
    if (frmSbase::IsLoaded()) frmSbase::Default().cmdBuildTech->Press();
}

frmMakeShip::frmMakeShip() : FormClass(QStringLiteral("frmMakeShip")) {
    SetCaption("Build Starships");
    SetScreenOf(*this, Screen::BuildOrder);
    auto* row = new QHBoxLayout(this);
    auto* slots = new QVBoxLayout;
    row->addLayout(slots);
    // Slots count from 1 and the array from 0, so slot 1 is at index 0. The click handler copies
    // s, because the loop variable does not outlive the loop.
    for (int s = 1; s <= kTrueHullSlots; ++s) {
        auto* label = new platform::Label(this, QStringLiteral("lblHull%1").arg(s));
        label->setAutoFillBackground(true);
        platform::SetBackColor(*label, platform::ConsoleColor(0));
        platform::SetForeColor(*label, platform::ConsoleColor(6));
        lblHull_[static_cast<std::size_t>(s - 1)] = label;
        slots->addWidget(label);
        connect(label, &platform::Label::Click, this, [this, s] { lblHull_Click(s); });
        // cmdMakeHull has not been created yet at this point. The lambda holds this and reads the
        // member when the double click comes, by which time the constructor has finished.
        connect(label, &platform::Label::DblClick, this, [this] { cmdMakeHull->Press(); });
    }
    auto* middle = new QVBoxLayout;
    row->addLayout(middle);
    imgRaceSim = new platform::Image(this, "imgRaceSim");
    imgShip = new platform::Image(this, "imgShip");
    imgShip->setFixedSize(120, 96);
    imgShip->SetStretch(true);
    middle->addWidget(imgRaceSim);
    middle->addWidget(imgShip);
    lblHullName = new platform::Label(this, "lblHullName");
    lblHullCount = new platform::Label(this, "lblHullCount");
    middle->addWidget(lblHullName);
    middle->addWidget(lblHullCount);
    auto* grid = new QGridLayout;
    middle->addLayout(grid);
    // The table holds the addresses of the members, not their values, because the labels are first
    // created in the loop below.
    const std::pair<platform::Label**, const char*> figures[] = {
        {&lblTech, "Tech: "},        {&lblMass, "Mass:"},        {&lblMaxFuel, "Max Fuel:"}, {&lblMaxCargo, "Cargo:"},
        {&lblEngineCount, "Engines:"}, {&lblMaxBeam, "Beams:"}, {&lblMaxTube, "Tubes:"},
    };
    int r = 0;
    for (const auto& [label, caption] : figures) {
        FigureCaption(this, grid, r, caption);
        *label = new platform::Label(this, QString::fromLatin1(caption).remove(':').trimmed());
        grid->addWidget(*label, r++, 1);
    }
    // The loop named each label after its caption, so "Max Fuel:" became "Max Fuel". These calls
    // replace those names with the members' own.
    lblTech->setObjectName("lblTech");
    lblMass->setObjectName("lblMass");
    lblMaxFuel->setObjectName("lblMaxFuel");
    lblMaxCargo->setObjectName("lblMaxCargo");
    lblEngineCount->setObjectName("lblEngineCount");
    lblMaxBeam->setObjectName("lblMaxBeam");
    lblMaxTube->setObjectName("lblMaxTube");
    auto* parts = new QGridLayout;
    middle->addLayout(parts);
    const std::tuple<platform::CommandButton**, platform::Label**, const char*, const char*, const char*> partRows[] = {
        {&cmdEngine, &lblEngine, "cmdEngine", "&Engines", "lblEngine"},
        {&cmdBeam, &lblBeam, "cmdBeam", "&Beams", "lblBeam"},
        {&cmdTorp, &lblTorp, "cmdTorp", "&Torpedoes", "lblTorp"},
    };
    // The parts have a grid of their own, so rows start at 0 again. The increment sits in the
    // second addWidget, which keeps a button and its label on the same row.
    r = 0;
    for (const auto& [button, label, name, caption, labelName] : partRows) {
        *button = new platform::CommandButton(this, name, caption);
        *label = new platform::Label(this, labelName);
        (*label)->setMinimumWidth(200);
        parts->addWidget(*button, r, 0);
        parts->addWidget(*label, r++, 1);
    }
    auto* buttons = new QVBoxLayout;
    row->addLayout(buttons);
    const std::tuple<platform::CommandButton**, const char*, const char*> commands[] = {
        {&cmdMakeHull, "cmdMakeHull", "Build Hulls"},   {&cmdMakeEngine, "cmdMakeEngine", "Build Engines"},
        {&cmdMakeBeam, "cmdMakeBeam", "Build Beams"},   {&cmdMakeTorp, "cmdMakeTorp", "Build Torpedo Tubes"},
        {&cmdBuild, "cmdBuild", "Build Ship"},          {&cmdNoBuild, "cmdNoBuild", "Do Not Build"},
        {&cmdUndo, "cmdUndo", "Undo All"},              {&cmdHelp, "cmdHelp", "&Help"},
        {&cmdUpdate, "cmdUpdate", "Update"},
    };
    for (const auto& [button, name, caption] : commands) {
        *button = new platform::CommandButton(this, name, caption);
        buttons->addWidget(*button);
    }
    buttons->addStretch();
    // Never shown to the player, but still needed: ShowShipBuildOrder presses it to fill the
    // window.
    cmdUpdate->setVisible(false);

    connect(cmdUpdate, &QPushButton::clicked, this, &frmMakeShip::cmdUpdate_Click);
    connect(cmdUndo, &QPushButton::clicked, this, &frmMakeShip::cmdUndo_Click);
    connect(cmdBuild, &QPushButton::clicked, this, &frmMakeShip::cmdBuild_Click);
    // Places no order, yet the unload still commits the order object, as with any other way of
    // closing.
    connect(cmdNoBuild, &QPushButton::clicked, this, [this] { Unload(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContents(kHelpTopic); });
    // The numbers passed here and below are the cases that cmdPart_Click and cmdFactory_Click tell
    // apart; change both sides together.
    connect(cmdEngine, &QPushButton::clicked, this, [this] { cmdPart_Click(0); });
    connect(cmdBeam, &QPushButton::clicked, this, [this] { cmdPart_Click(1); });
    connect(cmdTorp, &QPushButton::clicked, this, [this] { cmdPart_Click(2); });
    connect(cmdMakeHull, &QPushButton::clicked, this, [this] { cmdFactory_Click(0); });
    connect(cmdMakeEngine, &QPushButton::clicked, this, [this] { cmdFactory_Click(1); });
    connect(cmdMakeBeam, &QPushButton::clicked, this, [this] { cmdFactory_Click(2); });
    connect(cmdMakeTorp, &QPushButton::clicked, this, [this] { cmdFactory_Click(3); });
}

void frmMakeShip::Form_Load() { RestoreWindowPosition(*this, CurrentPreferences().WindowPlacement[kSlotMakeShip]); }

void frmMakeShip::Form_Activate() { Shell().WindowActivatedFlag = 1; }

// The window's entry: the question about an order under construction, then
// the workspace filled.
void frmMakeShip::cmdUpdate_Click() {
    // The question is put just when the base has an order under construction. With none, Replace
    // is passed and no dialog appears.
    StarbaseRecord& base = Records().WorkBase;
    const ExistingOrderAnswer answer =
        HasOrderUnderConstruction(base) ? AskAboutExistingOrder() : ExistingOrderAnswer::Replace;
    if (Order().Open(base, Records().WorkPlanet, answer) == ShipBuildOrder::Opened::KeptOrder) {
        // Hides rather than unloads, because ShowShipBuildOrder is still in the middle of pressing
        // this button. It finds the Hidden state afterwards and closes the window itself.
        Hide();
        SetOpen(Screen::BuildOrder, ScreenState::Hidden);
        return;
    }
    ResetBuildWorkspace();
}

void frmMakeShip::ResetBuildWorkspace() {
    for (platform::Label* label : lblHull_) platform::SetBackColor(*label, platform::ConsoleColor(0));
    ShowPicture(imgRaceSim, BuildWindowRacePicture(CurrentPlayer()));
    ShowHullSlots();
    ShowShipDesign();
    // Must stay after ShowShipDesign, which sets the button from the design; a freshly filled
    // window starts with Build off until the design is shown again.
    cmdBuild->setEnabled(false);
}

// Needed after whatever can alter the selection or the hulls in the workspace: a reset, a slot
// click and a visit to the hull factory.
void frmMakeShip::ShowHullSlots() {
    ShowHullSlotLabels(lblHull_, DescribeOrderHullSlots(Order().workspace(), Records().WorkBase.HullTech,
                                                        Order().choice().SelectedSlot, CurrentSpecTables()));
}

void frmMakeShip::ShowShipDesign() {
    const ShipDesignView v = DescribeShipDesign(Order().choice(), Order().workspace(), CurrentSpecTables());
    SetText(lblHullName, v.hullName);
    SetText(lblHullCount, v.hullCount);
    // An absent value leaves the label's visibility as it is, which differs from false.
    if (v.hullCountVisible) lblHullCount->setVisible(*v.hullCountVisible);
    // The pointers refer to strings inside v, so the table must not outlive this call.
    const std::pair<platform::Label*, const std::string*> labels[] = {
        {lblMass, &v.mass},       {lblMaxFuel, &v.maxFuel}, {lblMaxCargo, &v.maxCargo},       {lblMaxTube, &v.maxTube},
        {lblMaxBeam, &v.maxBeam}, {lblTech, &v.tech},       {lblEngineCount, &v.engineCount}, {lblEngine, &v.engine},
        {lblBeam, &v.beam},       {lblTorp, &v.torpedo},
    };
    for (const auto& [label, text] : labels) SetText(label, *text);
    cmdEngine->setEnabled(v.engineEnabled);
    cmdBeam->setEnabled(v.beamEnabled);
    cmdTorp->setEnabled(v.torpedoEnabled);
    cmdTorp->setVisible(v.torpedoVisible);
    cmdBuild->setEnabled(v.buildEnabled);
}

void frmMakeShip::ShowHullPicture() {
    ShowPicture(imgShip, HullPictureOfSlot(Order().choice().SelectedSlot, CurrentSpecTables()));
}

void frmMakeShip::lblHull_Click(int slot) {
    // Read before ChooseHull, which can change the selection. With slot 3 selected, a second click
    // on 3 redraws the labels but does not read the picture file again; a refused slot returns
    // with nothing redrawn.
    const std::int16_t before = Order().choice().SelectedSlot;
    if (!Order().ChooseHull(slot, Records().WorkBase, CurrentSpecTables())) return;
    if (slot != before) ShowHullPicture();
    ShowHullSlots();
    ShowShipDesign();
}

void frmMakeShip::cmdUndo_Click() {
    // The order is undone first, so that everything after it shows the restored stocks.
    // ResetBuildWorkspace does not touch imgShip, hence the separate clearing of the picture.
    Order().UndoAll(Records().WorkBase, Records().WorkPlanet);
    ResetBuildWorkspace();
    PlaySoundEffect(kUndoSound);
    imgShip->ClearPicture();
    ShowWorkspaceOnOtherScreens(Order().workspace());
    if (frmSbase::IsLoaded()) frmSbase::Default().cmdUpDateTech->Press();
}

void frmMakeShip::cmdBuild_Click() {
    // The order goes into the working base before Unload, whose handler commits the records; the
    // other way round the commit would run without it.
    Order().PlaceOrder(Records().WorkBase);
    Unload();
}

void frmMakeShip::cmdPart_Click(int kind) {
    const int slot = Order().choice().SelectedSlot;
    // Below 1 no hull is selected, and the pickers work for a hull slot.
    if (slot < 1) return;
    const PickerKind picker = kind == 0 ? PickerKind::Engine : kind == 1 ? PickerKind::Beam : PickerKind::Tube;
    const PickerResult result = PickComponent(picker, slot);
    // A picker closed without a choice gives type 0 and count 0, and these are handed on like any
    // other answer. An engine is taken by type alone, its result.count being ignored.
    switch (picker) {
    case PickerKind::Engine: Order().TakeEngine(result.type); break;
    case PickerKind::Beam: Order().TakeBeams(result.type, result.count); break;
    case PickerKind::Tube: Order().TakeTubes(result.type, result.count); break;
    }
    // Redrawn whatever the answer was, since a picker can also build a unit into the workspace.
    ShowShipDesign();
}

void frmMakeShip::cmdFactory_Click(int which) {
    switch (which) {
    case 0:
        ShowHullFactory();
        // The slot labels are described from the workspace the hull factory builds into, so they
        // are redrawn once it closes. The other factories build parts, and no redraw follows them
        // here.
        ShowHullSlots();
        break;
    case 1: ShowEngineFactory(); break;
    case 2: ShowWeaponFactory(WeaponMode::Beams); break;
    default: ShowWeaponFactory(WeaponMode::Tubes); break;
    }
}

// Closing in any way commits, unless the order under construction was kept.
void frmMakeShip::Form_Unload(int&) {
    // Read once, as it decides both the commit and the refresh further down. For a kept order
    // neither takes place, and the window's position isn't stored either.
    const bool kept = Order().keepOrder();
    if (!kept) {
        Order().Commit(Records(), starbases_ui::Tables());
        imgShip->ClearPicture();
        StoreWindowPosition(*this, CurrentPreferences().WindowPlacement[kSlotMakeShip]);
    }
    // Marked on both paths, and ahead of the refresh, which therefore runs with this window
    // already counted as closed.
    SetOpen(Screen::BuildOrder, ScreenState::Unloaded);
    if (kept) return;
    // The commit's figures, on every open window of the planet whether or
    // not the planet screen is open.
    shell::FollowOrder();
    if (frmSbase::IsLoaded()) {
        frmSbase& screen = frmSbase::Default();
        screen.ShowBuildOrderSummary(true);
        screen.cmdUpDateTech->Press();
    }
}

// --- the keep-or-replace dialog ------------------------------------------------------------

frmCancelShip::frmCancelShip() : FormClass(QStringLiteral("frmCancelShip")) {
    SetCaption("Warning");
    platform::CloseOnEscape(*this);  // as the close box: the order is kept
    KeyPreview = true;               // "c" and "b" act whichever button has the focus
    auto* column = new QVBoxLayout(this);
    Label1 = new platform::Label(this, "Label1", "A ship is currently under construction at this starbase.");
    lblShip = new platform::Label(this, "lblShip");
    cmdContinue = new platform::CommandButton(this, "cmdContinue", "&Continue Building Current Ship");
    cmdBuild = new platform::CommandButton(this, "cmdBuild", "&Build Another Ship Instead");
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, lblShip, cmdContinue, cmdBuild}) column->addWidget(w);
    connect(cmdContinue, &QPushButton::clicked, this, [this] { Answer(ExistingOrderButton::Continue); });
    connect(cmdBuild, &QPushButton::clicked, this, [this] { Answer(ExistingOrderButton::BuildAnother); });
}

void frmCancelShip::Form_Load() { SetText(lblShip, ExistingOrderText(Records().WorkBase, CurrentSpecTables())); }

bool frmCancelShip::Form_KeyPress(int& keyAscii) {
    // The range is checked before narrowing to char, which would fold larger codes onto letters:
    // 355 would become 99, a "c", and answer the question.
    if (keyAscii <= 0 || keyAscii > 255) return false;
    const auto button = ExistingOrderKey(static_cast<char>(keyAscii));
    if (!button) return false;
    (*button == ExistingOrderButton::Continue ? cmdContinue : cmdBuild)->Press();
    return true;
}

void frmCancelShip::Answer(ExistingOrderButton button) {
    // Points at the waiting caller's variable, or is null when nobody waits. Closing the dialog by
    // other means does not come through here and leaves that variable empty.
    if (Pressed) *Pressed = button;
    Unload();
}

ExistingOrderAnswer AskAboutExistingOrder() {
    std::optional<ExistingOrderButton> pressed;
    frmCancelShip& dialog = frmCancelShip::Default();
    dialog.Pressed = &pressed;
    dialog.Show(platform::ShowMode::Modal);
    if (frmCancelShip::IsLoaded()) {
        // The form can still be loaded after Show returns. Its pointer is cleared because pressed
        // is a local that dies with this function.
        frmCancelShip::Default().Pressed = nullptr;
        frmCancelShip::UnloadDefault();
    }
    return AnswerOf(pressed);
}

// --- the operations ------------------------------------------------------------------------

namespace starbases {

// Unloading runs Form_Unload, so an open order is committed here unless it was kept. The screen is
// marked unloaded even if no window was there, which leaves the recorded state right in both
// cases.
void CloseBuildOrderWindow() {
    VK_OVERRIDABLE(CloseBuildOrderWindow);
    if (frmMakeShip::IsLoaded()) frmMakeShip::UnloadDefault();
    MarkUnloaded(Screen::BuildOrder);
}

void ShowShipBuildOrder() {
    VK_OVERRIDABLE(ShowShipBuildOrder);
    // A window from before is closed first, so its order is dealt with before a new one is opened.
    if (IsScreenLoaded(Screen::BuildOrder)) CloseBuildOrderWindow();
    frmMakeShip& window = frmMakeShip::Default();
    window.Show();
    // Must come before the press: Update may set the state to Hidden, and marking the screen open
    // afterwards would overwrite that and leave a hidden window loaded.
    MarkOpen(Screen::BuildOrder);
    window.cmdUpdate->Press();
    DoEvents();
    // Hidden here means the player kept the existing order; the unload that follows then commits
    // nothing.
    if (OpenState(Screen::BuildOrder) == ScreenState::Hidden) CloseBuildOrderWindow();
}

namespace {
const operations::Registration kBuildOrderOperations{VK_OPERATION(CloseBuildOrderWindow),
                                                     VK_OPERATION(ShowShipBuildOrder)};
}  // namespace

}  // namespace starbases
}  // namespace vk
