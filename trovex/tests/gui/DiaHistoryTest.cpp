// The history editor of the search combo boxes: its result after OK and Cancel, moving,
// editing and deleting rows, and the row colours.
#include "gui/dia/DiaHistory.h"
#include "gui/dia/ListModelHistory.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/plind/XButton.h"
#include "vek/plind/XListView.h"

#include <QAbstractButton>
#include <QBrush>
#include <QLineEdit>
#include <QPalette>

using trovex::DiaHistory;
using trovex::ListModelHistory;

namespace {

using Texts = std::vector<QString>;

// Fixture for the tests of the dialog and its model. GoogleTest builds a fresh one for each test,
// so app is there before a test body creates a widget and outlives the dialogs local to that body.
class DiaHistoryTest : public vektest::LoggedTest {
protected:
    // A dialog built as edit builds it, shown without its own loop.
    std::unique_ptr<DiaHistory> open(const Texts& texts) {
        auto dia = std::make_unique<DiaHistory>();
        dia->setup(texts);
        dia->setTitle(vek::xt("History Editor"));
        dia->show();
        // An EXPECT, not an ASSERT: the ASSERT macros return without a value and so don't compile
        // in a function that returns the dialog. The wait comes before any click, so press acts on
        // a window that is on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dia.get()));
        return dia;
    }
    // Sends a real click, so the test runs through the button's own wiring. When the click opens a
    // modal box, press comes back only after that box has ended, so endModalLater has to be called
    // before it.
    static void press(vek::XButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    trovextest::AppKernel app;
};

}  // namespace

TEST_F(DiaHistoryTest, OkHandsBackTheEditedCopyCancelNothing) {
    const Texts texts{"*.txt", "*.md", "*.cpp"};
    // list and accepted are what edit must return. In the Cancel case the first row is moved as
    // well, which shows that a change made in the dialog doesn't reach the result: the list comes
    // back empty, not as the three old texts.
    struct Case {
        const char* button;
        bool moveFirstDown;
        Texts list;
        bool accepted;
    } cases[] = {
        {"Cancel", true, {}, false},
        {"OK", false, texts, true},
        {"OK", true, {"*.md", "*.txt", "*.cpp"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Has to be set up before edit, which blocks until the dialog is closed. Capturing c by
        // reference works because the handler runs while edit is still inside this round of the
        // loop.
        auto seen = vektest::endModalLater([&c](QWidget* w) {
            auto* dia = dynamic_cast<DiaHistory*>(w);
            // A failing ASSERT here leaves only the lambda; the test itself goes on after edit.
            ASSERT_NE(dia, nullptr);
            if (c.moveFirstDown) {
                dia->listView->select_row(0);
                QTest::mouseClick(dia->btDown, Qt::LeftButton);
            }
            QTest::mouseClick(vektest::findButton(w, vek::xt(c.button)), Qt::LeftButton);
        });
        const DiaHistory::Result r = DiaHistory::edit(nullptr, texts);
        EXPECT_TRUE(seen->seen);
        EXPECT_EQ(seen->title, vek::xt("History Editor"));
        EXPECT_EQ(r.list, c.list);
        EXPECT_EQ(r.accepted, c.accepted);
    }
}

TEST_F(DiaHistoryTest, MovesStopAtTheEnds) {
    // row is selected before the click, selected is the row expected after it. The selection
    // follows the moved text: row 1 of a, b, c moved up gives b, a, c with row 0 selected. At
    // either end both list and selection stay as they were.
    struct Case {
        Texts start;
        int row;
        bool up;
        Texts expect;
        int selected;
    } cases[] = {
        {{"a", "b", "c"}, 0, true, {"a", "b", "c"}, 0},
        {{"a", "b", "c"}, 2, false, {"a", "b", "c"}, 2},
        {{"a", "b", "c"}, 1, true, {"b", "a", "c"}, 0},
        {{"a", "b", "c"}, 1, false, {"a", "c", "b"}, 2},
        {{"a"}, 0, true, {"a"}, 0},
        {{"a"}, 0, false, {"a"}, 0},
    };
    for (const Case& c : cases) {
        auto dia = open(c.start);
        dia->listView->select_row(c.row);
        press(c.up ? dia->btUp : dia->btDown);
        EXPECT_EQ(dia->model()->list, c.expect) << c.row << c.up;
        EXPECT_EQ(dia->listView->get_selected_row(), c.selected) << c.row << c.up;
    }
    EXPECT_EQ(open({"a"})->btDown->toolTip(), vek::xt("Move History Item down"));
}

TEST_F(DiaHistoryTest, DeleteSelectsTheNextRowAndDeleteAllAsks) {
    auto dia = open({"a", "b", "c"});
    // Deleting the last row leaves no next one, so the selection falls back from 2 to 1, the new
    // last row. Deleting row 0 of a, b below keeps the selection at 0, where b has moved up.
    dia->listView->select_row(2);
    press(dia->btDelete);
    EXPECT_EQ(dia->model()->list, (Texts{"a", "b"}));
    EXPECT_EQ(dia->listView->get_selected_row(), 1);
    dia->listView->select_row(0);
    press(dia->btDelete);
    EXPECT_EQ(dia->model()->list, (Texts{"b"}));
    EXPECT_EQ(dia->listView->get_selected_row(), 0);

    auto dia2 = open({"x", "y"});
    // Each call answers one box, so No and Yes are both set up just before their own click.
    auto no = vektest::endModalLater(vek::xt("No"));
    press(dia2->btDeleteAll);
    EXPECT_EQ(no->title, vek::xt("Delete History"));
    EXPECT_EQ(dia2->model()->list, (Texts{"x", "y"}));
    vektest::endModalLater(vek::xt("Yes"));
    press(dia2->btDeleteAll);
    EXPECT_TRUE(dia2->model()->list.empty());
    press(dia2->btDelete);  // nothing left: nothing happens
}

TEST_F(DiaHistoryTest, EditReplacesOnlyWithANewNonEmptyText) {
    struct Case {
        QString typed;  // "<cancel>": Cancel
        QString expect;
    } cases[] = {
        {"", "*.md"}, {"*.md", "*.md"}, {"<cancel>", "*.md"}, {"*.markdown", "*.markdown"}};
    auto dia = open({"*.txt", "*.md"});
    for (const Case& c : cases) {
        // Puts row 1 back, so that a case doesn't depend on what the one before it left there.
        dia->model()->set_hist_at(1, "*.md");
        dia->listView->select_row(1);
        auto seen = vektest::endModalLater([&c](QWidget* w) {
            // The marker is never typed; this case leaves the field alone and closes the box by
            // Cancel.
            if (c.typed == "<cancel>") {
                QTest::mouseClick(vektest::findButton(w, vek::xt("Cancel")), Qt::LeftButton);
                return;
            }
            w->findChild<QLineEdit*>()->setText(c.typed);
            QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
        });
        press(dia->btEdit);
        EXPECT_EQ(seen->title, "Edit History");
        EXPECT_TRUE(seen->text.contains("*.md"));
        // The field starts out empty and the old text stands only in the prompt. This holds even
        // for the cases that type something, so field is the content from before the handler ran.
        // Pressing OK without typing is thus the case "", which keeps "*.md".
        EXPECT_EQ(seen->field, "");
        EXPECT_EQ(dia->model()->list, (Texts{"*.txt", c.expect})) << c.typed.toStdString();
    }
    const QImage shot = vektest::grabScreen(dia.get(), "history_editor");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_GE(shot.width(), 480);
}

TEST_F(DiaHistoryTest, RowsAlternateAndOutOfRangeRowsAreLogged) {
    ListModelHistory model({"a", "b", "c"});
    const QPalette palette = QApplication::palette();
    // Even rows take AlternateBase and odd rows Base, so rows 0 and 2 share a colour and row 1
    // differs.
    for (int row = 0; row < 3; ++row) {
        const QVariant bg = model.data(model.index(row), Qt::BackgroundRole);
        EXPECT_EQ(bg.value<QBrush>().color(),
                  palette.color(row % 2 == 0 ? QPalette::AlternateBase : QPalette::Base))
            << row;
        EXPECT_EQ(model.data(model.index(row), Qt::DisplayRole).toString(), model.list[row]);
    }
    EXPECT_FALSE(model.data(model.index(0), Qt::ToolTipRole).isValid());
    // With three entries the valid rows are 0 to 2. A read outside them gives an empty string and
    // a write changes nothing; both leave a log line with the row and the list size.
    EXPECT_EQ(model.hist_at(5), "");
    model.set_hist_at(-1, "z");
    // Flushed before the search, so that both messages have reached the log that is checked.
    log.flush();
    EXPECT_TRUE(log->contains("ListModelHistory::hist_at, row:5, range problems 0...3"));
    EXPECT_TRUE(log->contains("ListModelHistory::set_hist_at, row:-1, range problems 0...3"));
    EXPECT_EQ(model.list, (Texts{"a", "b", "c"}));
}

TEST_F(DiaHistoryTest, TheModelDeletesTheCurrentRowOfItsViewAndAllAfterYes) {
    // Tests delete_row without the dialog: the model takes the row from the view it is given and
    // also sets the selection afterwards.
    struct Case {
        Texts start;
        int current;  // -1: the view has no current row
        Texts expect;
        int selected;
    } cases[] = {
        {{"a", "b", "c"}, 1, {"a", "c"}, 1},  // the next row moves into its place
        {{"a", "b", "c"}, 2, {"a", "b"}, 1},  // the last row: the new last one
        {{"a"}, 0, {}, -1},                   // nothing left to select
        {{"a", "b"}, -1, {"a", "b"}, -1},
    };
    for (const Case& c : cases) {
        vek::XListView view;
        auto* model = new ListModelHistory(c.start);
        view.set_args(model);
        // The view becomes the owner and deletes the model at the end of each round, hence the
        // plain new above.
        model->setParent(&view);
        if (c.current >= 0) view.select_row(c.current);
        model->delete_row(&view);
        EXPECT_EQ(model->list, c.expect) << c.current;
        EXPECT_EQ(view.get_selected_row(), c.selected) << c.current;
    }

    QWidget parent;
    parent.show();
    ListModelHistory model({"x", "y"});
    QWidget* boxParent = nullptr;
    auto no = vektest::endModalLater([&boxParent](QWidget* w) {
        // Read inside the handler, while the box still exists; the comparison after delete_all
        // needs only the pointer value. It shows that the box is opened on the widget passed in.
        boxParent = w->parentWidget();
        QTest::mouseClick(vektest::findButton(w, vek::xt("No")), Qt::LeftButton);
    });
    model.delete_all(&parent);
    EXPECT_TRUE(no->seen);
    EXPECT_EQ(no->title, vek::xt("Delete History"));
    EXPECT_TRUE(no->text.contains(vek::xt("Do you really want to delete\nall History Elements ?")))
        << no->text.toStdString();
    EXPECT_EQ(boxParent, &parent);
    EXPECT_EQ(model.list, (Texts{"x", "y"}));
    vektest::endModalLater(vek::xt("Yes"));
    model.delete_all(&parent);
    EXPECT_TRUE(model.list.empty());
}
