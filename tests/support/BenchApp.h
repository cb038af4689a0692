// The one QApplication of a benchmark program, made on first use; offscreen unless
// QT_QPA_PLATFORM names another platform. Never destroyed, so that no window outlives it.
#pragma once

#include <QApplication>
#include <QByteArray>

namespace vx::test {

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

} // namespace vx::test
