// "Parameter Setup" against the recorder simulator: Upload fills the grids (6 channels of
// firmware 2.11, 12 channels of firmware 1.16), Download after an edit changes the
// simulator's registers, and a second Upload shows the edit.
#include "monitor/parameters/editor/ParameterEditor.h"

#include "platform/controls/GradientLabel.h"
#include "platform/controls/MessageBox.h"
#include "tests/monitor/link/engine/NullHost.h"
#include "tests/monitor/link/engine/SimLinkRig.h"
#include "tests/platform/serial/SerialLine.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace vx;
using namespace vx::monitor;
using namespace vx::monitor::params;
namespace CR = CommonRow;
namespace HR = ChannelRow;
using vx::monitor::test::NullHost;
using vx::monitor::test::SimLinkRig;
using vx::test::runUntil;

namespace {

const QString kUploaded = QStringLiteral("Parameter Upload(VX300==>PC) Complete");
const QString kDownloaded = QStringLiteral("Parameter Download(PC==>VX300) Complete");

void upload(frmVX_Parameter& w)
{
    w.lblMsg->setText(QString());
    w.btnUpload->click();
    ASSERT_TRUE(runUntil([&] { return w.lblMsg->text() == kUploaded; }, 60000));
    ASSERT_TRUE(runUntil([&] { return !w.tmrRefresh.isActive(); }, 2000));
    QTest::qWait(20);
}

} // namespace

TEST(ParameterEditorSim, UploadEditDownloadUploadThroughTheWindow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        GTEST_SKIP() << "socat is not installed";
    vx::test::SimulatedLine line({QStringLiteral("1:6:2.11"), QStringLiteral("2:12:1.16")});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();
    int questions = 0;
    vx::controls::ScopedMessageHandler handler{[&](const vx::controls::MessageRequest&) {
        ++questions;
        return QMessageBox::Yes;
    }};

    NullHost host;
    SimLinkRig rig(host, {10, 500, 50});
    Globals& g = rig.g;
    rig.setMeters({1, 2});
    ASSERT_NO_FATAL_FAILURE(rig.open(line.pcDevice()));
    ASSERT_TRUE(runUntil([&] { return g.gParamReadDone; }, 60000));

    struct Recorder { int row; int n; double fw; };
    for (const Recorder rec : {Recorder{1, 6, 2.11}, Recorder{2, 12, 1.16}}) {
        SCOPED_TRACE(rec.n);
        ASSERT_NO_FATAL_FAILURE(rig.selectRow(rec.row, 60000));
        frmVX_Parameter w(g, rig.grids, &rig.link);
        w.show();
        ASSERT_TRUE(runUntil([&] { return !w.tmrRefresh.isActive(); }, 2000));
        ASSERT_TRUE(w.btnUpload->isEnabled());

        upload(w);
        auto& s = w.sheet();
        EXPECT_EQ(s.gParamChCount, rec.n);
        EXPECT_DOUBLE_EQ(s.gParamVersion, rec.fw);
        EXPECT_EQ(w.GaugetteCtl1->value(), 100);
        EXPECT_EQ(w.GaugetteCtl1->text(), "100%");
        EXPECT_EQ(s.sprdP_CH.columnCount(), rec.n + 2);
        EXPECT_EQ(s.channel(HR::CH_NAME, rec.n), QStringLiteral("CH%1").arg(rec.n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(s.channel(HR::RANGE_CODE, 3), "3");
        EXPECT_EQ(s.common(CR::FILE_PREFIX), QStringLiteral("VX%1").arg(rec.row, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(s.memFormula(rec.n), QStringLiteral("M%1=CH%1*2").arg(rec.n));
        EXPECT_EQ(s.sprdP.text(CR::RECORD_WITH_BUFFER, CommonCol::Label),
                  rec.n > 6 ? "DISPLAY GROUP" : "REC. WITH BUFFER");
        EXPECT_TRUE(w.grab().save(QStringLiteral(VX_BINARY_DIR "/screenshots/parameter-editor-sim-%1ch.png").arg(rec.n)));

        // An edit, as a page would make it, then Download.
        s.setChannel(HR::CH_NAME, 1, QStringLiteral("BOILER"));
        s.setChannel(HR::ALARM01_SV, rec.n, QStringLiteral("85.25"));
        s.setCommon(CR::SCREEN_SAVER_TIME, QStringLiteral("30"));
        s.setChFormula(rec.n, QStringLiteral("CH1-CH2"));
        w.lblMsg->setText(QString());
        w.btnDownload->click();
        EXPECT_EQ(questions, 0); // the set and the recorder have the same channel count
        ASSERT_TRUE(runUntil([&] { return w.lblMsg->text() == kDownloaded; }, 60000));
        EXPECT_EQ(w.GaugetteCtl1->text(), "100%");

        // The simulator now holds the edit: a second upload shows it.
        s.setChannel(HR::CH_NAME, 1, QStringLiteral("overwritten"));
        upload(w);
        EXPECT_EQ(s.channel(HR::CH_NAME, 1), "BOILER");
        EXPECT_EQ(s.channel(HR::ALARM01_SV, rec.n), "85.25");
        EXPECT_EQ(s.common(CR::SCREEN_SAVER_TIME), "30");
        EXPECT_EQ(s.chFormula(rec.n), "CH1-CH2");
        EXPECT_EQ(s.channel(HR::CH_NAME, 2), "CH02");
        w.btnClose->click();
        EXPECT_EQ(g.gCommModeReq, 11);
        ASSERT_TRUE(runUntil([&] { return g.gCommModeReq == 0; }, 5000));
    }
    rig.link.stop();
    rig.port.close();
}
