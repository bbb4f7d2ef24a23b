// The example ".xyz" preview plug-in and the windows of the two file-dialog contexts, driven in
// the test process over real files: what the plug-in shows, which preview the CUSTOM dialog
// picks, the start folder from VEKPATH, the filters of each button and the result label.
#include "../../srcTesting/basic/PreviewXYZ.h"
#include "../../srcTesting/basic/SelectFileContexts.h"
#include "dialogs/DiaSelectFile.h"
#include "dialogs/XFileDialogHelper.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "AppKernel.h"
#include "FileDialogText.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/Environment.h"
#include "vek/FormatHelpers.h"
#include "vek/XNode.h"
#include "vek/XThreadPool.h"
#include "vek/plind/XLabel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTreeView>

#include <functional>
#include <memory>
#include <thread>

using testPlind::diaSelImageExtendedPlugin_Test::PreviewXYZ;
using testTrovex::WinSelectFileTest;
using trovex::DiaSelectFile;
using trovextest::pointAt;
using trovextest::waitUntil;

namespace {

// The text that the window's result label shows once a dialog ends by Cancel; the tests compare it
// letter for letter.
const QString kCancelled = "CANCELLED SELECTION";

// The folder the dialogs look at: n.xyz of 1,234 bytes, t.txt, u.xyzz, an image of each kind.
class SelectFileFixture : public vektest::LoggedTest {
protected:
    // The base SetUp runs first. A failed ASSERT here makes the test body be skipped, so no test
    // runs against a folder that is only half filled.
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Symbolic links in the temporary path are resolved here, because the tests compare paths
        // built from root as text with the paths the dialogs report.
        root = QFileInfo(dir.path()).canonicalFilePath();
        trovextest::writeBytes(root + "/n.xyz", QByteArray(1234, 'n'));
        trovextest::writeBytes(root + "/t.txt", "plain text\n");
        // The suffix only begins like the plug-in's, so this file shows that the suffix is matched
        // as a whole. Its three control bytes are not text, and the hex preview is expected for
        // it.
        trovextest::writeBytes(root + "/u.xyzz", QByteArray("\x01\x02\x03", 3));
        // A name of everyday length, listed under "Any files" only.
        trovextest::writeBytes(root + "/yearly-notes.dat", "q\n");
        trovextest::writeBytes(root + "/s.svg",
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" "
                               "height=\"4\"><rect width=\"4\" height=\"4\"/></svg>\n");
        QImage png(4, 4, QImage::Format_RGB32);
        png.fill(Qt::green);
        ASSERT_TRUE(png.save(root + "/p.png"));
        // A VEKPATH inherited from the shell would give the custom dialog a start folder of its
        // own. The test that wants one sets it itself.
        qunsetenv("VEKPATH");
    }
    // Waits up to 30 seconds for pool work that may still read the files. The folder is removed
    // later, when the member dir is destroyed.
    void TearDown() override { EXPECT_TRUE(vek::XThreadPool::wait_for_all(30000)); }

    QTemporaryDir dir;
    QString root;
};

// The names the file dialog lists in its folder, once the listing has arrived.
QStringList listed(DiaSelectFile* dia, int atLeast) {
    auto* view = dia->fileDialog()->findChild<QTreeView*>("treeView");
    QStringList names;
    if (view == nullptr) return names;
    waitUntil([&]() {
        // Each poll starts from an empty list; otherwise the rows of earlier polls would add up
        // and reach atLeast too soon.
        names.clear();
        const QModelIndex top = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(top); ++r)
            names << view->model()->index(r, 0, top).data().toString();
        return names.size() >= atLeast;
    });
    // Sorted, so that expected lists do not depend on the order in which the view shows the rows.
    names.sort();
    return names;
}

// Chooses the filter in the file dialog's type box with the keyboard, as a user would.
void chooseFilter(DiaSelectFile* dia, const QString& filter) {
    auto* combo = dia->fileDialog()->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(combo, nullptr);
    const int want = combo->findText(filter);
    ASSERT_GE(want, 0) << filter.toStdString();
    combo->setFocus();
    // Home goes to the first entry, so the index is also the number of Down presses: "Any files
    // (*)" at index 1 of the custom dialog takes one.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < want; ++i) QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), filter);
    // The box may show the filter without the dialog having taken it, so both are checked.
    ASSERT_EQ(dia->fileDialog()->selectedNameFilter(), filter);
}

// The filters in the order of the box, which the tests compare as well. Without the box the list
// is empty and the comparison fails.
QStringList filtersOf(DiaSelectFile* dia) {
    QStringList out;
    auto* combo = dia->fileDialog()->findChild<QComboBox*>("fileTypeCombo");
    if (combo != nullptr)
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// The wait matters for "Open", which stays disabled until the dialog has a file name; a click on a
// disabled button would do nothing. If the button's handler runs a modal dialog, this call returns
// only after that dialog has ended.
void press(QWidget* in, const QString& text) {
    auto* b = qobject_cast<QAbstractButton*>(vektest::findButton(in, text));
    ASSERT_NE(b, nullptr) << text.toStdString();
    ASSERT_TRUE(waitUntil([b]() { return b->isEnabled(); })) << text.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Presses a window button whose handler runs a file dialog; act drives that dialog.
void pressAndDrive(QWidget* win, const QString& button,
                   const std::function<void(DiaSelectFile*)>& act) {
    bool ran = false;
    // Has to be arranged before the press below, which does not return while the dialog's loop
    // runs.
    auto seen = vektest::endModalLater([&](QWidget* w) {
        auto* dia = dynamic_cast<DiaSelectFile*>(w);
        ASSERT_NE(dia, nullptr);
        // Set after the type check, so it tells that a DiaSelectFile came up and not just some
        // window.
        ran = true;
        act(dia);
        // A failed step must not leave the dialog's loop running.
        if (dia->isVisible()) dia->reject();
    });
    press(win, button);
    // Without this a button that opens no dialog would pass, since none of the checks in act would
    // have run.
    EXPECT_TRUE(ran) << button.toStdString();
}

class PreviewXYZTest : public SelectFileFixture {
protected:
    trovextest::AppKernel app;
};

// The kernel is held by pointer because its command line names the context, which is known only
// when a test calls open().
class ContextWindowTest : public SelectFileFixture {
protected:
    // The context's window built in this process, shown.
    std::unique_ptr<WinSelectFileTest> open(const QString& context) {
        // The kernel comes before the window that is set up with it. A second call would replace
        // the kernel under a window that is still open, so a test calls this once.
        app = std::make_unique<trovextest::AppKernel>(QStringList{"trovex", context});
        auto win = std::make_unique<WinSelectFileTest>();
        if (context == "dia.selFile")
            testTrovex::setupSelFile(*win, *app->kernel);
        else
            testTrovex::setupPluginTest(*win, *app->kernel);
        win->show();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(win.get()));
        return win;
    }
    // The dialogs start in the temporary folder.
    void startIn(WinSelectFileTest& win, const QString& child) {
        // Call it before the first press, since the handler takes the start folder from the "path"
        // of this child. The child's name depends on the button, for example "DiaSelectFile-xyz"
        // for the custom one.
        win.getNodeTest()->getCreateNode(child, "")->setString("path", root);
    }

    // A member of the fixture, so it outlives the window, which the test body holds in a local
    // variable.
    std::unique_ptr<trovextest::AppKernel> app;
};

}  // namespace

TEST_F(PreviewXYZTest, DescribesItselfAndClaimsXyzInAnyCase) {
    PreviewXYZ p;
    EXPECT_EQ(p.toString(), "xyzViewer: can handle 'xyz,' ");
    EXPECT_EQ(p.get_category(), 0x10002u);
    EXPECT_TRUE(p.is_user_defined());
    EXPECT_TRUE(p.is_hex());
    EXPECT_EQ(p.name(), "xyzViewer");
    EXPECT_EQ(p.type(), "PreviewXYZ");
    // There is no widget before ini() has run; the tests that need one call ini() first.
    EXPECT_EQ(p.widget_preview(), nullptr);
    // None of these files exists in the folder, so the answer comes from the name alone. The last
    // one has no dot and therefore no suffix.
    struct Case {
        const char* name;
        bool handled;
    } cases[] = {{"a.xyz", true}, {"a.XYZ", true}, {"a.xyzz", false}, {"xyz", false}};
    for (const Case& c : cases)
        EXPECT_EQ(p.can_handle_file(QFileInfo(root + "/" + c.name)), c.handled) << c.name;
}

TEST_F(PreviewXYZTest, OpenFileShowsNameAndSizeFromAnyThread) {
    PreviewXYZ p;
    p.ini();
    // The test owns the widget. Declared after p, it is destroyed before the plug-in.
    std::unique_ptr<QWidget> widget(p.widget_preview());
    ASSERT_NE(p.label(), nullptr);
    EXPECT_EQ(p.label()->text(), "placehoder");
    EXPECT_TRUE(p.label()->styleSheet().contains("background-color:#c0c0c0;"));
    trovextest::writeBytes(root + "/empty.xyz", QByteArray());
    // An empty and a missing file both give size 0, and open_file accepts both. The file n.xyz is
    // opened once on the GUI thread and once on a worker.
    struct Case {
        const char* name;
        double size;
        bool worker;
    } cases[] = {
        {"n.xyz", 1234, false},
        {"empty.xyz", 0, true},
        {"missing.xyz", 0, false},
        {"n.xyz", 1234, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.worker ? " worker" : " gui"));
        // Text left by the case before could otherwise satisfy the wait below.
        p.label()->setText("before");
        const QFileInfo file(root + "/" + c.name);
        bool opened = false;
        if (c.worker) {
            // The GUI thread is blocked in join() meanwhile, so open_file must return without
            // waiting for it. Joining first also means that file_info() is read after the worker
            // has finished.
            std::thread t([&]() { opened = p.open_file(file); });
            t.join();
        } else {
            opened = p.open_file(file);
        }
        EXPECT_TRUE(opened);
        EXPECT_EQ(p.file_info().absoluteFilePath(), root + "/" + c.name);
        const QString expected =
            QString("Custom Preview\n") + c.name + "\n" + vek::formatBytes(c.size);
        // Waited for instead of compared at once: a change made for a worker can reach the label
        // only when the GUI thread handles events again.
        EXPECT_TRUE(waitUntil([&]() { return p.label()->text() == expected; }))
            << p.label()->text().toStdString() << " vs " << expected.toStdString();
    }
}

TEST_F(PreviewXYZTest, AboutShowsTheAuthor) {
    PreviewXYZ p;
    p.ini();
    std::unique_ptr<QWidget> widget(p.widget_preview());
    widget->show();
    // Arranged before the press, because the message box blocks the click until "OK" ends it.
    auto seen = vektest::endModalLater("OK");
    press(widget.get(), "about");
    ASSERT_TRUE(seen->seen);
    EXPECT_TRUE(seen->text.contains(
        "Happy codeZ!\nThis is a Preview example of the Trovex developers\n\nHappy codeZ!"))
        << seen->text.toStdString();
}

TEST_F(ContextWindowTest, TheCustomDialogShowsXyzFilesInThePlugin) {
    auto win = open("dialogs.selectFile.pluginTest");
    EXPECT_EQ(win->windowTitle(), "dialogs.selectFile.pluginTest");
    EXPECT_EQ(win->labelResult->text(), "file");
    startIn(*win, "DiaSelectFile-xyz");
    const QImage shotWin = vektest::grabScreen(win.get(), "context_select_file_plugin_test");
    EXPECT_FALSE(vektest::isBlank(shotWin));
    EXPECT_EQ(shotWin.size(), QSize(600, 400));
    for (const char* b : {"open file (standard)", "open file (CUSTOM)", "end"})
        EXPECT_NE(vektest::findButton(win.get(), b), nullptr) << b;

    pressAndDrive(win.get(), "open file (CUSTOM)", [&](DiaSelectFile* dia) {
        // The first filter is the one in force when the dialog opens, so the order is part of the
        // check.
        EXPECT_EQ(filtersOf(dia), (QStringList{"XYZ files (*.xyz)", "Any files (*)"}));
        // Only the ".xyz" file under the first filter.
        EXPECT_EQ(listed(dia, 1), QStringList{"n.xyz"});
        pointAt(dia, root + "/n.xyz");
        // Goes from the widget now shown back to its preview. The cast gives null for a preview of
        // another type, so the ASSERT below proves which one the dialog picked.
        auto* plugin = dynamic_cast<PreviewXYZ*>(
            dia->container()->previewByWidget(dia->container()->currentWidget()));
        ASSERT_NE(plugin, nullptr);
        const QString shown = "Custom Preview\nn.xyz\n" + vek::formatBytes(1234);
        ASSERT_TRUE(waitUntil([&]() { return plugin->label()->text() == shown; }));
        const QImage shot = vektest::grabScreen(dia, "dia_select_file_custom_preview");
        EXPECT_FALSE(vektest::isBlank(shot));
        EXPECT_GE(shot.width(), 800);
        // The grey label fills the right side.
        const QPoint mid = plugin->label()->mapTo(dia, plugin->label()->rect().center());
        // The point is mapped from the label into the dialog, because the picture shows the whole
        // dialog. It lies 60 pixels above the label's centre, clear of a line of text there, and
        // each colour may differ a little.
        EXPECT_TRUE(vektest::colourNear(shot, mid.x(), mid.y() - 60, QColor("#c0c0c0"), 12));
        // The file part beside it is not squeezed: the side bar's places and the listed names
        // read whole.
        trovextest::expectNamesWhole(dia->fileDialog());

        chooseFilter(dia, "Any files (*)");
        // The suffix of u.xyzz is not the plug-in's, so the hex preview takes it. The last case
        // returns to n.xyz to show that the plug-in is chosen again after other previews.
        struct Case {
            const char* name;
            const char* type;
        } cases[] = {{"t.txt", "PreviewAscii"}, {"u.xyzz", "PreviewHex"}, {"n.xyz", "PreviewXYZ"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            pointAt(dia, root + "/" + c.name);
            vek::Preview* p = dia->container()->previewByWidget(dia->container()->currentWidget());
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->type(), c.type);
        }
        press(dia->fileDialog(), "Cancel");
    });
    // The handler has finished when pressAndDrive returns, so the label can be read without a
    // wait.
    EXPECT_EQ(win->labelResult->text(), kCancelled);

    // Accepted: the path is shown and its folder kept for the next run.
    pressAndDrive(win.get(), "open file (CUSTOM)", [&](DiaSelectFile* dia) {
        pointAt(dia, root + "/n.xyz");
        press(dia->fileDialog(), "Open");
    });
    EXPECT_EQ(win->labelResult->text(), root + "/n.xyz");
}

TEST_F(ContextWindowTest, VekpathGivesTheCustomDialogItsFirstStartFolder) {
    auto win = open("dialogs.selectFile.pluginTest");
    vek::XNode* test = win->getNodeTest();
    // An empty VEKPATH counts as unset. A set one is extended, so "/opt/v" gives
    // "/opt/v/source/vek/data/"; the test does not create that folder, as only the stored text is
    // checked.
    struct Case {
        const char* vekpath;  // null: unset
        const char* path;     // null: no "path"
    } cases[] = {
        {nullptr, nullptr},
        {"", nullptr},
        {"/opt/v", "/opt/v/source/vek/data/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vekpath == nullptr ? "unset" : c.vekpath);
        // The start folder is written when the node is first made, so the node of the previous
        // case has to go before the next press.
        if (vek::XNode* old = test->query("DiaSelectFile-xyz")) test->removeNode(old, true);
        if (c.vekpath == nullptr)
            qunsetenv("VEKPATH");
        else
            qputenv("VEKPATH", c.vekpath);
        pressAndDrive(win.get(), "open file (CUSTOM)",
                      [](DiaSelectFile* dia) { press(dia->fileDialog(), "Cancel"); });
        EXPECT_EQ(win->labelResult->text(), kCancelled);
        vek::XNode* node = test->query("DiaSelectFile-xyz");
        ASSERT_NE(node, nullptr);
        const auto checkPath = [&]() {
            // Asks for the attribute itself, because getString with an empty default could not
            // tell a missing "path" from an empty one.
            if (c.path == nullptr) {
                EXPECT_FALSE(node->hasAttribute("path"));
            } else {
                EXPECT_EQ(node->getString("path", QString()), c.path);
            }
        };
        checkPath();

        // The second press finds the node and leaves its "path" alone.
        qputenv("VEKPATH", "/elsewhere");
        // Had the handler applied VEKPATH again, "path" would now be
        // "/elsewhere/source/vek/data/".
        pressAndDrive(win.get(), "open file (CUSTOM)",
                      [](DiaSelectFile* dia) { press(dia->fileDialog(), "Cancel"); });
        EXPECT_EQ(test->query("DiaSelectFile-xyz"), node);
        checkPath();
    }
    // The environment belongs to the whole process, so the value would otherwise reach tests that
    // run later.
    qunsetenv("VEKPATH");
}

TEST_F(ContextWindowTest, TheStandardButtonListsSvgUnderTheImageFilter) {
    auto win = open("dialogs.selectFile.pluginTest");
    startIn(*win, "XFileDialogMultiPreview.multiFilter");
    const QString images = "Image files (*.png *.gif *.jpg *.svg *.bmp)";
    pressAndDrive(win.get(), "open file (standard)", [&](DiaSelectFile* dia) {
        EXPECT_EQ(filtersOf(dia),
                  (QStringList{"Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml *.nas *.pc "
                               "*.ses)",
                               images, "Any files (*)"}));
        // The text filter comes first and is in force at the start, so the images and n.xyz stay
        // hidden.
        EXPECT_EQ(listed(dia, 1), QStringList{"t.txt"});
        chooseFilter(dia, images);
        // Waits for two rows; with one the comparison could run while the listing is still being
        // filled.
        EXPECT_EQ(listed(dia, 2), (QStringList{"p.png", "s.svg"}));
        pointAt(dia, root + "/s.svg");
        trovextest::expectNamesWhole(dia->fileDialog());
        vek::Preview* p = dia->container()->previewByWidget(dia->container()->currentWidget());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type(), "PreviewImage");
        press(dia->fileDialog(), "Open");
    });
    EXPECT_EQ(win->labelResult->text(), root + "/s.svg");
    // What is kept is the folder of the chosen file, without the file's name.
    EXPECT_EQ(
        win->getNodeTest()->query("XFileDialogMultiPreview.multiFilter")->getString("path", ""),
        root);
}

TEST_F(ContextWindowTest, EachSelFileButtonHasItsFiltersAndShowsTheResult) {
    auto win = open("dia.selFile");
    EXPECT_EQ(win->windowTitle(), "dia.selFile");
    const QImage shotWin = vektest::grabScreen(win.get(), "context_dia_sel_file");
    EXPECT_FALSE(vektest::isBlank(shotWin));
    EXPECT_EQ(shotWin.size(), QSize(600, 400));
    // One child serves all three buttons, so setting it once is enough; the loop checks the start
    // folder for each press.
    startIn(*win, "DiaSelectFile");
    const QString any = "Any files (*)";
    const QString images = "Image files (*.png *.gif *.jpg *.svg *.bmp)";
    // The text filter of button 3 lacks the last three suffixes of button 1. Button 1 comes twice,
    // first cancelled and then accepted, so both results are seen from the same dialog.
    struct Case {
        const char* button;
        QStringList filters;
        const char* chosen;  // null: Cancel
    } cases[] = {
        {"1 open file",
         {any, images, "Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml *.nas *.pc *.ses)"},
         nullptr},
        {"2 open file", {any}, "t.txt"},
        {"3 open file",
         {any, images, "Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml)"},
         "u.xyzz"},
        {"1 open file",
         {any, images, "Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml *.nas *.pc *.ses)"},
         "p.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Put back to its first text, so that the result of the case before cannot pass for this
        // one.
        win->labelResult->setText("file");
        pressAndDrive(win.get(), c.button, [&](DiaSelectFile* dia) {
            EXPECT_EQ(filtersOf(dia), c.filters);
            EXPECT_EQ(dia->fileDialog()->directory().absolutePath(), root);
            // Under "Any files": every name of the folder, the long one too.
            listed(dia, 6);
            // The result of the call above is not needed; it waits until the six files of SetUp
            // are listed, so that the names are measured on a full view.
            trovextest::expectNamesWhole(dia->fileDialog());
            if (c.chosen == nullptr) {
                press(dia->fileDialog(), "Cancel");
                return;
            }
            pointAt(dia, root + "/" + c.chosen);
            press(dia->fileDialog(), "Open");
        });
        EXPECT_EQ(win->labelResult->text(),
                  c.chosen == nullptr ? kCancelled : root + "/" + c.chosen);
    }
    // "&end" closes the window.
    press(win.get(), "end");
    // The button was found by "end", although its own text carries the ampersand of the shortcut.
    EXPECT_FALSE(win->isVisible());
}
