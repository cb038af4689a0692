// The device under the tty port: the operations QtSerialPort asks of QSerialPort, one for
// one, so that the port's handling of a device that fails or goes away inside any of them
// can be tried against a scripted device (FakeSerialDevice in FakeSerialPort.h). The
// program's device is QSerialPort itself (QtSerialPort.cpp).
//
// A call may report an error through errorOccurred() before it returns; a handler may then
// close the device, but never deletes it there (deleteLater).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace vx {

class SerialDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the device node for reading and writing.
    virtual bool open(const QString& path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QSerialPort::SerialPortError error() const = 0;
    virtual void clearError() = 0;

    virtual bool setBaudRate(qint32 baud) = 0;
    virtual bool setDataBits(QSerialPort::DataBits bits) = 0;
    virtual bool setParity(QSerialPort::Parity parity) = 0;
    virtual bool setStopBits(QSerialPort::StopBits bits) = 0;
    virtual bool setFlowControl(QSerialPort::FlowControl flow) = 0;
    virtual bool setRequestToSend(bool on) = 0;

    virtual bool clear(QSerialPort::Directions directions) = 0;
    virtual QByteArray readAll() = 0;
    virtual qint64 write(const QByteArray& bytes) = 0;
    virtual bool flush() = 0;
    virtual qint64 bytesToWrite() const = 0;
    // The file descriptor, -1 when there is none.
    virtual int handle() const = 0;

signals:
    void readyRead();
    void errorOccurred(QSerialPort::SerialPortError error);
};

} // namespace vx
