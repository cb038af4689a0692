/*
 * A modal print preview built from a toolbar of five buttons, a scroll area that holds a page
 * canvas, and a separate vertical scroll bar that pages through the document. PreviewLayout owns
 * all geometry and paging; after each click, key, button or scroll-bar action the dialog calls
 * relayout, which places the page slots, sizes the canvas, syncs the scroll bar and buttons with
 * the layout, and schedules a repaint. The canvas paints by calling back into paintPages. Page
 * images come from the job's renderPage and are cached by page and size. The set-up dialog writes
 * the shared PrintTexts on OK, and the preview then drops its cache so the pages are drawn again.
 */
#include "viewer/app/print/PrintPreview.h"

#include "platform/drawing/Surface.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace vx::viewer::print {

// ---- set-up dialog -------------------------------------------------------------------------

CPreviewSetupDlg::CPreviewSetupDlg(QWidget* parent, PrintTexts& texts) : QDialog(parent), m_texts(texts) {
    // Grid rows: 0 title, 1 tail, 2 to 4 the three description lines, 5 the buttons; the "Out
    // Line" boxes sit in column 2.
    setWindowTitle(QStringLiteral("Setup"));
    auto* grid = new QGridLayout(this);
    editTitle = new QLineEdit(texts.title, this);
    editTail = new QLineEdit(texts.tail, this);
    chkTitle = new QCheckBox(QStringLiteral("Out Line"), this);
    chkTail = new QCheckBox(QStringLiteral("Out Line"), this);
    chkDesc = new QCheckBox(QStringLiteral("Out Line"), this);
    chkTitle->setChecked(texts.titleOutline);
    chkDesc->setChecked(texts.descOutline);
    chkTail->setChecked(texts.tailOutline);
    grid->addWidget(new QLabel(QStringLiteral("TITLE:"), this), 0, 0);
    grid->addWidget(editTitle, 0, 1);
    grid->addWidget(chkTitle, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("TAIL:"), this), 1, 0);
    grid->addWidget(editTail, 1, 1);
    grid->addWidget(chkTail, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Description:"), this), 2, 0);
    // The three description edits take rows 2, 3 and 4; the single description box sits beside the
    // first of them.
    for (int i = 0; i < 3; ++i) {
        editDesc[static_cast<std::size_t>(i)] = new QLineEdit(texts.description[static_cast<std::size_t>(i)], this);
        grid->addWidget(editDesc[static_cast<std::size_t>(i)], 2 + i, 1);
    }
    grid->addWidget(chkDesc, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton* b : {btnOK, btnCancel}) {
        // No button becomes default, so Enter triggers none of them; keyPressEvent blocks the
        // rest.
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 5, 0, 1, 3);
    editTitle->setMinimumWidth(320);
    connect(btnOK, &QPushButton::clicked, this, &CPreviewSetupDlg::OnOK);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Edits live only in the widgets until here, so Cancel, which goes straight to reject, leaves the
// shared texts as they were.
void CPreviewSetupDlg::OnOK() {
    m_texts.title = editTitle->text();
    m_texts.tail = editTail->text();
    for (int i = 0; i < 3; ++i)
        m_texts.description[static_cast<std::size_t>(i)] = editDesc[static_cast<std::size_t>(i)]->text();
    m_texts.titleOutline = chkTitle->isChecked();
    m_texts.tailOutline = chkTail->isChecked();
    m_texts.descOutline = chkDesc->isChecked();
    accept();
}

void CPreviewSetupDlg::keyPressEvent(QKeyEvent* event) {
    // The viewer's dialogs are confirmed and cancelled only by their buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // Swallowing the key keeps QDialog's own handling, which would accept on Enter and reject
        // on Escape, from running.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- the page surface ----------------------------------------------------------------------

class PreviewCanvas : public QWidget {
public:
    // Created without a parent; QScrollArea::setWidget reparents it. Mouse tracking makes
    // mouseMoveEvent fire with no button held, for the cursor switch. The opaque attribute holds
    // because paintEvent fills the whole rectangle.
    explicit PreviewCanvas(CMultiPagePreviewView* owner) : QWidget(nullptr), m_owner(owner) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        m_owner->paintPages(p);
    }
    // Canvas coordinates are the ones the layout's page rectangles use, so the point goes to the
    // owner unchanged.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            m_owner->clickAt(e->position().toPoint());
    }
    // Shows the magnifier over any shown page slot and the arrow everywhere else.
    void mouseMoveEvent(QMouseEvent* e) override {
        bool onPage = false;
        for (int n = 0; n < m_owner->m_layout.pagesShown(); ++n)
            onPage |= m_owner->m_layout.pageRect(n).contains(e->position().toPoint());
        setCursor(onPage ? magnifier() : QCursor(Qt::ArrowCursor));
    }

private:
    // Built once, on first use, as a function-local static: a 32 by 32 transparent pixmap with a
    // lens centred at (12, 12) and a handle. The hotspot is the lens centre.
    static QCursor magnifier() {
        static const QCursor cursor = [] {
            QPixmap pm(32, 32);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, 2));
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawEllipse(QPointF(12, 12), 8, 8);
            p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(18, 18), QPointF(28, 28));
            return QCursor(pm, 12, 12);
        }();
        return cursor;
    }
    CMultiPagePreviewView* m_owner;
};

// ---- the preview window --------------------------------------------------------------------

CMultiPagePreviewView::CMultiPagePreviewView(QWidget* parent, PreviewJob job, PrintTexts& texts)
    : QDialog(parent), m_job(std::move(job)), m_texts(texts), m_layout(m_job.minPage, m_job.maxPage, m_job.currentPage) {
    // m_layout is initialised from m_job's page range. This works only because m_job is declared
    // before m_layout, so it has already been moved in.
    setWindowTitle(QStringLiteral("Print Preview"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    QFont toolFont(QStringLiteral("Tahoma"), 8);
    btnPrint = new QPushButton(QStringLiteral("Print (&P)"), this);
    btnPrevious = new QPushButton(QStringLiteral("Previous(&V)"), this);
    btnNext = new QPushButton(QStringLiteral("Next (&N)"), this);
    btnSetup = new QPushButton(QStringLiteral("Setup (&S)"), this);
    btnClose = new QPushButton(QStringLiteral("Close(&C)"), this);
    for (QPushButton* b : {btnPrint, btnPrevious, btnNext, btnSetup, btnClose}) {
        b->setFont(toolFont);
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    outer->addLayout(bar);

    auto* body = new QHBoxLayout;
    area = new QScrollArea(this);
    // Not resizable: relayout sets the canvas size itself, and the area scrolls whenever the
    // canvas is larger than the viewport.
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_canvas = new PreviewCanvas(this);
    area->setWidget(m_canvas);
    // This bar counts pages, not pixels; the scroll area's own bars move across a zoomed page.
    pageBar = new QScrollBar(Qt::Vertical, this);
    body->addWidget(area, 1);
    body->addWidget(pageBar);
    outer->addLayout(body, 1);

    // The preview closes as Accepted even when no print callback is set.
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        if (m_job.print)
            m_job.print();
        accept();
    });
    connect(btnPrevious, &QPushButton::clicked, this, [this] {
        m_layout.previous();
        relayout();
    });
    connect(btnNext, &QPushButton::clicked, this, [this] {
        m_layout.next();
        relayout();
    });
    connect(btnSetup, &QPushButton::clicked, this, &CMultiPagePreviewView::OnPreviewSetup);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // actionTriggered is emitted before QAbstractSlider applies the action, so relayout is queued.
    // A direct call would be overwritten by the slider's own step.
    connect(pageBar, &QScrollBar::actionTriggered, this, [this](int action) {
        using L = PreviewLayout;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: m_layout.scroll(L::LineUp); break;
        case QAbstractSlider::SliderSingleStepAdd: m_layout.scroll(L::LineDown); break;
        case QAbstractSlider::SliderPageStepSub: m_layout.scroll(L::PageUp); break;
        case QAbstractSlider::SliderPageStepAdd: m_layout.scroll(L::PageDown); break;
        case QAbstractSlider::SliderToMinimum: m_layout.scroll(L::Top); break;
        case QAbstractSlider::SliderToMaximum: m_layout.scroll(L::Bottom); break;
        default: return; // thumb tracking moves nothing
        }
        // The scroll bar's own move is undone: the position always shows the current page.
        QMetaObject::invokeMethod(this, [this] { relayout(); }, Qt::QueuedConnection);
    });
    // Dragging the thumb moves no page; the page changes only when the thumb is released, at the
    // slider's position.
    connect(pageBar, &QScrollBar::sliderReleased, this, [this] {
        m_layout.scroll(PreviewLayout::ThumbPosition, pageBar->sliderPosition());
        relayout();
    });
    // The resize sends a resize event, and resizeEvent calls relayout, so the pages are placed
    // before the first paint.
    resize(900, 600);
}

// Page pixels are inches times the logical DPI, one axis at a time: 11 by 8.5 inches at 96 DPI
// gives 1056 by 816.
QSize CMultiPagePreviewView::pageScreenSize() const {
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    // A printer's page of no size or of absurd inches is held within the pixels a drawing
    // takes, so that the layout's sums of page sizes stay integers.
    using vx::drawing::kCoordinateLimit;
    using vx::drawing::truncateInto;
    return {truncateInto<int>(m_job.pageInches.width() * dpiX, 0, kCoordinateLimit),
            truncateInto<int>(m_job.pageInches.height() * dpiY, 0, kCoordinateLimit)};
}

void CMultiPagePreviewView::relayout() {
    // The sizeHint width gives the bar's width even while it is hidden. The layout is handed the
    // client area as if the bar were absent and subtracts the width itself.
    const int sbw = pageBar->sizeHint().width();
    const QSize client = area->size() + QSize(pageBar->isVisible() ? sbw : 0, 0);
    if (m_layout.zoomState() == PreviewLayout::ZoomedOut) {
        QRect used;
        // Zoomed out, each shown slot is placed and the union of their rectangles is kept to size
        // the canvas.
        for (int n = 0; n < m_layout.pagesShown(); ++n) {
            m_layout.PositionPage(n, pageScreenSize(), client, sbw);
            used |= m_layout.pageRect(n);
        }
        // Pages larger than the window can still be scrolled to.
        m_canvas->resize(area->viewport()->size().expandedTo(QSize(used.right() + 8, used.bottom() + 8)));
    } else {
        // Zoomed in, only slot 0 is used, and the canvas takes the layout's zoomed surface size.
        m_layout.SetScaledSize(0, client, sbw);
        m_canvas->resize(m_layout.zoomedSurface());
    }
    syncScrollBar();
    m_canvas->update();
}

void CMultiPagePreviewView::syncScrollBar() {
    const PreviewLayout::PageScrollBar b = m_layout.pageScrollBar();
    // Signals are blocked while the range and value are copied from the layout, so this
    // programmatic move reaches no listener.
    pageBar->setVisible(b.visible);
    pageBar->blockSignals(true);
    pageBar->setRange(b.min, b.max);
    pageBar->setPageStep(1);
    pageBar->setValue(m_layout.currentPage());
    pageBar->blockSignals(false);
    // Next stays enabled while the last shown page, current + pagesShown − 1, is below maxPage.
    // With pages 1 to 5, zoomed out at page 4, that is 4 + 2 − 1 = 5, so Next is disabled.
    btnPrevious->setEnabled(m_layout.currentPage() > m_layout.minPage());
    btnNext->setEnabled(m_layout.currentPage() + m_layout.pagesShown() - 1 < m_layout.maxPage());
}

QImage CMultiPagePreviewView::pageImage(int page, QSize size) {
    // Width fills the high 32 bits and height the low ones: 400 by 300 becomes (400 << 32) | 300.
    // A new window size therefore renders again.
    const auto key = std::make_pair(page, (qint64(size.width()) << 32) | size.height());
    auto it = m_cache.find(key);
    // A cache hit returns without rendering, so m_rendered grows only on misses.
    if (it != m_cache.end())
        return it->second;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image stands for the whole physical page: its resolution follows from the page's inches.
    image.setDotsPerMeterX(vx::drawing::truncateInto<int>(std::round(size.width() / m_job.pageInches.width() / 0.0254)));
    image.setDotsPerMeterY(vx::drawing::truncateInto<int>(std::round(size.height() / m_job.pageInches.height() / 0.0254)));
    // Without a renderer the page stays plain white.
    if (m_job.renderPage)
        m_job.renderPage(image, page);
    m_rendered.push_back(page);
    m_cache.emplace(key, image);
    return image;
}

void CMultiPagePreviewView::paintPages(QPainter& painter) {
    // Pages are drawn in increasing order.
    for (int n = 0; n < m_layout.pagesShown(); ++n) {
        // Slot n shows page current + n. A slot past maxPage stays empty, for example the second
        // slot on the last page of an odd count.
        const int page = m_layout.currentPage() + n;
        const QRect r = m_layout.pageRect(n);
        if (page > m_layout.maxPage() || r.isEmpty())
            continue;
        // A shadow is drawn 3 pixels down and right, then the image 1 pixel inside the top-left
        // and 2 inside the bottom-right. The frame rectangle is shrunk by one because a 1-pixel
        // pen draws one pixel past width and height.
        const QRect inner = r.adjusted(1, 1, -2, -2);
        painter.fillRect(r.translated(3, 3), Qt::black);
        painter.drawImage(inner, pageImage(page, inner.size()));
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void CMultiPagePreviewView::clickAt(QPoint point) {
    const int sbw = pageBar->sizeHint().width();
    const QSize client = area->size() + QSize(pageBar->isVisible() ? sbw : 0, 0);
    QPoint centre;
    // The layout decides whether the point hit a page and switches the zoom; a click off every
    // page changes nothing.
    if (!m_layout.click(point, client, sbw, &centre))
        return;
    relayout();
    if (m_layout.zoomState() == PreviewLayout::ZoomedIn)
        area->ensureVisible(centre.x(), centre.y(), area->viewport()->width() / 2, area->viewport()->height() / 2);
}

void CMultiPagePreviewView::OnPreviewSetup() {
    CPreviewSetupDlg dlg(this, m_texts);
    if (dlg.exec() == QDialog::Accepted) {
        // The texts are shared by reference and already hold the edits; Cancel keeps the cached
        // images.
        m_cache.clear(); // the pages carry the new texts
        m_canvas->update();
    }
}

void CMultiPagePreviewView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        m_layout.next();
        relayout();
        return;
    case Qt::Key_PageUp:
        m_layout.previous();
        relayout();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Every size change places the pages again for the new client area.
void CMultiPagePreviewView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    relayout();
}

} // namespace vx::viewer::print
