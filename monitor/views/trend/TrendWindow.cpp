/*
 * Builds and drives the trend window for a given channel count. buildWindow lays out the title,
 * the status strip, the viewport with its TrendSurface, a scale box with a marker bar and three
 * scale labels for each channel, and one panel for each channel, placing them by channel count.
 * Form_Load reads formats, units and scales once. After that a 500 ms timer runs DispStatus,
 * DispChannelInfo and AddTrendPoint in that order whenever barGuard allows, so each sample is
 * drawn with the scales, pens and error flags just read. TrendLogic draws through a WindowCanvas
 * that forwards lines and text to the surface and marker moves to the bars, and the surface is
 * flushed after each logic call. A click on a channel's widgets toggles its trace and redraws the
 * whole trend.
 */
#include "monitor/views/trend/TrendWindow.h"

#include "monitor/views/BarViewLogic.h"
#include "monitor/views/StatusStrip.h"
#include "monitor/views/ViewConventions.h"
#include "monitor/views/ViewWidgets.h"
#include "monitor/views/trend/TrendScaleBox.h"
#include "monitor/views/trend/TrendSurface.h"
#include "platform/controls/Lamp.h"
#include "platform/controls/Twips.h"
#include "platform/text/NumberText.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QTime>

namespace vx::monitor {

using vx::controls::placeTwips;
using vx::controls::twips;

namespace {

// sprdP_Common rows read here (column 1).
constexpr int kRowAlarmMark = 5;
// The status word in this row is handed to the logic each tick as the trend's back code.
constexpr int kRowBackground = 15;

// Height of each scale label; it places the min label at the box bottom and the mid label near the
// centre.
constexpr int kScaleLabelHeight = 255;
// Height of the marker bar, which is kept centred on the y the logic gives.
constexpr int kBarHeight = 90;

QColor colourOf(std::uint32_t bgr) { return viewColor(bgr); }

// The system button face, as the toolkit's system colour 0x8000000F shows it.
QColor buttonFace() { return QPalette().color(QPalette::Button); }

void setBack(QWidget* w, const QColor& c)
{
    // Every refresh sets the colours again; only a change costs a repaint.
    if (w->autoFillBackground() && w->palette().color(QPalette::Window) == c)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A back colour set at run time (a pen colour, the button face) with the text colour that
// reads on it.
void setBackReadable(QWidget* w, const QColor& c)
{
    setBack(w, c);
    setTextReadableOn(w, c);
}

// Both text roles are set so that the colour shows on labels and on button-like controls alike.
void setTextColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

QFont boldFont(const QString& family, double points)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QFont& font)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    return l;
}

struct PanelPlace {
    int left, top, width, height;
};

// Panel geometry in twips by channel count. Two and six channels make one evenly spaced row, four
// use a fixed table in which the third panel is 120 twips wider, and any other count makes two
// rows of six half-height panels; for example, channel 7 sits at left 120 + 2520 * 1 = 2640 and
// top 9360.
PanelPlace panelPlace(int n, int ch)
{
    switch (n) {
    case 2:
        return { 120 + 7560 * ch, 8760, 7455, 1215 };
    case 4: {
        static constexpr int lefts[] = { 240, 3960, 7680, 11520 };
        return { lefts[ch], 8760, ch == 2 ? 3615 : 3495, 1215 };
    }
    case 6:
        return { 120 + 2520 * ch, 8760, 2415, 1215 };
    default:
        return { 120 + 2520 * (ch % 6), ch < 6 ? 8760 : 9360, 2415, 615 };
    }
}

// Left edge in twips of a channel's scale box, 840 twips apart except in the narrow default case,
// which steps 480; for example, channel 3 of 6 sits at 10080 + 2520 = 12600.
int scaleLeft(int n, int ch)
{
    switch (n) {
    case 2: return 13440 + 840 * ch;
    case 4: return 11760 + 840 * ch;
    case 6: return 10080 + 840 * ch;
    default: return 9360 + 480 * ch;
    }
}

// The part of the window the logic draws through.
class WindowCanvas : public TrendCanvas {
public:
    // Holds the window by reference; the window owns the canvas through mCanvas, so the canvas
    // never outlives it.
    explicit WindowCanvas(frmVX_Mon_Line& w) : mW(w) { }
    void setBackground(bool white) override { mW.picGraph->setBackground(white); }
    void clear() override { mW.picGraph->clear(); }
    void line(int x1, int y1, int x2, int y2, std::uint32_t colour) override { mW.picGraph->line(x1, y1, x2, y2, colour); }
    void text(int x, int y, const QString& t, std::uint32_t colour) override { mW.picGraph->text(x, y, t, colour); }
    void setSurfaceLeft(int left) override { mW.picGraph->setLeft(left); }
    void moveMarker(int ch, int y) override
    {
        auto* bar = mW.shpRowScale_Bar[ch];
        // y is the marker's centre in twips; the top is rounded half to even and then converted to
        // pixels, so a y of 3645 gives a top of 3600 twips. The bar's x is left unchanged.
        const int top = int(roundHalfEven(y - kBarHeight / 2.0));
        bar->move(bar->x(), int(std::lround(top / double(vx::controls::kTwipsPerPixel))));
    }
    void setTimeLabels(const std::array<QString, kTrendTimeLabels>& c) override { mW.picGraph->setTimeLabels(c); }

private:
    frmVX_Mon_Line& mW;
};

} // namespace

// trendMemberFor must return a member for this count, as its result is dereferenced.
TrendWindowState::TrendWindowState(int channels, Globals& g)
    : logic(*trendMemberFor(channels), g)
{
}

frmVX_Mon_Line::frmVX_Mon_Line(int channels, TrendWindowSetup setup, QWidget* parent)
    : QDialog(parent)
    , mN(channels)
    , mMember(*trendMemberFor(channels))
    , mG(*setup.g)
    , mGrids(*setup.grids)
    , mFolder(setup.programFolder)
    , mState(setup.state)
{
    // The object name carries the channel count in two digits, for example frmVX_Mon_Line04.
    setObjectName(QStringLiteral("frmVX_Mon_Line%1").arg(channels, 2, 10, QLatin1Char('0')));
    mCanvas = std::make_unique<WindowCanvas>(*this);
    // The controls must exist before Form_Load writes units, scales and time labels into them.
    buildWindow();
    Form_Load();
    tmrDispGraph.setInterval(500);
    connect(&tmrDispGraph, &QTimer::timeout, this, &frmVX_Mon_Line::tmrDispGraph_Timer);
    tmrDispGraph.start();
}

frmVX_Mon_Line::~frmVX_Mon_Line() = default;

void frmVX_Mon_Line::buildWindow()
{
    setWindowTitle(QString::fromLatin1(kCaption));
    setModal(true);
    setFixedSize(twips(15240), twips(10080));

    btnClose = makeCloseButton(this, QStringLiteral("Arial"));
    connect(btnClose, &QToolButton::clicked, this, &QDialog::close);

    Picture5 = new QWidget(this);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    setBack(Picture5, colourOf(0xFF0000));
    placeTwips(Picture5, 1080, 120, 3375, 1215);
    Label10 = label(Picture5, QStringLiteral("Label10"), QStringLiteral("H.TREND VIEW"), boldFont(QStringLiteral("Arial"), 20.25));
    Label10->setAlignment(Qt::AlignCenter);
    setTextColour(Label10, Qt::white);
    // In the 12-channel member the title label is 495 twips high instead of filling the 1215-twip
    // box.
    placeTwips(Label10, 0, 0, 3375, mN == 12 ? 495 : 1215);

    buildStatusStrip();

    // The trend viewport and its wider surface.
    picBGraph = new QWidget(this);
    picBGraph->setObjectName(QStringLiteral("picBGraph"));
    setBack(picBGraph, Qt::black);
    // The viewport width comes from the member; the surface inside it is wider and is shifted by
    // setLeft.
    placeTwips(picBGraph, 120, 1440, mMember.viewportWidth, kTrendSurfaceHeight);
    picGraph = new TrendSurface(mMember, picBGraph);

    // Scale boxes, in front of the right end of the viewport.
    const bool narrow = mN == 12;
    const QFont scaleFont = boldFont(QStringLiteral("Arial"), 9);
    for (int ch = 0; ch < mN; ++ch) {
        const int left = scaleLeft(mN, ch);
        // The 12-channel member uses narrower boxes, 495 twips instead of 855.
        const int width = narrow ? 495 : 855;
        auto* box = new TrendScaleBox(this);
        box->setObjectName(QStringLiteral("picRowScale%1").arg(ch));
        placeTwips(box, left, 1440, width, kTrendSurfaceHeight);
        picRowScale.push_back(box);

        auto* bar = new vx::controls::Lamp(box, vx::controls::Lamp::Shape::Rectangle);
        bar->setObjectName(QStringLiteral("shpRowScale_Bar%1").arg(ch));
        // The bar starts centred vertically; moveMarker later changes only its y.
        placeTwips(bar, 0, kTrendSurfaceHeight / 2 - kBarHeight / 2, width, kBarHeight);
        shpRowScale_Bar.push_back(bar);

        auto* max = label(box, QStringLiteral("lblRowScale_Max%1").arg(ch), QString(), scaleFont);
        auto* mid = label(box, QStringLiteral("lblRowScale_Mid%1").arg(ch), QString(), scaleFont);
        auto* min = label(box, QStringLiteral("lblRowScale_Min%1").arg(ch), QString(), scaleFont);
        for (QLabel* l : { max, mid, min })
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(max, 120, 0, width - 150, kScaleLabelHeight);
        // The mid label starts at the top; writeScales moves it near the centre.
        placeTwips(mid, 120, 0, width - 150, kScaleLabelHeight);
        placeTwips(min, 120, kTrendSurfaceHeight - kScaleLabelHeight, width - 150, kScaleLabelHeight);
        if (narrow) {
            // Text holders only: the values are written upward into the box.
            for (QLabel* l : { max, mid, min })
                l->hide();
        }
        lblRowScale_Max.push_back(max);
        lblRowScale_Mid.push_back(mid);
        lblRowScale_Min.push_back(min);
    }

    // Channel panels.
    const QFont numberFont = boldFont(QStringLiteral("Arial"), narrow ? 12 : 20);
    const QFont valueFont = boldFont(QStringLiteral("Arial"), narrow ? 12 : 18);
    const QFont unitFont = boldFont(QStringLiteral("Arial"), narrow ? 9 : 11);
    for (int ch = 0; ch < mN; ++ch) {
        const PanelPlace p = panelPlace(mN, ch);
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("picCH%1").arg(ch));
        // Panels start in the button colour; DispChannelInfo recolours them each tick.
        setBack(panel, palette().color(QPalette::Button));
        placeTwips(panel, p.left, p.top, p.width, p.height);
        auto* number = label(panel, QStringLiteral("lblCH%1").arg(ch), QString::asprintf("%02d", ch + 1), numberFont);
        auto* unit = label(panel, QStringLiteral("lblCH_Unit%1").arg(ch), QString(), unitFont);
        auto* value = label(panel, QStringLiteral("lblCH_Val%1").arg(ch), QStringLiteral("----.-"), valueFont);
        number->setAlignment(Qt::AlignCenter);
        unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (narrow) {
            placeTwips(number, 60, 120, 495, 495);
            placeTwips(unit, 600, 120, p.width - 660, 495);
            placeTwips(value, 600, 600, p.width - 660, 375);
        } else {
            placeTwips(number, 60, 60, 735, p.height - 120);
            placeTwips(value, 840, 60, p.width - 900, 615);
            placeTwips(unit, 840, 720, p.width - 900, 435);
        }
        picCH.push_back(panel);
        lblCH.push_back(number);
        lblCH_Unit.push_back(unit);
        lblCH_Val.push_back(value);
        // The window filters releases on its own channel widgets; in the 12-channel member only
        // the number label takes clicks.
        number->installEventFilter(this);
        if (!narrow) {
            panel->installEventFilter(this);
            unit->installEventFilter(this);
            value->installEventFilter(this);
        }
    }
}

void frmVX_Mon_Line::buildStatusStrip()
{
    // The trend's strip: the digital views' places, blue ratios, a wider date label, lamps
    // as the member has them (six in the 12-channel member).
    StatusStripLayout layout = StatusStripLayout::digital(mN == 12 ? 6 : mN);
    layout.dInputLabelHeight = 375;
    layout.ratioText = ViewBgr::Blue;
    layout.sysDate = QRect(120, 120, 2655, 375);
    strip = std::make_unique<StatusStrip>(this, layout, mFolder);
}

// sprdP_CH channel columns start at 1, so channel 0 reads column 1.
QString frmVX_Mon_Line::chText(int row, int ch) const { return mGrids.sprdP_CH.text(row, ch + 1); }

double frmVX_Mon_Line::chNumber(int row, int ch) const { return cellNumber(chText(row, ch)); }

void frmVX_Mon_Line::Form_Load()
{
    // Alarm marking is on when the cell's number is positive.
    const bool markAlarms = cellNumber(mGrids.sprdP_Common.text(kRowAlarmMark, 1)) > 0;
    logic().open(markAlarms);
    for (int ch = 0; ch < mN; ++ch) {
        // The format is derived from FpLocate and the previous format before the scales are
        // written with it.
        mG.gChFormat[ch] = ChannelFormatOnLoad(chNumber(PChRow::FpLocate, ch), mG.gChFormat[ch]);
        lblCH_Unit[ch]->setText(UnitText(chNumber(PChRow::UnitMode, ch), chText(PChRow::UnitName, ch)));
        writeScales(ch, false);
    }
    picGraph->setTimeLabels(logic().timeLabels());
}

void frmVX_Mon_Line::tmrDispGraph_Timer()
{
    // The same guard as the bar views: the selected recorder answered and data arrived.
    if (!barGuard(mG))
        return;
    // The order matters: the error flags set by DispStatus and the pens and scales set by
    // DispChannelInfo feed the sample that AddTrendPoint draws.
    DispStatus();
    DispChannelInfo();
    AddTrendPoint();
}

void frmVX_Mon_Line::DispStatus()
{
    // Grid rows start at 1, so meter index 0 reads row 1.
    const int row = mG.gCurMeter + 1;
    if (mN == 12) {
        // Two rows of half-height panels, the value in the upper line.
        for (int i = 0; i < mN; ++i) {
            picCH[i]->setVisible(true);
            const QRect g = picCH[i]->geometry();
            picCH[i]->setGeometry(g.x(), twips(i < 6 ? 8760 : 9360), g.width(), twips(615));
            lblCH[i]->resize(lblCH[i]->width(), twips(375));
            lblCH_Unit[i]->move(lblCH_Unit[i]->x(), twips(600));
            lblCH_Val[i]->move(lblCH_Val[i]->x(), twips(120));
        }
    }
    strip->dispSysDateTime(mGrids.sprdMon.text(row, MonCol::DateTime));
    // The flags go into the state that outlives the window, where channelStates and AddTrendPoint
    // read them on the same tick.
    mState->mChError = channelErrors(statusWord(mGrids.sprdMon.text(row, MonCol::BoStatus1_6)),
                                     statusWord(mGrids.sprdMon.text(row, MonCol::BoStatus7_12)), mN == 12);
    strip->dispSysStatus(readStripInputs(mGrids.sprdMon, row, mG.gAlarmActive), StripRules { .zeroCapacityShowsZero = true });
}

void frmVX_Mon_Line::setPen(int ch, std::uint32_t colour)
{
    // The pen is kept so that channelStates can pass it to the logic.
    mBarColour[ch] = colour;
    shpRowScale_Bar[ch]->setFillColor(colourOf(colour));
}

void frmVX_Mon_Line::writeScales(int ch, bool drawUpward)
{
    const QString& format = mG.gChFormat[ch];
    lblRowScale_Max[ch]->setText(formatWithFormat(chNumber(PChRow::DispRangeMax, ch), format));
    lblRowScale_Min[ch]->setText(formatWithFormat(chNumber(PChRow::DispRangeMin, ch), format));
    QLabel* mid = lblRowScale_Mid[ch];
    const double boxHeight = kTrendSurfaceHeight;
    const double midHeight = kScaleLabelHeight;
    // The mid label's top is half the box height less a third of its own height, that is, H/2 - 85
    // twips.
    mid->move(mid->x(), int(std::lround((boxHeight / 2 - midHeight / 3) / vx::controls::kTwipsPerPixel)));
    // The mid value is the mean of the max and min as formatted, so it comes from the rounded
    // texts and not from the raw cells.
    mid->setText(formatWithFormat(
        (cellNumber(lblRowScale_Max[ch]->text()) + cellNumber(lblRowScale_Min[ch]->text())) / 2, format));
    if (drawUpward) {
        // The hidden labels size themselves to their text; the box shows the texts upward.
        auto widthOf = [](QLabel* l) { return double(l->fontMetrics().horizontalAdvance(l->text()) * vx::controls::kTwipsPerPixel); };
        // Each text gets an offset: max its own width, min the full box height, and mid halfway
        // between its own width and the height.
        picRowScale[ch]->showUpward(200, { { { lblRowScale_Max[ch]->text(), widthOf(lblRowScale_Max[ch]) },
                                             { lblRowScale_Min[ch]->text(), boxHeight },
                                             { mid->text(), (widthOf(mid) + boxHeight) / 2 } } });
    }
}

void frmVX_Mon_Line::DispChannelInfo()
{
    // The status grid's version for the current meter picks the panel colouring below.
    const double fw = cellNumber(mGrids.sprdStatus.text(mG.gCurMeter + 1, StatusCol::FwVersion));
    for (int ch = 0; ch < mN; ++ch) {
        mG.gChFormat[ch] = ChannelFormatOnRefresh(chNumber(PChRow::FpLocate, ch));
        const std::uint32_t pen = PenColour(chNumber(PChRow::Color, ch));
        const QString unit = UnitText(chNumber(PChRow::UnitMode, ch), chText(PChRow::UnitName, ch));
        if (mN != 12) {
            lblCH_Unit[ch]->setText(mG.gChTrendOn[ch] ? unit : QString::fromLatin1(kTraceOff));
            // From 1.5 on, the pen colour goes on the number label and the panel takes the button
            // face; below 1.5 the whole panel takes the pen colour and the number label lets it
            // show through.
            if (fw >= 1.5) {
                setBackReadable(picCH[ch], buttonFace());
                setBackReadable(lblCH[ch], colourOf(pen));
            } else {
                lblCH[ch]->setAutoFillBackground(false);
                setBackReadable(picCH[ch], colourOf(pen));
                setTextReadableOn(lblCH[ch], colourOf(pen)); // the panel shows through it
            }
            setPen(ch, pen);
        } else {
            // Only the final colour of the tick is set, so an unchanged label never repaints.
            setBackReadable(lblCH[ch], mG.gChTrendOn[ch] ? colourOf(pen) : buttonFace());
            setPen(ch, pen);
            // An off channel's marker is hidden and its unit text is left as it was.
            if (!mG.gChTrendOn[ch]) {
                shpRowScale_Bar[ch]->hide();
            } else {
                lblCH_Unit[ch]->setText(unit);
                shpRowScale_Bar[ch]->show();
            }
        }
        // Scales are written again on every tick; only the 12-channel member draws them upward
        // into the box.
        writeScales(ch, mN == 12);
    }
}

TrendChannels frmVX_Mon_Line::channelStates() const
{
    TrendChannels c {};
    for (int ch = 0; ch < mN; ++ch) {
        // Max and min are read back from the label texts, so the logic scales with the values
        // shown.
        c[ch].max = float(cellNumber(lblRowScale_Max[ch]->text()));
        c[ch].min = float(cellNumber(lblRowScale_Min[ch]->text()));
        c[ch].colour = mBarColour[ch];
        c[ch].error = mState->mChError[ch];
    }
    return c;
}

void frmVX_Mon_Line::AddTrendPoint()
{
    TrendTick tick;
    tick.backCode = statusWord(mGrids.sprdP_Common.text(kRowBackground, 1));
    tick.channels = channelStates();
    const int row = mG.gCurMeter + 1;
    for (int ch = 0; ch < mN; ++ch) {
        // An errored channel leaves its tick value unset and shows dashes only when InvalidText
        // gives some for its format; otherwise the label keeps its last text.
        if (tick.channels[ch].error) {
            if (const auto dashes = InvalidText(mG.gChFormat[ch]))
                lblCH_Val[ch]->setText(*dashes);
        } else {
            tick.value[ch] = cellNumber(mGrids.sprdMon.text(row, MonCol::pv(ch + 1)));
            lblCH_Val[ch]->setText(formatWithFormat(tick.value[ch], mG.gChFormat[ch]));
        }
    }
    // Wall-clock time of the sample as HH:mm:ss, passed to the logic with the tick.
    tick.clock = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    logic().addTrendPoint(tick, *mCanvas);
    // Everything the logic drew for this tick is shown in one repaint of the changed area.
    picGraph->flush();
}

void frmVX_Mon_Line::RedrawTrend()
{
    // The whole trend is drawn again from the logic's buffer with the current scales, pens and
    // error flags.
    logic().redrawTrend(channelStates(), *mCanvas);
    picGraph->flush();
}

void frmVX_Mon_Line::toggleChannel(int ch)
{
    // Out-of-range channels are ignored.
    if (ch < 0 || ch >= mN)
        return;
    if (mG.gChTrendOn[ch]) {
        mG.gChTrendOn[ch] = false;
        // The 12-channel member leaves the unit text as it is, and the next DispChannelInfo hides
        // the marker.
        if (mN != 12)
            lblCH_Unit[ch]->setText(QString::fromLatin1(kTraceOff));
    } else {
        mG.gChTrendOn[ch] = true;
        lblCH_Unit[ch]->setText(UnitText(chNumber(PChRow::UnitMode, ch), chText(PChRow::UnitName, ch)));
    }
    RedrawTrend();
}

bool frmVX_Mon_Line::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        // A toggle needs a left-button release inside the widget, so a press that is dragged off
        // before release does nothing; a matched click is consumed.
        if (me->button() == Qt::LeftButton && w && w->rect().contains(me->position().toPoint())) {
            for (int ch = 0; ch < mN; ++ch) {
                if (w == lblCH[ch] || w == picCH[ch] || w == lblCH_Unit[ch] || w == lblCH_Val[ch]) {
                    toggleChannel(ch);
                    return true;
                }
            }
        }
    }
    // Every other event goes on to the default filter.
    return QDialog::eventFilter(watched, event);
}

} // namespace vx::monitor
