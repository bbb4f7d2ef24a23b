#pragma once
// Support of the tool-window suite: a watcher of the menus a window opens modally.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QMenu;

namespace vektest {

// Runs the call, which opens a modal menu; a timer reads the menu, lets inspect() look at it
// (and choose an action by its text, or none), then closes it. False when no menu opened.
bool withPopupMenu(const std::function<void()>& open,
                   const std::function<QString(QMenu*)>& inspect);

// The texts of a menu's actions; disabled ones get a leading "-", separators are "|".
QStringList menuEntries(const QMenu* menu);

}  // namespace vektest
