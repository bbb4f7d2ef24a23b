#pragma once
// One attribute description of a value (a schema's Attr node) as plain texts, the editor it
// creates inside an editor panel, and the table of the type names that have an editor.
#include "vek/plind/PlindExport.h"

#include <QSet>
#include <QString>

namespace vek {

class AbstractEditor;
class Attr;
class XPanelTypeEditors;

class VEK_PLIND_EXPORT EditorDescription {
public:
    EditorDescription();
    EditorDescription(const EditorDescription&) = default;
    EditorDescription& operator=(const EditorDescription&) = default;
    ~EditorDescription() = default;

    // Reads the texts of the node; a null node ends the process.
    static EditorDescription fromXML(const Attr* nDescription, unsigned minWidth);
    // The configured editor, owned by the panel; null (with a log line) for a missing or
    // unknown type or a name the panel already holds.
    virtual AbstractEditor* createEditor(XPanelTypeEditors* panEditor);
    // Exact, case-sensitive.
    bool hasType(const QString& typeName) const;
    void show(unsigned indent);

    QString name;
    QString type;
    QString defaultText;
    QString comboText;
    QString minText;
    QString maxText;
    QString toolTip;
    QString readOnly;
    int minWidth = -1;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString label;
    QString pointerText;
    QSet<QString> typeNames;
};

}  // namespace vek
