// The polling engine on a real serial port whose far end the recorder simulator serves (see
// tests/platform/serial/SerialLine.h): the link, its globals and grids, Port Open as the
// window does it, and every request the link sends.
#pragma once

#include "monitor/link/engine/Globals.h"
#include "monitor/link/engine/RecorderLink.h"
#include "monitor/link/protocol/MainGrids.h"
#include "platform/serial/QtSerialPort.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <ostream>
#include <vector>

namespace vx::monitor::test {

// One request as the link sent it.
struct SentFrame {
    int mode;
    QByteArray frame;
    // The address the frame went to; 0, which no recorder has, for an empty frame.
    int meter() const { return frame.isEmpty() ? 0 : int(std::uint8_t(frame[0])); }
};
std::ostream& operator<<(std::ostream& os, const SentFrame& r);

struct SimLinkRig {
    // The host must outlive the rig.
    SimLinkRig(LinkHost& host, const RecorderLink::Intervals& intervals);

    Globals g;
    MainGrids grids;
    QtSerialPort port;
    QTemporaryDir dir;
    RecorderLink link;
    std::vector<SentFrame> sent;

    // The meter list, none of them answered yet.
    void setMeters(const std::vector<std::int32_t>& meters);
    // Port Open on the line's device at 38400,N,8,1, then the scan; a fatal failure when the
    // port does not open (wrap the call in ASSERT_NO_FATAL_FAILURE).
    void open(const QString& device);
    // Selects the recorder of a monitor row, as a click on the status grid does, once the
    // row shows it answering, and waits until its parameters are read and monitoring goes
    // on; nothing when it is selected already. A fatal failure when either wait takes longer
    // than ms.
    void selectRow(int row, int ms);
};

} // namespace vx::monitor::test
