// Main-window grids holding recorders for the overview tests: one row per recorder with the
// texts the link writes (meter number, model code times ten, link state, status words,
// present values).
#pragma once

#include "monitor/link/protocol/MainGrids.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vx::monitor::test {

struct FixtureRecorder {
    int meter = 1;
    QString model;            // sprdStatus column 3: "0", "10", "20", "40" or "" (never answered)
    QString link;             // sprdMon column 1: "OK", "NG" or ""
    unsigned bo1_6 = 0;       // error bits of channels 1-6
    unsigned bo7_12 = 0;      // error bits of channels 7-12
    unsigned alarm1_4 = 0;
    unsigned alarm5_8 = 0;
    unsigned alarm9_12 = 0;
    unsigned di = 0;          // SD_DI_STATUS
    unsigned relay = 0;       // RELAY_STATUS
};

// A recorder of the fixture with its meter number, model code text and link state.
inline FixtureRecorder rec(int meter, const char* model, const char* link)
{
    FixtureRecorder r;
    r.meter = meter;
    r.model = QString::fromLatin1(model);
    r.link = QString::fromLatin1(link);
    return r;
}

// Present value text of channel c of the fixture row r: distinct per row and channel.
inline QString fixturePv(int row, int channel) { return QStringLiteral("%1.%2").arg(row * 100 + channel).arg(channel % 10); }

inline void fillMainGrids(MainGrids& grids, const std::vector<FixtureRecorder>& recorders)
{
    std::vector<std::int32_t> meters;
    for (const auto& r : recorders)
        meters.push_back(r.meter);
    grids.setMeterRows(meters);
    int row = 0;
    for (const auto& r : recorders) {
        ++row;
        grids.sprdStatus.setText(row, StatusCol::ModelCode, r.model);
        grids.sprdStatus.setText(row, StatusCol::Sts, r.link);
        grids.sprdMon.setText(row, MonCol::LinkState, r.link);
        grids.sprdMon.setText(row, MonCol::ModelCode, r.model);
        grids.sprdMon.setText(row, MonCol::BoStatus1_6, QString::number(r.bo1_6));
        grids.sprdMon.setText(row, MonCol::BoStatus7_12, QString::number(r.bo7_12));
        grids.sprdMon.setText(row, MonCol::AlarmStatus1_4, QString::number(r.alarm1_4));
        grids.sprdMon.setText(row, MonCol::AlarmStatus5_8, QString::number(r.alarm5_8));
        grids.sprdMon.setText(row, MonCol::AlarmStatus9_12, QString::number(r.alarm9_12));
        grids.sprdMon.setText(row, MonCol::SdDiStatus, QString::number(r.di));
        grids.sprdMon.setText(row, MonCol::RelayStatus, QString::number(r.relay));
        for (int c = 1; c <= 12; ++c)
            grids.sprdMon.setText(row, MonCol::pv(c), fixturePv(row, c));
    }
}

} // namespace vx::monitor::test
