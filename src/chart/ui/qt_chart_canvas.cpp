// The chart canvas on a QImage.
#include "chart/ui/qt_chart_canvas.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"

namespace vk {

namespace {
constexpr double kLineMargin = 4.0;
}  // namespace

namespace {
std::optional<PixelRaster> DirectRaster(QImage& image, bool wanted) {
    const bool plain = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    if (!wanted || !plain || image.devicePixelRatio() != 1.0 || image.isNull()) return std::nullopt;
    return PixelRaster(reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                       static_cast<std::size_t>(image.bytesPerLine() / 4));
}
}  // namespace

QtChartCanvas::QtChartCanvas(QImage& image, QColor background, bool directPixels)
    : image_(image),
      raster_(DirectRaster(image, directPixels)),
      painter_(&image),
      width_(static_cast<std::int32_t>(std::lround(image.width() / image.devicePixelRatio()))),
      height_(static_cast<std::int32_t>(std::lround(image.height() / image.devicePixelRatio()))),
      background_(background) {
    pen_ = QPen(Qt::black, 1.0);
    pen_.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen_);
    painter_.setBrush(Qt::NoBrush);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    ascent_ = QFontMetricsF(painter_.font()).ascent();
}

QColor QtChartCanvas::ToQColor(ChartColor color) { return QColor(ToRgb(color)); }

QRgb QtChartCanvas::ToRgb(ChartColor color) {
    return color.isRgb ? qRgb(color.red, color.green, color.blue) : platform::ConsoleRgb(color.index);
}

void QtChartCanvas::Clear() {
    if (raster_) return raster_->Fill(background_.rgb());
    painter_.fillRect(QRectF(0, 0, width_, height_), background_);
}

void QtChartCanvas::SetDrawColor(ChartColor color) {
    const QRgb rgb = ToRgb(color);
    if (rgb == penRgb_) return;
    penRgb_ = rgb;
    penStale_ = true;
}

void QtChartCanvas::UsePen() {
    if (!penStale_) return;
    penStale_ = false;
    pen_.setColor(QColor(penRgb_));
    painter_.setPen(pen_);
}

void QtChartCanvas::SetFillStyle(ChartFill style) {
    if (style == fill_) return;
    fill_ = style;
    brushStale_ = true;
}

void QtChartCanvas::SetFillColor(ChartColor color) {
    fillColor_ = ToQColor(color);
    brushStale_ = true;
}

void QtChartCanvas::SetFontSize(double points) {
    if (points == fontSize_) return;
    fontSize_ = points;
    QFont font = painter_.font();
    font.setPointSizeF(points);
    painter_.setFont(font);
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

void QtChartCanvas::PaintLine(double x1, double y1, double x2, double y2) {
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
    if (raster_ && InsideImage(x1, y1) && InsideImage(x2, y2)) {
        ++painted_;
        return raster_->Line(x1, y1, x2, y2, PenValue());
    }
    PaintLine(x1, y1, x2, y2);
}

bool QtChartCanvas::InsideImage(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
}

void QtChartCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) {
    if (raster_ && InsideImage(x1, y1) && InsideImage(x2, y2)) {
        ++painted_;
        return raster_->Line(x1, y1, x2, y2, ToRgb(color));
    }
    if (raster_) {
        double ax = x1, ay = y1, bx = x2, by = y2;
        if (!ClipLine(ax, ay, bx, by, width_, height_, kLineMargin)) return;
        ++painted_;
        raster_->Line(static_cast<std::int32_t>(std::lround(ax)), static_cast<std::int32_t>(std::lround(ay)),
                      static_cast<std::int32_t>(std::lround(bx)), static_cast<std::int32_t>(std::lround(by)),
                      ToRgb(color));
        return;
    }
    const QRgb saved = penRgb_;
    SetDrawColor(color);
    PaintLine(x1, y1, x2, y2);
    if (penRgb_ != saved) {
        penRgb_ = saved;
        penStale_ = true;
    }
}

void QtChartCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (FarOutside(x1, y1, x2, y2, width_, height_)) return;
    ++painted_;
    if (raster_) return raster_->RectangleOutline(x1, y1, x2, y2, PenValue());
    const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    UsePen();
    const QBrush saved = painter_.brush();
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(box);
    painter_.setBrush(saved);
}

void QtChartCanvas::FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) {
    if (FarOutside(x1, y1, x2, y2, width_, height_)) return;
    ++painted_;
    if (raster_) return raster_->FilledRectangle(x1, y1, x2, y2, ToRgb(color));
    const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized().adjusted(0, 0, 1, 1);
    painter_.fillRect(box, ToQColor(color));
}

void QtChartCanvas::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (FarOutside(left, top, right, bottom, width_, height_)) return;
    // A transparent ring whose inside holds the whole image shows nothing.
    const double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2, r = (double(right) - left) / 2;
    // Only a ring wider than the image's diagonal can hold all of it.
    if (fill_ == ChartFill::Transparent && r > 0 && 4 * r * r > double(width_) * width_ + double(height_) * height_) {
        const double far = std::max(std::hypot(cx, cy), std::hypot(cx - width_, cy));
        const double farther = std::max(std::hypot(cx, cy - height_), std::hypot(cx - width_, cy - height_));
        if (std::max(far, farther) + kLineMargin < r) return;
    }
    ++painted_;
    const bool circle = right - left == bottom - top && (right - left) % 2 == 0;
    if (raster_ && circle && fill_ != ChartFill::CrossHatch) {
        const auto radius = static_cast<std::int32_t>(r);
        if (fill_ == ChartFill::Solid) raster_->Disc(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy), radius, fillColor_.rgb());
        raster_->CircleOutline(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy), radius, PenValue());
        return;
    }
    UseBrush();
    UsePen();
    painter_.drawEllipse(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

void QtChartCanvas::Pixel(std::int32_t x, std::int32_t y, ChartColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    ++painted_;
    if (raster_) return raster_->Pixel(x, y, ToRgb(color));
    painter_.fillRect(QRectF(x, y, 1, 1), ToQColor(color));
}

void QtChartCanvas::Text(std::int32_t x, std::int32_t y, std::string_view text) {
    const std::int64_t reach = static_cast<std::int64_t>(text.size()) * 40;
    if (FarOutside(x, y, x + reach, y + 40, width_, height_)) return;
    ++painted_;
    UsePen();
    painter_.drawText(QPointF(x, y + ascent_), platform::FromAnsi(text));
}

}  // namespace vk
