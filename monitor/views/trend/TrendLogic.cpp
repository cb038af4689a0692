/*
 * Works out where trend samples fall on a scrolling surface and drives a TrendCanvas to draw them.
 * kMembers gives the geometry for each channel count. TrendLogic stores samples in the shared
 * Globals buffer, one row of kTrendSamples per channel. open resets the state for each opening.
 * Each addTrendPoint tick then stores samples, draws segments and alarm marks, and scrolls. At
 * every kTrendDivision boundary it rotates the time labels, drops the oldest division when the
 * buffer is full, and calls redrawTrend, which rebuilds traces and saved marks from the buffer.
 */
#include "monitor/views/trend/TrendLogic.h"


#include <algorithm>
#include <cmath>

namespace vx::monitor {

namespace {

constexpr TrendMember kMembers[] = {
    // channels, step, full, kept, right column, grid X0, division, viewport width
    { 2, 19, 840, 720, 701, 1935, 2280, 13335 },
    { 4, 17, 840, 720, 685, 1455, 2040, 11775 },
    { 6, 15, 840, 720, 665, 975, 1800, 10575 },
    { 12, 15, 720, 600, 617, 255, 1800, 10575 },
};

// The buffer is row by row per channel: channel 2, index 5 lands at 2 * kTrendSamples + 5.
std::size_t bufferIndex(int channel, int index)
{
    return std::size_t(channel) * kTrendSamples + std::size_t(index);
}

} // namespace

const TrendMember* trendMemberFor(int channels)
{
    for (const TrendMember& m : kMembers)
        if (m.channels == channels)
            return &m;
    return nullptr;
}

std::int32_t trendY(double value, double max, double min, int height)
{
    const double h = height;
    // Example: value 25 on a 0 to 100 scale with h 7215 gives 7215 - 0.25 * 7215 = 5411.25, which
    // rounds to 5411. Equal max and min give NaN or an infinity, which the next steps send to 5H
    // or to a clamp edge.
    double y = h - (value - min) / (max - min) * h;
    // The NaN test must come before std::clamp, which does not change a NaN.
    if (std::isnan(y))
        y = 5 * h;
    y = std::clamp(y, -4 * h, 5 * h);
    // Nearest whole number, halves to even (the default rounding of the floating-point unit).
    return std::int32_t(std::nearbyint(y));
}

TrendLogic::TrendLogic(const TrendMember& member, Globals& g)
    : mMember(member)
    , mG(g)
{
    // The buffer is sized for kMaxChannels whatever the member, so every member shares one layout.
    // Resizing only grows it, keeping stored samples.
    const std::size_t size = std::size_t(kMaxChannels) * kTrendSamples;
    if (mG.gTrendBuf.size() < size)
        mG.gTrendBuf.resize(size, 0.0f);
}

float TrendLogic::sample(int channel, int index) const { return mG.gTrendBuf[bufferIndex(channel, index)]; }

void TrendLogic::setSample(int channel, int index, float value) { mG.gTrendBuf[bufferIndex(channel, index)] = value; }

void TrendLogic::open(bool markAlarms)
{
    mMarkAlarms = markAlarms;
    sprdQue.clear();
    for (int ch = 0; ch < mMember.channels; ++ch) {
        mG.gChTrendOn[ch] = true;
        for (int a = 0; a < kAlarmsPerChannel; ++a)
            mAlarmMarked[ch][a] = mG.gAlarmLogged[ch][a] ? 1 : 0;
    }
    mRightCol = mMember.rightCol;
    // An index of 0 means an empty buffer, for which redrawTrend draws nothing.
    mG.gTrendIdx = 0;
    lblGTime.fill(QString());
    // Every opening starts with the surface at the left of its viewport, black.
    mSurfaceLeft = 0;
    mBackCode = 0;
}

void TrendLogic::addTrendPoint(const TrendTick& tick, TrendCanvas& canvas)
{
    const int step = mMember.step;
    const int h = kTrendSurfaceHeight;

    // 1. Background.
    if (tick.backCode != mBackCode) {
        // A positive code means a white background. Because mBackCode starts at 0, a first tick
        // with code 0 changes nothing.
        canvas.setBackground(tick.backCode > 0);
        mBackCode = tick.backCode;
        redrawTrend(tick.channels, canvas);
    }

    // 3. One sample per channel.
    const std::int32_t idx = mG.gTrendIdx;
    for (int ch = 0; ch < mMember.channels; ++ch) {
        const TrendChannel& c = tick.channels[ch];
        // A channel in error stores kTrendInvalid, which redrawTrend skips.
        mCurVal[ch] = c.error ? double(kTrendInvalid) : tick.value[ch];
        setSample(ch, idx, float(mCurVal[ch]));

        // Example for the 2-channel member (rightCol 701, step 19) at index 5: xPrev = 706 * 19 =
        // 13414 and xNew = 13433. Each tick's scroll left by one step keeps the newest point at
        // the same place in the viewport.
        const int m = idx % kTrendDivision;
        const int xPrev = (mRightCol + m) * step;
        const int xNew = xPrev + step;

        // A scale without range places nothing; its alarm marks go to the top edge, where a
        // redraw puts its trace.
        const bool ranged = c.max != c.min;
        int yPrev = 0;
        int yNew = 0;
        if (ranged) {
            yPrev = trendY(mPrevVal[ch], c.max, c.min, h);
            yNew = trendY(mCurVal[ch], c.max, c.min, h);
            canvas.moveMarker(ch, yNew);
        }
        // Index 0 has no earlier sample in this opening, so no segment is drawn.
        if (mG.gChTrendOn[ch] && idx != 0 && ranged)
            canvas.line(xPrev, yPrev, xNew, yNew, c.colour);

        detectAlarms(ch, xNew, yNew, c.colour, canvas);
        mPrevVal[ch] = mCurVal[ch];
    }

    // 4. Division boundary (the first sample included).
    if (idx % kTrendDivision == 0) {
        std::rotate(lblGTime.begin(), lblGTime.begin() + 1, lblGTime.end());
        lblGTime.back() = tick.clock;
        canvas.setTimeLabels(lblGTime);
        // The vertical grid lines stay where the layout put them, on the surface.
        mSurfaceLeft = 0;
        canvas.setSurfaceLeft(mSurfaceLeft);
        // For the 2-channel member (full 840, kept 720), samples 120 to 840 (721 values, including
        // the one just stored) move to 0 to 720. The index becomes 720, and the marks move back
        // 120.
        if (idx == mMember.fullCount) {
            for (int ch = 0; ch < mMember.channels; ++ch) {
                float* row = mG.gTrendBuf.data() + bufferIndex(ch, 0);
                std::copy(row + kTrendDivision, row + kTrendDivision + mMember.keptCount + 1, row);
            }
            mG.gTrendIdx = mMember.keptCount;
            shiftAlarmMarks(kTrendDivision);
        }
        redrawTrend(tick.channels, canvas);
    }

    // 5. Scroll, 6. count.
    mSurfaceLeft -= step;
    canvas.setSurfaceLeft(mSurfaceLeft);
    ++mG.gTrendIdx;
}

void TrendLogic::redrawTrend(const TrendChannels& channels, TrendCanvas& canvas)
{
    const std::int32_t count = mG.gTrendIdx;
    if (count == 0)
        return;
    canvas.clear();
    const int step = mMember.step;
    // Example: count 250 gives 250 / 120 = 2, so base is 701 - 240 = 461 and sample i sits at x
    // (461 + i) * step.
    const int base = mRightCol - (count / kTrendDivision) * kTrendDivision;
    for (int ch = 0; ch < mMember.channels; ++ch) {
        const TrendChannel& c = channels[ch];
        if (c.error || !mG.gChTrendOn[ch])
            continue;
        const bool ranged = c.max != c.min;
        const float* row = mG.gTrendBuf.data() + bufferIndex(ch, 0);
        // A scale without range puts its trace on the top edge, y 0.
        auto yOf = [&](float v) { return ranged ? trendY(v, c.max, c.min) : 0; };
        // yb carries the y of the previous right-hand point, so each value is converted only once.
        int yb = yOf(row[0]);
        for (int i = 0; i <= count - 2; ++i) {
            const float a = row[i];
            const float b = row[i + 1];
            const int ya = yb;
            yb = yOf(b);
            // A segment touching an error sample is left out, leaving a gap in the trace.
            if (a == kTrendInvalid || b == kTrendInvalid)
                continue;
            const int xa = (base + i) * step;
            canvas.line(xa, ya, xa + step, yb, c.colour);
        }
    }
    redrawAlarmMarks(canvas);
}

void TrendLogic::detectAlarms(int ch, int x, int y, std::uint32_t colour, TrendCanvas& canvas)
{
    for (int a = 0; a < kAlarmsPerChannel; ++a) {
        const std::uint8_t now = mG.gAlarmNow[ch][a] ? 1 : 0;
        const std::uint8_t marked = mAlarmMarked[ch][a];
        // A rising edge gives an on mark and a falling edge an off mark. Storing the new state
        // means each change is marked exactly once.
        if (marked == 0 && now > 0) {
            drawAlarmOnMark(canvas, a + 1, x, y, colour);
            // The mark is listed even when drawing is switched off, so it keeps its sample and y
            // for later redraws.
            addAlarmMark({ mG.gTrendIdx, y, a + 1, colour, true, ch + 1 });
            mAlarmMarked[ch][a] = now;
        } else if (marked >= 1 && now == 0) {
            drawAlarmOffMark(canvas, a + 1, x, y, colour);
            addAlarmMark({ mG.gTrendIdx, y, a + 1, colour, false, ch + 1 });
            mAlarmMarked[ch][a] = now;
        }
    }
}

void TrendLogic::drawAlarmOnMark(TrendCanvas& canvas, int alarmNo, int x, int y, std::uint32_t colour) const
{
    if (!mMarkAlarms)
        return;
    // An on mark is a 300-twip line ending at the sample, a 75-twip slant from the upper left, and
    // the alarm number above; the off mark mirrors it to the right.
    canvas.line(x - 300, y, x, y, colour);
    canvas.line(x - 75, y - 75, x, y, colour);
    canvas.text(x - 250, y - 200, QString::number(alarmNo), colour);
}

void TrendLogic::drawAlarmOffMark(TrendCanvas& canvas, int alarmNo, int x, int y, std::uint32_t colour) const
{
    if (!mMarkAlarms)
        return;
    canvas.line(x, y, x + 300, y, colour);
    canvas.line(x, y, x + 75, y - 75, colour);
    canvas.text(x + 175, y - 200, QString::number(alarmNo), colour);
}

void TrendLogic::shiftAlarmMarks(int count)
{
    std::vector<AlarmMark> kept;
    kept.reserve(sprdQue.size());
    for (AlarmMark m : sprdQue) {
        m.sample -= count;
        // Marks that would move before index 0 belonged to the dropped division and are discarded.
        if (m.sample >= 0)
            kept.push_back(m);
    }
    sprdQue = std::move(kept);
}

void TrendLogic::redrawAlarmMarks(TrendCanvas& canvas)
{
    const int base = mRightCol - (mG.gTrendIdx / kTrendDivision) * kTrendDivision;
    for (const AlarmMark& m : sprdQue) {
        // Marks are skipped for channel numbers outside 1 to kMaxChannels or for channels whose
        // trace is off.
        if (m.channel < 1 || m.channel > kMaxChannels || !mG.gChTrendOn[m.channel - 1])
            continue;
        // This uses the same base as redrawTrend, so each mark lines up with its trace sample.
        const int x = (base + m.sample) * mMember.step;
        if (m.on)
            drawAlarmOnMark(canvas, m.alarmNo, x, m.y, m.colour);
        else
            drawAlarmOffMark(canvas, m.alarmNo, x, m.y, m.colour);
    }
}

} // namespace vx::monitor
