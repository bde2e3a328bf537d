#include "shell/shell_state.h"

namespace vk {

ShellState& Shell() {
    static ShellState state;
    return state;
}

}  // namespace vk
