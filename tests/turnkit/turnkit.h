// turnkit: the file work of the program without windows, for tests and for
// checking the program by hand. Each sub-command lives in its own file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace turnkit {

// "--name value" pairs after the sub-command; flags without a value map to "".
struct Options {
    std::map<std::string, std::string> values;
    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::optional<std::string> get(const std::string& name) const;
};

Options ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& flags);

// A number given on the command line, read strictly the same way by every
// command: decimal digits with an optional leading minus and nothing else
// (no blanks, no plus sign, no trailing letters), within lo..hi.
std::optional<int> ParseNumber(const std::string& text, int lo, int hi);

// Sub-commands: return the process exit code.
int Unpack(const std::vector<std::string>& args);    // turnkit unpack --program DIR --results DIR --game DIR --race N
int MakeTurn(const std::vector<std::string>& args);  // turnkit maketurn --program DIR --game DIR --turns DIR --race N
int Battle(const std::vector<std::string>& args);    // turnkit battle --program DIR --vcr FILE --record K [--trace]

}  // namespace turnkit
