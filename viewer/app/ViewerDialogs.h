// The dialogs and outside services the viewer's commands run. Each entry runs its dialog
// modally over the parent and returns true when it ended with OK; an entry left empty
// makes its command do nothing (the dialog is not part of the program yet). The frame
// owns one set; the view and the channel state bar run the entries.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vx::viewer {

class mdlViewProcess;

struct ViewerDialogs {
    using Dialog = std::function<bool(QWidget* parent, mdlViewProcess& graph)>;
    using Action = std::function<void(QWidget* parent, mdlViewProcess& graph)>;

    // Open: the file dialog; the chosen path, empty when cancelled.
    std::function<QString(QWidget* parent)> chooseOpenFile;
    // Save as Text File: the save dialog; the chosen path, empty when cancelled.
    std::function<QString(QWidget* parent)> chooseTextFile;

    Dialog multiFileOpen;   // CMultiFileOpenDlg: fills the file list and the chosen range
    Dialog channelColors;   // CSetColorDlg: m_nChannelColor, m_bChannelOn, m_strChannelName
    Dialog yScale;          // CSetRangeDlg: m_strUnit, m_strEditScaleMax, m_strEditScaleMin
    Dialog xScale;          // CDlgXScaleSetup: m_dViewStart, m_dViewEnd
    Dialog lineType;        // CLineTypeDlg: m_pens[].type on OK
    Dialog lineStyle;       // CLineStyleDlg: m_pens[].style on OK
    Dialog lineWidth;       // CLineWidthDlg: m_pens[].width on OK
    Action dataList;        // CDataListDlg
    Action graphSave;       // Graph Save: the graph bitmap file
    Action print;           // Print
    Action printPreview;    // Print Preview
    Action printSetup;      // Print Setup

    // Help: opens a document with the desktop's default program.
    std::function<void(const QString& path)> openDocument;
};

} // namespace vx::viewer
