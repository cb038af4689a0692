/*
 * Pure rules for the channel page and its formula dialogs, with no widgets or cells involved. A
 * fixed table indexed by input code (1..19) supplies the type names and range texts. Group,
 * stepper, default and display decisions are computed from the code itself. Number texts all pass
 * through formatNumber, which the point, value and display-limit helpers share. The
 * reference-junction cycle, the steppers and the character checks take the shown text and return
 * either the next text or a verdict.
 */
#include "monitor/parameters/pages/ChannelRules.h"

#include "monitor/parameters/pages/PageRules.h"

#include <array>
#include <cmath>

namespace vx::monitor::params {

namespace {

// One row of the input table. The name is null for the rows the table leaves unnamed, and inputOf
// treats such rows as absent.
struct InputCode {
    const char* name; // UTF-8
    InputRange range;
};

// Codes 1..19; codes 9 and 15 have neither name nor range.
const std::array<InputCode, 19> kInputs = {{
    {"TYPE K", {"-270.0", "1372.0", 1}},
    {"TYPE J", {"-210.0", "1200.0", 1}},
    {"TYPE E", {"-270.0", "1000.0", 1}},
    {"TYPE T", {"-270.0", "400.0", 1}},
    {"TYPE R", {"-50.0", "1768.0", 1}},
    {"TYPE S", {"-50.0", "1768.0", 1}},
    {"TYPE B", {"0.0", "1820.0", 1}},
    {"TYPE N", {"-270.0", "1300.0", 1}},
    {nullptr, {}},
    {"TYPE PL2", {"-0.0", "1395.0", 1}},
    {"TYPE U", {"-200.0", "600.0", 1}},
    {"TYPE L", {"-200.0", "900.0", 1}},
    {"TYPE W", {"-0.0", "2315.0", 1}},
    {"Pt100(DIN)", {"-200.0", "850.0", 1}},
    {nullptr, {}},
    {"Pt100(JIS)", {"-200.0", "660.0", 1}},
    {"\xC2\xB1" "0.10000V", {"-100.00", "100.00", 2}},
    {"\xC2\xB1" "10.000V", {"-10.000", "10.000", 3}},
    {"\xC2\xB1" "30.00V", {"-30.00", "30.00", 2}},
}};

// Code n maps to row n-1. The range check comes first, so the array index never goes out of
// bounds. The unnamed rows (9, 15) give nullptr, just as out-of-range codes do.
const InputCode* inputOf(std::int64_t code)
{
    if (code < 1 || code > 19 || !kInputs[std::size_t(code - 1)].name)
        return nullptr;
    return &kInputs[std::size_t(code - 1)];
}

} // namespace

// Grouping is by numeric range alone, so 9 and 15 belong to groups even though inputOf has no
// entry for them.
InputGroup inputGroup(std::int64_t code)
{
    if (code >= 1 && code <= 13)
        return InputGroup::Thermocouple;
    if (code >= 14 && code <= 16)
        return InputGroup::Rtd;
    if (code >= 17 && code <= 19)
        return InputGroup::Vdc;
    return InputGroup::None;
}

int inputButton(InputGroup group)
{
    switch (group) {
    case InputGroup::Vdc: return 0;
    case InputGroup::Rtd: return 1;
    case InputGroup::Thermocouple: return 2;
    case InputGroup::None: break;
    }
    return -1;
}

// Gives an empty QString for any code that inputOf rejects, for example 9 or 20.
QString inputName(std::int64_t code)
{
    const InputCode* in = inputOf(code);
    return in ? QString::fromUtf8(in->name) : QString();
}

std::optional<InputRange> inputRange(std::int64_t code)
{
    const InputCode* in = inputOf(code);
    if (!in)
        return std::nullopt;
    return in->range;
}

// A code outside every group keeps the struct's defaults except code and replaced, so button stays
// 2 and decimals 1. Example: code 18 gives button 0 and decimals 3; code 15 gives button 1,
// decimals 1 and nameChanges false.
InputShown inputShown(std::int64_t code)
{
    InputShown s;
    const InputGroup g = inputGroup(code);
    if (g == InputGroup::None) {
        s.code = 1;
        s.replaced = true;
        return s;
    }
    s.code = int(code);
    s.button = inputButton(g);
    s.decimals = code == 17 || code == 19 ? 2 : code == 18 ? 3 : 1;
    s.nameChanges = code != 9 && code != 15;
    return s;
}

// Traces: a T/C code stepping up goes from 8 to 10 and wraps from 13 to 1; stepping down it goes
// from 10 to 8 and from 1 to 13. A VDC code steps up from 19 to 17 and down from 17 to 19.
std::optional<int> inputStep(std::int64_t c, bool up)
{
    switch (inputGroup(c)) {
    case InputGroup::Thermocouple:
        if (up)
            return c == 8 ? 10 : c >= 13 ? 1 : int(c + 1);
        return c == 10 ? 8 : c <= 1 ? 13 : int(c - 1);
    case InputGroup::Rtd:
        if (c == 14)
            return 16;
        if (c == 16)
            return 14;
        return std::nullopt; // 15 stays
    case InputGroup::Vdc:
        if (up)
            return c >= 19 ? 17 : int(c + 1);
        return c <= 17 ? 19 : int(c - 1);
    case InputGroup::None: break;
    }
    return std::nullopt;
}

// Any button other than 0 or 1, including -1, writes 1.
int inputCodeOfButton(int button)
{
    return button == 0 ? 19 : button == 1 ? 14 : 1;
}

// Codes outside 1..18, invalid ones included, fall through to the last case and get unit 0 with
// two decimals.
InputDefaults inputDefaults(std::int64_t code)
{
    if (code >= 1 && code <= 16)
        return {3, 1};
    if (code == 17)
        return {1, 2};
    if (code == 18)
        return {0, 3};
    return {0, 2};
}

QString unitCaption(int unit)
{
    switch (unit) {
    case 0: return QStringLiteral("V");
    case 1: return QString(QChar(0x33B7));
    case 2: return QStringLiteral("%");
    case 3: return QString(QChar(0x2103));
    case 4: return QString(QChar(0x2109));
    case 5: return QStringLiteral("USER");
    default: return QString();
    }
}

// Both conditions must hold, so a T/C code on a set older than kRjcVersion shows no panel.
bool rjcPanelShown(std::int64_t code, double version)
{
    return inputGroup(code) == InputGroup::Thermocouple && version >= kRjcVersion;
}

// pointFormat(0) and any out-of-range value give "0"; pointFormat(3) gives "0.000".
QString pointFormat(int decimals)
{
    if (decimals < 1 || decimals > 4)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}

// Out-of-range decimals and NaN or infinite values are replaced before formatting, so
// QString::number only ever sees 0..4 places and a finite value.
QString formatNumber(double value, int decimals)
{
    if (decimals < 0 || decimals > 4)
        decimals = 0;
    if (!std::isfinite(value))
        value = 0;
    QString s = QString::number(value, 'f', decimals);
    // A value that rounds to zero shows no sign.
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).count(QLatin1Char('0')) + s.count(QLatin1Char('.')) == s.size() - 1)
        s.remove(0, 1);
    // Example of the sign strip: -0.004 with 2 decimals formats as "-0.00". Its zeros and point
    // count 4, which equals the size minus one, so "0.00" is returned. "-10" keeps its sign,
    // because only one of its two characters after the sign is a zero.
    return s;
}

QString formatValue(const QString& text, int decimals)
{
    return formatNumber(valueOf(text), decimals);
}

// Negative values and values above 4 become 0.
int pointOfCell(const QString& cell)
{
    const int d = wholeOf(cell);
    return d >= 0 && d <= 4 ? d : 0;
}

// Example: decimals 2 gives -99999 / 100 = -999.99, formatted as "-999.99". An invalid point
// counts as 0 and gives "-99999".
QString displayLimitLow(int decimals)
{
    const int d = decimals >= 0 && decimals <= 4 ? decimals : 0;
    return formatNumber(-99999 / std::pow(10.0, d), d);
}

QString displayLimitHigh(int decimals)
{
    const int d = decimals >= 0 && decimals <= 4 ? decimals : 0;
    return formatNumber(99999 / std::pow(10.0, d), d);
}

// Example: with math off, VDC code 18 gives 4, while any non-VDC code gives 2.
int visiblePointButtons(bool mathOn, bool vdc, std::int64_t code)
{
    if (mathOn)
        return 5;
    if (!vdc)
        return 2;
    return code == 18 ? 4 : 3;
}

// The comparison is exact and case-sensitive, so "direct" gives -1.
int readModeIndex(const QString& text)
{
    static const char* const kModes[4] = {"DIRECT", "MAX", "MIN", "AVG"};
    for (int i = 0; i < 4; ++i)
        if (text == QLatin1String(kModes[i]))
            return i;
    return -1;
}

// The inverse of readModeIndex over the same four words; an index outside 0..3 gives an empty
// text.
QString readModeText(int index)
{
    static const char* const kModes[4] = {"DIRECT", "MAX", "MIN", "AVG"};
    return index >= 0 && index < 4 ? QString::fromLatin1(kModes[index]) : QString();
}

// Code n reads entry n-1 of the table. The bounds check runs first, so a code of 0 or one above
// kMathTypeMax never indexes the array.
QString mathTypeName(std::int64_t code)
{
    static const char16_t* const kNames[kMathTypeMax] = {
        u"\u03B1+\u03B2",      u"\u03B1-\u03B2",      u"\u03B2-\u03B1",        u"\u03B1\u00D7\u03B2",
        u"\u03B1\u00F7\u03B2", u"\u03B2\u00F7\u03B1", u"\u2502\u03B1\u2502",   u"\u03B2\u00B7\u221A\u03B1",
        u"\u03B2\u00B7SIN()",  u"\u03B2\u00B7COS()",  u"\u03B2\u00B7TAN()",    u"\u03B2\u00B7LOG\u2469()",
        u"\u2502\u03B2-\u03B1\u2502 %RH",             u"\u03B1 [\u00B0C\u2192\u00B0F]"};
    if (code < 1 || code > kMathTypeMax)
        return QString();
    return QString::fromUtf16(kNames[code - 1]);
}

QString rjcNext(const QString& shown, int channel, int setChannels)
{
    if (shown == QLatin1String(kRjcInSensor))
        return QString::fromLatin1(kRjcDirect);
    if (shown == QLatin1String(kRjcDirect))
        return channel == 1 ? QStringLiteral("CH02") : QStringLiteral("CH01");
    // A channel source: the number in its last two characters (malformed: 0).
    const std::int64_t n = wholeOf(shown.right(2));
    // Skips the page's own channel. On channel 2, "CH01" gives n+1 = 2, so next becomes 3 and
    // "CH03" is returned. With setChannels 3, "CH03" gives 4 and falls back to IN.SENSOR. A
    // malformed text (n = 0) gives CH01, or CH02 on channel 1.
    std::int64_t next = n + 1 == channel ? n + 2 : n + 1;
    if (next >= 1 && next <= setChannels)
        return QStringLiteral("CH%1").arg(int(next), 2, 10, QLatin1Char('0'));
    return QString::fromLatin1(kRjcInSensor);
}

// Both ends are inclusive; a text with no leading number reads as 0 and so is accepted.
bool rjcManualAccepted(const QString& text)
{
    const double v = valueOf(text);
    return v >= -50 && v <= 50;
}

// A count below 1 is raised to 1, so the wrap range is never empty.
int channelStep(const QString& shown, bool up, int count)
{
    return stepWrap(wholeOf(shown), up ? 1 : -1, 1, count < 1 ? 1 : count);
}

// The value is widened to 64 bits before one is added, so the largest int cannot overflow. "6"
// gives 7 and wraps to 1; any negative text gives 1.
int memNoUp(const QString& shown)
{
    const std::int64_t m = std::int64_t(wholeOf(shown)) + 1;
    return m >= 7 || m < 1 ? 1 : int(m);
}

// Each UTF-16 unit is checked in turn. Any character outside the listed set, such as a space or a
// non-ASCII letter, fails the whole name.
bool IsValidChName(const QString& name)
{
    if (name.isEmpty())
        return false;
    static const QString kMarks = QStringLiteral(",.+-*/()[]<>~&|=#!?'^\\:;$%@\"");
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || kMarks.contains(c);
        if (!ok)
            return false;
    }
    return true;
}

// Accepts uppercase letters only, with E, J, K, Y and Z left out; every lowercase letter is
// refused.
bool isFormulaChar(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'D') || (u >= 'F' && u <= 'I') || (u >= 'L' && u <= 'X') || (u >= '0' && u <= '9'))
        return true;
    static const QString kMarks = QStringLiteral(" ()+-*/^%,:.");
    return kMarks.contains(c);
}

// Stops at the first refused character.
bool isValidFormula(const QString& text)
{
    for (QChar c : text)
        if (!isFormulaChar(c))
            return false;
    return true;
}

} // namespace vx::monitor::params
