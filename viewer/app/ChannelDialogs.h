// The channel dialogs: on/off, name and colour per channel (CSetColorDlg) and unit and
// Y-scale limits per channel (CSetRangeDlg). Every edit goes at once into the graph window's
// edit fields; the opener copies them into the displayed settings when the dialog ends
// with OK. Events of rows outside 1-12 (a heading click) are ignored, and texts are cut to
// the size of the channel field they are meant for.
#pragma once

#include "platform/grid/Grid.h"
#include "viewer/app/ViewerDialog.h"

#include <QColor>
#include <functional>
#include <optional>

class QPushButton;

namespace vx {
class GridView;
}
namespace vx::viewer {
class mdlViewProcess;
}

class CSetColorDlg : public CViewerDialog {
    Q_OBJECT

public:
    explicit CSetColorDlg(vx::viewer::mdlViewProcess& view, QWidget* parent = nullptr);

    // The colour dialog (tests answer in its place); nullopt: cancelled.
    void setColorChooser(std::function<std::optional<QColor>()> chooser) { m_chooseColor = std::move(chooser); }

    void OnClickGrid(int row, int column);
    void OnButtonClickedGrid(int row, int column);
    void OnLeaveCellGrid(int row, int column);

    vx::Grid& grid() { return m_grid; }
    vx::GridView* gridView() const { return m_gridView; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    vx::viewer::mdlViewProcess& m_view;
    vx::Grid m_grid;
    vx::GridView* m_gridView = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    std::function<std::optional<QColor>()> m_chooseColor;
};

class CSetRangeDlg : public CViewerDialog {
    Q_OBJECT

public:
    explicit CSetRangeDlg(vx::viewer::mdlViewProcess& view, QWidget* parent = nullptr);

    void OnLeaveCellGrid(int row, int column);

    vx::Grid& grid() { return m_grid; }
    vx::GridView* gridView() const { return m_gridView; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    vx::viewer::mdlViewProcess& m_view;
    vx::Grid m_grid;
    vx::GridView* m_gridView = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

// A text typed into a grid as the bytes of a channel field: code page 949 (one byte per
// character where it has no form there), cut to maxBytes.
std::string channelFieldBytes(const QString& text, std::size_t maxBytes);
