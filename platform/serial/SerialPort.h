// The serial control the recorder link talks through: a port chosen by its text, a
// "baud,parity,data,stop" settings string, an input buffer with a receive threshold that
// raises one receive event when the expected number of bytes has arrived, and RTS control
// around a request for half-duplex line converters.
//
// The interface is abstract so the link can run against a scripted port in unit tests
// (FakeSerialPort.h) and against a real tty (QtSerialPort.h) in the program.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace vx {

// Error numbers the serial layer reports (error()). The port-setup dialog shows the text of
// the first two; everything else is only for the log and the tests.
enum SerialErrorNumber : int {
    kSerialNoError = 0,
    kSerialInvalidPortNumber = 8002, // the port text names no usable device
    kSerialPortAlreadyOpen = 8005,   // the device is open already, here or in another program
    kSerialPortUnavailable = 8010,   // the device exists but cannot be opened (access, hardware)
    kSerialPortNotOpen = 8012,       // an operation that needs an open port
    kSerialBadSettings = 8015,       // the settings string cannot be applied
    kSerialIoError = 8020,           // reading or writing failed, or the device went away
};

// The description shown for an error number; empty for kSerialNoError.
QString serialErrorText(int number);

// Line settings parsed from "baud,parity,data,stop", e.g. "38400,N,8,1".
struct SerialSettings {
    qint32 baud = 9600;
    char parity = 'N';  // 'N', 'E', 'O', 'M' or 'S'
    int dataBits = 8;   // 5..8
    int stopBits10 = 10; // stop bits times ten: 10, 15 or 20

    // Accepts spaces around the fields and a lower-case parity letter. False (and *out
    // untouched) for anything that cannot be put on a line.
    static bool parse(const QString& text, SerialSettings* out);
    QString toString() const;
    bool operator==(const SerialSettings&) const = default;
};

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    // "COMn" (n >= 1, letters in any case) names /dev/ttyS<n-1>; a text starting with "/dev/"
    // is used as it stands. Empty for anything else.
    static QString devicePathFor(const QString& portText);

    // Chooses the port; refused with kSerialPortAlreadyOpen while open, and with
    // kSerialInvalidPortNumber when the text names no device (the text is still kept, so
    // a later open() fails with the same number).
    bool setPortName(const QString& portText);
    // The same for a port number: n gives "COMn"; 0 and negative numbers are invalid.
    bool setPortNumber(int number);
    QString portName() const { return m_portName; }
    QString devicePath() const { return m_devicePath; }

    // Takes effect at once when open. Refused with kSerialBadSettings (previous settings
    // kept, and open() fails until valid settings are given).
    bool setSettings(const QString& settings);
    QString settingsText() const { return m_settingsText; }
    SerialSettings settings() const { return m_settings; }

    // Opens the chosen port with the settings; true when open afterwards. On failure the
    // error number tells why (see SerialErrorNumber) and the port stays closed.
    virtual bool open() = 0;
    // Closes the port, drops RTS and empties the input buffer. Harmless when closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Number of buffered bytes at which received() is emitted once; 0 means no event.
    // Setting it re-arms the event (it fires at once, from the event loop, if that many
    // bytes are already buffered).
    void setReceiveThreshold(int bytes);
    int receiveThreshold() const { return m_threshold; }

    // Input buffer: count, take everything, discard everything (also what the device has
    // received but not yet delivered).
    int bytesAvailable() const { return int(m_input.size()); }
    QByteArray readAll();
    void clearInput();

    // Queues bytes for output. False with kSerialPortNotOpen when closed.
    virtual bool write(const QByteArray& bytes) = 0;

    // The RTS line. Raising it while closed is remembered and applied at open.
    virtual void setRts(bool on) = 0;
    virtual bool rts() const = 0;

    // Sends one request. With rtsControl: RTS up, the frame, one 0x00 byte, and RTS down
    // only once all of it has left the line (dropping it earlier would cut the end of the
    // frame off on a half-duplex converter); transmitted() follows the drop. Without: the
    // frame only, and transmitted() once it is written. Returns false when nothing could
    // be written (port closed).
    bool transmit(const QByteArray& frame, bool rtsControl);

    int error() const { return m_error; }
    QString errorText() const { return serialErrorText(m_error); }
    void clearError() { m_error = kSerialNoError; }

signals:
    // The input buffer has reached the receive threshold. Emitted once per arming; read
    // or clear the input (or set the threshold again) to arm it again.
    void received();
    // The request of the last transmit() has left the line and RTS is back down.
    void transmitted();
    // A failure while open (device removed, write error). The port may have closed.
    void errorOccurred(int number);
    // The RTS line was raised or dropped (for logs and tests; a pty has no real line).
    void rtsChanged(bool on);

protected:
    // Hands bytes that arrived to the input buffer and raises the receive event when due.
    void appendInput(const QByteArray& bytes);
    // Drops whatever the device holds that has not reached the input buffer yet.
    virtual void discardDeviceInput() {}
    // Called by transmit() with RTS up after the frame and the 0x00 byte are queued: drop
    // RTS when the output has drained, then emit transmitted().
    virtual void dropRtsWhenDrained() = 0;
    // Called by transmit() without RTS control: emit transmitted() when written.
    virtual void notifyWhenWritten() = 0;

    void setError(int number) { m_error = number; }
    // The checks every open() makes before it touches a device: open already, no device
    // named, settings that cannot be applied. Sets the error and returns false when one fails.
    bool readyToOpen();
    // Called by open()/close() to keep the settings valid flag in view.
    bool settingsValid() const { return m_settingsValid; }
    bool portNameValid() const { return !m_devicePath.isEmpty(); }
    // Hook for the settings of an open port.
    virtual bool applySettings(const SerialSettings&) { return true; }
    // Clears the input buffer without touching the device (for close()).
    void resetInput();

private:
    void checkThreshold();

    QString m_portName;
    QString m_devicePath;
    QString m_settingsText = QStringLiteral("9600,N,8,1");
    SerialSettings m_settings;
    bool m_settingsValid = true;
    int m_threshold = 0;
    bool m_armed = true;
    bool m_checkQueued = false;
    QByteArray m_input;
    int m_error = kSerialNoError;
};

} // namespace vx
