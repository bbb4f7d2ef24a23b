#pragma once
// A button group that reports its clicks through listener lists.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QButtonGroup>
#include <QString>

#include <functional>

class QAbstractButton;

namespace vek {

class XRadioButton;

class VEK_PLIND_EXPORT XButtonGroup : public QButtonGroup {
public:
    explicit XButtonGroup(QObject* parent = nullptr);
    ~XButtonGroup() override;

    XEventListener<std::function<void(QAbstractButton*)>> listenerClickedButton;
    XEventListener<std::function<void(int)>> listenerClickedId;

    // Added with an automatic id; returns the button.
    XRadioButton* addRadio(XRadioButton* button);
    // Unchecks the checked button, also in an exclusive group.
    void uncheckAll();
    // Every button named name gets the checked state, all others are unchecked. The buttons
    // are added anew in their order, so explicit ids are replaced by automatic ones.
    void setButtonChecked(const QString& name, bool checked);
    void setEnabled(bool on);
};

}  // namespace vek
