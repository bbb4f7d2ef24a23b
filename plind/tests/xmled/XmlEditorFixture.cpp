/*
 * Writes a small schema configuration to a temporary folder, opens an editor over it, and gives
 * the tests helpers to load a document, select a node, read the tree back and look up menu
 * entries. The constructor parses the configuration before it hands it to the editor, and the
 * helpers then work on that one editor. A document has to be shown before nodes can be found or
 * picked, because queries start at the editor's current root. After a new document or selection,
 * pending events run so that the widgets have caught up when a test checks them.
 */
#include "XmlEditorFixture.h"

#include "TestFiles.h"
#include "vek/plind/XMLTreeComponent.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace xmledtest {

std::atomic<int> CountedNode::alive{0};

vek::XNode* CountedCreator::create(const QString& type) const {
    auto* node = new CountedNode();
    node->setType(type);
    return node;
}

// Four sibling elements without a common parent, so this is a fragment and not a document;
// writeEditorConfig puts the surrounding elements around it.
const char* const SCHEMA_TYPES =
    "<Root icon='icons/root.svg'>"
    "<Attr name='title' type='string' label='Title'/>"
    "<Attr name='version' type='int' label='Version'/>"
    "<Child type='Item' countMax='2'/><Child type='Note' countMax='*'/>"
    "<Child type='Group' countMax='n'/>"
    "</Root>"
    "<Item icon='icons/item.svg'>"
    "<Attr name='name' type='string' label='Name'/>"
    "<Attr name='count' type='int' label='Count'/>"
    "<Attr name='ratio' type='double' label='Ratio'/>"
    "<Attr name='on' type='bool' label='On'/>"
    "<Child type='Note' countMax='1'/>"
    "</Item>"
    "<Note icon='icons/note.svg'><Attr name='text' type='string' label='Text'/></Note>"
    "<Group><Attr name='name' type='string' label='Name'/>"
    "<Child type='Item' countMax='*'/><Child type='Group' countMax='*'/>"
    "<Child type='Root' countMax='*'/></Group>";

const char* const DOCUMENT =
    "<Root title='demo' version='1'>"
    "<Item name='first' count='1' ratio='0.5' on='true'><Note text='inner'/></Item>"
    "<Note text='n1'/>"
    "<Group name='g'><Item name='gi' count='3'/><Group name='gg'/></Group>"
    "</Root>";

namespace {

// The shape must be a start tag left open, since the fill, the stroke and the closing "/>" are
// appended to it.
QByteArray svg(const char* fill, const char* shape) {
    return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>") + shape +
           " fill='" + fill + "' stroke='black' stroke-width='1'/></svg>";
}

}  // namespace

QString writeEditorConfig(const QTemporaryDir& dir) {
    QDir().mkpath(dir.filePath("icons"));
    vektest::writeFile(dir.filePath("icons/root.svg"),
                       svg("#2060c0", "<rect x='1' y='1' width='14' height='14'"));
    vektest::writeFile(dir.filePath("icons/item.svg"),
                       svg("#20a040", "<circle cx='8' cy='8' r='6'"));
    vektest::writeFile(dir.filePath("icons/note.svg"),
                       svg("#e0c020", "<polygon points='2,2 14,2 14,10 10,14 2,14'"));
    const QString xml =
        QStringLiteral("<XTreeConfig><XGenericTypes>%1</XGenericTypes></XTreeConfig>")
            .arg(QString::fromLatin1(SCHEMA_TYPES));
    return vektest::writeFileIn(dir, "tree.xml", xml.toUtf8());
}

EditorFixture::EditorFixture() {
    EXPECT_TRUE(vek::XMLTreeConfig::readTreeConfiguration(cfg, writeEditorConfig(dir)));
    editor = std::make_unique<vek::XmlEditor>();
    editor->ini(&cfg);
    // The answer is read at call time, so a test can change askedFile between two calls; an empty
    // answer plays the cancelled dialog.
    editor->setFileNameProvider(
        [this](bool, QWidget*, const QString&, const QString&, const QString&) {
            ++asked;
            return askedFile;
        });
    editor->resize(640, 420);
    editor->show();
    QApplication::processEvents();
}

// Members go in reverse order of declaration, so askedFile would die before the editor whose
// provider refers to it; the reset ends the editor first.
EditorFixture::~EditorFixture() { editor.reset(); }

vek::XNode* EditorFixture::show(const QString& xml, const QString& fileName) {
    vek::XNode* doc = vek::XNode::parseString(xml, editor->getNodeCreator());
    EXPECT_NE(doc, nullptr);
    editor->setXmlNode(doc, fileName);
    QApplication::processEvents();
    return doc;
}

void EditorFixture::pick(vek::XNode* node) {
    vek::XMLTreeComponent* tree = editor->treeView();
    // Selecting adds to the present selection, so it is cleared first.
    tree->selectAll(false, false);
    tree->expand(node, true);
    tree->select(node, true, true);
    QApplication::processEvents();
}

// Without a document this gives null quietly; a query that finds nothing gives null and also fails
// the test.
vek::XNode* EditorFixture::at(const QString& query) {
    vek::XNode* root = editor->rootNode();
    if (root == nullptr) return nullptr;
    if (query.isEmpty()) return root;
    vek::XNode* n = root->query(query);
    EXPECT_NE(n, nullptr) << query.toStdString();
    return n;
}

QString EditorFixture::text() const {
    const vek::XNode* root = editor->rootNode();
    return root != nullptr ? vek::XNode::saveNodeToString(root) : QString();
}

// For "add/Item" the first step finds "add" and descends into its sub-menu, and the second finds
// "Item" and returns it. A step that is missing, or has no sub-menu to descend into, gives null.
QAction* EditorFixture::action(QMenu* menu, const QString& path) {
    const QStringList steps = path.split('/');
    QMenu* current = menu;
    for (int i = 0; i < steps.size() && current != nullptr; ++i) {
        QAction* found = nullptr;
        for (QAction* a : current->actions()) {
            if (a->text() == steps[i]) found = a;
        }
        if (found == nullptr) return nullptr;
        if (i == steps.size() - 1) return found;
        current = found->menu();
    }
    return nullptr;
}

QStringList EditorFixture::entries(QMenu* menu) {
    QStringList out;
    if (menu == nullptr) return out;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) out << a->text();
    }
    return out;
}

}  // namespace xmledtest
