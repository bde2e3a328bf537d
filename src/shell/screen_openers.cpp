/*
 * Keeps the window-independent state of the screen openers and the rules that change it. A picture
 * is announced, then counted through timer ticks until it is due, so quick changes of object load
 * only the last picture. Scan-map clicks become offsets from the map's centre, and ShipSeenAt
 * tests a point against the ship and contact tables.
 */
#include "shell/screen_openers.h"

#include <algorithm>
#include <cmath>

namespace vk {

PictureStep AdvancePicture(DelayedPicture& state, const std::string& path, std::int16_t action, int loadTick,
                           bool noBitmaps) {
    if (noBitmaps) return PictureStep::Nothing;
    // Without this test an idle timer would go on counting and load the last pending picture
    // again.
    if (action == kPictureTick && state.pending == 0) return PictureStep::Nothing;
    if (action == kPictureReset) {
        // Forgetting the path makes the next announcement of the same picture load it afresh; a
        // pending load is left to run on.
        state.shownPath.clear();
        return PictureStep::Nothing;
    }
    if (path == state.shownPath) {
        // Back to the picture shown: a load still waiting for another
        // picture must not replace it later.
        state.pending = 0;
        state.ticks = 0;
        return PictureStep::ShowAgain;
    }
    if (action == kPictureAnnounce) {
        state.pending = 1;
        // Each new announcement restarts the wait. With loadTick 3, two ticks do nothing and the
        // third loads.
        state.ticks = 0;
        state.pendingPath = path;
        return PictureStep::Hide;
    }
    ++state.ticks;
    if (state.ticks < loadTick) return PictureStep::Nothing;
    state.pending = 0;
    state.ticks = 0;
    state.shownPath = state.pendingPath;  // also when the file is missing
    return PictureStep::Load;
}

void RecordScanClick(ScanClickState& state, double x, double y, int left, int right, int width, int height) {
    // Halves go to the even number, as the default rounding mode does.
    const double hx = std::nearbyint(width / 2.0);
    const double hy = std::nearbyint(height / 2.0);
    // Window y grows downwards, so it is subtracted from the centre: in a 201 x 201 map the centre
    // is 100, and a click at (150, 30) stores 50 and 70.
    const auto store = [&](std::int16_t mode) {
        state.ScanClickMode = mode;
        state.ScanPointDx = static_cast<std::int32_t>(std::nearbyint(x - hx));
        state.ScanPointDy = static_cast<std::int32_t>(std::nearbyint(hy - y));
    };
    if (left > 0) store(kScanLeftClick);
    if (right > 0) store(kScanRightClick);
}

bool ShipSeenAt(const RaceTables& tables, const ContactTable& contacts, int race, std::int32_t x, std::int32_t y) {
    const int shipCount = std::clamp<int>(tables.shipCount, 0, kMaxShipId);
    const int contactCount = std::clamp<int>(contacts.count, 0, kMaxContacts);
    for (int id = 1; id <= shipCount; ++id) {
        const ShipEntry& ship = tables.ships[id];
        if (ship.X != x || ship.Y != y || ship.Owner <= 0) continue;
        // An own ship needs no contact; a foreign one without a contact does not end the search,
        // as another ship may stand at the same point.
        if (ship.Owner == race) return true;
        for (int c = 1; c <= contactCount; ++c) {
            if (contacts.entries[c].Id == id) return true;
        }
    }
    return false;
}

OpenerState& Openers() {
    // Created on the first call and shared by all callers through the reference.
    static OpenerState state;
    return state;
}

}  // namespace vk
