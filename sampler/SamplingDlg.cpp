/*
 * A fixed-size Qt dialog in which the user picks a data file from a folder tree, sees its size,
 * record count and first and last record times, chooses one of three sampling modes and starts a
 * RecordCopier run. A tree selection goes to OnSelchangedTree, which reads the file's information,
 * fills the panel and sets m_bFileReady, the flag that gates every mode control and the Start
 * button. Start goes through OnSamplingStart to StartSampling, which checks the mode's settings,
 * starts the copier and arms a single-shot timer. OnTimer then advances the copier one slice per
 * tick until completeRun reports the result. m_nMode mirrors the radio group through UpdateData,
 * and done() finishes any run before the dialog closes.
 */
#include "sampler/SamplingDlg.h"

#include "platform/dirtree/DirTreeCtrl.h"
#include "platform/text/ByteText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <algorithm>
#include <climits>

using namespace vx::sampler;

namespace {

// Korean texts as the tool stores them, in code page 949.
constexpr char kFileSelectFrame[] = "\xC6\xC4\xC0\xCF \xBC\xB1\xC5\xC3"; // file selection
constexpr char kUnitSeconds[] = "\xC3\xCA";                            // seconds
constexpr char kUnitMinutes[] = "\xBA\xD0";                            // minutes
constexpr char kFontGulim[] = "\xB1\xBC\xB8\xB2";

// The time budget given to the copier on each timer tick before control returns to the event loop.
constexpr auto kTimeSlice = std::chrono::milliseconds(20);

const QString kWarningTitle = QStringLiteral("Warning Message Box");
const QString kErrorTitle = QStringLiteral("Error Message Box");

} // namespace

// Falls back to "Trimmer" when the application has no name set.
QString CSamplingDlg::programTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Trimmer") : name;
}

// The timer is single-shot so each tick is re-armed explicitly; the controls must exist before
// OnInitDialog sets them up.
CSamplingDlg::CSamplingDlg(QWidget* parent) : QDialog(parent)
{
    m_tmrRun.setSingleShot(true);
    connect(&m_tmrRun, &QTimer::timeout, this, &CSamplingDlg::OnTimer);
    buildControls();
    OnInitDialog();
}

CSamplingDlg::~CSamplingDlg()
{
    // The timer stops first so that no slice can fire against a copier that has already been
    // finished.
    m_tmrRun.stop();
    m_copier.finish();
}

void CSamplingDlg::buildControls()
{
    setWindowTitle(QStringLiteral("Trimmer"));
    // A fixed frame with a caption and a close box only, as the tool always had.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont dialogFont = font();
    dialogFont.setFamilies({QStringLiteral("Gulim"), vx::displayFromCp949(kFontGulim), dialogFont.family()});
    dialogFont.setPointSize(9);
    setFont(dialogFont);

    // Positions in dialog units of the original template, scaled by the font.
    // Where this font is wider than the original's, the whole layout grows until the
    // longest captions fit their places.
    const QFontMetrics metrics(dialogFont);
    // Pixels per dialog unit: a horizontal unit is a quarter of the average character width and a
    // vertical one an eighth of the line height; ux may still grow below.
    double ux = metrics.averageCharWidth() / 4.0;
    const double uy = metrics.height() / 8.0;
    // Raises ux so that the text plus extraPx pixels fits in widthDu units; for example, 300 px of
    // text with 24 extra in 94 units needs ux of at least 324 / 94, about 3.45.
    auto fit = [&](const char* text, int widthDu, int extraPx) {
        ux = std::max(ux, (metrics.horizontalAdvance(QLatin1String(text)) + extraPx) / double(widthDu));
    };
    fit("Select Interval Sampling", 94, 24);
    fit("Equal Interval Sampling", 92, 24);
    fit("Data Count", 37, 2);
    fit("Start Time :", 41, 2);
    fit("0000-00-00", 53, 30);
    // Converts a rectangle in dialog units to pixels, rounding each edge on its own.
    auto place = [ux, uy](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(qRound(x * ux), qRound(y * uy), qRound(width * ux), qRound(height * uy));
    };
    setFixedSize(qRound(414 * ux), qRound(385 * uy));

    auto group = [&](const QString& text, int x, int y, int w, int h) {
        auto* box = new QGroupBox(text, this);
        place(box, x, y, w, h);
        // The frame goes to the bottom of the stacking order so it never covers the controls
        // placed inside it.
        box->lower();
        return box;
    };
    auto label = [&](const QString& text, int x, int y, int w = 40, int h = 8) {
        auto* l = new QLabel(text, this);
        place(l, x, y, w, h);
        return l;
    };
    auto infoBox = [&](const char* name, int x, int y, int w, Qt::Alignment align) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        // The information boxes only display values; they are filled by OnSelchangedTree and
        // cleared by clearFilePanel.
        e->setEnabled(false);
        e->setAlignment(align);
        place(e, x, y, w, 14);
        return e;
    };

    group(vx::displayFromCp949(kFileSelectFrame), 5, 7, 212, 371);
    m_treeFiles = new CDirTreeCtrl(this);
    m_treeFiles->setObjectName(QStringLiteral("treeFiles"));
    place(m_treeFiles, 9, 19, 203, 354);

    group(QStringLiteral("Select File Info"), 220, 7, 187, 104);
    label(QStringLiteral("File Size"), 229, 25);
    label(QStringLiteral("Start Time"), 229, 42);
    label(QStringLiteral("End Time"), 229, 57);
    label(QStringLiteral("Data Count"), 229, 76);
    label(QStringLiteral("File Name"), 229, 91);
    m_editFileSize = infoBox("editFileSize", 268, 21, 99, Qt::AlignRight | Qt::AlignVCenter);
    label(QStringLiteral("byte"), 369, 25, 20);
    m_editStartTime = infoBox("editStartTime", 268, 38, 126, Qt::AlignCenter);
    m_editEndTime = infoBox("editEndTime", 268, 55, 126, Qt::AlignCenter);
    m_editDataCount = infoBox("editDataCount", 268, 72, 126, Qt::AlignCenter);
    m_editFileName = infoBox("editFileName", 268, 89, 126, Qt::AlignLeft | Qt::AlignVCenter);

    group(QStringLiteral("Sampling Option"), 220, 117, 187, 261);
    m_radioDate = new QRadioButton(QStringLiteral("Date Sampling"), this);
    m_radioDate->setObjectName(QStringLiteral("radioDate"));
    place(m_radioDate, 225, 130, 63, 10);
    m_radioSelect = new QRadioButton(QStringLiteral("Select Interval Sampling"), this);
    m_radioSelect->setObjectName(QStringLiteral("radioSelectInterval"));
    place(m_radioSelect, 225, 147, 94, 10);
    // An untitled frame around the start and end pickers.
    group(QString(), 226, 158, 173, 50);
    label(QStringLiteral("Start Time :"), 233, 173);
    label(QStringLiteral("End Time :"), 233, 190);
    auto datePicker = [&](const char* name, int x, int y, int w) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        place(d, x, y, w, 15);
        return d;
    };
    auto timePicker = [&](const char* name, int x, int y, int w) {
        auto* t = new QTimeEdit(this);
        t->setObjectName(QLatin1String(name));
        place(t, x, y, w, 15);
        return t;
    };
    m_dateStart = datePicker("dateStart", 276, 169, 53);
    m_dateStart->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_timeStart = timePicker("timeStart", 332, 169, 63);
    m_dateEnd = datePicker("dateEnd", 276, 187, 53);
    m_timeEnd = timePicker("timeEnd", 332, 187, 63);
    m_radioEqual = new QRadioButton(QStringLiteral("Equal Interval Sampling"), this);
    m_radioEqual->setObjectName(QStringLiteral("radioEqualInterval"));
    place(m_radioEqual, 225, 216, 92, 10);
    group(QString(), 225, 224, 102, 29);
    m_editInterval = new QLineEdit(this);
    m_editInterval->setObjectName(QStringLiteral("editInterval"));
    // Digits only, and at most 9 of them, so toInt can never overflow: 999,999,999 is below
    // INT_MAX. Empty text gives 0, which StartSampling rejects.
    m_editInterval->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editInterval));
    m_editInterval->setMaxLength(9);
    place(m_editInterval, 232, 234, 40, 14);
    // A list to choose from only: every run's output carries a unit suffix, so an output
    // can never take the input's own name.
    m_cbIntervalUnit = new QComboBox(this);
    m_cbIntervalUnit->setObjectName(QStringLiteral("comboIntervalUnit"));
    m_cbIntervalUnit->setEditable(false);
    m_cbIntervalUnit->addItem(vx::displayFromCp949(kUnitSeconds));
    m_cbIntervalUnit->addItem(vx::displayFromCp949(kUnitMinutes));
    place(m_cbIntervalUnit, 273, 234, 48, 14);

    // The button ids 0, 1 and 2 are the values of m_nMode and are cast directly to Mode in
    // StartSampling.
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->addButton(m_radioDate, 0);
    m_modeGroup->addButton(m_radioSelect, 1);
    m_modeGroup->addButton(m_radioEqual, 2);
    // The controls follow the checked option however it came to be checked: a click, the
    // arrow keys, an assistive tool's toggle or the program itself.
    connect(m_modeGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // idToggled fires for both the button losing its check and the one gaining it; only the
        // newly checked one acts.
        if (!checked)
            return;
        switch (id) {
        case 0: OnRadioDate(); break;
        case 1: OnRadioSelectInterval(); break;
        case 2: OnRadioEqualInterval(); break;
        default: break;
        }
    });

    m_ctrlAnimate = new QProgressBar(this);
    m_ctrlAnimate->setObjectName(QStringLiteral("busyIndicator"));
    // A 0..0 range makes the bar show a busy animation instead of a value.
    m_ctrlAnimate->setRange(0, 0);
    m_ctrlAnimate->setTextVisible(false);
    place(m_ctrlAnimate, 241, 268, 144, 12);
    m_lblCounter = new QLabel(this);
    m_lblCounter->setObjectName(QStringLiteral("labelCounter"));
    m_lblCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_lblCounter, 229, 297, 168, 8);
    m_ctrlProgress = new QProgressBar(this);
    m_ctrlProgress->setObjectName(QStringLiteral("progressSampling"));
    m_ctrlProgress->setTextVisible(false);
    m_ctrlProgress->setRange(0, 100);
    m_ctrlProgress->setValue(0);
    place(m_ctrlProgress, 229, 309, 169, 12);

    m_btnStart = new QPushButton(QStringLiteral("&Sampling Start"), this);
    m_btnStart->setObjectName(QStringLiteral("btnSamplingStart"));
    place(m_btnStart, 229, 324, 170, 20);
    m_btnClose = new QPushButton(QStringLiteral("&Close"), this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    place(m_btnClose, 229, 352, 170, 20);
    // Enter never presses a button: the keys go to the focused control only.
    for (QPushButton* button : {m_btnStart, m_btnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_btnStart, &QPushButton::clicked, this, &CSamplingDlg::OnSamplingStart);
    connect(m_btnClose, &QPushButton::clicked, this, [this] {
        // Stores the checked mode before closing; accept goes through done(), which ends any run.
        UpdateData(true);
        accept();
    });
    connect(m_treeFiles, &CDirTreeCtrl::selectionChanged, this, &CSamplingDlg::OnSelchangedTree);
}

void CSamplingDlg::OnInitDialog()
{
    // Mode 0 is pushed to the radio buttons, so Date Sampling starts checked.
    m_nMode = 0;
    UpdateData(false);
    m_cbIntervalUnit->setCurrentIndex(0);
    m_treeFiles->ShowTree(QString(), true);
    // Opens the tree at the working folder, cut to 255 characters.
    m_treeFiles->SelectPath(QDir::currentPath().left(255));
    m_timeStart->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_timeEnd->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // Nothing can be chosen or started until a file with records is selected.
    enableModeControls(false);
    m_btnStart->setEnabled(false);
    m_ctrlAnimate->hide();
}

void CSamplingDlg::UpdateData(bool saveAndValidate)
{
    // Reading back keeps the previous mode when no button is checked, because checkedId is then
    // -1.
    if (saveAndValidate) {
        const int checked = m_modeGroup->checkedId();
        if (checked >= 0)
            m_nMode = checked;
    } else {
        // Checking a button that was not checked fires idToggled, which calls that mode's handler
        // again.
        if (QAbstractButton* button = m_modeGroup->button(m_nMode))
            button->setChecked(true);
        m_editFileName->setText(m_strFileName);
    }
}

void CSamplingDlg::clearFilePanel(bool keepSize)
{
    // keepSize leaves the size showing for files that opened but cannot be sampled.
    if (!keepSize)
        m_editFileSize->clear();
    m_editStartTime->clear();
    m_editEndTime->clear();
    m_editDataCount->clear();
}

void CSamplingDlg::enableModeControls(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*> {m_radioDate, m_radioSelect, m_radioEqual,
                                                       m_dateStart, m_timeStart, m_dateEnd,
                                                       m_timeEnd, m_editInterval, m_cbIntervalUnit})
        w->setEnabled(enable);
}

// Enables the controls for the mode already in m_nMode: the pickers only for mode 1, the interval
// and unit only for mode 2, and Start in every mode.
void CSamplingDlg::enableCurrentMode()
{
    m_btnStart->setEnabled(true);
    const bool pickers = m_nMode == 1;
    const bool interval = m_nMode == 2;
    for (QWidget* w : {static_cast<QWidget*>(m_dateStart), static_cast<QWidget*>(m_timeStart),
                       static_cast<QWidget*>(m_dateEnd), static_cast<QWidget*>(m_timeEnd)})
        w->setEnabled(pickers);
    m_editInterval->setEnabled(interval);
    m_cbIntervalUnit->setEnabled(interval);
    m_radioDate->setEnabled(true);
    m_radioSelect->setEnabled(true);
    m_radioEqual->setEnabled(true);
}

void CSamplingDlg::setPickers(Seconds start, Seconds end)
{
    // Splits each time in seconds into calendar fields for the date and time editors.
    const TimeFields s = fieldsFromSeconds(start);
    const TimeFields e = fieldsFromSeconds(end);
    m_dateStart->setDate(QDate(s.year, s.month, s.day));
    m_timeStart->setTime(QTime(s.hour, s.minute, s.second));
    m_dateEnd->setDate(QDate(e.year, e.month, e.day));
    m_timeEnd->setTime(QTime(e.hour, e.minute, e.second));
}

// The inverse of setPickers: joins one date editor and one time editor into seconds.
Seconds CSamplingDlg::pickerTime(const QDateEdit* date, const QTimeEdit* time) const
{
    const QDate d = date->date();
    const QTime t = time->time();
    return secondsFromFields(TimeFields {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
}

void CSamplingDlg::OnSelchangedTree(QTreeWidgetItem* item)
{
    // The mode is saved before any UpdateData(false) below writes it back to the buttons.
    UpdateData(true);
    m_strFileName = item ? m_treeFiles->ItemPath(item) : QString();
    // The flag is cleared before any early return, so a handler fired by UpdateData leaves Start
    // disabled.
    m_bFileReady = false;
    auto disableAll = [this] {
        enableModeControls(false);
        m_btnStart->setEnabled(false);
    };
    // A running copy holds its input; no other file can be prepared or started meanwhile.
    const FileInfo info = isRunning() ? FileInfo {} : readFileInfo(m_strFileName);
    // A folder, an empty selection or a file that cannot be opened shows nothing at all.
    if (!info.opened) {
        clearFilePanel(false);
        disableAll();
        UpdateData(false);
        return;
    }
    // For example, a size of 1234567 is shown as 1,234,567.
    m_editFileSize->setText(groupThousands(info.size));
    if (!info.wholeRecords) {
        // Nothing of the previously shown file stays on view or enabled.
        clearFilePanel(true);
        disableAll();
        UpdateData(false);
        showMessage(QMessageBox::Critical, kErrorTitle,
                    QStringLiteral("Failed to read file, Abnormal file type!!"));
        return;
    }
    clearFilePanel(true);
    m_editDataCount->setText(QString::number(info.recordCount));
    // The file opened and holds whole records, but the count is shown with no times, so nothing
    // can be started.
    if (!info.hasRecords) {
        disableAll();
        UpdateData(false);
        return;
    }
    m_editStartTime->setText(formatPackedTime(info.firstTime.data()));
    m_editEndTime->setText(formatPackedTime(info.lastTime.data()));
    // The file's first and last record times bound what the pickers may select in StartSampling.
    m_dtDataStart = packedTimeToSeconds(info.firstTime.data());
    m_dtDataEnd = packedTimeToSeconds(info.lastTime.data());
    setPickers(m_dtDataStart, m_dtDataEnd);
    m_bFileReady = true;
    enableCurrentMode();
    UpdateData(false);
}

// Date mode uses no pickers and no interval; Start follows whether the shown file is ready.
void CSamplingDlg::OnRadioDate()
{
    m_nMode = 0;
    for (QWidget* w : std::initializer_list<QWidget*> {m_dateStart, m_timeStart, m_dateEnd, m_timeEnd,
                                                       m_editInterval, m_cbIntervalUnit})
        w->setEnabled(false);
    m_btnStart->setEnabled(m_bFileReady);
}

// Select mode enables the pickers and Start only when the shown file is ready.
void CSamplingDlg::OnRadioSelectInterval()
{
    m_nMode = 1;
    m_editInterval->setEnabled(false);
    m_cbIntervalUnit->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*> {m_btnStart, m_dateStart, m_timeStart, m_dateEnd, m_timeEnd})
        w->setEnabled(m_bFileReady);
}

// Equal mode enables the interval, the unit and Start only when the shown file is ready.
void CSamplingDlg::OnRadioEqualInterval()
{
    m_nMode = 2;
    for (QWidget* w : std::initializer_list<QWidget*> {m_dateStart, m_timeStart, m_dateEnd, m_timeEnd})
        w->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*> {m_btnStart, m_editInterval, m_cbIntervalUnit})
        w->setEnabled(m_bFileReady);
}

void CSamplingDlg::OnSamplingStart()
{
    if (isRunning())
        return;
    enableModeControls(false);
    // Every control is disabled before starting, so nothing can change the settings while a run
    // begins.
    m_btnStart->setEnabled(false);
    m_btnClose->setEnabled(false);
    // A copy of the name, because the message boxes run a nested event loop in which a new tree
    // selection can reassign m_strFileName.
    const QString path = m_strFileName;
    StartSampling(path);
    m_treeFiles->SelectPath(m_strFileName);
}

void CSamplingDlg::StartSampling(const QString& path)
{
    if (isRunning())
        return;
    UpdateData(true);
    RunSettings settings;
    settings.mode = static_cast<Mode>(m_nMode);
    // A refused start gives back Start and Close only; the selected file stays ready.
    auto refuse = [this] {
        m_btnStart->setEnabled(true);
        m_btnClose->setEnabled(true);
    };

    if (settings.mode == Mode::SelectInterval) {
        const RangeResult range = validateTimeRange(path, pickerTime(m_dateStart, m_timeStart),
                                                    pickerTime(m_dateEnd, m_timeEnd), m_dtDataStart,
                                                    m_dtDataEnd);
        // OutsideFile also resets the pickers to the file's own span and then shows the same time
        // warning as SingleTime.
        switch (range.check) {
        case RangeCheck::OutsideFile:
            setPickers(m_dtDataStart, m_dtDataEnd);
            [[fallthrough]];
        case RangeCheck::SingleTime:
            showMessage(QMessageBox::Warning, kWarningTitle, QStringLiteral("Time Setup Error.\r\nRetry."));
            refuse();
            return;
        case RangeCheck::NoRecord:
            showMessage(QMessageBox::Warning, kWarningTitle, QStringLiteral("Empty Data.\r\nRetry."));
            refuse();
            return;
        case RangeCheck::Good:
            // A good range carries the first and last record times found inside the picked span,
            // not the picked times themselves.
            settings.rangeStart = range.start;
            settings.rangeEnd = range.end;
            break;
        }
    }
    if (settings.mode == Mode::EqualInterval) {
        settings.interval = m_editInterval->text().toInt();
        // Index 1 selects minutes and any other index selects seconds.
        settings.unit = m_cbIntervalUnit->currentIndex() == 1 ? IntervalUnit::Minutes : IntervalUnit::Seconds;
        // Empty text converts to 0, so an empty interval is refused here as well.
        if (settings.interval <= 0) {
            showMessage(QMessageBox::Warning, programTitle(),
                        QStringLiteral("Equal Interval Sampling Setup Error.\nRetry."));
            refuse();
            return;
        }
    }

    m_ctrlAnimate->show();
    // The input is checked again at start, so a file that changed after it was shown is caught
    // here.
    if (m_copier.start(path, settings) != RecordCopier::StartResult::Started) {
        // The file vanished or changed since it was chosen: say so, and nothing can be
        // started on it until it is chosen again.
        m_ctrlAnimate->hide();
        m_bFileReady = false;
        enableModeControls(false);
        m_btnStart->setEnabled(false);
        m_btnClose->setEnabled(true);
        showMessage(QMessageBox::Critical, kErrorTitle, QStringLiteral("Failed to read file, Abnormal file type!!"));
        return;
    }
    // The progress bar is sized from the record count the copier reports once started.
    setProgressRange(m_copier.recordCount());
    // The first slice waits m_nFirstTickMs, which is 1000 ms unless setFirstTickDelay changes it.
    m_tmrRun.start(m_nFirstTickMs);
}

void CSamplingDlg::OnTimer()
{
    if (!isRunning())
        return;
    // runFor returns true once every record has been handled; otherwise the counter and progress
    // are updated and the next slice is queued.
    const bool complete = m_copier.runFor(kTimeSlice);
    if (!complete) {
        m_lblCounter->setText(m_copier.counterText());
        setProgressValue(m_copier.recordIndex());
        m_tmrRun.start(0); // the window handles its events between slices
        return;
    }
    completeRun();
}

void CSamplingDlg::completeRun()
{
    // Stopped and finished before the report, so the outputs are closed before the message
    // appears.
    m_tmrRun.stop();
    m_copier.finish();
    m_ctrlAnimate->hide();
    m_lblCounter->clear();
    QString text = QStringLiteral("Sampling Complete!!");
    const bool lost = m_copier.lostRecords() > 0 || !m_copier.failedOutputs().isEmpty()
        || m_copier.inputReadError();
    // Any record not written, any failed output or an incomplete read of the input turns the
    // report into an error box that lists each problem.
    if (lost) {
        // Records that did not reach their files are reported, never passed off as done.
        if (m_copier.lostRecords() > 0)
            text += QStringLiteral("\r\nWrite Error: %1 record(s) not written.").arg(m_copier.lostRecords());
        for (const QString& file : m_copier.failedOutputs()) {
            text += QStringLiteral("\r\nWrite Error: ") + file;
            if (m_copier.refusedOutputs().contains(file))
                text += QStringLiteral(" is the file being read (not overwritten).");
        }
        if (m_copier.inputReadError())
            text += QStringLiteral("\r\nRead Error: the file could not be read to its end.");
        showMessage(QMessageBox::Critical, kErrorTitle, text);
    } else {
        // A clean run is reported in a warning-style box titled with the program's name.
        showMessage(QMessageBox::Warning, programTitle(), text);
    }
    m_btnClose->setEnabled(true);
    m_ctrlProgress->setValue(0);
    // Emitted only after the message box has returned.
    emit samplingFinished();
}

void CSamplingDlg::setProgressRange(std::int64_t count)
{
    // QProgressBar takes int values, so large counts are scaled down: 5,000,000,000 records give
    // 5e9 / 2147483647 + 1 = 3, for a maximum of 1,666,666,666. Any count up to INT_MAX keeps a
    // divisor of 1.
    m_nProgressDivisor = count / INT_MAX + 1;
    m_ctrlProgress->setRange(0, static_cast<int>(count / m_nProgressDivisor));
    m_ctrlProgress->setValue(0);
}

void CSamplingDlg::setProgressValue(std::int64_t value)
{
    const std::int64_t scaled = value / m_nProgressDivisor;
    // Clamped so that the rounded value never exceeds the bar's maximum.
    m_ctrlProgress->setValue(static_cast<int>(std::min<std::int64_t>(scaled, m_ctrlProgress->maximum())));
}

void CSamplingDlg::showMessage(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    // An installed handler replaces the modal box entirely, for example to answer boxes without
    // user input.
    if (m_messageBox) {
        m_messageBox(icon, title, text);
        return;
    }
    QString shown = text;
    // The texts use CR LF line breaks; only LF is kept for display.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, title, shown, QMessageBox::Ok, this);
    box.exec();
}

void CSamplingDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Skipping QDialog's handler is what stops Escape from rejecting the dialog and Enter from
        // pressing a default button.
        event->ignore(); // neither presses a button nor closes the window
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Every way of closing passes through done(): Close, the window's close box and Escape through
// reject.
void CSamplingDlg::done(int result)
{
    // Closing during a run keeps what was copied so far: the outputs are flushed and closed.
    m_tmrRun.stop();
    m_copier.finish();
    m_ctrlAnimate->hide();
    QDialog::done(result);
}
