// Filling a data list page of 86,400 rows (the target is well under 200 ms), and the same
// with every cell text of the page worked out once, as printing or a full scroll would.
// Run from a Release build: bench_viewer_dialogs
#include "viewer/app/DataListDlg.h"
#include "viewer/engine/ViewProcess.h"
#include "tests/support/BenchSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace vx::viewer;
namespace fs = std::filesystem;

namespace {

// Writes w most significant byte first into p[0..3], so 0x01020304 becomes 01 02 03 04; p must
// have four writable bytes.
void putBE32(std::uint8_t* p, std::uint32_t w)
{
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

// One day of 1-second records from 2025/01/01 00:00:00.
fs::path dayFile()
{
    // The lambda runs once, on the first call, so every benchmark in the process reads the same
    // file; later calls only return the path.
    static const fs::path path = [] {
        const fs::path p = fs::temp_directory_path() / "vx-datalist-bench.vxg";
        vx::test::removeWhenDone(p);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        std::vector<std::uint8_t> header(512, 0);
        const char sig[] = "VX300 LOG DATA";
        // The signature fills the first 14 header bytes; its terminating zero is not copied, and
        // the other header bytes stay zero except byte 16.
        std::copy(sig, sig + 14, header.begin());
        header[16] = 2;
        out.write(reinterpret_cast<const char*>(header.data()), 512);
        std::vector<std::uint8_t> rec(64, 0);
        for (std::uint32_t k = 0; k < 86400; ++k) {
            // The low 17 bits carry the time of day: seconds from bit 0, minutes from bit 6, hours
            // from bit 12; k = 3661 gives 1 | 1 << 6 | 1 << 12 = 4161. The bits above 16 are the
            // same in every record.
            const std::uint32_t w = (k % 60) | (k / 60 % 60) << 6 | (k / 3600) << 12 | 1u << 17 | 1u << 22 | 25u << 26;
            putBE32(rec.data(), w);
            // Twelve channel values follow the word as big-endian float bits at 4 + 4c, filling
            // bytes 4..51; bytes 52..63 stay zero. For k = 1234 channel 3 holds 20 + 23.4 + 3 =
            // 46.4.
            for (int c = 0; c < 12; ++c)
                putBE32(rec.data() + 4 + 4 * c, std::bit_cast<std::uint32_t>(20.0f + float(k % 1000) / 10.0f + float(c)));
            // 86,400 records of 64 bytes follow the 512-byte header: 5,530,112 bytes in all.
            out.write(reinterpret_cast<const char*>(rec.data()), 64);
        }
        return p;
    }();
    return path;
}

// The preview's settings file the dialog writes.
fs::path previewSettings()
{
    // Only the path is fixed and its removal registered; the file itself is written by the dialog.
    static const fs::path p = [] {
        const fs::path s = fs::temp_directory_path() / "vx-bench-preview.cfg";
        vx::test::removeWhenDone(s);
        return s;
    }();
    return p;
}

struct Fixture {
    mdlViewProcess view;
    std::unique_ptr<CDataListDlg> dlg;
    // The dialog is created after the file is open; OnTimer fills the first page before any
    // timing, and the page field is set to 1 so every page move refills that same page.
    Fixture()
    {
        vx::test::benchApp("bench_viewer_dialogs");
        view.OpenDataFile(dayFile().string());
        dlg = std::make_unique<CDataListDlg>(view, nullptr, previewSettings().string().c_str());
        dlg->OnTimer();
        dlg->pageEdit()->setText(QStringLiteral("1"));
    }
};

void BM_DataListPageFill(benchmark::State& state)
{
    Fixture f;
    // Each iteration is one page refill plus the event processing that hands the rows to the view.
    for (auto _ : state) {
        f.dlg->OnBnClickedPageMove();
        QApplication::processEvents(); // the view takes the new rows
        benchmark::DoNotOptimize(f.dlg->grid().rowCount());
    }
    // The row count after the last iteration, to show that the whole day landed on the page.
    state.counters["rows"] = f.dlg->grid().rowCount();
}
BENCHMARK(BM_DataListPageFill)->Unit(benchmark::kMillisecond);

void BM_DataListPageFillAndAllTexts(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.dlg->OnBnClickedPageMove();
        QApplication::processEvents();
        const vx::Grid& g = f.dlg->grid();
        qsizetype chars = 0;
        // Rows are numbered from 1 and columns run 0..kColumns inclusive; summing the text lengths
        // makes every cell text be built.
        for (int r = 1; r <= g.rowCount(); ++r)
            for (int c = 0; c <= CDataListDlg::kColumns; ++c)
                chars += g.text(r, c).size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_DataListPageFillAndAllTexts)->Unit(benchmark::kMillisecond);

} // namespace
