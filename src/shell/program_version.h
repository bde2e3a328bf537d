// The program's own version numbers, shown in the race window's caption.
#pragma once

namespace vk {

struct ProgramVersion {
    int major;
    int minor;
    int revision;
};

inline constexpr ProgramVersion kProgramVersion{3, 6, 63};

}  // namespace vk
