// A battle output for tests: draws on a recording canvas, counts the
// presents, keeps every sound, music slot and message, and gives the
// general random numbers from a fixed list (repeated), so what the display
// draws and plays can be checked exactly.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_canvas.h"
#include "combat/battle_display.h"

namespace vk::test {

class RecordingBattleOutput : public BattleOutput {
public:
    explicit RecordingBattleOutput(std::vector<double> randoms = {0.5});

    ChartCanvas& Canvas() override { return canvas; }
    void Present() override;
    void PlaySound(int slot, bool wait) override { sounds.emplace_back(slot, wait); }
    void PlayMusic(int slot) override { music.push_back(slot); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    double Random() override;

    // Lines of one colour; filled rectangles of one colour.
    std::vector<ChartFigure> Lines(int colour) const;
    std::vector<ChartFigure> Boxes(int colour) const;
    // How often a sound slot was played.
    int SoundCount(int slot) const;

    RecordingCanvas canvas{kBattleAreaWidth, kBattleSurfaceHeight};
    int presents = 0;
    std::function<void()> onPresent;  // called at each present, to look at the view then
    // The figures drawn before each present: what the window showed then.
    std::vector<std::size_t> figuresAtPresent;
    std::vector<std::pair<int, bool>> sounds;
    std::vector<int> music;
    std::vector<std::string> messages;
    std::vector<double> randoms;
    std::size_t nextRandom = 0;
};

}  // namespace vk::test
