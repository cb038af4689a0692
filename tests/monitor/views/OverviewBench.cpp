// One refresh of each overview with 99 recorders listed (models 0, 1, 2, 4 in turn, every
// seventh not answering), the grid shown in a view as in the window: with an unchanged line,
// and with every value, alarm, input and relay word new since the last tick.
#include "OverviewFixture.h"

#include "monitor/views/OverviewGrids.h"
#include "platform/grid/GridView.h"
#include "tests/support/BenchSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace vx::monitor;
using namespace vx::monitor::test;

namespace {

std::vector<FixtureRecorder> line99()
{
    static const char* const models[] = {"0", "10", "20", "40"};
    std::vector<FixtureRecorder> line;
    for (int m = 1; m <= 99; ++m) {
        FixtureRecorder r;
        r.meter = m;
        r.model = QString::fromLatin1(models[m % 4]);
        r.link = QString::fromLatin1(m % 7 ? "OK" : "NG");
        r.alarm1_4 = 0x1111u * unsigned(m % 3);
        r.di = unsigned(m) & 0x3F;
        r.relay = unsigned(m * 5) & 0xFFF;
        line.push_back(r);
    }
    return line;
}

// What a full pass of the monitoring cycle changes: every value and status word of every row.
void newPass(MainGrids& main, int pass)
{
    const int n = main.sprdMon.rowCount();
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= 12; ++c)
            main.sprdMon.setText(r, MonCol::pv(c), QString::number(r + c + pass * 0.1, 'f', 1));
        main.sprdMon.setText(r, MonCol::AlarmStatus1_4, QString::number((r + pass) & 0xFFFF));
        main.sprdMon.setText(r, MonCol::AlarmStatus5_8, QString::number((r * 3 + pass) & 0xFFFF));
        main.sprdMon.setText(r, MonCol::AlarmStatus9_12, QString::number((r * 7 + pass) & 0xFFFF));
        main.sprdMon.setText(r, MonCol::SdDiStatus, QString::number((r + pass) & 0x3F));
        main.sprdMon.setText(r, MonCol::RelayStatus, QString::number((r + 2 * pass) & 0xFFF));
    }
}

template <typename Overview>
void refresh(benchmark::State& state, bool changing)
{
    vx::test::benchApp("bench_overviews");
    MainGrids main;
    fillMainGrids(main, line99());
    vx::Grid grid;
    Overview overview(grid);
    if constexpr (std::is_same_v<Overview, MultiOverview>)
        overview.load(main);
    else
        overview.load();
    vx::GridView view(&grid);
    view.resize(1001, 657);
    view.show();
    overview.refresh(main);
    QCoreApplication::processEvents();
    int pass = 0;
    long long cells = 0;
    for (auto _ : state) {
        if (changing) {
            state.PauseTiming();
            newPass(main, ++pass);
            state.ResumeTiming();
        }
        cells += overview.refresh(main);
        state.PauseTiming();
        QCoreApplication::processEvents();   // the view repaints between ticks
        state.ResumeTiming();
    }
    state.counters["cells_set_per_refresh"] = double(cells) / double(state.iterations());
}

void BM_MultiRefresh_99_Unchanged(benchmark::State& s) { refresh<MultiOverview>(s, false); }
void BM_MultiRefresh_99_AllNew(benchmark::State& s) { refresh<MultiOverview>(s, true); }
void BM_PvRefresh_99_Unchanged(benchmark::State& s) { refresh<PvOverview>(s, false); }
void BM_PvRefresh_99_AllNew(benchmark::State& s) { refresh<PvOverview>(s, true); }

} // namespace

BENCHMARK(BM_MultiRefresh_99_Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiRefresh_99_AllNew)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PvRefresh_99_Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PvRefresh_99_AllNew)->Unit(benchmark::kMicrosecond);
