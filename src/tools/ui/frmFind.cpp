/*
 * Runs the object finder: builds its controls, turns option clicks into listings, and turns a
 * picked line into a selected id that the screen, chart and notes buttons act on. The state is
 * kind_, owner_, filterNumber_ and selectedId_. A listing is made from the first three by
 * ListAllOfKind or SearchKind, and both go through ApplySetUp and ShowListing, which finds the
 * selected object again in the new lines. EnableFindButtons reads kind_ and selectedId_, so it has
 * to run after they change. The functions in namespace tools show the window and refresh its ship
 * list.
 */
#include "tools/ui/frmFind.h"

#include <QColor>

#include <cstdint>
#include <optional>

#include "chart/ui/chart_ops.h"
#include "messages/ui/message_ops.h"
#include "planets/planet_selection.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/list_lines.h"
#include "platform/operations.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace {

using platform::FromAnsi;
using platform::PlainCaption;

// ApplySetUp sets this value and OwnerOption_Click tests for it, so that a forced owner option
// does not start a second listing inside the first.
constexpr std::int16_t kGuard = -1;  // PickedId while code sets an option


// The id is itself the index into the table, with no offset. An id out of range gives null, so
// callers must test the id or the pointer first.
const PlanetEntry* PlanetOf(int id) {
    return IsPlanetId(id) ? &CurrentRaceTables().planets[static_cast<std::size_t>(id)] : nullptr;
}

const ShipEntry* ShipOf(int id) { return IsShipId(id) ? &CurrentRaceTables().ships[static_cast<std::size_t>(id)] : nullptr; }

// The test for an owner above 0 keeps a ship without an owner from counting as own when
// CurrentPlayer is 0 too.
bool OwnShip(int id) {
    const ShipEntry* ship = ShipOf(id);
    return ship && ship->Owner > 0 && ship->Owner == CurrentPlayer();
}

void FocusForm(platform::Form& form) {
    form.activateWindow();
    form.raise();
}

// The planet screen, its scan map and point texts, for the current planet.
void RefreshPlanetWindows() {
    planets::RefreshPlanetScreen();
    planets::DrawPlanetScanMap();
    planets::DescribePlanetPoint();
}

void RefreshBaseWindows() {
    starbases::RefreshBaseScreen();
    starbases::DrawBaseScanMap();
    starbases::DescribeBasePoint();
}

// Makes an own planet current through the planet screen's one switch routine.
bool SwitchToPlanet(std::int16_t id) {
    // The ownership test comes first, so the current planet is not switched for an id that fails
    // it.
    return IsShownPlanet(CurrentRaceTables(), CurrentPlayer(), id) && planets::MakePlanetCurrent(id);
}

}  // namespace

frmFind::frmFind()
    : FlaggedWindow({.name = "frmFind", .caption = "Find Object", .screen = Screen::Finder, .slot = kSlotFind,
                     .close = CloseAction::Hide}) {
    KeyPreview = true;
    // Controls come before connections: the options BuildControls turns on as defaults then reach
    // no handler, and no listing runs while the window is half built. Form_Load makes the first
    // one.
    BuildControls();
    Connect();
}

void frmFind::BuildControls() {
    using namespace platform;
    resize(500, 430);

    Frame3D4 = new Panel(this, "Frame3D4");
    Frame3D4->setGeometry(8, 8, 140, 170);
    const char* kinds[] = {"Ships", "Planets", "Starbases", "Mine Fields", "Ion Storms", "Explosions"};
    // The control index is the FindKind value, so it starts at 1 while the caption array starts at
    // 0. Option 6 sits at 6 + 5 * 27 = 141 and ends at 165, inside the panel's height of 170.
    for (int k = 1; k <= 6; ++k) {
        auto* option = new OptionButton(Frame3D4, "optOBJ", kinds[k - 1]);
        option->setGeometry(8, 6 + (k - 1) * 27, 124, 24);
        optOBJ.Add(k, option);
    }
    optOBJ(1).SetValue(true);

    Frame3D3 = new Frame(this, "Frame3D3", "Find Special");
    Frame3D3->setGeometry(156, 8, 336, 60);
    cmbFind = new ComboBox(Frame3D3, "cmbFind");
    cmbFind->KeyPress = [](int& keyAscii) { keyAscii = 0; };  // only a listed line is chosen, never by a letter
    cmbFind->setGeometry(8, 24, 250, 26);
    cmdOK = new CommandButton(Frame3D3, "cmdOK", "&OK");
    cmdOK->setGeometry(266, 22, 62, 30);

    fraRace = new Panel(this, "fraRace");
    fraRace->setGeometry(156, 74, 140, 104);
    optMyRace = new OptionButton(fraRace, "optMyRace", "My race only");
    optEnemy = new OptionButton(fraRace, "optEnemy", "Enemy Only");
    optAllRace = new OptionButton(fraRace, "optAllRace", "All races");
    optMyRace->setGeometry(8, 6, 126, 28);
    optEnemy->setGeometry(8, 38, 126, 28);
    optAllRace->setGeometry(8, 70, 126, 28);
    optAllRace->SetValue(true);

    fraNumber = new Panel(this, "fraNumber");
    fraNumber->setGeometry(302, 74, 190, 104);
    optName = new OptionButton(fraNumber, "optName", "List by Name Order");
    optNumber = new OptionButton(fraNumber, "optNumber", "List by ID Number");
    optName->setGeometry(8, 14, 176, 34);
    optNumber->setGeometry(8, 56, 176, 34);
    optNumber->SetValue(true);

    // Both lists take the same place on the window; ShowOrderList keeps one of them visible and
    // hides the other.
    for (ListBox** list : {&lstObject, &lstObjSort}) {
        *list = new ListBox(this, list == &lstObject ? "lstObject" : "lstObjSort");
        (*list)->setGeometry(8, 186, 484, 160);
        platform::SetBackColor(**list, Qt::black);
        platform::SetForeColor(**list, Qt::green);
    }
    lstObjSort->hide();

    lblOBJ = new Label(this, "lblOBJ");
    lblOBJ->setGeometry(30, 352, 462, 24);
    ledNOTE = new Shape(this, "ledNOTE", Shape::Kind::Circle);
    ledNOTE->setGeometry(8, 356, 16, 16);
    ledNOTE->SetFillStyle(FillStyle::Solid);
    ledNOTE->SetFillColor(Qt::green);
    ledNOTE->hide();

    // The buttons that need a picked object start hidden and are shown by EnableFindButtons; the
    // chart button starts visible.
    const auto button = [this](CommandButton*& b, const char* name, const char* caption, int x, bool shown) {
        b = new CommandButton(this, name, caption);
        b->setGeometry(x, 384, 70, 34);
        b->setVisible(shown);
    };
    button(cmdShip, "cmdShip", "Ship", 8, false);
    button(cmdPlanet, "cmdPlanet", "Planet", 84, false);
    button(cmdSBase, "cmdSBase", "Starbase", 160, false);
    button(cmdMap, "cmdMap", "Chart", 236, true);
    button(cmdNotes, "cmdNotes", "Notes", 312, false);
    cmdClose->setGeometry(422, 384, 70, 34);
    // Has no place on the window: RefreshFinderShips presses it from code to have the ships listed
    // again.
    cmdShipLoad = new CommandButton(this, "cmdShipLoad");
    cmdShipLoad->hide();
}

void frmFind::Connect() {
    for (const auto& [index, option] : optOBJ) {
        // The init-capture copies the index, so each option's handler keeps its own kind after the
        // loop has moved on.
        connect(option, &platform::OptionButton::Click, this, [this, k = index] { optOBJ_Click(k); });
    }
    connect(optMyRace, &platform::OptionButton::Click, this, [this] { OwnerOption_Click(OwnerFilter::MyRace); });
    connect(optEnemy, &platform::OptionButton::Click, this, [this] { OwnerOption_Click(OwnerFilter::Enemy); });
    connect(optAllRace, &platform::OptionButton::Click, this, [this] { OwnerOption_Click(OwnerFilter::AllRaces); });
    // The order options store nothing; NameOrder reads them when the listing is made, so running
    // the current listing again is enough.
    connect(optName, &platform::OptionButton::Click, this, [this] { RunFind(); });
    connect(optNumber, &platform::OptionButton::Click, this, [this] { RunFind(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdShipLoad, &QPushButton::clicked, this, [this] { cmdShipLoad_Click(); });
    connect(lstObject, &platform::ListBox::Click, this, [this] { lstObject_Click(*lstObject); });
    connect(lstObjSort, &platform::ListBox::Click, this, [this] { lstObject_Click(*lstObjSort); });
    connect(cmdMap, &QPushButton::clicked, this, [this] { cmdMap_Click(); });
    connect(cmdPlanet, &QPushButton::clicked, this, [this] { cmdPlanet_Click(); });
    connect(cmdSBase, &QPushButton::clicked, this, [this] { cmdSBase_Click(); });
    connect(cmdShip, &QPushButton::clicked, this, [this] { cmdShip_Click(); });
    connect(cmdNotes, &QPushButton::clicked, this, [this] { OpenObjectNotes(); });
}

// --- loading, closing, keys -------------------------------------------------------

void frmFind::Form_Load() {
    FlaggedWindow::Form_Load();
    ResetFindKind();
    SetCaption("Find Object");
}

void frmFind::Form_Activate() { Shell().WindowActivatedFlag = 1; }

// The close box hides the window as its Close button does.
void frmFind::Form_QueryUnload(int& cancel, platform::UnloadMode mode) {
    // Other unload modes pass with cancel untouched, so the window can still be unloaded by them.
    // For the close box, cancel = 1 keeps it loaded.
    if (mode != platform::UnloadMode::ControlMenu) return;
    cancel = 1;
    cmdClose->Press();
}

// The lists, the options and the selected id are left alone, so they are still there at the next
// showing.
void frmFind::cmdClose_Click() {
    MarkHidden(Screen::Finder);
    RequestChartRedraw();
    Hide();
}

// Return runs OK, except on a button with the focus, which Return presses.
bool frmFind::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyHome) {
        keyCode = 0;  // not a move in the list or box with the focus
        shell::BringRaceWindowsForward();
    } else if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        cmdClose->Press();
    } else if (keyCode == platform::vbKeyReturn && !ReturnPressesFocusedButton()) {
        keyCode = 0;
        cmdOK->Press();
    } else {
        return false;
    }
    return true;
}

bool frmFind::Form_KeyPress(int& keyAscii) {
    // Capitals are folded to small letters, so Shift or Caps Lock makes no difference: 'S' is 83 -
    // 65 + 97 = 115, which is 's'.
    const int key = keyAscii >= 'A' && keyAscii <= 'Z' ? keyAscii - 'A' + 'a' : keyAscii;
    switch (key) {
        case 's': PressIfShown(*cmdShip); break;
        case 'p': PressIfShown(*cmdPlanet); break;
        case 'b': PressIfShown(*cmdSBase); break;
        case 'z': PressIfShown(*cmdMap); break;
        case 'g': cmdClose->Press(); break;
        case 'o': cmdOK->Press(); break;
        case '\'': OpenObjectNotes(); break;
        default: return false;
    }
    // A shortcut is used up even when its button is hidden and nothing was pressed, so the letter
    // does not go on to the control in focus.
    keyAscii = 0;
    return true;
}

void frmFind::PressIfShown(platform::CommandButton& button) {
    // Asks whether the button itself is hidden within this window, whatever the state of the
    // window on screen. This holds the keys to the same limits as the mouse.
    if (button.isVisibleTo(this)) button.Press();
}

// --- the listings ------------------------------------------------------------------

void frmFind::ResetFindKind() {
    for (const auto& [index, option] : optOBJ) {
        if (option->Value()) kind_ = static_cast<FindKind>(index);
    }
    lstObject->Clear();
    lstObjSort->Clear();
    owner_ = optAllRace->Value() ? OwnerFilter::AllRaces : optEnemy->Value() ? OwnerFilter::Enemy : OwnerFilter::MyRace;
    ListAllOfKind();
}

void frmFind::optOBJ_Click(int index) {
    // Must be cleared before listing: ids of different kinds overlap, and KeepChosenObject would
    // otherwise carry ship 12 over to planet 12.
    selectedId_ = 0;
    kind_ = static_cast<FindKind>(index);
    ListAllOfKind();
    lblOBJ->SetCaption({});
    ledNOTE->hide();
    EnableFindButtons();
}

void frmFind::OwnerOption_Click(OwnerFilter owner) {
    if (Shell().Dialog.PickedId == kGuard) return;
    owner_ = owner;
    RunFind();
}

void frmFind::cmdOK_Click() {
    // Filter numbers count from 1 and list lines from 0, so the first line gives filter 1. With no
    // line chosen the index is -1 and everything of the kind is listed.
    filterNumber_ = cmbFind->ListIndex() >= 0 ? cmbFind->ListIndex() + 1 : kFilterAll;
    RunFind();
}

void frmFind::cmdShipLoad_Click() {
    // Does nothing while another kind is listed. RunFind repeats the filter in use, so a renamed
    // ship does not bring back the full list.
    if (optOBJ(1).Value() && kind_ == FindKind::Ships) RunFind();
}

void frmFind::RunFind() {
    if (filterNumber_ == kFilterAll) {
        ListAllOfKind();
    } else {
        SearchKind();
    }
}

bool frmFind::NameOrder() const { return !optNumber->Value(); }

void frmFind::ListAllOfKind() {
    lstObject->Clear();
    lstObjSort->Clear();
    // Runs before the listing because it may force another owner; the ListAll call below must read
    // owner_ after that.
    ApplySetUp(ListAllSetUp(kind_, owner_));
    filterNumber_ = kFilterAll;
    FindRecords records(CurrentRecords());
    ShowListing(ListAll(LoadedFindWorld(records), kind_, owner_, NameOrder()));
    // The filter lines depend on the kind, so they are filled anew here. SearchKind leaves them
    // alone, and the line chosen there stays chosen.
    FillFilterList();
}

void frmFind::SearchKind() {
    lstObject->Clear();
    lstObjSort->Clear();
    ApplySetUp(SearchSetUp(kind_));
    FindRecords records(CurrentRecords());
    const FindListing listing = Search(LoadedFindWorld(records), kind_, filterNumber_, NameOrder());
    ShowListing(listing);
    if (listing.entries.empty()) {
        lblOBJ->SetCaption(FromAnsi(NoMatchText(kind_)));
        // Has to follow ShowListing, since KeepChosenObject may set the visibility of the buttons
        // again when the selected object drops out.
        cmdMap->hide();
    } else {
        lblOBJ->SetCaption({});
    }
}

// The frames a kind shows, and the owner option it forces (set without
// running anything again).
void frmFind::ApplySetUp(const FindSetUp& setUp) {
    // Each setting is optional: one that is absent leaves its control as the previous kind left
    // it.
    if (setUp.raceFrame) fraRace->setVisible(*setUp.raceFrame);
    if (setUp.enemyOption) optEnemy->setVisible(*setUp.enemyOption);
    if (setUp.orderFrame) fraNumber->setVisible(*setUp.orderFrame);
    if (!setUp.forcedOwner) return;
    platform::OptionButton* option = *setUp.forcedOwner == OwnerFilter::MyRace ? optMyRace
                                     : *setUp.forcedOwner == OwnerFilter::Enemy ? optEnemy
                                                                                : optAllRace;
    auto& picked = Shell().Dialog.PickedId;
    // Without the guard, the option's click would reach RunFind and start a listing within this
    // one. The handler returns early under it, so owner_ is set by hand here. PickedId is shared
    // shell state and ends as 0, not as its earlier value.
    picked = kGuard;
    option->SetValue(true);
    owner_ = *setUp.forcedOwner;
    picked = 0;
}

// Each line keeps the id it was made for as its item data.
void frmFind::ShowListing(const FindListing& listing) {
    platform::ListBox& list = listing.nameOrder ? *lstObjSort : *lstObject;
    for (const FindEntry& entry : listing.entries) {
        list.AddItem(FromAnsi(entry.text));
        list.SetItemData(list.ListCount() - 1, entry.id);
    }
    ShowOrderList(listing.nameOrder);
    KeepChosenObject(list);
}

// A list filled again (a ship renamed on the ship screen, another owner or
// order) keeps the object chosen by its id: its line is chosen, and the
// label, the note marker and the buttons show it as the listing has it now.
// An object the listing no longer holds is chosen no more.
void frmFind::KeepChosenObject(platform::ListBox& list) {
    if (selectedId_ == 0) return;
    const int line = platform::LineOfItem(list, std::optional<std::int32_t>(selectedId_));
    if (line >= 0) {
        list.SetListIndex(line);  // its click shows the object
        return;
    }
    selectedId_ = 0;
    lblOBJ->SetCaption({});
    ledNOTE->hide();
    EnableFindButtons();
}

void frmFind::ShowOrderList(bool byName) {
    lstObjSort->setVisible(byName);
    lstObject->setVisible(!byName);
}

void frmFind::FillFilterList() {
    cmbFind->Clear();
    const auto raceName = [](int race, int kind) {
        return RaceName(static_cast<std::int16_t>(race), static_cast<std::int16_t>(kind));
    };
    for (const std::string& text : FilterTexts(kind_, CurrentPlayer(), raceName)) cmbFind->AddItem(FromAnsi(text));
    // With no line chosen, OK lists the whole kind.
    cmbFind->SetListIndex(-1);
}

// --- picking -------------------------------------------------------------------------

void frmFind::lstObject_Click(const platform::ListBox& list) {
    const int row = list.ListIndex();
    if (row < 0) return;
    // The id comes from the item data, as the row number says nothing about it: in name order, row
    // 0 can hold any id.
    const auto id = static_cast<std::int16_t>(list.ItemData(row));
    FindRecords records(CurrentRecords());
    lblOBJ->SetCaption(PlainCaption(PickedObjectText(LoadedFindWorld(records), kind_, id)));
    bool note = false;
    if (const auto noteKind = NoteKindOf(kind_)) {
        // HasNote answers through this variable. Kinds for which NoteKindOf gives nothing skip the
        // lookup and show no marker.
        std::int16_t flag = 0;
        HasNote(static_cast<std::int16_t>(*noteKind), id, flag);
        note = flag != 0;
    }
    // Stored before EnableFindButtons, which decides from the selected id.
    selectedId_ = id;
    EnableFindButtons();
    ledNOTE->setVisible(note);
}

void frmFind::EnableFindButtons() {
    const FindButtons shown = VisibleFindButtons(CurrentRaceTables(), CurrentPlayer(), kind_, selectedId_);
    cmdNotes->setVisible(shown.notes);
    cmdShip->setVisible(shown.ship);
    cmdPlanet->setVisible(shown.planet);
    cmdSBase->setVisible(shown.starbase);
    cmdMap->setVisible(shown.map);
}

// The kind is tested because selectedId_ alone does not tell a planet from a ship with the same
// number. A starbase is listed under its planet's id, so both kinds share the test.
bool frmFind::OwnPickedPlanet() const {
    const bool planetKind = kind_ == FindKind::Planets || kind_ == FindKind::Starbases;
    return planetKind && IsShownPlanet(CurrentRaceTables(), CurrentPlayer(), selectedId_);
}

// --- the buttons ---------------------------------------------------------------------

void frmFind::cmdMap_Click() {
    if (selectedId_ <= 0) return;
    // The sound is played only when the chart is not open yet.
    if (!IsOpen(Screen::Chart)) PlaySoundEffect(4);
    chart::FindOnChart(static_cast<std::int16_t>(kind_), selectedId_);
}

void frmFind::cmdPlanet_Click() {
    // The switch comes before the screen is loaded, so a planet that cannot be made current opens
    // nothing.
    if (!OwnPickedPlanet() || !SwitchToPlanet(selectedId_)) return;
    platform::Form& planet = planets::LoadPlanetScreen();
    if (!IsOpen(Screen::Planet)) {  // the switch has brought open planet and starbase screens along
        MarkOpen(Screen::Planet);
        planet.Show();
        RefreshPlanetWindows();
        planets::SetPlanetScreenPlanet(CurrentRecords().CurrentPlanetId);
    }
    FocusForm(planet);
}

void frmFind::cmdSBase_Click() {
    // The order matters: ownership is tested before PlanetOf is dereferenced, and the base record
    // before the switch, so a planet without a starbase does not become current.
    if (!OwnPickedPlanet() || PlanetOf(selectedId_)->BaseRecordIndex <= 0 || !SwitchToPlanet(selectedId_)) return;
    // Read before MarkOpen below, which would make the answer true every time.
    const bool wasOpen = IsOpen(Screen::Starbase);
    platform::Form& base = starbases::LoadBaseScreen();
    base.Show();
    if (wasOpen) FocusForm(base);
    RefreshBaseWindows();
    MarkOpen(Screen::Starbase);
}

void frmFind::cmdShip_Click() {
    if (selectedId_ <= 0 || !OwnShip(selectedId_)) return;
    platform::Form& ship = ships::LoadShipScreen();
    if (!IsOpen(Screen::Ship)) {
        MarkOpen(Screen::Ship);
        ship.Show();
    }
    // Here the screen is opened before the switch, unlike the planet's. If the switch fails, the
    // screen stays open but does not get the focus.
    if (!ships::MakeShipCurrent(selectedId_)) return;
    // An open waypoint window is dealt with only once the new ship is current.
    if (IsOpen(Screen::Waypoint)) {
        Shell().Dialog.PickedId = 0;
        ships::SelectMainWaypoint();
    }
    ship.Show();
    FocusForm(ship);
}

void frmFind::OpenObjectNotes() {
    if (selectedId_ <= 0) return;
    switch (kind_) {
        case FindKind::Planets:
        // Planets and starbases share one note window call, since both are selected by planet id.
        // Kinds without a case open nothing.
        case FindKind::Starbases: messages::ShowNoteWindow(selectedId_); break;
        case FindKind::Ships: messages::ShowShipNoteWindow(selectedId_); break;
        default: break;
    }
}

// --- the finder's operations -----------------------------------------------------------

namespace tools {

void ShowFinder() {
    VK_OVERRIDABLE(ShowFinder);
    frmFind::Default().Show();
    MarkOpen(Screen::Finder);
}

void RefreshFinderShips() {
    VK_OVERRIDABLE(RefreshFinderShips);
    // IsLoaded is tested first, so Default is not called for a window that is not loaded. Pressing
    // the hidden button brings in the kind test of cmdShipLoad_Click.
    if (frmFind::IsLoaded() && frmFind::Default().isVisible()) frmFind::Default().cmdShipLoad->Press();
}

const operations::Registration kFrmFindOperations{VK_OPERATION(ShowFinder), VK_OPERATION(RefreshFinderShips)};

}  // namespace tools
}  // namespace vk
