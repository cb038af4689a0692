/*
 * Checks the six range statistics texts, from the cursors' record times to the channel's maximum,
 * minimum, average and span. Each test loads crafted records one second apart through
 * OpenDataFile, then reads the texts between two record indexes in either order. Out-of-range
 * indexes, channels and empty data must be handled too.
 */
#include "viewer/engine/ViewProcess.h"

#include "Crafted.h"

#include <gtest/gtest.h>

using namespace vx::viewer;

namespace {

struct Stats : ::testing::Test {
    crafted::TempDir dir;
    mdlViewProcess view;

    // The file is a model-2 header plus one record per entry. Record k is stamped 13:05:09 + k
    // seconds on 2010/01/11.
    void load(const std::vector<std::vector<float>>& records)
    {
        crafted::Bytes f = crafted::header(2);
        int s = 0;
        for (const auto& v : records) {
            crafted::addRecord(f, crafted::word(2010, 1, 11, 13, 5, 9 + s), v);
            ++s;
        }
        crafted::write(dir / "s.vxg", f);
        // OpenDataFile is called again on each load, so a second load in one test replaces the
        // first file's records.
        ASSERT_TRUE(view.OpenDataFile((dir / "s.vxg").string()));
    }

    // Returns start time, end time, maximum, minimum, average and span, in that order.
    std::vector<std::string> six(int c, std::size_t a, std::size_t b) const
    {
        return { view.GetRangeStartTimeText(c, a, b), view.GetRangeEndTimeText(c, a, b), view.GetRangeMaxText(c, a, b),
                 view.GetRangeMinText(c, a, b), view.GetRangeAverageText(c, a, b), view.GetRangeSpanText(c, a, b) };
    }
};

} // namespace

TEST_F(Stats, ThreeRecordsInEitherCursorOrder)
{
    load({ { 0, 10 }, { 0, 30 }, { 0, 20 } });
    // Channel 1 holds 10, 30 and 20: maximum 30, minimum 10, average 20 and span 20. The times
    // come from records 0 and 2.
    const std::vector<std::string> want { "13:05:09 2010/01/11", "13:05:11 2010/01/11", "30.00", "10.00", "20.00", "20.00" };
    EXPECT_EQ(six(1, 0, 2), want);
    EXPECT_EQ(six(1, 2, 0), want);
}

TEST_F(Stats, OneRecord)
{
    // The range covers record 0 only, so 1.005f (shown as 1.00) is maximum, minimum and average,
    // and the span is 0.00.
    load({ { 1.005f }, { 7.0f } });
    const std::vector<std::string> want { "13:05:09 2010/01/11", "13:05:09 2010/01/11", "1.00", "1.00", "1.00", "0.00" };
    EXPECT_EQ(six(0, 0, 0), want);
}

TEST_F(Stats, SpanIsTheDifferenceOfTheShownTexts)
{
    // 0.006 shows as 0.01 and 0.004 as 0.00: the span of the shown texts is 0.01, where the
    // plain difference 0.002 would show 0.00.
    load({ { 0.006f }, { 0.004f } });
    EXPECT_EQ(view.GetRangeMaxText(0, 0, 1), "0.01");
    EXPECT_EQ(view.GetRangeMinText(0, 0, 1), "0.00");
    EXPECT_EQ(view.GetRangeSpanText(0, 0, 1), "0.01"); // 0.002 would show 0.00
    load({ { -5.0f }, { -1.0f } });
    EXPECT_EQ(view.GetRangeSpanText(0, 1, 0), "4.00"); // never negative
}

TEST_F(Stats, IndexesPastTheEndAndNoDataAreSafe)
{
    EXPECT_EQ(view.GetRangeMaxText(0, 0, 0), ""); // nothing loaded
    load({ { 1 }, { 2 }, { 3 } });
    // A cursor past the end is taken as the last record.
    EXPECT_EQ(view.GetRangeMaxText(0, 0, 99), "3.00");
    EXPECT_EQ(view.GetRangeEndTimeText(0, 99, 0), "13:05:11 2010/01/11");
    // Channel 12 is past the twelve channels, so the text is empty.
    EXPECT_EQ(view.GetRangeMaxText(12, 0, 2), "");
}
