// A serial port for unit tests: every request written to it takes the next scripted reply
// (or asks a responder function), which then arrives from the event loop after its delay,
// in one piece or in chunks. It records what was written and the order of RTS changes.
//
//   vx::FakeSerialPort port;
//   port.setPortName("COM1"); port.open();
//   port.queueReply(vx::FakeReply::registers(1, {0x0102, 0x0304}).after(20));
//   port.queueReply(vx::FakeReply::never());
#pragma once

#include "platform/serial/SerialDevice.h"
#include "platform/serial/SerialPort.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QTimer;

namespace vx {

// Modbus CRC-16 (polynomial 0xA001, start 0xFFFF), for building scripted replies.
quint16 fakeModbusCrc(const QByteArray& bytes);
// The bytes followed by their CRC, low byte first.
QByteArray fakeWithCrc(const QByteArray& body);

class FakeReply {
public:
    // No reply at all.
    static FakeReply never();
    // Bytes exactly as given (no CRC added).
    static FakeReply raw(const QByteArray& bytes);
    // The body followed by its CRC.
    static FakeReply frame(const QByteArray& body);
    // A function-3 reply carrying the registers, high byte first.
    static FakeReply registers(quint8 address, const QList<quint16>& values);
    // A function-3 reply carrying raw data bytes (byte count = size).
    static FakeReply readData(quint8 address, const QByteArray& data);
    // The function-16 acknowledgement of a write of count registers from first.
    static FakeReply writeAck(quint8 address, quint16 first, quint16 count);
    // An exception reply: function | 0x80 and the exception code.
    static FakeReply exception(quint8 address, quint8 function, quint8 code);

    // Modifiers, applied to the bytes built so far.
    FakeReply& after(int delayMs);                          // first byte after this delay
    FakeReply& inChunks(const QList<int>& sizes, int gapMs = 5); // the rest after the listed sizes
    FakeReply& withFlippedCrc();                            // last byte inverted
    FakeReply& fromAddress(quint8 address);                 // address replaced, CRC made valid again
    FakeReply& truncated(int length);                       // only the first length bytes

    bool isNever() const { return m_never; }
    QByteArray bytes() const { return m_bytes; }
    int delayMs() const { return m_delayMs; }
    QList<int> chunkSizes() const { return m_chunks; }
    int chunkGapMs() const { return m_gapMs; }

private:
    bool m_never = false;
    QByteArray m_bytes;
    int m_delayMs = 0;
    QList<int> m_chunks;
    int m_gapMs = 5;
};

class FakeSerialPort : public SerialPort {
    Q_OBJECT
public:
    explicit FakeSerialPort(QObject* parent = nullptr);
    ~FakeSerialPort() override;

    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray& bytes) override;
    void setRts(bool on) override;
    bool rts() const override { return m_rts; }

    // Script. Each write that is not the lone 0x00 after a request takes the next queued
    // reply; with the queue empty the responder (if any) is asked; otherwise no reply.
    void queueReply(const FakeReply& reply);
    using Responder = std::function<std::optional<FakeReply>(const QByteArray& request)>;
    void setResponder(Responder responder);
    int queuedReplies() const { return int(m_script.size()); }
    // Replies scheduled but not yet fully delivered.
    int repliesInFlight() const { return m_inFlight; }

    // Bytes arriving without a request (noise, a late reply), delivered from the event loop.
    void injectInput(const QByteArray& bytes, int delayMs = 0);

    // Makes the next open() fail with this error number (0: open normally again).
    void failNextOpen(int errorNumber) { m_failOpen = errorNumber; }

    // What was written, one entry per write() call (the 0x00 after a request included).
    QList<QByteArray> writes() const { return m_writes; }
    // The requests only (writes without the lone 0x00 bytes).
    QList<QByteArray> requests() const;
    QByteArray writtenBytes() const;
    // Line events in order: "open", "close", "rts 1", "rts 0", "write <hex bytes>",
    // "settings <text>", "clear".
    QStringList events() const { return m_events; }
    void clearRecord();

    int openCount() const { return m_openCount; }

signals:
    // A piece of input has just reached the input buffer (a reply, a chunk of one, injected
    // bytes), after any receive event it raised. However late the event loop runs the
    // pieces, a test sees each of them and the state it left.
    void delivered(const QByteArray& bytes);

protected:
    void discardDeviceInput() override;
    void dropRtsWhenDrained() override;
    void notifyWhenWritten() override;
    bool applySettings(const SerialSettings& s) override;

private:
    void schedule(const FakeReply& reply);
    void deliver(const QByteArray& bytes, quint64 generation, bool lastPart);

    bool m_open = false;
    bool m_rts = false;
    int m_failOpen = 0;
    int m_openCount = 0;
    int m_inFlight = 0;
    quint64 m_generation = 0; // bumped by close(): replies of an earlier opening are lost
    QList<FakeReply> m_script;
    Responder m_responder;
    QList<QByteArray> m_writes;
    QStringList m_events;
};

// A device under QtSerialPort, for tests of how the port copes with a device that goes away
// (an adapter pulled out): armed, one call reports the loss from inside itself, as QSerialPort
// does on a tty that has hung up (a resource error), and fails; so does every call after it
// until the device is closed. Calls on a closed device fail with the not-open error, as
// QSerialPort's do. Nothing reaches a line: writes vanish, nothing is ever received.
//
//   QtSerialPort port([](QObject* parent) {
//       auto* device = new vx::FakeSerialDevice(parent);
//       device->loseIn(QStringLiteral("clear"));
//       return device;
//   });
class FakeSerialDevice : public SerialDevice {
    Q_OBJECT
public:
    explicit FakeSerialDevice(QObject* parent = nullptr);

    // The device is lost inside the first call of this name: "open", "close", "baud",
    // "data", "parity", "stop", "flow", "rts", "clear", "read", "write" or "flush".
    void loseIn(const QString& call) { m_loseIn = call; }
    // The device is lost inside its n-th named call (1 for the first, counted from creation).
    void loseAtCall(int n) { m_loseAt = n; }
    bool lost() const { return m_lost; }
    // The named calls made, in order.
    QStringList calls() const { return m_calls; }
    // Output stays queued in the device (bytesToWrite() > 0) for this long after each write,
    // as on a slow line; 0 (the default) hands everything over at once.
    void holdOutputFor(int ms) { m_holdMs = ms; }
    // How often the port has asked whether output is still queued.
    int outputQueries() const { return m_outputQueries; }

    bool open(const QString& path) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QSerialPort::SerialPortError error() const override { return m_error; }
    void clearError() override { m_error = QSerialPort::NoError; }
    bool setBaudRate(qint32) override { return enter("baud"); }
    bool setDataBits(QSerialPort::DataBits) override { return enter("data"); }
    bool setParity(QSerialPort::Parity) override { return enter("parity"); }
    bool setStopBits(QSerialPort::StopBits) override { return enter("stop"); }
    bool setFlowControl(QSerialPort::FlowControl) override { return enter("flow"); }
    bool setRequestToSend(bool) override { return enter("rts"); }
    bool clear(QSerialPort::Directions) override { return enter("clear"); }
    QByteArray readAll() override;
    qint64 write(const QByteArray& bytes) override;
    bool flush() override { return enter("flush"); }
    qint64 bytesToWrite() const override;
    int handle() const override { return -1; }

private:
    // Records the call and decides it: false (with the error raised from inside) when the
    // device is closed or lost.
    bool enter(const char* call);
    void raise(QSerialPort::SerialPortError e);

    bool m_open = false;
    bool m_lost = false;
    QSerialPort::SerialPortError m_error = QSerialPort::NoError;
    QString m_loseIn;
    int m_loseAt = 0;
    QStringList m_calls;
    int m_holdMs = 0;
    QElapsedTimer m_sinceWrite;
    mutable int m_outputQueries = 0;
};

} // namespace vx
