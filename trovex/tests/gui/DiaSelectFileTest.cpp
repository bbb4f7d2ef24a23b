// The file dialog with previews over a real folder: the preview chosen for the entry the user
// clicks, what Open, Cancel and closing the window return, the start folder and splitter kept
// in the node, filters, and a second set-up.
#include "dialogs/DiaSelectFile.h"
#include "dialogs/XFileDialogHelper.h"
#include "dir/AbstractPreviewDir.h"
#include "dir/PreviewDir.h"
#include "dir/impl/private_PreviewDir.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "AppKernel.h"
#include "FileDialogText.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/XNode.h"
#include "vek/XThreadPool.h"
#include "vek/plind/Preview.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTableWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTreeView>

#include <memory>

using trovex::DiaSelectFile;
using trovextest::pointAt;
using trovextest::waitUntil;

namespace {

// Runs the dialog on a small temporary folder, either shown without a loop through open() or
// modally through runModal() and the static calls. A test points at an entry with a real click,
// and pointAt returns once the window title is that path, so the checks that follow can read the
// preview directly. The shared node carries the state from one dialog to the next: setup reads the
// start folder and divider from it, and an accepted dialog writes them back. Anything a test wants
// in the node must therefore be there before setup runs.
class DiaSelectFileTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Paths are compared as strings later on, so symbolic links in the temporary path are
        // resolved once here.
        root = QFileInfo(dir.path()).canonicalFilePath();
        // The folder "sub" holds this one file, and the folder preview's test waits for exactly
        // one row.
        trovextest::writeBytes(root + "/sub/inner.txt", "inside\n");
        // The upper-case extension is deliberate: the text preview must be found whatever the case
        // of the suffix.
        trovextest::writeBytes(root + "/notes.TXT", "some notes\n");
        // The length is given because the first byte is zero: built from the bare literal, the
        // array would end there and be empty.
        trovextest::writeBytes(root + "/data.qqq", QByteArray("\x00\x01\x02\x03", 4));
        trovextest::writeBytes(root + "/x.xml", "<a><b/></a>\n");
        // A name of everyday length, which the list must show whole beside the side bar.
        trovextest::writeBytes(root + "/yearly-notes.dat", "q\n");
        node = app.app->getCreateNode("DiaSelectFile", "");
    }
    // Runs before the members are destroyed, so pool tasks have ended before the application and
    // the temporary folder go.
    void TearDown() override { EXPECT_TRUE(vek::XThreadPool::wait_for_all(30000)); }

    // A dialog set up in the temporary folder and shown without its own loop.
    std::unique_ptr<DiaSelectFile> open() {
        // Stored before setup, which takes the start folder from the node.
        node->setString("path", root);
        auto dia = std::make_unique<DiaSelectFile>();
        dia->setup(node);
        dia->show();
        // pointAt clicks at coordinates inside the list, so the window has to be on screen first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dia.get()));
        return dia;
    }

    static QWidget* shownWidget(DiaSelectFile* dia) { return dia->container()->currentWidget(); }
    // Finds the preview that owns the widget on show. For the folder preview the tests compare the
    // widget itself with that of previewDirectory().
    static vek::Preview* shownPreview(DiaSelectFile* dia) {
        return dia->container()->previewByWidget(shownWidget(dia));
    }

    // Runs getSelectedFile; act runs once the dialog is modal.
    QString runModal(DiaSelectFile& dia, const std::function<void(DiaSelectFile*)>& act) {
        // Has to be armed before getSelectedFile, which blocks until the dialog ends; act runs
        // inside that call.
        auto seen = vektest::endModalLater([&dia, act](QWidget* w) {
            EXPECT_EQ(w, &dia);
            act(&dia);
        });
        const QString result = dia.getSelectedFile();
        // Without this, a call that returned before the dialog was modal would skip the checks in
        // act unnoticed.
        EXPECT_TRUE(seen->seen);
        return result;
    }

    // A failed ASSERT leaves only this helper, and the calling test goes on.
    static void pressButton(DiaSelectFile* dia, const QString& text) {
        auto* b = qobject_cast<QAbstractButton*>(vektest::findButton(dia->fileDialog(), text));
        ASSERT_NE(b, nullptr) << text.toStdString();
        // A click on a disabled button does nothing, so the press waits until the button can take
        // it.
        ASSERT_TRUE(waitUntil([b]() { return b->isEnabled(); })) << text.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Declared before app, hence destroyed after it: the folder outlasts the application object
    // that works on it.
    QTemporaryDir dir;
    QString root;
    trovextest::AppKernel app;
    // Obtained from the application in SetUp and not deleted by the fixture.
    vek::XNode* node = nullptr;
};

}  // namespace

TEST_F(DiaSelectFileTest, TheClickedEntryOpensInThePreviewOfItsKind) {
    auto dia = open();
    EXPECT_GE(dia->width(), 800);
    EXPECT_GE(dia->height(), 500);
    EXPECT_EQ(dia->fileDialog()->viewMode(), QFileDialog::Detail);
    EXPECT_TRUE(dia->fileDialog()->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dia->splitter()->widget_first(), dia->fileDialog());
    EXPECT_EQ(dia->splitter()->widget_second(), dia->container());
    // The earliest registered preview wins "xml", which the text preview lists too; an
    // extension no preview claims falls to the hex preview.
    struct Case {
        const char* name;
        // Null marks the folder entry, which is checked against the directory preview instead of a
        // type name.
        const char* type;
    } cases[] = {
        {"notes.TXT", "PreviewAscii"}, {"data.qqq", "PreviewHex"},
        {"x.xml", "PreviewXml"},       {"sub", nullptr},
        {"notes.TXT", "PreviewAscii"},
    };
    // "notes.TXT" comes a second time after "sub", which checks that the container leaves the
    // folder preview again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root + "/" + c.name;
        pointAt(dia.get(), path);
        if (c.type == nullptr) {
            trovex::AbstractPreviewDir* folder = dia->container()->previewDirectory();
            EXPECT_EQ(shownWidget(dia.get()), folder->widget_preview());
            EXPECT_EQ(folder->file_info().absoluteFilePath(), path);
            continue;
        }
        vek::Preview* p = shownPreview(dia.get());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type(), c.type);
        // The right type alone is not enough: a preview that still held an earlier file would pass
        // the check above.
        EXPECT_EQ(p->file_info().absoluteFilePath(), path);
    }
}

TEST_F(DiaSelectFileTest, ScreenshotShowsTheFolderPreviewBesideTheFileList) {
    auto dia = open();
    pointAt(dia.get(), root + "/sub");
    // The concrete class is needed to reach the table and the loading state behind impl().
    auto* folder = dynamic_cast<trovex::PreviewDir*>(dia->container()->previewDirectory());
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(shownWidget(dia.get()), folder->widget_preview());
    // The folder's listing has arrived in the preview's table.
    vek::XTableWidget* table = folder->impl()->table;
    // The listing arrives later than the click. The item is tested too, because a table row can
    // exist before its cell is filled.
    ASSERT_TRUE(waitUntil([&]() {
        return !folder->impl()->is_loading() && table->rowCount() == 1 &&
               table->item(0, 0) != nullptr;
    }));
    EXPECT_EQ(table->item(0, 0)->text(), "inner.txt");
    const QImage shot = vektest::grabScreen(dia.get(), "dia_select_file_folder");
    EXPECT_GE(shot.width(), 800);
    EXPECT_GE(shot.height(), 500);
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_GT(vektest::colourCount(shot), 20);
    EXPECT_EQ(dia->windowTitle(), root + "/sub");
    // The list beside the side bar shows each of the folder's names whole.
    auto* list = dia->fileDialog()->findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    // The five entries are "sub" and the four files SetUp writes; a file added there changes this
    // number. The model fills in the background, hence the wait.
    ASSERT_TRUE(waitUntil([&]() { return list->model()->rowCount(list->rootIndex()) == 5; }));
    trovextest::expectNamesWhole(dia->fileDialog());
    // Both halves got room: neither side of the splitter is squeezed shut.
    const QList<int> sizes = dia->splitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_GT(sizes[0], 300);
    EXPECT_GT(sizes[1], 300);
}

TEST_F(DiaSelectFileTest, OpenReturnsTheEntryAndKeepsItsFolderCancelKeepsNothing) {
    struct Case {
        const char* name;
        const char* button;  // null: the window is closed
        bool accepted;
    } cases[] = {
        {"notes.TXT", "Open", true},
        {"notes.TXT", "Cancel", false},
        // Closing the window is a cancel too, whatever was pointed at.
        {"data.qqq", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button == nullptr ? "close" : c.button);
        // A node for each case, so that what the accepted one stores cannot show up in the
        // cancelled ones. A null button adds nothing to the name: the names are "notes.TXTOpen",
        // "notes.TXTCancel" and "data.qqq".
        vek::XNode* n = app.app->getCreateNode("Run", c.name + QString(c.button));
        DiaSelectFile dia;
        dia.setup(n);
        // The folder is set on the file dialog and not through the node, since a "path" stored
        // beforehand would defeat the check that a cancel leaves none.
        dia.fileDialog()->setDirectory(root);
        const QString path = root + "/" + c.name;
        const QString result = runModal(dia, [&](DiaSelectFile* d) {
            pointAt(d, path);
            if (c.button == nullptr)
                d->close();
            else
                pressButton(d, c.button);
        });
        EXPECT_FALSE(dia.isVisible());
        if (c.accepted) {
            EXPECT_EQ(result, path);
            // The folder of the entry is stored, not the entry: root for root/notes.TXT. The
            // default "none" makes a missing attribute fail.
            EXPECT_EQ(n->getString("path", "none"), root);
            EXPECT_TRUE(n->containsNode_Type_Name("XSplitter", "splitter"));
        } else {
            // A null and an empty QString compare equal, so this accepts either.
            EXPECT_EQ(result, QString());
            EXPECT_FALSE(n->hasAttribute("path"));
            EXPECT_FALSE(n->containsNode_Type_Name("XSplitter", "splitter"));
        }
    }
}

TEST_F(DiaSelectFileTest, AFolderAcceptedIsReturnedAndTheNextDialogStartsBesideIt) {
    QDir(root).mkpath("deep/er");
    // The file dialog's Open steps into a folder; accepting one ends the file dialog directly.
    DiaSelectFile first;
    first.setup(node);
    first.fileDialog()->setDirectory(root + "/deep");
    const QString folder = root + "/deep/er";
    QList<int> moved;
    const QString result = runModal(first, [&](DiaSelectFile* d) {
        pointAt(d, folder);
        // The user moves the divider well off the middle.
        d->splitter()->moveDevider(560, 1);
        // The sizes really reached are kept, not the 560 asked for, as the second dialog is
        // measured against them.
        moved = d->splitter()->sizes();
        d->fileDialog()->done(QDialog::Accepted);
    });
    EXPECT_EQ(result, folder);
    ASSERT_EQ(moved.size(), 2);
    // The divider must be clearly off an even split, or a second dialog that restored nothing
    // could still match.
    EXPECT_GT(moved[0], moved[1] + 200);
    // An accepted folder is treated like a file: for deep/er its parent "deep" is stored.
    EXPECT_EQ(node->getString("path", QString()), root + "/deep");

    // The next dialog with the same node opens there with the divider where it was left;
    // accepted before anything was pointed at, it returns nothing (not the path the first one
    // left) and keeps the stored folder.
    DiaSelectFile second;
    second.setup(node);
    EXPECT_EQ(second.fileDialog()->directory().absolutePath(), root + "/deep");
    QList<int> restored;
    const QString again = runModal(second, [&](DiaSelectFile* d) {
        // Read while the dialog is modal, when the splitter has been laid out in the shown window.
        restored = d->splitter()->sizes();
        d->fileDialog()->done(QDialog::Accepted);
    });
    ASSERT_EQ(restored.size(), 2);
    // A few pixels of play allow for rounding when the stored sizes are laid out again.
    EXPECT_NEAR(restored[0], moved[0], 4);
    EXPECT_NEAR(restored[1], moved[1], 4);
    EXPECT_EQ(again, QString());
    EXPECT_EQ(node->getString("path", QString()), root + "/deep");
}

TEST_F(DiaSelectFileTest, AStoredFolderThatIsGoneLeavesTheDefaultFolder) {
    const QString gone = root + "/gone";
    node->setString("path", gone);
    DiaSelectFile dia;
    dia.setup(node);
    // The default folder depends on the machine, so the test asks only that it differs from the
    // missing one and exists.
    EXPECT_NE(dia.fileDialog()->directory().absolutePath(), gone);
    EXPECT_TRUE(dia.fileDialog()->directory().exists());
}

TEST_F(DiaSelectFileTest, TheStaticCallsSetTheFiltersAndReturnEmptyOnCancel) {
    const QStringList filters{"Text files (*.txt)", "Any files (*)"};
    struct Case {
        const char* label;
        // Brings the three overloads of selectFile under one signature so that the same loop can
        // drive them.
        std::function<QString(vek::XNode*)> call;
        // Empty for the callback case, which is judged by the window title instead of the filters.
        QStringList expected;
    } cases[] = {
        {"list", [&](vek::XNode* n) { return DiaSelectFile::selectFile(n, filters); }, filters},
        {"one",
         [](vek::XNode* n) { return DiaSelectFile::selectFile(n, QString("Any files (*)")); },
         QStringList{"Any files (*)"}},
        {"callback",
         [](vek::XNode* n) {
             return DiaSelectFile::selectFile(
                 n, [](DiaSelectFile& d) { d.setWindowTitle("configured"); });
         },
         QStringList()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList shownFilters;
        QString title;
        // The static call creates the dialog itself, so the handler is the one place where the
        // test can get hold of it.
        auto seen = vektest::endModalLater([&](QWidget* w) {
            auto* d = dynamic_cast<DiaSelectFile*>(w);
            ASSERT_NE(d, nullptr);
            // Taken before any entry is clicked, because pointing at one replaces the title with
            // its path.
            title = d->windowTitle();
            auto* combo = d->fileDialog()->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(combo, nullptr);
            for (int i = 0; i < combo->count(); ++i) shownFilters << combo->itemText(i);
            pressButton(d, "Cancel");
        });
        EXPECT_EQ(c.call(node), QString());
        EXPECT_TRUE(seen->seen);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(shownFilters, c.expected);
        } else {
            EXPECT_EQ(title, "configured");
        }
    }
}

TEST_F(DiaSelectFileTest, ASecondSetupIsRefusedAndChangesNothing) {
    DiaSelectFile dia;
    dia.setup(node);
    trovex::XContainerPreviews* container = dia.container();
    vek::XSplitter* splitter = dia.splitter();
    // A copy taken before the second call; a reference would change along with the container and
    // compare equal to itself.
    const auto previews = container->previews();
    log.flush();
    // The baseline: the first setup must not log the message, so the count of one below belongs to
    // the second.
    EXPECT_FALSE(log->contains("XFileDialogMultiPreview::setup, already setup!"));
    dia.setup(node);
    log.flush();
    EXPECT_EQ(log->count("XFileDialogMultiPreview::setup, already setup!"), 1);
    for (const vektest::CapturedLine& l : log->lines())
        if (l.text.contains("already setup!")) {
            EXPECT_EQ(l.level, unsigned(vek::LOG_ERROR));
        }
    EXPECT_EQ(dia.container(), container);
    EXPECT_EQ(dia.splitter(), splitter);
    EXPECT_EQ(container->previews(), previews);
    // Catches a second pair of widgets added to the same splitter, which the pointer checks above
    // would miss.
    EXPECT_EQ(splitter->count(), 2);
}

namespace {

// Kept outside the class because it is read after the plug-in has been deleted.
int pluginsGone = 0;

// A further plug-in for ".xyz" files that counts its deletions.
class CountedXYZ : public vek::Preview {
public:
    // Lower case here while the test's file ends in ".XYZ", so the match has to ignore case.
    CountedXYZ() { fileExtensions = {"xyz"}; }
    ~CountedXYZ() override { ++pluginsGone; }
    bool open_file(const QFileInfo& f) override {
        file = f;
        return true;
    }
    QWidget* widget_preview() override { return label; }
    unsigned int get_category() const override { return CATEGORY_USER_DEFINED; }
    // The label is made without a parent and not deleted by this class; the container, once its
    // parent, deletes it as Qt does with child widgets.
    void ini() override { label = new QLabel("xyz"); }
    QFileInfo file_info() override { return file; }
    QString type() override { return "CountedXYZ"; }
    QString author() override { return "test"; }
    QString toString() override { return type(); }

private:
    QLabel* label = nullptr;
    QFileInfo file;
};

}  // namespace

TEST_F(DiaSelectFileTest, AnAddedPluginServesItsExtensionAndGoesWithTheDialog) {
    trovextest::writeBytes(root + "/shape.XYZ", QByteArray(10, 'x'));
    // The counter outlives a single run of the test, so it starts from zero here.
    pluginsGone = 0;
    {
        // The inner block ends the dialog's life before the final count is read.
        auto dia = open();
        auto* plugin = new CountedXYZ();
        dia->addPreview(plugin);
        // Added twice, still one plug-in to delete.
        dia->addPreview(plugin);
        // The test does not call ini() itself: the label exists here because adding the plug-in
        // led to that call.
        EXPECT_EQ(plugin->widget_preview()->parentWidget(), dia->container());
        pointAt(dia.get(), root + "/shape.XYZ");
        EXPECT_EQ(shownWidget(dia.get()), plugin->widget_preview());
        EXPECT_EQ(plugin->file_info().absoluteFilePath(), root + "/shape.XYZ");
        pointAt(dia.get(), root + "/notes.TXT");
        EXPECT_EQ(shownPreview(dia.get())->type(), "PreviewAscii");
        // Switching to another preview must hide the plug-in without deleting it.
        EXPECT_EQ(pluginsGone, 0);
    }
    // Zero would mean the dialog left the plug-in behind, two that the double registration deleted
    // it twice.
    EXPECT_EQ(pluginsGone, 1);
}
