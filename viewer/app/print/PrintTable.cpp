// Ruled tables on a page: the frame first, then the cell texts one by one.
#include "viewer/app/print/Page.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

namespace vx::viewer::print {

namespace {

// Truncates toward zero. Zero, negatives and NaN (which fails v > 0) become 0, and values at or
// above INT_MAX saturate: 12.9 gives 12, −3 gives 0.
int units(double v) {
    if (!(v > 0))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    return static_cast<int>(v);
}

} // namespace

void CPage::PrintTable(PrintTableDesc& desc) {
    // The descriptor is normalised in place: no more columns than are described, no negative row
    // count, and no title rows when bNoTitle is 1.
    desc.nCols = std::clamp(desc.nCols, 0, static_cast<int>(desc.columns.size()));
    desc.nRows = std::max(0, desc.nRows);
    if (desc.bNoTitle == 1)
        desc.nTitleRows = 0;
    // Inch measurements become page units, vertical edges through rowUnits and horizontal edges
    // and widths through columnUnits.
    if (desc.bInches) {
        desc.dTop = rowUnits(desc.dTop);
        desc.dBottom = rowUnits(desc.dBottom);
        desc.dLeft = columnUnits(desc.dLeft);
        desc.dRight = columnUnits(desc.dRight);
        for (auto& c : desc.columns)
            c.width = columnUnits(c.width);
    }
    // No table is created when its right edge passes the context's right margin, so later cell
    // calls find no new pTable.
    if (desc.dRight > m_ctx.right)
        return;
    desc.pTable = std::make_shared<CPrintTable>(*this, desc);
    // Print runs between save and restore, so the point size, fills and colours it sets don't
    // reach later page output.
    saveContext();
    desc.pTable->Print();
    restoreContext();
    // With bInches the bottom is handed back in inches, truncated to whole units first.
    if (desc.bInches)
        desc.dBottom = rowInches(units(desc.dBottom));
}

void CPage::PrintTableCell(PrintTableDesc& desc, int row, int column, int size, unsigned flags, const char* format,
                           ...) {
    // Cells are dropped until PrintTable has created the table.
    if (!desc.pTable)
        return;
    std::va_list args;
    va_start(args, format);
    // printf-style arguments are formatted into UTF-8 and then converted to a QString.
    const std::string s = vx::vcFormat(format, args);
    va_end(args);
    const QString text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    if (desc.bPlainCells != 0)
        desc.pTable->PrintPlainCell(text, row, column, size, flags);
    else
        desc.pTable->PrintBodyCell(text, row, column, size, flags);
}

int CPrintTable::GetRowHeight(bool body) {
    const double pt = m_desc.nPointSize;
    if (m_page.scaled()) {
        if (body)
            return m_desc.nLinesPerRow * units(pt * 1.5);
        return units(m_desc.nTitleRows == 1 ? pt * 1.5 : pt);
    }
    const double px = pt / 72.0 * m_page.pixelsY();
    if (body)
        return m_desc.nLinesPerRow * units(px * 1.5);
    return units(m_desc.nTitleRows == 1 ? px * 1.5 : px);
}

int CPrintTable::bodyTop() {
    // The body starts below the title band, whose height is the title rows times the title row
    // height.
    const int band = m_desc.bNoTitle == 1 ? 0 : m_desc.nTitleRows * GetRowHeight(false);
    return units(m_desc.dTop) + band;
}

// Widths are summed as doubles and truncated once. Left 100 with widths 50.5 and 50.5 puts column
// 2 at 201.
int CPrintTable::columnLeft(int column) const {
    double x = m_desc.dLeft;
    for (int c = 0; c < column && c < m_desc.nCols; ++c)
        x += m_desc.columns[c].width;
    return units(x);
}

void CPrintTable::Print() {
    // Equal widths split the span evenly: left 100, right 700 and 4 columns give 150 each.
    if (m_desc.bEqualWidths == 1 && m_desc.nCols > 0) {
        const int w = units((m_desc.dRight - m_desc.dLeft) / m_desc.nCols);
        for (int c = 0; c < m_desc.nCols; ++c)
            m_desc.columns[c].width = w;
    }
    // Order matters: titles stretch the last column, DrawOutline sets dBottom, which the column
    // lines use, and shading comes last, cell by cell, column by column.
    if (m_desc.nTitleRows > 0)
        PrintColumnTitles();
    DrawOutline();
    if (m_desc.bRowLines && m_desc.bPlainCells != 1)
        DrawRowLines();
    if (m_desc.bColLines && m_desc.bPlainCells != 1)
        DrawColumnLines();
    for (int c = 0; c < m_desc.nCols; ++c)
        for (int r = 0; r < m_desc.nRows; ++r)
            ShadeCell(r, c);
}

void CPrintTable::PrintColumnTitles() {
    if (m_desc.nCols <= 0)
        return;
    m_page.context().nPointSize = m_desc.nPointSize;
    const int top = units(m_desc.dTop);
    const int bottom = top + m_desc.nTitleRows * GetRowHeight(false);
    const int left = units(m_desc.dLeft);
    const int right = units(m_desc.dRight);
    m_page.DrawBoxUnits(top, left, bottom, right, m_desc.nLineWidth, kKeep, kKeep);
    double others = 0;
    // The last column takes whatever span the others leave, so titles reach dRight. With left 0,
    // right 600 and widths 100 and 200, the last becomes 300. This happens only when titles are
    // printed.
    for (int c = 0; c + 1 < m_desc.nCols; ++c)
        others += m_desc.columns[c].width;
    m_desc.columns[m_desc.nCols - 1].width = (m_desc.dRight - m_desc.dLeft) - others;
    for (int c = 0; c < m_desc.nCols; ++c) {
        QString title = m_desc.columns[c].title;
        if (title.isEmpty())
            title = QString::fromStdString(vx::cFormat("Col %d", c + 1));
        const int l = columnLeft(c);
        const int r = l + units(m_desc.columns[c].width);
        m_page.saveContext();
        PrintContext& ctx = m_page.context();
        ctx.uFillFlags = m_desc.uTitleFill;
        // Fills above 2 get white title text.
        if (m_desc.uTitleFill > 2)
            ctx.textColor = Qt::white;
        m_page.PrintTextInRectUnits(top, l, bottom, r, PF_BOLD | PF_BOXED | PF_CENTER | PF_VCENTER,
                                    m_desc.nPointSize, title);
        m_page.restoreContext();
    }
}

void CPrintTable::DrawOutline() {
    // dBottom is computed even when no outline is drawn, because DrawColumnLines reads it.
    m_desc.dBottom = bodyTop() + m_desc.nRows * GetRowHeight(true);
    if (m_desc.bOutline && m_desc.bPlainCells != 1)
        m_page.DrawBoxUnits(units(m_desc.dTop), units(m_desc.dLeft), units(m_desc.dBottom), units(m_desc.dRight),
                            m_desc.nLineWidth, 0, kKeep);
}

void CPrintTable::DrawRowLines() {
    const int body = GetRowHeight(true);
    int y = bodyTop();
    // With a title band the first rule runs under it, at bodyTop. Without one, rules start at the
    // bottom of the first row and the last falls at the table's bottom.
    if (m_desc.nTitleRows == 0 || m_desc.bNoTitle == 1)
        y += body;
    for (int i = 0; i < m_desc.nRows; ++i, y += body) {
        // nRowLineEvery 0 rules every line. A value of 3 rules only where i + 1 is a multiple of 3
        // (i = 2, 5, …).
        const bool ruled = m_desc.nRowLineEvery == 0 || ((i + 1) % m_desc.nRowLineEvery == 0);
        if (ruled)
            m_page.DrawLineUnits(y, units(m_desc.dLeft), y, units(m_desc.dRight), m_desc.nLineWidth, kKeep);
    }
}

void CPrintTable::DrawColumnLines() {
    const int top = bodyTop();
    // Rules go at each inner column boundary from body top to dBottom; a single column gets none.
    for (int c = 1; c < m_desc.nCols; ++c) {
        const int x = columnLeft(c);
        m_page.DrawLineUnits(top, x, units(m_desc.dBottom), x, m_desc.nLineWidth, kKeep);
    }
}

void CPrintTable::ShadeCell(int row, int column) {
    // Cells are shaded only when every row is ruled.
    if (m_desc.nRowLineEvery != 0)
        return;
    const int body = GetRowHeight(true);
    const int top = bodyTop() + row * body;
    const int left = columnLeft(column);
    m_page.DrawBoxUnits(top, left, top + body, left + units(m_desc.columns[column].width), 1,
                        m_desc.columns[column].fill, kKeep);
}

void CPrintTable::cell(const QString& text, int row, int column, int size, unsigned flags, int inset, bool plain) {
    // Cells outside the row and column counts are ignored; a size below 1 means the table's point
    // size.
    if (row < 0 || row >= m_desc.nRows || column < 0 || column >= m_desc.nCols)
        return;
    if (size < 1)
        size = m_desc.nPointSize;
    const int body = GetRowHeight(true);
    const int top = bodyTop() + row * body + inset;
    const int left = columnLeft(column) + inset;
    const int right = columnLeft(column) + units(m_desc.columns[column].width) - inset;
    const int bottom = bodyTop() + (row + 1) * body - inset;
    m_page.saveContext();
    PrintContext& ctx = m_page.context();
    if (!plain) {
        // With row lines on body cells, the text size is capped at the table's point size so it
        // stays within a ruled row.
        if (m_desc.bRowLines == 1 && m_desc.bPlainCells == 0)
            size = std::min(size, m_desc.nPointSize);
        const unsigned fill = m_desc.columns[column].fill;
        if (fill != 0)
            ctx.transparentBackground = true;
        if (fill > 2)
            ctx.textColor = Qt::white;
        // Single-line rows force single-line, vertically centred text.
        if (m_desc.nLinesPerRow == 1)
            flags |= PF_SINGLELINE | PF_VCENTER;
    }
    m_page.PrintTextInRectUnits(top, left, bottom, right, flags, size, text);
    m_page.restoreContext();
}

void CPrintTable::PrintBodyCell(const QString& text, int row, int column, int size, unsigned flags) {
    // Body cells are inset 2 units and styled by their column's fill; plain cells are inset 1 and
    // unstyled.
    cell(text, row, column, size, flags, 2, false);
}

void CPrintTable::PrintPlainCell(const QString& text, int row, int column, int size, unsigned flags) {
    cell(text, row, column, size, flags, 1, true);
}

} // namespace vx::viewer::print
