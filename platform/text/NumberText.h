// Numbers as the programs keep them: as texts in grid cells, captions and settings lines.
// Every conversion here is independent of the user's locale ("." is always the point).
#pragma once

#include <cstdarg>

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// The number at the start of a text: blanks anywhere are skipped, then an optional sign,
// digits, at most one decimal point and an optional exponent ("E" or "e", optional sign,
// digits). Reading stops at the first other character. A text that does not start with a
// number (empty text, "--", letters) gives 0. "1 2" gives 12, "1.5kg" gives 1.5.
// Blanks are spaces, tabs, CR and LF. An exponent letter with no digit after it is not
// part of the number ("2E" gives 2). A magnitude beyond the double range gives +-infinity.
double leadingNumber(std::string_view text);
double leadingNumber(const QString& text);

// Nearest whole number, a value exactly halfway going to the even neighbour
// (12.5 -> 12, 13.5 -> 14, -2.5 -> -2). Values beyond the 64-bit range saturate.
std::int64_t roundHalfEven(double value);

// roundHalfEven clamped to the 32-bit signed range (status words, codes).
std::int32_t roundToInt32(double value);

// leadingNumber followed by roundHalfEven: the "whole value" of a text.
std::int64_t wholeValue(const QString& text);

// Fixed number formats "0", "0.0" ... "0.0000" (and longer): `decimals` places, halves
// away from zero as the toolkit's format function does, no thousands separators,
// "-" for negatives, never "-0". decimals <= 0 gives a whole number.
// The value's decimal form to 15 significant digits is what gets rounded, so a value read
// from the text "1.005" shows as "1.01" with two places, not as the binary "1.00".
// NaN and infinities give "NaN", "Inf", "-Inf".
QString formatFixed(double value, int decimals);

// printf-style formatting in the C locale whatever the user's locale, e.g. ("%.2f", v).
std::string cFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a caller that takes its own variable arguments.
std::string vcFormat(const char* format, std::va_list args);

// The "real" text form of the monitor grids: a single-precision value with at most seven
// significant digits, trailing zeros dropped, exponent form ("1E+08", "1.234568E+07",
// "1E-05") when the decimal exponent is below -4 or above 6. Zero of either sign is "0";
// NaN and infinities give "NaN", "Inf", "-Inf" (which read back as 0).
QString realText(float value);

// The "decimal" text form: plain integer digits, "-" in front when negative.
QString decimalText(std::int64_t value);

// The "version" text form: high byte in decimal, ".", low byte as at least two digits.
// Only the low 8 bits of each argument count.
QString versionText(unsigned highByte, unsigned lowByte);

} // namespace vx
