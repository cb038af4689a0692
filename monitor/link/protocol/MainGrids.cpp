/*
 * Lays out the main window's grids: header counts, column counts, header texts and widths. It also
 * holds the row-header keys of the two raw parameter grids. The key tables fix the row order that
 * the reply decoders write into and that pChRow and pCommonRow search by name. setMeterRows gives
 * the per-meter grids one row per meter, and it must run before replies are decoded into rows
 * gPollIdx + 1.
 */
#include "monitor/link/protocol/MainGrids.h"

namespace vx::monitor {

// Row r of sprdP_CH is kPChKeys[r - 1]. decodeChannel writes by row number, so the order here must
// match it: "ALARM01_SV" is row 26 and "ALARM04_RYT" is row 61.
const std::array<const char*, kPChRows> kPChKeys = {
    "NAME", "UNIT_NAME", "DISP_ONOFF", "RANGE_CODE", "SCALE_ONOFF", "FP_LOCATE", "UNIT_MODE",
    "READ_MODE", "READ_TIME", "COLOR", "MATH_ONOFF", "MATH_FTYPE", "MATH_A_CH", "MATH_B_SELECT",
    "MATH_B_CH", "MATH_B_CONST", "USER_RANGE_MAX", "USER_RANGE_MIN", "SCALE_RANGE_MAX",
    "SCALE_RANGE_MIN", "DISP_RANGE_MAX", "DISP_RANGE_MIN", "OFFSET_ERROR", "HIGHPOINT_ERROR",
    "LOWPOINT_ERROR",
    "ALARM01_SV", "ALARM01_HYS", "ALARM01_RATE", "ALARM01_TYPE", "ALARM01_CCH", "ALARM01_TUNIT",
    "ALARM01_RCD", "ALARM01_RYO", "ALARM01_RYT",
    "ALARM02_SV", "ALARM02_HYS", "ALARM02_RATE", "ALARM02_TYPE", "ALARM02_CCH", "ALARM02_TUNIT",
    "ALARM02_RCD", "ALARM02_RYO", "ALARM02_RYT",
    "ALARM03_SV", "ALARM03_HYS", "ALARM03_RATE", "ALARM03_TYPE", "ALARM03_CCH", "ALARM03_TUNIT",
    "ALARM03_RCD", "ALARM03_RYO", "ALARM03_RYT",
    "ALARM04_SV", "ALARM04_HYS", "ALARM04_RATE", "ALARM04_TYPE", "ALARM04_CCH", "ALARM04_TUNIT",
    "ALARM04_RCD", "ALARM04_RYO", "ALARM04_RYT",
};

// The digital-input keys fill rows 45-68 and "FILE_PREFIX" is row 69, the rows decodeCommon
// writes.
const std::array<const char*, kPCommonRows> kPCommonKeys = {
    "RECORD_ONOFF", "SCREEN_DISPLAY_MODE", "RULER_ONOFF", "TEXTBAR_ONOFF", "ALARM_MARK_ONOFF",
    "SCROLL_SPEED_TIME", "TEXTVIEW_WINDOW_NUMBER", "HISTVIEW_SCROLL_DIRECTION",
    "HISTVIEW_READFROM", "SAVE_PERIOD_TIME", "BLACKOUT_RESUME_ONOFF", "BEEP_ONOFF",
    "SCREEN_SAVER_TIME", "RECORD_WITH_BUFFER", "BACKGROUND_COLOR", "DISPLAY_LANGUAGE",
    "RESERVED", "RESERVE_RUN_ONOFF", "RESERVE_RUN_YEAR", "RESERVE_RUN_MONTH", "RESERVE_RUN_DAY",
    "RESERVE_RUN_HOUR", "RESERVE_RUN_MINUTE", "RESERVE_RUN_SECOND", "SYSTEM_DATE_YEAR",
    "SYSTEM_DATE_MONTH", "SYSTEM_DATE_DAY", "SYSTEM_DATE_HOUR", "SYSTEM_DATE_MINUTE",
    "SYSTEM_DATE_SECOND", "RS232_MAC_NUMBER", "RS232_PROTOCOL_CODE", "RS232_BAUDRATE",
    "RS232_PARITY_BIT", "RS232_DATA_LENGTH", "RS232_STOP_BIT", "RS232_DELAY_TIME",
    "RS485_MAC_NUMBER", "RS485_PROTOCOL_CODE", "RS485_BAUDRATE", "RS485_PARITY_BIT",
    "RS485_DATA_LENGTH", "RS485_STOP_BIT", "RS485_DELAY_TIME",
    "DI01_LEVEL", "DI01_RCD", "DI01_RYO", "DI01_RYT", "DI02_LEVEL", "DI02_RCD", "DI02_RYO",
    "DI02_RYT", "DI03_LEVEL", "DI03_RCD", "DI03_RYO", "DI03_RYT", "DI04_LEVEL", "DI04_RCD",
    "DI04_RYO", "DI04_RYT", "DI05_LEVEL", "DI05_RCD", "DI05_RYO", "DI05_RYT", "DI06_LEVEL",
    "DI06_RCD", "DI06_RYO", "DI06_RYT", "FILE_PREFIX",
};

namespace {

template <std::size_t N>
int rowOf(const std::array<const char*, N>& keys, const QString& key)
{
    // Returns the first match, 1-based. An unknown key gives 0, which is a header row, so callers
    // must check for it.
    for (std::size_t i = 0; i < N; ++i) {
        if (key == QLatin1String(keys[i]))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

QString two(int v)
{
    // Pads but never cuts: 7 gives "07" and 123 stays "123".
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

void buildMon(vx::Grid& g)
{
    // The first header row holds column titles. The second names the fields under each channel
    // block.
    g.setHeaderRowCount(2);
    g.setHeaderColumnCount(1);
    g.setColumnCount(MonCol::Count);
    g.setRowCount(0);
    const int rowA = vx::Grid::headerRow(0);
    const int rowB = vx::Grid::headerRow(1);
    static const char* const kHeadA[] = {
        "\xED\x86\xB5\xEC\x8B\xA0\xEC\x83\x81\xED\x83\x9C", // link state
        "\xED\x98\x95\xEB\xAA\x85",                         // model
        "F/W Ver", "sysDateTime", "RECORD_STATUS", "BO_STATUS(7-12)", "BO_STATUS(1-6)",
        "ALARM_STATUS(9-12)", "ALARM_STATUS(5-8)", "ALARM_STATUS(1-4)", "SD_DI_STATUS",
        "RELAY_STATUS",
    };
    // kHeadA titles columns 1-12 by position.
    for (int c = 0; c < 12; ++c)
        g.setText(rowA, c + 1, QString::fromUtf8(kHeadA[c]));
    for (int k = 1; k <= 12; ++k)
        g.setText(rowA, MonCol::pv(k), QStringLiteral("PV") + two(k));
    g.setText(rowA, MonCol::PvRjc, QStringLiteral("PV_RJC"));
    g.setText(rowA, MonCol::SdcTotalSpace, QStringLiteral("SDC_TOTAL_SPACE"));
    g.setText(rowA, MonCol::SdcUsedSpace, QStringLiteral("SDC_USED_SPACE"));
    g.setText(rowA, MonCol::IntMemoryUsed, QStringLiteral("INT_MEMORY_USED"));
    static const char* const kHeadB[] = {"CH_NAME", "UNIT_NAME", "FP_LOCATE", "UNIT_MODE",
                                         "DispMAX", "DispMIN"};
    // Each channel block gets a "CHnn" title over its first column and the six field names in the
    // row below.
    for (int k = 1; k <= 6; ++k) {
        g.setText(rowA, MonCol::chBlock(k), QStringLiteral("CH") + two(k));
        for (int f = 0; f < 6; ++f)
            g.setText(rowB, MonCol::chBlock(k) + f, QString::fromLatin1(kHeadB[f]));
    }
}

void buildStatus(vx::Grid& g)
{
    g.setHeaderRowCount(1);
    g.setHeaderColumnCount(1);
    g.setColumnCount(StatusCol::Count);
    g.setRowCount(0);
    g.setColumnWidth(0, 5.0);
    static const char* const kHead[] = {"Meter", "STS", " Model Code", "  F/W   Version"};
    static const double kWidth[] = {5.75, 4.87, 7.12, 8.12};
    for (int c = 0; c < 4; ++c) {
        g.setText(0, c + 1, QString::fromLatin1(kHead[c]));
        g.setColumnWidth(c + 1, kWidth[c]);
    }
}

void buildCommState(vx::Grid& g)
{
    g.setHeaderRowCount(1);
    g.setHeaderColumnCount(1);
    g.setColumnCount(CommStateCol::Count);
    g.setRowCount(0);
    static const char* const kHead[] = {"OK", "Time Over", "CRC Error"};
    for (int c = 0; c < 3; ++c) {
        g.setText(0, c + 1, QString::fromLatin1(kHead[c]));
        g.setColumnWidth(c + 1, 12.0);
    }
    // The state grid gets alternating colours: odd rows light green, even rows white, with black
    // text.
    g.setOddEvenRowColors(kColorLightGreen, vx::Grid::Black, vx::Grid::White, vx::Grid::Black);
}

void buildComm(vx::Grid& g)
{
    g.setHeaderRowCount(1);
    g.setHeaderColumnCount(1);
    // CommLog shows at most as many bytes of a frame as this column count allows.
    g.setColumnCount(kFrameLogColumns);
    g.setRowCount(0);
    g.setDefaultColumnWidth(4.0);
    g.setColumnWidth(0, 4.62);
}

// Raw parameter grids: two column-header rows and two row-header columns, of which only
// the first of each carries text.
void buildRaw(vx::Grid& g, int columns, const char* const* keys, int rows)
{
    // The keys sit in header column 0 of rows 1..rows. The second header row and the second header
    // column stay blank.
    g.setHeaderRowCount(2);
    g.setHeaderColumnCount(2);
    g.setColumnCount(columns);
    g.setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        g.setText(r + 1, 0, QString::fromLatin1(keys[r]));
}

void buildFormula(vx::Grid& g)
{
    g.setHeaderRowCount(1);
    g.setHeaderColumnCount(1);
    g.setColumnCount(1);
    // Twelve rows per grid: the formula grid of the M areas fills 1-12 from modes 250 and 350, and
    // the channel formula grid fills 1-12 from modes 251-262.
    g.setRowCount(12);
}

void buildOldAlm(vx::Grid& g)
{
    g.setHeaderRowCount(2);
    g.setHeaderColumnCount(1);
    g.setColumnCount(48);
    g.setRowCount(2);
    // Twelve channels times four alarms gives 48 columns. Channel c, alarm a sits in column 4(c -
    // 1) + a, so CH 3 ALM2 is column 10.
    for (int c = 1; c <= 12; ++c) {
        g.setText(vx::Grid::headerRow(0), 4 * (c - 1) + 1, QStringLiteral("CH %1").arg(c));
        for (int a = 1; a <= 4; ++a)
            g.setText(vx::Grid::headerRow(1), 4 * (c - 1) + a, QStringLiteral("ALM%1").arg(a));
    }
    g.setText(1, 0, QStringLiteral("ON/OFF"));
    g.setText(2, 0, QStringLiteral("VALUE"));
}

} // namespace

int pChRow(const QString& key) { return rowOf(kPChKeys, key); }
int pCommonRow(const QString& key) { return rowOf(kPCommonKeys, key); }

MainGrids::MainGrids()
{
    buildMon(sprdMon);
    buildStatus(sprdStatus);
    buildCommState(sprdCommState);
    buildComm(sprdComm);
    buildRaw(sprdP_Common, 1, kPCommonKeys.data(), kPCommonRows);
    buildRaw(sprdP_CH, 12, kPChKeys.data(), kPChRows);
    // Column k is channel k, the column decodeChannel writes for modes 1xx and 2xx.
    for (int k = 1; k <= 12; ++k)
        sprdP_CH.setText(0, k, QStringLiteral("CH") + two(k));
    buildFormula(sprdFormual_Mem);
    buildFormula(sprdFormual_CH);
    buildOldAlm(sprdOldALM);
}

void MainGrids::setMeterRows(const std::vector<std::int32_t>& meterNos)
{
    const int n = static_cast<int>(meterNos.size());
    // The row count is set to 0 and then to n, so each grid ends with exactly one row per meter.
    // Meter i is row i + 1, which matches DecodeReply's gPollIdx + 1.
    for (vx::Grid* g : {&sprdMon, &sprdStatus, &sprdCommState}) {
        g->setRowCount(0);
        g->setRowCount(n);
    }
    for (int i = 0; i < n; ++i) {
        const QString no = QString::number(meterNos[static_cast<std::size_t>(i)]);
        sprdMon.setText(i + 1, 0, no);
        sprdCommState.setText(i + 1, 0, no);
        // The status grid keeps the meter number in its own data column. The other two grids keep
        // it in header column 0.
        sprdStatus.setText(i + 1, StatusCol::Meter, no);
    }
}

} // namespace vx::monitor
