/*
 * Builds the data bytes of each download write request from the parameter image and the formula
 * records, choosing by request code which channel block, common block or formula record to
 * serialise. A Regs accumulator appends registers high byte first as it reads words, 32-bit values
 * and name texts out of the image. Formula records are copied word by word with their two bytes
 * swapped. The result is checked against the request's register count, so a request whose shape
 * does not match its code gets no data.
 */
#include "monitor/parameters/codec/DownloadData.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/parameters/codec/ParamLists.h"

namespace vx::monitor::params {

namespace {

class Regs
{
public:
    explicit Regs(const ParamImage& image) : img(image.data()) {}

    void reg(std::uint16_t v)
    {
        out.append(char(v >> 8));
        out.append(char(v & 0xFF));
    }
    void word(int off) { reg(getWord(img + off)); }
    void dword(int off) // bytes 3, 2, 1, 0
    {
        const std::uint32_t v = getLong(img + off);
        reg(std::uint16_t(v >> 16));
        reg(std::uint16_t(v & 0xFFFF));
    }
    void name(int off, int chars) // character bytes only, two per register
    {
        // Each character sits in its own two-byte word of the image, and i steps by two so that
        // one register packs the first bytes of two neighbouring words. For 10 characters it reads
        // bytes off, off+2, ..., off+18 into five registers.
        for (int i = 0; i < chars; i += 2)
            reg(std::uint16_t((img[off + 2 * i] << 8) | img[off + 2 * i + 2]));
    }

    const std::uint8_t* img;
    QByteArray out;
};

// Copies formula text as registers with each image word's bytes reversed: p[0], p[1] go out as
// p[1], p[0].
void formulaWords(QByteArray& out, const std::uint8_t* p, int words)
{
    for (int i = 0; i < words; ++i) {
        out.append(char(p[2 * i + 1]));
        out.append(char(p[2 * i]));
    }
}

} // namespace

QByteArray downloadWriteData(const RequestShape& shape, const ParamImage& image, const FormulaRecords& formulas)
{
    const int mode = shape.mode;
    Regs r(image);
    namespace O = CommonOff;
    namespace H = ChannelOff;
    // Codes 501-512 each carry one register, the range code of channel 1-12.
    if (mode >= 501 && mode <= 512) {
        r.word(channelBlock(mode - 500) + H::RANGE_CODE);
    } else if (mode >= 521 && mode <= 532) {
        // Channel name (5 registers), unit name (3) and display switch (1): nine registers in all.
        const int b = channelBlock(mode - 520);
        r.name(b + H::CH_NAME, 10);
        r.name(b + H::UNIT_NAME, 6);
        r.word(b + H::DISP_ONOFF);
    } else if (mode >= 541 && mode <= 552) {
        // 83 registers in all: 11 words including the colour index, 10 two-register reals, and
        // four alarm blocks of 13 registers each (three reals, five words and one 32-bit value).
        const int k = mode - 540;
        const int b = channelBlock(k);
        for (int off : {H::SCALE_ONOFF, H::FP_LOCATE, H::UNIT_MODE, H::READ_MODE, H::READ_TIME})
            r.word(b + off);
        r.reg(std::uint16_t(colorIndexOfWord(getWord(r.img + b + H::COLOR)).value_or(0)));
        for (int off : {H::MATH_ONOFF, H::MATH_FTYPE, H::MATH_A_CH, H::MATH_B_SELECT, H::MATH_B_CH})
            r.word(b + off);
        for (int off : {H::MATH_B_CONST, H::USER_RANGE_MAX, H::USER_RANGE_MIN, H::SCALE_RANGE_MAX,
                        H::SCALE_RANGE_MIN, H::DISP_RANGE_MAX, H::DISP_RANGE_MIN, H::OFFSET_ERROR,
                        H::HIGHPOINT_ERROR, H::LOWPOINT_ERROR})
            r.dword(b + off);
        for (int a = 1; a <= 4; ++a) {
            const int ab = alarmBlock(k, a);
            r.dword(ab + H::AL_SV);
            r.dword(ab + H::AL_HYS);
            r.dword(ab + H::AL_RATE);
            for (int off : {H::AL_TYPE, H::AL_CCH, H::AL_TUNIT, H::AL_RCD, H::AL_RYO})
                r.word(ab + off);
            r.dword(ab + H::AL_RYT);
        }
    } else if (mode == 553) {
        for (int off : {O::RECORD_ONOFF, O::SCREEN_DISPLAY_MODE, O::RULER_ONOFF, O::TEXTBAR_ONOFF,
                        O::ALARM_MARK_ONOFF, O::SCROLL_SPEED_TIME, O::TEXTVIEW_WINDOW_NUMBER,
                        O::HISTVIEW_SCROLL_DIRECTION, O::HISTVIEW_READFROM, O::SAVE_PERIOD_TIME,
                        O::BLOCKOUT_RESUME_ONOFF, O::BEEP_ONOFF, O::SCREEN_SAVER_TIME,
                        O::RECORD_WITH_BUFFER, O::BACKGROUND_COLOR, O::DISPLAY_LANGUAGE, O::CH_SETUP_PWD})
            r.word(off);
    } else if (mode == 554) {
        // Walks both port blocks register by register, from the RS-232 station number up to the
        // last word of the RS-485 block.
        for (int off = O::RS232_MAC_NUMBER; off <= O::RS485_MAC_NUMBER + 12; off += 2)
            r.word(off);
        for (int d = 1; d <= 6; ++d) {
            const int db = digitalInputBlock(d);
            r.word(db + O::DI_LEVEL);
            r.word(db + O::DI_RCD);
            r.word(db + O::DI_RYO);
            r.dword(db + O::DI_RYT);
        }
        r.name(O::FILE_PREFIX, 6);
    } else if (mode == 555) {
        // M-area formulas of as many records as the request carries (13 registers each, at
        // most six so that a frame stays within 123 registers).
        const int areas = shape.count / kFormulaMemRegisters;
        if (areas < 1 || areas > kFormulaMemPerFrame || shape.count % kFormulaMemRegisters)
            return {};
        // Records are always taken from the first one on: a request of 26 registers sends the M
        // formulas of records 1 and 2.
        for (int m = 0; m < areas; ++m)
            formulaWords(r.out, formulas[std::size_t(m)].data() + kMemFormulaOffset, kMemFormulaChars / 2);
    } else if (mode >= 556 && mode <= 567) {
        // Code 556 is the first formula record and 567 the twelfth.
        formulaWords(r.out, formulas[std::size_t(mode - 556)].data(), kChannelFormulaChars / 2);
    } else {
        return {};
    }
    // Catches a request whose register count differs from what its code produces; for example, a
    // 501 request asking for two registers gets nothing.
    if (r.out.size() != 2 * shape.count)
        return {};
    return r.out;
}

QByteArray downloadWriteDataFromGlobals(const RequestShape& shape, const Globals& g)
{
    return downloadWriteData(shape, g.gParamImage, g.gFormula);
}

} // namespace vx::monitor::params
