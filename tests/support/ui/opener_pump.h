// What can reach a screen's opener while it lets events run (its pump): the
// close box of the screen being opened, or the race's record files closed
// (the race left by code). Each is done once, from inside the first pump the
// opener runs; the opener must then stop where it finds its window or its
// race gone, without loading the window again or touching the records.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/form.h"
#include "platform/main_loop_queue.h"
#include "shell/shell_state.h"
#include "store/fatal.h"
#include "store/record_access.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk::test {

struct InsidePump {
    const char* name;
    bool closesWindow;  // false: the race's files close
    std::function<void(platform::Form& window)> act;
};

inline std::vector<InsidePump> InsidePumps() {
    return {
        {"the screen's close box", true, [](platform::Form& window) { window.close(); }},
        {"the race's files closed", false, [](platform::Form&) { CurrentRecords().slots.closeAll(); }},
    };
}

// Runs `opener` with `inside` done on `window()` from inside its first pump.
// The opener ends without a fatal error; false when it ran no events at all.
inline bool OpenWithInsidePump(const InsidePump& inside, const std::function<platform::Form&()>& window,
                               const std::function<void()>& opener) {
    bool ran = false;
    const platform::PendingEventsHook previous = platform::SetPendingEventsHook([&] {
        if (!std::exchange(ran, true)) inside.act(window());
    });
    FatalCapture fatal;
    try {
        opener();
    } catch (const FatalStop& stop) {
        ADD_FAILURE() << "the opener went on to a fatal error: " << stop.what();
    }
    platform::SetPendingEventsHook(previous);
    EXPECT_EQ(fatal.count(), 0) << fatal.last();
    return ran;
}

// No window of that name is loaded (the opener did not load it again).
inline bool NoneLoaded(const char* formName) {
    for (const platform::Form* form : platform::LoadedForms())
        if (form->objectName() == QString::fromLatin1(formName)) return false;
    return true;
}

// A screen's opener, run once for each of InsidePumps() on a small universe
// of its own: it lets events run, and what arrived there stops it quietly (a
// closed screen is neither loaded again nor marked open).
struct ScreenOpener {
    const char* formName;
    Screen screen;
    std::function<platform::Form&()> window;
    std::function<void()> open;
};

inline void ExpectEveryInsidePumpStopsTheOpening(const ScreenOpener& opener, int race = 3) {
    for (const InsidePump& inside : InsidePumps()) {
        SCOPED_TRACE(inside.name);
        UnloadAllWindows();
        LoadedUniverse loaded(Universe::Small(race));
        EXPECT_TRUE(OpenWithInsidePump(inside, opener.window, opener.open)) << "the opener let no events run";
        ProcessEvents();
        if (inside.closesWindow) {
            EXPECT_TRUE(NoneLoaded(opener.formName)) << "loaded again";
            EXPECT_FALSE(IsOpen(opener.screen)) << "marked open";
        }
        UnloadAllWindows();
    }
}

}  // namespace vk::test
