#pragma once
// Nodes of documents shown in the GUI: colour lookup and a typed view of the children, with
// the factory that makes every tag of a parsed file such a node.
#include "vek/XNode.h"
#include "vek/XmlNodeCreator.h"
#include "vek/plind/PlindExport.h"

#include <QColor>

#include <vector>

namespace vek {

class VEK_PLIND_EXPORT XNodeGui : public XNode {
public:
    XNodeGui();
    ~XNodeGui() override;

    // The colour named by the attribute (colour name or #rgb notation), else the default.
    QColor color(const QString& key, const QColor& defaultColor) const;
    // The direct children that are XNodeGui objects, in child order.
    std::vector<XNodeGui*> guiNodes() const;

    // Parses a document shown to the user (data: INCLUDE stays an element, "$(NAME)" stays as
    // written). Without a factory every node becomes an XNodeGui. Null when parsing failed.
    static XNodeGui* parseFile(const QString& path, const XmlNodeCreator* creator = nullptr);
};

class VEK_PLIND_EXPORT CreatorXNodeGui : public XmlNodeCreator {
public:
    CreatorXNodeGui() = default;
    ~CreatorXNodeGui() override;
    XNode* create(const QString& type) const override;
    QString toString() const override;  // "CreatorXNodeGui"
    virtual XNodeGui* createNodeGui(const QString& type) const;
};

}  // namespace vek
