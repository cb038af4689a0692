/*
 * Turns the data area of a function-3 reply into grid text, with the request mode choosing the
 * decoder and the target grid. Every read goes through Registers, which keeps it inside the data
 * area, so a short or cut-off reply leaves the affected cells as they were. Per-meter decoders
 * write row gPollIdx + 1 of sprdMon or sprdStatus, while the parameter and formula decoders fill
 * the shared raw grids. Globals change only for the selected recorder: gChCount comes from the
 * model code and gFwVer from the scan reply.
 */
#include "monitor/link/protocol/DecodeReply.h"

#include "monitor/link/protocol/Comm.h"
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "platform/text/ByteText.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <array>
#include <optional>

namespace vx::monitor {

QString GetRegType(std::int32_t reg)
{
    // 30017-30042 hold two-register floats. An odd register starts one and the even register after
    // it is its second half, so 30017 is "FLOAT" and 30018 is "".
    if (reg >= 30001 && reg <= 30016)
        return QStringLiteral("U16");
    if (reg >= 30017 && reg <= 30042)
        return (reg % 2 != 0) ? QStringLiteral("FLOAT") : QString();
    if (reg == 30043 || reg == 30045)
        return QStringLiteral("U32");
    if (reg == 30047)
        return QStringLiteral("U16");
    return QString();
}

QString dateTimeText(int year, int month, int day, int hour, int minute, int second)
{
    return QString::fromStdString(
        vx::cFormat("%d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second));
}

namespace {

// The registers of a reply's data area; register i counts from 1.
class Registers {
public:
    // Byte 2 is the byte count, and the data area starts at byte 3.
    explicit Registers(const QByteArray& reply)
    {
        if (reply.size() >= 3) {
            data_ = reinterpret_cast<const std::uint8_t*>(reply.constData()) + 3;
            const int byteCount = static_cast<std::uint8_t>(reply[2]);
            // The data area ends at the byte count or before the CRC, whichever comes first.
            size_ = std::max(0, std::min<int>(byteCount, static_cast<int>(reply.size()) - 5));
        }
    }

    // Register i takes bytes 2(i-1) and 2(i-1)+1. The whole run must end inside size_; for example
    // has(2, 2) needs size_ >= 6.
    bool has(int i, int registers) const { return i >= 1 && 2 * (i - 1 + registers) <= size_; }

    std::optional<unsigned> u16(int i) const
    {
        if (!has(i, 1))
            return std::nullopt;
        // Registers arrive high byte first: 0x01 0x2C reads as 300.
        return (unsigned(at(i, 0)) << 8) | at(i, 1);
    }

    std::optional<std::int32_t> u32(int i) const
    {
        if (!has(i, 2))
            return std::nullopt;
        // On the line the high byte of the first register comes first, so the four bytes are
        // reversed into the least-significant-first order that BytesToLong expects.
        const std::array<std::uint8_t, 4> le = {at(i, 3), at(i, 2), at(i, 1), at(i, 0)};
        return mdlComm::BytesToLong(le);
    }

    std::optional<float> single(int i) const
    {
        if (!has(i, 2))
            return std::nullopt;
        const std::array<std::uint8_t, 4> le = {at(i, 3), at(i, 2), at(i, 1), at(i, 0)};
        return mdlComm::BytesToSingle(le);
    }

    // The bytes of a text field that lie inside the data area, high byte of each register first.
    QString text(int i, int bytes) const
    {
        const int from = 2 * (i - 1);
        // A text field that runs past the data area keeps only the bytes inside it. A field that
        // starts past the end gives an empty text.
        const int take = std::clamp(size_ - from, 0, bytes);
        if (take == 0)
            return QString();
        return vx::textFromBytes(reinterpret_cast<const char*>(data_) + from,
                                 static_cast<std::size_t>(take));
    }

    std::optional<QString> version(int i) const
    {
        if (!has(i, 1))
            return std::nullopt;
        return vx::versionText(at(i, 0), at(i, 1));
    }

private:
    std::uint8_t at(int i, int byte) const { return data_[2 * (i - 1) + byte]; }

    const std::uint8_t* data_ = nullptr;
    int size_ = 0;
};

void putU16(vx::Grid& grid, int row, int col, const Registers& r, int i)
{
    if (const auto v = r.u16(i))
        grid.setText(row, col, vx::decimalText(*v));
}

void putU32(vx::Grid& grid, int row, int col, const Registers& r, int i)
{
    if (const auto v = r.u32(i))
        grid.setText(row, col, vx::decimalText(*v));
}

void putFloat(vx::Grid& grid, int row, int col, const Registers& r, int i)
{
    if (const auto v = r.single(i))
        grid.setText(row, col, vx::realText(*v));
}

void setChCountFromModel(unsigned modelTimesTen, Globals& g)
{
    // Integer division drops the last digit, so 1234 looks up model 123. A result of 0 leaves
    // gChCount as it was.
    if (const int n = channelCountOfModel(static_cast<int>(modelTimesTen / 10)))
        g.gChCount = n;
}

void decodeMonitorBlock(const Registers& r, int row, bool selected, MainGrids& grids, Globals& g)
{
    vx::Grid& mon = grids.sprdMon;
    std::array<unsigned, 6> dt {};
    // The date-time cell is written only when all six registers 3-8 are present. If any is
    // missing, the old text stays.
    bool dtComplete = true;
    // GetRegType skips the second half of each two-register value. The floats at 17, 19 … 41
    // therefore land in columns Pv01 + 0 … Pv01 + 12, and 43 and 45 are read as 32-bit values.
    for (int i = 1; i <= 47; ++i) {
        const QString type = GetRegType(30000 + i);
        if (type.isEmpty())
            continue;
        if (i == 1) {
            if (const auto v = r.u16(i)) {
                mon.setText(row, MonCol::ModelCode, vx::decimalText(*v));
                if (selected)
                    setChCountFromModel(*v, g);
            }
        } else if (i == 2) {
            if (const auto v = r.version(i))
                mon.setText(row, MonCol::FwVer, *v);
        } else if (i >= 3 && i <= 8) {
            const auto v = r.u16(i);
            if (v)
                dt[static_cast<std::size_t>(i - 3)] = *v;
            else
                dtComplete = false;
            if (i == 8 && dtComplete)
                mon.setText(row, MonCol::DateTime,
                            dateTimeText(int(dt[0]), int(dt[1]), int(dt[2]), int(dt[3]),
                                         int(dt[4]), int(dt[5])));
        } else if (i >= 9 && i <= 16) {
            putU16(mon, row, MonCol::RecordStatus + (i - 9), r, i);
        } else if (i >= 17 && i <= 41) {
            putFloat(mon, row, MonCol::Pv01 + (i - 17) / 2, r, i);
        } else if (i == 43) {
            putU32(mon, row, MonCol::SdcTotalSpace, r, i);
        } else if (i == 45) {
            putU32(mon, row, MonCol::SdcUsedSpace, r, i);
        } else if (i == 47) {
            putU16(mon, row, MonCol::IntMemoryUsed, r, i);
        }
    }
}

void decodeCommon(const Registers& r, int statusRow, MainGrids& grids)
{
    vx::Grid& grid = grids.sprdP_Common;
    // The firmware text of this meter's status row decides, through commonRegisterCount, whether
    // the FILE_PREFIX text at register 75 is present.
    const double fw = vx::leadingNumber(grids.sprdStatus.text(statusRow, StatusCol::FwVersion));
    const int count = commonRegisterCount(fw);
    for (int i = 1; i <= 44; ++i)
        putU16(grid, i, 1, r, i);
    // Registers 45-74 are six digital-input groups of five registers. Fields 0-2 are 16-bit, field
    // 3 starts a 32-bit value, and field 4 is its second half and is skipped. Subtracting the
    // group number packs the four fields into consecutive rows: 45 goes to row 45, 50 to row 49,
    // and 73 to row 68.
    for (int i = 45; i <= 74; ++i) {
        const int field = (i - 45) % 5;
        const int row = i - (i - 45) / 5;
        if (field <= 2)
            putU16(grid, row, 1, r, i);
        else if (field == 3)
            putU32(grid, row, 1, r, i);
    }
    // Three registers, 75-77, give the 6-byte FILE_PREFIX text in row 69.
    if (count == 77)
        grid.setText(69, 1, r.text(75, 6));
}

void decodeChannel(const Registers& r, int k, MainGrids& grids, const Globals& g)
{
    vx::Grid& grid = grids.sprdP_CH;
    // The name is 10 bytes from register 1 (registers 1-5). The unit is 6 bytes from register 6.
    grid.setText(1, k, r.text(1, 10));
    grid.setText(2, k, r.text(6, 6));
    // Registers 9-18 go to rows 3-12.
    for (int i = 9; i <= 18; ++i)
        putU16(grid, i - 6, k, r, i);
    // Below firmware 1.5, registers 19 and 20 are two 16-bit values in rows 13 and 14. From 1.5 on
    // they form one float in row 13, and row 14 is not written.
    if (g.gFwVer < 1.5) {
        putU16(grid, 13, k, r, 19);
        putU16(grid, 14, k, r, 20);
    } else {
        putFloat(grid, 13, k, r, 19);
    }
    putU16(grid, 15, k, r, 21);
    // The floats at 22, 24 … 40 go to rows 16-25.
    for (int i = 22; i <= 41; i += 2)
        putFloat(grid, (i - 22) / 2 + 16, k, r, i);
    // There are four alarm blocks of 13 registers from register 42, each filling 9 rows from row
    // 26. Alarm 2 starts at register 55 and row 35, and alarm 4 ends with the 32-bit value at
    // 92-93 in row 61.
    for (int a = 1; a <= 4; ++a) {
        const int b = 42 + 13 * (a - 1);
        const int row = 26 + 9 * (a - 1);
        putFloat(grid, row + 0, k, r, b + 0);
        putFloat(grid, row + 1, k, r, b + 2);
        putFloat(grid, row + 2, k, r, b + 4);
        for (int j = 0; j < 5; ++j)
            putU16(grid, row + 3 + j, k, r, b + 6 + j);
        putU32(grid, row + 8, k, r, b + 11);
    }
}

void decodeDisplayData(const Registers& r, int row, int k, MainGrids& grids)
{
    vx::Grid& mon = grids.sprdMon;
    mon.setText(row, MonCol::chName(k), r.text(1, 10));
    mon.setText(row, MonCol::unitName(k), r.text(6, 6));
    putU16(mon, row, MonCol::fpLocate(k), r, 12);
    putU16(mon, row, MonCol::unitMode(k), r, 13);
    putFloat(mon, row, MonCol::dispMax(k), r, 32);
    putFloat(mon, row, MonCol::dispMin(k), r, 34);
}

// Six M-areas of 13 registers each; every area's text is all of its 26 bytes.
void decodeFormulaMem(const Registers& r, int firstRow, MainGrids& grids)
{
    // Area m starts at register 1 + 13m, so the sixth area starts at register 66.
    for (int m = 0; m < 6; ++m)
        grids.sprdFormual_Mem.setText(firstRow + m, 1, r.text(1 + 13 * m, 26));
}

} // namespace

void DecodeReply(std::int32_t mode, const QByteArray& reply, MainGrids& grids, Globals& g)
{
    const Registers r(reply);
    // gPollIdx of -1 gives row 0, which makes rowOk false.
    const int row = g.gPollIdx + 1; // rows below 1 are header rows: never written
    const bool rowOk = row >= 1;
    const bool selected = g.gPollIdx == g.gCurMeter;

    if (rowOk)
        grids.sprdMon.setText(row, MonCol::LinkState, QStringLiteral("OK"));

    // The mode 11 reply only updates the shared common grid, and only for the selected recorder.
    if (mode == 11) {
        if (selected) {
            putU16(grids.sprdP_Common, 14, 1, r, 1);
            putU16(grids.sprdP_Common, 15, 1, r, 2);
        }
    } else if (mode == 12) {
        if (rowOk)
            decodeMonitorBlock(r, row, selected, grids, g);
    } else if (mode == 99) {
        if (!rowOk)
            return;
        if (const auto v = r.u16(1)) {
            grids.sprdStatus.setText(row, StatusCol::ModelCode, vx::decimalText(*v));
            if (selected)
                setChCountFromModel(*v, g);
        }
        if (const auto v = r.version(2)) {
            grids.sprdStatus.setText(row, StatusCol::FwVersion, *v);
            if (selected)
                g.gFwVer = vx::leadingNumber(*v);
        }
    } else if (mode == 100 || mode == 200) {
        // Common and channel parameters go to the raw parameter grids, not to a meter row, so
        // rowOk is not checked here.
        decodeCommon(r, row, grids);
    } else if ((mode >= 101 && mode <= 112) || (mode >= 201 && mode <= 212)) {
        // Upload and download modes share columns: 105 and 205 both fill channel 5's column.
        decodeChannel(r, mode % 100, grids, g);
    } else if (mode >= 901 && mode <= 912) {
        if (rowOk)
            decodeDisplayData(r, row, mode - 900, grids);
    } else if (mode == 250) {
        // Mode 250 fills formula rows 1-6 and mode 350 fills rows 7-12.
        decodeFormulaMem(r, 1, grids);
    } else if (mode == 350) {
        decodeFormulaMem(r, 7, grids);
    } else if (mode >= 251 && mode <= 262) {
        // Modes 251-262 fill rows 1-12, each with 100 bytes (50 registers) of formula text.
        grids.sprdFormual_CH.setText(mode - 250, 1, r.text(1, 100));
    }
}

} // namespace vx::monitor
