/*
 * Moves cargo between the working ship and another own ship, a pending order, a planet or space. A
 * session copies record amounts into two cargo columns, shifts amounts between them with
 * StepCargo, and after each move puts the ship's column back into WorkShip, ahead of any file
 * write. Committing writes the records; the two transporters first compare their columns with
 * copies taken at the start and, finding no difference, only call StoreCurrentShip. CurrentShipId
 * and WorkShip are shared state: a second own ship is handled through them too, so the first must
 * be written before the switch and read back after it.
 */
#include "ships/cargo_sessions.h"

#include <algorithm>
#include <utility>

#include "shell/shell_state.h"
#include "ships/ship_orders.h"
#include "store/fatal.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

constexpr int kSoundSale = 14;

bool TransportSafety() { return CurrentPreferences().TransportSafetyOption != 0; }

// An id outside the ship range gives 0 without touching the table. ShipRecordWritable takes only
// indexes above 0, so 0 stands for "no record" here.
std::int16_t RecordIndexOf(std::int16_t id) {
    return IsShipId(id) ? CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex : 0;
}

// The race is loaded and its ship and checksum files are open.
bool RaceFilesOpen() {
    const auto& slots = CurrentRecords().slots;
    return CurrentRaceTables().raceLoaded == 1 && slots[DataSlot::Ship].isOpen() &&
           slots[DataSlot::Checksums].isOpen();
}

// Adds in 64 bits and clamps, since a signed 32-bit overflow would be undefined: 2147483000 + 1000
// gives 2147483647.
std::int32_t SaturatedAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

}  // namespace

std::string AmmoRowName(AmmoKind kind) {
    switch (kind) {
        case AmmoKind::Torpedoes: return "Torpedoes";
        case AmmoKind::Fighters: return "Fighters";
        case AmmoKind::None: break;
    }
    return {};
}

// The cargo goes back into WorkShip only; the caller still has to write the ship, or
// StoreCurrentShip has to find the difference later. With `quiet` the text is returned but neither
// put into the dialog state nor shown.
std::string CancelTransferOrders(bool quiet) {
    auto& records = CurrentRecords();
    std::string notice = CancelPendingTransfers(records.WorkShip, records.CurrentShipId);
    if (!quiet && !notice.empty()) {
        Shell().Dialog.DialogText = notice;
        ShowWarning(notice);
    }
    return notice;
}

bool ShipRecordWritable(std::int16_t id) { return RaceFilesOpen() && RecordIndexOf(id) > 0; }

// Replaces WorkShip without saving it, so changes not yet written are lost unless WriteCurrentShip
// runs first. CurrentShipId is set along with it, because the write functions find their record
// through that id.
void ReadShipIntoWorking(std::int16_t id) {
    auto& records = CurrentRecords();
    records.CurrentShipId = id;
    ReadShip(records, RecordIndexOf(id));
    ReadShipAuto(id);
}

// Does no check of its own: callers make sure through ShipRecordWritable that the files are open
// and the record index is above 0.
void WriteCurrentShip() {
    auto& records = CurrentRecords();
    WriteShipRecord(records, RecordIndexOf(records.CurrentShipId));
    WriteShipAutoRecord(records.CurrentShipId);
}

namespace {

// The working ship and its automation record hold what their records hold,
// byte for byte. The ship's record is read through the second buffer, which
// is left as it was.
bool CurrentShipAsStored() {
    auto& records = CurrentRecords();
    const std::int16_t id = records.CurrentShipId;
    // A copy of the second buffer is kept because prepareOwnShip and others may have a ship in it;
    // without the copy this comparison would replace that ship.
    const ShipRecord borrowed = records.WorkShip2;
    ReadShip2(records, RecordIndexOf(id));
    const bool shipStored = EncodeToArray(records.WorkShip2) == EncodeToArray(records.WorkShip);
    records.WorkShip2 = borrowed;
    const RandomAccessFile& autoFile = records.slots[DataSlot::Auto];
    // With the automation file closed there is nothing to compare, and the ship record alone
    // decides.
    return shipStored && (!autoFile.isOpen() || PackShipAuto(ReadShipAuto(autoFile, id)) ==
                                                     PackShipAuto(CurrentNotesAuto().WorkShipAuto));
}

}  // namespace

bool StoreCurrentShip() {
    const std::int16_t id = CurrentRecords().CurrentShipId;
    // The order of the tests matters: the id test keeps one ship's data out of another ship's
    // record, and the writable test must pass before CurrentShipAsStored reads from the file.
    if (CurrentRecords().WorkShip.Id != id || !ShipRecordWritable(id) || CurrentShipAsStored()) return false;
    WriteCurrentShip();
    return true;
}

// --- the ship-side transporter -------------------------------------------------

bool ShipTransfer::prepare(std::int16_t pickedId, std::string foreignName) {
    auto& records = CurrentRecords();
    auto& spec = CurrentSpecTables();
    // Everything is reset before the first test that can fail, so a refused set-up leaves a closed
    // transfer with no target from an earlier use.
    open_ = false;
    kind_ = TransferTarget::None;
    ammo_ = AmmoKind::None;
    targetShipId_ = 0;
    targetPlanetId_ = 0;
    shipName_ = records.WorkShip.Name;
    targetName_.clear();
    if (records.WorkShip.Id != records.CurrentShipId || !ShipRecordWritable(records.CurrentShipId)) return false;

    if (pickedId >= 0) {
        targetShipId_ = pickedId;
    } else {
        kind_ = TransferTarget::Planet;
        // The negation is done in int because -(-32768) does not fit 16 bits; it becomes 32768 and
        // is cut to 32767. A pick of -12 means planet 12.
        targetPlanetId_ = static_cast<std::int16_t>(std::min(-static_cast<int>(pickedId), 32767));
    }
    // Comes before the columns are taken, so that cargo returned by a cancelled order is counted
    // in the hold and the order column starts from the cancelled order.
    if (TransportSafety()) CancelTransferOrders();
    SelectHullSpec(spec, records.WorkShip.Hull);

    if (kind_ == TransferTarget::Planet) {
        targetName_ = "Planet: " + GetPlanetName(targetPlanetId_);
        target_ = OrderColumn(records.WorkShip.PlanetTransfer);
    } else if (!IsShownShip(CurrentRaceTables(), static_cast<std::int16_t>(CurrentSession().race), targetShipId_)) {
        kind_ = TransferTarget::ForeignShip;
        targetName_ = std::move(foreignName);
        target_ = OrderColumn(records.WorkShip.ShipTransfer);
    } else {
        prepareOwnShip();
    }
    ship_ = ShipColumn(records.WorkShip, spec.WorkHullSpec);
    // moved() compares against these copies, so cargo moved out and back again counts as no move.
    shipAtStart_ = ship_;
    targetAtStart_ = target_;
    open_ = true;
    return true;
}

// Cancels the orders of both ships and writes them before either hold is measured. The target ship
// passes through WorkShip for this, so the first ship is written before the switch and read back
// after it.
void ShipTransfer::prepareOwnShip() {
    auto& records = CurrentRecords();
    kind_ = TransferTarget::OwnShip;
    const std::int16_t first = records.CurrentShipId;
    CancelTransferOrders();
    WriteCurrentShip();
    ReadShipIntoWorking(targetShipId_);
    CancelTransferOrders();
    WriteCurrentShip();
    ReadShipIntoWorking(first);

    // Read only after the target's orders were cancelled and written, so the column includes the
    // cargo they gave back.
    ReadShip2(records, RecordIndexOf(targetShipId_));
    const ShipRecord& ship = records.WorkShip;
    const ShipRecord& other = records.WorkShip2;
    target_ = ShipColumn(other, HullSpecOf(CurrentSpecTables(), other.Hull));
    targetName_ = other.Name;
    // Torpedoes can change ships only when both have launchers for the same torpedo type, as one
    // ammunition row cannot hold two types.
    if (ship.TorpedoLaunchers > 0 && other.TorpedoLaunchers > 0 && ship.TorpedoType == other.TorpedoType)
        ammo_ = AmmoKind::Torpedoes;
    // Comes second and so wins: two ships that both have fighter bays exchange fighters even if
    // their launchers match.
    if (ship.FighterBays > 0 && other.FighterBays > 0) ammo_ = AmmoKind::Fighters;
}

bool ShipTransfer::rowShown(int row) const {
    if (kind_ == TransferTarget::None || !IsCargoRow(row)) return false;
    if (row == kRowMegacredits) return kind_ == TransferTarget::OwnShip;
    if (row == kRowAmmunition) return kind_ == TransferTarget::OwnShip && ammo_ != AmmoKind::None;
    return true;
}

// Orders to a foreign ship or a planet hold neither megacredits nor ammunition, so the keys stop
// at colonists.
int ShipTransfer::lastRow() const {
    if (kind_ != TransferTarget::OwnShip) return kRowColonists;
    return ammo_ == AmmoKind::None ? kRowMegacredits : kRowAmmunition;
}

std::int32_t ShipTransfer::move(int row, std::int32_t step) {
    if (!open_ || !rowShown(row)) return 0;
    const std::int32_t moved = StepCargo(ship_, target_, row, step);
    // Only the ship's side reaches the working record here. The target's side stays in target_
    // until commit() stores it, so a move alone does not complete the transfer.
    StoreShipColumn(ship_, CurrentRecords().WorkShip);
    return moved;
}

bool ShipTransfer::commit() {
    if (!open_) return false;
    // Closed before the checks, so a second call returns false even when this one fails to write.
    open_ = false;
    auto& records = CurrentRecords();
    if (!ShipRecordWritable(records.CurrentShipId)) return false;
    if (!moved()) return StoreCurrentShip();
    if (kind_ == TransferTarget::OwnShip) return commitOwnShip();
    if (kind_ == TransferTarget::ForeignShip) StoreOrderColumn(target_, records.WorkShip.ShipTransfer, targetShipId_);
    if (kind_ == TransferTarget::Planet) StoreOrderColumn(target_, records.WorkShip.PlanetTransfer, targetPlanetId_);
    WriteCurrentShip();
    return true;
}

bool ShipTransfer::commitOwnShip() {
    auto& records = CurrentRecords();
    const std::int16_t first = records.CurrentShipId;
    // The target is tested before the first write: writing the giving ship and then failing on the
    // other would lose the cargo. Reading the first ship again drops the moves made in WorkShip.
    if (!ShipRecordWritable(targetShipId_)) {
        ReadShipIntoWorking(first);  // the cargo stays where the records have it
        return false;
    }
    WriteCurrentShip();
    // The target is read afresh and only its cargo fields are replaced, which keeps the rest of
    // its record and its automation record as stored.
    ReadShipIntoWorking(targetShipId_);
    StoreShipColumn(target_, records.WorkShip);
    WriteCurrentShip();
    ReadShipIntoWorking(first);
    return true;
}

// --- the planet-side transporter ---------------------------------------------

bool PlanetTransfer::prepare(const std::function<void()>& notAtPlanet) {
    auto& records = CurrentRecords();
    auto& spec = CurrentSpecTables();
    open_ = false;
    // The id is tested before its record index, and both before any ship field is used; the last
    // test makes sure the planet column comes from the current planet.
    if (records.CurrentShipId == 0) RaiseFatal("GrabData ERROR!");
    if (RecordIndexOf(records.CurrentShipId) <= 0) RaiseFatal("GrabData Bad Pointer!");
    if (records.WorkPlanet.Id != records.CurrentPlanetId) RaiseFatal("Planet Bad Pointer!");
    atPlanet_ = ShipAtCurrentPlanet();
    if (!atPlanet_ && notAtPlanet) notAtPlanet();

    const ShipRecord& ship = records.WorkShip;
    if (ship.BeamType > 0) SelectBeamSpec(spec, ship.BeamType);
    if (ship.FighterBays == 0 && ship.TorpedoType > 0) SelectTorpedoSpec(spec, ship.TorpedoType);
    SelectEngineSpec(spec, ship.EngineType);
    // Must precede ShipColumn below, which takes the fuel and cargo limits from WorkHullSpec.
    SelectHullSpec(spec, ship.Hull);
    if (TransportSafety()) CancelTransferOrders();

    ship_ = ShipColumn(records.WorkShip, spec.WorkHullSpec);
    planet_ = PlanetColumn(records.WorkPlanet);
    shipAtStart_ = ship_;
    planetAtStart_ = planet_;
    // Open even when the ship is not at the planet: move() and sellSupplies() refuse then, but
    // commit() can still store orders cancelled above.
    open_ = true;
    return atPlanet_;
}

// Copies both columns into the working records only; the files change in commit().
void PlanetTransfer::store() {
    auto& records = CurrentRecords();
    StoreShipColumn(ship_, records.WorkShip);
    StorePlanetColumn(planet_, records.WorkPlanet);
}

std::int32_t PlanetTransfer::move(int row, std::int32_t amount) {
    if (!open_ || !atPlanet_ || row < kRowNeutronium || row > kRowMegacredits) return 0;
    const std::int32_t moved = StepCargo(ship_, planet_, row, amount);
    store();
    return moved;
}

std::int32_t PlanetTransfer::sellSupplies(bool keepNone) {
    const std::int32_t supplies = planet_[kRowSupplies];
    if (!open_ || !atPlanet_ || supplies <= 0) return 0;
    PlaySoundEffect(kSoundSale);
    // Each unit of supplies brings one megacredit. A stock of 340 sells 240 and leaves 100; a
    // stock of 100 or less is sold whole, as is any stock with `keepNone`.
    const std::int32_t sold = keepNone || supplies <= 100 ? supplies : supplies - 100;
    planet_[kRowSupplies] -= sold;
    planet_[kRowMegacredits] = SaturatedAdd(planet_[kRowMegacredits], sold);
    const std::int16_t planetId = CurrentRecords().CurrentPlanetId;
    // The planet's running count of sold supplies grows only for sales without `keepNone`.
    if (!keepNone && IsPlanetId(planetId)) {
        auto& entry = CurrentRaceTables().planets[static_cast<std::size_t>(planetId)];
        entry.SuppliesSold = SaturatedAdd(entry.SuppliesSold, sold);
    }
    store();
    return sold;
}

bool PlanetTransfer::commit() {
    if (!open_) return false;
    open_ = false;
    // A sale changes the planet column, so it counts as moved and takes the full write below.
    if (!moved()) return StoreCurrentShip();
    if (!RaceFilesOpen()) return false;
    auto& records = CurrentRecords();
    // The ship is skipped if it has no writable record, while the planet is still written.
    if (records.CurrentShipId > 0 && ShipRecordWritable(records.CurrentShipId)) WriteCurrentShip();
    const std::int16_t planetId = records.CurrentPlanetId;
    if (IsPlanetId(planetId)) {
        const auto& entry = CurrentRaceTables().planets[static_cast<std::size_t>(planetId)];
        // Planet and starbase have separate record indexes, each tested on its own, so a planet
        // without a starbase record writes just the planet and its build record.
        if (entry.PlanetRecordIndex > 0) {
            WritePlanetRecord(records, entry.PlanetRecordIndex);
            WriteAutoBuildRecord(planetId);
        }
        if (entry.BaseRecordIndex > 0) WriteStarbaseRecord(records, entry.BaseRecordIndex);
    }
    return true;
}

// --- jettison ----------------------------------------------------------------------

void Jettison::setup() {
    auto& records = CurrentRecords();
    auto& spec = CurrentSpecTables();
    const ShipRecord& ship = records.WorkShip;
    // Remembered so that restore() can refuse to put this cargo into a different ship.
    shipId_ = records.CurrentShipId;
    SelectHullSpec(spec, ship.Hull);
    ammo_ = AmmoKind::None;
    if (ship.TorpedoLaunchers > 0) ammo_ = AmmoKind::Torpedoes;
    // A ship with both launchers and bays shows fighters. No type has to match here, unlike in a
    // ship-to-ship transfer.
    if (ship.FighterBays > 0) ammo_ = AmmoKind::Fighters;
    ship_ = ShipColumn(ship, spec.WorkHullSpec);
    space_ = SpaceColumn();
}

std::int32_t Jettison::move(int row, std::int32_t amount) {
    if (!rowShown(row)) return 0;
    const std::int32_t moved = StepCargo(ship_, space_, row, amount);
    StoreShipColumn(ship_, CurrentRecords().WorkShip);
    return moved;
}

bool Jettison::commit() {
    // Must be read before the column is emptied on the next line.
    const bool colonists = space_[kRowColonists] > 0;
    space_ = SpaceColumn();
    const std::int16_t id = CurrentRecords().CurrentShipId;
    if (id >= 1 && ShipRecordWritable(id)) WriteCurrentShip();
    return colonists;
}

void Jettison::restore() {
    auto& records = CurrentRecords();
    if (shipId_ <= 0 || records.CurrentShipId != shipId_ || records.WorkShip.Id != shipId_) return;
    // Starts from the working ship as it is now and not from ship_, so cargo changed elsewhere
    // since the last move is kept. With 250 fuel aboard and 50 in the column, the ship ends with
    // 300.
    CargoColumn hold = ShipColumn(records.WorkShip, HullSpecOf(CurrentSpecTables(), records.WorkShip.Hull));
    for (int row = kRowNeutronium; row <= kRowAmmunition; ++row) hold[row] = SaturatedAdd(hold[row], space_[row]);
    StoreShipColumn(hold, records.WorkShip);
    space_ = SpaceColumn();
    StoreCurrentShip();
    // Takes the ship's column again, so that it matches the refilled hold.
    setup();
}

}  // namespace vk
