#include "vek/plind/BaseGuiString.h"

#include "vek/GuiThread.h"

#include <QObject>
#include <QPointer>

namespace vek {

BaseGuiString::~BaseGuiString() = default;

void BaseGuiString::setString(const QString& text) {
    const QString copy = text;
    if (qt::is_Gui_Thread()) {
        set_string(copy);
        return;
    }
    // Every framework widget is a QObject; the guard keeps a posted call off a dead one.
    QPointer<QObject> guard(dynamic_cast<QObject*>(this));
    const bool isObject = !guard.isNull();
    qt::run_in_Gui_Thread(
        [this, guard, isObject, copy]() {
            if (isObject && guard.isNull()) return;
            set_string(copy);
        },
        0);
}

}  // namespace vek
