#pragma once
// The toolkit's private menu data, built outside the toolkit for a menu to take over.
class QMenu;
class QMenuPrivate;

namespace vektest {

// New data, owned by the menu constructed over it.
QMenuPrivate* newToolkitMenuData();
// The data a menu runs on.
QMenuPrivate* toolkitMenuDataOf(QMenu* menu);

}  // namespace vektest
