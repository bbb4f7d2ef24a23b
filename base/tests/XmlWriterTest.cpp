// Writing node trees as XML: the exact text, escaping, round trips through files, the header
// comment, byte arrays and memory blocks, and saves that fail.
#include "TableRows.h"
#include "vek/XMem.h"
#include "vek/XNode.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using vek::XNode;

namespace {

// Restores the process-wide switch at the end of a test.
struct FullEmptyTags {
    // The switch is static in XNode and so affects all trees in the process. The destructor sets
    // it to false and not to its earlier value, so a second guard inside the first would switch it
    // off for both.
    explicit FullEmptyTags(bool on) { XNode::atomicWriteFullEmptyTags = on; }
    ~FullEmptyTags() { XNode::atomicWriteFullEmptyTags = false; }
};

// Builds the smallest tree with the three usual shapes: a parent with an attribute, a child with
// only an attribute and a child with only text. The empty names leave no name attribute in the
// output. The children belong to the root that is returned.
std::unique_ptr<XNode> cfgExample() {
    std::unique_ptr<XNode> cfg(XNode::createRoot(QStringLiteral("Cfg"), QString()));
    cfg->setString(QStringLiteral("v"), QStringLiteral("1"));
    cfg->createNode(QStringLiteral("A"), QString())
        ->setString(QStringLiteral("x"), QStringLiteral("2"));
    cfg->createNode(QStringLiteral("B"), QString())->setText(QStringLiteral("hi"));
    return cfg;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// with content that is not empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Walks both trees in step. A failed ASSERT leaves only the current call, so the callers above it
// go on with the next sibling.
void expectSameTree(const XNode* a, const XNode* b) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getType(), b->getType());
    EXPECT_EQ(a->getText(), b->getText());
    // The key lists are compared first because the loop asks only for the keys of a; an extra
    // attribute in b would otherwise go unseen.
    EXPECT_EQ(a->keys(), b->keys());
    for (const QString& key : a->keys()) {
        EXPECT_EQ(a->getString(key, QString()), b->getString(key, QString())) << key.toStdString();
    }
    // Must hold before the loop, which uses the child count of a to index into b.
    ASSERT_EQ(a->countChildren(), b->countChildren());
    for (unsigned int i = 0; i < a->countChildren(); ++i)
        expectSameTree(a->nodeAt(i), b->nodeAt(i));
}

}  // namespace

TEST(XmlWriter, GoldenTextOfTheConfigurationExample) {
    const std::unique_ptr<XNode> cfg = cfgExample();
    // Each level is indented by four blanks. A start tag with attributes has a blank before its
    // end, as in <Cfg v="1" >, while one without attributes closes directly, as in <B>.
    EXPECT_EQ(XNode::saveNodeToString(cfg.get()), QStringLiteral("<Cfg v=\"1\" >\n"
                                                                 "    <A x=\"2\" />\n"
                                                                 "    <B>hi</B>\n"
                                                                 "</Cfg>\n"));

    // A node with no attributes, children or text takes the short form <C/>. The switch in the
    // block below turns just this form into a start and an end tag.
    cfg->createNode(QStringLiteral("C"), QString());
    EXPECT_TRUE(XNode::saveNodeToString(cfg.get()).endsWith(QLatin1String("    <C/>\n</Cfg>\n")));
    {
        // Lives only for this block, so the checks after it see the short form again.
        const FullEmptyTags on(true);
        EXPECT_TRUE(
            XNode::saveNodeToString(cfg.get()).endsWith(QLatin1String("    <C></C>\n</Cfg>\n")));
        // The switch only touches elements without attributes.
        EXPECT_TRUE(cfg->allAsString(0).contains(QLatin1String("    <A x=\"2\" />\n")));
    }
    // The argument is the number of blanks before the element, here 8, and not a nesting level.
    // The depth of the node in its tree has no influence.
    EXPECT_EQ(cfg->nodeAt(1)->allAsString(8), QStringLiteral("        <B>hi</B>\n"));

    // Text of a node with children comes right after its start tag.
    cfg->setText(QStringLiteral("lead"));
    // No line break follows the text, so the four blanks of indentation of <A> come straight after
    // "lead".
    EXPECT_TRUE(cfg->allAsString(0).startsWith(QLatin1String("<Cfg v=\"1\" >\nlead    <A")));
}

TEST(XmlWriter, AttributesInKeyOrderAndWrappedWhenLong) {
    XNode keys;
    keys.setType(QStringLiteral("N"));
    // Set in the order c, a, B but written as B, a, c: the keys are sorted by character code,
    // where capitals come before small letters.
    keys.setString(QStringLiteral("c"), QStringLiteral("3"));
    keys.setString(QStringLiteral("a"), QStringLiteral("1"));
    keys.setString(QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_EQ(keys.allAsString(0), QStringLiteral("<N B=\"2\" a=\"1\" c=\"3\" />\n"));

    // One attribute of 150 characters stays on its line: the wrap comes only before a
    // further attribute.
    XNode single;
    single.setType(QStringLiteral("S"));
    // Long enough to pass the wrap limit with one attribute, so the first check can show that a
    // value is never split.
    const QString longValue(146, QLatin1Char('v'));
    single.setString(QStringLiteral("long"), longValue);
    EXPECT_EQ(single.allAsString(4),
              QStringLiteral("    <S long=\"") + longValue + QStringLiteral("\" />\n"));

    // Now a further attribute follows the long one. "more" moves to a new line, indented by 12
    // blanks under a node at 4, and "zz" stays beside it because the new line is still short. The
    // blank after the long value remains before the line break.
    single.setString(QStringLiteral("more"), QStringLiteral("1"));
    single.setString(QStringLiteral("zz"), QStringLiteral("2"));
    EXPECT_EQ(single.allAsString(4),
              QStringLiteral("    <S long=\"") + longValue +
                  QStringLiteral("\" \n            more=\"1\" zz=\"2\" />\n"));
}

TEST(XmlWriter, EscapesTheFiveCharactersOnly) {
    XNode node;
    node.setType(QStringLiteral("E"));
    node.setString(QStringLiteral("v"), QStringLiteral("a\"b'c<d>e&f"));
    // These characters have to pass through unchanged: the $(HOME) form is not expanded, and ä is
    // not turned into a character reference.
    node.setString(QStringLiteral("plain"), QStringLiteral("x y $(HOME) ä ?"));
    node.setText(QStringLiteral("1 < 2 & \"q\""));
    // An ampersand that comes from escaping must not be escaped again, or the quote would end up
    // as &amp;quot; in the file. Text gets the same treatment as attribute values, even for
    // quotes, which XML would allow there.
    EXPECT_EQ(node.allAsString(0),
              QStringLiteral("<E plain=\"x y $(HOME) ä ?\" v=\"a&quot;b&apos;c&lt;d&gt;e&amp;f\" "
                             ">1 &lt; 2 &amp; &quot;q&quot;</E>\n"));
}

TEST(XmlWriter, RoundTripThroughAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Values that a careless writer or reader would change. "literal &amp; stays" has to be
    // written with its ampersand escaped, or it would come back as "literal & stays". In the same
    // way "&lt;&#65;&unknown;" must return as those characters and not as "<A" with something
    // after it.
    const QString values[] = {
        QStringLiteral("both \"double\" and 'single'"),
        QStringLiteral("a < b > c"),
        QStringLiteral("ends like a tag/>"),
        QStringLiteral("literal &amp; stays"),
        QStringLiteral("Grüße äöü ß"),
        QStringLiteral("Кириллица"),
        QStringLiteral("  inner  and outer blanks  "),
        QStringLiteral("&lt;&#65;&unknown;"),
    };
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("Root"), QStringLiteral("r")));
    int i = 0;
    for (const QString& value : values) {
        SCOPED_TRACE(vektest::rowLabel(values, value));
        XNode* item = root->createNode(QStringLiteral("Item"), QString::number(i++));
        item->setString(QStringLiteral("value"), value);
        // Outer blanks are checked only in the attribute; the text is trimmed first, so this test
        // makes no promise about blanks around text.
        item->setText(value.trimmed());
    }
    // Gives the first item both text and a child, and the text of that child looks like an
    // element, so it would become a node if it were not escaped.
    root->nodeAt(0)
        ->createNode(QStringLiteral("Inner"), QString())
        ->setText(QStringLiteral("<x/>"));

    const QString path = dir.filePath(QStringLiteral("round.xml"));
    ASSERT_TRUE(root->saveNodeToXml(path, QString()));
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Root "));  // no BOM
    // Letters outside ASCII are stored as UTF-8 bytes, matching the encoding named in the first
    // line of the file.
    EXPECT_TRUE(bytes.contains(QStringLiteral("Кириллица").toUtf8()));

    const std::unique_ptr<XNode> back(
        XNode::parseFile(path, nullptr, nullptr, vek::XmlParseMode::Data));
    // Compares the trees before the file is written again, so a loss in reading shows up here and
    // not just as a difference in bytes.
    expectSameTree(root.get(), back.get());
    EXPECT_EQ(back->getFile(), path);

    // Saved again, the file is the same byte for byte.
    ASSERT_TRUE(back->saveNodeToXml(path, QString()));
    // Two identical files mean that reading and writing add nothing of their own: no extra blanks,
    // no doubled escapes and no change in the order of attributes.
    EXPECT_EQ(readAll(path), bytes);
}

TEST(XmlWriter, HeaderCommentFoldersAndReplacement) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XNode node;
    node.setType(QStringLiteral("R"));
    // Neither "new" nor "deeper" exists yet, so the save has to make both folders before it can
    // write the file.
    const QString path = dir.filePath(QStringLiteral("new/deeper/cfg.xml"));
    ASSERT_TRUE(node.saveNodeToXml(path, QStringLiteral("written by the tests")));
    EXPECT_EQ(readAll(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                        "<!--\nwritten by the tests\n-->\n\n<R/>\n"));

    // A comment cannot end early and let its rest be read as elements.
    ASSERT_TRUE(node.saveNodeToXml(path, QStringLiteral("a --> <Evil/> <!-- b")));
    // Parsing is the real check: if the comment ended at its inner "-->", <Evil/> would be read as
    // an element and the root would not be a childless R.
    const std::unique_ptr<XNode> back(XNode::parseFile(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getType(), QStringLiteral("R"));
    EXPECT_FALSE(back->hasChildren());

    // After two saves to the same path only the target is left, with no backup or temporary file
    // listed beside it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("new/deeper"))).entryList(QDir::Files),
              QStringList{QStringLiteral("cfg.xml")});
}

TEST(XmlWriter, UserPointerIsNeverWritten) {
    XNode node;
    node.setType(QStringLiteral("P"));
    // Any address other than null would do; the node's own is at hand. If the pointer counted as
    // an attribute, the output below could not be the short form <P/>.
    node.set_pointer(&node);
    EXPECT_EQ(node.allAsString(0), QStringLiteral("<P/>\n"));
    node.setString(QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_EQ(node.allAsString(0), QStringLiteral("<P a=\"1\" />\n"));
    // Writing leaves the pointer as it was: it is kept out of the text, not removed from the node.
    EXPECT_EQ(node.pointer(), &node);
}

TEST(XmlWriter, ByteArrayIsLatin1) {
    XNode node;
    node.setType(QStringLiteral("T"));
    node.setText(QStringLiteral("é€"));
    // The array starts with content to show that the call appends and does not replace.
    QByteArray bytes("prefix:");
    XNode::saveNodeToQByteArray(&node, bytes);
    // é fits Latin-1 and becomes the single byte E9, while € has no place there and is replaced by
    // a question mark. Text outside Latin-1 is therefore lost in this form.
    EXPECT_EQ(bytes, QByteArray("prefix:<T>\xE9?</T>\n"));
}

TEST(XmlWriter, MemoryBlockSizedOrAsText) {
    XNode node;
    node.setType(QStringLiteral("T"));
    node.setText(QStringLiteral("é"));
    const QByteArray text("<T>\xE9</T>\n");  // 9 characters

    vek::XMem sized;
    // 16 bytes are enough for the 9 characters, so the block gets exactly the size asked for: the
    // Latin-1 text first, then 7 zero bytes.
    XNode::saveNodeToXMem(&node, sized, 16);
    ASSERT_EQ(sized.length(), 16u);
    EXPECT_EQ(QByteArray(sized.mem(), 9), text);
    EXPECT_EQ(QByteArray(sized.mem() + 9, 7), QByteArray(7, '\0'));

    vek::XMem asText;
    // Size 0 asks for the text form, which is UTF-8 with a closing zero byte. Here é takes two
    // bytes, so the text has 10 bytes and the block 11.
    XNode::saveNodeToXMem(&node, asText, 0);
    const QByteArray utf8 = QStringLiteral("<T>é</T>\n").toUtf8();
    ASSERT_EQ(asText.length(), quint64(utf8.size() + 1));
    EXPECT_EQ(QByteArray(asText.mem(), utf8.size()), utf8);
    EXPECT_EQ(asText.mem()[utf8.size()], '\0');

    vek::XMem tooSmall;
    XNode::saveNodeToXMem(&node, tooSmall, 5);  // shorter than the text: the text form
    EXPECT_EQ(tooSmall.length(), quint64(utf8.size() + 1));

    // Reads the UTF-8 form back; the closing zero byte does not disturb the parser. With no file
    // behind the tree, getFile() returns the fixed name ":MEMORY".
    const std::unique_ptr<XNode> back(XNode::parseXMem(asText));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getText(), QStringLiteral("é"));
    EXPECT_EQ(back->getFile(), QStringLiteral(":MEMORY"));
}

// Saves a tree far larger than the file size limit the parent set for this process.
VEK_TEST_CHILD(xmlSaveBeyondFileLimit) {
    XNode node;
    node.setType(QStringLiteral("Big"));
    // 200000 characters against a limit of 16384 bytes, so the save cannot fit whatever the tags
    // add.
    node.setText(QString(200000, QLatin1Char('x')));
    // Returns 3 for a failed save, so the parent can tell it from a success with 0 and from an
    // exit with 1. The path arrives as the argument after the child's name.
    return node.saveNodeToXml(QString::fromLocal8Bit(argv[1]), QString()) ? 0 : 3;
}

TEST(XmlWriter, FailedSaveLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cfg.xml"));
    const QByteArray old("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Old a=\"1\" />\n");
    {
        // The old file is written directly, so its bytes do not depend on the writer under test.
        // The block closes it before the child process starts.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    // The child may write at most 16 KiB per file; the signal of a write past it is ignored
    // so the write fails with an error instead.
    const vektest::ChildResult result = vektest::runProcess(
        QStringLiteral("bash"),
        {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 16; exec \"$0\" \"$@\""),
         QCoreApplication::applicationFilePath(),
         QStringLiteral("--vek-child=xmlSaveBeyondFileLimit"), path});
    // bash takes the program path as $0 and the rest as "$@". exec replaces the shell, so the
    // limit and the ignored signal carry over and the exit code is the program's own. A 3 means
    // that the save reported its failure; 0 would mean that the limit never took effect.
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 3) << result.all().toStdString();
    // The failure comes in the middle of writing, so the old bytes can survive only if the new
    // text does not go straight into the target file.
    EXPECT_EQ(readAll(path), old);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("cfg.xml")});
}

TEST(XmlWriter, SaveIntoAFolderThatCannotBeMadeFails) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An ordinary file takes the name that the path below needs as a folder, so "file/sub" cannot
    // be made, whatever rights the user has.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XNode node;
    const QString path = dir.filePath(QStringLiteral("file/sub/cfg.xml"));
    EXPECT_FALSE(node.saveNodeToXml(path, QString()));
    EXPECT_TRUE(log->waitFor(
        QStringLiteral("XNode::saveNodeToXml, cannot mkDirPath path for file '%1'").arg(path)));
    // The second way to fail: the parent folder exists, so that step passes, but the target is
    // itself a folder and cannot be written as a file. The different message shows which step
    // failed.
    const QString folderPath = dir.filePath(QStringLiteral("folder"));
    QDir().mkpath(folderPath);
    EXPECT_FALSE(node.saveNodeToXml(folderPath, QString()));  // a folder stands there
    EXPECT_TRUE(log->waitFor(
        QStringLiteral("XNode::saveNodeToXml, cannot write file '%1'").arg(folderPath)));
}
