#pragma once
// A colour swatch; a click (with the control key, when that is asked) opens the colour chooser.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XLabel.h"

#include <QColor>

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT XColorLabel : public XLabel {
public:
    XColorLabel();
    ~XColorLabel() override;

    // Shows the colour; fires nothing.
    void setCol(const QColor& color);
    // Invalid until set or chosen (the swatch shows black meanwhile).
    QColor color() const { return col; }
    void setWidth(unsigned int width);
    void set_control_key_need(bool on) { controlKeyNeed = on; }
    bool is_control_key_need() const { return controlKeyNeed; }

private:
    QColor col;
    bool controlKeyNeed = false;

public:
    // After the user has chosen a colour.
    XEventListener<std::function<void(QColor)>> listenerColor;

private:
    void chooseColor(bool control, bool shiftOrAlt);
};

}  // namespace vek
