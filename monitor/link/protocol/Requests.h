// The request side of every communication mode: which recorder, which function, which
// registers, and the length of the reply to wait for. The polling engine asks for the
// request of (mode, poll index), sends it, and feeds what comes back to the reply parser.
#pragma once

#include "monitor/link/protocol/RecorderRules.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::monitor {

struct Globals;
struct MainGrids;

// Communication mode codes.
namespace CommMode {
inline constexpr int MonitorParams = 11;  // 40014-40015 of every answering recorder
inline constexpr int MonitorBlock = 12;   // 30001-30047
inline constexpr int MeterScan = 99;      // 30001-30002
inline constexpr int ParamRead = 100;     // 100 common, 101-112 channels
inline constexpr int ParamUpload = 200;   // 200 common, 201-212 channels
inline constexpr int FormulaMem = 250;    // M-areas 1-6 from 47001
inline constexpr int FormulaMem2 = 350;   // M-areas 7-12 from 47079
inline constexpr int FormulaChannel = 251; // 251-262: channel k's formula from 50101 + 100(k-1)
inline constexpr int ParamDownload = 501; // 501-567
inline constexpr int ClockWrite = 601;
inline constexpr int DisplayData = 900;   // 901-912
} // namespace CommMode

// Registers per M-area formula and the most M-areas one frame carries (6 x 13 = 78).
inline constexpr int kFormulaMemRegisters = 13;
inline constexpr int kFormulaMemPerFrame = 6;

enum class Target {
    Polled,   // gMeterNo[gPollIdx]
    Selected, // gCurMeterNo; the engine sets gPollIdx = gCurMeter
};

// What a mode asks for, before any data is filled in.
struct RequestShape {
    int mode = 0;
    Target target = Target::Polled;
    int function = 3;         // 3 read, 16 write
    int firstRegister = 0;    // literal register number (30001 is sent as 0x7531)
    int count = 0;            // registers
    int replyLength = 0;      // bytes: 2N + 5 for a read, 8 for a write
    bool clearsMonDataReady = false;
    bool rawFrame = false;    // 601: gTxFrame is sent as it stands
};

// What a mode asks for, given the selected recorder's firmware version (its status-grid
// text as a number) and channel count. nullopt for a code that is not a request.
std::optional<RequestShape> requestShape(int mode, double selectedFwVersion, int chCount);

// Number of M-areas that the first formula read and the first formula write carry.
int formulaMemAreas(int chCount);

// Modbus limits of one frame.
inline constexpr int kMaxReadRegisters = 125;
inline constexpr int kMaxWriteRegisters = 123;

// A read request: address, 3, first register, count, CRC. Empty when the count is
// outside 1..125.
QByteArray buildReadFrame(std::uint8_t address, int firstRegister, int count);

// A write request: address, 16, first register, count, byte count, data, CRC. The data
// holds 2 x count bytes, each register high byte first. Empty when the data is empty, odd
// or more than 123 registers.
QByteArray buildWriteFrame(std::uint8_t address, int firstRegister, const QByteArray& data);

struct Request {
    RequestShape shape;
    std::uint8_t address = 0;
    QByteArray frame;         // complete, CRC included
};

// The register data of a download write (modes 501-567), built from the parameter image
// by the parameter editor's encoder: 2 x shape.count bytes, high byte first per register.
// Empty means "cannot build": no request.
using WriteDataBuilder = std::function<QByteArray(const RequestShape& shape, const Globals& g)>;

// The complete request for a mode. The address comes from gMeterNo[gPollIdx] (polled codes)
// or gCurMeterNo (selected codes); the firmware version from column 4 of the selected
// recorder's sprdStatus row. For 601 the frame is gTxFrame unchanged. nullopt when the mode
// is no request, the polled index is outside the meter list, gTxFrame is not a complete
// write frame to the selected meter, or a write's data cannot be built. Changes nothing: the engine sets gPollIdx and
// clears gMonDataReady as RequestShape says.
std::optional<Request> buildRequest(int mode, const Globals& g, const MainGrids& grids,
                                    const WriteDataBuilder& writeData = {});

// The selected recorder's firmware version: the leading number of sprdStatus column 4 in
// row gCurMeter + 1 (0 when unreadable).
double selectedFwVersion(const Globals& g, const MainGrids& grids);

} // namespace vx::monitor
