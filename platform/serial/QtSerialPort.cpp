#include "platform/serial/QtSerialPort.h"

#include "platform/serial/SerialDevice.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSerialPort>
#include <QSet>
#include <QTimer>

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#if __has_include(<linux/serial.h>)
#include <linux/serial.h>
#endif

namespace vx {

namespace {

// Devices opened by any port object of this program. The kernel's exclusive mode does not
// stop a second open from the same process, so "already open" is also kept here.
QSet<QString>& openDevices()
{
    static QSet<QString> devices;
    return devices;
}

QString deviceKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

QSerialPort::Parity toQtParity(char p)
{
    switch (p) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits toQtStopBits(int stop10)
{
    if (stop10 == 15)
        return QSerialPort::OneAndHalfStop;
    return stop10 == 20 ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

// Whether the node answers an open with "no such device": a ttyS node of a UART that the
// machine does not have (the usual case for COM ports beyond the ones fitted). The serial
// layer reports that only as an unknown error, so ask the node once more ourselves; it
// cannot be opened, so nothing on a line is touched.
bool namesNoDevice(const QString& path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == ENXIO || errno == ENODEV;
}

int bitsPerCharacter(const SerialSettings& s)
{
    return 1 + s.dataBits + (s.parity == 'N' ? 0 : 1) + (s.stopBits10 + 9) / 10;
}

// The program's device: QSerialPort as it stands.
class QSerialPortDevice final : public SerialDevice {
public:
    explicit QSerialPortDevice(QObject* parent) : SerialDevice(parent)
    {
        connect(&m_port, &QSerialPort::readyRead, this, &SerialDevice::readyRead);
        connect(&m_port, &QSerialPort::errorOccurred, this, &SerialDevice::errorOccurred);
    }

    bool open(const QString& path) override
    {
        m_port.setPortName(path);
        return m_port.open(QIODevice::ReadWrite);
    }
    void close() override { m_port.close(); }
    bool isOpen() const override { return m_port.isOpen(); }
    QSerialPort::SerialPortError error() const override { return m_port.error(); }
    void clearError() override { m_port.clearError(); }
    bool setBaudRate(qint32 baud) override { return m_port.setBaudRate(baud); }
    bool setDataBits(QSerialPort::DataBits bits) override { return m_port.setDataBits(bits); }
    bool setParity(QSerialPort::Parity parity) override { return m_port.setParity(parity); }
    bool setStopBits(QSerialPort::StopBits bits) override { return m_port.setStopBits(bits); }
    bool setFlowControl(QSerialPort::FlowControl flow) override { return m_port.setFlowControl(flow); }
    bool setRequestToSend(bool on) override { return m_port.setRequestToSend(on); }
    bool clear(QSerialPort::Directions directions) override { return m_port.clear(directions); }
    QByteArray readAll() override { return m_port.readAll(); }
    qint64 write(const QByteArray& bytes) override { return m_port.write(bytes); }
    bool flush() override { return m_port.flush(); }
    qint64 bytesToWrite() const override { return m_port.bytesToWrite(); }
    int handle() const override { return int(m_port.handle()); }

private:
    QSerialPort m_port;
};

} // namespace

QtSerialPort::QtSerialPort(QObject* parent)
    : QtSerialPort([](QObject* owner) -> SerialDevice* { return new QSerialPortDevice(owner); }, parent)
{
}

QtSerialPort::QtSerialPort(DeviceFactory makeDevice, QObject* parent)
    : SerialPort(parent), m_makeDevice(std::move(makeDevice))
{
    m_drainTimer = new QTimer(this);
    m_drainTimer->setInterval(1);
    m_drainTimer->setTimerType(Qt::PreciseTimer);
    connect(m_drainTimer, &QTimer::timeout, this, &QtSerialPort::pollDrain);
}

QtSerialPort::~QtSerialPort()
{
    close();
}

bool QtSerialPort::isOpen() const
{
    return m_port && m_port->isOpen();
}

bool QtSerialPort::open()
{
    if (!readyToOpen())
        return false;
    const QString path = devicePath();
    struct stat st {};
    if (::stat(path.toLocal8Bit().constData(), &st) != 0 || !S_ISCHR(st.st_mode)) {
        setError(kSerialInvalidPortNumber);
        return false;
    }
    const QString key = deviceKey(path);
    if (openDevices().contains(key)) {
        setError(kSerialPortAlreadyOpen);
        return false;
    }

    releaseDevice(false); // one closed underneath by someone else
    SerialDevice* device = m_makeDevice(this);
    if (!device->open(path)) {
        const QSerialPort::SerialPortError qtError = device->error();
        delete device;
        if (qtError == QSerialPort::DeviceNotFoundError)
            setError(kSerialInvalidPortNumber);
        else if (qtError == QSerialPort::PermissionError
                 && ::access(path.toLocal8Bit().constData(), R_OK | W_OK) == 0)
            setError(kSerialPortAlreadyOpen); // busy: locked or held exclusively elsewhere
        else if (qtError == QSerialPort::PermissionError)
            setError(kSerialPortUnavailable);
        else if (qtError == QSerialPort::UnsupportedOperationError)
            setError(kSerialInvalidPortNumber); // a character device, but no serial line
        else if (qtError == QSerialPort::UnknownError && namesNoDevice(path))
            setError(kSerialInvalidPortNumber);
        else
            setError(kSerialPortUnavailable);
        return false;
    }
    // The device may go away inside any step from here on (an adapter pulled out while it
    // opens): the error handler then lets go of it, and the steps after that are skipped.
    m_port = device;
    m_registeredPath = key;
    openDevices().insert(key);
    connect(device, &SerialDevice::readyRead, this, &QtSerialPort::onReadyRead);
    connect(device, &SerialDevice::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { onDeviceError(int(e)); });
    m_opening = true;
    const bool settingsApplied = applySettings(settings());
    if (settingsApplied && m_port)
        m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (settingsApplied && m_port)
        m_port->clear(QSerialPort::AllDirections);
    // The line starts in the state last asked for (down unless raised before opening).
    if (settingsApplied && m_port)
        m_port->setRequestToSend(m_rts);
    m_opening = false;
    if (!m_port) {
        setError(kSerialPortUnavailable);
        return false;
    }
    if (!settingsApplied) {
        releaseDevice(false);
        setError(kSerialBadSettings);
        return false;
    }
    m_port->clearError();
    resetInput();
    clearError();
    return true;
}

void QtSerialPort::close()
{
    m_drainTimer->stop();
    m_dropRtsAfterDrain = false;
    m_batchBytes = 0;
    const bool dropRts = isOpen() && m_rts;
    m_rts = false;
    releaseDevice(dropRts);
    resetInput();
    if (dropRts)
        emit rtsChanged(false);
}

void QtSerialPort::releaseDevice(bool dropRts)
{
    // Out of use before anything more is asked of it: a device that has gone away fails
    // these calls too, and what it reports then must find the port closed already rather
    // than close it again underneath this one.
    SerialDevice* device = std::exchange(m_port, nullptr);
    if (!m_registeredPath.isEmpty()) {
        openDevices().remove(m_registeredPath);
        m_registeredPath.clear();
    }
    if (!device)
        return;
    device->disconnect(this);
    if (device->isOpen()) {
        if (dropRts)
            device->setRequestToSend(false);
        device->close();
    }
    // The call that met the loss may still be inside the device.
    device->deleteLater();
}

bool QtSerialPort::write(const QByteArray& bytes)
{
    if (!isOpen()) {
        setError(kSerialPortNotOpen);
        return false;
    }
    // Each call on the device may find it gone; the error handler has then closed the
    // port and said so, and the device is not asked anything more.
    const qint64 written = m_port->write(bytes);
    if (!m_port)
        return false;
    if (written != bytes.size()) {
        setError(kSerialIoError);
        return false;
    }
    if (m_batchBytes == 0)
        m_batchStart.start();
    m_batchBytes += written;
    // Hand it to the driver now rather than at the next pass of the event loop.
    m_port->flush();
    return m_port != nullptr;
}

void QtSerialPort::setRts(bool on)
{
    if (isOpen()) {
        const bool set = m_port->setRequestToSend(on);
        if (!m_port)
            return; // the device went away: closing has put RTS down and said so if it was up
        // A pseudo terminal has no modem lines; the request is ignored there.
        if (!set)
            m_port->clearError();
    }
    const bool changed = on != m_rts;
    m_rts = on;
    if (changed)
        emit rtsChanged(on);
}

void QtSerialPort::discardDeviceInput()
{
    if (!isOpen())
        return;
    m_port->clear(QSerialPort::Input);
    // Bytes the notifier has not handed over yet are input too (unless the device has gone
    // away inside the clear).
    if (m_port)
        m_port->readAll();
}

void QtSerialPort::dropRtsWhenDrained()
{
    m_dropRtsAfterDrain = true;
    const SerialSettings s = settings();
    const qint64 bitsPerMs1000 = qint64(bitsPerCharacter(s)) * 1000;
    const qint64 baud = qMax<qint64>(s.baud, 1);
    const qint64 pending = (m_port ? m_port->bytesToWrite() : 0) + 4096; // generous driver backlog
    m_drainDeadlineMs = QDateTime::currentMSecsSinceEpoch() + pending * bitsPerMs1000 / baud + 500;
    // The bytes just written cannot have left the line before they had time to: the first
    // look is then, not before (rounded down, so never after the line went quiet), and
    // only a line that is still busy by then is watched each millisecond.
    const qint64 lineMs = m_batchBytes * bitsPerMs1000 / baud;
    const qint64 waitMs = m_batchStart.isValid() ? lineMs - m_batchStart.elapsed() : 0;
    m_batchBytes = 0;
    startDrainWait(int(qBound(qint64(1), waitMs, qint64(1000))));
}

void QtSerialPort::notifyWhenWritten()
{
    // Without RTS to bring down nothing waits for the line itself, only for the device to
    // have taken the bytes, which it mostly has by now: the next pass of the event loop
    // says so.
    m_dropRtsAfterDrain = false;
    m_batchBytes = 0;
    m_drainDeadlineMs = QDateTime::currentMSecsSinceEpoch() + 5000;
    startDrainWait(0);
}

void QtSerialPort::startDrainWait(int firstLookMs)
{
    m_drainTimer->setInterval(firstLookMs);
    m_drainTimer->start();
}

bool QtSerialPort::applySettings(const SerialSettings& s)
{
    if (!isOpen())
        return true;
    // Each setting is tried even when one before it is refused, but none once the device
    // has gone away.
    bool ok = m_port->setBaudRate(s.baud);
    if (m_port)
        ok = m_port->setDataBits(QSerialPort::DataBits(s.dataBits)) && ok;
    if (m_port)
        ok = m_port->setParity(toQtParity(s.parity)) && ok;
    if (m_port)
        ok = m_port->setStopBits(toQtStopBits(s.stopBits10)) && ok;
    if (!m_port)
        return false;
    if (!ok)
        m_port->clearError();
    return ok;
}

void QtSerialPort::onReadyRead()
{
    if (m_port)
        appendInput(m_port->readAll());
}

void QtSerialPort::onDeviceError(int qtError)
{
    switch (QSerialPort::SerialPortError(qtError)) {
    case QSerialPort::ResourceError:
        // The device went away (adapter unplugged, other end of a pty closed). Inside open()
        // it is only let go of: open() fails as for a port that cannot be opened, and the RTS
        // state asked for stays for the next open.
        if (m_opening) {
            releaseDevice(false);
            break;
        }
        close();
        setError(kSerialIoError);
        emit errorOccurred(kSerialIoError);
        break;
    case QSerialPort::WriteError:
    case QSerialPort::ReadError:
        setError(kSerialIoError);
        if (m_port)
            m_port->clearError();
        emit errorOccurred(kSerialIoError);
        break;
    default:
        break;
    }
}

bool QtSerialPort::outputDrained() const
{
    if (!m_port || !m_port->isOpen())
        return true;
    if (m_port->bytesToWrite() > 0)
        return false;
    const int fd = m_port->handle();
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0)
        return false;
#if defined(TIOCSERGETLSR) && defined(TIOCSER_TEMT)
    // The driver's queue can be empty while the UART still shifts out its last bytes.
    unsigned int lsr = 0;
    if (::ioctl(fd, TIOCSERGETLSR, &lsr) == 0 && !(lsr & TIOCSER_TEMT))
        return false;
#endif
    return true;
}

void QtSerialPort::pollDrain()
{
    if (!isOpen()) {
        m_drainTimer->stop();
        m_dropRtsAfterDrain = false;
        return;
    }
    if (m_port->bytesToWrite() > 0) {
        m_port->flush();
        if (!m_port)
            return; // the device went away; closing has stopped this timer
    }
    const bool done = m_dropRtsAfterDrain ? outputDrained() : m_port->bytesToWrite() == 0;
    if (!done && QDateTime::currentMSecsSinceEpoch() < m_drainDeadlineMs) {
        if (m_drainTimer->interval() != 1)
            m_drainTimer->setInterval(1);
        return;
    }
    finishTransmit();
}

void QtSerialPort::finishTransmit()
{
    m_drainTimer->stop();
    if (m_dropRtsAfterDrain) {
        m_dropRtsAfterDrain = false;
        setRts(false);
    }
    emit transmitted();
}

} // namespace vx
