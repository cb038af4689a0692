// The print preview: page placement and paging as numbers, then the window driven by mouse
// and keys with the real page renderer, and the set-up dialog.
#include "viewer/app/print/GraphPage.h"
#include "viewer/app/print/PrintPreview.h"

#include "tests/support/Modal.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <limits>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace vx::viewer::print {
namespace {

TEST(PreviewLayout, ScrollBarRoomAndTwoPagesSideBySide) {
    PreviewLayout one(1, 1, 1);
    const QSize client(800, 600);
    const QSize a = one.CalcPageDisplaySize(client, 16);
    EXPECT_EQ(a, QSize((800 - 16 - 8) / 2, 584)); // min = max: no room kept for the bar
    PreviewLayout many(1, 6, 1);
    const QSize b = many.CalcPageDisplaySize(client, 16);
    EXPECT_EQ(b, QSize((784 - 16 - 8) / 2, 584));
    EXPECT_EQ(many.columnStep(), (784 - 8) / 2);
    EXPECT_EQ(many.rowStep(), 0);

    const QSize page(1056, 816); // 11 x 8.5 in at 96 dpi
    many.PositionPage(0, page, client, 16);
    many.PositionPage(1, page, client, 16);
    EXPECT_EQ(many.pageRect(1).left() - many.pageRect(0).left(), many.columnStep());
    EXPECT_EQ(many.pageRect(1).top(), many.pageRect(0).top());
    // Halfway between the fitting size and full size.
    const Ratio fit = fitRatio(b, page);
    EXPECT_EQ(many.zoomOutRatio(0).num, (fit.num + fit.den) / 2);
    EXPECT_EQ(many.zoomOutRatio(0).den, fit.den);
}

TEST(PreviewLayout, ClicksZoomAndPagingSteps) {
    PreviewLayout l(1, 21, 3);
    const QSize client(800, 600), page(1056, 816);
    l.PositionPage(0, page, client, 16);
    l.PositionPage(1, page, client, 16);
    EXPECT_FALSE(l.click(QPoint(2, 2), client, 16)); // beside the pages
    EXPECT_EQ(l.zoomState(), PreviewLayout::ZoomedOut);
    const QPoint onSecond = l.pageRect(1).center();
    QPoint centre;
    ASSERT_TRUE(l.click(onSecond, client, 16, &centre));
    EXPECT_EQ(l.zoomState(), PreviewLayout::ZoomedIn);
    EXPECT_EQ(l.currentPage(), 4); // the clicked page
    EXPECT_EQ(l.pageRect(0).width(), 1056 * 15 / 10 + 4);
    EXPECT_NEAR(centre.x(), l.pageRect(0).left() + 1056 * 15 / 10 / 2, 6);
    ASSERT_TRUE(l.click(l.pageRect(0).center(), client, 16));
    EXPECT_EQ(l.zoomState(), PreviewLayout::ZoomedOut);

    // Scroll bar page areas move by a tenth of the range, rounded up; lines by one.
    l.setCurrentPage(5);
    l.scroll(PreviewLayout::PageDown);
    EXPECT_EQ(l.currentPage(), 7);
    l.scroll(PreviewLayout::PageUp);
    EXPECT_EQ(l.currentPage(), 5);
    l.scroll(PreviewLayout::LineDown);
    EXPECT_EQ(l.currentPage(), 6);
    l.scroll(PreviewLayout::ThumbTrack, 12);
    EXPECT_EQ(l.currentPage(), 6);
    l.scroll(PreviewLayout::Bottom);
    EXPECT_EQ(l.currentPage(), 21);
    l.scroll(PreviewLayout::LineDown);
    EXPECT_EQ(l.currentPage(), 21);
    l.scroll(PreviewLayout::Top);
    EXPECT_EQ(l.currentPage(), 1);
    EXPECT_EQ(l.pageScrollBar().max, 20); // the last pair starts at 20
}

struct Rig {
    PrintTexts texts;
    QImage graph {200, 100, QImage::Format_RGB32};
    std::vector<int> order;
    PreviewJob job() {
        graph.fill(Qt::cyan);
        PreviewJob j;
        j.minPage = 1;
        j.maxPage = 6;
        j.currentPage = 3;
        j.renderPage = [this](QPaintDevice& device, int page) {
            order.push_back(page);
            QPainter p(&device);
            CPage cpage(0, 0, device.width(), device.height(), &p, 1, 2);
            GraphPageTexts t;
            t.title = texts.title;
            t.tail = texts.tail;
            t.description = texts.description;
            t.titleOutline = texts.titleOutline;
            t.tailOutline = texts.tailOutline;
            t.descOutline = texts.descOutline;
            t.currentPage = page;
            t.maxPage = 6;
            t.printTime = QDateTime(QDate(2010, 3, 5), QTime(8, 4, 9));
            PrintGraphPage(cpage, t, graph);
        };
        return j;
    }
};

QString shot(const QString& name) {
    const QString dir = QDir::currentPath() + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name + ".png";
}

TEST(PrintPreview, PagesSetupAndKeys) {
    Rig rig;
    rig.texts.title = "Old title";
    CMultiPagePreviewView view(nullptr, rig.job(), rig.texts);
    view.resize(1000, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The first paint draws the two pages shown.
    ASSERT_TRUE(vx::test::runUntil([&] { return rig.order.size() >= 2; }, 10000));
    EXPECT_EQ(view.btnPrint->text(), "Print (&P)");
    EXPECT_EQ(view.btnSetup->text(), "Setup (&S)");
    EXPECT_EQ(rig.order[0], 3);
    EXPECT_EQ(rig.order[1], 4); // side by side, in page order
    EXPECT_TRUE(view.pageBar->isVisible());
    EXPECT_EQ(view.layout().pageRect(1).left() - view.layout().pageRect(0).left(), view.layout().columnStep());
    EXPECT_TRUE(view.grab().save(shot("print_preview_two_pages")));

    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(view.layout().currentPage(), 4);
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_EQ(view.layout().currentPage(), 3);

    // Click the first page: 150 %, then back.
    QTest::mouseClick(view.surface(), Qt::LeftButton, {}, view.layout().pageRect(0).center());
    EXPECT_EQ(view.layout().zoomState(), PreviewLayout::ZoomedIn);
    EXPECT_FALSE(view.pageBar->isVisible());
    QTest::qWait(30);
    EXPECT_TRUE(view.grab().save(shot("print_preview_zoomed")));
    QTest::mouseClick(view.surface(), Qt::LeftButton, {}, view.layout().pageRect(0).topLeft() + QPoint(5, 5));
    EXPECT_EQ(view.layout().zoomState(), PreviewLayout::ZoomedOut);

    // Setup: Cancel keeps the title, OK takes the new one and the pages are drawn again.
    bool cancelled = false;
    EXPECT_TRUE(vx::test::whileModal<CPreviewSetupDlg>([&] { view.OnPreviewSetup(); }, [&](CPreviewSetupDlg& dlg) {
        EXPECT_EQ(dlg.parentWidget(), &view);
        dlg.editTitle->setText("Ignored");
        QTest::keyClick(&dlg, Qt::Key_Escape); // neither confirms nor cancels
        EXPECT_TRUE(dlg.isVisible());
        dlg.btnCancel->click();
        cancelled = true;
    }));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(rig.texts.title, "Old title");
    const std::size_t before = rig.order.size();
    EXPECT_TRUE(vx::test::whileModal<CPreviewSetupDlg>([&] { view.OnPreviewSetup(); }, [&](CPreviewSetupDlg& dlg) {
        EXPECT_EQ(dlg.editTitle->text(), "Old title");
        dlg.editTitle->setText("Furnace 3");
        dlg.chkTitle->setChecked(true);
        dlg.editDesc[1]->setText("Second line");
        QTest::keyClick(&dlg, Qt::Key_Return); // Enter does not confirm either
        dlg.btnOK->click();
    }));
    EXPECT_EQ(rig.texts.title, "Furnace 3");
    EXPECT_TRUE(rig.texts.titleOutline);
    EXPECT_EQ(rig.texts.description[1], "Second line");
    // The pages are drawn again, with the new texts, at the next paint.
    EXPECT_TRUE(vx::test::runUntil([&] { return rig.order.size() > before; }, 10000));
    EXPECT_TRUE(view.grab().save(shot("print_preview_after_setup")));
}


// A printer may report a page of no size or of absurd inches: the preview opens, shows a
// page and pages through it, with every size converted to whole pixels held in range.
// (A page held at the far end of the range takes seconds to draw and is left out here.)
TEST(PrintPreview, PagesOfAbsurdSizesOpen) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const QSizeF inches : {QSizeF(nan, nan), QSizeF(-inf, 8.5), QSizeF(-1e30, -1e30), QSizeF(0, 0),
                                QSizeF(11.0, 8.5)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 in").arg(inches.width()).arg(inches.height()).toStdString());
        Rig rig;
        PreviewJob job = rig.job();
        job.pageInches = inches;
        CMultiPagePreviewView view(nullptr, job, rig.texts);
        view.resize(1000, 600);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(20);
        QTest::keyClick(&view, Qt::Key_PageDown);
        EXPECT_EQ(view.layout().currentPage(), 4);
        EXPECT_FALSE(view.grab().isNull());
    }
}

} // namespace
} // namespace vx::viewer::print
