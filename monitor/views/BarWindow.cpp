/*
 * Shows one bar-graph member as a modal window. The constructor builds one scale box with max, mid
 * and min labels per channel, plus a caption, value and unit labels and four hidden alarm markers,
 * all placed in twips from the BarMember. Every 500 ms the timer checks barGuard, runs
 * barRefreshChannels on the shared state, feeds the status strip from the same grid row and calls
 * apply. apply pushes the state into the controls.
 */
#include "monitor/views/BarWindow.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/views/ViewPictures.h"
#include "monitor/views/ViewWidgets.h"
#include "platform/controls/StretchedImage.h"
#include "platform/controls/Twips.h"

#include <QLabel>
#include <QToolButton>

namespace vx::monitor {

using vx::controls::placeTwips;

frmVX_Mon_Bar::frmVX_Mon_Bar(const BarMember& member, MainGrids& grids, Globals& g, QString programFolder,
                             QWidget* parent)
    : QDialog(parent), mMember(member), mGrids(grids), mG(g), mState(barInitialState(member))
{
    setWindowTitle(QStringLiteral("Single Monitoring - BAR GRAPH"));
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPointSize(9);
    setFont(windowFont);
    resize(vx::controls::twips(15240), vx::controls::twips(10095));
    setModal(true);

    // Close accepts the dialog.
    btnClose = makeCloseButton(this, QStringLiteral("Arial"));
    connect(btnClose, &QToolButton::clicked, this, &QDialog::accept);
    Label10 = makeBanner(this, QStringLiteral("BAR GRAPH"), QStringLiteral("Arial"), 3015, 615);
    // The strip shows as many lamps as the member defines.
    strip = std::make_unique<StatusStrip>(this, StatusStripLayout::bar(member.lamps), std::move(programFolder));

    const auto ticks = barTicks();
    const QString arial = QStringLiteral("Arial");
    const QString tahoma = QStringLiteral("Tahoma");
    for (int k = 0; k < member.n; ++k) {
        // The scale labels below are children of the box, so their twip positions (120, 3480,
        // 7320) are inside the box.
        auto* box = new ScaleBox(ticks, this);
        placeTwips(box, member.boxLeft(k), kBarBoxTop, member.boxWidth, kBarBoxHeight);
        picRowScale.push_back(box);

        auto* mx = makeLabel(box, QString(), arial, member.scalePoints, true, Qt::AlignRight | Qt::AlignTop);
        placeTwips(mx, member.maxLeft, 120, member.maxWidth, kBarLabelHeight);
        auto* mid = makeLabel(box, QString(), arial, member.scalePoints, true, Qt::AlignRight | Qt::AlignTop);
        placeTwips(mid, member.midLeft, 3480, member.midWidth(k), kBarLabelHeight);
        auto* mn = makeLabel(box, QString(), arial, member.scalePoints, true, Qt::AlignRight | Qt::AlignTop);
        placeTwips(mn, member.maxLeft, 7320, member.maxWidth, kBarLabelHeight);
        lblRowScale_Max.push_back(mx);
        lblRowScale_Mid.push_back(mid);
        lblRowScale_Min.push_back(mn);

        // Captions are zero-padded to two digits: k = 0 gives "[CH.01]".
        auto* cap = makeLabel(this, QStringLiteral("[CH.%1]").arg(k + 1, 2, 10, QLatin1Char('0')), arial,
                              member.captionPoints, true, Qt::AlignCenter);
        placeTwips(cap, member.boxLeft(k), 1440, member.boxWidth, 255);
        lblCH.push_back(cap);

        auto* val = makeLabel(this, QString(), tahoma, 12, true, Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(val, member.valueLeft(k), member.valueTop, member.valueWidth, 255);
        auto* unit = makeLabel(this, QString(), tahoma, 12, true, Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(unit, member.valueLeft(k), member.unitTop, member.valueWidth, 255);
        lblCH_Val.push_back(val);
        lblCH_Unit.push_back(unit);

        // Each channel gets four markers, hidden until a refresh makes them visible; apply sets
        // their geometry.
        std::array<vx::controls::StretchedImage*, 4> markers {};
        for (int a = 0; a < 4; ++a) {
            auto* m = new vx::controls::StretchedImage(this);
            m->setPicture(alarmMarkerPicture(a + 1));
            m->hide();
            markers[std::size_t(a)] = m;
        }
        imgALM.push_back(markers);
    }
    // Shows the initial state before the timer starts, so the window opens with its default texts.
    apply();

    tmrDispGraph.setInterval(500);
    connect(&tmrDispGraph, &QTimer::timeout, this, &frmVX_Mon_Bar::tmrDispGraph_Timer);
    tmrDispGraph.start();
}

frmVX_Mon_Bar::~frmVX_Mon_Bar() = default;

void frmVX_Mon_Bar::tmrDispGraph_Timer()
{
    // When the guard fails, the display keeps whatever the last refresh left.
    if (!barGuard(mG))
        return;
    const int row = mG.gCurMeter + 1;
    barRefreshChannels(mState, mMember, mGrids, mG);
    strip->dispSysDateTime(mGrids.sprdMon.text(row, MonCol::DateTime));
    strip->dispSysStatus(readStripInputs(mGrids.sprdMon, row, mG.gAlarmActive));
    apply();
    // Counts only the refreshes that passed the guard.
    ++mRefreshes;
}

void frmVX_Mon_Bar::apply()
{
    // Every setter below leaves an unchanged control alone, so only what changed repaints.
    for (int k = 0; k < mMember.n; ++k) {
        const BarChannel& c = mState.ch[std::size_t(k)];
        lblCH_Unit[std::size_t(k)]->setText(c.unit);
        lblRowScale_Max[std::size_t(k)]->setText(c.maxText);
        lblRowScale_Min[std::size_t(k)]->setText(c.minText);
        lblRowScale_Mid[std::size_t(k)]->setText(c.midText);
        QLabel* mid = lblRowScale_Mid[std::size_t(k)];
        // Only the mid label moves with midTop, inside the box; its x stays.
        mid->move(mid->x(), twipsToPixels(c.midTop));
        lblCH_Val[std::size_t(k)]->setText(c.valueText);
        picRowScale[std::size_t(k)]->setBar(viewColor(c.barColour), c.barTop, c.barHeight);
        // The scale labels have no back colour of their own: each text reads on what lies
        // behind its middle, the bar or the white box.
        const QRect bar = picRowScale[std::size_t(k)]->barRect();
        for (QLabel* l : {lblRowScale_Max[std::size_t(k)], mid, lblRowScale_Min[std::size_t(k)]}) {
            const int y = l->geometry().center().y();
            // An empty bar rect means every label reads on white.
            const bool onBar = !bar.isEmpty() && y >= bar.top() && y <= bar.bottom();
            setTextReadableOn(l, onBar ? viewColor(c.barColour) : viewColor(ViewBgr::White));
        }
        for (int a = 0; a < 4; ++a) {
            vx::controls::StretchedImage* m = imgALM[std::size_t(k)][std::size_t(a)];
            // markerTop is in window coordinates, while the marker's x comes from the member
            // layout for channel k.
            const QRect r(twipsToPixels(mMember.markerLeft(k)), twipsToPixels(c.markerTop[std::size_t(a)]),
                          vx::controls::twips(kBarMarkerSize), vx::controls::twips(kBarMarkerSize));
            // The geometry is set only when it differs, so unchanged markers are not moved.
            if (m->geometry() != r)
                m->setGeometry(r);
            m->setVisible(c.markerVisible[std::size_t(a)]);
        }
    }
}

} // namespace vx::monitor
