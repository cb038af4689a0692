// Damaged data files (a sound header, damaged records) printed and listed as a user would:
// printed pages of the whole range and of a zoomed window, each with the preview bitmap
// written beside it and read back by the print bitmap reader, and the data list with its
// first page, search, page move and preview. Nothing may crash, hang or wake the
// sanitizers; the preview bitmap is the printed picture.
#include "platform/controls/MessageBox.h"
#include "platform/drawing/PainterSurface.h"
#include "platform/grid/Grid.h"
#include "viewer/app/DataListDlg.h"
#include "viewer/app/GraphPrinting.h"
#include "viewer/app/PreviewDlg.h"
#include "viewer/app/print/DibFile.h"

#include "../engine/DamagedRecords.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vx::viewer;

namespace {

const QSize kClient(400, 300);

struct Loaded {
    crafted::TempDir dir;
    mdlViewProcess g;
    MemoryScrollBars bars;

    bool open(const damaged::Damage& d, std::uint32_t seed)
    {
        vx::test::Mutator m(seed);
        crafted::write(dir / "damaged.vxg", damaged::damagedFile(m, d, false));
        if (!g.OpenDataFile((dir / "damaged.vxg").string()))
            return false;
        for (int c = 0; c < kChannelSlots; ++c) {
            graphtest::setScale(g, c, "100", "0");
            g.m_bChannelVisible[static_cast<std::size_t>(c)] = true;
            g.m_crChannel[static_cast<std::size_t>(c)] = 0x10C040;
        }
        g.m_pScrollBars = &bars;
        QImage screen(kClient, QImage::Format_RGB32);
        QPainter p(&screen);
        vx::drawing::PainterSurface s(p);
        g.DrawGraph(s, { 0, 0, kClient.width(), kClient.height() }); // the zoom stack
        return g.HasZoomStack();
    }
};

} // namespace

TEST(DamagedFiles, PrintedPagesAndTheirPreviewBitmap)
{
    std::uint32_t seed = 0xda0001;
    for (const damaged::Damage& d : damaged::kNamed) {
        Loaded f;
        ASSERT_TRUE(f.open(d, seed++)) << d.what;
        mdlViewProcess& g = f.g;
        const std::string preview = (f.dir / "Preview.bmp").string();
        // The whole range on one page, then a third of it as a zoom box would leave it.
        for (bool zoomed : { false, true }) {
            if (zoomed) {
                g.m_nActiveZoomMode = kZoomModeX;
                ZoomLevel& z = g.Level(0);
                z.dDispEnd = z.dDispStart + (z.dDataEnd - z.dDataStart) / 3;
            }
            const int pages = zoomed ? g.GetPrintPageCount() : 1;
            ASSERT_GE(pages, 1) << d.what;
            g.m_nPrintPageIndex = 0;
            std::vector<int> printed { 1, pages, pages + 1 };
            printed.erase(std::unique(printed.begin(), printed.end()), printed.end());
            for (int page : printed) {
                QImage sheet(550, 425, QImage::Format_RGB32);
                sheet.fill(Qt::white);
                int maxPage = 0;
                {
                    QPainter painter(&sheet);
                    maxPage = printGraphPage(painter, sheet.rect(), 2, g, kClient, page, QString::fromStdString(preview));
                }
                EXPECT_EQ(maxPage, pages) << d.what << " page " << page;
                const auto block = print::ReadDibFile(QString::fromStdString(preview));
                ASSERT_TRUE(block) << d.what << " page " << page;
                const QImage back = print::dibToImage(*block);
                mdlViewProcess::PrintJob job;
                job.currentPage = page;
                const QImage picture = renderPrintPicture(g, kClient, job);
                ASSERT_EQ(back.size(), kClient) << d.what;
                EXPECT_TRUE(back == picture) << d.what << " page " << page;
            }
        }
    }
}

TEST(DamagedFiles, DataListPagesSearchAndPreview)
{
    std::vector<vx::controls::MessageRequest> seen;
    vx::controls::ScopedMessageHandler answer([&seen](const vx::controls::MessageRequest& r) {
        seen.push_back(r);
        return QMessageBox::Ok;
    });
    std::uint32_t seed = 0xda1001;
    for (const damaged::Damage& d : damaged::kNamed) {
        Loaded f;
        ASSERT_TRUE(f.open(d, seed++)) << d.what;
        CDataListDlg dlg(f.g, nullptr, QString::fromStdString((f.dir / "PrintPreView.CFG").string()));
        dlg.OnTimer();
        ASSERT_TRUE(dlg.firstPageFilled()) << d.what;
        const vx::Grid& grid = dlg.grid();
        ASSERT_EQ(grid.rowCount(), static_cast<int>(f.g.RecordCount())) << d.what;
        for (int row = 1; row <= grid.rowCount(); ++row)
            for (int column = 0; column <= CDataListDlg::kColumns; ++column)
                EXPECT_FALSE(grid.text(row, column).isEmpty()) << d.what << " " << row << "/" << column;
        // The pickers hold the first record's time when it is a calendar time.
        seen.clear();
        dlg.OnBnClickedSearch();
        EXPECT_LE(seen.size(), 1u) << d.what;
        dlg.pageEdit()->setText(QStringLiteral("1"));
        dlg.OnBnClickedPageMove();
        EXPECT_EQ(grid.rowCount(), static_cast<int>(f.g.RecordCount())) << d.what;
        dlg.pageEdit()->setText(QStringLiteral("2"));
        seen.clear();
        dlg.OnBnClickedPageMove();
        ASSERT_EQ(seen.size(), 1u) << d.what;
        EXPECT_EQ(seen.back().text, QString::fromLatin1(kMsgPageTooLarge.data(), kMsgPageTooLarge.size()));
        dlg.OnBnClickedPrintPreview();
        ASSERT_NE(dlg.previewDlg(), nullptr);
        dlg.previewDlg()->hide();
    }
}
