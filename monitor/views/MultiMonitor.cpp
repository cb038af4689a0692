/*
 * Builds the two overview dialogs on a shared base. The base places the Close button and the grid
 * view in twips, runs a 500-ms timer that calls the derived window's refresh, and keeps the grid's
 * margins when the window is resized. Each derived constructor binds its own grid to the view,
 * sets the font and row heights, loads the overview layout and starts the timer last, so the
 * layout is in place before any tick. The show functions run a new window modally over the main
 * window.
 */
#include "monitor/views/MultiMonitor.h"

#include "monitor/link/window/MainWindow.h"
#include "platform/controls/Twips.h"
#include "platform/grid/GridView.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QResizeEvent>

namespace vx::monitor {

using vx::controls::kTwipsPerPixel;
using vx::controls::placeTwips;
using vx::controls::twips;

namespace {

constexpr int kRefreshMs = 500;

// The PV overview's large bold figures; the first family found is used.
QFont pvFont()
{
    QFont f(QStringLiteral("MS Sans Serif"), 18);
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setBold(true);
    return f;
}

} // namespace

OverviewWindow::OverviewWindow(const MainGrids& main, const QString& caption, QWidget* parent)
    : QDialog(parent)
    , mMain(main)
{
    setWindowTitle(caption);
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(twips(kOverviewClientWidth), twips(kOverviewClientHeight));

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    placeTwips(btnClose, 120, 120, 1695, 375);
    btnClose->setAutoDefault(false);
    // Close accepts the dialog, which ends the exec() of the show functions.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    sprdMon = new vx::GridView(this);
    sprdMon->setObjectName(QStringLiteral("sprdMon"));
    sprdMon->setSelectionMode(QAbstractItemView::NoSelection);
    sprdMon->setFocusPolicy(Qt::NoFocus);
    placeTwips(sprdMon, kOverviewGridLeft, kOverviewGridTop, kOverviewGridWidth, kOverviewGridHeight);

    tmrRefresh.setInterval(kRefreshMs);
    // refresh() is virtual, so each tick runs the derived window's overview refresh; the count of
    // changed cells it returns is dropped here.
    connect(&tmrRefresh, &QTimer::timeout, this, [this] { refresh(); });
}

OverviewWindow::~OverviewWindow() = default;

void OverviewWindow::setGridFont(const QFont& font)
{
    sprdMon->setFont(font);
    // Rows as high as the font needs, in the grid's points.
    const int pixels = QFontMetrics(font).height() + 6;
    const double points = pixels * 72.0 / sprdMon->logicalDpiY();
    grid.setDefaultRowHeight(points);
    // Each header level gets the same height as the data rows.
    for (int level = 0; level < grid.headerRowCount(); ++level)
        grid.setRowHeight(vx::Grid::headerRow(level), points);
}

void OverviewWindow::startRefresh() { tmrRefresh.start(); }

void OverviewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Leaving a minimized window alone keeps the grid at its last size until the window is shown
    // again.
    if (isMinimized())
        return;
    // Pixels are turned into twips, the margins are taken off, and the result is turned back into
    // pixels: at the design width of 15,240 twips the right margin is 105, so the grid is 15,015
    // twips wide.
    const QSize size = overviewGridSizeTwips(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
    sprdMon->resize(twips(size.width()), twips(size.height()));
}

frmVX_Mon_Multi::frmVX_Mon_Multi(const MainGrids& main, QWidget* parent)
    : OverviewWindow(main, QStringLiteral("Multi Monitoring"), parent)
    , mOverview(grid)
{
    setObjectName(QStringLiteral("frmVX_Mon_Multi"));
    // The grid is bound to the view first, so the font and row heights below land on the grid that
    // the view shows.
    sprdMon->setGrid(&grid);
    setGridFont(sprdMon->font());
    // The black cells and hidden columns are decided from the recorders listed at this moment.
    mOverview.load(mMain);
    startRefresh();
}

frmVX_Mon_MultiPV::frmVX_Mon_MultiPV(const MainGrids& main, QWidget* parent)
    : OverviewWindow(main, QStringLiteral("Multi Monitoring - PV"), parent)
    , mOverview(grid)
{
    setObjectName(QStringLiteral("frmVX_Mon_MultiPV"));
    sprdMon->setGrid(&grid);
    // Column widths count characters of the window's ordinary font, so that at design size
    // the grid shows the meter, the link mark and six values in its large figures.
    sprdMon->setCharUnitFont(font());
    setGridFont(pvFont());
    // The PV load takes no main grids: its black cells and shown columns are worked out again on
    // every refresh.
    mOverview.load();
    startRefresh();
}

void showMonMulti(frmVX_Main& main)
{
    // A new window on the stack each time; exec blocks until it closes, and the window is
    // destroyed on return.
    frmVX_Mon_Multi window(main.grids(), &main);
    window.exec();
}

void showMonMultiPV(frmVX_Main& main)
{
    frmVX_Mon_MultiPV window(main.grids(), &main);
    window.exec();
}

} // namespace vx::monitor
