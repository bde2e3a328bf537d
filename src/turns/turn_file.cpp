/*
 * Turns the differences between a race's current records and the received ones into commands, then
 * lays those commands out as a turn file in memory. The Compile functions walk a rule table
 * through CompileRecord and append to one TurnCommands, which keeps the bodies and their 1-based
 * positions in step. AssembleTurnHead writes the header and the position table, the bodies follow,
 * and AppendTurnTrailer closes the file with the sum. The order is fixed: the sum covers the head,
 * the bodies and the first part of the trailer, so they must be final before it is taken, and the
 * tail block is filled last.
 */
#include "turns/turn_file.h"

#include <algorithm>
#include <cassert>

#include "store/host_settings.h"

namespace vk {
namespace {

// When a record pair gives a command, and the bytes it carries.
enum class Rule {
    Differs,   // the compared bytes differ
    Always,    // every record
    Positive,  // the int16 at the offset is above 0 (no payload)
};

struct CommandRule {
    TurnCode code;
    std::size_t offset;         // 0-based offset of the compared field; the payload starts here too
    std::size_t compareLength;  // bytes compared
    std::size_t payloadLength;  // bytes sent
    // Rows that name no rule get Differs.
    Rule rule = Rule::Differs;
};

// Ships: the planet and ship transfers send their target id but do not compare it.
constexpr CommandRule kShipRules[] = {
    {TurnCode::ShipSetFriendlyCode, 4, 3, 3},
    {TurnCode::ShipSetWarp, 7, 2, 2},
    {TurnCode::ShipSetWaypoint, 9, 4, 4},
    {TurnCode::ShipSetMission, 33, 2, 2},
    {TurnCode::ShipSetPrimaryEnemy, 35, 2, 2},
    {TurnCode::ShipSetTowTarget, 37, 2, 2},
    {TurnCode::ShipSetName, 45, 20, 20},
    {TurnCode::ShipSetPlanetTransfer, 75, 12, 14},
    {TurnCode::ShipSetShipTransfer, 89, 12, 14},
    {TurnCode::ShipSetInterceptTarget, 103, 2, 2},
    {TurnCode::ShipSetNeutronium, 65, 2, 2},
    {TurnCode::ShipSetTritanium, 67, 2, 2},
    {TurnCode::ShipSetDuranium, 69, 2, 2},
    {TurnCode::ShipSetMolybdenum, 71, 2, 2},
    {TurnCode::ShipSetSupplies, 73, 2, 2},
    {TurnCode::ShipSetColonists, 43, 2, 2},
    {TurnCode::ShipSetAmmunition, 29, 2, 2},
    {TurnCode::ShipSetMegacredits, 105, 2, 2},
};

// Row order is the order in which commands are written. The last row tests a sign, not a
// difference: its compareLength plays no part, and a planet whose field stays above 0 gives the
// command on every compile.
constexpr CommandRule kPlanetRules[] = {
    {TurnCode::PlanetSetFriendlyCode, 4, 3, 3},
    {TurnCode::PlanetSetMines, 7, 2, 2},
    {TurnCode::PlanetSetFactories, 9, 2, 2},
    {TurnCode::PlanetSetDefense, 11, 2, 2},
    {TurnCode::PlanetSetNeutronium, 13, 4, 4},
    {TurnCode::PlanetSetTritanium, 17, 4, 4},
    {TurnCode::PlanetSetDuranium, 21, 4, 4},
    {TurnCode::PlanetSetMolybdenum, 25, 4, 4},
    {TurnCode::PlanetSetColonists, 29, 4, 4},
    {TurnCode::PlanetSetSupplies, 33, 4, 4},
    {TurnCode::PlanetSetMegacredits, 37, 4, 4},
    {TurnCode::PlanetSetColonistTax, 65, 2, 2},
    {TurnCode::PlanetSetNativeTax, 67, 2, 2},
    {TurnCode::PlanetBuildBase, 83, 2, 0, Rule::Positive},
};

// Starbases: the build order goes out for every base, the torpedo tech last.
constexpr CommandRule kBaseRules[] = {
    {TurnCode::BaseSetDefense, 4, 2, 2},
    {TurnCode::BaseSetEngineTech, 8, 2, 2},
    {TurnCode::BaseSetHullTech, 10, 2, 2},
    {TurnCode::BaseSetBeamTech, 12, 2, 2},
    {TurnCode::BaseSetEngineStock, 16, 18, 18},
    {TurnCode::BaseSetHullStock, 34, 40, 40},
    {TurnCode::BaseSetBeamStock, 74, 20, 20},
    {TurnCode::BaseSetLauncherStock, 94, 20, 20},
    {TurnCode::BaseSetTorpedoStock, 114, 20, 20},
    {TurnCode::BaseSetFighters, 134, 2, 2},
    {TurnCode::BaseSetShipyardShip, 136, 2, 2},
    {TurnCode::BaseSetShipyardAction, 138, 2, 2},
    {TurnCode::BaseSetMission, 140, 2, 2},
    {TurnCode::BaseSetBuildOrder, 142, 14, 14, Rule::Always},
    {TurnCode::BaseSetTorpedoTech, 14, 2, 2},
};

// The received record matters only for Differs; the other two rules look at the rule or at the
// current record alone.
bool RuleApplies(const CommandRule& r, std::span<const std::uint8_t> current, std::span<const std::uint8_t> received) {
    switch (r.rule) {
        case Rule::Always:
            return true;
        case Rule::Positive:
            // Rule offsets count from 0 while GetInt16 takes positions from 1, hence the + 1:
            // offset 83 is read at position 84.
            return GetInt16(current, r.offset + 1) > 0;
        case Rule::Differs:
            break;
    }
    const auto a = current.subspan(r.offset, r.compareLength);
    const auto b = received.subspan(r.offset, r.compareLength);
    // This form of std::equal takes no end for the second range; it is in bounds because both
    // subspans have compareLength bytes.
    return !std::equal(a.begin(), a.end(), b.begin());
}

// The id and the payload both come from `current`; `received` only helps decide whether a command
// is due. Commands therefore carry the new value, not the change.
void CompileRecord(TurnCommands& out, std::span<const CommandRule> rules, std::size_t idOffset,
                   std::size_t recordSize, std::span<const std::uint8_t> current,
                   std::span<const std::uint8_t> received) {
    // Both records must be full size, since the subspans taken from them do not check their
    // bounds. The assert vanishes in builds with NDEBUG, so this remains the caller's duty.
    assert(current.size() >= recordSize && received.size() >= recordSize);
    const std::int16_t id = GetInt16(current, idOffset + 1);
    for (const auto& r : rules) {
        if (!RuleApplies(r, current, received)) continue;
        out.writeCommandHeader(r.code, id);
        // With a payload length of 0 nothing is added, and the command is its four header bytes
        // alone.
        out.writePayload(current.subspan(r.offset, r.payloadLength));
    }
}

std::size_t MaxCommandBytes(std::span<const CommandRule> rules) {
    std::size_t total = 0;
    // The 4 is the code and the id, two bytes each. The planet table has 14 rows with 41 payload
    // bytes, giving 14 * 4 + 41 = 97.
    for (const auto& r : rules) total += 4 + r.payloadLength;
    return total;
}

template <class Buffer>
void AppendInt16(Buffer& out, std::int32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 2);
    // The first new byte is at index `at`, which is position at + 1: after 4 bytes the value takes
    // positions 5 and 6.
    PutInt16(out, at + 1, value);
}

// A fixed-size block: cut or filled up with zeros.
void AppendBlock(Bytes& file, const Bytes& block, std::size_t size) {
    const std::size_t at = file.size();
    file.resize(at + size, 0);
    // The resize has already zeroed the block, so a short source leaves zeros behind it: 200 bytes
    // in a block of 208 end in 8 zeros. A longer source loses its end.
    std::copy_n(block.begin(), std::min(size, block.size()), file.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

void TurnCommands::writeCommandHeader(TurnCode code, std::int16_t id) {
    // Must come before the code is appended, while the size still tells where this command starts.
    // The first command gets 1; if it is a warp order of 4 + 2 bytes, the next gets 7.
    positions_.push_back(static_cast<std::int32_t>(bodies_.size() + 1));
    AppendInt16(bodies_, static_cast<std::int16_t>(code));
    AppendInt16(bodies_, id);
}

void TurnCommands::clear() {
    bodies_.clear();
    positions_.clear();
}

void TurnCommands::reserve(std::size_t bodyBytes, std::size_t commands) {
    bodies_.reserve(bodyBytes);
    positions_.reserve(commands);
}

constexpr std::size_t kMessageTextSize = 600;

std::size_t MaxShipCommandBytes() { return MaxCommandBytes(kShipRules); }
// Header, then sender and recipient, then the padded text: 608 bytes. This must follow any change
// to AppendMessageCommand.
std::size_t MaxMessageCommandBytes() { return 4 + 4 + kMessageTextSize; }
std::size_t MaxPlanetCommandBytes() { return MaxCommandBytes(kPlanetRules); }
std::size_t MaxBaseCommandBytes() { return MaxCommandBytes(kBaseRules); }

// Stores no length; the size of a command follows from its code.
void TurnCommands::writePayload(std::span<const std::uint8_t> payload) {
    bodies_.insert(bodies_.end(), payload.begin(), payload.end());
}

void TurnCommands::writeInt16(std::int32_t value) { AppendInt16(bodies_, value); }

void CompileShipCommands(TurnCommands& out, std::span<const std::uint8_t> current,
                         std::span<const std::uint8_t> received) {
    CompileRecord(out, kShipRules, 0, kShipRecordSize, current, received);
}

void CompilePlanetCommands(TurnCommands& out, std::span<const std::uint8_t> current,
                           std::span<const std::uint8_t> received) {
    // The planet's id is the second int16 of its record, so it is read at offset 2, where ships
    // and starbases use 0.
    CompileRecord(out, kPlanetRules, 2, kPlanetRecordSize, current, received);
}

void CompileBaseCommands(TurnCommands& out, std::span<const std::uint8_t> current,
                         std::span<const std::uint8_t> received) {
    // An unchanged starbase still gives its build order, 4 + 14 = 18 bytes.
    CompileRecord(out, kBaseRules, 0, kStarbaseRecordSize, current, received);
}

void AppendPasswordCommand(TurnCommands& out, std::span<const std::uint8_t, kTurnPasswordLength> password) {
    // The password belongs to no record, so the id is 0.
    out.writeCommandHeader(TurnCode::SetPassword, 0);
    out.writePayload(password);
}

void AppendMessageCommand(TurnCommands& out, std::int16_t lengthField, std::int16_t sender, std::int16_t recipient,
                          std::string_view text) {
    // The id slot carries the length field here, written as the caller gives it and not derived
    // from `text`.
    out.writeCommandHeader(TurnCode::SendMessage, lengthField);
    out.writeInt16(sender);
    out.writeInt16(recipient);
    // Kept in a named string because the span below points into it until writePayload has copied
    // the bytes.
    const std::string fixed = PadText(text, kMessageTextSize);
    out.writePayload(std::span(reinterpret_cast<const std::uint8_t*>(fixed.data()), fixed.size()));
}

TurnTrailerValues HostTurnTrailerValues() {
    // The values are matched by place, so this order must stay that of the members of
    // TurnTrailerValues.
    return {HostTurnSumStart(), HostTurnSumMultiplier(), HostTurnBlockA(), HostTurnBlockB()};
}

TurnFiller MakeTurnFiller(const RandomUnit& random) {
    TurnFiller filler{};
    // Draws one random number per byte, in order. A draw of 0.25 gives 25 + 64 = 89.
    for (auto& c : filler) c = static_cast<std::uint8_t>(RoundHalfEven(random() * 100.0 + 64.0));
    return filler;
}

Bytes AssembleTurnFile(const TurnHeader& header, const TurnCommands& commands) {
    Bytes file;
    AssembleTurnFile(header, commands, file);
    return file;
}

namespace {

// The header and the position table into `file`, with room for `more` bytes after them.
template <class Buffer>
void AssembleTurnHead(const TurnHeader& header, const TurnCommands& commands, Buffer& file, std::size_t more) {
    const std::size_t nc = commands.count();
    const std::size_t tableStart = kTurnHeaderSize + 2;  // position 30
    const std::size_t bodiesStart = tableStart + 4 * nc;
    // One zero byte stands between header and table, and it exists only with a table. Two commands
    // give a table at positions 30 to 37 and a head of 37 bytes; no commands give the bare 28.
    const std::size_t headerSize = nc > 0 ? bodiesStart - 1 : kTurnHeaderSize;
    file.reserve(headerSize + more);
    // Clears what a reused buffer held. Positions 25, 26 and 29 are not written below and rely on
    // this zero.
    file.assign(headerSize, 0);
    PutInt16(file, 1, header.race);
    PutInt32(file, 3, static_cast<std::int32_t>(nc));
    PutText(file, 7, kTurnTimestampLength, header.timestamp);
    PutInt16(file, 27, header.timestampCheck);
    for (std::size_t k = 0; k < nc; ++k) {
        // Moves a position among the bodies to one in the file. With two commands, 1 becomes 1 +
        // 28 + 1 + 8 = 38, the first byte after the table.
        PutInt32(file, tableStart + 4 * k,
                 commands.positions()[k] + static_cast<std::int32_t>(kTurnHeaderSize + 1 + 4 * nc));
    }
}

// Appends the trailer (tail block zero) to `out`; the file's bytes ahead of
// `out` have the byte sum `beforeSum`. Returns the file sum.
std::int32_t AppendTurnTrailer(Bytes& out, std::uint32_t beforeSum, std::string_view timestamp,
                               const TurnTrailerValues& values, const TurnFiller& filler) {
    const std::string signature = kTurnTrailerSignature;
    out.insert(out.end(), signature.begin(), signature.end());
    AppendBlock(out, values.blockA, kTurnBlockASize);
    out.insert(out.end(), filler.begin(), filler.end());

    // `out` ends with the filler here, so the sum field, block B and the tail stay outside the
    // sum. Byte sums simply add up, so bytes held elsewhere can enter through `beforeSum`;
    // unsigned arithmetic lets the total wrap.
    const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(TurnFileSum(out, timestamp, values)) + beforeSum);
    const std::size_t sumPos = out.size() + 1;
    // The sum fills the first four of these eight bytes; the other four stay zero.
    out.resize(out.size() + 8, 0);
    PutInt32(out, sumPos, sum);
    AppendBlock(out, values.blockB, kTurnBlockBSize);
    out.resize(out.size() + kTurnTailSize, 0);
    return sum;
}

}  // namespace

void AssembleTurnFile(const TurnHeader& header, const TurnCommands& commands, Bytes& file) {
    AssembleTurnHead(header, commands, file, commands.bodies().size() + kTurnTrailerSize);
    file.insert(file.end(), commands.bodies().begin(), commands.bodies().end());
}

std::int32_t TurnFileSum(std::span<const std::uint8_t> covered, std::string_view timestamp,
                         const TurnTrailerValues& values) {
    auto sum = static_cast<std::uint32_t>(values.sumStart);
    const std::string key = PadText(timestamp, kTurnTimestampLength);
    // The cast to unsigned char keeps codes above 127 from counting as negative. With a multiplier
    // of 3, the character '1' (49) adds 147.
    for (const char c : key) sum += static_cast<std::uint32_t>(static_cast<unsigned char>(c) * values.sumMultiplier);
    sum += ByteSum(covered);
    return static_cast<std::int32_t>(sum);
}

std::int32_t WriteTurnTrailer(Bytes& file, std::string_view timestamp, const TurnTrailerValues& values,
                              const TurnFiller& filler) {
    // `file` already holds the head and the bodies, so nothing is left to add from outside.
    return AppendTurnTrailer(file, 0, timestamp, values, filler);
}

TurnFileImage BuildTurnFile(const TurnHeader& header, const TurnCommands& commands, const TurnTrailerValues& values,
                            const TurnFiller& filler, const SnookerValueSet& tail) {
    TurnFileImage image;
    image.sum = BuildTurnFile(header, commands, values, filler, tail, image.bytes);
    return image;
}

std::int32_t BuildTurnFile(const TurnHeader& header, const TurnCommands& commands, const TurnTrailerValues& values,
                           const TurnFiller& filler, const SnookerValueSet& tail, Bytes& file) {
    AssembleTurnFile(header, commands, file);
    const std::int32_t sum = WriteTurnTrailer(file, header.timestamp, values, filler);
    // The tail lies behind the summed bytes, so filling it now leaves the stored sum valid.
    WriteTurnTailBlock(file, tail);
    return sum;
}

void BuildTurnFile(const TurnHeader& header, const TurnCommands& commands, const TurnTrailerValues& values,
                   const TurnFiller& filler, const SnookerValueSet& tail, TurnFileParts& parts) {
    AssembleTurnHead(header, commands, parts.head, 0);
    // Only a view: adding to or clearing `commands` before the parts are written would spoil it.
    parts.bodies = commands.bodies();
    // The trailer is summed from its first byte, so leftovers of an earlier build would be counted
    // and written again.
    parts.trailer.clear();
    parts.sum = AppendTurnTrailer(parts.trailer, ByteSum(parts.head) + ByteSum(parts.bodies), header.timestamp,
                                  values, filler);
    WriteTurnTailBlock(parts.trailer, tail);
}

}  // namespace vk
