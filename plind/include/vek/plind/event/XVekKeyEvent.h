#pragma once
// Record of a key press or release.
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XVekEvent.h"

#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace vek {

class VEK_PLIND_EXPORT XVekKeyEvent : public XVekEvent<QWidget, QKeyEvent> {
public:
    XVekKeyEvent(QWidget* widget, QKeyEvent* event) : XVekEvent(widget, event) {}

    int key() const;
    int modifiers() const;
    bool hasModifiers() const;
    bool isKey(int code) const;
    // Return only; the keypad's Enter key is another key.
    bool isKeyReturn() const { return isKey(Qt::Key_Return); }
    bool isKeyEscape() const { return isKey(Qt::Key_Escape); }
    bool isKeyUp() const { return isKey(Qt::Key_Up); }
    bool isKeyDown() const { return isKey(Qt::Key_Down); }
    bool isKeyLeft() const { return isKey(Qt::Key_Left); }
    bool isKeyRight() const { return isKey(Qt::Key_Right); }
    bool isKeyPageUp() const { return isKey(Qt::Key_PageUp); }
    bool isKeyPageDown() const { return isKey(Qt::Key_PageDown); }
    bool isKeyInsert() const { return isKey(Qt::Key_Insert); }
    bool isKeyDelete() const { return isKey(Qt::Key_Delete); }
    // The modifier keys themselves; a letter typed with Shift held is not a Shift key.
    bool isKeyShift() const { return isKey(Qt::Key_Shift); }
    bool isKeyControl() const { return isKey(Qt::Key_Control); }
    bool isKeyAlt() const { return isKey(Qt::Key_Alt); }
    bool isKeyF1() const { return isKey(Qt::Key_F1); }
    bool isKeySpace() const { return isKey(Qt::Key_Space); }
    bool isKeyHome() const { return isKey(Qt::Key_Home); }
    bool isKeyEnd() const { return isKey(Qt::Key_End); }
    // Native scan code 105 (right Ctrl under X11); false without an event.
    bool isControlKeyRight() const;

    // "key:" and the key code in decimal.
    QString toString() const;
};

}  // namespace vek
