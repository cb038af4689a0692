/*
 * Builds the digital views' panel layouts and refreshes their per-channel state from the main
 * grids. makeMember fills one layout per channel count once into kMembers, and textMember hands
 * out pointers into that table. textInitialState sizes the channel states and gives them their
 * design colours. Each refresh, textRefreshChannels first writes the number formats into
 * g.gChFormat and then uses those formats for the range, value and dash texts, so the settings
 * loop has to run before the value loop.
 */
#include "monitor/views/TextViewLogic.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"

#include <algorithm>

namespace vx::monitor {

namespace {

TextMember makeMember(int n)
{
    TextMember m;
    m.n = n;
    // The 12-channel member keeps the struct's default layout. The others share the lamp, range
    // and font sizes set here and differ below only in panel grid, widths and lamp count.
    if (n == 12)
        return m;
    m.valuePoints = 72;
    m.lampWidth = 495;
    m.lampHeight = 375;
    m.lampTops = {480, 840, 1200, 1560};
    m.rangeLWidth = 1080;
    m.gaugeLeft = 1080;
    m.rangeHWidth = 1080;
    m.rangeHeight = 360;
    switch (n) {
    case 2:
        m.columns = 1;
        m.panelLefts = {120};
        m.panelTops = {1440, 5760};
        m.panelWidth = 15015; m.panelHeight = 4215;
        m.nameWidth = 7575; m.unitLeft = 7560; m.unitWidth = 7455;
        m.rangeTop = 3720; m.gaugeTop = 3705;
        m.gaugeWidth = 12735; m.rangeHLeft = 13800;
        m.lamps = 2;
        break;
    case 4:
        m.columns = 2;
        m.panelLefts = {120, 7680};
        m.panelTops = {1440, 5760};
        m.panelWidth = 7455; m.panelHeight = 4215;
        m.nameWidth = 3735; m.unitLeft = 3720; m.unitWidth = 3735;
        m.rangeTop = 3720; m.gaugeTop = 3705;
        m.gaugeWidth = 5295; m.rangeHLeft = 6360;
        m.lamps = 4;
        break;
    default: // 6
        m.columns = 2;
        m.panelLefts = {120, 7680};
        m.panelTops = {1440, 4320, 7200};
        m.panelWidth = 7455; m.panelHeight = 2775;
        m.nameWidth = 3735; m.unitLeft = 3720; m.unitWidth = 3735;
        m.rangeTop = 2400; m.gaugeTop = 2385;
        m.gaugeWidth = 5295; m.rangeHLeft = 6360;
        m.lamps = 6;
        break;
    }
    return m;
}

// The table is built once in static storage, so the addresses textMember returns stay valid for
// the whole run.
const TextMember kMembers[] = {makeMember(2), makeMember(4), makeMember(6), makeMember(12)};

constexpr Bgr kDesignColours[6] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x0080FF};

} // namespace

const TextMember* textMember(int channels)
{
    for (const TextMember& m : kMembers)
        if (m.n == channels)
            return &m;
    return nullptr;
}

Bgr textDesignColour(int i)
{
    // The double modulo keeps negative indices in range: -1 gives ((-1 % 6) + 6) % 6 = 5, and 7
    // gives 1.
    return kDesignColours[((i % 6) + 6) % 6];
}

TextViewState textInitialState(const TextMember& member)
{
    TextViewState s;
    s.ch.resize(std::size_t(member.n));
    for (int i = 0; i < member.n; ++i)
        s.ch[std::size_t(i)].colour = textDesignColour(i);
    return s;
}

void textRefreshChannels(TextViewState& state, const TextMember& member, const MainGrids& grids, Globals& g)
{
    // The loops never go past the channel states, even when the state holds fewer channels than
    // the member.
    const int n = std::min<int>(member.n, int(state.ch.size()));
    const vx::Grid& pch = grids.sprdP_CH;
    const vx::Grid& mon = grids.sprdMon;
    const int row = g.gCurMeter + 1;

    // Channel settings.
    for (int i = 0; i < n; ++i) {
        TextChannel& c = state.ch[std::size_t(i)];
        const int col = i + 1;
        QString& format = g.gChFormat[std::size_t(i)];
        format = ChannelFormatOnRefresh(cellNumber(pch.text(PChRow::FpLocate, col)));
        const double unitCode = cellNumber(pch.text(PChRow::UnitMode, col));
        // Only unit code 5 reads the channel's own unit name; every other code maps to a fixed
        // text inside UnitText.
        c.unit = UnitText(unitCode, unitCode == 5 ? pch.text(PChRow::UnitName, col) : QString());
        c.rangeH = formatWithFormat(cellNumber(pch.text(PChRow::DispRangeMax, col)), format);
        c.rangeL = formatWithFormat(cellNumber(pch.text(PChRow::DispRangeMin, col)), format);
    }

    const std::array<bool, 12> chError = channelErrors(statusWord(mon.text(row, MonCol::BoStatus1_6)),
                                                       statusWord(mon.text(row, MonCol::BoStatus7_12)),
                                                       member.decodeUpper());

    // Alarm lamps.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            state.ch[std::size_t(i)].lamps[std::size_t(k)] = g.gAlarmNow[std::size_t(i)][std::size_t(k)];

    // Values, bars and colours; the bar is measured against the range as displayed.
    for (int i = 0; i < n; ++i) {
        TextChannel& c = state.ch[std::size_t(i)];
        // H and L are read back from the range texts just written, so they carry the format's
        // rounding. For example, DispRangeMax 99.96 with format "0.0" gives "100.0" and H = 100.
        const float H = single(cellNumber(c.rangeH));
        const float L = single(cellNumber(c.rangeL));
        const QString& format = g.gChFormat[std::size_t(i)];
        if (chError[std::size_t(i)]) {
            // Formats that have no dash text leave pv as it was, while the bar drops to 0 in every
            // error case.
            if (const auto dash = InvalidText(format))
                c.pv = *dash;
            c.gauge = 0;
        } else {
            c.pv = formatWithFormat(cellNumber(mon.text(row, MonCol::pv(i + 1))), format);
            const double v = cellNumber(c.pv);
            // For example, L 0, H 200 and v 50 give (50 - 0) / 200 * 100 = 25. Equal ends would
            // divide by zero, so in that case the gauge keeps its old value.
            if (H != L) {
                if (const auto percent = checkedRound((v - double(L)) / (double(H) - double(L)) * 100.0))
                    c.gauge = *percent;
            }
        }
        c.colour = PenColour(cellNumber(pch.text(PChRow::Color, i + 1)));
    }
}

} // namespace vx::monitor
