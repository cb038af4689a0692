/*
 * Implements the record and display pages. frmVX_P_Main lays out an SD on/off pair and one check
 * box per channel for 2, 4 or 6 channels; the 6-channel page has Korean captions. frmVX_P_Main12
 * adds a group selector and twelve channel buttons, whose cells hold group words instead of
 * ON/OFF. Both pages fill from the sheet in refresh(), after the frame's first timer tick. Each
 * click writes its cell, then recolours the control. The 12-channel page rebuilds its group
 * counters at each refresh, and a busy flag mutes its SD handler while the page itself changes the
 * options.
 */
#include "monitor/parameters/pages/RecordPages.h"

#include "monitor/parameters/pages/PageRules.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/MyLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::monitor::params {

using vx::controls::GradientLabel;
using vx::controls::MyLabel;

namespace {

// These are the cell words. The smaller page compares and writes them whatever the language of its
// captions.
const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

struct MainTexts {
    QString caption, sdHeading, dispHeading, note, close, on, off;
};

// Only count 6 gets the Korean captions; counts 2 and 4 share the English set.
MainTexts mainTexts(int channels)
{
    if (channels == 6)
        return {QString::fromUtf8("SD 기록 및 표시채널 설정"), QString::fromUtf8("SD 기록"), QString::fromUtf8("표시 채널"),
                QString::fromUtf8("VX300에서만 설정 가능"), QString::fromUtf8("닫기[&C]"), QString::fromUtf8("시작"),
                QString::fromUtf8("중지")};
    return {QStringLiteral("RECORD/DISPLAY Setup"), QStringLiteral("RECORD TO SD CARD"), QStringLiteral("DISPLAY CHANNEL"),
            QStringLiteral("Only VX300"), QStringLiteral("&Close"), kOn, kOff};
}

QString twoDigits(int n)
{
    // Channel captions are zero-padded: channel 3 shows "03".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The SD option pair under its heading.
QVBoxLayout* sdColumn(GradientLabel* heading, QRadioButton* on, QRadioButton* off)
{
    auto* column = new QVBoxLayout;
    heading->setMinimumSize(130, 24);
    column->addWidget(heading);
    column->addWidget(on);
    column->addWidget(off);
    column->addStretch(1);
    return column;
}

} // namespace

// ---- 2, 4 and 6 channels -----------------------------------------------------------------

frmVX_P_Main::frmVX_P_Main(ParamSheet& sheet, PageContext context, int channels, QWidget* parent)
    : PageFrame(sheet, std::move(context), mainTexts(channels).caption, parent), mChannels(channels)
{
    // mainTexts is called a second time because the base constructor already needed the caption,
    // before any member existed.
    const MainTexts t = mainTexts(channels);
    lblSD = new GradientLabel(t.sdHeading, this);
    lblDisp = new GradientLabel(t.dispHeading, this);
    lblNote = new GradientLabel(t.note, this);
    lblNote->setMinimumHeight(22);
    lblDisp->setMinimumHeight(24);

    auto* on = new QRadioButton(t.on, this);
    auto* off = new QRadioButton(t.off, this);
    obtSD_Save.addButton(on);
    obtSD_Save.addButton(off);
    // The options are indexed in the order added: 0 is ON and 1 is OFF. Both the click handler and
    // refresh rely on that order.
    obtSD_Save.setHandler([this](int i) { obtSD_Save_Click(i); });

    auto* boxes = new QHBoxLayout;
    for (int i = 0; i < channels; ++i) {
        auto* box = new QCheckBox(twoDigits(i + 1), this);
        // The lambda keeps the zero-based index, and the handler adds one to get the channel
        // column.
        connect(box, &QCheckBox::clicked, this, [this, i] { chbDispCH_Click(i); });
        box->setEnabled(hasChannel(i + 1)); // a channel the set does not have is never edited
        chbDispCH << box;
        boxes->addWidget(box);
    }
    boxes->addStretch(1);
    auto* dispColumn = new QVBoxLayout;
    dispColumn->addWidget(lblDisp);
    dispColumn->addLayout(boxes);
    dispColumn->addStretch(1);

    auto* body = new QGridLayout;
    body->addLayout(sdColumn(lblSD, on, off), 0, 0);
    body->addLayout(dispColumn, 0, 1);
    body->setColumnStretch(1, 1);
    body->addWidget(lblNote, 1, 0, 1, 2);
    setBody(body, t.close);
    setMinimumWidth(channels == 6 ? 460 : 380);
}

void frmVX_P_Main::obtSD_Save_Click(int index)
{
    // The cell words are "ON" and "OFF" whatever the language of the captions.
    setCommon(CommonRow::RECORD_ONOFF, index == 0 ? kOn : kOff);
    obtSD_Save.paintOne(index, kColorChosen);
}

void frmVX_P_Main::chbDispCH_Click(int index)
{
    // QList::value returns nullptr for an index outside the list, so a stray index does nothing.
    QCheckBox* box = chbDispCH.value(index);
    if (!box)
        return;
    const bool ticked = box->isChecked();
    setChannel(ChannelRow::DISP_ONOFF, index + 1, ticked ? kOn : kOff);
    // The colour follows the tick state after the click, so a box's check and colour always agree.
    paint(box, ticked ? kColorChosen : kColorFace);
}

void frmVX_P_Main::tickInCode(int index, bool ticked)
{
    QCheckBox* box = chbDispCH[index];
    // setChecked does not emit clicked, so the handler is called by hand to write the cell and
    // paint the box. A box already in the wanted state is left alone, and its cell is not
    // rewritten.
    if (box->isChecked() == ticked)
        return;
    box->setChecked(ticked);
    chbDispCH_Click(index);
}

void frmVX_P_Main::refresh()
{
    // Row 1: "OFF" chooses OFF, anything else ON; both options start unchosen, so the first
    // fill always counts as a click and rewrites row 1 in the page's own words.
    const int sd = common(CommonRow::RECORD_ONOFF) == kOff ? 1 : 0;
    obtSD_Save.paintOne(sd, kColorChosen);
    obtSD_Save.choose(sd);

    for (int k = 1; k <= mChannels; ++k) {
        // A cell holding "ON" ticks the box and rewrites "ON". Any other text, including the empty
        // text of a missing channel, leaves an unticked box and its cell untouched.
        const bool on = channel(ChannelRow::DISP_ONOFF, k) == kOn;
        // Painting comes first because tickInCode repaints only when the tick state changes.
        paint(chbDispCH[k - 1], on ? kColorChosen : kColorFace);
        tickInCode(k - 1, on);
    }
}

// ---- 12 channels -------------------------------------------------------------------------

frmVX_P_Main12::frmVX_P_Main12(ParamSheet& sheet, PageContext context, QWidget* parent)
    : PageFrame(sheet, std::move(context), QStringLiteral("RECORD/DISPLAY Setup"), parent)
{
    // This page has English captions only. Its SD options use kOn and kOff as captions, and those
    // are also the cell words.
    auto* sdHeading = new GradientLabel(QStringLiteral("RECORD TO SD CARD"), this);
    auto* on = new QRadioButton(kOn, this);
    auto* off = new QRadioButton(kOff, this);
    obtSD_Save.addButton(on);
    obtSD_Save.addButton(off);
    obtSD_Save.setHandler([this](int i) { obtSD_Save_Click(i); });
    auto* note = new GradientLabel(QStringLiteral("Only VX300"), this);
    note->setMinimumHeight(22);
    QVBoxLayout* left = sdColumn(sdHeading, on, off);
    left->addWidget(note);

    auto* groupHeading = new GradientLabel(QStringLiteral("DISPLAY CH./GROUP"), this);
    groupHeading->setMinimumHeight(24);
    btnGroupDN = stepperButton(false, this);
    btnGroupUP = stepperButton(true, this);
    // The caption shows ALL until the first refresh replaces it with the RECORD_WITH_BUFFER cell.
    lblDispGroup = new MyLabel(QString::fromLatin1(kGroupAll), this);
    lblDispGroup->setMinimumWidth(100);
    connect(btnGroupDN, &QPushButton::clicked, this, [this] { btnGroupDN_Click(); });
    connect(btnGroupUP, &QPushButton::clicked, this, [this] { btnGroupUP_Click(); });
    auto* selector = new QHBoxLayout;
    selector->addStretch(1);
    selector->addWidget(btnGroupDN);
    selector->addWidget(lblDispGroup);
    selector->addWidget(btnGroupUP);
    selector->addStretch(1);

    auto* buttons = new QGridLayout;
    for (int i = 0; i < kChannels; ++i) {
        auto* b = new QPushButton(twoDigits(i + 1), this);
        b->setAutoDefault(false);
        b->setFixedSize(40, 28);
        connect(b, &QPushButton::clicked, this, [this, i] { btnDispCH_Click(i); });
        // A disabled button cannot be clicked; btnDispCH_Click also checks hasChannel again
        // itself.
        b->setEnabled(hasChannel(i + 1));
        btnDispCH << b;
        // The buttons sit in two rows of six: index 7, channel 08, goes to row 1, column 1.
        buttons->addWidget(b, i / 6, i % 6);
    }
    auto* right = new QVBoxLayout;
    right->addWidget(groupHeading);
    right->addLayout(selector);
    right->addLayout(buttons);
    right->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    setBody(body);
}

void frmVX_P_Main12::obtSD_Save_Click(int index)
{
    // refresh() sets mBusy around choose(), which may fire this handler. Returning early keeps the
    // fill from writing row 1 again.
    if (mBusy)
        return;
    // The cell takes the option's caption, which here is "ON" or "OFF" itself.
    setCommon(CommonRow::RECORD_ONOFF, obtSD_Save.caption(index));
    obtSD_Save.paintOne(index, kColorChosen);
}

void frmVX_P_Main12::refresh()
{
    mBusy = true;
    const int sd = common(CommonRow::RECORD_ONOFF) == kOff ? 1 : 0;
    obtSD_Save.paintOne(sd, kColorChosen);
    obtSD_Save.choose(sd); // its click handling does nothing while mBusy is set

    // The shown group is the cell text taken as it is, even if it is empty or not one of the three
    // words.
    lblDispGroup->setCaption(common(CommonRow::RECORD_WITH_BUFFER));
    // The counters are rebuilt from scratch, and a cell "ALL" counts in both groups. Example:
    // channels 1 and 2 at "ALL" and channel 3 at "GROUP 1" give group 1 a count of 3 and group 2 a
    // count of 2.
    mGroup1Count = 0;
    mGroup2Count = 0;
    const QString shown = lblDispGroup->caption();
    for (int k = 1; k <= kChannels; ++k) {
        const QString t = channel(ChannelRow::DISP_ONOFF, k);
        if (countsInGroup1(t))
            ++mGroup1Count;
        if (countsInGroup2(t))
            ++mGroup2Count;
        const Paint p = refreshPaint(t, shown);
        // Unchanged keeps the button's current colour, which before any paint is its design
        // colour.
        if (p != Paint::Unchanged)
            paint(btnDispCH[k - 1], p == Paint::Chosen ? kColorChosen : kColorFace);
    }
    mBusy = false;
}

void frmVX_P_Main12::stepGroup(bool up)
{
    mBusy = true;
    // The new shown word is written to the sheet at once. The channel cells are not touched, only
    // recoloured.
    lblDispGroup->setCaption(groupStep(lblDispGroup->caption(), up));
    const QString shown = lblDispGroup->caption();
    setCommon(CommonRow::RECORD_WITH_BUFFER, shown);
    for (int k = 1; k <= kChannels; ++k) {
        const Paint p = groupStepPaint(channel(ChannelRow::DISP_ONOFF, k), shown);
        if (p != Paint::Unchanged)
            paint(btnDispCH[k - 1], p == Paint::Chosen ? kColorChosen : kColorFace);
    }
    mBusy = false;
}

void frmVX_P_Main12::btnDispCH_Click(int index)
{
    QPushButton* button = btnDispCH.value(index);
    const int k = index + 1;
    const QString shown = lblDispGroup->caption();
    int group = 0;
    // Only GROUP 1 or GROUP 2 makes a click edit anything. With ALL or any other caption, group
    // stays 0 and the click does nothing.
    if (shown == QLatin1String(kGroup1))
        group = 1;
    else if (shown == QLatin1String(kGroup2))
        group = 2;
    // A channel the set does not have is never edited.
    if (!button || group == 0 || !hasChannel(k))
        return;
    int& count = group == 1 ? mGroup1Count : mGroup2Count;
    const GroupEdit e = groupClick(group, channel(ChannelRow::DISP_ONOFF, k),
                                   vx::controls::backColor(button) == kColorChosen, count);
    // Unchanged means the group was full, so the cell, the counter and the colour all stay as they
    // are.
    if (e.paint == Paint::Unchanged)
        return;
    // The cell is written first, then the counter, then the colour, as the frame's order of edits
    // requires.
    setChannel(ChannelRow::DISP_ONOFF, k, e.cell);
    count += e.countDelta;
    paint(button, e.paint == Paint::Chosen ? kColorChosen : kColorFace);
}

} // namespace vx::monitor::params
