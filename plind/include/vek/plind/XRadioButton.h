#pragma once
// The framework's radio button: a click list and string access; button groups hold them.
#include "vek/XEventListener.h"
#include "vek/plind/BaseGuiString.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QRadioButton>
#include <QString>

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT XRadioButton : public QRadioButton,
                                      public XEventPropagation<XRadioButton>,
                                      public StringSetter<XRadioButton> {
public:
    // Without text; connected and readable like the other constructor.
    XRadioButton();
    XRadioButton(const QString& text, const QString& toolTip);
    ~XRadioButton() override;

    using XEventPropagation<XRadioButton>::toString;

    XEventListener<std::function<void()>> listenerClicked;

    // The tool tip is set also when empty.
    XRadioButton* set_args(const QString& text, bool checked, const QString& toolTip);

protected:
    bool event(QEvent* event) override;
};

}  // namespace vek
