/*
 * Builds a modal about box: a drawn name plate, a bold version label, a clickable web address and
 * a Close button laid out on a grid. Clicking the address hands its text as a URL to the shell's
 * openUrl callback, and Close accepts the dialog.
 */
#include "monitor/link/window/AboutDialog.h"

#include "platform/controls/ClickableLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace vx::monitor {

namespace {

// The picture of the box: the product name on a blue plate.
QPixmap aboutPicture()
{
    QPixmap pixmap(96, 64);
    pixmap.fill(QColor(0, 0, 128));
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), 16);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("VX300"));
    return pixmap;
}

} // namespace

// mShell is held by reference, so the shell passed in must outlive the dialog.
frmVX_About::frmVX_About(const Shell& shell, QWidget* parent) : QDialog(parent), mShell(shell)
{
    setWindowTitle(QStringLiteral("About"));
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setPixmap(aboutPicture());
    Label2 = new QLabel(QStringLiteral("VX300-File EV5.4.0"), this);
    QFont f = Label2->font();
    f.setBold(true);
    Label2->setFont(f);
    // The label shows the address itself, so a click opens exactly the text shown.
    auto* link = new vx::controls::ClickableLabel(QString::fromLatin1(kHomePage), this);
    link->setCursor(Qt::PointingHandCursor);
    QPalette p = link->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(p);
    connect(link, &vx::controls::ClickableLabel::clicked, this, [this] { lblHomePage_Click(); });
    lblHomePage = link;
    btnClose = new QPushButton(QStringLiteral("&Close"), this);

    auto* grid = new QGridLayout(this);
    // The picture spans rows 0 and 1 beside the version and address; Close sits alone in row 2,
    // right-aligned.
    grid->addWidget(Image1, 0, 0, 2, 1);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(lblHomePage, 1, 1);
    grid->addWidget(btnClose, 2, 1, Qt::AlignRight);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmVX_About::OpenLink(const QString& target)
{
    // With no openUrl set, a click does nothing.
    if (mShell.openUrl)
        mShell.openUrl(QUrl(target));
}

void frmVX_About::lblHomePage_Click()
{
    OpenLink(lblHomePage->text());
}

} // namespace vx::monitor
