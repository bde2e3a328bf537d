/*
 * Finds the ships at the place a mode stands for and lets the player pick one. PickShip sets the
 * mode in Tag, clears the results and shows the form modally; a zero timer then runs BuildList.
 * With no ship found the form hides with a sound, with one it takes that ship unasked, and with
 * more it shows the list. Chosen, FleetOrder and TargetText carry the result and are read after
 * the form hides, whereas an unloaded form means an empty pick.
 */
#include "ships/ui/frmPickShip.h"

#include <QTimer>
#include <cctype>

#include "platform/ansi_text.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "ships/ship_orders.h"
#include "ships/ship_picker.h"
#include "platform/operations.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/contacts.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

PickerContext Context() {
    return {CurrentRaceTables(), CurrentContacts(), static_cast<std::int16_t>(CurrentSession().race),
            CurrentRecords().CurrentShipId,
            [](std::int16_t id) {
                // Each call overwrites WorkShip2 and returns a copy of it, so a ship obtained
                // earlier is not changed by the next read. The id indexes the table unchecked and
                // must be valid.
                ReadShip2(CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex);
                return CurrentRecords().WorkShip2;
            },
            [](int race) { return RaceName(static_cast<std::int16_t>(race), 1); }};
}

struct Point {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// Turns the mode into the map point whose ships are looked for. A mode without a place, or an
// invalid ship id in Around, gives 0, 0; an invalid planet id gives the place of a default
// PlanetEntry.
Point PointOf(PickerMode mode, const frmPickShip& picker) {
    const RecordState& records = CurrentRecords();
    const RaceTables& tables = CurrentRaceTables();
    const ShipRecord& ship = records.WorkShip;
    const auto planet = [&] {
        const std::int16_t p = records.CurrentPlanetId;
        return IsPlanetId(p) ? tables.planets[static_cast<std::size_t>(p)] : PlanetEntry{};
    };
    switch (mode) {
        case PickerMode::PlanetTransfer: return {planet().X, planet().Y};
        case PickerMode::ScanPlanetPoint:
            // The offsets count from the planet: with the planet at 2000, 1500 and offsets 10, -5
            // the point is 2010, 1495.
            return {static_cast<std::int16_t>(planet().X + picker.ScanPointDx),
                    static_cast<std::int16_t>(planet().Y + picker.ScanPointDy)};
        case PickerMode::ScanWaypoint:
            return {static_cast<std::int16_t>(ship.X + ship.WaypointDx), static_cast<std::int16_t>(ship.Y + ship.WaypointDy)};
        case PickerMode::ScanShipPlace:
        case PickerMode::ShipTransfer:
        case PickerMode::Tow: return {ship.X, ship.Y};
        case PickerMode::Jump:
        case PickerMode::JumpOrFleet:
        case PickerMode::LoadAmmunition:
        case PickerMode::Starbase: {
            // These modes look around the ship named by the caller, whose place comes from the
            // tables and not from the work ship.
            const std::int16_t id = picker.Around;
            if (!IsShipId(id)) return {};
            return {tables.ships[static_cast<std::size_t>(id)].X, tables.ships[static_cast<std::size_t>(id)].Y};
        }
        case PickerMode::Unknown: break;
    }
    return {};
}

}  // namespace

frmPickShip::frmPickShip() : FormClass(QStringLiteral("frmPickShip")) {
    KeyPreview = true;
    SetCaption("Pick a Ship");
    lstShip = new platform::ListBox(this, "lstShip");
    platform::PlaceTwips(*lstShip, 180, 120, 7335, 1380);
    QFont mono(QStringLiteral("Courier New"), 12);
    // Where the named font is missing, the hint makes Qt choose another typewriter face.
    mono.setStyleHint(QFont::TypeWriter);
    mono.setBold(true);
    lstShip->setFont(mono);
    cmdOK = new platform::CommandButton(this, "cmdOK", "&OK");
    platform::PlaceTwips(*cmdOK, 180, 1800, 1500, 495);
    cmdFleet = new platform::CommandButton(this, "cmdFleet", "&Fleet Order");
    platform::PlaceTwips(*cmdFleet, 3105, 1800, 1500, 495);
    cmdCancel = new platform::CommandButton(this, "cmdCancel", "&Cancel");
    platform::PlaceTwips(*cmdCancel, 6015, 1800, 1500, 495);
    SetWidth(7710 + 2 * platform::kTwipsPerPixel);
    SetHeight(2985 + 2 * platform::kTwipsPerPixel);

    connect(cmdOK, &QPushButton::clicked, this, &frmPickShip::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPickShip::cmdCancel_Click);
    connect(cmdFleet, &QPushButton::clicked, this, &frmPickShip::cmdFleet_Click);
    connect(lstShip, &platform::ListBox::DblClick, this, &frmPickShip::cmdOK_Click);
}

void frmPickShip::showEvent(QShowEvent* event) {
    FormClass::showEvent(event);
    BuildSoon();
}

// The list is built once the modal showing waits, so that a decision
// without a list, which hides the picker at once, ends that showing.
void frmPickShip::BuildSoon() {
    // Showing and activating can both queue a build. The flag lets the first one through, and the
    // visibility test drops a timer that fires after the form was hidden.
    QTimer::singleShot(0, this, [this] {
        if (!built_ && isVisible()) BuildList();
    });
}

void frmPickShip::hideEvent(QHideEvent* event) {
    // The hidden form is kept and shown again, so the next showing must build its list anew.
    built_ = false;
    FormClass::hideEvent(event);
}

void frmPickShip::Form_Activate() {
    BuildSoon();
    Shell().WindowActivatedFlag = 1;
}

void frmPickShip::BuildList() {
    // Set before anything below can hide the form: Hide resets the flag through hideEvent, and
    // setting it afterwards would leave the next showing without a build.
    built_ = true;
    const PickerMode mode = PickerModeOf(platform::ToAnsi(Tag));
    lstShip->Clear();
    rowShips_.clear();
    cmdFleet->setVisible(mode == PickerMode::JumpOrFleet);
    const Point point = PointOf(mode, *this);
    const PickerContext context = Context();
    const PickerCandidates found = FindPickerCandidates(mode, point.x, point.y, context);
    Chosen = 0;
    // Comes before MakeShipCurrent, both below and in cmdOK_Click, so the shown ship is dealt with
    // while it is still the current one.
    if (mode == PickerMode::PlanetTransfer) WriteShownShip();
    if (found.counted.empty()) {
        Hide();
        PlaySoundEffect(1);
        return;
    }
    // The number of counted ships decides, not of listed ones: the two sets are separate, and a
    // single counted ship is taken whatever the list would have held.
    if (found.counted.size() == 1) {
        const std::int16_t id = found.counted.front();
        Chosen = id;
        if (mode == PickerMode::PlanetTransfer) ships::MakeShipCurrent(id);  // the transporter's ship
        // No list row exists on this path, so the text is made directly; cmdOK_Click takes it from
        // the chosen row.
        if (mode == PickerMode::ShipTransfer) TargetText = TransferTargetText(id, context);
        Hide();
        return;
    }
    for (const PickerRow& row : PickerRows(mode, found.listed, context)) {
        lstShip->AddItem(platform::FromAnsi(row.text));
        // Runs parallel to the list, entry n being the ship of row n, so both must be filled and
        // cleared together.
        rowShips_.push_back(row.id);
    }
    if (lstShip->ListCount() > 0 && isVisible()) {
        lstShip->setFocus();
        // With the first row selected, Enter can accept it at once.
        lstShip->SetListIndex(0);
    }
}

void frmPickShip::cmdOK_Click() {
    const int row = lstShip->ListIndex();
    // Without a selected row OK does nothing and the picker stays open.
    if (row < 0 || row >= static_cast<int>(rowShips_.size())) return;
    const std::int16_t id = rowShips_[static_cast<std::size_t>(row)];
    const PickerMode mode = PickerModeOf(platform::ToAnsi(Tag));
    Chosen = id;
    if (mode == PickerMode::PlanetTransfer) ships::MakeShipCurrent(id);  // the transporter's ship
    if (mode == PickerMode::ShipTransfer) TargetText = platform::ToAnsi(lstShip->List(row));
    Hide();
}

void frmPickShip::cmdCancel_Click() {
    Chosen = 0;
    // Unloads where OK hides, so PickShip finds no loaded form and returns an empty pick.
    Unload();
}

void frmPickShip::cmdFleet_Click() {
    // Chosen is still 0 from BuildList, so the caller gets the fleet flag and no ship.
    FleetOrder = true;
    Hide();
}

void frmPickShip::Form_Unload(int&) { Chosen = 0; }

bool frmPickShip::Form_KeyPress(int& keyAscii) {
    // std::tolower is defined for unsigned char values, so other key codes are turned away first.
    if (keyAscii < 0 || keyAscii > 255) return false;
    // Enter counts as O, and G cancels just as C does.
    switch (keyAscii == 13 ? 'o' : std::tolower(keyAscii)) {
        case 'o': cmdOK->Press(); break;
        case 'g':
        case 'c': cmdCancel->Press(); break;
        case 'f': cmdFleet->Press(); break;
        default: return false;
    }
    keyAscii = 0;
    return true;
}

namespace ships {

// The planet transporter's mode makes the chosen ship current as well.
ShipPick PickShip(std::string_view mode, std::int16_t around) {
    VK_OVERRIDABLE(PickShip, mode, around);
    frmPickShip& picker = frmPickShip::Default();
    picker.Tag = platform::FromAnsi(std::string(mode));
    picker.Around = around;
    // The form may still be loaded from an earlier pick, so its old results are cleared before the
    // showing.
    picker.Chosen = 0;
    picker.FleetOrder = false;
    picker.TargetText.clear();
    picker.Show(platform::ShowMode::Modal);
    // Cancel and the close box unload the form; reading its fields is then out of the question.
    if (!frmPickShip::IsLoaded()) return {};
    const frmPickShip& answered = frmPickShip::Default();
    return {answered.Chosen, answered.FleetOrder, answered.TargetText};
}

const operations::Registration kFrmPickShipOperations{VK_OPERATION(PickShip)};

}  // namespace ships

}  // namespace vk
