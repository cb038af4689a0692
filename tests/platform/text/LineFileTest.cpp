// Line files against hand-made bytes: what is read from each kind of line end, and what
// is written.
#include "platform/text/LineFile.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using vx::readLineFile;
using vx::writeLineFile;
using vx::test::readFile;
using vx::test::writeFile;

// The same path is rewritten for each case. Only CRLF or LF ends a line, so a lone CR stays in the
// line: "x\r\r\ny" gives "x\r" and "y". An empty file gives no lines, a single LF gives one empty
// line, and a missing file or a folder gives no result at all.
TEST(LineFile, ReadsCrlfAndLfAndALastLineWithoutEnd)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/t.txt";
    const struct {
        QByteArray bytes;
        QList<QByteArray> lines;
    } cases[] = {
        {"a\r\nb\nc\r\n\r\nlast", {"a", "b", "c", "", "last"}},
        {"", {}},
        {"\n", {""}},
        {"one\r", {"one\r"}},           // a CR not followed by LF stays in the line
        {"x\r\r\ny", {"x\r", "y"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(path, c.bytes));
        const auto lines = readLineFile(path);
        ASSERT_TRUE(lines) << c.bytes.toStdString();
        EXPECT_EQ(*lines, c.lines) << c.bytes.toStdString();
    }
    EXPECT_FALSE(readLineFile(dir.path() + "/missing.txt"));
    EXPECT_FALSE(readLineFile(dir.path()));
}

// The longer old contents must be gone afterwards. Every line, including the last, ends with CRLF,
// bytes go out as given, an empty list leaves an empty file, and a missing folder fails.
TEST(LineFile, WritesEveryLineWithCrlfAndReplacesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/t.txt";
    ASSERT_TRUE(writeFile(path, "old contents that are longer\r\n"));
    ASSERT_TRUE(writeLineFile(path, {"a", "", "\xB0\xA1"}));
    EXPECT_EQ(readFile(path), QByteArray("a\r\n\r\n\xB0\xA1\r\n"));
    ASSERT_TRUE(writeLineFile(path, {}));
    EXPECT_EQ(readFile(path), QByteArray());
    EXPECT_FALSE(writeLineFile(dir.path() + "/no/such/folder/t.txt", {"a"}));
}
