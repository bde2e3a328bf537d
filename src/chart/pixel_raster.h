// Thin figures written straight into a 32-bit image buffer: one-pixel lines,
// circle outlines and discs, rectangles and single pixels, each cut to the
// buffer. The chart uses it where one image pixel is one screen pixel, since
// tens of thousands of small figures cost far less this way than through a
// general painter.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

class PixelRaster {
public:
    // `stride` in pixels.
    PixelRaster(std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::size_t stride)
        : pixels_(pixels), width_(width), height_(height), stride_(stride) {}

    void Pixel(std::int32_t x, std::int32_t y, std::uint32_t colour) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<std::size_t>(y) * stride_ + x] = colour;
    }
    // Both ends included.
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour);
    void HorizontalSpan(std::int32_t x1, std::int32_t x2, std::int32_t y, std::uint32_t colour);
    // Corners included.
    void RectangleOutline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour);
    void FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour);
    // Every pixel of the buffer (not the stride's padding).
    void Fill(std::uint32_t colour) { FilledRectangle(0, 0, width_ - 1, height_ - 1, colour); }
    void CircleOutline(std::int32_t cx, std::int32_t cy, std::int32_t r, std::uint32_t colour);
    void Disc(std::int32_t cx, std::int32_t cy, std::int32_t r, std::uint32_t colour);

private:
    // True when every pixel of the box lies in the buffer (no cut needed).
    bool Inside(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const {
        return left >= 0 && top >= 0 && right < width_ && bottom < height_;
    }
    std::uint32_t* Row(std::int32_t y) const { return pixels_ + static_cast<std::size_t>(y) * stride_; }

    std::uint32_t* pixels_;
    std::int32_t width_, height_;
    std::size_t stride_;
};

}  // namespace vk
