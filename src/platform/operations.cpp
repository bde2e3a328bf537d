/*
 * Holds two process-wide tables: the list that each Registration appends to, and the map from an
 * operation's address to its replacement. Find looks up the second, Exchange changes one entry and
 * RemoveAllReplacements empties it.
 */
#include "platform/operations.h"

#include <map>

namespace vk::operations {
namespace {

// A function-local static is built on first use, so a Registration in another source file can run
// at start-up before this file's own statics.
std::vector<Operation>& Registered() {
    static std::vector<Operation> all;
    return all;
}

std::map<const void*, std::shared_ptr<void>>& Replacements() {
    static std::map<const void*, std::shared_ptr<void>> replacements;
    return replacements;
}

}  // namespace

const std::vector<Operation>& All() { return Registered(); }

Registration::Registration(std::initializer_list<Operation> operations) {
    Registered().insert(Registered().end(), operations.begin(), operations.end());
}

namespace detail {

bool AnyOverride() { return !Replacements().empty(); }

const void* Find(const void* address) {
    const auto it = Replacements().find(address);
    return it == Replacements().end() ? nullptr : it->second.get();
}

std::shared_ptr<void> Exchange(const void* address, std::shared_ptr<void> replacement) {
    auto& all = Replacements();
    std::shared_ptr<void> previous;
    if (const auto it = all.find(address); it != all.end()) {
        previous = std::move(it->second);
        all.erase(it);
    }
    // The old entry is gone by now; emplace would leave an existing key's value unchanged.
    if (replacement) all.emplace(address, std::move(replacement));
    return previous;
}

}  // namespace detail

void RemoveAllReplacements() { Replacements().clear(); }

}  // namespace vk::operations
