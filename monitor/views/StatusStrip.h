// The status strip across the top band of every single-recorder live view: the recorder's
// clock, the alarm sound box, the digital-input lamps and the memory-card box with the card
// and internal-memory percentages. One implementation for the bar, digital and trend views;
// what differs between them is a StatusStripLayout.
//
// Use:
//   StatusStrip strip(window, StatusStripLayout::bar(6), programFolder);   // builds the boxes
//   ... in each refresh ...
//   strip.dispSysDateTime(grids.sprdMon.text(row, MonCol::DateTime));
//   strip.dispSysStatus(readStripInputs(grids.sprdMon, row, g.gAlarmActive));
// The trend views pass StripRules{.zeroCapacityShowsZero = true} to dispSysStatus, and put
// their own lamp lefts (StatusStripLayout::lampLeftsFor), label places, date width, lamp
// font and blue ratio text into the layout. They decode the channel error flags themselves
// (channelErrors() in ViewConventions.h) and refresh only while barGuard() (BarViewLogic.h)
// holds, the same guard as the bar views.
//
// Icons are looked up in the program folder at every call ("SoundON.ico", "SoundOFF.ico",
// "MEM00.ico", "MEM01.ico", "MEM02.ico"): a missing file clears the image, a file that is
// not a picture leaves the image as it was. Only what changed is repainted.
#pragma once

#include "monitor/views/StatusStripLogic.h"

#include <QRect>
#include <QByteArray>
#include <QString>
#include <vector>

class QLabel;
class QWidget;

namespace vx::controls {
class GradientLabel;
class Lamp;
class StretchedImage;
} // namespace vx::controls

namespace vx::monitor {

// Places in twips: boxes relative to the window, their contents relative to the box.
struct StatusStripLayout {
    QRect dInputBox {4560, 120, 2415, 1215};
    QRect alarmBox {7080, 120, 1335, 1215};
    QRect cardBox {8520, 120, 3615, 1215};
    QRect clockBox {12240, 120, 2895, 1215};
    Bgr boxBack = ViewBgr::Green;

    std::vector<int> lampLefts {120, 480, 840, 1200, 1560, 1920}; // one per lamp, top 720
    QString lampFamily = QStringLiteral("Arial");                // Tahoma in the digital views
    int dInputLabelHeight = 375;

    QRect memLabel {960, 120, 1095, 375};   // "MEM:"; "SDC:" lies 480 lower
    QRect memRatio {2040, 120, 975, 375};   // lblMEM_Ratio; lblSDC_Ratio 480 lower
    QRect memPercent {3120, 120, 375, 495}; // "%"
    Bgr ratioText = 0x000000;

    QRect sysDate {120, 120, 2535, 375};
    QRect sysTime {120, 600, 2535, 375};

    // The bar views' strip and the digital views' strip with n lamps (2, 4 or 6).
    static StatusStripLayout bar(int lamps);
    static StatusStripLayout digital(int lamps);
    // Lamp lefts of the bar views (2 lamps: 600, 1320) and digital views (600, 1440).
    static std::vector<int> lampLeftsFor(int lamps, bool digital);
};

class StatusStrip {
public:
    StatusStrip(QWidget* window, const StatusStripLayout& layout, QString programFolder);

    // The clock: each label is written only when its text differs.
    void dispSysDateTime(const QString& dateTimeCell);
    // Sound box, lamps, card icon and the two ratios.
    void dispSysStatus(const StripInputs& in, StripRules rules = {});

    int lampCount() const { return int(lblDInput.size()); }

    // The strip's controls (read by tests and by views that place things around them).
    vx::controls::Lamp* picDInput = nullptr;
    vx::controls::Lamp* picAlarm = nullptr;
    vx::controls::Lamp* picCard = nullptr;
    vx::controls::Lamp* picClock = nullptr;
    QLabel* lblDInputCaption = nullptr;
    std::vector<vx::controls::GradientLabel*> lblDInput;
    vx::controls::StretchedImage* imgAlarm = nullptr;
    vx::controls::StretchedImage* imgSD = nullptr;
    QLabel* lblMEM_Ratio = nullptr;
    QLabel* lblSDC_Ratio = nullptr;
    QLabel* lblSysDate = nullptr;
    QLabel* lblSysTime = nullptr;

private:
    // The file an image was last read from, and that file's identity on disk then (empty when
    // the image was not read from a file).
    struct IconSource {
        QString path;
        QByteArray identity;
    };
    void loadIcon(vx::controls::StretchedImage* image, const QString& file, IconSource& last);

    QString mFolder;
    IconSource mAlarmIcon;
    IconSource mCardIcon;
};

} // namespace vx::monitor
