// Folder trees as XML nodes, scanned from real folders: depth and extension limits, hidden
// entries, the lazy one-level read, link cycles, the visible list, search and name mapping.
#include "TableRows.h"
#include "CaptureAppender.h"
#include "TestFiles.h"
#include "vek/SearchFilter.h"
#include "vek/XNodeDir.h"
#include "vek/XNodeFile.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using vek::AbstractFile;
using vek::XDirScanParameter;
using vek::XNodeDir;
using vek::XNodeFile;

namespace {

// Names of the direct children in their stored order, so a comparison checks the sorting as well
// as the content.
QStringList childNames(const vek::XNode* node) {
    QStringList names;
    for (const vek::XNode* child : node->children()) names.append(child->getName());
    return names;
}

// Looks among the direct children only and returns null if none has the name or the node is no
// AbstractFile. The node itself must not be null, so nested calls rely on the inner one finding
// its folder. The tree keeps ownership of the result.
AbstractFile* child(vek::XNode* node, const QString& name) {
    for (vek::XNode* c : node->children()) {
        if (c->getName() == name) return dynamic_cast<AbstractFile*>(c);
    }
    return nullptr;
}

// root/
//   .hiddendir/e.txt
//   sub/c.txt, sub/deep/d.txt
//   .hidden.txt, a.txt (5 bytes), b.dat, notes.TXT
class NodeDirTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QStringLiteral("/root");
        // mkpath creates the missing parents too, so root and sub come into being here, before the
        // files are written into them.
        ASSERT_TRUE(QDir().mkpath(root + "/sub/deep"));
        ASSERT_TRUE(QDir().mkpath(root + "/.hiddendir"));
        vektest::writeFile(root + "/a.txt", "12345");
        vektest::writeFile(root + "/b.dat", "b");
        vektest::writeFile(root + "/notes.TXT", "notes");
        vektest::writeFile(root + "/.hidden.txt", "h");
        vektest::writeFile(root + "/sub/c.txt", "cc");
        vektest::writeFile(root + "/sub/deep/d.txt", "ddd");
        vektest::writeFile(root + "/.hiddendir/e.txt", "eeee");
    }

    // scanDir hands over a new tree, which the pointer returned here owns. The parameter is passed
    // by reference because the scan writes its folder and file counts into it.
    std::unique_ptr<XNodeDir> scan(XDirScanParameter& p) {
        return std::unique_ptr<XNodeDir>(XNodeDir::scanDir(root, p));
    }

    // Removes the folder and everything in it when the fixture ends, so each test starts with a
    // tree of its own.
    QTemporaryDir tmp;
    QString root;
};

}  // namespace

TEST_F(NodeDirTree, DepthZeroGivesAnUnreadRoot) {
    XDirScanParameter p;
    p.maxDepth = 0;
    auto tree = scan(p);
    // The start folder is made and counted even though it is not opened, so an empty child list
    // alone does not mean an empty folder; isDirRead tells the two apart.
    EXPECT_EQ(tree->countChildren(), 0u);
    EXPECT_FALSE(tree->isDirRead());
    EXPECT_EQ(p.countDirs, 1u);
    EXPECT_EQ(p.countFiles, 0u);
    EXPECT_EQ(tree->getType(), QStringLiteral("XNodeDir"));
    EXPECT_EQ(tree->getName(), QStringLiteral("root"));
    EXPECT_EQ(tree->path(), root);
    // A blank after the bracket marks a folder that has not been read. A read folder shows - when
    // open or + when collapsed, followed by its number of children.
    EXPECT_EQ(tree->toString(), QStringLiteral("[ root]"));
}

TEST_F(NodeDirTree, DepthOneListsTheStartFolderOnly) {
    XDirScanParameter p;
    p.maxDepth = 1;
    auto tree = scan(p);
    EXPECT_TRUE(tree->isDirRead());
    // Folders first, then files, names ignoring case; hidden entries are included.
    EXPECT_EQ(childNames(tree.get()),
              QStringList({".hiddendir", "sub", ".hidden.txt", "a.txt", "b.dat", "notes.TXT"}));
    // The start folder counts as well: root, .hiddendir and sub make 3, although the last two are
    // listed without being opened.
    EXPECT_EQ(p.countDirs, 3u);
    EXPECT_EQ(p.countFiles, 4u);

    AbstractFile* sub = child(tree.get(), "sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isDir());
    EXPECT_EQ(sub->countChildren(), 0u);
    // A folder at the depth limit becomes a node without content, which can be read later.
    EXPECT_FALSE(sub->isDirRead());
    EXPECT_EQ(sub->path(), QFileInfo(root + "/sub").absoluteFilePath());

    auto* a = dynamic_cast<XNodeFile*>(child(tree.get(), "a.txt"));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isDir());
    EXPECT_EQ(a->getType(), QStringLiteral("XNodeFile"));
    EXPECT_EQ(a->getSize(), 5u);
    EXPECT_EQ(a->path(), QFileInfo(root + "/a.txt").absoluteFilePath());
    EXPECT_EQ(a->fileName(), QStringLiteral("a.txt"));
    // A file prints its name and its size in bytes, a folder prints its state and the number of
    // direct children.
    EXPECT_EQ(a->toString(), QStringLiteral("a.txt, 5"));
    EXPECT_EQ(tree->toString(), QStringLiteral("[-root]:6"));
}

TEST_F(NodeDirTree, FullScanCountsEveryLevel) {
    XDirScanParameter p;
    auto tree = scan(p);
    EXPECT_EQ(p.countDirs, 4u);  // root, .hiddendir, sub, deep
    EXPECT_EQ(p.countFiles, 7u);
    // With false the start folder is left out: 7 files and the 3 folders below root make 10.
    EXPECT_EQ(tree->sizeRecursive(false), 10u);
    AbstractFile* deep = child(child(tree.get(), "sub"), "deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->isDirRead());
    EXPECT_EQ(childNames(deep), QStringList({"d.txt"}));
}

TEST_F(NodeDirTree, ExtensionSetIsComparedLowerCase) {
    XDirScanParameter p;
    // The set holds the extension in lower case and without a dot. The extension of the file is
    // lowered before the lookup, so notes.TXT passes and b.dat is left out.
    p.extensions.insert(QStringLiteral("txt"));
    p.maxDepth = 1;
    auto tree = scan(p);
    EXPECT_EQ(childNames(tree.get()),
              QStringList({".hiddendir", "sub", ".hidden.txt", "a.txt", "notes.TXT"}));
    EXPECT_EQ(p.countFiles, 3u);
    EXPECT_EQ(p.countDirs, 3u);  // folders are always listed
}

TEST_F(NodeDirTree, DirsOnlySkipsFilesAndHiddenFolders) {
    XDirScanParameter p;
    p.dirsOnly = true;
    auto tree = scan(p);
    // Without files the hidden folder is missing as well, unlike in the scans above that include
    // files.
    EXPECT_EQ(childNames(tree.get()), QStringList({"sub"}));
    EXPECT_EQ(childNames(child(tree.get(), "sub")), QStringList({"deep"}));
    // root, sub and deep.
    EXPECT_EQ(p.countDirs, 3u);
    EXPECT_EQ(p.countFiles, 0u);
}

TEST_F(NodeDirTree, SecondFormWithTrailingSlashAndNoCounters) {
    // The start value 99 shows that the counters are overwritten and not added to: the results are
    // 2 folders, root and sub, and 0 files.
    std::uint32_t dirs = 99, files = 99;
    const std::int32_t depth = 1;
    std::unique_ptr<XNodeDir> tree(
        XNodeDir::scanDir(root + "/", &dirs, &files, &depth, false, QSet<QString>()));
    EXPECT_EQ(tree->path(), root);  // one trailing "/" less
    EXPECT_EQ(tree->getName(), QStringLiteral("root"));
    EXPECT_EQ(childNames(tree.get()), QStringList({"sub"}));
    EXPECT_EQ(dirs, 2u);
    EXPECT_EQ(files, 0u);

    // Null counters are skipped, a null depth lists everything this tree has.
    std::unique_ptr<XNodeDir> all(
        XNodeDir::scanDir(root, nullptr, nullptr, nullptr, true, QSet<QString>()));
    EXPECT_EQ(all->sizeRecursive(false), 10u);
}

TEST_F(NodeDirTree, ScanDirSpecialTwiceAddsNothing) {
    XDirScanParameter p;
    p.maxDepth = 1;
    auto tree = scan(p);
    auto* sub = dynamic_cast<XNodeDir*>(child(tree.get(), "sub"));
    ASSERT_NE(sub, nullptr);
    ASSERT_FALSE(sub->isDirRead());

    // Reads the content of one folder into its existing node, as needed when a folder is first
    // opened.
    XNodeDir::scanDirSpecial(sub);
    EXPECT_TRUE(sub->isDirRead());
    EXPECT_EQ(childNames(sub), QStringList({"deep", "c.txt"}));
    EXPECT_EQ(sub->toString(), QStringLiteral("[-sub]:2"));
    // One level only: the new folder is a node that has not been read.
    EXPECT_FALSE(child(sub, "deep")->isDirRead());

    // Every entry is already there: all are refused (and released), none is added.
    vektest::writeFile(root + "/sub/new.txt", "n");
    // The folder is read again although it is marked as read. Only new.txt is new, so deep and
    // c.txt keep a single node each; the third call finds nothing to add.
    XNodeDir::scanDirSpecial(sub);
    EXPECT_EQ(childNames(sub), QStringList({"deep", "c.txt", "new.txt"}));
    XNodeDir::scanDirSpecial(sub);
    EXPECT_EQ(childNames(sub), QStringList({"deep", "c.txt", "new.txt"}));
    // Reading sub leaves the list of its parent alone.
    EXPECT_EQ(tree->countChildren(), 6u);
}

TEST_F(NodeDirTree, LinksBackUpTheChainAreNotFollowed) {
    // The first three links lead back to root from different depths: by a relative step up, by an
    // absolute path, and from root to itself. Following any of them would make the scan run in
    // circles.
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), root + "/sub/up"));
    ASSERT_TRUE(QFile::link(root, root + "/sub/deep/again"));
    ASSERT_TRUE(QFile::link(QStringLiteral("."), root + "/self"));
    // A link to a folder off the chain is followed once.
    ASSERT_TRUE(QFile::link(root + "/sub/deep", root + "/.hiddendir/side"));

    vektest::CaptureLogger log;
    XDirScanParameter p;
    auto tree = scan(p);
    AbstractFile* sub = child(tree.get(), "sub");
    AbstractFile* up = child(sub, "up");
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(up->isDir());
    // A link that is cut off still appears as a folder node, but stays unread and empty.
    EXPECT_EQ(up->countChildren(), 0u);
    EXPECT_FALSE(up->isDirRead());
    AbstractFile* again = child(child(sub, "deep"), "again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->countChildren(), 0u);
    EXPECT_EQ(child(tree.get(), "self")->countChildren(), 0u);
    AbstractFile* side = child(child(tree.get(), ".hiddendir"), "side");
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(childNames(side), QStringList({"again", "d.txt"}));
    EXPECT_EQ(side->children().front()->countChildren(), 0u);  // its link back up is cut too
    // The 4 real folders, the links up, again, self and side, and again a second time below side
    // make 9. The 8 files are the 7 real ones and d.txt once more through side.
    EXPECT_EQ(p.countDirs, 9u);
    EXPECT_EQ(p.countFiles, 8u);
}

TEST_F(NodeDirTree, MapToFile) {
    XDirScanParameter p;
    auto tree = scan(p);
    struct Case {
        const char* text;
        QString expected;
    };
    const QString c = QFileInfo(root + "/sub/c.txt").absoluteFilePath();
    const Case cases[] = {
        {"c.txt", c},
        {"elsewhere/c.txt", c},  // only the file-name part is searched
        {"deep", QString()},     // only a folder carries the name
        {"missing.txt", QString()},
        {"/abs/any.txt", "/abs/any.txt"},
        {"C:/data/c.txt", "C:/data/c.txt"},
    };
    // Must exist before the loop, because the row with the drive letter writes the line that is
    // checked afterwards.
    vektest::CaptureLogger log;
    for (const Case& k : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, k));
        // Absolute paths and those with a drive letter come back unchanged, whether or not the
        // tree has such a file. For other text the result is empty if no file fits.
        EXPECT_EQ(tree->mapToFile(QString::fromUtf8(k.text)), k.expected) << k.text;
    }
    EXPECT_TRUE(log->waitFor(QStringLiteral(
        "XDir::mapToFile, strFile contains drive Letter:, strFile 'C:/data/c.txt'")));
    // A plain suffix test: "a.txt" also matches a longer name ending in it, in tree order.
    vektest::writeFile(root + "/sub/deep/data.txt", "x");
    // Only sub is scanned this time, so root/a.txt is not in the tree and data.txt is the one name
    // that ends in a.txt.
    std::unique_ptr<XNodeDir> again(XNodeDir::scanDir(root + "/sub", p));
    EXPECT_EQ(again->mapToFile("a.txt"), QFileInfo(root + "/sub/deep/data.txt").absoluteFilePath());
}

TEST_F(NodeDirTree, SearchCollectsInTreeOrder) {
    XDirScanParameter p;
    auto tree = scan(p);
    // The first flag ignores case, the second compares with the whole path instead of the name.
    vek::SearchFileName any(QStringLiteral("TXT"), true, false);
    tree->search(any);
    QStringList found;
    // The results are plain pointers into the tree, so they can be used only while the tree
    // exists.
    for (AbstractFile* f : any.results) found.append(f->getName());
    // Folders are searched before the files beside them, which puts d.txt from deep ahead of
    // c.txt.
    EXPECT_EQ(found, QStringList({"e.txt", "d.txt", "c.txt", ".hidden.txt", "a.txt", "notes.TXT"}));

    vek::SearchFileName caseSensitive(QStringLiteral("TXT"), false, false);
    tree->search(caseSensitive);
    ASSERT_EQ(caseSensitive.results.size(), 1u);
    EXPECT_EQ(caseSensitive.results.front()->getName(), QStringLiteral("notes.TXT"));

    // Folders meet the filter before their contents; firstOnly stops at the first.
    vek::SearchFileName inPath(QStringLiteral("/sub"), false, true);
    // The paths of deep and c.txt contain /sub too, so without this flag there would be more than
    // one result.
    inPath.firstOnly = true;
    tree->search(inPath);
    ASSERT_EQ(inPath.results.size(), 1u);
    EXPECT_EQ(inPath.results.front()->getName(), QStringLiteral("sub"));

    // A null node is no match and causes no access.
    EXPECT_FALSE(any.match(nullptr));
}

TEST_F(NodeDirTree, VisibleListFollowsCollapsedFolders) {
    XDirScanParameter p;
    auto tree = scan(p);
    std::vector<AbstractFile*> list;
    tree->fillVector(list);
    // Every node below root, but not root itself: 3 folders and 7 files.
    EXPECT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0]->getName(), QStringLiteral(".hiddendir"));
    EXPECT_EQ(list[1]->getName(), QStringLiteral("e.txt"));  // depth first

    AbstractFile* sub = child(tree.get(), "sub");
    // With false only this folder is collapsed. It stays in the list while deep, d.txt and c.txt
    // disappear, which takes the 10 entries down to 7.
    sub->setCollapsed(true, false);
    EXPECT_EQ(sub->toString(), QStringLiteral("[+sub]:2"));
    // Emptied before each fill so that the comparison covers the new list alone.
    list.clear();
    tree->fillVector(list);
    QStringList names;
    for (AbstractFile* f : list) names.append(f->getName());
    EXPECT_EQ(names, QStringList({".hiddendir", "e.txt", "sub", ".hidden.txt", "a.txt", "b.dat",
                                  "notes.TXT"}));

    // With true the state is passed down to the folders below, as deep shows. A collapsed start
    // folder hides everything, so the list is empty.
    tree->setCollapsed(true, true);
    EXPECT_TRUE(child(sub, "deep")->isCollapsed());
    list.clear();
    tree->fillVector(list);
    EXPECT_TRUE(list.empty());
    tree->setCollapsed(false, true);
    EXPECT_FALSE(sub->isCollapsed());
}

TEST(NodeDir, SizeAttributeReadsAsUnsigned32) {
    struct Case {
        const char* value;  // null: no attribute
        std::uint32_t size;
        const char* after;
    };
    const Case cases[] = {
        {"1234", 1234, "1234"},
        {"5368709120", 1073741824, "5368709120"},  // 5 GiB keeps its low 32 bits
        {nullptr, 0, "0"},
        {"abc", 0, "0"},
        {"-5", 0, "0"},
    };
    // The size is kept as text and converted on reading. 5368709120 is 5 times 2^30; taking off
    // 2^32 leaves 1073741824.
    for (const Case& k : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, k));
        XNodeFile file;
        if (k.value != nullptr) file.setString("size", k.value);
        // This must run before the next check, because reading a missing or unusable size also
        // stores 0 in the attribute. That is why the default text is not returned afterwards.
        EXPECT_EQ(file.getSize(), k.size) << (k.value ? k.value : "none");
        EXPECT_EQ(file.getString("size", "missing"), QString::fromLatin1(k.after));
    }
    XNodeFile big;
    big.setName("big.bin");
    big.setString("size", "1234567");
    // Thousands are separated by dots in the printed size.
    EXPECT_EQ(big.toString(), QStringLiteral("big.bin, 1.234.567"));
}

TEST(NodeDir, SparseFileOfFiveGiB) {
    QTemporaryDir tmp;
    QFile f(tmp.path() + "/big.bin");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The cast keeps the shift in 64 bits, where a plain int would overflow. A file system that
    // cannot make the file skips the test instead of failing it.
    if (!f.resize(qint64(5) << 30)) GTEST_SKIP() << "no sparse file of 5 GiB here";
    f.close();
    XDirScanParameter p;
    std::unique_ptr<XNodeDir> tree(XNodeDir::scanDir(tmp.path(), p));
    auto* file = dynamic_cast<XNodeFile*>(tree->nodeAt(0));
    ASSERT_NE(file, nullptr);
    // The attribute holds the full size, so code that needs sizes of 4 GiB and more has to read
    // the text and not getSize.
    EXPECT_EQ(file->getString("size", ""), QStringLiteral("5368709120"));
    EXPECT_EQ(file->getSize(), 1u << 30);
}

TEST(NodeDir, PathRelativeToTheNode) {
    XNodeFile file;
    file.setPath("/data/docs/a.txt");
    EXPECT_EQ(file.path(), QStringLiteral("/data/docs/a.txt"));
    // A path starting with :/ is a Qt resource and stays as it is. Absolute paths are only tidied,
    // and relative ones start from the folder of the file: ../c/d.txt from /data/docs gives
    // /data/c/d.txt. None of these files has to exist.
    EXPECT_EQ(file.path(":/icons/x.png"), QStringLiteral(":/icons/x.png"));
    EXPECT_EQ(file.path("/etc/../tmp/x"), QStringLiteral("/tmp/x"));
    EXPECT_EQ(file.path("b.txt"), QStringLiteral("/data/docs/b.txt"));
    EXPECT_EQ(file.path("../c/d.txt"), QStringLiteral("/data/c/d.txt"));
    EXPECT_EQ(file.fileName(), QStringLiteral("a.txt"));
}

TEST(NodeDir, FactoryAndDerivedNodes) {
    // A derived node and a factory for it. Only the creation of folders is replaced; the scan
    // takes ownership of each node returned.
    struct Marked : XNodeDir {};
    struct Creator : vek::XDirFileCreator {
        XNodeDir* createNodeDir(const QString& name) const override {
            auto* dir = new Marked();
            if (!name.isEmpty()) dir->setName(name);
            return dir;
        }
    } creator;
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/one/two"));
    // The parameter keeps a pointer to the factory, so creator must stay alive until the scan is
    // done.
    XDirScanParameter p(&creator);
    std::unique_ptr<XNodeDir> tree(XNodeDir::scanDir(tmp.path(), p));
    // The factory is used for the start folder and for both levels below it, not just for the
    // root.
    ASSERT_NE(dynamic_cast<Marked*>(tree.get()), nullptr);
    ASSERT_NE(dynamic_cast<Marked*>(tree->nodeAt(0)), nullptr);
    ASSERT_NE(dynamic_cast<Marked*>(tree->nodeAt(0)->nodeAt(0)), nullptr);

    // The built-in factory names only non-empty names, and sets the flags.
    std::unique_ptr<XNodeDir> dir(vek::XDirFileCreator::creatorStandard.createNodeDir(QString()));
    EXPECT_FALSE(dir->hasName());
    // Folder nodes start with this flag value, file nodes with 0.
    EXPECT_EQ(dir->flags.flags(), 0x2u);
    std::unique_ptr<XNodeFile> file(vek::XDirFileCreator::creatorStandard.createNodeFile("f"));
    EXPECT_EQ(file->getName(), QStringLiteral("f"));
    EXPECT_EQ(file->flags.flags(), 0u);
    EXPECT_EQ(XDirScanParameter().creator, &vek::XDirFileCreator::creatorStandard);
}

TEST(NodeDir, UnlistableFolderGivesNoEntries) {
    XDirScanParameter p;
    // A folder that cannot be listed still gives a node and counts as one folder, so the caller
    // has to look at the children or at isDirRead and not for a null result.
    std::unique_ptr<XNodeDir> tree(XNodeDir::scanDir("/nonexistent/vek-test-folder", p));
    EXPECT_EQ(tree->countChildren(), 0u);
    EXPECT_EQ(p.countDirs, 1u);
    EXPECT_EQ(p.countFiles, 0u);
}

TEST_F(NodeDirTree, ShowListsExpandedFoldersWithSizes) {
    XDirScanParameter p;
    p.maxDepth = 1;
    auto tree = scan(p);
    auto* sub = dynamic_cast<XNodeDir*>(child(tree.get(), "sub"));
    ASSERT_NE(sub, nullptr);
    vektest::CaptureLogger log;
    // sub stands at the depth limit, so its line has the blank that marks an unread folder.
    sub->show(2);  // not read yet
    tree->show(2);
    // After collapsing, the listing of root ends with its own line, now marked with +.
    tree->setCollapsed(true, false);
    tree->show(2);
    const QString aPath = QFileInfo(root + "/a.txt").absoluteFilePath();
    vektest::expectLinesInOrder(
        log,
        {{0x20, "[ sub]", 2},
         {0x20, "[-root]", 2},
         {0x10, "<XNodeFile> [0] {name: 'a.txt', path: '" + aPath + "', size: 5 bytes}", 6},
         {0x20, "[+root]", 2}},
        true);

    vek::SearchFileName none(QStringLiteral("nothing.here"), false, false);
    tree->search(none);
    // A search without a match prints one line saying so. With a match there is a count first,
    // then the path and the name, both at indent 4.
    none.show(0);
    vek::SearchFileName one(QStringLiteral("a.txt"), false, false);
    tree->search(one);
    one.show(0);
    // Written last so that the expected list has a fixed end behind the search output.
    vek::logInfoF("--- end of search listing ---");
    vektest::expectLinesInOrder(log,
                                {{0x20, "NO RESULT", 0},
                                 {0x20, "results:1", 0},
                                 {0x20, aPath, 4},
                                 {0x20, "a.txt", 4},
                                 {0x10, "--- end of search listing ---", 0}},
                                true);
}
