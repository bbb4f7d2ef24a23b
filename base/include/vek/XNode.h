#pragma once
// The element of every XML document: an attribute record with a type (the tag), a text, owned
// children and a parent; the root also names the file the tree came from. Reading XML is in
// XNode_parse, writing in XNode_write, queries and identifiers in XNode_query, file-relative
// paths in XNode_resource.
#include "vek/BaseExport.h"
#include "vek/XAtomic.h"
#include "vek/XRecord.h"

#include <QStack>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QByteArray;
class QDir;
class QFileInfo;

namespace vek {

class MD5;
class XGenericTypes;
class XMem;
class XmlNodeCreator;
class XNode_Parse_Control;
class XStringStream;

// Direction of XNode::moveWithinStack.
enum STACKING : int { UP = 0, DOWN = 1, TOP = 2, BOTTOM = 3 };

// How a document is read. Configuration (the program's own files) follows INCLUDE elements
// and expands $(NAME) in attribute values; Data (files found by a search: previews, editors)
// reads INCLUDE as an ordinary element and keeps every value as written.
enum class XmlParseMode : int { Configuration = 0, Data = 1 };

class VEK_BASE_EXPORT XNode : public XRecord {
public:
    using Children = std::vector<XNode*>;
    using TreeCallback = std::function<bool(XNode* node, unsigned int depth)>;

    // TEST lines for construction and destruction, DEBUG line for file writes.
    static XAtomic<bool> atomicFlagDebug;
    // The writer writes an empty element without attributes as "<T></T>" instead of "<T/>".
    static XAtomic<bool> atomicWriteFullEmptyTags;
    // INCLUDE elements nested deeper than this are refused.
    static constexpr int MAX_INCLUDE_DEPTH = 16;

    XNode();
    // Deletes every child; does not take itself out of its parent's list.
    ~XNode() override;
    XNode(const XNode&) = delete;
    XNode& operator=(const XNode&) = delete;

    // ---- record operations -----------------------------------------------------------------
    void showContents(unsigned int indent, unsigned int level,
                      const KeyValueFormatter& formatter) const override;
    QString realTypeAsString() const override;  // "XNode"
    // Empties the child list without deleting the children; attributes stay.
    void clear() override;

    // ---- own virtual operations ------------------------------------------------------------
    virtual void show_pure_console(unsigned int indent) const;
    // "Message, lang='en', {yes}"
    virtual QString toStringForQTreeView() const;
    // True (and a WARN line) when two children of one type share a name, at any depth.
    virtual bool checkDuplicateNames() const;
    virtual bool initializeContents();
    // A child of the type (through the factory, else a plain node), named when the name is
    // not empty, appended; null for an empty type or a taken type and name.
    virtual XNode* createNode(const QString& type, const QString& name,
                              const XmlNodeCreator* creator = nullptr);
    // The first child of the type (and name, when given), else createNode.
    virtual XNode* getCreateNode(const QString& type, const QString& name,
                                 const XmlNodeCreator* creator = nullptr);
    // Parses a file and, when its root has this node's type, takes over its file name, text,
    // attributes and children.
    virtual bool parseCustomType(const QString& path, const XmlNodeCreator* creator,
                                 XmlParseMode mode = XmlParseMode::Configuration);
    // The schema node of this node's document, or null with WARN lines.
    virtual XGenericTypes* getXGenericTypes();

    // ---- creation and copies ---------------------------------------------------------------
    static XNode* createRoot(const QString& type, const QString& name,
                             const XmlNodeCreator* creator = nullptr);
    // A new tree equal to this subtree, made by the factory; the file name is kept.
    XNode* deepCopy(const XmlNodeCreator* creator = nullptr) const;

    // ---- children --------------------------------------------------------------------------
    // Refuses a named node whose type and name a child has already, and, when asked, a node
    // that is already a child. The node is not taken out of a previous parent.
    bool addNode(XNode* node, bool checkAlreadyInside = true);
    void addNodes(const Children& nodes);
    // Before the child at the index (0 to count - 1); appending goes through addNode.
    bool insertNodeAt(XNode* node, int index);
    // Replaces the entry; the old child is neither deleted nor detached.
    bool setNodeAt(XNode* node, int index);
    bool removeAt(int index, bool flagDelete);
    bool removeNode(XNode* node, bool flagDelete);
    void removeNodes(const Children& nodes, bool flagDelete);
    void deleteChildren();
    bool swap(XNode* a, XNode* b);
    // UP and DOWN return the neighbour exchanged with the child; otherwise null.
    XNode* moveWithinStack(XNode* child, STACKING direction);
    // Appends every child of the source to the destination; a child the destination refuses
    // stays in the source.
    static void moveChildren(XNode* destination, XNode* source);
    static void moveAttributes(XNode* destination, XNode* source);

    XNode* nodeAt(unsigned int index) const;
    unsigned int countChildren() const { return unsigned(children_.size()); }
    unsigned int size() const { return unsigned(children_.size()); }
    bool hasChildren() const { return !children_.empty(); }
    Children& children() { return children_; }
    const Children& children() const { return children_; }
    bool checkRangeWithinChildren(int value) const;
    int indexOf(const XNode* node) const;
    int indexOfParent() const;  // -1 for a root
    int childNumber() const;    // 0 for a root
    static int _indexOf(const Children& nodes, const XNode* node);
    static bool _contains(const Children& nodes, const XNode* node);
    bool containsNode(const XNode* node) const;
    bool containsNodeRecursive(const XNode* node) const;
    bool containsNode_Name(const QString& name) const;
    bool hasChildWithName(const QString& name) const { return containsNode_Name(name); }
    bool containsNode_Type_Name(const QString& type, const QString& name) const;
    Children getTypedChildren(const QString& type) const;
    Children children_by_Type(const QString& type) const { return getTypedChildren(type); }
    unsigned int getCountTypedChildren(const QString& type) const;
    bool getChildrenAttribute(const QString& key, QStringList& values) const;
    XNode* nodeAfter(const XNode* child, bool sameType) const;
    XNode* nodeBefore(const XNode* child, bool sameType) const;
    unsigned int sizeRecursive(bool includeSelf) const;
    unsigned int getDepth() const;
    XNode* parent() const { return parent_; }
    bool isRoot() const { return parent_ == nullptr; }
    XNode* root();
    const XNode* root() const;
    QStack<XNode*> getStackToRoot();
    void getNodePosition(QStack<int>& stack) const;
    XNode* nodeFromStackPos(QStack<int>& stack);
    // Pre-order over the descendants; false from the callback skips that node's subtree and
    // its later siblings.
    void iterateTree(const TreeCallback& callback);

    // ---- type, text, pointer, digest -------------------------------------------------------
    const QString& getType() const { return type_; }
    void setType(const QString& type) { type_ = type; }
    bool isType(const QString& type) const { return type_ == type; }
    bool isSameType(const XNode* node) const { return node != nullptr && node->type_ == type_; }
    const QString& getText() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    bool hasText() const { return !text_.isEmpty(); }
    // Compares with a text; a text of several lines ignores CR and the indentation of the
    // node text's lines.
    bool isText(const QString& text) const;
    bool getSetBool(const QString& key, bool defaultValue);
    // A user pointer kept in "_pointer"; never written to or read from a file.
    void* pointer() const;
    void set_pointer(void* p);
    void remove_all_pointer();
    MD5 getMD5(bool recursive) const;

    // ---- queries and identifiers (XNode_query) ---------------------------------------------
    XNode* query(const QString& path);
    const XNode* query(const QString& path) const;
    QString getQuery() const;
    bool isTypeName(const QString& step) const;
    QString getStringBottomUp(const QString& key, const QString& defaultValue) const;
    QString createUniqueName(const QString& baseName) const;
    qint64 ID() const;
    bool hasID() const;
    bool isID(qint64 id) const;
    bool setID(qint64 id);
    XNode* nodeFromID(qint64 id) const;
    Children nodesFromIDs() const;
    unsigned int nodesFromIDs(Children& nodes) const;

    // ---- file-relative paths (XNode_resource) ----------------------------------------------
    void setFile(const QString& path);  // on the root of this node's tree
    const QString& getFile() const { return file_; }
    bool isResourceFile() const;
    QDir getDir() const;
    QString absolutePath(const QString& path) const;
    QString buildResourcePath(const QString& path) const;
    QString pathResource(const QString& key, const QString& defaultValue) const;
    void setPathResource(const QString& key, const QString& path, bool force);

    // ---- reading (XNode_parse); the caller owns the root returned --------------------------
    static XNode* parseFile(const QString& path, const XmlNodeCreator* creator = nullptr,
                            XNode_Parse_Control* control = nullptr,
                            XmlParseMode mode = XmlParseMode::Configuration);
    static XNode* parseFile(const QFileInfo& info, const XmlNodeCreator* creator = nullptr,
                            XNode_Parse_Control* control = nullptr,
                            XmlParseMode mode = XmlParseMode::Configuration);
    static XNode* parseString(const QString& xml, const XmlNodeCreator* creator = nullptr,
                              XmlParseMode mode = XmlParseMode::Configuration);
    static XNode* parseQByteArray(const QByteArray& utf8, const XmlNodeCreator* creator = nullptr,
                                  XmlParseMode mode = XmlParseMode::Configuration);
    static XNode* parseXMem(const XMem& block, const XmlNodeCreator* creator = nullptr,
                            XmlParseMode mode = XmlParseMode::Configuration);

    // ---- writing (XNode_write) -------------------------------------------------------------
    static void appendToStream(XStringStream& stream, const XNode* node, int indentation);
    QString allAsString(unsigned int indentation) const;
    static QString saveNodeToString(const XNode* node);
    // Latin-1; other characters become "?".
    static void saveNodeToQByteArray(const XNode* node, QByteArray& bytes);
    static void saveNodeToXMem(const XNode* node, XMem& block, unsigned int size);
    // Replaces the file through a temporary file; false (old file whole) when it fails.
    bool saveNodeToXml(const QString& path, const QString& comment) const;

private:
    Children children_;
    QString type_;
    XNode* parent_ = nullptr;
    QString text_;
    QString file_;
};

// For code that cannot go on without a node: a null node ends the process with code 1.
VEK_BASE_EXPORT void CHECK_NODE(const QString& text, const XNode* node, const QString& where);

}  // namespace vek
