// The resident size of this process, for benchmarks that measure memory.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace vk::bench {

// Resident size in bytes (statm's second field, in pages); 0 when unknown.
inline std::size_t ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long pages = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace vk::bench
