/*
 * An editor for one XML document, with its tree on one side and a form for the selected node on
 * the other. ini() must run first, as it builds the widgets and connects them. The editor owns the
 * document through nTheRoot. An edit normally stores a copy of the whole document for undo,
 * changes the nodes and then shows the document anew, which also empties the form because its
 * editors point at nodes. Files are parsed on a pool thread through a shared LoadJob, and edits
 * are refused until that job has ended.
 */
#include "vek/plind/XmlEditor.h"

#include "vek/ExitHandling.h"
#include "vek/LogLevel.h"
#include "vek/XGenericTypes.h"
#include "vek/XNode_Parse_Control.h"
#include "vek/XThreadPool.h"
#include "vek/XmlNodeCreator.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/AbstractEditor.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XMLTreeComponent.h"
#include "vek/plind/XMLTreeConfig.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanelTypeEditors.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XVScrollPanel.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vek {

namespace {

const char* const SOURCE = "plind/src/components/XmlEditor";

// Escape while a file loads acts as the Cancel button.
class EscapeFilter : public QObject {
public:
    // The parent object owns the filter, so it lives as long as the editor.
    EscapeFilter(QObject* parentObject, std::function<bool()> action)
        : QObject(parentObject), onEscape(std::move(action)) {}
    // Escape is swallowed only if the action says it used it; otherwise the key goes its normal
    // way.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && onEscape())
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> onEscape;
};

// The built-in fileNameProvider. A dialog closed without a choice gives an empty string, which the
// callers take as no file.
QString defaultFileName(bool forSave, QWidget* parent, const QString& caption,
                        const QString& startPath, const QString& filter) {
    return forSave ? QFileDialog::getSaveFileName(parent, caption, startPath, filter)
                   : QFileDialog::getOpenFileName(parent, caption, startPath, filter);
}

// Selects one node of the shown document, its path opened (the editor panel follows).
void selectOnly(XMLTreeComponent* tree, XNode* node) {
    tree->expand(node, true);
    tree->select(node, true, true);
}

}  // namespace

// ---- Undo -------------------------------------------------------------------------------

Undo::~Undo() { clear(); }

// The items hold plain pointers that this class deletes. The source list is emptied explicitly, so
// that two objects cannot free the same document.
Undo::Undo(Undo&& other) noexcept : items(std::move(other.items)) { other.items.clear(); }

// Without the test for self-assignment, clear() would delete the very documents that are to be
// kept.
Undo& Undo::operator=(Undo&& other) noexcept {
    if (this != &other) {
        clear();
        items = std::move(other.items);
        other.items.clear();
    }
    return *this;
}

// Takes over item.root. Beyond LIMIT_STEPS the oldest document is freed, so the number of full
// copies in memory stays bounded.
void Undo::append(const UndoItem& item) {
    items.append(item);
    while (items.size() > LIMIT_STEPS) {
        delete items.front().root;
        items.removeFirst();
    }
}

// The caller becomes the owner of the returned root. The list must not be empty.
UndoItem Undo::takeLast() { return items.takeLast(); }

void Undo::clear() {
    while (!items.isEmpty()) delete items.takeLast().root;
}

// ---- loading ----------------------------------------------------------------------------

// One background parse, held by the task and the editor together. The parsed document waits
// in root until the editor takes it or the editor's destructor frees it.
struct XmlEditor::LoadJob {
    // Shared with the parser: it carries the percentage, the cancel flag and the progress
    // listeners.
    XNode_Parse_Control control;
    QString fileName;
    // Guards finished, abandoned and root, which the task and the editor both use.
    std::mutex mutex;
    // Signalled when the task has stored its result; the destructor waits on it.
    std::condition_variable ended;
    bool finished = false;
    // Set by the editor's destructor; a task that sees it leaves out its last report.
    bool abandoned = false;
    // The parser clears the control's flag when it starts: a cancel that came earlier is
    // set again at the next progress report.
    std::atomic<bool> cancelRequested{false};
    // Null until the parse ends, after a failed one, and again once somebody has taken the
    // document. Whoever takes it must set it to null under the mutex.
    XNode* root = nullptr;
};

// ---- construction -----------------------------------------------------------------------

XmlEditor::XmlEditor() : XPanel(true), fileNameProvider(defaultFileName) {}

// Blocks until a running parse has ended, so that its document can be freed here and no report
// comes back to the dying editor.
XmlEditor::~XmlEditor() {
    if (loadJob) {
        // The local pointer keeps the job, with its mutex and condition, alive during the wait.
        std::shared_ptr<LoadJob> job = std::move(loadJob);
        // Goes first, so that later progress reports no longer lead to this editor.
        job->control.listeners.removeListener(loadListenerId);
        job->cancelRequested.store(true);
        job->control.cancel.store(true);
        XNode* orphan = nullptr;
        {
            std::unique_lock<std::mutex> lock(job->mutex);
            job->abandoned = true;
            // The parser clears the flag when it starts: set it again until the task ends.
            while (!job->ended.wait_for(lock, std::chrono::milliseconds(10),
                                        [&]() { return job->finished; }))
                job->control.cancel.store(true);
            // Taken under the lock but deleted after it, so freeing a large document does not hold
            // the mutex.
            orphan = job->root;
            job->root = nullptr;
        }
        delete orphan;
    }
    // The tree lets go of the nodes before they are deleted.
    if (treeComponent != nullptr) treeComponent->showXMLNode(nullptr);
    delete nTheRoot;
    nTheRoot = nullptr;
}

// Builds the widgets and wires them up; call it once before showing a document. The pointer cfg is
// kept and read again on selection, menus and drops, so it must outlive the editor.
void XmlEditor::ini(XMLTreeConfig* cfg) {
    if (cfg == nullptr) nullPointerHandling(SOURCE, 50, QStringLiteral("cfg == NULL"));
    if (cfg->vekTypesXML == nullptr)
        nullPointerHandling(SOURCE, 51, QStringLiteral("cfg->genTypesXML == NULL"));
    debug = true;
    logDebugF("XmlEditor::ini");
    cfgTree = cfg;
    setMargins(0, 0, 0, 0);

    treeComponent = new XMLTreeComponent();
    scrollPane = new XScrollPane(treeComponent);
    treeComponent->setCfg(cfg, false);
    panEdit = new XPanelTypeEditors(true);
    scrollEdit = new XVScrollPanel(panEdit);
    add(scrollEdit, true);

    splitter = createSplitter(true, scrollPane, scrollEdit, true);
    // Both sides share the width until the user moves the divider.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    // Loading: a progress bar and Cancel below the splitter, shown while a file is read.
    panLoad = createPanelHorizontal(false);
    progressLoad = panLoad->createProgressBar(0, 100, 0, Qt::Horizontal);
    buttonCancelLoad = panLoad->createButton(QStringLiteral("Cancel"), QString());
    buttonCancelLoad->listenerClicked += [this]() { cancelLoading(); };
    panLoad->hide();
    // Reports the key as used only while a file loads, so Escape keeps its usual meaning at other
    // times.
    auto* escape = new EscapeFilter(this, [this]() {
        if (!isLoading()) return false;
        cancelLoading();
        return true;
    });
    escapeFilter = escape;
    // A key press goes to the widget with the focus first, so the filter sits on each of these and
    // not just on the editor.
    for (QObject* o : std::initializer_list<QObject*>{this, treeComponent, buttonCancelLoad,
                                                      progressLoad, panLoad})
        o->installEventFilter(escape);

    // Only the right button is handled here; selecting nodes arrives through the selection
    // listener below.
    treeComponent->listenerMousePress += [this](const XMouseEvent& event) {
        if (!event.isRightButton(true)) return;
        logTestF("XmlEditor::ini, right mouse button press ev:$", event.toString());
        onContextMenu(event);
    };
    treeComponent->listenerSelection +=
        [this](const XNodeSelectionEvent& event) { onSelectionTree(event); };
    // The tree passes the target first, dragDrop() wants the dragged node first, hence the swap.
    treeComponent->setDragDropCallback(
        [this](XNode* target, XNode* dragged) { dragDrop(dragged, target); });
}

// ---- document ---------------------------------------------------------------------------

void XmlEditor::showDocument(XNode* node) {
    // The editors may point at nodes of the document that goes.
    if (panEdit != nullptr) panEdit->removeAll(true);
    if (treeComponent != nullptr) treeComponent->showXMLNode(node);
}

// Takes ownership of node and frees the former document. The undo copies go first, as they belong
// to the former document, so listenerClean fires while that one is still shown.
void XmlEditor::setXmlNode(XNode* node, const QString& fileName) {
    if (debug.get()) logDebugF("XmlEditor::setXmlNode");
    onUndoReset();
    XNode* old = nTheRoot;
    nTheRoot = node;
    showDocument(node);
    // Deleted only after tree and form have let go of it. Setting the same root again must not
    // free it.
    if (old != node) delete old;
    strFileNameCurrent = fileName;
}

// Asks the tree rather than nTheRoot, so the result is null before ini().
XNode* XmlEditor::rootNode() {
    return treeComponent != nullptr ? treeComponent->rootNode() : nullptr;
}

const XNode* XmlEditor::rootNode() const {
    return treeComponent != nullptr ? treeComponent->rootNode() : nullptr;
}

XNode* XmlEditor::getSelectedNode() const {
    return treeComponent != nullptr ? treeComponent->getSelectedNode() : nullptr;
}

void XmlEditor::clearSelection() {
    if (treeComponent != nullptr) treeComponent->clearSelection();
}

XPanelTypeEditors* XmlEditor::panelTypeEditors() const {
    if (panEdit == nullptr) nullPointerHandling(SOURCE, 379, QStringLiteral("panEdit == NULL"));
    return panEdit;
}

// True means that the caller must return without changing anything: a finished load replaces the
// document, and an edit made meanwhile would be lost with it. The text names the refused action in
// the log.
bool XmlEditor::editsRefused(const char* what) const {
    if (!isLoading()) return false;
    logWarningF("XmlEditor::$, a file is loading: refused", what);
    return true;
}

void XmlEditor::showRootOnConsole(unsigned indent) const {
    if (const XNode* root = rootNode())
        root->showContents(indent, LOG_DEBUG, AbstractXRecord::kvAsString);
}

// ---- layout -----------------------------------------------------------------------------

void XmlEditor::setSplitterOrientation(bool vertical) {
    // The flag describes the dividing line, Qt the row of widgets: a vertical line means
    // Qt::Horizontal.
    if (splitter != nullptr) splitter->setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
}

// Without a splitter it answers true, which matches the layout that ini() creates.
bool XmlEditor::isSplitterOrientationVertical() const {
    return splitter == nullptr || splitter->orientation() != Qt::Vertical;
}

void XmlEditor::moveDeviderIni(int pos) {
    // Handle 1 is the one between the tree and the form.
    if (splitter != nullptr) splitter->moveDevider(pos, 1);
}

// The value -1 stands for no splitter, that is before ini().
int XmlEditor::deviderPos() const { return splitter != nullptr ? splitter->deviderPos() : -1; }

// ---- selection and confirmation ---------------------------------------------------------

void XmlEditor::onSelectionTree(const XSelectionEvent<XNode*>& event) {
    if (debug.get())
        logDebugF("XmlEditor::onSelectionTree,  ev '$'", xNodeSelectionAsString(event));
    // The form shows one node. With none or several selected it stays as it was.
    if (event.nodes.size() != 1) return;
    XNode* node = event.nodes.front();
    if (panEdit == nullptr) nullPointerHandling(SOURCE, 401, QStringLiteral("panEdit == NULL"));
    // Emptied before the type is checked, so a node of an unsupported type leaves an empty form
    // and not the fields of the node before.
    panEdit->removeAll(true);
    XGenericTypes* types = cfgTree->vekTypesXML;
    if (!types->hasChildType(node->getType())) {
        logWarningF("XmlEditor1::onContextMenu, type '$' not supported", node->getType());
        return;
    }
    const Scheme scheme = types->getScheme(node->getType());
    if (scheme.owner() == nullptr)
        nullPointerHandling(SOURCE, 419, QStringLiteral("nType == NULL"));
    // The order of these calls is the order on the panel: optional header, the fields of the type,
    // optional extension, then the OK button.
    if (editor_header) editor_header(scheme, node, panEdit);
    panEdit->fromXML(scheme.owner(), node);
    if (editor_extension) editor_extension(node, panEdit);
    panEdit->createSpacer();
    XButton* ok = panEdit->createButton(QStringLiteral("OK"), QString());
    ok->setMinimumHeight(50);
    XPanelTypeEditors* panel = panEdit;
    // The button keeps a plain node pointer. This relies on showDocument() emptying the form when
    // the document is replaced or changed.
    ok->listenerClicked += [this, node, panel]() { onConfirmation(node, panel); };
}

// Does the same as the form's OK button, for the node selected in the tree; without a selection
// nothing happens.
void XmlEditor::onOK() {
    if (debug.get()) logDebugF("XmlEditor::onOK");
    if (panEdit == nullptr) nullPointerHandling(SOURCE, 774, QStringLiteral("panEdit == NULL"));
    XNode* node = getSelectedNode();
    if (node != nullptr) onConfirmation(node, panEdit);
}

// Copies the fields of the form into the node's attributes. Each field stands alone: one that
// cannot be parsed is marked and skipped, and the others are still written.
void XmlEditor::onConfirmation(XNode* node, XPanelTypeEditors* panel) {
    if (debug.get()) logDebugF("XmlEditor::onConfirmation");
    if (node == nullptr || node->root() == nullptr)
        nullPointerHandling(SOURCE, 713, QStringLiteral("nRoot == NULL"));
    if (editsRefused("onConfirmation")) return;
    // Has to come before the first setString(), as the copy must hold the old values.
    onPrepareUndo();
    for (AbstractEditor* editor : panel->getEditors()) {
        // The editor's object name doubles as the attribute name in the node.
        const QString name = editor->objectName();
        if (!editor->parseField()) {
            logWarningF(4, "XmlEditor::onConfirmation, '$': PARSE PROBLEM", name);
            // The attribute keeps its old value; the field flashes red for a second and gets the
            // focus so the user can correct it.
            editor->flickerBackround(QColor(Qt::red), 1000);
            editor->setFocus();
            continue;
        }
        const QString text = editor->valueCurrentAsXMLString();
        if (debug.get()) logDebugF("XmlEditor::onConfirmation, parsed, '$': '$'", name, text);
        node->setString(name, text);
        // The hook runs after the value is stored and may return another text for the field; an
        // empty one leaves the field as typed.
        if (onEditNodeAttribute) {
            const QString shown = onEditNodeAttribute(name, node);
            if (!shown.isEmpty()) editor->setStringCurrent(shown);
        }
    }
    if (treeComponent != nullptr) treeComponent->update();
}

// ---- undo -------------------------------------------------------------------------------

void XmlEditor::onPrepareUndo() {
    if (debug.get()) logTestF("XmlEditor::onPrepareUndo");
    if (nTheRoot == nullptr) {
        logWarningF("XmlEditor1::onPrepareUndo, nTheRoot == nullptr");
        return;
    }
    // A step records the place of the selected node, so without a selection nothing is stored and
    // listenerDirty does not fire.
    XNode* selected = getSelectedNode();
    if (selected == nullptr) return;
    UndoItem item;
    // The copy keeps the document's node classes.
    item.root = nTheRoot->deepCopy(nodeCreator);
    // Stored as a position and not as a pointer, because the copy consists of other node objects.
    // onUndo() uses it to find the matching node there.
    selected->getNodePosition(item.position);
    // From here on the stack owns the copied document.
    undoStack.append(item);
    // Fires once per stored step, before the caller makes its change.
    listenerDirty.fire();
}

void XmlEditor::onUndo() {
    if (debug.get()) {
        logTestF("XmlEditor1::onUndo");
        logTestF("undoStack.size():$", undoStack.size());
    }
    if (editsRefused("onUndo")) return;
    if (undoStack.isEmpty()) {
        logTestF(4, "UNDO - nothing to do");
    } else {
        logTestF(4, "UNDO - undoStack stack size:$", undoStack.size());
        XNode* old = nTheRoot;
        // The stored copy becomes the document itself, so ownership moves from the stack to
        // nTheRoot.
        UndoItem item = undoStack.takeLast();
        nTheRoot = item.root;
        showDocument(nTheRoot);
        XNode* node = nTheRoot->nodeFromStackPos(item.position);
        // If the position leads to no node, the document is still restored, only without a
        // selection.
        if (node != nullptr) selectOnly(treeComponent, node);
        // Comes last, since tree and form point into the old document until showDocument() has
        // run.
        delete old;
    }
    // An empty stack counts as unchanged, also when there was nothing to undo.
    if (undoStack.isEmpty()) listenerClean.fire();
}

// Called when a document is set or has been saved: the steps before that point can no longer be
// undone.
void XmlEditor::onUndoReset() {
    if (debug.get()) logDebugF("XmlEditor::onUndoReset");
    undoStack.clear();
    listenerClean.fire();
}

// ---- context menu -----------------------------------------------------------------------

void XmlEditor::onContextMenu(const XMouseEvent& event) {
    if (editsRefused("onContextMenu")) return;
    std::unique_ptr<XMenu> menu = createContextMenu();
    // Runs until the menu closes, so the actions do their work while the menu still exists; it is
    // freed afterwards.
    if (menu) menu->exec(event.posGlobal());
}

namespace {

// Shared by all entries. The action is returned so that the caller can grey it out straight away.
XAction* entry(QMenu* menu, const QString& text, std::function<void()> action) {
    XAction* a = XMenu::createAction(menu, text, false, false, true, 0);
    a->setID(200);
    a->listener += std::move(action);
    return a;
}

XAction* entry(QMenu* menu, const QIcon& icon, const QString& text, std::function<void()> action) {
    XAction* a = XMenu::createAction(menu, icon, text, false, false, true, 0);
    a->setID(200);
    a->listener += std::move(action);
    return a;
}

}  // namespace

// Without a document the menu only offers to create the root. Otherwise it needs exactly one
// selected node of a known type. Null stands for no menu, and onContextMenu() then shows nothing.
std::unique_ptr<XMenu> XmlEditor::createContextMenu() {
    if (cfgTree == nullptr || cfgTree->vekTypesXML == nullptr)
        nullPointerHandling(SOURCE, 113, QStringLiteral("cfgTree->genTypesXML == NULL"));
    if (debug.get()) logDebugF("XmlEditor::onContextMenu");
    XGenericTypes* types = cfgTree->vekTypesXML;
    auto menu = std::make_unique<XMenu>();

    if (nTheRoot == nullptr) {
        const XNode* rootType = types->getTheRootNode();
        // Without a root type in the configuration there is nothing to create.
        if (rootType == nullptr) return nullptr;
        entry(menu.get(), QStringLiteral("create_growable <%1> Node").arg(rootType->getType()),
              [this]() { createRootNode(); });
        return menu;
    }
    if (treeComponent == nullptr)
        nullPointerHandling(SOURCE, 589, QStringLiteral("treeComponent == NULL"));
    const std::vector<XNode*> selection = treeComponent->getSelection();
    if (selection.empty()) return nullptr;
    if (selection.size() > 1) {
        if (debug.get()) logDebugF("XmlEditor::onContextMenu, multiSel");
        return nullptr;
    }
    XNode* nSel = selection.front();
    if (nSel == nullptr) nullPointerHandling(SOURCE, 154, QStringLiteral("nSel == NULL"));
    if (!types->hasChildType(nSel->getType())) {
        logWarningF("XmlEditor1::onContextMenu, type '$' not supported", nSel->getType());
        return nullptr;
    }
    const Scheme scheme = types->getScheme(nSel->getType());
    if (scheme.owner() == nullptr)
        nullPointerHandling(SOURCE, 166, QStringLiteral("nType == NULL"));

    XMenu* add = menu->createSubMenu(QStringLiteral("add"));
    for (const Child* child : scheme.children) {
        const QString type = child->getTheType();
        // A type that has reached its maximum is left out: with countMax() 1 and one such child
        // present, 1 >= 1 skips it.
        if (nSel->getCountTypedChildren(type) >= child->countMax()) continue;
        QIcon icon;
        // The first type node that matches decides, even if it names no icon. The icon's path is
        // relative to the configuration's directory.
        for (const XNode* typeNode : types->children()) {
            if (!typeNode->isType(type)) continue;
            const QString file = typeNode->getString(QStringLiteral("icon"), QString());
            if (!file.isEmpty()) icon = QIcon(cfgTree->dir + "/" + file);
            break;
        }
        // The type is captured by value, because the loop's string is gone when the entry is
        // clicked.
        entry(add, icon, type, [this, nSel, type]() { addChild(nSel, type); });
    }
    // Nothing may be added, so the submenu is greyed out together with its line in the parent
    // menu.
    if (add->actions().isEmpty()) {
        add->setEnabled(false);
        add->menuAction()->setEnabled(false);
    }
    XNode* nParent = nSel->parent();
    menu->addSeparator();
    // The root has no parent to be removed from, so it can be neither removed nor duplicated.
    entry(menu.get(), QStringLiteral("remove"), [this, nSel]() {
        removeNode(nSel);
    })->setEnabled(nParent != nullptr);
    menu->addSeparator();
    entry(menu.get(), QStringLiteral("duplicate"), [this, nSel]() {
        duplicateNode(nSel);
    })->setEnabled(nParent != nullptr);
    menu->addSeparator();
    XMenu* move = onContextMenuMoveUpDown(*menu, nSel, nParent);
    // An only child has nowhere to move, so the submenu is disabled.
    if (nParent == nullptr || nParent->size() < 2) {
        move->setEnabled(false);
        move->menuAction()->setEnabled(false);
    }
    return menu;
}

// Returns a submenu in each case, empty if there is no parent or the node is not found under it.
// With 3 siblings, index 0 allows only down and bottom, index 2 only top and up.
XMenu* XmlEditor::onContextMenuMoveUpDown(QMenu& menu, XNode* nSel, XNode* nParent) {
    XMenu* move = XMenu::createSubMenu(&menu, QStringLiteral("move"));
    if (nParent == nullptr) return move;
    if (nSel == nullptr) nullPointerHandling(SOURCE, 341, QStringLiteral("nSel == NULL"));
    const int index = nParent->indexOf(nSel);
    if (index < 0) {
        logWarningF("XmlEditor::onContextMenuMoveUpDown, index < 0");
        return move;
    }
    const bool notFirst = index != 0;
    const bool notLast = index < int(nParent->size()) - 1;
    entry(move, QStringLiteral("top"), [this, nSel]() {
        onMoveNode(nSel, TOP);
    })->setEnabled(notFirst);
    entry(move, QStringLiteral("up"), [this, nSel]() {
        onMoveNode(nSel, UP);
    })->setEnabled(notFirst);
    entry(move, QStringLiteral("down"), [this, nSel]() {
        onMoveNode(nSel, DOWN);
    })->setEnabled(notLast);
    entry(move, QStringLiteral("bottom"), [this, nSel]() {
        onMoveNode(nSel, BOTTOM);
    })->setEnabled(notLast);
    return move;
}

void XmlEditor::createRootNode() {
    const XNode* rootType = cfgTree->vekTypesXML->getTheRootNode();
    // An existing document must not be overwritten, as its pointer would be lost. No undo step is
    // made, since there is nothing yet to copy.
    if (rootType == nullptr || nTheRoot != nullptr) return;
    nTheRoot = XNode::createRoot(rootType->getType(), QString(), nodeCreator);
    showDocument(nTheRoot);
}

// Stores the undo step, creates the child and redraws. The parent is opened before the new child
// is selected, and the selection then brings up its form.
void XmlEditor::addChild(XNode* node, const QString& type) {
    if (editsRefused("add")) return;
    onPrepareUndo();
    XNode* child = node->createNode(type, QString(), nodeCreator);
    showDocument(nTheRoot);
    treeComponent->expand(node, true);
    // If no child was created, the parent is merely opened.
    if (child != nullptr) treeComponent->select(child, true, true);
}

void XmlEditor::removeNode(XNode* node) {
    if (editsRefused("remove")) return;
    onPrepareUndo();
    // Read before the removal, because node must not be used after it; the selection moves on to
    // the parent.
    XNode* nParent = node->parent();
    if (nParent == nullptr) nullPointerHandling(SOURCE, 231, QStringLiteral("nParent == NULL"));
    // The removed subtree lives on in the undo copy only.
    nParent->removeNode(node, true);
    showDocument(nTheRoot);
    selectOnly(treeComponent, nParent);
}

void XmlEditor::duplicateNode(XNode* nSel) {
    if (nSel == nullptr) nullPointerHandling(SOURCE, 279, QStringLiteral("nSel == NULL"));
    if (editsRefused("duplicateNode")) return;
    onPrepareUndo();
    XNode* nParent = nSel->parent();
    if (nParent == nullptr) nullPointerHandling(SOURCE, 286, QStringLiteral("nParent == NULL"));
    // Belongs to this method until addNode() accepts it, hence the delete on the refusal path.
    XNode* copy = nSel->deepCopy(nodeCreator);
    // The copy needs a name of its own among its siblings; keeping the old one would give two
    // nodes with the same type and name.
    const QString name = nParent->createUniqueName(nSel->getName());
    logDebugF("XmlEditor::onContextMenu, duplicate '$' => '$'", nSel->getName(), name);
    copy->setName(name);
    if (!nParent->addNode(copy)) {
        logErrorF("XmlEditor::duplicateNode, '$' refused the copy", nParent->getType());
        delete copy;
        return;
    }
    showDocument(nTheRoot);
    treeComponent->expand(nParent, true);
    selectOnly(treeComponent, copy);
    update();
}

void XmlEditor::onMoveNode(XNode* node, STACKING direction) {
    if (editsRefused("onMoveNode")) return;
    onPrepareUndo();
    // The tree carries out the move. Unlike the other edits this does not go through
    // showDocument(), so the form is not emptied here.
    treeComponent->moveNode(node, direction);
}

// ---- drag and drop ----------------------------------------------------------------------

bool XmlEditor::dropRefused(XNode* nDrag, XNode* nTarget) const {
    // Moving a node below itself would cut the subtree off the document; the root has no
    // place to go.
    if (nDrag == nTarget || nDrag->parent() == nullptr || nDrag->containsNodeRecursive(nTarget)) {
        logWarningF("XmlEditor::dragDrop, '$' cannot go into its own subtree", nDrag->getType());
        return true;
    }
    // Siblings of one type must differ in name: a target that already holds a node of the same
    // type and name refuses the drop. Nodes without a name may repeat.
    const QString name = nDrag->getName();
    if (!name.isEmpty()) {
        for (const XNode* child : nTarget->children()) {
            // Leaving out the dragged node itself lets it be dropped on its present parent.
            if (child != nDrag && child->isType(nDrag->getType()) && child->getName() == name) {
                logWarningF("XmlEditor::dragDrop, '$' already holds $ '$'", nTarget->getType(),
                            nDrag->getType(), name);
                return true;
            }
        }
    }
    return false;
}

// All refusals come before onPrepareUndo(), so a rejected drop leaves no undo step behind.
void XmlEditor::dragDrop(XNode* nDrag, XNode* nTarget) {
    if (nDrag == nullptr) nullPointerHandling(SOURCE, 822, QStringLiteral("nDrag == NULL"));
    if (nTarget == nullptr) nullPointerHandling(SOURCE, 823, QStringLiteral("nTarget == NULL"));
    logTestF("XmlEditor::dragDrop '$' -> '$'", nDrag->getType(), nTarget->getType());
    // The configuration decides whether the dragged type may stand below the target's type.
    if (!cfgTree->checkTypeRelation(nTarget->getType(), nDrag->getType())) return;
    if (editsRefused("dragDrop") || dropRefused(nDrag, nTarget)) return;
    onPrepareUndo();
    XNode* nRoot = nDrag->root();
    if (nRoot == nullptr) nullPointerHandling(SOURCE, 836, QStringLiteral("nRoot == NULL"));
    XNode* nParentDrag = nDrag->parent();
    if (nParentDrag == nullptr)
        nullPointerHandling(SOURCE, 839, QStringLiteral("nParentDrag == NULL"));
    // With false the node is only detached and not deleted, as it is added to the target next.
    nParentDrag->removeNode(nDrag, false);
    nTarget->addNode(nDrag);
    showDocument(nTheRoot);
    treeComponent->expand(nTarget, true);
    selectOnly(treeComponent, nDrag);
    update();
}

// ---- files ------------------------------------------------------------------------------

QString XmlEditor::askFileName(bool forSave, const QString& caption) {
    // Without a provider the result is the same as for a cancelled dialog: no file.
    if (!fileNameProvider) return QString();
    return fileNameProvider(forSave, this, caption, QStringLiteral("/tmp/a.xml"),
                            QStringLiteral("XML (*.xml)"));
}

// Starts a background parse and returns at once. The present document stays on show until
// onLoadProgress() receives the result, and a cancelled or failed load leaves it untouched.
void XmlEditor::load() {
    if (editsRefused("load")) return;
    const QString name = askFileName(false, QStringLiteral("Load File"));
    if (name.isEmpty()) return;
    if (debug.get()) logDebugF("XmlEditor::load");
    // Only a regular file is read: a FIFO or a device would block the reader.
    if (!QFileInfo(name).isFile()) {
        logErrorF("XmlEditor::load, problems parsing '$'", name);
        return;
    }
    // The job of the load before is let go here, when its listener is no longer running.
    finishedJob.reset();
    auto job = std::make_shared<LoadJob>();
    job->fileName = name;
    // Set before the task starts, because the listener accepts reports only from the job stored
    // here.
    loadJob = job;
    QPointer<XmlEditor> guard(this);
    // The listener lives inside the job, so a strong pointer there would make the job hold itself
    // and never be freed.
    std::weak_ptr<LoadJob> weak = job;
    loadListenerId = job->control.listeners += [guard, weak](XNode_Parse_Control&) {
        std::shared_ptr<LoadJob> current = weak.lock();
        if (guard.isNull() || !current) return;
        // A late report from an earlier job is ignored.
        if (current == guard->loadJob) guard->onLoadProgress(current);
    };
    progressLoad->setValue(0);
    panLoad->show();
    // With the focus here the keyboard can cancel at once; Escape works as well, through the
    // filter.
    buttonCancelLoad->setFocus();
    // Copied out so that the task uses no member of the editor, only the job and this pointer.
    const XmlNodeCreator* creator = nodeCreator;
    XThreadPool::start_function_global([job, creator]() {
        // A file the user chose is data: INCLUDE stays an element, "$(NAME)" as written.
        XNode* root = XNode::parseFile(job->fileName, creator, &job->control, XmlParseMode::Data);
        bool abandoned = false;
        {
            // The document waits here for the editor, or for its destructor to free it.
            std::lock_guard<std::mutex> lock(job->mutex);
            // finished and root change under one lock, so nobody can see a finished job whose
            // document is not there yet.
            job->finished = true;
            job->root = root;
            abandoned = job->abandoned;
        }
        // Wakes a destructor that may be waiting. The task's own shared pointer keeps the job
        // valid for the lines that follow.
        job->ended.notify_all();
        // One more report, so the editor sees the end also of a cancelled parse.
        if (!abandoned) job->control.notifyListeners();
    });
}

// Only asks for the end: the job stays in place until the task's last report, and edits are
// refused until then. Does nothing if no file is loading.
void XmlEditor::cancelLoading() {
    if (!loadJob) return;
    loadJob->cancelRequested.store(true);
    loadJob->control.cancel.store(true);
}

// Serves both kinds of report. While the parse runs it moves the progress bar; once the job is
// finished it takes over the document, closes the loading panel and shows the result.
void XmlEditor::onLoadProgress(const std::shared_ptr<LoadJob>& job) {
    // Repeats an early cancel that the parser wiped out when it started.
    if (job->cancelRequested.load()) job->control.cancel.store(true);
    XNode* root = nullptr;
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        if (!job->finished) {
            progressLoad->setValue(job->control.percent.load());
            return;
        }
        // Moves ownership out of the job, so a later look at it finds nothing to free.
        root = job->root;
        job->root = nullptr;
    }
    // Runs inside the job's own listener list: the job is kept until the next load.
    finishedJob = std::move(loadJob);
    endLoad();
    // Cancel wins even if the parse came through: a complete document is thrown away as well.
    if (job->cancelRequested.load()) {
        logInfoF("XmlEditor::load, cancelled '$'", job->fileName);
        delete root;
        return;
    }
    // A null root stands for a file that could not be parsed; the present document stays.
    if (root == nullptr) {
        logErrorF("XmlEditor::load, problems parsing '$'", job->fileName);
        return;
    }
    progressLoad->setValue(100);
    // Hands the document over to the editor, which frees the old one and remembers the file name
    // for save().
    setXmlNode(root, job->fileName);
}

// Gives the focus back to the tree, as the Cancel button that held it is now hidden.
void XmlEditor::endLoad() {
    panLoad->hide();
    if (treeComponent != nullptr) treeComponent->setFocus();
}

// Writes to the file last loaded or saved. Without a current name it does nothing and opens no
// dialog.
void XmlEditor::save() {
    if (debug.get()) logDebugF("XmlEditor::save");
    if (strFileNameCurrent.isEmpty()) return;
    if (editsRefused("save")) return;
    const XNode* root = rootNode();
    if (root == nullptr) {
        logTestF("XmlEditor1::save, nRoot == nullptr");
        return;
    }
    logTestF("XmlEditor1::save, strFileNameCurrent: '$'", strFileNameCurrent);
    // After a failed write the undo steps are kept and listenerClean does not fire, so the
    // document still counts as changed.
    if (!root->saveNodeToXml(strFileNameCurrent, QString())) {
        logErrorF("XmlEditor::save, cannot write '$'", strFileNameCurrent);
        return;
    }
    onUndoReset();
}

// Asks for a name on each call, also if the document has one already.
void XmlEditor::saveAs() {
    if (debug.get()) logDebugF("XmlEditor::saveAs");
    if (editsRefused("saveAs")) return;
    const XNode* root = rootNode();
    if (root == nullptr) {
        logTestF("XmlEditor1::saveAs, nRoot == nullptr");
        return;
    }
    const QString name = askFileName(true, QStringLiteral("Save File"));
    if (name.isEmpty()) return;
    logTestF("XmlEditor1::saveAs, fileName: '$'", name);
    if (!root->saveNodeToXml(name, QString())) {
        logErrorF("XmlEditor::saveAs, cannot write '$'", name);
        return;
    }
    // Changed only after a successful write, so a failed attempt leaves save() pointing at the
    // former file.
    strFileNameCurrent = name;
    onUndoReset();
}

}  // namespace vek
