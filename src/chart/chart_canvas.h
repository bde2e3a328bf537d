// The surface the star chart draws on: a small set of primitives with the
// drawing state they use (colour, fill style, fill colour, font size), in
// chart window pixels. The window draws into its backing image through one
// implementation; tests and benchmarks use the recording one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// A console colour index 0..15, or a plain red-green-blue value.
struct ChartColor {
    std::int16_t index = 0;
    std::uint8_t red = 0, green = 0, blue = 0;
    bool isRgb = false;

    static constexpr ChartColor Console(int i) { return {static_cast<std::int16_t>(i), 0, 0, 0, false}; }
    static constexpr ChartColor Rgb(int r, int g, int b) {
        return {0, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), true};
    }
    bool operator==(const ChartColor&) const = default;
};

// The almost-white centre pixel of every planet.
inline constexpr ChartColor kPlanetCentreColor = ChartColor::Rgb(254, 255, 255);

enum class ChartFill { Solid, Transparent, CrossHatch };

class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;

    virtual std::int32_t PixelWidth() const = 0;
    virtual std::int32_t PixelHeight() const = 0;

    // Names the layer whose figures follow (recorders keep it; painters ignore it).
    virtual void BeginLayer(std::string_view name) {}

    virtual void Clear() = 0;
    virtual void SetDrawColor(ChartColor color) = 0;
    virtual void SetFillStyle(ChartFill style) = 0;
    virtual void SetFillColor(ChartColor color) = 0;
    virtual void SetFontSize(double points) = 0;

    // A line in the drawing colour, or in the colour given.
    virtual void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    virtual void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) = 0;
    // Rectangle outline in the drawing colour; filled rectangle in the colour given.
    virtual void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    virtual void FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) = 0;
    // Ellipse in its bounding rectangle: outlined in the drawing colour, filled per the fill style.
    virtual void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) = 0;
    virtual void Pixel(std::int32_t x, std::int32_t y, ChartColor color) = 0;
    // Text with its top-left corner at (x, y), in the drawing colour.
    virtual void Text(std::int32_t x, std::int32_t y, std::string_view text) = 0;

    void Circle(std::int32_t x, std::int32_t y, std::int32_t r) { Ellipse(x - r, y - r, x + r, y + r); }
    // A horizontal and a vertical line of half-length `arm` through (x, y).
    void Cross(std::int32_t x, std::int32_t y, std::int32_t arm) {
        Line(x - arm, y, x + arm, y);
        Line(x, y - arm, x, y + arm);
    }
    // The cross and both diagonals, each reaching `s` from (x, y).
    void Star(std::int32_t x, std::int32_t y, std::int32_t s) {
        Cross(x, y, s);
        Line(x - s, y + s, x + s, y - s);
        Line(x + s, y + s, x - s, y - s);
    }
};

// Whether a figure with this bounding box lies so far outside a canvas of
// the given size that nothing of it can show (a margin of a few pixels
// covers pen width and text).
bool FarOutside(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, std::int32_t width,
                std::int32_t height);

// A line cut to the rectangle -margin .. size + margin; false when nothing
// of it lies there.
bool ClipLine(double& x1, double& y1, double& x2, double& y2, double width, double height, double margin);

// --- recording ---------------------------------------------------------------

enum class FigureKind { Clear, Line, Rectangle, FilledRectangle, Ellipse, Pixel, Text };

struct ChartFigure {
    FigureKind kind = FigureKind::Clear;
    std::string layer;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ChartColor color;      // drawing colour, or the colour given with the figure
    ChartFill fill = ChartFill::Transparent;
    ChartColor fillColor;
    double fontSize = 0;
    std::string text;

    // A circle's centre and radius (ellipses only).
    std::int32_t CentreX() const { return (x1 + x2) / 2; }
    std::int32_t CentreY() const { return (y1 + y2) / 2; }
    std::int32_t Radius() const { return (x2 - x1) / 2; }
};

// Keeps every figure with the drawing state it was drawn in.
class RecordingCanvas : public ChartCanvas {
public:
    RecordingCanvas(std::int32_t width = 1000, std::int32_t height = 800) : width_(width), height_(height) {}

    std::int32_t PixelWidth() const override { return width_; }
    std::int32_t PixelHeight() const override { return height_; }
    void BeginLayer(std::string_view name) override;
    void Clear() override;
    void SetDrawColor(ChartColor color) override;
    void SetFillStyle(ChartFill style) override { fill_ = style; }
    void SetFillColor(ChartColor color) override;
    void SetFontSize(double points) override { fontSize_ = points; }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) override;
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) override;
    void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void Pixel(std::int32_t x, std::int32_t y, ChartColor color) override;
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override;

    const std::vector<ChartFigure>& Figures() const { return figures_; }
    // Figures of one layer, or of one kind in a layer.
    std::vector<ChartFigure> InLayer(std::string_view layer) const;
    std::vector<ChartFigure> InLayer(std::string_view layer, FigureKind kind) const;
    // Layer names in the order they began.
    const std::vector<std::string>& Layers() const { return layers_; }
    int DrawColorChanges() const { return colorChanges_; }
    int FillColorChanges() const { return fillChanges_; }
    double FontSize() const { return fontSize_; }
    void Reset();

private:
    ChartFigure& Add(FigureKind kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color);

    std::int32_t width_, height_;
    std::vector<ChartFigure> figures_;
    std::vector<std::string> layers_;
    std::string layer_;
    ChartColor draw_;
    ChartColor fillColor_;
    ChartFill fill_ = ChartFill::Transparent;
    double fontSize_ = 0;
    int colorChanges_ = 0;
    int fillChanges_ = 0;
};

}  // namespace vk
