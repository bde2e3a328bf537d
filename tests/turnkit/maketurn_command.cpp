#include <cstdio>

#include "turnkit.h"

namespace turnkit {

int MakeTurn(const std::vector<std::string>&) {
    std::fprintf(stderr, "turnkit maketurn: not available yet\n");
    return 3;
}

}  // namespace turnkit
