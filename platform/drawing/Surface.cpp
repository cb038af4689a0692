#include "platform/drawing/Surface.h"

namespace vx::drawing {

int toCoordinate(double v)
{
    if (!(v > -kCoordinateLimit)) // also not-a-number
        return -kCoordinateLimit;
    if (v > kCoordinateLimit)
        return kCoordinateLimit;
    return static_cast<int>(v); // cuts toward zero
}

} // namespace vx::drawing
