#include "platform/text/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace vx {

namespace {

// One "C" locale object for the whole program: strtod_l and the printf family under
// uselocale() then never see the user's decimal comma.
locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Switches the calling thread to the C locale for the lifetime of the object.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

// Blanks are stripped from anywhere in a number text, as in "1 2" -> 12 (tabs and line
// ends too, so a number split by a pasted line break still reads whole).
constexpr bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads the leading number of a sequence of characters given by `at(i)` for i < size.
// Collects the accepted characters (blanks dropped) and converts them with strtod in the
// C locale, so the result is the correctly rounded double of the decimal text.
template <typename At>
double parseLeading(std::size_t size, At at)
{
    std::string buf;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < size && isBlank(at(i)))
            ++i;
    };
    auto take = [&] {
        buf.push_back(static_cast<char>(at(i)));
        ++i;
    };

    skipBlanks();
    if (i < size && (at(i) == u'+' || at(i) == u'-'))
        take();
    std::size_t mantissaDigits = 0;
    bool point = false;
    for (;;) {
        skipBlanks();
        if (i >= size)
            break;
        const char16_t c = at(i);
        if (isDigit(c)) {
            take();
            ++mantissaDigits;
        } else if (c == u'.' && !point) {
            point = true;
            take();
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return 0.0;

    // The exponent counts only when at least one digit follows its letter and sign.
    skipBlanks();
    if (i < size && (at(i) == u'E' || at(i) == u'e')) {
        const std::size_t mark = i;
        const std::size_t kept = buf.size();
        take();
        skipBlanks();
        if (i < size && (at(i) == u'+' || at(i) == u'-'))
            take();
        std::size_t expDigits = 0;
        for (;;) {
            skipBlanks();
            if (i < size && isDigit(at(i))) {
                take();
                ++expDigits;
            } else {
                break;
            }
        }
        if (expDigits == 0) {
            buf.resize(kept);
            i = mark;
        }
    }
    return strtod_l(buf.c_str(), nullptr, cLocale());
}

std::string vformatC(const char* format, std::va_list args)
{
    CLocaleScope scope;
    std::va_list copy;
    va_copy(copy, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

} // namespace

double leadingNumber(std::string_view text)
{
    return parseLeading(text.size(), [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    });
}

double leadingNumber(const QString& text)
{
    const QChar* data = text.constData();
    return parseLeading(static_cast<std::size_t>(text.size()),
                        [data](std::size_t i) { return static_cast<char16_t>(data[i].unicode()); });
}

std::int64_t roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; everything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    // Independent of the floating-point rounding mode: round half away, then pull exact
    // halves back to the even neighbour.
    double r = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(r, 2.0) != 0.0)
        r -= std::copysign(1.0, value);
    if (r >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(r);
}

std::int32_t roundToInt32(double value)
{
    const std::int64_t r = roundHalfEven(value);
    if (r > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (r < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

std::int64_t wholeValue(const QString& text)
{
    return roundHalfEven(leadingNumber(text));
}

QString formatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (decimals < 0)
        decimals = 0;
    // Beyond this every double's decimal digits are exhausted many times over.
    if (decimals > 340)
        decimals = 340;

    // The decimal form to 15 significant digits, the precision a double reliably carries,
    // is rounded, not the binary value: 1.005 shows as "1.01" and 2.675 as "2.68", as a
    // user reading those numbers expects.
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    char sci[32];
    const auto res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 14);
    std::string digits; // 15 significant digits
    int exp10 = 0;
    {
        const char* p = sci;
        for (; p != res.ptr && *p != 'e'; ++p)
            if (isDigit(static_cast<char16_t>(*p)))
                digits.push_back(*p);
        if (p != res.ptr)
            std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp10);
    }
    if (magnitude == 0.0)
        exp10 = 0;

    // The value is 0.d0d1...d14 x 10^(exp10 + 1). Keep `kept` digits of it, counted from
    // the first significant one, so that the last kept digit sits at 10^-decimals.
    const long kept = static_cast<long>(exp10) + 1 + decimals;
    std::string intPart;   // digits before the point, most significant first
    std::string fracPart;  // exactly `decimals` digits
    {
        // Digits of the rounded magnitude at the scale 10^-decimals, as a plain digit string.
        std::string scaled;
        if (kept <= 0) {
            scaled = (kept == 0 && digits[0] >= '5') ? "1" : "0";
        } else if (kept >= static_cast<long>(digits.size())) {
            scaled = digits + std::string(static_cast<std::size_t>(kept) - digits.size(), '0');
        } else {
            scaled = digits.substr(0, static_cast<std::size_t>(kept));
            if (digits[static_cast<std::size_t>(kept)] >= '5') {
                // Half away from zero on the decimal digits.
                std::size_t k = scaled.size();
                while (k > 0 && scaled[k - 1] == '9')
                    scaled[--k] = '0';
                if (k == 0)
                    scaled.insert(scaled.begin(), '1');
                else
                    ++scaled[k - 1];
            }
        }
        if (scaled.size() <= static_cast<std::size_t>(decimals))
            scaled.insert(0, static_cast<std::size_t>(decimals) + 1 - scaled.size(), '0');
        intPart = scaled.substr(0, scaled.size() - static_cast<std::size_t>(decimals));
        fracPart = scaled.substr(scaled.size() - static_cast<std::size_t>(decimals));
        const auto nz = intPart.find_first_not_of('0');
        intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    }
    const bool isZero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (negative && !isZero)
        out.push_back('-');
    out += intPart;
    if (decimals > 0) {
        out.push_back('.');
        out += fracPart;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

std::string cFormat(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string out = vformatC(format, args);
    va_end(args);
    return out;
}

std::string vcFormat(const char* format, std::va_list args)
{
    return vformatC(format, args);
}

QString realText(float value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0.0f)
        return QStringLiteral("0"); // also for -0
    // %G with seven digits is the general format: exponent form exactly when the decimal
    // exponent (after rounding to seven digits) is below -4 or above 6, trailing zeros
    // dropped, at least two exponent digits.
    const std::string s = cFormat("%.7G", static_cast<double>(value));
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString decimalText(std::int64_t value)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, static_cast<qsizetype>(res.ptr - buf));
}

QString versionText(unsigned highByte, unsigned lowByte)
{
    const std::string s = cFormat("%u.%02u", highByte & 0xFFu, lowByte & 0xFFu);
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace vx
