/*
 * Looks up the bar or digital member for a channel count and runs its window modally over the main
 * window, with the main window's grids, globals and program folder; an unknown count opens
 * nothing.
 */
#include "monitor/views/MainWindowViews.h"

#include "monitor/link/window/MainWindow.h"
#include "monitor/views/BarWindow.h"
#include "monitor/views/TextWindow.h"

namespace vx::monitor {

void openBarViewInMain(frmVX_Main& main, int channels)
{
    const BarMember* member = barMember(channels);
    if (!member)
        return;
    frmVX_Mon_Bar view(*member, main.grids(), main.g(), main.programFolder(), &main);
    view.exec();
}

void openTextViewInMain(frmVX_Main& main, int channels)
{
    const TextMember* member = textMember(channels);
    if (!member)
        return;
    frmVX_Mon_Text view(*member, main.grids(), main.g(), main.programFolder(), &main);
    view.exec();
}

} // namespace vx::monitor
