// The two overviews of every enabled recorder, without widgets: what each overview grid
// shows (header texts and joins, hidden columns, black cells, colours and texts), decided
// from the main window's status and monitor grids. The windows (MultiMonitor.h) only show
// the grids these classes fill and call load() once and refresh() every 500 ms.
//
// Both read nothing but cell texts of sprdStatus (meter number, model code times ten) and
// sprdMon (link state, error bits, alarm, input and relay words, present values) and write
// nothing but their own grid. A refresh sets a cell only when its text or colour changes,
// so a refresh of an unchanged line costs reads alone.
#pragma once

#include "monitor/link/protocol/MainGrids.h"
#include "platform/grid/Grid.h"

#include <QSize>
#include <QString>

namespace vx::monitor {

// ---- Shared rules ---------------------------------------------------------------------------

// The model code of a status-grid row: the whole value of its model text (the code times
// ten) divided by ten, remainder dropped; empty or non-numeric text gives 0.
int overviewModelCode(const QString& modelTimesTenText);

// What an overview shows of one recorder. A model code the program does not know (anything
// but 0, 4, 1, 2) has no channels: all its cells are black and none is coloured.
struct OverviewCounts {
    int channels = 0;         // 2, 4, 6, 12 or 0
    int inputs = 0;           // digital inputs: 2, 4, 6, 6 or 0
    int alarmBits[3] = {};    // coloured bits of ALARM_STATUS(1-4), (5-8), (9-12)
};
OverviewCounts overviewCounts(int modelCode);

// Error code 0-3 of channel 1-12: its two error bits in BO_STATUS(1-6) (channels 1-6) or
// BO_STATUS(7-12) (channels 7-12), the lower bit worth 1.
int channelErrorCode(std::int64_t boStatus1_6, std::int64_t boStatus7_12, int channel);

// Text of an invalid present value in both overviews, whatever the decimal places.
inline constexpr const char* kInvalidPvText = "----.-";

// Both windows: client area 15,240 x 10,545 twips, the grid at (120, 600) and 15,015 x 9,855
// at design size. When the window is resized the grid keeps its place and its margins to the
// right and bottom edges; a window smaller than the margins gives a grid of size 0.
inline constexpr int kOverviewClientWidth = 15240;
inline constexpr int kOverviewClientHeight = 10545;
inline constexpr int kOverviewGridLeft = 120;
inline constexpr int kOverviewGridTop = 600;
inline constexpr int kOverviewGridWidth = 15015;
inline constexpr int kOverviewGridHeight = 9855;
QSize overviewGridSizeTwips(int clientWidthTwips, int clientHeightTwips);

// Colours (0x00BBGGRR).
inline constexpr vx::Grid::Color kOverviewGreen = 0x00FF00;
inline constexpr vx::Grid::Color kOverviewRed = 0x0000FF;
inline constexpr vx::Grid::Color kOverviewWhite = 0xFFFFFF;
inline constexpr vx::Grid::Color kOverviewBlack = 0x000000;
inline constexpr vx::Grid::Color kOverviewShading = 0xC0FFC0;

// Header rows as the overviews' layouts number them.
inline constexpr int kHeaderRow1 = -1000;
inline constexpr int kHeaderRow2 = -999;
inline constexpr int kHeaderRow3 = -998;

// ---- Multi-recorder overview ----------------------------------------------------------------

namespace MultiCol {
inline constexpr int Meter = 0;                                   // row headers
inline constexpr int Comm = 1;
constexpr int pv(int c) { return 1 + c; }                         // channel 1-12: 2-13
constexpr int di(int d) { return 13 + d; }                        // input 1-12: 14-25
constexpr int relay(int k) { return 25 + k; }                     // relay 1-12: 26-37
constexpr int alarm(int c, int a) { return 37 + 4 * (c - 1) + a; } // 38-85
inline constexpr int Count = 85;
} // namespace MultiCol

class MultiOverview {
public:
    // Gives the grid its design: 85 columns, three header rows with their texts, the column
    // widths and 500 empty data rows; the grid takes no typing.
    explicit MultiOverview(vx::Grid& grid);

    // Once, when the window loads: "Meter", the header joins, and from the recorders listed
    // at this moment the black cells of each row and the columns no recorder needs hidden.
    // Black cells and hidden columns stay as made here while the window is open.
    void load(const MainGrids& main);

    // Every tick: row count, meter numbers, link states with their colour, value texts and
    // the colours of the inputs, relays and alarms each row's model has. Returns the number
    // of cells whose text or colour it changed.
    int refresh(const MainGrids& main);

    vx::Grid& grid() { return grid_; }

private:
    vx::Grid& grid_;
};

// ---- PV overview ----------------------------------------------------------------------------

namespace PvCol {
inline constexpr int Meter = 0;
inline constexpr int Comm = 1;                                    // "O" / "X"
constexpr int pv(int c) { return 1 + c; }                         // channel 1-12: 2-13
inline constexpr int Count = 13;
} // namespace PvCol

inline constexpr const char* kPvAnswering = "O";
inline constexpr const char* kPvNotAnswering = "X";

class PvOverview {
public:
    // Design: 13 columns with their widths, two header rows with their texts, 500 empty data
    // rows; the grid takes no typing.
    explicit PvOverview(vx::Grid& grid);

    // Once: alternate row shading, "Meter", the header joins; channels 7-12 hidden.
    void load();

    // Every tick: black and white value cells and the shown value columns from the models
    // present now, then row count, meter numbers, link marks and value texts. Returns the
    // number of cells whose text or colour it changed.
    int refresh(const MainGrids& main);

    vx::Grid& grid() { return grid_; }

private:
    vx::Grid& grid_;
};

} // namespace vx::monitor
