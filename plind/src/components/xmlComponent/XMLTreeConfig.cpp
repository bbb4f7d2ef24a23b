/*
 * Holds the look of the tree view and its schema of node types, and fills both from an XML tree.
 * readTreeConfiguration parses a file and keeps the document alive; fromXML then copies fonts,
 * colours and measures into fields, and sets the type entries and vekTypesXML to point into that
 * document. Icons are resolved through the type entries and cached there, and at the end the
 * schema's types are checked against the known editors. Reading also writes, since missing
 * integers are added to the XML tree.
 */
#include "vek/plind/XMLTreeConfig.h"

#include "vek/AbstractXRecord.h"
#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/XGenericTypes.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/EditorDescription.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vek {

namespace {

// Integer attribute; a missing or unreadable value gives the default, written back so that
// reading a sparse configuration completes it.
int readInt(XNode* node, const QString& key, int def) {
    bool ok = false;
    const int value = node->getString(key, QString()).toInt(&ok);
    // The ok flag decides and not the value, so a configured 0 is kept.
    if (ok) return value;
    node->setInt(key, def);
    return def;
}

// The default stands in only for a missing attribute and is not written back. A colour name that
// can't be read gives an invalid QColor instead.
QColor readColour(const XNode* node, const QString& key, const char* def) {
    return QColor(node->getString(key, QString::fromLatin1(def)));
}

XNode* child(XNode* parent, const char* type) {
    return parent->getCreateNode(QString::fromLatin1(type), QString());
}

// Values are matched to keys by position, so the list needs eight entries in the order of the
// keys.
void writeColours(XNode* node, const QStringList& values) {
    static const char* const keys[] = {
        "bg",       "vg",      "bgMouseOver", "vgMouseOver", "colBGMouseDrag", "colVGMouseDrag",
        "bgSelect", "vgSelect"};
    for (int i = 0; i < 8; ++i) node->setString(QString::fromLatin1(keys[i]), values.at(i));
}

// An icon built from a path is not null even when the file is missing or damaged.
bool loads(const QIcon& icon) { return !icon.isNull() && !icon.pixmap(16, 16).isNull(); }

}  // namespace

// The icons set here serve as fallbacks when fromXML looks up the Default, Plus and Minus types,
// so they have to exist before it runs.
XMLTreeConfig::XMLTreeConfig() : font(XTools::getMonoFont(24)) {
    const bool dark = XTools::isVekStyleDark();
    const QString base =
        dark ? QStringLiteral(":/res/icons/default/dark/") : QStringLiteral(":/res/icons/default/");
    iconDefault = QIcon(base + "default.svg");
    iconPlus = QIcon(base + "plus1.svg");
    iconMinus = QIcon(base + "minus1.svg");
}

XMLTreeConfig::~XMLTreeConfig() = default;

// The numbers written here take precedence over the fallbacks in fromXML: a tree built here gives
// borders of 0, where a missing attribute would give 20. The tree holds no XGenericTypes node,
// which fromXML needs to return true.
XNode* XMLTreeConfig::createDefaultConfig() {
    XNode* root = XNode::createRoot(QStringLiteral("XTreeConfig"), QString());
    XNode* nFont = root->createNode(QStringLiteral("XFont"), QString());
    nFont->setString(QStringLiteral("family"), QStringLiteral("mono"));
    nFont->setInt(QStringLiteral("size"), 16);
    nFont->setBool(QStringLiteral("bold"), false);
    nFont->setBool(QStringLiteral("italic"), false);

    XNode* nDim = root->createNode(QStringLiteral("Dimensions"), QString());
    XNode* nView = nDim->createNode(QStringLiteral("ViewPort"), QString());
    for (const char* key : {"borderLeft", "borderTop", "borderRight", "borderBottom"})
        nView->setInt(QString::fromLatin1(key), 0);
    XNode* nLine = nDim->createNode(QStringLiteral("Line"), QString());
    const std::pair<const char*, int> line[] = {
        {"lineHeight", 20},  {"lineDist", 0},    {"xOffsetSign", 0}, {"xOffsetIcon", 20},
        {"xOffsetText", 20}, {"yOffsetSign", 1}, {"yOffsetIcon", 2}, {"yOffsetText", 14}};
    for (const auto& kv : line) nLine->setInt(QString::fromLatin1(kv.first), kv.second);

    const bool dark = XTools::isVekStyleDark();
    const QString base =
        dark ? QStringLiteral(":/res/icons/dark/") : QStringLiteral(":/res/icons/");
    XNode* nTypes = root->createNode(QStringLiteral("Types"), QString());
    nTypes->createNode(QStringLiteral("Default"), QString())
        ->setString(QStringLiteral("icon"), base + "default.png");
    nTypes->createNode(QStringLiteral("Plus"), QString())
        ->setString(QStringLiteral("icon"), base + "plus1.svg");
    nTypes->createNode(QStringLiteral("Minus"), QString())
        ->setString(QStringLiteral("icon"), base + "minus1.svg");

    // The order is that of the keys in writeColours, so the third value is bgMouseOver. name()
    // turns a colour into text that readColour can parse, here "#dedede".
    writeColours(root->createNode(QStringLiteral("Colors"), QString()),
                 {"white", "black", QColor(222, 222, 222).name(), "black", "black", "white",
                  QColor(Qt::green).lighter(150).name(), "black"});
    writeColours(root->createNode(QStringLiteral("ColorsDark"), QString()),
                 {"#1d2125", "white", "gray", "white", "black", "white",
                  QColor(Qt::red).darker(200).name(), "white"});
    return root;
}

// False means a null node, no schema, or a schema that is not consistent; in the last two cases
// fonts, colours and measures have already been taken over. True does not promise a usable schema,
// so callers have to test vekTypesXML as well.
bool XMLTreeConfig::fromXML(XNode* node) {
    if (node == nullptr) return false;
    // Entries from an earlier read point into the earlier tree and carry cached icons, so they
    // have to go first.
    types.clear();
    resourcePrefix = node->getString(QStringLiteral("resourcePrefix"), QString());
    font = XTools::getMonoFont(readInt(child(node, "XFont"), QStringLiteral("size"), 16));

    // The style picks one whole group, so the light and dark colours are configured separately and
    // a missing dark colour does not fall back to the light one.
    XNode* nColours = child(node, KernelGUI::isVekStyleDark() ? "ColorsDark" : "Colors");
    bg = readColour(nColours, QStringLiteral("bg"), "white");
    vg = readColour(nColours, QStringLiteral("vg"), "black");
    bgMouseOver = readColour(nColours, QStringLiteral("bgMouseOver"), "black");
    vgMouseOver = readColour(nColours, QStringLiteral("vgMouseOver"), "white");
    colBGMouseDrag = readColour(nColours, QStringLiteral("colBGMouseDrag"), "black");
    colVGMouseDrag = readColour(nColours, QStringLiteral("colVGMouseDrag"), "white");
    bgSelect = readColour(nColours, QStringLiteral("bgSelect"), "yellow");
    vgSelect = readColour(nColours, QStringLiteral("vgSelect"), "black");

    XNode* nDim = child(node, "Dimensions");
    XNode* nView = child(nDim, "ViewPort");
    borderLeft = readInt(nView, QStringLiteral("borderLeft"), 20);
    borderTop = readInt(nView, QStringLiteral("borderTop"), 20);
    borderRight = readInt(nView, QStringLiteral("borderRight"), 20);
    borderBottom = readInt(nView, QStringLiteral("borderBottom"), 20);
    XNode* nLine = child(nDim, "Line");
    lineDist = readInt(nLine, QStringLiteral("lineDist"), 0);
    xOffsetSign = readInt(nLine, QStringLiteral("xOffsetSign"), 0);
    xOffsetIcon = readInt(nLine, QStringLiteral("xOffsetIcon"), 14);
    xOffsetText = readInt(nLine, QStringLiteral("xOffsetText"), 16);
    yOffsetSign = readInt(nLine, QStringLiteral("yOffsetSign"), 1);
    yOffsetIcon = readInt(nLine, QStringLiteral("yOffsetIcon"), 0);
    yOffsetText = readInt(nLine, QStringLiteral("yOffsetText"), 14);

    XNode* nSchema = node->query(QStringLiteral("XGenericTypes"));
    if (nSchema == nullptr) return false;
    // Entries are stored under their type name and keep a pointer to their node, so the tree has
    // to outlive this object's use of them.
    for (XNode* entry : nSchema->children())
        types[entry->getType()] = std::make_shared<XType>(entry);
    if (XNode* nIcons = node->query(QStringLiteral("MainIcons"))) {
        // Read after the schema, so an icon entry replaces a schema entry of the same type.
        for (XNode* entry : nIcons->children())
            types[entry->getType()] = std::make_shared<XType>(entry);
    }
    // Has to follow the filling of types. Each icon is its own fallback, so a type without an
    // entry keeps the icon it had.
    iconDefault = iconByType(QStringLiteral("Default"), iconDefault);
    iconPlus = iconByType(QStringLiteral("Plus"), iconPlus);
    iconMinus = iconByType(QStringLiteral("Minus"), iconMinus);

    // The cast gives null if the node has the right name but was created as a plain XNode, as
    // happens when the tree is parsed without the type creator.
    vekTypesXML = dynamic_cast<XGenericTypes*>(node->query(QStringLiteral("XGenericTypes")));
    if (vekTypesXML == nullptr) {
        logErrorF("XTreeConfig::fromXML, <XGenericTypes> ?");
        return true;
    }
    if (!vekTypesXML->checkDescription()) {
        logErrorF("XTreeConfig::fromXML, <XGenericTypes> and children are not consistent");
        return false;
    }
    return true;
}

bool XMLTreeConfig::readTreeConfiguration(XMLTreeConfig& config, const QString& path) {
    logDebugF("XTreeConfig::readTreeConfiguration, file '$'", path);
    // Passed to the parser so that the schema node can be created as an XGenericTypes object,
    // which the cast in fromXML depends on.
    XGenericTypeCreator creator;
    // The program's own configuration: the configuration mode (INCLUDE, $(NAME)) stays.
    XNode* root = XNode::parseFile(path, &creator);
    if (root == nullptr)
        logErrorF("XTreeConfig::readTreeConfiguration, cannot parse treeConfig '$' !", path);
    // Kept for the rest of the run: the schema and the type entries point into it.
    static std::vector<std::unique_ptr<XNode>> documents;
    // Stored before fromXML runs, because type entries may point into the document even when
    // reading fails later. Each successful parse adds one document, so repeated loading adds to
    // memory use.
    if (root != nullptr) documents.emplace_back(root);
    // A null root comes through here as well, and fromXML answers false for it.
    if (!config.fromXML(root)) {
        logErrorF("XTreeConfig::readTreeConfiguration, treeCfg.fromXML failed !");
        return false;
    }
    if (config.vekTypesXML == nullptr) {
        logErrorF("XTreeConfig::readTreeConfiguration, no generic Types ?");
        return false;
    }
    const QFileInfo info(path);
    // The paths are recorded only after the schema has been found, so a failed read leaves the
    // earlier ones in place. A failed type check further down does not undo them.
    config.absoluteFile = info.absoluteFilePath();
    config.dir = info.absolutePath();
    const bool ok = config.checkStandardTypes();
    if (!ok) logErrorF("XTreeConfig::readTreeConfiguration, Standard Type Checking failed");
    return ok;
}

QIcon XMLTreeConfig::iconByType(const QString& type, const QIcon& fallback) {
    const auto it = types.find(type);
    if (it == types.end()) return fallback;
    XType& entry = *it->second;
    // A cached icon is returned without looking at the style again, so after a change between
    // light and dark it stays until fromXML clears the types.
    if (!entry.icon.isNull()) return entry.icon;
    QString text = entry.node->getString(QStringLiteral("icon"), QString());
    // In dark style iconDark wins whenever the attribute exists. If it is there but empty, the
    // fallback is used and not the light icon.
    if (KernelGUI::isVekStyleDark() && entry.node->hasAttribute(QStringLiteral("iconDark")))
        text = entry.node->getString(QStringLiteral("iconDark"), QString());
    if (text.isEmpty()) {
        entry.icon = fallback;
        return fallback;
    }
    // Storing the fallback in the entry means that a damaged icon is tried and logged once, not on
    // each lookup, provided the fallback itself is not null.
    auto fail = [&](const char* format, const QString& shown) {
        entry.icon = fallback;
        logWarningF(format, shown);
        return fallback;
    };
    if (entry.node->isResourceFile()) {
        // Prefix and text are joined without a separator: ":/res/" and "plus.svg" give
        // ":/res/plus.svg", so the prefix has to bring its own slash.
        const QString res = resourcePrefix + text;
        if (!QFile::exists(res))
            return fail("XTreeConfig::iconByType, (res) problems with icon:'$' - set to default",
                        res);
        const QIcon icon(res);
        if (!loads(icon))
            return fail(
                "XTreeConfig::iconByType, (res, icon.isNull() ) problems with icon:'$' - set to "
                "default",
                res);
        entry.icon = icon;
        return icon;
    }
    // A leading colon marks a Qt resource path, which is used as it stands. Other text is taken
    // relative to the directory of the node's file: "icons/a.svg" below /cfg becomes
    // /cfg/icons/a.svg.
    const QString full =
        text.startsWith(':') ? text : entry.node->getDir().absolutePath() + "/" + text;
    const QIcon icon(full);
    if (!loads(icon))
        return fail("XTreeConfig::iconByType, problems with icon: '$' - set to default", full);
    entry.icon = icon;
    return icon;
}

bool XMLTreeConfig::checkTypeRelation(const QString& parentType, const QString& childType) const {
    if (vekTypesXML == nullptr) {
        logErrorF("XTreeConfig::checkTypeRelation, vekTypesXML == nullptr");
        return false;
    }
    return vekTypesXML->checkTypeRelation(parentType, childType);
}

bool XMLTreeConfig::checkTypes(const std::function<bool(const QString&)>& accept) const {
    if (vekTypesXML == nullptr) {
        logWarningF("XTreeConfig::checkTypes, vekTypesXML == nullptr");
        return false;
    }
    return vekTypesXML->checkTypes(accept);
}

// Asks whether the editors know the types named by the schema. The lambda logs the name of a
// rejected type, because the caller gets only a single bool for the whole check.
bool XMLTreeConfig::checkStandardTypes() const {
    if (vekTypesXML == nullptr) {
        logWarningF("XTreeConfig::checkStandardTypes, vekTypesXML == nullptr");
        return false;
    }
    const EditorDescription editors;
    return checkTypes([&editors](const QString& type) {
        if (editors.hasType(type)) return true;
        logErrorF("XTreeConfig::checkStandardTypes, Type '$' not found", type);
        return false;
    });
}

// Nesting goes by fours: with indent 2 the heading stands at 2, the fields at 6 and the schema's
// contents at 10.
void XMLTreeConfig::show(unsigned int indent, bool withTypes) const {
    logTestF(indent, "XTreeConfig");
    const unsigned int in = indent + 4;
    logTestF(in, "font:$", XTools::fontAsString(font));
    logTestF(in, "lineDist:$", lineDist);
    logTestF(in, "borderLeft:$", borderLeft);
    logTestF(in, "borderRight:$", borderRight);
    logTestF(in, "borderBottom:$", borderBottom);
    logTestF(in, "dir: '$'", dir);
    logTestF(in, "absolute file: '$'", absoluteFile);
    if (!withTypes) return;
    if (vekTypesXML == nullptr) {
        logTestF(in, "vekTypesXML == nullptr");
        return;
    }
    logTestF(in, ":XGenericTypes");
    vekTypesXML->showContents(indent + 8, 0, AbstractXRecord::kvAsString);
}

}  // namespace vek
