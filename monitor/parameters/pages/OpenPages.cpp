/*
 * Builds the parameter pages and runs each one as a modal dialog over the editor's sheet.
 * makeRecordPage picks the record and display page class by channel count and hands ownership to
 * the caller. openRecordPage runs that page and reports whether the count had one. The other
 * openers build their page on the stack and return when exec() does.
 */
#include "monitor/parameters/pages/OpenPages.h"

#include "monitor/parameters/pages/AlarmDiPage.h"
#include "monitor/parameters/pages/DisplayPage.h"
#include "monitor/parameters/pages/RecordPages.h"

namespace vx::monitor::params {

std::unique_ptr<PageFrame> makeRecordPage(ParamSheet& sheet, const PageContext& context, int channelCount,
                                          QWidget* parent)
{
    // Counts 2, 4 and 6 share one class, which takes the count and lays out that many boxes. Count
    // 12 has its own class with group buttons. Any other count, such as 3, falls to default.
    switch (channelCount) {
    case 2:
    case 4:
    case 6:
        return std::make_unique<frmVX_P_Main>(sheet, context, channelCount, parent);
    case 12:
        return std::make_unique<frmVX_P_Main12>(sheet, context, parent);
    default:
        return nullptr;
    }
}

bool openRecordPage(ParamSheet& sheet, const PageContext& context, int channelCount, QWidget* parent)
{
    std::unique_ptr<PageFrame> page = makeRecordPage(sheet, context, channelCount, parent);
    if (!page)
        return false;
    // exec() blocks until the page is closed. The page is destroyed when the unique_ptr leaves
    // scope, and by then every edit is already in the sheet.
    page->exec();
    return true;
}

void openRecordPage12(ParamSheet& sheet, const PageContext& context, QWidget* parent)
{
    frmVX_P_Main12 page(sheet, context, parent);
    page.exec();
}

void openDisplayPage(ParamSheet& sheet, const PageContext& context, QWidget* parent)
{
    frmVX_P_Display page(sheet, context, parent);
    page.exec();
}

void openAlarmDiPage(ParamSheet& sheet, const PageContext& context, QWidget* parent)
{
    frmVX_P_ARM_DI page(sheet, context, parent);
    page.exec();
}

} // namespace vx::monitor::params
