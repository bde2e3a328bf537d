/*
 * Records what a display draws and plays so tests can check it afterwards. Each present notes how
 * many figures the canvas holds, which lets a test cut the one growing list into what each present
 * added, and the colour queries filter that same list.
 */
#include "support/battle_output.h"

#include <algorithm>

namespace vk::test {

RecordingBattleOutput::RecordingBattleOutput(std::vector<double> r) : randoms(std::move(r)) {
    // Random() takes a remainder by the list's size, so the list must not be empty.
    if (randoms.empty()) randoms.push_back(0.5);
}

void RecordingBattleOutput::Present() {
    // The count and the figure total are stored before the callback, so onPresent already sees
    // this present counted.
    ++presents;
    figuresAtPresent.push_back(canvas.Figures().size());
    if (onPresent) onPresent();
}

double RecordingBattleOutput::Random() {
    const double r = randoms[nextRandom % randoms.size()];
    ++nextRandom;
    return r;
}

namespace {

std::vector<ChartFigure> OfKind(const RecordingCanvas& canvas, FigureKind kind, int colour) {
    std::vector<ChartFigure> out;
    for (const ChartFigure& f : canvas.Figures())
        if (f.kind == kind && f.color == ChartColor::Console(colour)) out.push_back(f);
    return out;
}

}  // namespace

std::vector<ChartFigure> RecordingBattleOutput::Lines(int colour) const { return OfKind(canvas, FigureKind::Line, colour); }

std::vector<ChartFigure> RecordingBattleOutput::Boxes(int colour) const {
    return OfKind(canvas, FigureKind::FilledRectangle, colour);
}

int RecordingBattleOutput::SoundCount(int slot) const {
    return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [slot](const auto& s) { return s.first == slot; }));
}

}  // namespace vk::test
