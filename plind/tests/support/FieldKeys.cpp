/*
 * Sends test keys to a line edit or to its open completer pop-up. A test calls focusField first;
 * the typing functions then ask fieldKeyTarget for the receiver.
 */
#include "FieldKeys.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace vektest {

bool focusField(QLineEdit* edit) {
    QWidget* window = edit->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, 10000)) return false;
    edit->setFocus();
    return QTest::qWaitFor([edit]() { return edit->hasFocus(); }, 10000);
}

QWidget* fieldKeyTarget(QLineEdit* edit) {
    const QCompleter* completer = edit->completer();
    if (completer != nullptr && completer->popup() != nullptr && completer->popup()->isVisible())
        return completer->popup();
    return edit;
}

void typeIntoField(QLineEdit* edit, const QString& text) {
    // The target is looked up for each character: the first may open the pop-up, which then takes
    // the second.
    for (const QChar c : text) QTest::keyClicks(fieldKeyTarget(edit), QString(c));
}

void keyIntoField(QLineEdit* edit, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(fieldKeyTarget(edit), key, modifiers);
}

}  // namespace vektest
