#pragma once
// Shared pieces of the XML view tests: a tree configuration file with a schema and icon files
// in a temporary folder, and a tree component inside its scroll pane.
#include "vek/XNode.h"
#include "vek/plind/XMLTreeComponent.h"
#include "vek/plind/XMLTreeConfig.h"
#include "vek/plind/XScrollPane.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace xmltest {

// A 16 x 16 icon file of one colour.
void writeIcon(const QString& path, const QColor& colour);
QIcon solidIcon(const QColor& colour, int size = 16);

// Writes "tree.xml" with a schema (types "item" and "leaf", attribute value type given) and
// the icon "icons/item.png" (green) into the folder; returns the file's path.
QString writeTreeConfig(const QTemporaryDir& dir, const QString& valueType = "int");

// A component in a scroll pane, shown at the size given, with the default configuration
// (borders 0) and the document given.
struct Tree {
    explicit Tree(const QString& xml, QSize size = QSize(400, 300));
    vek::XMLTreeComponent* tree;  // owned by the pane
    std::unique_ptr<vek::XScrollPane> pane;
    std::unique_ptr<vek::XNode> doc;
    // The middle of the line at the index.
    QPoint lineCentre(int index) const;
    QString lines() const;  // types of the lines, "+" for open ones, "*" for selected
};

}  // namespace xmltest
