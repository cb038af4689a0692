/*
 * Builds and updates the status strip placed on the bar and digital view windows. It has a
 * digital-input box with numbered gradient lamps, an alarm box with a loudspeaker image, a card
 * box with memory and SD-card ratios, and a clock box. StatusStripLayout holds the twip positions
 * where bar and digital windows differ. dispSysDateTime splits the clock cell into the date and
 * time labels. dispSysStatus turns its inputs into a StripState and applies the icons, the alarm
 * colour, the lamp states and the ratios, reading an icon file again only when its path or file
 * identity changes.
 */
#include "monitor/views/StatusStrip.h"

#include "monitor/views/ViewPictures.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/Lamp.h"
#include "platform/controls/StretchedImage.h"
#include "platform/controls/Twips.h"

#include <QFile>
#include <QLabel>

#include <sys/stat.h>

namespace vx::monitor {

using vx::controls::placeTwips;

std::vector<int> StatusStripLayout::lampLeftsFor(int lamps, bool digital)
{
    // The lamp count picks the lamps' left edges in twips inside the input box; any count but 2 or
    // 4, six included, takes the six-position row, and only the two-lamp row differs between bar
    // and digital.
    switch (lamps) {
    case 2: return digital ? std::vector<int> {600, 1440} : std::vector<int> {600, 1320};
    case 4: return {240, 720, 1200, 1680};
    default: return {120, 480, 840, 1200, 1560, 1920};
    }
}

StatusStripLayout StatusStripLayout::bar(int lamps)
{
    StatusStripLayout l;
    l.lampLefts = lampLeftsFor(lamps, false);
    return l;
}

StatusStripLayout StatusStripLayout::digital(int lamps)
{
    StatusStripLayout l;
    l.lampLefts = lampLeftsFor(lamps, true);
    // Fields not set here keep the defaults the bar layout uses.
    l.lampFamily = QStringLiteral("Tahoma");
    l.dInputLabelHeight = 495;
    l.memLabel = QRect(1080, 120, 975, 375);
    l.memRatio = QRect(1920, 120, 1095, 375);
    l.memPercent = QRect(3120, 120, 375, 375);
    return l;
}

namespace {

vx::controls::Lamp* box(QWidget* window, const QRect& r, Bgr back)
{
    // A borderless rectangular lamp used as a coloured panel, placed by a rectangle given in
    // twips.
    auto* b = new vx::controls::Lamp(window, vx::controls::Lamp::Shape::Rectangle);
    b->setBorderVisible(false);
    b->setFillColor(viewColor(back));
    placeTwips(b, r.x(), r.y(), r.width(), r.height());
    return b;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& r, int pointSize, bool bold = true)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setFamily(QStringLiteral("Arial"));
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    placeTwips(l, r.x(), r.y(), r.width(), r.height());
    return l;
}

// The SDC row sits 480 twips below the MEM row, so a MEM label at y 120 puts its SDC label at 600.
QRect below(const QRect& r) { return r.translated(0, 480); }

} // namespace

StatusStrip::StatusStrip(QWidget* window, const StatusStripLayout& layout, QString programFolder)
    : mFolder(std::move(programFolder))
{
    picDInput = box(window, layout.dInputBox, layout.boxBack);
    lblDInputCaption = label(picDInput, QStringLiteral("D.INPUT"), QRect(120, 120, 2175, layout.dInputLabelHeight), 12);
    int number = 1;
    for (int left : layout.lampLefts) {
        // Lamps are numbered from 1 in layout order and start in the off colours.
        auto* lamp = new vx::controls::GradientLabel(QString::number(number++), picDInput);
        QFont f(layout.lampFamily);
        f.setPointSizeF(20.25);
        f.setBold(true);
        lamp->setFont(f);
        lamp->setTextColor(Qt::black);
        lamp->setColors(viewColor(kLampOffLeft), viewColor(kLampOffRight));
        // Every lamp sits at y 720 under the caption, 375 twips square.
        placeTwips(lamp, left, 720, 375, 375);
        lblDInput.push_back(lamp);
    }

    picAlarm = box(window, layout.alarmBox, ViewBgr::Green);
    imgAlarm = new vx::controls::StretchedImage(picAlarm);
    imgAlarm->setPicture(loudspeakerPicture());
    placeTwips(imgAlarm, 120, 120, 1095, 975);

    picCard = box(window, layout.cardBox, layout.boxBack);
    imgSD = new vx::controls::StretchedImage(picCard);
    imgSD->setPicture(cylinderPicture());
    placeTwips(imgSD, 0, 120, 975, 975);
    label(picCard, QStringLiteral("MEM:"), layout.memLabel, 12);
    lblMEM_Ratio = label(picCard, QStringLiteral("---"), layout.memRatio, 12);
    label(picCard, QStringLiteral("%"), layout.memPercent, 12);
    label(picCard, QStringLiteral("SDC:"), below(layout.memLabel), 12);
    lblSDC_Ratio = label(picCard, QStringLiteral("000"), below(layout.memRatio), 12);
    label(picCard, QStringLiteral("%"), below(layout.memPercent), 12);
    // Both ratio labels are right-aligned and take the layout's ratio text colour.
    for (QLabel* l : {lblMEM_Ratio, lblSDC_Ratio}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, viewColor(layout.ratioText));
        l->setPalette(p);
    }

    picClock = box(window, layout.clockBox, layout.boxBack);
    lblSysDate = label(picClock, QStringLiteral("2007-07-24"), layout.sysDate, 14);
    lblSysTime = label(picClock, QStringLiteral("16:20:07"), layout.sysTime, 14);
}

void StatusStrip::dispSysDateTime(const QString& dateTimeCell)
{
    const ClockParts parts = splitClock(dateTimeCell);
    // Each part is written only when it is present and differs, so a cell without a part leaves
    // that label as it was and unchanged text is not set again.
    if (parts.date && lblSysDate->text() != *parts.date)
        lblSysDate->setText(*parts.date);
    if (parts.time && lblSysTime->text() != *parts.time)
        lblSysTime->setText(*parts.time);
}

namespace {

// Device, inode, size and change times of a file: equal for a file not touched since.
QByteArray fileIdentity(const QString& path)
{
    struct stat st {};
    // A failed stat gives an empty identity, which loadIcon never counts as a match, so that file
    // is read again at every refresh.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const qint64 fields[] = {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size),
                             qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec),
                             qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)};
    // The raw bytes of the seven fields are the identity; only whether two results taken on this
    // machine are equal matters.
    return QByteArray(reinterpret_cast<const char*>(fields), sizeof fields);
}

} // namespace

void StatusStrip::loadIcon(vx::controls::StretchedImage* image, const QString& file, IconSource& last)
{
    const QString path = mFolder + QLatin1Char('/') + file;
    // A path that is no picture file clears the image and forgets the last source, so the next
    // good file is read even if it is the one shown before.
    if (!vx::controls::isPictureFile(path)) {
        image->clearPicture();
        last = {};
        return;
    }
    // Looked up at every refresh, read again only when it is another file or has changed:
    // decoding the same icon twice a second is all the strip would otherwise cost.
    const QByteArray identity = fileIdentity(path);
    // The same path with the same identity means nothing to do: the image already shows this file.
    if (!identity.isEmpty() && path == last.path && identity == last.identity)
        return;
    if (image->loadPicture(path))
        last = {path, identity};
    else
        last = {}; // a file that is no picture leaves the image as it was
}

void StatusStrip::dispSysStatus(const StripInputs& in, StripRules rules)
{
    const StripState s = stripState(in, lampCount(), rules);
    loadIcon(imgAlarm, s.soundFile, mAlarmIcon);
    picAlarm->setFillColor(viewColor(s.soundBack));
    // The loop is bounded by both sizes, so lamps beyond what the state covers keep their colours.
    for (std::size_t i = 0; i < lblDInput.size() && i < s.lamps.size(); ++i) {
        if (s.lamps[i])
            lblDInput[i]->setColors(viewColor(kLampOnLeft), viewColor(kLampOnRight));
        else
            lblDInput[i]->setColors(viewColor(kLampOffLeft), viewColor(kLampOffRight));
    }
    loadIcon(imgSD, s.cardFile, mCardIcon);
    // A ratio the state leaves out keeps its label's text unchanged.
    if (s.sdcRatio)
        lblSDC_Ratio->setText(*s.sdcRatio);
    if (s.memRatio)
        lblMEM_Ratio->setText(*s.memRatio);
}

} // namespace vx::monitor
