/*
 * Builds the ALARM/DI SETUP page and keeps its controls in step with the parameter sheet. The top
 * half edits the four alarms of the chosen channel in the channel grid `sprdP_CH`; the bottom half
 * edits the chosen digital input's rows through `common`/`setCommon`. `RefreshAlarm` clamps the
 * channel number, sets `mAlarmColumn` and loads every alarm control. Every alarm handler except
 * the type steppers writes into that stored column, so a refresh must run before they do.
 * `RefreshDI` does the same for the input half, readdressing from `txtDI_No` on every cell access.
 */
#include "monitor/parameters/pages/AlarmDiPage.h"

#include "monitor/parameters/pages/PageRules.h"
#include "platform/controls/MyLabel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx::monitor::params {

using vx::controls::ChoiceButtons;
using vx::controls::MyLabel;
using vx::controls::MyText;

namespace {

// Offsets of an alarm's rows from its set value row, and of an input's rows from its level row.
enum AlarmOffset { SV = 0, HYS, RATE, TYPE, CCH, TUNIT, RCD, RYO, RYT };
enum InputOffset { LEVEL = 0, DRCD, DRYO, DRYT };

// Gives every caption the same minimum width so the value controls in the grids' second column
// start at one edge.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setMinimumWidth(90);
    return l;
}

// Each panel fills its own background so that, stacked in the same grid cell as `picBase`, it
// hides what lies under it. It starts hidden until `RefreshAlarm` picks which one to show.
QWidget* overlayPanel(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    w->hide();
    return w;
}

// Record buttons: index 0 STOP, 1 START, 2 BYPASS, shown START, STOP, BYPASS.
QHBoxLayout* recordButtons(ChoiceButtons& group, QWidget* parent)
{
    auto* stop = new QPushButton(QStringLiteral("STOP"), parent);
    auto* start = new QPushButton(QStringLiteral("START"), parent);
    auto* bypass = new QPushButton(QStringLiteral("BYPASS"), parent);
    group.addButton(stop);
    group.addButton(start);
    group.addButton(bypass);
    auto* row = new QHBoxLayout;
    // Only the on-screen order changes here; the group indexes stay as `addButton` gave them, so
    // index 1 is still START.
    for (QPushButton* b : {start, stop, bypass}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(64);
        row->addWidget(b);
    }
    row->addStretch(1);
    return row;
}

} // namespace

frmVX_P_ARM_DI::frmVX_P_ARM_DI(ParamSheet& sheet, PageContext context, QWidget* parent)
    : PageFrame(sheet, std::move(context), QStringLiteral("ALARM/DI SETUP"), parent)
{
    // ---- Channel -------------------------------------------------------------------------
    btnDN_CH = stepperButton(false, this);
    btnUP_CH = stepperButton(true, this);
    // The box starts at "1". A confirmed entry goes to `txtCH_No_TextCommit`, which clamps it and
    // refreshes the alarm half.
    txtCH_No = numberBox(QStringLiteral("1"), MyText::Integer, this, [this] { txtCH_No_TextCommit(); });
    connect(btnDN_CH, &QPushButton::clicked, this, [this] { btnDN_CH_Click(); });
    connect(btnUP_CH, &QPushButton::clicked, this, [this] { btnUP_CH_Click(); });
    auto* top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("CH.NO."), this));
    top->addWidget(btnDN_CH);
    top->addWidget(txtCH_No);
    top->addWidget(btnUP_CH);
    top->addStretch(1);

    // ---- Alarm half ----------------------------------------------------------------------
    Picture1 = new QGroupBox(this);
    auto* alarm = new QGridLayout(Picture1);
    int row = 0;
    auto* options = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        // Captions are zero-padded to two digits, e.g. index 2 gives "03". `obtALM_No_Click` turns
        // the caption back into the alarm number with `wholeOf`.
        auto* o = new QRadioButton(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), Picture1);
        obtALM_No.addButton(o);
        options->addWidget(o);
    }
    options->addStretch(1);
    obtALM_No.setHandler([this](int i) { obtALM_No_Click(i); });
    // This hidden label is where the shown alarm number lives; `shownAlarm` reads it, and only
    // `obtALM_No_Click` writes it.
    lblALM_No = new QLabel(QStringLiteral("1"), Picture1);
    lblALM_No->hide();
    alarm->addWidget(caption(QStringLiteral("ALARM"), Picture1), row, 0);
    alarm->addLayout(options, row++, 1);

    btnDN_ALT = stepperButton(false, Picture1);
    btnUP_ALT = stepperButton(true, Picture1);
    lblALM_Type = new MyLabel(QString(), Picture1);
    lblALM_Type->setFixedWidth(60);
    connect(btnDN_ALT, &QPushButton::clicked, this, [this] { btnDN_ALT_Click(); });
    connect(btnUP_ALT, &QPushButton::clicked, this, [this] { btnUP_ALT_Click(); });
    auto* type = new QHBoxLayout;
    type->addWidget(btnDN_ALT);
    type->addWidget(lblALM_Type);
    type->addWidget(btnUP_ALT);
    type->addStretch(1);
    alarm->addWidget(caption(QStringLiteral("TYPE"), Picture1), row, 0);
    alarm->addLayout(type, row++, 1);

    // Fixed-size box that `showPicture` fills with the chosen type's picture, or clears.
    picALM_Type = new QLabel(Picture1);
    picALM_Type->setFixedSize(164, 104);
    picALM_Type->setFrameShape(QFrame::Box);
    picALM_Type->setAlignment(Qt::AlignCenter);
    alarm->addWidget(picALM_Type, row++, 1);

    // Value boxes: the base pair, and the four panels that lie over it.
    for (int i = 0; i < 3; ++i) {
        // Three set-value boxes exist, one per place the set value appears. The lambda captures
        // `i` so each commit knows which box to clamp.
        txtALM_SV[std::size_t(i)] =
            numberBox(QString(), MyText::Real, Picture1, [this, i] { txtALM_SV_TextCommit(i); });
    }
    for (int i = 0; i < 2; ++i) {
        // Two hysteresis boxes: index 0 sits in the base pair, and index 1 appears as "RANGE" on
        // the first panel.
        txtALM_HYS[std::size_t(i)] =
            numberBox(QString(), MyText::Real, Picture1, [this, i] { txtALM_HYS_TextCommit(i); });
    }
    picBase = new QWidget(Picture1);
    {
        auto* g = new QGridLayout(picBase);
        g->setContentsMargins(0, 0, 0, 0);
        lblTT_SV = caption(QStringLiteral("SET VALUE"), picBase);
        lblTT_HYS = caption(QStringLiteral("HIST."), picBase);
        // The boxes were created on `Picture1`; they are reparented here before they go into the
        // base grid.
        txtALM_SV[0]->setParent(picBase);
        txtALM_HYS[0]->setParent(picBase);
        g->addWidget(lblTT_SV, 0, 0);
        g->addWidget(txtALM_SV[0], 0, 1);
        g->addWidget(lblTT_HYS, 1, 0);
        g->addWidget(txtALM_HYS[0], 1, 1);
        g->setColumnStretch(2, 1);
    }
    // Creates the four panels hidden over the base pair; their contents are filled in the blocks
    // below.
    for (auto& p : picALT)
        p = overlayPanel(Picture1);
    {
        auto* g = new QGridLayout(picALT[0]);
        g->setContentsMargins(0, 0, 0, 0);
        txtALM_SV[1]->setParent(picALT[0]);
        txtALM_HYS[1]->setParent(picALT[0]);
        g->addWidget(caption(QStringLiteral("SET VALUE"), picALT[0]), 0, 0);
        g->addWidget(txtALM_SV[1], 0, 1);
        g->addWidget(caption(QStringLiteral("RANGE"), picALT[0]), 1, 0);
        g->addWidget(txtALM_HYS[1], 1, 1);
        g->setColumnStretch(2, 1);
    }
    {
        auto* g = new QGridLayout(picALT[1]);
        g->setContentsMargins(0, 0, 0, 0);
        txtALM_SV[2]->setParent(picALT[1]);
        // This box has no commit handler. It writes through its `Change` signal instead, so
        // `txtALM_CCH_Change` clamps and stores on each change.
        txtALM_CCH = numberBox(QString(), MyText::Free, picALT[1], nullptr);
        connect(txtALM_CCH, &MyText::Change, this, [this] { txtALM_CCH_Change(); });
        g->addWidget(caption(QStringLiteral("ERROR VALUE"), picALT[1]), 0, 0);
        g->addWidget(txtALM_SV[2], 0, 1);
        g->addWidget(caption(QStringLiteral("WITH CH."), picALT[1]), 1, 0);
        g->addWidget(txtALM_CCH, 1, 1);
        g->setColumnStretch(2, 1);
    }
    {
        auto* g = new QGridLayout(picALT[2]);
        g->setContentsMargins(0, 0, 0, 0);
        // `RefreshAlarm` replaces this caption with `rateCaption(t)` whenever that is not empty.
        Label21 = caption(QStringLiteral("DOWN RATE"), picALT[2]);
        txtALM_RATE = numberBox(QString(), MyText::Real, picALT[2], [this] { txtALM_RATE_TextCommit(); });
        g->addWidget(Label21, 0, 0);
        g->addWidget(txtALM_RATE, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("/"), picALT[2]), 0, 2);
        auto* units = new QHBoxLayout;
        // The options get indexes 0 HOUR, 1 MIN., 2 SEC.; `obtTUNIT_Click` stores the caption text
        // itself in the time-unit row.
        for (const char* unit : {"HOUR", "MIN.", "SEC."}) {
            auto* o = new QRadioButton(QString::fromLatin1(unit), picALT[2]);
            obtTUNIT.addButton(o);
            units->addWidget(o);
        }
        obtTUNIT.setHandler([this](int i) { obtTUNIT_Click(i); });
        g->addLayout(units, 1, 0, 1, 4);
        g->setColumnStretch(3, 1);
    }
    {
        auto* g = new QVBoxLayout(picALT[3]);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(new QLabel(QStringLiteral("USER-RANGE BURNOUT or OPEN"), picALT[3]));
        g->addStretch(1);
    }
    // The base pair and all four panels share cell 0,0, so they overlap; `RefreshAlarm` makes
    // exactly one of them visible.
    auto* values = new QGridLayout;
    values->addWidget(picBase, 0, 0);
    for (QWidget* p : picALT)
        values->addWidget(p, 0, 0);
    alarm->addLayout(values, row++, 0, 1, 2);

    alarm->addWidget(caption(QStringLiteral("ALARM ACTION"), Picture1), row++, 0, 1, 2);
    alarm->addWidget(caption(QStringLiteral("RECORD"), Picture1), row, 0);
    // The record buttons write the chosen caption (STOP, START or BYPASS) into the alarm's record
    // row.
    alarm->addLayout(recordButtons(btnALM_RCD, Picture1), row++, 1);
    btnALM_RCD.setHandler([this](int i) { btnALM_RCD_Click(i); });
    txtALM_RYO = numberBox(QString(), MyText::Real, Picture1, [this] { txtALM_RYO_TextCommit(); });
    txtALM_RYT = numberBox(QString(), MyText::Real, Picture1, [this] { txtALM_RYT_TextCommit(); });
    alarm->addWidget(caption(QStringLiteral("OUTPUT RELAY NO."), Picture1), row, 0);
    alarm->addWidget(txtALM_RYO, row++, 1);
    auto* onTime = new QHBoxLayout;
    onTime->addWidget(txtALM_RYT);
    onTime->addWidget(new QLabel(QStringLiteral("sec"), Picture1));
    onTime->addStretch(1);
    alarm->addWidget(caption(QStringLiteral("ON-TIME"), Picture1), row, 0);
    alarm->addLayout(onTime, row++, 1);

    // ---- Digital-input half --------------------------------------------------------------
    btnDN_DI = stepperButton(false, this);
    btnUP_DI = stepperButton(true, this);
    txtDI_No = numberBox(QStringLiteral("1"), MyText::Integer, this, [this] { txtDI_No_TextCommit(); });
    connect(btnDN_DI, &QPushButton::clicked, this, [this] { btnDN_DI_Click(); });
    connect(btnUP_DI, &QPushButton::clicked, this, [this] { btnUP_DI_Click(); });
    auto* middle = new QHBoxLayout;
    middle->addWidget(caption(QStringLiteral("D/I NO"), this));
    middle->addWidget(btnDN_DI);
    middle->addWidget(txtDI_No);
    middle->addWidget(btnUP_DI);
    middle->addStretch(1);

    Picture3 = new QGroupBox(this);
    auto* di = new QGridLayout(Picture3);
    {
        // Group indexes are 0 LOW and 1 HIGH, while the row shows HIGH first. `RefreshDI` paints
        // index 1 only when the cell reads "HIGH".
        auto* low = new QPushButton(QStringLiteral("LOW"), Picture3);
        auto* high = new QPushButton(QStringLiteral("HIGH"), Picture3);
        btnDI_Level.addButton(low);
        btnDI_Level.addButton(high);
        btnDI_Level.setHandler([this](int i) { btnDI_Level_Click(i); });
        auto* levels = new QHBoxLayout;
        for (QPushButton* b : {high, low}) {
            b->setAutoDefault(false);
            b->setMinimumWidth(64);
            levels->addWidget(b);
        }
        levels->addStretch(1);
        di->addWidget(caption(QStringLiteral("D/I LEVEL"), Picture3), 0, 0);
        di->addLayout(levels, 0, 1);
    }
    di->addWidget(caption(QStringLiteral("RECORD"), Picture3), 1, 0);
    di->addLayout(recordButtons(btnDI_RCD, Picture3), 1, 1);
    btnDI_RCD.setHandler([this](int i) { btnDI_RCD_Click(i); });
    txtDI_RYO = numberBox(QString(), MyText::Real, Picture3, [this] { txtDI_RYO_TextCommit(); });
    txtDI_RYT = numberBox(QString(), MyText::Real, Picture3, [this] { txtDI_RYT_TextCommit(); });
    di->addWidget(caption(QStringLiteral("OUTPUT RELAY NO."), Picture3), 2, 0);
    di->addWidget(txtDI_RYO, 2, 1);
    auto* diTime = new QHBoxLayout;
    diTime->addWidget(txtDI_RYT);
    diTime->addWidget(new QLabel(QStringLiteral("sec"), Picture3));
    diTime->addStretch(1);
    di->addWidget(caption(QStringLiteral("ON-TIME"), Picture3), 3, 0);
    di->addLayout(diTime, 3, 1);

    // The page reads top to bottom: channel selector, alarm group, input selector, input group.
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(Picture1);
    body->addLayout(middle);
    body->addWidget(Picture3);
    setBody(body);
}

// ---- Addressing --------------------------------------------------------------------------

int frmVX_P_ARM_DI::recorderChannels() const
{
    // Keeps the channel range non-empty: a `gChCount` of 0 still gives 1, so the steppers and
    // clamps always have at least channel 1.
    return std::clamp(mContext.gChCount, 1, kMaxSetChannels);
}

int frmVX_P_ARM_DI::shownAlarm() const
{
    // Only the alarm options set it, so it is always 1 to 4.
    return std::clamp(wholeOf(lblALM_No->text()), 1, ChannelRow::AlarmCount);
}

int frmVX_P_ARM_DI::shownInput()
{
    // An unconfirmed or stray number is corrected in the box itself before it addresses a row;
    // e.g. "0" is rewritten as "1".
    const int d = wholeOf(txtDI_No->text());
    const int inRange = std::clamp(d, 1, kDigitalInputs);
    if (inRange != d)
        txtDI_No->setText(QString::number(inRange));
    return inRange;
}

QString frmVX_P_ARM_DI::alarmCell(int offset) const
{
    // Column 0 means the shown channel has no column in the set: reads give empty text and writes
    // are dropped.
    if (mAlarmColumn == 0)
        return QString();
    // The row is alarm 1's set-value row plus the offset, placed in the shown alarm's block by
    // `ChannelRow::alarm`.
    return mSheet.sprdP_CH.text(ChannelRow::alarm(shownAlarm(), ChannelRow::ALARM01_SV + offset), mAlarmColumn);
}

void frmVX_P_ARM_DI::setAlarmCell(int offset, const QString& text)
{
    if (mAlarmColumn == 0)
        return;
    mSheet.sprdP_CH.setText(ChannelRow::alarm(shownAlarm(), ChannelRow::ALARM01_SV + offset), mAlarmColumn, text);
}

QString frmVX_P_ARM_DI::inputCell(int offset)
{
    // Calls `shownInput`, which may rewrite `txtDI_No` as a side effect of reading.
    return common(CommonRow::di(shownInput(), CommonRow::DI01_LEVEL + offset));
}

void frmVX_P_ARM_DI::setInputCell(int offset, const QString& text)
{
    setCommon(CommonRow::di(shownInput(), CommonRow::DI01_LEVEL + offset), text);
}

void frmVX_P_ARM_DI::settle(MyText* box, const QString& text)
{
    // Touches the box only when clamping actually changed the text.
    if (box->text() != text)
        box->setText(text);
}

// ---- Refreshes ---------------------------------------------------------------------------

void frmVX_P_ARM_DI::refresh()
{
    // The alarm half is loaded before the input half.
    RefreshAlarm();
    RefreshDI();
}

void frmVX_P_ARM_DI::RefreshAlarm()
{
    const int a = shownAlarm();
    obtALM_No.choose(a - 1); // a change of choice counts as a click: it refreshes once more
    obtALM_No.paintOne(a - 1, kColorChosen);

    // Clamps the typed channel, e.g. with 8 recorder channels a typed 12 becomes 8, and is written
    // back into the box.
    int k = wholeOf(txtCH_No->text());
    const int inRange = std::clamp(k, 1, recorderChannels());
    if (inRange != k) {
        k = inRange;
        txtCH_No->setText(QString::number(k));
    }
    // A channel the set lacks gets column 0; the group is disabled and every `alarmCell` below
    // returns empty text, clearing the controls.
    mAlarmColumn = hasChannel(k) ? channelColumn(k) : 0;
    Picture1->setEnabled(mAlarmColumn != 0);

    const QString sv = alarmCell(SV);
    // Every set-value box gets the same text, so whichever panel is showing is current.
    for (MyText* box : txtALM_SV)
        box->setText(sv);
    const QString hys = alarmCell(HYS);
    for (MyText* box : txtALM_HYS)
        box->setText(hys);
    txtALM_RATE->setText(alarmCell(RATE));

    lblALM_Type->setCaption(alarmCell(TYPE));
    // The type is read back from the label, so the picture, panel and rate caption all follow what
    // the cell held.
    const int t = wholeOf(lblALM_Type->caption());
    showPicture(t);
    const AlarmPanel shown = alarmPanel(t);
    // Only the panel whose index equals the chosen panel is shown; the others hide.
    for (int i = 0; i < int(picALT.size()); ++i)
        picALT[std::size_t(i)]->setVisible(int(shown) == i);
    picBase->setVisible(shown == AlarmPanel::None); // the panels lie over the base boxes
    const QString rate = rateCaption(t);
    if (!rate.isEmpty())
        Label21->setText(rate);

    // Loading the box raises no change event, so the refresh does not write this row.
    txtALM_CCH->setText(alarmCell(CCH));

    // `timeUnitIndex` turns the stored caption text back into an option index.
    const int u = timeUnitIndex(alarmCell(TUNIT));
    obtTUNIT.choose(u); // a change writes the option's caption into the time-unit row
    obtTUNIT.paintOne(u, kColorChosen);

    // The stored caption text is mapped back to a button index to paint.
    btnALM_RCD.paintOne(recordIndex(alarmCell(RCD)), kColorChosen);
    // The cell's relay text is converted for display; the commit handler converts it back with
    // `relayCellText`.
    txtALM_RYO->setText(relayBoxText(alarmCell(RYO)));
    txtALM_RYT->setText(alarmCell(RYT));
}

void frmVX_P_ARM_DI::RefreshDI()
{
    // Any other text, including an empty cell, paints LOW.
    btnDI_Level.paintOne(inputCell(LEVEL) == QLatin1String("HIGH") ? 1 : 0, kColorChosen);
    btnDI_RCD.paintOne(recordIndex(inputCell(DRCD)), kColorChosen);
    txtDI_RYO->setText(relayBoxText(inputCell(DRYO)));
    txtDI_RYT->setText(inputCell(DRYT));
}

void frmVX_P_ARM_DI::showPicture(int type)
{
    // With an empty path or a file that fails to load, the pixmap stays null and the label is
    // cleared.
    const QString path = alarmPicturePath(mContext.programFolder, type);
    QPixmap picture;
    if (!path.isEmpty())
        picture.load(path);
    if (picture.isNull())
        picALM_Type->clear();
    else
        picALM_Type->setPixmap(picture);
}

// ---- Alarm handlers ----------------------------------------------------------------------

void frmVX_P_ARM_DI::obtALM_No_Click(int index)
{
    // Parses the option caption, e.g. "03" becomes 3, into the hidden label, then reloads every
    // alarm control for that alarm.
    lblALM_No->setText(QString::number(wholeOf(obtALM_No.caption(index))));
    RefreshAlarm();
}

void frmVX_P_ARM_DI::stepChannel(bool up)
{
    const int n = recorderChannels();
    // Steps the channel within 1 to the recorder count; the refresh then recomputes the column the
    // handlers write into.
    txtCH_No->setText(QString::number(stepWrap(wholeOf(txtCH_No->text()), up ? 1 : -1, 1, n)));
    RefreshAlarm();
}

void frmVX_P_ARM_DI::txtCH_No_TextCommit()
{
    const int n = recorderChannels();
    // Out-of-range entries are replaced by the bound's text, "1" or the count, before the refresh
    // readdresses the column.
    settle(txtCH_No, clampEntry(txtCH_No->text(), 1, QStringLiteral("1"), n, QString::number(n)));
    RefreshAlarm();
}

void frmVX_P_ARM_DI::stepType(bool up)
{
    // The type steps within 0 to `kAlarmTypeMax`.
    const int t = stepWrap(wholeOf(lblALM_Type->caption()), up ? 1 : -1, 0, kAlarmTypeMax);
    lblALM_Type->setCaption(QString::number(t));
    // The type step takes the channel from the box as it reads now, confirmed or not.
    const int k = wholeOf(txtCH_No->text());
    // This write skips `mAlarmColumn` and goes to the box's channel directly, only when that
    // channel is in range and in the set. Otherwise nothing is stored, and the refresh below
    // reloads the label from the cell.
    if (k >= 1 && k <= recorderChannels() && hasChannel(k))
        mSheet.sprdP_CH.setText(ChannelRow::alarm(shownAlarm(), ChannelRow::ALARM01_TYPE), channelColumn(k),
                                lblALM_Type->caption());
    RefreshAlarm();
}

void frmVX_P_ARM_DI::txtALM_SV_TextCommit(int index)
{
    MyText* box = txtALM_SV[std::size_t(index)];
    // Clamps to -999.99..999.99 and stores the committed box's text. The other set-value boxes
    // keep their old text until the next `RefreshAlarm`.
    settle(box, clampEntry(box->text(), -999.99, QStringLiteral("-999.99"), 999.99, QStringLiteral("999.99")));
    setAlarmCell(SV, box->text());
}

void frmVX_P_ARM_DI::txtALM_HYS_TextCommit(int index)
{
    MyText* box = txtALM_HYS[std::size_t(index)];
    // Hysteresis and the panel's RANGE box share one row, limited to 0..1999.99.
    settle(box, clampEntry(box->text(), 0, QStringLiteral("0.00"), 1999.99, QStringLiteral("1999.99")));
    setAlarmCell(HYS, box->text());
}

void frmVX_P_ARM_DI::txtALM_RATE_TextCommit()
{
    // The rate is limited to 0..1999.99.
    settle(txtALM_RATE, clampEntry(txtALM_RATE->text(), 0, QStringLiteral("0.00"), 1999.99, QStringLiteral("1999.99")));
    setAlarmCell(RATE, txtALM_RATE->text());
}

void frmVX_P_ARM_DI::txtALM_CCH_Change()
{
    const int n = recorderChannels();
    // The partner channel is limited to 1 to the recorder count.
    settle(txtALM_CCH, clampEntry(txtALM_CCH->text(), 1, QStringLiteral("1"), n, QString::number(n)));
    setAlarmCell(CCH, txtALM_CCH->text());
}

void frmVX_P_ARM_DI::obtTUNIT_Click(int index)
{
    // Stores the caption text itself, "HOUR", "MIN." or "SEC.", not the index.
    setAlarmCell(TUNIT, obtTUNIT.caption(index));
    obtTUNIT.paintOne(index, kColorChosen);
}

void frmVX_P_ARM_DI::btnALM_RCD_Click(int index)
{
    // Stores STOP, START or BYPASS by caption, so index order does not matter to the cell.
    setAlarmCell(RCD, btnALM_RCD.caption(index));
    btnALM_RCD.paintOne(index, kColorChosen);
}

void frmVX_P_ARM_DI::txtALM_RYO_TextCommit()
{
    // `relayEntry` puts the typed text into the box's form; `relayCellText` gives the form kept in
    // the cell.
    settle(txtALM_RYO, relayEntry(txtALM_RYO->text()));
    setAlarmCell(RYO, relayCellText(txtALM_RYO->text()));
}

void frmVX_P_ARM_DI::txtALM_RYT_TextCommit()
{
    // On-time is limited to 0..999999 seconds.
    settle(txtALM_RYT, clampEntry(txtALM_RYT->text(), 0, QStringLiteral("0"), 999999, QStringLiteral("999999")));
    setAlarmCell(RYT, txtALM_RYT->text());
}

// ---- Digital-input handlers --------------------------------------------------------------

void frmVX_P_ARM_DI::stepInput(bool up)
{
    // Steps within 1 to `kDigitalInputs` and reloads only the input half.
    txtDI_No->setText(QString::number(stepWrap(wholeOf(txtDI_No->text()), up ? 1 : -1, 1, kDigitalInputs)));
    RefreshDI();
}

void frmVX_P_ARM_DI::txtDI_No_TextCommit()
{
    // An out-of-range entry becomes "1" or the input count before the input half is reloaded.
    settle(txtDI_No, clampEntry(txtDI_No->text(), 1, QStringLiteral("1"), kDigitalInputs, QString::number(kDigitalInputs)));
    RefreshDI();
}

void frmVX_P_ARM_DI::btnDI_Level_Click(int index)
{
    // Stores "LOW" or "HIGH", the text `RefreshDI` compares against.
    setInputCell(LEVEL, btnDI_Level.caption(index));
    btnDI_Level.paintOne(index, kColorChosen);
}

void frmVX_P_ARM_DI::btnDI_RCD_Click(int index)
{
    // Stores the record caption into the input's record row.
    setInputCell(DRCD, btnDI_RCD.caption(index));
    btnDI_RCD.paintOne(index, kColorChosen);
}

void frmVX_P_ARM_DI::txtDI_RYO_TextCommit()
{
    settle(txtDI_RYO, relayEntry(txtDI_RYO->text()));
    // The relay number is stored in cell form, as for alarms.
    setInputCell(DRYO, relayCellText(txtDI_RYO->text()));
}

void frmVX_P_ARM_DI::txtDI_RYT_TextCommit()
{
    // On-time is limited to 0..999999 seconds.
    settle(txtDI_RYT, clampEntry(txtDI_RYT->text(), 0, QStringLiteral("0"), 999999, QStringLiteral("999999")));
    setInputCell(DRYT, txtDI_RYT->text());
}

} // namespace vx::monitor::params
