#include "monitor/link/window/MainWindow.h"

#include "monitor/link/window/AboutDialog.h"
#include "monitor/link/window/MonitorSettings.h"
#include "monitor/link/window/SetMCDialog.h"
#include "monitor/link/window/SetPortDialog.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/Lamp.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/PanelStatusBar.h"
#include "platform/controls/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/serial/QtSerialPort.h"
#include "platform/serial/SerialPort.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace vx::monitor {

using vx::controls::placeTwips;
using vx::controls::twips;

namespace {

constexpr const char* kPortOpenCaption = "&Port Open";
constexpr const char* kPortCloseCaption = "&Port Close";

// Korean texts need a font that has them; the window's own texts use it too.
QFont windowFont()
{
    QFont f(QStringLiteral("NanumGothic"), 9);
    f.setFamilies({QStringLiteral("NanumGothic"), QStringLiteral("Nanum Gothic"), QStringLiteral("Noto Sans CJK KR"),
                   QStringLiteral("DejaVu Sans")});
    return f;
}

QFont buttonFont()
{
    QFont f(QStringLiteral("Arial"), 9);
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("NanumGothic")});
    f.setBold(true);
    return f;
}

struct ButtonDef {
    const char* caption;
    int top;
};
constexpr ButtonDef kButtons[15] = {
    {"Enable Meter", 600},      {"Data Save Setup", 1080},      {"Port Setup", 1560},
    {"Port Open", 2520},        {"Monitoring(LINE)", 3000},     {"Monitoring(BAR)", 3480},
    {"Monitoring(TEXT)", 3960}, {"Multi Monitoring", 4440},     {"Multi Monitoring(PV)", 4920},
    {"Parameter Setup", 5880},  {"Date/Time Reserve", 6360},    {"About", 7320},
    {"Help", 7800},             {"VX300 Manual", 8280},         {"Graph Viewer", 8760},
};

// A boxed value label of the "Selected Meter" and "Data Save" frames.
QLabel* valueLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    return label;
}

vx::controls::GradientLabel* header(const QString& text, QWidget* parent)
{
    auto* label = new vx::controls::GradientLabel(text, parent);
    label->setFont(buttonFont());
    return label;
}

} // namespace

frmVX_Main::frmVX_Main(MainWindowSetup setup, QWidget* parent)
    : QMainWindow(parent), mFolder(std::move(setup.programFolder)), mPortFactory(std::move(setup.portFactory)),
      mHooks(std::move(setup.hooks)), mShell(std::move(setup.shell)), mG(setup.globals ? setup.globals : &globals()),
      mGrids(std::make_unique<MainGrids>())
{
    if (!mPortFactory)
        mPortFactory = [] { return std::unique_ptr<SerialPort>(std::make_unique<vx::QtSerialPort>()); };
    mPort = mPortFactory();
    mLink = std::make_unique<RecorderLink>(*mPort, *mGrids, *this, *mG, mFolder);
    mLink->setIntervals(setup.linkIntervals);

    tmrDSave.setInterval(50);

    buildWindow();
    buildMenus();
    Form_Load();
}

frmVX_Main::~frmVX_Main()
{
    // The views go before the grids they show.
    delete sprdStatusView;
    delete sprdCommStateView;
    delete sprdCommView;
    // The link talks to the port until the end; stop it before either goes.
    mLink->stop();
    if (mPort->isOpen())
        mPort->close();
}

// ---- Layout ----------------------------------------------------------------------------------

void frmVX_Main::buildWindow()
{
    setWindowTitle(QString::fromLatin1(kMainCaption));
    setFont(windowFont());

    auto* client = new QWidget(this);
    client->setFixedSize(twips(15240), twips(9870));
    setCentralWidget(client);

    // Button bar: four group headers and fifteen buttons.
    struct Head {
        const char* text;
        int top;
    };
    for (const Head& h : {Head {"Settings", 120}, Head {"Online", 2040}, Head {"Parameter", 5400}, Head {"Helper", 6840}})
        placeTwips(header(QString::fromLatin1(h.text), client), 120, h.top, 2175, 375);
    for (int i = 0; i < 15; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kButtons[i].caption), client);
        button->setObjectName(QStringLiteral("btnMenu_%1").arg(i));
        button->setFont(buttonFont());
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(192,192,255); border: 1px solid "
                                             "rgb(96,96,160); }"
                                             "QPushButton:pressed { background-color: rgb(160,160,230); }"
                                             "QPushButton:disabled { color: rgb(128,128,128); }"));
        button->setFocusPolicy(Qt::TabFocus);
        placeTwips(button, 120, kButtons[i].top, 2175, 375);
        connect(button, &QPushButton::clicked, this, [this, i] { btnMenu_Click(i); });
        btnMenu[std::size_t(i)] = button;
    }

    // "Selected Meter": the selected meter's number over the status grid.
    auto* frame2 = new QGroupBox(QStringLiteral("Selected Meter"), client);
    frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(frame2, 13440, 120, 1695, 5655);
    lblMC_No = valueLabel(QString(), frame2);
    lblMC_No->setObjectName(QStringLiteral("lblMC_No"));
    lblMC_No->setToolTip(QString::fromUtf8("\xEA\xB8\xB0\xEA\xB8\xB0\xEB\xB2\x88\xED\x98\xB8 \xEC\x84\xA0\xED\x83\x9D"));
    QFont big = buttonFont();
    big.setPointSize(12);
    lblMC_No->setFont(big);
    placeTwips(lblMC_No, 120, 240, 1455, 375);
    sprdStatusView = new vx::GridView(&mGrids->sprdStatus, frame2);
    sprdStatusView->setObjectName(QStringLiteral("sprdStatus"));
    placeTwips(sprdStatusView, 120, 720, 1485, 4815);
    connect(&mGrids->sprdStatus, &vx::Grid::clicked, this, [this](int row, int) {
        if (row >= 1)
            mLink->selectRow(row);
    });

    // Lamps: send (red while a request goes out) and receive (green while a reply comes in).
    auto* picCommSTS = new QWidget(client);
    picCommSTS->setObjectName(QStringLiteral("picCommSTS"));
    picCommSTS->setAutoFillBackground(true);
    {
        QPalette p = picCommSTS->palette();
        p.setColor(QPalette::Window, QColor(64, 64, 64));
        picCommSTS->setPalette(p);
    }
    placeTwips(picCommSTS, 13440, 5880, 1695, 855);
    shpSend = new vx::controls::Lamp(picCommSTS);
    shpSend->setObjectName(QStringLiteral("shpSend"));
    placeTwips(shpSend, 60, 45, 735, 735);
    shpRecv = new vx::controls::Lamp(picCommSTS);
    shpRecv->setObjectName(QStringLiteral("shpRecv"));
    placeTwips(shpRecv, 900, 60, 735, 735);
    for (auto [text, left] : {std::pair {"SEND", 60}, std::pair {"RECV", 900}}) {
        auto* caption = new QLabel(QString::fromLatin1(text), picCommSTS);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(buttonFont());
        QPalette p = caption->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        caption->setPalette(p);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeTwips(caption, left, 315, 735, 375);
    }

    // "Data Save": the recording settings.
    auto* frame1 = new QGroupBox(QStringLiteral("Data Save"), client);
    frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(frame1, 13440, 6840, 1695, 2775);
    placeTwips(header(QStringLiteral("Save"), frame1), 120, 240, 1455, 375);
    lblDSave_Enable = valueLabel(QStringLiteral("No"), frame1);
    placeTwips(lblDSave_Enable, 120, 600, 1455, 375);
    placeTwips(header(QStringLiteral("Interval"), frame1), 120, 1080, 1455, 375);
    lblDSave_Intv = valueLabel(QString(), frame1);
    placeTwips(lblDSave_Intv, 120, 1440, 975, 375);
    lblDSave_Unit = valueLabel(QStringLiteral("min"), frame1);
    placeTwips(lblDSave_Unit, 1080, 1440, 495, 375);
    placeTwips(header(QStringLiteral("Save by Date"), frame1), 120, 1920, 1455, 375);
    lblDaySave = valueLabel(QStringLiteral("No"), frame1);
    placeTwips(lblDaySave, 120, 2280, 1455, 375);
    lblDSave_Enable->setObjectName(QStringLiteral("lblDSave_Enable"));
    lblDSave_Intv->setObjectName(QStringLiteral("lblDSave_Intv"));
    lblDSave_Unit->setObjectName(QStringLiteral("lblDSave_Unit"));
    lblDaySave->setObjectName(QStringLiteral("lblDaySave"));

    // Link counters, "Count Clear" and the frame log: hidden until asked for.
    sprdCommStateView = new vx::GridView(&mGrids->sprdCommState, client);
    sprdCommStateView->setObjectName(QStringLiteral("sprdCommState"));
    placeTwips(sprdCommStateView, 4800, 0, 5175, 2175);
    btnCountClear = new QPushButton(QStringLiteral("Count Clear"), client);
    btnCountClear->setObjectName(QStringLiteral("btnCountClear"));
    placeTwips(btnCountClear, 10080, 1680, 2295, 495);
    connect(btnCountClear, &QPushButton::clicked, this, [this] { mLink->countClear(); });
    // The frame log gets a row per frame; it is given its grid only while it is open, so that
    // a closed log keeps no view busy with them.
    sprdCommView = new vx::GridView(client);
    sprdCommView->setObjectName(QStringLiteral("sprdComm"));
    placeTwips(sprdCommView, 2520, 2280, 10935, 7575);
    sprdCommStateView->hide();
    btnCountClear->hide();
    sprdCommView->hide();
    // The shown grids are the link's store of what the recorders said; the user reads them
    // and clicks a status row, but what is typed must never stand in for a reply.
    for (vx::Grid* grid : {&mGrids->sprdStatus, &mGrids->sprdCommState, &mGrids->sprdComm})
        grid->setEditable(false);

    fitStatusPanel(client, frame2, picCommSTS, frame1);

    // Status bar: five fixed panels.
    StatusBar1 = new vx::controls::PanelStatusBar(5, 4, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(twips(375));
    const char* const tips[5] = {"Port", "Port Settings", "Port Status", "Message", "Protocol"};
    const int widths[5] = {90, 120, 80, 0, 120};
    for (int p = 1; p <= 5; ++p) {
        StatusBar1->setPanelToolTip(p, QString::fromLatin1(tips[p - 1]));
        StatusBar1->setPanelWidth(p, widths[p - 1]);
    }
    StatusBar1->setPanelText(3, QStringLiteral("CLOSE"));
    setStatusBar(StatusBar1);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmVX_Main::fitStatusPanel(QWidget* client, QWidget* frame2, QWidget* picCommSTS, QWidget* frame1)
{
    // The status grid's four columns and its row header, at the widths the grid gives them
    // in the window's font, plus a vertical scroll bar for a long meter list: the panel at
    // its drawn size holds only the first column. The right-hand column of the window (the
    // selected meter, the lamps, the recording settings) grows by what is missing, and the
    // window with it; everything to its left keeps its place.
    vx::Grid& st = mGrids->sprdStatus;
    // Its headers (" Model Code", "  F/W   Version") are two lines in their columns: the
    // header row holds two lines of the view's font.
    const QFontMetrics metrics(sprdStatusView->horizontalHeader()->font());
    st.setRowHeight(0, (2.0 * metrics.lineSpacing() + 4.0) * 72.0 / sprdStatusView->logicalDpiY());
    int needed = 2 * sprdStatusView->frameWidth()
        + sprdStatusView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sprdStatusView);
    for (int c = 0; c <= st.columnCount(); ++c)
        needed += sprdStatusView->charUnitsToPixels(st.columnWidth(c));
    const int grow = std::max(0, needed - sprdStatusView->width());
    if (grow == 0)
        return;
    client->setFixedWidth(client->width() + grow);
    for (QWidget* w : {frame2, picCommSTS, frame1})
        w->resize(w->width() + grow, w->height());
    for (QWidget* w : {static_cast<QWidget*>(lblMC_No), static_cast<QWidget*>(sprdStatusView)})
        w->resize(w->width() + grow, w->height());
    // The recording settings: the wide labels widen, the unit label keeps its place at the
    // right end of its row.
    for (QWidget* w : frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == lblDSave_Unit)
            w->move(w->x() + grow, w->y());
        else
            w->resize(w->width() + grow, w->height());
    }
    // The lamps keep their spacing, centred in the wider box.
    for (QWidget* w : picCommSTS->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->move(w->x() + grow / 2, w->y());
}

void frmVX_Main::buildMenus()
{
    auto add = [this](QMenu* menu, const char* caption, const QKeySequence& key, void (frmVX_Main::*handler)(),
                      const char* name) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };

    QMenu* mSet = menuBar()->addMenu(QStringLiteral("&Settings"));
    mSetMC = add(mSet, "&Meter", Qt::Key_F8, &frmVX_Main::mSetMC_Click, "mSetMC");
    mSetDSave = add(mSet, "&Data Save", Qt::Key_F7, &frmVX_Main::mSetDSave_Click, "mSetDSave");
    mSetPort = add(mSet, "&Port", Qt::Key_F6, &frmVX_Main::mSetPort_Click, "mSetPort");
    mSet->addSeparator();
    mExit = add(mSet, "&Quit", {}, &frmVX_Main::mExit_Click, "mExit");

    QMenu* mOnline = menuBar()->addMenu(QStringLiteral("&Online"));
    mOnlinePortOpen = add(mOnline, kPortOpenCaption, Qt::Key_F5, &frmVX_Main::mOnlinePortOpen_Click, "mOnlinePortOpen");
    mOnline->addSeparator();
    mOnlineSingleLine = add(mOnline, "Monitoring - &LINE", Qt::CTRL | Qt::Key_F1, &frmVX_Main::mOnlineSingleLine_Click,
                            "mOnlineSingleLine");
    mOnlineSingleBar = add(mOnline, "Monitoring - &BAR", Qt::CTRL | Qt::Key_F2, &frmVX_Main::mOnlineSingleBar_Click,
                           "mOnlineSingleBar");
    mOnlineSingleText = add(mOnline, "Monitoring - &TEXT", Qt::CTRL | Qt::Key_F3, &frmVX_Main::mOnlineSingleText_Click,
                            "mOnlineSingleText");
    mOnline->addSeparator();
    mOnlineMulti = add(mOnline, "&Multi Monitoring", Qt::CTRL | Qt::Key_F5, &frmVX_Main::mOnlineMulti_Click, "mOnlineMulti");
    mOnlineMultiPV = add(mOnline, "Multi Monitoring - P&V", Qt::CTRL | Qt::Key_F6, &frmVX_Main::mOnlineMultiPV_Click,
                         "mOnlineMultiPV");

    QMenu* mPMeter = menuBar()->addMenu(QStringLiteral("&Parameter"));
    mPMeterList = add(mPMeter, "&Parameter Setup", Qt::Key_F9, &frmVX_Main::mPMeterList_Click, "mPMeterList");
    mPMeter->addSeparator();
    mPMeterSysDate = add(mPMeter, "Date/Time &Reserve", Qt::Key_F11, &frmVX_Main::mPMeterSysDate_Click, "mPMeterSysDate");

    QMenu* mHelp = menuBar()->addMenu(QStringLiteral("Helper[&H]"));
    mHelpAbout = add(mHelp, "&About", {}, &frmVX_Main::mHelpAbout_Click, "mHelpAbout");
    mHelp->addSeparator();
    mHelpHelp = add(mHelp, "&Help", Qt::Key_F1, &frmVX_Main::mHelpHelp_Click, "mHelpHelp");
    mHelpManual = add(mHelp, "VX300 &Manual", Qt::Key_F2, &frmVX_Main::mHelpManual_Click, "mHelpManual");
    mHelp->addSeparator();
    mHelpViewComm = add(mHelp, "Communication Data &View", Qt::Key_F12, &frmVX_Main::mHelpViewComm_Click, "mHelpViewComm");
    mHelpViewComm->setCheckable(true);
    mHelpViewComm->setChecked(false);
    mHelp->addSeparator();
    mHelpGView = add(mHelp, "&Graph Viewer", Qt::Key_F3, &frmVX_Main::mHelpGView_Click, "mHelpGView");

    // The accelerators work wherever the focus is inside the window.
    for (QAction* a : findChildren<QAction*>())
        a->setShortcutContext(Qt::WindowShortcut);
}

// ---- Start-up --------------------------------------------------------------------------------

void frmVX_Main::Form_Load()
{
    move(0, 0);
    mLastSaveTick = 100000;
    mGrids->sprdCommState.setOddEvenRowColors(kColorLightGreen, vx::Grid::Black, vx::Grid::White, vx::Grid::Black);
    mG->gChCount = 12;
    if (mHooks.loadSaveCfg)
        mHooks.loadSaveCfg(*this);
    LoadMeterList();
    LoadCommCfg();
    showPortSettings();
    EnableOffline(true);
    if (mHooks.startRecording)
        mHooks.startRecording(*this);
}

void frmVX_Main::LoadMeterList()
{
    const std::vector<std::int32_t> meters = loadMeterList(mFolder);
    setMeterGlobals(*mG, meters);
    mGrids->setMeterRows(meters);
}

void frmVX_Main::LoadCommCfg()
{
    setPortGlobals(*mG, loadCommCfg(mFolder));
}

void frmVX_Main::showPortSettings()
{
    const PortSettings s = portSettingsOf(*mG);
    StatusBar1->setPanelText(1, s.portName);
    StatusBar1->setPanelText(2, s.lineSettings());
    StatusBar1->setPanelText(5, s.protocol);
}

void frmVX_Main::showSaveSettings()
{
    lblDSave_Enable->setText(mG->gDSaveEnable);
    lblDSave_Intv->setText(QString::number(mG->gDSaveIntv));
    lblDSave_Unit->setText(mG->gDSaveUnit);
    lblDaySave->setText(mG->gDaySave ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void frmVX_Main::applyMeterList(const std::vector<std::int32_t>& meters)
{
    setMeterGlobals(*mG, meters);
    mGrids->setMeterRows(meters);
    const bool changed = keepCurMeter(*mG);
    // The label names the selected recorder once one was chosen; keep it truthful.
    if (changed && !lblMC_No->text().isEmpty())
        lblMC_No->setText(QString::number(mG->gCurMeterNo));
    // The link must never address an index of the old list: a scan under way starts
    // again on the new one, and with the port closed nothing stays posted. A scan that
    // starts again keeps the online commands off until it has found a recorder, as after
    // Port Open (the first one may have ended while the dialog was open).
    if (mPort->isOpen())
        EnableOffline(true);
    mLink->restartScan();
}

// ---- Offline / online ------------------------------------------------------------------------

void frmVX_Main::EnableOffline(bool offline)
{
    for (QAction* a : {mSetMC, mSetPort})
        a->setEnabled(offline);
    for (int i : {0, 2})
        btnMenu[std::size_t(i)]->setEnabled(offline);
    for (QAction* a : {mOnlineSingleLine, mOnlineSingleBar, mOnlineSingleText, mOnlineMulti, mOnlineMultiPV, mPMeterSysDate})
        a->setEnabled(!offline);
    for (int i : {4, 5, 6, 7, 8, 10})
        btnMenu[std::size_t(i)]->setEnabled(!offline);
}

// ---- Port Open / Port Close ------------------------------------------------------------------

QString frmVX_Main::portMenuCaption() const { return mOnlinePortOpen->text(); }

bool frmVX_Main::portMenuSaysClose() const { return mOnlinePortOpen->text() == QLatin1String(kPortCloseCaption); }

void frmVX_Main::setPortCaptions(bool open)
{
    mOnlinePortOpen->setText(QString::fromLatin1(open ? kPortCloseCaption : kPortOpenCaption));
    btnMenu[3]->setText(QString::fromLatin1(open ? "Port Close" : "Port Open"));
    // "Port Status" says what the port is, not what the menu offers: it is where a Port
    // Open that opened nothing shows.
    StatusBar1->setPanelText(3, QString::fromLatin1(open ? "OPEN" : "CLOSE"));
}

void frmVX_Main::mOnlinePortOpen_Click()
{
    if (mOnlinePortOpen->text() == QLatin1String(kPortOpenCaption))
        portOpen();
    else
        portClose();
}

bool frmVX_Main::portOpen()
{
    // With no meter enabled there is nobody to scan; a scan would end at once with the
    // port closed again, so the port is not opened at all.
    if (mG->gMeterNo.empty())
        return false;
    const QString& name = mG->gPortName;
    const bool named = name.startsWith(QLatin1String("/dev/")) ? mPort->setPortName(name)
                                                                : mPort->setPortNumber(portNumberOf(name));
    // A port that cannot be chosen or set up as the settings say is not opened at all:
    // opening it with whatever it had before would talk to the wrong line.
    if (!named || !mPort->setSettings(portSettingsOf(*mG).lineSettings()))
        return false;
    if (!mPort->open() || !mPort->isOpen())
        return false;
    setPortCaptions(true);
    // Empties the status texts and the frame log, restarts the trend buffer and posts
    // the meter scan from the first enabled meter.
    mLink->startScan();
    return true;
}

void frmVX_Main::portClose()
{
    // The link stops its timers and empties the status texts from column 2 on.
    mLink->stop();
    mPort->close();
    setPortCaptions(false);
    mG->gPollIdxNext = -1;
    mG->gCommModeReq = 0;
    EnableOffline(true);
}

void frmVX_Main::portClosedByLink()
{
    setPortCaptions(false);
}

// ---- LinkHost --------------------------------------------------------------------------------

void frmVX_Main::setStatusMessage(const QString& text) { StatusBar1->setPanelText(4, text); }

void frmVX_Main::setSendLamp(bool lit) { shpSend->setFillColor(lit ? QColor(255, 0, 0) : QColor(0, 0, 0)); }

void frmVX_Main::setRecvLamp(bool lit) { shpRecv->setFillColor(lit ? QColor(0, 255, 0) : QColor(0, 0, 0)); }

void frmVX_Main::showSelectedMeter(const QString& text) { lblMC_No->setText(text); }

// ---- Commands --------------------------------------------------------------------------------

void frmVX_Main::openHook(const WindowHooks::Open& hook)
{
    if (hook)
        hook(*this);
}

void frmVX_Main::openByChannelCount(const WindowHooks::Open& two, const WindowHooks::Open& four,
                                    const WindowHooks::Open& six, const WindowHooks::Open& twelve)
{
    switch (mG->gChCount) {
    case 2: openHook(two); break;
    case 4: openHook(four); break;
    case 6: openHook(six); break;
    case 12: openHook(twelve); break;
    default: break;
    }
}

void frmVX_Main::mSetMC_Click()
{
    frmVX_SetMC dialog(*this);
    dialog.exec();
}

void frmVX_Main::mSetDSave_Click() { openHook(mHooks.setDSave); }

void frmVX_Main::mSetPort_Click()
{
    frmVX_SetPort dialog(*this);
    dialog.exec();
}

void frmVX_Main::mExit_Click() { close(); }

void frmVX_Main::mOnlineSingleLine_Click()
{
    openByChannelCount(mHooks.monLine02, mHooks.monLine04, mHooks.monLine06, mHooks.monLine12);
}

void frmVX_Main::mOnlineSingleBar_Click()
{
    openByChannelCount(mHooks.monBar02, mHooks.monBar04, mHooks.monBar06, mHooks.monBar12);
}

void frmVX_Main::mOnlineSingleText_Click()
{
    openByChannelCount(mHooks.monText02, mHooks.monText04, mHooks.monText06, mHooks.monText12);
}

void frmVX_Main::mOnlineMulti_Click() { openHook(mHooks.monMulti); }
void frmVX_Main::mOnlineMultiPV_Click() { openHook(mHooks.monMultiPV); }
void frmVX_Main::mPMeterList_Click() { openHook(mHooks.parameter); }
void frmVX_Main::mPMeterSysDate_Click() { openHook(mHooks.dateReserve); }

void frmVX_Main::mHelpAbout_Click()
{
    frmVX_About dialog(mShell, this);
    dialog.exec();
}

void frmVX_Main::mHelpHelp_Click() { runDocument(mShell, helpFilePath(mFolder)); }
void frmVX_Main::mHelpManual_Click() { runDocument(mShell, manualFilePath(mFolder)); }
void frmVX_Main::mHelpGView_Click() { runViewer(mShell, mFolder); }

void frmVX_Main::mHelpViewComm_Click()
{
    const bool show = sprdCommView->isHidden();
    sprdCommView->setGrid(show ? &mGrids->sprdComm : nullptr);
    sprdCommView->setVisible(show);
    sprdCommStateView->setVisible(show);
    btnCountClear->setVisible(show);
    mHelpViewComm->setChecked(show);
}

void frmVX_Main::btnMenu_Click(int index)
{
    // A switch rather than a table of member pointers: GCC's bounds sanitizer misreads
    // indexing into such a table and would fail every test that uses the button bar.
    switch (index) {
    case 0: mSetMC_Click(); break;
    case 1: mSetDSave_Click(); break;
    case 2: mSetPort_Click(); break;
    case 3: mOnlinePortOpen_Click(); break;
    case 4: mOnlineSingleLine_Click(); break;
    case 5: mOnlineSingleBar_Click(); break;
    case 6: mOnlineSingleText_Click(); break;
    case 7: mOnlineMulti_Click(); break;
    case 8: mOnlineMultiPV_Click(); break;
    case 9: mPMeterList_Click(); break;
    case 10: mPMeterSysDate_Click(); break;
    case 11: mHelpAbout_Click(); break;
    case 12: mHelpHelp_Click(); break;
    case 13: mHelpManual_Click(); break;
    case 14: mHelpGView_Click(); break;
    default: break;
    }
}

// ---- Quit ------------------------------------------------------------------------------------

void frmVX_Main::closeEvent(QCloseEvent* event)
{
    const auto answer = vx::controls::messageBox(this, QStringLiteral("Quit?"), QStringLiteral("Confirm"),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    if (mPort->isOpen()) {
        mLink->stop();
        mPort->close();
    }
    tmrDSave.stop();
    event->accept();
    emit programEnding();
}

} // namespace vx::monitor
