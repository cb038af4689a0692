/*
 * Maps a click on one of the parameter editor's grids to the page, tab, channel and M number to
 * open. It uses the row ranges of the common and channel grids together with the counts, version
 * and row-14 label in the routing context. A default PageRequest means nothing opens.
 */
#include "monitor/parameters/codec/PageRouting.h"

#include "monitor/parameters/codec/ParamLists.h"
#include "monitor/parameters/codec/ParamSheet.h"

namespace vx::monitor::params {

ParamPage recordDisplayPage(int channels)
{
    switch (channels) {
    case 2: return ParamPage::Main02;
    case 4: return ParamPage::Main04;
    case 6: return ParamPage::Main06;
    case 12: return ParamPage::Main12;
    default: return ParamPage::None;
    }
}

namespace {

PageRequest page(ParamPage p, int tab = -1, int channel = 0, int memNo = 0)
{
    return {p, tab, channel, memNo};
}

PageRequest commonClick(int row, int column, const RoutingContext& ctx)
{
    if (row < 1 || column < CommonCol::Value)
        return {};
    if (row == CommonRow::RECORD_ONOFF)
        return page(recordDisplayPage(ctx.recorderChannels)); // the recorder's count
    if (row >= 2 && row <= 7)
        return page(ParamPage::Display);
    if (row == 8 || row == 9)
        return {};
    if ((row >= 10 && row <= 13) || row == CommonRow::CH_SETUP_PWD)
        return page(ParamPage::System, 0);
    // Row 14 changes meaning with the set. When it is labelled as the display group it leads to
    // the 12-channel record page; otherwise it is a system setting on tab 0.
    if (row == CommonRow::RECORD_WITH_BUFFER) {
        if (ctx.row14Label == QLatin1String(kLabelDisplayGroup))
            return page(ParamPage::Main12);
        return page(ParamPage::System, 0);
    }
    if (row == CommonRow::BACKGROUND_COLOR)
        return page(ParamPage::System, 1);
    if (row == CommonRow::DISPLAY_LANGUAGE || row == CommonRow::FILE_PREFIX)
        return page(ParamPage::System, 5);
    // Rows 18-30 hold the reservation switch, its date and time, and the clock, all shown on tab 2
    // of the system page.
    if (row >= 18 && row <= 30)
        return page(ParamPage::System, 2);
    if (row >= 31 && row <= 37)
        return page(ParamPage::System, 3);
    if (row >= 38 && row <= 44)
        return page(ParamPage::System, 4);
    if (row >= 45 && row <= 68)
        return page(ParamPage::ArmDi);
    return {};
}

PageRequest channelClick(int row, int column, const RoutingContext& ctx)
{
    if (column < ChannelCol::FirstChannel)
        return {};
    // Channel number from the column: column 3 gives channel 1.
    const int ch = column - 2;
    // A column the set does not have is never addressed.
    if (ch > ctx.setChannels || ch > kMaxSetChannels)
        return {};
    namespace HR = ChannelRow;
    if (row == HR::DISP_ONOFF)
        return page(recordDisplayPage(ctx.setChannels)); // the set's count
    if (row == HR::COLOR)
        return page(ParamPage::System, 1);
    // Every alarm row up to the grid's last row goes to the alarm and digital input page before
    // the per-field switch is reached.
    if (row >= HR::ALARM01_SV && row <= HR::Count)
        return page(ParamPage::ArmDi);
    switch (row) {
    case HR::CH_NAME: case HR::UNIT_NAME: case HR::RANGE_CODE: case HR::UNIT_MODE:
        return page(ParamPage::Channel, 0, ch);
    case HR::SCALE_ONOFF: case HR::FP_LOCATE: case HR::USER_RANGE_MAX: case HR::USER_RANGE_MIN:
    case HR::SCALE_RANGE_MAX: case HR::SCALE_RANGE_MIN:
        return page(ParamPage::Channel, 1, ch);
    case HR::READ_MODE: case HR::READ_TIME: case HR::OFFSET_ERROR: case HR::HIGHPOINT_ERROR:
    case HR::LOWPOINT_ERROR:
        return page(ParamPage::Channel, 2, ch);
    case HR::MATH_ONOFF: case HR::MATH_B_SELECT: case HR::MATH_B_CH: case HR::MATH_B_CONST:
        return page(ParamPage::Channel, 3, ch);
    case HR::MATH_FTYPE: case HR::MATH_A_CH:
        // From kVersionRjc on, these two rows open tab 0; before it, they open the maths tab 3.
        return page(ParamPage::Channel, ctx.setVersion >= kVersionRjc ? 0 : 3, ch);
    case HR::DISP_RANGE_MAX: case HR::DISP_RANGE_MIN:
        return page(ParamPage::Channel, 4, ch);
    default:
        return page(ParamPage::Channel, 0, ch); // the column header and any other row
    }
}

} // namespace

PageRequest routeClick(EditorGrid grid, int row, int column, const RoutingContext& ctx)
{
    switch (grid) {
    case EditorGrid::Common: return commonClick(row, column, ctx);
    case EditorGrid::Channels: return channelClick(row, column, ctx);
    case EditorGrid::ChannelFormulas:
        if (row < 1 || row > ctx.setChannels)
            return {};
        // A channel formula row opens its channel on tab 3.
        return page(ParamPage::Channel, 3, row);
    case EditorGrid::MemFormulas:
        if (row < 1 || row > ctx.setChannels)
            return {};
        // An M formula row opens channel 1 on tab 3 with the row as the M number. M rows are also
        // bounded by the set's channel count.
        return page(ParamPage::Channel, 3, 1, row);
    }
    return {};
}

} // namespace vx::monitor::params
