// Helpers of the benchmark programs that run windows: the application, the event loop for a
// while, and the process's CPU time; with those of BenchTemp.h for what they generate.
#pragma once

#include "tests/support/BenchTemp.h"

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

namespace vx::test {

// The one QApplication of a benchmark program, made on first use; offscreen unless
// QT_QPA_PLATFORM names another platform. Never destroyed, so that no window outlives it.
inline QApplication& benchApp(const char* programName)
{
    static QByteArray name(programName);
    static int argc = 1;
    static char* argv[] = { name.data(), nullptr };
    static QApplication* a = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

// The event loop as the program runs it, for ms (QTest::qWait would poll it every few
// milliseconds and be counted).
inline void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// User and system CPU time of this process so far.
inline double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace vx::test
