#include "store/planet_layer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "store/record_access.h"

namespace vk {
namespace {

constexpr int kMineCost = 4;      // megacredits, and one supply
constexpr int kFactoryCost = 3;
constexpr int kDefenceCost = 10;

std::size_t RecordPosition(int k) { return static_cast<std::size_t>(k - 1) * kPlanetRecordSize + 3; }

std::optional<PlanetRecord> ReadRecord(const RandomAccessFile& file, int k) {
    if (!file.isOpen() || k < 1 || k > file.readInt16(1)) return std::nullopt;
    std::array<std::uint8_t, kPlanetRecordSize> bytes{};
    if (file.read(RecordPosition(k), bytes) != bytes.size()) return std::nullopt;
    return DecodePlanet(bytes);
}

// The structure limit for a number of colonist clans: one per clan up to
// the base, then the square root of the clans beyond it.
std::int16_t StructureLimit(std::int32_t clans, int base) {
    if (clans <= base) return static_cast<std::int16_t>(std::max(0, clans));
    return static_cast<std::int16_t>(base + static_cast<int>(std::sqrt(static_cast<double>(clans - base))));
}

}  // namespace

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
    const auto position = ChecksumPosition(RecordKind::Planet, current_.Id);
    if (!file.isOpen() || !position) return false;
    std::array<std::uint8_t, kPlanetRecordSize> bytes{};
    EncodePlanet(current_, bytes);
    RandomAccessFile& sums = state.slots[DataSlot::Checksums];
    if (!sums.isOpen() || !file.write(RecordPosition(recordNumber_), bytes)) return false;
    if (!sums.writeInt32(*position, RecordChecksum(current_))) return false;
    changed_ = false;
    return true;
}

std::int16_t Planet::MaxMines() const { return StructureLimit(current_.Colonists, 200); }
std::int16_t Planet::MaxFactories() const { return StructureLimit(current_.Colonists, 100); }
std::int16_t Planet::MaxDefences() const { return StructureLimit(current_.Colonists, 50); }

int Planet::Buy(std::int16_t PlanetRecord::*count, std::int16_t maximum, int cost, int n) {
    int built = 0;
    while (built < n && current_.*count < maximum && current_.Megacredits >= cost && current_.Supplies >= 1) {
        ++(current_.*count);
        current_.Megacredits -= cost;
        current_.Supplies -= 1;
        ++built;
    }
    if (built > 0) changed_ = true;
    return built;
}

int Planet::Undo(std::int16_t PlanetRecord::*count, int cost, int n) {
    int undone = 0;
    while (undone < n && current_.*count > received_.*count) {
        --(current_.*count);
        current_.Megacredits += cost;
        current_.Supplies += 1;
        ++undone;
    }
    if (undone > 0) changed_ = true;
    return undone;
}

int Planet::BuyMines(int n) { return Buy(&PlanetRecord::Mines, MaxMines(), kMineCost, n); }
int Planet::BuyFactories(int n) { return Buy(&PlanetRecord::Factories, MaxFactories(), kFactoryCost, n); }
int Planet::BuyDefences(int n) { return Buy(&PlanetRecord::DefensePosts, MaxDefences(), kDefenceCost, n); }
int Planet::UndoMines(int n) { return Undo(&PlanetRecord::Mines, kMineCost, n); }
int Planet::UndoFactories(int n) { return Undo(&PlanetRecord::Factories, kFactoryCost, n); }
int Planet::UndoDefences(int n) { return Undo(&PlanetRecord::DefensePosts, kDefenceCost, n); }

void Planet::SetBuildStarbase(std::int16_t value) { Set(current_.BuildBase, value); }

void Planet::SetFriendlyCode(const std::string& code) {
    std::string fixed = code.substr(0, kFriendlyCodeLength);
    fixed.resize(kFriendlyCodeLength, ' ');
    Set(current_.FriendlyCode, fixed);
}

std::int32_t Planet::sellSupplies(std::int32_t n) {
    const std::int32_t sold = std::clamp(n, 0, current_.Supplies);
    current_.Supplies -= sold;
    current_.Megacredits += sold;
    suppliesSold_ += sold;
    changed_ = true;
    return sold;
}

std::int32_t Planet::UndoSellSupplies() {
    const std::int32_t back = std::min(suppliesSold_, current_.Megacredits);
    current_.Supplies += back;
    current_.Megacredits -= back;
    suppliesSold_ -= back;
    changed_ = true;
    return back;
}

DataManager::DataManager(RecordState& state) : state_(state) {}

DataManager::~DataManager() { SaveAllPlanets(); }

std::map<std::int16_t, Planet>& DataManager::Planets() {
    if (!planets_) {
        planets_.emplace();
        const RandomAccessFile& file = state_.slots[DataSlot::Planet];
        const int count = file.isOpen() ? file.readInt16(1) : 0;
        for (int k = 1; k <= count; ++k) {
            Planet planet;
            if (planet.Load(state_, k)) planets_->insert_or_assign(planet.id(), planet);
        }
    }
    return *planets_;
}

void DataManager::SaveAllPlanets() {
    if (!planets_) return;
    for (auto& [id, planet] : *planets_) planet.Save(state_);
}

std::unique_ptr<DataManager>& CurrentDataManager() {
    static std::unique_ptr<DataManager> manager;
    return manager;
}

void CreatePlanetLayer() {
    CurrentDataManager().reset();  // the previous race's layer is released first
    CurrentDataManager() = std::make_unique<DataManager>(CurrentRecords());
}

}  // namespace vk
