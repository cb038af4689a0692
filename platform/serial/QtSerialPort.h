// The serial port of the running program, on a tty through QSerialPort.
#pragma once

#include "platform/serial/SerialPort.h"

#include <QElapsedTimer>

#include <functional>

class QTimer;

namespace vx {

class SerialDevice;

class QtSerialPort : public SerialPort {
    Q_OBJECT
public:
    // Makes the device for one opening, as a child of the given parent.
    using DeviceFactory = std::function<SerialDevice*(QObject* parent)>;

    explicit QtSerialPort(QObject* parent = nullptr);
    // On devices of the factory in place of QSerialPort (tests of failing devices).
    explicit QtSerialPort(DeviceFactory makeDevice, QObject* parent = nullptr);
    ~QtSerialPort() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    void setRts(bool on) override;
    bool rts() const override { return m_rts; }

protected:
    void discardDeviceInput() override;
    void dropRtsWhenDrained() override;
    void notifyWhenWritten() override;
    bool applySettings(const SerialSettings& s) override;

private:
    void onReadyRead();
    void onDeviceError(int qtError);
    void pollDrain();
    // Looks at the output first after this many milliseconds, then each millisecond.
    void startDrainWait(int firstLookMs);
    bool outputDrained() const;
    void finishTransmit();
    // Closes the device and lets go of it; RTS is put down first when asked.
    void releaseDevice(bool dropRts);

    DeviceFactory m_makeDevice;
    SerialDevice* m_port = nullptr;
    QTimer* m_drainTimer = nullptr;
    bool m_rts = false;
    bool m_dropRtsAfterDrain = false;
    bool m_opening = false; // open() is setting the device up
    qint64 m_drainDeadlineMs = 0;
    // Bytes written since the last wait for the output began, and since when.
    qint64 m_batchBytes = 0;
    QElapsedTimer m_batchStart;
    QString m_registeredPath;
};

} // namespace vx
