// The chart canvas on a window's backing image: QPainter with floating-point
// calls (sharp on high-density screens), console colours, and figures far
// outside the image dropped or cut before they reach the painter. Where one
// image pixel is one screen pixel, thin lines, circles and boxes go straight
// into the image's pixels (the same figures, many times faster); text and
// hatched fills always go through the painter.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <array>
#include <optional>

#include "chart/chart_canvas.h"
#include "chart/pixel_raster.h"

namespace vk {

class QtChartCanvas : public ChartCanvas {
public:
    // Paints on `image` (its device pixel ratio is honoured) until destroyed.
    QtChartCanvas(QImage& image, QColor background = Qt::black, bool directPixels = true);
    ~QtChartCanvas() override = default;

    std::int32_t PixelWidth() const override { return width_; }
    std::int32_t PixelHeight() const override { return height_; }

    void Clear() override;
    void SetDrawColor(ChartColor color) override;
    void SetFillStyle(ChartFill style) override;
    void SetFillColor(ChartColor color) override;
    void SetFontSize(double points) override;
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) override;
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) override;
    void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void Pixel(std::int32_t x, std::int32_t y, ChartColor color) override;
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override;

    // Figures that reached the painter (for tests of the clipping).
    int PaintedFigures() const { return painted_; }

    static QColor ToQColor(ChartColor color);

private:
    // The painter takes the pen, brush and font only when it draws: runs of
    // figures written straight into the pixels change colour for free.
    void UsePen();
    void UseBrush();
    void UseFont();
    void PaintLine(double x1, double y1, double x2, double y2);
    // The pixel value of a colour (console colours looked up once).
    QRgb PixelValue(ChartColor color) const;

    std::uint32_t PenValue() const { return penValue_; }

    std::optional<PixelRaster> raster_;  // set while pixels are written directly
    QPainter painter_;
    std::int32_t width_, height_;
    QColor background_;
    QPen pen_;
    QRgb penValue_ = 0;
    bool penStale_ = false;
    QColor fillColor_ = Qt::black;
    QRgb fillValue_ = fillColor_.rgb();
    ChartFill fill_ = ChartFill::Transparent;
    bool brushStale_ = true;
    double fontSize_ = 0;
    bool fontStale_ = true;  // the text ascent is taken at the first text
    double ascent_ = 0;
    std::array<QRgb, 16> consoleValues_{};
    int painted_ = 0;
};

}  // namespace vk
