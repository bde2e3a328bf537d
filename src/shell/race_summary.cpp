/*
 * Works out, as plain values, what the race window needs from a loaded race's tables and files.
 * ReadRaceScores yields the counts that RankScores orders and totals through RaceScoreValue, and
 * ReadCountWord yields the number a caption function turns into text or into nothing. The others
 * derive button states, font sizes, file paths and tool arguments from their parameters. Nothing
 * is kept between calls, so the order of calls is free.
 */
#include "shell/race_summary.h"

#include <algorithm>
#include <cmath>

#include "store/files.h"

namespace vk {

// Five planets, three war ships, seven freighters and one starbase give 50 + 30 + 7 + 120 = 207.
// Each count is widened before it is multiplied, so 300 starbases give 36000, which 16 bits could
// not hold.
std::int32_t RaceScoreValue(const RaceScore& counts) {
    return 10 * std::int32_t{counts.Planets} + 10 * std::int32_t{counts.WarShips} + std::int32_t{counts.Freighters} +
           120 * std::int32_t{counts.Starbases};
}

ScoreBoard RankScores(const RaceScores& scores) {
    // Scores not yet ranked; -1 marks a race as taken, which works because a negative score is
    // never picked.
    std::array<std::int32_t, kMaxRace> left{};
    for (int r = 0; r < kMaxRace; ++r) left[r] = RaceScoreValue(scores[r]);
    ScoreBoard board;
    for (int row = 0; row < kMaxRace; ++row) {
        int best = -1;
        for (int r = 0; r < kMaxRace; ++r) {
            // The >= lets a later race replace an equal one: with scores 50, 80, 80 for races 1 to
            // 3 the rows come out as 3, 2, 1. A plain > would turn ties round.
            if (left[r] >= 0 && (best < 0 || left[r] >= left[best])) best = r;
        }
        // Only negative entries are left, so the remaining passes would find nothing; races left
        // out this way do not enter the totals either.
        if (best < 0) break;
        const RaceScore& counts = scores[best];
        board.rows.push_back({best + 1, left[best], counts});
        board.totalScore += left[best];
        board.totalPlanets += counts.Planets;
        board.totalBases += counts.Starbases;
        board.totalWarShips += counts.WarShips;
        board.totalFreighters += counts.Freighters;
        left[best] = -1;
    }
    return board;
}

RaceScores ReadRaceScores(const std::filesystem::path& gameFolder, int race) {
    RandomAccessFile file;
    // A file that does not open gives a board of empty counts, which RankScores still ranks as
    // eleven races with score 0.
    if (!file.openForReading(GenFilePath(gameFolder, race))) return {};
    return ReadGenFields(file, {GenField::Scores}).Scores;
}

std::string StrNumber(std::int64_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::int16_t ReadCountWord(const std::filesystem::path& folder, const std::string& fileName) {
    RandomAccessFile file;
    if (!file.openForReading(ResolveFile(folder, fileName))) return 0;
    return file.readInt16(1);
}

namespace {

// `many` has to begin with a blank, since StrNumber puts one only before the number: 3 becomes "
// 3" and then " 3 messages for you ". The singular text carries its own " 1".
std::optional<std::string> CountCaption(std::int16_t count, const char* one, const char* many) {
    if (count <= 0) return std::nullopt;
    if (count == 1) return std::string(one);
    return StrNumber(count) + many;
}

}  // namespace

std::optional<std::string> CombatRecordingCaption(std::int16_t count) {
    return CountCaption(count, " 1 Visual Combat Recording ", " Visual Combat Recordings ");
}

std::optional<std::string> MessageCaption(std::int16_t count) {
    return CountCaption(count, " 1 message for you ", " messages for you ");
}

RacePictures RacePictureNumbers(int raceKind) {
    static constexpr std::array<RacePictures, 11> kPictures{{
        {22, 21}, {44, 48}, {53, 52}, {70, 71}, {75, 83}, {91, 93}, {95, 94}, {116, 115}, {127, 126}, {139, 138}, {150, 151},
    }};
    // A kind outside 1..11 would index past the table; it gets 0 for both pictures instead.
    if (raceKind < 1 || raceKind > 11) return {};
    return kPictures[static_cast<std::size_t>(raceKind - 1)];
}

std::filesystem::path PicturePath(const std::filesystem::path& pictureFolder, int number, const char* ext) {
    return ResolveFile(pictureFolder, "qrx" + std::to_string(number) + ext);
}

bool HasOwnPlanet(const RaceTables& tables, int race) {
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const PlanetEntry& p = tables.planets[id];
        // Ownership alone is not enough: a planet known to belong to the race but without a loaded
        // record does not count.
        if (p.Owner == race && p.PlanetRecordIndex > 0) return true;
    }
    return false;
}

bool HasOwnStarbase(const RaceTables& tables, int race) {
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const PlanetEntry& p = tables.planets[id];
        if (p.Owner == race && p.PlanetRecordIndex > 0 && p.BaseRecordIndex > 0) return true;
    }
    return false;
}

ScreenButtons ScreenButtonStates(const RaceTables& tables, int race) {
    ScreenButtons buttons;
    // The count is clamped before it bounds the loop, so a damaged value cannot lead past the last
    // ship id.
    const int shipCount = std::clamp<int>(tables.shipCount, 0, kMaxShipId);
    for (int id = 1; id <= shipCount && !buttons.ship; ++id) buttons.ship = tables.ships[id].RecordIndex > 0;
    buttons.planet = HasOwnPlanet(tables, race);
    if (buttons.planet) {
        const int baseCount = std::clamp<int>(tables.baseCount, 0, kMaxPlanetId);
        for (int id = 1; id <= baseCount && !buttons.base; ++id) buttons.base = tables.planets[id].BaseRecordIndex > 0;
    }
    return buttons;
}

double RaceWindowFontPoints(int clientWidth, int clientHeight, int percent, bool oldSystem) {
    const auto quarters = [](double x) { return std::floor(x * 4) / 4; };
    // Rounding down to quarters keeps the text size steady during small resizes. A client area of
    // 900 x 585 gives h = 1.5 and w = 2, so at 100 percent the size is 1.5 x 8.25 = 12.375 points.
    const double h = quarters(clientHeight / 390.0);
    const double w = quarters(clientWidth / 450.0);
    double r = (h < w ? h : w) * percent / 100.0;
    // A height below 97.5 pixels rounds down to 0, and this floor keeps the font size above zero.
    if (r < 0.1) r = 0.1;
    if (oldSystem && r < 1) r = 1;
    return r * 8.25;
}

double RaceBoardFontPoints(double growX, double growY) {
    // Growths of 1.6 and 1.9 give 1.5, thus 12.375 points; 0.8 gives 0.75, which the lower bound
    // lifts back to 8.25.
    const double grow = std::floor(std::min(growX, growY) * 4) / 4;
    return 8.25 * std::max(1.0, grow);
}

double RaceWindowGrowth(int percent) { return std::max(1.0, percent / 150.0); }

std::optional<std::filesystem::path> FindCompanionTool(const std::filesystem::path& programFolder, const std::string& tool) {
    const std::string name = tool + ".exe";
    if (!FileExistsNoCase(programFolder, name)) return std::nullopt;
    return ResolveFile(programFolder, name);
}

std::optional<ToolStart> CompanionToolStart(const std::filesystem::path& programFolder, const std::string& tool,
                                            const std::filesystem::path& gameFolder, int race) {
    auto program = FindCompanionTool(programFolder, tool);
    if (!program) return std::nullopt;
    std::string folder = gameFolder.string();
    // Either kind of slash counts as an ending separator, so none is doubled. An empty folder
    // stays empty, because a lone "/" would name the root. "/games/one" with race 4 yields
    // "/games/one/" and "/4".
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return ToolStart{*program, {folder, "/" + std::to_string(race)}};
}

std::optional<std::string> PasswordResultText(std::int16_t pickedId) {
    switch (pickedId) {
        case 0: return std::string("Password remains the same");
        case 1: return std::string("Password has been changed\rIt will take effect next turn");
        case 2: return std::string("Password has been removed\rThere will be no password next turn");
        default: return std::nullopt;
    }
}

}  // namespace vk
