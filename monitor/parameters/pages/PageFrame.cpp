/*
 * Implements the shared base of the parameter pages. It is a dialog holding a reference to the
 * editor's sheet and its own copy of the page context. The constructor starts the refresh timer,
 * and the first tick calls the subclass's refresh(). The helpers check the sheet's column before
 * every channel read or write, and build the stepper and number-box controls. setBody puts the
 * subclass's layout above the Close button, so each page calls it once at the end of its
 * constructor.
 */
#include "monitor/parameters/pages/PageFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vx::monitor::params {

namespace {
// Some pages carry Korean texts: a font that has them.
QFont pageFont()
{
    // The families are tried in order, and DejaVu Sans is the last fallback when no CJK font is
    // installed.
    QFont f(QStringLiteral("NanumGothic"), 9);
    f.setFamilies({QStringLiteral("NanumGothic"), QStringLiteral("Nanum Gothic"), QStringLiteral("Noto Sans CJK KR"),
                   QStringLiteral("DejaVu Sans")});
    return f;
}
} // namespace

PageFrame::PageFrame(ParamSheet& sheet, PageContext context, const QString& caption, QWidget* parent)
    : QDialog(parent), mSheet(sheet), mContext(std::move(context))
{
    setWindowTitle(caption);
    setFont(pageFont());
    // Removes the title-bar help button that Qt dialogs can show.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // refresh() is pure virtual and cannot be called from this constructor. The tick runs from the
    // event loop after the derived constructor has finished, so the fill waits for it.
    tmrRefresh.setInterval(kRefreshInterval);
    connect(&tmrRefresh, &QTimer::timeout, this, &PageFrame::tmrRefresh_Timer);
    btnClose = new QPushButton(this);
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &PageFrame::btnClose_Click);
    // Form_Load: the controls keep their design state until the first tick.
    tmrRefresh.start();
}

PageFrame::~PageFrame()
{
    tmrRefresh.stop();
}

void PageFrame::tmrRefresh_Timer()
{
    // Stopping before refresh() makes each start give exactly one fill. A page that wants to
    // refill starts the timer again.
    tmrRefresh.stop();
    refresh();
}

void PageFrame::btnClose_Click()
{
    // A tick still pending cannot refill a page that is closing.
    tmrRefresh.stop();
    accept();
}

QString PageFrame::channel(int row, int k) const
{
    // A column the set lacks reads as empty text. Compares against "ON" or a group word then
    // simply fail.
    return hasChannel(k) ? mSheet.channel(row, k) : QString();
}

void PageFrame::setChannel(int row, int k, const QString& text)
{
    if (hasChannel(k))
        mSheet.setChannel(row, k, text);
}

QPushButton* PageFrame::stepperButton(bool up, QWidget* parent, bool vertical)
{
    auto* b = new QPushButton(parent);
    // Horizontal steppers use right for up and left for down; vertical ones use up and down
    // arrows.
    QStyle::StandardPixmap arrow = vertical ? (up ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown)
                                            : (up ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft);
    b->setIcon(QApplication::style()->standardIcon(arrow));
    b->setAutoDefault(false);
    b->setFixedSize(28, 24);
    return b;
}

vx::controls::MyText* PageFrame::numberBox(const QString& text, vx::controls::MyText::TextType type, QWidget* parent,
                                           std::function<void()> onCommit)
{
    auto* box = new vx::controls::MyText(text, type, parent);
    box->setFixedWidth(80);
    // With no callback the box is left unconnected. The commit signal's three arguments are
    // ignored.
    if (onCommit)
        connect(box, &vx::controls::MyText::TextCommit, this,
                [onCommit = std::move(onCommit)](const QString&, const QString&, int) { onCommit(); });
    return box;
}

void PageFrame::setBody(QLayout* body, const QString& closeCaption)
{
    btnClose->setText(closeCaption);
    // Passing this makes the layout the dialog's own, so a page lays itself out through setBody
    // once.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    outer->addLayout(bottom);
}

} // namespace vx::monitor::params
