// The name of a start's single-copy claim, for tests to compare and print.
#pragma once

#include "platform/single_copy.h"

namespace vk::test {

inline const char* ClaimName(platform::SingleCopy::Claim claim) {
    switch (claim) {
        case platform::SingleCopy::Claim::First: return "first";
        case platform::SingleCopy::Claim::Second: return "second";
        case platform::SingleCopy::Claim::Unguarded: return "unguarded";
    }
    return "?";
}

}  // namespace vk::test
