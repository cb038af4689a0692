/*
 * Implements the device-independent half of the serial port: error texts, the
 * "baud,parity,data,stop" settings, the mapping from port text to device path, and the input
 * buffer with its receive threshold. Subclasses supply the device through the virtual hooks that
 * setSettings, transmit and clearInput call, and they hand arrived bytes back through appendInput.
 * The receive event is disarmed each time received() fires and re-armed by readAll, clearInput,
 * resetInput and setReceiveThreshold.
 */
#include "platform/serial/SerialPort.h"

#include <QStringList>
#include <QTimer>

namespace vx {

QString serialErrorText(int number)
{
    switch (number) {
    case kSerialNoError: return QString();
    case kSerialInvalidPortNumber: return QStringLiteral("Invalid port number");
    case kSerialPortAlreadyOpen: return QStringLiteral("Port already open");
    case kSerialPortUnavailable: return QStringLiteral("The port cannot be opened");
    case kSerialPortNotOpen: return QStringLiteral("Port is not open");
    case kSerialBadSettings: return QStringLiteral("Invalid port settings");
    case kSerialIoError: return QStringLiteral("Port read or write failed");
    default: return QStringLiteral("Serial port error %1").arg(number);
    }
}

// The fields are checked in order and *out is written only after all four pass; " 38400 , e , 7 ,
// 1.5" gives baud 38400, parity 'E', dataBits 7 and stopBits10 15.
bool SerialSettings::parse(const QString& text, SerialSettings* out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const QString baudText = parts[0].trimmed();
    const qint64 baud = baudText.toLongLong(&ok);
    // Anything a tty could be asked for; rates above a few megabaud are no serial line.
    if (!ok || baud < 50 || baud > 4000000)
        return false;
    const QString parityText = parts[1].trimmed().toUpper();
    // The length check matters because contains() would also accept a run of letters such as "NE".
    if (parityText.size() != 1 || !QStringLiteral("NEOMS").contains(parityText))
        return false;
    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8)
        return false;
    const QString stopText = parts[3].trimmed();
    int stop10 = 0;
    if (stopText == QLatin1String("1"))
        stop10 = 10;
    else if (stopText == QLatin1String("1.5"))
        stop10 = 15;
    else if (stopText == QLatin1String("2"))
        stop10 = 20;
    else
        return false;
    out->baud = qint32(baud);
    out->parity = char(parityText[0].toLatin1());
    out->dataBits = data;
    out->stopBits10 = stop10;
    return true;
}

QString SerialSettings::toString() const
{
    // Integer division turns 10 and 20 into "1" and "2"; 15 needs its own case because it would
    // print as "1".
    const QString stop = stopBits10 == 15 ? QStringLiteral("1.5") : QString::number(stopBits10 / 10);
    return QStringLiteral("%1,%2,%3,%4").arg(baud).arg(QLatin1Char(parity)).arg(dataBits).arg(stop);
}

SerialPort::SerialPort(QObject* parent) : QObject(parent) {}

SerialPort::~SerialPort() = default;

QString SerialPort::devicePathFor(const QString& portText)
{
    if (portText.startsWith(QLatin1String("/dev/")))
        return portText.size() > 5 ? portText : QString();
    // A bare "COM" is refused by the length check; "com3" passes the case-insensitive test and
    // maps to /dev/ttyS2.
    if (portText.size() < 4 || portText.left(3).compare(QLatin1String("COM"), Qt::CaseInsensitive) != 0)
        return QString();
    const QString digits = portText.mid(3);
    for (QChar c : digits) {
        // isDigit() also accepts digits of other scripts, so the code-point test leaves only ASCII
        // 0-9 for toInt().
        if (!c.isDigit() || c.unicode() > 0x7f)
            return QString();
    }
    bool ok = false;
    const int n = digits.toInt(&ok);
    // "COM0" gives n = 0 and is refused; a digit string too long for an int makes toInt() fail.
    if (!ok || n < 1)
        return QString();
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

bool SerialPort::setPortName(const QString& portText)
{
    if (isOpen()) {
        setError(kSerialPortAlreadyOpen);
        return false;
    }
    m_portName = portText;
    m_devicePath = devicePathFor(portText);
    if (m_devicePath.isEmpty()) {
        setError(kSerialInvalidPortNumber);
        return false;
    }
    return true;
}

bool SerialPort::setPortNumber(int number)
{
    // The text is kept as e.g. "COM0" with an empty path, so a later open() fails with
    // kSerialInvalidPortNumber.
    if (number < 1) {
        if (isOpen()) {
            setError(kSerialPortAlreadyOpen);
            return false;
        }
        m_portName = QStringLiteral("COM%1").arg(number);
        m_devicePath.clear();
        setError(kSerialInvalidPortNumber);
        return false;
    }
    return setPortName(QStringLiteral("COM%1").arg(number));
}

bool SerialPort::setSettings(const QString& settings)
{
    SerialSettings parsed;
    if (!SerialSettings::parse(settings, &parsed)) {
        m_settingsValid = false;
        setError(kSerialBadSettings);
        return false;
    }
    if (isOpen() && !applySettings(parsed)) {
        // Part of it may have reached the line; put the line back as it was. A device
        // that went away meanwhile has closed the port and said why.
        if (isOpen())
            applySettings(m_settings);
        if (!isOpen())
            return false;
        setError(kSerialBadSettings);
        return false;
    }
    // m_settings changes only after the device accepted the new values, which is why the restore
    // above can use it as the previous settings.
    m_settings = parsed;
    m_settingsText = settings;
    m_settingsValid = true;
    return true;
}

bool SerialPort::readyToOpen()
{
    if (isOpen()) {
        setError(kSerialPortAlreadyOpen);
        return false;
    }
    if (!portNameValid()) {
        setError(kSerialInvalidPortNumber);
        return false;
    }
    if (!settingsValid()) {
        setError(kSerialBadSettings);
        return false;
    }
    return true;
}

void SerialPort::setReceiveThreshold(int bytes)
{
    // A negative count becomes 0, which turns the event off.
    m_threshold = bytes < 0 ? 0 : bytes;
    m_armed = true;
    // A reply already complete still raises its event, but from the event loop like any
    // other, so the caller finishes its own work first.
    if (m_threshold > 0 && m_input.size() >= m_threshold && !m_checkQueued) {
        // The flag keeps repeated calls from queuing more than one check; with threshold 10 and 12
        // bytes buffered, received() fires once from the event loop.
        m_checkQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_checkQueued = false;
            checkThreshold();
        });
    }
}

QByteArray SerialPort::readAll()
{
    QByteArray out;
    // The swap hands over the buffer and leaves m_input empty.
    out.swap(m_input);
    m_armed = true;
    return out;
}

void SerialPort::clearInput()
{
    discardDeviceInput();
    resetInput();
}

void SerialPort::resetInput()
{
    m_input.clear();
    m_armed = true;
}

bool SerialPort::transmit(const QByteArray& frame, bool rtsControl)
{
    if (!isOpen()) {
        setError(kSerialPortNotOpen);
        return false;
    }
    if (!rtsControl) {
        if (!write(frame))
            return false;
        notifyWhenWritten();
        return true;
    }
    // Each step may find the device gone, which closes the port and says why; nothing more
    // is asked of it then.
    setRts(true);
    // Because of the operand order, the 0x00 byte is still queued after a failed frame write while
    // the port stays open, and ok ends false if either write failed.
    bool ok = isOpen() && write(frame);
    // The converter holds the line until after this byte; it keeps the last data bit of
    // the frame from being clipped by the turn-around.
    ok = isOpen() && write(QByteArray(1, '\0')) && ok;
    if (!ok) {
        if (isOpen())
            setRts(false);
        return false;
    }
    dropRtsWhenDrained();
    return true;
}

void SerialPort::appendInput(const QByteArray& bytes)
{
    // An empty arrival neither grows the buffer nor checks the threshold.
    if (bytes.isEmpty())
        return;
    m_input.append(bytes);
    checkThreshold();
}

void SerialPort::checkThreshold()
{
    // With threshold 5, arrivals of 3 and then 4 bytes fire once at 7 bytes; later bytes fire
    // nothing until the event is re-armed.
    if (m_threshold > 0 && m_armed && m_input.size() >= m_threshold) {
        m_armed = false;
        emit received();
    }
}

} // namespace vx
