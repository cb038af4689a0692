// The bar-graph views (2, 4, 6 and 12 channels) without widgets: the layout of each member
// in twips, the state the window shows, and one refresh of it from the main window's grids.
// The window (BarWindow.h) builds its controls from BarMember and applies BarViewState,
// touching only what changed.
#pragma once

#include "monitor/views/ViewConventions.h"

#include <QString>
#include <array>
#include <vector>

namespace vx::monitor {

struct Globals;
struct MainGrids;

inline constexpr int kBarBoxTop = 1680;
inline constexpr int kBarBoxHeight = 7695;
inline constexpr int kBarLabelHeight = 255;
inline constexpr int kBarMarkerSize = 240;

// One member's places (twips) and fonts; channel index k from 0.
struct BarMember {
    int n = 12;
    int boxLeft0 = 600, boxStep = 1200, boxWidth = 855;
    double captionPoints = 11.25;
    int valueLeft0 = 360, valueTop = 9720, valueWidth = 1095;
    int unitTop = 9480;
    int markerLeft0 = 360;
    int maxLeft = 0, maxWidth = 735;
    int midLeft = 0, midWidthFirst = 735, midWidthOthers = 735;
    double scalePoints = 9.75;
    int lamps = 6;

    int boxLeft(int k) const { return boxLeft0 + boxStep * k; }
    int valueLeft(int k) const { return valueLeft0 + boxStep * k; }
    int markerLeft(int k) const { return markerLeft0 + boxStep * k; }
    int midWidth(int k) const { return k == 0 ? midWidthFirst : midWidthOthers; }
    // Column 6 (channels 7-12) is decoded only by the 12-channel member.
    bool decodeUpper() const { return n == 12; }
};

// The member for a channel count; nothing for a count other than 2, 4, 6 or 12.
const BarMember* barMember(int channels);

// The nine tick heights of a box, from its top: its tenths 1/10 .. 9/10.
std::array<double, 9> barTicks(double boxHeight = kBarBoxHeight);

struct BarChannel {
    Bgr barColour = 0;
    QString unit = QString(QChar(0x00B0)) + QLatin1Char('C');
    QString maxText = QStringLiteral("1370.0");
    QString midText = QStringLiteral("1370.0");
    QString minText = QStringLiteral("-200.0");
    double midTop = 3480;                  // inside the box
    std::array<bool, 4> markerVisible {};
    std::array<int, 4> markerTop {};       // on the window
    QString valueText = QStringLiteral("----.-");
    int barTop = 4080;                     // inside the box; may lie outside it
    int barHeight = 3615;                  // may exceed the box
};

struct BarViewState {
    std::vector<BarChannel> ch;
};

// What a member shows when it opens (before the first refresh that passes the guard).
BarViewState barInitialState(const BarMember& member);

// The refresh guard: the selected recorder answered the scan and a monitor block has
// arrived. A selected index with no entry in the meter list fails it.
bool barGuard(const Globals& g);

// The channel part of one refresh (steps after the guard, the status strip aside): number
// formats into g.gChFormat, colours, units, scale texts, alarm markers, values and bars.
// A computation that cannot be done (equal scale ends, a position outside the 32-bit
// range, a negative height) leaves what it would have set as it was.
void barRefreshChannels(BarViewState& state, const BarMember& member, const MainGrids& grids, Globals& g);

} // namespace vx::monitor
