// The sampling dialog driven as a user drives it, for the benchmarks: the file chosen in the
// tree, a mode's option and settings, Start, and the wait in the event loop until the run
// has ended. The fixed wait of one second before the first record is left out: it is the
// same for every file.
#pragma once

#include "platform/dirtree/DirTreeCtrl.h"
#include "sampler/SamplingDlg.h"

#include <QDate>
#include <QDateEdit>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

namespace vx::test {

class SamplingDriver {
public:
    explicit SamplingDriver(const QString& path)
        : m_path(path)
    {
        m_dlg.setMessageBox([this](QMessageBox::Icon, const QString&, const QString&) { ++m_messages; });
        m_dlg.setFirstTickDelay(0);
        m_dlg.treeFiles()->ShowTree(QFileInfo(path).absolutePath(), true);
        m_dlg.show();
    }

    // Mode 0 by day, 1 the time range from rangeStart (midnight) to the end, 2 every 10 s.
    void prepare(int mode, const QDate& rangeStart)
    {
        static const char* const radios[] = { "radioDate", "radioSelectInterval", "radioEqualInterval" };
        m_dlg.treeFiles()->SelectPath(m_path);
        m_dlg.findChild<QRadioButton*>(QLatin1String(radios[mode]))->click();
        if (mode == 1) {
            m_dlg.findChild<QDateEdit*>(QStringLiteral("dateStart"))->setDate(rangeStart);
            m_dlg.findChild<QTimeEdit*>(QStringLiteral("timeStart"))->setTime(QTime(0, 0, 0));
        }
        if (mode == 2)
            m_dlg.findChild<QLineEdit*>(QStringLiteral("editInterval"))->setText(QStringLiteral("10"));
    }

    // Start pressed; back when the run has ended.
    void run()
    {
        QEventLoop loop;
        QObject::connect(&m_dlg, &CSamplingDlg::samplingFinished, &loop, &QEventLoop::quit);
        m_dlg.findChild<QPushButton*>(QStringLiteral("btnSamplingStart"))->click();
        if (m_dlg.isRunning())
            loop.exec();
    }

    CSamplingDlg& dialog() { return m_dlg; }
    int messages() const { return m_messages; }

private:
    QString m_path;
    CSamplingDlg m_dlg;
    int m_messages = 0;
};

} // namespace vx::test
