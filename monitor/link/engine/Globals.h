// The monitoring program's shared state. The windows, the recorder link, the recording
// timer and the views all meet here and in the main window's grids; everything runs on
// the one user-interface thread, so nothing is locked.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace vx::monitor {

inline constexpr int kMaxChannels = 12;
inline constexpr int kAlarmsPerChannel = 4;
inline constexpr int kTrendSamples = 86391;

struct Globals {
    // Meter list: enabled meter numbers in list order and whether each answered the scan.
    std::vector<std::int32_t> gMeterNo;
    std::vector<bool> gMeterCommOK;
    // Same index: the recorder's row of sprdMon holds a monitor block received since the
    // last Port Open. Until then the row holds nothing measured (zeros, or values of an
    // earlier connection), and the recording passes the recorder by.
    std::vector<bool> gMeterMonRead;
    std::int32_t gMeterLast = -1; // last index of gMeterNo (-1: empty list)

    // Selected recorder: index into gMeterNo and its meter number (0 = none yet).
    std::int32_t gCurMeter = 0;
    std::int32_t gCurMeterNo = 0;
    std::int32_t gChCount = 12; // channel count of the selected recorder
    double gFwVer = 0;          // firmware version of the selected recorder as a number
    double gParamMapRev = 0; // parameter-map revision 1.06, 1.07 or 1.08; 0 until the first display-data read ends

    // Link: request in flight, requested by a window, polled recorder.
    std::int32_t gCommMode = 0;
    std::int32_t gCommModeReq = 0; // 0 = none
    std::int32_t gPollIdx = 0;
    std::int32_t gPollIdxNext = -1; // -1 = none
    QByteArray gTxFrame;            // complete write request prepared by the clock dialog
    bool gParamReadDone = false;
    bool gMonDataReady = false;

    // Port settings (Comm.CFG).
    QString gPortName = QStringLiteral("COM1");
    QString gBaud = QStringLiteral("38400");
    QString gParity = QStringLiteral("N");
    QString gDataBits = QStringLiteral("8");
    QString gStopBits = QStringLiteral("1");
    QString gProtocol = QStringLiteral("Modbus RTU");
    QString gRTS;

    // Recording settings (CFG/SaveData.INI).
    QString gDSaveEnable;
    std::int32_t gDSaveIntv = 1;
    QString gDSaveUnit;
    QString gDSaveFolder;
    QString gDSaveFName;
    bool gDaySave = true;
    std::int32_t gDayHH = 0;
    std::int32_t gDayMM = 0;

    // Alarm states of the selected recorder, [channel 0-11][alarm 0-3].
    std::array<std::array<bool, kAlarmsPerChannel>, kMaxChannels> gAlarmNow {};
    std::array<std::array<bool, kAlarmsPerChannel>, kMaxChannels> gAlarmLogged {};
    std::array<std::array<float, kAlarmsPerChannel>, kMaxChannels> gAlarmValue {};
    bool gAlarmActive = false; // some alarm of the selected recorder is on

    // Trend views.
    std::int32_t gTrendIdx = 0;
    std::vector<float> gTrendBuf; // kMaxChannels x kTrendSamples, channel-major; sized by the first trend window
    std::array<bool, kMaxChannels> gChTrendOn {};
    std::array<QString, kMaxChannels> gChFormat {};

    // Parameter set being edited: channel count and version of the set, the image and
    // the formula records the download sends.
    std::int32_t gParamChCount = 12;
    QString gParamVersion;
    std::array<std::uint8_t, 4320> gParamImage {};
    std::array<std::array<std::uint8_t, 126>, kMaxChannels> gFormula {};
};

// The last index of the meter list (-1 for an empty list): gMeterLast, bounded by the size
// of gMeterNo so that no reader steps outside it.
int lastMeterIndex(const Globals& g);

// The program-wide instance. Tests reset it with resetGlobals().
Globals& globals();
void resetGlobals();

} // namespace vx::monitor
