// The few rules about a recorder that several parts of the program apply: what its model
// code says about its channels, how many common registers its firmware carries and which
// parameter-map revision its firmware text gives. Each lives here and nowhere else.
#pragma once

#include <QString>

namespace vx::monitor {

// Channel count of a model code (the model register divided by 10): 0 -> 2, 4 -> 4,
// 1 -> 6, 2 -> 12; 0 for an unknown code.
int channelCountOfModel(int modelCode);

// The same from a status-grid text holding the model code times ten ("40" -> 4): the
// number is rounded and divided by ten with the remainder dropped. 0 for an unknown code
// or a text that is not a number.
int channelCountOfModelText(const QString& modelTimesTenText);

// Model code times ten of a channel count (2 -> 0, 4 -> 40, 6 -> 10, 12 -> 20); -1 for
// any other count.
int modelTimesTenOfChannelCount(int chCount);

// Register count of the common parameter block: 77 from firmware 1.1 (the file prefix
// follows), 74 below.
int commonRegisterCount(double fwVersion);

// Formulas came with version 1.16: from it on, an upload reads the recorder's formulas, a
// download writes them and a parameter file holds formula records. The version is the one at
// hand: the firmware text as the recorder gives it (x.157 reads as 1.157, below 1.16: such a
// recorder is asked for no formulas and its set holds none) or the version of a file's header
// (that same set saves as 1.16, with the formula records of an empty set).
inline constexpr double kVersionFormulas = 1.16;
constexpr bool hasFormulas(double version) { return version >= kVersionFormulas; }

// Parameter-map revision of a firmware version text: 1.08 for no text or 2.1 and later,
// 1.07 from 1.16, 1.06 before.
double paramMapRevisionOf(const QString& firmwareText);

} // namespace vx::monitor
