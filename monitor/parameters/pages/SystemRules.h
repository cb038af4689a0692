// What the system page decides, without widgets: the record period, screen saver and
// password entries, the file prefix check, the serial steppers, the clock texts it shows,
// and the colour palettes and set-up by the selected recorder's firmware.
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace vx::monitor::params {

// ---- PAGE 1 ----
inline constexpr int kRecordPeriodMax = 900;
// The record period after an up or down step from the cell's text (1..900, wrapping).
int recordPeriodStep(const QString& cell, bool up);
// Box texts after a committed entry, and the cell text the box stands for.
QString recordPeriodEntry(const QString& box);
QString screenSaverEntry(const QString& box);
QString screenSaverCell(const QString& box);
QString passwordEntry(const QString& box);
QString passwordCell(const QString& box);
// Box texts the refresh shows for a cell.
QString screenSaverBox(const QString& cell);
QString passwordBox(const QString& cell);

// ---- PAGE 3 ----
// A clock or reservation field shown with at least `digits` digits ("7" with 4 gives "0007").
QString clockFieldText(const QString& cell, int digits);

// ---- PAGE 6 ----
// Letters, digits and ( ) + - * / % , . [ ] $ only; the empty text passes.
bool IsValidFileName(const QString& name);

// ---- PAGE 4 and 5 ----
QString baudStep(const QString& cell, bool up);
std::optional<QString> parityStep(const QString& cell, bool up); // nothing for an unknown word
QString dataLengthToggle(const QString& cell);
QString stopBitsToggle(const QString& cell);
QString responseTimeStep(const QString& cell, bool up);
QString machineAddressEntry(const QString& box);
QString responseTimeEntry(const QString& box);

// ---- PAGE 2 and the set-up by firmware ----
using ColorWord = quint32; // 0x00BBGGRR, as the controls keep back colours
using Palette = std::array<ColorWord, 12>;
const Palette& paletteAsCreated();
const Palette& paletteA(); // firmware below 1.1, channels 1-6
const Palette& paletteB(); // firmware 1.1 and later, all channels

struct SystemSetup {
    bool paletteB = false;       // else palette A on channels 1-6
    bool colorPaging = false;    // the two buttons that show channels 7-12
    bool password = false;       // else the record-with-buffer switch
};
// From the selected recorder's firmware text (status grid) and gParamMapRev.
SystemSetup systemSetup(const QString& firmwareText, double paramMapRev);

// A colour cell's index: its whole value, 0 when outside 0-11.
int colorIndexOf(const QString& cell);

} // namespace vx::monitor::params
