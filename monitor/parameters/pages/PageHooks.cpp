/*
 * Connects the editor's page hooks to the page openers. Each hook builds a fresh PageContext from
 * the editor at the moment of the click. The channel count and firmware text therefore follow the
 * recorder selected at that time. The editor is the page's parent.
 */
#include "monitor/parameters/pages/PageHooks.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/parameters/editor/ParameterEditor.h"
#include "monitor/parameters/pages/OpenPages.h"

#include <QCoreApplication>

namespace vx::monitor::params {

PageContext pageContext(frmVX_Parameter& editor, const QString& programFolder)
{
    PageContext c;
    c.gChCount = editor.g().gChCount;
    // The status grid row of the selected meter is its index plus one, so gCurMeter 0 reads row 1.
    c.recorderFirmware = editor.mainGrids().sprdStatus.text(editor.g().gCurMeter + 1, StatusCol::FwVersion);
    c.programFolder = programFolder;
    return c;
}

void installPageHooks(ParamPageHooks& hooks)
{
    // The pictures of the alarm page lie beside the running program.
    auto context = [](frmVX_Parameter& editor) {
        return pageContext(editor, QCoreApplication::applicationDirPath());
    };
    // record(n) returns a hook bound to a fixed count, and the PageRequest is ignored.
    // openRecordPage's boolean result is dropped; each count passed below is one it accepts.
    auto record = [context](int channels) {
        return [context, channels](frmVX_Parameter& editor, const PageRequest&) {
            openRecordPage(editor.sheet(), context(editor), channels, &editor);
        };
    };
    hooks.main02 = record(2);
    hooks.main04 = record(4);
    hooks.main06 = record(6);
    hooks.main12 = record(12);
    hooks.display = [context](frmVX_Parameter& editor, const PageRequest&) {
        openDisplayPage(editor.sheet(), context(editor), &editor);
    };
    hooks.armDi = [context](frmVX_Parameter& editor, const PageRequest&) {
        openAlarmDiPage(editor.sheet(), context(editor), &editor);
    };
}

} // namespace vx::monitor::params
