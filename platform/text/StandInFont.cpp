#include "platform/text/StandInFont.h"

namespace vx {

namespace {

struct StandIn {
    const char* face;
    int stretch; // percent of the stand-in family's width
};

// Stretches for DejaVu Sans (its condensed faces, fonts-dejavu-extra, are picked for any
// stretch below 100 and narrowed further as asked). Digits of the raster faces System and
// MS Sans Serif are half as wide as the font is high; Tahoma's are 0.55 of its em. DejaVu
// Sans draws them 0.64 of its em.
constexpr StandIn kStandIns[] = {
    { "System", 75 },
    { "MS Sans Serif", 75 },
    { "Tahoma", 84 },
};

} // namespace

QFont standInFont(const QString& face)
{
    for (const StandIn& s : kStandIns)
        if (face.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setStretch(s.stretch);
            return f;
        }
    return QFont(face);
}

} // namespace vx
