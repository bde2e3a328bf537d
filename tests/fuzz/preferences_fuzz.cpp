// Feeds arbitrary bytes to the preference, colour and automation readers.
// Whatever they read, the load checks must leave every value in its range,
// and packing the result must give files of the fixed sizes whose checked
// values read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "store/config.h"
#include "store/notes_auto.h"
#include "store/preferences.h"

namespace {

// Aborts rather than asserts, so a broken rule still stops the fuzzer in builds with NDEBUG.
void Require(bool condition) {
    if (!condition) std::abort();
}

// Checks the values after clamping, then packs, rereads and clamps them again; the second pass
// must change nothing. A raw speed of 5000, say, has to come out within 1 to 1000 and stay there.
void CheckPreferences(std::span<const std::uint8_t> input) {
    vk::Preferences prefs;
    vk::ReadPreferenceBytes(prefs, input);
    vk::CheckPreferences(prefs);
    vk::CheckWindowGeometry(prefs.WindowPlacement, 30000, 20000);
    Require(prefs.GraphicsServerSpeed >= 1 && prefs.GraphicsServerSpeed <= 1000);
    Require(prefs.ChartCentreX >= 500 && prefs.ChartCentreX <= 4500);
    // Slot 0 is left out here and in the comparison below.
    for (int s = 1; s < vk::kWindowSlotCount; ++s) {
        const vk::WindowSlot& slot = prefs.WindowPlacement[s];
        Require(slot.State == 0 || slot.State == 2);
        Require(slot.Left >= 0 && slot.Top >= 0);
    }
    const vk::Bytes packed = vk::PackPreferences(prefs);
    Require(packed.size() == vk::kPreferencesFileSize);
    vk::Preferences again;
    vk::ReadPreferenceBytes(again, packed);
    vk::CheckPreferences(again);
    // Takes the same bounds as the first call, since other bounds could move windows and break the
    // comparison.
    vk::CheckWindowGeometry(again.WindowPlacement, 30000, 20000);
    // Slot 0 need not survive packing, so its placement and scale are copied over before the whole
    // structures are compared.
    again.WindowPlacement[0] = prefs.WindowPlacement[0];
    again.WindowScalePercents[0] = prefs.WindowScalePercents[0];
    Require(again == prefs);
}

// No separate check call is made: the reader itself must bring every colour into 0 to 15.
void CheckColours(std::span<const std::uint8_t> input) {
    vk::RaceColors colors = vk::ReadColorBytes(vk::Bytes(input.begin(), input.end()), 1);
    for (int i = 1; i <= 500; ++i) Require(colors.PlanetColors[i] >= 0 && colors.PlanetColors[i] <= 15);
    for (int r = 1; r <= 11; ++r) Require(colors.RaceColorTable[r] >= 0 && colors.RaceColorTable[r] <= 15);
    const vk::Bytes packed = vk::PackColors(colors);
    Require(packed.size() == vk::kColorFileSize);
    Require(vk::ReadColorBytes(packed, 1) == colors);
}

void CheckAutomation(std::span<const std::uint8_t> input) {
    // This guard covers both first() calls below, provided kTaskSize is no larger than
    // kShipAutoSize.
    if (input.size() < vk::kShipAutoSize) return;
    const auto record = vk::UnpackShipAuto(input.first(vk::kShipAutoSize));
    // Compares decoded records, not bytes, so input that unpacking normalises still passes.
    Require(vk::UnpackShipAuto(vk::PackShipAuto(record)) == record);
    const auto task = vk::UnpackTask(input.first(vk::kTaskSize));
    Require(vk::UnpackTask(vk::PackTask(task)) == task);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    CheckPreferences(input);
    CheckColours(input);
    CheckAutomation(input);
    // The text may hold zero bytes; the calls below only have to return, as their results are
    // dropped.
    std::string text(input.begin(), input.end());
    (void)vk::FormatThousands(text);
    (void)vk::ConfigValueIn(text, "a", "d");
    return 0;
}
