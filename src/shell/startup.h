// What the start-up window works out without any window: the program's
// version texts, the picture folder and its check, the splash picture's
// name and the centred place of a window; and the clearing of what earlier
// runs that were killed left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vk {

inline constexpr const char* kBmpMissingText = "BMP Files missing";
inline constexpr const char* kBmpNotInstalledText = "BMP Files not installed";
inline constexpr const char* kBmpCheckFile = "QRX14.BMP";

// "Version " and the program's version numbers ("Version 3.6.63").
std::string VersionText();

// The bitmap folder below the program folder ("bmp", any case).
std::filesystem::path DefaultPictureFolder(const std::filesystem::path& programFolder);
// The fatal text when the pictures are missing: no bmp folder, or one
// without QRX14.BMP; nothing when they are there.
std::optional<std::string> BitmapCheck(const std::filesystem::path& programFolder);

// The splash drawing: a fraction in [0, 1) times 500, rounded half to even,
// gives a planet number 0..500.
int SplashPlanetNumber(double fraction);
// "QRX" + the planet's picture number + ".bmp".
std::string SplashPictureName(int planetNumber);

// Left (or Top) that centres a window of `size` on a screen of `screen`
// twips: screen / 2 - size * 0.5, rounded half to even.
std::int32_t CentredPosition(std::int32_t screen, std::int32_t size);

// Makes the program folder and the slot work folders whole after runs of the
// program which have ended (see MakeWholeAfterEndedRuns), each under its
// lock: sets of files left half replaced are put back or finished, temporary
// files removed; returns how many temporary files went. A folder another run
// holds is passed over without waiting (that run is alive; the next run that
// reads the folder makes it whole).
std::size_t RemoveLeftoversOfEndedRuns(const std::filesystem::path& programFolder);

}  // namespace vk
