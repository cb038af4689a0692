// Print preview of the data list's grid: header and footer texts, margins, orientation,
// zoom and page layout of the preview, pages to print. The settings live in
// CFG/PrintPreView.CFG beside the program, in the grid's own file format, through a
// hidden settings grid, so they carry over from one data list to the next.
#pragma once

#include "platform/grid/Grid.h"
#include "platform/grid/GridPrint.h"
#include "viewer/app/ViewerDialog.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class QRadioButton;

namespace vx {
class GridPreview;
}

class CPreviewDlg : public CViewerDialog {
    Q_OBJECT

public:
    // grid and settings belong to the caller (the data list) and outlive the dialog. The
    // settings file is settingsPath, or CFG/PrintPreView.CFG in the program's folder.
    CPreviewDlg(vx::Grid* grid, vx::GridPrintSettings* settings, QWidget* parent = nullptr,
                const QString& settingsPath = QString());

    static QString defaultSettingsPath();

    void LoadPrintSettings();
    void SavePrintSettings();
    void ApplyZoomMode(int mode);

    void OnBnClickedHeaderEnter();
    void OnBnClickedFooterEnter();
    void OnBnClickedMarginEnter();
    void OnBnClickedPagesEnter();
    void OnBnClickedHorizontal();
    void OnBnClickedVertical();
    void OnBnClickedTotalPage();
    void OnBnClickedSetupPage();
    void OnCbnSelchangeZoomMode(int index);
    void OnCbnSelchangePercent(int index);
    void OnBnClickedPrint();
    // Prints on the device with the present settings and page choice; returns the pages.
    int PrintTo(QPagedPaintDevice& device);

    // Controls (for tests).
    QLineEdit* headerEdit() const { return m_editHeader; }
    QLineEdit* footerEdit() const { return m_editFooter; }
    QLineEdit* marginEdit(int i) const { return m_editMargin[i]; } // top, bottom, left, right
    QLineEdit* acrossEdit() const { return m_editAcross; }
    QLineEdit* downEdit() const { return m_editDown; }
    QLineEdit* pageFromEdit() const { return m_editPageFrom; }
    QLineEdit* pageToEdit() const { return m_editPageTo; }
    QComboBox* zoomModeCombo() const { return m_cbZoomMode; }
    QComboBox* percentCombo() const { return m_cbPercent; }
    QRadioButton* horizontalButton() const { return m_btnHorizontal; }
    QRadioButton* verticalButton() const { return m_btnVertical; }
    QRadioButton* totalPageButton() const { return m_btnTotalPage; }
    QRadioButton* setupPageButton() const { return m_btnSetupPage; }
    QPushButton* pagesEnterButton() const { return m_btnPagesEnter; }
    vx::GridPreview* preview() const { return m_preview; }
    vx::Grid& settingsGrid() { return m_settingsGrid; }
    int orientation() const { return m_nOrientation; }

private:
    void buildControls();
    void reattach();
    void refreshPages();
    int pageCount() const;

    vx::Grid* m_pGrid;
    vx::GridPrintSettings* m_pSettings;
    QString m_strSettingsPath;
    vx::Grid m_settingsGrid;
    int m_nOrientation = -1; // 0 Horizontal, 1 Vertical

    QLineEdit* m_editHeader = nullptr;
    QLineEdit* m_editFooter = nullptr;
    QLineEdit* m_editMargin[4] {};
    QLineEdit* m_editAcross = nullptr;
    QLineEdit* m_editDown = nullptr;
    QLineEdit* m_editPageFrom = nullptr;
    QLineEdit* m_editPageTo = nullptr;
    QComboBox* m_cbZoomMode = nullptr;
    QComboBox* m_cbPercent = nullptr;
    QRadioButton* m_btnHorizontal = nullptr;
    QRadioButton* m_btnVertical = nullptr;
    QRadioButton* m_btnTotalPage = nullptr;
    QRadioButton* m_btnSetupPage = nullptr;
    QPushButton* m_btnPagesEnter = nullptr;
    vx::GridPreview* m_preview = nullptr;
};
