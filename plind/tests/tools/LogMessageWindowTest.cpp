// The detail window of one log message: its fields, title and library names, the previews of
// attachments, and a log cleared while detail windows are open.
#include "LogSupport.h"

#include "QtPrint.h"
#include "Screens.h"

#include "vek/LogAttachment.h"
#include "vek/LogLevel.h"
#include "vek/XMemFile.h"
#include "vek/plind/Preview.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/PreviewImage.h"
#include "vek/plind/WindowMessage.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XLogWindow.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

using vek::WindowMessage;
using vektest::makeMessage;

namespace {

// "Label=value" of every row of the window, in order.
QStringList fieldRows(const QWidget* window) {
    QStringList out;
    // findChildren goes through all levels, so a field in a nested view is found too. Field and
    // label share a parent widget, the row; FindDirectChildrenOnly keeps labels from deeper down
    // out of it, and a field without a label there is skipped.
    for (const vek::XLineEdit* field : window->findChildren<vek::XLineEdit*>()) {
        const auto* row = field->parentWidget();
        const auto* label = row->findChild<vek::XLabel*>(QString(), Qt::FindDirectChildrenOnly);
        if (label != nullptr) out << label->text() + "=" + field->text();
    }
    return out;
}

// A message whose flag word (library id included) is given as it is.
struct FlagMessage : vek::LogMessage {
    explicit FlagMessage(unsigned int flags) : vek::LogMessage(flags) {}
    vek::LogMessage* createCopy() override { return new FlagMessage(getLogLevel()); }
    QString toString() const override { return QStringLiteral("flagged"); }
};

TEST(WindowMessage, FieldsOfAMainThreadMessageWithoutAttachment) {
    vektest::WindowEnv env;
    std::unique_ptr<vek::LogMessage> m(makeMessage(vek::LOG_ERROR, "disk full", 42));
    WindowMessage w(nullptr, Qt::WindowFlags());
    w.setLogMessage(m.get(), Qt::black, Qt::red);
    const QStringList rows = fieldRows(&w);
    // Exactly five rows, as a message without an attachment has none for memory, type or MD5.
    // ASSERT guards the index access below.
    ASSERT_EQ(rows.size(), 5) << rows.join(" | ").toStdString();
    // The row pads the number to six digits, 42 to 000042, while the window title shows it
    // unpadded as [42].
    EXPECT_EQ(rows[0], "Number=000042");
    EXPECT_EQ(rows[1], "Log Level=ERROR");
    EXPECT_TRUE(QRegularExpression(R"(^Time=\d\d:\d\d:\d\d,\d{6}$)").match(rows[2]).hasMatch())
        << rows[2].toStdString();
    EXPECT_EQ(rows[3], QString("Thread ID=%1 (MAIN-THREAD)").arg(m->getThreadID()));
    EXPECT_EQ(rows[4], "Message=disk full");
    EXPECT_EQ(w.windowTitle(), "LogMessage [42]");
    EXPECT_EQ(w.view().getPreview(), nullptr);
    // grab() paints the window although it was not shown. The pixel at (2,2) lies in the margin
    // outside the fields, where the background colour of the level is visible.
    w.resize(400, 260);
    const QImage image = w.grab().toImage();
    EXPECT_TRUE(vektest::colourNear(image, 2, 2, Qt::red))
        << image.pixelColor(2, 2).name().toStdString();

    // A second message changes nothing.
    std::unique_ptr<vek::LogMessage> other(makeMessage(vek::LOG_INFO, "other", 7));
    // The window is filled once. All the earlier rows are compared, so a number of 000007 or a
    // level of INFO would show up here.
    w.setLogMessage(other.get(), Qt::black, Qt::white);
    EXPECT_EQ(fieldRows(&w), rows);
    EXPECT_EQ(w.windowTitle(), "LogMessage [42]");
}

TEST(WindowMessage, WorkerThreadShowsOnlyTheNumber) {
    vektest::WindowEnv env;
    std::unique_ptr<vek::LogMessage> m(vektest::makeWorkerMessage(vek::LOG_INFO, "w", 1));
    WindowMessage w(nullptr, Qt::WindowFlags());
    w.setLogMessage(m.get(), Qt::black, Qt::white);
    // contains() compares whole strings, so the "(MAIN-THREAD)" suffix of the other case would
    // make this fail.
    EXPECT_TRUE(fieldRows(&w).contains(QString("Thread ID=%1").arg(m->getThreadID())));
}

TEST(InterfaceMessageView, TitlesAndLibraryNames) {
    vektest::WindowEnv env;
    vek::InterfaceMessageView view;
    EXPECT_EQ(view.createWindowTitle(nullptr), "LogMessage - nullptr!");
    std::unique_ptr<vek::LogMessage> m(makeMessage(vek::LOG_INFO, "x", 5));
    m->attach(vektest::makeAttachment("abc", "text/plain", ""));
    // The part after "#" is the counter of the attachment's memory block, so the expected title
    // takes it from the attachment instead of using a fixed number.
    EXPECT_EQ(
        view.createWindowTitle(m.get()),
        QString("LogMessage [5], #%1").arg(m->getAttachment()->memory().getCounterMemBlock()));
    struct Case {
        unsigned int library;
        QString name;
    };
    const Case cases[] = {{100, "BASE - Base library"},
                          {200, "PLIND - Qt extension library"},
                          {1000, "PROG - The main program"},
                          {7, "unknown location"},
                          {0, "unknown location"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        // The library id stands from bit 16 upwards and the level in the bits below: 100 becomes
        // 0x640000, and LOG_INFO is added without touching it. Ids without a name, such as 7 and
        // 0, give "unknown location".
        const FlagMessage flagged((c.library << 16) | vek::LOG_INFO);
        EXPECT_EQ(view.libNameBeautiful(&flagged), c.name);
    }
    EXPECT_EQ(view.libNameBeautiful(nullptr), "location-0-?");
}

TEST(WindowMessage, TextAttachmentInItsPreviewAndTheScreenshot) {
    vektest::WindowEnv env;
    std::unique_ptr<vek::LogMessage> m(makeMessage(vek::LOG_INFO, "request body", 12));
    m->attach(
        vektest::makeAttachment("first line of the body\nsecond line\n", "text/plain", "body.txt"));
    WindowMessage w(nullptr, Qt::WindowFlags());
    w.setLogMessage(m.get(), Qt::black, QColor(Qt::green).lighter(150));
    m.reset();  // the window keeps no pointer into the message
    const QStringList rows = fieldRows(&w);
    // The text has 23 bytes up to and including the first newline and 12 in the second line,
    // together 35.
    EXPECT_TRUE(rows.contains("XMem=35 bytes")) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows.contains("File (URL)=body.txt"));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [](const QString& r) { return r.startsWith("MimeType=text/plain"); }));
    // Sixteen bytes as two upper-case hex digits each: fifteen pairs followed by a blank, then the
    // last one without. Just the form is checked, not the digest itself.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const QString& r) {
        return QRegularExpression(R"(^MD5=([0-9A-F]{2} ){15}[0-9A-F]{2}$)").match(r).hasMatch();
    })) << rows.join(" | ").toStdString();
    // The cast gives null both for no preview and for one of another class, so this covers both.
    ASSERT_NE(dynamic_cast<vek::PreviewAscii*>(w.view().getPreview()), nullptr);
    w.resize(560, 420);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QImage image = vektest::grabScreen(&w, "log_message_window");
    EXPECT_FALSE(vektest::isBlank(image));
    EXPECT_TRUE(w.windowTitle().startsWith("LogMessage [12], #"));
    // The level colour behind the fields.
    EXPECT_TRUE(vektest::colourNear(image, 2, 2, QColor(Qt::green).lighter(150)));
}

TEST(WindowMessage, ImagesAndOtherBytesOpenTheirPreviews) {
    vektest::WindowEnv env;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A real PNG is encoded in memory so that the image preview has something to decode. buffer
    // writes into png, which holds the whole file once save() returns.
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    struct Case {
        QByteArray bytes;
        const char* mime;
        const char* preview;
    };
    // The binary case passes its length because its first byte is zero, where the constructor
    // without a length would stop and leave the array empty.
    const Case cases[] = {
        {png, "image/png", "PreviewImage"},
        {QByteArray("\x00\x01\x02binary", 9), "application/octet-stream", "PreviewHex"},
        {QByteArray("plain words"), "text/plain", "PreviewAscii"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mime);
        std::unique_ptr<vek::LogMessage> m(makeMessage(vek::LOG_INFO, "with bytes", 9));
        m->attach(vektest::makeAttachment(c.bytes, c.mime, ""));
        WindowMessage w(nullptr, Qt::WindowFlags());
        w.setLogMessage(m.get(), Qt::black, Qt::white);
        m.reset();  // the preview keeps its own bytes
        ASSERT_NE(w.view().getPreview(), nullptr);
        EXPECT_EQ(w.view().getPreview()->type(), c.preview);
        EXPECT_FALSE(fieldRows(&w).join(" ").contains("File (URL)"));  // no address
        w.resize(420, 360);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_FALSE(vektest::isBlank(w.grab().toImage()));
    }
}

TEST(WindowMessage, EmptyAttachmentShowsItsFieldsButNoPreview) {
    vektest::WindowEnv env;
    std::unique_ptr<vek::LogMessage> m(makeMessage(vek::LOG_INFO, "nothing attached", 3));
    // An attachment of no bytes is not the same as no attachment: the XMem row is there with 0,
    // but creating the preview stops at the empty memory, leaves a null pointer and logs it.
    m->attach(vektest::makeAttachment(QByteArray(), "text/plain", ""));
    WindowMessage w(nullptr, Qt::WindowFlags());
    w.setLogMessage(m.get(), Qt::black, Qt::white);
    EXPECT_EQ(w.view().getPreview(), nullptr);
    EXPECT_TRUE(fieldRows(&w).contains("XMem=0 bytes"));
    env.log.flush();
    EXPECT_EQ(env.log->count("InterfaceMessageView::createViewMemory, !mem"), 1);
}

}  // namespace
