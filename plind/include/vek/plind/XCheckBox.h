#pragma once
// The framework's check box: click, checked and state lists.
#include "vek/XEventListener.h"
#include "vek/plind/BaseGuiString.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QCheckBox>
#include <QString>

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT XCheckBox : public QCheckBox,
                                   public XEventPropagation<XCheckBox>,
                                   public StringSetter<XCheckBox> {
public:
    XCheckBox();
    XCheckBox(const QString& text, const QString& toolTip);
    ~XCheckBox() override;

    using XEventPropagation<XCheckBox>::toString;

    XEventListener<std::function<void()>> listenerClicked;
    // On every click, with the state after it.
    XEventListener<std::function<void(bool)>> listenerChecked;
    // On every state change (also by a setter): 0 unchecked, 1 partly, 2 checked.
    XEventListener<std::function<void(int)>> listenerStateChanged;

    XCheckBox& operator=(std::function<void(bool)> callback);
    XCheckBox& operator+=(std::function<void(bool)> callback);

    // The tool tip is set also when empty.
    XCheckBox* set_args(const QString& text, bool checked, const QString& toolTip);

protected:
    bool event(QEvent* event) override;
};

}  // namespace vek
