/*
 * Converts recorder parameters between three forms: the raw grids an upload fills, the editor's
 * text sheets, and the binary parameter image with its formula records. convertUpload lays the
 * sheets out for the uploaded model and firmware, then replaces raw codes with list words.
 * sheetsToImage writes sheet texts into image bytes through the Encoder, leaving bytes in place
 * wherever a text does not parse or matches no list entry. imageToSheets lays out rows and labels
 * for the set's channel count and version, then fills the cells from the image. In both
 * directions, channel count and version steer which list is used, which rows are hidden, and how
 * the junction fields are split.
 */
#include "monitor/parameters/codec/ParamCodec.h"

#include "monitor/parameters/codec/ParamLists.h"
#include "platform/grid/Grid.h"
#include "platform/text/ByteText.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <limits>

namespace vx::monitor::params {

namespace CR = CommonRow;
namespace HR = ChannelRow;

// ---------------------------------------------------------------------------------------
// Shared

QString realFieldText(float value)
{
    // Returns the shortest text that reads back as the same float: the seven-digit text when it
    // round-trips, else %.8G, else %.9G, since nine significant digits are enough for any float.
    // NaN and infinities keep the seven-digit text.
    const QString seven = vx::realText(value);
    if (!std::isfinite(value) || float(vx::leadingNumber(seven)) == value)
        return seven;
    for (int digits = 8; digits <= 9; ++digits) {
        const std::string s = vx::cFormat("%.*G", digits, double(value));
        const QString t = QString::fromLatin1(s.data(), qsizetype(s.size()));
        if (float(vx::leadingNumber(t)) == value)
            return t;
    }
    return QString::fromLatin1(vx::cFormat("%.9G", double(value)).c_str());
}

std::optional<int> channelCountOfModelText(const QString& modelText)
{
    // Models are grouped by the tens of their code: 0-9 give 2 channels, 10-19 give 6, 20-29 give
    // 12 and 40-49 give 4. Any other tens digit gives no count, so the caller falls back.
    switch (codeOf(modelText) / 10) {
    case 0: return 2;
    case 1: return 6;
    case 2: return 12;
    case 4: return 4;
    default: return std::nullopt;
    }
}

namespace {

// ---------------------------------------------------------------------------------------
// Upload conversion

// A text of the raw grids holds the recorder's bytes one per character.
QString recorderText(const QString& raw)
{
    return textFromRecorderBytes(vx::bytesFromText(raw));
}

// The list's text for a code; a code outside the list gives an empty text and clears
// *write, so the cell keeps what it held.
QString listTextOrSkip(ValueList l, std::int64_t code, double v, bool* write)
{
    auto t = listText(l, code, v);
    if (!t)
        *write = false;
    return t.value_or(QString());
}

QString uploadCommonText(int row, const QString& raw, int n, double v, bool* write)
{
    *write = true;
    // *write starts true and only a failed list lookup turns it off, so rows that are not lists
    // always overwrite the cell.
    auto list = [&](ValueList l) { return listTextOrSkip(l, codeOf(raw), v, write); };
    switch (row) {
    case CR::RECORD_ONOFF: case CR::RULER_ONOFF: case CR::TEXTBAR_ONOFF: case CR::ALARM_MARK_ONOFF:
    case CR::BLOCKOUT_RESUME_ONOFF: case CR::BEEP_ONOFF: case CR::RESERVE_RUN_ONOFF:
        return list(ValueList::OnOff);
    case CR::SCREEN_DISPLAY_MODE: return list(ValueList::DisplayMode);
    case CR::HISTVIEW_SCROLL_DIRECTION: return list(ValueList::Direction);
    case CR::HISTVIEW_READFROM: return list(ValueList::ReadFrom);
    // With more than six channels, row 14 is the display group, so its codes go through the Group
    // list instead of ON/OFF.
    case CR::RECORD_WITH_BUFFER: return list(n > 6 ? ValueList::Group : ValueList::OnOff);
    case CR::BACKGROUND_COLOR: return list(ValueList::Background);
    case CR::DISPLAY_LANGUAGE: return list(ValueList::Language);
    // The protocol rows always show the fixed upload text, whatever code the recorder sent.
    case CR::RS232_PROTOCOL_CODE: case CR::RS485_PROTOCOL_CODE:
        return QString::fromLatin1(kProtocolUpload);
    case CR::RS232_BAUDRATE_CODE: case CR::RS485_BAUDRATE_CODE: return list(ValueList::Baud);
    case CR::RS232_PARITY_BIT: case CR::RS485_PARITY_BIT: return list(ValueList::Parity);
    case CR::FILE_PREFIX: {
        // Only a recorder without a prefix shows the default word; a prefix of letters is
        // the user's and must survive the next download.
        const QString prefix = recorderText(raw);
        return prefix.isEmpty() ? QString::fromLatin1(kDefaultFilePrefix) : prefix;
    }
    default:
        break;
    }
    // Each digital input has four rows: level, record, RYO and RYT. For example, DI01_LEVEL + 5 is
    // field 1, the second input's record row. Only the first two fields use lists; the other two
    // keep the raw text.
    if (row >= CR::DI01_LEVEL && row <= CR::di(6, CR::DI01_RYT)) {
        const int field = (row - CR::DI01_LEVEL) % 4;
        if (field == 0)
            return list(ValueList::Level);
        if (field == 1)
            return list(ValueList::Record);
    }
    return raw;
}

QString uploadChannelText(int row, const QString& raw, int n, double v, bool* write)
{
    *write = true;
    auto list = [&](ValueList l) { return listTextOrSkip(l, codeOf(raw), v, write); };
    switch (row) {
    case HR::CH_NAME: case HR::UNIT_NAME: return recorderText(raw);
    case HR::DISP_ONOFF: return list(n > 6 ? ValueList::Group : ValueList::OnOff);
    case HR::SCALE_ONOFF: case HR::MATH_ONOFF: return list(ValueList::OnOff);
    case HR::READ_MODE: return list(ValueList::ReadMethod);
    // Before kVersionRjc both rows keep the raw code. From it on, the type becomes a word from the
    // junction list and the A channel row a number with one decimal.
    case HR::MATH_FTYPE: return v >= kVersionRjc ? list(ValueList::Rjc) : raw;
    case HR::MATH_A_CH: return v >= kVersionRjc ? vx::formatFixed(vx::leadingNumber(raw), 1) : raw;
    case HR::MATH_B_SELECT: return list(ValueList::BetaSelect);
    default: break;
    }
    if (row >= HR::ALARM01_SV) {
        // Alarm rows come in blocks of nine starting at ALARM01_SV. The offset modulo 9 maps any
        // alarm's row to its alarm-1 counterpart; for example, ALARM01_SV + 12 maps to ALARM01_SV
        // + 3.
        const int field = (row - HR::ALARM01_SV) % 9 + HR::ALARM01_SV;
        if (field == HR::ALARM01_TUNIT)
            return list(ValueList::TimeUnit);
        if (field == HR::ALARM01_RCD)
            return list(ValueList::Record);
    }
    return raw;
}

} // namespace

void convertUpload(ParamSheet& s, const RawParamGrids& raw, const SelectedRecorder& rec)
{
    // The channel count comes from the model text, and an unknown model keeps the sheet's current
    // count. The layout is applied before any cell is written, so rows and lists match that count
    // and firmware.
    const int n = channelCountOfModelText(rec.modelText).value_or(s.gParamChCount);
    const double v = vx::leadingNumber(rec.firmwareText);
    applyUploadLayout(s, n, v, rec.firmwareText);

    for (int r = 1; r <= raw.common.rowCount(); ++r) {
        bool write = true;
        const QString t = uploadCommonText(r, raw.common.text(r, 1), n, v, &write);
        if (write)
            s.setCommon(r, t);
    }
    // Colour cells also get a background from the raw index, taken from the palette chosen by
    // whether the firmware is 1.1 or later.
    const bool firmwareFrom11 = vx::leadingNumber(rec.firmwareText) >= 1.1;
    for (int k = 1; k <= s.gParamChCount; ++k) {
        for (int r = 1; r <= raw.channels.rowCount(); ++r) {
            const QString rawText = raw.channels.text(r, k);
            bool write = true;
            const QString t = uploadChannelText(r, rawText, n, v, &write);
            // A cell is written only when its list lookup succeeded; an unknown code leaves the
            // text the layout put there.
            if (write)
                s.setChannel(r, k, t);
            if (r == HR::COLOR)
                s.sprdP_CH.setBackColor(r, channelColumn(k), colorOfIndex(codeOf(rawText), firmwareFrom11));
        }
    }
    // A recorder without formulas was asked for none: what the raw formula grids hold came
    // from another recorder. Its set gets the empty formulas that New gives.
    const bool sent = hasFormulas(v);
    auto formula = [&](const vx::Grid& g, int row) { return sent ? recorderText(g.text(row, 1)) : QString(); };
    for (int m = 1; m <= s.gParamChCount; ++m)
        s.setMemFormula(m, formula(raw.memFormulas, m));
    for (int k = 1; k <= s.gParamChCount; ++k)
        s.setChFormula(k, formula(raw.channelFormulas, k));
}

// ---------------------------------------------------------------------------------------
// Encoder

namespace {

class Encoder
{
public:
    explicit Encoder(ParamImage& image) : img(image) {}

    void word(int off, const QString& text)
    {
        // Rounds before the range test: "-1" stores 0xFFFF, and "70000" leaves the two bytes as
        // they were.
        const std::int64_t r = vx::roundHalfEven(vx::leadingNumber(text));
        // Uploads show registers as 0..65535, files as -32768..32767: both are one word.
        if (r >= -32768 && r <= 65535)
            putWord(&img[std::size_t(off)], std::uint16_t(r & 0xFFFF));
    }
    void wordValue(int off, int v) { putWord(&img[std::size_t(off)], std::uint16_t(v & 0xFFFF)); }
    void longNumber(int off, const QString& text)
    {
        // 32-bit fields take signed or unsigned texts, so -1 and 4294967295 both store 0xFFFFFFFF.
        // Anything outside that range leaves the four bytes as they were.
        const std::int64_t r = vx::roundHalfEven(vx::leadingNumber(text));
        if (r >= std::int64_t(std::numeric_limits<std::int32_t>::min()) && r <= 0xFFFFFFFFLL)
            putLong(&img[std::size_t(off)], std::uint32_t(r & 0xFFFFFFFF));
    }
    static std::optional<float> realOf(const QString& text)
    {
        // The decoder's texts of a field that holds no number: the field keeps its bytes.
        if (text == QLatin1String("NaN") || text == QLatin1String("Inf") || text == QLatin1String("-Inf"))
            return std::nullopt;
        const double d = vx::leadingNumber(text);
        // Values beyond float range would become infinity when narrowed, so they are refused and
        // the field keeps its bytes.
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
            return std::nullopt;
        return float(d);
    }
    void real(int off, const QString& text)
    {
        if (auto f = realOf(text))
            putReal(&img[std::size_t(off)], *f);
    }
    void list(int off, ValueList l, const QString& text, double v = 0)
    {
        // A text that names no list entry leaves the word unchanged.
        if (auto c = listCode(l, text, v))
            wordValue(off, *c);
    }
    void name(int off, int chars, const QString& text) { putNameText(&img[std::size_t(off)], chars, text); }

    ParamImage& img;
};

} // namespace

void sheetsToImage(const ParamSheet& s, ParamImage& image, FormulaRecords& formulas)
{
    // Encodes with the sheet's own version; the four-argument form lets a caller encode for
    // another version.
    sheetsToImage(s, image, formulas, s.gParamVersion);
}

void sheetsToImage(const ParamSheet& s, ParamImage& image, FormulaRecords& formulas, double v)
{
    Encoder e(image);
    // n is clamped, so a zero or oversized channel count still writes between 1 and
    // kMaxSetChannels channel blocks.
    const int n = std::clamp(s.gParamChCount, 1, kMaxSetChannels);
    auto c = [&](int row) { return s.common(row); };
    namespace O = CommonOff;

    // Record on/off is written as 1 only for the exact text "ON". Any other text, including one
    // not in the list, writes 0, unlike the list rows, which keep their bytes.
    e.wordValue(O::RECORD_ONOFF, c(CR::RECORD_ONOFF) == QLatin1String("ON") ? 1 : 0);
    e.list(O::SCREEN_DISPLAY_MODE, ValueList::DisplayMode, c(CR::SCREEN_DISPLAY_MODE), v);
    e.list(O::RULER_ONOFF, ValueList::OnOff, c(CR::RULER_ONOFF));
    e.list(O::TEXTBAR_ONOFF, ValueList::OnOff, c(CR::TEXTBAR_ONOFF));
    e.list(O::ALARM_MARK_ONOFF, ValueList::OnOff, c(CR::ALARM_MARK_ONOFF));
    e.word(O::SCROLL_SPEED_TIME, c(CR::SCROLL_SPEED_TIME));
    e.word(O::TEXTVIEW_WINDOW_NUMBER, c(CR::TEXTVIEW_WINDOW_NUMBER));
    e.list(O::HISTVIEW_SCROLL_DIRECTION, ValueList::Direction, c(CR::HISTVIEW_SCROLL_DIRECTION));
    e.list(O::HISTVIEW_READFROM, ValueList::ReadFrom, c(CR::HISTVIEW_READFROM));
    e.word(O::SAVE_PERIOD_TIME, c(CR::SAVE_PERIOD_TIME));
    e.list(O::BLOCKOUT_RESUME_ONOFF, ValueList::OnOff, c(CR::BLOCKOUT_RESUME_ONOFF));
    e.list(O::BEEP_ONOFF, ValueList::OnOff, c(CR::BEEP_ONOFF));
    e.word(O::SCREEN_SAVER_TIME, c(CR::SCREEN_SAVER_TIME));
    e.list(O::RECORD_WITH_BUFFER, n > 6 ? ValueList::Group : ValueList::OnOff, c(CR::RECORD_WITH_BUFFER));
    e.list(O::BACKGROUND_COLOR, ValueList::Background, c(CR::BACKGROUND_COLOR));
    e.list(O::DISPLAY_LANGUAGE, ValueList::Language, c(CR::DISPLAY_LANGUAGE));
    e.word(O::CH_SETUP_PWD, c(CR::CH_SETUP_PWD));
    e.list(O::RESERVE_RUN_ONOFF, ValueList::OnOff, c(CR::RESERVE_RUN_ONOFF));
    // The six reservation words lie two bytes apart in the image and on consecutive rows of the
    // sheet.
    for (int i = 0; i < 6; ++i)
        e.word(O::RESERVE_RUN_YEAR + 2 * i, c(CR::RESERVE_RUN_YEAR + i));
    // Each port block holds seven words in order: station number, protocol, baud, parity, and
    // three more words taken from rows +4 to +6. The protocol row's text is never read.
    for (int port = 0; port < 2; ++port) {
        const int row = port ? CR::RS485_MAC_NUMBER : CR::RS232_MAC_NUMBER;
        const int off = port ? O::RS485_MAC_NUMBER : O::RS232_MAC_NUMBER;
        e.word(off, c(row));
        e.wordValue(off + 2, 0); // the only protocol: Modbus RTU
        e.list(off + 4, ValueList::Baud, c(row + 2));
        e.list(off + 6, ValueList::Parity, c(row + 3));
        e.word(off + 8, c(row + 4));
        e.word(off + 10, c(row + 5));
        e.word(off + 12, c(row + 6));
    }
    for (int d = 1; d <= CR::DiCount; ++d) {
        const int off = digitalInputBlock(d);
        e.list(off + O::DI_LEVEL, ValueList::Level, c(CR::di(d, CR::DI01_LEVEL)));
        e.list(off + O::DI_RCD, ValueList::Record, c(CR::di(d, CR::DI01_RCD)));
        e.word(off + O::DI_RYO, c(CR::di(d, CR::DI01_RYO)));
        e.longNumber(off + O::DI_RYT, c(CR::di(d, CR::DI01_RYT)));
    }
    // A set laid out without row 69 has no prefix to give: the stored one stays.
    if (s.sprdP.rowCount() >= CR::FILE_PREFIX)
        e.name(O::FILE_PREFIX, 6, c(CR::FILE_PREFIX));

    namespace H = ChannelOff;
    for (int k = 1; k <= n; ++k) {
        const int b = channelBlock(k);
        auto t = [&](int row) { return s.sprdP_CH.text(row, channelColumn(k)); };
        e.name(b + H::CH_NAME, 10, t(HR::CH_NAME));
        e.name(b + H::UNIT_NAME, 6, t(HR::UNIT_NAME));
        e.list(b + H::DISP_ONOFF, n > 6 ? ValueList::Group : ValueList::OnOff, t(HR::DISP_ONOFF));
        e.word(b + H::RANGE_CODE, t(HR::RANGE_CODE));
        e.list(b + H::SCALE_ONOFF, ValueList::OnOff, t(HR::SCALE_ONOFF));
        e.word(b + H::FP_LOCATE, t(HR::FP_LOCATE));
        e.word(b + H::UNIT_MODE, t(HR::UNIT_MODE));
        e.list(b + H::READ_MODE, ValueList::ReadMethod, t(HR::READ_MODE));
        e.word(b + H::READ_TIME, t(HR::READ_TIME));
        // Only the exact texts "0" to "11" set a colour word; any other text, such as "3.0" or an
        // empty one, leaves the stored word.
        for (int i = 0; i < 12; ++i) {
            if (t(HR::COLOR) == QString::number(i))
                e.wordValue(b + H::COLOR, ColorWordTable[std::size_t(i)]);
        }
        e.list(b + H::MATH_ONOFF, ValueList::OnOff, t(HR::MATH_ONOFF));
        if (v >= kVersionRjc) {
            e.list(b + H::MATH_FTYPE, ValueList::Rjc, t(HR::MATH_FTYPE));
            // The manual junction value is a real over two words: its high half in MATH_A_CH,
            // its low half in MATH_B_SELECT, as the recorder takes them in two registers.
            if (auto f = Encoder::realOf(t(HR::MATH_A_CH))) {
                // putReal fills a four-byte buffer whose bytes 0-1 and 2-3 are placed separately;
                // imageToSheets reads the same bytes back in the order MATH_B_SELECT, then
                // MATH_A_CH.
                std::uint8_t bytes[4];
                putReal(bytes, *f);
                image[std::size_t(b + H::MATH_B_SELECT)] = bytes[0];
                image[std::size_t(b + H::MATH_B_SELECT + 1)] = bytes[1];
                image[std::size_t(b + H::MATH_A_CH)] = bytes[2];
                image[std::size_t(b + H::MATH_A_CH + 1)] = bytes[3];
            }
        } else {
            // Before kVersionRjc these three rows are separate words, and the B selection goes
            // through its list.
            e.word(b + H::MATH_FTYPE, t(HR::MATH_FTYPE));
            e.word(b + H::MATH_A_CH, t(HR::MATH_A_CH));
            e.list(b + H::MATH_B_SELECT, ValueList::BetaSelect, t(HR::MATH_B_SELECT));
        }
        e.word(b + H::MATH_B_CH, t(HR::MATH_B_CH));
        e.real(b + H::MATH_B_CONST, t(HR::MATH_B_CONST));
        static constexpr int kRealRows[][2] = {
            {HR::USER_RANGE_MAX, H::USER_RANGE_MAX}, {HR::USER_RANGE_MIN, H::USER_RANGE_MIN},
            {HR::SCALE_RANGE_MAX, H::SCALE_RANGE_MAX}, {HR::SCALE_RANGE_MIN, H::SCALE_RANGE_MIN},
            {HR::DISP_RANGE_MAX, H::DISP_RANGE_MAX}, {HR::DISP_RANGE_MIN, H::DISP_RANGE_MIN},
            {HR::OFFSET_ERROR, H::OFFSET_ERROR}, {HR::HIGHPOINT_ERROR, H::HIGHPOINT_ERROR},
            {HR::LOWPOINT_ERROR, H::LOWPOINT_ERROR}};
        for (const auto& rr : kRealRows)
            e.real(b + rr[1], t(rr[0]));
        for (int a = 1; a <= HR::AlarmCount; ++a) {
            const int ab = alarmBlock(k, a);
            auto at = [&](int alarm01Row) { return t(HR::alarm(a, alarm01Row)); };
            e.real(ab + H::AL_SV, at(HR::ALARM01_SV));
            e.real(ab + H::AL_HYS, at(HR::ALARM01_HYS));
            e.real(ab + H::AL_RATE, at(HR::ALARM01_RATE));
            e.word(ab + H::AL_TYPE, at(HR::ALARM01_TYPE));
            e.word(ab + H::AL_CCH, at(HR::ALARM01_CCH));
            e.list(ab + H::AL_TUNIT, ValueList::TimeUnit, at(HR::ALARM01_TUNIT));
            e.list(ab + H::AL_RCD, ValueList::Record, at(HR::ALARM01_RCD));
            e.word(ab + H::AL_RYO, at(HR::ALARM01_RYO));
            e.longNumber(ab + H::AL_RYT, at(HR::ALARM01_RYT));
        }
    }

    // All kFormulaRecords records are written, not only the set's n channels, so rows beyond the
    // set are encoded from whatever text those rows hold.
    for (int i = 0; i < kFormulaRecords; ++i) {
        putFormulaText(formulas[std::size_t(i)].data(), kChannelFormulaChars, s.sprdFormual_CH.text(i + 1, 1));
        putFormulaText(formulas[std::size_t(i)].data() + kMemFormulaOffset, kMemFormulaChars,
                       s.sprdFormual_Mem.text(i + 1, 1));
    }
}

// ---------------------------------------------------------------------------------------
// Decoder

namespace {

QString num(std::int64_t v)
{
    return vx::decimalText(v);
}

// The word of a list, or the code itself where the list has no word for it.
QString listOrCode(ValueList l, std::int16_t code, double v = 0)
{
    return listText(l, code, v).value_or(num(code));
}

} // namespace

void imageToSheets(ParamSheet& s, const ParamImage& image, const FormulaRecords& formulas)
{
    // Uses the same clamp as the encoder, so the grids are laid out for 1 to kMaxSetChannels
    // channels.
    const int n = std::clamp(s.gParamChCount, 1, kMaxSetChannels);
    const double v = s.gParamVersion;
    auto& p = s.sprdP;
    auto& ch = s.sprdP_CH;
    const std::uint8_t* img = image.data();
    // Words are read as signed 16 bits, so a register of 65535 shows as -1; the encoder's word
    // range accepts that text back.
    auto code = [&](int off) { return std::int16_t(getWord(img + off)); };
    auto lng = [&](int off) { return std::int32_t(getLong(img + off)); };
    auto real = [&](int off) { return realFieldText(getReal(img + off)); };

    // The channel count is set first, so the row and column layout below applies to this set's
    // grids.
    s.setChannelCount(n);
    // Row 14 and the junction rows are labelled for the set that is now in the grids, so
    // that the labels and the pages they lead to match the values shown.
    if (n > 6) {
        // On sets above six channels, row 14 takes the record row's value colour; otherwise it
        // gets the system colour.
        p.setText(CR::RECORD_WITH_BUFFER, CommonCol::Label, QLatin1String(kLabelDisplayGroup));
        p.setBackColor(CR::RECORD_WITH_BUFFER, CommonCol::Value, p.backColor(CR::RECORD_ONOFF, CommonCol::Value));
    } else {
        p.setText(CR::RECORD_WITH_BUFFER, CommonCol::Label, QLatin1String(kLabelRecWithBuffer));
        p.setBackColor(CR::RECORD_WITH_BUFFER, CommonCol::Value, kColorSystem);
    }
    if (v >= kVersionRjc)
        setRjcLabels(s);
    else
        setMathLabels(s);

    // With formulas, row 14 is hidden on sets of six or fewer channels, the junction rows are
    // shown only from kVersionRjc, and the B rows are hidden. Without formulas every maths row is
    // shown and the password row is hidden. The formula grids are filled only in the first case;
    // otherwise they keep what they held.
    if (hasFormulas(v)) {
        p.setRowHidden(CR::RECORD_WITH_BUFFER, n <= 6);
        p.setRowHidden(CR::CH_SETUP_PWD, false);
        ch.setRowHidden(HR::MATH_FTYPE, v < kVersionRjc);
        ch.setRowHidden(HR::MATH_A_CH, v < kVersionRjc);
        for (int r = HR::MATH_B_SELECT; r <= HR::MATH_B_CONST; ++r)
            ch.setRowHidden(r, true);
        for (int m = 1; m <= n; ++m)
            s.setMemFormula(m, getFormulaText(formulas[std::size_t(m - 1)].data() + kMemFormulaOffset, kMemFormulaChars));
        for (int k = 1; k <= n; ++k)
            s.setChFormula(k, getFormulaText(formulas[std::size_t(k - 1)].data(), kChannelFormulaChars));
    } else {
        p.setRowHidden(CR::RECORD_WITH_BUFFER, false);
        p.setRowHidden(CR::CH_SETUP_PWD, true);
        for (int r = HR::MATH_FTYPE; r <= HR::MATH_B_CONST; ++r)
            ch.setRowHidden(r, false);
    }

    namespace O = CommonOff;
    auto set = [&](int row, const QString& t) { s.setCommon(row, t); };
    set(CR::RECORD_ONOFF, listOrCode(ValueList::OnOff, code(O::RECORD_ONOFF)));
    // Display-mode words depend on the version, so the lookup passes v; a code not in the list
    // shows as a number.
    if (auto t = listText(ValueList::DisplayMode, code(O::SCREEN_DISPLAY_MODE), v))
        set(CR::SCREEN_DISPLAY_MODE, *t);
    else
        set(CR::SCREEN_DISPLAY_MODE, num(code(O::SCREEN_DISPLAY_MODE)));
    set(CR::RULER_ONOFF, listOrCode(ValueList::OnOff, code(O::RULER_ONOFF)));
    set(CR::TEXTBAR_ONOFF, listOrCode(ValueList::OnOff, code(O::TEXTBAR_ONOFF)));
    set(CR::ALARM_MARK_ONOFF, listOrCode(ValueList::OnOff, code(O::ALARM_MARK_ONOFF)));
    set(CR::SCROLL_SPEED_TIME, num(code(O::SCROLL_SPEED_TIME)));
    set(CR::TEXTVIEW_WINDOW_NUMBER, num(code(O::TEXTVIEW_WINDOW_NUMBER)));
    set(CR::HISTVIEW_SCROLL_DIRECTION, listOrCode(ValueList::Direction, code(O::HISTVIEW_SCROLL_DIRECTION)));
    set(CR::HISTVIEW_READFROM, listOrCode(ValueList::ReadFrom, code(O::HISTVIEW_READFROM)));
    set(CR::SAVE_PERIOD_TIME, num(code(O::SAVE_PERIOD_TIME)));
    set(CR::BLOCKOUT_RESUME_ONOFF, listOrCode(ValueList::OnOff, code(O::BLOCKOUT_RESUME_ONOFF)));
    set(CR::BEEP_ONOFF, listOrCode(ValueList::OnOff, code(O::BEEP_ONOFF)));
    set(CR::SCREEN_SAVER_TIME, num(code(O::SCREEN_SAVER_TIME)));
    set(CR::RECORD_WITH_BUFFER, listOrCode(n > 6 ? ValueList::Group : ValueList::OnOff, code(O::RECORD_WITH_BUFFER)));
    set(CR::BACKGROUND_COLOR, listOrCode(ValueList::Background, code(O::BACKGROUND_COLOR)));
    set(CR::DISPLAY_LANGUAGE, listOrCode(ValueList::Language, code(O::DISPLAY_LANGUAGE)));
    set(CR::CH_SETUP_PWD, num(code(O::CH_SETUP_PWD)));
    set(CR::RESERVE_RUN_ONOFF, listOrCode(ValueList::OnOff, code(O::RESERVE_RUN_ONOFF)));
    for (int i = 0; i < 6; ++i)
        set(CR::RESERVE_RUN_YEAR + i, num(code(O::RESERVE_RUN_YEAR + 2 * i)));
    // The protocol row always shows the file text, and the stored protocol word at off + 2 is not
    // read.
    for (int port = 0; port < 2; ++port) {
        const int row = port ? CR::RS485_MAC_NUMBER : CR::RS232_MAC_NUMBER;
        const int off = port ? O::RS485_MAC_NUMBER : O::RS232_MAC_NUMBER;
        set(row, num(code(off)));
        set(row + 1, QString::fromLatin1(kProtocolFile));
        set(row + 2, listOrCode(ValueList::Baud, code(off + 4)));
        set(row + 3, listOrCode(ValueList::Parity, code(off + 6)));
        set(row + 4, num(code(off + 8)));
        set(row + 5, num(code(off + 10)));
        set(row + 6, num(code(off + 12)));
    }
    for (int d = 1; d <= CR::DiCount; ++d) {
        const int off = digitalInputBlock(d);
        set(CR::di(d, CR::DI01_LEVEL), listOrCode(ValueList::Level, code(off + O::DI_LEVEL)));
        set(CR::di(d, CR::DI01_RCD), listOrCode(ValueList::Record, code(off + O::DI_RCD)));
        set(CR::di(d, CR::DI01_RYO), num(code(off + O::DI_RYO)));
        set(CR::di(d, CR::DI01_RYT), num(lng(off + O::DI_RYT)));
    }
    set(CR::FILE_PREFIX, getNameText(img + O::FILE_PREFIX, 6));
    // Inputs 3-6 are hidden on two-channel sets and shown on every other set.
    for (int r = CR::di(3, CR::DI01_LEVEL); r <= CR::di(6, CR::DI01_RYT); ++r)
        p.setRowHidden(r, n == 2);

    namespace H = ChannelOff;
    for (int k = 1; k <= n; ++k) {
        const int b = channelBlock(k);
        const int col = channelColumn(k);
        // Each channel column of the set is unhidden; columns past n are left as they are.
        ch.setColumnHidden(col, false);
        auto put = [&](int row, const QString& t) { ch.setText(row, col, t); };
        put(HR::CH_NAME, getNameText(img + b + H::CH_NAME, 10));
        put(HR::UNIT_NAME, getNameText(img + b + H::UNIT_NAME, 6));
        // Above six channels the display switch uses the Group list, mirroring the encoder.
        put(HR::DISP_ONOFF, listOrCode(n > 6 ? ValueList::Group : ValueList::OnOff, code(b + H::DISP_ONOFF)));
        put(HR::RANGE_CODE, num(code(b + H::RANGE_CODE)));
        put(HR::SCALE_ONOFF, listOrCode(ValueList::OnOff, code(b + H::SCALE_ONOFF)));
        put(HR::FP_LOCATE, num(code(b + H::FP_LOCATE)));
        put(HR::UNIT_MODE, num(code(b + H::UNIT_MODE)));
        put(HR::READ_MODE, listOrCode(ValueList::ReadMethod, code(b + H::READ_MODE)));
        put(HR::READ_TIME, num(code(b + H::READ_TIME)));
        const auto colorIndex = colorIndexOfWord(getWord(img + b + H::COLOR));
        // An unknown colour word gives an empty index text, which the encoder then skips, so the
        // stored word is kept.
        put(HR::COLOR, colorIndex ? num(*colorIndex) : QString());
        // The file's colour list: the older pen order, white for a word not in the table.
        ch.setBackColor(HR::COLOR, col, colorIndex ? colorOfIndex(*colorIndex, false) : vx::Grid::White);
        put(HR::MATH_ONOFF, listOrCode(ValueList::OnOff, code(b + H::MATH_ONOFF)));
        if (v >= kVersionRjc) {
            put(HR::MATH_FTYPE, listOrCode(ValueList::Rjc, code(b + H::MATH_FTYPE)));
            // Reassembles the junction real from MATH_B_SELECT then MATH_A_CH, the reverse of the
            // encoder's split, and shows it with one decimal. The B selection row is then emptied.
            std::uint8_t bytes[4] = {img[b + H::MATH_B_SELECT], img[b + H::MATH_B_SELECT + 1],
                                     img[b + H::MATH_A_CH], img[b + H::MATH_A_CH + 1]};
            put(HR::MATH_A_CH, vx::formatFixed(double(getReal(bytes)), 1));
            put(HR::MATH_B_SELECT, QString());
        } else {
            put(HR::MATH_FTYPE, num(code(b + H::MATH_FTYPE)));
            put(HR::MATH_A_CH, num(code(b + H::MATH_A_CH)));
            put(HR::MATH_B_SELECT, listOrCode(ValueList::BetaSelect, code(b + H::MATH_B_SELECT)));
        }
        put(HR::MATH_B_CH, num(code(b + H::MATH_B_CH)));
        // Reals use realFieldText, the shortest text that reads back as the same float.
        put(HR::MATH_B_CONST, real(b + H::MATH_B_CONST));
        put(HR::USER_RANGE_MAX, real(b + H::USER_RANGE_MAX));
        put(HR::USER_RANGE_MIN, real(b + H::USER_RANGE_MIN));
        put(HR::SCALE_RANGE_MAX, real(b + H::SCALE_RANGE_MAX));
        put(HR::SCALE_RANGE_MIN, real(b + H::SCALE_RANGE_MIN));
        put(HR::DISP_RANGE_MAX, real(b + H::DISP_RANGE_MAX));
        put(HR::DISP_RANGE_MIN, real(b + H::DISP_RANGE_MIN));
        put(HR::OFFSET_ERROR, real(b + H::OFFSET_ERROR));
        put(HR::HIGHPOINT_ERROR, real(b + H::HIGHPOINT_ERROR));
        put(HR::LOWPOINT_ERROR, real(b + H::LOWPOINT_ERROR));
        for (int a = 1; a <= HR::AlarmCount; ++a) {
            const int ab = alarmBlock(k, a);
            auto row = [&](int alarm01Row) { return HR::alarm(a, alarm01Row); };
            put(row(HR::ALARM01_SV), real(ab + H::AL_SV));
            put(row(HR::ALARM01_HYS), real(ab + H::AL_HYS));
            put(row(HR::ALARM01_RATE), real(ab + H::AL_RATE));
            put(row(HR::ALARM01_TYPE), num(code(ab + H::AL_TYPE)));
            put(row(HR::ALARM01_CCH), num(code(ab + H::AL_CCH)));
            const std::int16_t tu = code(ab + H::AL_TUNIT);
            // A time-unit code not in the list shows as "SEC." rather than as its number.
            put(row(HR::ALARM01_TUNIT), listText(ValueList::TimeUnit, tu).value_or(QStringLiteral("SEC.")));
            put(row(HR::ALARM01_RCD), listOrCode(ValueList::Record, code(ab + H::AL_RCD)));
            put(row(HR::ALARM01_RYO), num(code(ab + H::AL_RYO)));
            // Delay times are signed 32-bit, so a stored 0xFFFFFFFF shows as -1.
            put(row(HR::ALARM01_RYT), num(lng(ab + H::AL_RYT)));
        }
    }
}

} // namespace vx::monitor::params
