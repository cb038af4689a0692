/*
 * Turns doubles into pixel coordinates inside the ±kCoordinateLimit band.
 */
#include "platform/drawing/Surface.h"

namespace vx::drawing {

int toCoordinate(double v) { return truncateInto(v, -kCoordinateLimit, kCoordinateLimit); }

} // namespace vx::drawing
