// Arcs and pie sectors given as the windows give them: a start and an end
// angle in radians, counter-clockwise from 3 o'clock, the arc running
// counter-clockwise from start to end (through 0 when the start is the
// larger). A negative angle means "draw the radius to this end" and its
// magnitude is the angle; with both ends negative the figure is a closed
// sector, which is filled.
#pragma once

class QPainterPath;

namespace vk::platform {

struct ArcGeometry {
    double start = 0;  // radians, 0 .. 2π
    double span = 0;   // radians counter-clockwise, 0 .. 2π
    bool radiusAtStart = false;
    bool radiusAtEnd = false;
    bool Closed() const { return radiusAtStart && radiusAtEnd; }
};

ArcGeometry DescribeArc(double start, double end);

// The outline of the arc around (x, y): the radii it asks for joined to the arc.
QPainterPath ArcPath(double x, double y, double radius, const ArcGeometry& arc);

}  // namespace vk::platform
