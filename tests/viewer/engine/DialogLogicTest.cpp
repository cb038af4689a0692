// The decisions of the viewer's dialogs without their windows: the multi-file list and its
// range, the X-scale check, the data list's pages, headings and search, and the print
// preview's codes and margins.
#include "viewer/engine/DataListPages.h"
#include "viewer/engine/FieldText.h"
#include "viewer/engine/MultiFileList.h"
#include "viewer/engine/PrintPreviewSettings.h"
#include "viewer/engine/ViewProcess.h"
#include "viewer/engine/XScaleRange.h"

#include "Crafted.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vx::viewer;
namespace fs = std::filesystem;

namespace {

struct Stamp {
    int y, mo, d, h, mi, s;
};

// n records `step` seconds apart from the stamp.
crafted::Bytes timedFile(std::uint8_t model, Stamp from, int n, int step = 1, float base = 0.0f)
{
    // Only the first two channel slots are named; the value of channel 0 counts up from base and
    // channel 1 stays at 0.5, so each record can be told apart by its first value.
    crafted::Bytes f = crafted::header(model, { { "CH01", "V" }, { "Temp", "degC" } });
    const double start = *oleDateFromFields(from.y, from.mo, from.d, from.h, from.mi, from.s);
    for (int k = 0; k < n; ++k) {
        // Record k lies k * step seconds after the start, turned into days for the OLE date; with
        // step 10, record 8639 falls 86390 s later, at 23:59:50.
        const TimeFields t = fieldsFromOleDate(start + (static_cast<double>(k) * step) / 86400.0);
        crafted::addRecord(f, crafted::word(t.year, t.month, t.day, t.hour, t.minute, t.second),
                           { base + static_cast<float>(k), 0.5f });
    }
    return f;
}

double ole(Stamp t) { return *oleDateFromFields(t.y, t.mo, t.d, t.h, t.mi, t.s); }

// Joins the date and time-of-day text with a space, as in "2011/03/07 23:00:10", the form the
// range checks below compare against.
std::string text(double date) { return dateText(date) + " " + timeOfDayText(date); }

// Each test gets a fresh temporary folder, so files of one test never reach the list of another.
struct Files : ::testing::Test {
    crafted::TempDir dir;

    // Writes or overwrites the file and returns its path, so the same call also rewrites a file
    // after it has been listed.
    std::string put(const std::string& name, const crafted::Bytes& bytes)
    {
        crafted::write(dir / name, bytes);
        return (dir / name).string();
    }

    // Probes the file first and hands the probe to the list, the order the list's add takes.
    MultiFileList::AddResult add(MultiFileList& list, const std::string& path)
    {
        return list.add(path, probeDataFile(path));
    }
};

} // namespace

// --- Multi-file list -----------------------------------------------------------------------

TEST(MultiFileText, SizesShowThousandsCommas)
{
    const std::pair<std::uint64_t, const char*> cases[] = {
        { 0, "0" }, { 576, "576" }, { 1000, "1,000" }, { 123456, "123,456" }, { 1234567, "1,234,567" },
        { 9999999, "9,999,999" },
    };
    for (auto [value, shown] : cases)
        EXPECT_EQ(thousandsText(value), shown) << value;
    // The key reads the stamp as the decimal digits YYYYMMDDhhmmss.
    EXPECT_EQ(timeKeyOf({ 2011, 3, 7, 8, 5, 0 }), 20110307080500LL);
    // Model 2 is labelled with 12 channels; the other models tried are labelled with 6.
    EXPECT_EQ(channelLabelOfModel(2), "12");
    for (std::uint8_t m : { 0, 1, 4, 6, 9 })
        EXPECT_EQ(channelLabelOfModel(m), "6");
}

TEST_F(Files, ProbeShowsSizeCountLabelAndTimes)
{
    // One record: size 576, count 1, start and end equal; a zero byte in the time is decoded.
    const FileProbe one = probeDataFile(put("one.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 5 }, 1)));
    EXPECT_EQ(one.status, FileProbe::DataFile);
    // 576 bytes is the 512-byte header plus one 64-byte record.
    EXPECT_EQ(one.sizeText, "576");
    EXPECT_EQ(one.recordCount, 1);
    EXPECT_EQ(one.channelLabel, "6");
    EXPECT_EQ(one.startText, "2011/03/07 00:00:05");
    EXPECT_EQ(one.endText, one.startText);

    // The earlier of records 0 and 1 is the start.
    crafted::Bytes swapped = crafted::header(2);
    crafted::addRecord(swapped, crafted::word(2011, 3, 7, 8, 0, 10), {});
    crafted::addRecord(swapped, crafted::word(2011, 3, 7, 8, 0, 5), {});
    crafted::addRecord(swapped, crafted::word(2011, 3, 7, 9, 0, 0), {});
    const FileProbe s = probeDataFile(put("swap.VXG", swapped));
    EXPECT_EQ(s.startText, "2011/03/07 08:00:05");
    EXPECT_EQ(s.endText, "2011/03/07 09:00:00");
    EXPECT_EQ(s.channelLabel, "12");
    EXPECT_EQ((s.endParts), (TimeParts { 2011, 3, 7, 9, 0, 0 }));

    // Sizes that fail the checks can never be listed.
    crafted::Bytes odd = timedFile(0, { 2011, 3, 7, 0, 0, 0 }, 2);
    // One stray byte means the size is not a header plus whole records (512 + 2 * 64 + 1), which
    // the probe reports as abnormal.
    odd.push_back(0);
    EXPECT_EQ(probeDataFile(put("odd.VXG", odd)).status, FileProbe::Abnormal);
    // A header alone and an empty file both count as having no records; a folder and a missing
    // path are not files.
    EXPECT_EQ(probeDataFile(put("hdr.VXG", crafted::header(0))).status, FileProbe::NoRecords);
    EXPECT_EQ(probeDataFile(put("empty.VXG", {})).status, FileProbe::NoRecords);
    EXPECT_EQ(probeDataFile(dir.path.string()).status, FileProbe::NotAFile);
    EXPECT_EQ(probeDataFile((dir / "missing.VXG").string()).status, FileProbe::NotAFile);
    MultiFileList list;
    EXPECT_EQ(add(list, (dir / "hdr.VXG").string()), MultiFileList::AddResult::NotListable);
    EXPECT_EQ(add(list, (dir / "odd.VXG").string()), MultiFileList::AddResult::NotListable);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(Files, ListIsSortedByStartThenEnd)
{
    MultiFileList list;
    // Files are added out of order; b1 and b2 share a start, and b1 ends first because it holds 3
    // records against 9.
    ASSERT_EQ(add(list, put("c.VXG", timedFile(0, { 2011, 3, 9, 0, 0, 0 }, 3))), MultiFileList::AddResult::Added);
    ASSERT_EQ(add(list, put("a.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 0 }, 3))), MultiFileList::AddResult::Added);
    ASSERT_EQ(add(list, put("b2.VXG", timedFile(0, { 2011, 3, 8, 0, 0, 0 }, 9))), MultiFileList::AddResult::Added);
    ASSERT_EQ(add(list, put("b1.VXG", timedFile(0, { 2011, 3, 8, 0, 0, 0 }, 3))), MultiFileList::AddResult::Added);
    std::vector<std::string> names;
    for (const MultiFileEntry& e : list.entries())
        names.push_back(fs::path(e.szPath).filename().string());
    EXPECT_EQ(names, (std::vector<std::string> { "a.VXG", "b1.VXG", "b2.VXG", "c.VXG" }));
    EXPECT_EQ(list.entries()[2].nInRange, 2);

    // Adding a path already on the list is refused as a duplicate.
    EXPECT_EQ(add(list, (dir / "a.VXG").string()), MultiFileList::AddResult::Duplicate);
    list.remove(1);
    names.clear();
    for (const MultiFileEntry& e : list.entries())
        names.push_back(fs::path(e.szPath).filename().string());
    EXPECT_EQ(names, (std::vector<std::string> { "a.VXG", "b2.VXG", "c.VXG" }));
    EXPECT_EQ((list.earliestStart()), (TimeParts { 2011, 3, 7, 0, 0, 0 }));
    // The end of c is its third record, 2 s after 2011/03/09 00:00:00.
    EXPECT_EQ((list.latestEnd()), (TimeParts { 2011, 3, 9, 0, 0, 2 }));
}

TEST_F(Files, ChannelLabelsAndTwentyFileLimit)
{
    MultiFileList list;
    EXPECT_EQ(add(list, put("two.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 0 }, 2))), MultiFileList::AddResult::Added);
    // The label comes from the first file: model 0 shows "6", so model 1 (also "6") is accepted
    // and model 2 ("12") is refused.
    EXPECT_EQ(list.channelLabel(), "6");
    EXPECT_EQ(add(list, put("six.VXG", timedFile(1, { 2011, 3, 7, 1, 0, 0 }, 2))), MultiFileList::AddResult::Added);
    EXPECT_EQ(add(list, put("twelve.VXG", timedFile(2, { 2011, 3, 7, 2, 0, 0 }, 2))),
              MultiFileList::AddResult::ChannelMismatch);
    // Eighteen more files bring the list to 20, its limit; the 21st is refused as too many and the
    // count stays unchanged.
    for (int i = 2; i < 20; ++i)
        ASSERT_EQ(add(list, put("f" + std::to_string(i) + ".VXG", timedFile(4, { 2011, 3, 8, i, 0, 0 }, 2))),
                  MultiFileList::AddResult::Added);
    EXPECT_EQ(list.count(), 20);
    EXPECT_EQ(add(list, put("f21.VXG", timedFile(4, { 2011, 3, 9, 0, 0, 0 }, 2))), MultiFileList::AddResult::TooMany);
    EXPECT_EQ(list.count(), 20);
    while (list.count() > 0)
        list.remove(0);
    // With every file removed, the list has no label again.
    EXPECT_EQ(list.channelLabel(), "");
}

TEST_F(Files, SelectCountsRecordsInsideTheRange)
{
    MultiFileList list;
    // 2011/03/07 00:00:00 .. 23:59:50 and 2011/03/08 00:00:00 .. 23:59:50, 10-s records.
    add(list, put("d8.VXG", timedFile(0, { 2011, 3, 8, 0, 0, 0 }, 8640, 10)));
    add(list, put("d7.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 0 }, 8640, 10)));

    // Outside the list's span.
    auto sel = list.select(ole({ 2011, 3, 7, 0, 0, 0 }), ole({ 2011, 3, 9, 12, 0, 0 }));
    EXPECT_EQ(sel.status, MultiFileList::Selection::TimeSetupError);
    EXPECT_EQ(sel.message(), "Time Setup Error.\r\nRetry.");
    EXPECT_EQ(list.select(ole({ 2011, 3, 8, 0, 0, 0 }), ole({ 2011, 3, 7, 0, 0, 0 })).status,
              MultiFileList::Selection::TimeSetupError);
    // Between two records; exactly one record.
    sel = list.select(ole({ 2011, 3, 7, 10, 0, 1 }), ole({ 2011, 3, 7, 10, 0, 9 }));
    EXPECT_EQ(sel.status, MultiFileList::Selection::NoData);
    EXPECT_EQ(sel.message(), "Data do not exist.\r\nRetry.");
    EXPECT_EQ(list.select(ole({ 2011, 3, 7, 10, 0, 0 }), ole({ 2011, 3, 7, 10, 0, 9 })).status,
              MultiFileList::Selection::OneTimeOnly);

    // Across the two files: first and last in-range record times and the in-range count.
    sel = list.select(ole({ 2011, 3, 7, 23, 0, 5 }), ole({ 2011, 3, 8, 1, 0, 5 }));
    ASSERT_EQ(sel.status, MultiFileList::Selection::Accepted);
    EXPECT_EQ(text(sel.first), "2011/03/07 23:00:10");
    EXPECT_EQ(text(sel.last), "2011/03/08 01:00:00");
    EXPECT_EQ(sel.total, 359 + 361);
    // Entries are sorted by start, so entry 0 is d7 even though d8 was added first.
    EXPECT_EQ(list.entries()[0].nInRange, 359);
    EXPECT_EQ(list.entries()[1].nInRange, 361);

    mdlViewProcess view;
    list.storeInto(view, sel);
    EXPECT_EQ(view.m_nMultiFileCount, 2);
    EXPECT_EQ(view.m_nTimeFilterMode, 1);
    EXPECT_EQ(view.m_nMultiRecordCount, 720);
    EXPECT_EQ(view.m_dViewStart, sel.first);
    EXPECT_EQ(view.m_dViewEnd, sel.last);
    // The filter parts take the list's earliest start and latest end, not the selected range; the
    // displayed range takes the selection.
    EXPECT_EQ((view.m_nFilterStartParts), (TimeParts { 2011, 3, 7, 0, 0, 0 }));
    EXPECT_EQ((view.m_nFilterEndParts), (TimeParts { 2011, 3, 8, 23, 59, 50 }));
    ASSERT_TRUE(view.OpenMultiFiles());
    EXPECT_EQ(view.RecordCount(), 720u);
}

TEST_F(Files, CountsFollowWhatTheFilesHoldNow)
{
    MultiFileList list;
    const std::string grows = put("grows.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 0 }, 10));
    const std::string shrinks = put("shrinks.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 10 }, 10));
    const std::string goes = put("goes.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 20 }, 10));
    add(list, grows);
    add(list, shrinks);
    add(list, goes);
    // After listing: one file keeps recording, one is cut short, one is removed.
    put("grows.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 0 }, 15));
    put("shrinks.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 10 }, 4));
    fs::remove(goes);
    const auto sel = list.select(ole({ 2011, 3, 7, 0, 0, 0 }), ole({ 2011, 3, 7, 0, 0, 29 }));
    ASSERT_EQ(sel.status, MultiFileList::Selection::Accepted);
    EXPECT_EQ(list.entries()[0].nInRange, 10); // the listed count, not the records added since
    EXPECT_EQ(list.entries()[1].nInRange, 4);  // what is left
    EXPECT_EQ(list.entries()[2].nInRange, 0);  // unreadable: none
    EXPECT_EQ(sel.total, 14);
}

TEST_F(Files, MergeOfOverlappingFilesKeepsListOrder)
{
    MultiFileList list;
    // Two files over the same minutes: the second starts 5 s later.
    add(list, put("late.VXG", timedFile(2, { 2011, 3, 7, 8, 0, 5 }, 6, 10, 100.0f)));
    add(list, put("early.VXG", timedFile(2, { 2011, 3, 7, 8, 0, 0 }, 6, 10, 0.0f)));
    const auto sel = list.select(ole({ 2011, 3, 7, 8, 0, 0 }), ole({ 2011, 3, 7, 8, 0, 55 }));
    ASSERT_EQ(sel.status, MultiFileList::Selection::Accepted);
    mdlViewProcess view;
    list.storeInto(view, sel);
    ASSERT_TRUE(view.OpenMultiFiles());
    ASSERT_EQ(view.RecordCount(), 12u);
    // The records of the first listed file, then those of the second, not interleaved by time.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(view.m_records.value(i, 0), static_cast<double>(i)) << i;
        EXPECT_EQ(view.m_records.value(6 + i, 0), 100.0 + static_cast<double>(i)) << i;
    }
    // Record 5 is the last of the early file and record 6 the first of the late one, so the merged
    // time steps back by 45 s.
    EXPECT_EQ(view.GetRecordTimeText(5), "08:00:50 2011/03/07");
    EXPECT_EQ(view.GetRecordTimeText(6), "08:00:05 2011/03/07");
}

TEST_F(Files, RestoreKeepsFilesThatStillHoldRecords)
{
    MultiFileList first;
    const std::string a = put("a.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 0 }, 3));
    const std::string b = put("b.VXG", timedFile(0, { 2011, 3, 8, 0, 0, 0 }, 3));
    const std::string c = put("c.VXG", timedFile(0, { 2011, 3, 9, 0, 0, 0 }, 3));
    add(first, a);
    add(first, b);
    add(first, c);
    mdlViewProcess view;
    // Stores the list with an empty selection, then cuts b down to a header so that restoring from
    // the view drops it.
    first.storeInto(view, {});
    put("b.VXG", crafted::header(0)); // now only a header
    MultiFileList again;
    again.restore(view.m_pMultiFileList, view.m_nMultiFileCount);
    ASSERT_EQ(again.count(), 2);
    EXPECT_EQ(again.entries()[0].szPath, a);
    EXPECT_EQ(again.entries()[1].szPath, c);
    EXPECT_EQ(again.entries()[1].nInRange, 1);
    EXPECT_EQ(again.channelLabel(), "6");
}

// --- X-scale -------------------------------------------------------------------------------

namespace {

struct XScale : Files {
    mdlViewProcess view;

    // Opens the file and sets the data span from its first and last record times; the X-scale
    // check measures ranges against that span.
    void load(const crafted::Bytes& file)
    {
        ASSERT_TRUE(view.OpenDataFile(put("x.VXG", file)));
        view.m_dtDataStart.date = view.m_records.time(0);
        view.m_dtDataEnd.date = view.m_records.time(view.RecordCount() - 1);
    }
};

} // namespace

TEST_F(XScale, RangeIsCheckedAgainstTheRecords)
{
    // 800 records 10 s apart end 7990 s after 09:59:55, at 12:13:05.
    load(timedFile(2, { 2011, 3, 7, 9, 59, 55 }, 800, 10)); // to 12:13:05
    EXPECT_EQ(xScaleSpanText(view.m_dtDataStart.date, view.m_dtDataEnd.date),
              "Setup Enable Range: 2011-03-07 09:59:55 ~ 2011-03-07 12:13:05");
    const double before = view.m_dViewStart, beforeEnd = view.m_dViewEnd;

    // A start one second before the first record is out of the span.
    auto c = CheckXScaleRange(view, ole({ 2011, 3, 7, 9, 59, 54 }), ole({ 2011, 3, 7, 11, 0, 0 }));
    EXPECT_EQ(c.status, XScaleCheck::OutOfSpan);
    EXPECT_EQ(c.message(), "Time Setup Error.\r\nRetry.");
    // Records fall at 10:00:05 and 10:00:15, so 10:00:06 to 10:00:14 holds none; moving the start
    // back to 10:00:05 catches one, which applying refuses.
    c = CheckXScaleRange(view, ole({ 2011, 3, 7, 10, 0, 6 }), ole({ 2011, 3, 7, 10, 0, 14 }));
    EXPECT_EQ(c.status, XScaleCheck::NoData);
    EXPECT_EQ(c.message(), "Data do not Exist.\r\nRetry.");
    c = CheckXScaleRange(view, ole({ 2011, 3, 7, 10, 0, 5 }), ole({ 2011, 3, 7, 10, 0, 14 }));
    EXPECT_EQ(c.status, XScaleCheck::OneTimeOnly);
    EXPECT_FALSE(ApplyXScaleRange(view, c));
    // A refused range never reaches the displayed range.
    EXPECT_EQ(view.m_dViewStart, before);
    EXPECT_EQ(view.m_dViewEnd, beforeEnd);

    // The range is narrowed to the first and last records inside it: 10:00:05 and 10:59:55.
    c = CheckXScaleRange(view, ole({ 2011, 3, 7, 10, 0, 0 }), ole({ 2011, 3, 7, 11, 0, 0 }));
    ASSERT_EQ(c.status, XScaleCheck::Accepted);
    ASSERT_TRUE(ApplyXScaleRange(view, c));
    EXPECT_EQ(text(view.m_dViewStart), "2011/03/07 10:00:05");
    EXPECT_EQ(text(view.m_dViewEnd), "2011/03/07 10:59:55");

    // The whole span is accepted; an end before the start is exchanged.
    EXPECT_EQ(CheckXScaleRange(view, view.m_dtDataStart.date, view.m_dtDataEnd.date).status, XScaleCheck::Accepted);
    // An end before the start is exchanged, so the first record found is again 10:00:05.
    c = CheckXScaleRange(view, ole({ 2011, 3, 7, 11, 0, 0 }), ole({ 2011, 3, 7, 10, 0, 0 }));
    EXPECT_EQ(c.status, XScaleCheck::Accepted);
    EXPECT_EQ(text(c.first), "2011/03/07 10:00:05");
}

TEST_F(XScale, MergedRecordsAreAllScanned)
{
    MultiFileList list;
    add(list, put("m1.VXG", timedFile(0, { 2011, 3, 7, 0, 0, 0 }, 10, 10)));
    add(list, put("m2.VXG", timedFile(0, { 2011, 3, 8, 0, 0, 0 }, 10, 10)));
    // The selection ends 90 s into the second day, so both files of 10 records 10 s apart are
    // merged, and the data span is set from the displayed range.
    const auto sel = list.select(ole({ 2011, 3, 7, 0, 0, 0 }), ole({ 2011, 3, 8, 0, 1, 30 }));
    ASSERT_EQ(sel.status, MultiFileList::Selection::Accepted);
    list.storeInto(view, sel);
    ASSERT_TRUE(view.OpenMultiFiles());
    view.m_dtDataStart.date = view.m_dViewStart;
    view.m_dtDataEnd.date = view.m_dViewEnd;
    // A range inside the second file only.
    const auto c = CheckXScaleRange(view, ole({ 2011, 3, 8, 0, 0, 10 }), ole({ 2011, 3, 8, 0, 0, 40 }));
    ASSERT_EQ(c.status, XScaleCheck::Accepted);
    EXPECT_EQ(text(c.first), "2011/03/08 00:00:10");
    EXPECT_EQ(text(c.last), "2011/03/08 00:00:40");
}

// --- Data list -----------------------------------------------------------------------------

TEST(DataListPages, PagesOf86400Records)
{
    // Pages hold 86400 rows each: the count is the record count divided by 86400, rounded up, and
    // no records means no pages.
    EXPECT_EQ(dataListPageCount(0), 0);
    EXPECT_EQ(dataListPageCount(1), 1);
    EXPECT_EQ(dataListPageCount(86400), 1);
    EXPECT_EQ(dataListPageCount(86401), 2);
    EXPECT_EQ(dataListPageCount(3 * 86400), 3);
    // Page numbers start at 1, so page 2 of 86401 records starts at index 86400 and holds the one
    // leftover row.
    const auto p2 = dataListPage(86401, 2);
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->first, 86400u);
    EXPECT_EQ(p2->count, 1u);
    const auto mid = dataListPage(3 * 86400, 2);
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->first, 86400u);
    EXPECT_EQ(mid->count, 86400u);
    // Page 0, a negative page and a page past the last are refused, as is any page of an empty
    // list.
    for (int bad : { 0, -1, 3 })
        EXPECT_FALSE(dataListPage(86401, bad)) << bad;
    EXPECT_FALSE(dataListPage(0, 1));
}

TEST(DataListPages, HeadingsAndSpans)
{
    // Each pair gives a model and the number of value columns it shows; column c (2 to 13) holds
    // channel c - 1 and is shown only while that channel is within the span.
    const std::pair<std::uint8_t, int> spans[] = { { 0, 2 }, { 4, 4 }, { 1, 6 }, { 2, 12 }, { 7, 12 } };
    for (auto [model, span] : spans) {
        EXPECT_EQ(valueHeadingSpan(model), span) << int(model);
        for (int c = 2; c <= 13; ++c)
            EXPECT_EQ(channelColumnShownForModel(model, c), c - 1 <= span) << int(model) << " " << c;
    }
    ChannelEntry ch {};
    std::snprintf(ch.szName, sizeof ch.szName, "CH01");
    std::snprintf(ch.szUnit, sizeof ch.szUnit, "V");
    // The heading is the name followed by the unit in brackets.
    EXPECT_EQ(channelHeadingText(ch), "CH01[V]");
    EXPECT_EQ(dataListRangeText(ole({ 2011, 3, 7, 8, 0, 0 }), ole({ 2011, 3, 8, 7, 59, 59 })),
              "2011/03/07 08:00:00 ~ 2011/03/08 07:59:59");
    EXPECT_EQ(dataListRangeText(-5.0, ole({ 2011, 3, 8, 7, 59, 59 })).substr(0, 21), "-001/-1/-1 -1:-1:-1 ~");
}

TEST_F(Files, SearchFindsRowsOfTheShownPageOnly)
{
    mdlViewProcess view;
    // 86401 records one second apart fill page 1 with all of 2011/03/07 and put the one record of
    // 00:00:00 on the 8th on page 2.
    ASSERT_TRUE(view.OpenDataFile(put("s.VXG", timedFile(2, { 2011, 3, 7, 0, 0, 0 }, 86401))));
    const ListPage page1 = *dataListPage(view.RecordCount(), 1);
    // The key accepts a date with "-" or "/" and reorders it to time first, then date, as record
    // times are shown.
    EXPECT_EQ(dataListSearchKey("2011-03-07", "08:05:00"), "08:05:00 2011/03/07");
    // Rows found are counted from 1 within the page; 0 means the key is not on that page, even
    // when another page holds it.
    EXPECT_EQ(findRowOnPage(view, page1, dataListSearchKey("2011-03-07", "00:00:00")), 1);
    EXPECT_EQ(findRowOnPage(view, page1, dataListSearchKey("2011/03/07", "23:59:59")), 86400); // last row
    EXPECT_EQ(findRowOnPage(view, page1, dataListSearchKey("2011/03/08", "00:00:00")), 0);     // on page 2
    const ListPage page2 = *dataListPage(view.RecordCount(), 2);
    EXPECT_EQ(findRowOnPage(view, page2, "00:00:00 2011/03/08"), 1);
    EXPECT_EQ(dataListCellText(view, page2, 1, 0), "1");
    EXPECT_EQ(dataListCellText(view, page2, 1, 1), "00:00:00 2011/03/08");
    // Column 2 is channel 0, shown with two decimals; it is 86400 because the first value of
    // record k is k. Row 2 lies past the last row of page 2, so it is empty.
    EXPECT_EQ(dataListCellText(view, page2, 1, 2), "86400.00");
    EXPECT_EQ(dataListCellText(view, page2, 1, 3), "0.50");
    EXPECT_EQ(dataListCellText(view, page2, 2, 1), "");
}

// --- Print preview settings and channel fields ----------------------------------------------

TEST(PreviewSettings, HeaderFooterCodesAndMargins)
{
    // An empty header gives no code, while an empty footer still carries the page-number part of
    // the code.
    EXPECT_EQ(previewHeaderCode(""), "");
    EXPECT_EQ(previewHeaderCode("Report"), "/fn\"굴림체\"/fz\"20\"/fb1 /fi0 /fu0 /fk0 /fs1/f1/cReport");
    EXPECT_EQ(previewFooterCode(""), "/fn\"굴림체\"/fz\"10\"/fb1 /fi0 /fu0 /fk0 /fs1/f1/r /p / /pc    ");
    EXPECT_EQ(previewFooterCode("Plant A"),
              "/fn\"굴림체\"/fz\"10\"/fb1 /fi0 /fu0 /fk0 /fs1/fn\"굴림체\"/fz\"10\"/fb1 /fi0 /fu0 /fk0 /fs1"
              "/f1/cPlant A/r/f2 /p / /pc    ");
    // Twips come as millimetres * 567 / 10, cut to an integer: 15 mm gives 8505 / 10 = 850, 1 mm
    // gives 56, and 20 mm gives 1134. Only the leading digits of "20mm" are read, and an empty
    // field gives 0.
    const std::pair<const char*, int> margins[] = { { "15", 850 }, { "0", 0 }, { "", 0 }, { "1", 56 }, { "10", 567 },
                                                    { "20mm", 1134 } };
    for (auto [mm, twips] : margins)
        EXPECT_EQ(marginTwipsOfMillimetres(mm), twips) << mm;
    // Item 8 maps to 400 percent; item 9 falls outside the list and gives 0.
    EXPECT_EQ(zoomPercentOfItem(8), 400);
    EXPECT_EQ(zoomPercentOfItem(9), 0);
    // Digits are read until the first other character, and a value past the int range stops at
    // 2147483647.
    EXPECT_EQ(leadingInt("12ab"), 12);
    EXPECT_EQ(leadingInt("99999999999"), 2147483647);
}

TEST(FieldText, CutsAtCharacterBoundaries)
{
    // The name field holds 10 bytes, so longer names are cut to their first 10 characters.
    EXPECT_EQ(cutToField("CH01-Boiler-Top", kNameField), "CH01-Boile");
    EXPECT_EQ(cutToField("short", kNameField), "short");
    // Two-byte characters are never split: five of them fit 10 bytes, a sixth does not.
    const std::string korean = "\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1";
    // Each character here is two bytes with the high bit set. A leading "a" leaves room for only
    // four of them, 9 bytes, because a fifth would make 11.
    EXPECT_EQ(cutToField(korean, kNameField).size(), 10u);
    EXPECT_EQ(cutToField("a" + korean, kNameField).size(), 9u);
    // The scale field keeps 15 bytes.
    EXPECT_EQ(cutToField("123456789.123456789", kScaleField), "123456789.12345");
}
