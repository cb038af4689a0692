/*
 * Lists the graph's records page by page in a grid, with the time in column 1 and one column per
 * channel after it. The constructor builds the controls and sets the heading spans and page count,
 * then starts a 100 ms one-shot timer. OnTimer fills the first page and creates the preview
 * window. Cells are never copied in: fillPage sets a row count and a text source that reads the
 * records whenever a cell is asked for, and the destructor removes that source. Page Move, Search,
 * Print Preview and Save as Text work on the current page and on the view's records.
 */
#include "viewer/app/DataListDlg.h"

#include "platform/controls/MessageBox.h"
#include "platform/grid/GridView.h"
#include "platform/text/ByteText.h"
#include "viewer/app/PreviewDlg.h"
#include "viewer/engine/PrintPreviewSettings.h"
#include "viewer/engine/ViewProcess.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace vx::viewer;

CDataListDlg::CDataListDlg(mdlViewProcess& view, QWidget* parent, const QString& previewSettingsPath)
    : CViewerDialog(parent)
    , m_view(view)
    , m_strPreviewSettingsPath(previewSettingsPath)
    , m_grid(0, kColumns)
{
    setWindowTitle(qText(kCaptionDataList));
    buildControls();

    // OnInitDialog
    const std::uint8_t model = m_view.m_byModelCode;
    // Columns from 4 on are shown or hidden by model code, while columns 1-3 always stay.
    for (int c = 4; c <= kColumns; ++c)
        m_grid.setColumnHidden(c, !channelColumnShownForModel(model, c));
    m_lblRange->setText(QString::fromStdString(dataListRangeText(m_view.m_dViewStart, m_view.m_dViewEnd)));
    // In the first heading row, Time spans both heading rows and Value spans
    // valueHeadingSpan(model) channel columns.
    m_grid.addSpan(vx::Grid::headerRow(0), 1, 2, 1);
    m_grid.addSpan(vx::Grid::headerRow(0), 2, 1, valueHeadingSpan(model));
    const std::size_t records = m_view.RecordCount();
    m_editPage->setText(QStringLiteral("1"));
    m_lblPages->setText(QString::number(dataListPageCount(records)));
    m_lblTotal->setText(QString::number(records));
    m_dateSearch->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_timeSearch->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // With no records, the pickers keep their default date and time.
    if (records > 0)
        setSearchPickers(0);
    m_printSettings.orientation = kOrientationVertical;
    // Filled from a timer, so that the dialog is on the screen first.
    m_timer.setSingleShot(true);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &CDataListDlg::OnTimer);
    m_timer.start();
}

CDataListDlg::~CDataListDlg()
{
    // Clearing the text source leaves the grid without the lambda that reads m_view's records.
    m_grid.setTextSource({});
}

void CDataListDlg::buildControls()
{
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    auto* info = new QGridLayout;
    m_lblRange = new QLabel(QStringLiteral("RecordTime:"), this);
    m_lblTotal = new QLabel(this);
    info->addWidget(m_lblRange, 0, 0, 1, 2);
    info->addWidget(new QLabel(QStringLiteral("*Total Data:"), this), 1, 0);
    info->addWidget(m_lblTotal, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("*Maximum number of data that can be displayed per page : 86400"), this),
                    2, 0, 1, 2);
    auto* pageRow = new QHBoxLayout;
    m_editPage = new QLineEdit(this);
    // Only digits can be typed, but the edit can still be left empty.
    m_editPage->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editPage));
    m_editPage->setMaximumWidth(70);
    m_lblPages = new QLabel(QStringLiteral("10"), this);
    auto* btnMove = new QPushButton(QStringLiteral("Page Move"), this);
    pageRow->addWidget(new QLabel(QStringLiteral("Page:"), this));
    pageRow->addWidget(m_editPage);
    pageRow->addWidget(new QLabel(QStringLiteral(" /"), this));
    pageRow->addWidget(m_lblPages);
    pageRow->addWidget(btnMove);
    pageRow->addStretch(1);
    info->addLayout(pageRow, 3, 0, 1, 2);
    top->addLayout(info, 1);

    auto* grpSearch = new QGroupBox(QStringLiteral("Data Search"), this);
    auto* sl = new QHBoxLayout(grpSearch);
    m_dateSearch = new QDateEdit(grpSearch);
    m_dateSearch->setAlignment(Qt::AlignRight);
    m_dateSearch->setCalendarPopup(true);
    m_timeSearch = new QTimeEdit(grpSearch);
    m_timeSearch->setAlignment(Qt::AlignRight);
    auto* btnSearch = new QPushButton(QStringLiteral("Search"), grpSearch);
    sl->addWidget(m_dateSearch);
    sl->addWidget(m_timeSearch);
    sl->addWidget(btnSearch);
    top->addWidget(grpSearch);

    auto* buttons = new QVBoxLayout;
    auto* btnPreview = new QPushButton(QStringLiteral("Print Preview"), this);
    auto* btnSave = new QPushButton(QStringLiteral("Save as Text File"), this);
    auto* btnClose = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    top->addLayout(buttons);

    // The grid: column 1 the time, 2-13 the channels; two heading rows.
    m_grid.setHeaderRowCount(2);
    m_grid.setText(vx::Grid::headerRow(0), 1, QStringLiteral("Time"));
    m_grid.setText(vx::Grid::headerRow(0), 2, QStringLiteral("Value"));
    m_grid.setColumnWidth(0, 6);
    m_grid.setColumnWidth(1, 19);
    for (int c = 2; c <= kColumns; ++c)
        m_grid.setColumnWidth(c, 9);
    m_grid.setEditable(false);
    m_gridView = new vx::GridView(&m_grid, this);
    root->addWidget(m_gridView, 1);

    connect(btnMove, &QPushButton::clicked, this, &CDataListDlg::OnBnClickedPageMove);
    connect(btnSearch, &QPushButton::clicked, this, &CDataListDlg::OnBnClickedSearch);
    connect(btnPreview, &QPushButton::clicked, this, &CDataListDlg::OnBnClickedPrintPreview);
    connect(btnSave, &QPushButton::clicked, this, &CDataListDlg::OnBnClickedSaveAsText);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    clearDefaultButtons();
    resize(980, 640);
}

void CDataListDlg::writeChannelHeadings()
{
    for (int k = 0; k < kChannelSlots; ++k) {
        // The second heading row gets one heading per channel, in columns 2 to kChannelSlots + 1.
        const std::string heading = channelHeadingText(m_view.m_channels[static_cast<std::size_t>(k)]);
        m_grid.setText(vx::Grid::headerRow(1), k + 2, vx::displayFromCp949(heading));
    }
}

void CDataListDlg::setSearchPickers(std::size_t record)
{
    // The record's date and time fields are text, and atoi turns each into a number. If a date or
    // time comes out invalid, that picker keeps its earlier value.
    const RecordEntry e = m_view.GetRecordEntry(record);
    const QDate date(std::atoi(e.szYear), std::atoi(e.szMonth), std::atoi(e.szDay));
    const QTime time(std::atoi(e.szHour), std::atoi(e.szMinute), std::atoi(e.szSecond));
    if (date.isValid())
        m_dateSearch->setDate(date);
    if (time.isValid())
        m_timeSearch->setTime(time);
}

void CDataListDlg::fillPage(const ListPage& page)
{
    setWindowTitle(qText(kCaptionProcessing));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The row count is set to 0 before the new count, so no old rows are carried into the new
    // page.
    m_grid.setRowCount(0);
    m_page = page;
    m_grid.setRowCount(static_cast<int>(page.count));
    const mdlViewProcess* view = &m_view;
    const ListPage span = page;
    // The lambda holds the view pointer and a copy of the page. Column 0 gives the row number,
    // column 1 the 19-character record time, and columns 2 on the channel value. Row 3 of a page
    // whose first is 100 shows record 102. Rows outside the page and records past the end give an
    // empty text.
    m_grid.setTextSource([view, span](int row, int column) -> QString {
        if (row < 1 || static_cast<std::size_t>(row) > span.count)
            return {};
        const std::size_t index = span.first + static_cast<std::size_t>(row - 1);
        if (index >= view->m_records.size())
            return {};
        char buf[kFixed2Max];
        if (column == 0)
            return QString::number(row);
        if (column == 1) {
            writeRecordTimeText(view->m_records.packedTime(index), buf);
            return QString::fromLatin1(buf, 19);
        }
        if (column >= 2 && column <= kColumns) {
            const char* end = writeFixed2Single(view->m_records.single(index, column - 2), buf);
            return QString::fromLatin1(buf, end - buf);
        }
        return {};
    });
    // The wait cursor and caption cover only this setup, because the cells are produced later,
    // when the grid asks for them.
    QApplication::restoreOverrideCursor();
    setWindowTitle(qText(kCaptionDataList));
}

void CDataListDlg::OnTimer()
{
    m_timer.stop();
    // m_bFilled makes sure a second timeout does nothing.
    if (m_bFilled)
        return;
    m_bFilled = true;
    // Channel k sits in column k + 2, and a channel that is off loses its column for the life of
    // the dialog.
    for (int k = 0; k < kChannelSlots; ++k)
        if (!m_view.m_bChannelVisible[static_cast<std::size_t>(k)])
            m_grid.setColumnHidden(k + 2, true);
    writeChannelHeadings();
    // If dataListPage gives no page, the grid stays empty but the preview is still created.
    if (auto page = dataListPage(m_view.RecordCount(), 1))
        fillPage(*page);
    // A window of its own, but owned by the data list so that it stays usable while the data
    // list runs modally.
    m_pPreviewDlg = std::make_unique<CPreviewDlg>(&m_grid, &m_printSettings, this, m_strPreviewSettingsPath);
}

void CDataListDlg::OnBnClickedPageMove()
{
    writeChannelHeadings();
    // The grid and m_page are cleared before the page is checked. A bad page number therefore
    // leaves an empty list, and Search then reports no data.
    m_grid.setRowCount(0);
    m_page = {};
    const int p = leadingInt(m_editPage->text().toStdString());
    const auto page = dataListPage(m_view.RecordCount(), p);
    if (!page) {
        // Pages count from 1: 0, an empty edit or a page past the last all get this answer.
        plainBox(kMsgPageTooLarge);
        return;
    }
    m_timeSearch->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The search pickers jump to the first record of the new page.
    setSearchPickers(page->first);
    fillPage(*page);
}

void CDataListDlg::OnBnClickedSearch()
{
    const std::string key = dataListSearchKey(m_dateSearch->text().toStdString(), m_timeSearch->text().toStdString());
    // Only the rows of the current page are searched, and an empty grid skips the search. A row of
    // 0 means no match.
    const int row = m_grid.rowCount() > 0 ? findRowOnPage(m_view, m_page, key) : 0;
    if (row == 0) {
        plainBox(kMsgNoAccordingData);
        return;
    }
    // The found row becomes the active cell on the time column and is scrolled into view.
    m_grid.setActiveCell(row, 1);
    m_grid.showRow(row);
}

void CDataListDlg::OnBnClickedPrintPreview()
{
    // Before the first page is filled there is no preview yet: the press is ignored.
    if (!m_pPreviewDlg)
        return;
    // Calling raise as well brings a preview that is already open to the front.
    m_pPreviewDlg->show();
    m_pPreviewDlg->raise();
}

void CDataListDlg::OnBnClickedSaveAsText()
{
    QString path;
    // When m_chooseSavePath is set, it supplies the path in place of the file dialog. The file
    // dialog is asked not to confirm an overwrite.
    if (m_chooseSavePath)
        path = m_chooseSavePath();
    else
        path = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Text Files(*.txt)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    // An empty path, as from a cancelled dialog, does nothing.
    if (path.isEmpty())
        return;
    const ExportResult r = m_view.SaveAsTextFile(path.toStdString());
    // Only a failed export shows a message, with the text from the ExportResult.
    if (!r.ok())
        vx::controls::messageBox(this, qText(r.message), QStringLiteral("VX300 - Graph Viewer EV5.3.0 (File Type)"),
                                 QMessageBox::Ok, QMessageBox::Critical);
}
