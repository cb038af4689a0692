#include "monitor/link/engine/AlarmState.h"

#include "monitor/link/engine/Globals.h"
#include "platform/grid/Grid.h"
#include "platform/text/NumberText.h"

#include <algorithm>

namespace vx::monitor
{

namespace
{

constexpr int kAlarmColumns = kMaxChannels * kAlarmsPerChannel; // 48
constexpr int kStateRow = 1;
constexpr int kValueRow = 2;

int alarmColumn(int channel, int alarm)
{
    return kAlarmsPerChannel * channel + alarm + 1;
}

} // namespace

QString alarmStateFileName(std::int32_t meterNo)
{
    return QStringLiteral("ALM.%1").arg(meterNo, 3, 10, QLatin1Char('0'));
}

void trackAlarms(Globals& g, const Grid& mon, int row, Grid& oldAlm, const QString& filePath)
{
    // Status word columns and the first channel (0-based) each one covers.
    struct Word {
        int column;
        int firstChannel;
    };
    static constexpr Word kWords[] = { { 10, 0 }, { 9, 4 }, { 8, 8 } };

    bool any = false;
    for (const Word& w : kWords) {
        const std::int32_t word = roundToInt32(leadingNumber(mon.text(row, w.column)));
        if (word > 0)
            any = true;
        for (int b = 0; b < 16; ++b)
            g.gAlarmNow[w.firstChannel + b / 4][b % 4] = ((word >> b) & 1) != 0;
    }

    bool changed = false;
    for (int c = 0; c < kMaxChannels; ++c) {
        for (int a = 0; a < kAlarmsPerChannel; ++a) {
            if (g.gAlarmNow[c][a] == g.gAlarmLogged[c][a])
                continue;
            changed = true;
            const float value = float(leadingNumber(mon.text(row, c + 13)));
            g.gAlarmValue[c][a] = value;
            g.gAlarmLogged[c][a] = g.gAlarmNow[c][a];
            oldAlm.setText(
                kStateRow, alarmColumn(c, a), g.gAlarmNow[c][a] ? QStringLiteral("1") : QStringLiteral("0"));
            oldAlm.setText(kValueRow, alarmColumn(c, a), realText(value));
        }
    }
    // One save after all changes of the pass: the file ends the same as with a save per
    // changed alarm, without rewriting it up to 48 times on the user-interface thread.
    // A failed save keeps the previous file; the states stay in memory.
    if (changed)
        oldAlm.saveToFile(filePath);

    g.gAlarmActive = any;
}

bool loadAlarmState(Globals& g, Grid& oldAlm, const QString& filePath)
{
    Grid file;
    const bool loaded = file.loadFromFile(filePath);
    // Only the data cells are taken over, so a file of another shape cannot change the
    // grid's layout; without a file the recorder starts with nothing logged.
    for (int r = kStateRow; r <= kValueRow; ++r)
        for (int col = 1; col <= kAlarmColumns; ++col)
            oldAlm.setText(r, col, loaded ? file.text(r, col) : QString());

    // A recorder without a file has nothing logged on any channel, so every state is
    // cleared and the arrays agree with the emptied grid; from a file only the recorder's
    // own channels are taken.
    const int channels = loaded ? std::clamp(g.gChCount, 0, kMaxChannels) : kMaxChannels;
    for (int c = 0; c < channels; ++c) {
        for (int a = 0; a < kAlarmsPerChannel; ++a) {
            const int col = alarmColumn(c, a);
            const std::int32_t state = roundToInt32(leadingNumber(oldAlm.text(kStateRow, col)));
            g.gAlarmLogged[c][a] = (state & 0xFF) != 0;
            g.gAlarmValue[c][a] = float(leadingNumber(oldAlm.text(kValueRow, col)));
        }
    }
    return loaded;
}

} // namespace vx::monitor
