// The three line dialogs, one family: per channel a drop-down choice and a small picture of
// it, for the pen style (CLineStyleDlg), the graph type (CLineTypeDlg) and the pen width
// (CLineWidthDlg). Choices go into the graph window's edit fields at once and into the
// curves' pens only by OK; Cancel leaves the drawing as it was.
#pragma once

#include "platform/grid/Grid.h"
#include "viewer/app/ViewerDialog.h"

#include <QImage>
#include <QStringList>
#include <array>

class QPushButton;

namespace vx {
class GridView;
}
namespace vx::viewer {
class mdlViewProcess;
}

class CLineFamilyDlg : public CViewerDialog {
    Q_OBJECT

public:
    enum Kind { Style, Type, Width };

    CLineFamilyDlg(Kind kind, vx::viewer::mdlViewProcess& view, QWidget* parent = nullptr);

    void OnComboSelChangeGrid(int row, int column);
    void ApplyRowChoice(int channel);
    void OnBnClickedOk();

    // The sample picture of a value (42 x 17 pixels).
    static QImage linePicture(Kind kind, int value);
    static QStringList choiceItems(Kind kind);

    vx::Grid& grid() { return m_grid; }
    vx::GridView* gridView() const { return m_gridView; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    std::array<int, 12>& editField();
    int penValue(int channel) const;
    void setPenValue(int channel, int value);
    void showPicture(int row, int value);

    Kind m_kind;
    vx::viewer::mdlViewProcess& m_view;
    vx::Grid m_grid;
    vx::GridView* m_gridView = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

class CLineStyleDlg : public CLineFamilyDlg {
public:
    explicit CLineStyleDlg(vx::viewer::mdlViewProcess& view, QWidget* parent = nullptr)
        : CLineFamilyDlg(Style, view, parent) {}
};

class CLineTypeDlg : public CLineFamilyDlg {
public:
    explicit CLineTypeDlg(vx::viewer::mdlViewProcess& view, QWidget* parent = nullptr)
        : CLineFamilyDlg(Type, view, parent) {}
};

class CLineWidthDlg : public CLineFamilyDlg {
public:
    explicit CLineWidthDlg(vx::viewer::mdlViewProcess& view, QWidget* parent = nullptr)
        : CLineFamilyDlg(Width, view, parent) {}
};

// Rows shown in the channel dialogs by model code: 1-2 for code 0, 1-4 for code 4, 1-6 for
// code 1, all 12 otherwise; hidden rows are still filled.
void showChannelRows(vx::Grid& grid, unsigned char modelCode);
