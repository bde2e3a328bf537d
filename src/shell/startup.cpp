#include "shell/startup.h"

#include <chrono>
#include <cmath>

#include "shell/game_slots.h"
#include "shell/program_version.h"
#include "store/files.h"
#include "store/folder_lock.h"
#include "store/rule_tables.h"
#include "store/commit_record.h"
#include "turns/snooker.h"

namespace vk {

std::string VersionText() {
    return "Version " + ProgramVersionNumbers();
}

std::filesystem::path DefaultPictureFolder(const std::filesystem::path& programFolder) {
    return ResolveFile(programFolder, "bmp");
}

std::optional<std::string> BitmapCheck(const std::filesystem::path& programFolder) {
    std::error_code error;
    const auto folder = DefaultPictureFolder(programFolder);
    if (!std::filesystem::is_directory(folder, error)) return kBmpMissingText;
    if (!FileExistsNoCase(folder, kBmpCheckFile)) return kBmpNotInstalledText;
    return std::nullopt;
}

int SplashPlanetNumber(double fraction) { return static_cast<int>(RoundHalfEven(fraction * 500.0)); }

std::string SplashPictureName(int planetNumber) {
    return "QRX" + std::to_string(PlanetPictureNo(static_cast<std::int16_t>(planetNumber))) + ".bmp";
}

std::int32_t CentredPosition(std::int32_t screen, std::int32_t size) {
    return static_cast<std::int32_t>(RoundHalfEven(screen / 2.0 - size * 0.5));
}

namespace {

// What ended runs left in `folder` is made whole under its lock. A folder
// that another run holds is passed over at once: that run is alive and at
// work there, and whatever an ended one left is made whole by the next run
// that reads the folder, which takes the lock first.
std::size_t MakeWholeUnlessBusy(const std::filesystem::path& folder) {
    std::string busy;
    const auto lock = FolderLock::Take(folder, busy, std::chrono::milliseconds(0));
    if (!lock) return 0;
    return MakeWholeAfterEndedRuns(folder).removed.size();
}

}  // namespace

std::size_t RemoveLeftoversOfEndedRuns(const std::filesystem::path& programFolder) {
    std::size_t removed = MakeWholeUnlessBusy(programFolder);
    for (int slot = 1; slot <= kGameSlotCount; ++slot) removed += MakeWholeUnlessBusy(SlotWorkFolder(programFolder, slot));
    return removed;
}

}  // namespace vk
