/*
 * Implements the conversions that the live views share. They cover cell text to a number, single
 * precision or a status word; colour and unit codes to colours and texts; decimal-place counts to
 * format strings; values to formatted or dashed text; status words to per-channel error flags; and
 * checked rounding. Each function works only on its arguments. Table-like codes pass through
 * exactIndex, so only an exact whole number inside the table picks an entry.
 */
#include "monitor/views/ViewConventions.h"

#include "platform/grid/Grid.h"
#include "platform/text/NumberText.h"
#include "platform/text/ShownText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vx::monitor {

QColor viewColor(Bgr colour)
{
    // The top byte is masked off so that only the 24 colour bits reach the conversion.
    return vx::Grid::toQColor(colour & 0xFFFFFFu);
}

double cellNumber(const QString& text)
{
    return vx::leadingNumber(text);
}

float single(double value)
{
    // NaN and out-of-range magnitudes are handled before the cast, because converting a double
    // beyond the float range is undefined.
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (value > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (value < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::int32_t statusWord(const QString& text)
{
    return vx::roundToInt32(vx::leadingNumber(text));
}

namespace {
// The exact whole number 0..max that value is, or -1.
int exactIndex(double value, int max)
{
    // NaN, infinities, negatives, values above max and fractions all give -1. With max 11, both
    // 2.5 and 12 fail, while 11.0 gives 11.
    if (!std::isfinite(value) || value < 0 || value > max || value != std::floor(value))
        return -1;
    return int(value);
}
} // namespace

Bgr PenColour(double code)
{
    const int i = exactIndex(code, 11);
    return i < 0 ? ViewBgr::White : PenPalette[std::size_t(i)];
}

QString ChannelFormatOnLoad(double places, const QString& current)
{
    static const std::array<QString, 5> table {
        QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
        QStringLiteral("0.000"), QStringLiteral("0.0000")};
    const int i = exactIndex(places, 4);
    return i < 0 ? current : table[std::size_t(i)];
}

QString ChannelFormatOnRefresh(double places)
{
    QString f = QStringLiteral("0");
    // The negated test sends NaN to "0" as well as zero and negative counts.
    if (!(places > 0))
        return f;
    f += QLatin1Char('.');
    const double capped = std::min(places, 340.0);
    // Rounding uses halves to even: 2.5 places give two zeros ("0.00"), and 3.5 places give four.
    const std::int64_t n = vx::roundHalfEven(capped);
    f += QString(int(n), QLatin1Char('0'));
    return f;
}

QString formatWithFormat(double value, const QString& format)
{
    if (format.isEmpty()) {
        if (!std::isfinite(value))
            return vx::formatFixed(value, 0);
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    if (point < 0)
        return vx::formatFixed(value, 0);
    // The places are the characters after the point: "0.00" has size 4 with the point at 1, so it
    // gives 2 decimals.
    const int decimals = int(format.size() - point - 1);
    QString text = vx::formatFixed(value, decimals);
    // A format ending in "." gives 0 decimals, and the point is added back, so 12 with "0." gives
    // "12.".
    if (decimals == 0 && std::isfinite(value))
        text += QLatin1Char('.');
    return text;
}

std::optional<QString> InvalidText(const QString& format)
{
    if (format == QLatin1String("0.0"))
        return QStringLiteral("----.-");
    if (format == QLatin1String("0.00"))
        return QStringLiteral("---.--");
    if (format == QLatin1String("0.000"))
        return QStringLiteral("--.---");
    return std::nullopt;
}

QString UnitText(double code, const QString& unitName)
{
    switch (exactIndex(code, 5)) {
    case 1: return QStringLiteral("mV");
    case 2: return QStringLiteral("%");
    case 3: return QString(QChar(0x00B0)) + QLatin1Char('C');
    case 4: return QString(QChar(0x00B0)) + QLatin1Char('F');
    case 5: return vx::shownText(unitName);
    default: return QStringLiteral("V");
    }
}

bool ChannelInvalid(std::int64_t word, int pair)
{
    if (pair < 0 || pair > 5)
        return false;
    // Pair p covers bits 2p and 2p+1. With word 0x30, pair 2 is true and pairs 0 and 1 are false.
    return ((word >> (2 * pair)) & 3) != 0;
}

std::array<bool, 12> channelErrors(std::int64_t bo1to6, std::int64_t bo7to12, bool decodeUpper)
{
    std::array<bool, 12> e {};
    for (int c = 0; c < 6; ++c) {
        e[std::size_t(c)] = ChannelInvalid(bo1to6, c);
        if (decodeUpper)
            e[std::size_t(6 + c)] = ChannelInvalid(bo7to12, c);
    }
    return e;
}

std::optional<QString> format000(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // For example, 2.5 gives 3 and "003", -7.4 gives -7 and "-007", and 1234 gives "1234". The
    // magnitude is padded before the sign is put in front.
    const double r = std::round(value); // halves away from zero
    if (r < double(std::numeric_limits<std::int32_t>::min()) || r > double(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    const std::int64_t n = std::int64_t(r);
    QString digits = QString::number(n < 0 ? -n : n).rightJustified(3, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

std::optional<std::int32_t> checkedRound(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // These loose bounds reject far-out values before rounding. The exact check after rounding
    // catches halves at the edge: 2147483647.5 rounds half to even to 2147483648 and is refused.
    if (value < double(std::numeric_limits<std::int32_t>::min()) - 0.5
        || value > double(std::numeric_limits<std::int32_t>::max()) + 0.5)
        return std::nullopt;
    const std::int64_t n = vx::roundHalfEven(value);
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(n);
}

} // namespace vx::monitor
