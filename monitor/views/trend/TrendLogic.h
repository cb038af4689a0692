// The trend of the selected recorder without any widget: the shared sample buffer and its
// index, where each sample lands on the drawing surface, the scrolling of that surface, the
// time labels, and the list of alarm on/off marks. The window feeds it one tick at a time
// and shows what it draws through a TrendCanvas.
//
// Coordinates are twips of the drawing surface (x to the right, y down from its top edge).
#pragma once

#include "monitor/link/engine/Globals.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace vx::monitor {

inline constexpr int kTrendDivision = 120;          // samples per grid division (60 s at 500 ms)
inline constexpr int kTrendSurfaceWidth = 19950;    // picGraph
inline constexpr int kTrendSurfaceHeight = 7215;
inline constexpr float kTrendInvalid = -1000.0f;    // a sample taken while the channel is in error
inline constexpr int kTrendTimeLabels = 6;

// Everything that differs between the four trend windows.
struct TrendMember {
    int channels;
    int step;          // twips between two samples, and the scroll per sample
    int fullCount;     // a boundary at this index drops the oldest division
    int keptCount;     // the index of the newest sample after the drop
    int rightCol;      // mRightCol, in samples
    int gridX0;        // x of the first vertical grid line
    int division;      // twips between two vertical grid lines (always 120 steps)
    int viewportWidth; // picBGraph
};

// The member for 2, 4, 6 or 12 channels; nullptr for any other count.
const TrendMember* trendMemberFor(int channels);

// Where a value lies on the surface: H - (v - min) / (max - min) * H, worked out in double.
// Values far outside a narrow scale would not fit an integer, so the result is held to
// [-4H, 5H] (four surface heights beyond either edge, far outside what is visible) before
// it is rounded (halves to even). A result that is not a number goes to 5H. The caller
// makes sure max differs from min.
std::int32_t trendY(double value, double max, double min, int height = kTrendSurfaceHeight);

// One recorded alarm change (a row of the mark list).
struct AlarmMark {
    std::int32_t sample = 0;  // trend buffer index of the sample where it was seen
    std::int32_t y = 0;       // y of that sample when it was seen
    std::int32_t alarmNo = 0; // 1 to 4
    std::uint32_t colour = 0; // pen colour then (0x00BBGGRR)
    bool on = false;          // came on (true) or went off
    std::int32_t channel = 0; // 1 to 12

    bool operator==(const AlarmMark&) const = default;
};

// What the logic draws on and moves. Colours are 0x00BBGGRR.
class TrendCanvas {
public:
    virtual ~TrendCanvas() = default;
    // The trend surface and its viewport turn black (false) or white (true).
    virtual void setBackground(bool white) = 0;
    // Everything drawn on the surface goes; grid lines and time labels stay.
    virtual void clear() = 0;
    virtual void line(int x1, int y1, int x2, int y2, std::uint32_t colour) = 0;
    // Text with its top-left corner at (x, y).
    virtual void text(int x, int y, const QString& text, std::uint32_t colour) = 0;
    // The surface's left edge inside the viewport (0 or negative).
    virtual void setSurfaceLeft(int left) = 0;
    // The channel's scale marker gets its middle at this height.
    virtual void moveMarker(int channel, int y) = 0;
    // The six time labels have new captions.
    virtual void setTimeLabels(const std::array<QString, kTrendTimeLabels>& captions) = 0;
};

// What a redraw needs of each channel, as the window shows it at that moment.
struct TrendChannel {
    float max = 0;            // scale values read back from their captions
    float min = 0;
    std::uint32_t colour = 0; // pen colour (the scale bar's fill)
    bool error = false;       // mChError
};
using TrendChannels = std::array<TrendChannel, kMaxChannels>;

// The inputs of one sample tick.
struct TrendTick {
    std::int32_t backCode = 0;                 // BACKGROUND_COLOR, rounded
    TrendChannels channels {};
    std::array<double, kMaxChannels> value {}; // the present-value cells read as numbers
    QString clock;                             // the PC's time, "HH:MM:SS"
};

class TrendLogic {
public:
    // Uses the program's shared gTrendBuf, gTrendIdx, gChTrendOn and gAlarmNow; sizes the
    // buffer on first use.
    TrendLogic(const TrendMember& member, Globals& g);

    const TrendMember& member() const { return mMember; }

    // The window's loading step, for the trend's share: marks switched on or off, the mark
    // list emptied, the member's traces on, the alarms logged as on taken as already marked,
    // the right column set, the buffer empty and the time labels blank.
    void open(bool markAlarms);

    // One sample: stores it, draws the new segments and marks, scrolls, and at each division
    // boundary stamps a time label, drops the oldest division of a full buffer and redraws.
    void addTrendPoint(const TrendTick& tick, TrendCanvas& canvas);

    // Clears the surface and draws the buffered trace of every shown channel not in error,
    // then the marks. Nothing happens while the buffer is empty.
    void redrawTrend(const TrendChannels& channels, TrendCanvas& canvas);

    // The mark list: append, move by a buffer drop, draw again.
    void addAlarmMark(const AlarmMark& mark) { sprdQue.push_back(mark); }
    void shiftAlarmMarks(int count);
    void redrawAlarmMarks(TrendCanvas& canvas);
    void drawAlarmOnMark(TrendCanvas& canvas, int alarmNo, int x, int y, std::uint32_t colour) const;
    void drawAlarmOffMark(TrendCanvas& canvas, int alarmNo, int x, int y, std::uint32_t colour) const;

    // Buffer access (channel 0-11, sample index).
    float sample(int channel, int index) const;
    void setSample(int channel, int index, float value);

    // State, read by the window and by tests.
    const std::vector<AlarmMark>& marks() const { return sprdQue; }
    const std::array<QString, kTrendTimeLabels>& timeLabels() const { return lblGTime; }
    int surfaceLeft() const { return mSurfaceLeft; }
    bool markAlarms() const { return mMarkAlarms; }
    double curVal(int channel) const { return mCurVal[channel]; }
    std::int32_t backCode() const { return mBackCode; }
    std::int32_t rightCol() const { return mRightCol; }

private:
    void detectAlarms(int ch, int x, int y, std::uint32_t colour, TrendCanvas& canvas);

    TrendMember mMember;
    Globals& mG;

    std::array<double, kMaxChannels> mCurVal {};
    std::array<double, kMaxChannels> mPrevVal {};
    std::int32_t mRightCol = 0;
    std::int32_t mBackCode = 0;
    std::array<std::array<std::uint8_t, kAlarmsPerChannel>, kMaxChannels> mAlarmMarked {};
    bool mMarkAlarms = false;
    std::vector<AlarmMark> sprdQue;
    std::array<QString, kTrendTimeLabels> lblGTime;
    int mSurfaceLeft = 0;
};

} // namespace vx::monitor
