// The chart canvas on a QImage.
#include "chart/ui/qt_chart_canvas.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"

namespace vk {

namespace {
// Draws the chart's basic shapes into a QImage, either straight into its pixels through a
// PixelRaster or with a QPainter. The raster is used when the caller wants it and the image allows
// it; text, hatched fills and uneven ellipses go through the painter even then. Colour, fill and
// font setters only note the new value and mark it stale, and UsePen, UseBrush and UseFont pass it
// to the painter just before it draws. Shapes found to be out of sight are dropped before painted_
// counts them.
constexpr double kLineMargin = 4.0;
}  // namespace

namespace {
std::optional<PixelRaster> DirectRaster(QImage& image, bool wanted) {
    const bool plain = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    // Direct access needs 32-bit pixels and a pixel ratio of 1, since only then does one chart
    // coordinate match one stored pixel.
    if (!wanted || !plain || image.devicePixelRatio() != 1.0 || image.isNull()) return std::nullopt;
    // The row stride is given in pixels, not bytes. The raster works on the image's own memory, so
    // the image must outlive the canvas and keep its buffer.
    return PixelRaster(reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                       static_cast<std::size_t>(image.bytesPerLine() / 4));
}
}  // namespace

// Width and height are kept in logical units, as the painter uses them: 1600 pixels at a ratio of
// 2 give a width of 800.
QtChartCanvas::QtChartCanvas(QImage& image, QColor background, bool directPixels)
    : raster_(DirectRaster(image, directPixels)),
      painter_(&image),
      width_(static_cast<std::int32_t>(std::lround(image.width() / image.devicePixelRatio()))),
      height_(static_cast<std::int32_t>(std::lround(image.height() / image.devicePixelRatio()))),
      background_(background) {
    pen_ = QPen(Qt::black, 1.0);
    pen_.setCapStyle(Qt::SquareCap);
    penValue_ = pen_.color().rgb();
    painter_.setPen(pen_);
    // The console colours are converted once here so that PixelValue can look them up for each
    // shape.
    for (std::size_t i = 0; i < consoleValues_.size(); ++i)
        consoleValues_[i] = platform::ConsoleColor(static_cast<int>(i)).rgb();
    painter_.setBrush(Qt::NoBrush);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

QColor QtChartCanvas::ToQColor(ChartColor color) {
    return color.isRgb ? QColor(color.red, color.green, color.blue) : platform::ConsoleColor(color.index);
}

void QtChartCanvas::Clear() {
    if (raster_) return raster_->Fill(background_.rgb());
    painter_.fillRect(QRectF(0, 0, width_, height_), background_);
}

// An index outside the console table is not looked up but goes through ToQColor.
QRgb QtChartCanvas::PixelValue(ChartColor color) const {
    if (!color.isRgb && color.index >= 0 && static_cast<std::size_t>(color.index) < consoleValues_.size())
        return consoleValues_[static_cast<std::size_t>(color.index)];
    return ToQColor(color).rgb();
}

void QtChartCanvas::SetDrawColor(ChartColor color) {
    const QRgb value = PixelValue(color);
    if (value == penValue_) return;
    penValue_ = value;
    // The painter's pen is left alone until UsePen, so colour changes between raster shapes, which
    // read penValue_ directly, cost no painter call.
    penStale_ = true;
}

void QtChartCanvas::UsePen() {
    if (!penStale_) return;
    penStale_ = false;
    pen_.setColor(QColor::fromRgb(penValue_));
    painter_.setPen(pen_);
}

void QtChartCanvas::SetFillStyle(ChartFill style) {
    if (style == fill_) return;
    fill_ = style;
    brushStale_ = true;
}

void QtChartCanvas::SetFillColor(ChartColor color) {
    const QRgb value = PixelValue(color);
    if (value == fillValue_ && !brushStale_) return;
    fillValue_ = value;
    fillColor_ = QColor::fromRgb(value);
    brushStale_ = true;
}

void QtChartCanvas::SetFontSize(double points) {
    if (points == fontSize_) return;
    fontSize_ = points;
    fontStale_ = true;
}

void QtChartCanvas::UseFont() {
    if (!fontStale_) return;
    fontStale_ = false;
    QFont font = painter_.font();
    if (fontSize_ > 0) {
        font.setPointSizeF(fontSize_);
        painter_.setFont(font);
    }
    // The ascent is measured even when no size is set and the painter keeps its own font, because
    // Text needs it to place the baseline.
    ascent_ = QFontMetricsF(font).ascent();
}

void QtChartCanvas::UseBrush() {
    if (!brushStale_) return;
    brushStale_ = false;
    switch (fill_) {
    case ChartFill::Solid: painter_.setBrush(fillColor_); break;
    case ChartFill::CrossHatch: painter_.setBrush(QBrush(fillColor_, Qt::DiagCrossPattern)); break;
    case ChartFill::Transparent: painter_.setBrush(Qt::NoBrush); break;
    }
}

namespace {
bool Within(std::int32_t v, std::int32_t size) { return v >= 0 && v < size; }
}  // namespace

void QtChartCanvas::PaintLine(double x1, double y1, double x2, double y2) {
    // Cutting is done in floating point and the ends are rounded to pixels only afterwards, so the
    // visible part keeps the slope of the whole line as closely as pixels allow.
    if (!ClipLine(x1, y1, x2, y2, width_, height_, kLineMargin)) return;
    ++painted_;
    if (raster_) {
        raster_->Line(static_cast<std::int32_t>(std::lround(x1)), static_cast<std::int32_t>(std::lround(y1)),
                      static_cast<std::int32_t>(std::lround(x2)), static_cast<std::int32_t>(std::lround(y2)), PenValue());
        return;
    }
    UsePen();
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QtChartCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // A line with both ends in the image needs no cutting.
    if (raster_ && Within(x1, width_) && Within(x2, width_) && Within(y1, height_) && Within(y2, height_)) {
        ++painted_;
        return raster_->Line(x1, y1, x2, y2, PenValue());
    }
    PaintLine(x1, y1, x2, y2);
}

void QtChartCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) {
    if (raster_) {
        // The raster path takes its colour from penValue_, so the value is swapped for this one
        // line and put back. penStale_ stays untouched because the painter's pen was not changed.
        const QRgb drawn = std::exchange(penValue_, PixelValue(color));
        Line(x1, y1, x2, y2);
        penValue_ = drawn;
        return;
    }
    // A pending colour must reach the painter first. Otherwise the UsePen call inside PaintLine
    // would find it stale and replace the one-off pen set below.
    UsePen();
    const QPen saved = pen_;
    QPen pen = pen_;
    pen.setColor(ToQColor(color));
    painter_.setPen(pen);
    PaintLine(x1, y1, x2, y2);
    painter_.setPen(saved);
}

void QtChartCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (FarOutside(x1, y1, x2, y2, width_, height_)) return;
    ++painted_;
    if (raster_) return raster_->RectangleOutline(x1, y1, x2, y2, PenValue());
    UsePen();
    const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    const QBrush saved = painter_.brush();
    // Only the outline is wanted, and drawRect would fill the box with whatever brush is set, so
    // the brush is taken away and then restored.
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(box);
    painter_.setBrush(saved);
}

void QtChartCanvas::FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) {
    if (FarOutside(x1, y1, x2, y2, width_, height_)) return;
    ++painted_;
    if (raster_) return raster_->FilledRectangle(x1, y1, x2, y2, PixelValue(color));
    // Both corners belong to the filled area. From 2 to 5 the plain box is 3 wide; the added 1
    // makes it cover pixels 2, 3, 4 and 5.
    const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized().adjusted(0, 0, 1, 1);
    painter_.fillRect(box, ToQColor(color));
}

void QtChartCanvas::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (FarOutside(left, top, right, bottom, width_, height_)) return;
    // A transparent ring whose inside holds the whole image shows nothing.
    const double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2, r = (double(right) - left) / 2;
    // The margin keeps rings that pass close to a corner. In an 800 by 600 image with the centre
    // at 400, 300 the corners are 500 away: a radius of 600 is skipped, as 250000 is below 596
    // squared, but a radius of 503 is still drawn, as 499 squared is only 249001.
    if (fill_ == ChartFill::Transparent && r > kLineMargin) {
        // The farthest corner, compared squared.
        const double dx = std::max(cx, width_ - cx), dy = std::max(cy, height_ - cy);
        if (dx * dx + dy * dy < (r - kLineMargin) * (r - kLineMargin)) return;
    }
    ++painted_;
    // An even diameter gives a whole centre and radius: left 10 and right 20 give 15 and 5. With
    // right 21 the centre would be 15.5, so the painter draws that one.
    const bool circle = right - left == bottom - top && (right - left) % 2 == 0;
    if (raster_ && circle && fill_ != ChartFill::CrossHatch) {
        const auto radius = static_cast<std::int32_t>(r);
        // The disc goes first so that the outline stays visible on top of it.
        if (fill_ == ChartFill::Solid) raster_->Disc(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy), radius, fillValue_);
        raster_->CircleOutline(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy), radius, PenValue());
        return;
    }
    UsePen();
    UseBrush();
    painter_.drawEllipse(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

void QtChartCanvas::Pixel(std::int32_t x, std::int32_t y, ChartColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    ++painted_;
    if (raster_) return raster_->Pixel(x, y, PixelValue(color));
    painter_.fillRect(QRectF(x, y, 1, 1), ToQColor(color));
}

void QtChartCanvas::Text(std::int32_t x, std::int32_t y, std::string_view text) {
    // Allows 40 units per character as a rough width for the visibility test, so 10 characters
    // reach 400 to the right. The 64-bit type keeps the sum with x from overflowing.
    const std::int64_t reach = static_cast<std::int64_t>(text.size()) * 40;
    if (FarOutside(x, y, x + reach, y + 40, width_, height_)) return;
    ++painted_;
    UsePen();
    UseFont();
    // The given y is the top of the text while drawText expects the baseline, hence the added
    // ascent; UseFont must have run before it is read.
    painter_.drawText(QPointF(x, y + ascent_), platform::FromAnsi(text));
}

}  // namespace vk
