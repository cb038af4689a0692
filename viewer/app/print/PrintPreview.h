// The graph's print preview: two pages side by side, a click shows one page at 150 % and a
// second click goes back, the vertical scroll bar and Page Up/Down page through the
// document, and "Setup (&S)" edits the texts every printed page carries. Pages are drawn by
// the same renderer as the printout, on an image of the page's size in screen pixels whose
// resolution makes the page's inches come out right.
#pragma once

#include "viewer/app/print/PreviewLayout.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>
#include <map>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;

namespace vx::viewer::print {

// The texts of a printed graph page, edited by the set-up dialog.
struct PrintTexts {
    QString title, tail;
    std::array<QString, 3> description;
    bool titleOutline = false, tailOutline = false, descOutline = false;
};

// "Setup": title, tail, three description lines and their "Out Line" boxes. OK writes them
// back, Cancel changes nothing; Enter and Escape neither confirm nor cancel.
class CPreviewSetupDlg : public QDialog {
    Q_OBJECT
public:
    CPreviewSetupDlg(QWidget* parent, PrintTexts& texts);

    QLineEdit *editTitle = nullptr, *editTail = nullptr;
    std::array<QLineEdit*, 3> editDesc {};
    QCheckBox *chkTitle = nullptr, *chkTail = nullptr, *chkDesc = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    void OnOK();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PrintTexts& m_texts;
};

struct PreviewJob {
    int minPage = 1, maxPage = 1, currentPage = 1;
    QSizeF pageInches {11.0, 8.5}; // the printer's physical page
    // Draws page `page` onto the device (its size is the whole page).
    std::function<void(QPaintDevice& device, int page)> renderPage;
    // "Print (&P)": prints the document; the preview closes afterwards.
    std::function<void()> print;
};

class CMultiPagePreviewView : public QDialog {
    Q_OBJECT
public:
    CMultiPagePreviewView(QWidget* parent, PreviewJob job, PrintTexts& texts);

    PreviewLayout& layout() { return m_layout; }
    QPushButton *btnPrint = nullptr, *btnPrevious = nullptr, *btnNext = nullptr, *btnSetup = nullptr,
                *btnClose = nullptr;
    QScrollBar* pageBar = nullptr;
    QScrollArea* area = nullptr;

    void OnPreviewSetup();
    // Pages rendered since the window opened, in order (a page drawn again counts again).
    const std::vector<int>& renderedPages() const { return m_rendered; }
    // Client point of the page surface: a click as the mouse makes it.
    QWidget* surface() const { return m_canvas; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PreviewCanvas;
    void relayout();
    void paintPages(QPainter& painter);
    void clickAt(QPoint point);
    void syncScrollBar();
    QImage pageImage(int page, QSize size);
    QSize pageScreenSize() const;

    PreviewJob m_job;
    PrintTexts& m_texts;
    PreviewLayout m_layout;
    QWidget* m_canvas = nullptr;
    std::vector<int> m_rendered;
    std::map<std::pair<int, qint64>, QImage> m_cache; // (page, size) -> image
};

} // namespace vx::viewer::print
