#pragma once
// Type schemas inside XML documents: an element "XGenericTypes" whose children describe one
// type each (the tag is the type's name) by "Attr" entries (the type's attributes) and "Child"
// entries (the child elements it may hold and how many). Documents holding a schema are parsed
// with XGenericTypeCreator, which makes the schema classes for these tags.
#include "vek/BaseExport.h"
#include "vek/XNode.h"
#include "vek/XmlNodeCreator.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

namespace vek {

class Attr;
class Child;
class Scheme;

class VEK_BASE_EXPORT XGenericTypes : public XNode {
public:
    XGenericTypes() = default;
    ~XGenericTypes() override;

    QStringList getAllTypes() const;  // the tags of the children, in order
    bool hasChildType(const QString& type) const;
    // The view of the type's description; an empty view for an unknown type.
    Scheme getScheme(const QString& type);
    // The document's root type (the first description); null for an empty schema.
    XNode* getTheRootNode() const;
    bool checkTypeRelation(const QString& parentType, const QString& childType) const;
    // Every type named by a "Child" entry is described.
    bool checkDescription();
    // Every attribute's value type ("string" when not given) is known.
    bool checkTypes(const std::set<QString>& knownTypes);
    bool checkTypes(const std::function<bool(const QString&)>& accept);
    // "XGenericTypes [2]{Person,Address}"
    QString toString() const override;
};

class VEK_BASE_EXPORT Attr : public XNode {
public:
    Attr() = default;
    ~Attr() override;

    QString getName() const override;
    // The node's own tag ("Attr"); the described value type is the attribute "type".
    const QString& getType() const { return XNode::getType(); }
    QString getParentType() const;  // the described type; empty without a parent

    QString getDefault() const;
    void setDefault(const QString& value);
    bool hasDefault() const;
    QString getMin() const;
    void setMin(const QString& value);
    bool hasMin() const;
    QString getMax() const;
    void setMax(const QString& value);
    bool hasMax() const;
    QString getCombo() const;
    void setCombo(const QString& value);
    bool hasCombo() const;
    void setLabel(const QString& label);
    QString toolTip() const;
    void setToolTip(const QString& text);
    bool isReadOnly() const;  // false when missing
    void setReadOnly(bool readOnly);
    using XNode::isEnabled;
    bool isEnabled() const;  // true when missing
    bool isUserDefined() const;
};

class VEK_BASE_EXPORT Child : public XNode {
public:
    // countMax of "*" or "n".
    static constexpr unsigned int UNLIMITED = 4294967295u;

    Child() = default;
    ~Child() override;

    QString getTheType() const;
    unsigned int countMin() const;  // 0 when missing or not a number
    unsigned int countMax() const;
    // "theType 'Address', countMin:0, countMax:4294967295"
    QString toString() const override;
};

struct VEK_BASE_EXPORT XGenericTypeCreator : public XmlNodeCreator {
    ~XGenericTypeCreator() override;
    // Child, Attr and XGenericTypes for those tags, a plain node otherwise.
    XNode* create(const QString& type) const override;
};

// The view of one type description; the nodes belong to the schema tree, which must outlive
// the view.
class VEK_BASE_EXPORT Scheme {
public:
    Scheme() = default;

    // Collects the node's Child and Attr entries; false (and a WARN line) for null.
    bool fromNode(XNode* node);
    XNode* owner() const { return nOwner; }
    bool isValid() const;
    QString pathIconSmall() const;
    QString pathIconBig() const;
    // Sets every described attribute on the node to its default (empty when none).
    void defaultiesToNode(XNode* node) const;
    void show(unsigned int indent) const;

    XNode* nOwner = nullptr;
    std::vector<Child*> children;
    std::vector<Attr*> attributes;
};

}  // namespace vek
