// The channel state bar under the tool bar: one row per channel (on/off, name, colour,
// unit, Y-scale range, and the values under the cursors), and the keeper of the viewer's
// settings file CFG/FileSaveList.CFG (channel colours, Y-scale ranges, print texts and the
// multi-file list), written in the grid's own file format.
#pragma once

#include "platform/grid/Grid.h"
#include "viewer/engine/ViewProcess.h"

#include <QWidget>

namespace vx {
class GridView;
}

namespace vx::viewer {

struct ViewerDialogs;

class CChannelStateDlg : public QWidget {
    Q_OBJECT
public:
    // Columns of the table.
    enum Column : int {
        kColEnable = 1, kColName = 2, kColColor = 3, kColUnit = 4, kColScaleMin = 5, kColScaleMax = 6,
        kColValue = 7, kColTime = 8, kColMin = 9, kColMax = 10, kColSpan = 11, kColMean = 12,
        kColStartTime = 13, kColEndTime = 14, kColPrintTexts = 15, kColFileCount = 16, kColFirstFile = 17,
    };
    static constexpr Grid::Color kWhiteCell = 0xFFFFFF;

    explicit CChannelStateDlg(QWidget* parent = nullptr);

    // The graph object of the active view and the dialogs the bar's clicks run.
    void setGraph(mdlViewProcess* graph) { m_graph = graph; }
    void setDialogs(const ViewerDialogs* dialogs) { m_dialogs = dialogs; }
    // The settings file; by default CFG/FileSaveList.CFG in the program folder.
    void setSettingsPath(const QString& path) { m_settingsPath = path; }
    const QString& settingsPath() const { return m_settingsPath; }

    Grid& table() { return m_gridTable; }
    Grid& saveGrid() { return m_gridSave; }
    GridView* tableView() const { return m_view; }

    void LoadChannelTable();
    void RefreshChannelTable();
    void SaveChannelTable();
    void LoadChannelTableMulti();
    void SaveChannelTableMulti();
    void HideAllColumns();
    // The values of one record (point view) and the statistics of a stretch (interval view).
    void ShowPointValues(std::size_t record);
    void ShowIntervalValues(std::size_t a, std::size_t b);
    static Grid::Color DefaultChannelColor(int channel);

    // Enables the table for the mouse (after an open) or disables it (at start, after a
    // failed open).
    void setTableEnabled(bool enabled);

    // A click on a cell of the table (also what the grid's click runs).
    void OnClickChannelGrid(int column, int row);
    // The settings of the channel dialog and of the Y-scale dialog copied from the graph
    // object's edit fields into the channel table, the graph and the grid (on OK).
    void ApplyChannelDialog();
    void ApplyRangeDialog();

signals:
    // The graph must be painted again.
    void repaintRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void setUpSheet(Grid& grid);

    mdlViewProcess* m_graph = nullptr;
    const ViewerDialogs* m_dialogs = nullptr;
    QString m_settingsPath;
    Grid m_gridTable;
    Grid m_gridSave;
    GridView* m_view = nullptr;
};

// Copies text into a fixed field of n characters (n + 1 with the NUL), cutting what is longer.
void copyToField(char* field, std::size_t fieldSize, const std::string& text);

} // namespace vx::viewer
