// Trimmer's one window: the tree of folders and data files, the selected file's information,
// the three sampling modes and the run's counter and progress. The run itself is a
// vx::sampler::RecordCopier driven from the event loop in short time slices.
#pragma once

#include "sampler/RecordCopier.h"

#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>

class CDirTreeCtrl;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTreeWidgetItem;

class CSamplingDlg : public QDialog {
    Q_OBJECT

public:
    // Shows a message with an OK button; tests replace it to answer the boxes.
    using MessageBoxFn =
        std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)>;

    explicit CSamplingDlg(QWidget* parent = nullptr);
    ~CSamplingDlg() override;

    void setMessageBox(MessageBoxFn fn) { m_messageBox = std::move(fn); }
    // Delay between Start and the first record (1 s, as the tool always waited).
    void setFirstTickDelay(int milliseconds) { m_nFirstTickMs = milliseconds; }

    CDirTreeCtrl* treeFiles() const { return m_treeFiles; }
    bool isRunning() const { return m_copier.running(); }
    const vx::sampler::RecordCopier& copier() const { return m_copier; }

    // Begins a run on the file at path with the mode and settings shown (the Start button
    // calls it with the selected file). A refused start shows its message and writes nothing.
    void StartSampling(const QString& path);

    // The title of the program's own message boxes: the executable's name.
    static QString programTitle();

signals:
    // The run ended (after its closing message).
    void samplingFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void OnInitDialog();
    void OnSelchangedTree(QTreeWidgetItem* item);
    void OnSamplingStart();
    void OnRadioDate();
    void OnRadioSelectInterval();
    void OnRadioEqualInterval();
    void OnTimer();

    void buildControls();
    void UpdateData(bool saveAndValidate);
    void clearFilePanel(bool keepSize);
    void enableModeControls(bool enable);
    void enableCurrentMode();
    void setPickers(vx::sampler::Seconds start, vx::sampler::Seconds end);
    vx::sampler::Seconds pickerTime(const QDateEdit* date, const QTimeEdit* time) const;
    void setProgressRange(std::int64_t count);
    void setProgressValue(std::int64_t value);
    void showMessage(QMessageBox::Icon icon, const QString& title, const QString& text);
    void completeRun();

    // Controls (ids of the original template in comments).
    CDirTreeCtrl* m_treeFiles = nullptr;     // 1012
    QLineEdit* m_editFileSize = nullptr;     // 1015
    QLineEdit* m_editStartTime = nullptr;    // 1016
    QLineEdit* m_editEndTime = nullptr;      // 1017
    QLineEdit* m_editDataCount = nullptr;    // 1018
    QLineEdit* m_editFileName = nullptr;     // 1019
    QRadioButton* m_radioDate = nullptr;     // 1000
    QRadioButton* m_radioSelect = nullptr;   // 1001
    QRadioButton* m_radioEqual = nullptr;    // 1002
    QButtonGroup* m_modeGroup = nullptr;
    QDateEdit* m_dateStart = nullptr;        // 1005
    QTimeEdit* m_timeStart = nullptr;        // 1006
    QDateEdit* m_dateEnd = nullptr;          // 1007
    QTimeEdit* m_timeEnd = nullptr;          // 1008
    QLineEdit* m_editInterval = nullptr;     // 1009
    QComboBox* m_cbIntervalUnit = nullptr;   // 1010
    QProgressBar* m_ctrlAnimate = nullptr;   // 1025: busy indicator while copying
    QLabel* m_lblCounter = nullptr;          // 1026
    QProgressBar* m_ctrlProgress = nullptr;  // 1027
    QPushButton* m_btnStart = nullptr;       // 1014
    QPushButton* m_btnClose = nullptr;       // 1

    // State of the panel and the run.
    int m_nMode = 0;
    QString m_strFileName;
    bool m_bFileReady = false; // the shown file has records: its mode controls may be enabled
    vx::sampler::Seconds m_dtDataStart = 0;
    vx::sampler::Seconds m_dtDataEnd = 0;
    vx::sampler::RecordCopier m_copier;
    QTimer m_tmrRun;
    int m_nFirstTickMs = 1000;
    std::int64_t m_nProgressDivisor = 1;
    MessageBoxFn m_messageBox;
};
