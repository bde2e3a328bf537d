// What the race window shows of a loaded race, computed without windows: the
// score board (ranking and totals), the message and combat-recording
// captions, the race pictures, which screen buttons may be pressed, the text
// size of a re-layout, the companion tools' command lines and the password
// dialog's answer texts.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/gen_record.h"
#include "store/race_tables.h"

namespace vk {

// --- score board ----------------------------------------------------------------

// 10 x planets + 10 x war ships + freighters + 120 x starbases, in 32 bits:
// a 16-bit score overflows from a few hundred starbases on.
std::int32_t RaceScoreValue(const RaceScore& counts);

struct ScoreRow {
    int race = 0;  // 1..11
    std::int32_t score = 0;
    RaceScore counts;
};

struct ScoreBoard {
    std::vector<ScoreRow> rows;  // best race first; on equal scores the higher race number first
    std::int32_t totalScore = 0;
    std::int32_t totalPlanets = 0;
    std::int32_t totalBases = 0;
    std::int32_t totalWarShips = 0;
    std::int32_t totalFreighters = 0;
    std::int32_t totalShips() const { return totalWarShips + totalFreighters; }
};

using RaceScores = std::array<RaceScore, kMaxRace>;  // [race - 1]

// Ranks the eleven races; a race with a negative score is left out.
ScoreBoard RankScores(const RaceScores& scores);
// The scores of GEN<race>.DAT in the game folder; counts a missing or short
// file does not hold read as 0.
RaceScores ReadRaceScores(const std::filesystem::path& gameFolder, int race);

// A number as Str writes it: one blank in the place of the sign unless negative.
std::string StrNumber(std::int64_t value);

// --- race summary ---------------------------------------------------------------

// The first 16-bit value of a file (the count of VCR<n>.DAT and MDATA<n>.DAT),
// a byte the file lacks read as zero:
// 0 when the file is missing or empty, its byte for a file of one byte.
std::int16_t ReadCountWord(const std::filesystem::path& folder, const std::string& fileName);

// " 1 Visual Combat Recording " or Str(n) + " Visual Combat Recordings "; nothing for n <= 0.
std::optional<std::string> CombatRecordingCaption(std::int16_t count);
// " 1 message for you " or Str(n) + " messages for you "; nothing for n <= 0.
std::optional<std::string> MessageCaption(std::int16_t count);

struct RacePictures {
    int leader = 0;  // imgLeader
    int sim = 0;     // imgSim
};
RacePictures RacePictureNumbers(int raceKind);
// PictureFolder + "qrx" + number + ext, the name matched without regard to case.
std::filesystem::path PicturePath(const std::filesystem::path& pictureFolder, int number, const char* ext = ".bmp");

// Which of the ship, planet and starbase buttons may be pressed.
struct ScreenButtons {
    bool ship = false;
    bool planet = false;
    bool base = false;
};
ScreenButtons ScreenButtonStates(const RaceTables& tables, int race);
// An own planet with its record (and, for the starbase screen, a starbase).
bool HasOwnPlanet(const RaceTables& tables, int race);
bool HasOwnStarbase(const RaceTables& tables, int race);

// --- race window ------------------------------------------------------------------

// Text size of the race window's re-layout for its client area in pixels:
// the smaller of height / 390 and width / 450, each rounded down to a
// quarter, times the text size percent, at least 0.1 (at least 1 with the
// old-system flag) -- times 8.25 points.
double RaceWindowFontPoints(int clientWidth, int clientHeight, int percent, bool oldSystem);
// The score board's font: 8.25 points, larger by the panel's growth over its
// design size in quarter steps (never smaller).
double RaceBoardFontPoints(double growX, double growY);
// How much a text size asks the race window to grow: the design holds its
// captions up to 150 %; above that the window grows by percent / 150.
double RaceWindowGrowth(int percent);

// A companion tool's start: the program and its arguments (game folder and
// "/" + race), never a command string for a shell.
struct ToolStart {
    std::filesystem::path program;
    std::vector<std::string> arguments;
};
inline constexpr const char* kToolRivlet = "rivlet";
inline constexpr const char* kToolTallyx = "tallyx";
inline constexpr const char* kToolVelkraw = "darader";
// The tool's program file, tool + ".exe" in the program folder (name matched
// without regard to case), when it is there.
std::optional<std::filesystem::path> FindCompanionTool(const std::filesystem::path& programFolder, const std::string& tool);
std::optional<ToolStart> CompanionToolStart(const std::filesystem::path& programFolder, const std::string& tool,
                                            const std::filesystem::path& gameFolder, int race);

// The notice after the new-password dialog for its result in PickedId;
// nothing for a result outside 0..2.
std::optional<std::string> PasswordResultText(std::int16_t pickedId);

}  // namespace vk
