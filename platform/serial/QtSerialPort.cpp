#include "platform/serial/QtSerialPort.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSerialPort>
#include <QSet>
#include <QTimer>

#include <cerrno>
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

} // namespace

QtSerialPort::QtSerialPort(QObject* parent) : SerialPort(parent)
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

    delete m_port;
    m_port = new QSerialPort(this);
    m_port->setPortName(path);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError qtError = m_port->error();
        delete m_port;
        m_port = nullptr;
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
    if (!applySettings(settings())) {
        m_port->close();
        delete m_port;
        m_port = nullptr;
        setError(kSerialBadSettings);
        return false;
    }
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_port->clear(QSerialPort::AllDirections);
    connect(m_port, &QSerialPort::readyRead, this, &QtSerialPort::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { onDeviceError(int(e)); });
    m_registeredPath = key;
    openDevices().insert(key);
    // The line starts in the state last asked for (down unless raised before opening).
    m_port->setRequestToSend(m_rts);
    m_port->clearError();
    resetInput();
    clearError();
    return true;
}

void QtSerialPort::close()
{
    m_drainTimer->stop();
    m_dropRtsAfterDrain = false;
    if (m_port) {
        if (m_port->isOpen()) {
            if (m_rts)
                m_port->setRequestToSend(false);
            m_port->close();
            if (m_rts) {
                m_rts = false;
                emit rtsChanged(false);
            }
        }
        m_port->disconnect(this);
        m_port->deleteLater();
        m_port = nullptr;
    }
    m_rts = false;
    if (!m_registeredPath.isEmpty()) {
        openDevices().remove(m_registeredPath);
        m_registeredPath.clear();
    }
    resetInput();
}

bool QtSerialPort::write(const QByteArray& bytes)
{
    if (!isOpen()) {
        setError(kSerialPortNotOpen);
        return false;
    }
    if (m_port->write(bytes) != bytes.size()) {
        setError(kSerialIoError);
        return false;
    }
    // Hand it to the driver now rather than at the next pass of the event loop.
    m_port->flush();
    return true;
}

void QtSerialPort::setRts(bool on)
{
    const bool changed = on != m_rts;
    m_rts = on;
    if (isOpen()) {
        // A pseudo terminal has no modem lines; the request is ignored there.
        if (!m_port->setRequestToSend(on))
            m_port->clearError();
    }
    if (changed)
        emit rtsChanged(on);
}

void QtSerialPort::discardDeviceInput()
{
    if (isOpen()) {
        m_port->clear(QSerialPort::Input);
        // Bytes the notifier has not handed over yet are input too.
        m_port->readAll();
    }
}

void QtSerialPort::dropRtsWhenDrained()
{
    m_dropRtsAfterDrain = true;
    const SerialSettings s = settings();
    const qint64 pending = (m_port ? m_port->bytesToWrite() : 0) + 4096; // generous driver backlog
    const qint64 lineMs = pending * bitsPerCharacter(s) * 1000 / qMax<qint64>(s.baud, 1);
    m_drainDeadlineMs = QDateTime::currentMSecsSinceEpoch() + lineMs + 500;
    if (!m_drainTimer->isActive())
        m_drainTimer->start();
}

void QtSerialPort::notifyWhenWritten()
{
    m_dropRtsAfterDrain = false;
    m_drainDeadlineMs = QDateTime::currentMSecsSinceEpoch() + 5000;
    if (!m_drainTimer->isActive())
        m_drainTimer->start();
}

bool QtSerialPort::applySettings(const SerialSettings& s)
{
    if (!m_port || !m_port->isOpen())
        return true;
    bool ok = m_port->setBaudRate(s.baud);
    ok = m_port->setDataBits(QSerialPort::DataBits(s.dataBits)) && ok;
    ok = m_port->setParity(toQtParity(s.parity)) && ok;
    ok = m_port->setStopBits(toQtStopBits(s.stopBits10)) && ok;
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
        // The device went away (adapter unplugged, other end of a pty closed).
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
    const int fd = int(m_port->handle());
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
    if (m_port->bytesToWrite() > 0)
        m_port->flush();
    if (!outputDrained() && QDateTime::currentMSecsSinceEpoch() < m_drainDeadlineMs)
        return;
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
