// The XML preview: small files parsed in the call, large ones on the pool with progress and
// cancel, files opened while a large one parses, damaged files (no tree, and words that say
// the file could not be read), and what the user sees.
#include "CaptureAppender.h"
#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "vek/XThreadPool.h"
#include "vek/plind/PreviewXml.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMLTreeComponent.h"
#include "vek/plind/XMLTreeConfig.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XProgressBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

using vek::PreviewXml;

namespace {

// A well-formed document of exactly the size given: "<big>", children with text, spaces.
QByteArray documentOfSize(qint64 size, const QByteArray& rootName = "big") {
    const QByteArray open = "<" + rootName + ">\n";
    const QByteArray close = "</" + rootName + ">\n";
    // Markup and attribute values: the parser's progress counts them (long text runs are
    // skipped in one step).
    QByteArray child = "<c n='1'>";
    for (int i = 0; i < 20; ++i) child += "<d a='" + QByteArray(40, 'v') + "'/>";
    child += "</c>\n";
    QByteArray doc = open;
    while (doc.size() + child.size() + close.size() <= size) doc += child;
    doc += QByteArray(int(size - doc.size() - close.size()), ' ');
    doc += close;
    return doc;
}

class PreviewXmlTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        preview = std::make_unique<PreviewXml>();
        preview->ini();
        preview->widget_preview()->resize(400, 300);
        preview->widget_preview()->show();
    }
    void TearDown() override {
        preview.reset();
        vek::XThreadPool::wait_for_all(20000);
    }
    vek::XMLTreeComponent* tree() { return preview->get_XMLTree(); }
    vek::XPanelStacked* stacked() {
        return preview->widget_preview()->findChild<vek::XPanelStacked*>();
    }
    // The page that holds the progress bar (the pages' order among the children changes as
    // they are shown).
    QWidget* progressPage() { return bar()->parentWidget(); }
    vek::XProgressBar* bar() { return preview->widget_preview()->findChild<vek::XProgressBar*>(); }
    vek::XButton* cancelButton() { return preview->widget_preview()->findChild<vek::XButton*>(); }
    bool showsProgress() { return bar()->isVisible(); }
    // Processes events until the condition holds, at most the time given.
    bool waitUntil(const std::function<bool()>& condition, int ms = 60000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    QString write(const QString& name, const QByteArray& bytes) {
        return vektest::writeFileIn(dir, name, bytes);
    }
    QString rootType() { return tree()->rootNode() ? tree()->rootNode()->getType() : QString(); }
    // The words shown instead of a tree for a file that could not be read; empty while they
    // are not on screen.
    QString failure() {
        const auto* label = preview->widget_preview()->findChild<vek::XLabel*>("xml_read_failed");
        return label != nullptr && label->isVisible() ? label->text() : QString();
    }
    QString failureFor(const QString& path) {
        return "Cannot read file\n" + QFileInfo(path).fileName();
    }

    QTemporaryDir dir;
    std::unique_ptr<PreviewXml> preview;
};

TEST_F(PreviewXmlTest, IdentityAndSecondIni) {
    EXPECT_EQ(preview->get_file_extensions().size(), 17u);
    for (const char* e : {"xml", "qrc", "docbook", "gold", "vcxproj"})
        EXPECT_TRUE(preview->get_file_extensions().count(e)) << e;
    EXPECT_EQ(preview->get_category(), 14u);
    EXPECT_TRUE(preview->is_xml() && preview->is_text() && preview->is_hex());
    EXPECT_EQ(preview->name(), "XML");
    EXPECT_EQ(preview->type(), "PreviewXml");
    preview->ini();
    log.flush();
    EXPECT_TRUE(log->contains("PreviewXml::Impl::ini - already initialized"));
}

TEST_F(PreviewXmlTest, ThresholdBetweenCallAndBackground) {
    const QString small = write("small.xml", documentOfSize(PreviewXml::SYNC_PARSE_BYTES, "small"));
    ASSERT_EQ(QFileInfo(small).size(), 3000000);
    EXPECT_TRUE(preview->open_file(QFileInfo(small)));
    EXPECT_EQ(rootType(), "small");
    const int lines = tree()->getModel().size();
    EXPECT_GT(lines, 1000);  // the root opened one level
    EXPECT_EQ(lines, int(tree()->rootNode()->size()) + 1);

    const QString big = write("big.xml", documentOfSize(PreviewXml::SYNC_PARSE_BYTES + 1));
    ASSERT_EQ(QFileInfo(big).size(), 3000001);
    EXPECT_FALSE(preview->open_file(QFileInfo(big)));
    EXPECT_EQ(preview->file_info().absoluteFilePath(), QFileInfo(big).absoluteFilePath());
    ASSERT_TRUE(waitUntil([&]() { return rootType() == "big"; }));
    EXPECT_FALSE(showsProgress());
    EXPECT_EQ(tree()->getModel().size(), lines);
    EXPECT_EQ(bar()->value(), 100);
}

TEST_F(PreviewXmlTest, ProgressRisesBeforeTheResult) {
    const QString big = write("big.xml", documentOfSize(6000000));
    std::vector<int> seen;
    bool otherThread = false;
    QObject::connect(bar(), &QProgressBar::valueChanged, [&](int value) {
        seen.push_back(value);
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) otherThread = true;
    });
    EXPECT_FALSE(preview->open_file(QFileInfo(big)));
    EXPECT_TRUE(showsProgress());
    ASSERT_TRUE(waitUntil([&]() { return rootType() == "big"; }));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_FALSE(otherThread);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int v) { return v > 0 && v < 100; }));
}

TEST_F(PreviewXmlTest, CancelButtonEscapeAndCallStopABigParse) {
    const QString big = write("big.xml", documentOfSize(8000000));
    struct Case {
        const char* name;
        std::function<void()> cancel;
    };
    const Case cases[] = {
        {"button", [&]() { QTest::mouseClick(cancelButton(), Qt::LeftButton); }},
        {"escape", [&]() { QTest::keyClick(progressPage(), Qt::Key_Escape); }},
        {"call", [&]() { preview->cancel_loading(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        EXPECT_FALSE(preview->open_file(QFileInfo(big)));
        ASSERT_TRUE(showsProgress());
        c.cancel();
        ASSERT_TRUE(vek::XThreadPool::wait_for_all(30000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(showsProgress());  // a cancelled parse leaves the page up
        EXPECT_EQ(tree()->rootNode(), nullptr);
    }
}

TEST_F(PreviewXmlTest, LaterFilesWinOverARunningParse) {
    const QString big = write("big.xml", documentOfSize(6000000));
    const QString big2 = write("big2.xml", documentOfSize(4000000, "second"));
    const QString small = write("small.xml", "<small><a/><b/></small>");

    // A small file during a big parse stays shown; the big result is dropped (and freed).
    EXPECT_FALSE(preview->open_file(QFileInfo(big)));
    EXPECT_TRUE(preview->open_file(QFileInfo(small)));
    EXPECT_EQ(rootType(), "small");
    EXPECT_FALSE(showsProgress());
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(rootType(), "small");

    // A second big file cancels the first.
    EXPECT_FALSE(preview->open_file(QFileInfo(big)));
    EXPECT_FALSE(preview->open_file(QFileInfo(big2)));
    ASSERT_TRUE(waitUntil([&]() { return rootType() == "second"; }));
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(rootType(), "second");
    EXPECT_EQ(preview->file_info().fileName(), "big2.xml");
}

// The parser clears the cancel flag when it starts: a cancel that came while the parse waited
// for a pool thread must still stop it, also for a parse that a later file superseded.
TEST_F(PreviewXmlTest, ACancelWhileTheParseWaitsForThePoolIsKept) {
    const QString big = write("big.xml", documentOfSize(8000000));
    const QString small = write("small.xml", "<small/>");
    struct Case {
        const char* name;
        std::function<void()> cancel;
        const char* shown;
    };
    const Case cases[] = {
        {"call", [&]() { preview->cancel_loading(); }, ""},
        {"superseded", [&]() { EXPECT_TRUE(preview->open_file(QFileInfo(small))); }, "small"},
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    const int maxThreads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        QSemaphore gate;
        vek::XThreadPool::start_function_global([&gate]() { gate.acquire(); });
        EXPECT_FALSE(preview->open_file(QFileInfo(big)));
        c.cancel();
        gate.release();
        ASSERT_TRUE(waitUntil([&]() { return pool->activeThreadCount() == 0; }));
        QCoreApplication::processEvents();
        log.flush();
        EXPECT_FALSE(log->contains("PreviewXml::Impl::on_background_work, fi:"));
        EXPECT_EQ(rootType(), c.shown);
    }
    pool->setMaxThreadCount(maxThreads);
}

TEST_F(PreviewXmlTest, DeletingThePreviewDuringAParseIsClean) {
    const QString big = write("big.xml", documentOfSize(6000000));
    EXPECT_FALSE(preview->open_file(QFileInfo(big)));
    QTest::qWait(50);
    preview.reset();
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(30000));
    QCoreApplication::processEvents();  // late notifications find no preview
}

// A file that cannot be read replaces the previous file's tree, which would stand under the
// new file's name.
TEST_F(PreviewXmlTest, BadFilesShowNoTreeAndSaySoAndDataStaysLiteral) {
    const QString good = write("good.xml", "<doc home='$(HOME)'><INCLUDE file='other.xml'/></doc>");
    write("other.xml", "<other/>");
    ASSERT_TRUE(preview->open_file(QFileInfo(good)));
    ASSERT_EQ(tree()->getModel().size(), 2);
    EXPECT_EQ(tree()->rootNode()->getString("home", ""), "$(HOME)");
    EXPECT_EQ(tree()->getModel().getAt(1)->node->getType(), "INCLUDE");
    EXPECT_EQ(failure(), "");

    QTemporaryDir other;
    const QString fifo = other.filePath("pipe.xml");
    ASSERT_TRUE(vektest::makeFifo(fifo));
    const QString cases[] = {write("damaged.xml", "<doc><a></doc>"),
                             write("truncated.xml", "<doc><a/"),
                             write("empty.xml", ""),
                             dir.filePath("missing.xml"),
                             fifo,
                             dir.path()};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(preview->open_file(QFileInfo(good)));
        EXPECT_FALSE(preview->open_file(QFileInfo(path)));
        EXPECT_EQ(rootType(), "");
        EXPECT_EQ(tree()->getModel().size(), 0);
        EXPECT_FALSE(tree()->isVisible());
        EXPECT_EQ(failure(), failureFor(path));
        log.flush();
        EXPECT_EQ(log->count("PreviewXml::Impl::load_xml, problems with <<<" +
                             QFileInfo(path).absoluteFilePath() + ">>>"),
                  1);
    }
    // A good file after a bad one is shown as before.
    ASSERT_TRUE(preview->open_file(QFileInfo(good)));
    EXPECT_EQ(rootType(), "doc");
    EXPECT_TRUE(tree()->isVisible());
    EXPECT_EQ(failure(), "");
}

// A file the user may not read, small or large, says why in place of a tree, as the other
// previews say it; a damaged file after it says only that it failed.
TEST_F(PreviewXmlTest, AFileThatCannotBeReadSaysWhy) {
    const QString good = write("good.xml", "<doc><a/></doc>");
    const QString small = write("closed.xml", "<doc/>");
    const QString big =
        write("closed-big.xml", documentOfSize(PreviewXml::SYNC_PARSE_BYTES + 1000));
    for (const QString& path : {small, big}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
        ASSERT_TRUE(preview->open_file(QFileInfo(good)));
        ASSERT_TRUE(vektest::letOthersIn(dir.path()));
        vektest::Unprivileged user;
        if (!user.ok()) GTEST_SKIP() << user.why();
        // A large file is read on the pool: refused there too, until its page is shown.
        EXPECT_FALSE(preview->open_file(QFileInfo(path)));
        ASSERT_TRUE(waitUntil([&]() { return !failure().isEmpty(); }));
        user.end();
        EXPECT_EQ(failure(), QStringLiteral("Cannot read (Permission denied): '%1'").arg(path));
        EXPECT_EQ(rootType(), "");
        EXPECT_FALSE(tree()->isVisible());
        EXPECT_FALSE(showsProgress());
    }
    const QImage shot = vektest::grabScreen(preview->widget_preview(), "xml-preview-unreadable");
    EXPECT_FALSE(vektest::isBlank(shot));
    const QString damaged = write("damaged.xml", "<doc><a></doc>");
    EXPECT_FALSE(preview->open_file(QFileInfo(damaged)));
    EXPECT_EQ(failure(), failureFor(damaged));
}

// What a user sees: a good file's tree, a row clicked, then a damaged file: no rows of the good
// one remain, and the page says that the file could not be read.
TEST_F(PreviewXmlTest, ADamagedFileAfterAGoodOneShowsItsFailure) {
    const QString good = write("catalog.xml",
                               "<catalog version='2'><book id='b1'/><book id='b2'/>"
                               "<magazine id='m1'/></catalog>");
    const QString damaged = write("damaged.xml", "<catalog><book id='b1'></catalog>");
    ASSERT_TRUE(preview->open_file(QFileInfo(good)));
    QCoreApplication::processEvents();
    ASSERT_EQ(tree()->getModel().size(), 4);
    const int pitch = tree()->get_line_height() + tree()->cfg()->lineDist;
    QTest::mouseClick(tree(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(60, tree()->cfg()->borderTop + 2 * pitch + pitch / 2));
    ASSERT_NE(tree()->getSelectedNode(), nullptr);
    EXPECT_EQ(tree()->getSelectedNode()->getString("id", ""), "b2");

    EXPECT_FALSE(preview->open_file(QFileInfo(damaged)));
    EXPECT_EQ(preview->file_info().fileName(), "damaged.xml");
    const QImage shot = vektest::grabScreen(preview->widget_preview(), "xml-preview-failed");
    EXPECT_EQ(tree()->rootNode(), nullptr);
    EXPECT_EQ(tree()->getModel().size(), 0);
    EXPECT_TRUE(tree()->getSelection().empty());
    EXPECT_FALSE(tree()->isVisible());
    EXPECT_EQ(failure(), failureFor(damaged));
    EXPECT_FALSE(vektest::isBlank(shot));  // the words are painted
    // The page has no tree lines: its corners are the plain background.
    EXPECT_TRUE(vektest::colourNear(shot, 5, 5, shot.pixelColor(shot.width() - 5, 5)));
}

// A large file whose background parse fails ends on the same words, not on a progress page
// that waits for ever; a cancelled one keeps its progress page.
TEST_F(PreviewXmlTest, ABigDamagedFileShowsItsFailure) {
    const QString good = write("good.xml", "<doc><a/></doc>");
    QByteArray bytes = documentOfSize(PreviewXml::SYNC_PARSE_BYTES + 1000);
    bytes.chop(int(bytes.size() - bytes.lastIndexOf("</big>")));  // never closed
    const QString big = write("big-damaged.xml", bytes);
    ASSERT_TRUE(preview->open_file(QFileInfo(good)));
    EXPECT_FALSE(preview->open_file(QFileInfo(big)));
    ASSERT_TRUE(waitUntil([&]() { return !failure().isEmpty(); }));
    EXPECT_FALSE(showsProgress());
    EXPECT_EQ(rootType(), "");
    EXPECT_EQ(failure(), failureFor(big));
    log.flush();
    EXPECT_EQ(log->count("PreviewXml::Impl::load_xml, problems with <<<" +
                         QFileInfo(big).absoluteFilePath() + ">>>"),
              1);
}

TEST_F(PreviewXmlTest, ScreenshotsOfTreeAndProgress) {
    const QString sample =
        write("sample.xml",
              "<catalog version='2'><book id='b1'><title>Дорога</title></book><book id='b2'/>"
              "<magazine id='m1'/></catalog>");
    ASSERT_TRUE(preview->open_file(QFileInfo(sample)));
    tree()->select(tree()->getModel().getAt(2)->node, true, false);
    const QImage shot = vektest::grabScreen(preview->widget_preview(), "xml-preview");
    EXPECT_EQ(tree()->getModel().size(), 4);
    const QImage treeShot = tree()->grab().toImage();
    EXPECT_TRUE(
        vektest::colourNear(treeShot, treeShot.width() - 10, treeShot.height() - 10, Qt::white));
    // Third line (borders 0, 18-pixel lines): the selection colour of the default look.
    EXPECT_TRUE(
        vektest::colourNear(treeShot, treeShot.width() - 10, 2 * 18 + 9, tree()->cfg()->bgSelect));
    EXPECT_FALSE(vektest::isBlank(shot));

    const QString big = write("big.xml", documentOfSize(8000000));
    EXPECT_FALSE(preview->open_file(QFileInfo(big)));
    const QImage progress = vektest::grabScreen(preview->widget_preview(), "xml-preview-progress");
    EXPECT_TRUE(vektest::colourNear(progress, 5, 5, Qt::green));
    QStringList texts;
    for (const vek::XLabel* label : progressPage()->findChildren<vek::XLabel*>())
        if (label->isVisible()) texts << label->text();
    EXPECT_TRUE(texts.contains("parsing XML")) << texts.join('|').toStdString();
    EXPECT_EQ(cancelButton()->text(), "Cancel");
    EXPECT_TRUE(cancelButton()->isVisible());
    preview->cancel_loading();
}

// Every fuzz seed, as it is and padded past the threshold, gives the same answer as the parser
// on its own: a document shown, or one refusal that says the file could not be read.
TEST_F(PreviewXmlTest, FuzzSeedsAreShownOrRefusedCleanly) {
    const QDir corpus(QStringLiteral(VEK_XML_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files);
    ASSERT_FALSE(seeds.isEmpty());
    const QString keep = write("keep.xml", "<keep/>");
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        const QByteArray bytes = vektest::readFile(corpus.filePath(seed));
        const QString small = write("small-" + seed, bytes);
        std::unique_ptr<vek::XNode> direct(
            vek::XNode::parseFile(small, nullptr, nullptr, vek::XmlParseMode::Data));
        ASSERT_TRUE(preview->open_file(QFileInfo(keep)));
        EXPECT_EQ(preview->open_file(QFileInfo(small)), direct != nullptr);
        EXPECT_EQ(rootType(), direct ? direct->getType() : QString());
        EXPECT_EQ(failure(), direct ? QString() : failureFor(small));

        // Trailing spaces take the file to the pool.
        QByteArray padded = bytes;
        padded += QByteArray(int(PreviewXml::SYNC_PARSE_BYTES + 1 - bytes.size()), ' ');
        const QString big = write("big-" + seed, padded);
        std::unique_ptr<vek::XNode> directBig(
            vek::XNode::parseFile(big, nullptr, nullptr, vek::XmlParseMode::Data));
        EXPECT_FALSE(preview->open_file(QFileInfo(big)));
        ASSERT_TRUE(vek::XThreadPool::wait_for_all(30000));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (directBig) {
            EXPECT_EQ(rootType(), directBig->getType());
        } else {
            EXPECT_FALSE(showsProgress());
            EXPECT_EQ(rootType(), "");
            EXPECT_EQ(failure(), failureFor(big));
        }
    }
}

}  // namespace
