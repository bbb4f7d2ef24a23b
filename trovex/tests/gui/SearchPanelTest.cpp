// The search panel of the main window: the filter bits and the rows they show, the reading of
// the visible fields into one search request, the filter menu and the tree views.
#include "AppKernel.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/FormatHelpers.h"
#include "vek/LogLevel.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XDateEdit.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/XTypedComboBox.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>

using trovex::WinFinder;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Drives a real main window through its search panel and checks the search request, the visible
// rows, the menu, the tree mode and the log that come out. Each window test starts from the same
// state: default configuration with two text extensions, a window on an empty temporary directory
// and no filter bit set. A test then switches bits on, fills widgets and calls filter_from_GUI,
// which reads just the fields whose bits are set. Warnings are counted in the log inherited from
// LoggedTest, which is flushed before counting.
class SearchPanelTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The configuration is global and tests write to it (filterBits, for example), so it is
        // reset before the window opens.
        trovex::config = trovex::WinFinderConfig();
        trovex::config.ext = {"txt", "md"};
        win = app.openWindow(QFileInfo(dir.path()).canonicalFilePath());
        // A failed ASSERT here makes GoogleTest skip the test body, so no test works on a window
        // that has not loaded its directory.
        ASSERT_TRUE(waitUntil([&]() { return win->currentFile().exists(); }));
        win->bitsFilter.reset_flags(true);
    }

    // Replaces the whole set instead of adding to it: after setBits(F_SIZE) the rows of earlier
    // bits are hidden again.
    void setBits(unsigned int bits) { win->bitsFilter.set_flags(bits, true); }

    // Members are destroyed in reverse order, so the directory outlives the kernel that opened a
    // window on it.
    QTemporaryDir dir;
    AppKernel app;
    WinFinder* win = nullptr;
};

// Milliseconds since the epoch for the start of that day in the local time zone, the form the
// filter's t1 and t2 are compared in.
qint64 localMidnight(int y, int m, int d) {
    return QDate(y, m, d).startOfDay().toMSecsSinceEpoch();
}

}  // namespace

TEST_F(SearchPanelTest, NoBitsGiveAnEmptyRequestAndHiddenFieldsAreNotRead) {
    // Each field gets text that would yield a filter if its bit were set, so an empty request
    // proves that the bits decide, not the contents.
    win->comboPattern->setEditText("*.txt");
    win->comboNotPattern->setEditText("*.o");
    win->comboContent->setEditText("alpha");
    win->size1->setText("10kb");
    const trovex::FilterGUI f = win->filter_from_GUI();
    EXPECT_EQ(f.faultyCombo, nullptr);
    EXPECT_TRUE(f.filter.fileFilter.arPattern.empty());
    EXPECT_TRUE(f.filter.fileFilter.arNotPattern.empty());
    EXPECT_EQ(f.filter.fileFilter.timeArea, vek::XFileFilter::NO_AREA);
    EXPECT_EQ(f.filter.fileFilter.sizeArea, vek::XFileFilter::NO_AREA);
    EXPECT_TRUE(f.filter.fileFilter.textExtensions.empty());
    EXPECT_FALSE(f.filter.has_content_filter());
}

TEST_F(SearchPanelTest, PatternsSizesAndTextFiles) {
    setBits(WinFinder::F_PATTERN | WinFinder::F_NOT_PATTERN | WinFinder::F_TEXT_FILES);
    // The comma separates patterns and the blanks around each are trimmed.
    win->comboPattern->setEditText(" *.txt , *.cpp ");
    win->comboNotPattern->setEditText(" build* ");
    trovex::FilterGUI f = win->filter_from_GUI();
    EXPECT_EQ(f.filter.fileFilter.arPattern, (std::vector<QString>{"*.txt", "*.cpp"}));
    EXPECT_EQ(f.filter.fileFilter.arNotPattern, (std::vector<QString>{"build*"}));
    EXPECT_EQ(f.filter.fileFilter.textExtensions, trovex::config.ext);

    // One size input and its expected result. A null warning means that the log is not checked for
    // that case.
    struct SizeCase {
        unsigned int area;
        const char* first;
        const char* second;
        vek::XFileFilter::Area expected;
        quint64 s1;
        quint64 s2;
        const char* warning;
    };
    // Units are decimal: "10kb" is 10 * 1000 = 10000, and "5gb" is 5000000000, which no longer
    // fits in 32 bits. A range without its second size gives NO_AREA, not a half-open range.
    const SizeCase cases[] = {
        {2, "10kb", "", vek::XFileFilter::EQUAL, 10000, 0, nullptr},
        {1, " 5gb ", "", vek::XFileFilter::BEFORE, 5000000000ull, 0, nullptr},
        {3, "1kb", "2mb", vek::XFileFilter::BETWEEN, 1000, 2000000, nullptr},
        {3, "1kb", "", vek::XFileFilter::NO_AREA, 1000, 0,
         "WinFinder::filter_from_GUI, size 2 - empty"},
        {4, "", "", vek::XFileFilter::NO_AREA, 0, 0, "WinFinder::filter_from_GUI, size 1 - empty"},
    };
    setBits(WinFinder::F_SIZE);
    for (const SizeCase& c : cases) {
        // Flush first, so that messages still pending from the previous case are cleared too and
        // cannot be counted for this one.
        log.flush();
        log->clear();
        win->comboSizeArea->select(c.area);
        win->size1->setText(c.first);
        win->size2->setText(c.second);
        EXPECT_EQ(win->size2->isVisibleTo(win), c.area == 3) << c.area;
        f = win->filter_from_GUI();
        EXPECT_EQ(f.filter.fileFilter.sizeArea, c.expected) << c.first << " " << c.second;
        // With NO_AREA the sizes have no meaning for the request and are not compared.
        if (c.expected != vek::XFileFilter::NO_AREA) {
            EXPECT_EQ(f.filter.fileFilter.s1, c.s1) << c.first;
            EXPECT_EQ(f.filter.fileFilter.s2, c.s2) << c.second;
        }
        log.flush();
        if (c.warning != nullptr) {
            EXPECT_EQ(log->count(c.warning), 1) << c.warning;
        }
    }
}

TEST_F(SearchPanelTest, DateAreas) {
    setBits(WinFinder::F_DATE);
    win->date1->setDate(QDate(2022, 3, 15));
    win->date2->setDate(QDate(2022, 4, 2));
    struct Case {
        unsigned int area;
        vek::XFileFilter::Area expected;
        qint64 t1;
        qint64 t2;
    };
    // Area 5 widens the date to its whole year: 15 March 2022 gives 1 January 2022, 00:00, up to
    // 1000 ms before 1 January 2023. It runs first, so the next case, which expects 15 March
    // again, also shows that the year view leaves the stored date alone.
    const Case cases[] = {
        {5, vek::XFileFilter::BETWEEN, localMidnight(2022, 1, 1), localMidnight(2023, 1, 1) - 1000},
        {3, vek::XFileFilter::BETWEEN, localMidnight(2022, 3, 15), localMidnight(2022, 4, 2)},
        {1, vek::XFileFilter::BEFORE, localMidnight(2022, 3, 15), 0},
        {4, vek::XFileFilter::AFTER, localMidnight(2022, 3, 15), 0},
    };
    for (const Case& c : cases) {
        win->comboDateArea->select(c.area);
        EXPECT_EQ(win->date2->isVisibleTo(win), c.area == 3) << c.area;
        const trovex::FilterGUI f = win->filter_from_GUI();
        EXPECT_EQ(f.filter.fileFilter.timeArea, c.expected) << c.area;
        EXPECT_EQ(f.filter.fileFilter.t1, quint64(c.t1)) << c.area;
        // A t2 of 0 marks a one-sided area, where the second bound is not compared.
        if (c.t2 != 0) {
            EXPECT_EQ(f.filter.fileFilter.t2, quint64(c.t2)) << c.area;
        }
    }
    // The year view shows the year alone.
    win->comboDateArea->select(5);
    EXPECT_EQ(win->date1->displayFormat(), "yyyy");
    win->comboDateArea->select(2);
    EXPECT_EQ(win->date1->displayFormat(), "MMMM dd yyyy");
}

TEST_F(SearchPanelTest, ContentExpressionsAndTheRegularExpressionSwitch) {
    setBits(WinFinder::F_CONTENT);
    win->comboScope->select(2);
    win->comboContent->setEditText(" (alpha | beta) & ~gamma ");
    trovex::FilterGUI f = win->filter_from_GUI();
    EXPECT_EQ(f.faultyCombo, nullptr);
    ASSERT_TRUE(f.filter.has_content_filter());
    EXPECT_EQ(f.filter.contentFilter.scope, vek::find::XContentFilter::Sentence);

    // An unbalanced parenthesis cannot be parsed: the request names the box at fault and carries
    // no content filter.
    win->comboContent->setEditText("(alpha");
    f = win->filter_from_GUI();
    EXPECT_EQ(f.faultyCombo, win->comboContent);
    EXPECT_FALSE(f.filter.has_content_filter());

    // Blank text is no faulty expression, so no box is reported, but the search runs without a
    // content filter and a warning is logged.
    win->comboContent->setEditText("  ");
    f = win->filter_from_GUI();
    EXPECT_EQ(f.faultyCombo, nullptr);
    EXPECT_FALSE(f.filter.has_content_filter());
    log.flush();
    EXPECT_EQ(log->count("WinFinder::filter_from_GUI, problems with expression '(alpha'"), 1);
    EXPECT_EQ(log->count("WinFinder::filter_from_GUI, search for text but text ist empty"), 1);

    // The switch recolours the box at once.
    QTest::mouseClick(win->btRegEx, Qt::LeftButton);
    EXPECT_TRUE(win->btRegEx->isChecked());
    EXPECT_TRUE(win->comboContent->styleSheet().contains("#fcfbed"));
    EXPECT_EQ(win->comboContent->toolTip(), "Type your regular expression");
    QTest::mouseClick(win->btRegEx, Qt::LeftButton);
    EXPECT_EQ(win->comboContent->styleSheet(), QString());
    EXPECT_EQ(win->comboContent->toolTip(), "Type simple expression");
}

TEST_F(SearchPanelTest, RowsFocusAndTheFilterIconFollowTheBits) {
    setBits(WinFinder::F_PATTERN | WinFinder::F_DATE | WinFinder::F_SIZE | WinFinder::F_CONTENT |
            WinFinder::F_NOT_PATTERN | WinFinder::F_TEXT_FILES);
    EXPECT_TRUE(win->comboPattern->isVisible());
    EXPECT_TRUE(win->comboNotPattern->isVisible());
    EXPECT_TRUE(win->rowDate->isVisible());
    EXPECT_TRUE(win->rowSize->isVisible());
    EXPECT_TRUE(win->rowContent->isVisible());
    // Keyboard focus is given to the active window only, so the focus check below has to wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    // The content box comes last and keeps the focus.
    EXPECT_TRUE(waitUntil([&]() { return win->comboContent->hasFocus(); }));
    const QImage green = win->btFilter->icon().pixmap(16, 16).toImage();
    const QImage shot = vektest::grabScreen(win, "search_panel_all_rows");
    EXPECT_FALSE(vektest::isBlank(shot));

    setBits(WinFinder::F_SIZE);
    EXPECT_FALSE(win->comboPattern->isVisible());
    EXPECT_FALSE(win->rowContent->isVisible());
    EXPECT_TRUE(win->rowSize->isVisible());
    // The content box that had the focus is now hidden, so the focus moves to the one row left.
    EXPECT_TRUE(waitUntil([&]() { return win->comboSizeArea->hasFocus(); }));
    const QImage plain = win->btFilter->icon().pixmap(16, 16).toImage();
    EXPECT_NE(green, plain);
    // A single set bit still shows the plus icon. Both images are rendered at 16 by 16 so that
    // they can be compared pixel by pixel.
    EXPECT_EQ(plain, QIcon(":/trx/icons/filter_plus.svg").pixmap(16, 16).toImage());
}

TEST_F(SearchPanelTest, FilterMenuItemsAndFavourite) {
    setBits(WinFinder::F_PATTERN | WinFinder::F_CONTENT);
    vek::XMenu* menu = win->build_filter_menu();
    // Flattens the menu into strings, so that order, check marks and separators are compared in
    // one step.
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            texts << "-";
            continue;
        }
        texts << QString("%1%2").arg(a->isChecked() ? "[x] " : "[ ] ", a->text());
    }
    EXPECT_EQ(texts, QStringList({"[x] File Name Pattern", "[ ] File Name NOT Pattern",
                                  "[ ] File Time Stamp", "[ ] File Size",
                                  "[ ] Hidden Files ( .xy )", "-", "[ ] Text Files only",
                                  "[x] Content", "-", "[ ] Set to favorite filter"}));
    auto* size = dynamic_cast<vek::XAction*>(menu->actions()[3]);
    ASSERT_NE(size, nullptr);
    // The action's ID is the filter bit it switches, as the wait for flag 16 below shows.
    EXPECT_EQ(size->ID(), 16);
    EXPECT_EQ(size->toolTip(), "File size in bytes,kb,mb or gb [ Alt+s ]");

    // popup returns at once, unlike exec, which would block the test until the menu closes.
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_FALSE(vektest::isBlank(vektest::grabScreen(menu, "filter_menu")));
    menu->hide();

    size->trigger();  // checks it; the handler runs 200 ms later
    ASSERT_TRUE(waitUntil([&]() { return win->bitsFilter.isFlag(16); }));
    auto* favourite = dynamic_cast<vek::XAction*>(menu->actions().last());
    // Set after the menu was built: the favourite is read when the action runs. It replaces the
    // current bits, so the size bit 16 set above is gone and exactly 8 + 32 = 40 remains.
    trovex::config.filterBits = 8 | 32;
    favourite->trigger();
    ASSERT_TRUE(waitUntil([&]() { return win->bitsFilter.flags() == (8u | 32u); }));
    EXPECT_TRUE(win->rowDate->isVisible());
    delete menu;
}

TEST_F(SearchPanelTest, TreeViewsCycle) {
    const char* modes[] = {"DETAILS", "NO_TREE", "NORMAL"};
    const bool visible[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        win->cycle_tree_view();
        // The window starts in mode 0, NORMAL, so three calls give 1, 2 and 0 again.
        EXPECT_EQ(win->treeMode, (i + 1) % 3);
        EXPECT_EQ(win->treeView->isVisible(), visible[i]);
        log.flush();
        EXPECT_EQ(log->count(modes[i]), 1) << modes[i];
    }
    EXPECT_EQ(win->treeMode, WinFinder::NORMAL);
    EXPECT_FALSE(win->treeView->isShowHeaderDetails());
}

TEST_F(SearchPanelTest, TypedComboBoxValues) {
    vek::XTypedComboBox<unsigned int> combo;
    std::vector<unsigned int> fired;
    // Registered before the first add, because that add already fires with 120.
    combo.listenerValue += [&fired](unsigned int v) { fired.push_back(v); };
    // An empty label makes the box show the value itself.
    combo.add(120, QString());
    combo.add(7, "seven");
    EXPECT_EQ(combo.itemText(0), "120");
    EXPECT_EQ(combo.selected(), 120u);
    combo.select(7);
    EXPECT_EQ(combo.selected(), 7u);
    combo.select(7);  // unchanged: nothing fires
    // An unknown value leaves the selection at 7, fires nothing and logs a warning.
    combo.select(125);
    EXPECT_EQ(combo.selected(), 7u);
    // The first item becomes current as it is added.
    EXPECT_EQ(fired, (std::vector<unsigned int>{120, 7}));
    combo.addItem("untyped");  // an item the values do not know
    combo.setCurrentIndex(2, false);
    // An item without a value yields 0. The log entry tells this apart from a real value of 0.
    EXPECT_EQ(combo.selected(), 0u);
    log.flush();
    EXPECT_EQ(log->count("XTypedComboBox<uint32>::select, value '125' not found"), 1);
    EXPECT_EQ(log->count("XTypedComboBox_inline::selected, index:2 - type problem"), 1);
}
