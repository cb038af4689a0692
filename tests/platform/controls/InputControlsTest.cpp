// The text box, label and choice buttons of the parameter pages: what code sets raises
// nothing, what the user does raises exactly the events the windows rely on.
#include "platform/controls/ChoiceButtons.h"
#include "platform/controls/MyLabel.h"
#include "platform/controls/MyText.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vx::controls;

namespace {

// One TextCommit signal: the text before the user's edit and the text committed.
struct Commit {
    QString oldText, newText;
};

// A shown window with a box and a second widget that can take the focus.
struct BoxWindow {
    // These count the signals; tests compare them after driving keys and focus.
    QList<Commit> commits;
    int changes = 0;
    // The box and the button are children of this window, so the window deletes them.
    QWidget window;
    MyText* box = new MyText(&window);
    QPushButton* other = new QPushButton("other", &window);

    // The window is shown and activated so that focus moves between the box and the button produce
    // real focus-out events. Focus ends in the box, so key clicks reach it.
    explicit BoxWindow(MyText::TextType type = MyText::Free)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        box->setTextType(type);
        // The third signal argument is ignored.
        QObject::connect(box, &MyText::TextCommit, [this](const QString& o, const QString& n, int) {
            EXPECT_EQ(box->text(), n); // the box already holds the new text
            commits.push_back({o, n});
        });
        QObject::connect(box, &MyText::Change, [this] { ++changes; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }
};

TEST(MyText, FiltersByType)
{
    struct Case {
        MyText::TextType type;
        const char* text;
        bool admitted;
    };
    // A lone minus or an empty Integer text is admitted as a partial entry; a minus elsewhere or a
    // second one is not. Real admits a leading dot but no exponent and no plus sign.
    const Case cases[] = {
        {MyText::Free, "a b --", true},   {MyText::Integer, "", true},
        {MyText::Integer, "-", true},     {MyText::Integer, "-120", true},
        {MyText::Integer, "1.5", false},  {MyText::Integer, "7x", false},
        {MyText::Integer, "--", false},   {MyText::Integer, "1-", false},
        {MyText::Real, "-999.99", true},  {MyText::Real, ".5", true},
        {MyText::Real, "1.2.3", false},   {MyText::Real, "1e5", false},
        {MyText::Real, "+3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyText::admits(c.type, QString::fromUtf8(c.text)), c.admitted) << c.type << " " << c.text;
}

// setText neither filters nor signals: "2.5" stands in an Integer box, and losing focus afterwards
// commits nothing since the user made no edit.
TEST(MyText, TextSetFromCodeRaisesNothingAndIsNotFiltered)
{
    BoxWindow w(MyText::Integer);
    w.box->setText("--");
    w.box->setText("12");
    w.box->setText("2.5");
    EXPECT_EQ(w.box->text(), "2.5");
    w.other->setFocus();
    EXPECT_TRUE(w.commits.isEmpty());
    EXPECT_EQ(w.changes, 0);
}

TEST(MyText, EnterCommitsTheTypedText)
{
    BoxWindow w(MyText::Integer);
    w.box->setText("5");
    // Selecting all makes the first key replace "5".
    w.box->selectAll();
    QTest::keyClicks(w.box, "1x2"); // the letter is refused
    EXPECT_EQ(w.box->text(), "12");
    // Two changes: "1" and "2" were admitted, "x" was refused.
    EXPECT_EQ(w.changes, 2);
    QTest::keyClick(w.box, Qt::Key_Return);
    ASSERT_EQ(w.commits.size(), 1);
    // The old text is the one before the edit, not an intermediate text.
    EXPECT_EQ(w.commits[0].oldText, "5");
    EXPECT_EQ(w.commits[0].newText, "12");
    // Leaving the box after the Enter confirms nothing new.
    w.other->setFocus();
    EXPECT_EQ(w.commits.size(), 1);
    // Enter without an edit is still the user's confirmation.
    w.box->setFocus();
    QTest::keyClick(w.box, Qt::Key_Enter);
    ASSERT_EQ(w.commits.size(), 2);
    EXPECT_EQ(w.commits[1].oldText, "12");
}

TEST(MyText, LeavingTheBoxCommitsOnlyAnEdit)
{
    BoxWindow w(MyText::Real);
    w.box->setText("1");
    w.other->setFocus();
    EXPECT_TRUE(w.commits.isEmpty());
    w.box->setFocus();
    // end(false) puts the cursor at the end without selecting, so ".5" appends to "1".
    w.box->end(false);
    QTest::keyClicks(w.box, ".5");
    w.other->setFocus();
    ASSERT_EQ(w.commits.size(), 1);
    EXPECT_EQ(w.commits[0].oldText, "1");
    EXPECT_EQ(w.commits[0].newText, "1.5");
}

TEST(MyText, ClosingTheWindowLeavesAnEditUnconfirmed)
{
    BoxWindow w(MyText::Integer);
    QTest::keyClicks(w.box, "7");
    // Hiding the window is not a focus change the box commits on; the typed text remains.
    w.window.hide();
    EXPECT_TRUE(w.commits.isEmpty());
    EXPECT_EQ(w.box->text(), "7");
}

TEST(MyText, CodeTextOutsideTheFilterIsReplacedByTheFirstKey)
{
    BoxWindow w(MyText::Real);
    w.box->setText("--");
    // The click places the cursor at the end, yet "--3" is not a Real text, so the key replaces
    // the whole text with "3" and raises one change.
    QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(w.box->width() - 3, w.box->height() / 2));
    QTest::keyClicks(w.box, "3");
    EXPECT_EQ(w.box->text(), "3");
    EXPECT_EQ(w.changes, 1);
    QTest::keyClick(w.box, Qt::Key_Return);
    ASSERT_EQ(w.commits.size(), 1);
    // The old text is the code-set "--", even though it never passed the filter.
    EXPECT_EQ(w.commits[0].oldText, "--");
}

TEST(MyText, LockedBoxTakesNoTypingAndCommitsNothing)
{
    BoxWindow w(MyText::Integer);
    w.box->setText("4");
    // A locked box refuses keys, so neither Change nor TextCommit fires, even on Return.
    w.box->setLocked(true);
    QTest::keyClicks(w.box, "9");
    QTest::keyClick(w.box, Qt::Key_Return);
    EXPECT_EQ(w.box->text(), "4");
    EXPECT_TRUE(w.commits.isEmpty());
    EXPECT_EQ(w.changes, 0);
}

TEST(MyLabel, ClickAndColour)
{
    MyLabel label("ALL");
    QSignalSpy clicks(&label, &MyLabel::Click);
    label.resize(60, 20);
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // An unset back colour reads as kButtonFace; colours are numeric words.
    EXPECT_EQ(label.backColor(), kButtonFace);
    label.setBackColor(0x00FF00);
    EXPECT_EQ(label.backColor(), 0x00FF00u);
    label.setCaption("GROUP 1");
    EXPECT_EQ(label.caption(), "GROUP 1");
}


// Texts from a recorder or a file come with their zero padding: the box and the label show
// the text before the first NUL.
TEST(RecorderTexts, BoxAndLabelShowTheTextBeforeTheFirstNul)
{
    const QString padded = QStringLiteral("kPa") + QString(3, QChar(0));
    MyText box;
    box.setText(padded);
    // text() returns only the part before the first NUL, and the grab matches a box set to "kPa"
    // pixel for pixel.
    EXPECT_EQ(box.text(), "kPa");
    MyText plain;
    plain.setText("kPa");
    box.resize(80, 22);
    plain.resize(80, 22);
    EXPECT_EQ(box.grab().toImage(), plain.grab().toImage());

    MyLabel label;
    // The caption is cut at the embedded NUL; the text after it is dropped.
    label.setCaption(QStringLiteral("CH1+") + QChar(0) + QStringLiteral("junk"));
    EXPECT_EQ(label.caption(), "CH1+");
}

// A control given a back colour draws its caption in the one readable colour for it: white
// on the dark pen colours, black on the light ones.
TEST(ReadableTexts, CaptionsOnPenColours)
{
    // Colour words are in BGR order (see colorOf below): 0x0000FF is red and takes black text,
    // 0xFF0000 is blue and takes white.
    const struct {
        ColorWord bgr;
        bool white;
    } pens[] = {{0x0000FF, false}, {0xFF0000, true}, {0x00FF00, false}, {0x80C0FF, false},
                {0x000080, true},  {0x800000, true}, {0x808000, true},  {0x800080, true}};
    for (const auto& p : pens) {
        MyLabel label("CH01");
        label.resize(60, 22);
        label.setBackColor(p.bgr);
        const QImage image = label.grab().toImage();
        int light = 0;
        // A 4-pixel inset skips the frame, so near-white pixels can only come from the caption.
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x) {
                const QColor c = image.pixelColor(x, y);
                light += c.red() > 200 && c.green() > 200 && c.blue() > 200;
            }
        if (p.white)
            EXPECT_GT(light, 3) << std::hex << p.bgr;
        else
            EXPECT_EQ(light, 0) << std::hex << p.bgr;
        EXPECT_EQ(label.palette().color(QPalette::WindowText), p.white ? QColor(Qt::white) : QColor(Qt::black))
            << std::hex << p.bgr;
    }
}

// Buttons are numbered in the order they are added: on is 0, off is 1.
class ChoiceTest : public ::testing::Test {
protected:
    QWidget window;
    ChoiceButtons group;
    QList<int> handled;
    QRadioButton* on = new QRadioButton("ON", &window);
    QRadioButton* off = new QRadioButton("OFF", &window);

    void SetUp() override
    {
        group.addButton(on);
        group.addButton(off);
        group.setHandler([this](int i) { handled << i; });
    }
};

TEST_F(ChoiceTest, ChoosingInCodeRunsTheHandlerOnlyWhenTheChoiceChanges)
{
    // Before any choice the group reports -1 and neither button is checked.
    EXPECT_EQ(group.chosen(), -1);
    EXPECT_FALSE(on->isChecked());
    EXPECT_FALSE(off->isChecked());
    group.choose(1);
    // Choosing the current index again does not run the handler.
    group.choose(1);
    EXPECT_EQ(handled, QList<int>({1}));
    EXPECT_TRUE(off->isChecked());
    group.choose(0);
    EXPECT_EQ(handled, QList<int>({1, 0}));
    EXPECT_TRUE(on->isChecked());
    EXPECT_FALSE(off->isChecked());
    // An out-of-range index leaves the choice unchanged.
    group.choose(5); // no such element
    EXPECT_EQ(group.chosen(), 0);
}

TEST_F(ChoiceTest, UserClicksAlwaysRunTheHandler)
{
    window.show();
    QTest::mouseClick(off, Qt::LeftButton);
    QTest::mouseClick(off, Qt::LeftButton);
    // Unlike choose, a user click runs the handler even when the choice is already 1.
    EXPECT_EQ(handled, QList<int>({1, 1}));
    EXPECT_EQ(group.chosen(), 1);
    EXPECT_TRUE(off->isChecked()); // a second click leaves the chosen option chosen
}

TEST_F(ChoiceTest, SuppressedGroupChangesTheChoiceSilently)
{
    // While suppressed, choose changes the choice silently; setChosenQuietly is silent without
    // suppression.
    group.setSuppressed(true);
    group.choose(1);
    EXPECT_EQ(group.chosen(), 1);
    EXPECT_TRUE(handled.isEmpty());
    group.setSuppressed(false);
    group.setChosenQuietly(0);
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_TRUE(on->isChecked());
}

TEST_F(ChoiceTest, ColoursAreState)
{
    EXPECT_EQ(group.color(0), kButtonFace);
    group.paintOne(1, 0x00FF00);
    EXPECT_EQ(group.color(0), kButtonFace);
    EXPECT_EQ(group.color(1), 0x00FF00u);
    EXPECT_EQ(colorOf(0x00FF00), QColor(0, 255, 0));
    // colorOf reads the word as BGR: 0xFF0000 becomes blue.
    EXPECT_EQ(colorOf(0xFF0000), QColor(0, 0, 255));
    // Index -1 returns button 1 to the face colour.
    group.paintOne(-1, 0x00FF00);
    EXPECT_EQ(group.color(1), kButtonFace);
}

} // namespace
