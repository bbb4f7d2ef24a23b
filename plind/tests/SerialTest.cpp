/*
 * Tests the serial state machine and its port class, first without hardware and then over two
 * pseudo-terminals linked by a socat child. A test raises a wish bit, lets work() take a step and
 * compares the resulting bits, the port and the captured log, while a second port at the other end
 * plays the device. The test itself calls work(), except where a worker thread runs the machine
 * and the bits are polled instead. Tests that need the linked pair skip when it cannot be set up.
 */
#include "CaptureAppender.h"
#include "Unprivileged.h"

#include "vek/LogLevel.h"
#include "vek/VekTime.h"
#include "vek/XThreadWorker.h"
#include "vek/plind/XSerialMachine.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using vek::XSerialMachine;
using S = vek::XSerialMachineState;
using vektest::ExpectedLine;

namespace {

// A machine whose protected steps the tests may call one at a time.
class Machine : public XSerialMachine {
public:
    vek::XSerialPort& port() { return serialPort; }
};

// Two linked pseudo-terminals from a socat child: DIR/a and DIR/b.
class PtyPair {
public:
    // Each early return leaves ok false: no socat, no temporary folder, no start within 5 s, or no
    // links within another 5 s. Callers must look at ok before using the pair.
    PtyPair() {
        const QString socat = QStandardPaths::findExecutable("socat");
        if (socat.isEmpty() || !dir.isValid()) return;
        a = dir.filePath("a");
        b = dir.filePath("b");
        process.start(socat, {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
        if (!process.waitForStarted(5000)) return;
        const std::uint64_t end = vek::getMilliseconds() + 5000;
        // A child that has started may not have made its terminals yet, so the links are polled.
        // exists() follows a symbolic link, so one without a target does not count.
        while (vek::getMilliseconds() < end) {
            if (QFileInfo::exists(a) && QFileInfo::exists(b)) {
                ok = true;
                return;
            }
            vek::xSleep(10);
        }
    }
    ~PtyPair() { stop(); }
    // May run twice, by a test and then by the destructor; the state check makes the second call
    // do nothing. The child gets 3 s to end by itself before it is killed.
    void stop() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) process.kill();
            process.waitForFinished(3000);
        }
    }

    QTemporaryDir dir;
    QProcess process;
    QString a, b;
    bool ok = false;
};

// A macro and not a function because GTEST_SKIP returns from the function it stands in, which has
// to be the test body itself.
#define VEK_NEED_PTY(pair) \
    if (!(pair).ok) GTEST_SKIP() << "no socat pseudo-terminal pair: serial link tests not run"

// Calls work() until the bit is set, at most tries times.
bool workUntil(XSerialMachine& m, unsigned int bit, int tries = 20) {
    // The bit is looked at before each step and once more after the last. If it is still set from
    // an earlier block, this returns without any work(), so clear it before waiting anew.
    for (int i = 0; i < tries; ++i) {
        if ((m.getBits() & bit) != 0) return true;
        m.work();
    }
    return (m.getBits() & bit) != 0;
}

// For a machine stepped by another thread: this only watches and never calls work(). With set =
// false it waits for the bit to go.
bool waitForBit(XSerialMachine& m, unsigned int bit, bool set, int ms = 10000) {
    const std::uint64_t end = vek::getMilliseconds() + ms;
    while (vek::getMilliseconds() < end) {
        if (((m.getBits() & bit) != 0) == set) return true;
        vek::xSleep(5);
    }
    return false;
}

}  // namespace

// 0x108 is 0x8 + 0x100, open and want-read. Names come in a fixed order that is not numeric: the
// error bit 0x40000000 follows 0x2. A value without known bits is shown in decimal, but beside a
// known bit an unknown one is dropped, so 0x81 gives only SER_SEND.
TEST(XSerialMachine, StateTexts) {
    const struct {
        unsigned int bits;
        const char* text;
    } cases[] = {
        {0, "SER_0"},
        {0x108, "SER_OPEN |SER_WANT_READ"},
        {1, "SER_?:1"},
        {0x1000, "SER_?:4096"},
        {0x40000022, "SER_WANT_0 |SER_ERROR |SER_CLOSED"},
        {0x40000FFE,
         "SER_WANT_0 |SER_ERROR |SER_WANT_OPEN |SER_OPEN |SER_WANT_CLOSE |SER_WANT_READ |"
         "SER_READ |SER_WANT_SEND |SER_SEND |SER_CLOSED |SER_TALK |SER_INI_TALK"},
        {0x80 | 0x1, "SER_SEND"},
    };
    for (const auto& c : cases) EXPECT_EQ(XSerialMachine::stateToString(c.bits), c.text) << c.bits;

    vektest::CaptureLogger log;
    vek::showPingPongStateInfo(5, 5);
    vek::showPingPongStateInfo(0, 0x108);
    log.flush();
    vektest::expectLinesInOrder(
        log, {ExpectedLine{vek::LOG_STATE, "(SER_0) => (SER_OPEN |SER_WANT_READ)"}});
    EXPECT_EQ(log->count("=>"), 1);
}

TEST(XSerialMachine, StepsWithoutAPort) {
    vektest::CaptureLogger log;
    Machine m;
    EXPECT_EQ(m.getBits(), 0u);
    EXPECT_EQ(m.baud(), 19200u);
    EXPECT_EQ(m.realTypeAsString(), "XSerialMachine");
    EXPECT_FALSE(m.hasBytesToSend());
    m.setArraySend("abc");
    EXPECT_TRUE(m.hasBytesToSend());
    EXPECT_EQ(m.arraySend(), "abc");
    m.clearBytesToSend();
    EXPECT_FALSE(m.hasBytesToSend());

    m.bitsRef() += S::SER_WANT_OPEN;
    m.work();
    // 0x40000000 is the error bit and 0x4 the open wish: a failed open keeps its wish.
    EXPECT_EQ(m.getBits(), 0x40000004u);
    // An error idles: no wish is served until the owner clears it.
    m.bitsRef() += S::SER_WANT_CLOSE;
    m.work();
    EXPECT_EQ(m.getBits(), 0x40000014u);
    // Resetting the flags is what leads out of the error state. Closing then ends at 0x20, closed,
    // although nothing was open, and SER_WANT_0 takes the state back to 0.
    m.bitsRef().resetFlags();
    m.bitsRef() += S::SER_WANT_CLOSE;
    m.work();
    EXPECT_EQ(m.getBits(), 0x20u);
    m.bitsRef() += S::SER_WANT_0;
    m.work();
    EXPECT_EQ(m.getBits(), 0u);
    // Nothing open: the step only idles.
    m.bitsRef() += S::SER_WANT_SEND;
    m.work();
    EXPECT_EQ(m.getBits(), 0x40u);

    log.flush();
    vektest::expectLinesInOrder(
        log, {ExpectedLine{vek::LOG_ERROR,
                           "XSerialPort::openSerial, cannot open ser port, params ,19200 8N1"},
              ExpectedLine{vek::LOG_ERROR,
                           "XSerialMachine::_openConnection, cannot open serial '' 19200/8/N/1 "},
              ExpectedLine{vek::LOG_WARN, "XPingPong::_closeConnection, serial already closed"},
              ExpectedLine{vek::LOG_WARN, "XPingPong::_closeConnection, serial already closed"}});
    EXPECT_EQ(log->count("XPingPong::_closeConnection"), 2);
    EXPECT_FALSE(log->contains("Permission"));
}

TEST(XSerialMachine, MissingDeviceIsNoPermissionProblem) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    Machine m;
    m.setPortName(dir.filePath("noSuchTty"));
    m.setBaud(9600);
    m.bitsRef() += S::SER_WANT_OPEN;
    m.work();
    // The bits equal those of the failed open without a port name; only the port's error code
    // tells the cause, and it decides whether the hints about rights belong in the log.
    EXPECT_EQ(m.getBits(), 0x40000004u);
    EXPECT_EQ(m.port().error(), QSerialPort::DeviceNotFoundError);
    log.flush();
    EXPECT_TRUE(log->contains("XSerialMachine::_openConnection, cannot open serial '" +
                              dir.filePath("noSuchTty") + "' 9600/8/N/1 "));
    EXPECT_FALSE(log->contains("Serial: Permission error !"));
    EXPECT_FALSE(log->contains("dialout"));
}

TEST(XSerialMachine, PermissionHints) {
    PtyPair pty;
    VEK_NEED_PTY(pty);
    const QString device = QFileInfo(pty.a).canonicalFilePath();
    ASSERT_TRUE(QFile::setPermissions(device, QFileDevice::Permissions()));
    // The refusal is the device's, not that of the folder holding the link to it.
    ASSERT_TRUE(vektest::letOthersIn(pty.dir.path()));
    // The rights are taken away before this object exists; the probe and the open run while it is
    // in force, and end() closes that stretch before the results are checked.
    vektest::Unprivileged user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    QFile probe(device);
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that ignore file permissions: the permission "
                        "hints cannot be provoked";
    vektest::CaptureLogger log;
    Machine m;
    m.setPortName(pty.a);
    m.bitsRef() += S::SER_WANT_OPEN;
    m.work();
    user.end();
    EXPECT_EQ(m.getBits(), 0x40000004u);
    log.flush();
    vektest::expectLinesInOrder(
        log,
        {ExpectedLine{vek::LOG_ERROR, "XSerialMachine::_openConnection, cannot open serial '" +
                                          pty.a + "' 19200/8/N/1 "},
         ExpectedLine{vek::LOG_ERROR, "Serial: Permission error !"},
         ExpectedLine{vek::LOG_WARN, "user in 'dialout' group ?"},
         ExpectedLine{vek::LOG_WARN, "sudo usermod -aG dialout " + qEnvironmentVariable("USER")}});
}

TEST(XSerialMachine, OpenReadSendCloseOverAPseudoTerminal) {
    PtyPair pty;
    VEK_NEED_PTY(pty);
    vektest::CaptureLogger log;
    Machine m;
    m.flagDebug = true;
    m.setPortName(pty.a);
    vek::XSerialPort peer(nullptr);
    ASSERT_TRUE(peer.openSerial(pty.b, 19200));

    m.bitsRef() += S::SER_WANT_OPEN;
    m.work();
    // 0x108 is SER_OPEN plus SER_WANT_READ: a successful open drops its own wish and asks for
    // reading by itself.
    EXPECT_EQ(m.getBits(), 0x108u);
    EXPECT_TRUE(m.port().isOpen());

    peer.sendQByteArray("first block", true);
    ASSERT_TRUE(workUntil(m, S::SER_READ));
    EXPECT_EQ(m.arReceive(), "first block");
    // Not fetched yet: the next block replaces it.
    peer.sendQByteArray(QByteArray("2nd\0\xff", 5), true);
    m.work();
    // SER_READ is still set from the first block, so workUntil() would return at once; the content
    // is watched instead. The explicit length 5 keeps the bytes from the embedded zero on, where a
    // C string would end.
    for (int i = 0; i < 20 && m.arReceive() == "first block"; ++i) m.work();
    EXPECT_EQ(m.arReceive(), QByteArray("2nd\0\xff", 5));

    m.bitsRef() -= S::SER_READ;
    m.setArraySend("ping");
    m.bitsRef() += S::SER_WANT_SEND;
    m.work();
    EXPECT_EQ(m.getBits() & (S::SER_WANT_SEND | S::SER_SEND), 0u);
    // Sending leaves the array in place, so the wish alone, without a new setArraySend(), sends
    // the same four bytes again. The peer therefore waits for eight.
    m.bitsRef() += S::SER_WANT_SEND;
    m.work();
    QByteArray atPeer;
    for (int i = 0; i < 10 && atPeer.size() < 8; ++i) atPeer += peer.readAllTheBytes(500, 100, {});
    EXPECT_EQ(atPeer, "pingping");
    EXPECT_EQ(m.arraySend(), "ping");

    // Open again while open: no reopen.
    m.bitsRef() += S::SER_WANT_OPEN;
    m.work();
    EXPECT_EQ(m.getBits() & (S::SER_WANT_OPEN | S::SER_OPEN | S::SER_ERROR), unsigned(S::SER_OPEN));
    EXPECT_TRUE(m.port().isOpen());

    m.bitsRef() += S::SER_WANT_CLOSE;
    m.work();
    // Closing swaps open for closed but leaves SER_WANT_READ standing: 0x120, not the 0x20 of the
    // machine that never opened.
    EXPECT_EQ(m.getBits(), unsigned(S::SER_CLOSED | S::SER_WANT_READ));
    EXPECT_FALSE(m.port().isOpen());
    // Closed: sending is not served.
    m.bitsRef() += S::SER_WANT_SEND;
    m.work();
    EXPECT_EQ(peer.readAllTheBytes(200, 50, {}), QByteArray());

    log.flush();
    vektest::expectLinesInOrder(
        log,
        {ExpectedLine{vek::LOG_TEST,
                      "XSerialMachine::_openConnection, serial successfully opened, serial err:0"},
         ExpectedLine{vek::LOG_WARN,
                      "XSerialMachine::_openConnection, serial '" + pty.a + "' already open"},
         ExpectedLine{vek::LOG_TEST,
                      "XSerialMachine::_closeConnection, serial successfully closed"}});
    EXPECT_FALSE(log->contains("not all byte"));
    EXPECT_EQ(log->count("successfully opened"), 1);
}

TEST(XSerialMachine, FirstByteCheckDropsBlocks) {
    PtyPair pty;
    VEK_NEED_PTY(pty);
    vektest::CaptureLogger log;
    Machine m;
    m.flagCheckFirstByte = true;
    m.setPortName(pty.a);
    vek::XSerialPort peer(nullptr);
    ASSERT_TRUE(peer.openSerial(pty.b, 19200));
    m.bitsRef() += S::SER_WANT_OPEN;
    m.work();
    ASSERT_EQ(m.getBits(), 0x108u);

    peer.sendQByteArray(QByteArray("\x05mid\xfe"), true);
    // A dropped block never sets SER_READ, so the log line is the sign that it was handled.
    // Without this wait the next check could pass before the block had arrived.
    for (int i = 0; i < 20 && !log->contains("XSerialMachine::_readMessage"); ++i) m.work();
    EXPECT_EQ(m.getBits() & S::SER_READ, 0u);
    EXPECT_EQ(m.arReceive(), QByteArray());
    peer.sendQByteArray(QByteArray("\0ok", 3), true);
    ASSERT_TRUE(workUntil(m, S::SER_READ));
    EXPECT_EQ(m.arReceive(), QByteArray("\0ok", 3));
    log.flush();
    // The last byte, 0xfe, is printed as a signed char: 254 - 256 = -2.
    EXPECT_TRUE(log->contains("XSerialMachine::_readMessage,size:5, dataAll[0] = 5, last:-2"));
}

TEST(XSerialPort, ReadBurstsAndCancel) {
    PtyPair pty;
    VEK_NEED_PTY(pty);
    vektest::CaptureLogger log;
    vek::XSerialPort port(nullptr);
    vek::XSerialPort peer(nullptr);
    ASSERT_TRUE(port.openSerial(pty.a, 115200));
    EXPECT_EQ(port.baudRate(), 115200);
    EXPECT_EQ(port.dataBits(), QSerialPort::Data8);
    EXPECT_EQ(port.parity(), QSerialPort::NoParity);
    EXPECT_EQ(port.stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(port.flowControl(), QSerialPort::NoFlowControl);
    ASSERT_TRUE(peer.openSerial(pty.b, 115200));
    int readyRead = 0;
    port.listenerReadyRead += [&readyRead] { ++readyRead; };

    EXPECT_EQ(port.readAllTheBytes(100, 50, {}), QByteArray());

    peer.sendStringAsAscii(QString::fromUtf8("abcdef\xc3\xa4"), false);  // a-umlaut as Latin-1
    int calls = 0;
    // The callback can end the read through its flag; the third call does so, with a, b and c
    // read. The four bytes left, def and 0xe4, are not lost but come with the next read.
    const QByteArray three = port.readAllTheBytes(2000, 300, [&calls](vek::XAtomic<bool>& stop) {
        if (++calls == 3) stop = true;
    });
    EXPECT_EQ(three, "abc");
    const QByteArray rest = port.readAllTheBytes(2000, 300, {});
    EXPECT_EQ(rest, QByteArray("def\xe4"));
    EXPECT_GE(readyRead, 1);

    // A burst that arrives in parts within the follow-up wait is read as one.
    peer.sendQByteArray("part1-", true);
    const QByteArray first = port.readAllTheBytes(2000, 1000, {});
    peer.sendQByteArray("part2", true);
    // Only the joined text is compared, so it does not matter where the border between the two
    // reads falls, but a lost or doubled byte would show.
    EXPECT_EQ(first + port.readAllTheBytes(2000, 300, {}), "part1-part2");

    log.flush();
    EXPECT_EQ(log->count("XSerialPort::readAllTheBytes, interrupted"), 1);
    EXPECT_FALSE(log->contains("cannot write"));
}

TEST(XSerialPort, DebugLinesAndFailedWrites) {
    PtyPair pty;
    VEK_NEED_PTY(pty);
    vektest::CaptureLogger log;
    // The flag is static and so shared by all ports. It is set before openSerial() to catch the
    // opening line, and set back to keep later logs free of debug lines.
    vek::XSerialPort::atomicFlagDebug = true;
    vek::XSerialPort port(nullptr);
    vek::XSerialPort peer(nullptr);
    ASSERT_TRUE(port.openSerial(pty.a, 19200));
    ASSERT_TRUE(peer.openSerial(pty.b, 19200));
    peer.sendQByteArray("xyz", true);
    EXPECT_EQ(port.readAllTheBytes(2000, 100, {}), "xyz");
    port.close();
    port.sendQByteArray("lost", false);
    vek::XSerialPort::atomicFlagDebug = false;
    log.flush();
    vektest::expectLinesInOrder(
        log, {ExpectedLine{vek::LOG_DEBUG, "XSerialPort::openSerial, " + pty.a + ",19200 8N1 OK"},
              ExpectedLine{vek::LOG_DEBUG, "XSerialPort::sendQByteArray, 3 bytes written"},
              ExpectedLine{vek::LOG_DEBUG, "XSerialPort::readAllTheBytes, byte reading now ..."},
              ExpectedLine{vek::LOG_ERROR, "XSerialPort::sendQByteArray, cannot write 4 bytes"}});
    EXPECT_TRUE(log->contains("XSerialPort::readAllTheBytes, 3 within "));
}

TEST(XSerialMachine, EndToEndOnAWorkerThread) {
    PtyPair pty;
    VEK_NEED_PTY(pty);
    vektest::CaptureLogger log;
    XSerialMachine m;
    vek::XThreadWorker worker;  // destroyed first: the thread stops before the machine goes
    m.setPortName(pty.a);
    m.setBaud(57600);
    vek::XSerialPort peer(nullptr);
    ASSERT_TRUE(peer.openSerial(pty.b, 57600));
    // The machine changes threads before the worker starts, since Qt lets an object be moved only
    // from the thread it lives in.
    m.moveToThread(worker);
    worker.setWorker(&m);
    worker.startThreadInitial();

    m.bitsRef() += S::SER_WANT_OPEN;
    ASSERT_TRUE(waitForBit(m, S::SER_OPEN, true));
    EXPECT_TRUE(waitForBit(m, S::SER_WANT_READ, true));
    peer.sendQByteArray("from the device", true);
    ASSERT_TRUE(waitForBit(m, S::SER_READ, true));
    EXPECT_EQ(m.arReceive(), "from the device");
    m.bitsRef() -= S::SER_READ;

    // The bytes go in before the wish: the running worker may serve the wish at once and would
    // then send the old content.
    m.setArraySend("answer");
    m.bitsRef() += S::SER_WANT_SEND;
    EXPECT_EQ(peer.readAllTheBytes(5000, 200, {}), "answer");

    m.bitsRef() += S::SER_WANT_CLOSE;
    ASSERT_TRUE(waitForBit(m, S::SER_CLOSED, true));
    EXPECT_TRUE(waitForBit(m, S::SER_OPEN, false));
    worker.stopThread(5000);
    EXPECT_FALSE(worker.isRunning());
    log.flush();
    EXPECT_FALSE(log->contains("cannot open"));
}

TEST(XSerialMachine, PeerVanishingMidRun) {
    PtyPair pty;
    VEK_NEED_PTY(pty);
    vektest::CaptureLogger log;
    Machine m;
    m.setPortName(pty.a);
    m.bitsRef() += S::SER_WANT_OPEN;
    m.work();
    ASSERT_EQ(m.getBits(), 0x108u);
    pty.stop();  // the pair's child ends: the link is gone

    m.setArraySend("nobody listens");
    // The wish is raised anew for each step, so three tries must give three warnings. An error bit
    // would keep the close below from being served, so its success also shows that a failed send
    // raises none.
    for (int i = 0; i < 3; ++i) {
        m.bitsRef() += S::SER_WANT_SEND;
        m.work();
    }
    EXPECT_EQ(m.getBits() & S::SER_READ, 0u);
    m.bitsRef() += S::SER_WANT_CLOSE;
    m.work();
    EXPECT_EQ(m.getBits() & (S::SER_CLOSED | S::SER_OPEN), unsigned(S::SER_CLOSED));
    m.bitsRef() += S::SER_WANT_OPEN;
    m.work();
    EXPECT_EQ(m.getBits() & S::SER_ERROR, unsigned(S::SER_ERROR));
    log.flush();
    // Each send fails on the dead line; reopening the vanished link fails.
    EXPECT_EQ(log->count("XSerialMachine::_sendMessage - not all byte were written"), 3);
    vektest::expectLinesInOrder(
        log,
        {ExpectedLine{vek::LOG_WARN, "XSerialMachine::_sendMessage - not all byte were written"},
         ExpectedLine{vek::LOG_ERROR, "XSerialMachine::_openConnection, cannot open serial '" +
                                          pty.a + "' 19200/8/N/1 "}});
}
