/*
 * Packs the recorder's channel count and firmware into a PageContext and hands all other arguments
 * on to openChannelPage unchanged.
 */
#include "monitor/parameters/pages/OpenChannelPage.h"

#include "monitor/parameters/pages/ChannelPage.h"

namespace vx::monitor::params {

void openChannelPageFor(ParamSheet& sheet, int recorderChannels, const QString& recorderFirmware,
                        double paramMapRev, int channel, int tab, int memNo, QWidget* parent)
{
    // The context's other fields keep their default values.
    PageContext context;
    context.gChCount = recorderChannels;
    context.recorderFirmware = recorderFirmware;
    openChannelPage(sheet, context, paramMapRev, channel, tab, memNo, parent);
}

} // namespace vx::monitor::params
