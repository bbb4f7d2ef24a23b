/*
 * Stores colours and vectors as named float-array attributes on an XNode and reads them back.
 * Setters flatten the value into a local array; getters rebuild it, or return the caller's default
 * when the array cannot be read. The getSet variants also write that default into the node, so a
 * later read finds it.
 */
#include "vek/plind/ExtNode.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/XNode.h"
#include "vek/plind/Color4.h"

namespace vek {

namespace {
// Hands the same pointer back, so the null check can sit inside the call expression that uses the
// node.
XNode* checked(XNode* node) {
    if (node == nullptr) nullPointerHandling("ExtNode", __LINE__, QStringLiteral("node == NULL"));
    return node;
}
}  // namespace

void ExtNode::setColor4(XNode* node, const QString& name, const Color4& c) {
    const float v[4] = {c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()};
    checked(node)->setArrayFloat(name, v, 4);
}

// Uses the same red, green, blue, alpha order as setColor4, so either colour type can read what
// the other wrote.
void ExtNode::setQColor(XNode* node, const QString& name, const QColor& c) {
    const float v[4] = {float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
    checked(node)->setArrayFloat(name, v, 4);
}

void ExtNode::setVector2(XNode* node, const QString& name, const Vector2& vec) {
    const float v[2] = {vec.getX(), vec.getY()};
    checked(node)->setArrayFloat(name, v, 2);
}

void ExtNode::setVector3(XNode* node, const QString& name, const Vector3& vec) {
    const float v[3] = {vec.getX(), vec.getY(), vec.getZ()};
    checked(node)->setArrayFloat(name, v, 3);
}

Color4 ExtNode::getColor4(XNode* node, const QString& name, const Color4& def) {
    float v[4];
    // The array has no initial values; it may be read only after getArrayFloat reports success.
    if (!checked(node)->getArrayFloat(name, v, 4)) return def;
    return Color4(v[0], v[1], v[2], v[3]);
}

QColor ExtNode::getQColor(XNode* node, const QString& name, const QColor& def) {
    float v[4];
    if (!checked(node)->getArrayFloat(name, v, 4)) return def;
    QColor c;
    c.setRgbF(v[0], v[1], v[2], v[3]);
    return c;
}

Vector2 ExtNode::getVector2(XNode* node, const QString& name, const Vector2& def) {
    float v[2];
    if (!checked(node)->getArrayFloat(name, v, 2)) return def;
    return Vector2(v[0], v[1]);
}

Vector3 ExtNode::getVector3(XNode* node, const QString& name, const Vector3& def) {
    float v[3];
    if (!checked(node)->getArrayFloat(name, v, 3)) return def;
    return Vector3(v[0], v[1], v[2]);
}

Color4 ExtNode::getSetColor4(XNode* node, const QString& name, const Color4& def) {
    float v[4];
    if (checked(node)->getArrayFloat(name, v, 4)) return Color4(v[0], v[1], v[2], v[3]);
    // An attribute that exists but cannot be read as four floats skips this log line, yet is still
    // overwritten with the default below.
    if (!node->hasAttribute(name)) logTestF("ExtNode::getSetColor4, no attribute '$'", name);
    setColor4(node, name, def);
    return def;
}

QColor ExtNode::getSetQColor(XNode* node, const QString& name, const QColor& def) {
    float v[4];
    if (checked(node)->getArrayFloat(name, v, 4)) {
        QColor c;
        c.setRgbF(v[0], v[1], v[2], v[3]);
        return c;
    }
    if (!node->hasAttribute(name)) logTestF("ExtNode::getSetColor4, no attribute '$'", name);
    setQColor(node, name, def);
    return def;
}

}  // namespace vek
