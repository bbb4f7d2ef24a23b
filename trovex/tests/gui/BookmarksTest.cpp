// The bookmark store against its real file beside the configuration file: the list
// operations with their log lines, the file's form, and damaged files in its place.
#include "gui/config/Bookmarks.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "QtPrint.h"
#include "TestFiles.h"

#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSupporter.h"
#include "vek/XVal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

using trovex::Bookmark;
using trovex::Bookmarks;
using trovextest::AppKernel;

namespace {

// Runs the bookmark store, one static in-memory tree, against its file on disk. SetUp points the
// configuration at a new temporary directory, because the place of the bookmark file follows from
// it, then empties both the tree and the disk. The tests fill the tree with to_tree or
// add_bookmark, pass it through save and load (or ini), and compare the list from from_tree. Where
// an operation reports through the log, the test clears the captured lines first and flushes the
// log before it looks for the message.
class BookmarksTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        ASSERT_TRUE(configDir.isValid());
        // Has to come before path() is used: the bookmark file lies beside the configuration file,
        // so the removals below would otherwise reach into another folder.
        app.root->setFile(configDir.filePath("conf/trovex.xml"));
        // The tree is static and outlives each fixture, so entries of an earlier test would still
        // be in it.
        Bookmarks::tree().clear();
        // The "conf" folder does not exist in the new temporary directory, and some tests write
        // the bookmark file directly before any save.
        QDir().mkpath(vek::XTools::get_absolute_config_dir().absolutePath());
        QFile::remove(path());
        QFile::remove(path() + ".damaged");
    }
    static QString path() { return Bookmarks::file().absoluteFilePath(); }

    AppKernel app;
    QTemporaryDir configDir;
};

// Gives a braced list its type. A bare braced list cannot be deduced by the template behind
// EXPECT_EQ, and its commas would split the macro's arguments.
Bookmarks::List list(std::initializer_list<Bookmark> items) { return Bookmarks::List(items); }

}  // namespace

TEST_F(BookmarksTest, FileLiesBesideTheConfigurationFile) {
    EXPECT_EQ(Bookmarks::file().absolutePath(),
              vek::XTools::get_absolute_config_file_path(QString()).absolutePath());
    EXPECT_EQ(Bookmarks::file().fileName(), "scandor-bookmarks.bin");
}

TEST_F(BookmarksTest, AddKeepsPathsUniqueCaseSensitivelyAndEmptyPathsAlwaysGoIn) {
    Bookmarks::add_bookmark({"Work", "/home/u/w"});
    // Drops the lines of the first add, so the message found below can only come from the refused
    // second one.
    log->clear();
    Bookmarks::add_bookmark({"Other", "/home/u/w"});
    log.flush();
    EXPECT_TRUE(log->contains("Bookmarks::add_bookmark, 'Other' => '/home/u/w', already added !"));
    Bookmarks::add_bookmark({"Upper", "/home/U/w"});
    // Entries without a path skip the uniqueness check, so both e1 and e2 are stored, yet
    // has_bookmark("") below still answers false.
    Bookmarks::add_bookmark({"e1", ""});
    Bookmarks::add_bookmark({"e2", ""});
    EXPECT_EQ(Bookmarks::from_tree(),
              list({{"Work", "/home/u/w"}, {"Upper", "/home/U/w"}, {"e1", ""}, {"e2", ""}}));
    EXPECT_TRUE(Bookmarks::has_bookmark("/home/U/w"));
    EXPECT_FALSE(Bookmarks::has_bookmark("/home/u/W"));
    EXPECT_FALSE(Bookmarks::has_bookmark(""));
}

TEST_F(BookmarksTest, LookUpRetitleAndRemove) {
    // to_tree takes the list as it is, including "/x" twice, which add_bookmark would refuse. The
    // checks on the first match need this.
    Bookmarks::to_tree(list({{"a", "/x"}, {"b", "/y"}, {"c", "/x"}, {"d", "/z"}}));
    EXPECT_EQ(Bookmarks::get_bookmark("/x"), (Bookmark{"a", "/x"}));
    // An unknown path gives a bookmark with both texts empty, so a caller can tell a miss by the
    // empty path.
    EXPECT_EQ(Bookmarks::get_bookmark("/nowhere"), (Bookmark{"", ""}));

    Bookmarks::set_bookmark({"A", "/x"});  // the first with that path only
    // Changing a title never inserts: the comparison below still has four entries and none called
    // "never".
    Bookmarks::set_bookmark({"never", "/nowhere"});
    EXPECT_EQ(Bookmarks::from_tree(), list({{"A", "/x"}, {"b", "/y"}, {"c", "/x"}, {"d", "/z"}}));

    log->clear();
    Bookmarks::remove_bookmark("/nowhere");
    log.flush();
    EXPECT_TRUE(log->contains("Bookmarks::remove_bookmark, '/nowhere' ?"));
    Bookmarks::remove_bookmark("/x");  // a path present twice loses its first only
    EXPECT_EQ(Bookmarks::from_tree(), list({{"b", "/y"}, {"c", "/x"}, {"d", "/z"}}));
    EXPECT_EQ(Bookmarks::get_bookmark("/x"), (Bookmark{"c", "/x"}));
}

TEST_F(BookmarksTest, ToStringJoinsTitleAndPathWithAComma) {
    const struct {
        Bookmark in;
        const char* out;
    } cases[] = {{{"Work", "/home/u/w"}, "Work,/home/u/w"},
                 {{"", "/p"}, ",/p"},
                 {{"t", ""}, "t,"},
                 {{"a, b", "/c d"}, "a, b,/c d"}};
    // Nothing is quoted or trimmed. Title "a, b" with path "/c d" gives "a, b,/c d", so the text
    // cannot be split back at its first comma.
    for (const auto& c : cases) EXPECT_EQ(Bookmarks::to_string(c.in), QString(c.out));
}

TEST_F(BookmarksTest, OrderAndDuplicatesSurviveSaveAndLoadInTheStandardForm) {
    // Zeta before Alpha and the repeated entry would expose sorting or removal of duplicates on
    // the way, and the last entry carries non-ASCII letters in both title and path.
    const Bookmarks::List given =
        list({{"Zeta", "/z"}, {"Alpha", "/a"}, {"Zeta", "/z"}, {"Ünï cödé", "/ä b/ç"}});
    Bookmarks::to_tree(given);
    ASSERT_TRUE(Bookmarks::save());

    // Another reader sees a plain tree with an array "bookmarks" of trees.
    vek::XTree read = vek::XTree::load(path(), vek::XTypeSupporter::basicTypes());
    ASSERT_TRUE(read.containsKey("bookmarks"));
    const vek::XVal& value = read.getVal("bookmarks");
    ASSERT_TRUE(value.isArray());
    const auto* array = value.as<vek::XTreeArray>();
    ASSERT_EQ(array->type(), "XTree");
    // These assertions end the test on a mismatch, so index 3 below is only used on an array of
    // four trees.
    ASSERT_EQ(array->size(), 4u);
    const vek::XTree* trees = array->getArrayAs<vek::XTree>();
    EXPECT_EQ(trees[3].get<QString>("title", ""), "Ünï cödé");
    EXPECT_EQ(trees[3].get<QString>("path", ""), "/ä b/ç");

    // With the tree emptied, whatever ini() brings back must have come from the file.
    Bookmarks::tree().clear();
    Bookmarks::ini();
    EXPECT_EQ(Bookmarks::from_tree(), given);
}

TEST_F(BookmarksTest, LastOneRemovedSavedAndLoadedGivesNone) {
    Bookmarks::to_tree(list({{"only", "/o"}}));
    // Removing the last entry is not the same as clearing the tree: the empty list can still be
    // saved, while save refuses a store without its key.
    Bookmarks::remove_bookmark("/o");
    ASSERT_TRUE(Bookmarks::save());
    Bookmarks::add_bookmark({"later", "/l"});  // in memory only
    // Loading replaces the list in memory instead of merging into it, so "later" has to vanish.
    Bookmarks::load();
    EXPECT_TRUE(Bookmarks::from_tree().empty());
    EXPECT_FALSE(QFileInfo::exists(path() + ".damaged"));
}

TEST_F(BookmarksTest, StoreWithoutKeyWritesNothing) {
    // Recognisable bytes, to show that the refused save leaves an existing file untouched. The
    // tree has no key here because SetUp cleared it.
    vektest::writeFile(path(), "old bytes");
    log->clear();
    EXPECT_FALSE(Bookmarks::save());
    log.flush();
    EXPECT_TRUE(log->contains("Bookmarks::save, mem ?"));
    EXPECT_EQ(vektest::readFile(path()), QByteArray("old bytes"));
}

TEST_F(BookmarksTest, DamagedFilesGiveAnEmptyStoreAndAreKeptAside) {
    Bookmarks::to_tree(list({{"w", "/w"}, {"x", "/x"}}));
    ASSERT_TRUE(Bookmarks::save());
    const QByteArray good = vektest::readFile(path());
    QByteArray random(300, '\0');
    // The fixed seed gives the same 300 bytes in every run, so a failure can be repeated.
    QRandomGenerator gen(7);
    for (char& c : random) c = char(gen.bounded(256));
    QByteArray wrongType = good;  // a tree of another type than the plain one
    // Both names have five letters, so the size and all offsets of the file stay as they were and
    // only the type name differs.
    wrongType.replace(QByteArray("XTree"), QByteArray("XTrex"));

    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"truncated", good.left(good.size() - 7)},
                 {"cut after the type", good.left(17)},
                 {"random", random},
                 {"wrong type", wrongType}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the copy made by the previous case could satisfy the check for this one.
        QFile::remove(path() + ".damaged");
        vektest::writeFile(path(), c.bytes);
        Bookmarks::tree().clear();
        log->clear();
        Bookmarks::load();
        log.flush();
        // Also rules out a partial result: in the truncated file the first bookmark may still be
        // readable, but it must not appear in the store.
        EXPECT_TRUE(Bookmarks::from_tree().empty());
        // The damaged bytes are copied, not moved: they must be in the ".damaged" file here and
        // still in the original place at the end of the loop.
        EXPECT_EQ(vektest::readFile(path() + ".damaged"), c.bytes);
        EXPECT_EQ(log->count(QString("kept as '%1.damaged'").arg(path())), 1);
        // A save of the empty store cannot replace the damaged file.
        EXPECT_FALSE(Bookmarks::save());
        EXPECT_EQ(vektest::readFile(path()), c.bytes);
    }
}

TEST_F(BookmarksTest, EmptyFileFolderOrPipeInPlaceLeaveTheStoreEmpty) {
    vektest::writeFile(path(), QByteArray());
    Bookmarks::load();
    EXPECT_TRUE(Bookmarks::from_tree().empty());
    // A file of zero bytes counts as an empty store, not as damage, so no copy is put aside.
    EXPECT_FALSE(QFileInfo::exists(path() + ".damaged"));

    QFile::remove(path());
    ASSERT_TRUE(vektest::makeFifo(path()));
    log->clear();
    Bookmarks::load();  // must not block on the pipe
    log.flush();
    EXPECT_TRUE(Bookmarks::from_tree().empty());
    EXPECT_EQ(log->count(QString("'%1' is no regular file").arg(path())), 1);
    // The pipe has to go before a folder can be created under the same name.
    QFile::remove(path());

    ASSERT_TRUE(QDir().mkpath(path()));
    Bookmarks::load();
    EXPECT_TRUE(Bookmarks::from_tree().empty());
    // Saving over a folder fails with its error and leaves the folder.
    Bookmarks::to_tree(list({{"w", "/w"}}));
    log->clear();
    EXPECT_FALSE(Bookmarks::save());
    log.flush();
    EXPECT_TRUE(log->contains("Bookmarks::save <<<"));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}
