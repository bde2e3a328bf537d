/*
 * Holds the program's one ShellState in a function-local static, built on the first call of
 * Shell(). Each screen query and change goes through one unchecked array lookup, so a Screen value
 * must lie in 0..26.
 */
#include "shell/shell_state.h"

namespace vk {

ShellState& Shell() {
    static ShellState state;
    return state;
}

namespace {
std::int16_t& Entry(Screen screen) { return Shell().ScreenOpenFlags[static_cast<std::size_t>(screen)]; }
}  // namespace

ScreenState OpenState(Screen screen) { return static_cast<ScreenState>(Entry(screen)); }
bool IsOpen(Screen screen) { return OpenState(screen) == ScreenState::Open; }
bool IsScreenLoaded(Screen screen) { return OpenState(screen) != ScreenState::Unloaded; }
void SetOpen(Screen screen, ScreenState state) { Entry(screen) = static_cast<std::int16_t>(state); }

void RequestChartRedraw() {
    if (IsOpen(Screen::Chart)) Shell().ChartRedrawPending = 1;
}

}  // namespace vk
