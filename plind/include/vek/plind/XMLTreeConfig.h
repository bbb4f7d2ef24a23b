#pragma once
// The look of the XML tree: font, borders, line geometry, colours for the light and the dark
// style, icons per node type and the node-type schema an editor asks about parents and
// children. Filled from a "XTreeConfig" node or from a configuration file. GUI thread only.
#include "vek/plind/PlindExport.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace vek {

class XGenericTypes;
class XNode;

// One icon entry of the type map: the describing node of the configuration document and the
// icon cached at the first lookup (successful or not).
struct VEK_PLIND_EXPORT XType {
    explicit XType(XNode* n = nullptr) : node(n) {}
    XNode* node;
    QIcon icon;
};

struct VEK_PLIND_EXPORT XMLTreeConfig {
    XMLTreeConfig();
    virtual ~XMLTreeConfig();
    XMLTreeConfig(const XMLTreeConfig& other) = default;
    XMLTreeConfig& operator=(const XMLTreeConfig& other) = default;

    // The default "XTreeConfig" node; the caller owns it.
    static XNode* createDefaultConfig();
    // Fills the configuration; integer keys that are missing are written back with defaults.
    bool fromXML(XNode* node);
    // Parses the file with the schema factory and fills the configuration. The parsed
    // document stays alive: the schema and the type entries point into it.
    static bool readTreeConfiguration(XMLTreeConfig& config, const QString& path);

    QIcon iconByType(const QString& type, const QIcon& fallback);
    bool checkTypeRelation(const QString& parentType, const QString& childType) const;
    bool checkTypes(const std::function<bool(const QString&)>& accept) const;
    // Every value type of the schema is one the type editors know.
    bool checkStandardTypes() const;
    void show(unsigned int indent, bool withTypes) const;

    XGenericTypes* vekTypesXML = nullptr;
    QFont font;
    int lineHeight = 20;
    int lineDist = 0;
    int borderLeft = 10;
    int borderTop = 10;
    int borderRight = 10;
    int borderBottom = 10;
    int xOffsetSign = 0;
    int xOffsetIcon = 18;
    int xOffsetText = 26;
    int yOffsetSign = 1;
    int yOffsetIcon = 0;
    int yOffsetText = 14;
    QString absoluteFile;
    QString dir;
    QString resourcePrefix;
    QColor bg = Qt::white;
    QColor vg = Qt::black;
    QColor bgMouseOver = Qt::darkGray;
    QColor vgMouseOver = Qt::white;
    QColor colBGMouseDrag = Qt::darkBlue;
    QColor colVGMouseDrag = Qt::white;
    QColor bgSelect = Qt::blue;
    QColor vgSelect = Qt::white;
    // Copies share the entries; the last configuration holding one frees it.
    std::map<QString, std::shared_ptr<XType>> types;
    QIcon iconDefault;
    QIcon iconPlus;
    QIcon iconMinus;
};

}  // namespace vek
