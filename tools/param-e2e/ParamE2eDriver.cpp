// Drives VX300_File's windows as a user would, without a screen: Port Open, then
// "Parameter Setup", Upload, Save As to the given file, Close. Used by the param-e2e
// script; prints what it did and ends with status 0 when every step completed.
//
//   vx_param_e2e --folder PROGRAM_FOLDER --out FILE.CFG [--timeout SECONDS]
#include "monitor/MonitorWindows.h"
#include "monitor/link/window/MainWindow.h"
#include "monitor/parameters/editor/ParameterEditor.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/MessageBox.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace vx::monitor;

// Options are parsed and the message and file dialogs are answered by handlers. The main window
// opens the port, and a 50 ms poll timer then moves a step machine forward on each tick while the
// event loop runs.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addOption({QStringLiteral("folder"), QStringLiteral("program folder (Comm.CFG)"), QStringLiteral("dir")});
    cli.addOption({QStringLiteral("out"), QStringLiteral("parameter file to save"), QStringLiteral("file")});
    cli.addOption({QStringLiteral("timeout"), QStringLiteral("seconds"), QStringLiteral("s"), QStringLiteral("120")});
    cli.process(app);
    // Exit code 2 means the options were wrong. It is kept apart from 1 (a timeout or unfinished
    // steps) and 0 (success).
    if (!cli.isSet(QStringLiteral("folder")) || !cli.isSet(QStringLiteral("out"))) {
        std::fprintf(stderr, "vx_param_e2e: --folder and --out are needed\n");
        return 2;
    }
    const QString out = cli.value(QStringLiteral("out"));
    // The timeout defaults to 120 s. toInt gives 0 for text that is not a number, so such a value
    // times out on the first tick.
    const int timeoutMs = cli.value(QStringLiteral("timeout")).toInt() * 1000;

    // Messages (none expected) are printed and answered with OK; the Save As dialog
    // answers with the file.
    vx::controls::ScopedMessageHandler messages{[](const vx::controls::MessageRequest& m) {
        std::fprintf(stderr, "vx_param_e2e: message: %s\n", qPrintable(m.text));
        return QMessageBox::Ok;
    }};
    // out is captured by value, so every file dialog, Save As included, is answered with the same
    // path.
    vx::controls::ScopedFileDialogHandler dialogs{[out](const vx::controls::FileDialogRequest&) {
        return std::optional<QString>(out);
    }};

    MainWindowSetup setup;
    setup.programFolder = cli.value(QStringLiteral("folder"));
    setup.hooks = monitorWindowHooks();
    frmVX_Main main(std::move(setup));
    main.show();

    enum class Step { Scan, OpenEditor, Upload, Save, Done } step = Step::Scan;
    // status stays 1 unless the Save step is reached, and it becomes the exit code once the editor
    // closes.
    int status = 1;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    auto say = [](const QString& text) { std::printf("%s\n", qPrintable(text)); std::fflush(stdout); };
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (clock.elapsed() > timeoutMs) {
            std::fprintf(stderr, "vx_param_e2e: timed out\n");
            poll.stop();
            app.exit(1);
            return;
        }
        // This is null while no modal widget is up or the one up is not the parameter editor. The
        // steps after Scan wait for it.
        auto* editor = qobject_cast<frmVX_Parameter*>(QApplication::activeModalWidget());
        switch (step) {
        case Step::Scan:
            // gParamReadDone is set once the recorder has answered after the port opened.
            if (main.g().gParamReadDone) {
                say(QStringLiteral("recorder %1 answers: model %2, firmware %3")
                        .arg(main.g().gCurMeterNo)
                        .arg(main.grids().sprdStatus.text(main.g().gCurMeter + 1, StatusCol::ModelCode),
                             main.grids().sprdStatus.text(main.g().gCurMeter + 1, StatusCol::FwVersion)));
                step = Step::OpenEditor;
                // "Parameter Setup" runs modally; this timer keeps driving it.
                QTimer::singleShot(0, &main, [&] {
                    main.mPMeterList_Click();
                    app.exit(status);
                });
            }
            break;
        case Step::OpenEditor:
            // The editor's refresh timer has to stop before Upload is clicked.
            if (editor && !editor->tmrRefresh.isActive()) {
                say(QStringLiteral("Parameter Setup open; Upload"));
                editor->btnUpload->click();
                step = Step::Upload;
            }
            break;
        case Step::Upload:
            // Only this exact label text moves the step on. Any other message keeps waiting until
            // the timeout.
            if (editor && editor->lblMsg->text() == QLatin1String("Parameter Upload(VX300==>PC) Complete")
                && !editor->tmrRefresh.isActive()) {
                const auto& s = editor->sheet();
                say(QStringLiteral("uploaded: %1 channels, version %2, channel 1 \"%3\"")
                        .arg(s.gParamChCount)
                        .arg(s.gParamVersion, 0, 'f', 2)
                        .arg(s.channel(1, 1)));
                step = Step::Save;
            }
            break;
        case Step::Save:
            if (editor) {
                editor->btnSaveAs->click();
                say(QStringLiteral("saved as %1").arg(editor->lblFName->text()));
                // status is set before Close, because closing lets the posted call run
                // app.exit(status).
                status = 0;
                step = Step::Done;
                editor->btnClose->click();
            }
            break;
        case Step::Done:
            break;
        }
    });
    // The poll starts before the port is opened, so the Scan step sees the read finish.
    poll.start(50);
    main.mOnlinePortOpen_Click();
    const int rc = app.exec();
    // If the port menu still offers Close after the loop ends, the port is closed before
    // returning.
    if (main.portMenuSaysClose())
        main.mOnlinePortOpen_Click();
    return rc;
}
