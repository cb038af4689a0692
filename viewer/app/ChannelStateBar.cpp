/*
 * Keeps the channel state bar's grid in step with the active graph object and with the settings
 * file. The Load methods read the file into the shown grid and copy colours, scale texts, print
 * texts or the multi-file list into the graph. RefreshChannelTable writes the graph's channel
 * fields back into the grid and then saves. SaveChannelTable copies colours, scale texts and print
 * texts into a second grid, and that grid is what it writes. The Apply methods move dialog edits
 * from the graph's edit fields into its channel entries and the grid. A click on the grid opens
 * those dialogs through the ViewerDialogs callbacks, and a pending-save flag on the graph is
 * handled on the next paint.
 */
#include "viewer/app/ChannelStateBar.h"

#include "platform/grid/GridView.h"
#include "platform/text/ByteText.h"
#include "viewer/app/ViewerDialogs.h"

#include <QCoreApplication>
#include <QHBoxLayout>

#include <algorithm>
#include <cstring>

namespace vx::viewer {

namespace {

// Row 0 holds the headings, so rows 1 to kChannelSlots are one per channel.
constexpr int kRows = kChannelSlots;
// Columns 1-14 are shown; 15 and on carry settings: the print texts, the file count and
// one column per listed file.
constexpr int kColumns = CChannelStateDlg::kColFirstFile + kMultiFileMax;

// Field sizes of the multi-file list (characters, without the NUL).
constexpr std::size_t kPathField = 1023, kSizeField = 31, kTimeField = 19;

// The field may have no NUL. strnlen stops at size, so a full field is read to its end and never
// past it.
QString bytesText(const char* field, std::size_t size)
{
    return textFromBytes(field, strnlen(field, size));
}

// Keeps at most n bytes; a shorter text comes back whole.
std::string cut(const std::string& text, std::size_t n)
{
    return text.size() > n ? text.substr(0, n) : text;
}

// Reads the run of digits that starts at pos: at most len characters, never past the end of text,
// and stopping at the first non-digit. With text "12x9", pos 0 and len 4 it gives 12. No digit at
// pos, or pos past the end, gives 0.
int numberAt(const std::string& text, std::size_t pos, std::size_t len)
{
    int v = 0;
    bool any = false;
    for (std::size_t i = pos; i < pos + len && i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            break;
        v = v * 10 + (text[i] - '0');
        any = true;
    }
    return any ? v : 0;
}

} // namespace

// n leaves room for the NUL, and the memset zeroes everything from n to the field's end, so no old
// bytes survive. For a 16-byte field and a 20-byte text, 15 bytes are copied and bytes 15 to 15
// are zeroed. fieldSize must be at least 1, because fieldSize - 1 is unsigned.
void copyToField(char* field, std::size_t fieldSize, const std::string& text)
{
    const std::size_t n = std::min(text.size(), fieldSize - 1);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, fieldSize - n);
}

// Both grids get the same layout, but only m_gridTable is shown. The grid's click gives (row,
// column), and the lambda passes the two in the (column, row) order that OnClickChannelGrid takes.
CChannelStateDlg::CChannelStateDlg(QWidget* parent)
    : QWidget(parent)
    , m_settingsPath(QCoreApplication::applicationDirPath() + QStringLiteral("/CFG/FileSaveList.CFG"))
{
    setObjectName(QStringLiteral("ChannelStateBar"));
    setUpSheet(m_gridTable);
    setUpSheet(m_gridSave);
    m_view = new GridView(&m_gridTable, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(7, 4, 7, 4);
    layout->addWidget(m_view);
    m_view->setMinimumHeight(120);
    connect(&m_gridTable, &Grid::clicked, this, [this](int row, int column) { OnClickChannelGrid(column, row); });
}

// Columns 1-14 take their headings and widths from the two tables, so each table must keep 14
// entries. Everything from the print-texts column on stays hidden. The cursor-value columns 7-14
// stay hidden until ShowPointValues or ShowIntervalValues shows them.
void CChannelStateDlg::setUpSheet(Grid& grid)
{
    grid.setRowCount(kRows);
    grid.setColumnCount(kColumns);
    grid.setEditable(false);
    static const char* const kHeaders[] = { "Enable", "CH", "Color", "Unit", "Scale Min", "Scale Max", "Value",
                                            "Time", "Min", "Max", "P2-P1", "MEAN", "Start Time", "End Time" };
    for (int c = 1; c <= 14; ++c)
        grid.setText(0, c, QString::fromLatin1(kHeaders[c - 1]));
    static const double kWidths[] = { 5, 8, 5, 6, 9, 9, 9, 18, 9, 9, 9, 9, 18, 18 };
    for (int c = 1; c <= 14; ++c)
        grid.setColumnWidth(c, kWidths[c - 1]);
    grid.setColumnWidth(0, 3);
    for (int r = 1; r <= kRows; ++r)
        grid.setText(r, 0, QString::number(r));
    for (int c = kColPrintTexts; c <= kColumns; ++c)
        grid.setColumnHidden(c, true);
    for (int c = kColValue; c <= kColEndTime; ++c)
        grid.setColumnHidden(c, true);
}

// One fixed colour per channel slot, indexed from 0. An index outside the slots gives 0.
Grid::Color CChannelStateDlg::DefaultChannelColor(int channel)
{
    static constexpr Grid::Color kColors[kChannelSlots] = { 255, 32768, 16711935, 16711680, 16761035, 16753920,
                                                            128, 32768, 9109643, 8388608, 8388736, 8421376 };
    return channel >= 0 && channel < kChannelSlots ? kColors[channel] : 0;
}

void CChannelStateDlg::setTableEnabled(bool enabled)
{
    m_view->setEnabled(enabled);
}

void CChannelStateDlg::LoadChannelTable()
{
    if (!m_graph)
        return;
    mdlViewProcess& g = *m_graph;
    // The loaded sheet replaces the shown grid's contents and size. The row and column counts are
    // then raised back to the bar's own if the file had fewer.
    m_gridTable.loadFromFile(m_settingsPath);
    // A sheet that came with fewer columns than the bar uses gets them back.
    if (m_gridTable.columnCount() < kColumns)
        m_gridTable.setColumnCount(kColumns);
    if (m_gridTable.rowCount() < kRows)
        m_gridTable.setRowCount(kRows);
    // The count is clamped to 0..kChannelSlots, so a bad channel count never indexes past the
    // channel arrays.
    const int count = std::clamp(g.m_nChannelCount, 0, kChannelSlots);
    for (int i = 0; i < count; ++i) {
        // The top byte is masked off before the white test, so only the 24 colour bits count.
        Grid::Color color = m_gridTable.backColor(i + 1, kColColor) & 0xFFFFFF;
        if (color == kWhiteCell)
            color = DefaultChannelColor(i);
        // m_crChannel and the draw info both take the CurveColorOf form of the cell colour, not
        // the raw cell value.
        const int curve = g.CurveColorOf(color);
        g.m_crChannel[i] = curve;
        g.m_drawInfo[i].color = curve;
        // Scale texts are cut to their 15-character fields.
        const std::string min = bytesFromText(m_gridTable.text(i + 1, kColScaleMin));
        const std::string max = bytesFromText(m_gridTable.text(i + 1, kColScaleMax));
        ChannelEntry& ch = g.m_channels[i];
        // An empty scale cell keeps the graph's m_strScaleMin or m_strScaleMax text for that
        // channel.
        copyToField(ch.szScaleMin, sizeof ch.szScaleMin, min.empty() ? g.m_strScaleMin[i] : min);
        copyToField(ch.szScaleMax, sizeof ch.szScaleMax, max.empty() ? g.m_strScaleMax[i] : max);
    }
    // The print title, the tail and three description lines sit in rows 1-5 of the print-texts
    // column.
    g.m_strPrintTitle = bytesFromText(m_gridTable.text(1, kColPrintTexts));
    g.m_strPrintTail = bytesFromText(m_gridTable.text(2, kColPrintTexts));
    for (int k = 0; k < 3; ++k)
        g.m_strPrintDesc[k] = bytesFromText(m_gridTable.text(3 + k, kColPrintTexts));
}

void CChannelStateDlg::RefreshChannelTable()
{
    if (!m_graph)
        return;
    mdlViewProcess& g = *m_graph;
    // The model code sets how many rows stay visible: codes 0, 4 and 1 show 2, 4 and 6 rows, and
    // any other code shows all of them.
    int lastShown = kRows;
    switch (g.m_byModelCode) {
    case 0: lastShown = 2; break;
    case 4: lastShown = 4; break;
    case 1: lastShown = 6; break;
    default: break;
    }
    m_gridTable.beginUpdate();
    for (int r = 1; r <= kRows; ++r)
        m_gridTable.setRowHidden(r, r > lastShown);
    const int count = std::clamp(g.m_nChannelCount, 0, kChannelSlots);
    for (int i = 0; i < count; ++i) {
        const ChannelEntry& ch = g.m_channels[i];
        m_gridTable.setText(i + 1, kColEnable, g.m_bChannelVisible[i] ? QStringLiteral("1") : QStringLiteral("0"));
        m_gridTable.setText(i + 1, kColName, displayFromCp949(std::string_view(ch.szName, strnlen(ch.szName, sizeof ch.szName))));
        // The colour cell shows CurveColorOf applied to the stored channel colour.
        m_gridTable.setBackColor(i + 1, kColColor, static_cast<Grid::Color>(g.CurveColorOf(static_cast<unsigned>(g.m_crChannel[i]))));
        m_gridTable.setText(i + 1, kColUnit, displayFromCp949(std::string_view(ch.szUnit, strnlen(ch.szUnit, sizeof ch.szUnit))));
        m_gridTable.setText(i + 1, kColScaleMin, bytesText(ch.szScaleMin, sizeof ch.szScaleMin));
        m_gridTable.setText(i + 1, kColScaleMax, bytesText(ch.szScaleMax, sizeof ch.szScaleMax));
    }
    m_gridTable.setRowHeadersVisible(true);
    for (int c = 1; c <= kColScaleMax; ++c)
        m_gridTable.setColumnHidden(c, false);
    for (int c = kColValue; c <= kColEndTime; ++c)
        m_gridTable.setColumnHidden(c, true);
    m_gridTable.endUpdate();
    // Saving here writes the colours and scale texts just refreshed into the settings file.
    SaveChannelTable();
}

// Only the colour and scale cells of every row, plus the print texts when a graph is set, are
// copied into m_gridSave before it is written. Other cells keep whatever m_gridSave already held.
// Without a graph the file is still written, with the print texts left unchanged.
void CChannelStateDlg::SaveChannelTable()
{
    if (m_graph) {
        const mdlViewProcess& g = *m_graph;
        m_gridSave.setText(1, kColPrintTexts, textFromBytes(g.m_strPrintTitle));
        m_gridSave.setText(2, kColPrintTexts, textFromBytes(g.m_strPrintTail));
        for (int k = 0; k < 3; ++k)
            m_gridSave.setText(3 + k, kColPrintTexts, textFromBytes(g.m_strPrintDesc[k]));
    }
    for (int r = 1; r <= kRows; ++r) {
        m_gridSave.setBackColor(r, kColColor, m_gridTable.backColor(r, kColColor));
        m_gridSave.setText(r, kColScaleMin, m_gridTable.text(r, kColScaleMin));
        m_gridSave.setText(r, kColScaleMax, m_gridTable.text(r, kColScaleMax));
    }
    m_gridSave.saveToFile(m_settingsPath);
}

void CChannelStateDlg::LoadChannelTableMulti()
{
    if (!m_graph)
        return;
    mdlViewProcess& g = *m_graph;
    // Row 1 of the file-count column gives the number of files. Each file then has its own column
    // from kColFirstFile on, holding path, size, start time, end time and record count in rows
    // 1-5.
    m_gridTable.loadFromFile(m_settingsPath);
    if (m_gridTable.columnCount() < kColumns)
        m_gridTable.setColumnCount(kColumns);
    // The list is grown before entries are written. Index k below count stays in range only while
    // kMultiFileSlots is at least kMultiFileMax.
    if (g.m_pMultiFileList.size() < static_cast<std::size_t>(kMultiFileSlots))
        g.m_pMultiFileList.resize(kMultiFileSlots);
    // The list has room for 20 files: a larger count in the file is held at 20, and the
    // texts are cut to the list's fields.
    const int count = std::clamp(m_gridTable.text(1, kColFileCount).toInt(), 0, kMultiFileMax);
    g.m_nMultiFileCount = count;
    for (int k = 0; k < count; ++k) {
        MultiFileEntry& e = g.m_pMultiFileList[static_cast<std::size_t>(k)];
        const int col = kColFirstFile + k;
        // The path goes through toStdString, while the other texts go through bytesFromText.
        e.szPath = cut(m_gridTable.text(1, col).toStdString(), kPathField);
        e.szSize = cut(bytesFromText(m_gridTable.text(2, col)), kSizeField);
        e.szStartTime = cut(bytesFromText(m_gridTable.text(3, col)), kTimeField);
        e.szEndTime = cut(bytesFromText(m_gridTable.text(4, col)), kTimeField);
        // Each time is split into six numbers: four digits at offset 0, then two digits each at
        // offsets 5, 8, 11, 14 and 17, so the separators are skipped. A missing or non-digit part
        // reads as 0.
        static constexpr std::size_t kPos[6][2] = { { 0, 4 }, { 5, 2 }, { 8, 2 }, { 11, 2 }, { 14, 2 }, { 17, 2 } };
        for (int p = 0; p < 6; ++p) {
            e.nStartParts[p] = numberAt(e.szStartTime, kPos[p][0], kPos[p][1]);
            e.nEndParts[p] = numberAt(e.szEndTime, kPos[p][0], kPos[p][1]);
        }
        e.nRecordCount = m_gridTable.text(5, col).toLongLong();
        // The whole record count is taken as in range.
        e.nInRange = e.nRecordCount;
    }
}

void CChannelStateDlg::SaveChannelTableMulti()
{
    if (!m_graph)
        return;
    mdlViewProcess& g = *m_graph;
    // The count is also held to the list's size, so no entry is read past its end. After the clear
    // below, the list has size 0, so a second call writes a count of 0.
    const int count = std::clamp(g.m_nMultiFileCount, 0, std::min(kMultiFileMax, static_cast<int>(g.m_pMultiFileList.size())));
    m_gridTable.setText(1, kColFileCount, QString::number(count));
    // Only the columns of listed files are set. Columns of files beyond count keep their old text
    // and are saved with it.
    for (int k = 0; k < count; ++k) {
        const MultiFileEntry& e = g.m_pMultiFileList[static_cast<std::size_t>(k)];
        const int col = kColFirstFile + k;
        m_gridTable.setText(1, col, QString::fromStdString(e.szPath));
        m_gridTable.setText(2, col, textFromBytes(e.szSize));
        m_gridTable.setText(3, col, textFromBytes(e.szStartTime));
        m_gridTable.setText(4, col, textFromBytes(e.szEndTime));
        m_gridTable.setText(5, col, QString::number(e.nRecordCount));
    }
    // The shown grid is written whole. The list is emptied afterwards, so LoadChannelTableMulti is
    // needed before the list is used again.
    m_gridTable.saveToFile(m_settingsPath);
    g.m_pMultiFileList.clear();
}

void CChannelStateDlg::HideAllColumns()
{
    // Column 0 is the row-header column.
    m_gridTable.setRowHeadersVisible(false);
    for (int c = 1; c <= kColEndTime; ++c)
        m_gridTable.setColumnHidden(c, true);
}

void CChannelStateDlg::ShowPointValues(std::size_t record)
{
    if (!m_graph)
        return;
    mdlViewProcess& g = *m_graph;
    // A record at or past RecordCount, like a channel that is off, gets a single space in both
    // cells.
    const bool valid = record < g.RecordCount();
    m_gridTable.beginUpdate();
    // The loop covers all kChannelSlots rows, not just m_nChannelCount, so unused rows are blanked
    // too.
    for (int i = 0; i < kChannelSlots; ++i) {
        const bool drawn = g.m_bChannelVisible[i] && valid;
        m_gridTable.setText(i + 1, kColValue, drawn ? QString::fromStdString(fixed2Text(g.m_records.value(record, i))) : QStringLiteral(" "));
        m_gridTable.setText(i + 1, kColTime, drawn ? QString::fromStdString(g.GetRangeStartTimeText(i, record, record)) : QStringLiteral(" "));
    }
    m_gridTable.setColumnHidden(kColValue, false);
    m_gridTable.setColumnHidden(kColTime, false);
    // The point and interval columns share the bar, so the interval columns are hidden while these
    // two are shown.
    for (int c = kColMin; c <= kColEndTime; ++c)
        m_gridTable.setColumnHidden(c, true);
    m_gridTable.endUpdate();
}

void CChannelStateDlg::ShowIntervalValues(std::size_t a, std::size_t b)
{
    if (!m_graph)
        return;
    mdlViewProcess& g = *m_graph;
    m_gridTable.beginUpdate();
    for (int i = 0; i < kChannelSlots; ++i) {
        // The statistics for records a to b come from the graph. For a channel that is off they
        // are never computed, and each cell gets a single space.
        const bool drawn = g.m_bChannelVisible[i];
        auto put = [&](int col, const std::string& text) {
            m_gridTable.setText(i + 1, col, drawn ? QString::fromStdString(text) : QStringLiteral(" "));
        };
        put(kColMin, drawn ? g.GetRangeMinText(i, a, b) : std::string());
        put(kColMax, drawn ? g.GetRangeMaxText(i, a, b) : std::string());
        put(kColSpan, drawn ? g.GetRangeSpanText(i, a, b) : std::string());
        put(kColMean, drawn ? g.GetRangeAverageText(i, a, b) : std::string());
        put(kColStartTime, drawn ? g.GetRangeStartTimeText(i, a, b) : std::string());
        put(kColEndTime, drawn ? g.GetRangeEndTimeText(i, a, b) : std::string());
    }
    // The point columns are hidden in turn, the reverse of ShowPointValues.
    m_gridTable.setColumnHidden(kColValue, true);
    m_gridTable.setColumnHidden(kColTime, true);
    for (int c = kColMin; c <= kColEndTime; ++c)
        m_gridTable.setColumnHidden(c, false);
    m_gridTable.endUpdate();
}

void CChannelStateDlg::ApplyChannelDialog()
{
    if (!m_graph)
        return;
    mdlViewProcess& g = *m_graph;
    const int count = std::clamp(g.m_nChannelCount, 0, kChannelSlots);
    // m_nChannelColor, m_bChannelOn and m_strChannelName are the edit fields the channel dialog
    // filled. The grid cell gets the raw colour masked to 24 bits, while m_crChannel and the draw
    // info get its CurveColorOf form.
    for (int i = 0; i < count; ++i) {
        m_gridTable.setBackColor(i + 1, kColColor, static_cast<Grid::Color>(g.m_nChannelColor[i]) & 0xFFFFFF);
        const int curve = g.CurveColorOf(static_cast<unsigned>(g.m_nChannelColor[i]));
        g.m_crChannel[i] = curve;
        g.m_drawInfo[i].color = curve;
        g.m_bChannelVisible[i] = g.m_bChannelOn[i];
        m_gridTable.setText(i + 1, kColEnable, g.m_bChannelVisible[i] ? QStringLiteral("1") : QStringLiteral("0"));
        ChannelEntry& ch = g.m_channels[i];
        copyToField(ch.szName, sizeof ch.szName, g.m_strChannelName[i]);
        // The name shown is read back from the field after copyToField cut it, so the grid shows
        // what was stored.
        m_gridTable.setText(i + 1, kColName, displayFromCp949(std::string_view(ch.szName, strnlen(ch.szName, sizeof ch.szName))));
    }
}

void CChannelStateDlg::ApplyRangeDialog()
{
    if (!m_graph)
        return;
    mdlViewProcess& g = *m_graph;
    const int count = std::clamp(g.m_nChannelCount, 0, kChannelSlots);
    for (int i = 0; i < count; ++i) {
        ChannelEntry& ch = g.m_channels[i];
        copyToField(ch.szScaleMin, sizeof ch.szScaleMin, g.m_strEditScaleMin[i]);
        copyToField(ch.szScaleMax, sizeof ch.szScaleMax, g.m_strEditScaleMax[i]);
        copyToField(ch.szUnit, sizeof ch.szUnit, g.m_strUnit[i]);
        const QString min = bytesText(ch.szScaleMin, sizeof ch.szScaleMin);
        const QString max = bytesText(ch.szScaleMax, sizeof ch.szScaleMax);
        // A scale field left empty shows as 0 in the grid, while the stored field stays empty.
        m_gridTable.setText(i + 1, kColScaleMin, min.isEmpty() ? QStringLiteral("0") : min);
        m_gridTable.setText(i + 1, kColScaleMax, max.isEmpty() ? QStringLiteral("0") : max);
        m_gridTable.setText(i + 1, kColUnit, displayFromCp949(std::string_view(ch.szUnit, strnlen(ch.szUnit, sizeof ch.szUnit))));
    }
}

void CChannelStateDlg::OnClickChannelGrid(int column, int row)
{
    (void)row;
    if (!m_graph)
        return;
    // Columns 1-3 open the channel dialog and columns 4-6 the Y-scale dialog. The Apply step and
    // the repaint run only when the callback is set and returns true.
    if (column >= kColEnable && column <= kColColor) {
        if (m_dialogs && m_dialogs->channelColors && m_dialogs->channelColors(this, *m_graph)) {
            ApplyChannelDialog();
            emit repaintRequested();
        }
    } else if (column >= kColUnit && column <= kColScaleMax) {
        // While zoomed in the scale columns take no clicks at all.
        if (m_graph->m_nZoomLevel != 0)
            return;
        if (m_dialogs && m_dialogs->yScale && m_dialogs->yScale(this, *m_graph)) {
            ApplyRangeDialog();
            emit repaintRequested();
        }
    }
    // Every click that passes the graph check ends here, even on another column or after a
    // cancelled dialog, apart from a scale-column click while zoomed.
    SaveChannelTable();
}

void CChannelStateDlg::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_graph && m_graph->m_bSaveTablePending) {
        // The flag is cleared before the save, so each setting of it leads to one save.
        m_graph->m_bSaveTablePending = false;
        SaveChannelTable();
    }
}

} // namespace vx::viewer
