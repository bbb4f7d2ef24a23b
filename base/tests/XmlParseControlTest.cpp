// The parse record: progress, the end notification in the GUI thread, cancelling from
// another thread, and notifications that arrive after the record is gone.
#include "EventLoop.h"
#include "vek/XNode.h"
#include "vek/XNode_Parse_Control.h"
#include "vek/XmlNodeCreator.h"

#include "CaptureAppender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using vek::XNode;
using vek::XNode_Parse_Control;

namespace {

// Delivers what was posted to the GUI thread so far.
void drainEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A file of many small elements; the attribute texts are read character by character, so
// the reader passes a checkpoint every 500000 characters.
QString writeLargeFile(const QTemporaryDir& dir, int elements) {
    const QString path = dir.filePath(QStringLiteral("large.xml"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Large>\n");
    const QByteArray line("  <e a=\"0123456789012345678901234567890123456789\"/>\n");
    for (int i = 0; i < elements; ++i) file.write(line);
    file.write("</Large>\n");
    return path;
}

}  // namespace

TEST(XmlParseControl, FreshAndResetRecords) {
    XNode_Parse_Control record;
    EXPECT_FALSE(record.isDone());
    EXPECT_FALSE(record.isOK());
    EXPECT_EQ(record.time_consumption(), 0u);
    EXPECT_EQ(
        record.toString(),
        QStringLiteral(
            "XNode still parsing...  Bytes proceed:0.00 KB, at 0 % ,time consumption:0,000.000"));

    record.processed = 1500000;
    record.total = 3000000;
    record.percent = 100;
    record.startTime = 1000000;
    record.lastTime = 3500000;
    EXPECT_TRUE(record.isDone());
    EXPECT_EQ(record.toString(),
              QStringLiteral("XNode parsing DONE! bytes:1.50 MB, time consumption 2,500.000 sec"));
    record.cancel = true;
    EXPECT_EQ(
        record.toString(),
        QStringLiteral(
            "XNode parsing Cancelled! Bytes proceed:1.50 MB, at: 100 %, time consumption:2,500.000"));

    record.reset();
    EXPECT_FALSE(record.isDone());
    EXPECT_FALSE(record.cancel.load());
    EXPECT_EQ(record.time_consumption(), 0u);
    EXPECT_EQ(record.processed.load(), 1500000);  // kept from the last parse
    EXPECT_EQ(record.total.load(), 3000000);
}

TEST(XmlParseControl, SmallFileParsedInTheGuiThread) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("small.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Small a=\"1\"><c>text</c><c/></Small>\n" + QByteArray(63, ' '));
    file.close();

    XNode_Parse_Control record;
    int calls = 0;
    XNode* seen = nullptr;
    record.listeners.addListener([&](XNode_Parse_Control& r) {
        ++calls;
        seen = r.getResult();
    });
    record.cancel = true;  // a flag set before the call is cleared
    const std::unique_ptr<XNode> root(XNode::parseFile(path, nullptr, &record));
    ASSERT_TRUE(root);
    EXPECT_EQ(calls, 1);  // in this thread, at once
    EXPECT_EQ(seen, root.get());
    EXPECT_EQ(record.getResult(), root.get());
    EXPECT_EQ(record.percent.load(), 100);
    EXPECT_EQ(record.processed.load(), 0);  // no checkpoint in 100 characters
    EXPECT_EQ(record.total.load(), 100);
    EXPECT_TRUE(record.isDone());
    EXPECT_TRUE(record.isOK());
    EXPECT_FALSE(record.cancel.load());
    EXPECT_TRUE(record.toString().startsWith(QLatin1String("XNode parsing DONE! bytes:0.00 KB")));

    // A failed parse notifies too: percent 100, no result.
    calls = 0;
    EXPECT_EQ(XNode::parseFile(dir.filePath(QStringLiteral("none.xml")), nullptr, &record),
              nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(record.isDone());
    EXPECT_FALSE(record.isOK());

    // Moving a record takes its values and callbacks along.
    XNode_Parse_Control moved(std::move(record));
    EXPECT_EQ(moved.percent.load(), 100);
    moved.listeners.fire(moved);
    EXPECT_EQ(calls, 2);
    XNode_Parse_Control assigned;
    assigned = std::move(moved);
    assigned.listeners.fire(assigned);
    EXPECT_EQ(calls, 3);
}

TEST(XmlParseControl, CancelSeenAtTheEndOfAShortFile) {
    vektest::CaptureLogger log;
    XNode_Parse_Control record;
    // The factory runs in the parsing thread: it stands for another thread that sets the
    // flag while the file is read.
    struct Canceller : vek::XmlNodeCreator {
        XNode* create(const QString& type) const override {
            record->cancel = true;
            return vek::XmlNodeCreator::create(type);
        }
        XNode_Parse_Control* record = nullptr;
    } canceller;
    canceller.record = &record;
    int calls = 0;
    record.listeners.addListener([&calls](XNode_Parse_Control&) { ++calls; });
    const std::unique_ptr<XNode> fromText(XNode::parseString(QStringLiteral("<a/>"), &canceller));
    EXPECT_TRUE(fromText);  // a text parse has a record of its own that nobody cancels

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("short.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<R><a/><b/></R>");
    file.close();
    EXPECT_EQ(XNode::parseFile(path, &canceller, &record), nullptr);
    EXPECT_TRUE(log->waitFor("XNode::parseFile, cancelled"));
    EXPECT_TRUE(log->waitFor("XNode::parseFile, delete node, return nullptr"));
    EXPECT_EQ(calls, 0);  // a cancelled parse does not notify
    EXPECT_TRUE(record.isDone());
    EXPECT_FALSE(record.isOK());
}

TEST(XmlParseControl, CancelFromTheGuiThreadStopsAWorkerAtTheNextCheckpoint) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeLargeFile(dir, 40000);  // about 2,000,000 characters

    XNode_Parse_Control record;
    std::atomic<int> notifications{0};
    std::atomic<bool> inGuiThread{true};
    record.listeners.addListener([&](XNode_Parse_Control& r) {
        ++notifications;
        inGuiThread =
            inGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        r.cancel = true;
    });

    // Holds the worker right after the first checkpoint until the GUI thread has answered,
    // so the cancel comes before the reader could finish on its own.
    struct Pausing : vek::XmlNodeCreator {
        XNode* create(const QString& type) const override {
            if (!paused && record->processed.load() > 0) {
                paused = true;
                QElapsedTimer timer;
                timer.start();
                while (!record->cancel.load() && timer.elapsed() < 20000) QThread::msleep(1);
            }
            return vek::XmlNodeCreator::create(type);
        }
        XNode_Parse_Control* record = nullptr;
        mutable bool paused = false;
    } pausing;
    pausing.record = &record;

    std::atomic<bool> finished{false};
    XNode* result = reinterpret_cast<XNode*>(1);
    std::thread worker([&] {
        result = XNode::parseFile(path, &pausing, &record);
        finished = true;
    });
    EXPECT_TRUE(vektest::processUntil([&] { return finished.load(); }, 20000));
    worker.join();
    drainEvents();

    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(log->waitFor("XNode::parseFile, cancelled"));
    EXPECT_EQ(notifications.load(), 1);  // the first checkpoint only
    EXPECT_TRUE(inGuiThread.load());
    EXPECT_TRUE(record.cancel.load());
    EXPECT_EQ(record.percent.load(), 100);
    EXPECT_TRUE(record.isDone());
    EXPECT_FALSE(record.isOK());
    EXPECT_EQ(record.processed.load(), 500000);
    EXPECT_GT(record.total.load(), 2000000);
    EXPECT_TRUE(record.toString().startsWith(
        QLatin1String("XNode parsing Cancelled! Bytes proceed:500.00 KB, at: 100 %")));
}

TEST(XmlParseControl, NotificationsForAGoneRecordAreSkipped) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeLargeFile(dir, 40000);

    std::atomic<int> calls{0};
    auto record = std::make_unique<XNode_Parse_Control>();
    record->listeners.addListener([&calls](XNode_Parse_Control&) { ++calls; });
    std::unique_ptr<XNode> root;
    std::thread worker([&] { root.reset(XNode::parseFile(path, nullptr, record.get())); });
    worker.join();  // no event processed yet: every notification still waits in the queue
    ASSERT_TRUE(root);
    EXPECT_EQ(root->countChildren(), 40000u);
    record.reset();
    drainEvents();
    EXPECT_EQ(calls.load(), 0);

    // The same with the record alive: every checkpoint and the end arrive.
    XNode_Parse_Control alive;
    alive.listeners.addListener([&calls](XNode_Parse_Control&) { ++calls; });
    std::unique_ptr<XNode> again;
    std::thread second([&] { again.reset(XNode::parseFile(path, nullptr, &alive)); });
    second.join();
    drainEvents();
    EXPECT_EQ(calls.load(), 5);  // four checkpoints in about 2,000,000 characters, and the end
    EXPECT_TRUE(alive.isOK());
}
