#pragma once
// The XML editor over a fixture schema: a tree configuration file with a schema (children
// limited to 2, "*" and "n", attributes of several types, SVG icons) in a temporary folder,
// and an initialised editor shown at a fixed size.
#include "vek/XNode.h"
#include "vek/XmlNodeCreator.h"
#include "vek/plind/XMLTreeConfig.h"
#include "vek/plind/XmlEditor.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

class QAction;
class QMenu;

namespace xmledtest {

// Root holds Item (at most 2), Note ("*") and Group ("n", no icon); Item holds one Note; Group
// holds Item, Group and, for the drop tests, Root.
extern const char* const SCHEMA_TYPES;
// Root with a named Item holding a Note, a Note, and a Group holding the Item "gi".
extern const char* const DOCUMENT;

// Writes "tree.xml" and the icons "icons/root.svg", "icons/item.svg", "icons/note.svg".
QString writeEditorConfig(const QTemporaryDir& dir);

// A node class of its own that counts its living instances.
class CountedNode : public vek::XNode {
public:
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
    static std::atomic<int> alive;
};

// Makes CountedNode for every tag.
class CountedCreator : public vek::XmlNodeCreator {
public:
    vek::XNode* create(const QString& type) const override;
};

struct EditorFixture {
    EditorFixture();
    ~EditorFixture();

    // Parses the document (with the editor's node factory) and gives it to the editor.
    vek::XNode* show(const QString& xml, const QString& fileName = QString());
    // Makes the node the only selected one, as a click does (the editor panel follows).
    void pick(vek::XNode* node);
    vek::XNode* at(const QString& query);
    QString text() const;  // the document as XML text
    // The action at a path such as "add/Item" or "move/up"; null when missing.
    static QAction* action(QMenu* menu, const QString& path);
    static QStringList entries(QMenu* menu);  // texts of the actions, separators left out

    QTemporaryDir dir;
    vek::XMLTreeConfig cfg;
    std::unique_ptr<vek::XmlEditor> editor;
    QString askedFile;  // what the file-name provider answers
    int asked = 0;
};

}  // namespace xmledtest
