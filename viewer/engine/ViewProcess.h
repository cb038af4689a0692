// The graph window's state: the loaded data file and every display setting, without the
// window itself. The view and the dialogs read and write the fields directly; all of it
// runs on the user-interface thread.
#pragma once

#include "platform/drawing/Surface.h"
#include "viewer/engine/ChannelSummary.h"
#include "viewer/engine/CurveHelpers.h"
#include "viewer/engine/MultiFileEntry.h"
#include "viewer/engine/PrintPages.h"
#include "viewer/engine/RecordModel.h"
#include "viewer/engine/TextExport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::viewer {

inline constexpr int kZoomLevels = 50;
// The thickness of a scroll bar of the graph window: a zoomed picture leaves a strip this
// wide to each bar it shows, and the bar fills it.
inline constexpr int kScrollStrip = 17;

// Draw requests (m_nDrawRequest).
enum DrawRequest : int {
    kDrawCursorsOnly = 0,
    kDrawFull = 35,
    kDrawZoomX = 36,
    kDrawZoomY = 37,
    kDrawZoomXY = 38,
    kDrawZoomReset = 39,
    kDrawZoomOut = 40,
};

// Time-axis modes, grid modes and zoom modes.
enum : int { kAxisDateTime = 16, kAxisElapsed = 17, kAxisTime = 50 };
enum : int { kGridNormal = 32, kGridDouble = 33, kGridQuad = 34 };
enum : int { kZoomModeY = 2, kZoomModeXY = 3, kZoomModeNone = 5, kZoomModeX = 6 };

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// An OLE date with the validity status of the date-time class it stands for.
struct OleDateTime {
    double date = 0;
    bool valid = true;
};

// Per-channel drawing record: the curve colour (red in bits 16-23) and the three work
// bytes the drawing fills from it.
struct ChannelDrawInfo {
    int color = 0;
    int byte16 = 0, byte8 = 0, byte0 = 0;
};

// Pen of a channel's curve: width in pixels, graph type (0 Line, 1 Line_Point,
// 2 StepLine), pen style (0 Solid, 1 Dash, 2 Dot, 3 DashDot, 4 DashDotDot).
struct LinePen {
    int width = 1;
    int type = 0;
    int style = 0;
};

// One level of the zoom stack. Times are OLE dates; per channel the displayed Y window.
struct ZoomLevel {
    int nVirtualWidth = 0;   // plot width * dFactorX, cut: the horizontal bar's range
    int nVirtualHeight = 0;  // plot height * dFactorY, cut: the vertical bar's range
    int nHScrollLast = 0;    // bar positions at which the ranges were last brought up to date
    int nVScrollLast = 0;
    int nHScrollPos = 0;     // bar positions read back at the level's last paint
    int nVScrollPos = 0;
    double dTimeStep = 0;
    std::array<double, kChannelSlots> dValueStep {};
    double dFactorX = 1.0, dFactorY = 1.0;
    double dDataStart = 0, dDataEnd = 0; // the whole range
    double dDispStart = 0, dDispEnd = 0; // the time window shown
    std::array<double, kChannelSlots> dBaseMax {}, dBaseMin {};
    std::array<double, kChannelSlots> dTop {}, dBottom {};
};

// Scroll bar settings as the graph sees them: minimum 0, maximum, page and position. A bar
// with maximum 0 or page 0 is hidden; the position stays within 0 .. maximum - page + 1.
struct ScrollInfo {
    int max = 0, page = 0, pos = 0;
    friend bool operator==(const ScrollInfo&, const ScrollInfo&) = default;
};
inline int clampScrollPosition(int max, int page, int pos)
{
    const int top = std::max(max - page + 1, 0);
    return pos < 0 ? 0 : pos > top ? top : pos;
}
enum ScrollBarId : int { kHorizontalBar = 0, kVerticalBar = 1 };
// Scroll-bar codes of the scroll handlers.
enum ScrollCode : int {
    kScrollLineBack = 0, kScrollLineForward = 1, kScrollPageBack = 2, kScrollPageForward = 3,
    kScrollThumbPosition = 4, kScrollThumbTrack = 5, kScrollEnd = 8,
};

// The graph window's two scroll bars as the engine drives them.
class ScrollBarPort {
public:
    virtual ~ScrollBarPort() = default;
    virtual ScrollInfo GetScrollInfo(int bar) const = 0;
    // Sets range, page and position together; the position is kept within the range.
    virtual void SetScrollInfo(int bar, const ScrollInfo& info) = 0;
};

// Bars without a window (the engine's own tests and the benchmarks).
class MemoryScrollBars : public ScrollBarPort {
public:
    ScrollInfo GetScrollInfo(int bar) const override { return m_bars[bar == kVerticalBar]; }
    void SetScrollInfo(int bar, const ScrollInfo& info) override
    {
        m_bars[bar == kVerticalBar] = { info.max, info.page, clampScrollPosition(info.max, info.page, info.pos) };
    }

private:
    std::array<ScrollInfo, 2> m_bars {};
};

// Zoom and interaction state.
class mdlZoom {
public:
    virtual ~mdlZoom() = default;

    void SetDrawRequest(int code) { m_nDrawRequest = code; }

    int m_nDrawRequest = kDrawFull;
    bool m_bPointView = false;
    int m_nTrackState = 0;
    Rect m_rcZoomBox; // start x, start y, end x, end y
    bool m_bZoomX = false, m_bZoomY = false, m_bZoomXY = false;
    std::array<double, kChannelSlots> m_dZoomYTop {}, m_dZoomYBottom {};
    std::array<double, kChannelSlots> m_dYTop {}, m_dYBottom {};
    double m_dZoomFactorX = 0, m_dZoomFactorY = 0;
    int m_nScrollAction = 0;
    bool m_bZoomCommand = false;
    int m_nZoomBoxMode = kZoomModeNone;
    std::array<int, kZoomLevels> m_bLevelZoomX {}, m_bLevelZoomY {}, m_bLevelZoomXY {};
    std::array<int, kZoomLevels> m_nLevelZoomKind {};
};

// Display settings, cursors, print texts and the values the view commands set.
class mdlSubFun {
public:
    mdlSubFun();
    virtual ~mdlSubFun() = default;

    // m_nRed, m_nGreen, m_nBlue = bits 16-23, 8-15 and 0-7 of value.
    void SetColorComponents(unsigned value);
    // The conversion between a COLORREF (red in the low byte) and a curve colour (red in
    // bits 16-23): through SetColorComponents, then blue << 16 | green << 8 | red.
    int CurveColorOf(unsigned colorref);

    int m_nXAxisMode = kAxisDateTime;
    int m_nGridMode = kGridNormal;
    std::array<int, kChannelSlots> m_crChannel {};
    int m_nRed = 0, m_nGreen = 0, m_nBlue = 0;
    std::array<int, kChannelSlots> m_nChannelColor {};
    std::array<bool, kChannelSlots> m_bChannelOn {};
    std::array<std::string, kChannelSlots> m_strChannelName; // byte texts as in the file
    std::array<std::string, kChannelSlots> m_strUnit;
    OleDateTime m_dtDataStart, m_dtDataEnd;
    bool m_bIntervalView = false;
    bool m_bIntervalSet = false;
    int m_nCursorX1 = 0, m_nCursorX2 = 0; // -2 not placed
    bool m_bPointSet = false;
    Point m_ptDragStart, m_ptDragLast;
    int m_nPrintOrientation = 0;
    double m_dPrintPageFraction = 0;
    int m_nPrintPageIndex = 0;
    int m_nPrintPageCount = 0, m_nPrintCurPage = 0;
    bool m_bPrintNewPage = false;
    std::string m_strPrintTitle;
    std::string m_strPrintTail;
    std::array<std::string, 3> m_strPrintDesc;
    bool m_bTailOutline = false;
    bool m_bTitleOutline = false;
    bool m_bDescOutline = false;
    double m_dPrintPageEnd = 0, m_dPrintPageStart = 0;
    int m_nPrintLabelPos = 0;
    bool m_bBlackWhitePrint = false;
    std::array<int, kChannelSlots> m_nLineType {};
    std::array<int, kChannelSlots> m_nLineStyle {};
    std::array<int, kChannelSlots> m_nLineWidth {};
    double m_dMinValue = 0, m_dMaxValue = 0;
    bool m_bSaveTablePending = false;
    int m_nErrorCode = 0;
};

// Plot layout, channel slots and visibility, and the loaded flag.
class mdlViewer : public mdlZoom, public mdlSubFun {
public:
    mdlViewer();
    ~mdlViewer() override = default;

    void SetClientRect(const Rect& rc) { m_rcClient = rc; }
    void SetPlotRect(const Rect& rc) { m_rcPlot = rc; }
    void SetHLineStep(int v) { m_nHLineStep = v; }
    void SetVLineStep(int v) { m_nVLineStep = v; }
    void SetPlotWidth(int v) { m_nPlotWidth = v; }
    void SetPlotHeight(int v) { m_nPlotHeight = v; }

    int m_nMarginLeft = 60, m_nMarginTop = 30, m_nMarginRight = 60, m_nMarginBottom = 60;
    Rect m_rcClient;
    Rect m_rcPlot;
    int m_nXDivisions = 12, m_nYDivisions = 10;
    int m_nChannelCount = kChannelSlots;
    int m_nPlotWidth = 0, m_nPlotHeight = 0;
    int m_nHLineStep = 0, m_nVLineStep = 0;
    std::array<bool, kChannelSlots> m_bChannelVisible {};
    bool m_bFileLoaded = false;
    int m_nLabelPos = 0;
    int m_nActiveZoomMode = kZoomModeNone;
    int m_nHScrollHeight = kScrollStrip, m_nVScrollWidth = kScrollStrip;
};

// The loaded file and everything derived from it. The records are read straight into the
// compact record store; no copy of the file is kept.
class mdlDataInOut {
public:
    mdlDataInOut();
    virtual ~mdlDataInOut() = default;

    std::string m_szFilePath;
    std::uint64_t m_nFileSize = 0; // size of the (first) file read
    int m_nTimeFilterMode = 0;     // 1: merged files, only records inside m_dViewStart..m_dViewEnd
    std::array<int, 6> m_nFilterStartParts {}, m_nFilterEndParts {};
    std::vector<MultiFileEntry> m_pMultiFileList; // kMultiFileSlots entries once the dialog ran
    int m_nMultiFileCount = 0;
    std::int64_t m_nMultiRecordCount = 0;
    char m_szHeaderText[17] {};
    std::uint8_t m_byModelCode = 0;
    std::uint8_t m_byModelSubCode = 0;
    std::array<std::uint8_t, 2> m_byVersion {};
    std::array<ChannelEntry, kChannelSlots> m_channels {};
    RecordStore m_records;            // the record array; its size is the record count
    ChannelSummary m_summary;         // minimum, maximum and sum by blocks of m_records, built by the loads
    double m_dViewStart = 0, m_dViewEnd = 0;
    int m_nZoomLevel = 0;
    bool m_bOwnsFileBuffer = false;   // data is held that the next open releases
    std::array<ChannelDrawInfo, kChannelSlots> m_drawInfo {};
    std::array<LinePen, kChannelSlots> m_pens {};
    std::array<std::string, kChannelSlots> m_strEditScaleMax, m_strEditScaleMin;
    std::array<std::string, 16> m_strScaleMax, m_strScaleMin;
    std::string m_strLastModelCode;

    // OLE date that RecordEntry::dElapsed of a merge counts from (the first listed file's start).
    std::optional<double> m_elapsedBase;

    // Memory the record model may take, in bytes; 0 judges by the machine's memory.
    std::uint64_t m_nMemoryLimit = 0;

    std::size_t RecordCount() const { return m_records.size(); }

    // Decodes a single-precision bit pattern field by field and rounds it to two decimals
    // (the scale limits of a merge). A pattern with all exponent bits set gives the
    // single's own value (infinity or not-a-number), as the single-file path shows it.
    static double FloatFromBits(std::uint32_t bits);
};

// The graph window object.
class mdlViewProcess : public mdlViewer, public mdlDataInOut {
public:
    mdlViewProcess();
    ~mdlViewProcess() override = default;

    // Opens one data file (the path chosen in the open-file dialog). True when loaded; on
    // failure m_nErrorCode tells why (Messages.h) and the state is as the code leaves it.
    bool OpenDataFile(const std::string& path);

    // Merges the listed files (m_pMultiFileList, m_nMultiFileCount) inside
    // m_dViewStart..m_dViewEnd, in list order. Called after the multi-file dialog's Select
    // and after the caller released the previous data (ReleaseLoadedData).
    bool OpenMultiFiles();

    // Frees the records of the previous open and resets the zoom level, as an open does
    // before it reads (the view calls it before a merge).
    void ReleaseLoadedData();

    // WM_DESTROY: releases the record array.
    void OnDestroy();

    // The record's time stamp, "08:05:00 2011/03/07".
    std::string GetRecordTimeText(std::size_t index) const;
    // The record in its wide form (dElapsed filled for merged files).
    RecordEntry GetRecordEntry(std::size_t index) const;

    // Statistics over the records from min(a, b) to max(a, b), both included.
    std::string GetRangeStartTimeText(int channel, std::size_t a, std::size_t b) const;
    std::string GetRangeEndTimeText(int channel, std::size_t a, std::size_t b) const;
    std::string GetRangeMaxText(int channel, std::size_t a, std::size_t b) const;
    std::string GetRangeMinText(int channel, std::size_t a, std::size_t b) const;
    std::string GetRangeAverageText(int channel, std::size_t a, std::size_t b) const;
    std::string GetRangeSpanText(int channel, std::size_t a, std::size_t b) const;

    // Text export to the path chosen in the save dialog (".txt" is appended). On failure
    // the result carries the message to show.
    ExportResult SaveAsTextFile(const std::string& chosenPath) const;

    // Memory the machine can give the record model now (MemAvailable, else physical memory).
    static std::uint64_t AvailableMemory();

    void* m_pParentWnd = nullptr;
    void* m_pPrintInfo = nullptr;

    // --- Screen drawing (GraphDrawing.cpp) ------------------------------------------------
    // What a paint asks of the window that shows the picture.
    struct PaintResult {
        bool copy = false;          // copy the picture to the screen
        Rect copyRect;              // the part to copy (from 0, 0)
        bool hideScrollBars = false;
    };
    // The paint of a loaded file, by m_nDrawRequest, into a surface already filled white.
    PaintResult DrawGraph(drawing::Surface& dc, const Rect& client);
    // The paint without a file: the layout only (the surface stays white).
    PaintResult DrawNoData(drawing::Surface& dc, const Rect& client);
    void ComputeLayout(const Rect& client);
    // Whether the layout leaves room for a plot (a window narrower or lower than the
    // margins has none and is painted white).
    bool HasPlot() const { return m_nHLineStep > 0 && m_nVLineStep > 0; }
    void DrawFullView(drawing::Surface& dc);
    void DrawGrid(drawing::Surface& dc);
    void DrawFullChannelCurve(drawing::Surface& dc, int channel);
    void DrawChannelAxis(drawing::Surface& dc, int channel);
    // Ticks, axis line and title of a visible channel; false when nothing was drawn.
    bool DrawAxisAndTitle(drawing::Surface& dc, int channel);
    void DrawAxisLine(drawing::Surface& dc, int channel, int columnWidth);
    void DrawChannelTitle(drawing::Surface& dc, int channel, int columnWidth);
    void DrawScaleLabels(drawing::Surface& dc, int channel, int rowHeight);
    // The eleven scale labels from top stepping down by step (full and zoomed views).
    void DrawScaleLabelsFrom(drawing::Surface& dc, double top, double step, int rowHeight);
    void DrawSolidLine(drawing::Surface& dc, int xFrom, int xTo, int y);
    void DrawDottedLine(drawing::Surface& dc, int xFrom, int xTo, int y);
    void UpdateScaleValues();
    // Time labels of the full view, and of any displayed range start..end with the elapsed
    // time counted from elapsedFrom (zoomed views).
    void DrawTimeLabels(drawing::Surface& dc);
    void DrawTimeLabelsOver(drawing::Surface& dc, double start, double end, double elapsedFrom);

    // Position of a visible channel among the visible ones (1 for the first); 0 when hidden.
    int VisibleRank(int channel) const;
    // The scale texts of a channel read as numbers, and their span.
    double ScaleMaxOf(int channel) const;
    double ScaleMinOf(int channel) const;
    static double ScaleSpan(double max, double min);
    // A scale text read as a decimal number in the C locale; 0 when unreadable.
    static double ScaleNumber(const char* text);
    // The pen rule: colour from m_crChannel (left in m_nRed, m_nGreen, m_nBlue), width,
    // style from m_pens.
    drawing::Pen ChannelPen(int channel);
    // y of value v: y0 + trunc(top * f - v * f), held inside the coordinate band.
    static int PlotY(int y0, double top, double f, double v);
    // Column boundary times t_0 .. t_n over start..end, built by repeated addition.
    static std::vector<double> ColumnTable(double start, double end, int n);

    // The full-range curve of a channel (pen already set). Picks the per-column form when
    // it gives the same pixels (one-pixel solid pen, line or step type, times in order
    // within a few stretches), else draws every record.
    void PlotFullCurve(drawing::Surface& dc, int channel, Point origin, double f, int type);
    // Every record drawn, as the curve is defined; the per-column form is checked against it.
    void PlotFullCurveEachRecord(drawing::Surface& dc, int channel, Point origin, double f, int type);
    // The per-column form; false (nothing drawn) when it cannot stand for the full form.
    bool PlotFullCurveByColumns(drawing::Surface& dc, int channel, Point origin, double f, int type);

    // --- Zoom, cursors and scrolling (ZoomControl.cpp) -------------------------------------
    // Builds the stack: level 0 is the display range m_dViewStart..m_dViewEnd with the
    // channels' scales. False when there is no plot to build it for.
    bool InitZoomStack();
    ZoomLevel& Level(int level) { return m_pZoomStack[static_cast<std::size_t>(level)]; }
    const ZoomLevel& Level(int level) const { return m_pZoomStack[static_cast<std::size_t>(level)]; }
    const ZoomLevel& CurrentLevel() const { return Level(m_nZoomLevel); }
    bool HasZoomStack() const { return !m_pZoomStack.empty(); }
    // Makes the entry above the current level current; false (nothing changed) when the
    // current level is the stack's last entry.
    bool PushZoomLevel();
    void SetZoomTimeRange(int xFrom, int xTo);
    void SetZoomValueRange(int yFrom, int yTo);
    // Whether a further zoom of the kind (6 X, 2 Y, 3 XY) fits the current level.
    bool ZoomAvailable(int mode) const;
    int GetFullGraphHeight() const;
    // The displayed span of the current level in whole seconds.
    long long DisplayedSeconds() const;

    // What a mouse message asks of the window.
    struct MouseResult {
        bool repaint = false;       // invalidate the view
        bool showPoint = false;     // the channel bar shows the point values
        bool showInterval = false;  // the channel bar shows the interval statistics
    };
    MouseResult OnLButtonDown(Point pt);
    MouseResult OnMouseMove(Point pt, bool leftHeld);
    MouseResult OnLButtonUp(Point pt);
    void DrawZoomBox(int x, int y);
    void DragIntervalCursor(int x, int y);
    void EraseIntervalCursors();

    // The record nearest to time t among neighbouring pairs that bracket it (a tie goes to
    // the later one), by halving inside each stretch of records in time order.
    std::optional<std::size_t> FindNearestRecord(double t) const;
    // Indices of the records earlier than the one before them: the summary's list, or, when
    // that list is not complete (a damaged file), all of them found by one pass.
    std::vector<std::size_t> StepBacks() const;
    // Time under a cursor at window x.
    double CursorTime(int x) const;
    void SnapPointCursor();
    void SnapIntervalCursors();
    std::size_t GetCursorRecord() const;
    std::array<std::size_t, 2> GetCursorRecords() const;

    // What is drawn over the graph picture after it is copied.
    struct Overlay {
        std::optional<Rect> invertedBox;   // the zoom box, inverted
        std::optional<int> xorLineX;       // the moving second cursor, red in XOR mode
        struct Line { int x; drawing::Color color; int yFrom, yTo; };
        std::vector<Line> cursors;         // width 3, copied
    };
    Overlay GetOverlay() const;

    // Scroll-bar messages (code as ScrollCode); true when the view is to be repainted.
    bool OnHScroll(int code);
    bool OnVScroll(int code);
    ScrollBarPort* m_pScrollBars = nullptr;

    // Zoomed redraws.
    void DrawZoomX(drawing::Surface& dc);
    void DrawZoomY(drawing::Surface& dc);
    void DrawZoomXY(drawing::Surface& dc);
    void DrawZoomOut(drawing::Surface& dc);
    void ApplyHScroll();
    void ApplyVScroll();
    int GetZoomHScrollPos() const;
    int GetZoomVScrollPos(int channel) const;
    void DrawChannelCurve(drawing::Surface& dc, int channel);
    // The curve over the current level's window: only the records inside it are visited,
    // with one on each side to carry the line to the plot edges.
    void PlotZoomCurve(drawing::Surface& dc, int channel, Point origin, double f, int type);
    void DrawZoomChannelAxis(drawing::Surface& dc, int channel);
    void DrawZoomTimeLabels(drawing::Surface& dc);

    // The plan of the zoomed curve over the current level's window.
    const CurvePlan& ZoomCurvePlanNow(int x0);
    CurvePlan m_zoomPlan;

    // --- Print rendering (PrintRendering.cpp) ----------------------------------------------
    // What the print job holds for the rendering: the page it asks for and its maximum
    // page, which the rendering sets.
    struct PrintJob {
        int currentPage = 1;
        int maxPage = 1;
    };
    // The print picture's geometry on a surface of W x H with the given margins.
    struct PrintGeometry {
        int W = 0, H = 0, L = 60, T = 60, R = 60, B = 60;
        int PW = 0, PH = 0, cw = 0, rh = 0;
        int right = 0, bottom = 0, Wp = 0;
    };
    PrintGeometry PrintLayout(int width, int height, const Rect& margins) const;
    // One printed page drawn onto a surface of W x H already filled white: the whole display
    // range while no zoom mode has been used since the file was opened, else page
    // job.currentPage of the current zoom level cut into pages of the display's length.
    void RenderPrintGraph(drawing::Surface& dc, PrintJob& job, int width, int height,
                          const Rect& margins = { 60, 60, 60, 60 });
    void PrintGrid(drawing::Surface& dc, const PrintGeometry& g);
    void PrintWholeCurve(drawing::Surface& dc, const PrintGeometry& g, int channel);
    void PrintPageCurve(drawing::Surface& dc, const PrintGeometry& g, int channel, int page);
    void PrintChannelAxis(drawing::Surface& dc, const PrintGeometry& g, int channel);
    void PrintAxisLine(drawing::Surface& dc, const PrintGeometry& g, int channel);
    void PrintChannelTitle(drawing::Surface& dc, const PrintGeometry& g, int channel);
    void PrintScaleLabels(drawing::Surface& dc, const PrintGeometry& g, int channel);
    void PrintTimeLabels(drawing::Surface& dc, const PrintGeometry& g);
    void PrintPageTimeLabels(drawing::Surface& dc, const PrintGeometry& g, int page, int maxPage);
    // One channel's curve over the page window of page p (0: the display range), which it
    // moves to page p first; plot width Wp.
    void PlotPrintCurve(drawing::Surface& dc, int channel, Point origin, double f, int type, int page, int Wp);
    CurvePlan m_printPlan; // the plan of the page window last printed
    // The plan for a window (see CurvePlan), rebuilt in `plan` when anything it depends on
    // has changed since.
    const CurvePlan& CurvePlanNow(CurvePlan& plan, double start, double end, double delta, int columns, int x0);
    // Page count and current page of a printout at the current zoom level; both set
    // m_dPrintPageFraction.
    int GetPrintPageCount();
    int GetCurrentPrintPage();
    // The paging of the current zoom level, which both of these give part of; sets
    // m_dPrintPageFraction.
    PrintPaging PagingNow();
    // Element colour of a channel on paper (black for black-and-white printing).
    drawing::Color PrintElementColor(int curveColor) const;

    std::vector<ZoomLevel> m_pZoomStack;
    // Height of the box that made each level (the Y factor is taken from it).
    std::array<int, kZoomLevels> m_nLevelBoxHeight {};
    bool m_bBoxShown = false;      // the zoom box is on screen
    bool m_bDragLineShown = false; // the moving second cursor is on screen
    // The steps of the full-range curve that do not depend on the channel (which records
    // go to which column, where the pen moves, where the curve stops), worked out once per
    // data and layout and shared by the twelve channels.
    struct FullCurvePlan {
        enum Op : std::uint8_t {
            Move,   // the pen moves to record `first` at `column`
            Draw,   // the curve is drawn to record `first` at `column`
            Column, // drawn to `first`, then the column's extremes and its last record `last`
        };
        struct Step {
            Op op = Move;
            int column = 0; // pixel column from the plot's left edge (the plot width: right edge)
            std::size_t first = 0, last = 0;
            std::uint32_t group = 0; // extremes of a Column step: mins/maxs[group * 12 + channel]
        };
        std::vector<Step> steps;
        std::vector<float> mins, maxs;
        bool usable = false; // the per-column form stands for the full form
        std::uint64_t generation = ~0ull;
        std::size_t records = 0;
        double start = 0, end = 0;
        int columns = -1;
    };
    // The plan for the current data, display range and plot width (rebuilt when any changed).
    const FullCurvePlan& FullCurvePlanNow();

protected:
    // Reads up to n bytes of a data file at offset; returns how many were read. Every read
    // of the loaders goes through here, those of a large file from several threads at once.
    virtual std::size_t ReadFileBytes(int fd, std::uint8_t* buffer, std::size_t n, std::uint64_t offset);

private:
    void buildFullCurvePlan(FullCurvePlan& plan) const;
    FullCurvePlan m_fullPlan;

    std::uint64_t memoryLimit() const;
    void clearHeaderAndChannels();
    void takeHeader(const std::uint8_t* header, bool merged);
};

} // namespace vx::viewer
