/*
 * Builds the modal "SYSTEM SETUP" dialog as six tabs and ties each control to a row of the sheet's
 * common rows, or, for channel colours, to the channel COLOR row. The constructor builds every
 * tab, starts a one-second clock timer and then runs Form_Load, which adapts palettes and
 * visibility to the recorder's firmware text and parameter map revision. refresh() copies sheet
 * cells into the controls. Each handler writes the edited value back through setCommon or
 * setChannel. The rules in SystemRules turn box text into cell text and back, and also step the
 * values.
 */
#include "monitor/parameters/pages/SystemPage.h"

#include "monitor/parameters/pages/PageRules.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vx::monitor::params {

using vx::controls::ChoiceButtons;
using vx::controls::MyLabel;
using vx::controls::MyText;

namespace {

// Column headings for the six date/time boxes of PAGE 3, in the same order as the six consecutive
// clock rows that refresh reads from YEAR onward.
const char* const kHeadings[6] = {"YEAR", "MONTH", "DAY", "HOUR", "MIN.", "SEC."};

// Turning auto-default off keeps the button from becoming the dialog's default button, which Enter
// pressed in a text box would otherwise trigger.
QPushButton* plainButton(const QString& caption, QWidget* parent, int width = 70) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setMinimumWidth(width);
    return b;
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Rows of a serial tab relative to its first row (machine address).
enum SerialLine { kId = 0, kProtocol = 1, kBaud = 2, kParity = 3, kData = 4, kStop = 5, kResT = 6 };
// Each serial port's rows form a block that starts at its machine-address row, and a SerialLine is
// the offset into that block: port 1 with kBaud gives RS485_MAC_NUMBER + 2.
int serialRow(int port, int line) { return (port == 0 ? CommonRow::RS232_MAC_NUMBER : CommonRow::RS485_MAC_NUMBER) + line; }

} // namespace

// The tabs are added in a fixed order, so the tab index 0-5 matches PAGE 1-6. Without a clock, the
// current local time is used, and tests can pass their own. Form_Load runs last because it changes
// the visibility and colours of widgets that the build steps create.
frmVX_P_System::frmVX_P_System(ParamSheet& sheet, PageContext context, double paramMapRev, int tab, QWidget* parent,
                               Clock now)
    : PageFrame(sheet, std::move(context), QStringLiteral("SYSTEM SETUP"), parent),
      mNow(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); })) {
    SSTab1 = new QTabWidget(this);
    SSTab1->addTab(buildPage1(), QStringLiteral("PAGE 1"));
    SSTab1->addTab(buildPage2(), QStringLiteral("PAGE 2"));
    SSTab1->addTab(buildPage3(), QStringLiteral("PAGE 3"));
    SSTab1->addTab(buildSerial(0), QStringLiteral("PAGE 4"));
    SSTab1->addTab(buildSerial(1), QStringLiteral("PAGE 5"));
    SSTab1->addTab(buildPage6(), QStringLiteral("PAGE 6"));
    // A tab outside 0-5 opens PAGE 1: 6 or -1 both give index 0.
    SSTab1->setCurrentIndex(tab >= 0 && tab < 6 ? tab : 0);
    auto* body = new QVBoxLayout;
    body->addWidget(SSTab1);
    setBody(body);
    setMinimumSize(560, 420);

    // The clock label is compared and updated on each one-second timeout, so it shows placeholder
    // text for up to one second after opening.
    tmrDT.setInterval(1000);
    connect(&tmrDT, &QTimer::timeout, this, &frmVX_P_System::tmrDT_Timer);
    tmrDT.start();

    // The frame has already turned the refresh on; the set-up comes before its first tick.
    Form_Load(paramMapRev);
}

// ---- building ------------------------------------------------------------------------------

QWidget* frmVX_P_System::buildPage1() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // r counts grid rows. Each setting takes its heading in column 0 and its control in column 1,
    // and r advances after each row.
    int r = 0;

    grid->addWidget(heading(QStringLiteral("RECORD PERIOD"), page), r, 0);
    btnDN_SI = stepperButton(false, page);
    btnUP_SI = stepperButton(true, page);
    // The box starts at "900" until the first refresh fills it from SAVE_PERIOD_TIME. A commit
    // clamps the entry and writes it back.
    txtSaveInterval = numberBox(QStringLiteral("900"), MyText::Integer, page, [this] { txtSaveInterval_TextCommit(); });
    txtSaveInterval->setAlignment(Qt::AlignCenter);
    connect(btnDN_SI, &QPushButton::clicked, this, [this] { btnDN_SI_Click(); });
    connect(btnUP_SI, &QPushButton::clicked, this, [this] { btnUP_SI_Click(); });
    auto* si = new QHBoxLayout;
    si->addWidget(btnDN_SI);
    si->addWidget(txtSaveInterval);
    si->addWidget(btnUP_SI);
    si->addStretch(1);
    grid->addLayout(si, r++, 1);

    // Ties an ON/OFF pair to the common row that its clicks write.
    struct PairDef {
        ChoiceButtons* pair;
        const char* title;
        int row;
    };
    const PairDef pairs[] = {{&btnPowReturn, "BLACKOUT RESUME", CommonRow::BLOCKOUT_RESUME_ONOFF},
                             {&btnBeep, "BEEP SOUND", CommonRow::BEEP_ONOFF}};
    // Builds an ON (index 0) / OFF (index 1) button pair. OFF is painted as chosen, and a click
    // goes through onOff, which writes "ON" or "OFF" to the given row and repaints. The pair is
    // passed by pointer into the handler, so it must outlive the page widget; it does, because
    // each pair is a member.
    auto addPair = [&](ChoiceButtons& pair, int row, QWidget* parentWidget) {
        auto* w = new QWidget(parentWidget);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (const char* caption : {"ON", "OFF"}) {
            QPushButton* b = plainButton(QString::fromLatin1(caption), w);
            pair.addButton(b);
            h->addWidget(b);
        }
        h->addStretch(1);
        pair.paintOne(1, kColorChosen); // as created: OFF green
        ChoiceButtons* p = &pair;
        pair.setHandler([this, p, row](int i) { onOff(*p, row, i); });
        return w;
    };
    for (const PairDef& d : pairs) {
        grid->addWidget(heading(QString::fromLatin1(d.title), page), r, 0);
        grid->addWidget(addPair(*d.pair, d.row, page), r++, 1);
    }

    grid->addWidget(heading(QStringLiteral("SCREEN SAVER"), page), r, 0);
    // Free text, because the box shows "--" for an off saver. The commit turns "--" back into a
    // cell of "0".
    txtScrSaver_T = numberBox(QStringLiteral("--"), MyText::Free, page, [this] { txtScrSaver_T_TextCommit(); });
    txtScrSaver_T->setAlignment(Qt::AlignCenter);
    auto* ss = new QHBoxLayout;
    ss->addWidget(txtScrSaver_T);
    ss->addWidget(new QLabel(QStringLiteral("MINUTES"), page));
    ss->addStretch(1);
    grid->addLayout(ss, r++, 1);

    // The buffer switch and the password share one place; the set-up shows one of them.
    Label4 = heading(QStringLiteral("REC. WITH BUFFER"), page);
    // Label4 and Label8 share one grid cell. Form_Load shows exactly one of them, depending on
    // whether the recorder has a password.
    Label8 = heading(QStringLiteral("PASSWORD"), page);
    grid->addWidget(Label4, r, 0);
    grid->addWidget(Label8, r, 0);
    // The buffer pair and the password box share column 1 of the same row. They only look right
    // because Form_Load shows one side and hides the other.
    QWidget* buffer = addPair(btnBufferAfter, CommonRow::RECORD_WITH_BUFFER, page);
    grid->addWidget(buffer, r, 1);
    txtSysPass = numberBox(QStringLiteral("----"), MyText::Free, page, [this] { txtSysPass_TextCommit(); });
    txtSysPass->setAlignment(Qt::AlignCenter);
    grid->addWidget(txtSysPass, r++, 1, Qt::AlignLeft);
    // Form_Load shows these buttons again when the recorder has no password.
    for (int i = 0; i < 2; ++i)
        btnBufferAfter.button(i)->hide(); // hidden as created
    // The stretch row below the settings keeps them packed at the top of the tab.
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* frmVX_P_System::buildPage2() {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(heading(QStringLiteral("CHANNEL COLOR"), page));
    top->addStretch(1);
    btnDN_Color = stepperButton(false, page, true);
    btnUP_Color = stepperButton(true, page, true);
    // Paging buttons stay hidden unless Form_Load finds a firmware that pages colours (2.0 or
    // later).
    btnDN_Color->hide();
    btnUP_Color->hide();
    // Both buttons run the same toggle, because there are only two panels to switch between.
    connect(btnDN_Color, &QPushButton::clicked, this, [this] { btnColorPage_Click(); });
    connect(btnUP_Color, &QPushButton::clicked, this, [this] { btnColorPage_Click(); });
    top->addWidget(btnUP_Color);
    top->addWidget(btnDN_Color);
    outer->addLayout(top);

    // Channels 1-6 and, over them, the panel with channels 7-12.
    auto* place = new QGridLayout;
    // Both panels go into the same grid cell. picColor fills its background, so while it is
    // visible it covers channels 1-6.
    picColorLow = new QWidget(page);
    picColor = new QWidget(page);
    picColor->setAutoFillBackground(true);
    for (int half = 0; half < 2; ++half) {
        QWidget* holder = half == 0 ? picColorLow : picColor;
        auto* rows = new QGridLayout(holder);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setHorizontalSpacing(2);
        for (int j = 0; j < 6; ++j) {
            // Channel number from panel and row: half 1, row 2 gives channel 9, captioned "CH09".
            const int k = half * 6 + j + 1;
            auto* label = new MyLabel(QStringLiteral("CH%1").arg(k, 2, 10, QLatin1Char('0')), holder);
            label->setMinimumWidth(48);
            label->setAlignment(Qt::AlignCenter);
            label->setAutoFillBackground(true);
            lblCH_Color[k - 1] = label;
            rows->addWidget(label, j, 0);
            // Each channel gets its own 12-swatch group. Swatch index i is the colour index stored
            // in the channel's COLOR cell.
            auto* group = new ChoiceButtons(this);
            obtCH_Color[k - 1] = group;
            for (int i = 0; i < 12; ++i) {
                auto* swatch = new QPushButton(holder);
                swatch->setCheckable(true);
                swatch->setAutoDefault(false);
                swatch->setFixedSize(28, 22);
                group->addButton(swatch);
                // These swatch colours are only the starting ones. Form_Load recolours the first 6
                // or all 12 channels from palette A or B.
                group->setColor(i, paletteAsCreated()[static_cast<std::size_t>(i)]);
                rows->addWidget(swatch, j, i + 1);
            }
            // The handler receives the channel number k (1-12), not the array index.
            group->setHandler([this, k](int i) { obtCH_Color_Click(k, i); });
        }
    }
    place->addWidget(picColorLow, 0, 0);
    place->addWidget(picColor, 0, 0);
    // Channels 1-6 show first, and btnColorPage_Click swaps the panels.
    picColor->hide();
    outer->addLayout(place);

    auto* screen = new QHBoxLayout;
    screen->addWidget(heading(QStringLiteral("SCREEN COLOR"), page));
    lblBColor = new MyLabel(QString(), page);
    lblBColor->setFixedSize(48, 22);
    lblBColor->setAutoFillBackground(true);
    screen->addWidget(lblBColor);
    // Index 0 is black and index 1 is white. This matches obtBK_Color_Click, which writes "BLACK"
    // for 0 and "WHITE" for 1.
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(page);
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFixedSize(40, 22);
        obtBK_Color.addButton(b);
        obtBK_Color.setColor(i, i == 0 ? 0x000000u : 0xFFFFFFu);
        screen->addWidget(b);
    }
    obtBK_Color.setHandler([this](int i) { obtBK_Color_Click(i); });
    screen->addStretch(1);
    outer->addLayout(screen);
    outer->addStretch(1);
    return page;
}

QWidget* frmVX_P_System::buildPage3() {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    // The initial text is shown only until the first timer tick replaces it with the clock's
    // reading.
    lblDateTime = new QLabel(QStringLiteral("2007-08-10 18:33:51"), page);
    outer->addWidget(lblDateTime);

    // Builds a heading row (0) and a box row (1). A "/" goes before month and day, a spacer before
    // hour, and ":" before minutes and seconds. The columns come out as: year 0, "/" 1, month 2,
    // "/" 3, day 4, spacer 5, hour 6, ":" 7, min 8, ":" 9, sec 10, and the stretch at 11. The
    // boxes are disabled because this tab only displays the values.
    auto boxRow = [&](std::array<MyText*, 6>& boxes) {
        auto* g = new QGridLayout;
        const char* separators[6] = {"", "/", "/", "", ":", ":"};
        int col = 0;
        for (int i = 0; i < 6; ++i) {
            if (separators[i][0] != '\0')
                g->addWidget(new QLabel(QString::fromLatin1(separators[i]), page), 1, col++);
            else if (i == 3)
                g->addItem(new QSpacerItem(16, 1), 1, col++);
            g->addWidget(new QLabel(QString::fromLatin1(kHeadings[i]), page), 0, col, Qt::AlignCenter);
            boxes[i] = new MyText(i == 0 ? QStringLiteral("2007") : QStringLiteral("08"), MyText::Integer, page);
            boxes[i]->setAlignment(Qt::AlignCenter);
            boxes[i]->setFixedWidth(i == 0 ? 56 : 36);
            boxes[i]->setEnabled(false);
            g->addWidget(boxes[i], 1, col++);
        }
        g->setColumnStretch(col, 1);
        return g;
    };

    auto* sysLine = new QHBoxLayout;
    sysLine->addWidget(heading(QStringLiteral("SYSTEM DATE/TIME"), page));
    sysLine->addStretch(1);
    btnSYS_DTSet = plainButton(QStringLiteral("SET"), page);
    // Disabled and given no handler, as are the reserve ON/OFF buttons below; refresh only paints
    // the reserve state.
    btnSYS_DTSet->setEnabled(false);
    sysLine->addWidget(btnSYS_DTSet);
    outer->addLayout(sysLine);
    outer->addLayout(boxRow(txtSYS));

    auto* rsvLine = new QHBoxLayout;
    rsvLine->addWidget(heading(QStringLiteral("RECORD RESERVE"), page));
    rsvLine->addStretch(1);
    for (const char* caption : {"ON", "OFF"}) {
        QPushButton* b = plainButton(QString::fromLatin1(caption), page);
        b->setEnabled(false);
        btnRSV.addButton(b);
        rsvLine->addWidget(b);
    }
    btnRSV.paintOne(1, kColorChosen);
    outer->addLayout(rsvLine);
    outer->addLayout(boxRow(txtRSV));

    auto* hint = new vx::controls::GradientLabel(QStringLiteral("GO TO [DateTime Reserve Setup] MENU."), page);
    hint->setColors(QColor(255, 0, 0), QColor(255, 182, 193)); // red to light pink
    hint->setMinimumHeight(28);
    outer->addWidget(hint);
    outer->addStretch(1);
    return page;
}

QWidget* frmVX_P_System::buildSerial(int port) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(heading(port == 0 ? QStringLiteral("SERIAL RS232 SETTING") : QStringLiteral("SERIAL RS422/485 SETTING"),
                            page),
                    0, 0, 1, 2);
    // A reference into the serial array, so the widgets created below are stored for this port's
    // refresh and handlers.
    Serial& s = serial[static_cast<std::size_t>(port)];
    // The seven titles fill rows 1-7 in SerialLine order, under the heading in row 0. This is why
    // each control is placed at row 1 + line.
    const char* titles[7] = {"MACHINE ADDRESS", "PROTOCOL", "BAUDRATE", "PARITY BIT", "D. LENGTH", "STOP BIT",
                             "RESP.TIME (ms)"};
    for (int line = 0; line < 7; ++line)
        grid->addWidget(new QLabel(QString::fromLatin1(titles[line]), page), line + 1, 0);

    // A commit clamps the address to 1-255 before writing it.
    s.id = numberBox(QStringLiteral("1"), MyText::Integer, page, [this, port] { txtID_TextCommit(port); });
    s.id->setAlignment(Qt::AlignCenter);
    grid->addWidget(s.id, 1 + kId, 1, Qt::AlignLeft);
    // The protocol caption is fixed. Neither refresh nor any handler changes it.
    s.protocol = new MyLabel(QStringLiteral("Modbus-RTU"), page);
    grid->addWidget(s.protocol, 1 + kProtocol, 1);

    // Puts a down button, the value widget and an up button in one row. what is the SerialLine
    // that serialStep uses to pick both the rule and the row.
    auto stepped = [&](QPushButton*& dn, QWidget* value, QPushButton*& up, int line, int what) {
        dn = stepperButton(false, page);
        up = stepperButton(true, page);
        connect(dn, &QPushButton::clicked, this, [this, port, what] { serialStep(port, what, false); });
        connect(up, &QPushButton::clicked, this, [this, port, what] { serialStep(port, what, true); });
        auto* h = new QHBoxLayout;
        h->addWidget(dn);
        h->addWidget(value);
        h->addWidget(up);
        h->addStretch(1);
        grid->addLayout(h, 1 + line, 1);
    };
    auto valueLabel = [&](const QString& text) {
        auto* l = new MyLabel(text, page);
        l->setMinimumWidth(80);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    s.baud = valueLabel(QStringLiteral("38400"));
    s.parity = valueLabel(QStringLiteral("NONE"));
    s.data = valueLabel(QStringLiteral("8"));
    s.stop = valueLabel(QStringLiteral("1"));
    // No commit callback here, because the port decides below which signal feeds txtResT_Changed.
    s.resT = numberBox(QStringLiteral("1"), MyText::Integer, page, nullptr);
    s.resT->setAlignment(Qt::AlignCenter);
    if (port == 0) // RS-232 takes every change of the text; RS-485 its commits
        connect(s.resT, &MyText::Change, this, [this] { txtResT_Changed(0); });
    else
        connect(s.resT, &MyText::TextCommit, this, [this](const QString&, const QString&, int) { txtResT_Changed(1); });
    stepped(s.dnBaud, s.baud, s.upBaud, kBaud, kBaud);
    stepped(s.dnParity, s.parity, s.upParity, kParity, kParity);
    stepped(s.dnData, s.data, s.upData, kData, kData);
    stepped(s.dnStop, s.stop, s.upStop, kStop, kStop);
    stepped(s.dnResT, s.resT, s.upResT, kResT, kResT);
    // The stretch below the last setting row keeps the rows at the top of the tab.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* frmVX_P_System::buildPage6() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(heading(QStringLiteral("LANGUAGE"), page), 0, 0);
    auto* lang = new QHBoxLayout;
    // Option 0 is KOREAN and option 1 is ENGLISH, the same indices that refresh and
    // obtLanguage_Click use.
    for (const char* caption : {"KOREAN", "ENGLISH"}) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), page);
        option->setAutoFillBackground(true);
        obtLanguage.addButton(option);
        lang->addWidget(option);
    }
    lang->addStretch(1);
    obtLanguage.setHandler([this](int i) { obtLanguage_Click(i); });
    grid->addLayout(lang, 0, 1);

    grid->addWidget(heading(QStringLiteral("PARAMETERS LOAD/SAVE"), page), 1, 0);
    auto* files = new QHBoxLayout;
    // The load and save buttons are disabled and have no handlers.
    Command32 = plainButton(QStringLiteral("LOAD CFG. FILE"), page, 120);
    Command33 = plainButton(QStringLiteral("SAVE CFG. FILE"), page, 120);
    Command32->setEnabled(false);
    Command33->setEnabled(false);
    files->addWidget(Command32);
    files->addWidget(Command33);
    files->addWidget(new QLabel(QStringLiteral("01"), page));
    files->addStretch(1);
    grid->addLayout(files, 1, 1);

    grid->addWidget(heading(QStringLiteral("SAVE FILE NAME"), page), 2, 0);
    auto* name = new QHBoxLayout;
    // Connected to TextCommit so that the handler receives the new text and can restore the
    // sheet's value if the name is refused.
    txtSD_FName = new MyText(QString(), MyText::Free, page);
    txtSD_FName->setAlignment(Qt::AlignCenter);
    txtSD_FName->setFixedWidth(100);
    connect(txtSD_FName, &MyText::TextCommit, this,
            [this](const QString&, const QString& newText, int) { txtSD_FName_TextCommit(newText); });
    name->addWidget(txtSD_FName);
    name->addWidget(new QLabel(QStringLiteral("+"), page));
    // A caption only: it shows that the saved file name is the prefix followed by a date-time
    // part.
    name->addWidget(new QLabel(QStringLiteral("MMDD_HHMMSS.DAT"), page));
    name->addStretch(1);
    grid->addLayout(name, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

// ---- set-up and refresh ------------------------------------------------------------------

void frmVX_P_System::Form_Load(double paramMapRev) {
    // Firmware 1.1 or later selects palette B, 2.0 or later enables colour paging, and a parameter
    // map revision of 1.07 or later shows the password.
    const SystemSetup setup = systemSetup(context().recorderFirmware, paramMapRev);
    const Palette& palette = setup.paletteB ? paletteB() : paletteA();
    // With palette A, only channels 1-6 are recoloured, so channels 7-12 keep the swatch colours
    // they were created with.
    const int channels = setup.paletteB ? 12 : 6;
    for (int i = 0; i < 12; ++i)
        for (int k = 1; k <= channels; ++k)
            obtCH_Color[static_cast<std::size_t>(k - 1)]->setColor(i, palette[static_cast<std::size_t>(i)]);
    btnDN_Color->setVisible(setup.colorPaging);
    btnUP_Color->setVisible(setup.colorPaging);
    // With revision 1.07 or later, the password box and its label replace the buffer switch. With
    // 1.05, for example, the buffer pair and "REC. WITH BUFFER" show instead.
    txtSysPass->setVisible(setup.password);
    Label4->setVisible(!setup.password);
    Label8->setVisible(setup.password);
    for (int i = 0; i < 2; ++i)
        btnBufferAfter.button(i)->setVisible(!setup.password);
}

// Only paints the pair and never writes. Any cell other than exactly "OFF", including an empty
// one, paints ON.
void frmVX_P_System::showOnOff(ChoiceButtons& pair, const QString& cell) {
    pair.paintOne(cell == QLatin1String("OFF") ? 1 : 0, kColorChosen);
}

// Copies every cell this page edits into its controls. For display boxes, the cell text is turned
// into box text by the rules.
void frmVX_P_System::refresh() {
    txtSaveInterval->setText(common(CommonRow::SAVE_PERIOD_TIME));
    showOnOff(btnPowReturn, common(CommonRow::BLOCKOUT_RESUME_ONOFF));
    showOnOff(btnBeep, common(CommonRow::BEEP_ONOFF));
    // A zero or negative saver time shows "--", and a zero or negative password shows "----".
    txtScrSaver_T->setText(screenSaverBox(common(CommonRow::SCREEN_SAVER_TIME)));
    txtSysPass->setText(passwordBox(common(CommonRow::CH_SETUP_PWD)));
    showOnOff(btnBufferAfter, common(CommonRow::RECORD_WITH_BUFFER));

    // Screen colour: selecting an option runs its click, so anything but "WHITE" is written
    // back as "BLACK".
    const int bk = common(CommonRow::BACKGROUND_COLOR) == QLatin1String("WHITE") ? 1 : 0;
    // The label is coloured directly, because the click that choose runs only happens after the
    // choice changes.
    lblBColor->setBackColor(obtBK_Color.color(bk));
    // The choice is cleared quietly first, so choose(bk) starts from no selection even when bk was
    // already chosen.
    obtBK_Color.setChosenQuietly(-1);
    obtBK_Color.choose(bk);

    // Only "ENGLISH" selects option 1. Because choosing runs obtLanguage_Click, any other text is
    // written back as "KOREAN".
    const int lang = common(CommonRow::DISPLAY_LANGUAGE) == QLatin1String("ENGLISH") ? 1 : 0;
    obtLanguage.paintOne(lang, kColorChosen);
    obtLanguage.setChosenQuietly(-1);
    obtLanguage.choose(lang);

    showOnOff(btnRSV, common(CommonRow::RESERVE_RUN_ONOFF));
    // The six reserve and system clock rows follow YEAR in the same order. The year is padded to 4
    // digits and the others to 2, so a cell of "8" shows "08".
    for (int i = 0; i < 6; ++i) {
        txtRSV[static_cast<std::size_t>(i)]->setText(clockFieldText(common(CommonRow::RESERVE_RUN_YEAR + i), i == 0 ? 4 : 2));
        txtSYS[static_cast<std::size_t>(i)]->setText(clockFieldText(common(CommonRow::SYSTEM_DATE_YEAR + i), i == 0 ? 4 : 2));
    }

    // Both serial tabs are filled from their own row blocks. Baud, parity, data and stop are
    // captions; the address and response time are editable boxes.
    for (int port = 0; port < 2; ++port) {
        Serial& s = serial[static_cast<std::size_t>(port)];
        s.id->setText(common(serialRow(port, kId)));
        s.baud->setCaption(common(serialRow(port, kBaud)));
        s.parity->setCaption(common(serialRow(port, kParity)));
        s.data->setCaption(common(serialRow(port, kData)));
        s.stop->setCaption(common(serialRow(port, kStop)));
        s.resT->setText(common(serialRow(port, kResT)));
    }

    // Channel colours: only the channels the set has; the others stay unselected.
    for (int k = 1; k <= 12; ++k) {
        // A channel that the set lacks is skipped, so its swatch group keeps whatever selection it
        // last had.
        if (!hasChannel(k))
            continue;
        // A cell outside 0-11 gives index 0.
        const int i = colorIndexOf(channel(ChannelRow::COLOR, k));
        // The label colour is taken from channel 1's swatches for index i.
        lblCH_Color[static_cast<std::size_t>(k - 1)]->setBackColor(obtCH_Color[0]->color(i));
        ChoiceButtons* group = obtCH_Color[static_cast<std::size_t>(k - 1)];
        // Cleared quietly so that choose(i) reselects even an unchanged index. The resulting click
        // rewrites the channel's COLOR cell and colours its sheet cell.
        group->setChosenQuietly(-1);
        group->choose(i);
    }

    txtSD_FName->setText(common(CommonRow::FILE_PREFIX));
}

// ---- handlers ------------------------------------------------------------------------------

void frmVX_P_System::onOff(ChoiceButtons& pair, int row, int index) {
    // Index 0 writes "ON" and any other index writes "OFF".
    setCommon(row, index == 0 ? QStringLiteral("ON") : QStringLiteral("OFF"));
    pair.paintOne(index, kColorChosen);
}

// Steps the stored period, not the box text. It wraps at the ends: kRecordPeriodMax up gives 1,
// and 1 down gives kRecordPeriodMax.
void frmVX_P_System::btnUP_SI_Click() {
    const QString v = QString::number(recordPeriodStep(common(CommonRow::SAVE_PERIOD_TIME), true));
    setCommon(CommonRow::SAVE_PERIOD_TIME, v);
    txtSaveInterval->setText(v);
}

void frmVX_P_System::btnDN_SI_Click() {
    const QString v = QString::number(recordPeriodStep(common(CommonRow::SAVE_PERIOD_TIME), false));
    setCommon(CommonRow::SAVE_PERIOD_TIME, v);
    txtSaveInterval->setText(v);
}

// The box is clamped first and the clamped text is then written, so the sheet never holds an
// out-of-range entry from this box.
void frmVX_P_System::txtSaveInterval_TextCommit() {
    txtSaveInterval->setText(recordPeriodEntry(txtSaveInterval->text()));
    setCommon(CommonRow::SAVE_PERIOD_TIME, txtSaveInterval->text());
}

// The box keeps "--" for an off saver, while the cell receives "0".
void frmVX_P_System::txtScrSaver_T_TextCommit() {
    txtScrSaver_T->setText(screenSaverEntry(txtScrSaver_T->text()));
    setCommon(CommonRow::SCREEN_SAVER_TIME, screenSaverCell(txtScrSaver_T->text()));
}

// The box keeps "----" for no password, while the cell receives "0".
void frmVX_P_System::txtSysPass_TextCommit() {
    txtSysPass->setText(passwordEntry(txtSysPass->text()));
    setCommon(CommonRow::CH_SETUP_PWD, passwordCell(txtSysPass->text()));
}

// An empty name is accepted, because no character fails the check. A refused name brings a message
// and puts the sheet's current prefix back in the box.
void frmVX_P_System::txtSD_FName_TextCommit(const QString& newText) {
    if (IsValidFileName(newText)) {
        setCommon(CommonRow::FILE_PREFIX, newText);
        return;
    }
    vx::controls::messageBox(this, QStringLiteral("Disable Character."), windowTitle());
    txtSD_FName->setText(common(CommonRow::FILE_PREFIX));
}

void frmVX_P_System::obtLanguage_Click(int index) {
    setCommon(CommonRow::DISPLAY_LANGUAGE, index != 0 ? QStringLiteral("ENGLISH") : QStringLiteral("KOREAN"));
    obtLanguage.paintOne(index, kColorChosen);
}

// The chosen index is stored as text, for example swatch 3 stores "3". The sheet cell and the
// channel label both take that swatch's colour.
void frmVX_P_System::obtCH_Color_Click(int k, int index) {
    if (!hasChannel(k))
        return; // the set has no column for this channel
    const ColorWord color = obtCH_Color[static_cast<std::size_t>(k - 1)]->color(index);
    setChannel(ChannelRow::COLOR, k, QString::number(index));
    mSheet.sprdP_CH.setBackColor(ChannelRow::COLOR, channelColumn(k), color);
    lblCH_Color[static_cast<std::size_t>(k - 1)]->setBackColor(color);
}

void frmVX_P_System::obtBK_Color_Click(int index) {
    setCommon(CommonRow::BACKGROUND_COLOR, index != 0 ? QStringLiteral("WHITE") : QStringLiteral("BLACK"));
    lblBColor->setBackColor(obtBK_Color.color(index));
}

// Whichever panel is visible, the toggle swaps it for the other; the two are never visible
// together.
void frmVX_P_System::btnColorPage_Click() {
    const bool showHigh = !picColor->isVisible();
    picColor->setVisible(showHigh);
    picColorLow->setVisible(!showHigh);
}

// Reads the current cell, applies the rule for what and writes the result. Baud cycles through
// four rates, so 57600 up gives 9600. Data length and stop bits toggle the same way in either
// direction. Response time wraps between 0 and 9999. An unrecognised parity is left as it is, with
// nothing written.
void frmVX_P_System::serialStep(int port, int what, bool up) {
    Serial& s = serial[static_cast<std::size_t>(port)];
    const int row = serialRow(port, what);
    const QString t = common(row);
    switch (what) {
    case kBaud:
        setCommon(row, baudStep(t, up));
        s.baud->setCaption(common(row));
        break;
    case kParity:
        if (const auto next = parityStep(t, up)) {
            setCommon(row, *next);
            s.parity->setCaption(*next);
        }
        break;
    case kData:
        setCommon(row, dataLengthToggle(t));
        s.data->setCaption(common(row));
        break;
    case kStop:
        setCommon(row, stopBitsToggle(t));
        s.stop->setCaption(common(row));
        break;
    case kResT:
        setCommon(row, responseTimeStep(t, up));
        s.resT->setText(common(row));
        break;
    default:
        break;
    }
}

// The box is clamped to 1-255 first, and then that box text is stored.
void frmVX_P_System::txtID_TextCommit(int port) {
    Serial& s = serial[static_cast<std::size_t>(port)];
    s.id->setText(machineAddressEntry(s.id->text()));
    setCommon(serialRow(port, kId), s.id->text());
}

// Text is set only when clamping changed it. On RS-232 this runs on every Change, and the
// comparison stops a text that is already in range from being set again.
void frmVX_P_System::txtResT_Changed(int port) {
    Serial& s = serial[static_cast<std::size_t>(port)];
    const QString clamped = responseTimeEntry(s.resT->text());
    if (clamped != s.resT->text())
        s.resT->setText(clamped);
    setCommon(serialRow(port, kResT), s.resT->text());
}

// The label is rewritten only when the formatted second has changed.
void frmVX_P_System::tmrDT_Timer() {
    const QString s = mNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (s != lblDateTime->text())
        lblDateTime->setText(s);
}

// The page lives on the stack, and exec blocks until the dialog closes, so the page is destroyed
// on return.
void openSystemPage(ParamSheet& sheet, const PageContext& context, double paramMapRev, int tab, QWidget* parent) {
    frmVX_P_System page(sheet, context, paramMapRev, tab, parent);
    page.exec();
}

} // namespace vx::monitor::params
