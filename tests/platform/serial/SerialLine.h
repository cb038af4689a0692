// Test helpers for code that talks over a serial line:
//  - PtyPair: two linked pseudo terminals (socat), one for the code under test, one for
//    the test itself;
//  - SimulatedLine: the recorder simulator serving on one end of such a pair.
// Paths are unique per object, so tests may run in parallel; the processes end with the
// object, and with the test process should it die first; the folder goes with the object,
// and also when the process is interrupted.
#pragma once

#include "tests/support/BenchTemp.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vx::test {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    // The device behind each end (/dev/pts/N), usable as a port text.
    QString nearDevice() const { return m_nearDevice; }
    QString farDevice() const { return m_farDevice; }

    // The test's own end, opened raw and non-blocking.
    bool openFar();
    bool writeFar(const QByteArray& bytes);
    // Reads what arrives at the far end until count bytes or the time is up.
    QByteArray readFar(int count, int timeoutMs);

    // Ends the pair as a pulled adapter ends its line: socat goes, both ends hang up. Once
    // this returns, every call on a port still open on either end meets the lost device.
    void end();

private:
    QTemporaryDir m_dir;
    vx::test::RemovalOnInterrupt m_removal { m_dir.path().toStdString() };
    QProcess m_socat;
    QString m_nearDevice;
    QString m_farDevice;
    int m_farFd = -1;
    bool m_ok = false;
    QString m_error;
};

class SimulatedLine {
public:
    // recorders: "address:channels:firmware" texts, e.g. {"1:6:2.11", "2:12:1.08"};
    // options: more start-line options, e.g. {"--reply-delay", "300"}.
    explicit SimulatedLine(const QStringList& recorders, const QStringList& options = {});
    ~SimulatedLine();
    SimulatedLine(const SimulatedLine&) = delete;
    SimulatedLine& operator=(const SimulatedLine&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    // The program's end of the line, as /dev/pts/N.
    QString pcDevice() const { return m_pcDevice; }
    // The link to the program's end; it names the end of every line started again.
    QString pcLink() const { return m_dir.filePath(QStringLiteral("ttyPC")); }

    // Ends the line's socat while the simulator and the program keep their ends (a pulled
    // adapter); returns once socat is gone.
    bool endPair();
    // A new line in the same folder, so the same link names its program end; false when it
    // did not start (see error()).
    bool restart();

private:
    bool start();

    QTemporaryDir m_dir;
    QStringList m_recorders;
    QStringList m_options;
    vx::test::RemovalOnInterrupt m_removal { m_dir.path().toStdString() };
    QString m_script;
    QString m_pcDevice;
    bool m_ok = false;
    QString m_error;
};

} // namespace vx::test
