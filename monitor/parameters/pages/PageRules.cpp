/*
 * Implements the page decisions as pure functions on texts and numbers. Numbers are read with the
 * leading-number parser, and the steppers and the window cycle work on whole values. The group
 * functions keep the 12-channel page's display-group words, counters and colours in step.
 * groupClick returns the new cell text, the counter change and the colour together, for the caller
 * to apply. The alarm-picture lookup walks its path part by part, so a file is found whatever the
 * case of its folder and name on disk.
 */
#include "monitor/parameters/pages/PageRules.h"

#include "platform/text/NumberText.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace vx::monitor::params {

int wholeOf(const QString& text)
{
    return vx::roundToInt32(vx::leadingNumber(text));
}

double valueOf(const QString& text)
{
    return vx::leadingNumber(text);
}

int stepWrap(std::int64_t n, int delta, int lo, int hi)
{
    // A 64-bit sum of a 32-bit n and an int cannot overflow, so the comparisons with hi and lo are
    // exact even at the ends of int.
    const std::int64_t next = n + delta;
    // Example in 0..15: n 15 up gives 16, which passes hi, so the result is 0. n 0 down gives -1,
    // so the result is 15.
    if (delta > 0 && next > hi)
        return lo;
    if (delta < 0 && next < lo)
        return hi;
    return int(next);
}

QString clampEntry(const QString& text, double lo, const QString& loText, double hi, const QString& hiText)
{
    // The comparison uses the unrounded value. Against hi 5, "5.5" is above and becomes hiText,
    // while "5.0" stays as typed.
    const double v = valueOf(text);
    if (v < lo)
        return loText;
    if (v > hi)
        return hiText;
    return text;
}

QString relayEntry(const QString& boxText)
{
    // Example: "0" and "-3" give "--", "7" gives "6", and "2.5" stays "2.5".
    const double v = valueOf(boxText);
    if (v <= 0)
        return QString::fromLatin1(kNoRelay);
    if (v > kRelayMax)
        return QString::number(kRelayMax);
    return boxText;
}

QString relayCellText(const QString& boxText)
{
    // Only the exact text "--" maps to "0"; any other box text goes to the cell unchanged.
    return boxText == QLatin1String(kNoRelay) ? QStringLiteral("0") : boxText;
}

QString relayBoxText(const QString& cellText)
{
    return valueOf(cellText) <= 0 ? QString::fromLatin1(kNoRelay) : cellText;
}

bool largeWindowsOffered(double paramVersion, const QString& recorderFirmware)
{
    // An empty firmware text is the context's mark for an unknown recorder.
    return paramVersion >= 2.0 || recorderFirmware.isEmpty();
}

int windowNumberStep(std::int64_t n, bool up, bool largeOffered)
{
    static constexpr std::array<int, 7> kCycle {1, 2, 3, 4, 6, 9, 12};
    // The first five entries form the small cycle. With size 5, 9 and 12 are left out, so 6 up
    // wraps to 1 and 1 down wraps to 6.
    const int size = largeOffered ? 7 : 5;
    int at = -1;
    for (int i = 0; i < size; ++i)
        if (kCycle[std::size_t(i)] == n)
            at = i;
    // Example: with large windows not offered, 9 is not among the first five. Going up gives 1 and
    // going down gives 6.
    if (at < 0)
        return up ? 1 : kCycle[std::size_t(size - 1)];
    // Adding size - 1 modulo size steps back one without a negative remainder: at 0 going down, (0
    // + 4) % 5 is 4, which holds 6.
    return kCycle[std::size_t((at + (up ? 1 : size - 1)) % size)];
}

QString groupStep(const QString& shown, bool up)
{
    // Going up cycles GROUP 1, GROUP 2, ALL and back to GROUP 1; going down runs the reverse.
    if (shown.isEmpty())
        return QString::fromLatin1(up ? kGroup1 : kGroupAll);
    if (shown == QLatin1String(kGroup1))
        return QString::fromLatin1(up ? kGroup2 : kGroupAll);
    if (shown == QLatin1String(kGroup2))
        return QString::fromLatin1(up ? kGroupAll : kGroup1);
    if (shown == QLatin1String(kGroupAll))
        return QString::fromLatin1(up ? kGroup1 : kGroup2);
    return shown;
}

bool countsInGroup1(const QString& cell)
{
    return cell == QLatin1String(kGroup1) || cell == QLatin1String(kGroupAll);
}

bool countsInGroup2(const QString& cell)
{
    return cell == QLatin1String(kGroup2) || cell == QLatin1String(kGroupAll);
}

namespace {
bool isGroupWord(const QString& t)
{
    return t == QLatin1String(kGroup1) || t == QLatin1String(kGroup2) || t == QLatin1String(kGroupAll);
}
bool isShownWord(const QString& g)
{
    return isGroupWord(g);
}
// Whether a cell belongs to the displayed group (with "ALL" shown: to any group).
bool inShown(const QString& cell, const QString& shown)
{
    // With ALL shown any of the three words counts, so a channel in either group is chosen.
    if (shown == QLatin1String(kGroupAll))
        return isGroupWord(cell);
    if (shown == QLatin1String(kGroup1))
        return countsInGroup1(cell);
    // Only GROUP 2 reaches this line, because both callers reject other shown words first.
    return countsInGroup2(cell);
}
} // namespace

Paint refreshPaint(const QString& cell, const QString& shown)
{
    // An empty cell is a channel in no group and gets the face colour. Any other non-group text,
    // such as "ON" written by the smaller page into the same row, keeps the button's colour.
    if (cell.isEmpty())
        return Paint::Face;
    if (!isGroupWord(cell))
        return Paint::Unchanged;
    // Here refreshPaint and groupStepPaint differ: an empty shown word gives the face colour at
    // refresh, but leaves colours unchanged after a step.
    if (shown.isEmpty())
        return Paint::Face;
    if (!isShownWord(shown))
        return Paint::Unchanged;
    return inShown(cell, shown) ? Paint::Chosen : Paint::Face;
}

Paint groupStepPaint(const QString& cell, const QString& shown)
{
    if (!isShownWord(shown))
        return Paint::Unchanged;
    return inShown(cell, shown) ? Paint::Chosen : Paint::Face;
}

GroupEdit groupClick(int group, const QString& cell, bool green, int count)
{
    const QString mine = QString::fromLatin1(group == 1 ? kGroup1 : kGroup2);
    const QString other = QString::fromLatin1(group == 1 ? kGroup2 : kGroup1);
    const QString all = QString::fromLatin1(kGroupAll);
    GroupEdit e;
    e.cell = cell;
    // Removing a green channel. With group 1 shown, a cell of "ALL" becomes "GROUP 2" and group
    // 1's count drops by one. A green cell holding neither word is painted face, with no change to
    // the cell or the count.
    if (green) {
        if (cell == mine) {
            e.cell = QString();
            e.countDelta = -1;
        } else if (cell == all) {
            e.cell = other;
            e.countDelta = -1;
        }
        e.paint = Paint::Face;
        return e;
    }
    // A full group returns Paint::Unchanged, which the caller takes as "no edit". With capacity 6,
    // the seventh channel is refused.
    if (count >= kGroupCapacity)
        return e; // the group is full: nothing changes
    if (cell.isEmpty())
        e.cell = mine;
    else if (cell == other)
        e.cell = all;
    e.countDelta = 1;
    e.paint = Paint::Chosen;
    return e;
}

AlarmPanel alarmPanel(std::int64_t type)
{
    // Types with no case below, such as 0 to 2 and 11 to 14, get AlarmPanel::None.
    switch (type) {
    case 3:
    case 4:
        return AlarmPanel::Range;
    case 5:
    case 6:
        return AlarmPanel::Deviation;
    case 7:
    case 8:
    case 9:
    case 10:
        return AlarmPanel::Rate;
    case 15:
        return AlarmPanel::Burnout;
    default:
        return AlarmPanel::None;
    }
}

QString rateCaption(std::int64_t type)
{
    if (type < 7 || type > 10)
        return QString();
    // Types 7 and 9 give even offsets 0 and 2, so they show UP RATE; 8 and 10 show DOWN RATE.
    return (type - 7) % 2 == 0 ? QStringLiteral("UP RATE") : QStringLiteral("DOWN RATE");
}

int timeUnitIndex(const QString& text)
{
    if (text == QLatin1String("MIN."))
        return 1;
    if (text == QLatin1String("SEC."))
        return 2;
    return 0;
}

int recordIndex(const QString& text)
{
    if (text == QLatin1String("STOP"))
        return 0;
    if (text == QLatin1String("START"))
        return 1;
    return 2;
}

QString findFileNoCase(const QString& folder, const QString& relative)
{
    QString at = folder;
    // SkipEmptyParts drops leading, trailing and doubled slashes, so "/Image//ARM01.BMP" walks
    // just two parts.
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        const QString exact = at + QLatin1Char('/') + parts[i];
        const QFileInfo info(exact);
        // The exact name is tried first, so a path already in the right case needs no directory
        // listing. The last part must be a file and every earlier part a directory.
        if (info.exists() && (last ? info.isFile() : info.isDir())) {
            at = exact;
            continue;
        }
        const QDir dir(at);
        // The names are sorted, so when several differ only in case, the first in name order wins.
        const QStringList names = dir.entryList(last ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QString found;
        for (const QString& name : names)
            if (name.compare(parts[i], Qt::CaseInsensitive) == 0) {
                found = name;
                break;
            }
        if (found.isEmpty())
            return QString();
        at += QLatin1Char('/') + found;
    }
    // An empty relative path gives empty text rather than the folder itself.
    return parts.isEmpty() ? QString() : at;
}

QString alarmPicturePath(const QString& programFolder, std::int64_t type)
{
    if (type < 0 || type > kAlarmTypeMax)
        return QString();
    // The type is padded to two digits: type 7 looks for Image/ARM07.BMP.
    return findFileNoCase(programFolder, QStringLiteral("Image/ARM%1.BMP").arg(int(type), 2, 10, QLatin1Char('0')));
}

} // namespace vx::monitor::params
