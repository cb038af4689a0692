/*
 * Builds scripted Modbus replies and two test doubles that play them back. FakeReply factories
 * assemble a frame body and append its CRC. The modifiers then change the finished bytes, so their
 * order matters: fromAddress recomputes the CRC and so undoes an earlier withFlippedCrc.
 * FakeSerialPort::write records each write and, unless it is the lone 0x00, schedules the next
 * queued reply (or the responder's). schedule splits that reply into timed parts, and deliver
 * passes them on only while the same opening is still open. FakeSerialDevice records named calls
 * and fails them through enter() once it is closed or lost.
 */
#include "platform/serial/FakeSerialPort.h"

#include <QTimer>

namespace vx {

quint16 fakeModbusCrc(const QByteArray& bytes)
{
    // Reflected CRC: each byte is XORed into the low byte, then shifted out bit by bit, with
    // 0xA001 XORed in whenever the dropped bit was 1; empty input returns 0xFFFF.
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray fakeWithCrc(const QByteArray& body)
{
    const quint16 crc = fakeModbusCrc(body);
    QByteArray out = body;
    // Low byte first, so a CRC of 0x1234 appends 0x34 then 0x12.
    out.append(char(crc & 0xFF));
    out.append(char(crc >> 8));
    return out;
}

// --- FakeReply --------------------------------------------------------------------------

FakeReply FakeReply::never()
{
    FakeReply r;
    r.m_never = true;
    return r;
}

FakeReply FakeReply::raw(const QByteArray& bytes)
{
    FakeReply r;
    r.m_bytes = bytes;
    return r;
}

FakeReply FakeReply::frame(const QByteArray& body)
{
    return raw(fakeWithCrc(body));
}

FakeReply FakeReply::registers(quint8 address, const QList<quint16>& values)
{
    QByteArray data;
    for (quint16 v : values) {
        // High byte first: {0x0102, 0x0304} gives data 01 02 03 04 and a byte count of 4.
        data.append(char(v >> 8));
        data.append(char(v & 0xFF));
    }
    return readData(address, data);
}

FakeReply FakeReply::readData(quint8 address, const QByteArray& data)
{
    QByteArray body;
    body.append(char(address));
    body.append(char(3));
    body.append(char(quint8(data.size())));
    body.append(data);
    return frame(body);
}

FakeReply FakeReply::writeAck(quint8 address, quint16 first, quint16 count)
{
    QByteArray body;
    body.append(char(address));
    body.append(char(16));
    body.append(char(first >> 8));
    body.append(char(first & 0xFF));
    body.append(char(count >> 8));
    body.append(char(count & 0xFF));
    return frame(body);
}

FakeReply FakeReply::exception(quint8 address, quint8 function, quint8 code)
{
    QByteArray body;
    body.append(char(address));
    // Sets the top bit of the function code, so function 3 is reported as 0x83.
    body.append(char(function | 0x80));
    body.append(char(code));
    return frame(body);
}

FakeReply& FakeReply::after(int delayMs)
{
    m_delayMs = delayMs < 0 ? 0 : delayMs;
    return *this;
}

FakeReply& FakeReply::inChunks(const QList<int>& sizes, int gapMs)
{
    m_chunks = sizes;
    m_gapMs = gapMs < 0 ? 0 : gapMs;
    return *this;
}

FakeReply& FakeReply::withFlippedCrc()
{
    // Only the last byte (the CRC's high byte) is inverted; an empty reply stays empty.
    if (!m_bytes.isEmpty())
        m_bytes[m_bytes.size() - 1] = char(~quint8(m_bytes.back()));
    return *this;
}

FakeReply& FakeReply::fromAddress(quint8 address)
{
    // At least 3 bytes are taken as a body plus a 2-byte CRC; the address goes into the body and a
    // fresh CRC is appended. Shorter input gets only its first byte replaced, with no CRC.
    if (m_bytes.size() >= 3) {
        QByteArray body = m_bytes.left(m_bytes.size() - 2);
        body[0] = char(address);
        m_bytes = fakeWithCrc(body);
    } else if (!m_bytes.isEmpty()) {
        m_bytes[0] = char(address);
    }
    return *this;
}

FakeReply& FakeReply::truncated(int length)
{
    // A length below 0 or not below the current size leaves the bytes unchanged.
    if (length >= 0 && length < m_bytes.size())
        m_bytes.truncate(length);
    return *this;
}

// --- FakeSerialPort -----------------------------------------------------------------------

FakeSerialPort::FakeSerialPort(QObject* parent) : SerialPort(parent) {}

FakeSerialPort::~FakeSerialPort() = default;

bool FakeSerialPort::open()
{
    if (!readyToOpen())
        return false;
    // The injected failure applies once: it is reset to 0 so the following open() succeeds.
    if (m_failOpen != 0) {
        setError(m_failOpen);
        m_failOpen = 0;
        return false;
    }
    m_open = true;
    ++m_openCount;
    clearError();
    m_events << QStringLiteral("open");
    return true;
}

void FakeSerialPort::close()
{
    if (!m_open)
        return;
    // RTS goes down before the port closes, so the events read "rts 0" then "close" and
    // rtsChanged(false) is emitted.
    if (m_rts)
        setRts(false);
    m_open = false;
    // A new generation makes every timer already scheduled by schedule() or the drain calls do
    // nothing.
    ++m_generation;
    m_inFlight = 0;
    resetInput();
    m_events << QStringLiteral("close");
}

bool FakeSerialPort::write(const QByteArray& bytes)
{
    if (!m_open) {
        setError(kSerialPortNotOpen);
        return false;
    }
    m_writes << bytes;
    m_events << QStringLiteral("write ") + QString::fromLatin1(bytes.toHex(' '));
    // The lone 0x00 is recorded but takes no reply. Otherwise the queue wins over the responder,
    // and a responder returning nullopt means no reply.
    if (bytes.size() == 1 && bytes[0] == '\0')
        return true;
    if (!m_script.isEmpty()) {
        schedule(m_script.takeFirst());
    } else if (m_responder) {
        if (std::optional<FakeReply> reply = m_responder(bytes))
            schedule(*reply);
    }
    return true;
}

void FakeSerialPort::setRts(bool on)
{
    if (on == m_rts)
        return;
    m_rts = on;
    m_events << QStringLiteral("rts %1").arg(on ? 1 : 0);
    emit rtsChanged(on);
}

void FakeSerialPort::queueReply(const FakeReply& reply)
{
    m_script << reply;
}

void FakeSerialPort::setResponder(Responder responder)
{
    m_responder = std::move(responder);
}

void FakeSerialPort::injectInput(const QByteArray& bytes, int delayMs)
{
    schedule(FakeReply::raw(bytes).after(delayMs));
}

QList<QByteArray> FakeSerialPort::requests() const
{
    QList<QByteArray> out;
    for (const QByteArray& w : m_writes) {
        if (!(w.size() == 1 && w[0] == '\0'))
            out << w;
    }
    return out;
}

QByteArray FakeSerialPort::writtenBytes() const
{
    QByteArray out;
    for (const QByteArray& w : m_writes)
        out += w;
    return out;
}

void FakeSerialPort::clearRecord()
{
    m_writes.clear();
    m_events.clear();
}

void FakeSerialPort::discardDeviceInput()
{
    m_events << QStringLiteral("clear");
}

void FakeSerialPort::dropRtsWhenDrained()
{
    // Nothing is on a wire here: the output has drained as soon as it is written.
    setRts(false);
    // transmitted() comes from the event loop rather than during this call, and not at all if the
    // port closed in between.
    QTimer::singleShot(0, this, [this, gen = m_generation] {
        if (gen == m_generation)
            emit transmitted();
    });
}

void FakeSerialPort::notifyWhenWritten()
{
    QTimer::singleShot(0, this, [this, gen = m_generation] {
        if (gen == m_generation)
            emit transmitted();
    });
}

bool FakeSerialPort::applySettings(const SerialSettings& s)
{
    m_events << QStringLiteral("settings ") + s.toString();
    return true;
}

void FakeSerialPort::schedule(const FakeReply& reply)
{
    // Never or empty replies schedule nothing and are not counted in flight.
    if (reply.isNever() || reply.bytes().isEmpty())
        return;
    const QByteArray bytes = reply.bytes();
    QList<QByteArray> parts;
    int pos = 0;
    // Example: 8 bytes with sizes {3, 0, 10} gives parts of 3 and 5 bytes (the 0 is skipped and
    // mid stops at the end). With sizes {3} the leftover 5 bytes become a final part.
    for (int size : reply.chunkSizes()) {
        if (size <= 0 || pos >= bytes.size())
            continue;
        parts << bytes.mid(pos, size);
        pos += size;
    }
    if (pos < bytes.size())
        parts << bytes.mid(pos);

    // Counted once per reply and released when its last part arrives.
    ++m_inFlight;
    // Part i is due at delay + i × gap; after(20) with the default gap of 5 and three parts gives
    // 20, 25 and 30 ms.
    int at = reply.delayMs();
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        QTimer::singleShot(at, this, [this, part = parts[i], gen = m_generation, last] {
            deliver(part, gen, last);
        });
        at += reply.chunkGapMs();
    }
}

void FakeSerialPort::deliver(const QByteArray& bytes, quint64 generation, bool lastPart)
{
    // A reply to a request of an earlier opening is lost with the closed port.
    if (generation != m_generation || !m_open)
        return;
    if (lastPart && m_inFlight > 0)
        --m_inFlight;
    // Input is appended before delivered() is emitted, so a test connected to it sees the buffer
    // already filled.
    appendInput(bytes);
    emit delivered(bytes);
}

// --- FakeSerialDevice ---------------------------------------------------------------------

FakeSerialDevice::FakeSerialDevice(QObject* parent) : SerialDevice(parent) {}

bool FakeSerialDevice::open(const QString&)
{
    m_calls << QStringLiteral("open");
    if (m_open) {
        raise(QSerialPort::OpenError);
        return false;
    }
    // m_calls already holds this open, so loseAtCall(1) hits it. The open fails with a resource
    // error but does not mark the device lost.
    if (m_loseIn == QLatin1String("open") || m_loseAt == int(m_calls.size())) {
        raise(QSerialPort::ResourceError);
        return false;
    }
    m_open = true;
    m_lost = false;
    m_error = QSerialPort::NoError;
    return true;
}

void FakeSerialDevice::close()
{
    // A device that goes away while it closes still ends up closed.
    enter("close");
    m_open = false;
}

QByteArray FakeSerialDevice::readAll()
{
    enter("read");
    return QByteArray();
}

qint64 FakeSerialDevice::write(const QByteArray& bytes)
{
    if (!enter("write"))
        return -1;
    // Starts the window during which bytesToWrite() reports output still queued.
    m_sinceWrite.start();
    return bytes.size();
}

qint64 FakeSerialDevice::bytesToWrite() const
{
    ++m_outputQueries;
    // Reports 1 while inside the hold window after the last write and 0 otherwise, never an actual
    // byte count.
    return m_holdMs > 0 && m_sinceWrite.isValid() && m_sinceWrite.elapsed() < m_holdMs ? 1 : 0;
}

bool FakeSerialDevice::enter(const char* call)
{
    const QString name = QString::fromLatin1(call);
    m_calls << name;
    if (!m_open) {
        raise(QSerialPort::NotOpenError);
        return false;
    }
    // The loss triggers once: the name is cleared, and the call count only grows. After a reopen
    // clears m_lost, calls succeed again.
    if (!m_lost && (m_loseIn == name || m_loseAt == int(m_calls.size()))) {
        m_lost = true;
        m_loseIn.clear();
    }
    if (m_lost) {
        raise(QSerialPort::ResourceError);
        return false;
    }
    return true;
}

void FakeSerialDevice::raise(QSerialPort::SerialPortError e)
{
    // The error is stored before the signal so that handlers calling error() see it.
    m_error = e;
    emit errorOccurred(e);
}

} // namespace vx

