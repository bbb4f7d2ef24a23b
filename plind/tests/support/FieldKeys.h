#pragma once
// Keys for a text field as the window system routes them: while the field's list of
// suggestions (its completer's pop-up) is open, that list holds the keyboard and hands the keys
// on, so they go to it; otherwise they go to the field.
#include <Qt>

class QLineEdit;
class QString;
class QWidget;

namespace vektest {

// The user clicks into the field before typing: its window active, the field focused. A
// search may have moved the focus elsewhere, and the offscreen platform leaves a window inactive
// after a list of suggestions closed. False when that does not happen within ten seconds.
bool focusField(QLineEdit* edit);
// Where a key for the field goes now.
QWidget* fieldKeyTarget(QLineEdit* edit);
// Types the text key by key, each to where it goes then.
void typeIntoField(QLineEdit* edit, const QString& text);
void keyIntoField(QLineEdit* edit, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace vektest
