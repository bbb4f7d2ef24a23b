/*
 * Wraps `QSerialPort` with a fixed 8N1 set-up, listeners in place of Qt signals, and blocking
 * calls for reading and writing. `openSerial` has to succeed before bytes can move. The read and
 * send methods then use Qt's `waitFor...` functions, which hold up the calling thread until data
 * moves or a timeout ends.
 */
#include "vek/plind/XSerialPort.h"

#include "vek/FormatHelpers.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

XAtomic<bool> XSerialPort::atomicFlagDebug{false};

XSerialPort::XSerialPort(QObject* parent) : QSerialPort(parent) {
    connect(this, &QSerialPort::readyRead, this, [this] { listenerReadyRead.fire(); });
    connect(this, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { listenerError.fire(error); });
}

XSerialPort::~XSerialPort() = default;

bool XSerialPort::openSerial(const QString& portName, unsigned int baud) {
    // The settings are stored first and `open` applies them to the device, so the port never runs
    // with other parameters.
    setPortName(portName);
    setBaudRate(static_cast<qint32>(baud), QSerialPort::AllDirections);
    setDataBits(QSerialPort::Data8);
    setParity(QSerialPort::NoParity);
    setStopBits(QSerialPort::OneStop);
    setFlowControl(QSerialPort::NoFlowControl);
    if (open(QIODevice::ReadWrite)) {
        if (atomicFlagDebug) logDebugF("XSerialPort::openSerial, $,$ 8N1 OK", portName, baudRate());
        return true;
    }
    logErrorF("XSerialPort::openSerial, cannot open ser port, params $,$ 8N1", portName, baud);
    return false;
}

QByteArray XSerialPort::readAllTheBytes(unsigned int msFirst, unsigned int msNext,
                                        std::function<void(XAtomic<bool>&)> fnCancel) {
    QByteArray result;
    const std::uint64_t start = getMilliseconds();
    XAtomic<bool> cancel{false};
    // `msFirst` limits the wait for the first byte, `msNext` each later pause. With 1000 and 50,
    // the call gives a device one second to start answering and returns once it has been silent
    // for 50 ms. The total time has no limit while bytes keep coming.
    unsigned int msWait = msFirst;
    // Bytes already buffered count as arrived: waitForReadyRead waits only for new ones.
    if (bytesAvailable() > 0 || waitForReadyRead(static_cast<int>(msFirst))) {
        do {
            if (msWait == msFirst) {
                msWait = msNext;
                if (atomicFlagDebug) logDebugF("XSerialPort::readAllTheBytes, byte reading now ...");
            }
            // Reading single bytes lets `fnCancel` run after each one. Setting its flag ends both
            // loops, leaves unread bytes in the port's buffer and still returns what was
            // collected. During a silent wait the callback is not asked.
            while (bytesAvailable() > 0 && !cancel) {
                const QByteArray one = read(1);
                if (one.isEmpty() && atomicFlagDebug)
                    logDebugF(4, "XSerialPort::readAllTheBytes, data.size() == 0");
                result.append(one);
                if (fnCancel) fnCancel(cancel);
            }
        } while (!cancel && waitForReadyRead(static_cast<int>(msWait)));
    }
    if (cancel) logWarningF("XSerialPort::readAllTheBytes, interrupted");
    if (atomicFlagDebug && !result.isEmpty()) {
        logDebugF("XSerialPort::readAllTheBytes, $ within $ ms", result.size(),
                  format1000(static_cast<qint64>(getMilliseconds() - start)));
    }
    return result;
}

void XSerialPort::writeAndWait(const QByteArray& bytes, bool flagWait) {
    const qint64 written = write(bytes);
    if (written == -1) logErrorF("XSerialPort::sendQByteArray, cannot write $ bytes", bytes.size());
    // Without the flag the bytes are only queued and go out later through the event loop. With it
    // the call blocks for up to 30 seconds.
    if (flagWait) {
        waitForBytesWritten(30000);
        if (atomicFlagDebug) logDebugF("XSerialPort::sendQByteArray, $ bytes written", written);
    }
}

void XSerialPort::sendQByteArray(const QByteArray& bytes, bool flagWait) {
    writeAndWait(bytes, flagWait);
}

void XSerialPort::sendStringAsAscii(const QString& text, bool) { writeAndWait(text.toLatin1(), true); }

}  // namespace vek
