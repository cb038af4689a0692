// Encoder, decoder and upload conversion of the parameter set. Expected bytes are written
// out by hand from the image layout, never taken from the encoder.
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/parameters/codec/ParamCodec.h"
#include "monitor/parameters/codec/ParamLists.h"

#include "ParamTestUtil.h"
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vx::monitor;
using namespace vx::monitor::params;
namespace CR = CommonRow;
namespace HR = ChannelRow;

namespace {

// Copies n image bytes from off as ints so they can be compared with brace lists of byte values;
// off + n must stay within the image.
std::vector<int> bytesAt(const ParamImage& img, int off, int n)
{
    return std::vector<int>(img.begin() + off, img.begin() + off + n);
}

} // namespace

TEST(ParamEncoder, GoldenBytesOfNamesFormulasJunctionRelayTimeColourAndRecordSwitch)
{
    ParamSheet s;
    applyUploadLayout(s, 6, 2.00, QStringLiteral("2.00"));
    ParamImage img;
    // Filling the image and the records with 0xEE shows which bytes the encoder leaves alone.
    img.fill(0xEE);
    FormulaRecords f;
    for (auto& r : f)
        r.fill(0xEE);
    s.setChannel(HR::CH_NAME, 1, QStringLiteral("ABC"));
    s.setChFormula(1, QStringLiteral("AB+C"));
    s.setChannel(HR::MATH_A_CH, 1, QStringLiteral("23.5"));
    s.setChannel(HR::MATH_B_SELECT, 1, QStringLiteral("CONSTANT")); // not read from 1.5
    s.setCommon(CR::DI01_RYT, QStringLiteral("86400"));
    s.setChannel(HR::COLOR, 1, QStringLiteral("3"));
    s.setCommon(CR::RECORD_ONOFF, QStringLiteral("START"));
    // CH07 goes out as 8, one above the channel number, the same way the RJC list below maps every
    // CHnn.
    s.setChannel(HR::MATH_FTYPE, 1, QStringLiteral("CH07"));
    sheetsToImage(s, img, f);

    // CH_NAME at 720 + 216: one character per word, zero words after the text.
    std::vector<int> name = {0x41, 0, 0x42, 0, 0x43, 0};
    // Twenty bytes make ten characters, each in the low byte of its own word.
    name.resize(20, 0);
    EXPECT_EQ(bytesAt(img, 936, 20), name);
    // Formula: the first of a pair in the second byte.
    EXPECT_EQ(std::vector<int>(f[0].begin(), f[0].begin() + 6), (std::vector<int>{0x42, 0x41, 0x43, 0x2B, 0, 0}));
    EXPECT_EQ(f[0][99], 0);
    EXPECT_EQ(f[11][0], 0); // every record is rewritten, from empty rows too
    // 23.5 = 0x41BC0000: high half in MATH_A_CH (720 + 60), low half in MATH_B_SELECT (+64).
    EXPECT_EQ(bytesAt(img, 780, 2), (std::vector<int>{0xBC, 0x41}));
    EXPECT_EQ(bytesAt(img, 784, 2), (std::vector<int>{0x00, 0x00}));
    EXPECT_EQ(bytesAt(img, 778, 2), (std::vector<int>{8, 0})); // CH07 -> 8
    // 86400 = 0x00015180 at 616 + 8, low byte first.
    EXPECT_EQ(bytesAt(img, 624, 4), (std::vector<int>{0x80, 0x51, 0x01, 0x00}));
    // Colour "3" is stored as its word 0xF800.
    EXPECT_EQ(bytesAt(img, 722, 2), (std::vector<int>{0x00, 0xF8}));
    // RECORD_ONOFF: anything but "ON" is 0.
    EXPECT_EQ(bytesAt(img, 276, 2), (std::vector<int>{0, 0}));
    // Reserved bytes and channel blocks above the set are not touched.
    EXPECT_EQ(img[0], 0xEE);
    EXPECT_EQ(img[560], 0xEE);
    EXPECT_EQ(img[720 + 66], 0xEE);
    // 720 + 6 * 300 is the first byte past six 300-byte channel blocks, so a 6-channel set leaves
    // it as it was.
    EXPECT_EQ(img[720 + 6 * 300], 0xEE);
    EXPECT_EQ(img[4319], 0xEE);
    // Protocol rows are the constant 0 whatever they hold.
    EXPECT_EQ(bytesAt(img, 590, 2), (std::vector<int>{0, 0}));
}

TEST(ParamEncoder, WordsTakeBothUploadAndFileRangesAndBadTextsKeepTheirBytes)
{
    struct Case { const char* text; int lo; int hi; };
    // Words take -32768 to 65535, and negatives go out as 16-bit two's complement, so -32768
    // becomes 0x8000. Halves round to even, so 1.5 and 2.5 both give 2, and spaces inside the text
    // are dropped. Out-of-range numbers keep the preset 0x1234, while a text with no number writes
    // 0.
    const Case cases[] = {
        {"65535", 0xFF, 0xFF}, {"-32768", 0x00, 0x80}, {"-1", 0xFF, 0xFF}, {"1.5", 2, 0},
        {"2.5", 2, 0}, {" 1 2", 12, 0}, {"65536", 0x34, 0x12}, {"-32769", 0x34, 0x12},
        {"1E+10", 0x34, 0x12}, {"abc", 0, 0},
    };
    for (const auto& c : cases) {
        ParamSheet s;
        applyUploadLayout(s, 6, 2.0, QStringLiteral("2.00"));
        ParamImage img{};
        FormulaRecords f{};
        // Channel 1's RANGE_CODE sits at 720 + 4, and the preset 0x1234 makes any kept bytes
        // visible.
        img[720 + 4] = 0x34;
        img[720 + 5] = 0x12;
        s.setChannel(HR::RANGE_CODE, 1, QString::fromLatin1(c.text));
        sheetsToImage(s, img, f);
        EXPECT_EQ(img[724], c.lo) << c.text;
        EXPECT_EQ(img[725], c.hi) << c.text;
    }
    // A list text that is no word of the list keeps the field's bytes.
    const char* notWords[] = {"on", "ON ", "", "1"};
    // Lists match whole words only, with case and spaces counted. Colour 12 has no word in the
    // colour table, so byte 722 also keeps its preset.
    for (const char* t : notWords) {
        ParamSheet s;
        applyUploadLayout(s, 6, 2.0, QStringLiteral("2.00"));
        ParamImage img{};
        FormulaRecords f{};
        img[514] = 0x05;
        s.setCommon(CR::RULER_ONOFF, QString::fromLatin1(t));
        s.setChannel(HR::COLOR, 1, QStringLiteral("12"));
        img[722] = 0x1F;
        sheetsToImage(s, img, f);
        EXPECT_EQ(img[514], 0x05) << t;
        EXPECT_EQ(img[722], 0x1F) << t;
    }
}

TEST(ParamEncoder, RjcSourceTextsGiveTheirCodes)
{
    // Words of the list, "CHnn", and whole numbers: the decoder shows a source that has no
    // word as its number, which must come back unchanged.
    struct Case { const char* text; std::optional<int> code; };
    // CHnn maps to nn + 1, IN.SENSOR and the empty text map to 0, and whole numbers from -32768 to
    // 65535 map to themselves. Anything beyond that gives an empty result.
    const Case cases[] = {
        {"IN.SENSOR", 0}, {"", 0}, {"DIRECT INPUT", 1}, {"CH01", 2}, {"CH07", 8}, {"CH12", 13},
        {"14", 14}, {"57", 57}, {"100", 100}, {"999", 999}, {"-1", -1}, {"-32768", -32768},
        {"65535", 65535}, {"65536", std::nullopt}, {"-32769", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listCode(ValueList::Rjc, QString::fromLatin1(c.text)), c.code) << c.text;
}

TEST(ParamEncoder, ListsFollowVersionAndChannelCount)
{
    struct Case { int n; double v; int row; const char* text; int off; int code; };
    // The version picks the code of a word: BAR GRAPH is 7 at 1.20 but 6 at 1.10, and HISTORY-VIEW
    // is 0x81 from 1.16 but 0x11 at 1.15. RECORD_WITH_BUFFER has other words at 12 channels (ALL
    // is 3) than at 6 (ON is 1).
    const Case cases[] = {
        {6, 1.20, CR::SCREEN_DISPLAY_MODE, "BAR GRAPH", 512, 7},
        {6, 1.10, CR::SCREEN_DISPLAY_MODE, "BAR GRAPH", 512, 6},
        {6, 1.16, CR::SCREEN_DISPLAY_MODE, "HISTORY-VIEW", 512, 0x81},
        {6, 1.15, CR::SCREEN_DISPLAY_MODE, "HISTORY-VIEW", 512, 0x11},
        {12, 2.0, CR::RECORD_WITH_BUFFER, "ALL", 522, 3},
        {12, 2.0, CR::RECORD_WITH_BUFFER, "", 522, 0},
        {6, 2.0, CR::RECORD_WITH_BUFFER, "ON", 522, 1},
        {6, 2.0, CR::DI01_RCD, "BYPASS", 618, 127},
        {6, 2.0, CR::RS485_BAUDRATE_CODE, "57600", 606, 3},
    };
    for (const auto& c : cases) {
        ParamSheet s;
        applyUploadLayout(s, c.n, c.v, QStringLiteral("2.00"));
        ParamImage img;
        // With a 0x77 fill, a word left alone reads 0x7777 and fails the check.
        img.fill(0x77);
        FormulaRecords f{};
        s.setCommon(c.row, QString::fromLatin1(c.text));
        sheetsToImage(s, img, f);
        // Words are stored low byte first, so the code is rebuilt as low | high << 8.
        EXPECT_EQ(img[std::size_t(c.off)] | (img[std::size_t(c.off + 1)] << 8), c.code) << c.text << " " << c.v;
    }
    // Display groups are no words of a 6-channel set.
    ParamSheet s;
    applyUploadLayout(s, 6, 2.0, QStringLiteral("2.00"));
    ParamImage img;
    img.fill(0x77);
    FormulaRecords f{};
    s.setChannel(HR::DISP_ONOFF, 1, QStringLiteral("GROUP 1"));
    sheetsToImage(s, img, f);
    // Byte 720 is channel 1's DISP_ONOFF, at offset 0 of the first channel block, and the rejected
    // group text leaves it at 0x77.
    EXPECT_EQ(img[720], 0x77);
}

TEST(ParamEncoder, NamesAndFormulasAreCutToTheirFields)
{
    ParamSheet s;
    applyUploadLayout(s, 2, 2.0, QStringLiteral("2.00"));
    ParamImage img{};
    FormulaRecords f{};
    s.setChannel(HR::CH_NAME, 1, QStringLiteral("ABCDEFGHIJKLM"));
    // 102 characters go against the 100-byte channel-formula field, and 28 against the 26 M-area
    // characters.
    s.setChFormula(1, QString(101, QLatin1Char('x')) + QLatin1Char('y'));
    s.setMemFormula(1, QString(26, QLatin1Char('m')) + QStringLiteral("zz"));
    sheetsToImage(s, img, f);
    // The tenth character J ends the 20-byte name field, and K, L and M are dropped.
    EXPECT_EQ(img[936 + 18], 'J');
    EXPECT_EQ(img[936 + 19], 0);
    // Formula characters take one byte each, unlike names, so 100 characters fill bytes 0 to 99
    // and y is lost.
    EXPECT_EQ(f[0][98], 'x');
    EXPECT_EQ(f[0][99], 'x');
    EXPECT_EQ(f[0][125], 'm'); // all 26 M-area characters, the 27th dropped
    EXPECT_EQ(f[0][124], 'm');
}

TEST(ParamDecoder, TextsOfCodesAndLayout)
{
    ParamImage img{};
    FormulaRecords f{};
    // w stores a 16-bit word at a byte offset through putWord, so -1 goes in as 0xFFFF.
    auto w = [&](int off, int v) { putWord(&img[std::size_t(off)], std::uint16_t(v)); };
    w(276, 0xFFFF);          // RECORD_ONOFF -1 -> OFF
    w(512, 2);               // display mode 2
    w(592, 4);               // baud code 4: not listed
    w(594, 3);               // parity 3
    w(720 + 10, 4);          // read method 4
    w(720 + 2, 0x1234);      // colour word not in the table
    w(720 + 300 + 2, 0xFDA0); // channel 2 colour 5
    w(720 + 92 + 4, 7);      // alarm 1 time unit 7 -> SEC.
    w(720 + 92 + 6, -1);     // alarm 1 record -1 -> BYPASS
    w(720 + 58, 14);         // RJC code 14: not listed
    w(720 + 300 + 58, 13);   // RJC code 13 -> CH12
    w(720 + 60, 0x41CC);     // junction value 25.5
    w(720 + 64, 0x0000);
    // The file prefix holds one character per word, which puts A and B two bytes apart.
    img[688] = 'A';
    img[690] = 'B';
    const char* formula = "BA";
    // Stored as B then A, the pair swap makes the formula read back as AB.
    f[0][0] = std::uint8_t(formula[0]);
    f[0][1] = std::uint8_t(formula[1]);

    ParamSheet s;
    s.setChannelCount(6);
    s.gParamVersion = 1.5;
    // A text already in a row is replaced when the image is decoded, not kept.
    s.setCommon(CR::SCREEN_DISPLAY_MODE, QStringLiteral("stale"));
    imageToSheets(s, img, f);
    EXPECT_EQ(s.common(CR::RECORD_ONOFF), "OFF");
    EXPECT_EQ(s.common(CR::SCREEN_DISPLAY_MODE), "H.TREND");
    // Baud code 4 and parity 3 have no words, so they show as their numbers. The protocol word was
    // left at 0 and reads as Modbus RTU.
    EXPECT_EQ(s.common(CR::RS232_BAUDRATE_CODE), "4");
    EXPECT_EQ(s.common(CR::RS232_PARITY_BIT), "3");
    EXPECT_EQ(s.common(CR::RS232_PROTOCOL_CODE), "Modbus RTU");
    EXPECT_EQ(s.common(CR::FILE_PREFIX), "AB");
    EXPECT_EQ(s.channel(HR::READ_MODE, 1), "4");
    // Colour word 0x1234 has no index, so the cell stays empty and white, while 0xFDA0 is index 5
    // and is painted 0x80C0FF.
    EXPECT_EQ(s.channel(HR::COLOR, 1), "");
    EXPECT_EQ(s.sprdP_CH.backColor(HR::COLOR, channelColumn(1)), 0xFFFFFFu);
    EXPECT_EQ(s.channel(HR::COLOR, 2), "5");
    EXPECT_EQ(s.sprdP_CH.backColor(HR::COLOR, channelColumn(2)), 0x80C0FFu);
    EXPECT_EQ(s.channel(HR::ALARM01_TUNIT, 1), "SEC.");
    EXPECT_EQ(s.channel(HR::ALARM01_RCD, 1), "BYPASS");
    EXPECT_EQ(s.channel(HR::MATH_FTYPE, 1), "14");
    EXPECT_EQ(s.channel(HR::MATH_FTYPE, 2), "CH12");
    EXPECT_EQ(s.channel(HR::MATH_A_CH, 1), "25.5");
    // MATH_B_SELECT holds the low half of channel 1's junction value, so its text stays empty.
    EXPECT_EQ(s.channel(HR::MATH_B_SELECT, 1), "");
    EXPECT_EQ(s.chFormula(1), "AB");
    EXPECT_EQ(s.memFormula(1), ""); // all-zero field: no invisible NULs
    EXPECT_EQ(s.channel(HR::CH_NAME, 1), "");
    // Layout of a 6-channel set of version 1.5.
    EXPECT_TRUE(s.sprdP.isRowHidden(CR::RECORD_WITH_BUFFER));
    EXPECT_FALSE(s.sprdP.isRowHidden(CR::CH_SETUP_PWD));
    EXPECT_FALSE(s.sprdP_CH.isRowHidden(HR::MATH_FTYPE));
    EXPECT_TRUE(s.sprdP_CH.isRowHidden(HR::MATH_B_CONST));
    EXPECT_EQ(s.sprdP_CH.text(HR::MATH_FTYPE, ChannelCol::Label), "RJC TYPE (Only T/C)");

    // Version 1.15: old display codes, no formulas, math rows shown.
    ParamSheet old;
    old.setChannelCount(2);
    old.gParamVersion = 1.15;
    old.setChFormula(1, QStringLiteral("kept"));
    imageToSheets(old, img, f);
    // At 1.15 display code 2 has no word, so it shows as the number 2.
    EXPECT_EQ(old.common(CR::SCREEN_DISPLAY_MODE), "2");
    EXPECT_EQ(old.chFormula(1), "kept");
    EXPECT_FALSE(old.sprdP.isRowHidden(CR::RECORD_WITH_BUFFER));
    EXPECT_TRUE(old.sprdP.isRowHidden(CR::CH_SETUP_PWD));
    EXPECT_FALSE(old.sprdP_CH.isRowHidden(HR::MATH_B_CONST));
    EXPECT_TRUE(old.sprdP.isRowHidden(53));
    EXPECT_EQ(old.sprdP_CH.columnCount(), 4);
    EXPECT_EQ(old.channel(HR::MATH_FTYPE, 1), "14");
}

TEST(ParamDecoder, RealsReadBackToTheSameSingle)
{
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {1372.0f, "1372"}, {-270.0f, "-270"}, {0.1f, "0.1"}, {999.99f, "999.99"},
        {16777216.0f, "16777216"}, {1.2345678f, "1.2345678"}, {1e8f, "1E+08"}, {0.0f, "0"},
        {3.3333333f, "3.3333333"}, {1e-5f, "1E-05"},
    };
    for (const auto& c : cases) {
        // Each text reads back through leadingNumber to the identical float. 1e8 and 1e-5 switch
        // to exponent form, while 16777216 stays plain.
        EXPECT_EQ(realFieldText(c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(float(vx::leadingNumber(realFieldText(c.value))), c.value) << c.text;
    }
}

TEST(ParamDecoder, EncodeDecodeEncodeKeepsEveryByteForEveryLayout)
{
    for (int n : {2, 4, 6, 12}) {
        for (double v : {1.05, 1.12, 1.16, 1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << n << " ch v" << v);
            ParamSheet a;
            test::fillSheet(a, n, v);
            ParamImage img1{};
            FormulaRecords f1{};
            // Every byte starts as i * 7 cut to 8 bits, so reserved bytes differ from one another
            // and from zero, and any byte the codec disturbs shows up.
            for (std::size_t i = 0; i < img1.size(); ++i)
                img1[i] = std::uint8_t(i * 7);
            sheetsToImage(a, img1, f1);
            ParamSheet b;
            b.sprdP.setRowCount(a.sprdP.rowCount()); // the editor keeps its own row count
            b.setChannelCount(n);
            b.gParamVersion = v;
            // b is built only from img1 and f1, so img2 can equal img1 only if every written field
            // decodes and re-encodes to the same bytes.
            imageToSheets(b, img1, f1);
            ParamImage img2 = img1;
            FormulaRecords f2 = f1;
            sheetsToImage(b, img2, f2);
            EXPECT_EQ(img1, img2);
            // Formulas are compared only from 1.16, because below that the decoder leaves b's
            // formulas empty while a's were encoded into f1.
            if (v >= 1.16) {
                EXPECT_EQ(f1, f2);
            }
            EXPECT_EQ(b.channel(HR::CH_NAME, n), QStringLiteral("TEMP %1").arg(n));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Upload conversion

namespace {

// raw holds the grids as a recorder sent them and sheet holds the set the editor shows. run
// converts the one into the other for the given model and firmware texts.
struct Upload {
    MainGrids raw;
    ParamSheet sheet;
    void run(const char* model, const char* fw)
    {
        convertUpload(sheet, {raw.sprdP_Common, raw.sprdP_CH, raw.sprdFormual_Mem, raw.sprdFormual_CH},
                      {QString::fromLatin1(model), QString::fromLatin1(fw)});
    }
};

} // namespace

TEST(ParamUpload, CodesBecomeWordsByChannelCountAndVersion)
{
    struct Case {
        const char* model; const char* fw; bool common; int row; const char* raw;
        const char* before; const char* after;
    };
    // Model 10 is a 6-channel and model 20 a 12-channel recorder, as the channel count test below
    // shows. Each sheet row starts as X, so an unlisted code of a list row keeps X instead of
    // showing its number the way the decoder does. 23.47 shows as 23.5 and an empty junction as
    // 0.0.
    const Case cases[] = {
        {"10", "1.16", true, CR::SCREEN_DISPLAY_MODE, "2", "X", "H.TREND"},
        {"10", "1.08", true, CR::SCREEN_DISPLAY_MODE, "2", "X", "X"},
        {"10", "1.08", true, CR::SCREEN_DISPLAY_MODE, "6", "X", "BAR GRAPH"},
        {"20", "1.16", true, CR::RECORD_WITH_BUFFER, "3", "X", "ALL"},
        {"20", "1.16", true, CR::RECORD_WITH_BUFFER, "0", "X", ""},
        {"10", "1.16", true, CR::RECORD_WITH_BUFFER, "0", "X", "OFF"},
        {"10", "2.00", true, CR::RECORD_ONOFF, "65535", "X", "ON"},
        {"10", "2.00", true, CR::RECORD_ONOFF, "-1", "X", "OFF"},
        {"10", "2.00", true, CR::RS232_PROTOCOL_CODE, "5", "X", "Modbus-RTU"},
        {"10", "2.00", true, CR::RS485_PROTOCOL_CODE, "0", "X", "Modbus-RTU"},
        {"10", "2.00", true, CR::RS232_BAUDRATE_CODE, "4", "X", "X"},
        {"10", "2.00", true, CR::RS485_PARITY_BIT, "3", "X", "X"},
        {"10", "2.00", true, CR::DI01_RCD, "127", "X", "BYPASS"},
        {"10", "2.00", true, CR::DI01_RYT, "86400", "X", "86400"},
        {"10", "1.50", false, HR::MATH_FTYPE, "7", "X", "CH06"},
        {"10", "1.50", false, HR::MATH_FTYPE, "14", "X", "X"},
        {"10", "1.16", false, HR::MATH_FTYPE, "7", "X", "7"},
        {"10", "1.50", false, HR::MATH_A_CH, "23.47", "X", "23.5"},
        {"10", "1.50", false, HR::MATH_A_CH, "", "X", "0.0"},
        {"20", "2.00", false, HR::DISP_ONOFF, "2", "X", "GROUP 2"},
        {"10", "2.00", false, HR::DISP_ONOFF, "2", "X", "ON"},
        {"10", "2.00", false, HR::ALARM01_TUNIT + 9, "7", "X", "X"},
        {"10", "2.00", false, HR::READ_MODE, "3", "X", "AVG"},
        {"10", "2.00", false, HR::MATH_B_SELECT, "1", "X", "CONSTANT"},
        {"10", "2.00", false, HR::USER_RANGE_MAX, "1372.5", "X", "1372.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << " row " << c.row << " raw " << c.raw);
        Upload u;
        if (c.common) {
            // Raw texts go into column 1 of the raw grid, and the channel rows here test channel
            // 1.
            u.raw.sprdP_Common.setText(c.row, 1, QString::fromLatin1(c.raw));
            u.sheet.setCommon(c.row, QString::fromLatin1(c.before));
        } else {
            u.raw.sprdP_CH.setText(c.row, 1, QString::fromLatin1(c.raw));
            u.sheet.setChannel(c.row, 1, QString::fromLatin1(c.before));
        }
        u.run(c.model, c.fw);
        EXPECT_EQ(c.common ? u.sheet.common(c.row) : u.sheet.channel(c.row, 1), QString::fromLatin1(c.after));
    }
}

TEST(ParamUpload, PrefixNamesAndFormulasWithoutTheirNulPadding)
{
    struct Case { QString raw; const char* shown; };
    // An empty or all-NUL prefix gives the fixed default the case lists. Otherwise the text shows
    // without its NUL padding, and an all-digit prefix is kept as text.
    const Case cases[] = {
        {QString(), "VELLUM"},
        {QString(6, QChar(0)), "VELLUM"},
        {QStringLiteral("AB") + QString(4, QChar(0)), "AB"},
        {QStringLiteral("LOG001"), "LOG001"},
        {QStringLiteral("123456"), "123456"},
    };
    for (const auto& c : cases) {
        Upload u;
        // Row 69 of the raw common grid carries the file prefix. Names and formulas arrive padded
        // with NULs to their field lengths: 2 + 8 = 10, 5 + 21 = 26 and 5 + 95 = 100 characters.
        u.raw.sprdP_Common.setText(69, 1, c.raw);
        u.raw.sprdP_CH.setText(HR::CH_NAME, 2, QStringLiteral("TC") + QString(8, QChar(0)));
        u.raw.sprdFormual_Mem.setText(3, 1, QStringLiteral("CH1*2") + QString(21, QChar(0)));
        u.raw.sprdFormual_CH.setText(6, 1, QStringLiteral("CH1+1") + QString(95, QChar(0)));
        u.run("10", "2.11");
        EXPECT_EQ(u.sheet.common(CR::FILE_PREFIX), QString::fromLatin1(c.shown));
        EXPECT_EQ(u.sheet.channel(HR::CH_NAME, 2), "TC");
        EXPECT_EQ(u.sheet.memFormula(3), "CH1*2");
        EXPECT_EQ(u.sheet.chFormula(6), "CH1+1");
    }
}

TEST(ParamUpload, FormulasOnlyFromAFirmwareThatSendsThem)
{
    // The raw formula grids keep what an earlier recorder sent; a recorder below 1.16 sends
    // none, so its set holds empty formulas, whatever the grids showed before.
    struct Case { const char* model; const char* fw; bool sent; };
    // 1.157 and 1.159 count as below 1.16, so versions compare as numbers, not as text. An empty
    // model and firmware send no formulas either.
    const Case cases[] = {
        {"10", "1.08", false}, {"20", "1.15", false}, {"10", "1.157", false}, {"20", "1.159", false},
        {"", "", false}, {"10", "1.16", true}, {"20", "2.11", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.fw);
        Upload u;
        for (int k = 1; k <= 12; ++k) {
            u.raw.sprdFormual_Mem.setText(k, 1, QStringLiteral("CH%1*2").arg(k));
            u.raw.sprdFormual_CH.setText(k, 1, QStringLiteral("CH%1+1").arg(k));
            // Presetting FILE shows that the formulas are cleared, not left in place, when none
            // were sent.
            u.sheet.setMemFormula(k, QStringLiteral("FILE"));
            u.sheet.setChFormula(k, QStringLiteral("FILE"));
        }
        u.run(c.model, c.fw);
        // gParamChCount comes from the model, so only the channels of the converted set are
        // checked.
        for (int k = 1; k <= u.sheet.gParamChCount; ++k) {
            EXPECT_EQ(u.sheet.memFormula(k), c.sent ? QStringLiteral("CH%1*2").arg(k) : QString()) << k;
            EXPECT_EQ(u.sheet.chFormula(k), c.sent ? QStringLiteral("CH%1+1").arg(k) : QString()) << k;
        }
    }
}

TEST(ParamUpload, ChannelCountRowCountsAndColours)
{
    struct Case { const char* model; const char* fw; int n; int rows; bool diHidden; };
    // Model 0 or an empty model gives 2 channels, 40 gives 4, 10 gives 6, and 20 or 99 gives 12.
    // Firmware 1.08 leaves the common grid at 68 rows instead of 69, and row 60 is hidden only for
    // 2 channels.
    const Case cases[] = {
        {"0", "2.00", 2, 69, true}, {"", "", 2, 69, true}, {"40", "2.00", 4, 69, false},
        {"10", "1.08", 6, 68, false}, {"20", "1.16", 12, 69, false}, {"99", "2.00", 12, 69, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.fw);
        Upload u;
        for (int k = 1; k <= 12; ++k)
            u.raw.sprdP_CH.setText(HR::COLOR, k, QString::number(k + 4));
        u.run(c.model, c.fw);
        EXPECT_EQ(u.sheet.gParamChCount, c.n);
        // The channel grid has two columns besides one column per channel.
        EXPECT_EQ(u.sheet.sprdP_CH.columnCount(), c.n + 2);
        EXPECT_EQ(u.sheet.sprdFormual_Mem.rowCount(), c.n);
        EXPECT_EQ(u.sheet.sprdP.rowCount(), c.rows);
        EXPECT_EQ(u.sheet.sprdP.isRowHidden(60), c.diHidden);
        // Colour 5 of channel 1; index 12 and above white.
        EXPECT_EQ(u.sheet.sprdP_CH.backColor(HR::COLOR, channelColumn(1)), 0x80C0FFu);
        if (c.n >= 12) {
            EXPECT_EQ(u.sheet.sprdP_CH.backColor(HR::COLOR, channelColumn(8)), 0xFFFFFFu);
        }
        EXPECT_EQ(u.sheet.channel(HR::COLOR, 1), "5");
    }
    // Firmware below 1.1 paints in the older order: index 0 is blue there, red from 1.1.
    Upload old;
    old.raw.sprdP_CH.setText(HR::COLOR, 1, QStringLiteral("0"));
    old.run("10", "1.05");
    EXPECT_EQ(old.sheet.sprdP_CH.backColor(HR::COLOR, channelColumn(1)), 0xFF0000u);
    Upload now;
    now.raw.sprdP_CH.setText(HR::COLOR, 1, QStringLiteral("0"));
    now.run("10", "1.10");
    EXPECT_EQ(now.sheet.sprdP_CH.backColor(HR::COLOR, channelColumn(1)), 0x0000FFu);
}

TEST(ParamTexts, KoreanNamesShowDecodedAndEveryByteComesBack)
{
    // "온도 1" in code page 949, a unit of two undecodable bytes, a prefix with a degree sign.
    Upload u;
    // The name bytes arrive padded with five NULs, which decoding drops.
    u.raw.sprdP_CH.setText(HR::CH_NAME, 1, QString::fromLatin1("\xBF\xC2\xB5\xB5 1") + QString(5, QChar(0)));
    u.raw.sprdP_CH.setText(HR::UNIT_NAME, 1, QString::fromLatin1("\xFF\x80"));
    u.run("10", "2.11");
    EXPECT_EQ(u.sheet.channel(HR::CH_NAME, 1), QString::fromUtf8("\xEC\x98\xA8\xEB\x8F\x84 1"));
    // Each undecodable byte comes back as one character, 0xFF as U+F7FF and 0x80 as U+F780, and
    // the encoder turns that character back into the same byte.
    EXPECT_EQ(u.sheet.channel(HR::UNIT_NAME, 1), QString(QChar(0xF7FF)) + QChar(0xF780));
    u.sheet.setCommon(CR::FILE_PREFIX, QString::fromUtf8("\xC2\xB0" "C"));
    ParamImage img{};
    FormulaRecords f{};
    sheetsToImage(u.sheet, img, f);
    // Every code-page byte takes its own word, low byte first with a high byte of 0, and multibyte
    // characters are no exception.
    EXPECT_EQ(bytesAt(img, 936, 12), (std::vector<int>{0xBF, 0, 0xC2, 0, 0xB5, 0, 0xB5, 0, 0x20, 0, 0x31, 0}));
    EXPECT_EQ(bytesAt(img, 924, 6), (std::vector<int>{0xFF, 0, 0x80, 0, 0, 0}));
    // The degree sign takes the two bytes A1 and C6, each in its own word, followed by C and a
    // zero word.
    EXPECT_EQ(bytesAt(img, 688, 8), (std::vector<int>{0xA1, 0, 0xC6, 0, 0x43, 0, 0, 0}));
    // And back from the image.
    ParamSheet back;
    back.setChannelCount(6);
    back.gParamVersion = 2.11;
    // Decoding the image restores the same texts, so the names survive the trip in both
    // directions.
    imageToSheets(back, img, f);
    EXPECT_EQ(back.channel(HR::CH_NAME, 1), u.sheet.channel(HR::CH_NAME, 1));
    EXPECT_EQ(back.channel(HR::UNIT_NAME, 1), u.sheet.channel(HR::UNIT_NAME, 1));
    EXPECT_EQ(back.common(CR::FILE_PREFIX), QString::fromUtf8("\xC2\xB0" "C"));
}
