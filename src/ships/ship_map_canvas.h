// The small drawing surface the ship screen's local maps draw on: circles,
// lines, boxes and pixels in console or plain red-green-blue colours, with a
// fill style for circles. The window paints through one implementation; the
// recording one keeps the figures for tests.
#pragma once

#include <cstdint>
#include <vector>

namespace vk {

// A console colour index 0..15, or a plain red-green-blue value.
struct MapColor {
    std::int16_t index = 0;
    std::uint8_t red = 0, green = 0, blue = 0;
    bool isRgb = false;

    static constexpr MapColor Console(int i) { return {static_cast<std::int16_t>(i), 0, 0, 0, false}; }
    static constexpr MapColor Rgb(int r, int g, int b) {
        return {0, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), true};
    }
    bool operator==(const MapColor&) const = default;
};

enum class MapFill { Transparent, Solid, CrossHatch };

class ShipMapCanvas {
public:
    virtual ~ShipMapCanvas() = default;
    virtual std::int32_t Width() const = 0;   // units (pixels)
    virtual std::int32_t Height() const = 0;
    virtual void Clear() = 0;
    // Fill of the circles that follow.
    virtual void SetFill(MapFill style, MapColor color) = 0;
    virtual void Circle(std::int32_t x, std::int32_t y, std::int32_t radius, MapColor outline) = 0;
    virtual void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, MapColor color) = 0;
    virtual void Box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, MapColor color) = 0;
    virtual void Pixel(std::int32_t x, std::int32_t y, MapColor color) = 0;
};

enum class MapFigureKind { Clear, Circle, Line, Box, Pixel };

struct MapFigure {
    MapFigureKind kind = MapFigureKind::Clear;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a circle: centre in x1, y1 and radius in x2
    MapColor color;
    MapFill fill = MapFill::Transparent;
    MapColor fillColor;
    bool operator==(const MapFigure&) const = default;

    static MapFigure Of(MapFigureKind kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        MapColor color, MapFill fill = MapFill::Transparent, MapColor fillColor = {}) {
        MapFigure f;
        f.kind = kind;
        f.x1 = x1;
        f.y1 = y1;
        f.x2 = x2;
        f.y2 = y2;
        f.color = color;
        f.fill = fill;
        f.fillColor = fillColor;
        return f;
    }
};

class RecordingMapCanvas : public ShipMapCanvas {
public:
    RecordingMapCanvas(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    void Clear() override { figures_.push_back(MapFigure{}); }
    void SetFill(MapFill style, MapColor color) override {
        fill_ = style;
        fillColor_ = color;
    }
    void Circle(std::int32_t x, std::int32_t y, std::int32_t radius, MapColor outline) override {
        figures_.push_back(MapFigure::Of(MapFigureKind::Circle, x, y, radius, 0, outline, fill_, fillColor_));
    }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, MapColor color) override {
        figures_.push_back(MapFigure::Of(MapFigureKind::Line, x1, y1, x2, y2, color));
    }
    void Box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, MapColor color) override {
        figures_.push_back(MapFigure::Of(MapFigureKind::Box, x1, y1, x2, y2, color));
    }
    void Pixel(std::int32_t x, std::int32_t y, MapColor color) override {
        figures_.push_back(MapFigure::Of(MapFigureKind::Pixel, x, y, 0, 0, color));
    }
    const std::vector<MapFigure>& Figures() const { return figures_; }

private:
    std::int32_t width_, height_;
    MapFill fill_ = MapFill::Transparent;
    MapColor fillColor_;
    std::vector<MapFigure> figures_;
};

}  // namespace vk
