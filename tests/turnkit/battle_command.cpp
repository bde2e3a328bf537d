#include <cstdio>

#include "turnkit.h"

namespace turnkit {

int Battle(const std::vector<std::string>&) {
    std::fprintf(stderr, "turnkit battle: not available yet\n");
    return 3;
}

}  // namespace turnkit
