#pragma once
// Colours and small float vectors kept as attributes of a configuration node: the components
// as locale-free floats joined by ",", read back with a default.
#include "vek/plind/PlindExport.h"

#include <QColor>
#include <QString>

namespace vek {

class Color4;
class Vector2;
class Vector3;
class XNode;

class VEK_PLIND_EXPORT ExtNode {
public:
    static void setColor4(XNode* node, const QString& name, const Color4& color);
    static void setQColor(XNode* node, const QString& name, const QColor& color);
    static void setVector2(XNode* node, const QString& name, const Vector2& vector);
    static void setVector3(XNode* node, const QString& name, const Vector3& vector);

    // The stored value when the attribute exists, else the default; the node is not changed.
    static Color4 getColor4(XNode* node, const QString& name, const Color4& def);
    static QColor getQColor(XNode* node, const QString& name, const QColor& def);
    static Vector2 getVector2(XNode* node, const QString& name, const Vector2& def);
    static Vector3 getVector3(XNode* node, const QString& name, const Vector3& def);

    // As the getters; a missing attribute is logged and gets the default written into it.
    static Color4 getSetColor4(XNode* node, const QString& name, const Color4& def);
    static QColor getSetQColor(XNode* node, const QString& name, const QColor& def);
};

}  // namespace vek
