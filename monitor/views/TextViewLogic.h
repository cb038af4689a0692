// The digital views (2, 4, 6 and 12 channels) without widgets: each member's panel layout
// in twips, the state the window shows, and one refresh of it from the main window's grids.
// The window (TextWindow.h) builds its controls from TextMember and applies TextViewState,
// touching only what changed.
#pragma once

#include "monitor/views/ViewConventions.h"

#include <QString>
#include <array>
#include <vector>

namespace vx::monitor {

struct Globals;
struct MainGrids;

struct TextMember {
    int n = 12;
    int columns = 3;                       // panels per row
    std::vector<int> panelLefts {120, 5160, 10200};
    std::vector<int> panelTops {1440, 3600, 5760, 7920};
    int panelWidth = 4935, panelHeight = 2055;
    int valuePoints = 48;
    int nameWidth = 2535;
    int unitLeft = 2520, unitWidth = 2415;
    int lampWidth = 375, lampHeight = 255;
    std::array<int, 4> lampTops {480, 720, 960, 1200};
    int rangeTop = 1620, gaugeTop = 1620;
    int rangeLWidth = 960;
    int gaugeLeft = 960, gaugeWidth = 3015;
    int rangeHLeft = 3960, rangeHWidth = 960;
    int rangeHeight = 360, gaugeHeight = 375;
    int lamps = 6;

    int panelLeft(int i) const { return panelLefts[std::size_t(i % columns)]; }
    int panelTop(int i) const { return panelTops[std::size_t(i / columns)]; }
    bool decodeUpper() const { return n == 12; }
};

// The member for a channel count; nothing for a count other than 2, 4, 6 or 12.
const TextMember* textMember(int channels);

// Colour of channel i before the first refresh.
Bgr textDesignColour(int i);

struct TextChannel {
    QString unit = QStringLiteral("V");
    Bgr colour = 0;                // name band's right end, unit band's left end, the bar
    QString rangeH = QStringLiteral("100");
    QString rangeL = QStringLiteral("0");
    std::array<bool, 4> lamps {};  // A1..A4 shown
    QString pv = QStringLiteral("0.0");
    int gauge = 0;                 // percent of the range; not clamped
};

struct TextViewState {
    std::vector<TextChannel> ch;
};

TextViewState textInitialState(const TextMember& member);

// The channel part of one refresh (there is no guard; the status strip aside): formats
// into g.gChFormat, units, range texts, alarm lamps, values, bar values and colours. A bar
// value that cannot be computed (equal range ends, outside the 32-bit range) stays as it was.
void textRefreshChannels(TextViewState& state, const TextMember& member, const MainGrids& grids, Globals& g);

} // namespace vx::monitor
