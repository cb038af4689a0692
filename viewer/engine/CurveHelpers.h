// Small pieces the screen, zoom and print curve drawing share.
#pragma once

#include "platform/drawing/Surface.h"

#include <cstddef>
#include <cstdint>

namespace vx::viewer {

// First index i in [lo, hi) for which pred(i) holds, pred being false then true along the range.
template <class Pred>
std::size_t firstWhere(std::size_t lo, std::size_t hi, Pred pred)
{
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Colour of a value held with red in bits 16-23.
inline drawing::Color colorOfCurveValue(int value)
{
    return { static_cast<std::uint8_t>((value >> 16) & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
             static_cast<std::uint8_t>(value & 0xFF) };
}

} // namespace vx::viewer
