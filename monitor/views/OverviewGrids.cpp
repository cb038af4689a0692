#include "monitor/views/OverviewGrids.h"

#include "monitor/link/protocol/DecodeReply.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <climits>

namespace vx::monitor {

namespace {

constexpr int kDesignRows = 500;

// Whole value of a status word; bit b of it.
std::int64_t word(const vx::Grid& g, int row, int column) { return vx::wholeValue(g.text(row, column)); }
bool bit(std::int64_t w, int b) { return (w & (std::int64_t(1) << b)) != 0; }

// A cell is written only when what it shows changes: a refresh of an unchanged line then
// touches nothing the view has to repaint.
int putText(vx::Grid& g, int row, int column, const QString& text)
{
    if (g.text(row, column) == text)
        return 0;
    g.setText(row, column, text);
    return 1;
}

int putBack(vx::Grid& g, int row, int column, vx::Grid::Color color)
{
    if (g.backColor(row, column) == color)
        return 0;
    g.setBackColor(row, column, color);
    return 1;
}

// A cell of a channel, input, relay or alarm the row's recorder lacks: black. The value texts
// are written into every channel, so its text colour is set at the cell's own level too, black
// as well: a text colour given as closely as the back colour is kept, and the text stays unseen
// instead of taking the colour that would read on black.
int putLacking(vx::Grid& g, int row, int column)
{
    g.setForeColor(row, column, kOverviewBlack);
    return putBack(g, row, column, kOverviewBlack);
}

void putLackingRange(vx::Grid& g, int row, int firstColumn, int lastColumn)
{
    for (int c = firstColumn; c <= lastColumn; ++c)
        putLacking(g, row, c);
}

void hideRange(vx::Grid& g, int firstColumn, int lastColumn, bool hidden)
{
    for (int c = firstColumn; c <= lastColumn; ++c)
        g.setColumnHidden(c, hidden);
}

// Value text of channel c of a monitor row: the dashes when either error bit is set,
// otherwise the monitor grid's text as it stands.
QString valueText(const vx::Grid& mon, int row, int channel, std::int64_t bo1_6, std::int64_t bo7_12)
{
    if (channelErrorCode(bo1_6, bo7_12, channel) > 0)
        return QString::fromLatin1(kInvalidPvText);
    return mon.text(row, MonCol::pv(channel));
}

int rowModelCode(const MainGrids& main, int row)
{
    return overviewModelCode(main.sprdStatus.text(row, StatusCol::ModelCode));
}

} // namespace

int overviewModelCode(const QString& modelTimesTenText)
{
    return int(std::clamp<std::int64_t>(vx::wholeValue(modelTimesTenText) / 10, INT32_MIN, INT32_MAX));
}

OverviewCounts overviewCounts(int modelCode)
{
    OverviewCounts counts;
    counts.channels = channelCountOfModel(modelCode);
    counts.inputs = std::min(counts.channels, 6);
    // Four alarm bits per channel, sixteen per word.
    for (int w = 0; w < 3; ++w)
        counts.alarmBits[w] = std::clamp(4 * (counts.channels - 4 * w), 0, 16);
    return counts;
}

int channelErrorCode(std::int64_t boStatus1_6, std::int64_t boStatus7_12, int channel)
{
    if (channel < 1 || channel > 12)
        return 0;
    const std::int64_t w = channel <= 6 ? boStatus1_6 : boStatus7_12;
    const int i = (channel - 1) % 6;
    return (bit(w, 2 * i) ? 1 : 0) + (bit(w, 2 * i + 1) ? 2 : 0);
}

QSize overviewGridSizeTwips(int clientWidthTwips, int clientHeightTwips)
{
    const int rightMargin = kOverviewClientWidth - kOverviewGridLeft - kOverviewGridWidth;
    const int bottomMargin = kOverviewClientHeight - kOverviewGridTop - kOverviewGridHeight;
    return QSize(std::max(0, clientWidthTwips - kOverviewGridLeft - rightMargin),
                 std::max(0, clientHeightTwips - kOverviewGridTop - bottomMargin));
}

// ---- Multi-recorder overview ----------------------------------------------------------------

MultiOverview::MultiOverview(vx::Grid& grid)
    : grid_(grid)
{
    vx::Grid& g = grid_;
    g.setHeaderRowCount(3);
    g.setHeaderColumnCount(1);
    g.setColumnCount(MultiCol::Count);
    g.setRowCount(kDesignRows);
    g.setEditable(false);
    g.setColumnWidth(MultiCol::Meter, 5);
    g.setColumnWidth(MultiCol::Comm, 5.62);
    for (int c = MultiCol::di(1); c <= MultiCol::Count; ++c)
        g.setColumnWidth(c, 3);

    g.setText(kHeaderRow1, MultiCol::Comm, QStringLiteral("COMM"));
    g.setText(kHeaderRow1, MultiCol::pv(1), QStringLiteral("PV"));
    g.setText(kHeaderRow1, MultiCol::di(1), QStringLiteral("DI"));
    g.setText(kHeaderRow1, MultiCol::relay(1), QStringLiteral("RELAY"));
    g.setText(kHeaderRow1, MultiCol::alarm(1, 1), QStringLiteral("ALARM"));
    for (int j = 1; j <= 12; ++j) {
        const QString n = QString::number(j);
        g.setText(kHeaderRow2, MultiCol::pv(j), n);
        g.setText(kHeaderRow2, MultiCol::di(j), n);
        g.setText(kHeaderRow2, MultiCol::relay(j), n);
        g.setText(kHeaderRow2, MultiCol::alarm(j, 1), QStringLiteral("CH.%1").arg(j, 2, 10, QLatin1Char('0')));
        for (int a = 1; a <= 4; ++a)
            g.setText(kHeaderRow3, MultiCol::alarm(j, a), QString::number(a));
    }
}

void MultiOverview::load(const MainGrids& main)
{
    vx::Grid& g = grid_;
    g.beginUpdate();
    g.setText(kHeaderRow1, MultiCol::Meter, QStringLiteral("Meter"));
    // "Meter" fills the corner, which spans every header row by itself; the corner takes no
    // join of its own.
    g.addSpan(kHeaderRow1, MultiCol::Comm, 3, 1);
    for (int group = 0; group < 3; ++group) {
        const int first = 12 * group + 2;
        g.addSpan(kHeaderRow1, first, 1, 12);
        for (int j = 0; j < 12; ++j)
            g.addSpan(kHeaderRow2, first + j, 2, 1);
    }
    g.addSpan(kHeaderRow1, MultiCol::alarm(1, 1), 1, 48);
    for (int k = 0; k < 12; ++k)
        g.addSpan(kHeaderRow2, MultiCol::alarm(k + 1, 1), 1, 4);

    hideRange(g, MultiCol::di(7), MultiCol::di(12), true);

    const int n = main.sprdMon.rowCount();
    int largest = 0;
    for (int r = 1; r <= n; ++r) {
        const OverviewCounts counts = overviewCounts(rowModelCode(main, r));
        const int N = counts.channels;
        putLackingRange(g, r, MultiCol::di(counts.inputs + 1), MultiCol::di(6));
        putLackingRange(g, r, MultiCol::pv(N + 1), MultiCol::pv(12));
        putLackingRange(g, r, MultiCol::relay(N + 1), MultiCol::relay(12));
        putLackingRange(g, r, MultiCol::alarm(N + 1, 1), MultiCol::Count);
        largest = std::max(largest, N);
    }
    // Inputs 3-6 follow the largest recorder; with no recorder laid out they stay as they are.
    if (largest > 0)
        for (int d = 3; d <= 6; ++d)
            g.setColumnHidden(MultiCol::di(d), d > std::min(largest, 6));
    hideRange(g, MultiCol::pv(largest + 1), MultiCol::pv(12), true);
    hideRange(g, MultiCol::relay(largest + 1), MultiCol::relay(12), true);
    hideRange(g, MultiCol::alarm(largest + 1, 1), MultiCol::Count, true);
    g.endUpdate();
}

int MultiOverview::refresh(const MainGrids& main)
{
    vx::Grid& g = grid_;
    const vx::Grid& mon = main.sprdMon;
    const vx::Grid& status = main.sprdStatus;
    int changed = 0;
    g.beginUpdate();
    const int n = mon.rowCount();
    g.setRowCount(n);
    for (int r = 1; r <= n; ++r) {
        const OverviewCounts counts = overviewCounts(rowModelCode(main, r));

        changed += putText(g, r, MultiCol::Meter, status.text(r, StatusCol::Meter));
        const QString link = mon.text(r, MonCol::LinkState);
        changed += putText(g, r, MultiCol::Comm, link);
        changed += putBack(g, r, MultiCol::Comm, link == QLatin1String("OK") ? kOverviewGreen : kOverviewRed);

        const std::int64_t bo1_6 = word(mon, r, MonCol::BoStatus1_6);
        const std::int64_t bo7_12 = word(mon, r, MonCol::BoStatus7_12);
        for (int c = 1; c <= 12; ++c)
            changed += putText(g, r, MultiCol::pv(c), valueText(mon, r, c, bo1_6, bo7_12));

        // Alarm words of channels 9-12, 5-8 and 1-4, sixteen bits each.
        const int wordColumns[3] = {MonCol::AlarmStatus1_4, MonCol::AlarmStatus5_8, MonCol::AlarmStatus9_12};
        for (int w = 2; w >= 0; --w) {
            const std::int64_t alarms = word(mon, r, wordColumns[w]);
            for (int b = 0; b < counts.alarmBits[w]; ++b)
                changed += putBack(g, r, MultiCol::alarm(1, 1) + 16 * w + b,
                                   bit(alarms, b) ? kOverviewRed : kOverviewWhite);
        }
        const std::int64_t inputs = word(mon, r, MonCol::SdDiStatus);
        for (int d = 0; d < counts.inputs; ++d)
            changed += putBack(g, r, MultiCol::di(d + 1), bit(inputs, d) ? kOverviewGreen : kOverviewWhite);
        const std::int64_t relays = word(mon, r, MonCol::RelayStatus);
        for (int k = 0; k < counts.channels; ++k)
            changed += putBack(g, r, MultiCol::relay(k + 1), bit(relays, k) ? kOverviewGreen : kOverviewWhite);
    }
    g.endUpdate();
    return changed;
}

// ---- PV overview ----------------------------------------------------------------------------

PvOverview::PvOverview(vx::Grid& grid)
    : grid_(grid)
{
    vx::Grid& g = grid_;
    g.setHeaderRowCount(2);
    g.setHeaderColumnCount(1);
    g.setColumnCount(PvCol::Count);
    g.setRowCount(kDesignRows);
    g.setEditable(false);
    g.setColumnWidth(PvCol::Meter, 11);
    g.setColumnWidth(PvCol::Comm, 12);
    g.setColumnWidth(PvCol::pv(1), 18.76);
    for (int c = 2; c <= 12; ++c)
        g.setColumnWidth(PvCol::pv(c), 18.75);
    g.setText(kHeaderRow1, PvCol::Comm, QStringLiteral("COMM"));
    g.setText(kHeaderRow1, PvCol::pv(1), QStringLiteral("PV"));
    for (int c = 1; c <= 12; ++c)
        g.setText(kHeaderRow2, PvCol::pv(c), QString::number(c));
}

void PvOverview::load()
{
    vx::Grid& g = grid_;
    g.beginUpdate();
    g.setOddEvenRowColors(kOverviewShading, kOverviewBlack, kOverviewWhite, kOverviewBlack);
    g.setText(kHeaderRow1, PvCol::Meter, QStringLiteral("Meter"));
    g.addSpan(kHeaderRow1, PvCol::Comm, 2, 1);
    g.addSpan(kHeaderRow1, PvCol::pv(1), 1, 12);
    hideRange(g, PvCol::pv(7), PvCol::pv(12), true);
    g.endUpdate();
}

int PvOverview::refresh(const MainGrids& main)
{
    vx::Grid& g = grid_;
    const vx::Grid& mon = main.sprdMon;
    const vx::Grid& status = main.sprdStatus;
    int changed = 0;
    g.beginUpdate();

    // Layout from the models present now: value cells of channels 3-12 white where the row's
    // recorder has the channel, black where it has not (channels 1 and 2 keep the shading).
    int n = mon.rowCount();
    int largest = 0;
    for (int r = 1; r <= n; ++r) {
        const int N = overviewCounts(rowModelCode(main, r)).channels;
        for (int c = 3; c <= 12; ++c)
            changed += c <= N ? putBack(g, r, PvCol::pv(c), kOverviewWhite) : putLacking(g, r, PvCol::pv(c));
        largest = std::max(largest, N);
    }
    // The value columns of the largest recorder are shown; with none laid out they stay.
    if (largest > 0)
        for (int c = 3; c <= 12; ++c)
            g.setColumnHidden(PvCol::pv(c), c > largest);

    n = mon.rowCount();
    g.setRowCount(n);
    for (int r = 1; r <= n; ++r) {
        changed += putText(g, r, PvCol::Meter, status.text(r, StatusCol::Meter));
        const bool answering = mon.text(r, MonCol::LinkState) == QLatin1String("OK");
        changed += putText(g, r, PvCol::Comm, QString::fromLatin1(answering ? kPvAnswering : kPvNotAnswering));
        const std::int64_t bo1_6 = word(mon, r, MonCol::BoStatus1_6);
        const std::int64_t bo7_12 = word(mon, r, MonCol::BoStatus7_12);
        for (int c = 1; c <= 12; ++c)
            changed += putText(g, r, PvCol::pv(c), valueText(mon, r, c, bo1_6, bo7_12));
    }
    g.endUpdate();
    return changed;
}

} // namespace vx::monitor
