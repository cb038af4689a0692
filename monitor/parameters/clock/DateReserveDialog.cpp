/*
 * A modal dialog that shows the PC clock, edits the recorder's clock and its reserved recording
 * start, and switches the reserve on or off for the selected meter. Edits committed in the boxes
 * are corrected with clampedText; reserve fields and the switch are sent at once, clock fields
 * only with SET. Sending leaves one frame and a request code in Globals for the link; tmrPRefesh
 * then waits for gParamReadDone and hands over to tmrRefresh, which refills every box from the
 * common parameter grid and clears the flag. Closing stops the timers and sets the request code
 * back.
 */
#include "monitor/parameters/clock/DateReserveDialog.h"

#include "platform/controls/BackColor.h"

#include <QFont>
#include <QGroupBox>

namespace vx::monitor {

using vx::controls::MyText;
using namespace vx::monitor::clock;

namespace {

constexpr vx::controls::ColorWord kGreen = 0x0000FF00;
// Both arrays run in box order, index 0 year through 5 second, and the same index offsets the
// reserve registers from kRegReserveYear.
const char* const kHeadings[6] = {"YEAR", "MONTH", "DAY", "HOUR", "MIN.", "SEC."};
const Field kFields[6] = {Field::Year, Field::Month, Field::Day, Field::Hour, Field::Minute, Field::Second};

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h,
              Qt::Alignment align = Qt::AlignCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    return l;
}

// One row of six boxes: year wider than the others, "/" between the date fields and ":"
// between the time fields.
std::array<MyText*, 6> boxRow(QWidget* parent, int y) {
    std::array<MyText*, 6> boxes {};
    const int xs[6] = {16, 84, 132, 196, 244, 292};
    const int ws[6] = {56, 36, 36, 36, 36, 36};
    for (int i = 0; i < 6; ++i) {
        // Real-typed boxes start at "2007" and "8"; tmrRefresh replaces them with the recorder's
        // values once parameters have been read.
        boxes[i] = new MyText(i == 0 ? QStringLiteral("2007") : QStringLiteral("8"), MyText::Real, parent);
        boxes[i]->setGeometry(xs[i], y, ws[i], 24);
        boxes[i]->setAlignment(Qt::AlignCenter);
        // Each heading sits 20 px above its box and 4 px wider on each side.
        label(parent, kHeadings[i], xs[i] - 4, y - 20, ws[i] + 8, 18);
    }
    // The separators fill the gaps after year (ends at 72), month (120), hour (232) and minute
    // (280); day and hour sit apart with no mark.
    label(parent, QStringLiteral("/"), 72, y, 12, 24);
    label(parent, QStringLiteral("/"), 120, y, 12, 24);
    label(parent, QStringLiteral(":"), 232, y, 12, 24);
    label(parent, QStringLiteral(":"), 280, y, 12, 24);
    return boxes;
}

} // namespace

frmVX_DateReserve::frmVX_DateReserve(Globals& g, MainGrids& grids, QWidget* parent, Clock now)
    : QDialog(parent), mG(g), mGrids(grids), mNow(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); })) {
    setWindowTitle(QStringLiteral("DATE/TIME RESERVE SETUP"));
    setModal(true);
    setFixedSize(352, 268);

    lblDateTime = label(this, QStringLiteral("2007-08-10 18:33:51"), 16, 12, 200, 24, Qt::AlignLeft | Qt::AlignVCenter);
    QFont big = lblDateTime->font();
    big.setPointSize(big.pointSize() + 1);
    big.setBold(true);
    lblDateTime->setFont(big);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setGeometry(256, 10, 80, 28);

    auto* sysCaption = label(this, QStringLiteral("SYSTEM DATE/TIME"), 16, 52, 180, 24, Qt::AlignLeft | Qt::AlignVCenter);
    sysCaption->setFont(big);
    sysCaption->setObjectName(QStringLiteral("lblSysCaption"));
    chbSameDT = new QCheckBox(this);
    chbSameDT->setGeometry(212, 52, 24, 24);
    chbSameDT->setToolTip(QStringLiteral("PC"));
    btnSYS_DTSet = new QPushButton(QStringLiteral("SET"), this);
    btnSYS_DTSet->setGeometry(256, 50, 80, 28);
    txtSYS = boxRow(this, 104);

    auto* rsvCaption = label(this, QStringLiteral("RECORD RESERVE"), 16, 148, 180, 24, Qt::AlignLeft | Qt::AlignVCenter);
    rsvCaption->setFont(big);
    rsvCaption->setObjectName(QStringLiteral("lblRsvCaption"));
    btnRSV[0] = new QPushButton(QStringLiteral("ON"), this);
    btnRSV[1] = new QPushButton(QStringLiteral("OFF"), this);
    btnRSV[0]->setGeometry(200, 146, 64, 28);
    btnRSV[1]->setGeometry(272, 146, 64, 28);
    showSwitch(false);
    txtRSV = boxRow(this, 200);

    for (int i = 0; i < 6; ++i) {
        connect(txtRSV[i], &MyText::TextCommit, this,
                [this, i](const QString&, const QString& newText, int) { commitReserve(i, newText); });
        connect(txtSYS[i], &MyText::TextCommit, this,
                [this, i](const QString&, const QString& newText, int) { commitClock(i, newText); });
    }
    connect(btnRSV[0], &QPushButton::clicked, this, [this] { btnRSV_Click(0); });
    connect(btnRSV[1], &QPushButton::clicked, this, [this] { btnRSV_Click(1); });
    connect(btnSYS_DTSet, &QPushButton::clicked, this, &frmVX_DateReserve::btnSYS_DTSet_Click);
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });

    // tmrDT ticks each second for the PC clock; the two 50 ms timers poll gParamReadDone.
    tmrDT.setInterval(1000);
    tmrRefresh.setInterval(50);
    tmrPRefesh.setInterval(50);
    connect(&tmrDT, &QTimer::timeout, this, &frmVX_DateReserve::tmrDT_Timer);
    connect(&tmrRefresh, &QTimer::timeout, this, &frmVX_DateReserve::tmrRefresh_Timer);
    connect(&tmrPRefesh, &QTimer::timeout, this, &frmVX_DateReserve::tmrPRefesh_Timer);
    tmrDT.start();
    // Started here so the boxes fill as soon as a parameter read completes; tmrPRefesh starts only
    // after a write.
    tmrRefresh.start(); // Form_Load
}

void frmVX_DateReserve::showSwitch(bool on) {
    // The button matching the state turns green and the other gets the plain button face.
    vx::controls::setBackColor(btnRSV[0], on ? kGreen : vx::controls::kButtonFace);
    vx::controls::setBackColor(btnRSV[1], on ? vx::controls::kButtonFace : kGreen);
}

void frmVX_DateReserve::post(const std::optional<QByteArray>& frame) {
    // One request slot: a second write before the link's next tick replaces the first.
    // The frame log is written by the link when it really sends.
    if (!frame)
        return;
    mG.gTxFrame = *frame;
    mG.gCommModeReq = 601;
    // The refresh after the write waits for the next completed parameter read.
    tmrPRefesh.start();
}

void frmVX_DateReserve::commitReserve(int field, const QString& newText) {
    const auto replacement =
        clampedText(kFields[field], newText, boxValue(txtRSV[0]->text()), boxValue(txtRSV[1]->text()));
    if (replacement)
        txtRSV[field]->setText(*replacement);
    // Registers follow the field order: year at kRegReserveYear, month one above, up to second
    // five above.
    post(singleWrite(mG.gCurMeterNo, kRegReserveYear + field, boxValue(txtRSV[field]->text())));
}

void frmVX_DateReserve::commitClock(int field, const QString& newText) {
    const auto replacement =
        clampedText(kFields[field], newText, boxValue(txtSYS[0]->text()), boxValue(txtSYS[1]->text()));
    // Clock edits are only corrected here; nothing is sent until SET.
    if (replacement)
        txtSYS[field]->setText(*replacement);
}

void frmVX_DateReserve::btnRSV_Click(int index) {
    // ON (index 0) writes 1 and OFF (index 1) writes 0; the button colours change only when the
    // next refresh reads the switch back.
    post(singleWrite(mG.gCurMeterNo, kRegReserveSwitch, (index + 1) % 2));
}

void frmVX_DateReserve::btnSYS_DTSet_Click() {
    std::array<std::int64_t, 6> values {};
    for (int i = 0; i < 6; ++i)
        values[i] = boxValue(txtSYS[i]->text());
    // All six boxes go in one frame, their values taken from the box texts as they stand.
    post(clockWrite(mG.gCurMeterNo, values));
}

void frmVX_DateReserve::tmrDT_Timer() {
    const QString s = pcClockText(mNow());
    // Only a changed text is written, so the boxes are touched at most once per new second.
    if (s == lblDateTime->text())
        return;
    lblDateTime->setText(s);
    if (chbSameDT->isChecked()) {
        // The offsets take pcClockText's result as laid out like the label's initial text: year
        // 0..3, month 5..6, day 8..9, hour 11..12, minute 14..15, second 17..18.
        txtSYS[0]->setText(s.mid(0, 4));
        txtSYS[1]->setText(s.mid(5, 2));
        txtSYS[2]->setText(s.mid(8, 2));
        txtSYS[3]->setText(s.mid(11, 2));
        txtSYS[4]->setText(s.mid(14, 2));
        txtSYS[5]->setText(s.mid(17, 2));
    }
}

void frmVX_DateReserve::tmrRefresh_Timer() {
    if (!mG.gParamReadDone)
        return;
    // Stopped first so this fill runs once per started refresh.
    tmrRefresh.stop();
    const RefreshTexts t = refreshTexts(mGrids.sprdP_Common);
    showSwitch(t.reserveOn);
    for (int i = 0; i < 6; ++i) {
        txtRSV[i]->setText(t.reserve[i]);
        txtSYS[i]->setText(t.clock[i]);
    }
    // Clearing the flag makes the next refresh wait for a new parameter read.
    mG.gParamReadDone = false;
}

void frmVX_DateReserve::tmrPRefesh_Timer() {
    if (!mG.gParamReadDone)
        return;
    tmrPRefesh.stop();
    // The flag is left set, so tmrRefresh fills the boxes on its next 50 ms tick and clears it
    // then.
    tmrRefresh.start();
}

void frmVX_DateReserve::done(int result) {
    // Form_Unload: back to monitoring, whatever way the window closes.
    if (!mUnloaded) {
        mUnloaded = true;
        tmrDT.stop();
        tmrRefresh.stop();
        tmrPRefesh.stop();
        mG.gCommModeReq = 11;
    }
    QDialog::done(result);
}

} // namespace vx::monitor
