#pragma once
// An editor for one XML document under the rules of a type schema: the document as a tree on
// the left, the selected node's typed editors on the right, a context menu that adds, removes,
// duplicates and moves nodes as the schema allows, drag and drop, whole-document undo, and
// loading and saving of XML files.
//
// Ownership: the editor owns the document it shows. setXmlNode and load take over the root
// they are given or read; a replaced document is deleted (undo, load, setXmlNode and the
// destructor), and the undo list owns the copies it holds.
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"
#include "vek/XNode.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XSelectionEvent.h"

#include <QStack>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QMenu;

namespace vek {

class Scheme;
class XButton;
class XMLTreeComponent;
struct XMLTreeConfig;
class XMenu;
class XMouseEvent;
class XPanelTypeEditors;
class XProgressBar;
class XScrollPane;
class XSplitter;
class XVScrollPanel;
class XmlNodeCreator;

// One undo step: a copy of the whole document before a change and the child indexes of the
// node then selected, from that node up to the root. Copying an item copies the pointer only.
struct VEK_PLIND_EXPORT UndoItem {
    XNode* root = nullptr;
    QStack<int> position;
};

// The undo list, newest step last. It owns the trees of its items: a tree leaves it as the
// restored document of an undo (takeLast) or is deleted (clear, dropFirst, destructor).
class VEK_PLIND_EXPORT Undo {
public:
    // Every step copies the whole document: the list keeps at most this many.
    static constexpr int LIMIT_STEPS = 100;

    Undo() = default;
    ~Undo();
    // One owner per tree: moved, never copied.
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;
    Undo(Undo&& other) noexcept;
    Undo& operator=(Undo&& other) noexcept;

    // Appends the step; beyond LIMIT_STEPS the oldest is dropped and its tree deleted.
    void append(const UndoItem& item);
    // The newest step, whose tree then belongs to the caller.
    UndoItem takeLast();
    // Deletes the trees, newest first.
    void clear();
    int size() const { return items.size(); }
    bool isEmpty() const { return items.isEmpty(); }
    const UndoItem& at(int index) const { return items.at(index); }

private:
    QVector<UndoItem> items;
};

class VEK_PLIND_EXPORT XmlEditor : public XPanel {
public:
    using EditorHeader = std::function<void(const Scheme&, const XNode*, XPanelTypeEditors*)>;
    using EditorExtension = std::function<void(const XNode*, XPanelTypeEditors*)>;
    using EditNodeAttribute = std::function<QString(const QString&, XNode*)>;
    // Asked for a file name to open (forSave false) or to save to; empty when cancelled.
    using FileNameProvider =
        std::function<QString(bool forSave, QWidget* parent, const QString& caption,
                              const QString& startPath, const QString& filter)>;

    XmlEditor();
    ~XmlEditor() override;

    // Builds the views; cfg (not owned) must carry a schema. Call once, before anything else.
    void ini(XMLTreeConfig* cfg);

    // Takes over the root (null: no document), resets the undo list and shows it.
    void setXmlNode(XNode* node, const QString& fileName);
    XNode* rootNode();
    const XNode* rootNode() const;
    XNode* getSelectedNode() const;
    void clearSelection();
    XPanelTypeEditors* panelTypeEditors() const;
    XMLTreeComponent* treeView() const { return treeComponent; }
    QString fileNameCurrent() const { return strFileNameCurrent; }

    // Reads a file the user chose on the pool, with a progress bar and Cancel (Escape) below
    // the tree; edits are refused until it has ended. A file that does not parse leaves the
    // document, the file name and the undo list as they were.
    void load();
    bool isLoading() const { return loadJob != nullptr; }
    void cancelLoading();
    // Writes the document to the current file; nothing without one.
    void save();
    // Writes the document to a file the user chose, which becomes the current file.
    void saveAs();
    // The file dialogs are asked through this; tests put their own in.
    void setFileNameProvider(FileNameProvider provider) { fileNameProvider = std::move(provider); }

    void onOK();
    void onConfirmation(XNode* node, XPanelTypeEditors* panel);
    void onSelectionTree(const XSelectionEvent<XNode*>& event);
    void onPrepareUndo();
    void onUndo();
    void onUndoReset();
    int countUndoItems() const { return undoStack.size(); }
    bool isDirty() const { return !undoStack.isEmpty(); }
    const Undo& undoList() const { return undoStack; }

    void dragDrop(XNode* nDrag, XNode* nTarget);
    void duplicateNode(XNode* nSel);

    void setNodeCreator(XmlNodeCreator* creator) { nodeCreator = creator; }
    XmlNodeCreator* getNodeCreator() const { return nodeCreator; }
    void setOnEditNodeAttribute(EditNodeAttribute f) { onEditNodeAttribute = std::move(f); }
    EditNodeAttribute getOnEditNodeAttribute() const { return onEditNodeAttribute; }
    void setEditor_header(EditorHeader f) { editor_header = std::move(f); }
    EditorHeader getEditor_header() const { return editor_header; }
    void setEditor_extension(EditorExtension f) { editor_extension = std::move(f); }
    EditorExtension getEditor_extension() const { return editor_extension; }

    // true: tree left, editor right; false: tree above the editor.
    void setSplitterOrientation(bool vertical);
    bool isSplitterOrientationVertical() const;
    void moveDeviderIni(int pos);
    int deviderPos() const;

    virtual void setDebug(bool on) { debug = on; }
    bool isDebug() const { return debug.get(); }
    void showRootOnConsole(unsigned indent) const;
    QString toString() const override { return QStringLiteral("XmlEditor"); }

    // The context menu for the tree's current selection, owned by the caller; null when
    // there is none. onContextMenu runs it modally.
    std::unique_ptr<XMenu> createContextMenu();

    XEventListener<std::function<void()>> listenerDirty;
    XEventListener<std::function<void()>> listenerClean;

protected:
    void onContextMenu(const XMouseEvent& event);
    XMenu* onContextMenuMoveUpDown(QMenu& menu, XNode* nSel, XNode* nParent);
    void onMoveNode(XNode* node, STACKING direction);

private:
    struct LoadJob;

    // Shows the document in the tree; the editors of the old selection go.
    void showDocument(XNode* node);
    // While a file loads, edits are refused (logged).
    bool editsRefused(const char* what) const;
    void addChild(XNode* node, const QString& type);
    void removeNode(XNode* node);
    void createRootNode();
    bool dropRefused(XNode* nDrag, XNode* nTarget) const;
    void onLoadProgress(const std::shared_ptr<LoadJob>& job);
    void endLoad();
    QString askFileName(bool forSave, const QString& caption);

    XMLTreeConfig* cfgTree = nullptr;
    XNode* nTheRoot = nullptr;
    QString strFileNameCurrent;
    Undo undoStack;
    EditorHeader editor_header;
    EditorExtension editor_extension;
    EditNodeAttribute onEditNodeAttribute;
    XmlNodeCreator* nodeCreator = nullptr;
    XAtomic<bool> debug{false};
    XMLTreeComponent* treeComponent = nullptr;
    XScrollPane* scrollPane = nullptr;
    XVScrollPanel* scrollEdit = nullptr;
    XPanelTypeEditors* panEdit = nullptr;
    XSplitter* splitter = nullptr;
    XPanel* panLoad = nullptr;
    XProgressBar* progressLoad = nullptr;
    XButton* buttonCancelLoad = nullptr;
    QObject* escapeFilter = nullptr;
    FileNameProvider fileNameProvider;
    std::shared_ptr<LoadJob> loadJob;
    std::shared_ptr<LoadJob> finishedJob;
    unsigned int loadListenerId = 0;
};

}  // namespace vek
