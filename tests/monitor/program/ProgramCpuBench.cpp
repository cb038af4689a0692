// CPU share of the whole monitoring program, run as a user runs it: the VX300_File
// executable from a program folder of its own (Comm.CFG naming the simulator's line,
// CFG/SetEnv.INI with two recorders, CFG/SaveData.INI recording every second), on the
// offscreen platform or on an X server of its own (Xvfb), its menu commands given by the
// driver that is preloaded into it (ProgramDriver.cpp). For each state, once reached and
// settled, the CPU time of the program (user + system, /proc/<pid>/stat) over the measured
// wall time, as a share of one core; the same for the X server (what the program's
// painting costs it) and for an idle `sleep` started beside it (the baseline of the
// measure itself).
//
// States: port closed, no view (target < 0.2 % of a core); polling two recorders (12 and 6
// channels) with the main window only (< 1 %); the same with the 12-channel trend view
// open (< 2 %). Run by hand from a Release build; needs socat, pymodbus and Xvfb:
//
//   build/rel/bench/bench_program_cpu
//   taskset -c 2,3 build/rel/bench/bench_program_cpu
//   VX_BENCH_SECONDS=60 build/rel/bench/bench_program_cpu --benchmark_filter=xcb
//
// VX_BENCH_PROGRAM names another VX300_File to measure (an older build, for comparison).
#include "monitor/link/window/MonitorSettings.h"
#include "monitor/recording/SaveSettings.h"
#include "tests/monitor/link/window/SimMainWindow.h"
#include "tests/platform/serial/SerialLine.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <optional>

namespace {

const char* const kStates[] = { "closed", "polling", "trend" };
const char* const kPlatforms[] = { "offscreen", "xcb" };

QString programFile()
{
    const QString other = qEnvironmentVariable("VX_BENCH_PROGRAM");
    return other.isEmpty() ? QStringLiteral(VX_PROGRAM) : other;
}

int measuredSeconds()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("VX_BENCH_SECONDS", &ok);
    return ok && s > 0 ? s : 30;
}

// User + system CPU seconds of a process, its ended threads included; nullopt once it is gone.
std::optional<double> cpuOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = f.readAll();
    // The command name may hold blanks: the fields are counted after its closing parenthesis.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks; // fields 14 and 15 of stat
}

// Peak resident memory of a process in KiB (VmHWM).
qint64 peakKiB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void stopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

// An X server of its own on a free display, for the xcb platform.
class XServer {
public:
    bool start(QString& error)
    {
        // A display number nobody holds; the server is ready once its socket is there.
        for (int n = 90 + int(::getpid() % 100); n < 400; ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_display = QStringLiteral(":%1").arg(n);
            m_xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_xvfb.start(QStringLiteral("Xvfb"), { m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                    QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                    QStringLiteral("tcp") });
            if (!m_xvfb.waitForStarted(5000)) {
                error = QStringLiteral("Xvfb did not start: ") + m_xvfb.errorString();
                return false;
            }
            QElapsedTimer wait;
            wait.start();
            while (!QFile::exists(socket) && m_xvfb.state() == QProcess::Running && wait.elapsed() < 10000)
                QThread::msleep(50);
            if (QFile::exists(socket) && m_xvfb.state() == QProcess::Running)
                return true;
            stopProcess(m_xvfb); // taken meanwhile: the next number
        }
        error = QStringLiteral("Xvfb found no free display");
        return false;
    }
    ~XServer() { stopProcess(m_xvfb); }
    QString display() const { return m_display; }
    qint64 pid() const { return m_xvfb.processId(); }

private:
    QProcess m_xvfb;
    QString m_display;
};

// The program folder: the executable and the files beside it, as installed, and the
// settings of this run.
bool makeProgramFolder(const QString& folder, const QString& device, QString& error)
{
    const QFileInfo program(programFile());
    const QDir bin = program.dir();
    QDirIterator it(bin.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString rel = bin.relativeFilePath(entry.filePath());
        if (rel == QLatin1String("Comm.CFG") || rel.startsWith(QLatin1String("CFG")) || rel.startsWith(QLatin1String("ALM.")))
            continue;
        if (entry.isDir())
            QDir().mkpath(folder + QLatin1Char('/') + rel);
        else if (!QFile::copy(entry.filePath(), folder + QLatin1Char('/') + rel)) {
            error = QStringLiteral("cannot copy ") + entry.filePath();
            return false;
        }
    }
    QDir().mkpath(folder + QStringLiteral("/data"));
    const QByteArray save = "Yes\r\n1\r\nsec\r\n" + (folder + QStringLiteral("/data")).toUtf8() + "\r\nBENCH\r\n0\r\n0\r\n0\r\n";
    if (!vx::monitor::test::writeSimProgramFolder(folder, device, 2)
        || !vx::test::writeFile(vx::monitor::saveDataPath(folder), save)) {
        error = QStringLiteral("cannot write the settings");
        return false;
    }
    return true;
}

void BM_Program(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_program_cpu";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);

    const QString platform = QString::fromLatin1(kPlatforms[state.range(0)]);
    const QString what = QString::fromLatin1(kStates[state.range(1)]);
    QString error;

    std::optional<XServer> x;
    if (platform == QLatin1String("xcb")) {
        x.emplace();
        if (!x->start(error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    vx::test::SimulatedLine line({ "1:12:2.11", "2:6:2.11" });
    if (!line.ok()) {
        state.SkipWithError(line.error().toStdString().c_str());
        return;
    }
    QTemporaryDir dir;
    if (!makeProgramFolder(dir.path(), line.pcDevice(), error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QString ready = dir.path() + QStringLiteral("/ready");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (x)
        env.insert(QStringLiteral("DISPLAY"), x->display());
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VX_DRIVER));
    env.insert(QStringLiteral("VX_DRIVE"), what);
    env.insert(QStringLiteral("VX_DRIVE_READY"), ready);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(dir.path() + QStringLiteral("/VX300_File"), {});
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), { QStringLiteral("100000") });
    if (!program.waitForStarted(5000) || !sleeper.waitForStarted(5000)) {
        state.SkipWithError("the program did not start");
        return;
    }
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(ready) && program.state() == QProcess::Running && wait.elapsed() < 60000)
        QThread::msleep(100);
    if (!QFile::exists(ready)) {
        stopProcess(program);
        state.SkipWithError(("the program did not reach the state " + what).toStdString().c_str());
        return;
    }
    QThread::msleep(3000); // first paints, first records

    const qint64 pids[] = { program.processId(), x ? x->pid() : 0, sleeper.processId() };
    for (auto _ : state) {
        double before[3] = {};
        for (int i = 0; i < 3; ++i)
            before[i] = pids[i] ? cpuOf(pids[i]).value_or(0) : 0;
        QElapsedTimer wall;
        wall.start();
        QThread::sleep(measuredSeconds());
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        double share[3] = {};
        for (int i = 0; i < 3; ++i)
            share[i] = pids[i] ? (cpuOf(pids[i]).value_or(0) - before[i]) / seconds * 100 : 0;
        if (program.state() != QProcess::Running) {
            state.SkipWithError("the program ended while measured");
            return;
        }
        state.counters["program_pct"] = share[0];
        state.counters["xserver_pct"] = share[1];
        state.counters["sleep_pct"] = share[2];
        state.counters["peak_MiB"] = double(peakKiB(pids[0])) / 1024;
        state.SetIterationTime(seconds);
    }
    stopProcess(program);
    stopProcess(sleeper);
}

} // namespace

BENCHMARK(BM_Program)
    ->ArgNames({ "xcb", "state" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1, 2 } })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
