#include "monitor/link/engine/RecorderLink.h"

#include "monitor/link/engine/AlarmState.h"
#include "monitor/link/protocol/Comm.h"
#include "monitor/link/protocol/DecodeReply.h"
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/RecorderRules.h"
#include "monitor/link/protocol/MainGrids.h"
#include "platform/serial/SerialPort.h"
#include "platform/text/NumberText.h"

#include <QDir>

#include <algorithm>
#include <exception>
#include <utility>

namespace vx::monitor
{

namespace
{

const QString kUploading = QStringLiteral("Parameter Uploading(VX300==>PC) ...");
const QString kUploadComplete = QStringLiteral("Parameter Upload(VX300==>PC) Complete");
const QString kDownloading = QStringLiteral("Parameter Downloading(PC==>VX300) ...");
const QString kDownloadComplete = QStringLiteral("Parameter Download(PC==>VX300) Complete");
const QString kUploadLost = QStringLiteral("Device Lost. Upload Not Complete");
const QString kDownloadLost = QStringLiteral("Device Lost. Download Not Complete");
const QString kDeviceLost = QStringLiteral("Device Lost");

bool between(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// The codes of an upload or a download, whose progress the parameter editor shows.
bool isTransfer(int code)
{
    return between(code, CommMode::ParamUpload, 262) || code == CommMode::FormulaMem2
        || between(code, CommMode::ParamDownload, 567);
}

} // namespace

QString transferInProgressCaption(int code)
{
    return code == CommMode::ParamDownload ? kDownloading : kUploading;
}

RecorderLink::RecorderLink(
    SerialPort& port, MainGrids& grids, LinkHost& host, Globals& g, QString programFolder, QObject* parent)
    : QObject(parent)
    , mPort(port)
    , mGrids(grids)
    , mHost(host)
    , mG(g)
    , mFolder(std::move(programFolder))
{
    // The reply time-out is part of the protocol: a coarse timer may fire 5 % early (a
    // reply on its way is then lost) or let a late one in. Every link timer is precise.
    for (QTimer* t : { &mTmrTX, &mTmrRxTimeout, &mTmrBallSend, &mTmrBallRecv }) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&mTmrTX, &QTimer::timeout, this, &RecorderLink::onTransmitTick);
    connect(&mTmrRxTimeout, &QTimer::timeout, this, &RecorderLink::onReplyTimeout);
    connect(&mTmrBallSend, &QTimer::timeout, this, [this] { mHost.setSendLamp(false); });
    connect(&mTmrBallRecv, &QTimer::timeout, this, [this] { mHost.setRecvLamp(false); });
    connect(&mPort, &SerialPort::received, this, &RecorderLink::onReceive);
}

RecorderLink::~RecorderLink() = default;

void RecorderLink::setIntervals(const Intervals& iv)
{
    mIv = iv;
}

// ---------------------------------------------------------------------------------------
// Starting and stopping

void RecorderLink::startScan()
{
    mTmrTX.stop();
    mTmrRxTimeout.stop();
    Grid& st = mGrids.sprdStatus;
    if (st.rowCount() > 0)
        st.clearTexts(1, 2, st.rowCount(), st.columnCount());
    mGrids.sprdComm.setRowCount(0);

    // A recorder counts as answering only once it has answered this scan, and its monitor
    // row as measured only once a monitor block of this connection is in it.
    mG.gMeterCommOK.assign(mG.gMeterNo.size(), false);
    mG.gMeterMonRead.assign(mG.gMeterNo.size(), false);
    locateCurMeter();
    mRetryCount = 0;
    mPhase = LinkPhase::Scanning;
    mRxBuf.clear();

    // The scan replaces whatever was posted before Port Open.
    mG.gCommModeReq = CommMode::MeterScan;
    mG.gCommMode = CommMode::MeterScan;
    mG.gPollIdxNext = 0;
    mG.gPollIdx = 0;
    mG.gTrendIdx = 0;
    mTmrTX.start(mIv.txMs);
}

void RecorderLink::restartScan()
{
    if (mPort.isOpen()) {
        startScan();
        return;
    }
    // A link still running with the port closed has lost the port underneath and not yet
    // noticed; stopping its timers here would leave it resting silently while the window
    // still shows the port open, so the loss is reported now.
    const bool running = mTmrTX.isActive() || mTmrRxTimeout.isActive();
    mTmrTX.stop();
    mTmrRxTimeout.stop();
    mPhase = LinkPhase::Stopped;
    mG.gPollIdxNext = -1;
    mG.gCommModeReq = 0;
    locateCurMeter();
    if (running)
        portLost();
}

void RecorderLink::stop()
{
    mPhase = LinkPhase::Stopped;
    mTmrTX.stop();
    mTmrRxTimeout.stop();
    Grid& st = mGrids.sprdStatus;
    if (st.rowCount() > 0)
        st.clearTexts(1, 2, st.rowCount(), st.columnCount());
    mG.gPollIdxNext = -1;
    mG.gCommModeReq = 0;
}

void RecorderLink::portLost()
{
    // The transfer the editor waits for: one posted and not yet taken replaces the chain
    // that runs, as it would have at the next tick.
    const int transfer = mG.gCommModeReq != 0 ? mG.gCommModeReq : mG.gCommMode;
    // From here on the port is closed as by Port Close: whatever reads the status grid
    // (the parameter editor's Upload and Download among them) must find no recorder "OK".
    stop();
    if (isTransfer(transfer)) {
        // The transfer ends with the port; without a word the editor would go on showing
        // it under way.
        reportProgress(0, transfer < CommMode::ParamDownload ? kUploadLost : kDownloadLost);
    } else if (mSink) {
        // The editor covers the status bar that says so.
        mSink->setMessage(kDeviceLost);
    }
    if (mSink)
        mSink->portLost();
    // Nothing else tells the user why the port closed by itself.
    mHost.setStatusMessage(QStringLiteral("Port [%1] ==> Device Lost").arg(mPort.portName()));
    mHost.portClosedByLink();
    mHost.enableOffline(true);
}

void RecorderLink::rearm()
{
    mPort.clearInput();
    mTmrTX.start(mIv.txMs);
}

// ---------------------------------------------------------------------------------------
// Transmit tick

void RecorderLink::onTransmitTick()
{
    mTmrTX.stop();
    mPort.clearInput();
    mHost.setSendLamp(true);
    mTmrBallSend.start(mIv.lampMs);

    if (!mPort.isOpen()) {
        // Port Close stops this timer before closing, so the port went away underneath
        // the link (device removed, line error). Say so instead of resting silently while
        // the window still offers "&Port Close".
        portLost();
        return;
    }

    const NextRequest next = nextRequest(mPhase, mG, [this](int mode) {
        return buildRequest(mode, mG, mGrids, mWriteData).has_value();
    });
    mG.gPollIdxNext = -1;
    mG.gCommModeReq = next.posted;
    if (next.kind != NextRequest::Kind::Send) {
        if (next.kind == NextRequest::Kind::ScanEnd && scanEnd())
            rearm();
        return;
    }
    mPhase = next.phase;
    mG.gCommMode = next.mode;
    mG.gPollIdx = next.pollIdx;
    const std::optional<Request> req = buildRequest(mG.gCommMode, mG, mGrids, mWriteData);
    if (!req) {
        // The schedule only picks what can be built; should that ever fail, the link
        // tries again at the next tick rather than resting with the port open.
        rearm();
        return;
    }

    if (req->shape.clearsMonDataReady)
        mG.gMonDataReady = false;
    if (mG.gCommMode == mTriedMode && mG.gPollIdx == mTriedIdx) {
        ++mTries;
    } else {
        mTriedMode = mG.gCommMode;
        mTriedIdx = mG.gPollIdx;
        mTries = 1;
    }
    mTxBuf = req->frame;
    // Every frame is logged when it is really sent, the clock dialog's too: a frame that a
    // later one replaced before this tick never shows as sent.
    mdlComm::CommLog(QStringLiteral("SEND"), mTxBuf, mGrids.sprdComm);
    mExpectedLen = req->shape.replyLength;
    mExpect = ReplyExpectation::fromRequest(mTxBuf);
    mRxBuf.clear();

    mPort.setReceiveThreshold(mExpectedLen);
    mTmrRxTimeout.start(mIv.timeoutMs);
    mPort.clearInput();
    mPort.transmit(mTxBuf, mG.gRTS == QLatin1String("ON"));
    emit requestSent(mG.gCommMode, mG.gPollIdx, mTxBuf);
}

// ---------------------------------------------------------------------------------------
// Receive event

void RecorderLink::onReceive()
{
    if (!mTmrRxTimeout.isActive()) {
        // Nothing is in flight (a reply that came after its time-out, or noise): the next
        // request starts from an empty buffer anyway.
        mPort.clearInput();
        return;
    }
    // Everything received since the request went out is judged as a whole, and only the
    // reply ends the wait early: whether it is taken never depends on how its bytes were
    // split in time. Anything else (a frame still arriving, noise, a damaged or foreign
    // frame) waits for more bytes; the time-out then counts what came as a bad frame.
    mRxBuf += mPort.readAll();
    const ReplyResult parsed = mExpect ? parseReply(mRxBuf, *mExpect) : ReplyResult {};
    if (parsed.status != ReplyStatus::Frame) {
        mPort.setReceiveThreshold(1);
        return;
    }

    mHost.setRecvLamp(true);
    mTmrBallRecv.start(mIv.lampMs);
    mTmrRxTimeout.stop();

    const QByteArray received = std::exchange(mRxBuf, QByteArray());
    mdlComm::CommLog(QStringLiteral("RECV"), received, mGrids.sprdComm);

    const QByteArray reply = replyFrame(received, parsed);
    addCounter(CommStateCol::Ok);
    mRetryCount = 0;
    mTriedMode = 0; // whatever goes out next is its first try

    const int code = mG.gCommMode;
    try {
        if (mExpect->function == 3) {
            DecodeReply(code, reply, mGrids, mG);
            if (code == CommMode::MonitorBlock)
                markMonitorRowRead(mG.gPollIdx);
            const int row = mG.gPollIdx + 1;
            mGrids.sprdStatus.setText(row, StatusCol::Sts, QStringLiteral("OK"));
            mGrids.sprdStatus.setBackColor(row, StatusCol::Sts, kColorGreen);
            readStep(code);
        } else {
            writeStep(code);
        }
    } catch (const std::exception&) {
        // A step that cannot be completed leaves the chain where it stands; the request
        // is sent again rather than the link stopping.
    }
    if (mPort.isOpen())
        rearm();
    emit exchangeDone();
}

// ---------------------------------------------------------------------------------------
// Chains

void RecorderLink::readStep(int code)
{
    const int n = mG.gChCount;
    if (code == CommMode::MonitorParams) {
        mG.gCommMode = CommMode::MonitorBlock;
    } else if (code == CommMode::MonitorBlock) {
        const int next = nextAnswering(mG.gPollIdx);
        if (next >= 0)
            mG.gPollIdx = next;
        if (mG.gPollIdx == mG.gCurMeter)
            trackAlarms();
        mG.gMonDataReady = true;
        mG.gCommMode = CommMode::MonitorParams;
    } else if (code == CommMode::MeterScan) {
        scanStep(true);
    } else if (between(code, 901, 912)) {
        const int k = code - 900;
        if (k < n) {
            mG.gCommMode = code + 1;
            return;
        }
        nextDisplayDataRecorder();
    } else if (code == CommMode::ParamRead) {
        mG.gCommMode = 101;
    } else if (between(code, 101, 112)) {
        if (code - 100 < n) {
            mG.gCommMode = code + 1;
        } else {
            mG.gParamReadDone = true;
            mG.gCommMode = CommMode::MonitorParams;
        }
    } else if (code == CommMode::ParamUpload) {
        uploadProgress(code, kUploading);
        mG.gCommMode = 201;
    } else if (between(code, 201, 212)) {
        const double fw = selectedFirmware();
        if (code < uploadChannelEnd(fw)) {
            uploadProgress(code, kUploading);
            mG.gCommMode = code + 1;
        } else if (hasFormulas(fw)) {
            uploadProgress(code, kUploading);
            mG.gCommMode = CommMode::FormulaMem;
        } else {
            uploadComplete(code);
        }
    } else if (code == CommMode::FormulaMem) {
        uploadProgress(code, kUploading);
        mG.gCommMode = n > 6 ? CommMode::FormulaMem2 : 251;
    } else if (code == CommMode::FormulaMem2) {
        uploadProgress(code, kUploading);
        mG.gCommMode = 251;
    } else if (between(code, 251, 262)) {
        if (code - 250 < n) {
            uploadProgress(code, kUploading);
            mG.gCommMode = code + 1;
        } else {
            uploadComplete(code);
        }
    }
    // Any other code stays: the same request goes out again.
}

void RecorderLink::endDisplayDataRead()
{
    mG.gPollIdx = 0;
    mG.gParamMapRev = paramMapRevisionOf(mGrids.sprdStatus.text(mG.gCurMeter + 1, StatusCol::FwVersion));
    mG.gCommMode = CommMode::ParamRead;
    mPhase = LinkPhase::Running;
}

void RecorderLink::uploadComplete(int code)
{
    uploadProgress(code, kUploadComplete);
    if (mSink)
        mSink->startRefresh();
    mG.gCommMode = CommMode::MonitorParams;
}

void RecorderLink::writeStep(int code)
{
    const int n = mG.gChCount;
    auto chain = [&](int first, int next) {
        const int k = code - first + 1;
        if (k < n) {
            downloadProgress(code, kDownloading);
            mG.gCommMode = code + 1;
        } else {
            downloadProgress(code, next == CommMode::MonitorParams ? kDownloadComplete : kDownloading);
            mG.gCommMode = next;
        }
    };
    if (between(code, 501, 512)) {
        chain(501, 521);
    } else if (between(code, 521, 532)) {
        chain(521, 541);
    } else if (between(code, 541, 552)) {
        chain(541, 553);
    } else if (code == 553) {
        downloadProgress(code, kDownloading);
        mG.gCommMode = 554;
    } else if (code == 554) {
        if (hasFormulas(selectedFirmware())) {
            downloadProgress(code, kDownloading);
            mG.gCommMode = 555;
        } else {
            downloadProgress(code, kDownloadComplete);
            mG.gCommMode = CommMode::MonitorParams;
        }
    } else if (code == 555) {
        downloadProgress(code, kDownloading);
        mG.gCommMode = 556;
    } else if (between(code, 556, 567)) {
        chain(556, CommMode::MonitorParams);
    } else if (code == CommMode::ClockWrite) {
        mG.gCommMode = CommMode::ParamRead;
    }
}

int RecorderLink::uploadChannelEnd(double fw) const
{
    const int n = mG.gChCount;
    if (fw >= 2.11)
        return 200 + n;
    if (fw < 1.16)
        return 202;
    if (fw < 2.1)
        return n > 6 ? 212 : 202;
    // 2.1 to below 2.11
    if (n > 6)
        return 212;
    return n > 2 ? 206 : 202;
}

// ---------------------------------------------------------------------------------------
// Progress

void RecorderLink::reportProgress(int percent, const QString& text)
{
    if (!mSink)
        return; // the editor has closed: nothing to show it on
    mSink->setProgress(percent, QString::number(percent) + QLatin1Char('%'));
    mSink->setMessage(text);
}

void RecorderLink::reportNoAnswer()
{
    // The request goes out again and again; without a word the editor would show the
    // progress of the last reply, or nothing, for as long as the line stays silent. The
    // next reply's progress text replaces this one.
    if (!mSink || mTxBuf.isEmpty())
        return;
    mSink->setMessage(QStringLiteral("Meter [%1] does not answer. Try %2 ...")
                          .arg(int(std::uint8_t(mTxBuf.at(0))))
                          .arg(mTries + 1));
}

void RecorderLink::uploadProgress(int code, const QString& text)
{
    const int n = mG.gChCount;
    const double fw = selectedFirmware();
    int total;
    if (!hasFormulas(fw))
        total = 632;
    else if (fw < 2.11 && between(code, 202, 206) && n <= 6)
        total = (code == 202 && n == 2 && fw >= 2.1) ? 438 : 1010;
    else
        total = n <= 2 ? 438 : n <= 4 ? 724 : n <= 6 ? 1010 : 1946;

    const int memDone = n <= 2 ? 338 : n <= 4 ? 524 : n <= 6 ? 710 : 1268;
    int done = 0;
    if (code == 200)
        done = 74;
    else if (between(code, 201, 212))
        done = 74 + 93 * (code - 200);
    else if (code == 250)
        done = memDone;
    else if (code == 350)
        done = 1346;
    else if (between(code, 251, 262))
        done = 50 * (code - 250) + (n > 6 ? 1346 : memDone);
    reportProgress(int(roundHalfEven(double(done) / total * 100.0)), text);
}

void RecorderLink::downloadProgress(int code, const QString& text)
{
    const int n = mG.gChCount;
    const int total = hasFormulas(selectedFirmware()) ? 143 * n + 142 : 93 * n + 64;
    int done = 0;
    if (between(code, 501, 512))
        done = code - 500;
    else if (between(code, 521, 532))
        done = 9 * (code - 520) + n;
    else if (between(code, 541, 552))
        done = 83 * (code - 540) + 10 * n;
    else if (code == 553)
        done = 93 * n + 17;
    else if (code == 554)
        done = 93 * n + 64;
    else if (code == 555)
        done = 93 * n + 142;
    else if (between(code, 556, 567))
        done = 50 * (code - 555) + 93 * n + 142;
    reportProgress(int(roundHalfEven(double(done) / total * 100.0)), text);
}

// ---------------------------------------------------------------------------------------
// Failures

void RecorderLink::onReplyTimeout()
{
    mTmrRxTimeout.stop();
    if (!mRxBuf.isEmpty()) {
        // The reply's length arrived but no reply was in it (a damaged frame, another
        // recorder's, an echo, noise): a bad frame. It is counted and the request repeated.
        mdlComm::CommLog(QStringLiteral("RECV"), std::exchange(mRxBuf, QByteArray()), mGrids.sprdComm);
        if (failure())
            rearm();
        emit exchangeDone();
        return;
    }
    const int row = mG.gPollIdx + 1;
    mGrids.sprdStatus.setText(row, StatusCol::Sts, QStringLiteral("NG"));
    mGrids.sprdStatus.setBackColor(row, StatusCol::Sts, kColorBlack);
    mGrids.sprdMon.setText(row, MonCol::LinkState, QStringLiteral("NG"));
    addCounter(CommStateCol::TimeOver);
    if (isTransfer(mG.gCommMode))
        reportNoAnswer();
    if (countFailure())
        mTmrTX.start(mIv.txMs);
    emit exchangeDone();
}

bool RecorderLink::failure()
{
    addCounter(CommStateCol::CrcError);
    mdlComm::MarkLastLogRowFailed(mGrids.sprdComm);
    return countFailure();
}

bool RecorderLink::countFailure()
{
    ++mRetryCount;
    if (mRetryCount > 2)
        return thirdFailure();
    return true;
}

bool RecorderLink::thirdFailure()
{
    mRetryCount = 0;
    const int i = mG.gPollIdx;
    if (mG.gCommMode == CommMode::MeterScan) {
        if (validIndex(i)) {
            mHost.setStatusMessage(
                QStringLiteral("Meter [%1] ==> COMM. Error").arg(mG.gMeterNo[std::size_t(i)]));
            mG.gMeterCommOK[std::size_t(i)] = false;
        }
        return scanStep(false);
    }
    if (between(mG.gCommMode, 901, 912)) {
        // The silent recorder's remaining channels are given up, never the next one's
        // first channels: its read starts at channel 1 like every other. With no
        // answering recorder after this one the read ends here rather than starting over;
        // the silent recorder keeps its place in the cycle.
        nextDisplayDataRecorder();
        return true;
    }
    const int j = findMeterIdx(i + 1);
    mG.gPollIdxNext = j;
    if (j == -1) {
        const int first = findMeterIdx(0);
        if (first >= 0)
            mG.gPollIdx = first;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Meter scan

bool RecorderLink::scanStep(bool answered)
{
    const int i = mG.gPollIdx;
    if (answered && validIndex(i)) {
        if (mG.gCurMeterNo == 0)
            selectScanned(i);
        mG.gMeterCommOK[std::size_t(i)] = true;
    }
    // The scan steps through the list by itself rather than posting its next request, so
    // a request a window posts meanwhile is kept until the scan is over.
    const int next = nextMeterIdx();
    if (next != 0) {
        mG.gPollIdx = next;
        mG.gPollIdxNext = -1;
        mG.gCommMode = CommMode::MeterScan;
        return true;
    }
    return scanEnd();
}

bool RecorderLink::scanEnd()
{
    // The answer flags of this scan decide, not colours left in the status grid by an
    // earlier connection.
    const int first = findMeterIdx(0);
    mPhase = LinkPhase::Stopped;
    if (first < 0) {
        mTmrTX.stop();
        mTmrRxTimeout.stop();
        mPort.close();
        mHost.portClosedByLink();
        mG.gPollIdxNext = -1;
        mG.gCommModeReq = 0;
        mHost.enableOffline(true);
        return false;
    }
    // A selected recorder that did not answer this scan (chosen before Port Open, or one
    // that has fallen silent) would pin the link in its parameter read while the others
    // go unmonitored: the first recorder that answered takes its place.
    locateCurMeter();
    if (!selectedRecorderReady(mG))
        selectScanned(first);
    mHost.enableOffline(false);
    mHost.setStatusMessage(QString());
    mG.gPollIdx = first;
    mG.gPollIdxNext = -1;
    mG.gCommMode = CommMode::DisplayData + 1;
    mPhase = LinkPhase::DisplayData;
    return true;
}

void RecorderLink::selectScanned(int i)
{
    const int row = i + 1;
    mG.gCurMeter = i;
    mG.gCurMeterNo = mG.gMeterNo[std::size_t(i)];
    mHost.showSelectedMeter(QString::number(mG.gCurMeterNo));
    chCountFromModel(mGrids.sprdStatus.text(row, StatusCol::ModelCode));
    mG.gFwVer = leadingNumber(mGrids.sprdStatus.text(row, StatusCol::FwVersion));
    loadAlarmState();
}

void RecorderLink::nextDisplayDataRecorder()
{
    const int i = mG.gPollIdx;
    const int j = findMeterIdx(i + 1);
    if (j > i) {
        mG.gPollIdxNext = j;
        mG.gCommMode = CommMode::DisplayData + 1;
        return;
    }
    mG.gPollIdxNext = -1;
    endDisplayDataRead();
}

// ---------------------------------------------------------------------------------------
// Selection

void RecorderLink::selectRow(int row)
{
    const Grid& st = mGrids.sprdStatus;
    if (st.text(row, StatusCol::Sts) != QLatin1String("OK"))
        return;
    chCountFromModel(st.text(row, StatusCol::ModelCode));
    mG.gFwVer = leadingNumber(st.text(row, StatusCol::FwVersion));
    const QString meter = st.text(row, StatusCol::Meter);
    mHost.showSelectedMeter(meter);
    mG.gCurMeter = row - 1;
    mG.gCurMeterNo = roundToInt32(leadingNumber(meter));
    locateCurMeter();
    loadAlarmState();
    // The parameter read goes to the selected recorder whatever the poll index, and the
    // cycle resumes from there. During the scan and the display-data read the schedule
    // drops the post: their end reads the selected recorder's parameters anyway.
    mG.gCommModeReq = CommMode::ParamRead;
}

void RecorderLink::markMonitorRowRead(int i)
{
    if (!validIndex(i))
        return;
    if (mG.gMeterMonRead.size() < mG.gMeterNo.size())
        mG.gMeterMonRead.resize(mG.gMeterNo.size(), false);
    mG.gMeterMonRead[std::size_t(i)] = true;
}

void RecorderLink::locateCurMeter()
{
    for (std::size_t i = 0; i < mG.gMeterNo.size(); ++i) {
        if (mG.gMeterNo[i] == mG.gCurMeterNo) {
            mG.gCurMeter = std::int32_t(i);
            return;
        }
    }
}

void RecorderLink::chCountFromModel(const QString& modelText)
{
    if (const int n = channelCountOfModelText(modelText))
        mG.gChCount = n;
}

// ---------------------------------------------------------------------------------------
// Counters, alarms, helpers

void RecorderLink::countClear()
{
    Grid& cs = mGrids.sprdCommState;
    if (cs.rowCount() > 0)
        cs.clearTexts(1, 1, cs.rowCount(), cs.columnCount());
}

void RecorderLink::addCounter(int col)
{
    Grid& cs = mGrids.sprdCommState;
    const int row = mG.gPollIdx + 1;
    if (!cs.isValidCell(row, col) || row < 1)
        return;
    cs.setText(row, col, decimalText(wholeValue(cs.text(row, col)) + 1));
}

QString RecorderLink::alarmFilePath(std::int32_t meterNo) const
{
    return QDir(mFolder).filePath(alarmStateFileName(meterNo));
}

void RecorderLink::trackAlarms()
{
    vx::monitor::trackAlarms(
        mG, mGrids.sprdMon, mG.gCurMeter + 1, mGrids.sprdOldALM, alarmFilePath(mG.gCurMeterNo));
}

void RecorderLink::loadAlarmState()
{
    vx::monitor::loadAlarmState(mG, mGrids.sprdOldALM, alarmFilePath(mG.gCurMeterNo));
}

double RecorderLink::selectedFirmware() const
{
    return selectedFwVersion(mG, mGrids);
}

bool RecorderLink::validIndex(int i) const
{
    return meterIndexValid(mG, i);
}

int RecorderLink::findMeterIdx(int start) const
{
    return vx::monitor::findMeterIdx(mG, start);
}

int RecorderLink::nextAnswering(int i) const
{
    return nextAnsweringIdx(mG, i);
}

int RecorderLink::nextMeterIdx() const
{
    const int next = mG.gPollIdx + 1;
    return next > lastMeterIndex(mG) ? 0 : next;
}

} // namespace vx::monitor
