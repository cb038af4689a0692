// The parameter image: the byte form of one parameter set, as parameter files store it and
// the download sends it. ParamImage is 4320 bytes (a 720-byte common part and twelve 300-byte
// channel blocks), FormulaRecord 126 bytes (a channel formula of 100 characters and an
// M-area formula of 26). Words and 32-bit values lie low byte first, reals as IEEE single
// precision in the same order; name texts hold one character per word (the character in the
// first byte), formula texts two characters per word (the first of a pair in the second byte).
// Bytes that no field names are reserved: never written by the encoder, never read by the
// decoder, kept byte for byte in files.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::monitor::params {

inline constexpr int kImageSize = 4320;
inline constexpr int kCommonSize = 720;
inline constexpr int kChannelBlockSize = 300;
inline constexpr int kFormulaRecordSize = 126;
inline constexpr int kFormulaRecords = 12;
inline constexpr int kChannelFormulaChars = 100;
inline constexpr int kMemFormulaChars = 26;
inline constexpr int kMemFormulaOffset = 100;

using ParamImage = std::array<std::uint8_t, kImageSize>;
using FormulaRecord = std::array<std::uint8_t, kFormulaRecordSize>;
using FormulaRecords = std::array<FormulaRecord, kFormulaRecords>;

// Offsets in ParamCommon.
namespace CommonOff {
inline constexpr int RECORD_ONOFF = 276;
inline constexpr int SCREEN_DISPLAY_MODE = 512;
inline constexpr int RULER_ONOFF = 514;
inline constexpr int TEXTBAR_ONOFF = 516;
inline constexpr int TEXTVIEW_WINDOW_NUMBER = 518;
inline constexpr int RECORD_WITH_BUFFER = 522;
inline constexpr int ALARM_MARK_ONOFF = 524;
inline constexpr int SCROLL_SPEED_TIME = 526;
inline constexpr int SAVE_PERIOD_TIME = 528;
inline constexpr int BLOCKOUT_RESUME_ONOFF = 530;
inline constexpr int BEEP_ONOFF = 532;
inline constexpr int SCREEN_SAVER_TIME = 534;
inline constexpr int HISTVIEW_READFROM = 536;
inline constexpr int HISTVIEW_SCROLL_DIRECTION = 538;
inline constexpr int RESERVE_RUN_YEAR = 540;   // .. RESERVE_RUN_SECOND 550
inline constexpr int RESERVE_RUN_ONOFF = 552;
inline constexpr int BACKGROUND_COLOR = 554;
inline constexpr int DISPLAY_LANGUAGE = 556;
inline constexpr int CH_SETUP_PWD = 558;
inline constexpr int RS232_MAC_NUMBER = 588;   // .. RS485_DELAY_TIME 614, one word each
inline constexpr int RS485_MAC_NUMBER = 602;
inline constexpr int DigitalInputs = 616;      // + 12d
inline constexpr int DigitalInputSize = 12;
inline constexpr int DI_LEVEL = 0;
inline constexpr int DI_RCD = 2;
inline constexpr int DI_RYO = 6;
inline constexpr int DI_RYT = 8;               // 32-bit
inline constexpr int FILE_PREFIX = 688;        // 6 characters
} // namespace CommonOff

// Offsets in a ChannelParamBlock.
namespace ChannelOff {
inline constexpr int DISP_ONOFF = 0;
inline constexpr int COLOR = 2;
inline constexpr int RANGE_CODE = 4;
inline constexpr int SCALE_ONOFF = 6;
inline constexpr int UNIT_MODE = 8;
inline constexpr int READ_MODE = 10;
inline constexpr int READ_TIME = 12;
inline constexpr int FP_LOCATE = 14;
inline constexpr int USER_RANGE_MAX = 16;
inline constexpr int USER_RANGE_MIN = 20;
inline constexpr int SCALE_RANGE_MAX = 24;
inline constexpr int SCALE_RANGE_MIN = 28;
inline constexpr int DISP_RANGE_MAX = 32;
inline constexpr int DISP_RANGE_MIN = 36;
inline constexpr int OFFSET_ERROR = 40;
inline constexpr int HIGHPOINT_ERROR = 44;
inline constexpr int LOWPOINT_ERROR = 48;
inline constexpr int MATH_B_CONST = 52;
inline constexpr int MATH_ONOFF = 56;
inline constexpr int MATH_FTYPE = 58;
inline constexpr int MATH_A_CH = 60;
inline constexpr int MATH_B_CH = 62;
inline constexpr int MATH_B_SELECT = 64;
inline constexpr int Alarms = 92;              // + 28a
inline constexpr int AlarmSize = 28;
inline constexpr int AL_TYPE = 0;
inline constexpr int AL_CCH = 2;
inline constexpr int AL_TUNIT = 4;
inline constexpr int AL_RCD = 6;
inline constexpr int AL_RYO = 10;
inline constexpr int AL_RYT = 12;              // 32-bit
inline constexpr int AL_SV = 16;               // real
inline constexpr int AL_HYS = 20;
inline constexpr int AL_RATE = 24;
inline constexpr int UNIT_NAME = 204;          // 6 characters
inline constexpr int CH_NAME = 216;            // 10 characters
} // namespace ChannelOff

constexpr int channelBlock(int channel) { return kCommonSize + kChannelBlockSize * (channel - 1); }
constexpr int alarmBlock(int channel, int alarm)
{
    return channelBlock(channel) + ChannelOff::Alarms + ChannelOff::AlarmSize * (alarm - 1);
}
constexpr int digitalInputBlock(int d) { return CommonOff::DigitalInputs + CommonOff::DigitalInputSize * (d - 1); }

// Field access at a byte offset of the image (or of any byte array).
std::uint16_t getWord(const std::uint8_t* p);
void putWord(std::uint8_t* p, std::uint16_t v);
std::uint32_t getLong(const std::uint8_t* p);
void putLong(std::uint8_t* p, std::uint32_t v);
float getReal(const std::uint8_t* p);
void putReal(std::uint8_t* p, float v);

// Texts of the recorder are code page 949 bytes. A cell shows them decoded; bytes that do not
// decode (and come back unchanged through the code page) are shown one per character as
// U+F780 + byte (0x80-0xFF), so that every byte comes back exactly when the cell is encoded.
// Trailing NULs are dropped.
QString textFromRecorderBytes(std::string_view bytes);
// The bytes of a cell text: U+F780..U+F7FF as their byte, every other character through code
// page 949 ('?' for a character that has no form there).
std::string recorderBytesFromText(const QString& text);

// Name text of `chars` characters at p (one per word), as recorderBytesFromText gives them.
void putNameText(std::uint8_t* p, int chars, const QString& text);
// The text of a name field (one byte per word), as textFromRecorderBytes shows it.
QString getNameText(const std::uint8_t* p, int chars);

// Formula text of `chars` characters (two per word, the first of a pair in the second byte).
void putFormulaText(std::uint8_t* p, int chars, const QString& text);
QString getFormulaText(const std::uint8_t* p, int chars);

// The text without its trailing NUL characters (texts from the recorder and from files are
// padded with NULs; the cells show them without).
QString withoutTrailingNuls(const QString& text);

} // namespace vx::monitor::params
