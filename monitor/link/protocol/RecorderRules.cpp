/*
 * Maps model codes, channel counts and firmware versions to the numbers the other parts use; each
 * function is a plain lookup that keeps no state.
 */
#include "monitor/link/protocol/RecorderRules.h"

#include "platform/text/NumberText.h"

namespace vx::monitor {

int channelCountOfModel(int modelCode)
{
    switch (modelCode) {
    case 0: return 2;
    case 4: return 4;
    case 1: return 6;
    case 2: return 12;
    default: return 0;
    }
}

int channelCountOfModelText(const QString& modelTimesTenText)
{
    if (modelTimesTenText.trimmed().isEmpty())
        return 0;
    // Integer division drops the remainder: "45" gives 45 / 10 = 4 and so 4 channels.
    return channelCountOfModel(vx::roundToInt32(vx::leadingNumber(modelTimesTenText)) / 10);
}

int modelTimesTenOfChannelCount(int chCount)
{
    switch (chCount) {
    case 2: return 0;
    case 4: return 40;
    case 6: return 10;
    case 12: return 20;
    default: return -1;
    }
}

int commonRegisterCount(double fwVersion)
{
    return fwVersion >= 1.1 ? 77 : 74;
}

double paramMapRevisionOf(const QString& firmwareText)
{
    if (firmwareText.isEmpty())
        return 1.08;
    const double v = vx::leadingNumber(firmwareText);
    // Thresholds are tested from the highest down: "1.20" is below 2.1 but at least 1.16, so it
    // gives 1.07.
    return v >= 2.1 ? 1.08 : (v >= 1.16 ? 1.07 : 1.06);
}

} // namespace vx::monitor
