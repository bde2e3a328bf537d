// The battle output of the fuzz targets that replay battles: a canvas that
// keeps nothing and checks that every figure lies near the battle surface,
// sounds and music within their slots, and general random numbers from a
// fixed walk. A failed check names itself and aborts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chart/chart_canvas.h"
#include "combat/battle_display.h"

namespace vk::fuzz {

inline void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A canvas that keeps nothing and checks that every figure lies near the
// battle surface.
class BoundsCanvas : public ChartCanvas {
public:
    std::int32_t PixelWidth() const override { return kBattleAreaWidth; }
    std::int32_t PixelHeight() const override { return kBattleSurfaceHeight; }
    void Clear() override {}
    void SetDrawColor(ChartColor) override {}
    void SetFillStyle(ChartFill) override {}
    void SetFillColor(ChartColor) override {}
    void SetFontSize(double) override {}
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override { Near(x1, y1, x2, y2); }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor) override {
        Near(x1, y1, x2, y2);
    }
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override { Near(x1, y1, x2, y2); }
    void FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor) override {
        Near(x1, y1, x2, y2);
    }
    void Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override { Near(l, t, r, b); }
    void Pixel(std::int32_t x, std::int32_t y, ChartColor) override { Near(x, y, x, y); }
    void Text(std::int32_t x, std::int32_t y, std::string_view) override { Near(x, y, x, y); }

private:
    static void Near(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        for (std::int32_t v : {x1, y1, x2, y2}) Check(v > -1000 && v < 2000, "a figure far outside the battle area");
    }
};

// Sounds and music within their slots; random numbers from a fixed walk.
// A raw record's owners may be any number, and the winner's fanfare follows
// the owner: with `anySlot` a slot outside the tables passes, as the sound
// layer plays nothing for it.
class QuietOutput : public BattleOutput {
public:
    explicit QuietOutput(bool anySlot = false) : anySlot_(anySlot) {}
    ChartCanvas& Canvas() override { return canvas_; }
    void Present() override {}
    void PlaySound(int slot, bool) override {
        Check(anySlot_ || (slot >= 0 && slot <= 100), "a sound outside the sound slots");
    }
    void PlayMusic(int slot) override { Check(anySlot_ || (slot >= 0 && slot <= 11), "battle music outside its slots"); }
    void ShowMessage(const std::string&) override {}
    double Random() override { return next_ = next_ > 0.9 ? 0.05 : next_ + 0.137; }

private:
    bool anySlot_;
    BoundsCanvas canvas_;
    double next_ = 0;
};

}  // namespace vk::fuzz
