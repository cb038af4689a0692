// The pictures drawn into the live views' windows: the close button's door, the design
// pictures of the sound and card images (shown until the first refresh loads an icon file)
// and the red alarm markers of the bar-graph views.
#pragma once

#include <QImage>

namespace vx::monitor {

QImage closeDoorPicture();      // 32 x 32: an open door with an arrow
QImage loudspeakerPicture();    // 32 x 32: a loudspeaker
QImage cylinderPicture();       // 32 x 32: a grey storage cylinder
QImage alarmMarkerPicture(int alarm); // 16 x 16: digit 1..4 in red over a red arrow pointing right

} // namespace vx::monitor
