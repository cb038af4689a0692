/*
 * Builds the DISPLAY SETUP page: a column of five mode options beside three panels stacked in one
 * grid cell, with every control tied to a common row of the sheet. Pair clicks, steppers and the
 * scroll-speed commit write their row at once through setCommon. A mode click only writes its
 * caption and restarts tmrRefresh. The later refresh then reads the rows back, recolours the
 * options and pairs, and shows the panel that fits the mode. Steppers write the box first and then
 * copy the box text to the row, so the box and the cell stay equal.
 */
#include "monitor/parameters/pages/DisplayPage.h"

#include "monitor/parameters/pages/PageRules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::monitor::params {

using vx::controls::ChoiceButtons;
using vx::controls::MyText;

namespace {

// Mode texts in option order. The option index, the caption written to the row and the match in
// refresh all rely on this order, so kModeCount must equal the entry count.
const char* const kModes[] = {"H.TREND", "V.TREND", "TEXT-VIEW", "BAR GRAPH", "HISTORY-VIEW"};
constexpr int kModeCount = 5;

// The widget fills its own background from its palette.
QWidget* panel(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    return w;
}

// Lays out down, box and up, then adds a stretch that keeps the three at their natural width on
// the left.
QHBoxLayout* stepperRow(QPushButton* down, MyText* box, QPushButton* up)
{
    auto* row = new QHBoxLayout;
    row->addWidget(down);
    row->addWidget(box);
    row->addWidget(up);
    row->addStretch(1);
    return row;
}

} // namespace

frmVX_P_Display::frmVX_P_Display(ParamSheet& sheet, PageContext context, QWidget* parent)
    : PageFrame(sheet, std::move(context), QStringLiteral("DISPLAY SETUP"), parent)
{
    auto* modes = new QVBoxLayout;
    for (int i = 0; i < kModeCount; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(kModes[i]), this);
        option->setMinimumHeight(30);
        obtDisplayMode.addButton(option);
        modes->addWidget(option);
    }
    modes->addStretch(1);
    obtDisplayMode.setHandler([this](int i) { obtDisplayMode_Click(i); });
    // Design state: H.TREND chosen and blue.
    obtDisplayMode.setChosenQuietly(0);
    obtDisplayMode.setColor(0, kColorModeChosen);

    // Trend panel.
    picTREND = panel(this);
    auto* trend = new QVBoxLayout(picTREND);
    trend->setContentsMargins(0, 0, 0, 0);
    trend->addWidget(makePair(btnRuler, CommonRow::RULER_ONOFF, QStringLiteral("OFF"), QStringLiteral("ON"), true,
                              QStringLiteral("BULER"), picTREND));
    trend->addWidget(makePair(btnTextBar, CommonRow::TEXTBAR_ONOFF, QStringLiteral("OFF"), QStringLiteral("ON"), true,
                              QStringLiteral("TEXTBAR"), picTREND));
    trend->addWidget(makePair(btnAlarmMark, CommonRow::ALARM_MARK_ONOFF, QStringLiteral("OFF"), QStringLiteral("ON"),
                              true, QStringLiteral("AL.MARK"), picTREND));
    btnDN_ScrollSpeed = stepperButton(false, picTREND);
    btnUP_ScrollSpeed = stepperButton(true, picTREND);
    // Commits go to txtScrollSpeed_TextCommit, which clamps and stores the value; the buttons go
    // through stepScrollSpeed.
    txtScrollSpeed = numberBox(QStringLiteral("1"), MyText::Integer, picTREND, [this] { txtScrollSpeed_TextCommit(); });
    connect(btnDN_ScrollSpeed, &QPushButton::clicked, this, [this] { btnDN_ScrollSpeed_Click(); });
    connect(btnUP_ScrollSpeed, &QPushButton::clicked, this, [this] { btnUP_ScrollSpeed_Click(); });
    trend->addWidget(new QLabel(QStringLiteral("SCROLL SPEED"), picTREND));
    trend->addLayout(stepperRow(btnDN_ScrollSpeed, txtScrollSpeed, btnUP_ScrollSpeed));
    trend->addStretch(1);

    // Text-view panel: the window number changes only by its steppers.
    picTView = panel(this);
    auto* tview = new QVBoxLayout(picTView);
    tview->setContentsMargins(0, 0, 0, 0);
    btnDN_TView_Win = stepperButton(false, picTView);
    btnUP_TView_Win = stepperButton(true, picTView);
    // There is no commit handler because the box is locked right after creation.
    txtTView_Win = numberBox(QStringLiteral("1"), MyText::Integer, picTView, nullptr);
    txtTView_Win->setLocked(true);
    connect(btnDN_TView_Win, &QPushButton::clicked, this, [this] { btnDN_TView_Win_Click(); });
    connect(btnUP_TView_Win, &QPushButton::clicked, this, [this] { btnUP_TView_Win_Click(); });
    tview->addWidget(new QLabel(QStringLiteral("WINDOW NUMBER"), picTView));
    tview->addLayout(stepperRow(btnDN_TView_Win, txtTView_Win, btnUP_TView_Win));
    tview->addStretch(1);

    // History-view panel.
    picHISTVIEW = panel(this);
    auto* hist = new QVBoxLayout(picHISTVIEW);
    hist->setContentsMargins(0, 0, 0, 0);
    hist->addWidget(makePair(btnTrendDir, CommonRow::HISTVIEW_SCROLL_DIRECTION, QStringLiteral("HORIZON"),
                             QStringLiteral("VERTICAL"), false, QStringLiteral("TREND DIRECTION"), picHISTVIEW));
    hist->addWidget(makePair(btnReadFrom, CommonRow::HISTVIEW_READFROM, QStringLiteral("MEMORY"),
                             QStringLiteral("SD CARD"), false, QStringLiteral("READ FROM"), picHISTVIEW));
    hist->addWidget(new QLabel(QStringLiteral("LOAD FILE"), picHISTVIEW));
    Command17 = new QPushButton(QStringLiteral("FILE LIST"), picHISTVIEW);
    Command17->setAutoDefault(false); // it does nothing
    hist->addWidget(Command17, 0, Qt::AlignLeft);
    hist->addStretch(1);

    // The three panels share one place; the refresh shows the one of the mode.
    auto* place = new QGridLayout;
    // All three panels sit in cell 0,0. The two later ones start hidden, so the trend panel
    // matches the design state of H.TREND.
    place->addWidget(picTREND, 0, 0);
    place->addWidget(picTView, 0, 0);
    place->addWidget(picHISTVIEW, 0, 0);
    picTView->hide();
    picHISTVIEW->hide();

    auto* body = new QHBoxLayout;
    body->addLayout(modes);
    body->addSpacing(12);
    body->addLayout(place, 1);
    setBody(body);
    setMinimumSize(460, 280);
}

// The pair's index 0 is always word0 and index 1 always word1; word1First only swaps their places
// in the row. Example: the ruler row shows ON before OFF, yet a click on ON still reports index 1,
// writes "ON" to RULER_ONOFF, then paints that button.
QWidget* frmVX_P_Display::makePair(ChoiceButtons& pair, int row, const QString& word0, const QString& word1,
                                   bool word1First, const QString& label, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, w);
    caption->setMinimumWidth(120);
    layout->addWidget(caption);
    auto* b0 = new QPushButton(word0, w);
    auto* b1 = new QPushButton(word1, w);
    for (QPushButton* b : {b0, b1}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(70);
    }
    pair.addButton(b0);
    pair.addButton(b1);
    layout->addWidget(word1First ? b1 : b0);
    layout->addWidget(word1First ? b0 : b1);
    layout->addStretch(1);
    // The lambda captures a pointer to the pair. The pairs passed in are members of this page, so
    // they live as long as the handler.
    ChoiceButtons* p = &pair;
    pair.setHandler([this, p, row](int i) {
        setCommon(row, p->caption(i));
        p->paintOne(i, kColorChosen);
    });
    return w;
}

// Index 1 is chosen only when second is true. Callers pass true only on an exact match of the
// second word, so an empty or unknown cell text paints button 0.
void frmVX_P_Display::showPair(ChoiceButtons& pair, bool second)
{
    pair.paintOne(second ? 1 : 0, kColorChosen);
}

// Only the selected option is chosen; an unselected one is just recoloured. When the cell's mode
// differs from the current option, choose triggers obtDisplayMode_Click. That handler writes the
// same kModes caption back and restarts the refresh timer.
void frmVX_P_Display::SetModeOption(int index, bool selected)
{
    if (selected) {
        obtDisplayMode.setColor(index, kColorModeChosen);
        obtDisplayMode.choose(index); // a change of choice counts as a click
    } else {
        obtDisplayMode.setColor(index, kColorFace);
    }
}

void frmVX_P_Display::obtDisplayMode_Click(int index)
{
    // The row gets the option's caption, which is the kModes text of that index. The panels change
    // only in the refresh that the timer brings.
    setCommon(CommonRow::SCREEN_DISPLAY_MODE, obtDisplayMode.caption(index));
    tmrRefresh.start(); // refill: marks the option and shows its panel
}

void frmVX_P_Display::refresh()
{
    const QString mode = common(CommonRow::SCREEN_DISPLAY_MODE);
    int chosen = -1;
    for (int i = 0; i < kModeCount; ++i)
        if (mode == QLatin1String(kModes[i]))
            chosen = i;
    // A row text that matches no mode leaves the options and panels as they were.
    if (chosen >= 0) {
        SetModeOption(chosen, true);
        for (int i = 0; i < kModeCount; ++i)
            if (i != chosen)
                SetModeOption(i, false);
        // BAR GRAPH (index 3) shows none of the panels, and both trend modes share picTREND.
        picTREND->setVisible(chosen == 0 || chosen == 1);
        picTView->setVisible(chosen == 2);
        picHISTVIEW->setVisible(chosen == 4);
    }
    // The pairs are only coloured; the refresh writes none of rows 3 to 9.
    showPair(btnRuler, common(CommonRow::RULER_ONOFF) == QLatin1String("ON"));
    showPair(btnTextBar, common(CommonRow::TEXTBAR_ONOFF) == QLatin1String("ON"));
    showPair(btnAlarmMark, common(CommonRow::ALARM_MARK_ONOFF) == QLatin1String("ON"));
    // The boxes take the row texts as stored, without clamping.
    txtScrollSpeed->setText(common(CommonRow::SCROLL_SPEED_TIME));
    txtTView_Win->setText(common(CommonRow::TEXTVIEW_WINDOW_NUMBER));
    showPair(btnTrendDir, common(CommonRow::HISTVIEW_SCROLL_DIRECTION) == QLatin1String("VERTICAL"));
    showPair(btnReadFrom, common(CommonRow::HISTVIEW_READFROM) == QLatin1String("SD CARD"));
}

// Wraps within kScrollSpeedMin..kScrollSpeedMax through stepWrap. Example: stepping up from the
// maximum returns the minimum.
void frmVX_P_Display::stepScrollSpeed(bool up)
{
    const int n = stepWrap(wholeOf(txtScrollSpeed->text()), up ? 1 : -1, kScrollSpeedMin, kScrollSpeedMax);
    txtScrollSpeed->setText(QString::number(n));
    setCommon(CommonRow::SCROLL_SPEED_TIME, txtScrollSpeed->text());
}

// Rewrites the box only when clampEntry changed the text, then stores whatever the box holds, so
// the row ends equal to the box.
void frmVX_P_Display::txtScrollSpeed_TextCommit()
{
    const QString text = txtScrollSpeed->text();
    const QString clamped = clampEntry(text, kScrollSpeedMin, QString::number(kScrollSpeedMin), kScrollSpeedMax,
                                       QString::number(kScrollSpeedMax));
    if (clamped != text)
        txtScrollSpeed->setText(clamped);
    setCommon(CommonRow::SCROLL_SPEED_TIME, txtScrollSpeed->text());
}

// Whether the larger window numbers are offered depends on the sheet's parameter version and on
// the recorder firmware from the page context. windowNumberStep then gives the next number from
// the box's current value.
void frmVX_P_Display::stepWindowNumber(bool up)
{
    const bool large = largeWindowsOffered(mSheet.gParamVersion, mContext.recorderFirmware);
    const int n = windowNumberStep(wholeOf(txtTView_Win->text()), up, large);
    txtTView_Win->setText(QString::number(n));
    setCommon(CommonRow::TEXTVIEW_WINDOW_NUMBER, txtTView_Win->text());
}

} // namespace vx::monitor::params
