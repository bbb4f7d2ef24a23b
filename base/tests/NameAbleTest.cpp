/*
 * Checks small helpers: named objects, sizes read from text, the frame rate counter, fitting
 * rectangles, writing files and the filter for Qt messages. Most tests call the helper directly
 * and compare values. The filter is different: it is installed for a whole process and its effect
 * shows only on the error stream, so a child process produces the messages and the parent test
 * examines what was printed.
 */
#include "TableRows.h"
#include "ChildProcess.h"

#include "vek/ConsoleFilterQt.h"
#include "vek/FPS.h"
#include "vek/MiscHelpers.h"
#include "vek/NameAble.h"
#include "vek/Res.h"

#include <QFile>
#include <QRectF>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {
// Overrides only vekType, to show that a call through the base class reaches the derived version
// while the name handling is inherited.
class Colour : public vek::NameAble {
public:
    using NameAble::NameAble;
    QString vekType() const override { return QStringLiteral("Colour"); }
};
}  // namespace

TEST(NameAble, Names) {
    const vek::NameAble none;
    EXPECT_FALSE(none.hasName());
    // The cast picks the C string constructor; a null pointer gives an empty name.
    EXPECT_EQ(vek::NameAble(static_cast<const char*>(nullptr)).getName(), QString());
    vek::NameAble a("Red");
    EXPECT_TRUE(a.isName("Red"));
    EXPECT_FALSE(a.isName("red"));
    EXPECT_EQ(a.toString(), "Red");
    EXPECT_EQ(a.vekType(), "NameAble");
    vek::NameAble b(QString::fromUtf8("Grün"));
    b = a;
    EXPECT_EQ(b.getName(), "Red");
    // Renaming b after the assignment shows that the two objects do not share their name.
    b.setName("Blue");
    EXPECT_EQ(a.getName(), "Red");

    const Colour c("Teal");
    const vek::NameAble& base = c;
    EXPECT_EQ(base.vekType(), "Colour");
    EXPECT_EQ(base.toString(), "Teal");
}

TEST(Res, FromText) {
    struct Case {
        QString text;
        uint32_t w, h;
        bool valid;
    };
    const Case cases[] = {
        {"1920x1080", 1920, 1080, true},
        {"800X600", 800, 600, true},
        {"800", 0, 0, false},
        {"axb", 0, 0, false},
        {"640x", 0, 0, false},
        {"x480", 0, 0, false},
        {"1x2x3", 0, 0, false},
        {"-1x5", 0, 5, false},
        {"", 0, 0, false},
    };
    // Exactly two parts around one x or X are needed, otherwise both sides stay 0. In -1x5 the
    // parts are there but -1 is no unsigned number, so the width is 0, the height is 5 and the
    // result is invalid.
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const vek::Res r(c.text);
        EXPECT_EQ(r.w, c.w) << c.text.toStdString();
        EXPECT_EQ(r.h, c.h) << c.text.toStdString();
        EXPECT_EQ(r.isValid(), c.valid) << c.text.toStdString();
    }
    EXPECT_EQ(vek::Res("1920x1080").toString(), "1920x1080");
    EXPECT_EQ(vek::Res(640, 480).toString(), "640x480");
    EXPECT_FALSE(vek::Res(640, 0).isValid());
    EXPECT_TRUE(vek::Res(640, 480) == vek::Res("640x480"));
    EXPECT_FALSE(vek::Res(640, 480).equals(vek::Res(480, 640)));
}

TEST(FPS, FirstRefreshOnlyStartsThenRateReachesListeners) {
    vek::FPS fps;
    std::vector<float> rates;
    fps.listenerFPS.addListener([&rates](float r) { rates.push_back(r); });
    fps.refresh();
    // These calls follow within a fraction of the measuring time, so no rate is reported yet.
    for (int i = 0; i < 10; ++i) fps.refresh();
    EXPECT_TRUE(rates.empty());
    // Long enough to get past the measuring time; the next refresh then completes the measurement
    // and calls the listener once.
    QThread::msleep(1100);
    fps.refresh();
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_GT(rates[0], 0.0f);
    EXPECT_EQ(fps.getFPS(), rates[0]);
    fps.refresh();  // a new measurement has started
    EXPECT_EQ(rates.size(), 1u);
}

TEST(MiscHelpers, RectAspect) {
    struct Case {
        QRectF source, target, want;
    };
    const Case cases[] = {
        {QRectF(0, 0, 200, 100), QRectF(10, 20, 100, 100), QRectF(10, 20, 100, 50)},
        {QRectF(0, 0, 100, 200), QRectF(10, 20, 100, 100), QRectF(10, 20, 50, 100)},
        {QRectF(5, 5, 50, 50), QRectF(0, 0, 80, 40), QRectF(0, 0, 40, 40)},
    };
    // The source gives only the proportions; the result keeps the top left corner of the target. A
    // 50x50 source in 80x40 is limited by the height and becomes 40x40, and its own offset of 5,5
    // has no effect.
    for (const Case& c : cases) EXPECT_EQ(vek::getRectFAspect(c.source, c.target), c.want);
}

TEST(MiscHelpers, WriteByteArrayToFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("data.bin");
    EXPECT_TRUE(vek::writeByteArrayToFile(QByteArray(5000, 'a'), path));
    EXPECT_TRUE(vek::writeByteArrayToFile(QByteArray("short"), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("short"));  // replaced whole, nothing of the old content
    f.close();
    // An empty array is a success and leaves a file of 0 bytes.
    EXPECT_TRUE(vek::writeByteArrayToFile(QByteArray(), path));
    EXPECT_EQ(QFileInfo(path).size(), 0);

    // Below a regular file nothing can be written.
    EXPECT_FALSE(vek::writeByteArrayToFile(QByteArray("x"), path + "/below.bin"));
    EXPECT_FALSE(QFileInfo::exists(path + "/below.bin"));
    // A missing parent folder is not created; the call just fails.
    EXPECT_FALSE(vek::writeByteArrayToFile(QByteArray("x"), dir.filePath("missing/x.bin")));
}

// Runs in the child process. The return value becomes the exit code: 3 when the filter lists do
// not hold exactly three entries, 0 when everything was printed.
VEK_TEST_CHILD(consoleFilter) {
    vek::ConsoleFilterQt::ini(
        {"No file name specified", "Empty filename passed to function", "libpng warning"});
    // If this second call did add its text, the first VISIBLE line below would be dropped and the
    // parent test would fail.
    vek::ConsoleFilterQt::ini({"VISIBLE-1"});  // installed already: adds nothing
    if (vek::ConsoleFilterQt::listPointer.size() != 3 ||
        vek::ConsoleFilterQt::listFilter.size() != 3)
        return 3;
    // The filter text stands in the middle of the message, so a match at the start alone would not
    // be enough.
    qWarning("before libpng warning: iCCP known incorrect sRGB profile");
    qWarning("VISIBLE-1 plain warning");
    qDebug("VISIBLE-2 %s", "debug");
    qWarning("%s", QString::fromUtf8("VISIBLE-3 Grüße").toUtf8().constData());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The number is captured by value, since the loop variable changes while the threads run.
        // Lines of more than 2000 characters make it likely that mixed output would show.
        threads.emplace_back([t] {
            const QByteArray line =
                "THREAD-" + QByteArray::number(t) + "-" + QByteArray(2000, char('a' + t));
            for (int i = 0; i < 50; ++i) qWarning("%s", line.constData());
        });
    }
    // All threads must be joined before the vector goes away, because destroying a running
    // std::thread ends the process.
    for (auto& th : threads) th.join();
    qWarning("Empty filename passed to function");
    return 0;
}

TEST(ConsoleFilterQt, DropsFilteredMessagesOnly) {
    const vektest::ChildResult r = vektest::runChild("consoleFilter");
    // The exit code is checked first, since the output means little if the child stopped early;
    // its whole output is shown on failure.
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString err = QString::fromUtf8(r.err);
    EXPECT_FALSE(err.contains("libpng")) << err.toStdString();
    EXPECT_FALSE(err.contains("Empty filename"));
    EXPECT_TRUE(err.contains("VISIBLE-1 plain warning"));
    EXPECT_TRUE(err.contains("VISIBLE-2 debug"));
    EXPECT_TRUE(err.contains(QString::fromUtf8("VISIBLE-3 Grüße")));
    // Messages from several threads arrive whole, one per line.
    int threadLines = 0;
    for (const QString& line : err.split('\n')) {
        if (!line.startsWith("THREAD-")) continue;
        ++threadLines;
        // The prefix THREAD- takes positions 0 to 6, the number 7 and the dash 8, so the fill
        // letter is at 9. From c follows number 2, and the line must be THREAD-2- and 2000 times
        // c.
        const QChar fill = line.at(9);
        EXPECT_EQ(line,
                  "THREAD-" + QString::number(fill.unicode() - 'a') + "-" + QString(2000, fill));
    }
    // Four threads with 50 lines each; a lost or merged line changes the count.
    EXPECT_EQ(threadLines, 200);
}
