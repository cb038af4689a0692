// The recorder link: the polling engine of the monitoring program. One request is in
// flight at a time; a 50 ms one-shot transmit timer sends it, the reply (judged on all the
// bytes received since, from the expected reply length on) or a precise 1000 ms time-out
// ends it, and the handler of either moves its chain along and re-arms the transmit timer.
// What the tick then sends is decided in one place, the schedule (LinkSchedule.h), from the
// link's phase and the shared state. Everything runs on the event loop of the
// user-interface thread; nothing here ever blocks.
//
// The engine owns no widgets. What the main window shows of the link (status-bar panel,
// menus, lamps, the selected-meter label, the port captions) goes through LinkHost, and
// the parameter editor's progress controls through ProgressSink, which exists only
// while the editor is open.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "monitor/link/engine/LinkSchedule.h"
#include "monitor/link/protocol/ReplyParser.h"
#include "monitor/link/protocol/Requests.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace vx
{
class SerialPort;
class Grid;
} // namespace vx

namespace vx::monitor
{

struct Globals;
struct MainGrids;

// The parameter editor's progress controls: the status label `lblMsg`, the progress bar
// `GaugetteCtl1` and the one-shot refresh timer `tmrRefresh`.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    // `GaugetteCtl1`: value 0..100 and its text (the percentage followed by "%").
    virtual void setProgress(int percent, const QString& text) = 0;
    // `lblMsg` caption.
    virtual void setMessage(const QString& text) = 0;
    // Enable `tmrRefresh` (turns the raw parameter grids into the editor's texts).
    virtual void startRefresh() = 0;
    // The port went with the device underneath the open editor: the status grid no longer
    // holds a recorder that answers, and what the editor offers follows it.
    virtual void portLost() {}
};

// What the main window does for the link.
class LinkHost
{
public:
    virtual ~LinkHost() = default;
    // Status bar panel 4 ("Message"): the scan's error texts, cleared when a scan finds a
    // recorder.
    virtual void setStatusMessage(const QString& text) = 0;
    // Offline (true) / online (false) menu state.
    virtual void enableOffline(bool offline) = 0;
    // Send lamp `shpSend` (lit = red) and receive lamp `shpRecv` (lit = green); unlit =
    // black.
    virtual void setSendLamp(bool lit) = 0;
    virtual void setRecvLamp(bool lit) = 0;
    // The link has stopped with the port closed: the scan ended with no recorder
    // answering (the link closed the port), or the port was lost underneath the running
    // link. The port menu becomes "&Port Open" and button 3 "Port Open". The link calls
    // enableOffline(true) itself right after.
    virtual void portClosedByLink() = 0;
    // `lblMC_No`: the selected meter's number as decimal text.
    virtual void showSelectedMeter(const QString& text) = 0;
};

// The editor's message line while a transfer runs: "Parameter Uploading(VX300==>PC) ..."
// for CommMode::ParamUpload, "Parameter Downloading(PC==>VX300) ..." for ParamDownload.
QString transferInProgressCaption(int code);

class RecorderLink : public QObject
{
    Q_OBJECT
public:
    struct Intervals {
        int txMs = 50; // tmrTX: pause before each request
        int timeoutMs = 1000; // tmrRX_TOVR: reply time-out
        int lampMs = 100; // tmrBall_Send / tmrBall_Recv
    };

    // `programFolder` is where the alarm state files ALM.nnn live.
    RecorderLink(SerialPort& port, MainGrids& grids, LinkHost& host, Globals& g, QString programFolder,
        QObject* parent = nullptr);
    ~RecorderLink() override;

    void setIntervals(const Intervals& iv);
    const Intervals& intervals() const { return mIv; }
    // The reply time-out as it is armed, for whoever must check its kind and interval.
    const QTimer& replyTimeOut() const { return mTmrRxTimeout; }

    // The editor registers its controls while it is open and passes nullptr when it
    // closes; progress arriving without a sink is dropped.
    void setProgressSink(ProgressSink* sink) { mSink = sink; }
    ProgressSink* progressSink() const { return mSink; }

    // Port Open, after the window has opened the port and set its captions: empties the
    // status texts from column 2, clears the frame log, posts the meter scan from index 0
    // and arms the transmit timer.
    void startScan();
    // The meter list changed while the port is open (its grids already rebuilt): stops
    // whatever is in flight and scans the new list from the start. With a closed port it
    // only drops the pending request, and when the link was still running (the port was
    // lost underneath it) it reports the loss as the next transmit tick would. Either way
    // the selected index follows the selected meter number into the new list.
    void restartScan();
    // Port Close, before or after the window closes the port: stops both link timers,
    // empties the status texts from column 2, drops any pending request.
    void stop();

    // A click on the status grid (`sprdStatus_CellClick`): a row (1-based) reading "OK"
    // becomes the selected recorder and its parameter read is posted (during the meter scan
    // and the display-data read the schedule drops the post: their end reads the selected
    // recorder's parameters).
    void selectRow(int row);

    // "Count Clear": empties every link counter.
    void countClear();

    // Alarm tracking of the selected recorder (also callable by the window).
    void trackAlarms();
    void loadAlarmState();
    QString alarmFilePath(std::int32_t meterNo) const;

    // Link state, for the window and tests.
    bool transmitArmed() const { return mTmrTX.isActive(); }
    bool awaitingReply() const { return mTmrRxTimeout.isActive(); }
    int retryCount() const { return mRetryCount; }
    LinkPhase phase() const { return mPhase; }

    // The register data of the download writes (codes 501-567), built from the parameter
    // image by the parameter editor's encoder (see WriteDataBuilder). Without a builder,
    // or when it gives nothing, a download cannot go on: the link drops it and returns to
    // the monitoring cycle.
    void setWriteDataBuilder(WriteDataBuilder builder) { mWriteData = std::move(builder); }

signals:
    // A request has gone out (mode, index of the addressed recorder, the frame).
    void requestSent(int mode, int pollIdx, const QByteArray& frame);
    // After every reply or time-out has been handled (tests and diagnostics).
    void exchangeDone();

private slots:
    void onTransmitTick(); // tmrTX_Timer
    void onReceive(); // MSComm1_OnComm, receive event
    void onReplyTimeout(); // tmrRX_TOVR_Timer

private:
    void rearm();
    // The port closed underneath the running link: the link stops as at Port Close, a
    // transfer under way ends on the editor's message line with its progress at 0, and the
    // window hears of it (the status bar message, portClosedByLink, offline menus).
    void portLost();
    // The failure paths return false when the link has stopped (a scan that ended with no
    // recorder answering closes the port); otherwise the caller re-arms.
    bool failure(); // bad frame: counted as a CRC error, log row painted
    bool countFailure(); // one more failure in a row; the third moves on
    bool thirdFailure();
    bool scanStep(bool answered);
    bool scanEnd();
    void selectScanned(int i); // recorder i of the scan becomes the selected one
    void markMonitorRowRead(int i); // recorder i's monitor block is in its row
    void nextDisplayDataRecorder(); // channel 1 of the next answering recorder, or the read's end
    void readStep(int code);
    void endDisplayDataRead(); // gParamMapRev from the selected recorder, then the parameter read
    void writeStep(int code);
    void uploadProgress(int code, const QString& text);
    void downloadProgress(int code, const QString& text);
    void uploadComplete(int code);
    void reportProgress(int percent, const QString& text);
    void reportNoAnswer(); // a transfer's request timed out: the editor's message line says so
    int findMeterIdx(int start) const;
    int nextAnswering(int i) const;
    int nextMeterIdx() const;
    bool validIndex(int i) const;
    void locateCurMeter();
    double selectedFirmware() const;
    void addCounter(int col);
    void chCountFromModel(const QString& modelText);
    int uploadChannelEnd(double fw) const;

    SerialPort& mPort;
    MainGrids& mGrids;
    LinkHost& mHost;
    Globals& mG;
    QString mFolder;
    ProgressSink* mSink = nullptr;
    Intervals mIv;

    QTimer mTmrTX;
    QTimer mTmrRxTimeout;
    QTimer mTmrBallSend;
    QTimer mTmrBallRecv;

    WriteDataBuilder mWriteData;

    QByteArray mTxBuf; // the request in flight
    int mExpectedLen = 0; // receive threshold of the request in flight
    std::optional<ReplyExpectation> mExpect; // what answers the request in flight
    int mRetryCount = 0; // consecutive failures of the link
    // How often the request in flight (mode and recorder) has gone out since the last good
    // frame; mTriedMode 0 when the next request is a first try.
    int mTries = 0;
    int mTriedMode = 0;
    int mTriedIdx = -1;
    QByteArray mRxBuf; // received since the request in flight went out
    LinkPhase mPhase = LinkPhase::Stopped;
};

} // namespace vx::monitor
