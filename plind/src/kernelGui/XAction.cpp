/*
 * A QAction that runs C++ code when triggered: a callback given at construction, or else the
 * overridable doAction followed by the registered listeners. The triggered signal passes through
 * connectTrigger into _doAction, which makes that choice and can also put the work off by
 * waitAsync_Milliseconds.
 */
#include "vek/plind/XAction.h"

#include "vek/FileTools.h"
#include "vek/GuiThread.h"
#include "vek/Kernel.h"
#include "vek/XStringStream.h"

#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QPointer>

#include <utility>
#include <vector>

namespace vek {

XAction::XAction(QObject* parent, const QString& text, std::function<void()> fn)
    : QAction(text, parent), callback(std::move(fn)) {
    connectTrigger();
}

// Such an action has no parent, so Qt deletes it with nobody and getActionWidgetOwner returns
// null.
XAction::XAction(int key, std::function<void()> fn)
    : QAction(QString(), nullptr), callback(std::move(fn)) {
    setShortcut(QKeySequence(key));
    connectTrigger();
}

XAction::~XAction() = default;

void XAction::connectTrigger() {
    // The toolkit's trigger() emits for a disabled action too; a disabled entry does nothing.
    QObject::connect(this, &QAction::triggered, this, [this](bool toggleState) {
        if (isEnabled()) _doAction(toggleState);
    });
}

unsigned int XAction::operator+=(std::function<void()> fn) { return listener += std::move(fn); }

bool XAction::operator-=(unsigned int listenerId) { return listener.removeListener(listenerId); }

XAction* XAction::setHotKey(const QString& keyText) {
    QKeySequence seq = QKeySequence::fromString(keyText, QKeySequence::NativeText);
    // The toolkit keeps an unknown key name as Key_unknown; such a text removes the shortcut.
    for (int i = 0; i < seq.count(); ++i)
        if ((seq[uint(i)] & ~int(Qt::KeyboardModifierMask)) == Qt::Key_unknown) seq = {};
    setShortcut(seq);
    return this;
}

XAction* XAction::setHotKey(int key) {
    setShortcut(QKeySequence(key));
    return this;
}

void XAction::setString(const QString& text) {
    // The text may be set later on the GUI thread; the guard turns null if the action is deleted
    // before that.
    QPointer<XAction> guard(this);
    qt::run_in_Gui_Thread(
        [guard, text]() {
            if (guard) guard->setText(text);
        },
        0);
}

void XAction::set_icon_file(const QString& path) {
    // A missing file leaves the present icon in place.
    if (!fileExists(path)) return;
    const QIcon icon(path);
    if (!icon.isNull()) setIcon(icon);
}

void XAction::set_icon_file(const QFileInfo& info) { set_icon_file(info.absoluteFilePath()); }

QWidget* XAction::getActionWidgetOwner() const { return qobject_cast<QWidget*>(parent()); }

QString XAction::toString(bool withKeys) const {
    const QString name = objectName();
    if (!withKeys) return name;
    // An action named vek.win.help with the key F1 gives "vek.win.help {F1}".
    return xprintF("$ {$}", name, shortcut().toString(QKeySequence::PortableText));
}

void XAction::_doAction(bool /*toggleState*/) {
    // The delayed path covers the callback or the listeners; a doAction override runs only on the
    // immediate path.
    if (waitAsync_Milliseconds > 0) {
        // The job keeps copies only: the action may be gone when it runs.
        std::vector<std::function<void()>> listeners = listener.snapshot();
        std::function<void()> direct = callback;
        Kernel::runInGui(
            [direct, listeners]() {
                if (direct) {
                    direct();
                    return;
                }
                for (const auto& fn : listeners) fn();
            },
            waitAsync_Milliseconds);
        return;
    }
    // A callback replaces both doAction and the listeners, in the same order of precedence as in
    // the delayed job.
    if (callback) {
        callback();
        return;
    }
    doAction();
    listener.fire();
}

void XAction::doAction() {}

}  // namespace vek
