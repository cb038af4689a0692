// The tty port on a socat pseudo-terminal pair: the port under test opens one end, the
// test reads and writes the other.
#include "platform/serial/QtSerialPort.h"
#include "platform/serial/FakeSerialPort.h" // CRC of hand-made frames

#include "SerialLine.h"
#include "tests/support/Wait.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

using vx::QtSerialPort;
using vx::test::PtyPair;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

struct OnPty : ::testing::Test {
    PtyPair pair;
    QtSerialPort port;

    void SetUp() override
    {
        ASSERT_TRUE(pair.ok()) << pair.error().toStdString();
        ASSERT_TRUE(pair.openFar());
        ASSERT_TRUE(port.setPortName(pair.nearDevice()));
        ASSERT_TRUE(port.setSettings(QStringLiteral("38400,N,8,1")));
        ASSERT_TRUE(port.open()) << port.error();
    }

    // Line settings of the near end as the kernel holds them.
    bool nearTermios(termios* t)
    {
        const int fd = ::open(pair.nearDevice().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false; // held exclusively and we may not override that
        const bool ok = ::tcgetattr(fd, t) == 0;
        ::close(fd);
        return ok;
    }
};

} // namespace

TEST_F(OnPty, WriteReachesThePeer)
{
    const QByteArray frame = hex("01 03 75 31 00 02 8F C8");
    ASSERT_TRUE(port.write(frame));
    EXPECT_EQ(pair.readFar(frame.size(), 10000), frame);
    EXPECT_EQ(pair.readFar(1, 50), QByteArray()) << "nothing after the frame";
}

TEST_F(OnPty, ThresholdRaisesOneEventForAReplyInPieces)
{
    QSignalSpy received(&port, &vx::SerialPort::received);
    port.setReceiveThreshold(9);
    ASSERT_TRUE(pair.writeFar(hex("01 03 04 00")));
    ASSERT_TRUE(vx::test::runUntil([&] { return port.bytesAvailable() == 4; }, 10000));
    EXPECT_EQ(received.count(), 0);
    ASSERT_TRUE(pair.writeFar(hex("0A 02 0B 9A 96")));
    ASSERT_TRUE(vx::test::runUntil([&] { return received.count() == 1; }, 10000));
    // Bytes beyond the threshold: still the one event, which would come with them.
    ASSERT_TRUE(pair.writeFar(hex("FF FF")));
    ASSERT_TRUE(vx::test::runUntil([&] { return port.bytesAvailable() == 11; }, 10000));
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(port.readAll(), hex("01 03 04 00 0A 02 0B 9A 96 FF FF"));
    EXPECT_EQ(port.bytesAvailable(), 0);
    // Read out, it is armed for the next reply.
    ASSERT_TRUE(pair.writeFar(hex("01 03 04 00 0A 02 0B 9A 96")));
    EXPECT_TRUE(vx::test::runUntil([&] { return received.count() == 2; }, 10000));
}

TEST_F(OnPty, ClearInputDropsWhatArrived)
{
    ASSERT_TRUE(pair.writeFar(hex("01 02 03")));
    ASSERT_TRUE(vx::test::runUntil([&] { return port.bytesAvailable() == 3; }, 10000));
    port.clearInput();
    EXPECT_EQ(port.bytesAvailable(), 0);
    QTest::qWait(50);
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_TRUE(port.readAll().isEmpty());
}

TEST_F(OnPty, TransmitWithRtsControl)
{
    QStringList order;
    QObject::connect(&port, &vx::SerialPort::rtsChanged, [&](bool on) {
        order << (on ? QStringLiteral("rts 1") : QStringLiteral("rts 0"));
    });
    QObject::connect(&port, &vx::SerialPort::transmitted, [&] { order << QStringLiteral("done"); });
    const QByteArray frame = hex("05 03 75 31 00 2F 4E 51");
    ASSERT_TRUE(port.transmit(frame, true));
    // RTS is up at once and stays up until the output has gone.
    EXPECT_EQ(order, QStringList({QStringLiteral("rts 1")}));
    EXPECT_TRUE(port.rts());
    ASSERT_TRUE(vx::test::runUntil([&] { return order.size() >= 3; }, 10000));
    EXPECT_EQ(order, QStringList({QStringLiteral("rts 1"), QStringLiteral("rts 0"), QStringLiteral("done")}));
    EXPECT_FALSE(port.rts());
    // The frame, then the single zero byte, and nothing more.
    EXPECT_EQ(pair.readFar(frame.size() + 1, 10000), frame + QByteArray(1, '\0'));
    EXPECT_EQ(pair.readFar(1, 50), QByteArray());
}

TEST_F(OnPty, TransmitWithoutRtsControlSendsTheFrameOnly)
{
    QSignalSpy rts(&port, &vx::SerialPort::rtsChanged);
    QSignalSpy transmitted(&port, &vx::SerialPort::transmitted);
    const QByteArray frame = hex("01 03 75 31 00 02 8F C8");
    ASSERT_TRUE(port.transmit(frame, false));
    ASSERT_TRUE(transmitted.wait(10000));
    EXPECT_EQ(rts.count(), 0);
    EXPECT_EQ(pair.readFar(frame.size(), 10000), frame);
    EXPECT_EQ(pair.readFar(1, 50), QByteArray()) << "no zero byte without RTS control";
}

TEST_F(OnPty, SettingsReachTheLine)
{
    termios t {};
    if (!nearTermios(&t))
        GTEST_SKIP() << "the open end cannot be inspected here";
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B38400));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CSTOPB);

    // A pty takes speed and stop bits (not parity or data bits, which it has no use for).
    ASSERT_TRUE(port.setSettings(QStringLiteral("9600,N,8,2")));
    ASSERT_TRUE(nearTermios(&t));
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B9600));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_EQ(port.settingsText(), QStringLiteral("9600,N,8,2"));

    // Refused settings leave the line as it was, and the port open.
    EXPECT_FALSE(port.setSettings(QStringLiteral("19200,E,7,1")));
    EXPECT_EQ(port.error(), vx::kSerialBadSettings);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.settingsText(), QStringLiteral("9600,N,8,2"));
    ASSERT_TRUE(nearTermios(&t));
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B9600));
}

TEST_F(OnPty, AlreadyOpenHereAndReopen)
{
    // A second port object (the setup dialog's test) sees the open port as in use.
    QtSerialPort other;
    ASSERT_TRUE(other.setPortName(pair.nearDevice()));
    EXPECT_FALSE(other.open());
    EXPECT_EQ(other.error(), vx::kSerialPortAlreadyOpen);
    EXPECT_EQ(other.errorText(), QStringLiteral("Port already open"));
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.error(), vx::kSerialPortAlreadyOpen);
    EXPECT_FALSE(port.setPortName(QStringLiteral("COM1")));
    EXPECT_EQ(port.error(), vx::kSerialPortAlreadyOpen);

    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.write(hex("01")));
    EXPECT_EQ(port.error(), vx::kSerialPortNotOpen);
    ASSERT_TRUE(other.open()) << other.error();
    other.close();
    ASSERT_TRUE(port.open());
    ASSERT_TRUE(port.write(hex("42")));
    EXPECT_EQ(pair.readFar(1, 10000), hex("42"));
}

TEST(QtSerialPortErrors, BadDevicesGiveTheirNumbers)
{
    const struct {
        const char* text;
        int error;
    } cases[] = {
        {"COM0", vx::kSerialInvalidPortNumber},
        {"LPT1", vx::kSerialInvalidPortNumber},
        {"", vx::kSerialInvalidPortNumber},
        {"/dev/vx-no-such-port", vx::kSerialInvalidPortNumber},
        {"/dev/null", vx::kSerialInvalidPortNumber}, // a device, but no serial line
        {"/dev/", vx::kSerialInvalidPortNumber},
        {"/dev/pts", vx::kSerialInvalidPortNumber},  // a folder
    };
    for (const auto& c : cases) {
        QtSerialPort port;
        port.setPortName(QString::fromUtf8(c.text));
        EXPECT_FALSE(port.open()) << c.text;
        EXPECT_EQ(port.error(), c.error) << c.text;
        EXPECT_FALSE(port.isOpen()) << c.text;
        EXPECT_FALSE(port.write(hex("00"))) << c.text;
    }
    QtSerialPort port;
    EXPECT_FALSE(port.open()); // no port chosen at all
    EXPECT_EQ(port.error(), vx::kSerialInvalidPortNumber);
}

TEST(QtSerialPortErrors, ANodeOfAUartThatIsNotFittedIsAnInvalidPortNumber)
{
    // /dev/ttyS<n> nodes usually exist for more ports than the machine has; opening one of
    // those answers "no such device", which is the invalid port number the setup dialog
    // shows. A node of the last serial minor stands in for such a port.
    const QString path = QStringLiteral("/dev/shm/vx-test-tty-%1").arg(::getpid());
    const QByteArray local = path.toLocal8Bit();
    ::unlink(local.constData());
    if (::mknod(local.constData(), S_IFCHR | 0600, makedev(4, 255)) != 0)
        GTEST_SKIP() << "no device node can be made here";
    struct Unlink {
        const char* p;
        ~Unlink() { ::unlink(p); }
    } removeNode {local.constData()};
    const int fd = ::open(local.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const int openErrno = errno;
    if (fd >= 0)
        ::close(fd);
    if (fd >= 0 || (openErrno != ENXIO && openErrno != ENODEV))
        GTEST_SKIP() << "this machine has that port";
    QtSerialPort port;
    ASSERT_TRUE(port.setPortName(path));
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.error(), vx::kSerialInvalidPortNumber);
    EXPECT_EQ(port.errorText(), QStringLiteral("Invalid port number"));
}

TEST(QtSerialPortErrors, BadSettingsKeepThePortClosed)
{
    PtyPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error().toStdString();
    QtSerialPort port;
    ASSERT_TRUE(port.setPortName(pair.nearDevice()));
    EXPECT_FALSE(port.setSettings(QStringLiteral("38400,N,8")));
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.error(), vx::kSerialBadSettings);
    ASSERT_TRUE(port.setSettings(QStringLiteral("38400,N,8,1")));
    EXPECT_TRUE(port.open());
}

TEST(QtSerialPortLine, ScanOfTheSimulatorWithRtsControl)
{
    vx::test::SimulatedLine line({QStringLiteral("1:6:2.11"), QStringLiteral("2:12:1.08")});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();
    QtSerialPort port;
    ASSERT_TRUE(port.setPortName(line.pcDevice()));
    ASSERT_TRUE(port.setSettings(QStringLiteral("38400,N,8,1")));
    ASSERT_TRUE(port.open());
    QSignalSpy received(&port, &vx::SerialPort::received);
    // Each request with its trailing zero byte, the way a request goes out with RTS on,
    // and the reply each time.
    for (int round = 0; round < 3; ++round) {
        port.clearInput();
        port.setReceiveThreshold(9);
        ASSERT_TRUE(port.transmit(hex("01 03 75 31 00 02 8F C8"), true));
        ASSERT_TRUE(received.wait(10000)) << "round " << round;
        EXPECT_EQ(port.readAll(), hex("01 03 04 00 0A 02 0B 9A 96"));
        QTest::qWait(50);
    }
    port.clearInput();
    port.setReceiveThreshold(99);
    ASSERT_TRUE(port.transmit(vx::fakeWithCrc(hex("02 03 75 31 00 2F")), true));
    ASSERT_TRUE(received.wait(10000));
    const QByteArray reply = port.readAll();
    ASSERT_EQ(reply.size(), 99);
    EXPECT_EQ(reply.left(7), hex("02 03 5E 00 14 01 08")); // 12 channels, firmware 1.08
    EXPECT_EQ(vx::fakeWithCrc(reply.left(97)), reply);
}

// The line ends underneath an open port (socat goes, as a pulled adapter takes its line
// with it) and the next call on the port is the first to meet it, from inside the call
// itself. Whatever the call, the program stays up, the port closes, says why once, and a
// line that comes back opens again.
TEST(QtSerialPortLoss, EachCallMeetsTheLostLine)
{
    const struct {
        const char* name;
        bool rtsUp; // RTS raised before the line goes
        std::function<bool(QtSerialPort&)> call; // false when the call itself says it failed
        bool reported; // errorOccurred and kSerialIoError expected
    } cases[] = {
        {"clear input", false, [](QtSerialPort& p) { p.clearInput(); return true; }, true},
        {"write", false, [](QtSerialPort& p) { return !p.write(hex("01 03")); }, true},
        {"transmit", false, [](QtSerialPort& p) { return !p.transmit(hex("01 03"), false); }, true},
        {"transmit with RTS control", false, [](QtSerialPort& p) { return !p.transmit(hex("01 03"), true); }, true},
        {"raise RTS", false, [](QtSerialPort& p) { p.setRts(true); return true; }, true},
        {"drop RTS", true, [](QtSerialPort& p) { p.setRts(false); return true; }, true},
        {"settings", false, [](QtSerialPort& p) { return !p.setSettings(QStringLiteral("9600,N,8,2")); }, true},
        {"close", false, [](QtSerialPort& p) { p.close(); return true; }, false},
        {"close with RTS up", true, [](QtSerialPort& p) { p.close(); return true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair pair;
        ASSERT_TRUE(pair.ok()) << pair.error().toStdString();
        QtSerialPort port;
        ASSERT_TRUE(port.setPortName(pair.nearDevice()));
        ASSERT_TRUE(port.open()) << port.error();
        if (c.rtsUp)
            port.setRts(true);
        QSignalSpy errors(&port, &vx::SerialPort::errorOccurred);
        QList<bool> rtsChanges;
        QObject::connect(&port, &vx::SerialPort::rtsChanged, [&](bool on) { rtsChanges << on; });
        pair.end();

        EXPECT_TRUE(c.call(port));
        EXPECT_FALSE(port.isOpen());
        EXPECT_FALSE(port.rts());
        if (!rtsChanges.isEmpty()) {
            EXPECT_FALSE(rtsChanges.last());
        }
        if (c.reported) {
            EXPECT_EQ(port.error(), vx::kSerialIoError);
            ASSERT_EQ(errors.count(), 1);
            EXPECT_EQ(errors.first().first().toInt(), vx::kSerialIoError);
        }
        // Nothing is left behind that a later pass of the event loop could trip over.
        QTest::qWait(20);
        EXPECT_FALSE(port.isOpen());
        EXPECT_LE(errors.count(), 1);

        // A line that is there again opens, and works.
        PtyPair again;
        ASSERT_TRUE(again.ok()) << again.error().toStdString();
        ASSERT_TRUE(port.setPortName(again.nearDevice()));
        ASSERT_TRUE(port.open()) << port.error();
        ASSERT_TRUE(port.write(hex("42")));
        EXPECT_EQ(again.readFar(1, 10000), hex("42"));
    }
}

namespace {

// A port on scripted devices: each opening gets a new one, lost inside the named call (or
// never, for an empty name), or inside its n-th call.
struct OnFakeDevice {
    QString loseIn;
    int loseAt = 0;
    QPointer<vx::FakeSerialDevice> device;
    int made = 0;
    QtSerialPort port {[this](QObject* parent) -> vx::SerialDevice* {
        device = new vx::FakeSerialDevice(parent);
        device->loseIn(std::exchange(loseIn, QString()));
        device->loseAtCall(std::exchange(loseAt, 0));
        ++made;
        return device;
    }};

    OnFakeDevice()
    {
        // Any character device passes the checks made before a device is asked.
        port.setPortName(QStringLiteral("/dev/null"));
    }
};

} // namespace

// The device goes away inside one call that the port makes on it (any of them), and the
// port must never touch it afterwards: it closes, says why once, and opens again.
TEST(QtSerialPortLoss, EachCallOfTheDeviceCanLoseIt)
{
    const struct {
        const char* action;
        const char* lostIn;
        bool rtsUp; // RTS raised before
        std::function<bool(QtSerialPort&)> call; // false when the call itself says it failed
        bool reported; // errorOccurred and kSerialIoError expected
    } cases[] = {
        {"clear input", "clear", false, [](QtSerialPort& p) { p.clearInput(); return true; }, true},
        {"clear input", "read", false, [](QtSerialPort& p) { p.clearInput(); return true; }, true},
        {"write", "write", false, [](QtSerialPort& p) { return !p.write(hex("01 03")); }, true},
        {"write", "flush", false, [](QtSerialPort& p) { return !p.write(hex("01 03")); }, true},
        {"transmit", "write", false, [](QtSerialPort& p) { return !p.transmit(hex("01 03"), false); }, true},
        {"transmit", "flush", false, [](QtSerialPort& p) { return !p.transmit(hex("01 03"), false); }, true},
        {"transmit with RTS control", "rts", false, [](QtSerialPort& p) { return !p.transmit(hex("01 03"), true); }, true},
        {"transmit with RTS control", "write", false, [](QtSerialPort& p) { return !p.transmit(hex("01 03"), true); }, true},
        {"transmit with RTS control", "flush", false, [](QtSerialPort& p) { return !p.transmit(hex("01 03"), true); }, true},
        {"raise RTS", "rts", false, [](QtSerialPort& p) { p.setRts(true); return true; }, true},
        {"drop RTS", "rts", true, [](QtSerialPort& p) { p.setRts(false); return true; }, true},
        {"settings", "baud", false, [](QtSerialPort& p) { return !p.setSettings(QStringLiteral("9600,N,8,2")); }, true},
        {"settings", "data", false, [](QtSerialPort& p) { return !p.setSettings(QStringLiteral("9600,N,8,2")); }, true},
        {"settings", "parity", false, [](QtSerialPort& p) { return !p.setSettings(QStringLiteral("9600,N,8,2")); }, true},
        {"settings", "stop", false, [](QtSerialPort& p) { return !p.setSettings(QStringLiteral("9600,N,8,2")); }, true},
        {"close", "close", false, [](QtSerialPort& p) { p.close(); return true; }, false},
        {"close with RTS up", "rts", true, [](QtSerialPort& p) { p.close(); return true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + ", lost in " + c.lostIn);
        OnFakeDevice f;
        QtSerialPort& port = f.port;
        ASSERT_TRUE(port.open()) << port.error();
        if (c.rtsUp)
            port.setRts(true);
        f.device->loseIn(QString::fromLatin1(c.lostIn));
        QSignalSpy errors(&port, &vx::SerialPort::errorOccurred);
        QList<bool> rtsChanges;
        QObject::connect(&port, &vx::SerialPort::rtsChanged, [&](bool on) { rtsChanges << on; });
        const QString settingsBefore = port.settingsText();

        EXPECT_TRUE(c.call(port));
        ASSERT_TRUE(f.device);
        EXPECT_TRUE(f.device->lost());
        EXPECT_FALSE(f.device->isOpen());
        EXPECT_FALSE(port.isOpen());
        EXPECT_FALSE(port.rts());
        if (!rtsChanges.isEmpty()) {
            EXPECT_FALSE(rtsChanges.last());
        }
        EXPECT_EQ(port.settingsText(), settingsBefore);
        if (c.reported) {
            EXPECT_EQ(port.error(), vx::kSerialIoError);
            ASSERT_EQ(errors.count(), 1);
            EXPECT_EQ(errors.first().first().toInt(), vx::kSerialIoError);
        }
        // The lost device is let go of, once the event loop has run.
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f.device);
        EXPECT_LE(errors.count(), 1);

        // The device is back: Port Open takes a new one and it works.
        ASSERT_TRUE(port.open()) << port.error();
        EXPECT_EQ(f.made, 2);
        ASSERT_TRUE(port.write(hex("42")));
        EXPECT_TRUE(f.device->calls().contains(QStringLiteral("write")));
        port.close();
    }
}

// The device goes away inside each step of Port Open in turn: the open fails as a port that
// cannot be opened, nothing is reported as a failure of an open port, and the next open
// works.
TEST(QtSerialPortLoss, EachStepOfOpenCanLoseTheDevice)
{
    QStringList steps;
    {
        OnFakeDevice f;
        ASSERT_TRUE(f.port.open());
        steps = f.device->calls();
        f.port.close();
    }
    ASSERT_GE(steps.size(), 7) << steps.join(QLatin1Char(' ')).toStdString();
    for (int n = 1; n <= int(steps.size()); ++n) {
        SCOPED_TRACE("lost in " + steps[n - 1].toStdString());
        OnFakeDevice f;
        f.loseAt = n;
        QSignalSpy errors(&f.port, &vx::SerialPort::errorOccurred);
        EXPECT_FALSE(f.port.open());
        EXPECT_FALSE(f.port.isOpen());
        EXPECT_EQ(f.port.error(), vx::kSerialPortUnavailable);
        EXPECT_EQ(errors.count(), 0);
        if (f.device) {
            EXPECT_FALSE(f.device->isOpen());
        }
        ASSERT_TRUE(f.port.open()) << f.port.error();
        EXPECT_TRUE(f.port.isOpen());
        f.port.close();
    }
}

// The wait for the output to leave: RTS comes down, and transmitted() follows, only once the
// device has handed everything over, however long that takes; and the wait does not wake the
// program every millisecond while the line is still carrying the bytes.
TEST(QtSerialPortDrain, TransmittedOnlyOnceTheOutputHasGone)
{
    // 9600 baud, 10 bits a character: the 8-byte frame and its 0x00 take 9.4 ms on the line.
    const struct {
        const char* what;
        bool rtsControl;
        int holdMs;     // how long the device keeps output queued after a write
        int maxQueries; // times the port may ask for queued output; -1: any
    } cases[] = {
        {"RTS control, drained in line time", true, 9, 4},
        {"RTS control, a driver backlog", true, 40, -1},
        {"no RTS control, handed over at once", false, 0, 2},
        {"no RTS control, the device holds it", false, 25, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnFakeDevice f;
        ASSERT_TRUE(f.port.setSettings(QStringLiteral("9600,N,8,1")));
        ASSERT_TRUE(f.port.open()) << f.port.error();
        f.device->holdOutputFor(c.holdMs);
        QList<std::pair<bool, qint64>> rtsChanges;
        QElapsedTimer since;
        QObject::connect(&f.port, &vx::SerialPort::rtsChanged, [&](bool on) { rtsChanges.append({on, since.elapsed()}); });
        QSignalSpy transmitted(&f.port, &vx::SerialPort::transmitted);
        since.start();
        const int queriesBefore = f.device->outputQueries();
        ASSERT_TRUE(f.port.transmit(hex("01 03 75 31 00 02 8F C8"), c.rtsControl));
        ASSERT_TRUE(transmitted.count() == 1 || transmitted.wait(10000));
        const qint64 doneAfter = since.elapsed();
        EXPECT_GE(doneAfter, c.holdMs);
        if (c.rtsControl) {
            ASSERT_EQ(rtsChanges.size(), 2);
            EXPECT_TRUE(rtsChanges[0].first);
            EXPECT_FALSE(rtsChanges[1].first);
            EXPECT_GE(rtsChanges[1].second, c.holdMs);
            EXPECT_FALSE(f.port.rts());
        } else {
            EXPECT_TRUE(rtsChanges.isEmpty());
        }
        if (c.maxQueries >= 0) {
            EXPECT_LE(f.device->outputQueries() - queriesBefore, c.maxQueries);
        }
        QTest::qWait(20);
        EXPECT_EQ(transmitted.count(), 1);
    }
}

// Without RTS control, output that the device has taken at once needs no timer: the next
// pass of the event loop reports it.
TEST(QtSerialPortDrain, WrittenAtOnceIsReportedByTheNextPass)
{
    OnFakeDevice f;
    ASSERT_TRUE(f.port.open()) << f.port.error();
    QSignalSpy transmitted(&f.port, &vx::SerialPort::transmitted);
    ASSERT_TRUE(f.port.transmit(hex("01 03 75 31 00 02 8F C8"), false));
    EXPECT_EQ(transmitted.count(), 0); // never from inside transmit()
    QCoreApplication::processEvents();
    EXPECT_EQ(transmitted.count(), 1);
    // Closed before that pass: nothing is reported for a port that is gone.
    ASSERT_TRUE(f.port.transmit(hex("01 03 75 31 00 02 8F C8"), false));
    f.port.close();
    QCoreApplication::processEvents();
    QTest::qWait(10);
    EXPECT_EQ(transmitted.count(), 1);
}
