/*
 * Builds and drives the digital view dialog for one TextMember. The constructor creates the close
 * button, the banner and the status strip. For each channel it adds a value panel whose children
 * are the name and unit bands, four alarm lamps, the two range labels and a bar, all placed in
 * twips from the member's layout. A 500 ms timer then refreshes mState through
 * textRefreshChannels, updates the strip from the same monitor row, and calls apply to push the
 * state into the controls. The controls only mirror mState.
 */
#include "monitor/views/TextWindow.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/views/ViewWidgets.h"
#include "platform/controls/Gauge.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/ShadowLabel.h"
#include "platform/controls/Twips.h"

#include <QLabel>
#include <QToolButton>

namespace vx::monitor {

using vx::controls::placeTwips;

namespace {

// The view's fonts are built here from a family and a point size, bold unless asked otherwise.
QFont viewFont(const QString& family, double points, bool bold = true)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

frmVX_Mon_Text::frmVX_Mon_Text(const TextMember& member, MainGrids& grids, Globals& g, QString programFolder,
                               QWidget* parent)
    : QDialog(parent), mMember(member), mGrids(grids), mG(g), mState(textInitialState(member))
{
    setWindowTitle(QStringLiteral("Single Monitoring - TEXT"));
    setFont(viewFont(QStringLiteral("Arial"), 9));
    resize(vx::controls::twips(15240), vx::controls::twips(10080));
    setModal(true);

    const QString arial = QStringLiteral("Arial");
    btnClose = makeCloseButton(this, QStringLiteral("Tahoma"));
    connect(btnClose, &QToolButton::clicked, this, &QDialog::accept);
    Label10 = makeBanner(this, QStringLiteral("TEXT VIEW"), QStringLiteral("Tahoma"), 3135, 495);
    // The strip gets the digital layout with as many lamps as the member has: 2, 4 or 6, and 6 for
    // the 12-channel member.
    strip = std::make_unique<StatusStrip>(this, StatusStripLayout::digital(member.lamps), std::move(programFolder));

    const QColor white = viewColor(ViewBgr::White);
    for (int i = 0; i < member.n; ++i) {
        const QColor design = viewColor(textDesignColour(i));
        // The panel carries the value text. The name, unit, lamps, range labels and bar are its
        // children, so their places are measured from the panel's corner, not from the window.
        auto* panel = new vx::controls::GradientLabel(QString(), this);
        panel->setFont(viewFont(arial, member.valuePoints));
        panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panel->setColors(white, white);
        panel->setTextColor(palette().color(QPalette::ButtonText));
        placeTwips(panel, member.panelLeft(i), member.panelTop(i), member.panelWidth, member.panelHeight);
        lblPV.push_back(panel);

        auto* name = new vx::controls::GradientLabel(QStringLiteral("CH%1").arg(i + 1, 2, 10, QLatin1Char('0')), panel);
        name->setFont(viewFont(arial, 12));
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setTextColor(Qt::black);
        // The name band fades from white to the channel colour and the unit band from that colour
        // to white, so the two meet in colour across the panel's top. apply later recolours only
        // these inner ends.
        name->setColors(white, design);
        placeTwips(name, 0, 0, member.nameWidth, 375);
        lblCH_Name.push_back(name);

        auto* unit = new vx::controls::GradientLabel(QString(), panel);
        unit->setFont(viewFont(arial, 12));
        unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        unit->setTextColor(Qt::black);
        unit->setColors(design, white);
        placeTwips(unit, member.unitLeft, 0, member.unitWidth, 375);
        lblUnit.push_back(unit);

        std::array<vx::controls::ShadowLabel*, 4> lamps {};
        for (int a = 0; a < 4; ++a) {
            auto* lamp = new vx::controls::ShadowLabel(QStringLiteral("A%1").arg(a + 1), panel);
            lamp->setFont(viewFont(arial, 9));
            lamp->setBackColor(viewColor(ViewBgr::Red));
            lamp->setTextColor(viewColor(ViewBgr::Blue));
            lamp->setShadowColor(viewColor(ViewBgr::Grey));
            placeTwips(lamp, 120, member.lampTops[std::size_t(a)], member.lampWidth, member.lampHeight);
            // Lamps start hidden; apply shows lamp a only while the state's flag a is set.
            lamp->hide();
            lamps[std::size_t(a)] = lamp;
        }
        lblALM.push_back(lamps);

        auto* low = new vx::controls::ShadowLabel(QString(), panel);
        low->setFont(viewFont(arial, 9));
        placeTwips(low, 15, member.rangeTop, member.rangeLWidth, member.rangeHeight);
        lblRangeL.push_back(low);
        auto* gauge = new vx::controls::Gauge(panel);
        // The bar's range is 0..100 because the state's gauge value is a percentage of the
        // displayed range.
        gauge->setRange(0, 100);
        gauge->setBackColor(white);
        placeTwips(gauge, member.gaugeLeft, member.gaugeTop, member.gaugeWidth, member.gaugeHeight);
        GaugetteCtl1.push_back(gauge);
        auto* high = new vx::controls::ShadowLabel(QString(), panel);
        high->setFont(viewFont(arial, 9));
        placeTwips(high, member.rangeHLeft, member.rangeTop, member.rangeHWidth, member.rangeHeight);
        lblRangeH.push_back(high);
    }
    // This first apply shows the initial state, with design colours and default texts, until the
    // first timer tick 500 ms later.
    apply();

    tmrDispGraph.setInterval(500);
    connect(&tmrDispGraph, &QTimer::timeout, this, &frmVX_Mon_Text::tmrDispGraph_Timer);
    tmrDispGraph.start();
}

frmVX_Mon_Text::~frmVX_Mon_Text() = default;

void frmVX_Mon_Text::tmrDispGraph_Timer()
{
    const int row = mG.gCurMeter + 1;
    // Channels are refreshed before apply so the controls show this tick's state. The strip
    // applies its own results inside its two calls.
    textRefreshChannels(mState, mMember, mGrids, mG);
    strip->dispSysDateTime(mGrids.sprdMon.text(row, MonCol::DateTime));
    strip->dispSysStatus(readStripInputs(mGrids.sprdMon, row, mG.gAlarmActive));
    apply();
    // The tick count is exposed through refreshCount().
    ++mRefreshes;
}

void frmVX_Mon_Text::apply()
{
    // Every setter leaves an unchanged control alone, so only what changed repaints.
    for (int i = 0; i < mMember.n; ++i) {
        const TextChannel& c = mState.ch[std::size_t(i)];
        const QColor colour = viewColor(c.colour);
        lblUnit[std::size_t(i)]->setText(c.unit);
        lblUnit[std::size_t(i)]->setLeftColor(colour);
        lblRangeH[std::size_t(i)]->setText(c.rangeH);
        lblRangeL[std::size_t(i)]->setText(c.rangeL);
        for (int a = 0; a < 4; ++a)
            lblALM[std::size_t(i)][std::size_t(a)]->setVisible(c.lamps[std::size_t(a)]);
        lblPV[std::size_t(i)]->setText(c.pv);
        GaugetteCtl1[std::size_t(i)]->setValue(c.gauge);
        // The bar fill, the unit band's left end and the name band's right end all take the pen
        // colour from the last refresh.
        GaugetteCtl1[std::size_t(i)]->setProgressColors(colour, colour);
        lblCH_Name[std::size_t(i)]->setRightColor(colour);
    }
}

} // namespace vx::monitor
