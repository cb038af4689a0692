/*
 * Runs a print preview of a grid and lets the user set its header, footer, margins, orientation,
 * zoom and pages, keeping those choices in a one-row settings grid saved to a CFG file. On
 * opening, the file's row is loaded into the controls and into the shared GridPrintSettings. Each
 * Enter button, orientation click or zoom choice changes the settings, reattaches grid and
 * settings so the preview lays out again, refreshes the page fields where the layout changes, and
 * saves the file. Printing copies the page choice into the settings and hands grid and settings to
 * a GridPrinter. The dialog edits *m_pSettings in place, so its changes stay with the caller after
 * it closes.
 */
#include "viewer/app/PreviewDlg.h"

#include "platform/grid/GridPreview.h"
#include "viewer/engine/PrintPreviewSettings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace vx::viewer;

namespace {

// The settings helpers take std::string; toStdString encodes the text as UTF-8.
std::string utf8(const QString& s) { return s.toStdString(); }

// The validator allows only digits, and empty text passes it; the margin and page-count handlers
// put back "0" when an edit is emptied.
QLineEdit* digitsEdit(QWidget* parent, bool right)
{
    auto* e = new QLineEdit(parent);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    if (right)
        e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(60);
    return e;
}

} // namespace

QString CPreviewDlg::defaultSettingsPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/CFG/PrintPreView.CFG");
}

// The settings grid has one value row, row 1, under heading row 0; columns are numbered from 1, so
// heading c comes from kPreviewSettingHeadings[c - 1]. An empty settingsPath selects the file
// beside the executable.
CPreviewDlg::CPreviewDlg(vx::Grid* grid, vx::GridPrintSettings* settings, QWidget* parent, const QString& settingsPath)
    : CViewerDialog(parent)
    , m_pGrid(grid)
    , m_pSettings(settings)
    , m_strSettingsPath(settingsPath.isEmpty() ? defaultSettingsPath() : settingsPath)
    , m_settingsGrid(1, kPreviewSettingColumns)
{
    setWindowTitle(QStringLiteral("Print Preview"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    setFont(f);
    // The settings grid's column headings name the settings.
    for (int c = 1; c <= kPreviewSettingColumns; ++c)
        m_settingsGrid.setText(0, c, qText(kPreviewSettingHeadings[static_cast<std::size_t>(c - 1)]));
    // Controls must exist before loading, because LoadPrintSettings writes into the edits and
    // combo boxes.
    buildControls();

    // OnInitDialog
    LoadPrintSettings();
    // Reattaching after the load makes the preview lay out with the loaded margins, header and
    // orientation.
    reattach();
    // Printing starts with all pages; the page range edits stay off until Setup Page is chosen.
    m_btnTotalPage->setChecked(true);
    m_editPageFrom->setEnabled(false);
    m_editPageTo->setEnabled(false);
    // The printout carries the page numbers until the footer's Enter gives it the saved text.
    m_pSettings->footer = qText(previewFooterCode({}));
    // The footer was just replaced, even over one loaded from the file, so the preview is attached
    // again; the loaded text stays in the edit until its Enter.
    reattach();
    refreshPages();
}

void CPreviewDlg::buildControls()
{
    // The preview and the header and footer fields sit on the left with stretch; the settings
    // groups are stacked on the right.
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);

    auto* hf = new QGridLayout;
    m_editHeader = new QLineEdit(this);
    m_editHeader->setAlignment(Qt::AlignCenter);
    m_editFooter = new QLineEdit(this);
    m_editFooter->setAlignment(Qt::AlignCenter);
    // Each Enter commits its field; typing alone changes neither the settings nor the file.
    auto* btnHeader = new QPushButton(QStringLiteral("Enter"), this);
    auto* btnFooter = new QPushButton(QStringLiteral("Enter"), this);
    hf->addWidget(new QLabel(QStringLiteral("Header :"), this), 0, 0);
    hf->addWidget(m_editHeader, 0, 1);
    hf->addWidget(btnHeader, 0, 2);
    hf->addWidget(new QLabel(QStringLiteral("Footer :"), this), 1, 0);
    hf->addWidget(m_editFooter, 1, 1);
    hf->addWidget(btnFooter, 1, 2);
    left->addLayout(hf);
    m_preview = new vx::GridPreview(this);
    m_preview->setMinimumSize(420, 320);
    left->addWidget(m_preview, 1);

    auto* right = new QVBoxLayout;
    root->addLayout(right);
    m_cbZoomMode = new QComboBox(this);
    // An item's index is the mode number that ApplyZoomMode and the settings file use.
    for (auto item : kZoomModeItems)
        m_cbZoomMode->addItem(qText(item));
    right->addWidget(m_cbZoomMode);

    auto* grpMulti = new QGroupBox(QStringLiteral("Multiple Pages"), this);
    auto* ml = new QGridLayout(grpMulti);
    m_editAcross = digitsEdit(grpMulti, false);
    m_editDown = digitsEdit(grpMulti, false);
    m_btnPagesEnter = new QPushButton(QStringLiteral("Enter"), grpMulti);
    ml->addWidget(new QLabel(QStringLiteral("Horiz :"), grpMulti), 0, 0);
    ml->addWidget(m_editAcross, 0, 1);
    ml->addWidget(new QLabel(QStringLiteral("Count"), grpMulti), 0, 2);
    ml->addWidget(new QLabel(QStringLiteral("Verti :"), grpMulti), 1, 0);
    ml->addWidget(m_editDown, 1, 1);
    ml->addWidget(new QLabel(QStringLiteral("Count"), grpMulti), 1, 2);
    ml->addWidget(m_btnPagesEnter, 2, 0, 1, 3);
    right->addWidget(grpMulti);

    auto* grpPercent = new QGroupBox(QStringLiteral("Percentage"), this);
    auto* pl = new QHBoxLayout(grpPercent);
    m_cbPercent = new QComboBox(grpPercent);
    // The item index, not the percent, is what the file stores and what zoomPercentOfItem
    // converts.
    for (int p : kZoomPercents)
        m_cbPercent->addItem(QString::number(p));
    pl->addWidget(m_cbPercent);
    pl->addWidget(new QLabel(QStringLiteral("%"), grpPercent));
    right->addWidget(grpPercent);

    auto* grpDir = new QGroupBox(QStringLiteral("Print Direction"), this);
    auto* dl = new QVBoxLayout(grpDir);
    m_btnHorizontal = new QRadioButton(QStringLiteral("Horizontal"), grpDir);
    m_btnVertical = new QRadioButton(QStringLiteral("Vertical"), grpDir);
    dl->addWidget(m_btnHorizontal);
    dl->addWidget(m_btnVertical);
    right->addWidget(grpDir);

    auto* grpMargin = new QGroupBox(QStringLiteral("Margin"), this);
    auto* mg = new QGridLayout(grpMargin);
    // The margins run top, bottom, left, right, the same order as kColTopMargin + i in the
    // settings grid.
    const char* names[4] = { "T:", "B:", "L:", "R:" };
    for (int i = 0; i < 4; ++i) {
        m_editMargin[i] = digitsEdit(grpMargin, true);
        // Two margins per row, each taking three columns for label, edit and mm: i = 3 lands in
        // row 1, columns 3 to 5.
        mg->addWidget(new QLabel(QString::fromLatin1(names[i]), grpMargin), i / 2, (i % 2) * 3);
        mg->addWidget(m_editMargin[i], i / 2, (i % 2) * 3 + 1);
        mg->addWidget(new QLabel(QStringLiteral("mm"), grpMargin), i / 2, (i % 2) * 3 + 2);
    }
    auto* btnMargin = new QPushButton(QStringLiteral("Enter"), grpMargin);
    mg->addWidget(btnMargin, 2, 0, 1, 6);
    right->addWidget(grpMargin);

    auto* grpPage = new QGroupBox(QStringLiteral("Print Page"), this);
    auto* pg = new QGridLayout(grpPage);
    m_btnTotalPage = new QRadioButton(QStringLiteral("Total Page"), grpPage);
    m_btnSetupPage = new QRadioButton(QStringLiteral("Setup Page"), grpPage);
    m_editPageFrom = digitsEdit(grpPage, false);
    m_editPageTo = digitsEdit(grpPage, false);
    pg->addWidget(m_btnTotalPage, 0, 0, 1, 4);
    pg->addWidget(m_btnSetupPage, 1, 0, 1, 4);
    pg->addWidget(new QLabel(QStringLiteral("Page :"), grpPage), 2, 0);
    pg->addWidget(m_editPageFrom, 2, 1);
    pg->addWidget(new QLabel(QStringLiteral("/"), grpPage), 2, 2);
    pg->addWidget(m_editPageTo, 2, 3);
    right->addWidget(grpPage);

    auto* btnPrint = new QPushButton(QStringLiteral("Print"), this);
    auto* btnClose = new QPushButton(QStringLiteral("Close"), this);
    right->addWidget(btnPrint);
    right->addWidget(btnClose);
    right->addStretch(1);

    // The orientation buttons get ids 0 and 1 to match m_nOrientation; each group makes its pair
    // exclusive.
    auto* dirGroup = new QButtonGroup(this);
    dirGroup->addButton(m_btnHorizontal, 0);
    dirGroup->addButton(m_btnVertical, 1);
    auto* pageGroup = new QButtonGroup(this);
    pageGroup->addButton(m_btnTotalPage);
    pageGroup->addButton(m_btnSetupPage);

    connect(btnHeader, &QPushButton::clicked, this, &CPreviewDlg::OnBnClickedHeaderEnter);
    connect(btnFooter, &QPushButton::clicked, this, &CPreviewDlg::OnBnClickedFooterEnter);
    connect(btnMargin, &QPushButton::clicked, this, &CPreviewDlg::OnBnClickedMarginEnter);
    connect(m_btnPagesEnter, &QPushButton::clicked, this, &CPreviewDlg::OnBnClickedPagesEnter);
    connect(m_btnHorizontal, &QRadioButton::clicked, this, &CPreviewDlg::OnBnClickedHorizontal);
    connect(m_btnVertical, &QRadioButton::clicked, this, &CPreviewDlg::OnBnClickedVertical);
    connect(m_btnTotalPage, &QRadioButton::clicked, this, &CPreviewDlg::OnBnClickedTotalPage);
    connect(m_btnSetupPage, &QRadioButton::clicked, this, &CPreviewDlg::OnBnClickedSetupPage);
    // activated fires only on a user choice, so the setCurrentIndex calls in LoadPrintSettings do
    // not run these handlers.
    connect(m_cbZoomMode, &QComboBox::activated, this, &CPreviewDlg::OnCbnSelchangeZoomMode);
    connect(m_cbPercent, &QComboBox::activated, this, &CPreviewDlg::OnCbnSelchangePercent);
    connect(btnPrint, &QPushButton::clicked, this, &CPreviewDlg::OnBnClickedPrint);
    // Close only hides; the dialog and its settings remain for the next show.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
    for (QLineEdit* e : m_editMargin)
        connect(e, &QLineEdit::textChanged, this, [e](const QString& t) {
            if (t.isEmpty())
                e->setText(QStringLiteral("0"));
        });
    for (QLineEdit* e : { m_editAcross, m_editDown })
        connect(e, &QLineEdit::textChanged, this, [e](const QString& t) {
            // An emptied across or down count becomes "0".
            if (t.isEmpty() || leadingInt(utf8(t)) < 0)
                e->setText(QStringLiteral("0"));
        });
    for (QLineEdit* e : { m_editPageFrom, m_editPageTo })
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) {
            // A page number above the current page count is cut down to it: typing 9 with 4 pages
            // leaves "4".
            const int pages = pageCount();
            if (leadingInt(utf8(t)) > pages)
                e->setText(QString::number(pages));
        });
    // Paging in the preview writes the shown page and the total into the page fields, even while
    // Total Page is chosen.
    connect(m_preview, &vx::GridPreview::pageChanged, this, [this](int page) {
        m_editPageFrom->setText(QString::number(page));
        m_editPageTo->setText(QString::number(pageCount()));
    });
    clearDefaultButtons();
    resize(820, 560);
}

// A new GridPrinter over the same grid and settings counts the pages, so the count follows every
// settings change.
int CPreviewDlg::pageCount() const { return vx::GridPrinter(*m_pGrid, *m_pSettings).pageCount(); }

// Handing grid and settings to the preview again is what makes it take up changed settings.
void CPreviewDlg::reattach() { m_preview->setGrid(m_pGrid, m_pSettings); }

void CPreviewDlg::refreshPages()
{
    // The from field shows the preview's current page and the to field the total; the textChanged
    // clamp applies to both.
    m_editPageFrom->setText(QString::number(m_preview->pageCurrent()));
    m_editPageTo->setText(QString::number(pageCount()));
}

void CPreviewDlg::LoadPrintSettings()
{
    // A file that cannot be loaded gives first-use defaults: zoom mode 0, percent item 1, counts
    // 0, horizontal.
    if (!m_settingsGrid.loadFromFile(m_strSettingsPath)) {
        // First use: the defaults; the grid keeps its own margins.
        for (QLineEdit* e : m_editMargin)
            e->setText(QStringLiteral("0"));
        m_editAcross->setText(QStringLiteral("0"));
        m_editDown->setText(QStringLiteral("0"));
        m_btnHorizontal->setChecked(true);
        m_nOrientation = 0;
        m_pSettings->orientation = kOrientationHorizontal;
        m_cbZoomMode->setCurrentIndex(0);
        m_cbPercent->setCurrentIndex(1);
        ApplyZoomMode(0);
        m_editAcross->setEnabled(false);
        m_editDown->setEnabled(false);
        m_btnPagesEnter->setEnabled(false);
        m_cbPercent->setEnabled(false);
        reattach();
        return;
    }
    // cell reads row 1; number turns an empty cell into "0", so the numeric fields get digits.
    auto cell = [this](int column) { return m_settingsGrid.text(1, column); };
    auto number = [&](int column) {
        QString t = cell(column);
        if (t.isEmpty())
            t = QStringLiteral("0");
        return t;
    };
    m_editHeader->setText(cell(kColHeader));
    // An empty header or footer cell keeps the text the settings already had.
    if (!cell(kColHeader).isEmpty())
        m_pSettings->header = qText(previewHeaderCode(utf8(cell(kColHeader))));
    m_editFooter->setText(cell(kColTail));
    if (!cell(kColTail).isEmpty())
        m_pSettings->footer = qText(previewFooterCode(utf8(cell(kColTail))));
    // Pointers let one loop fill the four margins in kColTopMargin order; each millimetre value
    // from the file is converted by marginTwipsOfMillimetres.
    int* margins[4] = { &m_pSettings->marginTop, &m_pSettings->marginBottom, &m_pSettings->marginLeft,
                        &m_pSettings->marginRight };
    for (int i = 0; i < 4; ++i) {
        const QString t = number(kColTopMargin + i);
        m_editMargin[i]->setText(t);
        *margins[i] = marginTwipsOfMillimetres(utf8(t));
    }
    // Only "1" means vertical; any other value, empty included, gives horizontal.
    if (number(kColDirection) == QLatin1String("1")) {
        m_btnVertical->setChecked(true);
        m_nOrientation = 1;
        m_pSettings->orientation = kOrientationVertical;
    } else {
        m_btnHorizontal->setChecked(true);
        m_nOrientation = 0;
        m_pSettings->orientation = kOrientationHorizontal;
    }
    const int mode = leadingInt(utf8(number(kColPageView)));
    // A mode outside the combo's items leaves it with no choice shown (index -1).
    m_cbZoomMode->setCurrentIndex(mode >= 0 && mode < m_cbZoomMode->count() ? mode : -1);
    ApplyZoomMode(mode);
    const int percent = leadingInt(utf8(number(kColPercentage)));
    // Only the item is selected here; the preview's zoom percent is not set from it.
    m_cbPercent->setCurrentIndex(percent >= 0 && percent < m_cbPercent->count() ? percent : -1);
    m_editAcross->setText(number(kColMultiAcross));
    m_editDown->setText(number(kColMultiDown));
    reattach();
}

void CPreviewDlg::SavePrintSettings()
{
    // The orientation is read from the radio button before saving.
    m_nOrientation = m_btnVertical->isChecked() ? 1 : 0;
    m_settingsGrid.setText(1, kColHeader, m_editHeader->text());
    m_settingsGrid.setText(1, kColTail, m_editFooter->text());
    for (int i = 0; i < 4; ++i)
        m_settingsGrid.setText(1, kColTopMargin + i, m_editMargin[i]->text());
    m_settingsGrid.setText(1, kColDirection, m_nOrientation == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    // Combo indexes are saved, not texts, so the load can select them back; -1 is saved when none
    // is chosen.
    m_settingsGrid.setText(1, kColPageView, QString::number(m_cbZoomMode->currentIndex()));
    m_settingsGrid.setText(1, kColPercentage, QString::number(m_cbPercent->currentIndex()));
    m_settingsGrid.setText(1, kColMultiAcross, m_editAcross->text());
    m_settingsGrid.setText(1, kColMultiDown, m_editDown->text());
    // A failing save (no CFG folder) goes unnoticed; the settings stay in effect.
    m_settingsGrid.saveToFile(m_strSettingsPath);
}

// Modes 0 to 4 are single views: the count fields go off, across and down are reset to 0, and the
// percent list is on only for kZoomModePercentage. kZoomModeMultiplePages turns the count fields
// on and takes their numbers; any other value changes nothing.
void CPreviewDlg::ApplyZoomMode(int mode)
{
    if (mode >= 0 && mode <= 4) {
        m_editAcross->setEnabled(false);
        m_editDown->setEnabled(false);
        m_btnPagesEnter->setEnabled(false);
        m_cbPercent->setEnabled(mode == kZoomModePercentage);
        m_preview->setPagesAcross(0);
        m_preview->setPagesDown(0);
        m_preview->setZoomState(mode);
    } else if (mode == kZoomModeMultiplePages) {
        m_editAcross->setEnabled(true);
        m_editDown->setEnabled(true);
        m_btnPagesEnter->setEnabled(true);
        m_cbPercent->setEnabled(false);
        // Across "3" and down "2" ask the preview for a 3 by 2 page layout.
        m_preview->setPagesAcross(leadingInt(utf8(m_editAcross->text())));
        m_preview->setPagesDown(leadingInt(utf8(m_editDown->text())));
        m_preview->setZoomState(mode);
    }
}

void CPreviewDlg::OnBnClickedHeaderEnter()
{
    // The edit's text is turned into the header code the printer uses; the file keeps the plain
    // text.
    m_pSettings->header = qText(previewHeaderCode(utf8(m_editHeader->text())));
    reattach();
    refreshPages();
    SavePrintSettings();
}

void CPreviewDlg::OnBnClickedFooterEnter()
{
    m_pSettings->footer = qText(previewFooterCode(utf8(m_editFooter->text())));
    reattach();
    refreshPages();
    SavePrintSettings();
}

void CPreviewDlg::OnBnClickedMarginEnter()
{
    // Each margin edit is read in millimetres and converted for the settings; an emptied edit
    // already reads "0".
    m_pSettings->marginTop = marginTwipsOfMillimetres(utf8(m_editMargin[0]->text()));
    m_pSettings->marginBottom = marginTwipsOfMillimetres(utf8(m_editMargin[1]->text()));
    m_pSettings->marginLeft = marginTwipsOfMillimetres(utf8(m_editMargin[2]->text()));
    m_pSettings->marginRight = marginTwipsOfMillimetres(utf8(m_editMargin[3]->text()));
    reattach();
    refreshPages();
    SavePrintSettings();
}

void CPreviewDlg::OnBnClickedPagesEnter()
{
    // The counts go straight to the preview; no reattach or page refresh follows.
    m_preview->setPagesAcross(leadingInt(utf8(m_editAcross->text())));
    m_preview->setPagesDown(leadingInt(utf8(m_editDown->text())));
    SavePrintSettings();
}

void CPreviewDlg::OnBnClickedHorizontal()
{
    m_btnHorizontal->setChecked(true);
    m_nOrientation = 0;
    m_pSettings->orientation = kOrientationHorizontal;
    reattach();
    refreshPages();
    SavePrintSettings();
}

void CPreviewDlg::OnBnClickedVertical()
{
    m_btnVertical->setChecked(true);
    m_pSettings->orientation = kOrientationVertical;
    reattach();
    refreshPages();
    SavePrintSettings();
}

void CPreviewDlg::OnBnClickedTotalPage()
{
    // The page choice only toggles the range edits; PrintTo reads it at print time.
    m_btnTotalPage->setChecked(true);
    m_editPageFrom->setEnabled(false);
    m_editPageTo->setEnabled(false);
}

void CPreviewDlg::OnBnClickedSetupPage()
{
    m_btnSetupPage->setChecked(true);
    m_editPageFrom->setEnabled(true);
    m_editPageTo->setEnabled(true);
}

void CPreviewDlg::OnCbnSelchangeZoomMode(int index)
{
    m_cbZoomMode->setCurrentIndex(index);
    // The mode is applied before reattaching, so the preview is attached with the new zoom state.
    ApplyZoomMode(index);
    reattach();
    SavePrintSettings();
}

void CPreviewDlg::OnCbnSelchangePercent(int index)
{
    m_cbPercent->setCurrentIndex(index);
    // An item whose percent is not positive leaves the preview's zoom as it was.
    if (const int percent = zoomPercentOfItem(index); percent > 0)
        m_preview->setZoomPercent(percent);
    reattach();
    SavePrintSettings();
}

int CPreviewDlg::PrintTo(QPagedPaintDevice& device)
{
    // The page fields are read only here, at print time: printType 0 for all pages, otherwise
    // printType 3 with pageStart and pageEnd taken from the edits.
    if (m_btnTotalPage->isChecked()) {
        m_pSettings->printType = 0;
    } else {
        m_pSettings->printType = 3;
        m_pSettings->pageStart = leadingInt(utf8(m_editPageFrom->text()));
        m_pSettings->pageEnd = leadingInt(utf8(m_editPageTo->text()));
    }
    // Returns the result of GridPrinter::print; the page choice stays in *m_pSettings afterwards.
    return vx::GridPrinter(*m_pGrid, *m_pSettings).print(device);
}

void CPreviewDlg::OnBnClickedPrint()
{
    // With full page set, the painter's origin is the paper corner, so the margins come from the
    // settings rather than the printable area.
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog prints nothing; the result of PrintTo is not used.
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(printer);
}
