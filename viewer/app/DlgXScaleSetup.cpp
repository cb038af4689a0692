/*
 * Builds the X-scale dialog: four pickers for the start and end of the shown range, a label with
 * the loaded data's span, and OK and Cancel buttons. The constructor lays out fixed-size controls
 * and then fills the pickers from the view's current range. OK reads the pickers back as OLE dates
 * and passes them to CheckXScaleRange. Only an accepted check is applied to the view and closes
 * the dialog; any other outcome warns and leaves the dialog open.
 */
#include "viewer/app/DlgXScaleSetup.h"

#include "viewer/engine/ViewProcess.h"
#include "viewer/engine/XScaleRange.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

using namespace vx::viewer;

namespace {
// Dialog units of the layout to pixels: 2 each way, room for the texts in the fonts at hand.
QRect du(int x, int y, int w, int h) { return QRect(x * 2, y * 2, w * 2, h * 2); }
}

CDlgXScaleSetup::CDlgXScaleSetup(mdlViewProcess& view, QWidget* parent)
    : CViewerDialog(parent)
    , m_view(view)
{
    setWindowTitle(QStringLiteral("X-Scale  Setup"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    setFont(f);
    // The dialog's size goes through du like every control, so the 226 by 98 unit box is 452 by
    // 196 pixels.
    setFixedSize(du(0, 0, 226, 98).size());
    m_lblSpan = new QLabel(this);
    m_lblSpan->setGeometry(du(8, 6, 209, 10));
    auto* group = new QGroupBox(this);
    group->setGeometry(du(7, 17, 212, 52));
    auto* l1 = new QLabel(QStringLiteral("Start Time :"), this);
    l1->setGeometry(du(11, 30, 38, 10));
    m_dateStart = new QDateEdit(this);
    m_dateStart->setGeometry(du(50, 29, 77, 11));
    m_timeStart = new QTimeEdit(this);
    m_timeStart->setGeometry(du(130, 29, 78, 11));
    auto* l2 = new QLabel(QStringLiteral("End Time :"), this);
    l2->setGeometry(du(12, 50, 37, 10));
    m_dateEnd = new QDateEdit(this);
    m_dateEnd->setGeometry(du(50, 50, 77, 11));
    m_timeEnd = new QTimeEdit(this);
    m_timeEnd->setGeometry(du(130, 50, 78, 11));
    for (QDateEdit* d : { m_dateStart, m_dateEnd }) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setAlignment(Qt::AlignRight);
        d->setCalendarPopup(true);
    }
    m_btnOk = new QPushButton(QStringLiteral("&OK"), this);
    m_btnOk->setGeometry(du(7, 77, 50, 14));
    m_btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_btnCancel->setGeometry(du(169, 77, 50, 14));
    connect(m_btnOk, &QPushButton::clicked, this, &CDlgXScaleSetup::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    clearDefaultButtons();
    // This runs last, after every picker exists and the date formats are set, because it writes
    // the view's range into those pickers.
    InitTimePickers();
}

void CDlgXScaleSetup::InitTimePickers()
{
    m_timeStart->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_timeEnd->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    setPickers(m_dateStart, m_timeStart, m_view.m_dViewStart);
    setPickers(m_dateEnd, m_timeEnd, m_view.m_dViewEnd);
    // The span label shows the whole loaded data range, not the range currently viewed.
    m_lblSpan->setText(QString::fromStdString(xScaleSpanText(m_view.m_dtDataStart.date, m_view.m_dtDataEnd.date)));
}

void CDlgXScaleSetup::OnOK()
{
    const double start = pickersOleDate(m_dateStart, m_timeStart);
    const double end = pickersOleDate(m_dateEnd, m_timeEnd);
    const XScaleCheck check = CheckXScaleRange(m_view, start, end);
    // A range outside the loaded data resets all four pickers to the data's full span before the
    // warning appears.
    if (check.status == XScaleCheck::OutOfSpan) {
        setPickers(m_dateStart, m_timeStart, m_view.m_dtDataStart.date);
        setPickers(m_dateEnd, m_timeEnd, m_view.m_dtDataEnd.date);
    }
    if (check.status != XScaleCheck::Accepted) {
        // The displayed range is written only by an accepted OK.
        warningBox(check.message());
        return;
    }
    ApplyXScaleRange(m_view, check);
    accept();
}
