// Feeds arbitrary bytes to the readers of the race window's summary, the
// first byte choosing which: the score board of a GEN<n>.DAT (read and
// ranked) or the count word of a VCR<n>.DAT or MDATA<n>.DAT and its caption.
// Each reads what the file holds, bytes past its end as zero; the board
// holds each race of a score not below zero once, best first (on equal
// scores the higher race first), and its totals are the sums of its rows.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "shell/race_summary.h"
#include "store/bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

const vk::test::TempDir& Folder() {
    static const vk::test::TempDir folder;
    return folder;
}

// The 16-bit value at 0-based `at`, bytes past the end read as zero.
std::int16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return i < bytes.size() ? bytes[i] : std::uint8_t{0}; };
    return static_cast<std::int16_t>(byte(at) | (byte(at + 1) << 8));
}

constexpr std::size_t kScoresAt = 18, kScoreSize = 8;

void CheckBoard(const vk::RaceScores& scores) {
    const vk::ScoreBoard board = vk::RankScores(scores);
    std::size_t ranked = 0;
    for (int race = 1; race <= vk::kMaxRace; ++race) ranked += vk::RaceScoreValue(scores[race - 1]) >= 0 ? 1 : 0;
    Require(board.rows.size() == ranked);
    std::int64_t score = 0, planets = 0, bases = 0, war = 0, freighters = 0;
    for (std::size_t i = 0; i < board.rows.size(); ++i) {
        const vk::ScoreRow& row = board.rows[i];
        Require(row.race >= 1 && row.race <= vk::kMaxRace);
        Require(row.counts == scores[static_cast<std::size_t>(row.race - 1)]);
        Require(row.score == vk::RaceScoreValue(row.counts) && row.score >= 0);
        if (i > 0) {
            const vk::ScoreRow& above = board.rows[i - 1];
            Require(above.score > row.score || (above.score == row.score && above.race > row.race));
        }
        score += row.score;
        planets += row.counts.Planets;
        bases += row.counts.Starbases;
        war += row.counts.WarShips;
        freighters += row.counts.Freighters;
    }
    Require(board.totalScore == score && board.totalPlanets == planets && board.totalBases == bases);
    Require(board.totalWarShips == war && board.totalFreighters == freighters);
}

void Scores(const fs::path& folder, std::uint8_t choice, std::span<const std::uint8_t> bytes) {
    const int race = 1 + choice % vk::kMaxRace;
    vk::test::WriteFile(vk::GenFilePath(folder, race), bytes);
    const vk::RaceScores scores = vk::ReadRaceScores(folder, race);
    for (std::size_t r = 0; r < scores.size(); ++r) {
        const std::size_t at = kScoresAt + r * kScoreSize;
        Require(scores[r].Planets == WordAt(bytes, at) && scores[r].WarShips == WordAt(bytes, at + 2));
        Require(scores[r].Freighters == WordAt(bytes, at + 4) && scores[r].Starbases == WordAt(bytes, at + 6));
    }
    CheckBoard(scores);
    fs::remove(vk::GenFilePath(folder, race));
}

void CheckCaption(const std::optional<std::string>& caption, std::int16_t count, const std::string& one,
                  const std::string& many) {
    Require(caption.has_value() == (count > 0));
    if (count == 1) Require(*caption == one);
    if (count > 1) Require(*caption == " " + std::to_string(count) + many);
}

void CountWord(const fs::path& folder, std::uint8_t choice, std::span<const std::uint8_t> bytes) {
    const std::string number = std::to_string(1 + choice % vk::kMaxRace);
    const bool combat = choice & 0x80;
    // The file as a player's tools may spell it; it is read whatever the case.
    const std::string stored = (combat ? "vcr" : "Mdata") + number + ".dat";
    const std::string asked = (combat ? "VCR" : "MDATA") + number + ".DAT";
    vk::test::WriteFile(folder / stored, bytes);
    const std::int16_t count = vk::ReadCountWord(folder, asked);
    Require(count == WordAt(bytes, 0));
    if (combat) {
        CheckCaption(vk::CombatRecordingCaption(count), count, " 1 Visual Combat Recording ",
                     " Visual Combat Recordings ");
    } else {
        CheckCaption(vk::MessageCaption(count), count, " 1 message for you ", " messages for you ");
    }
    Require(vk::ReadCountWord(folder, "VCR99.DAT") == 0);  // a missing file
    fs::remove(folder / stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const fs::path& folder = Folder().path();
    const std::span<const std::uint8_t> bytes(data + 2, size - 2);
    if (data[0] % 2 == 0) Scores(folder, data[1], bytes);
    else CountWord(folder, data[1], bytes);
    return 0;
}
