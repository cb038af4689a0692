// Loaded into the unchanged VX300_File (LD_PRELOAD) by the program's CPU benchmark, it gives
// the menu commands a user would give, by the same menu items, and says when the program
// has reached the state to be measured. Nothing of it runs in the program as shipped.
//
//   VX_DRIVE        "closed": nothing; "polling": Port Open; "trend": Port Open, then
//                   "Monitoring - LINE" once the scan has found a recorder
//   VX_DRIVE_READY  file written when that state is reached (the trend view shown)
//
// The driver looks at the program every 200 ms until the state is reached and then stops,
// so that the measured program runs no timer of the driver.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

QString drive() { return qEnvironmentVariable("VX_DRIVE"); }

void sayReady()
{
    QFile f(qEnvironmentVariable("VX_DRIVE_READY"));
    if (f.open(QIODevice::WriteOnly))
        f.write("ready\n");
}

QAction* action(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = w->findChild<QAction*>(QString::fromLatin1(name)))
            return a;
    return nullptr;
}

void step()
{
    static int stage = 0;
    const QString what = drive();
    auto again = [] { QTimer::singleShot(200, qApp, step); };
    if (stage == 0) {
        QAction* open = action("mOnlinePortOpen");
        if (!open || !open->isEnabled())
            return again();
        if (what == QLatin1String("closed")) {
            sayReady();
            return;
        }
        open->trigger();
        stage = 1;
        return again();
    }
    QAction* line = action("mOnlineSingleLine");
    if (!line || !line->isEnabled())
        return again(); // the scan has not found a recorder yet
    if (what != QLatin1String("trend")) {
        sayReady();
        return;
    }
    // The view is modal: trigger() returns only when it closes, so readiness is told from
    // inside its loop, once it is on the screen.
    QTimer::singleShot(1000, qApp, [] {
        if (QApplication::activeModalWidget())
            sayReady();
    });
    line->trigger();
}

void startDriver()
{
    if (drive().isEmpty())
        return;
    QTimer::singleShot(500, qApp, step);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
