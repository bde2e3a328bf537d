// One use of each cargo window on the loaded race: the ship-side
// transporter (a direct transfer to an own ship, or a transfer order to a
// foreign ship or a planet), the planet-side transporter (an own ship and
// the own planet it orbits) and the jettison of cargo into space. Each works
// on the current ship's working record and writes the records it changed
// when it is committed; the windows only show it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ships/cargo_transfer.h"

namespace vk {

enum class TransferTarget : std::int16_t { None = 0, OwnShip = 1, ForeignShip = 2, Planet = 3 };
enum class AmmoKind : std::int16_t { None = 0, Torpedoes = 1, Fighters = 2 };

// The name of an ammunition row ("Torpedoes", "Fighters", or empty).
std::string AmmoRowName(AmmoKind kind);

// Cancels both pending transfers of the working ship, putting their cargo
// back into the hold, and shows the cancellation warning unless `quiet`.
// Returns the warning text, empty when no order held cargo.
std::string CancelTransferOrders(bool quiet = false);

// True when ship `id` is an own ship whose record can be written now.
bool ShipRecordWritable(std::int16_t id);
// Sets CurrentShipId and reads the ship's record into WorkShip and its
// automation record into WorkShipAuto; nothing else. No window follows: the
// switch of the current ship that keeps the open windows on it is
// ships::MakeShipCurrent (ships/ui/ship_screen_ops.h).
void ReadShipIntoWorking(std::int16_t id);
// Writes the working ship and its automation record.
void WriteCurrentShip();
// Writes the working ship and its automation record when either differs
// from what its record holds (an order given in another window and not yet
// written, older transfers cancelled here), so that whatever reads the ship
// again finds it as the player left it; writes nothing when both are stored
// already or the ship cannot be written. True when written. This is how a
// cargo window is left without a move: it puts nothing back.
bool StoreCurrentShip();

// The ship-side transporter (frmSTrans).
class ShipTransfer {
public:
    // Prepares a transfer from the current ship. `pickedId` >= 0 names a
    // ship, below 0 minus a planet; `foreignName` is shown for a foreign
    // ship (taken before any cancel notice is shown). For an own ship the
    // older orders of both ships are cancelled and both are written. False
    // when the current ship cannot be written (no transfer is then open).
    bool prepare(std::int16_t pickedId, std::string foreignName);

    // A row move: below 0 from the ship to the target, above 0 back.
    // Returns what moved, signed like the step; 0 for a row not shown.
    std::int32_t move(int row, std::int32_t step);
    // Writes the transfer: both ships for an own ship (or neither when one
    // of them cannot be written, the current ship then back as its record
    // holds it), else the current ship with its order. A transfer that moved
    // nothing gives no order and keeps the working ship as it is, with every
    // order it holds and a cancel of older orders made by the preparing; the
    // ship is stored (StoreCurrentShip). Closes the transfer; false when none
    // was open or nothing was written.
    bool commit();

    bool open() const { return open_; }
    TransferTarget kind() const { return kind_; }
    AmmoKind ammo() const { return ammo_; }
    std::int16_t targetShipId() const { return targetShipId_; }
    std::int16_t targetPlanetId() const { return targetPlanetId_; }
    const std::string& shipName() const { return shipName_; }
    const std::string& targetName() const { return targetName_; }
    const CargoColumn& ship() const { return ship_; }
    const CargoColumn& target() const { return target_; }
    bool rowShown(int row) const;
    int lastRow() const;  // the last row the arrow keys reach

private:
    void prepareOwnShip();
    bool commitOwnShip();
    bool moved() const { return ship_ != shipAtStart_ || target_ != targetAtStart_; }

    bool open_ = false;
    TransferTarget kind_ = TransferTarget::None;
    AmmoKind ammo_ = AmmoKind::None;
    std::int16_t targetShipId_ = 0;
    std::int16_t targetPlanetId_ = 0;
    std::string shipName_;
    std::string targetName_;
    CargoColumn ship_;
    CargoColumn target_;
    CargoColumn shipAtStart_;
    CargoColumn targetAtStart_;
};

// The planet-side transporter (frmPTrans).
class PlanetTransfer {
public:
    // The set-up checks (a current own ship, the working planet the current
    // one; a failed check ends the program), the specifications of the ship,
    // and with Transport Safety the cancelling of older orders. Returns
    // whether the ship stands at the planet; when it does not, no move or
    // sale is made until the next set-up; `notAtPlanet` is called then,
    // before the orders are cancelled.
    bool prepare(const std::function<void()>& notAtPlanet = {});

    // A row move (rows 1..7): below 0 from the ship to the planet, above 0
    // to the ship. Returns what moved, signed like the amount.
    std::int32_t move(int row, std::int32_t amount);
    // Sells the planet's supplies for megacredits, keeping 100 (all of them
    // with `keepNone`). Returns what was sold.
    std::int32_t sellSupplies(bool keepNone = false);
    // Writes the ship, the planet and their automation records and the
    // planet's starbase. A transfer that moved and sold nothing keeps the
    // working ship as it is, with every order it holds and a cancel of older
    // orders made by the set-up, and only stores the ship
    // (StoreCurrentShip). False when no transfer was open, nothing was
    // written or the race's files are closed; the transfer is closed either
    // way.
    bool commit();

    bool open() const { return open_; }
    bool atPlanet() const { return atPlanet_; }
    const CargoColumn& ship() const { return ship_; }
    const CargoColumn& planet() const { return planet_; }

private:
    void store();
    bool moved() const { return ship_ != shipAtStart_ || planet_ != planetAtStart_; }

    bool open_ = false;
    bool atPlanet_ = false;
    CargoColumn ship_;
    CargoColumn planet_;
    CargoColumn shipAtStart_;
    CargoColumn planetAtStart_;
};

// Jettison of cargo into space (frmJettison).
class Jettison {
public:
    // Starts an opening with an empty jettison column for the current ship.
    void setup();
    // A row move: below 0 from the ship into space, above 0 back.
    std::int32_t move(int row, std::int32_t amount);
    // Throws the column away and writes the ship. Returns whether colonists
    // went with it (the window then plays one more sound).
    bool commit();
    // Puts back into the ship exactly what the column holds and empties the
    // column; every other field of the ship and its automation record, the
    // orders given since the ship was last written among them, stays as it
    // is. Then stores the ship (StoreCurrentShip), so that a window that
    // reads the ship afterwards finds it as the player left it.
    // Nothing is put back or written once the working ship is no longer the
    // one the column was taken from, nor before a set-up.
    void restore();

    AmmoKind ammo() const { return ammo_; }
    const CargoColumn& ship() const { return ship_; }
    const CargoColumn& space() const { return space_; }
    bool rowShown(int row) const { return IsCargoRow(row) && (row != kRowAmmunition || ammo_ != AmmoKind::None); }
    int lastRow() const { return ammo_ == AmmoKind::None ? kRowMegacredits : kRowAmmunition; }

private:
    std::int16_t shipId_ = 0;  // the ship the column is taken from
    AmmoKind ammo_ = AmmoKind::None;
    CargoColumn ship_;
    CargoColumn space_ = SpaceColumn();
};

}  // namespace vk
