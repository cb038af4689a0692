/*
 * Serves three dialogs with one class: line style, graph type and line thickness per channel. The
 * kind picks the caption, layout, combo items, the pen field read and the graph's edit array
 * written. The constructor fills a 12-row grid with each channel's name, a combo and a preview
 * picture, and copies the pens into the edit array. A combo change updates the preview and the
 * edit array; OK copies the edit array into the pens and accepts, while Cancel leaves the pens
 * untouched.
 */
#include "viewer/app/LineDialogs.h"

#include "platform/grid/GridView.h"
#include "platform/text/ByteText.h"
#include "viewer/engine/ViewProcess.h"

#include <QHeaderView>
#include <QPainter>
#include <QPushButton>

using namespace vx::viewer;

namespace {

// Dialog units of the 10-point System font: 2 pixels each way.
QRect du(int x, int y, int w, int h) { return QRect(x * 2, y * 2, w * 2, h * 2); }

// The rectangles come from du and are already in pixels; size is in dialog units and is doubled by
// the constructor.
struct FamilyInfo {
    const char* caption;
    QSize size;
    QRect ok, cancel, grid;
    const char* choiceHeading;
};

// Any kind other than Style or Type gets the thickness dialog's layout.
FamilyInfo infoOf(CLineFamilyDlg::Kind kind)
{
    switch (kind) {
    case CLineFamilyDlg::Style:
        return { "Line Type Setup", QSize(185, 111), du(7, 90, 50, 14), du(128, 90, 50, 14), du(7, 7, 171, 79), "Type" };
    case CLineFamilyDlg::Type:
        return { "Graph Type Setup", QSize(171, 110), du(7, 89, 50, 14), du(114, 89, 50, 14), du(7, 7, 157, 79), "Type" };
    case CLineFamilyDlg::Width:
    default:
        return { "Line Thick Setup", QSize(169, 109), du(7, 88, 50, 14), du(112, 88, 50, 14), du(7, 7, 155, 79), "Thick" };
    }
}

} // namespace

// Rows 1 and 2 always stay visible. Model code 0 shows 2 rows, 4 shows 4, 1 shows 6, and any other
// code shows all 12; for example, code 4 hides rows 5 to 12.
void showChannelRows(vx::Grid& grid, unsigned char modelCode)
{
    const int shown = modelCode == 0 ? 2 : modelCode == 4 ? 4 : modelCode == 1 ? 6 : 12;
    for (int r = 3; r <= 12; ++r)
        grid.setRowHidden(r, r > shown);
}

// For Style and Type the combo index equals the stored value; the Width list starts at "1", so its
// index is the value minus 1.
QStringList CLineFamilyDlg::choiceItems(Kind kind)
{
    switch (kind) {
    case Style: return { "Solid", "Dash", "Dot", "Dash_Dot", "Dash_Dot_Dot" };
    case Type: return { "Line", "Line Point", "Step Line" };
    case Width:
    default: return { "1", "2", "3", "4" };
    }
}

// Draws a 42×17 preview with a black frame. Width is clamped to 1..4 and Style to 0..4; for Type,
// 2 draws steps, 1 draws a line with 3×3 point marks, and any other value draws a plain line.
QImage CLineFamilyDlg::linePicture(Kind kind, int value)
{
    QImage img(42, 17, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 41, 16);
    const QColor grey(0x80, 0x80, 0x80);
    if (kind == Width) {
        // Centres the bar on y 8: width 3 gives 8 - 1 = 7, filling rows 7 to 9.
        const int w = std::clamp(value, 1, 4);
        p.fillRect(QRect(4, 8 - w / 2, 34, w), grey);
    } else if (kind == Style) {
        static const Qt::PenStyle styles[] = { Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine };
        QPen pen(grey, 3, styles[std::clamp(value, 0, 4)], Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(4, 8, 37, 8);
    } else {
        const QPoint pts[] = { { 4, 12 }, { 12, 4 }, { 20, 12 }, { 28, 4 }, { 37, 12 } };
        p.setPen(QPen(grey, 1));
        if (value == 2) {
            // Each step runs flat at the current point's height to the next x, then rises or falls
            // to the next point.
            for (int i = 0; i + 1 < 5; ++i) {
                p.drawLine(pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i].y());
                p.drawLine(pts[i + 1].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y());
            }
        } else {
            p.drawPolyline(pts, 5);
            if (value == 1)
                for (const QPoint& pt : pts)
                    p.fillRect(QRect(pt.x() - 1, pt.y() - 1, 3, 3), grey);
        }
    }
    return img;
}

CLineFamilyDlg::CLineFamilyDlg(Kind kind, mdlViewProcess& view, QWidget* parent)
    : CViewerDialog(parent)
    , m_kind(kind)
    , m_view(view)
    , m_grid(12, 3)
{
    const FamilyInfo info = infoOf(kind);
    setWindowTitle(QString::fromLatin1(info.caption));
    setFixedSize(info.size * 2);
    m_grid.setText(0, 1, QStringLiteral("CH"));
    m_grid.setText(0, 2, QString::fromLatin1(info.choiceHeading));
    m_grid.setText(0, 3, QStringLiteral("Description"));
    m_grid.setColumnWidth(0, 3);
    m_grid.setColumnWidth(1, 9);
    m_grid.setColumnWidth(2, 11);
    m_grid.setColumnWidth(3, 9);
    const QStringList items = choiceItems(kind);
    // Row r holds channel r - 1; only the choice column is editable.
    for (int r = 1; r <= 12; ++r) {
        m_grid.setText(r, 0, QString::number(r));
        m_grid.setCellLocked(r, 1, true);
        m_grid.setCellLocked(r, 3, true);
        m_grid.setCellType(r, 2, vx::Grid::CellType::ComboBox);
        m_grid.setComboItems(r, 2, items);
    }
    m_gridView = new vx::GridView(&m_grid, this);
    m_gridView->setGeometry(info.grid);
    m_btnOk = new QPushButton(QStringLiteral("&OK"), this);
    m_btnOk->setGeometry(info.ok);
    m_btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_btnCancel->setGeometry(info.cancel);
    connect(m_btnOk, &QPushButton::clicked, this, &CLineFamilyDlg::OnBnClickedOk);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_grid, &vx::Grid::comboSelChange, this, &CLineFamilyDlg::OnComboSelChangeGrid);
    clearDefaultButtons();

    // OnInitDialog
    showChannelRows(m_grid, m_view.m_byModelCode);
    // Bounded by both the file's channel count and the number of slots, so a larger count cannot
    // overrun the 12 rows.
    for (int k = 0; k < m_view.m_nChannelCount && k < kChannelSlots; ++k) {
        const int v = penValue(k);
        m_grid.setText(k + 1, 1, vx::displayFromCp949(m_view.m_channels[static_cast<std::size_t>(k)].szName));
        showPicture(k + 1, v);
        editField()[static_cast<std::size_t>(k)] = v;
        // Width values are 1-based, so its combo index is one less than the value.
        m_grid.setComboIndex(k + 1, 2, kind == Width ? v - 1 : v);
    }
}

// Returns a reference into the graph object, so writes through it change the graph's edit array
// directly.
std::array<int, 12>& CLineFamilyDlg::editField()
{
    switch (m_kind) {
    case Style: return m_view.m_nLineStyle;
    case Type: return m_view.m_nLineType;
    case Width:
    default: return m_view.m_nLineWidth;
    }
}

int CLineFamilyDlg::penValue(int channel) const
{
    const LinePen& pen = m_view.m_pens[static_cast<std::size_t>(channel)];
    return m_kind == Style ? pen.style : m_kind == Type ? pen.type : pen.width;
}

void CLineFamilyDlg::setPenValue(int channel, int value)
{
    LinePen& pen = m_view.m_pens[static_cast<std::size_t>(channel)];
    (m_kind == Style ? pen.style : m_kind == Type ? pen.type : pen.width) = value;
}

void CLineFamilyDlg::showPicture(int row, int value)
{
    m_grid.setCellType(row, 3, vx::Grid::CellType::Picture);
    m_grid.setCellPicture(row, 3, linePicture(m_kind, value));
}

void CLineFamilyDlg::OnComboSelChangeGrid(int row, int column)
{
    // Row 0 is the heading, and only the choice column carries combos.
    if (column == 2 && row >= 1 && row <= 12)
        ApplyRowChoice(row - 1);
}

void CLineFamilyDlg::ApplyRowChoice(int channel)
{
    if (channel < 0 || channel >= kChannelSlots)
        return;
    const int i = m_grid.comboIndex(channel + 1, 2);
    if (i < 0)
        return; // nothing chosen: the edit field keeps its value
    // Maps the combo index back to the stored value; for Width, index 0 gives 1.
    const int value = m_kind == Width ? i + 1 : i;
    showPicture(channel + 1, value);
    editField()[static_cast<std::size_t>(channel)] = value;
}

void CLineFamilyDlg::OnBnClickedOk()
{
    // Style writes all slots; Type and Width write only the loaded channels, capped at the slot
    // count.
    const int n = m_kind == Style ? kChannelSlots : std::min(m_view.m_nChannelCount, kChannelSlots);
    for (int k = 0; k < n; ++k)
        setPenValue(k, editField()[static_cast<std::size_t>(k)]);
    accept();
}
