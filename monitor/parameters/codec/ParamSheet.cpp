/*
 * Builds the design layout of four grids. The common and channel grids are filled from row tables,
 * with a shown label and a hidden key for each row; the two formula grids get one row per channel.
 * Row numbers follow table positions, so commonKey, channelKey and their label partners turn a row
 * into text, and commonRow and channelRow turn a key back into its row. ParamSheet keeps the
 * active channel count in gParamChCount, which limits channel and setChannel and is set by
 * setChannelCount. applyUploadLayout calls setChannelCount first, then shows, hides and relabels
 * rows by that count and the firmware version.
 */
#include "monitor/parameters/codec/ParamSheet.h"

#include "monitor/link/protocol/RecorderRules.h"

#include <algorithm>
#include <array>

namespace vx::monitor::params {

namespace {

// key is the text of the hidden Key column and of every lookup by key; label is the text shown
// beside the value.
struct RowDef {
    const char* key;
    const char* label;
};

// Entry i is common row i + 1: rows 45..68 are the digital-input rows, four for each input, and
// row 69 is FILE_PREFIX.
const std::array<RowDef, CommonRow::Count> kCommonRows = {{
    {"RECORD_ONOFF", "RECORD TO SD CARD"},
    {"SCREEN_DISPLAY_MODE", "SCREEN_DISPLAY_MODE"},
    {"RULER_ONOFF", "RULER"},
    {"TEXTBAR_ONOFF", "TEXTBAR"},
    {"ALARM_MARK_ONOFF", "AL. MARK"},
    {"SCROLL_SPEED_TIME", "SCROLL SPEED(sec)"},
    {"TEXTVIEW_WINDOW_NUMBER", "TEXT-VIEW : WINDOW NUMBER"},
    {"HISTVIEW_SCROLL_DIRECTION", "HISTORY-VIEW : TREND DIRECTION"},
    {"HISTVIEW_READFROM", "HISTORY-VIEW : READ FROM"},
    {"SAVE_PERIOD_TIME", "RECORD PERIOD(sec)"},
    {"BLOCKOUT_RESUME_ONOFF", "BLACKOUT RESUME"},
    {"BEEP_ONOFF", "BEEP SOUND"},
    {"SCREEN_SAVER_TIME", "SCREEN SAVER(min)"},
    {"RECORD_WITH_BUFFER", "REC. WITH BUFFER"},
    {"BACKGROUND_COLOR", "SCREEN COLOR"},
    {"DISPLAY_LANGUAGE", "LANGUAGE"},
    {"CH_SETUP_PWD", "PASSWORD SETUP"},
    {"RESERVE_RUN_ONOFF", "RESERVE RUN - ONOFF"},
    {"RESERVE_RUN_YEAR", "RESERVE RUN - YEAR"},
    {"RESERVE_RUN_MONTH", "RESERVE RUN - MONTH"},
    {"RESERVE_RUN_DAY", "RESERVE RUN - DAY"},
    {"RESERVE_RUN_HOUR", "RESERVE RUN - HOUR"},
    {"RESERVE_RUN_MINUTE", "RESERVE RUN - MINUTE"},
    {"RESERVE_RUN_SECOND", "RESERVE RUN - SECOND"},
    {"SYSTEM_DATE_YEAR", "SYSTEM DATE - YEAR"},
    {"SYSTEM_DATE_MONTH", "SYSTEM DATE - MONTH"},
    {"SYSTEM_DATE_DAY", "SYSTEM DATE - DAY"},
    {"SYSTEM_DATE_HOUR", "SYSTEM DATE - HOUR"},
    {"SYSTEM_DATE_MINUTE", "SYSTEM DATE - MINUTE"},
    {"SYSTEM_DATE_SECOND", "SYSTEM DATE - SECOND"},
    {"RS232_MAC_NUMBER", "RS232 - MACHINE ADDRESS"},
    {"RS232_PROTOCOL_CODE", "RS232 - PROTOCOL"},
    {"RS232_BAUDRATE_CODE", "RS232 - BAUDRATE"},
    {"RS232_PARITY_BIT", "RS232 - PARITY BIT"},
    {"RS232_DATA_LENGTH", "RS232 -  D.LENGTH"},
    {"RS232_STOP_BIT", "RS232 - STOP BIT"},
    {"RS232_DELAY_TIME", "RS232 - RESP.TIME(ms)"},
    {"RS485_MAC_NUMBER", "RS422/485 - MACHINE ADDRESS"},
    {"RS485_PROTOCOL_CODE", "RS422/485 - PROTOCOL"},
    {"RS485_BAUDRATE_CODE", "RS422/485 - BAUDRATE"},
    {"RS485_PARITY_BIT", "RS422/485 - PARITY BIT"},
    {"RS485_DATA_LENGTH", "RS422/485 - D.LENGTH"},
    {"RS485_STOP_BIT", "RS422/485 - STOP BIT"},
    {"RS485_DELAY_TIME", "RS422/485 - RESP.TIME(ms)"},
    {"DI01_LEVEL", "DI01 - LEVEL"}, {"DI01_RCD", "DI01 - RECORD"},
    {"DI01_RYO", "DI01 - OUTPUT RELAY NO."}, {"DI01_RYT", "DI01 - OUTPUT ON-TIME(sec)"},
    {"DI02_LEVEL", "DI02 - LEVEL"}, {"DI02_RCD", "DI02 - RECORD"},
    {"DI02_RYO", "DI02 - OUTPUT RELAY NO."}, {"DI02_RYT", "DI02 - OUTPUT ON-TIME(sec)"},
    {"DI03_LEVEL", "DI03 - LEVEL"}, {"DI03_RCD", "DI03 - RECORD"},
    {"DI03_RYO", "DI03 - OUTPUT RELAY NO."}, {"DI03_RYT", "DI03 - OUTPUT ON-TIME(sec)"},
    {"DI04_LEVEL", "DI04 - LEVEL"}, {"DI04_RCD", "DI04 - RECORD"},
    {"DI04_RYO", "DI04 - OUTPUT RELAY NO."}, {"DI04_RYT", "DI04 - OUTPUT ON-TIME(sec)"},
    {"DI05_LEVEL", "DI05 - LEVEL"}, {"DI05_RCD", "DI05 - RECORD"},
    {"DI05_RYO", "DI05 - OUTPUT RELAY NO."}, {"DI05_RYT", "DI05 - OUTPUT ON-TIME(sec)"},
    {"DI06_LEVEL", "DI06 - LEVEL"}, {"DI06_RCD", "DI06 - RECORD"},
    {"DI06_RYO", "DI06 - OUTPUT RELAY NO."}, {"DI06_RYT", "DI06 - OUTPUT ON-TIME(sec)"},
    {"FILE_PREFIX", "SD Save Filename"},
}};

// The fixed channel rows 1..25 in row order. The alarm rows that follow are not in this table;
// channelKey and channelLabel build them from kAlarmRows. Labels are read as UTF-8, so each
// multibyte sequence shows as one character.
const std::array<RowDef, 25> kChannelRows = {{
    {"CH_NAME", "CHANNEL NAME"},
    {"UNIT_NAME", "UNIT"},
    {"DISP_ONOFF", "DISPLAY ON/OFF"},
    {"RANGE_CODE", "INPUT TYPE CODE"},
    {"SCALE_ONOFF", "SCALE ON/OFF"},
    {"FP_LOCATE", "POINT"},
    {"UNIT_MODE", "UNIT CODE"},
    {"READ_MODE", "READ METHOD"},
    {"READ_TIME", "READ TIME(sec)"},
    {"COLOR", "CHANNEL COLOR"},
    {"MATH_ONOFF", "MATH. FUNCTION"},
    {"MATH_FTYPE", "MATH. TYPE"},
    {"MATH_A_CH", "MATH. \xCE\xB1 CH."},
    {"MATH_B_SELECT", "MATH. \xCE\xB2 TYPE"},
    {"MATH_B_CH", "MATH. \xCE\xB2 CH."},
    {"MATH_B_CONST", "MATH. \xCE\xB2 CONST"},
    {"USER_RANGE_MAX", "USER RANGE MAX"},
    {"USER_RANGE_MIN", "USER RANGE MIN"},
    {"SCALE_RANGE_MAX", "SCALE RANGE MAX"},
    {"SCALE_RANGE_MIN", "SCALE RANGE MIN"},
    {"DISP_RANGE_MAX", "DISP. RANGE MAX"},
    {"DISP_RANGE_MIN", "DISP. RANGE MIN"},
    {"OFFSET_ERROR", "INPUT ADJUST - OFFSET"},
    {"HIGHPOINT_ERROR", "INPUT ADJUST - HIGH POINT"},
    {"LOWPOINT_ERROR", "INPUT ADJUST - LOW POINT"},
}};

// Alarm rows: key suffix and label tail, in row order.
const std::array<RowDef, 9> kAlarmRows = {{
    {"SV", "SET VALUE"},
    {"HYS", "HYST."},
    {"RATE", "RATE"},
    {"TYPE", "TYPE"},
    {"CCH", "WITH CH."},
    {"TUNIT", "TIME UNIT"},
    {"RCD", "RECORD"},
    {"RYO", "OUTPUT RELAY NO."},
    {"RYT", "OUTPUT ON-TIME(sec)"},
}};

// Widths of columns 1..CommonCol::Count, read as kCommonWidths[c - 1], so that count must not
// exceed these three values.
constexpr double kCommonWidths[] = {27.75, 21.87, 9.62};

// The row header shows the row numbers.
void numberRows(vx::Grid& g)
{
    // Row 0 is the header row and keeps its text. Rerun this after every row count change so that
    // new rows get their numbers.
    for (int r = 1; r <= g.rowCount(); ++r)
        g.setText(r, 0, QString::number(r));
}

void buildCommon(vx::Grid& g)
{
    // The grid drops to no rows before the column count changes, then gets the full design row
    // count.
    g.setRowCount(0);
    g.setColumnCount(CommonCol::Count);
    g.setRowCount(CommonRow::Count);
    g.setHeaderRowCount(1);
    g.setHeaderColumnCount(1);
    g.setColumnWidth(0, 3.12);
    for (int c = 1; c <= CommonCol::Count; ++c) {
        g.setColumnWidth(c, kCommonWidths[c - 1]);
        g.setColumnHidden(c, false);
    }
    // Every span is removed before the one header span is added, so a rebuild leaves no earlier
    // span behind.
    for (const auto& s : g.spans())
        g.removeSpan(s.row, s.column);
    g.setText(0, 1, QStringLiteral("COMMON"));
    g.addSpan(0, 1, 1, CommonCol::Count);
    g.setColumnHidden(CommonCol::Key, true);
    for (int r = 1; r <= CommonRow::Count; ++r) {
        g.setText(r, CommonCol::Label, commonLabel(r));
        g.setText(r, CommonCol::Key, commonKey(r));
        g.setRowHidden(r, false);
        // Row colours by page: row 1 record display, 2..7 display, 8..9 unused, 45..68 digital
        // inputs, and every other row system. applyUploadLayout later recolours the buffer row.
        vx::Grid::Color c = kColorSystem;
        if (r == 1)
            c = kColorRecordDisplay;
        else if (r <= 7)
            c = kColorDisplay;
        else if (r <= 9)
            c = kColorUnused;
        else if (r >= 45 && r <= 68)
            c = kColorDigitalInput;
        g.setBackColor(r, CommonCol::Value, c);
    }
    numberRows(g);
}

QString channelHeader(int k)
{
    // The channel number is padded to two digits: 3 gives "CH.03".
    return QStringLiteral("CH.%1").arg(k, 2, 10, QLatin1Char('0'));
}

// The design look of channel column k (header, width, cell colours): columns that come back
// after a smaller set dropped them start as at design.
void buildChannelColumn(vx::Grid& g, int k)
{
    // Only the header, width and colours are set; the value texts of the column stay as they are.
    const int col = channelColumn(k);
    g.setText(0, col, channelHeader(k));
    g.setColumnWidth(col, 9.0);
    g.setBackColor(ChannelRow::DISP_ONOFF, col, kColorDispOnOff);
    // Colours every alarm row of the column, from the first alarm row to the last row of the grid.
    for (int r = ChannelRow::ALARM01_SV; r <= ChannelRow::Count; ++r)
        g.setBackColor(r, col, kColorDigitalInput);
}

void buildChannel(vx::Grid& g)
{
    g.setRowCount(0);
    // The grid ends at the column of the highest channel, so a design build always starts with
    // every channel.
    g.setColumnCount(channelColumn(kMaxSetChannels));
    g.setRowCount(ChannelRow::Count);
    g.setHeaderRowCount(1);
    g.setHeaderColumnCount(1);
    g.setColumnWidth(0, 3.0);
    g.setColumnWidth(ChannelCol::Label, 25.75);
    g.setColumnWidth(ChannelCol::Key, 16.12);
    for (const auto& s : g.spans())
        g.removeSpan(s.row, s.column);
    g.setText(0, ChannelCol::Label, QStringLiteral("DESCRIPTION"));
    // "DESCRIPTION" spans the label column and the hidden key column.
    g.addSpan(0, ChannelCol::Label, 1, 2);
    for (int c = 1; c <= g.columnCount(); ++c)
        g.setColumnHidden(c, false);
    g.setColumnHidden(ChannelCol::Key, true);
    g.setOddEvenRowColors(vx::Grid::White, vx::Grid::Black, kColorEvenRow, vx::Grid::Black);
    for (int r = 1; r <= ChannelRow::Count; ++r) {
        g.setText(r, ChannelCol::Label, channelLabel(r));
        g.setText(r, ChannelCol::Key, channelKey(r));
        g.setRowHidden(r, false);
    }
    for (int k = 1; k <= kMaxSetChannels; ++k)
        buildChannelColumn(g, k);
    numberRows(g);
}

void buildFormula(vx::Grid& g, const char* header, double width)
{
    // One value column with one row per channel; setChannelCount later changes that row count.
    g.setRowCount(0);
    g.setColumnCount(1);
    g.setRowCount(kMaxSetChannels);
    g.setHeaderRowCount(1);
    g.setHeaderColumnCount(1);
    g.setText(0, 1, QString::fromLatin1(header));
    g.setColumnWidth(1, width);
    numberRows(g);
}

template <std::size_t N>
int rowOfKey(const std::array<RowDef, N>& rows, QStringView key)
{
    // Exact, case-sensitive key match. The result is 1-based, and 0 means an unknown key.
    for (std::size_t i = 0; i < N; ++i) {
        if (key == QLatin1String(rows[i].key))
            return int(i) + 1;
    }
    return 0;
}

} // namespace

int commonRow(QStringView key)
{
    return rowOfKey(kCommonRows, key);
}

int channelRow(QStringView key)
{
    // The fixed rows are tried first, then each alarm row's generated key, so "ALARM02_HYS" finds
    // its row and an unknown key gives 0.
    const int r = rowOfKey(kChannelRows, key);
    if (r)
        return r;
    for (int row = ChannelRow::ALARM01_SV; row <= ChannelRow::Count; ++row) {
        if (key == channelKey(row))
            return row;
    }
    return 0;
}

QString commonKey(int row)
{
    // A row outside the table gives the empty text instead of an index past the array.
    if (row < 1 || row > CommonRow::Count)
        return {};
    return QString::fromLatin1(kCommonRows[std::size_t(row - 1)].key);
}

QString commonLabel(int row)
{
    if (row < 1 || row > CommonRow::Count)
        return {};
    return QString::fromUtf8(kCommonRows[std::size_t(row - 1)].label);
}

QString channelKey(int row)
{
    if (row < 1 || row > ChannelRow::Count)
        return {};
    if (row < ChannelRow::ALARM01_SV)
        return QString::fromLatin1(kChannelRows[std::size_t(row - 1)].key);
    // i counts alarm rows from 0; i / 9 picks the alarm and i % 9 its row, so i = 10 gives
    // "ALARM02_HYS".
    const int i = row - ChannelRow::ALARM01_SV;
    return QStringLiteral("ALARM%1_").arg(i / 9 + 1, 2, 10, QLatin1Char('0'))
           + QString::fromLatin1(kAlarmRows[std::size_t(i % 9)].key);
}

QString channelLabel(int row)
{
    if (row < 1 || row > ChannelRow::Count)
        return {};
    if (row < ChannelRow::ALARM01_SV)
        return QString::fromUtf8(kChannelRows[std::size_t(row - 1)].label);
    const int i = row - ChannelRow::ALARM01_SV;
    // The alarm number in the label has no leading zero: i = 10 gives "ALARM 2 - HYST.".
    return QStringLiteral("ALARM %1 - ").arg(i / 9 + 1)
           + QString::fromLatin1(kAlarmRows[std::size_t(i % 9)].label);
}

ParamSheet::ParamSheet()
{
    resetToDesign();
}

void ParamSheet::resetToDesign()
{
    buildCommon(sprdP);
    buildChannel(sprdP_CH);
    buildFormula(sprdFormual_Mem, "MATH. FUNCTION (M AREA)", 36.35);
    buildFormula(sprdFormual_CH, "MATH. FUNCTION (CH MATH. TYPE)", 74.5);
    // After a reset the sheet counts every channel and version 0, until setChannelCount or
    // applyUploadLayout changes them.
    gParamChCount = kMaxSetChannels;
    gParamVersion = 0;
}

bool ParamSheet::channelColumnValid(int ch) const
{
    // A channel beyond the active count, or one whose column the grid lacks, is invalid: channel
    // then gives the empty text and setChannel writes nothing.
    return ch >= 1 && ch <= gParamChCount && channelColumn(ch) <= sprdP_CH.columnCount();
}

QString ParamSheet::channel(int row, int ch) const
{
    if (!channelColumnValid(ch))
        return {};
    return sprdP_CH.text(row, channelColumn(ch));
}

void ParamSheet::setChannel(int row, int ch, const QString& text)
{
    if (channelColumnValid(ch))
        sprdP_CH.setText(row, channelColumn(ch), text);
}

void ParamSheet::setChannelCount(int n)
{
    // The count is clamped: 0 becomes 1, and a count above kMaxSetChannels becomes that maximum.
    n = std::clamp(n, 1, kMaxSetChannels);
    const int oldColumns = sprdP_CH.columnCount();
    sprdP_CH.setColumnCount(channelColumn(n));
    // Only columns past the old column count are rebuilt to the design look, so channel columns
    // that remain keep their texts and colours; shrinking rebuilds none.
    for (int k = std::max(1, oldColumns - 1); k <= n; ++k) {
        if (channelColumn(k) > oldColumns)
            buildChannelColumn(sprdP_CH, k);
    }
    // Both formula grids keep one row per active channel and are renumbered after each change.
    sprdFormual_Mem.setRowCount(n);
    sprdFormual_CH.setRowCount(n);
    numberRows(sprdFormual_Mem);
    numberRows(sprdFormual_CH);
    gParamChCount = n;
}

void setRjcLabels(ParamSheet& s)
{
    // Gives rows MATH_FTYPE and MATH_A_CH their RJC labels; setMathLabels puts the table labels
    // back.
    s.sprdP_CH.setText(ChannelRow::MATH_FTYPE, ChannelCol::Label, QStringLiteral("RJC TYPE (Only T/C)"));
    s.sprdP_CH.setText(ChannelRow::MATH_A_CH, ChannelCol::Label, QStringLiteral("DIRECT INPUT"));
}

void setMathLabels(ParamSheet& s)
{
    // Restores the table labels of every math row from MATH_FTYPE to MATH_B_CONST, undoing
    // setRjcLabels.
    for (int r = ChannelRow::MATH_FTYPE; r <= ChannelRow::MATH_B_CONST; ++r)
        s.sprdP_CH.setText(r, ChannelCol::Label, channelLabel(r));
}

void applyUploadLayout(ParamSheet& s, int n, double v, const QString& selectedFwText)
{
    // The channel count is set first because the branches below read gParamChCount, which holds n
    // after clamping, not n itself.
    s.setChannelCount(n);
    s.gParamVersion = v;
    auto& p = s.sprdP;
    auto& ch = s.sprdP_CH;
    // The first flag shows rows MATH_FTYPE..MATH_A_CH, the second rows
    // MATH_B_SELECT..MATH_B_CONST; a false flag hides its rows.
    auto showChannelMath = [&](bool rows12to13, bool rows14to16) {
        for (int r = ChannelRow::MATH_FTYPE; r <= ChannelRow::MATH_A_CH; ++r)
            ch.setRowHidden(r, !rows12to13);
        for (int r = ChannelRow::MATH_B_SELECT; r <= ChannelRow::MATH_B_CONST; ++r)
            ch.setRowHidden(r, !rows14to16);
    };
    // With more than six channels, whatever the version, the buffer row becomes the display-group
    // row in the colour of row RECORD_ONOFF. The password row is shown, and the math rows are used
    // for RJC.
    if (s.gParamChCount > 6) {
        p.setRowHidden(CommonRow::RECORD_WITH_BUFFER, false);
        p.setText(CommonRow::RECORD_WITH_BUFFER, CommonCol::Label, QLatin1String(kLabelDisplayGroup));
        p.setBackColor(CommonRow::RECORD_WITH_BUFFER, CommonCol::Value,
                       p.backColor(CommonRow::RECORD_ONOFF, CommonCol::Value));
        p.setRowHidden(CommonRow::CH_SETUP_PWD, false);
        showChannelMath(true, false);
        setRjcLabels(s);
    } else {
        // The buffer switch belongs to the system page again.
        p.setBackColor(CommonRow::RECORD_WITH_BUFFER, CommonCol::Value, kColorSystem);
        // The first matching branch wins. From 1.5 the rows are RJC rows; then formula firmware
        // hides every math row; then 1.1 and above shows every math row. Below 1.1 the buffer row
        // shows under its own label and the password row is hidden.
        if (v >= 1.5) {
            p.setRowHidden(CommonRow::RECORD_WITH_BUFFER, true);
            p.setRowHidden(CommonRow::CH_SETUP_PWD, false);
            showChannelMath(true, false);
            setRjcLabels(s);
        } else if (hasFormulas(v)) {
            p.setRowHidden(CommonRow::RECORD_WITH_BUFFER, true);
            p.setRowHidden(CommonRow::CH_SETUP_PWD, false);
            showChannelMath(false, false);
        } else if (v >= 1.1) {
            p.setRowHidden(CommonRow::RECORD_WITH_BUFFER, true);
            p.setRowHidden(CommonRow::CH_SETUP_PWD, false);
            showChannelMath(true, true);
            setMathLabels(s);
        } else {
            p.setRowHidden(CommonRow::RECORD_WITH_BUFFER, false);
            p.setText(CommonRow::RECORD_WITH_BUFFER, CommonCol::Label, QLatin1String(kLabelRecWithBuffer));
            p.setRowHidden(CommonRow::CH_SETUP_PWD, true);
            showChannelMath(true, true);
            setMathLabels(s);
        }
    }
    // With fewer than three channels, the rows of digital inputs 3..6 are hidden.
    if (s.gParamChCount < 3) {
        for (int r = CommonRow::di(3, CommonRow::DI01_LEVEL); r <= CommonRow::di(6, CommonRow::DI01_RYT); ++r)
            p.setRowHidden(r, true);
    }
    // With no firmware text selected, the full row set is kept whatever v is; otherwise versions
    // below 1.1 drop to CountBelow11 rows.
    const bool fullRows = v >= 1.1 || selectedFwText.isEmpty();
    const int rows = fullRows ? CommonRow::Count : CommonRow::CountBelow11;
    if (p.rowCount() != rows) {
        p.setRowCount(rows);
        // Only a grow back to the full count needs this step, because setRowCount adds row
        // FILE_PREFIX without its label, key, colour or row number; a shrink just drops the rows
        // past CountBelow11.
        if (rows == CommonRow::Count) {
            // Row 69 comes back as at design.
            p.setText(CommonRow::FILE_PREFIX, CommonCol::Label, commonLabel(CommonRow::FILE_PREFIX));
            p.setText(CommonRow::FILE_PREFIX, CommonCol::Key, commonKey(CommonRow::FILE_PREFIX));
            p.setBackColor(CommonRow::FILE_PREFIX, CommonCol::Value, kColorSystem);
            p.setText(CommonRow::FILE_PREFIX, 0, QString::number(CommonRow::FILE_PREFIX));
        }
    }
}

} // namespace vx::monitor::params
