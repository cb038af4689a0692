/*
 * Checks the record model's time and number handling. Packed 32-bit time words must decode to OLE
 * dates and to fixed texts, the loader's fast field split must agree with the data-file layout,
 * and stored record times must equal DecodePackedTime bit for bit. Two-decimal formatting must
 * match printf "%.2f" for singles and doubles, and FloatFromBits must round to two decimals. The
 * last tests check channel counts per model code, and the defaults and setters of a fresh
 * mdlViewProcess.
 */
#include "viewer/engine/RecordModel.h"
#include "viewer/engine/ViewProcess.h"

#include "datafile/DataFile.h"

#include "Crafted.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

using namespace vx::viewer;

namespace {

// The word is written big-endian into four bytes, as a file stores it, before DecodePackedTime
// reads it.
double decodeWord(std::uint32_t w)
{
    std::uint8_t b[4];
    crafted::putBE32(b, w);
    return DecodePackedTime(b);
}

// This is the reference text. A 512-byte buffer fits even the largest double, whose 309 integer
// digits plus ".00" and a sign need 313 characters.
std::string printf2(double v)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace

// OLE dates count days from 1899/12/30. For example, 2000/01/01 is day 36526, and 08:05:00 adds
// 29100 / 86400 of a day (8 * 3600 + 5 * 60 = 29100 seconds).
TEST(PackedTime, DecodesToOleDates)
{
    struct Case {
        std::uint32_t word;
        double expected;
    } cases[] = {
        { crafted::word(2011, 3, 7, 8, 5, 0), 40609.0 + 29100.0 / 86400.0 },
        { crafted::word(2000, 1, 1, 0, 0, 0), 36526.0 },
        { crafted::word(2016, 2, 29, 23, 59, 59), 42429.0 + 86399.0 / 86400.0 },
        { crafted::word(2031, 12, 31, 0, 0, 5), 48213.0 + 5.0 / 86400.0 },
        { crafted::word(2011, 3, 7, 8, 5, 0) | 0x80000000u, 40609.0 + 29100.0 / 86400.0 }, // bit 31 ignored
        // Not calendar times: the failed conversion leaves 0.0.
        { crafted::word(2011, 13, 7, 8, 5, 0), 0.0 },
        { crafted::word(2011, 2, 30, 8, 5, 0), 0.0 },
        { crafted::word(2011, 3, 0, 8, 5, 0), 0.0 },
        { crafted::word(2011, 3, 7, 24, 0, 0), 0.0 },
        { crafted::word(2011, 3, 7, 8, 60, 0), 0.0 },
        { crafted::word(2011, 3, 7, 8, 5, 63), 0.0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(decodeWord(c.word), c.expected) << std::hex << c.word;
}

// Record times put the time first, and file times put the date first.
TEST(PackedTime, TextsInTheirArrangements)
{
    const std::uint32_t w = crafted::word(2011, 3, 7, 8, 5, 0);
    EXPECT_EQ(recordTimeText(w), "08:05:00 2011/03/07");
    EXPECT_EQ(fileTimeText(w), "2011/03/07 08:05:00");
    EXPECT_EQ(recordTimeText(crafted::word(2031, 1, 2, 3, 4, 5)), "03:04:05 2031/01/02");
    EXPECT_EQ(recordTimeText(crafted::word(2016, 12, 31, 23, 59, 59)), "23:59:59 2016/12/31");
    // Fields as stored, also when they are not a calendar time.
    EXPECT_EQ(recordTimeText(crafted::word(2011, 15, 31, 31, 63, 63)), "31:63:63 2011/15/31");

    // 13 * 3600 + 5 * 60 + 9 = 47109 seconds past midnight of day 40189.
    const double t = 40189.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0; // 2010/01/11 13:05:09
    EXPECT_EQ(timeOfDayText(t), "13:05:09");
    EXPECT_EQ(dateText(t), "2010/01/11");
    // 25 / 24 of a day is one day and one hour, and only the hour remains.
    EXPECT_EQ(elapsedText(40189.0, 40189.0 + 25.0 / 24.0), "01:00:00"); // whole days not shown
    // 1 / 6 of a day is four hours.
    EXPECT_EQ(elapsedText(40189.0, 40189.0 + 1.0 / 6.0), "04:00:00");
    EXPECT_EQ(elapsedText(40189.0, 40189.0 + 0.4999 / 86400.0 + 61.0 / 86400.0), "00:01:01");
}

// The fast decoding used while loading must agree with the data-file layout's own reading of
// the fields and with DecodePackedTime, for any word.
TEST(PackedTime, LoaderAgreesWithTheLayoutAndWithDecodePackedTime)
{
    // A fixed seed makes the 20000 random words repeatable.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t w = rng();
        const auto f = timeFieldsOf(w);
        const auto layout = vx::datafile::PackedTime { w }.fields();
        ASSERT_EQ(f.year, layout.year);
        ASSERT_EQ(f.month, layout.month);
        ASSERT_EQ(f.day, layout.day);
        ASSERT_EQ(f.hour, layout.hour);
        ASSERT_EQ(f.minute, layout.minute);
        ASSERT_EQ(f.second, layout.second);
        const bool valid = vx::datafile::PackedTime { w }.toDateTime().has_value();
        // An OLE date of 0.0 is the failure mark, and it must happen exactly when the layout finds
        // no valid calendar time.
        ASSERT_EQ(oleDateOfPackedTime(w) != 0.0, valid) << std::hex << w;
    }
}

// The store works a record's time out of its word when asked: it must be the very value
// DecodePackedTime gives (the merge's range test and the dialog's count compare them).
TEST(PackedTime, StoredRecordTimeIsDecodePackedTimeBitForBit)
{
    std::vector<std::uint32_t> words;
    // The 0x4000 keys fill the 14 bits above bit 16. The times of day are packed as hour << 12 |
    // minute << 6 | second, including the invalid hour 24 and minute 60.
    for (std::uint32_t key = 0; key < 0x4000; ++key) // every date, at a few times of day
        for (std::uint32_t tod : { 0u, 1u, (23u << 12) | (59u << 6) | 59u, (8u << 12) | (5u << 6), (24u << 12), 60u << 6 })
            words.push_back(key << 17 | tod);
    std::mt19937 rng(5);
    for (int i = 0; i < 50000; ++i)
        words.push_back(rng());
    RecordStore store;
    // The store is sized for every word before any append.
    ASSERT_TRUE(store.allocate(words.size()));
    const float values[12] {};
    for (std::uint32_t w : words)
        store.append(w, values);
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::uint8_t b[4];
        crafted::putBE32(b, words[i]);
        // The values are compared as bit patterns, so a differing NaN pattern or a sign of zero
        // also fails.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(store.time(i)), std::bit_cast<std::uint64_t>(DecodePackedTime(b)))
            << std::hex << words[i];
        // The entry's time must be the same value that time(i) gives.
        ASSERT_EQ(store.entry(i).dTime, store.time(i));
    }
}

TEST(OleDate, FieldsRoundTrip)
{
    // oleDateFromFields returns an optional, which is empty when the fields are not a date.
    const auto d = oleDateFromFields(2011, 3, 7, 8, 5, 0);
    ASSERT_TRUE(d);
    const TimeFields f = fieldsFromOleDate(*d);
    EXPECT_EQ(f.year, 2011);
    EXPECT_EQ(f.month, 3);
    EXPECT_EQ(f.day, 7);
    EXPECT_EQ(f.hour, 8);
    EXPECT_EQ(f.minute, 5);
    EXPECT_EQ(f.second, 0);
    // A negative or NaN date gives -1 in every part.
    EXPECT_EQ(fieldsFromOleDate(-1.0).year, -1);
    EXPECT_EQ(fieldsFromOleDate(std::nan("")).hour, -1);
    // OLE day 0.0 is 1899/12/30.
    EXPECT_EQ(dateText(0.0), "1899/12/30");
    // A failed conversion gives -1 parts, written as "%04d" and "%02d" write them.
    EXPECT_EQ(dateText(std::nan("")), "-001/-1/-1");
    EXPECT_EQ(timeOfDayText(std::nan("")), "-1:-1:-1");
}

TEST(Fixed2, MatchesPrintfForSingles)
{
    const float specials[] = { 0.0f, -0.0f, 0.125f, 0.375f, -0.001f, 1.005f, -0.5f, 1234.5f, 99.995f, 0.005f, -0.005f,
                               0.015f, 2.675f, 1e15f, 9e15f, 1e16f, -1e20f, std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
    // The buffer holds kFixed2Max characters. writeFixed2Single returns the length it wrote,
    // without a terminator.
    char buf[kFixed2Max];
    for (float f : specials) {
        // Values such as 1.005f and 2.675f lie just off a halfway point as singles, so the text
        // must follow the exact binary value, as printf does.
        EXPECT_EQ(std::string(buf, writeFixed2Single(f, buf)), printf2(f)) << f;
        EXPECT_EQ(fixed2Text(f), printf2(f)) << f;
    }
    std::mt19937 rng(11);
    for (int i = 0; i < 200000; ++i) {
        // Random bit patterns (every magnitude) and values of everyday size.
        const float f = (i % 2) ? std::bit_cast<float>(static_cast<std::uint32_t>(rng()))
                                : static_cast<float>(static_cast<int>(rng() % 2000001) - 1000000) / 997.0f;
        // NaN is skipped, since its printf text can differ in sign.
        if (std::isnan(f))
            continue;
        ASSERT_EQ(std::string(buf, writeFixed2Single(f, buf)), printf2(f)) << f;
    }
    for (int i = 0; i < 20000; ++i) {
        // Random 64-bit patterns cover every double magnitude, including infinities.
        const double d = std::bit_cast<double>((static_cast<std::uint64_t>(rng()) << 32) | rng());
        if (std::isnan(d))
            continue;
        ASSERT_EQ(fixed2Text(d), printf2(d)) << d;
    }
}

TEST(FloatFromBits, DecodesFieldByFieldRoundedToTwoDecimals)
{
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    // 1.005f is slightly below 1.005, so it rounds to 1.0. -12.345f is slightly larger in
    // magnitude than 12.345, so it gives -12.35.
    EXPECT_DOUBLE_EQ(mdlDataInOut::FloatFromBits(bits(1.005f)), 1.0);
    EXPECT_DOUBLE_EQ(mdlDataInOut::FloatFromBits(bits(-12.345f)), -12.35);
    EXPECT_DOUBLE_EQ(mdlDataInOut::FloatFromBits(bits(100.0f)), 100.0);
    // Tiny values round to zero, and infinity stays infinite.
    EXPECT_DOUBLE_EQ(mdlDataInOut::FloatFromBits(bits(1e-30f)), 0.0);
    EXPECT_TRUE(std::isinf(mdlDataInOut::FloatFromBits(bits(std::numeric_limits<float>::infinity()))));
    // The text is the single-file path's text for every finite single.
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t b = rng();
        const float f = std::bit_cast<float>(b);
        if (!std::isfinite(f))
            continue;
        // For every finite single, the rounded double must print the same text as the single
        // itself.
        ASSERT_EQ(fixed2Text(mdlDataInOut::FloatFromBits(b)), fixed2Text(f)) << f;
    }
}

TEST(ChannelCount, ByModelCode)
{
    struct Case {
        std::uint8_t code;
        int shown, exported;
    } cases[] = { { 0, 2, 2 }, { 4, 4, 6 }, { 1, 6, 6 }, { 2, 12, 12 }, { 3, 12, 12 }, { 255, 12, 12 } };
    for (const Case& c : cases) {
        EXPECT_EQ(channelCountOfModel(c.code), c.shown) << int(c.code);
        EXPECT_EQ(exportChannelCountOfModel(c.code), c.exported) << int(c.code);
    }
}

TEST(GraphWindowState, FreshObject)
{
    mdlViewProcess v;
    // The draw request starts at 35, and its meaning is not checked here.
    EXPECT_EQ(v.m_nDrawRequest, 35);
    EXPECT_EQ(v.m_nZoomBoxMode, 5);
    EXPECT_EQ(v.m_nActiveZoomMode, 5);
    EXPECT_EQ(v.m_nXAxisMode, 16);
    EXPECT_EQ(v.m_nGridMode, 32);
    EXPECT_EQ((std::array { v.m_nMarginLeft, v.m_nMarginTop, v.m_nMarginRight, v.m_nMarginBottom }),
              (std::array { 60, 30, 60, 60 }));
    EXPECT_EQ(v.m_nXDivisions, 12);
    EXPECT_EQ(v.m_nYDivisions, 10);
    EXPECT_EQ(v.m_nChannelCount, 12);
    EXPECT_EQ(v.m_nHScrollHeight, 17);
    EXPECT_EQ(v.m_nVScrollWidth, 17);
    for (int c = 0; c < 12; ++c) {
        EXPECT_TRUE(v.m_bChannelOn[c]);
        EXPECT_TRUE(v.m_bChannelVisible[c]);
        EXPECT_EQ(v.m_pens[c].width, 1);
        EXPECT_EQ(v.m_pens[c].type, 0);
        EXPECT_EQ(v.m_pens[c].style, 0);
        EXPECT_EQ(v.m_strChannelName[c], " ");
        EXPECT_EQ(v.m_strEditScaleMax[c], " ");
    }
    EXPECT_FALSE(v.m_bFileLoaded);
    EXPECT_FALSE(v.m_bOwnsFileBuffer);
    EXPECT_EQ(v.m_nTimeFilterMode, 0);
    EXPECT_EQ(v.RecordCount(), 0u);
    EXPECT_EQ(v.m_dMinValue, 0.0);
    EXPECT_TRUE(v.m_dtDataStart.valid);
    // With nothing loaded, OnDestroy must release nothing and leave the count at 0.
    v.OnDestroy(); // nothing loaded: nothing to release, no failure
    EXPECT_EQ(v.RecordCount(), 0u);
}

TEST(GraphWindowState, ColorComponentsAndCurveColour)
{
    mdlViewProcess v;
    // The value is split as 0xRRGGBB: 0x112233 gives red 0x11, green 0x22 and blue 0x33.
    v.SetColorComponents(0x112233);
    EXPECT_EQ(v.m_nRed, 0x11);
    EXPECT_EQ(v.m_nGreen, 0x22);
    EXPECT_EQ(v.m_nBlue, 0x33);
    // The curve colour swaps the outer bytes, so 0x112233 becomes 0x332211.
    EXPECT_EQ(v.CurveColorOf(0x112233), 0x332211);
    v.SetDrawRequest(0);
    EXPECT_EQ(v.m_nDrawRequest, 0);
    v.SetPlotRect({ 60, 30, 900, 530 });
    v.SetHLineStep(70);
    v.SetPlotWidth(840);
    EXPECT_EQ(v.m_rcPlot, (Rect { 60, 30, 900, 530 }));
    EXPECT_EQ(v.m_nHLineStep, 70);
    EXPECT_EQ(v.m_nPlotWidth, 840);
}
