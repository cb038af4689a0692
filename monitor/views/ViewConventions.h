// How the live views of the selected recorder (trend, bar-graph and digital views) turn the
// raw channel parameters and monitor values of the main window's grids into text and
// colour. Pure functions, no state, no widgets.
//
// Use (one channel k = 1..12 of a refresh):
//   const double places = cellNumber(grids.sprdP_CH.text(PChRow::FpLocate, k));
//   g.gChFormat[k - 1] = ChannelFormatOnRefresh(places);          // "0", "0.0", ...
//   label->setText(formatWithFormat(value, g.gChFormat[k - 1]));  // "1370.0"
//   if (invalid) if (auto dash = InvalidText(g.gChFormat[k - 1])) label->setText(*dash);
//   unit->setText(UnitText(cellNumber(unitModeText), unitNameText));
//   bar->setFillColor(viewColor(PenColour(cellNumber(colourText))));
//
// Colours are kept as the recorders and grids write them, 24-bit values with red in the
// low byte (0x00BBGGRR), and become QColor only through viewColor(): the one conversion.
#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace vx::monitor {

using Bgr = std::uint32_t; // 0x00BBGGRR

// Rows of the raw channel grid sprdP_CH that the views read (column = channel 1..12).
namespace PChRow {
inline constexpr int UnitName = 2;
inline constexpr int FpLocate = 6;
inline constexpr int UnitMode = 7;
inline constexpr int Color = 10;
inline constexpr int DispRangeMax = 21;
inline constexpr int DispRangeMin = 22;
} // namespace PChRow

// The single place where a 0x00BBGGRR colour becomes a QColor.
QColor viewColor(Bgr colour);

// Colours the views use by name.
namespace ViewBgr {
inline constexpr Bgr Red = 0x0000FF;
inline constexpr Bgr Green = 0x00FF00;
inline constexpr Bgr Blue = 0xFF0000;
inline constexpr Bgr White = 0xFFFFFF;
inline constexpr Bgr LightRed = 0x8080FF;
inline constexpr Bgr LightGreen = 0x80FF80;
inline constexpr Bgr Grey = 0x808080;
inline constexpr Bgr CloseButton = 0xFFC0C0;
} // namespace ViewBgr

// Pen colours of the colour codes 0..11.
inline constexpr std::array<Bgr, 12> PenPalette {
    0x0000FF, 0xFF0000, 0x00FF00, 0xFFFF00, 0xFF80FF, 0x80C0FF,
    0x000080, 0x800000, 0x008000, 0x808000, 0x800080, 0x00C0C0,
};

// A cell text read as a number: its leading decimal number, 0 when it has none.
double cellNumber(const QString& text);
// The number in single precision, as the recorders keep their values: magnitudes beyond
// the single range become infinities explicitly (never an undefined conversion).
float single(double value);
// A status word: the cell's number rounded to the nearest whole number (halves to even),
// kept inside the 32-bit range.
std::int32_t statusWord(const QString& text);

// The pen colour of a colour code: the palette entry for the exact whole numbers 0..11,
// white (0xFFFFFF) for anything else (12, -1, 2.5).
Bgr PenColour(double code);

// Number format at a view's load: only the exact whole numbers 0..4 give "0".."0.0000";
// anything else returns the current format unchanged.
QString ChannelFormatOnLoad(double places, const QString& current);
// Number format at a refresh: "0", then, when places > 0, "." and one "0" per place, the
// count rounded to the nearest whole number (halves to even). 0.4 gives "0." (a point and
// no zero). The count is capped at 340 places, beyond every digit a double carries, so a
// wild parameter cannot make a text of millions of characters.
QString ChannelFormatOnRefresh(double places);

// A value written with a channel format: fixed point with the format's places, "." as the
// point, no grouping, "-" for negatives (never "-0"); a format ending in "." keeps the point
// ("12."). The empty format gives the shortest general text ("12.5", "1E+20" style aside).
QString formatWithFormat(double value, const QString& format);

// Dash text of a format: "0.0" -> "----.-", "0.00" -> "---.--", "0.000" -> "--.---";
// nothing for any other format (the value label keeps its text).
std::optional<QString> InvalidText(const QString& format);

// Unit text of a unit code: 1 "mV", 2 "%", 3 "°C", 4 "°F" (U+00B0), 5 the channel's own
// unit text as shown (up to its first NUL: the recorder pads it with zero bytes), anything
// else "V".
QString UnitText(double code, const QString& unitName);

// Whether channel pair `pair` (0..5) of a status word has either error bit set.
bool ChannelInvalid(std::int64_t word, int pair);

// Error flags of channels 1..12 from the two status words: column 7 ("BO_STATUS(1-6)")
// gives channels 1-6; column 6 ("BO_STATUS(7-12)") channels 7-12 when decodeUpper is set
// (the 12-channel members), else those flags stay false.
std::array<bool, 12> channelErrors(std::int64_t bo1to6, std::int64_t bo7to12, bool decodeUpper);

// The "000" format: rounded to a whole number with halves away from zero, at least three
// digits with leading zeros, more when needed ("1000"), "-" before the digits when
// negative. Nothing when the value is not finite or beyond the 32-bit range.
std::optional<QString> format000(double value);

// The value to the nearest whole number with halves to even, or nothing when the value is
// not finite or outside the 32-bit range (the position computations of the views, which
// are skipped then).
std::optional<std::int32_t> checkedRound(double value);

} // namespace vx::monitor
