#pragma once
// An editor without a control of its own: the owner puts a widget in and hands every value
// operation to the callables below. Without them it parses true and gives empty texts.
#include "vek/plind/AbstractEditor.h"

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT EditorUserDefined : public AbstractEditor {
    Q_OBJECT
public:
    EditorUserDefined();
    ~EditorUserDefined() override;

    bool parseField() override;
    QString valueCurrentAsXMLString() const override;
    QString valueCurrentAsString() const override;
    void setStringCurrent(QString text) override;
    void setStringMin(QString) override {}
    void setStringMax(QString) override {}
    XLabel* insertLabel(const QString& text, int minWidth, int alignment) override;
    QString getType() const override;
    void setToolTip(const QString&) override {}
    QString toString() const override;

    std::function<QString()> funcValueXml;
    std::function<QString()> funcValueString;
    std::function<bool()> funcParse;
    std::function<void(QString)> funcSetString;
};

}  // namespace vek
