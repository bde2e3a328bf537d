// The turn file that carries one race's orders to the host: header, table of
// command positions, command bodies, trailer with its file sum and the tail
// block. Everything is assembled in memory; the compiler writes it once.
#pragma once

#include <array>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/bytes.h"
#include "store/records.h"
#include "turns/snooker.h"

namespace vk {

enum class TurnCode : std::int16_t {
    ShipSetFriendlyCode = 1,
    ShipSetWarp = 2,
    ShipSetWaypoint = 3,
    ShipSetMission = 4,
    ShipSetPrimaryEnemy = 5,
    ShipSetTowTarget = 6,
    ShipSetName = 7,
    ShipSetPlanetTransfer = 8,
    ShipSetShipTransfer = 9,
    ShipSetInterceptTarget = 10,
    ShipSetNeutronium = 11,
    ShipSetTritanium = 12,
    ShipSetDuranium = 13,
    ShipSetMolybdenum = 14,
    ShipSetSupplies = 15,
    ShipSetColonists = 16,
    ShipSetAmmunition = 17,
    ShipSetMegacredits = 18,
    PlanetSetFriendlyCode = 21,
    PlanetSetMines = 22,
    PlanetSetFactories = 23,
    PlanetSetDefense = 24,
    PlanetSetNeutronium = 25,
    PlanetSetTritanium = 26,
    PlanetSetDuranium = 27,
    PlanetSetMolybdenum = 28,
    PlanetSetColonists = 29,
    PlanetSetSupplies = 30,
    PlanetSetMegacredits = 31,
    PlanetSetColonistTax = 32,
    PlanetSetNativeTax = 33,
    PlanetBuildBase = 34,
    BaseSetDefense = 40,
    BaseSetEngineTech = 41,
    BaseSetHullTech = 42,
    BaseSetBeamTech = 43,
    BaseSetEngineStock = 44,
    BaseSetHullStock = 45,
    BaseSetBeamStock = 46,
    BaseSetLauncherStock = 47,
    BaseSetTorpedoStock = 48,
    BaseSetFighters = 49,
    BaseSetShipyardShip = 50,
    BaseSetShipyardAction = 51,
    BaseSetMission = 52,
    BaseSetBuildOrder = 53,
    BaseSetTorpedoTech = 54,
    SendMessage = 60,
    SetPassword = 61,
};

inline constexpr std::size_t kTurnTimestampLength = 18;
inline constexpr std::size_t kTurnPasswordLength = 10;
inline constexpr std::size_t kTurnHeaderSize = 28;    // without the byte that precedes the table
inline constexpr std::size_t kTurnTrailerSize = 572;
inline constexpr std::size_t kTurnFillerSize = 100;
inline constexpr const char* kTurnTrailerSignature = "VER3.500";

// The commands of one compile: the bodies back to back and, per command, the
// 1-based position of its code word among them.
class TurnCommands {
public:
    // The commands' memory comes from `memory` (the ordinary heap by default).
    explicit TurnCommands(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : bodies_(memory), positions_(memory) {}

    // Starts a command: its code and id; the payload follows through writePayload.
    void writeCommandHeader(TurnCode code, std::int16_t id);
    void writePayload(std::span<const std::uint8_t> payload);
    void writeInt16(std::int32_t value);
    // Room for this many body bytes and commands, so that appending never moves them.
    void reserve(std::size_t bodyBytes, std::size_t commands);

    // Drops the commands and keeps the memory for the next compile.
    void clear();

    std::size_t count() const { return positions_.size(); }
    std::span<const std::uint8_t> bodies() const { return bodies_; }
    std::span<const std::int32_t> positions() const { return positions_; }

private:
    std::pmr::vector<std::uint8_t> bodies_;
    std::pmr::vector<std::int32_t> positions_;
};

// The most body bytes one ship, planet or starbase record can give, and one
// message to one recipient.
std::size_t MaxShipCommandBytes();
std::size_t MaxPlanetCommandBytes();
std::size_t MaxBaseCommandBytes();
std::size_t MaxMessageCommandBytes();

// Appends the commands that the differences of one record pair give, in
// ascending code order. `current` and `received` are records in file layout.
void CompileShipCommands(TurnCommands& out, std::span<const std::uint8_t> current,
                         std::span<const std::uint8_t> received);
void CompilePlanetCommands(TurnCommands& out, std::span<const std::uint8_t> current,
                           std::span<const std::uint8_t> received);
void CompileBaseCommands(TurnCommands& out, std::span<const std::uint8_t> current,
                         std::span<const std::uint8_t> received);
void AppendPasswordCommand(TurnCommands& out, std::span<const std::uint8_t, kTurnPasswordLength> password);
void AppendMessageCommand(TurnCommands& out, std::int16_t lengthField, std::int16_t sender, std::int16_t recipient,
                          std::string_view text);

// The values the file's first bytes and its trailer take from the game status file.
struct TurnHeader {
    std::int16_t race = 0;
    std::string timestamp;  // 18 characters
    std::int16_t timestampCheck = 0;
};

// The host-agreed parts of the trailer.
struct TurnTrailerValues {
    std::int32_t sumStart = 0;
    std::int32_t sumMultiplier = 0;
    Bytes blockA;  // 208 bytes
    Bytes blockB;  // 204 bytes
};
// The values of the program settings.
TurnTrailerValues HostTurnTrailerValues();

using TurnFiller = std::array<std::uint8_t, kTurnFillerSize>;
// 100 random characters of codes 64..164.
TurnFiller MakeTurnFiller(const RandomUnit& random);

// Header, position table and bodies (with room for the trailer). The second
// form assembles into `file`, reusing its memory.
Bytes AssembleTurnFile(const TurnHeader& header, const TurnCommands& commands);
void AssembleTurnFile(const TurnHeader& header, const TurnCommands& commands, Bytes& file);

// The file sum over `covered` (position 1 to the last filler byte).
std::int32_t TurnFileSum(std::span<const std::uint8_t> covered, std::string_view timestamp,
                         const TurnTrailerValues& values);

// Appends the trailer to an assembled file (tail block zero); returns the sum.
std::int32_t WriteTurnTrailer(Bytes& file, std::string_view timestamp, const TurnTrailerValues& values,
                              const TurnFiller& filler);

// The whole file: assembled, trailer appended, tail block filled.
struct TurnFileImage {
    Bytes bytes;
    std::int32_t sum = 0;
};
TurnFileImage BuildTurnFile(const TurnHeader& header, const TurnCommands& commands, const TurnTrailerValues& values,
                            const TurnFiller& filler, const SnookerValueSet& tail);
// The same into `file` (its memory reused); returns the sum.
std::int32_t BuildTurnFile(const TurnHeader& header, const TurnCommands& commands, const TurnTrailerValues& values,
                           const TurnFiller& filler, const SnookerValueSet& tail, Bytes& file);

// The same bytes as three parts to be written one after the other, without
// copying the command bodies: the header with the position table, the
// bodies as `commands` holds them, and the trailer with the tail block.
// `parts` refers to `commands` and must not outlive it.
struct TurnFileParts {
    // The head's memory comes from `memory` (the ordinary heap by default).
    explicit TurnFileParts(std::pmr::memory_resource* memory = std::pmr::get_default_resource()) : head(memory) {}

    std::pmr::vector<std::uint8_t> head;
    std::span<const std::uint8_t> bodies;
    Bytes trailer;
    std::int32_t sum = 0;

    std::array<std::span<const std::uint8_t>, 3> spans() const { return {head, bodies, trailer}; }
};
void BuildTurnFile(const TurnHeader& header, const TurnCommands& commands, const TurnTrailerValues& values,
                   const TurnFiller& filler, const SnookerValueSet& tail, TurnFileParts& parts);

}  // namespace vk
