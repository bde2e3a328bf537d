// An object view of the race's planets: a DataManager that owns one Planet
// per planet record, each with its current values and its values as
// received, and operations that build structures, sell supplies and change
// stores and taxes while remembering what they changed. The race load makes
// a fresh DataManager each time; the screens work on the planet records
// directly, so the collection is only filled when someone asks for it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "planets/planet_rules.h"
#include "store/records.h"

namespace vk {

struct RecordState;

class Planet {
public:
    // Reads record k of PDATA<n>.DAT as the current values and of
    // PDATA<n>.DIS as the received values; false when either is missing.
    bool Load(const RecordState& state, int recordNumber);
    // Writes a changed planet to its place in PDATA<n>.DAT with its checksum
    // and clears the changed flag; false when the write failed (the flag stays).
    bool Save(RecordState& state);
    bool Changed() const { return changed_; }
    int RecordNumber() const { return recordNumber_; }

    std::int16_t id() const { return current_.Id; }
    std::int16_t playerNumber() const { return current_.Owner; }
    std::int32_t InGroundNeu() const { return current_.GroundNeutronium; }
    std::int32_t InGroundTri() const { return current_.GroundTritanium; }
    std::int32_t InGroundDur() const { return current_.GroundDuranium; }
    std::int32_t InGroundMol() const { return current_.GroundMolybdenum; }
    std::int16_t ExtractionNeu() const { return current_.DensityNeutronium; }
    std::int16_t ExtractionTri() const { return current_.DensityTritanium; }
    std::int16_t ExtractionDur() const { return current_.DensityDuranium; }
    std::int16_t ExtractionMol() const { return current_.DensityMolybdenum; }
    std::int16_t happynessColonist() const { return current_.ColonistHappiness; }
    std::int16_t happynessNatives() const { return current_.NativeHappiness; }
    std::int16_t GovermentNative() const { return current_.NativeGovernment; }
    std::int32_t InStoreNatives() const { return current_.Natives; }
    std::int16_t speciesNatives() const { return current_.NativeRace; }
    std::int16_t Climate() const { return current_.Temperature; }

    // Structures: current and received counts, the maximum for the planet's
    // colonists (the planet rules' MaxStructures), building up to n more one
    // at a time by the planet screen's purchase rule (each costs its
    // megacredits and one supply) and taking back up to n of those built
    // since receipt.
    std::int16_t Mines() const { return current_.Mines; }
    std::int16_t Factories() const { return current_.Factories; }
    std::int16_t Defences() const { return current_.DefensePosts; }
    std::int16_t MinesInitial() const { return received_.Mines; }
    std::int16_t FactoriesInitial() const { return received_.Factories; }
    std::int16_t DefencesInitial() const { return received_.DefensePosts; }
    std::int16_t MaxMines() const;
    std::int16_t MaxFactories() const;
    std::int16_t MaxDefences() const;
    int BuyMines(int n);
    int BuyFactories(int n);
    int BuyDefences(int n);
    int UndoMines(int n);
    int UndoFactories(int n);
    int UndoDefences(int n);

    std::int16_t BuildStarbase() const { return current_.BuildBase; }
    void SetBuildStarbase(std::int16_t value);
    // Sells up to n supplies for as many megacredits; returns how many.
    // Sales are counted with the race's planet table (PlanetEntry::SuppliesSold),
    // where the planet screen counts its own.
    std::int32_t sellSupplies(std::int32_t n);
    // Sells all but 100 supplies (all of them at 100 or fewer), as the planet
    // screen's sale does; returns how many.
    std::int32_t SellAllSupplies();
    // Takes back the sales since the race was loaded as far as the
    // megacredits still cover them; returns how many supplies came back.
    std::int32_t UndoSellSupplies();

    const std::string& friendlyCode() const { return current_.FriendlyCode; }
    const std::string& friendlyCodeInitial() const { return received_.FriendlyCode; }
    void SetFriendlyCode(const std::string& code);
    std::int32_t InStoreNeu() const { return current_.Neutronium; }
    std::int32_t InStoreTri() const { return current_.Tritanium; }
    std::int32_t InStoreDur() const { return current_.Duranium; }
    std::int32_t InStoreMol() const { return current_.Molybdenum; }
    std::int32_t InStoreColonist() const { return current_.Colonists; }
    std::int32_t InStoreSupplies() const { return current_.Supplies; }
    std::int32_t InStoreMoney() const { return current_.Megacredits; }
    std::int32_t InStoreNeuInitial() const { return received_.Neutronium; }
    std::int32_t InStoreTriInitial() const { return received_.Tritanium; }
    std::int32_t InStoreDurInitial() const { return received_.Duranium; }
    std::int32_t InStoreMolInitial() const { return received_.Molybdenum; }
    std::int32_t InStoreColonistInitial() const { return received_.Colonists; }
    std::int32_t InStoreSuppliesInitial() const { return received_.Supplies; }
    std::int32_t InStoreMoneyInitial() const { return received_.Megacredits; }
    void SetInStoreNeu(std::int32_t value) { Set(current_.Neutronium, value); }
    void SetInStoreTri(std::int32_t value) { Set(current_.Tritanium, value); }
    void SetInStoreDur(std::int32_t value) { Set(current_.Duranium, value); }
    void SetInStoreMol(std::int32_t value) { Set(current_.Molybdenum, value); }
    void SetInStoreColonist(std::int32_t value) { Set(current_.Colonists, value); }
    void SetInStoreSupplies(std::int32_t value) { Set(current_.Supplies, value); }
    void SetInStoreMoney(std::int32_t value) { Set(current_.Megacredits, value); }
    std::int16_t taxRateColonist() const { return current_.ColonistTax; }
    std::int16_t taxRateColonistInitial() const { return received_.ColonistTax; }
    std::int16_t taxRateNatives() const { return current_.NativeTax; }
    std::int16_t taxRateNativesInitial() const { return received_.NativeTax; }
    void SetTaxRateColonist(std::int16_t value) { Set(current_.ColonistTax, value); }
    void SetTaxRateNatives(std::int16_t value) { Set(current_.NativeTax, value); }

    const PlanetRecord& Current() const { return current_; }

private:
    template <class T>
    void Set(T& field, T value) {
        field = value;
        changed_ = true;
    }
    int Buy(StructureKind kind, int n);
    int Undo(StructureKind kind, int n);
    std::int32_t& SuppliesSold();

    PlanetRecord current_;
    PlanetRecord received_;
    int recordNumber_ = 0;
    std::int32_t unlistedSales_ = 0;  // the count for a record whose id is out of range
    bool changed_ = false;
};

class DataManager {
public:
    explicit DataManager(RecordState& state);
    ~DataManager();  // SaveAllPlanets
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // The collection by planet id, read from the planet files on first use.
    std::map<std::int16_t, Planet>& Planets();
    bool Filled() const { return planets_.has_value(); }
    void SaveAllPlanets();

private:
    RecordState& state_;
    std::optional<std::map<std::int16_t, Planet>> planets_;
};

// The program's planet layer; the race load's first step makes a new one.
std::unique_ptr<DataManager>& CurrentDataManager();
// That first step.
void CreatePlanetLayer();

}  // namespace vk
