#pragma once
// Colours and variants as node attributes and as text, and the field backgrounds of the two
// styles (a flash ends on them).
#include "vek/plind/PlindExport.h"

#include <QColor>
#include <QString>
#include <QVariant>

namespace vek {

class XNode;

// Field background of the dark style ("#1d2125") and of the standard style (white).
VEK_PLIND_EXPORT const QColor& colorFieldBackgroundDark();
VEK_PLIND_EXPORT const QColor& colorFieldBackgroundLight();

// The attribute's colour (see XTools::colorFromString); def when the node lacks it.
VEK_PLIND_EXPORT QColor colorFromNode(XNode* node, const QString& key, const QColor& def);
// Writes #rrggbb (alpha dropped).
VEK_PLIND_EXPORT void colorToNode(XNode* node, const QString& key, const QColor& color);
// Always def: variants are not read back from nodes.
VEK_PLIND_EXPORT QVariant variantFromNode(XNode* node, const QString& key, const QVariant& def);
VEK_PLIND_EXPORT void variantToNode(XNode* node, const QString& key, const QVariant& value);
// Invalid: an invalid variant; String: the text; any other type: the integer 876.
VEK_PLIND_EXPORT QVariant variantFromString(const QString& text, QVariant::Type type);
// A colour as #rrggbb, anything else in the toolkit text form.
VEK_PLIND_EXPORT QString variantToString(const QVariant& value);

}  // namespace vek
