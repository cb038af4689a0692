// The serial port of the running program, on a tty through QSerialPort.
#pragma once

#include "platform/serial/SerialPort.h"

class QSerialPort;
class QTimer;

namespace vx {

class QtSerialPort : public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(QObject* parent = nullptr);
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
    bool outputDrained() const;
    void finishTransmit();

    QSerialPort* m_port = nullptr;
    QTimer* m_drainTimer = nullptr;
    bool m_rts = false;
    bool m_dropRtsAfterDrain = false;
    qint64 m_drainDeadlineMs = 0;
    QString m_registeredPath;
};

} // namespace vx
