/*
 * Reads and checks a schema that is itself an XML tree: below <XGenericTypes> stands one node per
 * element type, holding <Attr> and <Child> entries. XGenericTypeCreator gives these tags their own
 * C++ classes while the tree is built. Scheme::fromNode later sorts the entries of one type node
 * by those classes, so a tree built by a creator without them yields empty schemes. The check
 * methods run over the type nodes and stop at the first failure. A Scheme holds pointers into the
 * tree and copies no node, so the tree must outlive it.
 */
#include "vek/XGenericTypes.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include <QSet>

namespace vek {

namespace {

const QString TAG_SCHEMA = QStringLiteral("XGenericTypes");
const QString TAG_ATTR = QStringLiteral("Attr");
const QString TAG_CHILD = QStringLiteral("Child");

// "*" and "n" mean no limit, and " 3 " gives 3. A missing value or one that is no number, such as
// "3x", gives 0, so a missing count cannot be told from a written 0.
unsigned int readCount(const XNode& node, const QString& key) {
    const QString value = node.getString(key, QString()).trimmed();
    if (value == QLatin1String("*") || value == QLatin1String("n")) return Child::UNLIMITED;
    bool ok = false;
    const unsigned int count = value.toUInt(&ok);
    return ok ? count : 0;
}

void warnWrongClass(const char* line) {
    logWarningF(line);
    logWarningF("Did you forget to add a proper 'XmlNodeCreator' instance ?");
}

}  // namespace

// ---- schema lookup on every node -----------------------------------------------------------

XGenericTypes* XNode::getXGenericTypes() {
    // The search starts at the root, so it gives the same schema for any node of the tree.
    XNode* top = root();
    if (top->isType(TAG_SCHEMA)) {
        // The tag is only text: a creator that does not know it may have made a plain XNode of
        // that name, which must not be used as a schema.
        if (auto* schema = dynamic_cast<XGenericTypes*>(top)) return schema;
        warnWrongClass(
            "XNode::getXGenericTypes, we found <XGenericTypes> but its not the right "
            "class: the node is not an XGenericTypes object");
        return nullptr;
    }
    XNode* found = top->query(TAG_SCHEMA);
    if (found == nullptr) {
        logWarningF(
            "XNode::getXGenericTypes, we do not have <XGenericTypes> tag under root node !");
        return nullptr;
    }
    if (auto* schema = dynamic_cast<XGenericTypes*>(found)) return schema;
    warnWrongClass(
        "XNode::getXGenericTypes, *we found /<XGenericTypes> but its not the right "
        "class: the node is not an XGenericTypes object");
    return nullptr;
}

// ---- XGenericTypes -------------------------------------------------------------------------

XGenericTypes::~XGenericTypes() = default;

// One name per type node in document order; a type described twice appears twice.
QStringList XGenericTypes::getAllTypes() const {
    QStringList types;
    for (const XNode* child : children()) types.append(child->getType());
    return types;
}

bool XGenericTypes::hasChildType(const QString& type) const {
    for (const XNode* child : children()) {
        if (child->isType(type)) return true;
    }
    return false;
}

// An unknown type gives a Scheme without entries, for which isValid is false.
Scheme XGenericTypes::getScheme(const QString& type) {
    Scheme scheme;
    if (XNode* node = query(type)) scheme.fromNode(node);
    return scheme;
}

XNode* XGenericTypes::getTheRootNode() const {
    return hasChildren() ? children().front() : nullptr;
}

// Tells whether the parent type lists the child type directly. If <Room> holds <Child
// type="Lamp"/>, Room and Lamp give true; what Lamp may hold in turn is not followed.
bool XGenericTypes::checkTypeRelation(const QString& parentType, const QString& childType) const {
    const XNode* parent = query(parentType);
    if (parent == nullptr) return false;
    for (const XNode* entry : parent->children()) {
        if (entry->isType(TAG_CHILD) &&
            entry->getString(QStringLiteral("type"), QString()) == childType) {
            return true;
        }
    }
    return false;
}

// Each type named by a <Child> must be described by a type node of its own directly under the
// schema. A schema without type nodes passes.
bool XGenericTypes::checkDescription() {
    const QStringList list = getAllTypes();
    const QSet<QString> types(list.begin(), list.end());
    for (XNode* typeNode : children()) {
        // A new Scheme for each type: fromNode adds to the lists without emptying them, so a
        // shared one would carry the entries of earlier types along.
        Scheme scheme;
        scheme.fromNode(typeNode);
        for (const Child* entry : scheme.children) {
            const QString type = entry->getTheType();
            if (!types.contains(type)) {
                logWarningF(
                    "XGenericTypes::checkDescription, Child type <$> not found within "
                    "<XGenericTypes>...</XGenericTypes>",
                    type);
                return false;
            }
        }
    }
    return true;
}

bool XGenericTypes::checkTypes(const std::set<QString>& knownTypes) {
    // The set is captured by reference, which is enough as the function is used only during this
    // call.
    return checkTypes([&knownTypes](const QString& type) { return knownTypes.count(type) != 0; });
}

bool XGenericTypes::checkTypes(const std::function<bool(const QString&)>& accept) {
    // Calling an empty std::function throws, so it is reported before the loop.
    if (!accept) {
        nullPointerHandling("tools/xml/XGenericTypes", __LINE__,
                            QStringLiteral("callBack == NULL"));
    }
    for (XNode* typeNode : children()) {
        Scheme scheme;
        scheme.fromNode(typeNode);
        for (const Attr* entry : scheme.attributes) {
            // An <Attr> without a type counts as "string", so accept has to know that name too.
            const QString type = entry->getString(QStringLiteral("type"), QStringLiteral("string"));
            if (!accept(type)) {
                logErrorF("XGenericTypes::checkTypes, unknown type '$'", type);
                return false;
            }
        }
    }
    return true;
}

// Two types give "XGenericTypes [2]{Room,Lamp}".
QString XGenericTypes::toString() const {
    const QStringList types = getAllTypes();
    return xprintF("XGenericTypes [$]{", types.size()) + types.join(QLatin1Char(',')) +
           QLatin1Char('}');
}

// ---- Attr ----------------------------------------------------------------------------------

Attr::~Attr() = default;

// The class name is needed: a plain getName() would call this method again without end.
QString Attr::getName() const { return XNode::getName(); }

// The parent is the type node, so an <Attr> inside <Room> gives "Room"; one without a parent gives
// a null string.
QString Attr::getParentType() const {
    return parent() != nullptr ? parent()->getType() : QString();
}

// A missing attribute reads as a null string; hasDefault tells it from one written as empty. The
// same holds for min, max and combo.
QString Attr::getDefault() const { return getString(QStringLiteral("default"), QString()); }
void Attr::setDefault(const QString& value) { setString(QStringLiteral("default"), value); }
bool Attr::hasDefault() const { return hasAttribute(QStringLiteral("default")); }
// The key in the schema text is "get_min", not "min"; getter, setter and test must keep the same
// spelling, as must those for "get_max".
QString Attr::getMin() const { return getString(QStringLiteral("get_min"), QString()); }
void Attr::setMin(const QString& value) { setString(QStringLiteral("get_min"), value); }
bool Attr::hasMin() const { return hasAttribute(QStringLiteral("get_min")); }
QString Attr::getMax() const { return getString(QStringLiteral("get_max"), QString()); }
void Attr::setMax(const QString& value) { setString(QStringLiteral("get_max"), value); }
bool Attr::hasMax() const { return hasAttribute(QStringLiteral("get_max")); }
QString Attr::getCombo() const { return getString(QStringLiteral("combo"), QString()); }
void Attr::setCombo(const QString& value) { setString(QStringLiteral("combo"), value); }
bool Attr::hasCombo() const { return hasAttribute(QStringLiteral("combo")); }
void Attr::setLabel(const QString& label) { setString(QStringLiteral("label"), label); }
QString Attr::toolTip() const { return getString(QStringLiteral("toolTip"), QString()); }
void Attr::setToolTip(const QString& text) { setString(QStringLiteral("toolTip"), text); }
bool Attr::isReadOnly() const { return getBool(QStringLiteral("readOnly"), false); }
void Attr::setReadOnly(bool readOnly) { setBool(QStringLiteral("readOnly"), readOnly); }
// Without the attribute the entry is enabled, while a missing "readOnly" means false: an entry is
// restricted only where the schema says so.
bool Attr::isEnabled() const { return getBool(QStringLiteral("enabled"), true); }
bool Attr::isUserDefined() const {
    return getString(QStringLiteral("type"), QString()) == QLatin1String("userDefined");
}

// ---- Child ---------------------------------------------------------------------------------

Child::~Child() = default;

// The element type this entry allows, from its "type" attribute; getType() gives the tag, "Child".
QString Child::getTheType() const { return getString(QStringLiteral("type"), QString()); }

unsigned int Child::countMin() const { return readCount(*this, QStringLiteral("countMin")); }

unsigned int Child::countMax() const { return readCount(*this, QStringLiteral("countMax")); }

QString Child::toString() const {
    return xprintF("theType '$', countMin:$, countMax:$", getTheType(), countMin(), countMax());
}

// ---- XGenericTypeCreator -------------------------------------------------------------------

XGenericTypeCreator::~XGenericTypeCreator() = default;

// The caller owns the new node. Names other than the three tags, such as the described type
// <Room>, become plain XNode objects.
XNode* XGenericTypeCreator::create(const QString& type) const {
    XNode* node = nullptr;
    if (type == TAG_CHILD)
        node = new Child;
    else if (type == TAG_ATTR)
        node = new Attr;
    else if (type == TAG_SCHEMA)
        node = new XGenericTypes;
    else
        node = new XNode;
    // Lookups such as isType and getAllTypes go by this text and not by the C++ class, so it is
    // set for the special classes too.
    node->setType(type);
    return node;
}

// ---- Scheme --------------------------------------------------------------------------------

bool Scheme::fromNode(XNode* node) {
    // Stored before the null test, so that after a failed call the other methods find no owner and
    // not an earlier one.
    nOwner = node;
    if (node == nullptr) {
        logWarningF("Scheme::from_node, n == nullptr");
        return false;
    }
    for (XNode* entry : node->children()) {
        // Sorted by class and not by tag; other nodes are passed over. Each list keeps the
        // document order.
        if (auto* child = dynamic_cast<Child*>(entry))
            children.push_back(child);
        else if (auto* attr = dynamic_cast<Attr*>(entry))
            attributes.push_back(attr);
    }
    return true;
}

// A type node without any <Attr> or <Child> is not valid here, though fromNode returns true for
// it.
bool Scheme::isValid() const {
    if (nOwner == nullptr) {
        logWarningF("Scheme::isValid, nOwner == nullptre");
        return false;
    }
    if (children.empty() && attributes.empty()) {
        logWarningF("Scheme::isValid,  no <Child> and no <Attr> ?");
        return false;
    }
    return true;
}

QString Scheme::pathIconSmall() const {
    if (nOwner == nullptr) {
        logWarningF("Scheme::pathIconSmall, <<Scheme:nullptr>>");
        return QString();
    }
    return nOwner->getString(QStringLiteral("icon"), QString());
}

QString Scheme::pathIconBig() const {
    if (nOwner == nullptr) return QString();
    return nOwner->getString(QStringLiteral("iconBig"), QString());
}

void Scheme::defaultiesToNode(XNode* node) const {
    if (nOwner == nullptr) {
        logWarningF("<<Scheme:nullptr>>");
        return;
    }
    if (node == nullptr) {
        logWarningF("<<Scheme:$, n == nullptr>>", nOwner->getType());
        return;
    }
    // Sets each described attribute, also where the node already has a value, so defaults belong
    // in before the real values. An <Attr> without a default hands over a null string.
    for (const Attr* entry : attributes) node->setString(entry->getName(), entry->getDefault());
}

void Scheme::show(unsigned int indent) const {
    // The lines below read the owner's type, so a Scheme without one ends here.
    if (nOwner == nullptr) {
        logDebugF(indent, "<<Scheme:nullptr>>");
        return;
    }
    logDebugF(indent, "<<Scheme:$>>", nOwner->getType());
    logDebugF(indent + 4, "icon   :'$'", pathIconSmall());
    logDebugF(indent + 4, "iconBig:'$'", pathIconBig());
    logDebugF(indent + 4, "<Child> objects:$", unsigned(children.size()));
    for (const Child* child : children)
        logDebugF(indent + 8, "child:$", child->toStringForQTreeView());
    logDebugF(indent + 4, "<Attr> objects:$", unsigned(attributes.size()));
    for (const Attr* attr : attributes)
        logDebugF(indent + 8, "attr:$", attr->toStringForQTreeView());
}

}  // namespace vek
