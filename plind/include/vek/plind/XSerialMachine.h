#pragma once
// A serial link driven by state bits: the owner sets wishes (open, send, close, back to idle)
// from any thread, a worker thread calls work() over and over and each step reports its
// outcome in further bits. The buffers, the port info and the baud rate are guarded by mutex.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XSerialPort.h"
#include "vek/plind/XStateMachine.h"

#include <QByteArray>
#include <QMutex>
#include <QSerialPortInfo>
#include <QString>

namespace vek {

class XThreadWorker;

struct XSerialMachineState {
    enum SER_STATE : unsigned int {
        SER_0 = 0,
        SER_WANT_0 = 0x2,
        SER_WANT_OPEN = 0x4,
        SER_OPEN = 0x8,
        SER_WANT_CLOSE = 0x10,
        SER_CLOSED = 0x20,
        SER_WANT_SEND = 0x40,
        SER_SEND = 0x80,
        SER_WANT_READ = 0x100,
        SER_READ = 0x200,
        SER_TALK = 0x400,
        SER_INI_TALK = 0x800,
        SER_ERROR = 0x40000000
    };
};

class VEK_PLIND_EXPORT XSerialMachine : public XStateMachine<XSerialMachineState::SER_STATE> {
public:
    XSerialMachine();
    ~XSerialMachine() override;
    XSerialMachine(const XSerialMachine&) = delete;
    XSerialMachine& operator=(const XSerialMachine&) = delete;

    // The port to open: its port name is used.
    void setPortInfo(const QSerialPortInfo& info);
    QSerialPortInfo portInfo();
    // Pseudo-terminals and device links are not enumerated by the system, so a port is also
    // chosen by name; setPortInfo sets it from the info.
    void setPortName(const QString& name);
    QString portName();
    void setBaud(unsigned int baud);
    unsigned int baud();
    void setArraySend(const QByteArray& bytes);
    QByteArray arraySend();
    void clearBytesToSend();
    bool hasBytesToSend();
    void setArReceive(QByteArray& bytes);
    QByteArray arReceive();

    // The port moves to the thread that runs the steps.
    void moveToThread(XThreadWorker& worker);

    int work() override;
    QString realTypeAsString() const override { return QStringLiteral("XSerialMachine"); }

    static QString stateToString(unsigned int bits);

    XAtomic<bool> flagCheckFirstByte{false};

protected:
    bool _openConnection(AtomicBits& bits);
    bool _closeConnection(AtomicBits& bits);
    bool _readMessage();
    bool _sendMessage();

    QMutex mutex;
    XSerialPort serialPort{nullptr};
    QSerialPortInfo serialPortInfo;
    QString serialPortName;
    unsigned int baudRate = 19200;
    QByteArray bytesSend;
    QByteArray bytesReceive;
};

// Logs "(first) => (second)" at STATE level when the words differ.
VEK_PLIND_EXPORT void showPingPongStateInfo(unsigned int first, unsigned int second);

}  // namespace vek
