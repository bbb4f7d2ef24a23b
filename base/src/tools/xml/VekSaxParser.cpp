/*
 * Builds a tree of XNode objects from what the SAX base class reads. For a start tag the base
 * calls inspectElement, which makes a node through the factory, hangs it under the last open
 * element and fills in its attributes; inspectText then sets the text of that node. End tags are
 * not reported, so the stack of open elements is cut back by depth when the next element starts.
 * In configuration mode an INCLUDE makes no node: includeFile parses the other file and attaches
 * its tree. The tree belongs to the parser until takeRoot.
 */
#include "VekSaxParser.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/XmlNodeCreator.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QFileInfo>

namespace vek {

namespace {

const QString TAG_INCLUDE = QStringLiteral("INCLUDE");
const QString KEY_POINTER = QStringLiteral("_pointer");

bool isResourcePath(const QString& path) { return path.startsWith(QLatin1Char(':')); }

// Resource files exist only for Qt's own file classes, so they are looked up through QFileInfo.
bool existingFile(const QString& path) {
    return isResourcePath(path) ? QFileInfo(path).isFile() : fileExists(path);
}

}  // namespace

// The factory is held by reference and must outlive the parser.
VekSaxParser::VekSaxParser(const XmlNodeCreator& creator, XmlParseMode parseMode,
                           const QStringList& chain, int depthBase)
    : factory(creator), mode(parseMode), includeChain(chain) {
    depthBase_ = depthBase;
}

VekSaxParser::~VekSaxParser() { delete nRoot; }

// Hands the tree to the caller. The stack and nCurrent point into that tree, so they are cleared
// with the root, and the destructor then has nothing to delete.
XNode* VekSaxParser::takeRoot() {
    XNode* root = nRoot;
    nRoot = nullptr;
    nCurrent = nullptr;
    stackNodes.clear();
    return root;
}

// The base class leads from inspectElement to this method; here it goes the other way, so
// attributes reach the node in the order written.
bool VekSaxParser::inspectTypeAttribs(const QString& type, const Attributes& attributes,
                                      int depth) {
    AttributeList list(attributes.begin(), attributes.end());
    return inspectElement(type, list, depth);
}

bool VekSaxParser::inspectElement(const QString& type, const AttributeList& attributes, int depth) {
    // Leave the stack holding the open elements above this depth; the last of them is the
    // parent. A second top-level element so becomes the last child of the first.
    while (int(stackNodes.size()) >= depth) {
        // With A, B and C open and a new element at depth 2, C and B are popped and A is the
        // parent. At depth 1 the stack runs empty and nCurrent stays on the first element.
        nCurrent = stackNodes.back();
        stackNodes.pop_back();
    }
    if (!stackNodes.empty()) nCurrent = stackNodes.back();

    if (mode == XmlParseMode::Configuration && type == TAG_INCLUDE) {
        Attributes map;
        for (const auto& [key, value] : attributes) map[key] = value;
        return includeFile(map, depth);
    }

    XNode* node = factory.create(type);
    if (node == nullptr) {
        nullPointerHandling("tools/xml/XNode_parse", __LINE__,
                            QStringLiteral("creator->create == NULL"));
    }
    if (nRoot == nullptr) {
        nRoot = node;
        node->setFile(getFile());
    } else if (nCurrent != nullptr && !nCurrent->addNode(node, false)) {
        delete node;  // a factory that names its nodes itself
        return false;
    }
    stackNodes.push_back(node);
    nCurrent = node;

    bool pointer = false;
    // Keys are checked before a value is set, so an element with an empty key gets none of its
    // attributes and ends the parse.
    for (const auto& attribute : attributes) {
        if (attribute.first.isEmpty()) {
            logErrorF("VekSaxParser::inspectTypeAttribs, ((($))), key == '' - problems", getFile());
            return false;
        }
        if (attribute.first == KEY_POINTER) pointer = true;
    }
    if (pointer) {
        // No text read from a file becomes an address.
        logWarningF("VekSaxParser::inspectTypeAttribs, attribute '_pointer' of <$> dropped ((($)))",
                    type, getFile());
    }
    for (const auto& [key, value] : attributes) {
        if (pointer && key == KEY_POINTER) continue;
        node->setString(key, mode == XmlParseMode::Configuration ? replaceEnv(value) : value);
    }
    return true;
}

void VekSaxParser::inspectText(const QString& text, int depth) {
    const int index = depth - 1;
    if (index < 0) {
        logWarningF("VekSaxParser::inspectText, depth:$", index);
        return;
    }
    // An INCLUDE is never pushed, so at depth 3 the stack holds two nodes and its text, at index
    // 2, is dropped here.
    if (index >= int(stackNodes.size())) {
        logWarningF("VekSaxParser::inspectText, depth:$ > stackNodes.size():$", index,
                    unsigned(stackNodes.size()));
        return;
    }
    stackNodes[size_t(index)]->setText(text);
}

bool VekSaxParser::includeFile(const Attributes& attributes, int depth) {
    if (nCurrent == nullptr) {
        logErrorF("VekSaxParser::inspectTypeAttribs, INCLUDE before the first element ((($)))",
                  getFile());
        return false;
    }
    const auto it = attributes.find(QStringLiteral("file"));
    const QString name = it != attributes.end() ? replaceEnv(it->second) : QString();

    // A relative name is taken from the folder of the file holding the INCLUDE.
    QString path = name;
    if (!name.isEmpty() && !QFileInfo(name).isAbsolute()) {
        // An included tree is attached only after it is read, so this root is still that of the
        // file being parsed.
        const QString including = nCurrent->root()->getFile();
        if (including.isEmpty() || including == QLatin1String(":MEMORY")) {
            logDebugF(
                "XNode::inspectTypeAttribs, relative file '$' without a file to resolve against",
                name);
            return true;
        }
        // "../db.xml" in "/etc/app/main.xml" becomes "/etc/db.xml".
        path = QDir::cleanPath(QFileInfo(including).absolutePath() + QLatin1Char('/') + name);
    }
    if (path.isEmpty() || !existingFile(path)) {
        logDebugF("XNode::inspectTypeAttribs, file '$' does not exist", path);
        return true;
    }

    const QString key = xmlparse::chainKey(path);
    // The chain holds only the files still open, so one file may be included twice side by side.
    if (includeChain.contains(key)) {
        logErrorF(
            "XNode::inspectTypeAttribs, INCLUDE of '$' refused: the file includes itself ((($)))",
            path, getFile());
        return true;
    }
    if (includeChain.size() > XNode::MAX_INCLUDE_DEPTH) {
        logErrorF("XNode::inspectTypeAttribs, INCLUDE of '$' refused: more than $ levels ((($)))",
                  path, XNode::MAX_INCLUDE_DEPTH, getFile());
        return true;
    }

    // The depth goes on counting across files: for an INCLUDE at depth 3 of the outermost file,
    // the included root counts as level 4.
    XNode* included =
        xmlparse::parseFile(path, &factory, nullptr, mode, includeChain, depthBase_ + depth);
    if (included == nullptr) return true;

    const auto flag = attributes.find(QStringLiteral("includeRoot"));
    const QString includeRoot = flag != attributes.end() ? flag->second : QString();
    // Without the flag the included root is attached too; values other than these three, such as
    // "false", attach only its children.
    if (flag == attributes.end() || includeRoot == QLatin1String("true") ||
        includeRoot == QLatin1String("1") || includeRoot == QLatin1String("True")) {
        if (!nCurrent->addNode(included, false)) delete included;
    } else {
        // Children the current element refuses stay with the included root and go with it.
        XNode::moveChildren(nCurrent, included);
        delete included;
    }
    return true;
}

}  // namespace vek
