#pragma once
// A toolkit serial port with listener lists, fixed 8N1 settings without flow control and
// blocking read and send helpers.
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT XSerialPort : public QSerialPort {
public:
    explicit XSerialPort(QObject* parent);
    ~XSerialPort() override;

    // 8 data bits, no parity, one stop bit, no flow control; read and write.
    bool openSerial(const QString& portName, unsigned int baud);
    // One burst: waits msFirst for the first byte, then msNext for each further one. fnCancel
    // (may be empty) is called after each byte and may set the flag to stop.
    QByteArray readAllTheBytes(unsigned int msFirst, unsigned int msNext,
                               std::function<void(XAtomic<bool>&)> fnCancel);
    void sendQByteArray(const QByteArray& bytes, bool flagWait);
    // Latin-1 bytes of the text; always waits for the write.
    void sendStringAsAscii(const QString& text, bool flagWait);

    XEventListener<std::function<void()>> listenerReadyRead;
    XEventListener<std::function<void(QSerialPort::SerialPortError)>> listenerError;

    static XAtomic<bool> atomicFlagDebug;

private:
    void writeAndWait(const QByteArray& bytes, bool flagWait);
};

}  // namespace vek
