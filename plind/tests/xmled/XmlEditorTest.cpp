// The XML editor: the schema-driven context menu, confirmations into the node, whole-document
// undo, drag and drop with its refusals, and files (load on the pool, save, save as).
#include "Screens.h"
#include "TestFiles.h"
#include "XmlEditorFixture.h"
#include "XmledSupport.h"
#include "vek/LogLevel.h"
#include "vek/XGenericTypes.h"
#include "vek/plind/AbstractEditor.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMLTreeComponent.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanelTypeEditors.h"
#include "vek/plind/XProgressBar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using xmledtest::EditorFixture;
using xmledtest::lines;

// Types one text into the editor of that name in the editor panel.
void typeInto(vek::XmlEditor& editor, const QString& name, const QString& text) {
    // The assertions leave this helper and not the calling test, which goes on after a failure.
    // The text stays in the panel until a confirmation writes it to the node.
    vek::AbstractEditor* e = editor.panelTypeEditors()->getEditorByName(name);
    ASSERT_NE(e, nullptr) << name.toStdString();
    ASSERT_NE(e->getLineEditor(), nullptr) << name.toStdString();
    e->getLineEditor()->setText(text);
}

// Searched anew at each use, because the panel's contents change with the selected node; null when
// the panel shows no such button.
vek::XButton* okButton(vek::XmlEditor& editor) {
    for (auto* b : editor.panelTypeEditors()->findChildren<vek::XButton*>()) {
        if (b->text() == "OK") return b;
    }
    return nullptr;
}

TEST(XmlEditor, EmptyEditorOffersTheRootOnly) {
    EditorFixture f;
    // With no document there is nothing to select, yet a menu is still offered, so that a document
    // can be started from the root type.
    std::unique_ptr<vek::XMenu> menu = f.editor->createContextMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(EditorFixture::entries(menu.get()), QStringList({"create_growable <Root> Node"}));

    // A real right click runs the menu; a timer picks the entry.
    int clean = 0;
    f.editor->listenerClean += [&]() { ++clean; };
    // The timer must be armed before the click: the open menu holds up the mouse call, and the
    // timer fires while it does. Triggering an action from code does not close the popup, so it is
    // closed explicitly to let the click return.
    QTimer::singleShot(200, []() {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->actions().size(), 1);
        popup->actions().front()->trigger();
        popup->close();
    });
    QTest::mousePress(f.editor->treeView(), Qt::RightButton, Qt::NoModifier, QPoint(40, 20));
    QTest::mouseRelease(f.editor->treeView(), Qt::RightButton, Qt::NoModifier, QPoint(40, 20));
    ASSERT_NE(f.editor->rootNode(), nullptr);
    EXPECT_EQ(f.editor->rootNode()->getType(), "Root");
    EXPECT_FALSE(f.editor->rootNode()->hasName());
    // Creating the root leaves the editor clean and without a file name, and the tree shows a
    // single line.
    EXPECT_FALSE(f.editor->isDirty());
    EXPECT_EQ(f.editor->fileNameCurrent(), "");
    EXPECT_EQ(f.editor->treeView()->getModel().size(), 1);
}

TEST(XmlEditor, AddMenuFollowsTheSchemaLimits) {
    struct Row {
        const char* doc;
        const char* select;  // query below the root; empty: the root
        QStringList entries;
        bool enabled;
    };
    // The schema decides each row. One Item of at most 2 still leaves room for another; an Item
    // that holds its single permitted Note has nothing left to add; and Note has no child types at
    // all. In the last two cases "add" stays in the menu, but disabled and with an empty sub-menu.
    const Row rows[] = {
        {"<Root/>", "", {"Item", "Note", "Group"}, true},
        {"<Root><Item name='a'/></Root>", "", {"Item", "Note", "Group"}, true},
        // Two of at most 2 items: gone; "*" and "n" never limit.
        {"<Root><Item name='a'/><Item name='b'/><Note/><Note/><Note/><Group/><Group/>"
         "<Group/></Root>",
         "",
         {"Note", "Group"},
         true},
        {"<Root><Item name='a'/></Root>", "Item@a", {"Note"}, true},
        {"<Root><Item name='a'><Note/></Item></Root>", "Item@a", {}, false},
        {"<Root><Note/></Root>", "Note", {}, false},
    };
    EditorFixture f;
    for (const Row& row : rows) {
        // One editor serves all rows, so each row also replaces the document of the row before.
        f.show(row.doc);
        f.pick(f.at(row.select));
        std::unique_ptr<vek::XMenu> menu = f.editor->createContextMenu();
        ASSERT_TRUE(menu) << row.doc;
        QAction* add = EditorFixture::action(menu.get(), "add");
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(EditorFixture::entries(add->menu()), row.entries) << row.doc;
        EXPECT_EQ(add->isEnabled(), row.enabled) << row.doc;
        for (QAction* a : add->menu()->actions()) {
            // Types with an icon file carry it; Group has none.
            EXPECT_EQ(a->icon().isNull(), a->text() == "Group") << a->text().toStdString();
            // The add entries share one ID whatever type they create, so the ID alone does not
            // tell which type was chosen.
            EXPECT_EQ(dynamic_cast<vek::XAction*>(a)->ID(), 200);
        }
    }
}

TEST(XmlEditor, AddCreatesTheChildAndSelectsIt) {
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    f.pick(f.at("Note"));
    std::unique_ptr<vek::XMenu> none = f.editor->createContextMenu();
    f.pick(f.at(""));
    std::unique_ptr<vek::XMenu> menu = f.editor->createContextMenu();
    QAction* item = EditorFixture::action(menu.get(), "add/Item");
    ASSERT_NE(item, nullptr);
    item->trigger();
    vek::XNode* root = f.editor->rootNode();
    // The document starts with one Item below the root, so the count goes from 1 to 2 and stays
    // within the limit. The new node is the last of its type, has no name yet and becomes the
    // selected node.
    ASSERT_EQ(root->getCountTypedChildren("Item"), 2u);
    vek::XNode* added = root->getTypedChildren("Item").back();
    EXPECT_EQ(f.editor->getSelectedNode(), added);
    EXPECT_FALSE(added->hasName());
    EXPECT_EQ(f.editor->countUndoItems(), 1);
    // The panel shows the new node's type.
    EXPECT_TRUE(f.editor->panelTypeEditors()->hasEditorByName("ratio"));
}

TEST(XmlEditor, RemoveDuplicateAndMoveFollowThePlace) {
    struct Row {
        const char* select;
        bool remove, duplicate, move, top, up, down, bottom;
    };
    // The root of the document holds Item, Note and Group in that order. Item at index 0 can go
    // down but not up, Note at index 1 can go both ways, and Group at index 2 can go up but not
    // down. The Note inside the Item has no siblings, so its whole "move" entry is disabled. The
    // root itself can be neither removed nor duplicated.
    const Row rows[] = {
        {"", false, false, false, false, false, false, false},
        {"Item@first/Note", true, true, false, false, false, false, false},  // only child
        {"Item@first", true, true, true, false, false, true, true},          // first
        {"Note", true, true, true, true, true, true, true},                  // middle
        {"Group@g", true, true, true, true, true, false, false},             // last
    };
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    for (const Row& row : rows) {
        f.pick(f.at(row.select));
        std::unique_ptr<vek::XMenu> menu = f.editor->createContextMenu();
        ASSERT_TRUE(menu) << row.select;
        EXPECT_EQ(EditorFixture::entries(menu.get()),
                  QStringList({"add", "remove", "duplicate", "move"}));
        // A missing action counts as disabled here, so the check of the entry texts above is what
        // proves that the four entries exist.
        auto enabled = [&](const char* path) {
            QAction* a = EditorFixture::action(menu.get(), path);
            return a != nullptr && a->isEnabled();
        };
        EXPECT_EQ(enabled("remove"), row.remove) << row.select;
        EXPECT_EQ(enabled("duplicate"), row.duplicate) << row.select;
        EXPECT_EQ(enabled("move"), row.move) << row.select;
        if (std::string(row.select).empty()) continue;  // no parent: an empty sub-menu
        EXPECT_EQ(enabled("move/top"), row.top) << row.select;
        EXPECT_EQ(enabled("move/up"), row.up) << row.select;
        EXPECT_EQ(enabled("move/down"), row.down) << row.select;
        EXPECT_EQ(enabled("move/bottom"), row.bottom) << row.select;
    }
}

TEST(XmlEditor, RemoveAndMoveChangeTheDocumentAndUndoBringsItBack) {
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    const QString original = f.text();
    f.pick(f.at("Note"));
    std::unique_ptr<vek::XMenu> menu = f.editor->createContextMenu();
    // The order changes from Item, Note, Group to Note, Item, Group, and the selection stays with
    // the moved node.
    EditorFixture::action(menu.get(), "move/top")->trigger();
    EXPECT_EQ(f.editor->rootNode()->nodeAt(0)->getType(), "Note");
    EXPECT_EQ(f.editor->getSelectedNode(), f.editor->rootNode()->nodeAt(0));

    f.pick(f.at("Group@g"));
    // The menu is built for the node selected at that moment, so a new pick needs a new menu.
    menu = f.editor->createContextMenu();
    EditorFixture::action(menu.get(), "remove")->trigger();
    EXPECT_EQ(f.editor->rootNode()->getCountTypedChildren("Group"), 0u);
    // The selected node is gone after the removal, so the selection passes to its parent.
    EXPECT_EQ(f.editor->getSelectedNode(), f.editor->rootNode());
    EXPECT_EQ(f.editor->countUndoItems(), 2);

    // Two changes made two steps, undone latest first: the group returns, then the order.
    // Comparing the whole text also shows that nothing else was altered.
    f.editor->onUndo();
    f.editor->onUndo();
    EXPECT_EQ(f.text(), original);
}

TEST(XmlEditor, DuplicateGivesAFreeNameAndSelectsTheCopy) {
    EditorFixture f;
    // The name "x_1" is taken on purpose, so that a copy of "x" cannot simply get that suffix.
    f.show("<Root><Group name='g'><Item name='x'/><Item name='x_1'/></Group></Root>");
    vek::XNode* source = f.at("Group@g/Item@x");
    f.pick(source);
    std::unique_ptr<vek::XMenu> menu = f.editor->createContextMenu();
    EditorFixture::action(menu.get(), "duplicate")->trigger();

    vek::XNode* group = f.at("Group@g");
    ASSERT_EQ(group->size(), 3u);
    // The copy goes behind all siblings and not next to its source: x, x_1, copy. The test asks
    // for a name that is not empty and occurs once among the siblings, and leaves the exact form
    // open.
    vek::XNode* copy = group->nodeAt(2);
    EXPECT_EQ(source->getName(), "x");
    QStringList names;
    for (vek::XNode* n : group->children()) names << n->getName();
    EXPECT_EQ(names.count(copy->getName()), 1) << names.join(',').toStdString();
    EXPECT_FALSE(copy->getName().isEmpty());
    EXPECT_EQ(f.editor->getSelectedNode(), copy);
    vek::AbstractEditor* name = f.editor->panelTypeEditors()->getEditorByName("name");
    ASSERT_NE(name, nullptr);
    // The panel must already show the copy's name and not the source's, or a later confirmation
    // would work from the wrong value.
    EXPECT_EQ(name->valueCurrentAsString(), copy->getName());
    EXPECT_EQ(f.editor->countUndoItems(), 1);
}

TEST(XmlEditor, ThreeConfirmationsAndThreeUndos) {
    vektest::CaptureLogger log;
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    const QString original = f.text();
    int dirty = 0, clean = 0;
    f.editor->listenerDirty += [&]() { ++dirty; };
    f.editor->listenerClean += [&]() { ++clean; };

    // The three entries at one index belong together: node, field and new value. They cover two
    // node types and two depths. "gi" has no ratio in the document, so its confirmation adds an
    // attribute, which the undo has to take away again for the texts to match.
    const char* targets[] = {"Item@first", "Note", "Group@g/Item@gi"};
    const char* fields[] = {"count", "text", "ratio"};
    const char* values[] = {"17", "changed", "2.5"};
    for (int i = 0; i < 3; ++i) {
        f.pick(f.at(targets[i]));
        typeInto(*f.editor, fields[i], values[i]);
        // The OK button of the panel confirms.
        vek::XButton* ok = okButton(*f.editor);
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(f.at(targets[i])->getString(fields[i], QString()), values[i]);
    }
    EXPECT_EQ(f.editor->countUndoItems(), 3);
    EXPECT_EQ(dirty, 3);
    EXPECT_NE(f.text(), original);

    // Undo runs backwards, so the first pass expects "gi" and the last "first". Each undo selects
    // the node that its step had changed and shows its panel. The node is looked up again in every
    // pass, as pointers taken before an undo may not belong to the present tree.
    for (int i = 2; i >= 0; --i) {
        f.editor->onUndo();
        vek::XNode* selected = f.editor->getSelectedNode();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected, f.at(targets[i])) << targets[i];
        EXPECT_TRUE(f.editor->panelTypeEditors()->hasEditorByName(fields[i]));
    }
    EXPECT_EQ(f.text(), original);
    // Clean is reported once, when the last of the three steps is gone; the two undos before it
    // leave steps on the stack and stay silent.
    EXPECT_EQ(clean, 1);
    EXPECT_FALSE(f.editor->isDirty());

    // A fourth undo finds the stack empty: it logs that, reports clean once more and leaves the
    // document as it is.
    f.editor->onUndo();
    EXPECT_EQ(lines(log, vek::LOG_TEST, "UNDO - nothing to do", 4), 1);
    EXPECT_EQ(lines(log, vek::LOG_TEST, "UNDO - undoStack stack size:3", 4), 1);
    EXPECT_EQ(clean, 2);
    EXPECT_EQ(f.text(), original);
}

// Confirming, the menu and the storing of a step all need exactly one selected node. With two,
// getSelectedNode gives null and each of them does nothing.
TEST(XmlEditor, NothingHappensWithTwoNodesSelected) {
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    const QString original = f.text();
    vek::XMLTreeComponent* tree = f.editor->treeView();
    f.pick(f.at("Item@first"));
    // Ctrl adds the second line, as a user does.
    tree->select(f.at("Note"), true, true);
    ASSERT_EQ(tree->getSelection().size(), 2u);
    EXPECT_EQ(f.editor->getSelectedNode(), nullptr);
    f.editor->onOK();
    EXPECT_FALSE(f.editor->createContextMenu());
    f.editor->onPrepareUndo();
    EXPECT_EQ(f.editor->countUndoItems(), 0);
    EXPECT_EQ(f.text(), original);
}

TEST(XmlEditor, RefusedFieldStillStoresAStepAndWritesTheOthers) {
    vektest::CaptureLogger log;
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    f.pick(f.at("Item@first"));
    // "many" is no int, so count keeps its "1", while the valid ratio is written in the same
    // confirmation. A bad field is skipped with a warning that names it and does not stop the
    // others.
    typeInto(*f.editor, "count", "many");
    typeInto(*f.editor, "ratio", "0.25");
    f.editor->onOK();
    EXPECT_EQ(f.editor->countUndoItems(), 1);
    vek::XNode* item = f.at("Item@first");
    EXPECT_EQ(item->getString("count", QString()), "1");
    EXPECT_EQ(item->getString("ratio", QString()), "0.25");
    EXPECT_EQ(lines(log, vek::LOG_WARN, "XmlEditor::onConfirmation, 'count': PARSE PROBLEM", 4), 1);

    // Every field refused: a step all the same.
    typeInto(*f.editor, "count", "x");
    typeInto(*f.editor, "ratio", "y");
    f.editor->onOK();
    // Steps count confirmations and not changed values, so the number rises from 1 to 2 although
    // nothing was written.
    EXPECT_EQ(f.editor->countUndoItems(), 2);
}

TEST(XmlEditor, EditNodeAttributeCallbackShowsItsText) {
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    QStringList seen;
    // The callback reads the node and gives back the text that the panel should show. The result
    // "QUIET" proves that the node already held "quiet" when it was called, and the node keeps its
    // own value. Note has one attribute, hence the single call; building the panel on selection
    // makes none.
    f.editor->setOnEditNodeAttribute([&](const QString& name, vek::XNode* node) {
        seen << name;
        return name == "text" ? node->getString(name, QString()).toUpper() : QString();
    });
    f.pick(f.at("Note"));
    typeInto(*f.editor, "text", "quiet");
    f.editor->onOK();
    EXPECT_EQ(seen, QStringList({"text"}));
    EXPECT_EQ(f.at("Note")->getString("text", QString()), "quiet");
    EXPECT_EQ(f.editor->panelTypeEditors()->getEditorByName("text")->valueCurrentAsString(),
              "QUIET");
}

TEST(XmlEditor, DropsTheSchemaAllows) {
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    // A real drag: press on the Item line, release on the Group line.
    vek::XMLTreeComponent* tree = f.editor->treeView();
    f.pick(f.at(""));
    tree->expand(f.editor->rootNode(), true);
    // Lines start below the top border and each takes the line height plus the gap. Half a pitch
    // more reaches the middle, so index 3 lies at borderTop + 3 * pitch + pitch / 2. The index
    // comes from the tree's current lines, which is why the root is expanded first.
    auto centre = [&](vek::XNode* n) {
        const int index = tree->getModel().indexOfNode(n);
        const int pitch = tree->get_line_height() + tree->cfg()->lineDist;
        return QPoint(60, tree->cfg()->borderTop + index * pitch + pitch / 2);
    };
    vek::XNode* item = f.at("Item@first");
    vek::XNode* group = f.at("Group@g");
    QTest::mousePress(tree, Qt::LeftButton, Qt::NoModifier, centre(item));
    QTest::mouseRelease(tree, Qt::LeftButton, Qt::NoModifier, centre(group));
    // A Group takes any number of Items, and this one holds just "gi", so the name "first" is
    // free. The node itself is moved and not copied: the same pointer now has the group as its
    // parent.
    EXPECT_EQ(item->parent(), group);
    EXPECT_EQ(f.editor->getSelectedNode(), item);
    EXPECT_EQ(f.editor->countUndoItems(), 1);
}

TEST(XmlEditor, RefusedDropsChangeNothing) {
    struct Row {
        const char* drag;
        const char* target;
        const char* warning;  // empty: the schema refuses, nothing but the TEST line
    };
    // Each row fails for its own reason. The first two targets are Notes, which take no children.
    // The next two are pairs that the schema does allow, Group in Group and Root in Group, so the
    // subtree check has to refuse them. In the last the types fit as well, but the target already
    // holds an Item of that name.
    const Row rows[] = {
        {"Note", "Item@first/Note", ""},
        {"Item@first", "Note", ""},
        {"Group@g", "Group@g/Group@gg", "cannot go into its own subtree"},
        {"", "Group@g", "cannot go into its own subtree"},  // the root
        {"Item@gi", "Group@g", "already holds Item 'gi'"},
    };
    vektest::CaptureLogger log;
    EditorFixture f;
    // Two Items are called "gi", one below the root and one in the group, to give the last row its
    // clash.
    const QString doc =
        "<Root><Item name='first'><Note/></Item><Note/><Item name='gi'/>"
        "<Group name='g'><Item name='gi'/><Group name='gg'/></Group></Root>";
    for (const Row& row : rows) {
        f.show(doc);
        const QString before = f.text();
        vek::XNode* drag = f.at(row.drag);
        f.pick(drag);
        // The drop is called directly, so that the rules are tested without depending on mouse
        // positions.
        f.editor->dragDrop(drag, f.at(row.target));
        EXPECT_EQ(f.text(), before) << row.drag;
        EXPECT_EQ(f.editor->countUndoItems(), 0) << row.drag;
        if (*row.warning != 0) {
            EXPECT_EQ(lines(log, vek::LOG_WARN, row.warning), 1) << row.drag;
            // Two rows expect the same warning text, so the log is emptied to keep the count at
            // one for each.
            log->clear();
        }
        EXPECT_NE(drag->root(), nullptr);
        // A refused node must still hang in the document and not be left detached.
        EXPECT_EQ(drag->root(), f.editor->rootNode()) << row.drag;
    }
    EXPECT_EQ(lines(log, vek::LOG_WARN, "XmlEditor::dragDrop"), 0);
}

TEST(XmlEditor, UndoKeepsTheNodeClasses) {
    EditorFixture f;
    xmledtest::CountedCreator creator;
    // The factory must be set before the document is shown, because show parses with the factory
    // that the editor has at that time.
    f.editor->setNodeCreator(&creator);
    f.show(xmledtest::DOCUMENT);
    f.pick(f.at("Note"));
    typeInto(*f.editor, "text", "x");
    f.editor->onOK();
    f.editor->onUndo();
    int plain = 0;
    // The whole tree is checked and not just the root, since one node made by the default factory
    // would lose its class on undo.
    f.editor->rootNode()->iterateTree([&](vek::XNode* n, unsigned) {
        if (dynamic_cast<xmledtest::CountedNode*>(n) == nullptr) ++plain;
        return true;
    });
    EXPECT_NE(dynamic_cast<xmledtest::CountedNode*>(f.editor->rootNode()), nullptr);
    EXPECT_EQ(plain, 0);
}

TEST(XmlEditor, StepsAreLimitedAndTheOldestGoes) {
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    const int limit = vek::Undo::LIMIT_STEPS;
    f.pick(f.at("Note"));
    // Every step holds the document as it was before its change, so step i brings back the text i
    // - 1. Five more steps than the limit push out steps 0 to 4. The oldest one left is step 5,
    // which holds "4", so undoing everything ends there and not at the first text "n1". With no
    // steps left the editor counts as clean.
    for (int i = 0; i < limit + 5; ++i) {
        typeInto(*f.editor, "text", QString::number(i));
        f.editor->onOK();
    }
    EXPECT_EQ(f.editor->countUndoItems(), limit);
    EXPECT_TRUE(f.editor->isDirty());
    for (int i = 0; i < limit; ++i) f.editor->onUndo();
    // Back to the document after the first five changes.
    EXPECT_EQ(f.at("Note")->getString("text", QString()), "4");
    EXPECT_FALSE(f.editor->isDirty());
}

TEST(XmlEditor, SaveAndSaveAs) {
    vektest::CaptureLogger log;
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    // Without a file name, save does nothing: it neither asks for a name nor logs a save.
    f.editor->save();  // no file yet
    EXPECT_EQ(lines(log, vek::LOG_TEST, "XmlEditor1::save"), 0);
    EXPECT_EQ(f.asked, 0);

    f.pick(f.at("Note"));
    typeInto(*f.editor, "text", "saved once");
    f.editor->onOK();
    // The folder "out" does not exist yet, so saving has to create it.
    f.askedFile = f.dir.filePath("out/doc.xml");
    f.editor->saveAs();
    EXPECT_EQ(f.asked, 1);
    // Saving under a new name makes that the current file, so the later save writes there without
    // asking again, and asked stays at 1.
    EXPECT_EQ(f.editor->fileNameCurrent(), f.askedFile);
    EXPECT_FALSE(f.editor->isDirty());
    EXPECT_TRUE(vektest::readFile(f.askedFile).contains("saved once"));

    // The selection outlives the save, so the panel still shows the Note and needs no new pick.
    typeInto(*f.editor, "text", "saved twice");
    f.editor->onOK();
    f.editor->save();
    EXPECT_EQ(f.asked, 1);
    EXPECT_FALSE(f.editor->isDirty());
    std::unique_ptr<vek::XNode> back(vek::XNode::parseFile(f.askedFile));
    ASSERT_TRUE(back);
    // The file is parsed and written out again before comparing, so the check is about content and
    // not about formatting.
    EXPECT_EQ(vek::XNode::saveNodeToString(back.get()), f.text());

    // A cancelled dialog changes nothing.
    f.askedFile.clear();
    // The empty answer means cancelled, so the current file name has to stay.
    f.editor->saveAs();
    EXPECT_EQ(f.editor->fileNameCurrent(), f.dir.filePath("out/doc.xml"));
}

TEST(XmlEditor, FailedWritesKeepTheSteps) {
    vektest::CaptureLogger log;
    EditorFixture f;
    const QString good = f.dir.filePath("doc.xml");
    f.show(xmledtest::DOCUMENT, good);
    f.pick(f.at("Note"));
    typeInto(*f.editor, "text", "unsaved");
    f.editor->onOK();

    // A folder where the file should be.
    const QString folder = f.dir.filePath("taken.xml");
    // A folder at the target path makes the write fail whatever rights the test runs with, which
    // read-only permissions would not do for root.
    ASSERT_TRUE(QDir().mkpath(folder));
    f.askedFile = folder;
    f.editor->saveAs();
    // The step and the old file name both stay, so the change still counts as unsaved and can be
    // saved elsewhere.
    EXPECT_EQ(f.editor->countUndoItems(), 1);
    EXPECT_EQ(f.editor->fileNameCurrent(), good);
    EXPECT_EQ(lines(log, vek::LOG_ERROR, "XmlEditor::saveAs, cannot write '" + folder + "'"), 1);

    // The document was shown with this name but never written, so the path is still free for a
    // folder.
    ASSERT_TRUE(QDir().mkpath(good));
    f.editor->save();
    EXPECT_EQ(f.editor->countUndoItems(), 1);
    EXPECT_TRUE(f.editor->isDirty());
    EXPECT_EQ(lines(log, vek::LOG_ERROR, "XmlEditor::save, cannot write '" + good + "'"), 1);
}

// Waits until the editor's load has ended.
bool loadEnded(vek::XmlEditor& editor) {
    // At most 6000 waits of 10 ms, so about a minute. The waits run the event loop, which the
    // report from the pool needs to reach the editor; a plain sleep would never see the load end.
    for (int i = 0; i < 6000 && editor.isLoading(); ++i) QTest::qWait(10);
    return !editor.isLoading();
}

TEST(XmlEditor, LoadReadsAFileAsData) {
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    f.pick(f.at("Note"));
    typeInto(*f.editor, "text", "before load");
    f.editor->onOK();

    // The variables and the INCLUDE element must come through as plain text and an ordinary node.
    // If the load expanded them, a later save would write the expanded content over the source.
    const QByteArray xml =
        "<Root title='$(HOME)/x'><INCLUDE file='other.xml'/><Note text='$(USER)'/></Root>";
    f.askedFile = vektest::writeFileIn(f.dir, "data.xml", xml);
    f.editor->load();
    ASSERT_TRUE(loadEnded(*f.editor));
    ASSERT_NE(f.editor->rootNode(), nullptr);
    EXPECT_EQ(f.editor->fileNameCurrent(), f.askedFile);
    // The step made before the load is gone with the old document.
    EXPECT_FALSE(f.editor->isDirty());
    EXPECT_EQ(f.editor->rootNode()->getString("title", QString()), "$(HOME)/x");
    EXPECT_NE(f.at("INCLUDE"), nullptr);

    // Saved back as it was read.
    f.pick(f.at("Note"));
    // The same text is typed again, so the confirmation also has to write the variable unexpanded.
    typeInto(*f.editor, "text", "$(USER)");
    f.editor->onOK();
    f.editor->save();
    const QByteArray saved = vektest::readFile(f.askedFile);
    // The source uses single quotes and the saved text double ones, hence the escaped quotes here.
    EXPECT_TRUE(saved.contains("<INCLUDE file=\"other.xml\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("$(HOME)/x")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("$(USER)")) << saved.toStdString();
}

TEST(XmlEditor, BadFilesKeepTheDocument) {
    vektest::CaptureLogger log;
    EditorFixture f;
    const QString current = f.dir.filePath("current.xml");
    f.show(xmledtest::DOCUMENT, current);
    f.pick(f.at("Note"));
    typeInto(*f.editor, "text", "kept");
    f.editor->onOK();
    const QString before = f.text();

    const QString fifo = f.dir.filePath("pipe.xml");
    // Opening a pipe that has no writer blocks a plain read, so the load must end with an error
    // instead of waiting for data.
    ASSERT_TRUE(vektest::makeFifo(fifo));
    // Five ways to fail: markup that breaks off, an empty file, a missing one, a pipe and a
    // folder.
    const QString files[] = {
        vektest::writeFileIn(f.dir, "damaged.xml", "<Root><Note text='x'></Root"),
        vektest::writeFileIn(f.dir, "empty.xml", ""),
        f.dir.filePath("missing.xml"),
        fifo,
        f.dir.path(),
    };
    for (const QString& file : files) {
        f.askedFile = file;
        f.editor->load();
        ASSERT_TRUE(loadEnded(*f.editor));
        // The quotes around the path are part of the search text. The folder's path is the
        // beginning of the other four, and the closing quote keeps their lines out of its count.
        EXPECT_EQ(lines(log, vek::LOG_ERROR, "XmlEditor::load, problems parsing '" + file + "'"), 1)
            << file.toStdString();
        // A failed load must leave everything as it was: the edited text, the file name and the
        // undo step.
        EXPECT_EQ(f.text(), before);
        EXPECT_EQ(f.editor->fileNameCurrent(), current);
        EXPECT_EQ(f.editor->countUndoItems(), 1);
    }
}

TEST(XmlEditor, BigLoadShowsProgressAndEscapeCancels) {
    vektest::CaptureLogger log;
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    const QString before = f.text();
    QByteArray big = "<Root>";
    // One note is 54 bytes, so 40 million bytes take about 740,000 of them. That keeps the parser
    // busy long enough to watch the progress and to cancel.
    const QByteArray note = "<Note text='a line of text that makes the file big'/>\n";
    while (big.size() < 40 * 1000 * 1000) big += note;
    big += "</Root>";
    f.askedFile = vektest::writeFileIn(f.dir, "big.xml", big);
    big.clear();

    auto* bar = f.editor->findChild<vek::XProgressBar*>();
    ASSERT_NE(bar, nullptr);
    f.editor->load();
    // The load returns before the file is read, and the bar is visible at once.
    ASSERT_TRUE(f.editor->isLoading());
    EXPECT_TRUE(bar->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 60000);
    // If the load had already ended here, the refusal and the cancelling below would prove
    // nothing.
    ASSERT_TRUE(f.editor->isLoading());
    const QImage shot = vektest::grabScreen(f.editor.get(), "xml-editor-loading");
    EXPECT_FALSE(vektest::isBlank(shot));

    // Edits wait for the end of the load.
    f.editor->onUndo();
    // The warning is what tells a refusal from an undo that merely found no steps, since this
    // document has none.
    EXPECT_EQ(lines(log, vek::LOG_WARN, "XmlEditor::onUndo, a file is loading: refused"), 1);

    // The key goes to the widget with the focus, as a real key press would, and to the editor
    // itself when none has it.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : f.editor.get(), Qt::Key_Escape);
    // Cancelling takes effect with a delay, so the test waits for the end before it looks at the
    // result.
    ASSERT_TRUE(loadEnded(*f.editor));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(f.text(), before);
    EXPECT_EQ(f.editor->fileNameCurrent(), "");
    EXPECT_EQ(lines(log, vek::LOG_INFO, "XmlEditor::load, cancelled"), 1);
}

// The inner block ends the fixture before the final count. Confirming, removing and duplicating
// make three steps and the undo takes one back, so the editor holds a document and two steps when
// the next document arrives.
TEST(XmlEditor, DestructionFreesEveryNode) {
    {
        EditorFixture f;
        xmledtest::CountedCreator creator;
        f.editor->setNodeCreator(&creator);
        f.show(xmledtest::DOCUMENT);
        ASSERT_GT(xmledtest::CountedNode::alive.load(), 0);
        f.pick(f.at("Note"));
        typeInto(*f.editor, "text", "step");
        f.editor->onOK();
        f.pick(f.at("Group@g"));
        std::unique_ptr<vek::XMenu> menu = f.editor->createContextMenu();
        EditorFixture::action(menu.get(), "remove")->trigger();
        f.pick(f.at("Note"));
        menu = f.editor->createContextMenu();
        EditorFixture::action(menu.get(), "duplicate")->trigger();
        f.editor->onUndo();
        EXPECT_EQ(f.editor->countUndoItems(), 2);
        // A document replaced by another is freed at once.
        const int withSteps = xmledtest::CountedNode::alive.load();
        f.editor->setXmlNode(vek::XNode::parseString("<Root/>", &creator), QString());
        // The new document is a lone Root, so one living node means that neither the old tree nor
        // its steps kept any.
        EXPECT_EQ(xmledtest::CountedNode::alive.load(), 1);
        EXPECT_LT(1, withSteps);
        f.show(xmledtest::DOCUMENT);
        f.pick(f.at("Note"));
        f.editor->onOK();
    }
    EXPECT_EQ(xmledtest::CountedNode::alive.load(), 0);
}

TEST(XmlEditor, ScreenShowsTheTreeAndTheSelectedNode) {
    EditorFixture f;
    f.show(xmledtest::DOCUMENT);
    // The window is 640 wide, so the tree gets 260 and the panel the rest.
    f.editor->moveDeviderIni(260);
    vek::XNode* item = f.at("Item@first");
    f.pick(item);
    ASSERT_NE(okButton(*f.editor), nullptr);
    const QImage image = vektest::grabScreen(f.editor.get(), "xml-editor");

    vek::XMLTreeComponent* tree = f.editor->treeView();
    // The picture shows the whole editor, so the positions of both parts are mapped into its
    // coordinates before cutting them out.
    const QRect treeRect(tree->mapTo(f.editor.get(), QPoint(0, 0)), tree->size());
    const QRect panelRect(f.editor->panelTypeEditors()->mapTo(f.editor.get(), QPoint(0, 0)),
                          f.editor->panelTypeEditors()->size());
    EXPECT_FALSE(vektest::isBlank(image.copy(treeRect)));
    EXPECT_FALSE(vektest::isBlank(image.copy(panelRect)));
    // Text, frames and button need several colours; a panel that drew just its background would
    // stay below this.
    EXPECT_GT(vektest::colourCount(image.copy(panelRect)), 4);
    const int index = tree->getModel().indexOfNode(item);
    const int pitch = tree->get_line_height() + tree->cfg()->lineDist;
    // The point lies 3 pixels inside the left border and halfway down the line. For index 1 that
    // is borderTop + pitch + pitch / 2. The colour there must be the configured one for selected
    // lines.
    const QPoint inLine = tree->mapTo(
        f.editor.get(),
        QPoint(tree->cfg()->borderLeft + 3, tree->cfg()->borderTop + index * pitch + pitch / 2));
    EXPECT_TRUE(vektest::colourNear(image, inLine.x(), inLine.y(), f.cfg.bgSelect))
        << image.pixelColor(inLine).name().toStdString();
    vek::XButton* ok = okButton(*f.editor);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_GE(ok->height(), 50);
}

}  // namespace

namespace {

TEST(XmlEditor, SelectionBuildsThePanelForTheSchemaType) {
    vektest::CaptureLogger log;
    EditorFixture f;
    f.show("<Root title='t'><Unknown/><Item name='a' count='5'/></Root>");
    QStringList calls;
    // The header runs on an empty panel and the extension after the editors, so each can put its
    // own widgets above or below them. The scheme passed along has to belong to the type of the
    // selected node.
    f.editor->setEditor_header(
        [&](const vek::Scheme& scheme, const vek::XNode* node, vek::XPanelTypeEditors* panel) {
            EXPECT_EQ(scheme.owner()->getType(), node->getType());
            EXPECT_EQ(panel->countChildren(), 0);  // before the editors
            calls << "header " + node->getType();
        });
    f.editor->setEditor_extension([&](const vek::XNode* node, vek::XPanelTypeEditors* panel) {
        EXPECT_TRUE(panel->hasEditorByName("count"));  // after the editors
        calls << "extension " + node->getType();
    });
    f.pick(f.at("Item@a"));
    // One pick gives one call of each; clearing the selection on the way calls neither.
    EXPECT_EQ(calls, QStringList({"header Item", "extension Item"}));
    vek::XPanelTypeEditors* panel = f.editor->panelTypeEditors();
    QStringList names;
    for (vek::AbstractEditor* e : panel->getEditors()) names << e->objectName();
    // The editors follow the attributes of the schema and not those of the node: "ratio" and "on"
    // get one although this Item does not have them.
    EXPECT_EQ(names, QStringList({"name", "count", "ratio", "on"}));
    EXPECT_EQ(panel->getEditorByName("count")->valueCurrentAsString(), "5");
    EXPECT_NE(okButton(*f.editor), nullptr);

    // A type the schema does not know: an empty panel, no menu.
    f.pick(f.at("Unknown"));
    // The editors of the Item shown before must be gone, or a confirmation could write them into
    // the wrong node.
    EXPECT_EQ(panel->countChildren(), 0);
    EXPECT_FALSE(f.editor->createContextMenu());
    // Selecting the node and asking for its menu log this warning twice in all.
    EXPECT_EQ(lines(log, vek::LOG_WARN, "XmlEditor1::onContextMenu, type 'Unknown' not supported"),
              2);
}

TEST(XmlEditor, SplitterOrientationAndDivider) {
    EditorFixture f;
    EXPECT_TRUE(f.editor->isSplitterOrientationVertical());
    f.editor->setSplitterOrientation(false);
    EXPECT_FALSE(f.editor->isSplitterOrientationVertical());
    f.editor->setSplitterOrientation(true);
    EXPECT_TRUE(f.editor->isSplitterOrientationVertical());
    // The position reads -1 until one has been set.
    EXPECT_EQ(f.editor->deviderPos(), -1);
    f.editor->moveDeviderIni(200);
    // The new position reaches the widgets through the event loop, so the width is checked after
    // it has run. With the vertical orientation restored above, the position is the width of the
    // tree's side.
    QApplication::processEvents();
    EXPECT_EQ(f.editor->deviderPos(), 200);
    EXPECT_EQ(f.editor->treeView()->parentWidget()->width(), 200);
}

}  // namespace

namespace {

TEST(XmlEditor, DestroyedWhileLoading) {
    QTemporaryDir dir;
    QByteArray big = "<Root>";
    while (big.size() < 20 * 1000 * 1000) big += "<Note text='filler for a long parse'/>\n";
    big += "</Root>";
    const QString path = vektest::writeFileIn(dir, "big.xml", big);
    big.clear();
    // Factory and folder are declared outside the block, so both outlive the editor and the parse
    // that uses them.
    xmledtest::CountedCreator creator;
    {
        EditorFixture f;
        f.editor->setNodeCreator(&creator);
        f.askedFile = path;
        f.editor->load();
        // The fixture must go while the load is still running, or this would be an ordinary
        // destruction.
        ASSERT_TRUE(f.editor->isLoading());
        QTest::qWait(50);
    }
    // The parse was cancelled and waited for; its nodes are gone.
    EXPECT_EQ(xmledtest::CountedNode::alive.load(), 0);
    // Running the event loop once more delivers what the load may have queued, which must not
    // touch the destroyed editor.
    QTest::qWait(50);  // a report still on its way finds no editor
}

}  // namespace
