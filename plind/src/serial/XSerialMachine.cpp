/*
 * Drives a serial port as a state machine: flags in bits ask for an action, and each call of
 * work() checks them in a fixed order and opens, closes, reads or sends. Settings and byte buffers
 * are shared with other threads under the mutex and handed over as copies. The port object is not
 * covered by the mutex, so opening, reading, writing and closing belong to the one thread that
 * calls work(). Port name and baud rate are read when opening, so a change takes effect with the
 * next open.
 */
#include "vek/plind/XSerialMachine.h"

#include "vek/VekTime.h"
#include "vek/XThreadWorker.h"
#include "vek/inline/Logger_inline.h"

#include <QMutexLocker>

namespace vek {

using S = XSerialMachineState;

XSerialMachine::XSerialMachine() = default;

XSerialMachine::~XSerialMachine() = default;

void XSerialMachine::setPortInfo(const QSerialPortInfo& info) {
    QMutexLocker lock(&mutex);
    serialPortInfo = info;
    // The name used for opening is overwritten here too. A later setPortName changes only the
    // name, so portInfo can then describe another port.
    serialPortName = info.portName();
}

QSerialPortInfo XSerialMachine::portInfo() {
    QMutexLocker lock(&mutex);
    return serialPortInfo;
}

void XSerialMachine::setPortName(const QString& name) {
    QMutexLocker lock(&mutex);
    serialPortName = name;
}

QString XSerialMachine::portName() {
    QMutexLocker lock(&mutex);
    return serialPortName;
}

void XSerialMachine::setBaud(unsigned int baud) {
    QMutexLocker lock(&mutex);
    baudRate = baud;
}

unsigned int XSerialMachine::baud() {
    QMutexLocker lock(&mutex);
    return baudRate;
}

void XSerialMachine::setArraySend(const QByteArray& bytes) {
    QMutexLocker lock(&mutex);
    bytesSend = bytes;
}

QByteArray XSerialMachine::arraySend() {
    QMutexLocker lock(&mutex);
    return bytesSend;
}

void XSerialMachine::clearBytesToSend() {
    QMutexLocker lock(&mutex);
    bytesSend.clear();
}

bool XSerialMachine::hasBytesToSend() {
    QMutexLocker lock(&mutex);
    return !bytesSend.isEmpty();
}

void XSerialMachine::setArReceive(QByteArray& bytes) {
    QMutexLocker lock(&mutex);
    bytesReceive = bytes;
}

QByteArray XSerialMachine::arReceive() {
    QMutexLocker lock(&mutex);
    return bytesReceive;
}

// A QSerialPort has to be used in the thread it lives in, so this belongs before the worker's
// first call of work().
void XSerialMachine::moveToThread(XThreadWorker& worker) { worker.moveQObject_to_this(&serialPort); }

int XSerialMachine::work() {
    // Comes first, so while the error flag is set no other request is handled. work() does not
    // clear the flag itself.
    if (bits == S::SER_ERROR) {
        xSleep(10);
        return 0;
    }
    if (bits == S::SER_WANT_CLOSE) {
        _closeConnection(bits);
        // _closeConnection has already slept 500 ms, so a close takes about one second in all.
        xSleep(500);
        return 0;
    }
    if (bits == S::SER_WANT_OPEN) {
        if (!_openConnection(bits)) return 0;
        // A successful open goes straight on in the same pass, with reading switched on.
        bits.setFlag(S::SER_WANT_READ, true);
    }
    if (bits == S::SER_WANT_0) {
        _closeConnection(bits);
        // Has to follow _closeConnection, which sets SER_CLOSED itself.
        bits.resetFlags();
        xSleep(10);
        return 0;
    }
    if (bits != S::SER_OPEN) {
        xSleep(10);
        return 0;
    }
    if (bits == S::SER_WANT_READ) {
        if (_readMessage())
            bits += S::SER_READ;
        else
            xSleep(10);
    }
    if (bits == S::SER_WANT_SEND) {
        // Withdrawn before sending, so each request is tried once and a new one made during the
        // send is not lost.
        bits -= S::SER_WANT_SEND;
        if (_sendMessage())
            bits -= S::SER_SEND;
        else
            xSleep(10);
    }
    // Limits an open port to about five passes per second.
    xSleep(200);
    return 0;
}

bool XSerialMachine::_openConnection(AtomicBits& state) {
    QString name;
    {
        // Held only for the copy, since opening the port and logging can take time.
        QMutexLocker lock(&mutex);
        name = serialPortName;
    }
    // An open port is kept as it is: the flags are brought into line, but a changed name or baud
    // rate is not applied.
    if (serialPort.isOpen()) {
        logWarningF("XSerialMachine::_openConnection, serial '$' already open", name);
        state -= S::SER_WANT_OPEN | S::SER_CLOSED;
        state += S::SER_OPEN;
        xSleep(10);
        return true;
    }
    // baud() locks the mutex itself, so it has to be called after the block above has released it.
    const unsigned int rate = baud();
    if (!serialPort.openSerial(name, rate)) {
        state += S::SER_ERROR;
        logErrorF("XSerialMachine::_openConnection, cannot open serial '$' $/8/N/1 ", name, rate);
        if (serialPort.error() == QSerialPort::PermissionError) {
            logErrorF("Serial: Permission error !");
            logWarningF("user in 'dialout' group ?");
            // Only a hint for the user; nothing is run.
            QString user = qEnvironmentVariable("USER");
            if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
            logWarningF("sudo usermod -aG dialout $", user);
        }
        return false;
    }
    if (flagDebug) {
        logTestF("XSerialMachine::_openConnection, serial successfully opened, serial err:$",
                 static_cast<int>(serialPort.error()));
    }
    {
        // Groups both changes, as the state between them would be neither closed nor open.
        TransactionAtomicBits transaction(state);
        state -= S::SER_CLOSED | S::SER_WANT_OPEN;
        state += S::SER_OPEN;
    }
    // Drops bytes left over in both directions, so that the first read starts fresh.
    if (!serialPort.clear(QSerialPort::AllDirections)) {
        state += S::SER_ERROR;
        logErrorF("XSerialMachine::_openConnection, serial clear problems");
        return false;
    }
    return true;
}

// Also brings the flags to closed when the port was not open, and answers true in both cases.
bool XSerialMachine::_closeConnection(AtomicBits& state) {
    state -= S::SER_WANT_CLOSE;
    if (!serialPort.isOpen()) {
        logWarningF("XPingPong::_closeConnection, serial already closed");
    } else {
        serialPort.close();
        if (flagDebug) logTestF("XSerialMachine::_closeConnection, serial successfully closed");
    }
    state -= S::SER_OPEN;
    state += S::SER_CLOSED;
    xSleep(500);
    return true;
}

bool XSerialMachine::_readMessage() {
    // Bytes the port buffered already count as arrived: the wait looks for new ones only.
    if (serialPort.bytesAvailable() == 0 && !serialPort.waitForReadyRead(10)) return false;
    const QByteArray data = serialPort.readAll();
    if (data.isEmpty()) return false;
    // With the check on, a block must start with a zero byte. Otherwise all of it is dropped and
    // bytesReceive keeps the previous message. The log shows bytes as signed, so 0xFF appears as
    // -1.
    if (flagCheckFirstByte && data.at(0) != 0) {
        logWarningF("XSerialMachine::_readMessage,size:$, dataAll[0] = $, last:$", data.size(),
                    static_cast<int>(static_cast<signed char>(data.at(0))),
                    static_cast<int>(static_cast<signed char>(data.at(data.size() - 1))));
        return false;
    }
    QMutexLocker lock(&mutex);
    // Replaces the previous message instead of appending, so a reader that is too slow misses it.
    bytesReceive = data;
    return true;
}

bool XSerialMachine::_sendMessage() {
    QByteArray copy;
    {
        QMutexLocker lock(&mutex);
        copy = bytesSend;
    }
    if (copy.isEmpty()) return false;
    const bool written = serialPort.write(copy) == copy.size();
    // One wait may hand over only a part of the bytes.
    const std::uint64_t end = getMilliseconds() + 500;
    while (written && serialPort.bytesToWrite() > 0) {
        const std::uint64_t now = getMilliseconds();
        if (now >= end || !serialPort.waitForBytesWritten(static_cast<int>(end - now))) break;
    }
    if (!written || serialPort.bytesToWrite() > 0) {
        logWarningF("XSerialMachine::_sendMessage - not all byte were written");
        return false;
    }
    return true;
}

// Names appear in table order, for example "SER_OPEN |SER_WANT_READ" once the final " |" is cut
// off. A word with only unlisted bits is shown as its number.
QString XSerialMachine::stateToString(unsigned int word) {
    if (word == 0) return QStringLiteral("SER_0");
    static const struct {
        unsigned int bit;
        const char* text;
    } names[] = {{S::SER_WANT_0, "SER_WANT_0 |"},         {S::SER_ERROR, "SER_ERROR |"},
                 {S::SER_WANT_OPEN, "SER_WANT_OPEN |"},   {S::SER_OPEN, "SER_OPEN |"},
                 {S::SER_WANT_CLOSE, "SER_WANT_CLOSE |"}, {S::SER_WANT_READ, "SER_WANT_READ |"},
                 {S::SER_READ, "SER_READ |"},             {S::SER_WANT_SEND, "SER_WANT_SEND |"},
                 {S::SER_SEND, "SER_SEND |"},             {S::SER_CLOSED, "SER_CLOSED |"},
                 {S::SER_TALK, "SER_TALK |"},             {S::SER_INI_TALK, "SER_INI_TALK |"}};
    QString text;
    for (const auto& n : names) {
        if ((word & n.bit) != 0) text += QLatin1String(n.text);
    }
    if (text.isEmpty()) return QStringLiteral("SER_?:%1").arg(word);
    if (text.endsWith(QLatin1String(" |"))) text.chop(2);
    return text;
}

void showPingPongStateInfo(unsigned int first, unsigned int second) {
    if (first == second) return;
    logMessageF(LOG_STATE, "($) => ($)", XSerialMachine::stateToString(first),
                XSerialMachine::stateToString(second));
}

}  // namespace vek
