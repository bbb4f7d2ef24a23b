#pragma once
// Description nodes built in code: attribute descriptions, separators and entries for
// widgets of the caller's own.
#include "vek/XNode.h"
#include "vek/plind/PlindExport.h"

#include <QString>

class QWidget;

namespace vek {

class Attr;

// Tag whose readable class name is the type name of user-defined entries.
struct VEK_PLIND_EXPORT userDefined {};

class VEK_PLIND_EXPORT XTypeInfo : public XNode {
public:
    // An empty description node with "autoLabel" set.
    XTypeInfo();
    ~XTypeInfo() override;

    // A child of type "Separator" without a name.
    XNode* createSeparator();
    // An Attr child of type "userDefined". The widget is registered in this process and only
    // its registry id is written under "_pointer_x_"; the editor made from the entry finds
    // the widget through that id while it lives.
    Attr* createUserDefined(QWidget* widget, const QString& name, const QString& label,
                            const QString& toolTip);

    // The widget registered under the text of "_pointer_x_"; null for an unknown id, a text
    // that is no id, or a widget that is gone. GUI thread.
    static QWidget* registeredWidget(const QString& idText);
};

}  // namespace vek
