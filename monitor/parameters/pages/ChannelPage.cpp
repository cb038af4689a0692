/*
 * Builds the modal CHANNEL SETUP dialog. It has five tabs of controls, each tied to a row of the
 * shown channel's column in the channel grid. `cell`/`setCell` address that column through the
 * channel number held in `lblCH_No`, so every read and write follows the label. `refresh` walks
 * the rows from 1 up to `LOWPOINT_ERROR`, loading each control. Handlers write their row at once
 * and repaint the choice groups; `isChosen` later reads those colors back as state. On sets whose
 * parameter version reaches `kRjcVersion`, the math type and alpha-channel rows hold the RJC
 * source and manual value instead. The formula cells open their editing dialogs.
 */
#include "monitor/parameters/pages/ChannelPage.h"

#include "monitor/parameters/pages/ChannelRules.h"
#include "monitor/parameters/pages/FormulaDialogs.h"
#include "monitor/parameters/pages/PageRules.h"
#include "platform/controls/MessageBox.h"
#include "platform/grid/GridView.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vx::monitor::params {

using vx::controls::ChoiceButtons;
using vx::controls::MyLabel;
using vx::controls::MyText;
namespace CR = ChannelRow;

namespace {

// White marks the channel formula cell as active when math is on.
constexpr ColorWord kWhite = 0xFFFFFF;
// Grey marks the math labels as inactive while math is off.
constexpr ColorWord kLightGrey = 0xC0C0C0;

// `autoDefault` off keeps Enter in a number box from pressing the button in this dialog.
QPushButton* plainButton(const QString& caption, QWidget* parent, int width = 64)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setMinimumWidth(width);
    return b;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Fills its background so that `setBackColor` and `paint` show on the sunken panel.
MyLabel* valueLabel(const QString& caption, QWidget* parent, int width = 80)
{
    auto* l = new MyLabel(caption, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(width);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAutoFillBackground(true);
    return l;
}

// A limit shown beside a range: plain text, wide enough for "-99999" and "-9.9999".
MyLabel* limitLabel(QWidget* parent)
{
    auto* l = new MyLabel(QString(), parent);
    l->setFrameShape(QFrame::NoFrame);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(56);
    return l;
}

// A row of choice buttons with the given captions, laid out left to right.
QWidget* choiceRow(ChoiceButtons& group, const QStringList& captions, QWidget* parent, int width = 64)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    for (const QString& c : captions) {
        QPushButton* b = plainButton(c, w, width);
        group.addButton(b);
        h->addWidget(b);
    }
    h->addStretch(1);
    return w;
}

// Choice state is kept only as button color: a group counts as chosen only after `paintOne`
// painted it with `kColorChosen`.
bool isChosen(const ChoiceButtons& group, int index)
{
    return group.color(index) == kColorChosen;
}

} // namespace

frmVX_P_Channel::frmVX_P_Channel(ParamSheet& sheet, PageContext context, double paramMapRev, int channel, int tab,
                                 int memNo, QWidget* parent)
    : PageFrame(sheet, std::move(context), QStringLiteral("CHANNEL SETUP"), parent), mParamMapRev(paramMapRev)
{
    SSTab1 = new QTabWidget(this);
    SSTab1->addTab(buildPage1(), QStringLiteral("PAGE 1"));
    SSTab1->addTab(buildPage2(), QStringLiteral("PAGE 2"));
    SSTab1->addTab(buildPage3(), QStringLiteral("PAGE 3"));
    SSTab1->addTab(buildPage4(), QStringLiteral("PAGE 4"));
    SSTab1->addTab(buildPage5(), QStringLiteral("PAGE 5"));
    // A tab index outside 0..4 opens the first tab.
    SSTab1->setCurrentIndex(tab >= 0 && tab < 5 ? tab : 0);

    auto* top = new QHBoxLayout;
    top->addWidget(heading(QStringLiteral("CH.NO"), this));
    btnDN_CHNO = stepperButton(false, this);
    // A channel of 0 or less opens channel 1.
    lblCH_No = valueLabel(QString::number(channel > 0 ? channel : 1), this, 48);
    btnUP_CHNO = stepperButton(true, this);
    connect(btnDN_CHNO, &QPushButton::clicked, this, [this] { btnDN_CHNO_Click(); });
    connect(btnUP_CHNO, &QPushButton::clicked, this, [this] { btnUP_CHNO_Click(); });
    top->addWidget(btnDN_CHNO);
    top->addWidget(lblCH_No);
    top->addWidget(btnUP_CHNO);
    top->addStretch(1);
    // `lblMemNo` is created by `buildPage4`, so this must follow the tab building above; a memory
    // number of 0 or less shows 1.
    lblMemNo->setCaption(QString::number(memNo > 0 ? memNo : 1));

    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(SSTab1);
    setBody(body);
    setMinimumSize(600, 420);
    // Names for tools and for windows that find the page's state without its class.
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    lblCH_No->setObjectName(QStringLiteral("lblCH_No"));
    lblMemNo->setObjectName(QStringLiteral("lblMemNo"));
    txtCH_Name->setObjectName(QStringLiteral("txtCH_Name"));
}

// ---- building ------------------------------------------------------------------------------

QWidget* frmVX_P_Channel::buildPage1()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int r = 0;

    grid->addWidget(heading(QStringLiteral("TYPE"), page), r, 0);
    grid->addWidget(choiceRow(btnINP, {QStringLiteral("VDC"), QStringLiteral("RTD"), QStringLiteral("T/C")}, page), r++,
                    1);
    btnINP.setHandler([this](int i) { btnINP_Click(i); });
    auto* type = new QHBoxLayout;
    btnDN_INP = stepperButton(false, page);
    lblINP = valueLabel(QString(), page, 120);
    btnUP_INP = stepperButton(true, page);
    connect(btnDN_INP, &QPushButton::clicked, this, [this] { btnDN_INP_Click(); });
    connect(btnUP_INP, &QPushButton::clicked, this, [this] { btnUP_INP_Click(); });
    type->addWidget(btnDN_INP);
    type->addWidget(lblINP);
    type->addWidget(btnUP_INP);
    type->addStretch(1);
    grid->addLayout(type, r++, 1);

    grid->addWidget(heading(QStringLiteral("UNIT"), page), r, 0);
    QStringList units;
    // Unit codes 0..kUnitUser map one-to-one onto button indexes, so `btnUnit_Click` can store the
    // index as the code.
    for (int u = 0; u <= kUnitUser; ++u)
        units << unitCaption(u);
    grid->addWidget(choiceRow(btnUnit, units, page, 48), r++, 1);
    btnUnit.setHandler([this](int i) { btnUnit_Click(i); });
    txtUnitName = numberBox(QString(), MyText::Free, page, [this] { txtUnitName_TextCommit(); });
    txtUnitName->setMaxLength(kUnitNameLength);
    // The free unit name starts disabled; only the user unit enables it.
    txtUnitName->setEnabled(false);
    grid->addWidget(txtUnitName, r++, 1, Qt::AlignLeft);

    grid->addWidget(heading(QStringLiteral("CHANNEL NAME"), page), r, 0);
    txtCH_Name = numberBox(QString(), MyText::Free, page, [this] { txtCH_Name_TextCommit(); });
    txtCH_Name->setMaxLength(kChNameLength);
    txtCH_Name->setFixedWidth(120);
    grid->addWidget(txtCH_Name, r++, 1, Qt::AlignLeft);

    // The RJC panel: the source label lies over the manual value box; hiding the label
    // uncovers the box.
    picRJC = new QWidget(page);
    auto* rjc = new QGridLayout(picRJC);
    rjc->setContentsMargins(0, 0, 0, 0);
    rjc->addWidget(heading(QStringLiteral("RJC"), picRJC), 0, 0);
    // No commit lambda is given here; the `TextCommit` connection below passes the old text so a
    // rejected value can be put back.
    txtRJC_MAN = numberBox(QString(), MyText::Real, picRJC, {});
    txtRJC_MAN->setFixedWidth(120);
    connect(txtRJC_MAN, &MyText::TextCommit, this,
            [this](const QString& oldText, const QString&, int) { txtRJC_MAN_TextCommit(oldText); });
    lblRJC_Val = valueLabel(QString(), picRJC, 120);
    lblRJC_Val->setFixedWidth(120);
    rjc->addWidget(txtRJC_MAN, 0, 1);
    // The value label shares cell 0,1 with the manual box and lies over it, which is why hiding
    // the label uncovers the box.
    rjc->addWidget(lblRJC_Val, 0, 1);
    btnUP_RJC = stepperButton(true, picRJC);
    connect(btnUP_RJC, &QPushButton::clicked, this, [this] { btnUP_RJC_Click(); });
    rjc->addWidget(btnUP_RJC, 0, 2);
    rjc->setColumnStretch(3, 1);
    grid->addWidget(picRJC, r++, 0, 1, 2);
    // The panel stays hidden until `refresh` or `btnINP_Click` finds the input type needs it.
    picRJC->hide();

    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* frmVX_P_Channel::buildPage2()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int r = 0;

    grid->addWidget(heading(QStringLiteral("USER RANGE"), page), r, 0);
    auto* user = new QHBoxLayout;
    // The user range boxes store the typed text on commit without reformatting it.
    txtURange_L = numberBox(QString(), MyText::Real, page, [this] { txtURange_L_TextCommit(); });
    txtURange_H = numberBox(QString(), MyText::Real, page, [this] { txtURange_H_TextCommit(); });
    user->addWidget(txtURange_L);
    user->addWidget(new QLabel(QStringLiteral("~"), page));
    user->addWidget(txtURange_H);
    btnMaxRange = plainButton(QStringLiteral("MAX"), page, 48);
    connect(btnMaxRange, &QPushButton::clicked, this, [this] { btnMaxRange_Click(); });
    user->addWidget(btnMaxRange);
    user->addStretch(1);
    grid->addLayout(user, r++, 1);
    auto* limits = new QHBoxLayout;
    lblINP_RangeMin = limitLabel(page);
    lblINP_RangeMax = limitLabel(page);
    limits->addWidget(new QLabel(QStringLiteral("L.("), page));
    limits->addWidget(lblINP_RangeMin);
    limits->addWidget(new QLabel(QStringLiteral(")"), page));
    limits->addSpacing(12);
    limits->addWidget(new QLabel(QStringLiteral("H.("), page));
    limits->addWidget(lblINP_RangeMax);
    limits->addWidget(new QLabel(QStringLiteral(")"), page));
    limits->addStretch(1);
    grid->addLayout(limits, r++, 1);

    grid->addWidget(heading(QStringLiteral("SCALE RANGE"), page), r, 0);
    grid->addWidget(choiceRow(btnSOnOff, {QStringLiteral("OFF"), QStringLiteral("ON")}, page), r++, 1);
    btnSOnOff.setHandler([this](int i) { btnSOnOff_Click(i); });
    auto* scale = new QHBoxLayout;
    // Scale limits are written straight from the box; they are reformatted only when refresh or
    // the decimal point reloads them.
    txtSRange_L = numberBox(QString(), MyText::Real, page,
                            [this] { setCell(CR::SCALE_RANGE_MIN, txtSRange_L->text()); });
    txtSRange_H = numberBox(QString(), MyText::Real, page,
                            [this] { setCell(CR::SCALE_RANGE_MAX, txtSRange_H->text()); });
    scale->addWidget(new QLabel(QStringLiteral("L."), page));
    scale->addWidget(txtSRange_L);
    scale->addWidget(new QLabel(QStringLiteral("~"), page));
    scale->addWidget(new QLabel(QStringLiteral("H."), page));
    scale->addWidget(txtSRange_H);
    scale->addStretch(1);
    grid->addLayout(scale, r++, 1);

    grid->addWidget(heading(QStringLiteral("POINT"), page), r, 0);
    // The button index is the number of decimals, e.g. index 2 "000.00" stores "2".
    grid->addWidget(choiceRow(btnDP,
                              {QStringLiteral("00000"), QStringLiteral("0000.0"), QStringLiteral("000.00"),
                               QStringLiteral("00.000"), QStringLiteral("0.0000")},
                              page),
                    r++, 1);
    btnDP.setHandler([this](int i) { btnDP_Click(i); });
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* frmVX_P_Channel::buildPage3()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int r = 0;
    grid->addWidget(heading(QStringLiteral("INPUT ADJUST"), page), r++, 0, 1, 2);
    struct Adj {
        const char* caption;
        MyText** box;
        int row;
    };
    // Each adjustment box is paired with its row, and the loop below wires them all in the same
    // way.
    const Adj adjs[] = {{"OFFSET", &txtEOffset, CR::OFFSET_ERROR},
                        {"HIGH POINT", &txtEHighPoint, CR::HIGHPOINT_ERROR},
                        {"LOW POINT", &txtELowPoint, CR::LOWPOINT_ERROR}};
    for (const Adj& a : adjs) {
        grid->addWidget(new QLabel(QString::fromLatin1(a.caption), page), r, 0);
        MyText** box = a.box;
        const int row = a.row;
        *box = numberBox(QString(), MyText::Real, page, [this, box, row] { setCell(row, (*box)->text()); });
        grid->addWidget(*box, r++, 1, Qt::AlignLeft);
    }
    grid->addWidget(heading(QStringLiteral("READ METHOD"), page), r++, 0, 1, 2);
    // Index 0 is DIRECT; `btnReadMode_Click` and `refresh` disable the read time for it.
    grid->addWidget(choiceRow(btnReadMode,
                              {QStringLiteral("DIRECT"), QStringLiteral("MAX"), QStringLiteral("MIN"),
                               QStringLiteral("AVG")},
                              page),
                    r++, 0, 1, 2);
    btnReadMode.setHandler([this](int i) { btnReadMode_Click(i); });
    auto* time = new QHBoxLayout;
    txtReadTime = numberBox(QString(), MyText::Integer, page, [this] { setCell(CR::READ_TIME, txtReadTime->text()); });
    time->addWidget(txtReadTime);
    time->addWidget(new QLabel(QStringLiteral("s"), page));
    time->addStretch(1);
    grid->addLayout(time, r++, 0, 1, 2);
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* frmVX_P_Channel::buildPage4()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int r = 0;
    grid->addWidget(heading(QStringLiteral("MATH. FUNCTION"), page), r, 0);
    grid->addWidget(choiceRow(btnMOnOff, {QStringLiteral("OFF"), QStringLiteral("ON")}, page), r++, 1);
    btnMOnOff.setHandler([this](int i) { btnMOnOff_Click(i); });

    grid->addWidget(heading(QString::fromUtf8("연산/함수 종류"), page), r, 0);
    auto* type = new QHBoxLayout;
    btnDN_MType = stepperButton(false, page);
    lblMType_Code = valueLabel(QString(), page, 40);
    lblMType = valueLabel(QString(), page, 120);
    btnUP_MType = stepperButton(true, page);
    connect(btnDN_MType, &QPushButton::clicked, this, [this] { btnDN_MType_Click(); });
    connect(btnUP_MType, &QPushButton::clicked, this, [this] { btnUP_MType_Click(); });
    type->addWidget(btnDN_MType);
    type->addWidget(lblMType_Code);
    type->addWidget(lblMType);
    type->addWidget(btnUP_MType);
    type->addStretch(1);
    grid->addLayout(type, r++, 1);

    grid->addWidget(heading(QString(QChar(0x03B1)), page), r, 0);
    auto* alpha = new QHBoxLayout;
    alpha->addWidget(new QLabel(QStringLiteral("TYPE"), page));
    lblA_CH_Type = valueLabel(QString(), page, 100);
    alpha->addWidget(lblA_CH_Type);
    alpha->addWidget(new QLabel(QStringLiteral(" : CH"), page));
    btnDnA_CH = stepperButton(false, page);
    lblA_CH = valueLabel(QString(), page, 40);
    btnUpA_CH = stepperButton(true, page);
    connect(btnDnA_CH, &QPushButton::clicked, this, [this] { btnDnA_CH_Click(); });
    connect(btnUpA_CH, &QPushButton::clicked, this, [this] { btnUpA_CH_Click(); });
    alpha->addWidget(btnDnA_CH);
    alpha->addWidget(lblA_CH);
    alpha->addWidget(btnUpA_CH);
    alpha->addStretch(1);
    grid->addLayout(alpha, r++, 1);

    grid->addWidget(heading(QString(QChar(0x03B2)), page), r, 0);
    auto* beta = new QHBoxLayout;
    // Index 0 is a channel source and 1 a constant; the handler stores "CHANNEL" or "CONSTANT".
    beta->addWidget(choiceRow(btnBType, {QString::fromUtf8("채널 입력"), QString::fromUtf8("상수 입력")}, page, 80));
    btnBType.setHandler([this](int i) { btnBType_Click(i); });
    beta->addWidget(new QLabel(QStringLiteral(" :"), page));
    txtBVal = numberBox(QString(), MyText::Real, page, [this] { txtBVal_TextCommit(); });
    beta->addWidget(txtBVal);
    beta->addStretch(1);
    grid->addLayout(beta, r++, 1);

    // The formula area: the channel formula in a one-cell grid, one M-area formula below.
    picFormula = new QWidget(page);
    auto* f = new QGridLayout(picFormula);
    f->setContentsMargins(0, 0, 0, 0);
    // A single read-only cell shows the channel's formula; clicking it opens `frmInputKey_CH`.
    sprdFormulaCH.setRowCount(1);
    sprdFormulaCH.setColumnCount(1);
    sprdFormulaCH.setColumnHeadersVisible(false);
    sprdFormulaCH.setRowHeadersVisible(false);
    sprdFormulaCH.setEditable(false);
    // The grid is addressed from 1, as in `setText(1, 1, ...)` in `showFormulas`.
    sprdFormulaCH.setColumnWidth(1, 70);
    viewFormulaCH = new vx::GridView(&sprdFormulaCH, picFormula);
    viewFormulaCH->setFixedHeight(28);
    connect(&sprdFormulaCH, &vx::Grid::clicked, this, [this](int, int) { sprdFormulaCH_CellClick(); });
    f->addWidget(viewFormulaCH, 0, 0, 1, 5);
    f->addWidget(new QLabel(QStringLiteral("M"), picFormula), 1, 0);
    lblMemNo = valueLabel(QStringLiteral("1"), picFormula, 24);
    f->addWidget(lblMemNo, 1, 1);
    f->addWidget(new QLabel(QStringLiteral(":"), picFormula), 1, 2);
    lblFormulaMEM = valueLabel(QString(), picFormula, 260);
    lblFormulaMEM->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblFormulaMEM->setCursor(Qt::PointingHandCursor);
    // Clicking the memory formula opens `frmInputKey_MEM`.
    connect(lblFormulaMEM, &MyLabel::Click, this, [this] { lblFormulaMEM_Click(); });
    f->addWidget(lblFormulaMEM, 1, 3);
    btnMemUp = stepperButton(true, picFormula, true);
    connect(btnMemUp, &QPushButton::clicked, this, [this] { btnMemUp_Click(); });
    f->addWidget(btnMemUp, 1, 4);
    f->setColumnStretch(3, 1);
    grid->addWidget(picFormula, r++, 0, 1, 2);

    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* frmVX_P_Channel::buildPage5()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int r = 0;
    // The lambda adds one titled low~high label pair and advances the shared row counter `r`.
    auto pair = [&](const char* title, MyLabel*& lo, MyLabel*& hi) {
        grid->addWidget(heading(QString::fromLatin1(title), page), r, 0);
        auto* h = new QHBoxLayout;
        lo = valueLabel(QString(), page);
        hi = valueLabel(QString(), page);
        h->addWidget(lo);
        h->addWidget(new QLabel(QStringLiteral("~"), page));
        h->addWidget(hi);
        h->addStretch(1);
        grid->addLayout(h, r++, 1);
    };
    pair("USER RANGE", lblURange_L, lblURange_H);
    pair("SCALE RANGE", lblSRange_L, lblSRange_H);

    grid->addWidget(heading(QStringLiteral("MATH.FUNCTION"), page), r, 0);
    auto* m = new QHBoxLayout;
    // Both indicators are shown; `refresh` paints the one matching the math row chosen and the
    // other plain.
    lblMOnOff[0] = valueLabel(QStringLiteral("OFF"), page, 60);
    lblMOnOff[1] = valueLabel(QStringLiteral("ON"), page, 60);
    m->addWidget(lblMOnOff[0]);
    m->addWidget(lblMOnOff[1]);
    m->addStretch(1);
    grid->addLayout(m, r++, 1);

    grid->addWidget(heading(QStringLiteral("DISP. RANGE"), page), r, 0);
    auto* d = new QHBoxLayout;
    txtDRange_L = numberBox(QString(), MyText::Real, page, [this] { setCell(CR::DISP_RANGE_MIN, txtDRange_L->text()); });
    txtDRange_H = numberBox(QString(), MyText::Real, page, [this] { setCell(CR::DISP_RANGE_MAX, txtDRange_H->text()); });
    d->addWidget(txtDRange_L);
    d->addWidget(new QLabel(QStringLiteral("~"), page));
    d->addWidget(txtDRange_H);
    d->addStretch(1);
    grid->addLayout(d, r++, 1);
    auto* t = new QHBoxLayout;
    // These show the display limits for the current decimal point, set by `refresh` and
    // `ApplyDecimalPoint`.
    lblDispTT[0] = limitLabel(page);
    lblDispTT[1] = limitLabel(page);
    t->addWidget(new QLabel(QStringLiteral("L.("), page));
    t->addWidget(lblDispTT[0]);
    t->addWidget(new QLabel(QStringLiteral(")"), page));
    t->addSpacing(12);
    t->addWidget(new QLabel(QStringLiteral("H.("), page));
    t->addWidget(lblDispTT[1]);
    t->addWidget(new QLabel(QStringLiteral(")"), page));
    t->addStretch(1);
    grid->addLayout(t, r++, 1);
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

// ---- cells ---------------------------------------------------------------------------------

int frmVX_P_Channel::channelNo() const
{
    // The label is the single source of the shown channel; the steppers change only the label and
    // then let the timer refresh.
    return wholeOf(lblCH_No->caption());
}

// A channel the set has no column for reads as empty and takes no writes.
QString frmVX_P_Channel::cell(int row) const
{
    return channel(row, channelNo());
}

void frmVX_P_Channel::setCell(int row, const QString& text)
{
    setChannel(row, channelNo(), text);
}

bool frmVX_P_Channel::rowsAreRjc() const
{
    // True when the sheet's parameter version is at least `kRjcVersion`, i.e. the math rows are
    // reused for RJC.
    return mSheet.gParamVersion >= kRjcVersion;
}

// ---- refresh -------------------------------------------------------------------------------

void frmVX_P_Channel::showFormulas()
{
    // The formula area is shown only for a parameter map revision of 1.07 or more.
    picFormula->setVisible(mParamMapRev >= 1.07);
    const int k = channelNo();
    // A channel the set lacks shows an empty formula.
    sprdFormulaCH.setText(1, 1, hasChannel(k) ? mSheet.chFormula(k) : QString());
    const int m = wholeOf(lblMemNo->caption());
    // A memory number outside 1 to the formula table's row count shows empty.
    lblFormulaMEM->setCaption(m >= 1 && m <= mSheet.sprdFormual_Mem.rowCount() ? mSheet.memFormula(m) : QString());
}

void frmVX_P_Channel::refresh()
{
    showFormulas();
    // `point` stays 0 until the `FP_LOCATE` row is reached; rows handled before that format with 0
    // decimals.
    int point = 0;
    // Stops at the sheet's last row when it has fewer rows than `LOWPOINT_ERROR`.
    const int rows = std::min(mSheet.sprdP_CH.rowCount(), int(CR::LOWPOINT_ERROR));
    for (int row = 1; row <= rows; ++row) {
        const QString text = cell(row);
        switch (row) {
        case CR::CH_NAME: txtCH_Name->setText(text); break;
        case CR::UNIT_NAME: txtUnitName->setText(text); break;
        case CR::RANGE_CODE: {
            const InputShown s = inputShown(wholeOf(text));
            btnINP.paintOne(s.button, kColorChosen);
            // An input code that cannot be shown is replaced: the page shows input 1 and writes
            // "1" back into the range-code row.
            if (s.replaced) {
                lblINP->setCaption(inputName(1));
                setCell(CR::RANGE_CODE, QStringLiteral("1"));
            } else if (s.nameChanges) {
                lblINP->setCaption(inputName(s.code));
            }
            // The RJC panel is hidden for a replaced code; otherwise `rjcPanelShown` decides by
            // code and parameter version.
            picRJC->setVisible(!s.replaced && rjcPanelShown(s.code, mSheet.gParamVersion));
            mRangeDecimals = s.decimals;
            // Reads the cell again so a replaced code, now "1", is the one whose limits are shown.
            ShowInputRange(wholeOf(cell(CR::RANGE_CODE)));
            break;
        }
        case CR::SCALE_ONOFF: {
            const bool on = text == QLatin1String("ON");
            btnSOnOff.paintOne(on ? 1 : 0, kColorChosen);
            txtSRange_H->setEnabled(on);
            txtSRange_L->setEnabled(on);
            break;
        }
        case CR::FP_LOCATE: {
            const int d = wholeOf(text);
            // A digit outside 0..4 passes -1 instead of an out-of-range index.
            btnDP.paintOne(d >= 0 && d <= 4 ? d : -1, kColorChosen);
            point = pointOfCell(text);
            break;
        }
        case CR::UNIT_MODE: {
            const int u = wholeOf(text);
            btnUnit.paintOne(u >= 0 && u <= kUnitUser ? u : -1, kColorChosen);
            // An out-of-range unit leaves the name box's enabled state as it was.
            if (u >= 0 && u <= kUnitUser)
                txtUnitName->setEnabled(u == kUnitUser);
            break;
        }
        case CR::READ_MODE: {
            // An unrecognised read method leaves the buttons and the read-time box unchanged.
            const int i = readModeIndex(text);
            if (i >= 0) {
                btnReadMode.paintOne(i, kColorChosen);
                txtReadTime->setEnabled(i != 0);
            }
            break;
        }
        case CR::READ_TIME: txtReadTime->setText(text); break;
        case CR::MATH_ONOFF: {
            const bool on = text == QLatin1String("ON");
            btnMOnOff.paintOne(on ? 1 : 0, kColorChosen);
            paint(lblMOnOff[on ? 1 : 0], kColorChosen);
            paint(lblMOnOff[on ? 0 : 1], kColorFace);
            UpdateMathControls(on);
            break;
        }
        case CR::MATH_FTYPE:
            // On RJC sets this row holds the RJC source text, not a math type number.
            if (rowsAreRjc()) {
                showRjcSource(text);
            } else {
                const int t = wholeOf(text);
                lblMType_Code->setCaption(QString::number(t));
                lblMType->setCaption(mathTypeName(t));
            }
            break;
        case CR::MATH_A_CH:
            // On RJC sets this row holds the manual RJC value.
            if (rowsAreRjc())
                txtRJC_MAN->setText(text);
            else
                showAlphaChannel(wholeOf(text));
            break;
        case CR::MATH_B_SELECT: btnBType.paintOne(text == QLatin1String("CONSTANT") ? 1 : 0, kColorChosen); break;
        case CR::MATH_B_CH:
            // Which B row fills the box depends on the `btnBType` color as painted so far in this
            // pass.
            if (isChosen(btnBType, 0))
                txtBVal->setText(text);
            break;
        case CR::MATH_B_CONST:
            if (isChosen(btnBType, 1))
                txtBVal->setText(text);
            break;
        case CR::USER_RANGE_MAX:
            // User range limits use the decimals from the input code row, not the display point.
            txtURange_H->setText(formatValue(text, mRangeDecimals));
            lblURange_H->setCaption(txtURange_H->text());
            break;
        case CR::USER_RANGE_MIN:
            txtURange_L->setText(formatValue(text, mRangeDecimals));
            lblURange_L->setCaption(txtURange_L->text());
            break;
        case CR::SCALE_RANGE_MAX:
            txtSRange_H->setText(formatValue(text, point));
            lblSRange_H->setCaption(txtSRange_H->text());
            break;
        case CR::SCALE_RANGE_MIN:
            txtSRange_L->setText(formatValue(text, point));
            lblSRange_L->setCaption(txtSRange_L->text());
            break;
        case CR::DISP_RANGE_MAX: txtDRange_H->setText(formatValue(text, point)); break;
        case CR::DISP_RANGE_MIN:
            txtDRange_L->setText(formatValue(text, point));
            lblDispTT[0]->setCaption(displayLimitLow(point));
            lblDispTT[1]->setCaption(displayLimitHigh(point));
            break;
        case CR::OFFSET_ERROR: txtEOffset->setText(formatValue(text, point)); break;
        case CR::HIGHPOINT_ERROR: txtEHighPoint->setText(formatValue(text, point)); break;
        case CR::LOWPOINT_ERROR: txtELowPoint->setText(formatValue(text, point)); break;
        default: break; // rows 3 and 10 belong to other pages
        }
    }
}

// ---- channel -------------------------------------------------------------------------------

void frmVX_P_Channel::btnUP_CHNO_Click()
{
    // `channelStep` keeps the number within the connected recorder's count. The timer runs the
    // refresh afterwards instead of refreshing here.
    lblCH_No->setCaption(QString::number(channelStep(lblCH_No->caption(), true, mContext.gChCount)));
    tmrRefresh.start();
}

void frmVX_P_Channel::btnDN_CHNO_Click()
{
    // Steps down the same way and leaves the reload to the timer.
    lblCH_No->setCaption(QString::number(channelStep(lblCH_No->caption(), false, mContext.gChCount)));
    tmrRefresh.start();
}

// ---- input type, unit, name, user range ----------------------------------------------------

void frmVX_P_Channel::ShowInputName(int code)
{
    lblINP->setCaption(inputName(code));
}

void frmVX_P_Channel::ShowInputRange(int code)
{
    const std::optional<InputRange> range = inputRange(code);
    // An unknown code clears the input name and leaves the last limit captions in place.
    if (!range) {
        lblINP->setCaption(QString());
        return;
    }
    lblINP_RangeMin->setCaption(QString::fromLatin1(range->low));
    lblINP_RangeMax->setCaption(QString::fromLatin1(range->high));
}

// Resets unit, decimal point, and user and display ranges to the type's defaults, writing each
// into the channel's rows. The range cells receive the limit captions `ShowInputRange` just set.
void frmVX_P_Channel::SetInputDefaults(int code)
{
    txtUnitName->setEnabled(false);
    const InputDefaults d = inputDefaults(code);
    btnUnit.paintOne(d.unit, kColorChosen);
    setCell(CR::UNIT_MODE, QString::number(d.unit));
    btnDP.paintOne(d.decimalPoint, kColorChosen);
    setCell(CR::FP_LOCATE, QString::number(d.decimalPoint));
    ShowInputRange(code);
    txtURange_L->setText(lblINP_RangeMin->caption());
    txtURange_H->setText(lblINP_RangeMax->caption());
    lblURange_L->setCaption(lblINP_RangeMin->caption());
    lblURange_H->setCaption(lblINP_RangeMax->caption());
    setCell(CR::USER_RANGE_MAX, lblINP_RangeMax->caption());
    setCell(CR::USER_RANGE_MIN, lblINP_RangeMin->caption());
    setCell(CR::DISP_RANGE_MAX, lblINP_RangeMax->caption());
    setCell(CR::DISP_RANGE_MIN, lblINP_RangeMin->caption());
    // When alpha points at this same channel, its shown type follows the new input name.
    if (lblA_CH->caption() == lblCH_No->caption())
        lblA_CH_Type->setCaption(lblINP->caption());
    // The new type's default point must have its button: recount the visible ones.
    UpdateMathControls(isChosen(btnMOnOff, 1));
    ApplyDecimalPoint(d.decimalPoint);
}

void frmVX_P_Channel::btnINP_Click(int index)
{
    btnINP.paintOne(index, kColorChosen);
    // The button index is mapped to an input code that is stored and then given its defaults.
    const int code = inputCodeOfButton(index);
    lblINP->setCaption(inputName(code));
    setCell(CR::RANGE_CODE, QString::number(code));
    picRJC->setVisible(rjcPanelShown(code, mSheet.gParamVersion));
    SetInputDefaults(code);
}

void frmVX_P_Channel::stepInput(bool up)
{
    // When `inputStep` gives no next code, the stored code stays, but its name and defaults are
    // still reapplied.
    const std::optional<int> next = inputStep(wholeOf(cell(CR::RANGE_CODE)), up);
    if (next)
        setCell(CR::RANGE_CODE, QString::number(*next));
    const int code = wholeOf(cell(CR::RANGE_CODE));
    ShowInputName(code);
    SetInputDefaults(code);
}

void frmVX_P_Channel::btnUP_INP_Click() { stepInput(true); }
void frmVX_P_Channel::btnDN_INP_Click() { stepInput(false); }

void frmVX_P_Channel::btnMaxRange_Click()
{
    // MAX copies the input type's limits into the user range, shown and stored.
    txtURange_L->setText(lblINP_RangeMin->caption());
    txtURange_H->setText(lblINP_RangeMax->caption());
    setCell(CR::USER_RANGE_MAX, txtURange_H->text());
    setCell(CR::USER_RANGE_MIN, txtURange_L->text());
}

void frmVX_P_Channel::txtURange_H_TextCommit() { setCell(CR::USER_RANGE_MAX, txtURange_H->text()); }
void frmVX_P_Channel::txtURange_L_TextCommit() { setCell(CR::USER_RANGE_MIN, txtURange_L->text()); }

void frmVX_P_Channel::btnUnit_Click(int index)
{
    btnUnit.paintOne(index, kColorChosen);
    txtUnitName->setEnabled(index == kUnitUser);
    setCell(CR::UNIT_MODE, QString::number(index));
}

void frmVX_P_Channel::txtUnitName_TextCommit() { setCell(CR::UNIT_NAME, txtUnitName->text()); }

void frmVX_P_Channel::txtCH_Name_TextCommit()
{
    // Only a name that `IsValidChName` accepts is stored; otherwise a message is shown and the box
    // reverts to the stored name.
    if (IsValidChName(txtCH_Name->text())) {
        setCell(CR::CH_NAME, txtCH_Name->text());
        return;
    }
    vx::controls::messageBox(this, QString::fromLatin1(kDisableCharacter), QGuiApplication::applicationDisplayName());
    txtCH_Name->setText(cell(CR::CH_NAME));
}

// ---- scaling, decimal point, read method ---------------------------------------------------

void frmVX_P_Channel::btnSOnOff_Click(int index)
{
    // Scale limits can be edited only while scaling is ON.
    setCell(CR::SCALE_ONOFF, index == 1 ? QStringLiteral("ON") : QStringLiteral("OFF"));
    btnSOnOff.paintOne(index, kColorChosen);
    txtSRange_H->setEnabled(index == 1);
    txtSRange_L->setEnabled(index == 1);
}

void frmVX_P_Channel::btnDP_Click(int index)
{
    btnDP.paintOne(index, kColorChosen);
    setCell(CR::FP_LOCATE, QString::number(index));
    ApplyDecimalPoint(index);
}

void frmVX_P_Channel::ApplyDecimalPoint(int d)
{
    // A point outside 0..4 is treated as 0. Every scale, display and error value is then
    // reformatted from its cell with that many decimals.
    const int point = d >= 0 && d <= 4 ? d : 0;
    lblDispTT[0]->setCaption(displayLimitLow(point));
    lblDispTT[1]->setCaption(displayLimitHigh(point));
    lblSRange_H->setCaption(formatValue(cell(CR::SCALE_RANGE_MAX), point));
    txtSRange_H->setText(lblSRange_H->caption());
    lblSRange_L->setCaption(formatValue(cell(CR::SCALE_RANGE_MIN), point));
    txtSRange_L->setText(lblSRange_L->caption());
    txtDRange_H->setText(formatValue(cell(CR::DISP_RANGE_MAX), point));
    txtDRange_L->setText(formatValue(cell(CR::DISP_RANGE_MIN), point));
    txtEOffset->setText(formatValue(cell(CR::OFFSET_ERROR), point));
    txtEHighPoint->setText(formatValue(cell(CR::HIGHPOINT_ERROR), point));
    txtELowPoint->setText(formatValue(cell(CR::LOWPOINT_ERROR), point));
}

void frmVX_P_Channel::btnReadMode_Click(int index)
{
    // `readModeText` gives the stored text for the index; DIRECT (index 0) disables the read time.
    setCell(CR::READ_MODE, readModeText(index));
    txtReadTime->setEnabled(index != 0);
    btnReadMode.paintOne(index, kColorChosen);
}

// ---- math ----------------------------------------------------------------------------------

void frmVX_P_Channel::UpdateMathControls(bool mathOn)
{
    // VDC is taken from the painted color of input button 0.
    const bool vdc = isChosen(btnINP, 0);
    // On sets from 1.5 rows 12-13 hold the RJC source and value: no math steppers there.
    const bool steppers = mathOn && !rowsAreRjc();
    btnDN_MType->setEnabled(steppers);
    btnUP_MType->setEnabled(steppers);
    for (MyLabel* l : {lblMType, lblA_CH, lblA_CH_Type})
        l->setBackColor(mathOn ? kColorFace : kLightGrey);
    // Shows only the first `shown` decimal-point buttons and hides the rest.
    const int shown = visiblePointButtons(mathOn, vdc, wholeOf(cell(CR::RANGE_CODE)));
    for (int i = 0; i < btnDP.count(); ++i)
        btnDP.button(i)->setVisible(i < shown);
    // The formula cell is white with math on and face-colored with math off.
    sprdFormulaCH.setBackColor(1, 1, mathOn ? kWhite : kColorFace);
    btnDnA_CH->setEnabled(steppers);
    btnUpA_CH->setEnabled(steppers);
    btnBType.button(0)->setEnabled(mathOn);
    btnBType.button(1)->setEnabled(mathOn);
    txtBVal->setEnabled(mathOn);
}

void frmVX_P_Channel::btnMOnOff_Click(int index)
{
    // Stores "ON" or "OFF" and enables or disables the math controls to match.
    setCell(CR::MATH_ONOFF, index == 1 ? QStringLiteral("ON") : QStringLiteral("OFF"));
    btnMOnOff.paintOne(index, kColorChosen);
    UpdateMathControls(index == 1);
}

void frmVX_P_Channel::stepMathType(bool up)
{
    // The type steps only while math is ON and the rows are not RJC rows.
    if (cell(CR::MATH_ONOFF) != QLatin1String("ON") || rowsAreRjc())
        return;
    // Steps the math type within 1 to `kMathTypeMax`.
    const int t = stepWrap(wholeOf(cell(CR::MATH_FTYPE)), up ? 1 : -1, 1, kMathTypeMax);
    setCell(CR::MATH_FTYPE, QString::number(t));
    lblMType_Code->setCaption(QString::number(t));
    lblMType->setCaption(mathTypeName(t));
}

void frmVX_P_Channel::btnUP_MType_Click() { stepMathType(true); }
void frmVX_P_Channel::btnDN_MType_Click() { stepMathType(false); }

void frmVX_P_Channel::showAlphaChannel(int a)
{
    lblA_CH->setCaption(QString::number(a));
    // A channel the set does not have reads as no type.
    lblA_CH_Type->setCaption(inputName(wholeOf(channel(CR::RANGE_CODE, a))));
}

void frmVX_P_Channel::stepAlphaChannel(bool up)
{
    if (cell(CR::MATH_ONOFF) != QLatin1String("ON") || rowsAreRjc())
        return;
    // Alpha steps within 1 to the recorder count, at least 1 even when the count is 0.
    const int a = stepWrap(wholeOf(cell(CR::MATH_A_CH)), up ? 1 : -1, 1, std::max(1, mContext.gChCount));
    setCell(CR::MATH_A_CH, QString::number(a));
    showAlphaChannel(a);
}

void frmVX_P_Channel::btnUpA_CH_Click() { stepAlphaChannel(true); }
void frmVX_P_Channel::btnDnA_CH_Click() { stepAlphaChannel(false); }

void frmVX_P_Channel::btnBType_Click(int index)
{
    setCell(CR::MATH_B_SELECT, index == 1 ? QStringLiteral("CONSTANT") : QStringLiteral("CHANNEL"));
    btnBType.paintOne(index, kColorChosen);
    // Switching source loads that source's stored value, so each source keeps its own value.
    txtBVal->setText(cell(index == 1 ? CR::MATH_B_CONST : CR::MATH_B_CH));
}

void frmVX_P_Channel::txtBVal_TextCommit()
{
    // Writes to whichever B row the painted choice selects.
    setCell(isChosen(btnBType, 0) ? CR::MATH_B_CH : CR::MATH_B_CONST, txtBVal->text());
}

// ---- reference junction ------------------------------------------------------------------

void frmVX_P_Channel::showRjcSource(const QString& source)
{
    lblRJC_Val->setCaption(source);
    // The label covers the manual box; it is hidden only for the direct source, which uncovers the
    // box.
    lblRJC_Val->setVisible(source != QLatin1String(kRjcDirect));
}

void frmVX_P_Channel::btnUP_RJC_Click()
{
    const QString s = lblRJC_Val->caption();
    // The next source depends on this channel and the set's channel count. It is shown and stored
    // in the math type row.
    const QString next = rjcNext(s, channelNo(), mSheet.gParamChCount);
    lblRJC_Val->setCaption(next);
    setCell(CR::MATH_FTYPE, next);
    // Visibility follows the previous source: leaving the in-sensor source hides the label, and
    // leaving the direct source shows it.
    if (s == QLatin1String(kRjcInSensor))
        lblRJC_Val->setVisible(false);
    else if (s == QLatin1String(kRjcDirect))
        lblRJC_Val->setVisible(true);
}

void frmVX_P_Channel::txtRJC_MAN_TextCommit(const QString& oldText)
{
    // A rejected manual value puts back the text from before the edit and writes nothing.
    if (!rjcManualAccepted(txtRJC_MAN->text())) {
        txtRJC_MAN->setText(oldText);
        return;
    }
    setCell(CR::MATH_A_CH, txtRJC_MAN->text());
}

// ---- formulas ------------------------------------------------------------------------------

void frmVX_P_Channel::btnMemUp_Click()
{
    // Advances the memory number with `memNoUp`, then shows that memory's formula.
    lblMemNo->setCaption(QString::number(memNoUp(lblMemNo->caption())));
    const int m = wholeOf(lblMemNo->caption());
    // Only the upper bound is checked here; a number past the table's rows shows empty.
    lblFormulaMEM->setCaption(m <= mSheet.sprdFormual_Mem.rowCount() ? mSheet.memFormula(m) : QString());
}

void frmVX_P_Channel::lblFormulaMEM_Click()
{
    // The dialog gets the page itself and runs modally until closed.
    frmInputKey_MEM dialog(*this);
    dialog.exec();
}

void frmVX_P_Channel::sprdFormulaCH_CellClick()
{
    frmInputKey_CH dialog(*this);
    dialog.exec();
}

void openChannelPage(ParamSheet& sheet, const PageContext& context, double paramMapRev, int channel, int tab,
                     int memNo, QWidget* parent)
{
    // The page runs modally and edits `sheet` in place; nothing is returned.
    frmVX_P_Channel page(sheet, context, paramMapRev, channel, tab, memNo, parent);
    page.exec();
}

} // namespace vx::monitor::params
