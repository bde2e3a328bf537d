// The results of two turns of one race that differ in every file an unpack
// writes, for the tests that end an unpack between the old set and the new.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "store/bytes.h"

namespace vk::test {

inline constexpr const char* kTurn12Stamp = "03-12-200012:00:00";
inline constexpr const char* kTurn13Stamp = "03-13-200012:00:00";

// A full result of race 3 for `turn`; an odd turn has one record, contact,
// map object and position other than an even one.
Bytes ResultOfTurn(int turn, const std::string& stamp);

// The names the program gives its temporaries and commit records, among `files`.
std::vector<std::string> ProgramNames(const std::map<std::string, Bytes>& files);

}  // namespace vk::test
