// How the editor opens the pages: each call builds the page over the editor's sheet, shows it
// modally and returns when the user has closed it; the sheet then holds the page's edits.
#pragma once

#include "monitor/parameters/pages/PageFrame.h"

#include <memory>

namespace vx::monitor::params {

// The record and display page for a channel count: 2, 4 and 6 frmVX_P_Main, 12
// frmVX_P_Main12; nullptr for any other count.
std::unique_ptr<PageFrame> makeRecordPage(ParamSheet& sheet, const PageContext& context, int channelCount,
                                          QWidget* parent = nullptr);

// Shows the record and display page for the count (the recorder's gChCount for common row 1,
// the set's gParamChCount for channel row 3); any other count opens nothing and returns false.
bool openRecordPage(ParamSheet& sheet, const PageContext& context, int channelCount, QWidget* parent = nullptr);
// The 12-channel record and display page (common row 14 labelled "DISPLAY GROUP").
void openRecordPage12(ParamSheet& sheet, const PageContext& context, QWidget* parent = nullptr);
// The display page (common rows 2 to 7).
void openDisplayPage(ParamSheet& sheet, const PageContext& context, QWidget* parent = nullptr);
// The alarm and digital-input page (alarm rows of the channel grid, common rows 45 to 68).
void openAlarmDiPage(ParamSheet& sheet, const PageContext& context, QWidget* parent = nullptr);

} // namespace vx::monitor::params
