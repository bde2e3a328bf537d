/*
 * Keeps editable copies of the planet records and writes the changed ones back. CreatePlanetLayer
 * makes a DataManager, whose Planets() loads the records on first use; edits then touch only the
 * copy in memory and set its changed flag, apart from the count of supplies sold, which is shared
 * through the race tables. Nothing reaches the files until Save, SaveAllPlanets or the manager's
 * destructor runs.
 */
#include "store/planet_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "planets/planet_rules.h"
#include "planets/supply_sales.h"
#include "store/race_tables.h"
#include "store/record_access.h"

namespace vk {
namespace {

// The file opens with a two-byte record count at position 1, so record 1 starts at position 3.
std::size_t PlanetRecordPosition(int k) { return static_cast<std::size_t>(k - 1) * kPlanetRecordSize + 3; }

std::optional<PlanetRecord> ReadRecord(const RandomAccessFile& file, int k) {
    if (!file.isOpen() || k < 1 || k > file.readInt16(1)) return std::nullopt;
    std::array<std::uint8_t, kPlanetRecordSize> bytes{};
    if (file.read(PlanetRecordPosition(k), bytes) != bytes.size()) return std::nullopt;
    return DecodePlanet(bytes);
}

// A member pointer lets Undo compare the same count in the current and the received record.
std::int16_t PlanetRecord::*CountOf(StructureKind kind) {
    switch (kind) {
        case StructureKind::Mines: return &PlanetRecord::Mines;
        case StructureKind::Factories: return &PlanetRecord::Factories;
        case StructureKind::DefensePosts: break;
    }
    return &PlanetRecord::DefensePosts;
}

CaptionOrder PurchaseOf(StructureKind kind) {
    switch (kind) {
        case StructureKind::Mines: return CaptionOrder::BuyMine;
        case StructureKind::Factories: return CaptionOrder::BuyFactory;
        case StructureKind::DefensePosts: break;
    }
    return CaptionOrder::BuyDefense;
}

}  // namespace

// Both records are read before any member is set, so a failed load leaves the planet as it was.
bool Planet::Load(const RecordState& state, int recordNumber) {
    const auto current = ReadRecord(state.slots[DataSlot::Planet], recordNumber);
    const auto received = ReadRecord(state.slots.receivedPlanetFile, recordNumber);
    if (!current || !received) return false;
    current_ = *current;
    received_ = *received;
    recordNumber_ = recordNumber;
    changed_ = false;
    return true;
}

bool Planet::Save(RecordState& state) {
    if (!changed_) return true;
    RandomAccessFile& file = state.slots[DataSlot::Planet];
    // The checksum's place follows from the planet id, the record's place from its number in the
    // file; the two need not agree.
    const auto position = ChecksumPosition(RecordKind::Planet, current_.Id);
    if (!file.isOpen() || !position) return false;
    std::array<std::uint8_t, kPlanetRecordSize> bytes{};
    EncodePlanet(current_, bytes);
    RandomAccessFile& sums = state.slots[DataSlot::Checksums];
    // Both files are known to be open before the record is written. The flag is cleared only after
    // both writes succeed, so a later Save repeats the pair.
    if (!sums.isOpen() || !file.write(PlanetRecordPosition(recordNumber_), bytes)) return false;
    if (!sums.writeInt32(*position, RecordChecksum(current_))) return false;
    changed_ = false;
    return true;
}

// The limits follow the current colonists, so SetInStoreColonist moves them at once.
std::int16_t Planet::MaxMines() const { return MaxStructures(StructureKind::Mines, current_.Colonists); }
std::int16_t Planet::MaxFactories() const { return MaxStructures(StructureKind::Factories, current_.Colonists); }
std::int16_t Planet::MaxDefences() const { return MaxStructures(StructureKind::DefensePosts, current_.Colonists); }

// One structure at a time by the planet screen's purchase rule, so that the
// purchases stop at the first one that cannot be paid.
int Planet::Buy(StructureKind kind, int n) {
    int built = 0;
    while (built < n && ApplyCaptionOrder(current_, PurchaseOf(kind))) ++built;
    if (built > 0) changed_ = true;
    return built;
}

int Planet::Undo(StructureKind kind, int n) {
    const StructurePrice price = PriceOf(kind);
    std::int16_t PlanetRecord::*count = CountOf(kind);
    int undone = 0;
    // Stops at the received count, so structures that came with the planet are never refunded:
    // with 10 mines received, 13 now and n = 5, three are taken back at full price.
    while (undone < n && current_.*count > received_.*count) {
        --(current_.*count);
        current_.Megacredits += price.megacredits;
        current_.Supplies += price.supplies;
        ++undone;
    }
    if (undone > 0) changed_ = true;
    return undone;
}

int Planet::BuyMines(int n) { return Buy(StructureKind::Mines, n); }
int Planet::BuyFactories(int n) { return Buy(StructureKind::Factories, n); }
int Planet::BuyDefences(int n) { return Buy(StructureKind::DefensePosts, n); }
int Planet::UndoMines(int n) { return Undo(StructureKind::Mines, n); }
int Planet::UndoFactories(int n) { return Undo(StructureKind::Factories, n); }
int Planet::UndoDefences(int n) { return Undo(StructureKind::DefensePosts, n); }

void Planet::SetBuildStarbase(std::int16_t value) { Set(current_.BuildBase, value); }

// The code is cut or padded with blanks to its fixed length, so the record's field keeps its
// width.
void Planet::SetFriendlyCode(const std::string& code) {
    std::string fixed = code.substr(0, kFriendlyCodeLength);
    fixed.resize(kFriendlyCodeLength, ' ');
    Set(current_.FriendlyCode, fixed);
}

// The planet's sales are counted where the planet screen counts them, so
// that either can take back what the other sold.
std::int32_t& Planet::SuppliesSold() {
    // An id outside the table would index past it, so such a planet counts in its own member,
    // which no other object sees.
    if (!IsPlanetId(current_.Id)) return unlistedSales_;
    return CurrentRaceTables().planets[static_cast<std::size_t>(current_.Id)].SuppliesSold;
}

std::int32_t Planet::sellSupplies(std::int32_t n) {
    // As many as asked, never more than the planet holds nor past the
    // 32-bit range of the money or of the sales counted.
    const std::int64_t room = std::numeric_limits<std::int32_t>::max();
    // The inner max keeps the upper bound from falling below 0, which clamp requires; a negative n
    // sells nothing.
    std::int64_t amount = std::clamp<std::int64_t>(n, 0, std::max(0, current_.Supplies));
    // With 2,147,483,600 megacredits only 47 more fit, so a request for 100 sells 47 even when the
    // supplies are there.
    amount = std::min({amount, room - std::max(0, current_.Megacredits), room - std::max(0, SuppliesSold())});
    const auto sold = static_cast<std::int32_t>(amount);
    current_.Supplies -= sold;
    current_.Megacredits += sold;
    SuppliesSold() += sold;
    if (sold > 0) changed_ = true;
    return sold;
}

std::int32_t Planet::SellAllSupplies() {
    // Without vk:: the name would find this member function instead of the planet rule.
    const std::int32_t sold = vk::SellAllSupplies(current_, SuppliesSold(), nullptr);
    if (sold > 0) changed_ = true;
    return sold;
}

std::int32_t Planet::UndoSellSupplies() {
    const std::int32_t back = UndoSupplySale(current_, SuppliesSold(), false).value_or(0);
    if (back > 0) changed_ = true;
    return back;
}

// Only a reference is kept, so the state must outlive the manager, whose destructor still writes
// through it.
DataManager::DataManager(RecordState& state) : state_(state) {}

DataManager::~DataManager() { SaveAllPlanets(); }

std::map<std::int16_t, Planet>& DataManager::Planets() {
    if (!planets_) {
        // Created before reading, so a closed file leaves an empty collection that later calls
        // return without trying again.
        planets_.emplace();
        const RandomAccessFile& file = state_.slots[DataSlot::Planet];
        const int count = file.isOpen() ? file.readInt16(1) : 0;
        for (int k = 1; k <= count; ++k) {
            Planet planet;
            // Records that fail to load are left out, and of two with the same planet id the later
            // one stays.
            if (planet.Load(state_, k)) planets_->insert_or_assign(planet.id(), planet);
        }
    }
    return *planets_;
}

// A collection never asked for is not loaded just to be saved. One failed save does not stop the
// others, and that planet keeps its changed flag for the next call.
void DataManager::SaveAllPlanets() {
    if (!planets_) return;
    for (auto& [id, planet] : *planets_) planet.Save(state_);
}

// Holds null until CreatePlanetLayer has run.
std::unique_ptr<DataManager>& CurrentDataManager() {
    static std::unique_ptr<DataManager> manager;
    return manager;
}

void CreatePlanetLayer() {
    CurrentDataManager().reset();  // the previous race's layer is released first
    // Assignment alone would destroy the old manager only after the new one was built. The old one
    // saves into whatever files the state holds at that moment, so this must run before they are
    // switched to another race.
    CurrentDataManager() = std::make_unique<DataManager>(CurrentRecords());
}

}  // namespace vk
