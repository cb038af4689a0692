// The data list: the loaded records in a grid, 86,400 a page, with the data's range, the
// record and page counts, a page move, a search by date and time on the shown page, the
// text export and the grid's print preview. The grid's cells are worked out from the
// record array when shown or printed; no page of texts is stored.
#pragma once

#include "platform/grid/Grid.h"
#include "platform/grid/GridPrint.h"
#include "viewer/app/ViewerDialog.h"
#include "viewer/engine/DataListPages.h"

#include <QTimer>
#include <functional>
#include <memory>

class CPreviewDlg;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace vx {
class GridView;
}
namespace vx::viewer {
class mdlViewProcess;
}

class CDataListDlg : public CViewerDialog {
    Q_OBJECT

public:
    static constexpr int kColumns = 13; // time and 12 channels

    // previewSettingsPath: the print preview's settings file (empty: the program's own).
    explicit CDataListDlg(vx::viewer::mdlViewProcess& view, QWidget* parent = nullptr,
                          const QString& previewSettingsPath = QString());
    ~CDataListDlg() override;

    // The file the text export writes to, as the save dialog would choose it (tests replace
    // the dialog); an empty path cancels.
    void setSavePathChooser(std::function<QString()> chooser) { m_chooseSavePath = std::move(chooser); }

    void OnTimer();                 // fills the first page (the 100 ms timer calls it)
    void OnBnClickedPageMove();
    void OnBnClickedSearch();
    void OnBnClickedPrintPreview();
    void OnBnClickedSaveAsText();

    vx::Grid& grid() { return m_grid; }
    vx::GridPrintSettings& printSettings() { return m_printSettings; }
    vx::GridView* gridView() const { return m_gridView; }
    CPreviewDlg* previewDlg() const { return m_pPreviewDlg.get(); }
    QLabel* rangeLabel() const { return m_lblRange; }
    QLabel* totalLabel() const { return m_lblTotal; }
    QLabel* pagesLabel() const { return m_lblPages; }
    QLineEdit* pageEdit() const { return m_editPage; }
    QDateEdit* searchDate() const { return m_dateSearch; }
    QTimeEdit* searchTime() const { return m_timeSearch; }
    const vx::viewer::ListPage& shownPage() const { return m_page; }
    bool firstPageFilled() const { return m_bFilled; }

private:
    void buildControls();
    void writeChannelHeadings();
    void fillPage(const vx::viewer::ListPage& page);
    void setSearchPickers(std::size_t record);

    vx::viewer::mdlViewProcess& m_view;
    QString m_strPreviewSettingsPath;
    vx::Grid m_grid;
    vx::GridPrintSettings m_printSettings;
    vx::viewer::ListPage m_page;
    bool m_bFilled = false;
    std::unique_ptr<CPreviewDlg> m_pPreviewDlg;
    QTimer m_timer;
    std::function<QString()> m_chooseSavePath;

    QLabel* m_lblRange = nullptr;
    QLabel* m_lblTotal = nullptr;
    QLabel* m_lblPages = nullptr;
    QLineEdit* m_editPage = nullptr;
    QDateEdit* m_dateSearch = nullptr;
    QTimeEdit* m_timeSearch = nullptr;
    vx::GridView* m_gridView = nullptr;
};
