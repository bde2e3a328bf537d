/*
 * Makes turn results that differ by the parity of the turn number, and picks the program's own
 * file names out of a folder's contents.
 */
#include "support/two_turns.h"

#include "support/result_writer.h"

namespace vk::test {

Bytes ResultOfTurn(int turn, const std::string& stamp) {
    // Turn 12 gives the counts 4, 3, 2, 2, 1 and turn 13 gives 5, 4, 3, 3, 2.
    const int more = turn % 2;
    ResultSpec spec = FullResultSpec(4 + more, 3 + more, 2 + more, 2 + more, 1 + more);
    spec.turnNumber = static_cast<std::int16_t>(turn);
    spec.timestamp = stamp;
    if (more) {
        spec.contacts.pop_back();
        spec.shipPositions[0].x += 1;
        spec.leech->front() += 1;
        spec.ufoCount = static_cast<std::int16_t>(*spec.ufoCount - 1);
        spec.moreUfos.pop_back();
    }
    return BuildResult(spec).bytes;
}

std::vector<std::string> ProgramNames(const std::map<std::string, Bytes>& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        if (name.find(".vorkand-") != std::string::npos || name.starts_with("vorkand-commit~")) names.push_back(name);
    }
    return names;
}

}  // namespace vk::test
