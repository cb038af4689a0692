/*
 * Fills the channel entry of a page-hook table. Clicks routed to the channel page then open it for
 * the editor's sheet, with the recorder's channel count and parameter map revision, the selected
 * recorder's firmware text, and the request's channel, tab and M number.
 */
#include "monitor/parameters/editor/ChannelPageHook.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/parameters/editor/ParameterEditor.h"
#include "monitor/parameters/pages/OpenChannelPage.h"

namespace vx::monitor {

void installChannelPageHook(ParamPageHooks& hooks)
{
    hooks.channel = [](frmVX_Parameter& editor, const params::PageRequest& request) {
        const Globals& g = editor.g();
        // The selected recorder's status row is gCurMeter + 1, the same row the editor's
        // statusText reads.
        const QString firmware = editor.mainGrids().sprdStatus.text(g.gCurMeter + 1, StatusCol::FwVersion);
        params::openChannelPageFor(editor.sheet(), g.gChCount, firmware, g.gParamMapRev, request.channel,
                                   request.tab, request.memNo, &editor);
    };
}

void installChannelPageHook()
{
    installChannelPageHook(paramPageHooks());
}

} // namespace vx::monitor
