// The combo box: history, lookup and selection by text, its lists, the two editable modes and
// the helpers that style and flash combo boxes and buttons.
#include "CaptureAppender.h"
#include "FieldKeys.h"
#include "QtPrint.h"
#include "Screens.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QVBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using vek::XComboBox;

namespace {

// Widens each Latin-1 literal to a QString, keeping order and duplicates, so the same call can
// fill a box and state the expected items.
std::vector<QString> texts(std::initializer_list<const char*> list) {
    std::vector<QString> v;
    for (const char* s : list) v.push_back(QString::fromLatin1(s));
    return v;
}

// The match flags decide what counts as new. In the third row "c" meets "C": the exact,
// case-sensitive lookup finds nothing, so the list grows to "C", "c". In the second row "A" is
// found and the list stays at two items.
TEST(XComboBox, HistoryAppendsNewTextsOnly) {
    struct Row {
        std::vector<QString> before;
        QString text;
        std::vector<QString> after;
    };
    const Row rows[] = {
        {texts({"A", "B"}), "C", texts({"A", "B", "C"})},
        {texts({"A", "B"}), "A", texts({"A", "B"})},
        {texts({"C"}), "c", texts({"C", "c"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        XComboBox combo;
        combo.set_data(row.before, false);
        combo.setCurrentIndex(0, false);
        // Read back instead of assumed, so the last check compares the index just before the call
        // with the one after it.
        const int current = combo.currentIndex();
        // The call hands back the box itself, so calls can be chained.
        EXPECT_EQ(combo.add_to_history(row.text, Qt::MatchCaseSensitive | Qt::MatchExactly),
                  &combo);
        EXPECT_EQ(combo.items(), row.after);
        EXPECT_EQ(combo.currentIndex(), current);  // never selects
    }
}

// The steps build on one another: three items, then two appended, then one removed. Indexes and
// the logged range hold only in this order.
TEST(XComboBox, ItemsDataSeparatorsAndLookup) {
    vektest::CaptureLogger log;
    XComboBox combo;
    // Each row gives text, item data and tool tip. In this form "-" makes a separator, and an
    // empty tool tip leaves the role unset, so its data is invalid and not merely an empty string.
    combo.set_data({{"*.cpp", "cpp", "C++ sources"}, {"-", "", ""}, {"*.h", "h", ""}}, false);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemData(0).toString(), QStringLiteral("cpp"));
    EXPECT_EQ(combo.itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("C++ sources"));
    EXPECT_FALSE(combo.itemData(2, Qt::ToolTipRole).isValid());
    EXPECT_EQ(combo.items(), texts({"*.cpp", "", "*.h"}));  // a separator has no text
    // With true the texts are added behind the existing items: three plus two gives five, with "-"
    // at index 3 and "x" at index 4. The separator at index 1 does not count as a match for "-".
    combo.set_data(texts({"-", "x"}), true);
    EXPECT_EQ(combo.item_at(3), QStringLiteral("-"));  // an ordinary item here
    EXPECT_EQ(combo.item_index(QStringLiteral("*.h")), 2);
    EXPECT_EQ(combo.item_index(QStringLiteral("*.H")), -1);
    // An index past the end gives an empty string and a log line. Five items exist at this point,
    // which is why the line checked below names the range 0-4; after the removal it would differ.
    EXPECT_TRUE(combo.item_at(9).isEmpty());
    combo.setCurrentIndex(2, false);
    // A failed selection returns -1 and leaves the box on the item chosen before, here index 2.
    EXPECT_EQ(combo.item_select(QStringLiteral("missing"), true), -1);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.item_select(QStringLiteral("x"), true), 4);
    // The first call removes the item at index 3 and the second finds none left, so the count
    // drops from five to four and the log holds one "not found" line.
    EXPECT_TRUE(combo.item_remove(QStringLiteral("-")));
    EXPECT_FALSE(combo.item_remove(QStringLiteral("-")));
    EXPECT_EQ(combo.count(), 4);
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("XComboBox::item_at, index:9 out of range 0-4")));
    EXPECT_EQ(log->count(QStringLiteral("XComboBox::item_remove, '-' not found")), 1);
}

// Writes the calls of the box's listeners into one list as "name:value", so a test can check the
// order across different listeners as well as which ones ran. The lambdas hold this object's
// address, so a copy would receive no entries.
struct Fired {
    std::vector<QString> lists;
    explicit Fired(XComboBox& c) {
        c.listenerActivatedIndex +=
            [this](int i) { lists.push_back("activatedIndex:" + QString::number(i)); };
        c.listenerActivated += [this](const QString& t) { lists.push_back("activated:" + t); };
        c.listenerHighlightedIndex +=
            [this](int i) { lists.push_back("highlightedIndex:" + QString::number(i)); };
        c.listenerHighlighted += [this](const QString& t) { lists.push_back("highlighted:" + t); };
        c.listenerCurrentIndex +=
            [this](int i) { lists.push_back("currentIndex:" + QString::number(i)); };
        c.listenerCurrentIndexText +=
            [this](const QString& t) { lists.push_back("currentIndexText:" + t); };
        c.listenerCurrentText += [this](const QString& t) { lists.push_back("currentText:" + t); };
        c.listenerEditText += [this](const QString& t) { lists.push_back("editText:" + t); };
        c.listenerReturnText += [this](const QString& t) { lists.push_back("returnText:" + t); };
        // Has no colon or value. Tests that filter on the prefix "return" therefore collect this
        // entry together with "returnText:", in the order they came.
        c.listenerReturn += [this] { lists.push_back("return"); };
    }
    // Pass the prefix with its colon to tell similar names apart: "activated:" does not match
    // "activatedIndex:1". An entry with an empty text still matches, as "currentIndexText:" does.
    bool has(const QString& prefix) const {
        for (const QString& s : lists)
            if (s.startsWith(prefix)) return true;
        return false;
    }
};

// Covers the second argument of setCurrentIndex, then the way an item without text is reported
// when the user picks it.
TEST(XComboBox, QuietIndexChangeAndTheChoiceOfAnEmptyItem) {
    XComboBox combo;
    combo.set_data(texts({"a", "", "c"}), false);
    Fired f(combo);
    // With false the index moves to 2 but no listener runs.
    combo.setCurrentIndex(2, false);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_TRUE(f.lists.empty());
    // The move from 2 to 0 is reported three times in a fixed order: the index, the text that goes
    // with the index, then the current text.
    combo.setCurrentIndex(0, true);
    EXPECT_EQ(f.lists,
              (std::vector<QString>{"currentIndex:0", "currentIndexText:a", "currentText:a"}));

    // Drops the entries of the call above, so that the checks below see only what the key press
    // causes.
    f.lists.clear();
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    QTest::keyClick(&combo, Qt::Key_Down);  // the user chooses the empty item
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_TRUE(f.has("activatedIndex:1"));
    // The empty text keeps "activated" and "currentText" silent, while the index listeners and
    // "currentIndexText" still report the choice. Code that must notice an empty item has to
    // listen to one of those.
    EXPECT_FALSE(f.has("activated:"));
    EXPECT_FALSE(f.has("currentText:"));
    EXPECT_TRUE(f.has("currentIndexText:"));
}

TEST(XComboBox, ReturnInTheToolkitEditIsUntrimmedInTheFrameworkEditTrimmed) {
    {
        XComboBox combo;
        combo.setEditable(true);
        // A second connection would show up below as a doubled "returnText" and "return", because
        // the comparison is with the whole filtered list.
        combo.setEditable(true);  // connected once
        Fired f(combo);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
        combo.lineEdit()->setText(QStringLiteral("  main.cpp "));
        f.lists.clear();
        QTest::keyClick(&combo, Qt::Key_Return);  // the combo box has the focus
        std::vector<QString> ret;
        for (const QString& s : f.lists)
            if (s.startsWith("return")) ret.push_back(s);
        // The two leading blanks and the trailing one are still there, and the text arrives before
        // the bare "return".
        EXPECT_EQ(ret, (std::vector<QString>{"returnText:  main.cpp ", "return"}));
        // In this mode the box has a line edit, but not one of the framework's type, so this
        // getter gives null.
        EXPECT_EQ(combo.getXLineEdit(), nullptr);
    }
    {
        XComboBox combo;
        EXPECT_EQ(combo.set_XLineEdit(true), &combo);
        ASSERT_NE(combo.getXLineEdit(), nullptr);
        // Both getters lead to the same object, so QComboBox itself works with the framework's
        // edit.
        EXPECT_EQ(combo.lineEdit(), combo.getXLineEdit());
        EXPECT_TRUE(combo.isEditable());
        Fired f(combo);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
        combo.getXLineEdit()->setText(QStringLiteral("  main.cpp "));
        f.lists.clear();
        QTest::keyClick(&combo, Qt::Key_Return);
        std::vector<QString> ret;
        for (const QString& s : f.lists)
            if (s.startsWith("return")) ret.push_back(s);
        // The same input as above now arrives as "main.cpp", in the same order of listeners.
        EXPECT_EQ(ret, (std::vector<QString>{"returnText:main.cpp", "return"}));
        // Switching the framework's edit off ends editing altogether; the box does not fall back
        // to the toolkit's edit.
        combo.set_XLineEdit(false);
        EXPECT_EQ(combo.getXLineEdit(), nullptr);
        EXPECT_FALSE(combo.isEditable());
    }
}

// Typed keys stay as typed in both editable modes: no older item is filled in after a prefix,
// and none that differs only in case takes the text's place at Return.
TEST(XComboBox, AnEditableBoxKeepsTheTypedText) {
    // Both kinds of edit must pass the same checks, as each is set up by a different call.
    for (const bool framework : {false, true}) {
        SCOPED_TRACE(framework ? "framework edit" : "toolkit edit");
        XComboBox combo;
        if (framework)
            combo.set_XLineEdit(true);
        else
            combo.setEditable(true);
        combo.setInsertPolicy(QComboBox::NoInsert);  // as the search fields, which record searches
        combo.set_data(texts({"pthread_create & ~static", "mutex"}), false);
        std::vector<QString> returned;
        combo.listenerReturnText += [&returned](const QString& t) { returned.push_back(t); };
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
        QLineEdit* edit = combo.lineEdit();
        // "pthread" is the start of the first item and would tempt an inline completion; "Mutex"
        // differs from the second item only in its first letter and would tempt a lookup that
        // ignores case.
        for (const char* typed : {"pthread", "Mutex"}) {
            // With everything selected, the first key replaces the text of the previous round.
            edit->selectAll();
            QTest::keyClicks(edit, QLatin1String(typed));
            EXPECT_EQ(edit->text(), typed);
            // An inline completion leaves the part it filled in selected, so an empty selection
            // shows that nothing was added.
            EXPECT_EQ(edit->selectedText(), "");
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(edit->text(), typed);
            // Must stop the test here, since back() on an empty vector is undefined.
            ASSERT_FALSE(returned.empty());
            EXPECT_EQ(returned.back(), typed);
        }
        // Return adds nothing under NoInsert, so the two items remain although neither typed text
        // equals one of them.
        EXPECT_EQ(combo.count(), 2);
    }
}

// A box with suggestions, in both editable modes, in a window of its own.
struct SuggestingBox {
    explicit SuggestingBox(bool framework) {
        // Created without a parent; adding it to the layout below makes it a child of the window,
        // which then deletes it.
        combo = new XComboBox();
        if (framework)
            combo->set_XLineEdit(true);
        else
            combo->setEditable(true);
        // Comes after the edit exists and before the items are set, so the suggestions have to
        // follow items that arrive later.
        combo->set_suggestions(true);
        combo->setInsertPolicy(QComboBox::NoInsert);  // as the search fields
        combo->set_data(texts({"pthread_create & ~static", "Mutex", "pthread_mutex_lock"}), false);
        combo->setEditText(QString());  // an empty field, the first item current
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        window.resize(300, 80);
        window.show();
    }
    QLineEdit* edit() const { return combo->lineEdit(); }
    // Usable only while suggestions are on, because completer() is null without them. This is the
    // list of suggestions, not the drop-down list that view() returns.
    QAbstractItemView* list() const { return combo->completer()->popup(); }
    // The entries the open list shows.
    QStringList shown() const {
        QStringList rows;
        // A closed list counts as empty, whatever rows its model still holds from the last text.
        if (!list()->isVisible()) return rows;
        // The popup's model holds only the entries that match, so its row numbers are not the item
        // indexes of the box.
        for (int r = 0; r < list()->model()->rowCount(); ++r)
            rows << list()->model()->index(r, 0).data().toString();
        return rows;
    }
    void type(const QString& text) const { vektest::typeIntoField(edit(), text); }

    QWidget window;
    XComboBox* combo = nullptr;
};

// Typed keys stay as typed while the list under the field suggests the items that start with
// them (with case); an entry picked with the mouse, or with the cursor keys and Return, takes
// the text's place and becomes the current item.
TEST(XComboBox, SuggestionsListTheHistoryAndLeaveTheTypedText) {
    for (const bool framework : {false, true}) {
        SCOPED_TRACE(framework ? "framework edit" : "toolkit edit");
        SuggestingBox box(framework);
        // Activation and focus arrive through the window system some time after show(), so both
        // are waited for before the first key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box.window));
        box.edit()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.edit()->hasFocus(); }));

        box.type(QStringLiteral("pthread"));
        EXPECT_EQ(box.edit()->text(), QStringLiteral("pthread"));
        EXPECT_EQ(box.edit()->selectedText(), QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.list()->isVisible(); }));
        // Items 0 and 2 start with "pthread"; "Mutex" between them is left out, and the order of
        // the box is kept.
        EXPECT_EQ(box.shown(), QStringList({"pthread_create & ~static", "pthread_mutex_lock"}));
        if (!framework) vektest::grabScreen(box.list(), QStringLiteral("combo-box-suggestions"));
        // The list sits under the field, at least as wide as it.
        const QPoint fieldBottom = box.combo->mapToGlobal(QPoint(0, box.combo->height()));
        // Allows the list to overlap the lower edge of the field by up to two pixels.
        EXPECT_GE(box.list()->window()->y(), fieldBottom.y() - 2);
        EXPECT_GE(box.list()->window()->width(), box.combo->width());

        // A mouse click on the second entry picks it.
        const QRect row = box.list()->visualRect(box.list()->model()->index(1, 0));
        // Item views take mouse events in their viewport, and visualRect gives coordinates within
        // it, so the click goes there and not to the view.
        QTest::mouseClick(box.list()->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(box.edit()->text(), QStringLiteral("pthread_mutex_lock"));
        // Row 1 of the suggestions is item 2 of the box, so the pick has to be mapped back from
        // the filtered list.
        EXPECT_EQ(box.combo->currentIndex(), 2);
        EXPECT_FALSE(box.list()->isVisible());

        // Another case is another text: nothing listed, and the typed text stays, also when
        // the field is left.
        box.edit()->clear();
        box.type(QStringLiteral("mutex"));
        EXPECT_EQ(box.shown(), QStringList());
        // QComboBox may look its text up among the items when editing ends, so losing the focus is
        // a second moment at which "Mutex" could replace "mutex".
        box.combo->clearFocus();
        EXPECT_EQ(box.edit()->text(), QStringLiteral("mutex"));

        // The cursor keys walk the list; Return takes the entry.
        box.edit()->setFocus();
        box.edit()->clear();
        box.type(QStringLiteral("pth"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.list()->isVisible(); }));
        // "pth" matches items 0 and 2 again; one step down enters the list at its first row,
        // "pthread_create & ~static".
        QTest::keyClick(box.list(), Qt::Key_Down);
        std::vector<QString> returned;
        box.combo->listenerReturnText += [&returned](const QString& t) { returned.push_back(t); };
        QTest::keyClick(box.list(), Qt::Key_Return);
        EXPECT_EQ(box.edit()->text(), QStringLiteral("pthread_create & ~static"));
        // Taken, not yet entered: the box stands on the entry, and no Return of the field ran.
        EXPECT_EQ(box.combo->currentIndex(),
                  box.combo->findText(QStringLiteral("pthread_create & ~static")));
        // Picking an entry and entering it are two separate acts: a listener of returnText must
        // not run until Return is pressed in the field itself.
        EXPECT_TRUE(returned.empty());
        EXPECT_FALSE(box.list()->isVisible());
        // The pick selects an existing item and adds no copy of it.
        EXPECT_EQ(box.combo->count(), 3);
    }
}

// Keys while the list is open: Return closes it and does what Return in the field does without
// the list (the window's hot key for it, else the field's own Return), on the typed text;
// Escape only closes the list, the window's Escape runs at the next one.
TEST(XComboBox, ReturnAndEscapeInTheOpenList) {
    // Both cases use the same keys; only the receiver of a Return or a second Escape differs.
    for (const bool hotKeys : {true, false}) {
        SCOPED_TRACE(hotKeys ? "window hot keys" : "no hot keys");
        SuggestingBox box(false);
        int returns = 0;
        int escapes = 0;
        if (hotKeys) {
            vek::XTools::addHotKey(&box.window, Qt::Key_Return, [&returns]() { ++returns; });
            vek::XTools::addHotKey(&box.window, Qt::Key_Escape, [&escapes]() { ++escapes; });
        }
        std::vector<QString> returned;
        box.combo->listenerReturnText += [&returned](const QString& t) { returned.push_back(t); };
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box.window));
        box.edit()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.edit()->hasFocus(); }));

        box.type(QStringLiteral("pthread"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.list()->isVisible(); }));
        // The first Escape is used up by the open list and the counter stays at 0. The second
        // finds the list closed and reaches the window, giving 1 where a hot key exists.
        vektest::keyIntoField(box.edit(), Qt::Key_Escape);
        EXPECT_FALSE(box.list()->isVisible());
        EXPECT_EQ(escapes, 0);
        vektest::keyIntoField(box.edit(), Qt::Key_Escape);
        EXPECT_EQ(escapes, hotKeys ? 1 : 0);

        // Continues the text to "pthread_", still the start of items 0 and 2, so the list that
        // Escape closed opens again.
        box.type(QStringLiteral("_"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.list()->isVisible(); }));
        vektest::keyIntoField(box.edit(), Qt::Key_Return);
        EXPECT_FALSE(box.list()->isVisible());
        EXPECT_EQ(box.edit()->text(), QStringLiteral("pthread_"));
        // Exactly one side handles Return. With hot keys the counter is 1 and the field reports
        // nothing; without them the counter is 0 and the field reports "pthread_".
        EXPECT_EQ(returns, hotKeys ? 1 : 0);
        EXPECT_EQ(returned, hotKeys ? std::vector<QString>() : std::vector<QString>{"pthread_"});
        EXPECT_EQ(box.combo->currentIndex(), 0);  // unchanged: nothing was picked
    }
}

// The box's own list, opened with its arrow, over a window whose hot keys take Return and
// Escape: Return on an entry only takes it, Escape only closes the list; neither the window's
// keys nor the field's Return run, and the window's Escape runs at the next one. In every mode
// of the box.
TEST(XComboBox, ReturnAndEscapeOnTheOpenDropDownListStayInTheList) {
    // PLAIN matches neither condition below and so leaves the box without an edit.
    enum Mode { PLAIN, TOOLKIT_EDIT, FRAMEWORK_EDIT };
    for (const Mode mode : {PLAIN, TOOLKIT_EDIT, FRAMEWORK_EDIT}) {
        SCOPED_TRACE(mode);
        QWidget window;
        auto* combo = new XComboBox();
        if (mode == TOOLKIT_EDIT) combo->setEditable(true);
        if (mode == FRAMEWORK_EDIT) combo->set_XLineEdit(true);
        combo->set_data(texts({"File", "Paragraph", "Sentence"}), false);
        // Fixes the start at "File", so that one step down must end at index 1.
        combo->setCurrentIndex(0, false);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        int returns = 0;
        int escapes = 0;
        vek::XTools::addHotKey(&window, Qt::Key_Return, [&returns]() { ++returns; });
        vek::XTools::addHotKey(&window, Qt::Key_Escape, [&escapes]() { ++escapes; });
        int fieldReturns = 0;
        // Counts a Return that reaches the field, as the window's counters do for the hot keys.
        combo->listenerReturn += [&fieldReturns]() { ++fieldReturns; };
        window.resize(300, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
        // The drop-down list of the box, which lives in a popup window of its own and not inside
        // the test's window.
        QAbstractItemView* list = combo->view();

        combo->showPopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
        QTest::keyClick(list, Qt::Key_Down);
        // Takes "Paragraph". Both counters checked below stay at 0, so the key that closes the
        // list is not handed on to the field or the window.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(combo->currentIndex(), 1);
        EXPECT_EQ(returns, 0);
        EXPECT_EQ(fieldReturns, 0);

        // Opened again to show that Escape keeps the index at 1, where the pick above left it.
        combo->showPopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(escapes, 0);
        EXPECT_EQ(combo->currentIndex(), 1);
        // The popup may have taken the activation, so the next key waits until the window has it
        // back.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(combo, Qt::Key_Escape);
        EXPECT_EQ(escapes, 1);
    }
}

// Without suggestions asked for, typing opens no list.
TEST(XComboBox, AnEditableBoxSuggestsNothingUnlessAsked) {
    XComboBox combo;
    combo.setEditable(true);
    combo.set_data(texts({"pthread_create"}), false);
    // QComboBox gives an editable box a completer of its own, which would fill in text inline;
    // here there must be none until suggestions are asked for.
    EXPECT_EQ(combo.completer(), nullptr);
    combo.set_suggestions(true);
    ASSERT_NE(combo.completer(), nullptr);
    // Replaces the line edit, and a completer belongs to its edit, so the choice has to be applied
    // again to the new one.
    combo.set_XLineEdit(true);  // a new edit keeps the choice
    ASSERT_NE(combo.completer(), nullptr);
    // The popup mode lists entries under the field, whereas the inline mode would write into the
    // typed text.
    EXPECT_EQ(combo.completer()->completionMode(), QCompleter::PopupCompletion);
    combo.set_suggestions(false);
    EXPECT_EQ(combo.completer(), nullptr);
}

// The list opens as wide as its rows, but never wider than the screen, nor past its edges.
TEST(XComboBox, TheOpenListOfAVeryLongRowStaysOnTheScreen) {
    XComboBox combo;
    // The second row has 18 times 60, or 1080, characters, meant to be wider than the screen when
    // drawn in full.
    combo.set_data({QStringLiteral("short"), QStringLiteral("a very long entry ").repeated(60)},
                   false);
    combo.resize(200, combo.sizeHint().height());
    // The part of the screen that windows may use, without task bars or docks.
    const QRect room = combo.screen()->availableGeometry();
    // One position near each side. On an area from 0 to 1919 the second is 1699, so the 200 pixel
    // wide box ends at 1898 and a wider list has to open further to the left.
    for (const int x : {room.left() + 10, room.right() - 220}) {
        SCOPED_TRACE(x);
        combo.move(x, room.top() + 10);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        QWidget* popup = combo.view()->window();
        ASSERT_TRUE(popup->isVisible());
        // Shows that the list did grow beyond the box; without this, a list kept at 200 pixels
        // would pass the next check too.
        EXPECT_GT(popup->width(), 200);
        const QRect at = popup->geometry();
        EXPECT_TRUE(room.contains(at))
            << at.x() << "," << at.y() << " " << at.width() << "x" << at.height() << " on "
            << room.width() << "x" << room.height();
        // Closed so that the second position computes the place of the list afresh.
        combo.hidePopup();
    }
}

TEST(XComboBox, CursorDownInTheFrameworkEditOpensTheList) {
    vektest::CaptureLogger log;
    XComboBox combo;
    combo.set_XLineEdit(true);
    combo.set_data(texts({"*.cpp", "*.h", "*.txt", "CMakeLists.txt"}), false);
    combo.item_select(QStringLiteral("*.cpp"), false);
    combo.resize(200, combo.sizeHint().height());
    const QImage closed = vektest::grabScreen(&combo, QStringLiteral("combo-box"));
    // More than three colours rules out a blank picture without tying the test to a style or font.
    EXPECT_GT(vektest::colourCount(closed), 3);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    EXPECT_FALSE(combo.view()->isVisible());
    // Sent to the edit and not to the box, since the framework's edit is what has to pass the
    // cursor key on.
    QTest::keyClick(combo.getXLineEdit(), Qt::Key_Down);
    EXPECT_TRUE(combo.view()->isVisible());
    QWidget* popup = combo.view()->window();
    const QImage shot = vektest::grabScreen(popup, QStringLiteral("combo-box-popup"));
    EXPECT_GT(vektest::colourCount(shot), 3);
    EXPECT_EQ(combo.view()->model()->rowCount(), 4);
    // The popup is high enough for all four rows, so none is hidden behind scrolling.
    EXPECT_GE(popup->height(), 4 * combo.view()->sizeHintForRow(0));
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("XComboBox::set_XLineEdit, key arrow up/down")));
    combo.hidePopup();
}

TEST(XComboBox, ContextMenuFunctionsRunInOrder) {
    XComboBox combo;
    std::vector<int> ran;
    // Records 1 only if the function is given this very box, and -1 otherwise, so the final
    // comparison checks the argument as well as the order.
    combo.appendContextMenu([&](XComboBox* c) { ran.push_back(c == &combo ? 1 : -1); });
    combo.appendContextMenu([&](XComboBox*) { ran.push_back(2); });
    // Adding a function also switches the policy; without it Qt would not send the signal used
    // below for a right click.
    EXPECT_EQ(combo.contextMenuPolicy(), Qt::CustomContextMenu);
    // Raises the signal directly, so no window has to be shown or clicked.
    emit combo.customContextMenuRequested(QPoint(3, 3));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(XTools, FlashComboboxEditable) {
    vektest::CaptureLogger log;
    XComboBox fixed;
    fixed.set_data(texts({"a"}), false);
    // A box without an edit and a null pointer are both turned away with a log line of their own,
    // and the style of the box stays empty.
    vek::XTools::flash_combobox_editable(&fixed, 600);
    vek::XTools::flash_combobox_editable(nullptr, 600);
    EXPECT_TRUE(fixed.styleSheet().isEmpty());
    log.flush();
    EXPECT_TRUE(
        log->contains(QStringLiteral("XTools::flash_combobox_editable, !comboBox->isEditable()")));
    EXPECT_TRUE(
        log->contains(QStringLiteral("XTools::flash_combobox_editable, comboBox == nullptr")));

    XComboBox framework;
    framework.set_XLineEdit(true);
    // The red is checked straight after the call, so it must be set before the call returns. It
    // goes on the edit inside the box, not on the box.
    vek::XTools::flash_combobox_editable(&framework, 10);
    EXPECT_TRUE(framework.getXLineEdit()->styleSheet().contains(QStringLiteral("#ff0000")))
        << framework.getXLineEdit()->styleSheet().toStdString();

    XComboBox toolkit;
    toolkit.setEditable(true);
    vek::XTools::flash_combobox_editable(&toolkit, 10);
    EXPECT_TRUE(toolkit.lineEdit()->styleSheet().contains(QStringLiteral("#ff0000")));
    // The edit turns white later, while events are processed. The wait ends as soon as that
    // happens; ten seconds is only the upper limit.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return toolkit.lineEdit()->styleSheet().contains(QStringLiteral("#ffffff")); },
        10000));
}

TEST(XTools, ButtonsStyleReachesNestedPanelsWhenRecursive) {
    // The widgets are built anew for each value, so styles from the recursive round cannot reach
    // the other.
    for (bool recursive : {true, false}) {
        SCOPED_TRACE(recursive);
        vek::XPanel panel(true);
        auto* button = new vek::XButton(QStringLiteral("Start"));
        auto* combo = new XComboBox;
        auto* nested = new vek::XPanel(false);
        auto* inner = new vek::XButton(QStringLiteral("Stop"));
        auto* label = new QLabel(QStringLiteral("plain"));
        // The layouts make the panels the parents of these widgets, so all of them go when the
        // outer panel leaves its scope.
        nested->layout()->addWidget(inner);
        panel.layout()->addWidget(button);
        panel.layout()->addWidget(combo);
        panel.layout()->addWidget(label);
        panel.layout()->addWidget(nested);
        // The four colours passed are black, yet "#000000" must not appear in the style sheets:
        // the buttons and boxes carry the four colours checked below.
        vek::XTools::setXButtonsStyle(&panel, recursive, Qt::black, Qt::black, Qt::black,
                                      Qt::black);
        // The casts give both pointers one type, which the braced list needs.
        for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(combo)}) {
            EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("#00ff00")));
            EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("#fd6a02")));
            EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("#ffff00")));
            EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("#ff0000")));
            EXPECT_FALSE(w->styleSheet().contains(QStringLiteral("#000000")));
        }
        // The rules for a box open with its own class name, and a label, being neither button nor
        // box, gets no style at all.
        EXPECT_TRUE(combo->styleSheet().startsWith(QStringLiteral("QComboBox")));
        EXPECT_TRUE(label->styleSheet().isEmpty());
        // The inner button sits one panel deeper, so it is styled in the recursive round only.
        EXPECT_EQ(inner->styleSheet().contains(QStringLiteral("#00ff00")), recursive);
    }
}

}  // namespace
