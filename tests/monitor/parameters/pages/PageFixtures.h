// Parameter sets laid out as the editor holds them, for the page tests.
#pragma once

#include "monitor/parameters/codec/ParamSheet.h"
#include "monitor/parameters/pages/PageFrame.h"
#include "platform/controls/ChoiceButtons.h"
#include "tests/support/QStringPrinting.h"
#include "tests/support/Wait.h"

#include <QString>

#include <memory>
#include <ostream>

namespace vx::monitor::params::test {

// A sheet laid out for n channels of version V as an upload leaves it.
inline std::unique_ptr<ParamSheet> makeSheet(int n, double version, const QString& firmware = QStringLiteral("1.16"))
{
    auto sheet = std::make_unique<ParamSheet>();
    applyUploadLayout(*sheet, n, version, firmware);
    return sheet;
}

inline PageContext context(int recorderChannels, const QString& firmware = QStringLiteral("1.16"))
{
    PageContext c;
    c.gChCount = recorderChannels;
    c.recorderFirmware = firmware;
    c.programFolder = QStringLiteral(VX_PROGRAM_DIR);
    return c;
}

// Which element of a group is green, -1 when none, -2 when more than one.
inline int greenIndex(const vx::controls::ChoiceButtons& group, ColorWord green = kColorChosen)
{
    int found = -1;
    for (int i = 0; i < group.count(); ++i)
        if (group.color(i) == green)
            found = found == -1 ? i : -2;
    return found;
}

// A page refreshes once, from a one-shot timer, after it opens or changes channel; a busy
// machine can hold the timer back, so a test waits for the refresh itself, not a fixed time.
inline bool waitForRefresh(const PageFrame& page)
{
    return vx::test::runUntil([&] { return !page.tmrRefresh.isActive(); }, 10000);
}

} // namespace vx::monitor::params::test
