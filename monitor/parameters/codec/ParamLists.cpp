/*
 * Turns stored codes of the parameter grids into the words their cells show, and words back into
 * codes, by searching small tables of code and text pairs in order. listText, listCode and
 * listTexts each pick the table for a ValueList. The two-word lists read any code above 0 as their
 * second word, DisplayMode picks one of two tables by version, and Rjc builds its channel words
 * from numbers. colorIndexOfWord and colorOfIndex map colour words and indices for the channel
 * colour cells.
 */
#include "monitor/parameters/codec/ParamLists.h"

#include "platform/text/NumberText.h"

namespace vx::monitor::params {

namespace {

// One code of a list and the exact word shown for it; each table lists its entries in code order,
// and listTexts passes that order on to choice buttons.
struct Entry {
    int code;
    const char* text;
};

// Linear search by code: the first entry whose code matches wins, and a code that no entry holds
// gives nullopt.
template <std::size_t N>
std::optional<QString> find(const Entry (&entries)[N], std::int64_t code)
{
    for (const auto& e : entries) {
        if (e.code == code)
            return QString::fromLatin1(e.text);
    }
    return std::nullopt;
}

// Reverse search by exact, case-sensitive text. An empty text matches only a table that has an
// empty word, such as kGroup's entry for 0.
template <std::size_t N>
std::optional<int> find(const Entry (&entries)[N], const QString& text)
{
    for (const auto& e : entries) {
        if (text == QLatin1String(e.text))
            return e.code;
    }
    return std::nullopt;
}

template <std::size_t N>
QStringList texts(const Entry (&entries)[N])
{
    QStringList out;
    for (const auto& e : entries)
        out << QString::fromLatin1(e.text);
    return out;
}

const Entry kOnOff[] = {{0, "OFF"}, {1, "ON"}};
const Entry kDisplayNew[] = {{1, "H.TREND"}, {3, "V.TREND"}, {5, "TEXT-VIEW"}, {7, "BAR GRAPH"},
                             {0x81, "HISTORY-VIEW"}};
const Entry kDisplayOld[] = {{1, "H.TREND"}, {3, "V.TREND"}, {5, "TEXT-VIEW"}, {6, "BAR GRAPH"},
                             {0x11, "HISTORY-VIEW"}};
const Entry kGroup[] = {{0, ""}, {1, "GROUP 1"}, {2, "GROUP 2"}, {3, "ALL"}};
const Entry kBaud[] = {{0, "9600"}, {1, "19200"}, {2, "38400"}, {3, "57600"}};
const Entry kParity[] = {{0, "NONE"}, {1, "ODD"}, {2, "EVEN"}};
const Entry kRecord[] = {{0, "STOP"}, {1, "START"}, {127, "BYPASS"}};
const Entry kReadMethod[] = {{0, "DIRECT"}, {1, "MAX"}, {2, "MIN"}, {3, "AVG"}};
const Entry kTimeUnit[] = {{0, "HOUR"}, {1, "MIN."}, {2, "SEC."}};
const Entry kLevel[] = {{0, "LOW"}, {1, "HIGH"}};
const Entry kDirection[] = {{0, "HORIZON"}, {1, "VERTICAL"}};
const Entry kReadFrom[] = {{0, "MEMORY"}, {1, "SD CARD"}};
const Entry kBackground[] = {{0, "BLACK"}, {1, "WHITE"}};
const Entry kLanguage[] = {{0, "KOREAN"}, {1, "ENGLISH"}};
const Entry kBetaSelect[] = {{0, "CHANNEL"}, {1, "CONSTANT"}};

// The value of a text made only of decimal digits, with an optional "-" in front; a value
// beyond 32 bits stays at the first 11 digits' worth (out of every field's range anyway).
std::optional<std::int64_t> wholeDecimal(const QString& text)
{
    // A leading "-" is skipped before the digits are read; "-" alone or an empty text gives
    // nullopt.
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= start)
        return std::nullopt;
    std::int64_t v = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Digits past 10^10 are still checked but no longer added, so the value cannot overflow:
        // "12345678901234" stays 12345678901.
        if (v < 10'000'000'000)
            v = v * 10 + (c.unicode() - '0');
    }
    return start ? -v : v;
}

// The channel number is padded to two digits: 7 gives "CH07".
QString rjcChannel(int channel)
{
    return QStringLiteral("CH%1").arg(channel, 2, 10, QLatin1Char('0'));
}

} // namespace

std::int64_t codeOf(const QString& text)
{
    // Delegates to vx::wholeValue; the Rjc branch of listCode uses it on the last two characters
    // of a word.
    return vx::wholeValue(text);
}

std::optional<QString> listText(ValueList list, std::int64_t code, double version)
{
    // Two-word lists read every code above 0 as the second word and 0 or any negative code as the
    // first, so they never give nullopt: -1 gives "OFF" and 5 gives "ON".
    auto twoWay = [code](const Entry (&e)[2]) { return QString::fromLatin1(code > 0 ? e[1].text : e[0].text); };
    switch (list) {
    case ValueList::OnOff: return twoWay(kOnOff);
    case ValueList::Level: return twoWay(kLevel);
    case ValueList::Direction: return twoWay(kDirection);
    case ValueList::ReadFrom: return twoWay(kReadFrom);
    case ValueList::Background: return twoWay(kBackground);
    case ValueList::Language: return twoWay(kLanguage);
    case ValueList::BetaSelect: return twoWay(kBetaSelect);
    case ValueList::DisplayMode:
        if (version >= kVersionNewDisplayModes) {
            // The recorder reports the even neighbour for some screens of the same mode.
            if (code >= 1 && code <= 8)
                return find(kDisplayNew, code % 2 ? code : code - 1);
            // Codes outside 1..8 are looked up unchanged, so 0x81 gives "HISTORY-VIEW" and 0 or 9
            // gives nullopt.
            return find(kDisplayNew, code);
        }
        // Before the new display codes only the exact codes of kDisplayOld have words; 7 has none
        // there.
        return find(kDisplayOld, code);
    // Group never gives nullopt: a code without an entry shows as the empty word, which listCode
    // reads back as 0.
    case ValueList::Group: return find(kGroup, code).value_or(QString());
    case ValueList::Baud: return find(kBaud, code);
    case ValueList::Parity: return find(kParity, code);
    case ValueList::Record:
        // Every code other than 0 and 1 shows as "BYPASS", so both 127 and 3 read back through
        // kRecord as 127.
        return QString::fromLatin1(code == 0 ? "STOP" : code == 1 ? "START" : "BYPASS");
    case ValueList::ReadMethod: return find(kReadMethod, code);
    case ValueList::TimeUnit: return find(kTimeUnit, code);
    case ValueList::Rjc:
        if (code == 0)
            return QStringLiteral("IN.SENSOR");
        if (code == 1)
            return QStringLiteral("DIRECT INPUT");
        // Codes 2..13 name channels 1..12, so 13 gives "CH12".
        if (code >= 2 && code <= 13)
            return rjcChannel(int(code - 1));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> listCode(ValueList list, const QString& text, double version)
{
    switch (list) {
    case ValueList::OnOff: return find(kOnOff, text);
    case ValueList::Level: return find(kLevel, text);
    case ValueList::Direction: return find(kDirection, text);
    case ValueList::ReadFrom: return find(kReadFrom, text);
    case ValueList::Background: return find(kBackground, text);
    case ValueList::Language: return find(kLanguage, text);
    case ValueList::BetaSelect: return find(kBetaSelect, text);
    case ValueList::DisplayMode:
        return version >= kVersionNewDisplayModes ? find(kDisplayNew, text) : find(kDisplayOld, text);
    case ValueList::Group: return find(kGroup, text);
    case ValueList::Baud: return find(kBaud, text);
    case ValueList::Parity: return find(kParity, text);
    case ValueList::Record: return find(kRecord, text);
    case ValueList::ReadMethod: return find(kReadMethod, text);
    case ValueList::TimeUnit: return find(kTimeUnit, text);
    case ValueList::Rjc: {
        // The empty text counts as the internal sensor, the same as the word itself.
        if (text.isEmpty() || text == QLatin1String("IN.SENSOR"))
            return 0;
        if (text == QLatin1String("DIRECT INPUT"))
            return 1;
        // A source that has no word shows as its number: it must come back as it was.
        if (auto n = wholeDecimal(text)) {
            // A number keeps its value only within the 16-bit signed or unsigned range, so "70000"
            // gives nullopt.
            if (*n < -32768 || *n > 0xFFFF)
                return std::nullopt;
            return int(*n);
        }
        // Any other text: the number of its last two characters plus one ("CH07" -> 8).
        const std::int64_t ch = codeOf(text.right(2));
        // The channel number must be 0..0xFFFE so that the stored code, one more than it, stays
        // within 0xFFFF. For example, "CH01" gives 2, which listText writes back as "CH01".
        if (ch < 0 || ch > 0xFFFE)
            return std::nullopt;
        return int(ch + 1);
    }
    }
    return std::nullopt;
}

QStringList listTexts(ValueList list, double version)
{
    switch (list) {
    case ValueList::OnOff: return texts(kOnOff);
    case ValueList::Level: return texts(kLevel);
    case ValueList::Direction: return texts(kDirection);
    case ValueList::ReadFrom: return texts(kReadFrom);
    case ValueList::Background: return texts(kBackground);
    case ValueList::Language: return texts(kLanguage);
    case ValueList::BetaSelect: return texts(kBetaSelect);
    case ValueList::DisplayMode:
        return version >= kVersionNewDisplayModes ? texts(kDisplayNew) : texts(kDisplayOld);
    case ValueList::Group: return texts(kGroup);
    case ValueList::Baud: return texts(kBaud);
    case ValueList::Parity: return texts(kParity);
    case ValueList::Record: return texts(kRecord);
    case ValueList::ReadMethod: return texts(kReadMethod);
    case ValueList::TimeUnit: return texts(kTimeUnit);
    case ValueList::Rjc: {
        // Fourteen words whose index equals their code: "IN.SENSOR" 0, "DIRECT INPUT" 1, and
        // "CH01".."CH12" 2..13.
        QStringList out{QStringLiteral("IN.SENSOR"), QStringLiteral("DIRECT INPUT")};
        for (int k = 1; k <= 12; ++k)
            out << rjcChannel(k);
        return out;
    }
    }
    return {};
}

std::optional<int> colorIndexOfWord(std::uint16_t word)
{
    // The index of the first equal word in ColorWordTable, or nullopt for a word the table lacks.
    for (std::size_t i = 0; i < ColorWordTable.size(); ++i) {
        if (ColorWordTable[i] == word)
            return int(i);
    }
    return std::nullopt;
}

vx::Grid::Color colorOfIndex(std::int64_t index, bool firmwareFrom11)
{
    // Both tables hold the same twelve colours in different orders: index 0 from 1.1 shows the
    // colour that kBelow11 holds at index 3.
    static constexpr vx::Grid::Color kFrom11[12] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                     0xFF80FF, 0x80C0FF, 0x000080, 0x800000,
                                                     0x008000, 0x808000, 0x800080, 0x00C0C0};
    static constexpr vx::Grid::Color kBelow11[12] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF,
                                                      0xFF80FF, 0x80C0FF, 0x800000, 0x008000,
                                                      0x808000, 0x000080, 0x800080, 0x00C0C0};
    // An index outside 0..11 shows as white instead of reading past either table.
    if (index < 0 || index > 11)
        return vx::Grid::White;
    return firmwareFrom11 ? kFrom11[index] : kBelow11[index];
}

} // namespace vx::monitor::params
