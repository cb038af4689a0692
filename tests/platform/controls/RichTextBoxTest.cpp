// The formula dialogs' text box: its maximum length holds for typing, pasting and code, and
// a selection is a start and a length.
#include "platform/controls/RichTextBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace vx::controls {
namespace {

TEST(RichTextBox, MaximumLengthAndSelection)
{
    RichTextBox box;
    box.setMaxLength(5);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, "ABCDEFG");
    EXPECT_EQ(box.text(), "ABCDE");
    QTest::keyClick(&box, Qt::Key_Return); // a one-line text: no line is added
    EXPECT_EQ(box.text(), "ABCDE");

    box.setSelection(1, 2);
    EXPECT_EQ(box.selStart(), 1);
    EXPECT_EQ(box.selLength(), 2);
    QTest::keyClicks(&box, "xyz"); // replaces "BC"; room for two
    EXPECT_EQ(box.text(), "AxyDE");

    QApplication::clipboard()->setText("1234");
    box.setSelection(5, 0);
    box.paste();
    EXPECT_EQ(box.text(), "AxyDE");
    box.setSelection(0, 5);
    box.paste();
    EXPECT_EQ(box.text(), "1234");

    box.setText("0123456789");
    EXPECT_EQ(box.text(), "01234");
    box.setSelection(3, 99); // clamped to the text
    EXPECT_EQ(box.selLength(), 2);
    box.setMaxLength(0);
    box.setText("0123456789");
    EXPECT_EQ(box.text(), "0123456789");
}

} // namespace
} // namespace vx::controls
