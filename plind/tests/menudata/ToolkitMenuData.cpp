#include "ToolkitMenuData.h"

#include <QtWidgets/private/qmenu_p.h>

// The toolkit library keeps the members below to itself, so a program that builds the data
// needs its own: the first places the data's virtual table here, the second is called by its
// inline destructor. Both run only for data built here.

// Asked when the menu pops up, for the menus that opened it: data built here opens none.
QVector<QPointer<QWidget>> QMenuPrivate::calcCausedStack() const { return {}; }

// Clears the hover state of sub-menus on destruction; the timer stops with its own destructor.
void QMenuSloppyState::reset() {}

namespace vektest {

QMenuPrivate* newToolkitMenuData() { return new QMenuPrivate; }

QMenuPrivate* toolkitMenuDataOf(QMenu* menu) { return QMenuPrivate::get(menu); }

}  // namespace vektest
