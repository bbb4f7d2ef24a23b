// The details window over real files: opened by double clicks in the main window's tree and
// result table, its tabs chosen by the file, loaded once when first shown, its text tab with
// the search rows, the slider, pattern selection, copy entries and the option bits, its state
// in the configuration, Escape, and the screenshots.
#include "AppKernel.h"
#include "dialogs/WinDetails.h"
#include "find/PanelResults.h"
#include "dir/AbstractPreviewDir.h"
#include "find/Scandor.h"
#include "gui/panPreview/PanPreview.h"
#include "gui/panPreview/PanPreviewAsc.h"
#include "gui/panPreview/PanelSearch.h"

#include "FieldKeys.h"
#include "LoggedTest.h"
#include "Screens.h"
#include "TableRows.h"

#include "vek/FormatHelpers.h"
#include "vek/XNode.h"
#include "vek/XRamLayer.h"
#include "vek/XRamLayerGroup.h"
#include "vek/XThreadPool.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XColorLabel.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XSlider.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTabWidget.h"
#include "vek/plind/XTableViewClassic.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/XTypedComboBox.h"
#include "vek/plind/viewText/XTextView.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

using trovex::PanPreviewAsc;
using trovex::PanelSearch;
using trovex::WinDetails;
using trovex::WinFinder;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Opens the details window on small files with known content, drives it by mouse, keys and
// listener calls, and compares widgets, mark layers, log lines and saved state. Many numbers come
// from notes.txt: 40 lines, ten with alpha and thirty with beta. A search goes from a row's
// pattern box through its find button to a background search, whose marks land in layer 1000 plus
// the row's number, so tests wait for is_searching() to clear or for the layer's size before they
// check. Windows load their state from one View node in the kernel's configuration and leave it
// there.
class DetailsWindowTest : public vektest::LoggedTest {
protected:
    // The line arrives (the logger delivers on its own thread); the event loop turns meanwhile,
    // for lines logged from events.
    bool logged(const QString& text) {
        // For lines that must come: it polls for up to 5000 ms and returns as soon as the text is
        // found.
        return trovextest::waitUntil([&] { return log->contains(text); }, 5000);
    }
    // Everything logged so far, looked through now.
    bool loggedNow(const QString& text) {
        // For lines that must be absent: flush() brings in what the logger's thread still holds,
        // so a false answer does not just mean that a line was late.
        log.flush();
        return log->contains(text);
    }
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // A temporary path can run through a symbolic link. The canonical form gives the tests one
        // spelling to compare files and titles with.
        root = QFileInfo(dir.path()).canonicalFilePath();
        // A test that turns flagRegEx off would otherwise change the tests after it.
        trovex::config = trovex::WinFinderConfig();
        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text += "line " + QByteArray::number(i) + (i % 4 == 0 ? " alpha" : " beta") + " end\n";
        trovextest::writeBytes(root + "/notes.txt", text);
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        ASSERT_TRUE(image.save(root + "/red.png"));
        // The length 12 leaves out the literal's closing zero: 3 control bytes, 7 characters of "
        // binary" and 2 bytes that cannot occur in UTF-8.
        trovextest::writeBytes(root + "/data.qqq", QByteArray("\x01\x02\x03 binary\xff\xfe", 12));
        trovextest::writeBytes(root + "/doc.xml", "<root><item a=\"1\">x</item></root>\n");
        QDir(root).mkpath("folder");
    }
    // Runs before the members are destroyed, so searches and loads in the pool end while the
    // kernel and the folder still exist.
    void TearDown() override { EXPECT_TRUE(vek::XThreadPool::wait_for_all(60000)); }

    QFileInfo at(const QString& name) const { return QFileInfo(root + "/" + name); }

    // Google Test's ASSERT_ macros need a function that returns void, so a failure is recorded
    // with EXPECT_ here and the caller gets the null pointer.
    WinDetails* open(const QString& name) {
        WinDetails* w = WinFinder::open_stand_alone_preview(at(name));
        EXPECT_NE(w, nullptr);
        if (w != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // 0 while the text tools show, 1 for the empty page.
    static int toolsPage(WinDetails* w) {
        return w->stackTextTools->currentWidget() == w->stackTextTools->widgetAt(0) ? 0 : 1;
    }
    // The open details window of the file, null when there is none.
    static WinDetails* detailsFor(const QFileInfo& f) {
        // Compares the file and not the title, and gives the first match; two windows on the same
        // file cannot be told apart this way.
        for (vek::AbstractWindow* a : vek::XTools::getAbstractWindows(false, true)) {
            auto* w = dynamic_cast<WinDetails*>(a);
            if (w != nullptr && w->currentFile() == f) return w;
        }
        return nullptr;
    }
    static QString tabTitle(WinDetails* w) { return w->tabs->tabText(w->tabs->currentIndex()); }
    // Rows 0 to 2 have the layers 1000 to 1002. The layer is looked up anew at each call and not
    // kept between searches.
    static vek::find::XRamLayer& layer(WinDetails* w, int row) {
        return w->panAsc->textView->renderer.layersSearch.layer_by_ID(1000 + quint32(row));
    }
    // Types the pattern into the row and presses its find button; waits for the hits.
    static void search(WinDetails* w, int row, const QString& pattern) {
        PanelSearch* r = w->panAsc->get_panel_search(row);
        r->comboPattern->setEditText(pattern);
        QTest::mouseClick(r->buttonFind, Qt::LeftButton);
        // This relies on is_searching() being true as soon as the click returns; otherwise the
        // wait would end before the search began. ASSERT_ leaves this helper alone: after a
        // timeout the calling test goes on to its own checks.
        ASSERT_TRUE(waitUntil([&]() { return !w->panAsc->is_searching(row); }, 60000));
        // Lets events queued by the finished search run before the caller reads the layer and the
        // labels.
        QTest::qWait(20);
    }
    // getCreateNode makes the levels that are missing, so with a fresh kernel this is an empty
    // node and windows start with their defaults.
    vek::XNode* viewNode() {
        return app.kernel->getCreateNodeApplication()->getCreateNode("GUI", "")->getCreateNode(
            "View", "");
    }

    QTemporaryDir dir;
    QString root;
    // Declared last and so destroyed first: the kernel is gone before the temporary folder is
    // removed.
    AppKernel app;
};

// ---- opening ---------------------------------------------------------------------------------

TEST_F(DetailsWindowTest, DoubleClickOnATreeFileOpensIt) {
    WinFinder* main = app.openWindow(root);
    // The window needs some turns of the event loop before it has a current file; the selection
    // comes after that.
    ASSERT_TRUE(waitUntil([&]() { return main->currentFile().exists(); }));
    main->treeView->selectFile(at("notes.txt"), false);
    QModelIndex index;
    // The selection can take effect later than the call, so the index is fetched again until it
    // names the wanted file.
    ASSERT_TRUE(waitUntil([&]() {
        index = main->treeView->selected_ModelIndex();
        return index.isValid() &&
               main->treeView->fileFromModelIndex(index).fileName() == "notes.txt";
    }));
    // The row scrolled into the viewport, where the mouse can reach it.
    ASSERT_TRUE(waitUntil([&]() {
        // Fetched again on each try, because a change in the model can invalidate a QModelIndex
        // kept from before.
        index = main->treeView->selected_ModelIndex();
        main->treeView->scrollTo(index, QAbstractItemView::PositionAtCenter);
        return main->treeView->viewport()->rect().contains(
            main->treeView->visualRect(index).center());
    }));
    const QPoint p = main->treeView->visualRect(index).center();
    // A user's double click starts with an ordinary click, so the view gets the same sequence
    // here.
    QTest::mouseClick(main->treeView->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(main->treeView->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    WinDetails* w = nullptr;
    // The assignment in the condition leaves the window that ended the loop in w, for the checks
    // that follow.
    ASSERT_TRUE(waitUntil([&]() {
        for (vek::AbstractWindow* a : vek::XTools::getAbstractWindows(true, true))
            if ((w = dynamic_cast<WinDetails*>(a)) != nullptr) return true;
        return false;
    }));
    // The size of a new details window. The screenshot tests take their pixel positions from the
    // same 800 x 500.
    EXPECT_EQ(w->size(), QSize(800, 500));
    EXPECT_EQ(w->windowTitle(), at("notes.txt").absoluteFilePath());
    EXPECT_EQ(tabTitle(w), QStringLiteral("Text"));
    ASSERT_FALSE(w->trayAction() == nullptr);
    // The tray entry's text may lag behind the window title, so it is waited for.
    ASSERT_TRUE(waitUntil([&]() {
        return w->trayAction()->text() == "Details " + at("notes.txt").absoluteFilePath();
    }));
    EXPECT_TRUE(logged(QStringLiteral("WinFinder::on_double_click_file, fi <<<%1>>>")
                           .arg(at("notes.txt").absoluteFilePath())));

    // The folder preview's double click on a file and a preview's own request open one too.
    main->containerPreview->previewDirectory()->listenerDoubleClick.fire(at("red.png"));
    // Looked up without a wait: the window must exist by the time fire() returns.
    WinDetails* image = detailsFor(at("red.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(tabTitle(image), QStringLiteral("Image"));
    vek::PreviewAscii* ascii = main->containerPreview->firstPreviewAscii();
    ASSERT_NE(ascii, nullptr);
    ASSERT_TRUE(ascii->open_file(at("doc.xml")));
    // The preview passes itself along, and the new window shows the file that the preview holds at
    // that moment, here doc.xml.
    ascii->listenerPreview.fire(static_cast<const vek::Preview*>(ascii));
    ASSERT_NE(detailsFor(at("doc.xml")), nullptr);

    // A folder opens nothing, by a double click or directly.
    const int windows = int(vek::XTools::getAbstractWindows(false, true).size());
    // The listener call returns nothing to check, so the number of windows before and after shows
    // that none was opened.
    main->treeView->listenerFileDoubleClicked.fire(at("folder"));
    EXPECT_EQ(WinFinder::open_stand_alone_preview(at("folder")), nullptr);
    EXPECT_EQ(int(vek::XTools::getAbstractWindows(false, true).size()), windows);
}

TEST_F(DetailsWindowTest, TabChosenByTheFile) {
    struct Row {
        const char* file;
        bool stats;
        const char* tab;
    };
    const Row rows[] = {{"notes.txt", false, "Text"}, {"red.png", false, "Image"},
                        {"data.qqq", false, "HEX"},   {"doc.xml", false, "XML"},
                        {"notes.txt", true, "Stats"}, {"red.png", true, "Stats"}};
    for (const Row& r : rows) {
        // Built directly, because open() has no argument for the statistics flag. setup() comes
        // first, then title and file, and the test deletes the window itself.
        auto* w = new WinDetails();
        w->setup(viewNode(), true);
        w->set_title(at(r.file));
        // The flag wins over the file's own tab: red.png gives Image without it and Stats with it.
        w->set_file(at(r.file), r.stats);
        EXPECT_EQ(tabTitle(w), QString::fromLatin1(r.tab)) << vektest::rowLabel(rows, r);
        EXPECT_EQ(w->currentFile().fileName(), QString::fromLatin1(r.file));
        // The text tools show only with the text tab.
        EXPECT_EQ(toolsPage(w), QString(r.tab) == "Text" ? 0 : 1) << vektest::rowLabel(rows, r);
        delete w;
    }
    EXPECT_TRUE(logged(QStringLiteral("WinDetails::set_file - STATS")));
}

TEST_F(DetailsWindowTest, TabsLoadOnceAndATabThatCannotIsDisabled) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    // The hex tab has been given no file yet, although the window already shows one in its text
    // tab.
    EXPECT_FALSE(w->panHex->previewHex.file_info().exists());
    w->tabs->setCurrentWidget(w->panHex);
    EXPECT_EQ(w->panHex->previewHex.file_info(), at("notes.txt"));
    // Taken once the text and hex tabs have both loaded. If the counter moved on the way back, a
    // tab would be loading again each time it is shown.
    const int opens = vek::Preview::open_counter();
    EXPECT_EQ(toolsPage(w), 1);
    w->tabs->setCurrentWidget(w->panAsc);
    EXPECT_EQ(toolsPage(w), 0);
    // Back on the text tab: nothing was opened again.
    EXPECT_EQ(vek::Preview::open_counter(), opens);

    // A text file is no image: the tab stays, disabled.
    w->tabs->setCurrentWidget(w->panImg);
    // A load that fails disables the tab and writes the log line.
    // LargeXmlParsedInTheBackgroundKeepsItsTab covers the opposite case, a load that is merely not
    // finished.
    EXPECT_FALSE(w->tabs->isTabEnabled(w->tabs->indexOf(w->panImg)));
    EXPECT_TRUE(logged(QStringLiteral("WinDetails::on_tab_changed - CANNOT open file with:")));

    // The statistics tab keeps its finished page when shown again.
    w->tabs->setCurrentWidget(w->panStats);
    trovex::private_Stats& stats = w->panStats->stats.impl();
    // The statistics are made on request: the button starts them and the page is filled later,
    // hence the wait for a word from it.
    QTest::mouseClick(stats.button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&]() { return stats.browser->toPlainText().contains("symbols"); }));
    // Away and back again: if showing the tab loaded it afresh, the finished page would be lost
    // and the button would have to be pressed once more.
    w->tabs->setCurrentWidget(w->panHex);
    w->tabs->setCurrentWidget(w->panStats);
    EXPECT_TRUE(stats.browser->toPlainText().contains("symbols"));
}

TEST_F(DetailsWindowTest, LargeXmlParsedInTheBackgroundKeepsItsTab) {
    QByteArray xml = "<root>\n";
    // Passes the limit for parsing at once by more than 1000 bytes, whatever the limit's value is,
    // so the size here follows a change of the constant.
    while (xml.size() <= vek::PreviewXml::SYNC_PARSE_BYTES + 1000)
        xml += "  <item name=\"entry\" value=\"0123456789\">text of the item</item>\n";
    xml += "</root>\n";
    // The .txt name makes the window start on the Text tab, so the switch to the XML tab below is
    // that tab's first load.
    trovextest::writeBytes(root + "/big_xml.txt", xml);
    WinDetails* w = open("big_xml.txt");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(tabTitle(w), QStringLiteral("Text"));
    w->tabs->setCurrentWidget(w->panXml);
    // Checked right after the switch, when the parse may still be running: an open result must not
    // count as a failure.
    EXPECT_TRUE(w->tabs->isTabEnabled(w->tabs->indexOf(w->panXml)));
    EXPECT_FALSE(loggedNow(QStringLiteral("WinDetails::on_tab_changed - CANNOT open file")));
}

TEST_F(DetailsWindowTest, BinaryAndInvalidTextShowInEveryTab) {
    QByteArray bytes;
    // 37 is odd, so i * 37 % 256 passes through all 256 byte values before it repeats. The 4096
    // bytes hold each value 16 times, zero and line ends included.
    for (int i = 0; i < 4096; ++i) bytes += char(i * 37 % 256);
    // Three broken UTF-8 sequences: a lead byte followed by '(', then a three-byte and a four-byte
    // character, each cut one byte short. "text" stands behind them, so finding it shows that the
    // search gets past such bytes.
    bytes += "\xc3\x28 \xe2\x82 \xf0\x9f\x98 text\n";
    trovextest::writeBytes(root + "/odd.txt", bytes);
    WinDetails* w = open("odd.txt");
    ASSERT_NE(w, nullptr);
    for (trovex::PanPreview* tab : std::vector<trovex::PanPreview*>{w->panXml, w->panImg, w->panHex,
                                                                    w->panStats, w->panAsc}) {
        // No result is checked in this loop: a tab may refuse the file and end up disabled, but
        // the program has to survive the bytes.
        w->tabs->setCurrentWidget(tab);
        QTest::qWait(20);
    }
    w->tabs->setCurrentWidget(w->panStats);
    QTest::mouseClick(w->panStats->stats.impl().button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&]() { return w->panStats->stats.impl().browser->toPlainText().contains("symbols"); }));
    w->tabs->setCurrentWidget(w->panAsc);
    search(w, 0, QStringLiteral("text"));
    // One hit, from the last line. Neighbouring bytes of the pattern differ by 37 modulo 256, so
    // it cannot spell "text" itself.
    EXPECT_EQ(layer(w, 0).size(), 1);
}

// ---- the text tab ----------------------------------------------------------------------------

TEST_F(DetailsWindowTest, EmptyNodeGivesRulerNavigationAndRowZero) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    PanPreviewAsc* t = w->panAsc;
    // 1034 is 1024 + 8 + 2, so three bits are set. The checks below show what they switch on: the
    // ruler, the navigation and the first search row.
    EXPECT_EQ(t->bitsConfig.flags(), 1034u);
    EXPECT_TRUE(t->previewAscii.is_ruler());
    EXPECT_FALSE(t->previewAscii.is_wrap());
    EXPECT_TRUE(t->panelNavigation->isVisible());
    // Shown but disabled, as there are no hits to step through yet. A search with hits enables it.
    EXPECT_FALSE(t->panelNavigation->isEnabled());
    EXPECT_TRUE(t->get_panel_search(0)->isVisible());
    EXPECT_FALSE(t->get_panel_search(1)->isVisible());
    EXPECT_FALSE(t->get_panel_search(2)->isVisible());
    EXPECT_FALSE(t->editCharInfo->isVisible());
    EXPECT_TRUE(t->buttonOptions->isVisible());
    // Out of range rows give row 0.
    EXPECT_EQ(t->get_panel_search(3), t->get_panel_search(0));
    EXPECT_TRUE(logged(QStringLiteral("panel_no >= ar.size(), return first panel!")));
}

TEST_F(DetailsWindowTest, RowSearchMarksTheHitsAndTheSliderSteps) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    PanPreviewAsc* t = w->panAsc;
    search(w, 0, QStringLiteral("alpha"));
    const int n = 10;
    ASSERT_EQ(layer(w, 0).size(), n);
    PanelSearch* r0 = t->get_panel_search(0);
    EXPECT_EQ(r0->labelHits->text(), QStringLiteral("10"));
    EXPECT_EQ(r0->comboPattern->items(), (std::vector<QString>{"alpha"}));
    EXPECT_EQ(layer(w, 0).color_background(), QColor(Qt::green).rgba());
    EXPECT_TRUE(t->panelNavigation->isEnabled());
    EXPECT_EQ(t->sliderFindRes->minimum(), 0);
    EXPECT_EQ(t->sliderFindRes->maximum(), n - 1);
    // The slider runs against the hit numbers: value = n - 1 - index. Hit 0 is at 9, the top, and
    // hit 9 at 0, the bottom.
    EXPECT_EQ(t->sliderFindRes->value(), n - 1);
    EXPECT_EQ(layer(w, 0).active_mark_index(), 0);
    // The navigation works on one layer at a time; this pointer names it, and after a search it is
    // the layer of the row just searched.
    EXPECT_EQ(t->ramLayerSearch, &layer(w, 0));
    ASSERT_TRUE(waitUntil([&]() { return t->sliderFindRes->isEnabled(); }));

    // The slider at the bottom: the last hit, in view.
    t->sliderFindRes->setValue(0, true);
    EXPECT_EQ(layer(w, 0).active_mark_index(), n - 1);
    // The start of the last mark is turned into a row of the view, to prove that the text scrolled
    // there and not merely that the index moved.
    const int lastRow =
        t->textView->getTextViewModel()->logicalRow(unsigned(layer(w, 0).arMarkRam.back().start));
    const QRect shown = t->textView->viewport()->rect();
    EXPECT_TRUE(shown.intersects(t->textView->visualRect(t->textView->model()->index(lastRow, 0))));
    // The buttons step and the slider follows.
    t->on_mark_to_top(true);
    EXPECT_EQ(layer(w, 0).active_mark_index(), 0);
    EXPECT_EQ(t->sliderFindRes->value(), n - 1);
    // The flag means upwards: false goes from hit 0 to hit 1, and the slider drops from 9 to 8.
    t->on_mark_increment(false);
    EXPECT_EQ(layer(w, 0).active_mark_index(), 1);
    EXPECT_EQ(t->sliderFindRes->value(), n - 2);
    // Two steps up from hit 1: the first reaches hit 0, and the second stays there instead of
    // wrapping round to hit 9.
    t->on_mark_increment(true);
    t->on_mark_increment(true);
    EXPECT_EQ(layer(w, 0).active_mark_index(), 0);
    t->on_mark_to_top(false);
    EXPECT_EQ(layer(w, 0).active_mark_index(), n - 1);
    EXPECT_EQ(t->sliderFindRes->value(), 0);

    // Another row gets its own layer; searching row 0 again replaces only layer 1000.
    t->bitsConfig.set_flag(PanPreviewAsc::SEARCH_LAYER_2, true, true, true);
    search(w, 1, QStringLiteral("beta"));
    EXPECT_EQ(layer(w, 1).size(), 30);
    EXPECT_EQ(layer(w, 1).color_background(), QColor(Qt::yellow).rgba());
    search(w, 0, QStringLiteral("\"line 1 \""));
    EXPECT_EQ(layer(w, 0).size(), 1);
    EXPECT_EQ(layer(w, 1).size(), 30);
    // The history keeps the pattern as it was typed, quotes included, and in the order of the
    // searches.
    EXPECT_EQ(t->get_panel_search(0)->comboPattern->items(),
              (std::vector<QString>{"alpha", "\"line 1 \""}));

    // No hits: an empty layer and no navigation.
    search(w, 0, QStringLiteral("omega"));
    EXPECT_EQ(layer(w, 0).size(), 0);
    // Row 1 still has its 30 marks, but the navigation follows the row searched last, and that one
    // has none.
    EXPECT_FALSE(t->panelNavigation->isEnabled());
    // The pattern stays for the next try, with its count.
    EXPECT_EQ(t->get_panel_search(0)->comboPattern->currentText(), QStringLiteral("omega"));
    EXPECT_EQ(t->get_panel_search(0)->labelHits->text(), QStringLiteral("0"));
    EXPECT_EQ(layer(w, 1).size(), 30);

    // The delete button empties the row.
    QTest::mouseClick(t->get_panel_search(1)->buttonDelete, Qt::LeftButton);
    EXPECT_EQ(layer(w, 1).size(), 0);
    EXPECT_TRUE(t->get_panel_search(1)->comboPattern->currentText().isEmpty());
    // Deleting leaves the count blank, unlike a search without hits, which shows 0.
    EXPECT_TRUE(t->get_panel_search(1)->labelHits->text().isEmpty());
}

TEST_F(DetailsWindowTest, ReturnSearchesTheFocusedRowAndBadExpressionsFlash) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    PanelSearch* r0 = w->panAsc->get_panel_search(0);
    // The keypad's Enter searches like Return.
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* pattern;
        int hits;
    };
    // The two cases have different counts, so the wait cannot be met by marks left from the pass
    // before. The layer ends with the 10 marks of alpha that are checked further down.
    for (const KeyCase& k : {KeyCase{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "beta", 30},
                             KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, "alpha", 10}}) {
        SCOPED_TRACE(k.name);
        r0->comboPattern->setEditText(QString::fromLatin1(k.pattern));
        r0->comboPattern->setFocus();
        ASSERT_TRUE(waitUntil([&]() { return r0->comboPattern->hasFocus(); }));
        // The key goes to the line edit inside the box, where typed keys arrive in an editable
        // combo box.
        QTest::keyClick(r0->comboPattern->lineEdit(), k.key, k.mods);
        ASSERT_TRUE(waitUntil([&]() { return layer(w, 0).size() == k.hits; }));
    }

    // Brackets that do not close are no expression: nothing is searched.
    log.flush();
    // Flushed before it is cleared, so no line from the searches above can arrive afterwards and
    // pass for a new one.
    log->clear();
    r0->comboPattern->setEditText(QStringLiteral("(alpha"));
    QTest::mouseClick(r0->buttonFind, Qt::LeftButton);
    EXPECT_TRUE(logged(QStringLiteral("PanPreviewAsc::on_search, problems with expression")));
    EXPECT_FALSE(w->panAsc->is_searching(0));
    // The refused search leaves the former marks of alpha in place.
    EXPECT_EQ(layer(w, 0).size(), 10);
    // An empty pattern is ignored.
    r0->comboPattern->setEditText(QStringLiteral("   "));
    QTest::mouseClick(r0->buttonFind, Qt::LeftButton);
    EXPECT_TRUE(logged(QStringLiteral("search for text but text ist empty")));

    // With the switch off, a regular expression is searched as plain terms.
    trovex::config.flagRegEx = false;
    WinDetails* plain = open("notes.txt");
    PanelSearch* p0 = plain->panAsc->get_panel_search(0);
    // As an expression al.ha would mark the ten alphas. As a plain term its dot is just a dot, and
    // nothing in the file matches.
    p0->buttonRegEx->setChecked(true);
    search(plain, 0, QStringLiteral("al.ha"));
    EXPECT_EQ(layer(plain, 0).size(), 0);
    EXPECT_TRUE(logged(QStringLiteral("PanPreviewAsc::on_search, regEx:false")));
}

// Each search row suggests its history as it is typed: the entries that start with the typed
// text show in a list under the field, the text stays as typed, and Return searches it; an entry
// clicked in the list is put in the field and searched by the next Return.
TEST_F(DetailsWindowTest, EachSearchRowSuggestsItsHistoryAndSearchesWhatIsTyped) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        PanelSearch* r = w->panAsc->get_panel_search(row);
        // betamax does not occur in the file: if the suggestion were searched in place of the
        // typed beta, the layer would get 0 marks and not 30.
        r->comboPattern->set_data(std::vector<QString>{"betamax", "alpha"}, false);
        QLineEdit* edit = r->comboPattern->lineEdit();
        edit->clear();
        ASSERT_TRUE(vektest::focusField(edit));
        QAbstractItemView* list = r->comboPattern->completer()->popup();

        vektest::typeIntoField(edit, QStringLiteral("beta"));
        EXPECT_EQ(edit->text(), QStringLiteral("beta"));
        ASSERT_TRUE(waitUntil([&]() { return list->isVisible(); }));
        ASSERT_EQ(list->model()->rowCount(), 1);
        EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("betamax"));
        vektest::keyIntoField(edit, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        ASSERT_TRUE(waitUntil([&]() { return layer(w, row).size() == 30; }));

        ASSERT_TRUE(vektest::focusField(edit));
        // The old text is selected so that typing replaces it; "al" is then the start of one
        // entry, alpha.
        edit->selectAll();
        vektest::typeIntoField(edit, QStringLiteral("al"));
        ASSERT_TRUE(waitUntil([&]() { return list->isVisible(); }));
        if (row == 0) vektest::grabScreen(list, QStringLiteral("details_row_suggestions"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        EXPECT_EQ(edit->text(), QStringLiteral("alpha"));
        // The click went to the list, so the field gets the keyboard back before Return is sent.
        ASSERT_TRUE(vektest::focusField(edit));
        vektest::keyIntoField(edit, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&]() { return layer(w, row).size() == 10; }));
    }
}

// A search row's own list, opened with its arrow: Escape closes the list only (the window,
// the typed text and the marks stay), Return takes the entry it stands on and searches
// nothing; the window's Escape runs at the next one.
TEST_F(DetailsWindowTest, EscapeAndReturnOnARowsOpenListStayInTheList) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    // A QPointer turns null when its window is deleted, so the test can ask whether the window
    // still exists without touching freed memory.
    QPointer<WinDetails> guard(w);
    // These marks belong to another row. They are there to show that Escape in the list of row 0
    // clears nothing.
    search(w, 1, QStringLiteral("beta"));
    ASSERT_EQ(layer(w, 1).size(), 30);
    PanelSearch* r = w->panAsc->get_panel_search(0);
    r->comboPattern->set_data(std::vector<QString>{"betamax", "alpha"}, false);
    // "typed" is not an entry of the list, so a changed text later means that an entry was taken.
    r->comboPattern->setEditText(QStringLiteral("typed"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // view() is the box's own drop-down list, not the completer's popup that shows suggestions.
    QAbstractItemView* list = r->comboPattern->view();

    r->comboPattern->setFocus();
    r->comboPattern->showPopup();
    ASSERT_TRUE(waitUntil([&]() { return list->isVisible(); }));
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    // If the key had also queued a close of the window, it would run here, ahead of the checks.
    QApplication::processEvents();
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(r->comboPattern->currentText(), QStringLiteral("typed"));
    EXPECT_EQ(layer(w, 1).size(), 30);
    log.flush();
    // The searches so far, counted by a line that on_search writes. The same count after Return in
    // the list proves that no search was started.
    const int searches = log->count(QStringLiteral("PanPreviewAsc::on_search, regEx"));

    r->comboPattern->showPopup();
    ASSERT_TRUE(waitUntil([&]() { return list->isVisible(); }));
    QTest::keyClick(list, Qt::Key_Down);
    // Return goes to the list after one step down, so it takes the entry it stands on and the text
    // is no longer "typed".
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(r->comboPattern->currentText() == QStringLiteral("typed"));
    QApplication::processEvents();
    EXPECT_FALSE(w->panAsc->is_searching(0));
    EXPECT_EQ(layer(w, 0).size(), 0);
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("PanPreviewAsc::on_search, regEx")), searches);

    // The offscreen platform leaves the window inactive after the list closed.
    ASSERT_TRUE(vektest::focusField(r->comboPattern->lineEdit()));
    // With no list open the same key, now sent to the window, closes it, and guard turns null once
    // the window is deleted.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&]() { return guard.isNull(); }));
}

// Regular expressions of the rows know Cyrillic words; a byte-order mark at the start of the
// file leaves the first line's anchors and whole words as written, the marks on its bytes.
TEST_F(DetailsWindowTest, RowSearchKnowsCyrillicWordsAndSkipsAByteOrderMark) {
    // The byte-order mark takes bytes 0 to 2, hello 3 to 7, and the six Cyrillic letters, two
    // bytes each, 9 to 20. Line two starts at 22 with the same word and one more letter, 14 bytes,
    // so its hello starts at 37.
    trovextest::writeBytes(root + "/bom.txt",
                           "\xEF\xBB\xBFhello \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n"
                           "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\xD1\x8B hello\n");
    WinDetails* w = open("bom.txt");
    ASSERT_NE(w, nullptr);
    // Start and end of each mark as byte offsets into the file, the end exclusive: {3, 8} stands
    // for the five bytes of hello.
    const auto marks = [&]() {
        std::vector<std::pair<int, int>> out;
        for (const vek::find::XRam& m : layer(w, 0)) out.emplace_back(m.start, m.end);
        return out;
    };
    using Marks = std::vector<std::pair<int, int>>;
    w->panAsc->get_panel_search(0)->buttonRegEx->setChecked(true);
    search(w, 0, QString::fromUtf8("\\b\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\\b"));
    // The longer word in line two is no hit: \b treats its last Cyrillic letter as part of the
    // word, so there is no boundary before it.
    EXPECT_EQ(marks(), (Marks{{9, 21}}));
    search(w, 0, QStringLiteral("^hello"));
    // The anchor matches right behind the byte-order mark, yet the offset still counts its three
    // bytes. Line two starts with another word and gives no hit.
    EXPECT_EQ(marks(), (Marks{{3, 8}}));
    w->panAsc->get_panel_search(0)->buttonRegEx->setChecked(false);
    search(w, 0, QStringLiteral("hello{w}"));
    // {w} asks for whole words. Both hellos qualify, the first one although the byte-order mark
    // touches it.
    EXPECT_EQ(marks(), (Marks{{3, 8}, {37, 42}}));
}

TEST_F(DetailsWindowTest, PatternSelectionMarksLayer1002) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    PanPreviewAsc* t = w->panAsc;
    // Mode off: a selection marks nothing.
    t->on_direct_mark_search(QStringLiteral("beta"));
    // Nothing signals that a search was not started, so one started wrongly gets 100 ms to leave
    // marks.
    QTest::qWait(100);
    EXPECT_EQ(layer(w, 2).size(), 0);
    QTest::mouseClick(w->buttonPattern, Qt::LeftButton);
    EXPECT_TRUE(t->patternSelectionMode.get());
    EXPECT_TRUE(w->buttonPattern->isChecked());
    t->on_direct_mark_search(QStringLiteral("alpha end"));
    // The selected words count as one phrase: "alpha end" stands in ten lines, while "end" alone
    // stands in all forty.
    ASSERT_TRUE(waitUntil([&]() { return layer(w, 2).size() == 10; }));
    EXPECT_EQ(layer(w, 2).color_background(), QColor(Qt::cyan).rgba());
    EXPECT_EQ(t->ramLayerSearch, &layer(w, 2));
    // Row 2 keeps no history or count of its own.
    EXPECT_EQ(t->get_panel_search(2)->comboPattern->count(), 0);
    // A newer selection supersedes the older.
    t->on_direct_mark_search(QStringLiteral("beta"));
    // The marks of beta replace those of alpha; added together they would be 40.
    ASSERT_TRUE(waitUntil([&]() { return layer(w, 2).size() == 30; }));
    // Mode off: the marks go.
    QTest::mouseClick(w->buttonPattern, Qt::LeftButton);
    EXPECT_FALSE(t->patternSelectionMode.get());
    // Checked without a wait, so the marks must be gone by the time the click returns.
    EXPECT_EQ(layer(w, 2).size(), 0);
    // A double click in the text switches the mode too.
    t->previewAscii.listenerPreview.fire(static_cast<const vek::Preview*>(&t->previewAscii));
    EXPECT_TRUE(t->patternSelectionMode.get());
    // The button follows the mode even when the mode was changed by something else than a click on
    // the button.
    EXPECT_TRUE(w->buttonPattern->isChecked());
}

TEST_F(DetailsWindowTest, CopyEntriesFillTheSearchFields) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    struct Row {
        int length;
        bool enabled;
    };
    // Both edges of the permitted length: texts of 1 and 88 characters are accepted, 0 and 89 are
    // not.
    const Row rows[] = {{0, false}, {1, true}, {88, true}, {89, false}};
    for (const Row& r : rows) {
        vek::XMenu menu;
        w->panAsc->add_copy_entries(menu, QString(r.length, QLatin1Char('x')));
        const QList<QAction*> actions = menu.actions();
        // The separator and both entries are added for every length; for an unusable text the
        // entries are disabled and not left out.
        ASSERT_EQ(actions.size(), 3) << vektest::rowLabel(rows, r);
        EXPECT_TRUE(actions[0]->isSeparator());
        EXPECT_EQ(actions[1]->isEnabled(), r.enabled) << vektest::rowLabel(rows, r);
        EXPECT_EQ(actions[2]->isEnabled(), r.enabled) << vektest::rowLabel(rows, r);
    }
    vek::XMenu menu;
    w->panAsc->add_copy_entries(menu, QStringLiteral("two words"));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Copy → Search Field &1"));
    menu.actions()[1]->trigger();
    menu.actions()[2]->trigger();
    PanelSearch* r0 = w->panAsc->get_panel_search(0);
    PanelSearch* r1 = w->panAsc->get_panel_search(1);
    // The fields are filled some time after the trigger. The text contains a space, so it arrives
    // in quotes, which keep it together as one phrase in a search.
    ASSERT_TRUE(waitUntil([&]() { return r1->comboPattern->currentText() == "\"two words\""; }));
    EXPECT_EQ(r0->comboPattern->currentText(), QStringLiteral("\"two words\""));
}

TEST_F(DetailsWindowTest, TextMenuOffersWebSearchAndTheCopyEntries) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    // Shared with the timer's lambda, so the list stays alive for as long as either side needs it.
    auto seen = std::make_shared<QStringList>();
    // The menu holds up fire() below until it is closed. The timer is therefore set beforehand: it
    // runs while the menu is open, notes the entries and closes it, and the checks come after
    // that.
    QTimer::singleShot(300, [seen]() {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : m->actions()) *seen << (a->isSeparator() ? "-" : a->text());
            m->close();
        }
    });
    w->panAsc->textView->listenerContextMenu.fire();
    EXPECT_TRUE(seen->contains(vek::xt("Web Search"))) << seen->join('|').toStdString();
    EXPECT_TRUE(seen->contains(QStringLiteral("Copy → Search Field &1")));
}

TEST_F(DetailsWindowTest, OptionMenuAndResetAll) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    PanPreviewAsc* t = w->panAsc;
    // The caller owns the menu. Entries are reached by position below, with separators counted: 0
    // is the ruler, 1 is wrap, 6 and 7 are the two character entries.
    std::unique_ptr<vek::XMenu> menu(t->build_option_menu());
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(texts,
              (QStringList{"Ruler", "Wrap", "Navigation", "-", "1.Search Layer", "2.Search Layer",
                           "Mouse over Character", "Mouse over Character-INFO", "Mouse over Word",
                           "Mouse over Line", "Mouse over Sentence", "Mouse over Paragraph", "-",
                           "Reset All"}));
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_FALSE(menu->actions()[1]->isChecked());
    EXPECT_EQ(menu->actions()[0]->toolTip(), QStringLiteral("Ruler displays line numbers"));
    EXPECT_EQ(static_cast<vek::XAction*>(menu->actions()[7])->ID(), 32);
    QImage shot = vektest::grabScreen(menu.get(), "layer_menu");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_GT(shot.height(), 200);

    // Wrap and the mouse-over marks on.
    menu->actions()[1]->trigger();
    ASSERT_TRUE(waitUntil([&]() { return t->previewAscii.is_wrap(); }));
    std::unique_ptr<vek::XMenu> again(t->build_option_menu());
    again->actions()[6]->trigger();  // character
    again->actions()[7]->trigger();  // character information
    ASSERT_TRUE(waitUntil([&]() { return t->editCharInfo->isVisible(); }));
    EXPECT_TRUE(t->textView->renderer.layerMouseOver.contains_mark(vek::find::XRam::CHAR));

    std::unique_ptr<vek::XMenu> reset(t->build_option_menu());
    reset->actions().last()->trigger();
    // Reset All ends at 0 and not at the starting value 1034, so the ruler, the navigation and the
    // first search row go as well.
    ASSERT_TRUE(waitUntil([&]() { return t->bitsConfig.flags() == 0; }));
    EXPECT_FALSE(t->panelNavigation->isVisible());
    EXPECT_FALSE(t->get_panel_search(0)->isVisible());
    EXPECT_FALSE(t->get_panel_search(1)->isVisible());
    EXPECT_FALSE(t->previewAscii.is_ruler());
    EXPECT_FALSE(t->editCharInfo->isVisible());
    EXPECT_FALSE(t->textView->renderer.layerMouseOver.contains_mark(vek::find::XRam::CHAR));
}

TEST_F(DetailsWindowTest, MouseOverMarksAndCharacterInformation) {
    // "price 5" fills bytes 0 to 6, so the three bytes of the euro sign are 7, 8 and 9.
    trovextest::writeBytes(root + "/euro.txt", "price 5\xe2\x82\xac each\n");
    WinDetails* w = open("euro.txt");
    ASSERT_NE(w, nullptr);
    PanPreviewAsc* t = w->panAsc;
    // No bit for lines is among these, which is why the last check expects no line mark.
    t->bitsConfig.set_flags(
        PanPreviewAsc::MOUSE_CHAR | PanPreviewAsc::MOUSE_CHAR_INFO | PanPreviewAsc::MOUSE_WORD,
        true);
    EXPECT_TRUE(t->editCharInfo->isVisible());
    // Stands for what the view would report with the mouse over the euro sign, so no real mouse
    // movement is needed. The ends are exclusive: 0 to 5 is "price".
    vek::viewText::MouseOverMark marks;
    marks.markChar.start = 7;  // the euro sign, three bytes
    marks.markChar.end = 10;
    marks.markWord.start = 0;
    marks.markWord.end = 5;
    t->textView->listenerMouseOver.fire(marks);
    ASSERT_TRUE(waitUntil([&]() { return !t->editCharInfo->text().isEmpty(); }));
    const QString info = t->editCharInfo->text();
    // The text begins with the character itself, holds its UTF-8 bytes in hexadecimal and ends
    // with the position of its first byte.
    EXPECT_TRUE(info.startsWith(QString(QChar(0x20AC)) + "  ")) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("E2 82 AC"))) << info.toStdString();
    EXPECT_TRUE(info.endsWith(QStringLiteral(" byte-pos:7"))) << info.toStdString();
    const vek::find::XRam* word =
        t->textView->renderer.layerMouseOver.mark_by_category(vek::find::XRam::WORD);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->start, 0);
    EXPECT_EQ(word->end, 5);
    EXPECT_FALSE(t->textView->renderer.layerMouseOver.contains_mark(vek::find::XRam::LINE));
}

TEST_F(DetailsWindowTest, EscapeClosesAndStateRoundTrips) {
    WinDetails* w = open("notes.txt");
    ASSERT_NE(w, nullptr);
    PanPreviewAsc* t = w->panAsc;
    // Differs from the default 1034: navigation and the first row are off and the second row is
    // on, so a restored value cannot be mistaken for a default.
    t->bitsConfig.set_flags(PanPreviewAsc::RULER | PanPreviewAsc::SEARCH_LAYER_2, true);
    // The rows get different content, two histories and one colour, so state that was mixed up
    // between rows would show.
    t->get_panel_search(0)->add_pattern_history(QStringLiteral("first"));
    t->get_panel_search(1)->add_pattern_history(QStringLiteral("second"));
    t->get_panel_search(2)->colorLabel->setCol(QColor(1, 2, 3));
    QPointer<WinDetails> guard(w);
    QTest::keyClick(w, Qt::Key_Escape);
    // The node is read after the window has gone, so that whatever is written on closing is in it.
    ASSERT_TRUE(waitUntil([&]() { return guard.isNull(); }));
    EXPECT_TRUE(logged(QStringLiteral("WinDetails::on_close")));
    vek::XNode* asc = viewNode()->getCreateNode("PreviewAsc", "");
    EXPECT_EQ(asc->getUInt("bitsConfig", 0),
              unsigned(PanPreviewAsc::RULER | PanPreviewAsc::SEARCH_LAYER_2));
    EXPECT_EQ(asc->getCreateNode("PanSearch", "pan0")
                  ->getCreateNode("SearchHistory", "")
                  ->get_string_array("pattern"),
              QStringList{"first"});

    WinDetails* back = open("notes.txt");
    EXPECT_EQ(back->panAsc->bitsConfig.flags(),
              unsigned(PanPreviewAsc::RULER | PanPreviewAsc::SEARCH_LAYER_2));
    EXPECT_EQ(back->panAsc->get_panel_search(1)->comboPattern->items(),
              (std::vector<QString>{"second"}));
    EXPECT_EQ(back->panAsc->get_panel_search(2)->colorLabel->color(), QColor(1, 2, 3));
    EXPECT_FALSE(back->panAsc->panelNavigation->isVisible());
    EXPECT_TRUE(back->panAsc->get_panel_search(1)->isVisible());
    // Closed before the node is damaged below, so that closing cannot put good state back over the
    // damage.
    back->close();

    // A damaged node gives the defaults.
    asc->setString("bitsConfig", "odd");
    vek::XNode* pan0 = asc->getCreateNode("PanSearch", "pan0");
    pan0->setString("color", "not a colour");
    pan0->getCreateNode("SearchHistory", "")->removeAttrib("pattern");
    WinDetails* damaged = open("notes.txt");
    // A text that is no number counts like a missing value: the bits go back to 1034 and the
    // colour to the green of row 0.
    EXPECT_EQ(damaged->panAsc->bitsConfig.flags(), 1034u);
    EXPECT_EQ(damaged->panAsc->get_panel_search(0)->colorLabel->color(), QColor(Qt::green));
    EXPECT_EQ(damaged->panAsc->get_panel_search(0)->comboPattern->count(), 0);
}

TEST_F(DetailsWindowTest, LargeFileSearchKeepsTheLoopRunningAndIsSuperseded) {
    QByteArray bytes;
    // "hay" in every third line: below the engine's limit of marks per layer.
    const QByteArray line =
        "some words around needle and more words to fill the line\n"
        "words again\nthe last line of three holds hay\n";
    // 60 << 20 is 62914560 bytes. The block of three lines has 102 bytes, so the loop ends after
    // 616810 copies, which is also the number of hits for hay.
    bytes.reserve(60 << 20);
    while (bytes.size() < (60 << 20)) bytes += line;
    trovextest::writeBytes(root + "/big.txt", bytes);
    WinDetails* w = open("big.txt");
    ASSERT_NE(w, nullptr);
    PanPreviewAsc* t = w->panAsc;
    // Loading comes to an end first, so the timing checked below is that of the search alone.
    ASSERT_TRUE(waitUntil([&]() { return !t->textView->isLoading(); }, 60000));
    PanelSearch* r0 = t->get_panel_search(0);
    r0->comboPattern->setEditText(QStringLiteral("needle"));
    QTest::mouseClick(r0->buttonFind, Qt::LeftButton);
    // True right after the click: the search runs elsewhere and the click does not wait for its
    // result.
    EXPECT_TRUE(t->is_searching(0));
    EXPECT_EQ(r0->labelHits->text(), QStringLiteral("..."));
    // The event loop keeps turning while the search runs.
    auto turned = std::make_shared<bool>(false);
    // A 0 ms timer fires when the event loop next turns. If the search blocked the loop, the flag
    // could not be set while is_searching() is still true.
    QTimer::singleShot(0, [turned] { *turned = true; });
    EXPECT_TRUE(waitUntil([turned] { return *turned; }));
    EXPECT_TRUE(t->is_searching(0));
    // A second search supersedes the first.
    search(w, 0, QStringLiteral("hay"));
    // The file consists of whole copies of the block, so this division has no remainder.
    const int lines = bytes.size() / line.size();
    EXPECT_EQ(layer(w, 0).size(), lines);
    EXPECT_EQ(r0->labelHits->text(), vek::format1000(lines));
    EXPECT_EQ(r0->comboPattern->currentText(), QStringLiteral("hay"));
    // Time for a late result of the replaced needle search to arrive; it must not put its pattern
    // back into the box.
    QTest::qWait(200);
    EXPECT_EQ(r0->comboPattern->currentText(), QStringLiteral("hay"));

    // Closing mid-search is clean.
    r0->comboPattern->setEditText(QStringLiteral("needle"));
    QTest::mouseClick(r0->buttonFind, Qt::LeftButton);
    w->close();
    // The search may outlast the window. The pool is waited for, and the loop then turns once
    // more, so a result meant for the closed window would be delivered within this test.
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(60000));
    QTest::qWait(50);
}

// ---- results and the screenshots -------------------------------------------------------------

TEST_F(DetailsWindowTest, ContentResultDoubleClickShowsItsHits) {
    WinFinder* main = app.openWindow(root);
    ASSERT_TRUE(waitUntil([&]() { return main->currentFile().exists(); }));
    vek::find::XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("alpha"), false));
    filter.scope = vek::find::XContentFilter::File;
    main->filterCurrent.contentFilter = filter;
    // The file is searched directly and the result is put into the panel, so the test does not
    // depend on a search started in the main window.
    trovex::FileResult r = trovex::Scandor::find(at("notes.txt"), filter);
    ASSERT_EQ(r.countHits(), 10u);
    std::vector<trovex::FileResult> results{r};
    main->panelResults->setFileResults(std::move(results));
    main->stackRight->setCurrentWidget(main->panelResults);
    main->resize(1400, 800);
    // Lets the layout settle, since the click position below is computed from where the table
    // shows its first row.
    QTest::qWait(50);
    trovex::PanelResults* panel = main->panelResults;
    const QPoint row0 = panel->table()->visualRect(panel->resultModel().index(0, 0)).center();
    QTest::mouseClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier, row0);
    QTest::mouseDClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier, row0);
    WinDetails* w = nullptr;
    ASSERT_TRUE(waitUntil([&]() {
        for (vek::AbstractWindow* a : vek::XTools::getAbstractWindows(true, true))
            if ((w = dynamic_cast<WinDetails*>(a)) != nullptr) return true;
        return false;
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(tabTitle(w), QStringLiteral("Text"));
    // No find button was pressed in this window: the double click brings the pattern, the count
    // and the marks with it, and the first hit is already the active one.
    EXPECT_EQ(layer(w, 0).size(), 10);
    EXPECT_EQ(layer(w, 0).color_background(), QColor(Qt::green).rgba());
    EXPECT_EQ(layer(w, 0).active_mark_index(), 0);
    PanelSearch* r0 = w->panAsc->get_panel_search(0);
    EXPECT_EQ(r0->comboPattern->currentText(), QStringLiteral("alpha"));
    EXPECT_EQ(r0->labelHits->text(), QStringLiteral("10"));
    // 0 is the scope File, which the filter was given above.
    EXPECT_EQ(r0->comboScope->selected(), 0u);
    EXPECT_TRUE(logged(QStringLiteral("WinFinder::setUp - double click file result")));

    // What the user sees: green marks, the slider beside them.
    ASSERT_TRUE(waitUntil([&]() { return w->panAsc->sliderFindRes->isEnabled(); }));
    // Painting follows after the marks are set, so the picture is taken a little later.
    QTest::qWait(150);
    const QImage shot = vektest::grabScreen(w, "details_text");
    EXPECT_EQ(shot.size(), QSize(800, 500));
    EXPECT_FALSE(vektest::isBlank(shot));
    // Shows that the marks are painted and not just stored in the layer. A lower limit is enough,
    // because the exact number of pixels depends on the font.
    int green = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (vektest::colourNear(shot, x, y, QColor(Qt::green), 10)) ++green;
    EXPECT_GT(green, 500);
    // The slider's place in the coordinates of the window: it has to end within the width of 800
    // and be more than 100 high, so that it can be used.
    const QRect slider(w->panAsc->sliderFindRes->mapTo(w, QPoint(0, 0)),
                       w->panAsc->sliderFindRes->size());
    EXPECT_TRUE(slider.right() < 800 && slider.height() > 100);
}

TEST_F(DetailsWindowTest, Screenshots) {
    WinDetails* img = open("red.png");
    ASSERT_NE(img, nullptr);
    QTest::qWait(100);
    QImage shot = vektest::grabScreen(img, "details_image");
    EXPECT_EQ(shot.size(), QSize(800, 500));
    // The point lies near the middle of the 800 x 500 window, so finding the picture's own red
    // there shows that the image was drawn and is in view.
    EXPECT_TRUE(vektest::colourNear(shot, 400, 220, QColor(200, 30, 30), 12));

    WinDetails* hex = open("data.qqq");
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(tabTitle(hex), QStringLiteral("HEX"));
    shot = vektest::grabScreen(hex, "details_hex");
    EXPECT_EQ(shot.size(), QSize(800, 500));
    // Shows that something was drawn without tying the test to the layout of the hex page.
    EXPECT_GT(vektest::colourCount(shot), 4);

    WinDetails* stats = open("notes.txt");
    ASSERT_NE(stats, nullptr);
    stats->tabs->setCurrentWidget(stats->panStats);
    trovex::private_Stats& d = stats->panStats->stats.impl();
    QTest::mouseClick(d.button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&]() { return d.browser->toPlainText().contains("symbols"); }));
    // This word comes from the file, so the page holds results for its text and not just headings.
    EXPECT_TRUE(d.browser->toPlainText().contains("alpha"));
    shot = vektest::grabScreen(stats, "details_stats");
    EXPECT_EQ(shot.size(), QSize(800, 500));
    // The page's grey background.
    EXPECT_TRUE(vektest::colourNear(shot, 400, 350, QColor(222, 222, 222), 4));
}

}  // namespace
