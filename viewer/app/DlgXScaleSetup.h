// X-scale: the time range the graph shows, chosen in four pickers and checked against the
// loaded records when OK is pressed.
#pragma once

#include "viewer/app/ViewerDialog.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace vx::viewer {
class mdlViewProcess;
}

class CDlgXScaleSetup : public CViewerDialog {
    Q_OBJECT

public:
    // The view is held by reference, so it must outlive the dialog. The pickers open at the view's
    // current range.
    explicit CDlgXScaleSetup(vx::viewer::mdlViewProcess& view, QWidget* parent = nullptr);

    // The range is written to the view and the dialog closes only when the check accepts it;
    // otherwise a warning shows and the dialog stays open.
    void OnOK();

    QLabel* spanLabel() const { return m_lblSpan; }
    QDateEdit* startDate() const { return m_dateStart; }
    QTimeEdit* startTime() const { return m_timeStart; }
    QDateEdit* endDate() const { return m_dateEnd; }
    QTimeEdit* endTime() const { return m_timeEnd; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void InitTimePickers();

    // Read for the current range and the data span, and written by an accepted OK.
    vx::viewer::mdlViewProcess& m_view;
    QLabel* m_lblSpan = nullptr;
    QDateEdit* m_dateStart = nullptr;
    QTimeEdit* m_timeStart = nullptr;
    QDateEdit* m_dateEnd = nullptr;
    QTimeEdit* m_timeEnd = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
