// How texts that came from a recorder or a file are put on screen or paper, and in which
// colour a text stands on a back colour. The painters of every window go through these, so
// that what is shown never depends on which control shows it.
#pragma once

#include <QColor>
#include <QString>

namespace vx {

// The text as shown: up to its first NUL character. Recorder fields are padded with NUL
// bytes, which no font can draw; the stored text keeps them, only the painted one is cut.
QString shownText(const QString& text);

// Black or white, whichever stands out more against the back colour (contrast of relative
// luminances): white on navy, maroon, purple, blue, teal, dark green and black; black on
// red, green, yellow, cyan, white and the other light colours. For texts whose colour is
// not given while their back colour is, or whose back colour is set at run time.
QColor readableTextColor(const QColor& back);

} // namespace vx
