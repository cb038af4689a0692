// Four singles at a time, for the loops that run over every value of a file: decoding the
// records at open and summarising them. Written with the compiler's vector types so the
// same source gives SSE2 on x86-64 and NEON on ARM without intrinsics. Each lane does what
// the scalar code does for its channel, in the same order, so results are bit for bit the
// same as a plain loop's.
#pragma once

#include <cstdint>
#include <cstring>

namespace vx::viewer::lanes {

using F4 = float __attribute__((vector_size(16)));
using U4 = std::uint32_t __attribute__((vector_size(16)));
using D2 = double __attribute__((vector_size(16)));

inline F4 load(const float* p)
{
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, F4 v) { std::memcpy(p, &v, sizeof v); }

inline D2 loadD(const double* p)
{
    D2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeD(double* p, D2 v) { std::memcpy(p, &v, sizeof v); }

inline F4 splat(float f) { return F4 { f, f, f, f }; }

// Four singles stored most significant byte first.
inline F4 loadBigEndian(const std::uint8_t* p)
{
    U4 u;
    std::memcpy(&u, p, sizeof u);
    u = (u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24);
    F4 f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

inline F4 min(F4 a, F4 b) { return a < b ? a : b; }
inline F4 max(F4 a, F4 b) { return a > b ? a : b; }
// Not-a-number becomes +infinity.
inline F4 ordered(F4 v) { return v != v ? splat(__builtin_huge_valf()) : v; }
// The lower and upper two singles widened.
inline D2 low(F4 v) { return D2 { v[0], v[1] }; }
inline D2 high(F4 v) { return D2 { v[2], v[3] }; }

} // namespace vx::viewer::lanes
