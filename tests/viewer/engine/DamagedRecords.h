// Data files with a sound header and damaged records, for the robustness tests of the
// drawing paths: a table of named damages (not-a-number, infinities, values at the float
// limits, times out of order or repeated, time words that are no calendar time, one
// record, two records of one time) and seeded ones, built byte by byte.
#pragma once

#include "Crafted.h"
#include "GraphFixture.h"
#include "tests/support/Mutate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace damaged {

using Limits = std::numeric_limits<float>;
inline constexpr float kSpecial[] = { Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity(), Limits::max(),
                               -Limits::max(), 3.0e38f, -3.0e38f, Limits::denorm_min(), Limits::min(), -0.0f };

enum class Times { InOrder, Reversed, StepBacks, Repeated, AllSame, InvalidFirst, InvalidLast, SomeInvalid,
                   AllInvalid, Random };
enum class Values { Plain, Special, AllNaN, AllInfinite, AtTheLimits, Random };

struct Damage {
    const char* what;
    Times times;
    Values values;
    int records;
};

// The cases named in the table, then seeded ones of every kind.
inline const Damage kNamed[] = {
    { "one record", Times::InOrder, Values::Plain, 1 },
    { "one record, not-a-number", Times::InOrder, Values::AllNaN, 1 },
    { "one record, no calendar time", Times::AllInvalid, Values::Plain, 1 },
    { "two records of one time", Times::AllSame, Values::Plain, 2 },
    { "two records, the second earlier", Times::Reversed, Values::Special, 2 },
    { "all of one time", Times::AllSame, Values::Special, 25 },
    { "times reversed", Times::Reversed, Values::Plain, 30 },
    { "times stepping back and repeated", Times::StepBacks, Values::Special, 40 },
    { "pairs of one time", Times::Repeated, Values::Plain, 30 },
    { "first word no calendar time", Times::InvalidFirst, Values::Plain, 30 },
    { "last word no calendar time", Times::InvalidLast, Values::Plain, 30 },
    { "some words no calendar time", Times::SomeInvalid, Values::Special, 40 },
    { "no word a calendar time", Times::AllInvalid, Values::Special, 20 },
    { "all not-a-number", Times::InOrder, Values::AllNaN, 30 },
    { "all infinite", Times::InOrder, Values::AllInfinite, 30 },
    { "infinities of both signs in turn, dense", Times::InOrder, Values::AllInfinite, 1500 },
    { "at the float limits", Times::InOrder, Values::AtTheLimits, 30 },
    { "special values, random times", Times::Random, Values::Special, 50 },
};

// Time words that are no calendar time: month 0 and 13, 30 February, hour 24, minute 60,
// all ones, random bits.
inline std::uint32_t invalidWord(vx::test::Mutator& m)
{
    switch (m.below(6)) {
    case 0: return crafted::word(2011, m.chance(50) ? 0 : 13, 1, 8, 0, 0);
    case 1: return crafted::word(2011, 2, 30, 8, 0, 0);
    case 2: return crafted::word(2011, 3, 7, 24, 0, 0);
    case 3: return crafted::word(2011, 3, 7, 8, 60, 0);
    case 4: return 0xFFFFFFFFu;
    default: return m.next();
    }
}

inline std::uint32_t wordOf(vx::test::Mutator& m, Times kind, int k, int n)
{
    const long long s = 3600 + 2 * static_cast<long long>(k); // records two seconds apart
    switch (kind) {
    case Times::InOrder: return graphtest::wordAt(s);
    case Times::Reversed: return graphtest::wordAt(3600 + 2LL * (n - 1 - k));
    case Times::StepBacks: return graphtest::wordAt(m.chance(20) ? s - static_cast<long long>(m.below(40)) : s);
    case Times::Repeated: return graphtest::wordAt(3600 + 2LL * (k / 2));
    case Times::AllSame: return graphtest::wordAt(3600);
    case Times::InvalidFirst: return k == 0 ? invalidWord(m) : graphtest::wordAt(s);
    case Times::InvalidLast: return k == n - 1 ? invalidWord(m) : graphtest::wordAt(s);
    case Times::SomeInvalid: return m.chance(20) ? invalidWord(m) : graphtest::wordAt(s);
    case Times::AllInvalid: return invalidWord(m);
    case Times::Random:
        return m.chance(30) ? invalidWord(m) : graphtest::wordAt(static_cast<long long>(m.below(200000)));
    }
    return 0;
}

inline float valueOf(vx::test::Mutator& m, Values kind, int k, int c)
{
    const float plain = static_cast<float>(50 + 40 * std::sin(k / 7.0 + c));
    switch (kind) {
    case Values::Plain: return plain;
    case Values::Special: return m.chance(25) ? kSpecial[m.below(std::size(kSpecial))] : plain;
    case Values::AllNaN: return Limits::quiet_NaN();
    case Values::AllInfinite: return (k + c) % 2 ? Limits::infinity() : -Limits::infinity();
    case Values::AtTheLimits: return kSpecial[3 + (k + c) % 4];
    case Values::Random: return std::bit_cast<float>(m.next());
    }
    return 0;
}

// A file of the damage; seeded cases are now and then damaged further byte by byte in
// their records (the header stays sound), cut back to whole records.
inline crafted::Bytes damagedFile(vx::test::Mutator& m, const Damage& d, bool mutate)
{
    std::vector<crafted::Channel> channels;
    for (int c = 0; c < 12; ++c)
        channels.push_back({ "CH" + std::to_string(c + 1), "V", 100.0f, 0.0f });
    crafted::Bytes f = crafted::header(static_cast<std::uint8_t>(m.below(6)), channels);
    for (int k = 0; k < d.records; ++k) {
        std::vector<float> v(12);
        for (int c = 0; c < 12; ++c)
            v[static_cast<std::size_t>(c)] = valueOf(m, d.values, k, c);
        crafted::addRecord(f, wordOf(m, d.times, k, d.records), v);
    }
    if (mutate) {
        crafted::Bytes records(f.begin() + 512, f.end());
        m.mutate(records);
        records.resize(std::max<std::size_t>(records.size() / 64, 1) * 64);
        f.resize(512);
        f.insert(f.end(), records.begin(), records.end());
    }
    return f;
}

} // namespace damaged
