// A graph object loaded from a data file made byte by byte, with scale texts set as the
// channel state bar would set them, for the drawing tests.
#pragma once

#include "viewer/engine/ViewProcess.h"

#include "Crafted.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace graphtest {

using vx::viewer::mdlViewProcess;

inline void setScale(mdlViewProcess& g, int channel, const std::string& max, const std::string& min)
{
    auto& ch = g.m_channels[channel];
    std::snprintf(ch.szScaleMax, sizeof ch.szScaleMax, "%s", max.c_str());
    std::snprintf(ch.szScaleMin, sizeof ch.szScaleMin, "%s", min.c_str());
}

// Seconds since 2010/01/11 00:00:00 as a packed time word.
inline std::uint32_t wordAt(long long s)
{
    const int day = 11 + static_cast<int>(s / 86400);
    const int r = static_cast<int>(s % 86400);
    return crafted::word(2010, 1, day, r / 3600, r / 60 % 60, r % 60);
}

// A graph loaded from records given as (second, values); every channel scaled max..min.
struct Graph {
    crafted::TempDir dir;
    mdlViewProcess g;

    bool load(const std::vector<std::pair<long long, std::vector<float>>>& records, std::uint8_t model = 2,
              const std::vector<crafted::Channel>& channels = {})
    {
        crafted::Bytes f = crafted::header(model, channels);
        for (const auto& [s, v] : records)
            crafted::addRecord(f, wordAt(s), v);
        crafted::write(dir / "graph.vxg", f);
        if (!g.OpenDataFile((dir / "graph.vxg").string()))
            return false;
        for (int c = 0; c < 12; ++c) {
            setScale(g, c, "100", "0");
            g.m_crChannel[c] = 0xFF0000; // red
            g.m_drawInfo[c].color = 0xFF0000;
        }
        return true;
    }
};

} // namespace graphtest
