/*
 * Holds the widget-free logic of the bar-graph views. A fixed table of four layouts is built once
 * from BarMember defaults and looked up by channel count. A member gives the initial channel
 * state, and each refresh that passes barGuard rewrites that state from the grid row of the
 * selected meter. Each refresh sets scale texts, number formats, alarm marker positions, value
 * texts and bar geometry in twips, which the window then applies.
 */
#include "monitor/views/BarViewLogic.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vx::monitor {

namespace {

// Starts from BarMember's defaults, which are the 12-channel layout. The other counts overwrite
// the layout fields.
BarMember makeMember(int n)
{
    BarMember m;
    m.n = n;
    switch (n) {
    case 2:
        m.boxLeft0 = 2640; m.boxStep = 6480; m.boxWidth = 3615; m.captionPoints = 12;
        m.valueLeft0 = 3720; m.valueTop = 9480; m.valueWidth = 2415; m.unitTop = 9720;
        m.markerLeft0 = 2400;
        m.maxLeft = 240; m.maxWidth = 975; m.midLeft = 360; m.midWidthFirst = 855; m.midWidthOthers = 975;
        m.scalePoints = 12; m.lamps = 2;
        break;
    case 4:
        m.boxLeft0 = 840; m.boxStep = 3600; m.boxWidth = 2775; m.captionPoints = 12;
        m.valueLeft0 = 1200; m.valueTop = 9480; m.valueWidth = 2415; m.unitTop = 9720;
        m.markerLeft0 = 600;
        m.maxLeft = 240; m.maxWidth = 975; m.midLeft = 360; m.midWidthFirst = 855; m.midWidthOthers = 975;
        m.scalePoints = 12; m.lamps = 4;
        break;
    case 6:
        m.boxLeft0 = 360; m.boxStep = 2520; m.boxWidth = 2175; m.captionPoints = 12;
        m.valueLeft0 = 120; m.valueTop = 9480; m.valueWidth = 2415; m.unitTop = 9720;
        m.markerLeft0 = 120;
        m.maxLeft = 240; m.maxWidth = 975; m.midLeft = 360; m.midWidthFirst = 855; m.midWidthOthers = 975;
        m.scalePoints = 12; m.lamps = 6;
        break;
    default: // 12: the defaults of BarMember
        break;
    }
    return m;
}

// Built once. barMember returns pointers into this table, so they stay valid for the whole run.
const BarMember kMembers[] = {makeMember(2), makeMember(4), makeMember(6), makeMember(12)};

// Colours repeat every six channels, so channel 7 (k = 6) gets the first colour.
constexpr Bgr kDesignColours[6] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x0080FF};

} // namespace

// Linear search by channel count. Any other count gives nullptr.
const BarMember* barMember(int channels)
{
    for (const BarMember& m : kMembers)
        if (m.n == channels)
            return &m;
    return nullptr;
}

std::array<double, 9> barTicks(double boxHeight)
{
    std::array<double, 9> t {};
    for (int i = 0; i < 9; ++i)
        t[std::size_t(i)] = double(float(boxHeight / 10.0 * (i + 1))); // kept as a single-precision twip value
    return t;
}

BarViewState barInitialState(const BarMember& member)
{
    BarViewState s;
    s.ch.resize(std::size_t(member.n));
    for (int k = 0; k < member.n; ++k) {
        BarChannel& c = s.ch[std::size_t(k)];
        c.barColour = kDesignColours[k % 6];
        // Alarm markers start at the box's top edge until a refresh places them.
        for (int a = 0; a < 4; ++a)
            c.markerTop[std::size_t(a)] = kBarBoxTop;
        if (k == 3 && (member.n == 4 || member.n == 6)) {
            c.maxText = QStringLiteral("20.0");
            c.midText = QStringLiteral("1370.0");
            c.minText = QStringLiteral("0.0");
        }
    }
    return s;
}

bool barGuard(const Globals& g)
{
    // A negative index, or one past the end of the meter list, fails before the list is indexed.
    if (g.gCurMeter < 0 || std::size_t(g.gCurMeter) >= g.gMeterCommOK.size())
        return false;
    return g.gMeterCommOK[std::size_t(g.gCurMeter)] && g.gMonDataReady;
}

void barRefreshChannels(BarViewState& state, const BarMember& member, const MainGrids& grids, Globals& g)
{
    // Never walks past the state's channel vector, even when the member claims more channels.
    const int n = std::min<int>(member.n, int(state.ch.size()));
    const vx::Grid& pch = grids.sprdP_CH;
    const vx::Grid& mon = grids.sprdMon;
    // Meter 0 reads grid row 1.
    const int row = g.gCurMeter + 1;
    const double H = kBarBoxHeight;

    // Channel settings.
    for (int i = 0; i < n; ++i) {
        BarChannel& c = state.ch[std::size_t(i)];
        const int col = i + 1;
        QString& format = g.gChFormat[std::size_t(i)];
        // The format is stored in the globals first, because the value step below formats with
        // g.gChFormat.
        format = ChannelFormatOnRefresh(cellNumber(pch.text(PChRow::FpLocate, col)));
        c.barColour = PenColour(cellNumber(pch.text(PChRow::Color, col)));
        const double unitCode = cellNumber(pch.text(PChRow::UnitMode, col));
        // Only unit code 5 passes the grid's unit name.
        c.unit = UnitText(unitCode, unitCode == 5 ? pch.text(PChRow::UnitName, col) : QString());
        c.maxText = formatWithFormat(cellNumber(pch.text(PChRow::DispRangeMax, col)), format);
        c.minText = formatWithFormat(cellNumber(pch.text(PChRow::DispRangeMin, col)), format);
        // With H = 7695 and a label height of 255 this gives 3847.5 - 85 = 3762.5.
        c.midTop = H / 2 - kBarLabelHeight / 3.0;
        // The mid value is the mean of the formatted ends: "1370.0" and "-200.0" give 585.
        c.midText = formatWithFormat((cellNumber(c.maxText) + cellNumber(c.minText)) / 2, format);
    }

    // Invalid flags.
    const std::array<bool, 12> chError = channelErrors(statusWord(mon.text(row, MonCol::BoStatus1_6)),
                                                       statusWord(mon.text(row, MonCol::BoStatus7_12)),
                                                       member.decodeUpper());

    // Alarm markers: the marker's bottom edge 30 twips below the alarm value's level.
    for (int i = 0; i < n; ++i) {
        BarChannel& c = state.ch[std::size_t(i)];
        // Scale ends are compared in single precision, so ends that differ only beyond float
        // precision count as equal.
        const float U = single(cellNumber(c.maxText));
        const float L = single(cellNumber(c.minText));
        for (int k = 0; k < 4; ++k) {
            if (!g.gAlarmNow[std::size_t(i)][std::size_t(k)]) {
                c.markerVisible[std::size_t(k)] = false;
                continue;
            }
            c.markerVisible[std::size_t(k)] = true;
            if (U == L)
                continue; // no scale to place it on: it stays where it was
            const double value = g.gAlarmValue[std::size_t(i)][std::size_t(k)];
            // For example, with U = 100, L = 0 and an alarm value of 50: 7695 - 3847.5 + 1680 -
            // 240 = 5287.5 before rounding.
            const auto y = checkedRound(H - (value - double(L)) / (double(U) - double(L)) * H + kBarBoxTop - kBarMarkerSize);
            // The marker is left in place when rounding fails or when adding 30 would pass the
            // 32-bit limit.
            if (!y || *y > std::numeric_limits<std::int32_t>::max() - 30)
                continue;
            c.markerTop[std::size_t(k)] = *y + 30;
        }
    }

    // Values.
    std::array<float, 12> curVal {};
    for (int i = 0; i < n; ++i) {
        BarChannel& c = state.ch[std::size_t(i)];
        if (chError[std::size_t(i)]) {
            if (const auto dash = InvalidText(g.gChFormat[std::size_t(i)]))
                c.valueText = *dash;
            // -1000 marks the channel as invalid for the bar step below.
            curVal[std::size_t(i)] = -1000.0f;
        } else {
            const double v = cellNumber(mon.text(row, MonCol::pv(i + 1)));
            c.valueText = formatWithFormat(v, g.gChFormat[std::size_t(i)]);
            curVal[std::size_t(i)] = single(v);
        }
    }

    // Bars, growing upward from the box's bottom edge; nothing clamped here.
    for (int i = 0; i < n; ++i) {
        BarChannel& c = state.ch[std::size_t(i)];
        // An invalid channel shows an empty bar at the box's bottom edge.
        if (curVal[std::size_t(i)] == -1000.0f) {
            c.barTop = kBarBoxHeight;
            c.barHeight = 0;
            continue;
        }
        const float U = single(cellNumber(c.maxText));
        const float L = single(cellNumber(c.minText));
        if (U == L)
            continue;
        // For example, with U = 100, L = 0 and a value of 25 this gives 7695 - 1923.75 = 5771.25,
        // so the top is about 5771 and the height about 1924. A value above U gives a negative top
        // and a height greater than the box.
        const auto top = checkedRound(H - (double(curVal[std::size_t(i)]) - double(L)) / (double(U) - double(L)) * H);
        if (!top)
            continue;
        c.barTop = *top;
        const std::int64_t height = std::int64_t(kBarBoxHeight) - *top;
        if (height < 0 || height > std::numeric_limits<std::int32_t>::max())
            continue; // below the scale: the bar keeps its height and lies under the box
        c.barHeight = int(height);
    }
}

} // namespace vx::monitor
