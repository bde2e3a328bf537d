/*
 * Picks a sub-command by the first argument and hands it the arguments after that one. The
 * handlers turn these into values with ParseOptions and ParseNumber, and what a handler returns
 * becomes the exit code of the process. An unknown or absent sub-command prints the usage and
 * gives 2.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "turnkit.h"

namespace turnkit {

std::optional<std::string> Options::get(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

Options ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& flags) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) continue;
        const std::string name = a.substr(2);
        const bool isFlag = std::find(flags.begin(), flags.end(), name) != flags.end();
        // The next argument is the value whatever it looks like, so "--race -3" stores "-3"; a
        // repeated name keeps its last value.
        if (!isFlag && i + 1 < args.size()) {
            options.values[name] = args[++i];
        } else {
            options.values[name] = "";
        }
    }
    return options;
}

std::optional<int> ParseNumber(const std::string& text, int lo, int hi) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
    return value;
}

}  // namespace turnkit

int main(int argc, char** argv) {
    // With argc 1 the start is argv + 1, which is also the end, so args is empty.
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "unpack") return turnkit::Unpack(args);
    if (command == "maketurn") return turnkit::MakeTurn(args);
    if (command == "battle") return turnkit::Battle(args);
    std::fprintf(stderr, "usage: turnkit unpack|maketurn|battle --option value ...\n");
    return 2;
}
