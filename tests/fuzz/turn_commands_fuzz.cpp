// Record pairs and outgoing-message files of any content: the commands they
// give always form a turn file that the independent reader decodes, with the
// position table pointing at every command.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "store/records.h"
#include "support/turn_reader.h"
#include "turns/message_text.h"
#include "turns/turn_file.h"

// The input is used twice, first as record pairs and then whole as a message file. Both add to one
// command list, from which a single turn file is built and read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vk;
    const std::span<const std::uint8_t> input(data, size);
    TurnCommands commands;
    // The order must match the kind % 3 tests below: ship, planet, starbase.
    const std::size_t pairSizes[] = {kShipRecordSize, kPlanetRecordSize, kStarbaseRecordSize};
    std::size_t at = 0;
    // Each round takes a current record and a received one of the same size. The loop ends at the
    // first pair that does not fit, even if a smaller kind still would.
    for (int kind = 0; at + 2 * pairSizes[kind % 3] <= size; ++kind) {
        const std::size_t n = pairSizes[kind % 3];
        const auto current = input.subspan(at, n);
        const auto received = input.subspan(at + n, n);
        if (kind % 3 == 0) CompileShipCommands(commands, current, received);
        if (kind % 3 == 1) CompilePlanetCommands(commands, current, received);
        if (kind % 3 == 2) CompileBaseCommands(commands, current, received);
        at += 2 * n;
    }
    for (const OutgoingMessage& m : ReadOutgoingMessages(input)) {
        const std::string text = WrapMessageText(m.text, kMessageWrapWidth, 13);
        // The command takes a text of fixed length, so wrapping must fill or cut any message to
        // exactly that.
        if (text.size() != kMessageTextLength) std::abort();
        AppendMessageCommand(commands, m.lengthField, 3, 12, text);
    }
    TurnTrailerValues values{667, 13, Bytes(208, 0), Bytes(204, 0)};
    TurnFiller filler{};
    filler.fill(100);
    const TurnFileImage image = BuildTurnFile({3, "01-01-202600:00:00", 0}, commands, values, filler, {});
    const auto turn = test::DecodeTurn(image.bytes);
    if (!turn || turn->commands.size() != commands.count()) std::abort();
    // The timestamp and the numbers 667 and 13 must be those given to the builder above, since the
    // reader works the sum out again from them.
    if (test::ComputeTurnSum(image.bytes, turn->trailerStart, "01-01-202600:00:00", 667, 13) != image.sum) std::abort();
    return 0;
}
