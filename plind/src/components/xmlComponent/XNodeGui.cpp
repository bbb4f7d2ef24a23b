/*
 * Gives XML nodes a GUI side: colours read from attributes, a filtered list of GUI children, and
 * file parsing that yields GUI nodes. Parsing relies on a creator that makes the nodes; if the
 * caller brings none, parseFile uses a local CreatorXNodeGui, whose createNodeGui makes a bare
 * node and sets its type.
 */
#include "vek/plind/XNodeGui.h"

#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

XNodeGui::XNodeGui() {
    if (XNode::atomicFlagDebug) logTestF("XNodeGui::XNodeGui()");
}

XNodeGui::~XNodeGui() {
    if (XNode::atomicFlagDebug) logTestF("XNodeGui::~XNodeGui()");
}

// Only a missing attribute gives defaultColor; text that QColor can't read gives an invalid colour
// instead.
QColor XNodeGui::color(const QString& key, const QColor& defaultColor) const {
    if (!hasAttribute(key)) return defaultColor;
    return QColor(getString(key, QString()));
}

// Looks at direct children only and keeps their order; a child of another node class is skipped.
std::vector<XNodeGui*> XNodeGui::guiNodes() const {
    std::vector<XNodeGui*> result;
    for (XNode* child : children()) {
        if (auto* gui = dynamic_cast<XNodeGui*>(child)) result.push_back(gui);
    }
    return result;
}

XNodeGui* XNodeGui::parseFile(const QString& path, const XmlNodeCreator* creator) {
    if (creator != nullptr) {
        for (int i = 0; i < 4; ++i) logTestF("nodeCreator");
        XNode* root = XNode::parseFile(path, creator, nullptr, XmlParseMode::Data);
        // A null root stays null through the cast, and the delete below then does nothing.
        auto* gui = dynamic_cast<XNodeGui*>(root);
        // A factory that made a plain root: the caller asked for GUI nodes, so nothing leaks.
        if (gui == nullptr) delete root;
        return gui;
    }
    CreatorXNodeGui own;
    // A static_cast will do here, because createNodeGui makes nothing but XNodeGui objects.
    return static_cast<XNodeGui*>(XNode::parseFile(path, &own, nullptr, XmlParseMode::Data));
}

CreatorXNodeGui::~CreatorXNodeGui() = default;

XNode* CreatorXNodeGui::create(const QString& type) const { return createNodeGui(type); }

QString CreatorXNodeGui::toString() const { return QStringLiteral("CreatorXNodeGui"); }

XNodeGui* CreatorXNodeGui::createNodeGui(const QString& type) const {
    logTestF("CreatorXNodeGui::createNodeGui, strType '$'", type);
    auto* node = new XNodeGui();
    node->setType(type);
    return node;
}

}  // namespace vek
