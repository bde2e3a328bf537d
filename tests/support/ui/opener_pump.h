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
#include "store/fatal.h"
#include "store/record_access.h"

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

}  // namespace vk::test
