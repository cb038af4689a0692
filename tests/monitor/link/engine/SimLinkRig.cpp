#include "SimLinkRig.h"

#include "tests/support/Wait.h"

#include <gtest/gtest.h>

namespace vx::monitor::test {

std::ostream& operator<<(std::ostream& os, const SentFrame& r)
{
    return os << r.mode << "@" << r.meter();
}

SimLinkRig::SimLinkRig(LinkHost& host, const RecorderLink::Intervals& intervals)
    : link(port, grids, host, g, dir.path())
{
    link.setIntervals(intervals);
    QObject::connect(&link, &RecorderLink::requestSent, &link,
                     [this](int mode, int, const QByteArray& frame) { sent.push_back({ mode, frame }); });
}

void SimLinkRig::setMeters(const std::vector<std::int32_t>& meters)
{
    g.gMeterNo = meters;
    g.gMeterCommOK.assign(meters.size(), false);
    g.gMeterLast = std::int32_t(meters.size()) - 1;
    grids.setMeterRows(g.gMeterNo);
}

void SimLinkRig::open(const QString& device)
{
    ASSERT_TRUE(port.setPortName(device));
    ASSERT_TRUE(port.setSettings(QStringLiteral("38400,N,8,1")));
    ASSERT_TRUE(port.open()) << port.errorText().toStdString();
    link.startScan();
}

void SimLinkRig::selectRow(int row, int ms)
{
    if (row == g.gCurMeter + 1)
        return;
    // A click on the row of a recorder whose last request went unanswered ("NG") selects
    // nothing, as in the window; a simulator held up on a busy machine leaves its row so
    // until its next answer. The click is made once the row shows the recorder answering,
    // with no event between the look and the click.
    ASSERT_TRUE(vx::test::runUntil(
        [&] { return grids.sprdStatus.text(row, StatusCol::Sts) == QLatin1String("OK"); }, ms))
        << "the recorder of row " << row << " does not answer";
    g.gParamReadDone = false;
    link.selectRow(row);
    ASSERT_TRUE(vx::test::runUntil([&] { return g.gParamReadDone && g.gCommMode == CommMode::MonitorParams; }, ms));
}

} // namespace vx::monitor::test
