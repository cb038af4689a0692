/*
 * Maps each communication mode code to the function, target recorder and register range it asks
 * for, and turns that shape into a complete Modbus frame. buildRequest reads the selected
 * recorder's firmware version from sprdStatus and gets the shape. It takes the address from the
 * poll list or the selected meter, then passes gTxFrame through, builds a read frame, or asks the
 * caller's WriteDataBuilder for a write's register data. It only reads Globals and the grids.
 */
#include "monitor/link/protocol/Requests.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/link/protocol/ModbusRtu.h"
#include "platform/text/NumberText.h"

#include <algorithm>

namespace vx::monitor {

// Counts below 1 still give one area and counts above six give six: 12 channels give 6, 4 give 4,
// 0 gives 1.
int formulaMemAreas(int chCount)
{
    return std::clamp(chCount, 1, kFormulaMemPerFrame);
}

namespace {

// The reply length follows from the count: 47 registers give 2 x 47 + 5 = 99 bytes.
RequestShape read(int mode, Target target, int first, int count, bool clears)
{
    RequestShape s;
    s.mode = mode;
    s.target = target;
    s.function = 3;
    s.firstRegister = first;
    s.count = count;
    s.replyLength = 2 * count + 5;
    s.clearsMonDataReady = clears;
    return s;
}

// Every write goes to the selected recorder and expects the fixed 8-byte echo; clearsMonDataReady
// stays false.
RequestShape write(int mode, int first, int count)
{
    RequestShape s;
    s.mode = mode;
    s.target = Target::Selected;
    s.function = 16;
    s.firstRegister = first;
    s.count = count;
    s.replyLength = 8;
    return s;
}

} // namespace

std::optional<RequestShape> requestShape(int mode, double fwVersion, int chCount)
{
    const Target polled = Target::Polled;
    const Target selected = Target::Selected;
    if (mode == 11)
        return read(mode, polled, 40014, 2, false);
    if (mode == 12)
        return read(mode, polled, 30001, 47, false);
    if (mode == 99)
        return read(mode, polled, 30001, 2, true);
    // Each of 901-912 reads 35 registers from 40001 + 100 x k: mode 905 starts at 40501.
    if (mode >= 901 && mode <= 912)
        return read(mode, polled, 40001 + 100 * (mode - 900), 35, true);
    if (mode == 100 || mode == 200)
        return read(mode, selected, 40001, commonRegisterCount(fwVersion), true);
    if (mode >= 101 && mode <= 112)
        return read(mode, selected, 40001 + 100 * (mode - 100), 93, true);
    if (mode >= 201 && mode <= 212)
        return read(mode, selected, 40001 + 100 * (mode - 200), 93, true);
    // The M-areas of at most six channels in one frame keep a read within 125 registers
    // and its count fields true to the data; the areas of channels 7-12 come with 350.
    if (mode == 250)
        return read(mode, selected, 47001, kFormulaMemRegisters * formulaMemAreas(chCount), true);
    // 47079 is 47001 + 6 x 13, the first register after the six areas that mode 250 can carry at
    // most.
    if (mode == 350)
        return read(mode, selected, 47079, kFormulaMemRegisters * kFormulaMemPerFrame, true);
    if (mode >= 251 && mode <= 262)
        return read(mode, selected, 50101 + 100 * (mode - 251), 50, true);
    if (mode >= 501 && mode <= 512)
        return write(mode, 40010 + 100 * (mode - 500), 1);
    if (mode >= 521 && mode <= 532)
        return write(mode, 40001 + 100 * (mode - 520), 9);
    if (mode >= 541 && mode <= 552)
        return write(mode, 40011 + 100 * (mode - 540), 83);
    if (mode == 553)
        return write(mode, 40001, 17);
    if (mode == 554)
        return write(mode, 40031, 47);
    if (mode == 555)
        return write(mode, 47001, kFormulaMemRegisters * formulaMemAreas(chCount));
    if (mode >= 556 && mode <= 567)
        return write(mode, 50101 + 100 * (mode - 556), 50);
    // Register and count stay 0 here; buildRequest fills them from gTxFrame.
    if (mode == 601) {
        RequestShape s = write(mode, 0, 0);
        s.rawFrame = true;
        return s;
    }
    return std::nullopt;
}

QByteArray buildReadFrame(std::uint8_t address, int firstRegister, int count)
{
    // A rejected count or register yields an empty frame, which buildRequest turns into nullopt.
    if (count < 1 || count > kMaxReadRegisters || firstRegister < 0 || firstRegister > 0xFFFF)
        return {};
    QByteArray f(8, '\0');
    f[0] = static_cast<char>(address);
    f[1] = 3;
    f[2] = static_cast<char>((firstRegister >> 8) & 0xFF);
    f[3] = static_cast<char>(firstRegister & 0xFF);
    f[4] = static_cast<char>((count >> 8) & 0xFF);
    f[5] = static_cast<char>(count & 0xFF);
    return mdlModbusRTU::AppendCRC(f);
}

QByteArray buildWriteFrame(std::uint8_t address, int firstRegister, const QByteArray& data)
{
    const auto count = static_cast<int>(data.size() / 2);
    // The count is the size halved and rounded down, so an odd size needs its own test: 5 bytes
    // would give count 2.
    if (count < 1 || count > kMaxWriteRegisters || data.size() % 2 != 0 || firstRegister < 0
        || firstRegister > 0xFFFF)
        return {};
    // 9 + 2N bytes: seven header bytes, the data, then two CRC bytes; 83 registers give 175.
    QByteArray f(9 + 2 * count, '\0');
    f[0] = static_cast<char>(address);
    f[1] = 16;
    f[2] = static_cast<char>((firstRegister >> 8) & 0xFF);
    f[3] = static_cast<char>(firstRegister & 0xFF);
    f[4] = static_cast<char>((count >> 8) & 0xFF);
    f[5] = static_cast<char>(count & 0xFF);
    f[6] = static_cast<char>((2 * count) & 0xFF);
    std::copy_n(data.constData(), 2 * count, f.data() + 7);
    return mdlModbusRTU::AppendCRC(f);
}

double selectedFwVersion(const Globals& g, const MainGrids& grids)
{
    return vx::leadingNumber(grids.sprdStatus.text(g.gCurMeter + 1, StatusCol::FwVersion));
}

std::optional<Request> buildRequest(int mode, const Globals& g, const MainGrids& grids,
                                    const WriteDataBuilder& writeData)
{
    // The version is the selected recorder's even for polled modes; of all the modes only 100 and
    // 200 depend on it.
    const auto shape = requestShape(mode, selectedFwVersion(g, grids), g.gChCount);
    if (!shape)
        return std::nullopt;
    Request r;
    r.shape = *shape;
    if (shape->target == Target::Polled) {
        if (g.gPollIdx < 0 || g.gPollIdx > lastMeterIndex(g))
            return std::nullopt;
        r.address = static_cast<std::uint8_t>(g.gMeterNo[static_cast<std::size_t>(g.gPollIdx)]);
    } else {
        r.address = static_cast<std::uint8_t>(g.gCurMeterNo);
    }

    if (shape->rawFrame) {
        // The clock dialog's frame as it stands: a function-16 write with its CRC.
        const QByteArray& f = g.gTxFrame;
        // It goes to the selected recorder only: an address of another meter, or 0 (which
        // every recorder on the line executes), is no clock write of ours.
        if (f.size() < 9 || static_cast<std::uint8_t>(f[1]) != 16 || !mdlModbusRTU::CheckCRC(f)
            || g.gCurMeterNo < 1 || static_cast<std::uint8_t>(f[0]) != g.gCurMeterNo)
            return std::nullopt;
        r.frame = f;
        r.address = static_cast<std::uint8_t>(f[0]);
        // Taken from the frame itself, so the shape describes what is actually sent rather than
        // the 0 and 0 that requestShape set.
        r.shape.firstRegister = (static_cast<std::uint8_t>(f[2]) << 8) | static_cast<std::uint8_t>(f[3]);
        r.shape.count = (static_cast<std::uint8_t>(f[4]) << 8) | static_cast<std::uint8_t>(f[5]);
        return r;
    }
    if (shape->function == 3) {
        r.frame = buildReadFrame(r.address, shape->firstRegister, shape->count);
        // A read frame is empty only when the shape's count or register is out of range, and that
        // becomes nullopt here.
        return r.frame.isEmpty() ? std::nullopt : std::optional<Request>(r);
    }
    if (!writeData)
        return std::nullopt;
    const QByteArray data = writeData(*shape, g);
    // The builder's data must match the shape exactly, for example 2 x 83 = 166 bytes for modes
    // 541-552; any other size, empty included, ends the request.
    if (data.size() != 2 * shape->count)
        return std::nullopt;
    r.frame = buildWriteFrame(r.address, shape->firstRegister, data);
    return r.frame.isEmpty() ? std::nullopt : std::optional<Request>(r);
}

} // namespace vx::monitor
