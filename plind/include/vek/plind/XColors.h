#pragma once
// Colours and variants as node attributes and as text, and the field and panel backgrounds of
// the two styles (a flash ends on them).
#include "vek/plind/PlindExport.h"

#include <QColor>
#include <QString>
#include <QVariant>

namespace vek {

class XNode;

// Field background of the dark style ("#1d2125") and of the standard style (white).
VEK_PLIND_EXPORT const QColor& colorFieldBackgroundDark();
VEK_PLIND_EXPORT const QColor& colorFieldBackgroundLight();
// Panel background of the dark style ("#2d3339") and of the standard style ("#efefef"): a
// panel returns to it after flashing; the hex view, the log window's dark palette, the line
// ruler and the event-debugging rows use it too. Constant-initialised, so readable at any time.
VEK_PLIND_EXPORT extern const QColor colorPanelBackgroundDark;
VEK_PLIND_EXPORT extern const QColor colorPanelBackgroundLight;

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
