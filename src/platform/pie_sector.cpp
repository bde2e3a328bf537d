/*
 * Turns two signed angles into a drawable outline in two steps. DescribeArc reduces them to a
 * start, a span and two radius flags, and ArcPath builds the path from those.
 */
#include "platform/pie_sector.h"

#include <QPainterPath>
#include <QRectF>
#include <cmath>
#include <numbers>

namespace vk::platform {
namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

double DegreesOf(double radians) { return radians * 180 / std::numbers::pi; }

// An angle's magnitude brought into 0 .. 2π.
double Normalised(double angle) {
    double a = std::fmod(std::abs(angle), kFullTurn);
    if (a < 0) a += kFullTurn;
    return a;
}

}  // namespace

ArcGeometry DescribeArc(double start, double end) {
    ArcGeometry arc;
    arc.radiusAtStart = start < 0;
    arc.radiusAtEnd = end < 0;
    arc.start = Normalised(start);
    const double to = Normalised(end);
    // From 3π/2 to π/2 the end is smaller, so a full turn is added and the span is π.
    arc.span = to >= arc.start ? to - arc.start : to + kFullTurn - arc.start;
    return arc;
}

QPainterPath ArcPath(double x, double y, double radius, const ArcGeometry& arc) {
    const QRectF box(x - radius, y - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    if (arc.radiusAtStart) {
        path.moveTo(x, y);
        // arcTo first draws a line from the current point, here the centre, which makes the
        // starting radius; arcMoveTo below avoids it.
        path.arcTo(box, DegreesOf(arc.start), DegreesOf(arc.span));
    } else {
        path.arcMoveTo(box, DegreesOf(arc.start));
        path.arcTo(box, DegreesOf(arc.start), DegreesOf(arc.span));
    }
    if (arc.Closed()) {
        path.closeSubpath();
    } else if (arc.radiusAtEnd) {
        path.lineTo(x, y);
    }
    return path;
}

}  // namespace vk::platform
