/*
 * Starts socat to link two pseudo terminals through symlinks in a private temporary folder. It
 * resolves those links to /dev device paths and gives the test a raw, non-blocking descriptor on
 * the far end, opened on first use. SimulatedLine runs the start-line script from the source tree
 * to bring up the recorder simulator in its own folder, then resolves the link the script prints.
 * restart() stops and starts the line again in that same folder, and endPair() kills only the
 * socat whose pid the script wrote down. Neither class throws on failure: each sets m_error and
 * leaves ok() false, so callers must check ok() before using a device.
 */
#include "SerialLine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace vx::test {

namespace {

// Polls every 20 ms until the path exists, and returns false once timeoutMs has passed; socat
// creates its links some time after the process has started.
bool waitForPath(const QString& path, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A non-empty VX_SOURCE_DIR takes precedence over the directory fixed at build time.
QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("VX_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VX_TEST_SOURCE_DIR) : fromEnv;
}

} // namespace

PtyPair::PtyPair()
{
    // Without the folder there is nowhere to put the links, so m_ok stays false.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString near = m_dir.filePath(QStringLiteral("near"));
    const QString far = m_dir.filePath(QStringLiteral("far"));
    // The pair goes when the test process goes, even when it crashes.
    m_socat.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Merged channels let the readAll on the link failure return socat's own diagnostics along
    // with its output.
    m_socat.setProcessChannelMode(QProcess::MergedChannels);
    // Each address has socat create a raw pseudo terminal and a symlink to it at the given path;
    // ignoreeof keeps the relay going when one side reads end of file.
    m_socat.start(QStringLiteral("socat"),
                  {QStringLiteral("pty,rawer,ignoreeof,link=") + near,
                   QStringLiteral("pty,rawer,ignoreeof,link=") + far});
    if (!m_socat.waitForStarted(5000)) {
        m_error = QStringLiteral("socat did not start: ") + m_socat.errorString();
        return;
    }
    // Each link gets its own 5 s, so this wait can take up to 10 s in total.
    if (!waitForPath(near, 5000) || !waitForPath(far, 5000)) {
        m_error = QStringLiteral("socat made no links: ") + QString::fromLocal8Bit(m_socat.readAll());
        return;
    }
    m_nearDevice = QFileInfo(near).symLinkTarget();
    m_farDevice = QFileInfo(far).symLinkTarget();
    // Success only when both links point into /dev; an empty target, meaning the path is not a
    // symlink, fails here.
    m_ok = m_nearDevice.startsWith(QLatin1String("/dev/")) && m_farDevice.startsWith(QLatin1String("/dev/"));
    if (!m_ok)
        m_error = QStringLiteral("unexpected pty names ") + m_nearDevice + QLatin1Char(' ') + m_farDevice;
}

PtyPair::~PtyPair()
{
    if (m_farFd >= 0)
        ::close(m_farFd);
    // Asks socat to terminate first and allows it 3 s, then kills it.
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.terminate();
        if (!m_socat.waitForFinished(3000)) {
            m_socat.kill();
            m_socat.waitForFinished(3000);
        }
    }
}

// Resetting m_farFd stops the destructor from closing the descriptor a second time; socat is
// killed at once rather than terminated.
void PtyPair::end()
{
    if (m_farFd >= 0) {
        ::close(m_farFd);
        m_farFd = -1;
    }
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.kill();
        m_socat.waitForFinished(5000);
    }
}

// Reuses a descriptor that is already open. O_NOCTTY keeps the pty from becoming the controlling
// terminal, and O_NONBLOCK makes reads and writes return EAGAIN instead of waiting.
bool PtyPair::openFar()
{
    if (m_farFd >= 0)
        return true;
    m_farFd = ::open(m_farDevice.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_farFd < 0)
        return false;
    // cfmakeraw turns off echo, line editing and translation so bytes pass unchanged; if tcgetattr
    // fails, the settings stay as they are and the call still succeeds.
    termios t {};
    if (::tcgetattr(m_farFd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(m_farFd, TCSANOW, &t);
    }
    return true;
}

// Keeps writing until every byte is out, retrying at once on EAGAIN or EINTR with no time limit;
// any other error returns false after a partial write.
bool PtyPair::writeFar(const QByteArray& bytes)
{
    if (!openFar())
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_farFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (n > 0)
            done += n;
    }
    return true;
}

// Each pass waits for the time still left and then reads up to 512 bytes, so the result can be
// longer than count: with count 4 and 10 bytes waiting, it returns all 10. It returns fewer bytes
// on timeout.
QByteArray PtyPair::readFar(int count, int timeoutMs)
{
    QByteArray out;
    if (!openFar())
        return out;
    QDeadlineTimer deadline(timeoutMs);
    while (out.size() < count) {
        pollfd p {m_farFd, POLLIN, 0};
        // Clamped at 0, so an expired deadline makes poll return at once and the loop end.
        const int left = int(qMax<qint64>(0, deadline.remainingTime()));
        if (::poll(&p, 1, left) <= 0)
            break;
        char buf[512];
        const ssize_t n = ::read(m_farFd, buf, sizeof buf);
        if (n > 0)
            out.append(buf, n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return out;
}

SimulatedLine::SimulatedLine(const QStringList& recorders, const QStringList& options)
    : m_recorders(recorders), m_options(options)
{
    m_script = sourceDir() + QStringLiteral("/tools/recorder-sim/start-line");
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    start();
}

// For recorders {"1:6:2.11"} and options {"--reply-delay","300"}, the arguments are --dir D
// --watch-pid P --recorder 1:6:2.11 --reply-delay 300 start. The script must exit with 0 within 30
// s and print the link on stdout.
bool SimulatedLine::start()
{
    // Cleared first, so a failed restart leaves ok() false.
    m_ok = false;
    QStringList args {QStringLiteral("--dir"), m_dir.path(), QStringLiteral("--watch-pid"),
                      QString::number(::getpid())};
    for (const QString& r : m_recorders)
        args << QStringLiteral("--recorder") << r;
    args << m_options << QStringLiteral("start");
    QProcess p;
    p.start(m_script, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("start-line failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    const QString link = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    m_pcDevice = QFileInfo(link).symLinkTarget();
    m_ok = m_pcDevice.startsWith(QLatin1String("/dev/"));
    if (!m_ok)
        m_error = QStringLiteral("no pty behind ") + link;
    return m_ok;
}

bool SimulatedLine::endPair()
{
    // The id start-line wrote for the socat it started; only that process is ended.
    QFile file(m_dir.filePath(QStringLiteral("socat.pid")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    // Anything that is not a number is rejected, and so are pids 0 and 1.
    const pid_t pid = pid_t(file.readAll().trimmed().toInt(&ok));
    if (!ok || pid <= 1 || ::kill(pid, SIGKILL) != 0)
        return false;
    // Gone once its end of the line is: the program's end has hung up by then.
    QDeadlineTimer deadline(5000);
    while (QFileInfo(QStringLiteral("/proc/%1/fd").arg(pid)).exists()
           && !QDir(QStringLiteral("/proc/%1/fd").arg(pid)).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// The result of stop is not checked; start reuses the same folder, so pcLink() stays the same.
bool SimulatedLine::restart()
{
    QProcess p;
    p.start(m_script, {QStringLiteral("--dir"), m_dir.path(), QStringLiteral("stop")});
    p.waitForFinished(30000);
    return start();
}

SimulatedLine::~SimulatedLine()
{
    // Stop is run only when the folder is valid, since without it start never ran.
    if (m_dir.isValid()) {
        QProcess p;
        p.start(m_script, {QStringLiteral("--dir"), m_dir.path(), QStringLiteral("stop")});
        p.waitForFinished(30000);
    }
}

} // namespace vx::test
