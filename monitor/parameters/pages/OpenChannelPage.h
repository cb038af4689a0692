// Opening the channel page from the editor's click hook, with plain arguments: the editor
// needs none of the page classes.
#pragma once

#include "monitor/parameters/codec/ParamSheet.h"

#include <QString>

class QWidget;

namespace vx::monitor::params {

// Shows frmVX_P_Channel modally over `parent` on a channel (lblCH_No), tab (SSTab1) and M
// number (lblMemNo); 0 or less opens channel 1 / M1, a tab outside 0-4 the first tab.
// recorderChannels: gChCount; recorderFirmware: the selected recorder's firmware text;
// paramMapRev: its gParamMapRev.
void openChannelPageFor(ParamSheet& sheet, int recorderChannels, const QString& recorderFirmware,
                        double paramMapRev, int channel, int tab, int memNo, QWidget* parent = nullptr);

} // namespace vx::monitor::params
