// Clipping helpers of the chart canvas and the recording canvas.
#include "chart/chart_canvas.h"

#include <algorithm>

namespace vk {

namespace {
// Rejects boxes and cuts lines by plain arithmetic, and turns drawing calls into a list of
// figures. The two clipping functions keep no state and are not called by the recorder, which
// stores coordinates as given, even off the canvas. Setters change only the current state; each
// drawing call goes through Add, which copies that state into a new figure, so a setter affects
// later figures only.
constexpr std::int64_t kFarMargin = 64;
}  // namespace

bool FarOutside(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, std::int32_t width,
                std::int32_t height) {
    // Corners may come in either order. Unswapped, a box from 900 to -100 would pass for one
    // ending left of the canvas, though it spans it.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // The comparisons are strict: a box ending at -64 is kept, one ending at -65 is dropped.
    return right < -kFarMargin || bottom < -kFarMargin || left > width + kFarMargin || top > height + kFarMargin;
}

bool ClipLine(double& x1, double& y1, double& x2, double& y2, double width, double height, double margin) {
    // Liang-Barsky against the padded rectangle.
    const double minX = -margin, minY = -margin, maxX = width + margin, maxY = height + margin;
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - minX, maxX - x1, y1 - minY, maxY - y1};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this edge, so there is no crossing to divide for; a negative q
        // puts all of it outside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Negative p enters across the edge, positive leaves. From x -100 to 100 with width 80 and
        // margin 0, t0 becomes 0.5 and t1 0.9, giving x 0 to 80.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both ends are computed from the old start, which the next lines overwrite.
    const double sx = x1, sy = y1;
    x1 = sx + t0 * dx;
    y1 = sy + t0 * dy;
    x2 = sx + t1 * dx;
    y2 = sy + t1 * dy;
    return true;
}

void RecordingCanvas::BeginLayer(std::string_view name) {
    layer_ = name;
    layers_.emplace_back(name);
}

// Recorded as a figure over the whole canvas; earlier figures stay.
void RecordingCanvas::Clear() { Add(FigureKind::Clear, 0, 0, width_, height_, draw_); }

void RecordingCanvas::SetDrawColor(ChartColor color) {
    // Counts calls, even when the colour stays the same.
    ++colorChanges_;
    draw_ = color;
}

void RecordingCanvas::SetFillColor(ChartColor color) {
    ++fillChanges_;
    fillColor_ = color;
}

// The returned reference holds only until the next Add, which may move the figures.
ChartFigure& RecordingCanvas::Add(FigureKind kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  ChartColor color) {
    ChartFigure& f = figures_.emplace_back();
    f.kind = kind;
    f.layer = layer_;
    f.x1 = x1;
    f.y1 = y1;
    f.x2 = x2;
    f.y2 = y2;
    f.color = color;
    f.fill = fill_;
    f.fillColor = fillColor_;
    f.fontSize = fontSize_;
    return f;
}

void RecordingCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    Add(FigureKind::Line, x1, y1, x2, y2, draw_);
}
void RecordingCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ChartColor color) {
    Add(FigureKind::Line, x1, y1, x2, y2, color);
}
void RecordingCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    Add(FigureKind::Rectangle, x1, y1, x2, y2, draw_);
}
void RecordingCanvas::FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                      ChartColor color) {
    Add(FigureKind::FilledRectangle, x1, y1, x2, y2, color);
}
void RecordingCanvas::Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    Add(FigureKind::Ellipse, l, t, r, b, draw_);
}
void RecordingCanvas::Pixel(std::int32_t x, std::int32_t y, ChartColor color) {
    Add(FigureKind::Pixel, x, y, x, y, color);
}
void RecordingCanvas::Text(std::int32_t x, std::int32_t y, std::string_view text) {
    Add(FigureKind::Text, x, y, x, y, draw_).text = text;
}

std::vector<ChartFigure> RecordingCanvas::InLayer(std::string_view layer) const {
    std::vector<ChartFigure> out;
    std::copy_if(figures_.begin(), figures_.end(), std::back_inserter(out),
                 [&](const ChartFigure& f) { return f.layer == layer; });
    return out;
}

std::vector<ChartFigure> RecordingCanvas::InLayer(std::string_view layer, FigureKind kind) const {
    auto out = InLayer(layer);
    std::erase_if(out, [&](const ChartFigure& f) { return f.kind != kind; });
    return out;
}

// Colours, fill style and font size survive a reset.
void RecordingCanvas::Reset() {
    figures_.clear();
    layers_.clear();
    layer_.clear();
    colorChanges_ = fillChanges_ = 0;
}

}  // namespace vk
