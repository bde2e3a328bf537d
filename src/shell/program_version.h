// The program's own version numbers: the one place they are kept. Every
// caption that shows the program's version takes it from here.
#pragma once

#include <string>

namespace vk {

struct ProgramVersion {
    int major;
    int minor;
    int revision;
};

inline constexpr ProgramVersion kProgramVersion{3, 6, 63};

// "3.6.63": major, minor and revision without blanks, joined by ".".
inline std::string ProgramVersionNumbers() {
    return std::to_string(kProgramVersion.major) + "." + std::to_string(kProgramVersion.minor) + "." +
           std::to_string(kProgramVersion.revision);
}

}  // namespace vk
