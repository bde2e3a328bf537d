#include <cstdio>

#include "turnkit.h"

namespace turnkit {

int Unpack(const std::vector<std::string>&) {
    std::fprintf(stderr, "turnkit unpack: not available yet\n");
    return 3;
}

}  // namespace turnkit
