/*
 * Two modal dialogs edit a view's per-channel settings in a grid: one handles names, visibility
 * and colours, the other units and scale limits. Each constructor places its grid and buttons in
 * doubled dialog units and fills one row per channel from the view's channel entries. It also
 * copies the current values into the view's editable fields (m_strChannelName, m_bChannelOn,
 * m_nChannelColor, m_strUnit, m_strEditScaleMin, m_strEditScaleMax). The grid handlers write each
 * edit straight back into those fields at index row minus one. Nothing here copies them into
 * m_channels, so OK and Cancel only close the dialog.
 */
#include "viewer/app/ChannelDialogs.h"

#include "platform/grid/GridView.h"
#include "platform/text/ByteText.h"
#include "viewer/app/LineDialogs.h"
#include "viewer/engine/FieldText.h"
#include "viewer/engine/ViewProcess.h"

#include <QColorDialog>
#include <cstring>
#include <QPushButton>

using namespace vx::viewer;

namespace {

// Dialog units become pixels at a fixed factor of 2: du(7, 103, 50, 14) gives the rectangle (14,
// 206, 100, 28).
QRect du(int x, int y, int w, int h) { return QRect(x * 2, y * 2, w * 2, h * 2); }

// Row 0 holds the headings, so only rows 1..kChannelSlots are channels.
bool channelRow(int row) { return row >= 1 && row <= kChannelSlots; }

} // namespace

std::string channelFieldBytes(const QString& text, std::size_t maxBytes)
{
    // When the text cannot be encoded as CP949, bytesFromText is used instead. The result is then
    // cut to the field's byte limit.
    const std::string bytes = vx::toCp949(text).value_or(vx::bytesFromText(text));
    return cutToField(bytes, maxBytes);
}

// ---------------------------------------------------------------------------------------

CSetColorDlg::CSetColorDlg(mdlViewProcess& view, QWidget* parent)
    : CViewerDialog(parent)
    , m_view(view)
    , m_grid(12, 3)
{
    setWindowTitle(QStringLiteral("Enable/Channel/Color Setup"));
    setFixedSize(du(0, 0, 207, 124).size());
    m_grid.setText(0, 1, QStringLiteral("Enable"));
    m_grid.setText(0, 2, QStringLiteral("CH"));
    m_grid.setText(0, 3, QStringLiteral("Color"));
    m_grid.setColumnWidth(0, 3);
    m_grid.setColumnWidth(1, 7);
    m_grid.setColumnWidth(2, 16);
    m_grid.setColumnWidth(3, 12);
    for (int r = 1; r <= 12; ++r) {
        m_grid.setText(r, 0, QString::number(r));
        m_grid.setCellType(r, 1, vx::Grid::CellType::CheckBox);
        // The colour column is locked, so a colour can only be set by clicking, never by typing.
        m_grid.setCellLocked(r, 3, true);
    }
    m_gridView = new vx::GridView(&m_grid, this);
    m_gridView->setGeometry(du(7, 7, 193, 91));
    m_btnOk = new QPushButton(QStringLiteral("&OK"), this);
    m_btnOk->setGeometry(du(7, 103, 50, 14));
    m_btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_btnCancel->setGeometry(du(150, 103, 50, 14));
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_grid, &vx::Grid::clicked, this, &CSetColorDlg::OnClickGrid);
    connect(&m_grid, &vx::Grid::buttonClicked, this, [this](int row, int column, bool) { OnButtonClickedGrid(row, column); });
    // A direct connection stores the name while the grid is still leaving the cell.
    connect(&m_grid, &vx::Grid::leaveCell, this,
            [this](int row, int column, int, int, bool*) { OnLeaveCellGrid(row, column); }, Qt::DirectConnection);
    // An edit finished without moving on (OK pressed at once) is taken as well.
    connect(&m_grid, &vx::Grid::textEdited, this, &CSetColorDlg::OnLeaveCellGrid);
    clearDefaultButtons();

    // OnInitDialog
    showChannelRows(m_grid, m_view.m_byModelCode);
    // The loop stops at the channel count or kChannelSlots, whichever is smaller. Rows past the
    // count keep only their number.
    for (int k = 0; k < m_view.m_nChannelCount && k < kChannelSlots; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const ChannelEntry& ch = m_view.m_channels[i];
        m_grid.setText(k + 1, 2, vx::displayFromCp949(ch.szName));
        // strnlen is bounded by the array, so a name that fills it without a terminator is copied
        // whole and nothing past it is read.
        m_view.m_strChannelName[i] = std::string(ch.szName, ::strnlen(ch.szName, sizeof ch.szName));
        m_view.SetColorComponents(static_cast<unsigned>(m_view.m_crChannel[i]));
        // SetColorComponents splits the stored colour into m_nRed, m_nGreen and m_nBlue. They are
        // rejoined with red in the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
        const int colorref = m_view.m_nRed + 256 * m_view.m_nGreen + 65536 * m_view.m_nBlue;
        m_grid.setBackColor(k + 1, 3, static_cast<vx::Grid::Color>(colorref));
        m_view.m_nChannelColor[i] = colorref;
        m_view.m_bChannelOn[i] = m_view.m_bChannelVisible[i];
        m_grid.setText(k + 1, 1, m_view.m_bChannelOn[i] ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void CSetColorDlg::OnClickGrid(int row, int column)
{
    if (column != 3 || !channelRow(row))
        return;
    std::optional<QColor> chosen;
    // When the m_chooseColor hook is set, it replaces the colour dialog. A cancelled choice gives
    // no colour or an invalid one, and nothing changes.
    if (m_chooseColor) {
        chosen = m_chooseColor();
    } else {
        const QColor c = QColorDialog::getColor(QColor(), this);
        if (c.isValid())
            chosen = c;
    }
    if (!chosen || !chosen->isValid())
        return;
    const vx::Grid::Color colorref = vx::Grid::fromQColor(*chosen);
    m_grid.setBackColor(row, 3, colorref);
    // channelRow keeps row - 1 within 0..kChannelSlots-1.
    m_view.m_nChannelColor[static_cast<std::size_t>(row - 1)] = static_cast<int>(colorref);
}

void CSetColorDlg::OnButtonClickedGrid(int row, int column)
{
    if (column != 1 || !channelRow(row))
        return;
    // The check box state is read back as the cell text "1".
    m_view.m_bChannelOn[static_cast<std::size_t>(row - 1)] = m_grid.text(row, 1) == QLatin1String("1");
}

void CSetColorDlg::OnLeaveCellGrid(int row, int column)
{
    if (column != 2 || !channelRow(row))
        return;
    m_view.m_strChannelName[static_cast<std::size_t>(row - 1)] = channelFieldBytes(m_grid.text(row, 2), kNameField);
}

// ---------------------------------------------------------------------------------------

CSetRangeDlg::CSetRangeDlg(mdlViewProcess& view, QWidget* parent)
    : CViewerDialog(parent)
    , m_view(view)
    , m_grid(12, 4)
{
    setWindowTitle(QStringLiteral("Y-Scale Setup"));
    setFixedSize(du(0, 0, 209, 142).size());
    const char* headings[] = { "CH", "Unit", "Scale Min", "Scale Max" };
    for (int c = 1; c <= 4; ++c)
        m_grid.setText(0, c, QString::fromLatin1(headings[c - 1]));
    m_grid.setColumnWidth(0, 3);
    m_grid.setColumnWidth(1, 10);
    m_grid.setColumnWidth(2, 7);
    m_grid.setColumnWidth(3, 9);
    m_grid.setColumnWidth(4, 9);
    for (int r = 1; r <= 12; ++r) {
        m_grid.setText(r, 0, QString::number(r));
        m_grid.setCellLocked(r, 1, true);
    }
    m_gridView = new vx::GridView(&m_grid, this);
    m_gridView->setGeometry(du(7, 7, 195, 109));
    m_btnOk = new QPushButton(QStringLiteral("&OK"), this);
    m_btnOk->setGeometry(du(7, 121, 50, 14));
    m_btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_btnCancel->setGeometry(du(152, 121, 50, 14));
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_grid, &vx::Grid::leaveCell, this,
            [this](int row, int column, int, int, bool*) { OnLeaveCellGrid(row, column); }, Qt::DirectConnection);
    connect(&m_grid, &vx::Grid::textEdited, this, &CSetRangeDlg::OnLeaveCellGrid);
    clearDefaultButtons();

    // OnInitDialog
    showChannelRows(m_grid, m_view.m_byModelCode);
    for (int k = 0; k < m_view.m_nChannelCount && k < kChannelSlots; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const ChannelEntry& ch = m_view.m_channels[i];
        m_grid.setText(k + 1, 1, vx::displayFromCp949(ch.szName));
        m_grid.setText(k + 1, 2, vx::displayFromCp949(ch.szUnit));
        // Each field is read only up to its array size, as with the names.
        m_view.m_strUnit[i] = std::string(ch.szUnit, ::strnlen(ch.szUnit, sizeof ch.szUnit));
        m_grid.setText(k + 1, 3, vx::displayFromCp949(ch.szScaleMin));
        m_view.m_strEditScaleMin[i] = std::string(ch.szScaleMin, ::strnlen(ch.szScaleMin, sizeof ch.szScaleMin));
        m_grid.setText(k + 1, 4, vx::displayFromCp949(ch.szScaleMax));
        m_view.m_strEditScaleMax[i] = std::string(ch.szScaleMax, ::strnlen(ch.szScaleMax, sizeof ch.szScaleMax));
    }
}

void CSetRangeDlg::OnLeaveCellGrid(int row, int column)
{
    if (!channelRow(row))
        return;
    const auto i = static_cast<std::size_t>(row - 1);
    const QString text = m_grid.text(row, column);
    // The name column is locked and is never stored. Unit and scale texts are cut to their own
    // field sizes.
    switch (column) {
    case 2: m_view.m_strUnit[i] = channelFieldBytes(text, kUnitField); break;
    case 3: m_view.m_strEditScaleMin[i] = channelFieldBytes(text, kScaleField); break;
    case 4: m_view.m_strEditScaleMax[i] = channelFieldBytes(text, kScaleField); break;
    default: break;
    }
}
