// The fonts that stand in for the Windows faces the windows and pictures were laid out
// for. None of those faces is installed here, and what the font matcher picks instead is
// wider: boxes and margins sized for a face's texts would cut them. A stand-in is a face
// that is installed, narrowed so that its digits are as wide as the original's, so that a
// number fits the room that was made for it.
#pragma once

#include <QFont>
#include <QString>

namespace vx {

// The font for a face by its Windows name; size and weight are the caller's. A face without
// a stand-in of its own is asked for by its name.
QFont standInFont(const QString& face);

} // namespace vx
