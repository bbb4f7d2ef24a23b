/*
 * Binds a function to a key on a widget through an action that the widget owns, replacing an
 * action that already has this shortcut.
 */
#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XAction.h"

#include <QKeySequence>
#include <QWidget>

#include <utility>

namespace vek {

XAction* XTools::addHotKey(QWidget* widget, int key, std::function<void()> fn) {
    if (widget == nullptr)
        nullPointerHandling("plind/src/xtools/XToolsActions", __LINE__,
                            QStringLiteral("widget == NULL"));
    const QKeySequence seq(key);
    for (QAction* action : widget->actions()) {
        if (action->shortcut() == seq) {
            // Two active actions with one shortcut are ambiguous to the toolkit and neither would
            // fire. The old action is only detached, not deleted.
            widget->removeAction(action);
            logWarningF("XTools::addHotKey, old action '$' bound to hotkey '$' removed",
                        action->objectName(), seq.toString(QKeySequence::PortableText));
            break;
        }
    }
    auto* action = new XAction(key, std::move(fn));
    // The widget frees it with itself.
    action->setParent(widget);
    action->setObjectName(QStringLiteral("vek.hotkey"));
    widget->addAction(action);
    return action;
}

}  // namespace vek
