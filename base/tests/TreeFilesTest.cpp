// Tree files and encodings: plain and compressed files, memory blocks, byte arrays, base64
// text, sizes, digests and copies, with damaged and failing sources.
#include "TableRows.h"
#include "ChildProcess.h"
#include "TestFiles.h"
#include "TreeFixtures.h"
#include "XTreeTestLog.h"
#include "vek/Base64.h"
#include "vek/MD5.h"
#include "vek/QtConversions.h"
#include "vek/XByteArray.h"
#include "vek/XDataStream.h"
#include "vek/XLink.h"
#include "vek/XMem.h"
#include "vek/XRamInfo.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSupporter.h"
#include "vek/XVal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace xtreetest;
using vek::XByteArray;
using vek::XDataStream;
using vek::XLink;
using vek::XMem;
using vek::XTree;
using vek::XTreeArray;
using vek::XTypeSupporter;
using vek::XVal;
using vektest::readFile;
using vektest::writeFile;

namespace {

const XTypeSupporter& basicSupporter() { return XTypeSupporter::basicTypes(); }

// The binary form as bytes, for comparing trees.
QByteArray form(const XTree& tree, const XTypeSupporter& supporter = basicSupporter()) {
    // Two trees count as equal in these tests when these bytes are equal, which covers keys, types
    // and values in one comparison.
    return QByteArray(tree.createByteArray(supporter));
}

// A tree read back must equal the original and have its links resolved.
void expectSameRichTree(XTree& back, const QByteArray& expected, const char* how) {
    // The ASSERT lines leave only this helper, so a caller goes on with its next container after a
    // failure here; the how text tells which one failed.
    EXPECT_EQ(form(back), expected) << how;
    XLink* link = back.getPointer<XLink>("link");
    ASSERT_NE(link, nullptr) << how;
    // The target must be the sub of the tree read back. Comparing bytes cannot show this, because
    // a link that was never resolved could be written the same way.
    EXPECT_EQ(link->object(), back.getPointer<XTree>("sub")) << how;
    XTreeArray& links = back.get_tree_array("links");
    // Guards the access to element 1 below.
    ASSERT_EQ(links.size(), 2u) << how;
    ASSERT_NE(links.getArrayAs<XLink>()[1].object(), nullptr) << how;
    // The cast relies on the second link leading to a tree, which is then recognised by its leaf
    // entry.
    EXPECT_EQ(static_cast<XTree*>(links.getArrayAs<XLink>()[1].object())->get<QString>("leaf", ""),
              "x")
        << how;
}

bool anyError(const Lines& lines) {
    for (const auto& line : lines.all)
        if (line.level == ERR) return true;
    return false;
}

// A record type that differs from XTree only in its name. The reader compares the type named in
// the input with that of the tree being filled, so the name alone decides whether a load is
// accepted.
class Launcher : public XTree {
public:
    QString getTypeAsString() const override { return "Launcher"; }
    QString getType() const override { return "Launcher"; }
};

class LauncherSupporter : public RecordSupporter<Launcher> {
public:
    LauncherSupporter() : RecordSupporter("Launchers") {}
};

// Each test gets its own fixture object and so its own empty folder, which is removed together
// with the fixture. Tests may therefore reuse file names such as plain and packed. If the folder
// cannot be made, the ASSERT in SetUp keeps the test body from running.
class TreeFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    LogWatch log;
};

}  // namespace

TEST_F(TreeFiles, GoldenFilesAreWrittenExactlyAndReadBack) {
    struct Case {
        const char* name;
        std::function<void(XTree&)> fill;
        const QByteArray& bytes;
    };
    const Case cases[] = {
        {"name", [](XTree& t) { t.setString("name", "ab"); }, nameTree()},
        {"array",
         [](XTree& t) {
             putArray<std::int32_t>(t, "v", {1, 2});
         },
         arrayTree()},
        {"empty", [](XTree&) {}, emptyTree()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XTree tree;
        c.fill(tree);
        const QString file = path(c.name);
        ASSERT_TRUE(tree.saveAsFile(file, basicSupporter())) << c.name;
        // A successful saveAsFile binds the tree to the file, unlike loadFromFile below.
        EXPECT_EQ(tree.getFilename(), file);
        EXPECT_EQ(readFile(file), c.bytes) << c.name;
        // The size is computed without writing anything and has to match the file to the byte.
        EXPECT_EQ(tree.calc_mem_size(basicSupporter()), std::uint64_t(c.bytes.size())) << c.name;

        XTree back;
        // An entry that is not in the file shows that a load replaces the contents and does not
        // merge into them.
        back.set<std::int32_t>("stale", 1);
        ASSERT_TRUE(back.loadFromFile(file, basicSupporter())) << c.name;
        EXPECT_FALSE(back.containsKey("stale")) << c.name;
        EXPECT_EQ(back.countChildren(), tree.countChildren()) << c.name;
        EXPECT_TRUE(back.getFilename().isEmpty());  // loading does not bind
        QTemporaryDir again;
        // Writing the loaded tree again must give the same bytes, so nothing was lost or reordered
        // in reading. A second folder keeps the first file out of the comparison.
        ASSERT_TRUE(back.saveAsFile(again.filePath("x"), basicSupporter()));
        EXPECT_EQ(readFile(again.filePath("x")), c.bytes) << c.name;
    }
    // Memory forms hold the same bytes; an empty tree gives an empty block.
    XTree named;
    named.setString("name", "ab");
    EXPECT_EQ(QByteArray(named.createByteArray(basicSupporter())), nameTree());
    const XMem block = named.createMem(basicSupporter());
    EXPECT_EQ(QByteArray(block.mem(), int(block.length())), nameTree());
    XTree empty;
    // The file form of an empty tree does have contents, since it loads where a file of zero bytes
    // is refused. The memory block is the exception: it is empty, and a log line says so.
    const Lines lines = log.run([&] { EXPECT_TRUE(empty.createMem(basicSupporter()).isEmpty()); });
    EXPECT_TRUE(lines.has(DBG, "XTree::createMem - Tree empty ?")) << lines.dump();
    EXPECT_TRUE(XTree::load(XMem(), basicSupporter()).isEmpty());
}

TEST_F(TreeFiles, RichTreeRoundTripsThroughEveryContainer) {
    XTree tree;
    fillRichTree(tree);
    // Ties the test to the shared fixture: whoever adds an entry to fillRichTree has to change
    // this number too.
    ASSERT_EQ(tree.countChildren(), 32u);
    const QByteArray expected = form(tree);
    ASSERT_FALSE(expected.isEmpty());

    {
        XTree back;
        ASSERT_TRUE(tree.saveAsFile(path("plain"), basicSupporter()));
        ASSERT_TRUE(back.loadFromFile(path("plain"), basicSupporter()));
        expectSameRichTree(back, expected, "plain file");
        // The static load binds the new tree to the file, which the member function used above
        // does not do.
        XTree loaded = XTree::load(path("plain"), basicSupporter());
        EXPECT_EQ(loaded.getFilename(), path("plain"));
        expectSameRichTree(loaded, expected, "static load of a file");
    }
    {
        XTree back;
        ASSERT_TRUE(tree.save_as_compressed_file(path("packed"), basicSupporter()));
        EXPECT_LT(QFileInfo(path("packed")).size(), expected.size());
        ASSERT_TRUE(back.load_from_compressed_file(QFileInfo(path("packed")), basicSupporter()));
        expectSameRichTree(back, expected, "compressed file");
        // The file is the digest of the rest, then the toolkit's compressed form.
        const QByteArray file = readFile(path("packed"));
        // The first 16 bytes are the raw MD5 of everything after them. Recomputing it with Qt
        // checks the layout independently of the library's own MD5 code.
        EXPECT_EQ(file.left(16), QCryptographicHash::hash(file.mid(16), QCryptographicHash::Md5));
        // The part after the digest is exactly what qUncompress expects, so it includes the length
        // that Qt puts in front of the compressed stream.
        EXPECT_EQ(qUncompress(file.mid(16)), expected);
    }
    {
        XTree back = XTree::load(tree.createMem(basicSupporter()), basicSupporter());
        expectSameRichTree(back, expected, "memory block");
        XTree fromArray = XTree::load(tree.createByteArray(basicSupporter()), basicSupporter());
        expectSameRichTree(fromArray, expected, "byte array");
    }
    {
        const QString text = tree.create_string_base64(basicSupporter());
        // Decoding the base64 gives no raw bytes but a readable list of decimal numbers, separated
        // by comma and blank. The pattern fixes that form, since texts stored earlier must stay
        // readable.
        const QString inner = QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
        EXPECT_TRUE(QRegularExpression("^\\d{1,3}(, \\d{1,3})*$").match(inner).hasMatch())
            << inner.left(80).toStdString();
        XTree back = XTree::create_tree_from_base64(text, basicSupporter());
        expectSameRichTree(back, expected, "base64");
    }
    {
        XTree back;
        ASSERT_TRUE(back.read_from_compressed_bytes(
            tree.write_to_compressed_bytes(basicSupporter()), basicSupporter()));
        expectSameRichTree(back, expected, "compressed bytes");
    }
    {
        XTree target;
        // As with loading, copy has to clear the target first; a leftover entry would change the
        // binary form.
        target.set<std::int32_t>("stale", 1);
        ASSERT_TRUE(tree.copy(target, basicSupporter()));
        expectSameRichTree(target, expected, "copy");
        XTree copied = tree.create_copy(basicSupporter());
        expectSameRichTree(copied, expected, "create_copy");
        // The copy is deep: its links lead into the copy, not into the original.
        EXPECT_NE(copied.getPointer<XLink>("link")->object(), tree.getPointer<XTree>("sub"));
    }
}

TEST_F(TreeFiles, EmptyTreeRoundTripsThroughTheMemoryForms) {
    XTree empty;
    XTree back;
    back.set<std::int32_t>("old", 1);
    // Here an empty tree is a valid result: the load answers true and clears the old entry. Only
    // the return value separates this from a failed read, which also leaves the tree empty.
    ASSERT_TRUE(empty.save_as_compressed_file(path("empty.z"), basicSupporter()));
    EXPECT_TRUE(back.load_from_compressed_file(path("empty.z"), basicSupporter()));
    EXPECT_TRUE(back.isEmpty());
    // create_tree_from_base64 returns just a tree, so an empty result looks the same for success
    // and failure; the damage tests below therefore check the log as well.
    EXPECT_TRUE(XTree::create_tree_from_base64(empty.create_string_base64(basicSupporter()),
                                               basicSupporter())
                    .isEmpty());
    XTree target;
    target.set<std::int32_t>("old", 1);
    EXPECT_TRUE(empty.copy(target, basicSupporter()));
    EXPECT_TRUE(target.isEmpty());
}

TEST_F(TreeFiles, SizesAndDigestsDescribeTheBinaryForm) {
    XTree tree;
    fillRichTree(tree);
    ASSERT_TRUE(tree.saveAsFile(path("plain"), basicSupporter()));
    const QByteArray file = readFile(path("plain"));
    EXPECT_EQ(tree.calc_mem_size(basicSupporter()), std::uint64_t(file.size()));

    const QString sum = tree.calc_MD5Sum(basicSupporter());
    // 16 bytes with two digits each and 15 blanks between them: 32 + 15 = 47.
    EXPECT_EQ(sum.size(), 47);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{2}( [0-9A-F]{2}){15}$").match(sum).hasMatch())
        << sum.toStdString();
    // Without the blanks, the text is the MD5 of the saved file in upper-case hex, so a digest
    // taken from a tree can be compared with one taken from its file.
    EXPECT_EQ(QString(sum).remove(' ').toLatin1(),
              QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex().toUpper());

    const vek::XRamInfo withDigest = tree.createRamInfo(basicSupporter(), true);
    const vek::XRamInfo plain = tree.createRamInfo(basicSupporter(), false);
    EXPECT_EQ(withDigest.size, file.size());
    EXPECT_FALSE(plain.hasDigest());
    // Both describe the same tree, but an info without a digest does not compare equal to one that
    // has it.
    EXPECT_NE(withDigest, plain);
    // The info can be taken from the tree or from the memory block made from it, with the same
    // result.
    EXPECT_EQ(withDigest, tree.createMem(basicSupporter()).createRamInfo());
    EXPECT_TRUE(withDigest.md5 == tree.calc_MD5(basicSupporter()));

    // The key is already in the rich tree and keeps its type, so the new value takes the same
    // number of bytes. A new key would make the form longer.
    tree.set<std::int32_t>("int32", 1);  // a changed value changes the digest, not the size
    EXPECT_EQ(tree.calc_mem_size(basicSupporter()), std::uint64_t(file.size()));
    EXPECT_NE(tree.calc_MD5Sum(basicSupporter()), sum);
}

TEST_F(TreeFiles, MissingEmptyAndUnboundFilesAreRefused) {
    XTree tree;
    // This entry must survive the failed loads below: a missing or empty file is refused before
    // the tree is cleared. Input that can be read but is damaged leaves the tree empty instead, as
    // a later test shows.
    tree.set<std::int32_t>("keep", 5);
    Lines lines =
        log.run([&] { EXPECT_FALSE(tree.loadFromFile(path("missing"), basicSupporter())); });
    EXPECT_TRUE(lines.has(
        ERR, QString("XTree::loadFromFile, file '%1' does not exist !").arg(path("missing"))))
        << lines.dump();
    EXPECT_EQ(tree.get<std::int32_t>("keep", 0), 5);

    writeFile(path("zero"), QByteArray());
    lines = log.run([&] { EXPECT_FALSE(tree.loadFromFile(path("zero"), basicSupporter())); });
    // Only the file name is looked for, so the wording of the message may change as long as it
    // says which file was meant.
    EXPECT_GE(lines.count(path("zero")), 1) << lines.dump();
    EXPECT_EQ(tree.get<std::int32_t>("keep", 0), 5);
    lines = log.run(
        [&] { EXPECT_FALSE(tree.load_from_compressed_file(path("zero"), basicSupporter())); });
    EXPECT_TRUE(lines.has(ERR, "XTree::load_from_compressed_file, problems")) << lines.dump();
    lines = log.run(
        [&] { EXPECT_FALSE(tree.load_from_compressed_file(path("missing"), basicSupporter())); });
    EXPECT_TRUE(lines.has(
        ERR,
        QString("XTree::load_from_compressed_file, cannot read file '%1'").arg(path("missing"))))
        << lines.dump();
    EXPECT_EQ(tree.get<std::int32_t>("keep", 0), 5);
    EXPECT_FALSE(tree.loadFromFile(dir.path(), basicSupporter()));  // a folder

    // With false the question is only whether a file name is set; with true the file must exist as
    // well. The steps below go through both answers, before and after the first save.
    EXPECT_FALSE(tree.isBoundToFile(false));
    lines = log.run([&] { EXPECT_FALSE(tree.save(basicSupporter())); });
    EXPECT_TRUE(lines.has(ERR, "XTree::save, object is not bound to a valid filename"))
        << lines.dump();

    XTree loaded = XTree::load(path("missing"), basicSupporter());
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(loaded.getFilename(), path("missing"));  // bound even though the load failed
    EXPECT_TRUE(loaded.isBoundToFile(false));
    EXPECT_FALSE(loaded.isBoundToFile(true));
    // The name kept from the failed load is enough for save() to create the file, so a program can
    // load its settings and store them later without a special case for the first start.
    loaded.set<std::int32_t>("n", 1);
    ASSERT_TRUE(loaded.save(basicSupporter()));
    EXPECT_TRUE(loaded.isBoundToFile(true));
    EXPECT_EQ(XTree::load(path("missing"), basicSupporter()).get<std::int32_t>("n", 0), 1);
}

TEST_F(TreeFiles, ReadOnlyFilesLoad) {
    XTree tree;
    fillRichTree(tree);
    const QByteArray expected = form(tree);
    ASSERT_TRUE(tree.saveAsFile(path("plain"), basicSupporter()));
    ASSERT_TRUE(tree.save_as_compressed_file(path("packed"), basicSupporter()));
    // With the write permission gone, a load that opened the file for reading and writing would
    // fail here.
    for (const char* name : {"plain", "packed"})
        ASSERT_TRUE(
            QFile::setPermissions(path(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    XTree plain;
    ASSERT_TRUE(plain.loadFromFile(path("plain"), basicSupporter()));
    expectSameRichTree(plain, expected, "read-only plain file");
    XTree packed;
    ASSERT_TRUE(packed.load_from_compressed_file(path("packed"), basicSupporter()));
    expectSameRichTree(packed, expected, "read-only compressed file");
}

TEST_F(TreeFiles, EmptyValuesInsertedByLookupsAreLeftOut) {
    XTree tree;
    tree.set<std::int32_t>("n", 5);
    (void)tree.getVal("probe");  // a lookup of a missing key inserts an empty value
    // The probe entry counts as a child in memory, so the 1 checked after reading shows that it
    // was dropped in writing.
    ASSERT_EQ(tree.countChildren(), 2u);
    Lines lines = log.run([&] {
        EXPECT_TRUE(tree.saveAsFile(path("plain"), basicSupporter()));
        EXPECT_TRUE(tree.save_as_compressed_file(path("packed"), basicSupporter()));
    });
    // At least one line for each of the two saves, so an entry is not left out silently.
    EXPECT_GE(lines.count("'probe'"), 2) << lines.dump();
    for (const bool packed : {false, true}) {
        XTree back;
        ASSERT_TRUE(packed ? back.load_from_compressed_file(path("packed"), basicSupporter())
                           : back.loadFromFile(path("plain"), basicSupporter()));
        EXPECT_EQ(back.countChildren(), 1u);
        EXPECT_EQ(back.get<std::int32_t>("n", 0), 5);
    }
}

TEST_F(TreeFiles, ProgramSupporterWritesItsRecordsAndOtherTypesAreRefused) {
    const LauncherSupporter supporter;
    XTree tree;
    Launcher launcher;
    // The command is checked after reading, to show that the record comes back with its entries
    // and not only with the right type.
    launcher.setString("command", "xdg-open");
    tree.moveTree("editor", std::move(launcher));
    ASSERT_TRUE(tree.save_as_compressed_file(path("programs"), supporter));
    XTree back;
    ASSERT_TRUE(back.load_from_compressed_file(path("programs"), supporter));
    // The typed pointer is null unless the entry really is a Launcher, so this checks that the
    // supporter created the record type and not a plain tree.
    ASSERT_NE(back.getPointer<Launcher>("editor"), nullptr);
    EXPECT_EQ(back.getPointer<Launcher>("editor")->get<QString>("command", ""), "xdg-open");

    // Read with the standard supporter: refused as a whole, file untouched.
    const QByteArray before = readFile(path("programs"));
    // The basic types do not include Launcher. One unknown entry fails the whole load, so no
    // half-filled tree is handed out.
    XTree plain;
    Lines lines = log.run(
        [&] { EXPECT_FALSE(plain.load_from_compressed_file(path("programs"), basicSupporter())); });
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_GE(lines.count(path("programs")), 1) << lines.dump();
    EXPECT_EQ(readFile(path("programs")), before);

    // A document of another record type read into a plain tree.
    XTree app;
    // The type named in this input is XApp, as the expected message says. A plain XTree must
    // refuse it, although the basic types are all the supporter needs to know here.
    writeFile(path("xapp"), hex("00 00 00 00 00 00 00 04 58 41 70 70 00 00 00 00"));
    lines = log.run([&] { EXPECT_FALSE(app.loadFromFile(path("xapp"), basicSupporter())); });
    EXPECT_TRUE(
        lines.has(ERR, "XTree::readFromDevice, TYPE warning, we are <XTree> but should be <XApp>"))
        << lines.dump();
    EXPECT_GE(lines.count(path("xapp")), 1) << lines.dump();
    EXPECT_TRUE(app.isEmpty());

    // A derived record copied into a plain tree comes back empty; into its own type, whole.
    Launcher record;
    record.setString("command", "vi");
    // create_copy returns a plain XTree. The bytes name Launcher, so reading them back is refused
    // for the same reason as the XApp input above. Use copy with a target of the right type for
    // derived records.
    EXPECT_TRUE(record.create_copy(supporter).isEmpty());
    Launcher target;
    ASSERT_TRUE(record.copy(target, supporter));
    EXPECT_EQ(target.get<QString>("command", ""), "vi");
}

TEST_F(TreeFiles, DamagedInputFailsInEveryContainer) {
    struct Damage {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Damage> damages;
    // Every true prefix of the two golden forms, from 1 byte up to one byte short. Length 0 is
    // left out because an empty file keeps the old contents, while the checks below expect an
    // empty tree.
    for (const QByteArray* golden : {&nameTree(), &arrayTree()})
        for (int cut = 1; cut < golden->size(); ++cut)
            damages.push_back({"cut", golden->left(cut)});
    QByteArray hugeCount = nameTree();
    // The offsets in these lines belong to the golden forms and must be adapted whenever those
    // change. This count promises far more entries than the bytes that follow can hold.
    std::memcpy(hugeCount.data() + 13, "\xFF\xFF\xFF\xFF", 4);
    QByteArray hugeArray = arrayTree();
    // Read with the highest byte first this is 2^62. At 4 bytes for each int32 the total is 2^64,
    // which wraps to 0 in 64 bits, so a check that looks only at the product would let it through.
    std::memcpy(hugeArray.data() + 51, "\x40\x00\x00\x00\x00\x00\x00\x00", 8);
    QByteArray unknownType = nameTree();
    unknownType[31] = 'X';  // "XString"
    QByteArray negativeString = nameTree();
    // As a signed 64-bit number these bytes are -2. A length read this way must be refused before
    // it is used as a size.
    std::memcpy(negativeString.data() + 38, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE", 8);
    damages.push_back({"count 0xFFFFFFFF", hugeCount});
    damages.push_back({"array count 2^62", hugeArray});
    damages.push_back({"unknown type name", unknownType});
    damages.push_back({"negative string length", negativeString});

    for (const Damage& d : damages) {
        const std::string what =
            std::string(d.name) + " (" + std::to_string(d.bytes.size()) + " bytes)";
        writeFile(path("plain"), d.bytes);
        // A valid container around damaged contents: the digest matches, the tree does not.
        const QByteArray packed = XByteArray::compress(XByteArray(d.bytes));
        writeFile(path("packed"), packed);
        XTree tree;
        // The entry makes the emptiness check below meaningful: a failed read must clear what was
        // there, and also whatever it had read before the damage.
        tree.set<std::int32_t>("old", 1);
        Lines lines = log.run(
            [&] { EXPECT_FALSE(tree.loadFromFile(path("plain"), basicSupporter())) << what; });
        EXPECT_TRUE(tree.isEmpty()) << what;
        EXPECT_GE(lines.count(path("plain")), 1) << what << "\n" << lines.dump();

        // Set again because the load above has just emptied the tree.
        tree.set<std::int32_t>("old", 1);
        lines = log.run([&] {
            EXPECT_FALSE(tree.load_from_compressed_file(path("packed"), basicSupporter())) << what;
        });
        EXPECT_TRUE(tree.isEmpty()) << what;
        EXPECT_GE(lines.count(path("packed")), 1) << what << "\n" << lines.dump();
        // A failed load must leave the file as it was, so that its contents can still be examined
        // or recovered.
        EXPECT_EQ(readFile(path("packed")), packed) << what;

        lines = log.run([&] {
            // These two routes have no return value for failure. An empty tree together with an
            // error line in the log is the only sign, which is why the log is checked once for
            // both.
            EXPECT_TRUE(XTree::load(vektest::memOf(d.bytes), basicSupporter()).isEmpty()) << what;
            const QString text = vek::base64_encode(vek::qt::asString(packed));
            EXPECT_TRUE(XTree::create_tree_from_base64(text, basicSupporter()).isEmpty()) << what;
        });
        EXPECT_TRUE(anyError(lines)) << what << "\n" << lines.dump();
    }
}

TEST_F(TreeFiles, DamagedCompressedFormsFailTheirCheck) {
    XTree tree;
    fillRichTree(tree);
    ASSERT_TRUE(tree.save_as_compressed_file(path("packed"), basicSupporter()));
    const QByteArray good = readFile(path("packed"));
    std::vector<std::pair<std::string, QByteArray>> cases;
    // 0 and 15 are the ends of the digest, 16 is the first byte of the length that qCompress
    // writes, and 20 is the first byte of the compressed stream behind it. The middle and the last
    // byte cover the stream itself.
    for (int at : {0, 15, 16, 20, good.size() / 2, good.size() - 1}) {
        QByteArray flipped = good;
        flipped[at] = char(flipped[at] ^ 0x01);
        cases.push_back({"flipped byte " + std::to_string(at), flipped});
    }
    // 16 leaves the digest with nothing behind it, 19 breaks off inside the four length bytes, and
    // 20 has the full length but no stream. 0 is the empty file.
    for (int cut : {0, 1, 16, 19, 20, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), good.left(cut)});
    for (const auto& c : cases) {
        writeFile(path("bad"), c.second);
        XTree back;
        back.set<std::int32_t>("old", 1);
        const Lines lines = log.run([&] {
            EXPECT_FALSE(back.load_from_compressed_file(path("bad"), basicSupporter())) << c.first;
        });
        // An empty file is refused before anything is read; any bytes read leave the tree empty.
        EXPECT_EQ(back.isEmpty(), !c.second.isEmpty()) << c.first;
        EXPECT_TRUE(anyError(lines)) << c.first << "\n" << lines.dump();
        EXPECT_EQ(readFile(path("bad")), c.second) << c.first;
        // For bytes in memory there is no exception for empty input: the old entry goes even when
        // nothing was passed, whereas the file load above keeps it.
        back.set<std::int32_t>("old", 1);
        EXPECT_FALSE(back.read_from_compressed_bytes(c.second, basicSupporter())) << c.first;
        EXPECT_TRUE(back.isEmpty()) << c.first;
    }
    // A matching digest over a stream that claims 0 bytes but carries more is no empty tree.
    const QByteArray zeroLength = QByteArray(4, '\0') + "garbage";
    XTree signedGarbage;
    EXPECT_FALSE(signedGarbage.read_from_compressed_bytes(vek::MD5::md5_16(zeroLength) + zeroLength,
                                                          basicSupporter()));

    // One changed byte in the compressed part is caught by the digest.
    QByteArray flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x40);
    writeFile(path("bad"), flipped);
    XTree back;
    const Lines lines = log.run(
        [&] { EXPECT_FALSE(back.load_from_compressed_file(path("bad"), basicSupporter())); });
    // The exact message shows that the digest stopped the input, and not a later error in
    // decompressing or in reading the tree.
    EXPECT_TRUE(lines.has(ERR, "XByteArray::unCompress, CHECKSUM-ERROR, return empty array!"))
        << lines.dump();

    // Base64 text that is no tree: garbage, numbers out of range, a cut text.
    const QString text = tree.create_string_base64(basicSupporter());
    // In the third text, 300 does not fit into a byte and x is no number. The last one is a
    // correct text cut in half, so its beginning is well formed.
    for (const QString& bad : {QString("!!!"), QString(), vek::base64_encode("1, 2, 300, x"),
                               text.left(text.size() / 2)}) {
        const Lines b = log.run(
            [&] { EXPECT_TRUE(XTree::create_tree_from_base64(bad, basicSupporter()).isEmpty()); });
        EXPECT_TRUE(anyError(b)) << bad.left(40).toStdString() << "\n" << b.dump();
    }
}

// Saves a tree far larger than the file size limit the parent set for this process: the
// writes fail part way through.
VEK_TEST_CHILD(treeSaveBeyondFileLimit) {
    XTree tree;
    XTreeArray numbers;
    // 100000 numbers of 4 bytes make 400000 bytes, far above the limit of 16 KiB.
    std::uint32_t* data = numbers.createArray<std::uint32_t>(100000);
    std::uint32_t x = 12345;
    // Each number is computed from the one before and wraps at 32 bits. Equal numbers would
    // compress to less than the limit, and the packed save would then succeed.
    for (int i = 0; i < 100000; ++i) data[i] = x = x * 1103515245u + 12345u;  // hardly compressible
    putArray(tree, "numbers", std::move(numbers));
    const bool plain = tree.saveAsFile(QString::fromLocal8Bit(argv[1]), basicSupporter());
    const bool packed =
        tree.save_as_compressed_file(QString::fromLocal8Bit(argv[2]), basicSupporter());
    // 10 means that both saves failed, 11 that the plain one succeeded, 12 the packed one, 13
    // both. The added 10 keeps these results apart from 0, the usual code of a normal exit.
    return (plain ? 1 : 0) + (packed ? 2 : 0) + 10;
}

TEST_F(TreeFiles, FailedSaveLeavesTheOldFileWhole) {
    XTree old;
    old.setString("name", "ab");
    ASSERT_TRUE(old.saveAsFile(path("plain"), basicSupporter()));
    ASSERT_TRUE(old.save_as_compressed_file(path("packed"), basicSupporter()));
    const QByteArray plainBefore = readFile(path("plain"));
    const QByteArray packedBefore = readFile(path("packed"));

    // At most 16 KiB per file; the signal of a write past it is ignored, so the write fails
    // with an error instead.
    const vektest::ChildResult result = vektest::runProcess(
        "bash", {"-c", "trap '' XFSZ; ulimit -f 16; exec \"$0\" \"$@\"",
                 QCoreApplication::applicationFilePath(), "--vek-child=treeSaveBeyondFileLimit",
                 path("plain"), path("packed")});
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 10) << result.all().toStdString();  // both saves answered false
    // The old bytes must still be there in full, so a save may not truncate or overwrite the
    // target before the new contents are completely written.
    EXPECT_EQ(readFile(path("plain")), plainBefore);
    EXPECT_EQ(readFile(path("packed")), packedBefore);
    // Hidden files are listed too, so a partly written temporary file left in the folder would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"packed", "plain"}));
    XTree back;
    ASSERT_TRUE(back.loadFromFile(path("plain"), basicSupporter()));
    EXPECT_EQ(back.get<QString>("name", ""), "ab");
}

TEST_F(TreeFiles, SaveIntoAMissingFolderFails) {
    XTree tree;
    tree.set<std::int32_t>("n", 1);
    // None of the folders in this path exist, and a save is not expected to create them.
    const QString target = path("no/such/folder/file");
    const Lines lines = log.run([&] {
        EXPECT_FALSE(tree.saveAsFile(target, basicSupporter()));
        EXPECT_FALSE(tree.save_as_compressed_file(target, basicSupporter()));
    });
    EXPECT_GE(lines.count(target), 1) << lines.dump();
    EXPECT_TRUE(lines.has(ERR, "XTree::save_as_compressed_file, problems")) << lines.dump();
    // The name is bound only by a successful save; otherwise a later save() would go to a file
    // that could never be written.
    EXPECT_TRUE(tree.getFilename().isEmpty());
}
