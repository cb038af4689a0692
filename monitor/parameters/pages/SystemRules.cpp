/*
 * Rules behind the system page: stepping and clamping record period, serial settings and response
 * time; turning box text into cell text and back for screen saver, password and clock fields;
 * checking file-prefix characters; and providing the three 12-colour palettes and the
 * firmware-based set-up flags. Every function is free-standing and keeps no state between calls.
 */
#include "monitor/parameters/pages/SystemRules.h"

#include "monitor/parameters/pages/PageRules.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace vx::monitor::params {

namespace {

// 0x00BBGGRR from red, green and blue.
constexpr ColorWord rgb(unsigned r, unsigned g, unsigned b) { return (b << 16) | (g << 8) | r; }

QString decimal(std::int64_t v) { return QString::number(v); }

} // namespace

// Wraps within 1 to kRecordPeriodMax, so a cell of 0 stepped down gives kRecordPeriodMax.
int recordPeriodStep(const QString& cell, bool up) {
    std::int64_t v = wholeOf(cell);
    if (up) {
        v += 1;
        if (v > kRecordPeriodMax)
            v = 1;
    } else {
        v -= 1;
        if (v < 1)
            v = kRecordPeriodMax;
    }
    return static_cast<int>(v);
}

QString recordPeriodEntry(const QString& box) {
    return clampEntry(box, 1, QStringLiteral("1"), kRecordPeriodMax, QStringLiteral("900"));
}

// Zero or less means off and shows "--". Above 120 is capped at "120". Any other text passes
// through unchanged.
QString screenSaverEntry(const QString& box) {
    const double n = valueOf(box);
    if (n <= 0)
        return QStringLiteral("--");
    if (n > 120)
        return QStringLiteral("120");
    return box;
}

QString screenSaverCell(const QString& box) { return box == QLatin1String("--") ? QStringLiteral("0") : box; }

QString passwordEntry(const QString& box) {
    const double n = valueOf(box);
    if (n < 0)
        return QStringLiteral("----");
    if (n > 9999)
        return QStringLiteral("9999");
    // The number as a plain decimal: "0012" gives "12", "7abc" gives "7".
    return QString::number(n, 'g', 15);
}

QString passwordCell(const QString& box) { return box == QLatin1String("----") ? QStringLiteral("0") : box; }

QString screenSaverBox(const QString& cell) { return valueOf(cell) > 0 ? cell : QStringLiteral("--"); }

QString passwordBox(const QString& cell) { return valueOf(cell) > 0 ? cell : QStringLiteral("----"); }

// A negative value keeps its sign ahead of the padding: "-5" with 2 digits gives "-05".
QString clockFieldText(const QString& cell, int digits) {
    const std::int64_t v = wholeOf(cell);
    if (v < 0)
        return QLatin1Char('-') + decimal(-v).rightJustified(digits, QLatin1Char('0'));
    return decimal(v).rightJustified(digits, QLatin1Char('0'));
}

// Accepts only ASCII letters, digits and the listed punctuation. Any other character, accented
// letters included, refuses the name.
bool IsValidFileName(const QString& name) {
    static const QString kExtra = QStringLiteral("()+-*/%,.[]$");
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                        (u < 128 && kExtra.contains(c));
        if (!ok)
            return false;
    }
    return true;
}

// Step (i + 3) % 4 is one place down: 9600 down gives 57600. A rate not in the table comes back as
// its own whole number.
QString baudStep(const QString& cell, bool up) {
    static const int kBauds[] = {9600, 19200, 38400, 57600};
    const int v = wholeOf(cell);
    for (int i = 0; i < 4; ++i)
        if (kBauds[i] == v)
            return decimal(kBauds[(i + (up ? 1 : 3)) % 4]);
    return decimal(v);
}

// Returns nothing for unknown text, so the caller leaves the cell unchanged.
std::optional<QString> parityStep(const QString& cell, bool up) {
    // Up: NONE, ODD, EVEN; down the other way.
    static const char* const kUp[] = {"NONE", "ODD", "EVEN"};
    for (int i = 0; i < 3; ++i)
        if (cell == QLatin1String(kUp[i]))
            return QString::fromLatin1(kUp[(i + (up ? 1 : 2)) % 3]);
    return std::nullopt;
}

// Any value other than 7 becomes "7", so both directions toggle.
QString dataLengthToggle(const QString& cell) { return wholeOf(cell) == 7 ? QStringLiteral("8") : QStringLiteral("7"); }

QString stopBitsToggle(const QString& cell) { return wholeOf(cell) == 1 ? QStringLiteral("2") : QStringLiteral("1"); }

// Wraps at the ends: 9999 up gives "0", and 0 down gives "9999".
QString responseTimeStep(const QString& cell, bool up) {
    std::int64_t v = wholeOf(cell) + (up ? 1 : -1);
    if (v > 9999)
        v = 0;
    if (v < 0)
        v = 9999;
    return decimal(v);
}

QString machineAddressEntry(const QString& box) {
    return clampEntry(box, 1, QStringLiteral("1"), 255, QStringLiteral("255"));
}

QString responseTimeEntry(const QString& box) {
    return clampEntry(box, 0, QStringLiteral("0"), 9999, QStringLiteral("9999"));
}

const Palette& paletteAsCreated() {
    static const Palette p = {rgb(0, 0, 255),     rgb(0, 255, 0),   rgb(0, 255, 255), rgb(255, 0, 0),
                              rgb(255, 128, 255), rgb(255, 192, 128), rgb(0, 0, 192), rgb(0, 128, 0),
                              rgb(0, 192, 192),   rgb(128, 0, 0),   rgb(192, 0, 192), rgb(192, 192, 0)};
    return p;
}

const Palette& paletteA() {
    static const Palette p = {rgb(0, 0, 255),     rgb(0, 255, 0),     rgb(0, 255, 255), rgb(255, 0, 0),
                              rgb(255, 128, 255), rgb(255, 192, 128), rgb(0, 0, 128),   rgb(0, 128, 0),
                              rgb(0, 128, 128),   rgb(128, 0, 0),     rgb(128, 0, 128), rgb(192, 192, 0)};
    return p;
}

const Palette& paletteB() {
    static const Palette p = {rgb(255, 0, 0),     rgb(0, 0, 255),     rgb(0, 255, 0), rgb(0, 255, 255),
                              rgb(255, 128, 255), rgb(255, 192, 128), rgb(128, 0, 0), rgb(0, 0, 128),
                              rgb(0, 128, 0),     rgb(0, 128, 128),   rgb(128, 0, 128), rgb(192, 192, 0)};
    return p;
}

// Palette B and colour paging depend on the firmware's leading number; the password depends on the
// parameter map revision.
SystemSetup systemSetup(const QString& firmwareText, double paramMapRev) {
    const double v = vx::leadingNumber(firmwareText);
    SystemSetup s;
    s.paletteB = v >= 1.1;
    s.colorPaging = v >= 2.0;
    s.password = paramMapRev >= 1.07;
    return s;
}

// Any index outside 0-11 falls back to 0.
int colorIndexOf(const QString& cell) {
    const int i = wholeOf(cell);
    return i >= 0 && i <= 11 ? i : 0;
}

} // namespace vx::monitor::params
